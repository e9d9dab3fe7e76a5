/*
 * Checks the magnetism that pulls a moved or resized photo slot onto nearby lines of a spread:
 * quarter lines across, the spread's centre, safe lines, other slots' edges and gap or spacing
 * positions. Each table case sets a spread and other slots in fractions of the spread. It then
 * calls ApplySlotMagnetism or SnapResizeEdge with a position and a guides record, and compares the
 * snapped position and the guides reported. The 8-pixel catch distance is measured on each axis in
 * the spread's own pixel size, so the cases sit just at it and just past it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "canvas/USlotMagnetism.h"

namespace {

// A 1024-pixel-wide page: the 8-pixel tolerance is exactly 1/128 across and,
// 512 pixels high, 1/64 down.
TSnapSpread Spread64(double ASafeMm = 0, double AGapMm = 0) { return {64, 32, ASafeMm, AGapMm, 1024, 512}; }

// One pixel across, as a fraction of the spread's width; the cases add 8 or 8.01 of these to land
// just inside or just outside the catch distance.
constexpr double Px = 1.0 / 1024;

}  // namespace

TEST(SlotMagnetism, MoveCandidatesAndTies) {
  // Each case gives the slot's size and dropped position as fractions of the spread, and the
  // position and guides it should end with; a guide of -1 means no line is shown on that axis.
  struct Case {
    const char *what;
    TSnapSpread spread;
    std::vector<TSnapBox> others;
    double w, h, x, y;
    double expectX, expectY, guideX, guideY;
  };
  // 3 mm of 600 mm is 0.005 across, so a slot to the right of one ending at 0.4 is offered 0.405,
  // and 0.407 lies about 2 px away and snaps to it.
  const TSnapSpread gap60{60, 30, 0, 3, 1024, 512};
  const Case cases[] = {
      {"left edge exactly 8 px from the quarter snaps",
       Spread64(),
       {},
       0.1,
       0.1,
       0.25 + 8 * Px,
       0.3,
       0.25,
       0.3,
       0.25,
       -1},
      {"8.01 px does not", Spread64(), {}, 0.1, 0.1, 0.25 + 8.01 * Px, 0.3, 0.25 + 8.01 * Px, 0.3, -1, -1},
      {"no quarter lines vertically", Spread64(), {}, 0.1, 0.1, 0.6, 0.25 + 2 * Px, 0.6, 0.25 + 2 * Px, -1, -1},
      {"one 3 mm gap to the right of a slot on a 60 cm spread",
       gap60,
       {{0.2, 0.3, 0.2, 0.2}},
       0.1,
       0.1,
       0.407,
       0.3,
       0.405,
       0.3,
       0.405,
       0.3},
      {"a position before a line at the same distance",
       Spread64(0, 5),  // gap 1/128
       {{0.25, 0.6, 0.25, 0.1}},
       0.125,
       0.1,
       0.5 + 1.0 / 256,
       0.3,
       0.5 + 1.0 / 128,
       0.3,
       0.5 + 1.0 / 128,
       -1},
      {"the earlier of two positions at the same distance",
       Spread64(0, 5),
       {{0.25, 0.6, 0.125, 0.1}, {0.5234375, 0.6, 0.125, 0.1}},
       0.125,
       0.1,
       0.3828125 + 1.0 / 256,
       0.3,
       0.3828125,
       0.3,
       0.3828125,
       -1},
      {"the left edge before the centre on the same line",
       Spread64(),
       {},
       4 * Px,
       0.1,
       0.5 - Px,
       0.3,
       0.5,
       0.3,
       0.5,
       -1},
      {"a position past the spread's right side is never offered",
       gap60,
       {{0.6, 0.3, 0.2, 0.2}},
       0.198,
       0.1,
       0.806,
       0.32,
       0.802,
       0.32,
       1,
       -1},
      {"a spacing of 0.12 repeats beside every slot, and as paper distance "
       "down",
       {60, 30, 0, 0, 1024, 512},
       {{0.1, 0.6, 0.1, 0.1}, {0.32, 0.6, 0.1, 0.1}},
       0.1,
       0.1,
       0.543,
       0.262,
       0.54,
       0.26,
       0.54,
       0.26},
      {"a spacing of 0.25 or more offers nothing",
       {60, 30, 0, 0, 1024, 512},
       {{0.1, 0.6, 0.1, 0.1}, {0.5, 0.6, 0.1, 0.1}},
       0.05,
       0.1,
       0.897,
       0.262,
       0.897,
       0.262,
       -1,
       -1},
      {"a spread without size offers no spacing and stays finite",
       {0, 0, 5, 3, 1024, 512},
       {{0.1, 0.6, 0.1, 0.1}, {0.32, 0.6, 0.1, 0.1}},
       0.1,
       0.1,
       0.543,
       0.262,
       0.543,
       0.262,
       -1,
       -1},
  };
  // Guides start at 0.9, a value no case expects, so each result shows that the call wrote both
  // guides, with -1 where nothing caught.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    double x = c.x, y = c.y;
    TSnapGuides guides{0.9, 0.9};
    // The position is passed by reference and moved in place onto the chosen line.
    ApplySlotMagnetism(c.w, c.h, x, y, c.others, c.spread, guides);
    EXPECT_NEAR(x, c.expectX, 1e-12);
    EXPECT_NEAR(y, c.expectY, 1e-12);
    EXPECT_NEAR(guides.X, c.guideX, 1e-12);
    EXPECT_NEAR(guides.Y, c.guideY, 1e-12);
  }
}

TEST(SlotMagnetism, SafeLinesAlwaysAndFullListsDropLaterCandidates) {
  // 30 mm on 60 x 30 cm: safe lines at 0.05 across and 0.1 down.
  double x = 0.055, y = 0.103;
  TSnapGuides guides;
  // Here the catch distance is 0.008 across and 0.016 down, so with no other slots 0.055 and 0.103
  // still reach the safe lines at 0.05 and 0.1.
  ApplySlotMagnetism(0.1, 0.2, x, y, {}, {60, 30, 30, 0, 1000, 500}, guides);
  EXPECT_NEAR(x, 0.05, 1e-12);
  EXPECT_NEAR(y, 0.1, 1e-12);

  // 90 overlapping slots: 7 spread lines + 3 per slot fill the 256 targets
  // after slot 82, so slot 89's left edge no longer catches.
  std::vector<TSnapBox> many;
  // Each slot starts 0.0008 to the right of the previous one, which is 80 px on the fine page, so
  // the dragged left edge is within reach of one slot's edge only.
  for (int i = 0; i < 90; ++i) many.push_back({0.01 + 0.0008 * i, 0.5, 0.9, 0.1});
  // 100000 px each way makes the catch distance 0.00008, and the 0.00004 offset sits at half of
  // it.
  const TSnapSpread fine{60, 30, 0, 0, 100000, 100000};
  for (const auto &[slot, snaps] : {std::pair{82, true}, std::pair{89, false}}) {
    SCOPED_TRACE(slot);
    double mx = many[size_t(slot)].X + 0.00004, my = 0.2;
    TSnapGuides g;
    ApplySlotMagnetism(0.02, 0.1, mx, my, many, fine, g);
    // A guide at zero or above means something caught; when nothing does, x keeps its offset.
    EXPECT_EQ(g.X >= 0, snaps);
    EXPECT_NEAR(mx, snaps ? many[size_t(slot)].X : many[size_t(slot)].X + 0.00004, 1e-12);
  }
}

TEST(SlotMagnetism, ResizedEdgeSnapsToEdgesNotCentres) {
  struct Case {
    const char *what;
    double value;
    bool vertical, safeShown;
    double expected, guideX, guideY;
  };
  // 60 x 30 cm, safe 30 mm (0.05 across, 0.1 down); one other slot with edges
  // 0.25 and 0.625 across, centre 0.4375.
  const TSnapSpread spread{60, 30, 30, 3, 1024, 512};
  // Its edges 0.25 and 0.625 are candidates for a resized edge but its centre 0.4375 is not:
  // 0.4385 lies about 1 px from the centre and stays where it is.
  const std::vector<TSnapBox> others{{0.25, 0.5, 0.375, 0.25}};
  const Case cases[] = {
      {"another slot's edge", 0.627, false, true, 0.625, 0.625, 0.9},
      {"its centre is no candidate", 0.4385, false, true, 0.4385, 0.9, 0.9},
      {"no quarter lines", 0.751, false, true, 0.751, 0.9, 0.9},
      {"the spread's centre", 0.502, false, false, 0.5, 0.5, 0.9},
      {"the safe line while shown", 0.052, false, true, 0.05, 0.05, 0.9},
      {"not the safe line when hidden", 0.052, false, false, 0.052, 0.9, 0.9},
      {"a vertical safe line", 0.103, true, true, 0.1, 0.9, 0.1},
      {"exactly 8 px down", 0.75 + 8.0 / 512, true, false, 0.75, 0.9, 0.75},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Unlike a move, a resize leaves the guide of an axis it did not snap untouched, so a
    // surviving 0.9 marks no guide there.
    TSnapGuides guides{0.9, 0.9};
    // vertical picks the axis, and safeShown decides whether the safe lines are candidates; the
    // returned value is the snapped edge.
    EXPECT_NEAR(SnapResizeEdge(c.value, c.vertical, others, spread, c.safeShown, guides), c.expected, 1e-12);
    EXPECT_NEAR(guides.X, c.guideX, 1e-12);
    EXPECT_NEAR(guides.Y, c.guideY, 1e-12);
  }
}

TEST(SlotMagnetism, EachAxisReachesEightPixelsOfItsOwnOnAWidePage) {
  // On the 1024 x 512 page a pixel is 1/1024 across and 1/512 down; the
  // slot's top edge (or left edge) is offered the spread's centre line.
  struct Case {
    const char *what;
    double x, y;
    double expectX, expectY;
  };
  const Case cases[] = {
      {"8 px below the centre snaps up", 0.6, 0.5 + 8.0 / 512, 0.6, 0.5},
      {"8.01 px below does not", 0.6, 0.5 + 8.01 / 512, 0.6, 0.5 + 8.01 / 512},
      {"8 px right of the centre snaps left", 0.5 + 8.0 / 1024, 0.62, 0.5, 0.62},
      {"8.01 px right does not", 0.5 + 8.01 / 1024, 0.62, 0.5 + 8.01 / 1024, 0.62},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    double x = c.x, y = c.y;
    TSnapGuides guides;
    // Each case keeps the other coordinate away from every line, so only the axis under test can
    // move.
    ApplySlotMagnetism(0.1, 0.1, x, y, {}, Spread64(), guides);
    EXPECT_NEAR(x, c.expectX, 1e-12);
    EXPECT_NEAR(y, c.expectY, 1e-12);
  }
}
