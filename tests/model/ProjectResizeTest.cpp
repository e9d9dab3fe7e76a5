#include <gtest/gtest.h>

#include "model/UAlbumProject.h"
#include "model/UProjectResize.h"

namespace {

TPhotoSlot* AddSlot(TAlbumProject& p, int spread, double x, double w, double y = 0.1, double h = 0.8) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = x;
  slot->Width = w;
  slot->Y = y;
  slot->Height = h;
  p.Spreads()[spread]->Slots().push_back(std::move(slot));
  return p.Spreads()[spread]->Slots().back().get();
}

}  // namespace

TEST(ProjectResize, MapAxisTable) {
  struct Case { double lo, extent, oldLen, newLen, p, e; bool ok; };
  const Case cases[] = {
      {0.5, 0.25, 60, 50, 0.5, 0.3, true},      // 30..45 cm -> 25..40 cm
      {0.0, 0.5, 60, 50, 0.0, 0.5, true},       // touches the left edge
      {0.75, 0.25, 60, 50, 0.8, 0.2, true},     // touches the right edge
      {0.0, 1.0, 60, 17, 0.0, 1.0, true},       // whole axis stays whole
      {0.005, 0.2, 60, 70, 0.0, (0.205 * 60 + 5) / 70, true},            // within the touch tolerance
      {0.007, 0.2, 60, 70, (0.007 * 60 + 5) / 70, 0.2 * 60 / 70, true},  // moves by half the change
      {0.1, 0.2, 60, 20, -14.0 / 20, 12.0 / 20, false},
      {0.4, 0.2, 60, 80, 34.0 / 80, 12.0 / 80, true},  // centred slot keeps its cm size and centre
      {0.083, 0.2, 60, 50, 0.0, 0.24, true},           // 0.02 cm left of the page snaps to 0
      {0.5, 0.4175, 60, 50, 0.5, 0.5, true},           // 0.05 cm past the right edge is trimmed
      {0.5, 0.45, 60, 50, 0.5, (0.95 * 60 - 5 - 25) / 50, false},  // 2 cm past it is not
      {0.5, 0.0001, 60, 60, 0.5, 0.0001, false},       // too small to count as a slot
  };
  for (const Case& c : cases) {
    const TAxisMap m = MapAxis(c.lo, c.extent, c.oldLen, c.newLen);
    EXPECT_NEAR(m.P, c.p, 1e-12) << c.lo << " " << c.extent;
    EXPECT_NEAR(m.E, c.e, 1e-12) << c.lo << " " << c.extent;
    EXPECT_EQ(m.Ok, c.ok) << c.lo << " " << c.extent;
  }
}

TEST(ProjectResize, AppliesOnlyWhenEverySlotFits) {
  TAlbumProject p;
  TPhotoSlot* a = AddSlot(p, 0, 0.5, 0.25);
  TPhotoSlot* b = AddSlot(p, 2, 0.75, 0.25, 0.0, 1.0);

  EXPECT_EQ(ResizeProjectSpreads(p, 50, 25, false), prrOk);
  EXPECT_DOUBLE_EQ(a->X, 0.5);  // dry run changes nothing
  EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 60);

  EXPECT_EQ(ResizeProjectSpreads(p, 50, 25, true), prrOk);
  EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 50);
  EXPECT_DOUBLE_EQ(p.SpreadHeightCm(), 25);
  EXPECT_NEAR(a->X, 0.5, 1e-12);
  EXPECT_NEAR(a->Width, 0.3, 1e-12);
  EXPECT_NEAR(a->Y, (0.1 * 20 + 2.5) / 25, 1e-12);
  EXPECT_NEAR(a->Height, 0.8 * 20 / 25, 1e-12);
  EXPECT_NEAR(b->X, 0.8, 1e-12);
  EXPECT_NEAR(b->Width, 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(b->Y, 0);
  EXPECT_DOUBLE_EQ(b->Height, 1);
  EXPECT_FALSE(p.Modified());
}

TEST(ProjectResize, InvalidGeometryLeavesTheProjectUntouched) {
  TAlbumProject p;
  TPhotoSlot* fits = AddSlot(p, 0, 0.0, 0.5);
  TPhotoSlot* fails = AddSlot(p, 4, 0.1, 0.2);  // would start 14 cm left of a 20 cm spread
  for (bool apply : {false, true}) {
    EXPECT_EQ(ResizeProjectSpreads(p, 20, 20, apply), prrInvalidGeometry);
    EXPECT_DOUBLE_EQ(fits->Width, 0.5);
    EXPECT_DOUBLE_EQ(fails->X, 0.1);
    EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 60);
  }
  for (auto size : {std::pair{50.0, 0.0}, std::pair{0.0, 20.0}, std::pair{-5.0, 20.0}}) {
    EXPECT_EQ(ResizeProjectSpreads(p, size.first, size.second, true), prrInvalidGeometry);
    EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 60);
    EXPECT_DOUBLE_EQ(p.SpreadHeightCm(), 20);
  }
}

TEST(ProjectResize, WithoutSlotsOrOldSizeOnlyTheSizeChanges) {
  TAlbumProject p;
  EXPECT_EQ(ResizeProjectSpreads(p, 10, 5, true), prrOk);  // empty spreads: any positive size fits
  EXPECT_DOUBLE_EQ(p.SpreadWidthCm(), 10);
  EXPECT_DOUBLE_EQ(p.SpreadHeightCm(), 5);

  TAlbumProject zero;
  TPhotoSlot* s = AddSlot(zero, 0, 0.3, 0.1);
  zero.SetSpreadWidthCm(0);
  EXPECT_EQ(ResizeProjectSpreads(zero, 40, 30, true), prrOk);
  EXPECT_DOUBLE_EQ(zero.SpreadWidthCm(), 40);
  EXPECT_DOUBLE_EQ(s->X, 0.3);  // nothing to map from
}
