// Re-spacing the frames of a spread by bands, and aligning frames on an edge.
#include <gtest/gtest.h>

#include <QRectF>

#include "canvas/USlotSpacing.h"

namespace {

std::unique_ptr<TAlbumSpread> SpreadOf(const QList<QRectF>& frames) {
  auto spread = std::make_unique<TAlbumSpread>();
  for (const QRectF& r : frames) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
    spread->Slots().push_back(std::move(slot));
  }
  return spread;
}

void ExpectFrames(const TAlbumSpread& spread, const QList<QRectF>& want) {
  ASSERT_EQ(spread.Slots().size(), size_t(want.size()));
  for (int k = 0; k < want.size(); ++k) {
    SCOPED_TRACE(k);
    const TPhotoSlot& s = *spread.Slots()[size_t(k)];
    EXPECT_NEAR(s.X, want[k].x(), 1e-9);
    EXPECT_NEAR(s.Y, want[k].y(), 1e-9);
    EXPECT_NEAR(s.Width, want[k].width(), 1e-12);
    EXPECT_NEAR(s.Height, want[k].height(), 1e-12);
  }
}

}  // namespace

TEST(SlotSpacing, BandsArePackedTowardsTheFirstWithExactlyTheGap) {
  struct Case {
    const char* name;
    QList<QRectF> before;
    TIntArray only;
    double gapX, gapY;
    bool moved;
    QList<QRectF> after;
  };
  const Case cases[] = {
      // Three columns, listed out of order: the leftmost stays.
      {"three columns",
       {{0.65, 0.1, 0.25, 0.8}, {0.05, 0.1, 0.25, 0.8}, {0.35, 0.1, 0.25, 0.8}},
       {}, 0.02, 0.05, true,
       {{0.59, 0.1, 0.25, 0.8}, {0.05, 0.1, 0.25, 0.8}, {0.32, 0.1, 0.25, 0.8}}},
      // Two frames stacked in one column move together; the tall frame joins
      // the rows into one vertical band.
      {"stacked",
       {{0.05, 0.05, 0.3, 0.85}, {0.5, 0.05, 0.3, 0.4}, {0.5, 0.5, 0.3, 0.4}},
       {}, 0.02, 0.05, true,
       {{0.05, 0.05, 0.3, 0.85}, {0.37, 0.05, 0.3, 0.4}, {0.37, 0.5, 0.3, 0.4}}},
      // Two rows in one column: the second row comes one vertical gap below.
      {"rows",
       {{0.1, 0.5, 0.3, 0.3}, {0.1, 0.05, 0.3, 0.3}},
       {}, 0.02, 0.04, true,
       {{0.1, 0.39, 0.3, 0.3}, {0.1, 0.05, 0.3, 0.3}}},
      // An overlap of 0.00005 still parts the bands; 0.0002 joins them.
      {"overlap within tolerance",
       {{0.0, 0.1, 0.3, 0.8}, {0.29995, 0.1, 0.3, 0.8}},
       {}, 0.02, 0.02, true,
       {{0.0, 0.1, 0.3, 0.8}, {0.32, 0.1, 0.3, 0.8}}},
      {"overlap beyond tolerance",
       {{0.0, 0.1, 0.3, 0.8}, {0.2998, 0.1, 0.3, 0.8}},
       {}, 0.02, 0.02, false,
       {{0.0, 0.1, 0.3, 0.8}, {0.2998, 0.1, 0.3, 0.8}}},
      // Gap 0: edge to edge; frames that merely touch are bands of their own.
      {"gap zero",
       {{0.1, 0.1, 0.2, 0.3}, {0.5, 0.1, 0.2, 0.3}, {0.3, 0.1, 0.1, 0.3}},
       {}, 0.0, 0.0, true,
       {{0.1, 0.1, 0.2, 0.3}, {0.4, 0.1, 0.2, 0.3}, {0.3, 0.1, 0.1, 0.3}}},
      // Already one gap apart: nothing moves.
      {"already spaced",
       {{0.05, 0.1, 0.25, 0.8}, {0.32, 0.1, 0.25, 0.8}},
       {}, 0.02, 0.02, false,
       {{0.05, 0.1, 0.25, 0.8}, {0.32, 0.1, 0.25, 0.8}}},
      // Only frames 1 and 2 take part (9 is no frame): frame 0 is no obstacle.
      {"only some",
       {{0.05, 0.1, 0.25, 0.8}, {0.35, 0.1, 0.25, 0.8}, {0.65, 0.1, 0.25, 0.8}},
       {2, 1, 9}, 0.02, 0.02, true,
       {{0.05, 0.1, 0.25, 0.8}, {0.35, 0.1, 0.25, 0.8}, {0.62, 0.1, 0.25, 0.8}}},
      // One frame taking part, or one frame on the spread: nothing to space.
      {"one taking part",
       {{0.05, 0.1, 0.25, 0.8}, {0.65, 0.1, 0.25, 0.8}},
       {1}, 0.02, 0.02, false,
       {{0.05, 0.1, 0.25, 0.8}, {0.65, 0.1, 0.25, 0.8}}},
      {"single frame", {{0.3, 0.3, 0.2, 0.2}}, {}, 0.02, 0.02, false, {{0.3, 0.3, 0.2, 0.2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto spread = SpreadOf(c.before);
    EXPECT_EQ(ReflowSpreadGaps(*spread, c.only, c.gapX, c.gapY), c.moved);
    ExpectFrames(*spread, c.after);
  }
}

TEST(SlotSpacing, TheGapIsThePhotoGapOnPaperAlongEachAxisOfANonSquareSpread) {
  // A 60 x 30 cm spread with a 6 mm gap: 1/100 of the width, 1/50 of the height.
  TAlbumProject project;
  project.SetSpreadWidthCm(60);
  project.SetSpreadHeightCm(30);
  project.SetPhotoGapMm(6);
  double gapX = 0, gapY = 0;
  PhotoGapFractions(project, gapX, gapY);
  EXPECT_NEAR(gapX * 60, 0.6, 1e-12);
  EXPECT_NEAR(gapY * 30, 0.6, 1e-12);
  // Two frames one above the other and a third beside them end 6 mm apart.
  auto spread = SpreadOf({{0.1, 0.1, 0.2, 0.3}, {0.1, 0.6, 0.2, 0.3}, {0.5, 0.1, 0.2, 0.3}});
  ASSERT_TRUE(ReflowSpreadGaps(*spread, {}, gapX, gapY));
  const auto& f = spread->Slots();
  EXPECT_NEAR((f[1]->Y - (f[0]->Y + f[0]->Height)) * 30, 0.6, 1e-9);
  EXPECT_NEAR((f[2]->X - (f[0]->X + f[0]->Width)) * 60, 0.6, 1e-9);
}

TEST(SlotSpacing, ASpreadWithARotatedFrameIsNeverRespaced) {
  const QList<QRectF> frames{{0.05, 0.1, 0.25, 0.8}, {0.65, 0.1, 0.25, 0.8}};
  auto spread = SpreadOf(frames);
  spread->Slots()[1]->RotationDeg = -0.02;
  EXPECT_FALSE(ReflowSpreadGaps(*spread, {}, 0.02, 0.02));
  ExpectFrames(*spread, frames);
  // A turn of no more than 0.01 degree counts as none.
  spread->Slots()[1]->RotationDeg = 0.01;
  EXPECT_TRUE(ReflowSpreadGaps(*spread, {}, 0.02, 0.02));
  EXPECT_NEAR(spread->Slots()[1]->X, 0.32, 1e-9);
}

TEST(SlotSpacing, AligningMovesTheFramesOntoTheOutermostEdge) {
  const QList<QRectF> frames{{0.1, 0.2, 0.2, 0.3}, {0.4, 0.1, 0.3, 0.5}, {0.2, 0.05, 0.1, 0.2}};
  struct Case {
    int edge;
    QList<QRectF> after;
  };
  const Case cases[] = {
      {aeLeft, {{0.1, 0.2, 0.2, 0.3}, {0.1, 0.1, 0.3, 0.5}, {0.1, 0.05, 0.1, 0.2}}},
      {aeRight, {{0.5, 0.2, 0.2, 0.3}, {0.4, 0.1, 0.3, 0.5}, {0.6, 0.05, 0.1, 0.2}}},
      {aeTop, {{0.1, 0.05, 0.2, 0.3}, {0.4, 0.05, 0.3, 0.5}, {0.2, 0.05, 0.1, 0.2}}},
      {aeBottom, {{0.1, 0.3, 0.2, 0.3}, {0.4, 0.1, 0.3, 0.5}, {0.2, 0.4, 0.1, 0.2}}},
      {4, frames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    auto spread = SpreadOf(frames);
    AlignSlots(*spread, {0, 1, 2}, c.edge);
    ExpectFrames(*spread, c.after);
  }
  // Only the named frames move.
  auto spread = SpreadOf(frames);
  AlignSlots(*spread, {0, 2, 7}, aeBottom);
  ExpectFrames(*spread, {{0.1, 0.2, 0.2, 0.3}, {0.4, 0.1, 0.3, 0.5}, {0.2, 0.3, 0.1, 0.2}});
}
