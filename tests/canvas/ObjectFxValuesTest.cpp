// The shadow and glow values as their boxes show them, and the light
// direction a newly switched-on shadow takes over.
#include <gtest/gtest.h>

#include "canvas/UObjectFxValues.h"
#include "model/UAlbumProject.h"

TEST(ObjectFxValues, BoxesShowNearestWholeValuesClampedToTheirRange) {
  struct Case {
    double Value;
    int Min, Max, Shown;
  } cases[] = {
      {400, 0, 360, 360},  // a stored light angle beyond the dial
      {-3, 0, 600, 0},   {12.5, 0, 200, 12}, {13.5, 0, 200, 14},  // halves to even
      {599.6, 0, 600, 600}, {1e12, 0, 300, 300},
  };
  for (const Case& c : cases) EXPECT_EQ(FxBoxValue(c.Value, c.Min, c.Max), c.Shown) << c.Value;
  EXPECT_EQ(ByteToPercent(128), 50);
  EXPECT_EQ(ByteToPercent(140), 55);
  EXPECT_EQ(ByteToPercent(180), 71);
  // A box still showing the stored opacity keeps it; a changed box stores its percent.
  EXPECT_EQ(FxOpacityFromBox(71, 180), 180);
  EXPECT_EQ(FxOpacityFromBox(55, 140), 140);
  EXPECT_EQ(FxOpacityFromBox(70, 180), 178);
  EXPECT_EQ(FxOpacityFromBox(50, 140), 128);
  // A wrapped angle box: modulo 360, negative remainders shown as 0.
  struct Wrap {
    double Deg;
    int Shown;
  } wraps[] = {{-30, 0}, {725, 5}, {359.4, 359}, {359.6, 0}, {45, 45}};
  for (const Wrap& w : wraps) EXPECT_EQ(FxWrappedAngle(w.Deg), w.Shown) << w.Deg;
}

TEST(ObjectFxValues, ANewShadowTakesTheLightOfTheFirstOtherShadowedObject) {
  TAlbumSpread spread;
  for (double angle : {10.0, 60.0, 30.0}) {
    spread.Objects().push_back(std::make_unique<TSpreadObject>());
    spread.Objects().back()->ShadowAngleDeg = angle;
  }
  auto& objects = spread.Objects();
  objects[1]->ShadowEnabled = objects[2]->ShadowEnabled = true;  // the first has its shadow off
  EXPECT_DOUBLE_EQ(SpreadRefShadowAngle(&spread, objects[0].get()), 60);
  EXPECT_DOUBLE_EQ(SpreadRefShadowAngle(&spread, objects[1].get()), 30);
  EXPECT_DOUBLE_EQ(SpreadRefShadowAngle(&spread, nullptr), 60);
  objects[2]->ShadowEnabled = false;
  EXPECT_DOUBLE_EQ(SpreadRefShadowAngle(&spread, objects[1].get()), -1);
  EXPECT_DOUBLE_EQ(SpreadRefShadowAngle(nullptr, nullptr), -1);
}
