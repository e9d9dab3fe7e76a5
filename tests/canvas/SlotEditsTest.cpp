// Adding, duplicating, removing and reordering the frames of a spread.
#include <gtest/gtest.h>

#include "canvas/USlotEdits.h"
#include "support/SpreadFrames.h"

namespace {

// A spread whose frame k shows photos[k].
std::unique_ptr<TAlbumSpread> SpreadWithPhotos(const TIntArray& photos) {
  // X steps by 0.1 so that each frame can be told apart by position as well as by photo.
  auto spread = std::make_unique<TAlbumSpread>();
  for (size_t k = 0; k < photos.size(); ++k) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = 0.1 * double(k);
    slot->PhotoIndex = photos[k];
    spread->Slots().push_back(std::move(slot));
  }
  return spread;
}


}  // namespace

TEST(SlotEdits, EmptyFramesCascadeThreePerRowAndStopAtTheBottom) {
  struct Case {
    double x, y;
  };
  // Columns step by 0.30 from 0.08, and rows by 0.20 from 0.18. The third row would start at 0.58,
  // but y stops at 0.45, and the tenth frame goes back to x 0.08 at that same height.
  const Case expected[] = {{0.08, 0.18}, {0.38, 0.18}, {0.68, 0.18}, {0.08, 0.38},
                           {0.38, 0.38}, {0.68, 0.38}, {0.08, 0.45}, {0.38, 0.45}, {0.68, 0.45}, {0.08, 0.45}};
  TAlbumSpread spread;
  for (int n = 0; n < int(std::size(expected)); ++n) {
    SCOPED_TRACE(n);
    // The return value is the new frame's position in the spread.
    ASSERT_EQ(AppendEmptySlot(spread), n);
    const TPhotoSlot& slot = *spread.Slots().back();
    EXPECT_NEAR(slot.X, expected[n].x, 1e-12);
    EXPECT_NEAR(slot.Y, expected[n].y, 1e-12);
    EXPECT_EQ(slot.Width, NewSlotWidth);
    EXPECT_EQ(slot.Height, NewSlotHeight);
    EXPECT_EQ(slot.PhotoIndex, -1);
  }
}

TEST(SlotEdits, ADuplicateCopiesEveryValueAndStaysInsideTheSpread) {
  struct Case {
    double x, y, w, h, wantX, wantY;
  };
  // A duplicate is offset by 0.015 each way, but x + w and y + h may not exceed 1. For example,
  // 0.69 + 0.015 = 0.705 is pulled back to 1 − 0.30 = 0.70.
  const Case cases[] = {
      {0.20, 0.30, 0.30, 0.40, 0.215, 0.315},  // free room: shifted both ways
      {0.70, 0.30, 0.30, 0.40, 0.70, 0.315},   // at the right edge: only down
      {0.20, 0.60, 0.30, 0.40, 0.215, 0.60},   // at the bottom: only right
      {0.69, 0.59, 0.30, 0.40, 0.70, 0.60},    // short of both edges: up to them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 100 + c.y);
    TAlbumSpread spread;
    auto source = std::make_unique<TPhotoSlot>();
    source->X = c.x, source->Y = c.y, source->Width = c.w, source->Height = c.h;
    source->PhotoIndex = 4, source->PhotoZoom = 1.7, source->PhotoOffsetX = 0.2, source->PhotoOffsetY = -0.3;
    source->BorderWidthMm = 2.5, source->BorderColor = 0x123456, source->RotationDeg = 7;
    source->FlipH = true, source->FlipV = true, source->PhotoRotationDeg = 90, source->PhotoStraightenDeg = -1.5;
    spread.Slots().push_back(std::move(source));
    ASSERT_EQ(AppendDuplicateSlot(spread, 0), 1);
    TSlotGeom copy = SnapshotSlot(*spread.Slots()[1]);
    EXPECT_NEAR(copy.X, c.wantX, 1e-12);
    EXPECT_NEAR(copy.Y, c.wantY, 1e-12);
    // With x and y put back, every other value must equal the source's.
    copy.X = c.x, copy.Y = c.y;
    EXPECT_TRUE(GeomEqual(copy, SnapshotSlot(*spread.Slots()[0])));
  }
  TAlbumSpread spread;
  // A source position that does not exist returns -1 and adds no frame.
  EXPECT_EQ(AppendDuplicateSlot(spread, 0), -1);
  EXPECT_TRUE(spread.Slots().empty());
}

TEST(SlotEdits, RemovingTakesTheNamedFramesAndReturnsTheirValues) {
  auto spread = SpreadWithPhotos({10, 11, 12, 13});
  // Positions are sorted and de-duplicated, and those outside 0..3 are dropped.
  const TIntArray positions = SelectedSlotPositions(*spread, {3, 0, 3, 7, -1});
  EXPECT_EQ(positions, (TIntArray{0, 3}));
  // Removed frames come back in ascending position order.
  const TSlotGeomArray removed = RemoveSlots(*spread, positions);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].PhotoIndex, 10);
  EXPECT_EQ(removed[1].PhotoIndex, 13);
  EXPECT_EQ(FramePhotos(*spread), (TIntArray{11, 12}));
}

TEST(SlotEdits, AGuidedRemovalDropsEveryInstanceOfTheRemovedPhotos) {
  struct Case {
    TIntArray positions, kept;
  };
  // Photo 5 twice, an empty frame, a photo outside the project's list.
  const Case cases[] = {
      {{0}, {7, 8}},           // photo 5 leaves, also from frame 2
      {{3}, {5, 7, 5, 8}},     // an empty frame takes no photo along
      {{1, 5}, {5, 5}},
      {{}, {5, 7, 5, 8}},      // the invalid photo 99 never counts
  };
  // The third argument, 10, is the number of photos in the project, which makes 99 invalid. Empty
  // and invalid frames never appear in the result.
  auto spread = SpreadWithPhotos({5, 7, 5, -1, 99, 8});
  // Removing the frame at position 0 removes photo 5, so the other frame showing 5 goes too and
  // {7, 8} remain. Removing positions 1 and 5 leaves {5, 5}.
  for (const Case& c : cases) EXPECT_EQ(GuidedPhotosAfterRemoval(*spread, c.positions, 10), c.kept);
}

TEST(SlotEdits, MovingAFrameShiftsTheFramesBetween) {
  struct Case {
    int cur, target;
    bool moved;
    TIntArray order;
  };
  const Case cases[] = {
      {0, 2, true, {1, 2, 0}}, {2, 0, true, {2, 0, 1}}, {1, 2, true, {0, 2, 1}},
      {1, 1, false, {0, 1, 2}}, {-1, 1, false, {0, 1, 2}}, {0, 3, false, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cur << " -> " << c.target);
    auto spread = SpreadWithPhotos({0, 1, 2});
    const TPhotoSlot* frame = c.moved ? spread->Slots()[size_t(c.cur)].get() : nullptr;
    EXPECT_EQ(MoveSlotInOrder(*spread, c.cur, c.target), c.moved);
    EXPECT_EQ(FramePhotos(*spread), c.order);
    // The frame itself moves, not a copy of it.
    if (frame) EXPECT_EQ(spread->Slots()[size_t(c.target)].get(), frame);
  }
}
