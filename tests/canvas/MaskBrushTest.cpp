// The mask brush over a plain buffer: new mask sizes, the dab's falloff, the
// spacing of a stroke, canvas points mapped into the mask and the wheel.
#include <gtest/gtest.h>

#include <vector>

#include "canvas/UMaskBrush.h"

namespace {

std::vector<std::uint8_t> Filled(int AW, int AH, std::uint8_t AValue) {
  return std::vector<std::uint8_t>(std::size_t(AW) * AH, AValue);
}

}  // namespace

TEST(MaskBrush, ANewMaskHasItsLongerSide1536AndTheShorterAtLeast8) {
  struct Case {
    double WCm, HCm;
    QSize Size;
  } cases[] = {
      {30, 10, {1536, 512}},   {10, 30, {512, 1536}},  {20, 20, {1536, 1536}},
      {30, 0.001, {1536, 8}},  {30, 0, {1536, 8}},     {0.001, 30, {8, 1536}},
  };
  for (const Case& c : cases) EXPECT_EQ(NewMaskSize(c.WCm, c.HCm), c.Size) << c.WCm << " x " << c.HCm;
}

TEST(MaskBrush, ADabFallsOffFromItsHardCoreWithASmoothstep) {
  // A 9 x 1 buffer, the dab centred on pixel 4 with a radius of 4: pixel
  // centres lie at distances 0, 1/4, 1/2, 3/4 and 1 of the radius.
  struct Case {
    int Hardness;
    std::vector<std::uint8_t> Erased, Restored;
  } cases[] = {
      {100, {255, 0, 0, 0, 0, 0, 0, 0, 255}, {0, 255, 255, 255, 255, 255, 255, 255, 0}},
      {60, {255, 81, 0, 0, 0, 0, 0, 81, 255}, {0, 174, 255, 255, 255, 255, 255, 174, 0}},
      {0, {255, 215, 128, 40, 0, 40, 128, 215, 255}, {0, 40, 128, 215, 255, 215, 128, 40, 0}},  // 127.5 to even
  };
  for (const Case& c : cases) {
    auto buf = Filled(9, 1, 255);
    MaskDab(buf.data(), 9, 1, 4.5, 0.5, 4, c.Hardness, true);
    EXPECT_EQ(buf, c.Erased) << c.Hardness;
    auto hidden = Filled(9, 1, 0);
    MaskDab(hidden.data(), 9, 1, 4.5, 0.5, 4, c.Hardness, false);
    EXPECT_EQ(hidden, c.Restored) << c.Hardness;
  }
  // Restoring a fully shown area changes nothing; a dab on the corner only
  // touches the pixels inside the buffer whose centres lie within the
  // radius, and one far away none.
  auto shown = Filled(9, 9, 255);
  MaskDab(shown.data(), 9, 9, 4.5, 4.5, 3, 0, false);
  EXPECT_EQ(shown, Filled(9, 9, 255));
  auto edge = Filled(4, 4, 255);
  MaskDab(edge.data(), 4, 4, 0, 0, 2, 100, true);
  EXPECT_EQ(edge, (std::vector<std::uint8_t>{0, 0, 255, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
  auto far = Filled(4, 4, 255);
  MaskDab(far.data(), 4, 4, 4e9, -4e9, 4, 100, true);
  EXPECT_EQ(far, Filled(4, 4, 255));
}

TEST(MaskBrush, StrokeDabsAreSpacedByAThirdOfTheRadius) {
  // 100 px at a canvas radius of 20: spacing 7, nearest(100 / 7) + 1 dabs.
  const auto dabs = MaskStrokeDabs({10, 5}, {110, 5}, 20);
  ASSERT_EQ(dabs.size(), 15u);
  EXPECT_EQ(dabs.front(), QPoint(10, 5));
  EXPECT_EQ(dabs[1], QPoint(17, 5));
  EXPECT_EQ(dabs.back(), QPoint(110, 5));
  // A click without movement is one dab; a tiny brush is spaced 1.5 apart;
  // a huge stroke stops at 2001 dabs.
  EXPECT_EQ(MaskStrokeDabs({3, 3}, {3, 3}, 20), std::vector<QPoint>{QPoint(3, 3)});
  EXPECT_EQ(MaskStrokeDabs({0, 0}, {30, 0}, 2).size(), 21u);
  EXPECT_EQ(MaskStrokeDabs({0, 0}, {1000000, 0}, 2).size(), 2001u);
}

TEST(MaskBrush, RadiiFollowTheObjectsPrintWidth) {
  // 40 print px over an object 2000 print px wide.
  EXPECT_DOUBLE_EQ(MaskDabRadius(40, 1536, 2000), 40 * 1536 / 2000.0);
  EXPECT_DOUBLE_EQ(MaskDabRadius(40, 1536, 0.5), 40);     // no print width: the buffer's
  EXPECT_DOUBLE_EQ(MaskDabRadius(400, 100, 10), 100);     // at most the buffer width
  EXPECT_DOUBLE_EQ(MaskDabRadius(2, 100, 100000), 1);     // at least one mask pixel
  EXPECT_DOUBLE_EQ(MaskCanvasRadius(40, 500, 2000), 10);
  EXPECT_DOUBLE_EQ(MaskCanvasRadius(40, 500, 0.5), 6);
  EXPECT_DOUBLE_EQ(MaskCanvasRadius(40, 0, 2000), 6);
  EXPECT_DOUBLE_EQ(MaskCanvasRadius(2, 10, 2000), 2);
  EXPECT_DOUBLE_EQ(MaskCanvasRadius(400, 100000, 10), 4000);
}

TEST(MaskBrush, CanvasPointsMapIntoTheMaskWithTurnsAndFlips) {
  struct Case {
    TMaskBoxOnCanvas Box;
    QPoint P;
    double Mx, My;
  } cases[] = {
      {{100, 50, 300, 150}, {150, 75}, 40, 20},                  // a 160 x 80 mask over 200 x 100
      {{100, 50, 300, 150, 0, true, false}, {150, 75}, 120, 20},  // mirrored left to right
      {{100, 50, 300, 150, 0, false, true}, {150, 75}, 40, 60},   // mirrored top to bottom
      {{100, 50, 300, 150, 90}, {200, 0}, 0, 40},  // turned clockwise: the left edge's middle now at the top
      {{100, 50, 300, 150, 0.04}, {100, 50}, 0, 0},  // below 0.05 degrees counts as none
  };
  for (const Case& c : cases) {
    double mx = -1, my = -1;
    ASSERT_TRUE(MaskPointAt(c.Box, c.P, 160, 80, mx, my));
    EXPECT_NEAR(mx, c.Mx, 1e-9) << c.Box.RotationDeg << c.Box.FlipH << c.Box.FlipV;
    EXPECT_NEAR(my, c.My, 1e-9);
  }
  double mx = 0, my = 0;
  EXPECT_FALSE(MaskPointAt({100, 50, 100, 150}, {100, 60}, 160, 80, mx, my));
  EXPECT_FALSE(MaskPointAt({0, 0, 1, 1}, {2000000, 0}, 160, 80, mx, my));
}

TEST(MaskBrush, AStrokeOnAMirroredObjectPaintsTheMirroredHalf) {
  const TMaskBrushSettings brush{10, 100, true};  // 10 print px = 1 mask px
  TMaskBoxOnCanvas box{0, 0, 160, 80};
  box.FlipH = true;
  auto buf = Filled(16, 8, 255);
  MaskStrokeSegment(buf.data(), 16, 8, box, 160, brush, {20, 20}, {20, 60});
  int left = 0, right = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x)
      if (buf[y * 16 + x] != 255) ++(x < 8 ? left : right);
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, 0);
  EXPECT_EQ(buf[3 * 16 + 13], 0);  // column 2 mirrored to 13
}

TEST(MaskBrush, TheWheelStepsTheRadiusOnceAWholeNotch) {
  struct Case {
    int From, Notches, To;
  } cases[] = {{40, 1, 47}, {40, 2, 55}, {40, -1, 35}, {40, 0, 40}, {390, 1, 400}, {2, -1, 2}, {4, -2, 3}};
  for (const Case& c : cases) EXPECT_EQ(MaskWheelRadius(c.From, c.Notches), c.To) << c.From << " " << c.Notches;
}
