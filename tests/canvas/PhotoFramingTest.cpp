// Photo framing without a window: the slider mappings both ways, the angle's
// label and the framing window's place over a given desktop.
#include <gtest/gtest.h>

#include "canvas/UPhotoFraming.h"

namespace {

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

TEST(PhotoFraming, StraightenLabelHasOneDecimalAndTheGivenSeparator) {
  EXPECT_EQ(StraightenLabelText(StraightenOfSliderPosition(-150), u','), QStringLiteral("Horizonte: -15,0°"));
  EXPECT_EQ(StraightenLabelText(0, u','), QStringLiteral("Horizonte: 0,0°"));
  EXPECT_EQ(StraightenLabelText(StraightenOfSliderPosition(1), u','), QStringLiteral("Horizonte: 0,1°"));
  EXPECT_EQ(StraightenLabelText(2.5, u'.'), QStringLiteral("Horizonte: 2.5°"));
}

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
