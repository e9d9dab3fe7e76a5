// Photo framing without a window: the slider mappings both ways, the angle's
// label, the framing window's place over a given desktop and the frame a
// double click frames.
#include <gtest/gtest.h>

#include <QRectF>

#include "canvas/UPhotoFraming.h"
#include "model/UAlbumProject.h"

namespace {

// A position p maps to zoom 1 + p/100, so 137 gives 2.37; back the other way the zoom rounds to
// the nearest step and is clamped to 0..300, so 1.234 gives 23, 1.236 gives 24 and 5 gives 300.
TEST(PhotoFraming, ZoomSliderMapsBothWaysWithinItsRange) {
  EXPECT_DOUBLE_EQ(ZoomOfSliderPosition(0), 1.0);
  EXPECT_DOUBLE_EQ(ZoomOfSliderPosition(300), 4.0);
  EXPECT_DOUBLE_EQ(ZoomOfSliderPosition(137), 2.37);
  const struct {
    double Zoom;
    int Position;
  } cases[] = {{1, 0}, {4, 300}, {5, 300}, {0.5, 0}, {2.37, 137}, {1.234, 23}, {1.236, 24}};
  for (const auto& c : cases) EXPECT_EQ(ZoomSliderPosition(c.Zoom), c.Position) << c.Zoom;
}

// Positions are tenths of a degree, computed in float, so position 1 equals 0.1f widened rather
// than the double 0.1; the range is -150..150, so 20 degrees gives 150 and 2.46 rounds to 25.
TEST(PhotoFraming, StraightenSliderUsesSinglePrecisionAndItsRange) {
  EXPECT_EQ(StraightenOfSliderPosition(1), double(0.1f));
  EXPECT_NE(StraightenOfSliderPosition(1), 0.1);
  EXPECT_EQ(StraightenOfSliderPosition(-150), -15.0);
  EXPECT_EQ(StraightenOfSliderPosition(25), double(2.5f));
  const struct {
    double Deg;
    int Position;
  } cases[] = {{0, 0}, {double(0.1f), 1}, {-15, -150}, {15, 150}, {20, 150}, {-90, -150}, {2.46, 25}};
  for (const auto& c : cases) EXPECT_EQ(StraightenSliderPosition(c.Deg), c.Position) << c.Deg;
}

// The prefix and the degree sign stay fixed; only the decimal separator follows the argument.
TEST(PhotoFraming, StraightenLabelHasOneDecimalAndTheGivenSeparator) {
  EXPECT_EQ(StraightenLabelText(StraightenOfSliderPosition(-150), u','), QStringLiteral("Horizonte: -15,0°"));
  EXPECT_EQ(StraightenLabelText(0, u','), QStringLiteral("Horizonte: 0,0°"));
  EXPECT_EQ(StraightenLabelText(StraightenOfSliderPosition(1), u','), QStringLiteral("Horizonte: 0,1°"));
  EXPECT_EQ(StraightenLabelText(2.5, u'.'), QStringLiteral("Horizonte: 2.5°"));
}

// x is the bottom centre less half the width (500 - 124 = 376), kept 4 px inside the desktop (1920
// - 4 - 248 = 1668 on the right, 4 on the left). y is 8 px below when y + 146 stays within 1036
// (890 + 146 = 1036 fits, 891 does not), otherwise 700 - 8 - 146 = 546 above.
TEST(PhotoFraming, WindowGoesBelowTheFrameInsideTheDesktopOrAbove) {
  const QSize window(248, 146);
  const QRect desktop(0, 0, 1920, 1040);  // bottom limit for the window: 1036
  const QRect left_screen(-1280, 0, 1280, 1024);
  const struct {
    const char* Name;
    QPoint BottomCentre;
    int TopY;
    QRect Desktop;
    QPoint Expected;
  } cases[] = {
      {"room below", {500, 400}, 200, desktop, {376, 408}},
      {"just fits below", {500, 882}, 700, desktop, {376, 890}},
      {"near the bottom: above", {500, 883}, 700, desktop, {376, 546}},
      {"near the right edge", {1900, 400}, 200, desktop, {1668, 408}},
      {"near the left edge", {50, 400}, 200, desktop, {4, 408}},
      {"negative x, left edge", {-1250, 300}, 100, left_screen, {-1276, 308}},
      {"negative x, right edge", {-10, 300}, 100, left_screen, {-252, 308}},
  };
  for (const auto& c : cases) EXPECT_EQ(FramingWindowPos(c.BottomCentre, c.TopY, window, c.Desktop), c.Expected) << c.Name;
}

}  // namespace

// The edges are inclusive on the left and top and exclusive on the right and bottom: (399,249)
// hits frame 1, (400,200) and (300,120) hit nothing, and (200,150), inside both frames, goes to
// the later one.
TEST(PhotoFraming, DoubleClickFramesTheLastFrameHoldingThePointUnrotated) {
  TAlbumSpread spread;
  for (const QRectF& r : {QRectF(0, 0, 0.5, 0.5), QRectF(0.25, 0.25, 0.5, 0.5)}) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
    spread.Slots().push_back(std::move(slot));
  }
  spread.Slots()[1]->RotationDeg = 45;  // a turned frame is found by its unturned rectangle
  const TCanvasRect page{100, 100, 500, 300};  // frame 0: 100..300 x 100..200, frame 1: 200..400 x 150..250
  const struct {
    QPoint Pt;
    int Slot;
  } cases[] = {{{250, 175}, 1}, {{150, 120}, 0}, {{200, 150}, 1}, {{399, 249}, 1}, {{400, 200}, -1},
               {{250, 250}, -1}, {{210, 140}, 0}, {{99, 120}, -1}, {{300, 120}, -1}};
  for (const auto& c : cases) EXPECT_EQ(FramingSlotAt(spread, page, c.Pt), c.Slot) << c.Pt.x() << "," << c.Pt.y();
}
