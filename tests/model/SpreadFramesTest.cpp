// Replacing a spread's frames wholesale keeps the objects that lay above the
// old frames above the new ones; the copy of what a replacement changes puts
// a spread back exactly, and refuses a spread whose objects changed in number.
#include <gtest/gtest.h>

#include "model/USpreadFrames.h"

namespace {

TFrameList NewFrames(int ACount) {
  TFrameList frames;
  for (int i = 0; i < ACount; ++i) frames.push_back(std::make_unique<TPhotoSlot>());
  return frames;
}

}  // namespace

TEST(SpreadFrames, ObjectsAboveEveryOldFrameStayAboveTheNewOnes) {
  struct Case {
    const char* name;
    int framesBefore, framesNow;
    std::vector<double> z, expected;  // objects' Z before and after
  } cases[] = {
      // Without frames every object lay above: the lowest goes just past the new frames.
      {"frameless", 0, 3, {0, 0.5, -1, 0}, {4, 4.5, 3, 4}},
      {"frameless, one new frame", 0, 1, {0, 0.5}, {0, 0.5}},  // a frame before an object on equal Z
      // 0.6 lay between frames 0 and 1: it keeps its place; 1 sat on the last frame's Z.
      {"above and between", 2, 4, {0.6, 1, 5}, {0.6, 4, 8}},
      {"already above", 2, 4, {3, 0.2}, {3, 0.2}},
      {"fewer frames", 5, 2, {4, 1.5}, {4, 1.5}},
      {"no frame now", 3, 0, {2}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAlbumSpread spread;
    spread.Slots() = NewFrames(c.framesBefore);
    for (const double z : c.z) spread.Objects().emplace_back(std::make_unique<TSpreadObject>())->ZOrder = z;
    EXPECT_EQ(ReplaceSpreadFrames(spread, NewFrames(c.framesNow)), c.z != c.expected);
    EXPECT_EQ(int(spread.Slots().size()), c.framesNow);
    EXPECT_EQ(ObjectZOrders(spread), c.expected);
  }
}

TEST(SpreadFrames, ACopyPutsTheFramesAndTheObjectsOrderBack) {
  TAlbumSpread spread;
  spread.Slots() = NewFrames(2);
  spread.Slots()[1]->PhotoIndex = 4;
  spread.Slots()[1]->PhotoZoom = 1.7;
  spread.Objects().emplace_back(std::make_unique<TSpreadObject>())->ZOrder = 1;
  spread.Objects().emplace_back(std::make_unique<TSpreadObject>())->ZOrder = 0.5;
  const TSpreadLayoutCopy copy = CopySpreadLayout(spread);
  ReplaceSpreadFrames(spread, NewFrames(5));
  ASSERT_EQ(ObjectZOrders(spread), (TObjectZArray{5, 0.5}));

  ASSERT_TRUE(RestoreSpreadLayout(spread, copy));
  ASSERT_EQ(spread.Slots().size(), 2u);
  EXPECT_EQ(spread.Slots()[1]->PhotoIndex, 4);
  EXPECT_EQ(spread.Slots()[1]->PhotoZoom, 1.7);
  EXPECT_EQ(ObjectZOrders(spread), (TObjectZArray{1, 0.5}));

  // An object more: the copy no longer fits and nothing changes.
  ReplaceSpreadFrames(spread, NewFrames(5));
  spread.Objects().emplace_back(std::make_unique<TSpreadObject>())->ZOrder = 9;
  EXPECT_FALSE(RestoreSpreadLayout(spread, copy));
  EXPECT_EQ(spread.Slots().size(), 5u);
  EXPECT_EQ(ObjectZOrders(spread), (TObjectZArray{5, 0.5, 9}));
}
