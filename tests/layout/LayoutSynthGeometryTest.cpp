#include <gtest/gtest.h>

#include "layout/ULayoutSynth.h"

using namespace LayoutSynth;

TEST(SynthGeometry, GridIntoFillsRowByRowOrNothing) {
  TRectFArr layout;
  GridInto(layout, MakeRect(0.1, 0.1, 0.8, 0.8), 2, 0, 0.01, 0.01);
  GridInto(layout, MakeRect(0.1, 0.1, 0.8, 0.8), 0, 2, 0.01, 0.01);
  // Three cells across 0.0215 with gaps of 0.01 leave 0.0005 per cell.
  GridInto(layout, MakeRect(0.1, 0.1, 0.0215, 0.8), 1, 3, 0.01, 0.01);
  EXPECT_TRUE(layout.empty());

  GridInto(layout, MakeRect(0.1, 0.2, 0.62, 0.5), 2, 3, 0.01, 0.02);
  ASSERT_EQ(layout.size(), 6u);
  const double cw = 0.2, ch = 0.24;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 3; ++j) {
      const TRectF& c = layout[i * 3 + j];
      EXPECT_NEAR(c.x, 0.1 + j * (cw + 0.01), 1e-12) << i << "," << j;
      EXPECT_NEAR(c.y, 0.2 + i * (ch + 0.02), 1e-12) << i << "," << j;
      EXPECT_NEAR(c.w, cw, 1e-12);
      EXPECT_NEAR(c.h, ch, 1e-12);
    }
  }
}

