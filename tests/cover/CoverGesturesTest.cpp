// The arithmetic of the cover stage's gestures, without a window: rotation
// snapping, handle resizing, text corner scaling and zooming around the
// pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "cover/UCoverGestures.h"
#include "model/UAlbumCover.h"

namespace {

TEST(CoverGestures, RotationSnapsNearRightAnglesAndWrapsIntoTheHalfOpenRange) {
  const struct {
    double In, Out;
  } cases[] = {{3, 0},     {357, 0},    {93, 90},   {-178, 180}, {95, 95}, {-93, -90}, {184, 180},
               {270, -90}, {-180, 180}, {540, 180}, {4.5, 4.5},  {-4, 0},  {723, 0},   {-135, -135}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CoverSnapRotation(c.In), c.Out) << c.In;
}

TEST(CoverGestures, RotationFollowsThePointerClockwiseFromStraightAbove) {
  const QPoint c(100, 100);
  EXPECT_DOUBLE_EQ(CoverRotationAt(c, 100, 20), 0);
  EXPECT_DOUBLE_EQ(CoverRotationAt(c, 180, 100), 90);
  EXPECT_DOUBLE_EQ(CoverRotationAt(c, 100, 180), 180);
  EXPECT_DOUBLE_EQ(CoverRotationAt(c, 20, 100), -90);
  EXPECT_NEAR(CoverRotationAt(c, 200, 0), 45, 1e-9);
  // Three degrees off the vertical still counts as upright.
  EXPECT_DOUBLE_EQ(CoverRotationAt(c, 100 + 5, 0), 0);
}

TEST(CoverGestures, DragIsTurnedIntoTheObjectsAxes) {
  // A quarter turn clockwise: the object's own x axis points down the screen.
  const QPointF m = CoverDragInObjectAxes(10, 0, 90, 200, 100);
  EXPECT_NEAR(m.x(), 0, 1e-12);
  EXPECT_NEAR(m.y(), -0.1, 1e-12);
  const QPointF s = CoverDragInObjectAxes(20, -10, 0, 200, 100);
  EXPECT_DOUBLE_EQ(s.x(), 0.1);
  EXPECT_DOUBLE_EQ(s.y(), -0.1);
}

void ExpectBox(const TCoverBox& A, const TCoverBox& E, const char* AWhat) {
  EXPECT_NEAR(A.X, E.X, 1e-12) << AWhat;
  EXPECT_NEAR(A.Y, E.Y, 1e-12) << AWhat;
  EXPECT_NEAR(A.W, E.W, 1e-12) << AWhat;
  EXPECT_NEAR(A.H, E.H, 1e-12) << AWhat;
}

TEST(CoverGestures, HandleResizeTable) {
  const TCoverBox b0{0.2, 0.3, 0.4, 0.2};  // right 0.6, bottom 0.5
  const struct {
    const char* What;
    int HX, HV;
    double Dx, Dy;
    bool Shift;
    TCoverBox Out;
  } cases[] = {
      // Proportional corner: the axis that changed more gives the factor.
      {"bottom-right grows by x", 1, 1, 0.2, 0.01, false, {0.2, 0.3, 0.6, 0.3}},
      {"bottom-right grows by y", 1, 1, 0.01, 0.1, false, {0.2, 0.3, 0.6, 0.3}},
      {"top-left keeps the bottom-right", -1, -1, -0.2, 0, false, {0.0, 0.2, 0.6, 0.3}},
      // Past the opposite corner: 0.02 on the limiting axis, aspect kept.
      {"inwards past the corner", 1, 1, -0.5, -0.3, false, {0.2, 0.3, 0.04, 0.02}},
      {"left corner past the corner", -1, 1, 0.5, 0, false, {0.56, 0.3, 0.04, 0.02}},
      // Free corner with Shift: each axis stops at 0.02 on its own.
      {"free corner", 1, 1, 0.1, -0.05, true, {0.2, 0.3, 0.5, 0.15}},
      {"free corner past the corner", 1, -1, -0.5, 0.5, true, {0.2, 0.48, 0.02, 0.02}},
      // Sides: one edge, or both mirrored with Shift.
      {"right side", 1, 0, 0.1, 0.3, false, {0.2, 0.3, 0.5, 0.2}},
      {"top side", 0, -1, 0.3, 0.05, false, {0.2, 0.35, 0.4, 0.15}},
      {"left side mirrored", -1, 0, 0.05, 0, true, {0.25, 0.3, 0.3, 0.2}},
      {"bottom side mirrored", 0, 1, 0, 0.05, true, {0.2, 0.25, 0.4, 0.3}},
      {"left side past the right", -1, 0, 0.9, 0, false, {0.58, 0.3, 0.02, 0.2}},
  };
  for (const auto& c : cases) ExpectBox(CoverResizeBox(b0, c.HX, c.HV, c.Dx, c.Dy, c.Shift), c.Out, c.What);
}

TEST(CoverGestures, ProportionalMinimumFollowsTheLimitingAxis) {
  // A flat box: the width reaches 0.02 first, then the height is raised to
  // 0.02 and the width follows the aspect.
  const TCoverBox flat{0.1, 0.1, 0.1, 0.01};
  ExpectBox(CoverResizeBox(flat, 1, 1, -1, -1, false), {0.1, 0.1, 0.2, 0.02}, "flat box");
  const TCoverBox narrow{0.1, 0.1, 0.05, 0.4};
  ExpectBox(CoverResizeBox(narrow, 1, 1, -1, -1, false), {0.1, 0.1, 0.02, 0.16}, "narrow box");
}

struct TextFixture {
  TCoverTemplate Tpl;
  TCoverObject Text;
  TextFixture() {
    Tpl.BoardWidthCm = 60;
    Tpl.BoardHeightCm = 30;
    Text.Kind = cokText;
    Text.Text = QStringLiteral("Ana & João\n2026");
    Text.X = 0.2, Text.Y = 0.3, Text.W = 0.25, Text.H = 0.1;
    Text.FontSizePt = 40;
  }
};

TEST(CoverGestures, TextCornerScalesTheFontAndKeepsTheOppositeCorner) {
  TextFixture f;
  const TCoverBox b0{f.Text.X, f.Text.Y, f.Text.W, f.Text.H};
  // The right corner doubling the width doubles the font; the left edge stays.
  ASSERT_TRUE(CoverResizeText(f.Text, f.Tpl, b0, 40, 1, 1, 0.25));
  EXPECT_DOUBLE_EQ(f.Text.FontSizePt, 80);
  EXPECT_DOUBLE_EQ(f.Text.X, 0.2);
  EXPECT_DOUBLE_EQ(f.Text.Y, 0.3);
  // A top-left corner keeps the bottom-right corner of the box at the press.
  TextFixture g;
  ASSERT_TRUE(CoverResizeText(g.Text, g.Tpl, b0, 40, -1, -1, 0.125));
  EXPECT_DOUBLE_EQ(g.Text.FontSizePt, 20);
  EXPECT_NEAR(g.Text.X + g.Text.W, b0.X + b0.W, 1e-12);
  EXPECT_NEAR(g.Text.Y + g.Text.H, b0.Y + b0.H, 1e-12);
  // The font stays within 4 .. 800 points.
  EXPECT_DOUBLE_EQ(CoverTextCornerFont(0.25, 500, 1, 0.25), 800);
  EXPECT_DOUBLE_EQ(CoverTextCornerFont(0.25, 40, 1, -0.25), 4);
  EXPECT_DOUBLE_EQ(CoverTextCornerFont(0.25, 40, -1, -0.25), 80);
}

TEST(CoverGestures, TextSideHandleIsInert) {
  TextFixture f;
  const TCoverBox b0{f.Text.X, f.Text.Y, f.Text.W, f.Text.H};
  for (const auto& h : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
    EXPECT_FALSE(CoverResizeText(f.Text, f.Tpl, b0, 40, h.first, h.second, 0.3));
    EXPECT_EQ((TCoverBox{f.Text.X, f.Text.Y, f.Text.W, f.Text.H}), b0);
    EXPECT_DOUBLE_EQ(f.Text.FontSizePt, 40);
  }
}

TEST(CoverGestures, MeasuredTextGrowsWithItsFontAndKeepsItsAnchor) {
  TextFixture f;
  MeasureCoverText(f.Text, f.Tpl);
  const double w1 = f.Text.W, h1 = f.Text.H;
  EXPECT_GT(w1, 0);
  f.Text.FontSizePt = 80;
  f.Text.Alignment = ctaRight;
  const double right = f.Text.X + f.Text.W;
  MeasureCoverText(f.Text, f.Tpl);
  EXPECT_GT(f.Text.W, w1);
  EXPECT_GT(f.Text.H, h1);
  EXPECT_NEAR(f.Text.X + f.Text.W, right, 1e-12);
  EXPECT_DOUBLE_EQ(f.Text.Y, 0.3);
  // Not a text, or no board: untouched.
  TCoverObject photo;
  const TCoverBox before{photo.X, photo.Y, photo.W, photo.H};
  MeasureCoverText(photo, f.Tpl);
  EXPECT_EQ((TCoverBox{photo.X, photo.Y, photo.W, photo.H}), before);
  f.Tpl.BoardWidthCm = std::nan("");
  const double w = f.Text.W;
  MeasureCoverText(f.Text, f.Tpl);
  EXPECT_EQ(f.Text.W, w);
}

// A text measured at an edge of the board grows toward the inside, on each
// edge; one larger than the board is as large as the board and cut.
TEST(CoverGestures, MeasuredTextAtAnEdgeGrowsTowardTheInside) {
  const struct {
    const char* Edge;
    double X, Y;
    TCoverTextAlign Align;
  } cases[] = {{"left, centred", 0.01, 0.3, ctaCenter}, {"left, right-aligned", 0.05, 0.3, ctaRight},
               {"right, left-aligned", 0.7, 0.3, ctaLeft}, {"right, centred", 0.74, 0.3, ctaCenter},
               {"bottom", 0.3, 0.89, ctaLeft}};
  for (const auto& c : cases) {
    TextFixture f;  // a 0.25 x 0.1 box on the board
    f.Text.FontSizePt = 120;
    f.Text.Alignment = c.Align;
    f.Text.X = c.X, f.Text.Y = c.Y;
    MeasureCoverText(f.Text, f.Tpl);
    ASSERT_GT(f.Text.W, 0.25) << c.Edge;
    EXPECT_GE(f.Text.X, 0) << c.Edge;
    EXPECT_LE(f.Text.X + f.Text.W, 1 + 1e-12) << c.Edge;
    EXPECT_GE(f.Text.Y, 0) << c.Edge;
    EXPECT_LE(f.Text.Y + f.Text.H, 1 + 1e-12) << c.Edge;
  }
  TextFixture huge;
  huge.Text.FontSizePt = 800;
  MeasureCoverText(huge.Text, huge.Tpl);
  EXPECT_DOUBLE_EQ(huge.Text.W, 1);
  EXPECT_DOUBLE_EQ(huge.Text.X, 0);
  EXPECT_DOUBLE_EQ(huge.Text.H, 1);
  EXPECT_DOUBLE_EQ(huge.Text.Y, 0);
}

TEST(CoverGestures, ZoomAroundThePointerKeepsTheBoardPointUnderIt) {
  TAlbumCover cover;
  cover.Template().BoardWidthCm = 60;
  cover.Template().BoardHeightCm = 30;
  TCoverView view{820, 694, 1.0, 15, -10};
  const QPointF p(300, 250);
  for (int step : {1, 1, -1, 1}) {
    const TCoverPxRect b0 = CoverBoardRect(cover, view);
    const double u = (p.x() - b0.Left) / (b0.Right - b0.Left), v = (p.y() - b0.Top) / (b0.Bottom - b0.Top);
    const double z0 = view.Zoom;
    CoverZoomAround(view, 60, 30, p, CoverZoomNotch(view.Zoom, step));
    EXPECT_DOUBLE_EQ(view.Zoom, step > 0 ? z0 * 1.15 : z0 / 1.15);
    const TCoverPxRect b1 = CoverBoardRect(cover, view);
    EXPECT_NEAR(b1.Left + u * (b1.Right - b1.Left), p.x(), 1.0);
    EXPECT_NEAR(b1.Top + v * (b1.Bottom - b1.Top), p.y(), 1.0);
  }
  // The range ends hold.
  EXPECT_DOUBLE_EQ(CoverZoomNotch(4.0, 1), 4.0);
  EXPECT_DOUBLE_EQ(CoverZoomNotch(3.9, 1), 4.0);
  EXPECT_DOUBLE_EQ(CoverZoomNotch(0.1, -1), 0.1);
  // Without a board the zoom still changes and the pan only gets clamped.
  TCoverView empty{820, 694, 1.0, 5000, 0};
  CoverZoomAround(empty, 0, 30, p, 2.0);
  EXPECT_DOUBLE_EQ(empty.Zoom, 2.0);
  EXPECT_DOUBLE_EQ(empty.PanX, 0.8 * 820);
}

}  // namespace
