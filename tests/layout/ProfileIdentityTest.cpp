// Layout identity (canonical geometry, hash, class) and spread characteristics.

#include "layout/UEditorialProfileIdentity.h"
#include "model/UAlbumProject.h"
#include "model/UTemplateLibrary.h"
#include "ProfileTestSupport.h"

#include <gtest/gtest.h>

namespace {

const TRectNArr kHalfPages{{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}};

// The canonical text is the count followed by each rectangle in thousandths. The rectangles are
// sorted by row, then column, whatever the input order. Rounding ties go to even: 12.5 gives 12
// and 13.5 gives 14.
TEST(ProfileIdentity, CanonicalGeometryAndHash) {
  struct Case {
    const char* name;
    TRectNArr rects;
    const char* canonical;
  };
  const Case cases[] = {
      {"empty", {}, "0;"},
      {"half pages", kHalfPages, "2;0,0,500,1000;500,0,500,1000;"},
      {"half pages reversed", {{0.5, 0, 0.5, 1}, {0, 0, 0.5, 1}}, "2;0,0,500,1000;500,0,500,1000;"},
      {"same thousandths", {{0.50004, 0.0001, 0.49996, 0.9996}, {0.0003, 0, 0.5002, 1.0004}},
       "2;0,0,500,1000;500,0,500,1000;"},
      {"ties to even", {{0.0125, 0.0135, 0.5, 1}}, "1;12,14,500,1000;"},
      {"rows before columns", {{0.5, 0, 0.5, 0.5}, {0, 0.5, 1, 0.5}, {0, 0, 0.5, 0.5}},
       "3;0,0,500,500;500,0,500,500;0,500,1000,500;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CanonicalGeom(c.rects), QString::fromLatin1(c.canonical));
  }
  // The hash is taken over the canonical text. Reordered rectangles give the same hash, and a
  // different rectangle count gives another.
  EXPECT_EQ(GeomHashOf({}), QStringLiteral("affbd97914bb286b767e312282bec5445823c017"));
  EXPECT_EQ(GeomHashOf(kHalfPages), QStringLiteral("336f616de8e664aa7903b5ac0880300cc166e67c"));
  EXPECT_EQ(GeomHashOf(cases[2].rects), GeomHashOf(kHalfPages));
  EXPECT_NE(GeomHashOf({{0, 0, 0.5, 1}}), GeomHashOf(kHalfPages));
}

// The class is the count, then rows x columns, then "c" with the summed slot area in tenths. The
// tenths are truncated (0.98 gives 9, 1.25 gives 12) and capped at 12 (1.35 gives 12). Positions
// 0.02 or less apart merge, while 0.021 separates them.
TEST(ProfileIdentity, LayoutClass) {
  struct Case {
    const char* name;
    TRectNArr rects;
    const char* expected;
  };
  const Case cases[] = {
      {"empty", {}, "0:empty"},
      {"half pages", kHalfPages, "2:1x2:c10"},
      {"full bleed", {{0, 0, 1, 1}}, "1:1x1:c10"},
      // The first position seen stays: 0.015 absorbs both neighbours.
      {"columns 0, 0.015, 0.030", {{0, 0, 0.1, 0.1}, {0.015, 0, 0.1, 0.1}, {0.03, 0, 0.1, 0.1}}, "3:1x2:c0"},
      {"columns 0.015, 0, 0.030", {{0.015, 0, 0.1, 0.1}, {0, 0, 0.1, 0.1}, {0.03, 0, 0.1, 0.1}}, "3:1x1:c0"},
      {"20 thousandths apart is one position", {{0, 0, 0.1, 0.1}, {0.02, 0.021, 0.1, 0.1}}, "2:2x1:c0"},
      {"stacked rows", {{0, 0, 1, 0.5}, {0, 0.5, 1, 0.5}}, "2:2x1:c10"},
      {"overlap 1.25", {{0, 0, 1, 1}, {0, 0, 0.5, 0.5}}, "2:1x1:c12"},
      {"overlap 1.35 clamped", {{0, 0, 1, 1}, {0, 0, 0.7, 0.5}}, "2:1x1:c12"},
      {"coverage 0.98 truncated", {{0, 0, 0.5, 1}, {0.52, 0, 0.48, 1}}, "2:1x2:c9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LayoutClassOf(c.rects), QString::fromLatin1(c.expected));
  }
}

TEST(ProfileIdentity, PercentileNearestRank) {
  struct Case {
    std::vector<double> values;
    double p;
    double expected;
  };
  // The values are sorted and the index is floor((n - 1) * p + 0.5). An empty list gives 0.
  const Case cases[] = {
      {{}, 0.5, 0},
      {{4, 1, 3, 2}, 0.5, 3},  // index floor(1.5 + 0.5) = 2
      {{5, 4, 3, 2, 1}, 0.2, 2},
      {{5, 4, 3, 2, 1}, 0, 1},
      {{5, 4, 3, 2, 1}, 1, 5},
      {{7}, 0.2, 7},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(PercentileNR(c.values, c.p), c.expected) << c.p;
}

TEST(ProfileIdentity, CharacteristicsOfHalfPages) {
  // Every ratio and score given is counted, not only the first K. A ratio within 0.05 of 1 counts
  // as square, and scores 1 to 3 count as stars.
  const std::vector<double> ratios{1.05, 0.95, 1.5, 0.5};
  const std::vector<std::int32_t> scores{0, 1, 2, 3, 4, 3};
  const TSpreadCharacteristics c = CharacteristicsOf(kHalfPages, 30, 20, ratios, scores);
  EXPECT_EQ(c.K, 2);
  EXPECT_EQ(c.NLand, 1);
  EXPECT_EQ(c.NPort, 1);
  EXPECT_EQ(c.NSquare, 2);  // 1.05 and 0.95 are square
  EXPECT_EQ(c.S1, 1);
  EXPECT_EQ(c.S2, 1);
  EXPECT_EQ(c.S3, 2);  // 0 and 4 count nowhere
  EXPECT_DOUBLE_EQ(c.SpreadAspect, 1.5);
  EXPECT_DOUBLE_EQ(c.SlotAreaP20, 0.5);
  EXPECT_DOUBLE_EQ(c.SlotAreaP50, 0.5);
  // Each half page is 15 by 20 cm, so its long edge is 20.
  EXPECT_DOUBLE_EQ(c.SlotLongEdgeCmP20, 20);
  EXPECT_DOUBLE_EQ(c.CoverageFrac, 1);
  EXPECT_DOUBLE_EQ(c.AspectSpread, 0);
  EXPECT_DOUBLE_EQ(c.SymmetryScore, 1);
}

TEST(ProfileIdentity, CharacteristicsGeometry) {
  // Aspects 15/20 and 15/10 cm: mean 1.125, population deviation 0.375.
  const TRectNArr uneven{{0, 0, 0.5, 1}, {0.5, 0, 0.5, 0.5}};
  TSpreadCharacteristics c = CharacteristicsOf(uneven, 30, 20, {}, {});
  EXPECT_DOUBLE_EQ(c.AspectSpread, 0.375);
  // The coverage is 0.5 + 0.25. The P20 index is floor(1 * 0.2 + 0.5) = 0, which gives the smaller
  // area 0.25 and the shorter long edge, 15 cm.
  EXPECT_DOUBLE_EQ(c.CoverageFrac, 0.75);
  EXPECT_DOUBLE_EQ(c.SlotAreaP20, 0.25);
  EXPECT_DOUBLE_EQ(c.SlotLongEdgeCmP20, 15);
  EXPECT_DOUBLE_EQ(c.SymmetryScore, 0);  // the mirrors differ in height
  // Without ratios or scores the counts stay 0 while the geometry is filled.
  EXPECT_EQ(c.NLand + c.NPort + c.NSquare + c.S1 + c.S2 + c.S3, 0);

  // A centred frame mirrors onto itself and scores 1. A frame spanning 0.05 to 0.45 mirrors to
  // 0.55 to 0.95, where no frame lies, and scores 0. Overlapping areas summing to 1.25 cap the
  // coverage at 1.
  EXPECT_DOUBLE_EQ(CharacteristicsOf({{0.25, 0.1, 0.5, 0.8}}, 30, 20, {}, {}).SymmetryScore, 1);
  EXPECT_DOUBLE_EQ(CharacteristicsOf({{0.05, 0.1, 0.4, 0.8}}, 30, 20, {}, {}).SymmetryScore, 0);
  EXPECT_DOUBLE_EQ(CharacteristicsOf({{0, 0, 1, 1}, {0, 0, 0.5, 0.5}}, 30, 20, {}, {}).CoverageFrac, 1);

  // No rectangle: only K and the spread aspect, whatever the photos say.
  const std::vector<double> ratios{2.0};
  const std::vector<std::int32_t> scores{3};
  // A zero spread height gives a spread aspect of 1.
  c = CharacteristicsOf({}, 30, 0, ratios, scores);
  EXPECT_EQ(c.K, 0);
  EXPECT_DOUBLE_EQ(c.SpreadAspect, 1);
  EXPECT_EQ(c.NLand, 0);
  EXPECT_EQ(c.S3, 0);
}

TEST(ProfileIdentity, SolutionIdsOfPlansAndSlots) {
  TTemplateLibrary lib;
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->AddSlot(0, 0, 0.5, 1);
  tpl->AddSlot(0.5, 0, 0.5, 1);
  lib.Items.push_back(std::move(tpl));

  TSpreadPlan native;
  native.TemplateIndex = 0;
  // A native plan takes its rectangles from the library template at TemplateIndex. An index
  // outside the library gives the empty class and K 0.
  TSolutionId id = SolutionIdOfPlanL(native, &lib);
  EXPECT_EQ(id.GeomHash, GeomHashOf(kHalfPages));
  EXPECT_EQ(id.LayoutClass, QStringLiteral("2:1x2:c10"));
  EXPECT_EQ(id.K, 2);
  EXPECT_EQ(id.Origin, soNative);

  native.TemplateIndex = 1;  // outside the library
  id = SolutionIdOfPlanL(native, &lib);
  EXPECT_EQ(id.LayoutClass, QStringLiteral("0:empty"));
  EXPECT_EQ(id.K, 0);
  EXPECT_TRUE(RectsOfPlan(native).empty());

  TSpreadPlan synth;
  synth.Origin = loSynth;
  synth.TemplateIndex = SYNTH_TI;
  // Reversed synthesised slots still hash as half pages.
  synth.SynthSlots = {{0.5, 0, 0.5, 1}, {0, 0, 0.5, 1}};
  id = SolutionIdOfPlanL(synth, &lib);
  EXPECT_EQ(id.GeomHash, GeomHashOf(kHalfPages));
  EXPECT_EQ(id.Origin, soSynth);

  TAlbumSpread spread;
  FillSlots(spread.Slots(), kHalfPages);
  // Slots carry no origin, so the id is soUnknown.
  id = SolutionIdOfSlots(spread.Slots());
  EXPECT_EQ(id.GeomHash, GeomHashOf(kHalfPages));
  EXPECT_EQ(id.K, 2);
  EXPECT_EQ(id.Origin, soUnknown);
}

}  // namespace