TEST(SynthGeometry, ValidityBoundsAndOverlap) {
  struct Case { const char* what; TRectFArr layout; bool valid; };
  const Case cases[] = {
      {"empty", {}, false},
      {"left edge at 0.014", {MakeRect(0.014, 0.1, 0.3, 0.3)}, true},
      {"left edge at 0.0139", {MakeRect(0.0139, 0.1, 0.3, 0.3)}, false},
      {"top edge at 0.0139", {MakeRect(0.1, 0.0139, 0.3, 0.3)}, false},
      {"right edge at 0.986", {MakeRect(0.686, 0.1, 0.3, 0.3)}, true},
      {"bottom edge beyond 0.986", {MakeRect(0.1, 0.6862, 0.3, 0.3)}, false},
      {"zero width", {MakeRect(0.1, 0.1, 0, 0.3)}, false},
      // Overlap of 0.064 x 0.0078125 = 0.0005 exactly: tolerated.
      {"overlap of 0.0005", {MakeRect(0.25, 0.25, 0.25, 0.25), MakeRect(0.436, 0.4921875, 0.25, 0.25)}, true},
      {"overlap above 0.0005", {MakeRect(0.25, 0.25, 0.25, 0.25), MakeRect(0.435, 0.4921875, 0.25, 0.25)}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(RectsValid(c.layout), c.valid) << c.what;
}

TEST(SynthGeometry, SmallestNeighbourGap) {
  EXPECT_EQ(MinNeighbourGapOf({MakeRect(0.1, 0.1, 0.3, 0.3)}), 1.0);
  // Diagonal neighbours never share 0.01 of an edge.
  EXPECT_EQ(MinNeighbourGapOf({MakeRect(0.1, 0.1, 0.3, 0.3), MakeRect(0.5, 0.405, 0.3, 0.3)}), 1.0);
  // Side by side with a gap of 0.02, stacked below with 0.015.
  const TRectFArr layout{MakeRect(0.1, 0.1, 0.3, 0.3), MakeRect(0.42, 0.1, 0.3, 0.3),
                         MakeRect(0.1, 0.415, 0.62, 0.3)};
  EXPECT_NEAR(MinNeighbourGapOf(layout), 0.015, 1e-12);
  // Rectangles overlapping by more than 0.001 are not neighbours here.
  EXPECT_EQ(MinNeighbourGapOf({MakeRect(0.1, 0.1, 0.3, 0.3), MakeRect(0.39, 0.1, 0.3, 0.3)}), 1.0);
  EXPECT_NEAR(MinNeighbourGapOf({MakeRect(0.1, 0.1, 0.3, 0.3), MakeRect(0.3995, 0.1, 0.3, 0.3)}),
              -0.0005, 1e-12);
}

TEST(SynthGeometry, HeroNeedsOneDominantAmongThreeOrMore) {
  EXPECT_EQ(HeroIndex({MakeRect(0.1, 0.1, 0.8, 0.8), MakeRect(0.1, 0.1, 0.01, 0.01)}), -1);
  EXPECT_EQ(HeroIndex({MakeRect(0, 0, 0.1, 0.1), MakeRect(0, 0, 0.5, 0.5), MakeRect(0, 0, 0.1, 0.1)}), 1);
  const TRectF small = MakeRect(0, 0, 0.1, 0.1), big = MakeRect(0, 0, 0.5, 0.5);
  EXPECT_EQ(HeroIndex({small, small, big, small, big}), -1);
  EXPECT_EQ(MedianOf({}), 0.0);
  EXPECT_EQ(MedianOf({3, 1, 2, 10}), 2.5);
}

TEST(SynthGeometry, OccupancyQualitySteps) {
  struct Case { double occ, quality; };
  const Case cases[] = {{0.5, 0}, {0.55, 0.35}, {0.7, 0.65}, {0.8, 1}, {0.985, 1}, {1.0, 0.94}, {1.2, 0.6}};
  for (const Case& c : cases) EXPECT_NEAR(OccQuality(c.occ), c.quality, 1e-12) << c.occ;
  EXPECT_NEAR(Occupancy({MakeRect(0.1, 0.1, 0.2, 0.2), MakeRect(0.5, 0.5, 0.2, 0.2)}), 0.08 / 0.36, 1e-12);
}

TEST(SynthGeometry, BandedBalancedSymmetricLayoutScoresOne) {
  // A centred 2 x 2 block on 60 x 30 cm: cells of aspect 2, occupancy ~0.977,
  // gaps narrower than the guide tolerance so only 3 + 3 guides.
  TRectFArr layout;
  GridInto(layout, MakeRect(0.25, 0.25, 0.5, 0.5), 2, 2, 0.0059, 0.0059);
  ASSERT_TRUE(IsSymH(layout));
  EXPECT_EQ(GuideCount(layout), 6);
  EXPECT_NEAR(VisualQualityScore(layout, 60, 30), 1.0, 1e-12);

  // Shifting it off centre costs the symmetry share (0.08 x 0.18).
  for (TRectF& r : layout) r.x -= 0.1;
  EXPECT_NEAR(VisualQualityScore(layout, 60, 30), 1.0 - 0.08 * 0.18, 1e-12);
  EXPECT_EQ(VisualQualityScore({}, 60, 30), 0.0);
}

TEST(SynthGeometry, DegeneracyRulesInOrder) {
  // On 60 x 30 cm a rectangle's aspect is 2 w / h.
  const TRectFArr healthy{MakeRect(0.05, 0.1, 0.4, 0.4), MakeRect(0.55, 0.1, 0.2, 0.8)};
  const auto with = [&healthy](const TRectF& r) {
    TRectFArr layout = healthy;
    layout.push_back(r);
    return layout;
  };
  struct Case { const char* what; TRectFArr layout; QString reason; };
  const Case cases[] = {
      // A portrait below 1/3 (a 2:3 photo would keep less than half).
      {"strip", with(MakeRect(0.8, 0.1, 0.13, 0.8)), QStringLiteral("EXTREME_V_ASPECT minV=0.33")},
      {"portrait at 1/3", with(MakeRect(0.8, 0.1, 0.4 / 3, 0.8)), QString()},
      {"thin one first", {MakeRect(0.55, 0.1, 0.1, 0.8), MakeRect(0.7, 0.1, 0.1, 0.8), MakeRect(0.85, 0.1, 0.06, 0.8)},
       QStringLiteral("EXTREME_V_ASPECT minV=0.15")},
      // A landscape above 3 (a 3:2 photo would keep less than half).
      {"panorama", with(MakeRect(0.55, 0.92, 0.3, 0.19)), QStringLiteral("EXTREME_H_ASPECT maxH=3.16")},
      {"landscape at 3", with(MakeRect(0.55, 0.92, 0.3, 0.2)), QString()},
      {"area skew", {MakeRect(0.05, 0.1, 0.2, 0.4), MakeRect(0.25, 0.1, 0.2, 0.4), MakeRect(0.6, 0.1, 0.04, 0.08)},
       QStringLiteral("AREA_SKEW skew=25.0")},
      // The fold: across it only for a frame spanning 0.9 of the spread; no
      // edge within 0.02 of it.
      {"across the fold", with(MakeRect(0.4, 0.55, 0.2, 0.3)), QStringLiteral("FOLD_GUTTER x0=0.400 x1=0.600")},
      {"edge at the fold", with(MakeRect(0.35, 0.55, 0.15, 0.3)), QStringLiteral("FOLD_GUTTER x0=0.350 x1=0.500")},
      {"edge in the clear band", with(MakeRect(0.3, 0.55, 0.19, 0.3)),
       QStringLiteral("FOLD_GUTTER x0=0.300 x1=0.490")},
      {"edges on the band's sides", {MakeRect(0.05, 0.1, 0.43, 0.4), MakeRect(0.52, 0.1, 0.2, 0.8)}, QString()},
      {"whole spread", {MakeRect(0.05, 0.05, 0.9, 0.62), MakeRect(0.05, 0.72, 0.3, 0.25)}, QString()},
      {"nearly whole spread", {MakeRect(0.05, 0.05, 0.89, 0.62), MakeRect(0.05, 0.72, 0.3, 0.25)},
       QStringLiteral("FOLD_GUTTER x0=0.050 x1=0.940")},
      {"healthy", healthy, QString()},
  };
  for (const Case& c : cases) {
    TDegeneracyInfo info;
    EXPECT_EQ(StructuralDegeneracy(c.layout, 60, 30, info), !c.reason.isEmpty()) << c.what;
    EXPECT_EQ(info.Reason, c.reason) << c.what;
  }

  // A hero is exempt from the panorama and skew limits.
  const TRectFArr hero{MakeRect(0.05, 0.05, 0.9, 0.3), MakeRect(0.05, 0.5, 0.1, 0.1),
                       MakeRect(0.6, 0.5, 0.1, 0.1)};
  TDegeneracyInfo info;
  EXPECT_FALSE(StructuralDegeneracy(hero, 60, 30, info)) << info.Reason.toStdString();
  EXPECT_NEAR(info.MaxH, 2.0, 1e-12);  // the small landscapes, not the hero's 6
  EXPECT_EQ(info.MinV, -1.0);
  EXPECT_NEAR(info.Skew, 1.0, 1e-12);
}
