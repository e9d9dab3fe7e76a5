// The cover designer's guides, rulers and selection frame without a window:
// guide look-ups, positions under the pointer, the frame's geometry and the
// drawn pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <tuple>

#include "canvas/URulerTicks.h"
#include "cover/UCoverGuides.h"
#include "model/UAlbumCover.h"

namespace {

// A 30.5 x 20 cm board drawn 10 pixels per cm at (50, 60).
const TCoverPxRect kBoard{50, 60, 355, 260};

void AddGuide(TCoverTemplate& ATemplate, TCoverGuideOrientation AOrientation, double ACm) {
  auto g = std::make_unique<TCoverGuide>();
  g->Orientation = AOrientation;
  g->PositionCm = ACm;
  ATemplate.Guides().push_back(std::move(g));
}

struct Board {
  TCoverTemplate T;
  Board() {
    T.BoardWidthCm = 30.5;
    T.BoardHeightCm = 20;
  }
};

QRgb Rgb(TColor AColor) { return ToQColor(AColor).rgb() & 0xFFFFFF; }
QRgb Px(const QImage& AImage, int x, int y) { return AImage.pixel(x, y) & 0xFFFFFF; }

QImage Blank() {
  QImage image(420, 300, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  return image;
}

TEST(CoverGuides, GuideAtFindsTheLastGuideWithinReach) {
  Board b;
  AddGuide(b.T, cgoVertical, 10.0);   // x = 150
  AddGuide(b.T, cgoVertical, 10.3);   // x = 153, 3 pixels to the right
  AddGuide(b.T, cgoHorizontal, 5.0);  // y = 110
  struct {
    int X, Y, Want;
  } cases[] = {
      {150, 200, 1},  // both within 4 pixels: the later one wins
      {146, 200, 0},  {157, 200, 1}, {158, 200, -1},
      {150, 58, 1},   {150, 57, -1},  // 2 pixels above the board, not 3
      {150, 262, 1},  {150, 263, -1},
      {48, 110, 2},   {47, 110, -1},  {357, 110, 2}, {358, 110, -1},
      {300, 114, 2},  {300, 115, -1}, {300, 106, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CoverGuideAt(kBoard, b.T, c.X, c.Y), c.Want) << c.X << "," << c.Y;

  EXPECT_EQ(CoverGuideAt(TCoverPxRect{}, b.T, 150, 200), -1);
  b.T.BoardWidthCm = 0;  // vertical guides have no place any more
  EXPECT_EQ(CoverGuideAt(kBoard, b.T, 150, 110), 2);
  EXPECT_EQ(CoverGuideAt(kBoard, b.T, 150, 200), -1);
}

TEST(CoverGuides, PositionUnderThePointerIsClampedToTheBoard) {
  Board b;
  struct {
    bool Vert;
    int X, Y;
    double Want;
  } cases[] = {
      {true, 175, 0, 12.5}, {true, 20, 0, 0},  {true, 400, 0, 30.5},
      {false, 0, 160, 10},  {false, 0, 0, 0},  {false, 0, 900, 20},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(CoverGuideCmFromPos(kBoard, b.T, c.Vert, c.X, c.Y), c.Want) << c.X << "," << c.Y;
  // A board of no pixel width counts as one pixel wide.
  EXPECT_DOUBLE_EQ(CoverGuideCmFromPos({50, 60, 50, 260}, b.T, true, 51, 0), 30.5);
}

TEST(CoverGuides, RulersTickEveryCentimetreAndNumberEveryFive) {
  Board b;
  QImage image = Blank();
  {
    QPainter p(&image);
    DrawCoverRulers(p, kBoard, b.T);
  }
  const QRgb line = Rgb(RulerLineColor);
  for (int i = 0; i <= 31; ++i) {
    const int x = 50 + 10 * i;
    // Ticks up from the base line 9 pixels above the board: 4 long, 8 every 5 cm.
    EXPECT_EQ(Px(image, x, 48) == line, i <= 30) << i;
    EXPECT_EQ(Px(image, x, 45) == line, i <= 30 && i % 5 == 0) << i;
    const int y = 60 + 10 * i;
    if (i <= 20) {
      EXPECT_EQ(Px(image, 38, y), line) << i;
      EXPECT_EQ(Px(image, 35, y) == line, i % 5 == 0) << i;
    }
  }
  EXPECT_EQ(Px(image, 356, 51), 0u);  // the base line ends at the board's edge

  const TRulerTicks ticks = RulerTicks({50, 60, 355, 260}, 30.5, 20);
  std::vector<int> top, left;
  for (const TRulerTick& t : ticks.Top)
    if (t.Label >= 0) top.push_back(t.Label);
  for (const TRulerTick& t : ticks.Left)
    if (t.Label >= 0) left.push_back(t.Label);
  EXPECT_EQ(top, (std::vector<int>{0, 5, 10, 15, 20, 25, 30}));
  EXPECT_EQ(left, (std::vector<int>{5, 10, 15, 20}));

  // Without a size nothing is drawn.
  QImage none = Blank();
  b.T.BoardHeightCm = 0;
  {
    QPainter p(&none);
    DrawCoverRulers(p, kBoard, b.T);
  }
  EXPECT_EQ(none, Blank());
}

TEST(CoverGuides, GuidesAreDrawnOnTheBoardInTheirModeColours) {
  Board b;
  AddGuide(b.T, cgoVertical, 10);    // x = 150
  AddGuide(b.T, cgoHorizontal, 5);   // y = 110
  AddGuide(b.T, cgoVertical, 31);    // x = 360, beyond the board: not drawn
  const auto draw = [&](bool AEdit, int AHot) {
    QImage image = Blank();
    QPainter p(&image);
    DrawCoverGuides(p, kBoard, b.T, AEdit, AHot);
    return image;
  };
  const QImage normal = draw(false, -1);
  int cyan = 0;
  for (int y = 60; y < 260; ++y) cyan += Px(normal, 150, y) == Rgb(CoverGuideColor);
  EXPECT_GT(cyan, 40);   // dotted: some pixels of the line,
  EXPECT_LT(cyan, 160);  // not all of them
  const QImage edit = draw(true, 1);
  for (int y = 60; y < 260; ++y)
    if (y != 110) ASSERT_EQ(Px(edit, 150, y), Rgb(CoverEditGuideColor)) << y;
  for (int x = 50; x < 355; x += 7)
    if (x != 150) ASSERT_EQ(Px(edit, x, 110), Rgb(CoverHotGuideColor)) << x;
  EXPECT_EQ(Px(edit, 150, 59), 0u);
  EXPECT_EQ(Px(edit, 150, 260), 0u);
  for (int y = 60; y < 260; y += 5) EXPECT_EQ(Px(edit, 360, y), 0u) << y;
}

TEST(CoverGuides, SelectionFrameOfATurnedObject) {
  const TCoverPxRect r{100, 100, 200, 160};  // centre (150, 130)
  const TCoverSelectionFrame f = CoverSelectionFrame(r, 30);
  const QPointF c(150, 130);
  const auto len = [](QPoint a, QPoint b) { return QLineF(a, b).length(); };
  // A rectangle of the box's size whose top edge runs at 30 degrees.
  EXPECT_NEAR(len(f.Corners[0], f.Corners[1]), 100, 1.5);
  EXPECT_NEAR(len(f.Corners[1], f.Corners[2]), 60, 1.5);
  EXPECT_NEAR(len(f.Corners[0], f.Corners[2]), std::hypot(100, 60), 1.5);
  EXPECT_NEAR(QLineF(f.Corners[0], f.Corners[1]).angle(), 360 - 30, 1.0);  // y grows downwards
  // The rotation handle 26 pixels beyond the middle of the top edge, along the turned axis.
  EXPECT_NEAR(QLineF(f.RotBase, f.RotHandle).length(), 26, 1.5);
  EXPECT_NEAR(QLineF(c, QPointF(f.RotHandle)).length(), 56, 1.5);
  EXPECT_NEAR(f.RotHandle.x() - c.x(), 56 * std::sin(std::numbers::pi / 6), 1.0);
  EXPECT_NEAR(f.RotHandle.y() - c.y(), -56 * std::cos(std::numbers::pi / 6), 1.0);
  // Handles: the corners and the edges' middles, (ix, iy) in order.
  EXPECT_EQ(f.Handles[0], f.Corners[0]);  // (-1, -1)
  EXPECT_EQ(f.Handles[2], f.Corners[3]);  // (-1, 1)
  EXPECT_EQ(f.Handles[5], f.Corners[1]);  // (1, -1)
  EXPECT_EQ(f.Handles[7], f.Corners[2]);  // (1, 1)
  const auto mid = [](QPoint a, QPoint b) { return QPointF(a + b) / 2; };
  for (auto [h, a, b] : {std::tuple{1, 0, 3}, {3, 0, 1}, {4, 3, 2}, {6, 1, 2}})
    EXPECT_LE(QLineF(QPointF(f.Handles[std::size_t(h)]), mid(f.Corners[std::size_t(a)], f.Corners[std::size_t(b)]))
                  .length(),
              1.5)
        << h;

  // Drawn: the handle squares stay upright and white inside their accent border.
  QImage image = Blank();
  {
    QPainter p(&image);
    DrawCoverSelection(p, f);
  }
  const QPoint h = f.Handles[0];
  EXPECT_EQ(Px(image, h.x(), h.y()), 0xFFFFFFu);
  EXPECT_EQ(Px(image, h.x() - 5, h.y() + 3), Rgb(CoverAccentColor));
  EXPECT_EQ(Px(image, h.x() + 3, h.y() - 5), Rgb(CoverAccentColor));
  EXPECT_EQ(Px(image, f.RotHandle.x(), f.RotHandle.y()), Rgb(CoverAccentColor));
}

TEST(CoverGuides, ReferenceDpiAndOpacityByte) {
  TCoverTemplate t;
  for (auto [dpi, want] : {std::pair{0.0, 300.0}, {1.0, 300.0}, {1.5, 1.5}, {150.0, 150.0}}) {
    t.ReferenceDpiX = dpi;
    EXPECT_EQ(CoverRefDpi(t), want) << dpi;
  }
  for (auto [p, want] : {std::pair{100, 255}, {99, 252}, {50, 127}, {1, 2}, {0, 0}, {101, 255}, {-1, 0}})
    EXPECT_EQ(CoverOpacityFromPercent(p), want) << p;
}

}  // namespace
