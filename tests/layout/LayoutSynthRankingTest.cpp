/*
 * Tests how synthesised layout candidates are ranked, keyed, turned into templates and cached.
 * Item builds work records that differ only in the fields a case sets, so WorkWorseThan,
 * SortWorkByRank and VaryFamiliesAtHead can be checked one rule at a time. RectsOf reads a
 * generated template's slots back into rectangles, so the scoring functions can be rerun on
 * exactly what the template holds. The fixture empties the shared synth cache around every test,
 * because the cache counts and eviction order checked below depend on starting from nothing. The
 * golden test pins the whole ordered output of ComputeRankedCands for two targets on a 60 x 30
 * spread.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "layout/ULayoutSynth.h"

using namespace LayoutSynth;

namespace {

// FamRank is derived from Family here, as the ranking reads the rank field and not the name; the
// defaults make any two items equal apart from the fields a case passes.
TWork Item(const char* family, double qual, int dist = 0, int tier = 0, int variant = 0,
           const char* key = "k") {
  TWork w;
  w.Family = QString::fromLatin1(family);
  w.FamRank = FamilyRank(w.Family);
  w.Qual = qual;
  w.Dist = dist;
  w.Tier = tier;
  w.Variant = variant;
  w.Key = QString::fromLatin1(key);
  return w;
}

// Slots are read in template order, so comparing two templates' rectangles also checks that they
// keep the same slot order.
TRectFArr RectsOf(const TAlbumTemplate& tpl) {
  TRectFArr rects;
  for (const auto& s : tpl.Slots) rects.push_back(MakeRect(s->X, s->Y, s->Width, s->Height));
  return rects;
}

// The cache is process-wide state; clearing it before and after each test keeps SynthCacheCount
// independent of test order.
class SynthRanking : public ::testing::Test {
 protected:
  void SetUp() override { ClearSynthCache(); }
  void TearDown() override { ClearSynthCache(); }
};

}  // namespace

// Each case is checked in both directions, so an ordered pair must be worse one way only, while
// "equal" and other/heroedge must be worse in neither. In the second tie 0.8124 and 0.8116 both
// round to 0.812 at the thousandth, so grid loses to band on family. A larger variant or a larger
// key ranks worse: variant 3 under 1, key "0.2" under "0.1".
TEST_F(SynthRanking, WorseThanComparesTierDistanceQualityFamilyVariantKey) {
  struct Case { const char* what; TWork a, b; bool aWorse, bWorse; };
  const Case cases[] = {
      {"higher tier", Item("mixcol", 0.99, 0, 1), Item("grid", 0.5, 3, 0), true, false},
      {"larger distance", Item("mixcol", 0.99, 2), Item("grid", 0.5, 0), true, false},
      {"lower quality", Item("mixcol", 0.80), Item("grid", 0.81), true, false},
      // Equal to the thousandth (812.5 rounds to even): the family decides.
      {"quality tie, family", Item("grid", 0.8125), Item("mixcol", 0.812), true, false},
      {"quality tie, family (2)", Item("grid", 0.8124), Item("band", 0.8116), true, false},
      {"variant", Item("band", 0.9, 0, 0, 3), Item("band", 0.9, 0, 0, 1), true, false},
      {"key", Item("band", 0.9, 0, 0, 1, "0.2"), Item("band", 0.9, 0, 0, 1, "0.1"), true, false},
      {"unknown family ranks after grid", Item("other", 0.9), Item("grid", 0.9), true, false},
      {"heroedge ranks as any other", Item("other", 0.9), Item("heroedge", 0.9), false, false},
      {"equal", Item("band", 0.9), Item("band", 0.9), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkWorseThan(c.a, c.b), c.aWorse) << c.what;
    EXPECT_EQ(WorkWorseThan(c.b, c.a), c.bWorse) << c.what;
  }
  // Pins the rank number behind the other/heroedge tie above.
  EXPECT_EQ(FamilyRank(QStringLiteral("heroedge")), 4);
}

TEST_F(SynthRanking, SortIsStableAndVarietyLiftsAnotherFamily) {
  TWorkArr items{Item("band", 0.93, 0, 0, 2), Item("grid", 0.90, 0, 0, 0, "g"),
                 Item("band", 0.95, 0, 0, 0), Item("band", 0.94, 0, 0, 1)};
  // Sorted best first by quality: 0.95, 0.94, 0.93, then the grid at 0.90.
  SortWorkByRank(items);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].Qual, 0.95);
  EXPECT_EQ(items[1].Qual, 0.94);
  EXPECT_EQ(items[3].Family, QStringLiteral("grid"));

  // Two bands at the head; the grid is as close and within 0.06 of the second.
  VaryFamiliesAtHead(items);
  // The grid is lifted to second place since 0.94 - 0.90 = 0.04 is within 0.06 and its distance
  // equals the best's; the bands behind it each move down one place rather than swapping.
  const QStringList expected{"band", "grid", "band", "band"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i].Family, expected[i]) << i;
  EXPECT_EQ(items[2].Qual, 0.94);

  // Not lifted when further from the target than the best, or clearly worse.
  for (const TWork& grid : {Item("grid", 0.93, 1, 0), Item("grid", 0.87)}) {
    // The first grid has distance 1 against the best's 0; the second is 0.94 - 0.87 = 0.07 below
    // the second band, beyond 0.06.
    TWorkArr head{Item("band", 0.95), Item("band", 0.94, 0, 0, 1), grid};
    VaryFamiliesAtHead(head);
    EXPECT_EQ(head[1].Family, QStringLiteral("band"));
    EXPECT_EQ(head[2].Family, QStringLiteral("grid"));
  }
}

// A 0.58 quality passes while 0.5794 falls to tier 2, so the quality floor lies between them. A
// nonzero distance gives tier 1 at 0.88 but tier 3 at 0.87. The panorama row is 0.9 x 0.1 of a 60
// x 30 spread, 54 x 3 cm, aspect 18, and is degenerate despite quality 0.99.
TEST_F(SynthRanking, TierReasons) {
  const TRectFArr healthy{MakeRect(0.05, 0.1, 0.4, 0.4), MakeRect(0.55, 0.1, 0.2, 0.8)};
  const TRectFArr panorama{MakeRect(0.05, 0.1, 0.9, 0.1), MakeRect(0.05, 0.3, 0.4, 0.4)};
  struct Case { TRectFArr rects; int dist; double qual; int tier; QString reason; };
  const Case cases[] = {
      {healthy, 0, 0.58, 0, QString()},
      {healthy, 2, 0.88, 1, QStringLiteral("near-miss")},
      {healthy, 0, 0.5794, 2, QStringLiteral("LOW_QUALITY q=0.579")},
      {healthy, 1, 0.87, 3, QStringLiteral("fallback")},
      {panorama, 0, 0.99, 2, QStringLiteral("EXTREME_H_ASPECT maxH=18.00")},
  };
  for (const Case& c : cases) {
    // Starts as "stale" to show that TierOf always overwrites the reason, clearing it for tier 0.
    QString reason = QStringLiteral("stale");
    EXPECT_EQ(TierOf(c.rects, c.dist, c.qual, 60, 30, reason), c.tier) << c.qual;
    EXPECT_EQ(reason, c.reason) << c.qual;
  }
}

TEST_F(SynthRanking, KeysAreFixedPointAndOrderIndependent) {
  // Each rectangle is written as x,y,w,h at three decimals, followed by "|".
  EXPECT_EQ(GeoKey({MakeRect(0.025, 0.025, 0.95, 0.95)}), QStringLiteral("0.025,0.025,0.950,0.950|"));
  const TRectF a = MakeRect(0.5, 0.1, 0.2, 0.3), b = MakeRect(0.1, 0.1004, 0.2, 0.3),
               c = MakeRect(0.1, 0.6, 0.2, 0.3);
  // b's top rounds to the same thousandth as a's, so left to right decides.
  const QString key = GeoKey({c, a, b});
  // Rectangles are sorted before keying, so any order of the same three gives one key: b (top
  // 0.100, left 0.1), a (top 0.100, left 0.5), then c (top 0.6).
  EXPECT_EQ(key, GeoKey({a, b, c}));
  EXPECT_TRUE(key.startsWith(QStringLiteral("0.100,0.100,0.200,0.300|0.500,"))) << key.toStdString();

  // Target counts, spread size at four decimals, then the three configuration values at four
  // decimals.
  EXPECT_EQ(SynthCacheKey({3, 2, 0}, 60, 30, DefaultLayoutSynthConfig()),
            QStringLiteral("3/2/0|60.0000/30.0000|0.0250/0.0120/0.0150"));
}

// Every candidate's stored signature, distance, quality and occupancy must equal what the scoring
// functions give on its template's rectangles, so the template carries exactly the geometry that
// was ranked.
TEST_F(SynthRanking, CandidatesAreTemplatesWithUniqueIds) {
  const TSetSignature target{6, 4, 2};
  TSynthCandidateArray cands = GenerateLayoutCandidates(target, 60, 30, DefaultLayoutSynthConfig());
  ASSERT_EQ(int(cands.size()), MaxSynthCandidates);
  QSet<QString> ids;
  // Ids follow synth_, the signature label, the family and a two-digit variant; a fixed pattern
  // like this makes collisions between families impossible, which the set size then confirms.
  const QRegularExpression idForm(QStringLiteral("^synth_6H\\+4V\\+2Q_(mixcol|band|mixq|grid|heroedge)_\\d\\d$"));
  for (const TSynthCandidate& c : cands) {
    ASSERT_TRUE(c.Template);
    EXPECT_TRUE(idForm.match(c.SynthId).hasMatch()) << c.SynthId.toStdString();
    EXPECT_EQ(c.Template->Id, c.SynthId);
    EXPECT_EQ(c.Template->Name, QStringLiteral("sintetizado 6H+4V+2Q (%1 v%2)").arg(c.Family).arg(c.VariantIndex));
    EXPECT_FALSE(c.Template->UserOrigin);
    ids.insert(c.SynthId);
    const TRectFArr rects = RectsOf(*c.Template);
    EXPECT_TRUE(RectsValid(rects));
    EXPECT_EQ(c.Signature, SigOfRects(rects, 60, 30));
    EXPECT_EQ(c.SignatureDistance, SignatureDistance(target, c.Signature));
    EXPECT_DOUBLE_EQ(c.Quality, VisualQualityScore(rects, 60, 30));
    EXPECT_DOUBLE_EQ(c.Occupancy, Occupancy(rects));
  }
  EXPECT_EQ(ids.size(), cands.size());

  auto tpl = BuildTemplateFromRects({MakeRect(0.1, 0.1, 0.3, 0.3)}, {2, 1, 0}, QStringLiteral("mixcol"), 7);
  // A zero count is left out of the label (2H+1V, no Q), and the variant is zero-padded in the id
  // but plain in the name.
  EXPECT_EQ(tpl->Id, QStringLiteral("synth_2H+1V_mixcol_07"));
  EXPECT_EQ(tpl->Name, QStringLiteral("sintetizado 2H+1V (mixcol v7)"));
  ASSERT_EQ(tpl->PhotoCount(), 1);
  EXPECT_EQ(tpl->Slots[0]->Width, 0.3);

  // The caller can take a template over before freeing the rest.
  const QString keptId = cands[0].SynthId;
  // Moving the template out leaves that candidate's pointer empty; FreeSynthCandidates still
  // clears the array and the moved template stays owned by the caller.
  std::unique_ptr<TAlbumTemplate> kept = std::move(cands[0].Template);
  FreeSynthCandidates(cands);
  EXPECT_TRUE(cands.empty());
  EXPECT_EQ(kept->Id, keptId);
}

TEST_F(SynthRanking, RepeatedGeometryIsKeptUnderTheFirstFamily) {
  // On a 50 x 20 cm spread the full grid of two cells, one on each page,
  // equals the mixcol layout with the portrait on the left page.
  const TLayoutSynthConfig config = DefaultLayoutSynthConfig();
  TWorkArr grid;
  // FamGrid yields the grid family's layouts alone, variant 0 first; its key is then looked up in
  // the combined ranking.
  FamGrid(grid, {1, 1, 0}, 50, 20, config);
  ASSERT_FALSE(grid.empty());
  ASSERT_EQ(grid[0].Variant, 0);
  const QString gridKey = GeoKey(grid[0].Rects);

  // The geometry appears once in the ranking even though two families produce it, and it carries
  // mixcol's family and variant.
  const TCachedCandArr ranked = ComputeRankedCands({1, 1, 0}, 50, 20, config);
  int found = 0;
  for (const TCachedCand& c : ranked) {
    if (GeoKey(c.Rects) != gridKey) continue;
    ++found;
    EXPECT_EQ(c.Family, QStringLiteral("mixcol"));
    EXPECT_EQ(c.Variant, 0);
  }
  EXPECT_EQ(found, 1);
}

TEST_F(SynthRanking, CacheComputesOnceAndRaisesTheConfiguration) {
  const TSetSignature target{3, 2, 0};
  // The margin 0.01 is below what the cache key keeps, so this entry is stored under 0.015 and the
  // next lookup with 0.015 hits it.
  TSynthCandidateArray first = GenerateLayoutCandidates(target, 60, 30, {0.01, 0.012, 0.015});
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(SynthCacheCount(), 1);
  const TCachedCandsPtr cached = CachedRankedCands(target, 60, 30, {0.015, 0.012, 0.015});
  EXPECT_EQ(SynthCacheCount(), 1);  // a margin of 0.01 was raised to 0.015

  // A hit reuses the ranked list but builds fresh templates, so pointers differ while ids,
  // qualities and rectangles match the first run.
  TSynthCandidateArray second = GenerateLayoutCandidates(target, 60, 30, {0.015, 0.012, 0.015});
  EXPECT_EQ(SynthCacheCount(), 1);
  EXPECT_EQ(CachedRankedCands(target, 60, 30, {0.015, 0.012, 0.015}), cached);  // not recomputed
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_NE(second[i].Template.get(), first[i].Template.get());
    EXPECT_EQ(second[i].SynthId, first[i].SynthId);
    EXPECT_EQ(second[i].Quality, first[i].Quality);
    EXPECT_EQ(RectsOf(*second[i].Template), RectsOf(*first[i].Template));
  }

  // Gaps below the floor are raised too.
  GenerateLayoutCandidates(target, 60, 30, {0.015, 0.001, 0.008});
  EXPECT_EQ(SynthCacheCount(), 2);
  CachedRankedCands(target, 60, 30, {0.015, 0.008, 0.008});
  EXPECT_EQ(SynthCacheCount(), 2);

  // Bad input: nothing computed, nothing cached.
  EXPECT_TRUE(GenerateLayoutCandidates({0, 0, 0}, 60, 30, DefaultLayoutSynthConfig()).empty());
  EXPECT_TRUE(GenerateLayoutCandidates(target, 0, 30, DefaultLayoutSynthConfig()).empty());
  EXPECT_TRUE(GenerateLayoutCandidates(target, 60, -1, DefaultLayoutSynthConfig()).empty());
  EXPECT_EQ(SynthCacheCount(), 2);
}

TEST_F(SynthRanking, CacheDropsTheOldestTargetFirst) {
  const TLayoutSynthConfig config = DefaultLayoutSynthConfig();
  const TSetSignature one{1, 0, 0};
  // Spread widths 10, 11, 12 and so on make SYNTH_CACHE_MAX distinct keys, inserted oldest first.
  const TCachedCandsPtr oldest = CachedRankedCands(one, 10, 30, config);
  const TCachedCandsPtr secondOldest = CachedRankedCands(one, 11, 30, config);
  for (int i = 2; i < SYNTH_CACHE_MAX; ++i) CachedRankedCands(one, 10 + i, 30, config);
  EXPECT_EQ(SynthCacheCount(), SYNTH_CACHE_MAX);

  // A hit does not refresh the entry's place.
  EXPECT_EQ(CachedRankedCands(one, 10, 30, config), oldest);
  // With the cache full, the new width 500 evicts width 10 even though it was just hit, so
  // eviction follows insertion order only.
  CachedRankedCands(one, 500, 30, config);
  EXPECT_EQ(SynthCacheCount(), SYNTH_CACHE_MAX);

  // Width 10 is computed again and reinserted, which evicts width 11, now the oldest.
  const TCachedCandsPtr again = CachedRankedCands(one, 10, 30, config);
  EXPECT_NE(again, oldest);  // recomputed after eviction
  EXPECT_EQ(SynthCacheCount(), SYNTH_CACHE_MAX);
  // A list handed out before its eviction stays readable and equal.
  ASSERT_EQ(again->size(), oldest->size());
  // Recomputation is deterministic: the new list holds the same rectangles in the same order.
  for (std::size_t i = 0; i < again->size(); ++i) EXPECT_EQ((*again)[i].Rects, (*oldest)[i].Rects);
  // The second-oldest went to make room for the recomputed one.
  EXPECT_NE(CachedRankedCands(one, 11, 30, config), secondOldest);
  EXPECT_EQ(SynthCacheCount(), SYNTH_CACHE_MAX);
}

// Reviewed once: the families lay their regions out on the pages, so the
// exact mixcol and band layouts of 3H+2V keep clear of the fold and lead (tier
// 0); a landscape column or a fitted grid that still crosses it, and heroes
// too wide, stay degenerate. 2H+2V+1Q has no exact layout without a strip:
// the hero and mixcol layouts beside the fold lead as near misses.
TEST_F(SynthRanking, GoldenRankingOnA60x30Spread) {
  // One expected row per ranked candidate, in rank order; the tiers along each list never
  // decrease, and within a tier family does not group the rows.
  struct Row { const char* family; int variant, tier; const char* key; };
  struct Case { TSetSignature target; std::vector<Row> rows; };
  const Case cases[] = {
    {{3, 2, 0}, {
      {"mixcol", 0, 0, "0.025,0.025,0.221,0.950|0.259,0.025,0.221,0.950|0.626,0.025,0.349,0.307|0.626,0.347,0.349,0.307|0.626,0.668,0.349,0.307|"},
      {"band", 0, 0, "0.025,0.025,0.455,0.390|0.520,0.025,0.455,0.390|0.025,0.430,0.455,0.545|0.520,0.430,0.221,0.545|0.754,0.430,0.221,0.545|"},
      {"mixcol", 2, 0, "0.025,0.025,0.349,0.307|0.520,0.025,0.221,0.950|0.754,0.025,0.221,0.950|0.025,0.347,0.349,0.307|0.025,0.668,0.349,0.307|"},
      {"mixcol", 1, 0, "0.025,0.025,0.221,0.950|0.259,0.025,0.221,0.950|0.635,0.025,0.340,0.307|0.635,0.347,0.340,0.307|0.635,0.668,0.340,0.307|"},
      {"mixcol", 3, 0, "0.025,0.025,0.340,0.307|0.520,0.025,0.221,0.950|0.754,0.025,0.221,0.950|0.025,0.347,0.340,0.307|0.025,0.668,0.340,0.307|"},
      {"band", 1, 0, "0.025,0.025,0.455,0.545|0.520,0.025,0.221,0.545|0.754,0.025,0.221,0.545|0.025,0.585,0.455,0.390|0.520,0.585,0.455,0.390|"},
      {"band", 2, 0, "0.025,0.025,0.455,0.540|0.520,0.025,0.221,0.540|0.754,0.025,0.221,0.540|0.025,0.580,0.455,0.395|0.520,0.580,0.455,0.395|"},
      {"heroedge", 2, 1, "0.025,0.025,0.285,0.950|0.322,0.025,0.158,0.467|0.520,0.025,0.455,0.467|0.322,0.507,0.158,0.467|0.520,0.507,0.455,0.467|"},
      {"heroedge", 3, 1, "0.025,0.025,0.455,0.467|0.520,0.025,0.158,0.467|0.690,0.025,0.285,0.950|0.025,0.507,0.455,0.467|0.520,0.507,0.158,0.467|"},
      {"grid", 3, 2, "0.410,0.025,0.180,0.178|0.410,0.218,0.180,0.178|0.410,0.411,0.180,0.178|0.410,0.604,0.180,0.178|0.410,0.797,0.180,0.178|"},
      {"heroedge", 0, 2, "0.025,0.025,0.950,0.285|0.025,0.325,0.455,0.318|0.520,0.325,0.455,0.318|0.025,0.657,0.455,0.318|0.520,0.657,0.455,0.318|"},
      {"heroedge", 1, 2, "0.025,0.025,0.455,0.318|0.520,0.025,0.455,0.318|0.025,0.358,0.455,0.318|0.520,0.358,0.455,0.318|0.025,0.690,0.950,0.285|"},
    }},
    {{2, 2, 1}, {
      {"heroedge", 2, 1, "0.025,0.025,0.285,0.950|0.322,0.025,0.158,0.467|0.520,0.025,0.455,0.467|0.322,0.507,0.158,0.467|0.520,0.507,0.455,0.467|"},
      {"heroedge", 3, 1, "0.025,0.025,0.455,0.467|0.520,0.025,0.158,0.467|0.690,0.025,0.285,0.950|0.025,0.507,0.455,0.467|0.520,0.507,0.158,0.467|"},
      {"mixcol", 0, 1, "0.025,0.025,0.217,0.950|0.254,0.025,0.217,0.950|0.520,0.025,0.455,0.467|0.520,0.507,0.455,0.467|"},
      {"mixcol", 1, 1, "0.025,0.025,0.221,0.950|0.259,0.025,0.221,0.950|0.520,0.025,0.455,0.467|0.520,0.507,0.455,0.467|"},
      {"mixcol", 2, 1, "0.025,0.025,0.455,0.467|0.528,0.025,0.217,0.950|0.758,0.025,0.217,0.950|0.025,0.507,0.455,0.467|"},
      {"mixcol", 3, 1, "0.025,0.025,0.455,0.467|0.520,0.025,0.221,0.950|0.754,0.025,0.221,0.950|0.025,0.507,0.455,0.467|"},
      {"mixq", 0, 2, "0.025,0.025,0.266,0.467|0.303,0.025,0.082,0.950|0.398,0.025,0.082,0.950|0.520,0.025,0.455,0.950|0.025,0.507,0.266,0.467|"},
      {"mixq", 3, 2, "0.025,0.025,0.266,0.467|0.303,0.025,0.082,0.950|0.398,0.025,0.082,0.950|0.524,0.025,0.451,0.950|0.025,0.507,0.266,0.467|"},
      {"band", 0, 2, "0.025,0.025,0.455,0.120|0.520,0.025,0.455,0.120|0.025,0.160,0.455,0.815|0.520,0.160,0.455,0.815|"},
      {"grid", 3, 2, "0.474,0.025,0.052,0.178|0.474,0.218,0.052,0.178|0.474,0.411,0.052,0.178|0.474,0.604,0.052,0.178|0.474,0.797,0.052,0.178|"},
      {"grid", 0, 2, "0.025,0.025,0.144,0.950|0.181,0.025,0.144,0.950|0.336,0.025,0.144,0.950|0.520,0.025,0.221,0.950|0.754,0.025,0.221,0.950|"},
      {"heroedge", 0, 2, "0.025,0.025,0.950,0.285|0.025,0.325,0.455,0.318|0.520,0.325,0.455,0.318|0.025,0.657,0.455,0.318|0.520,0.657,0.455,0.318|"},
    }},
  };
  for (const Case& c : cases) {
    // Computed directly rather than through the cache, so each target is ranked fresh.
    const TCachedCandArr ranked = ComputeRankedCands(c.target, 60, 30, DefaultLayoutSynthConfig());
    // A size mismatch stops the case before indexing past the shorter list.
    ASSERT_EQ(ranked.size(), c.rows.size()) << SignatureLabel(c.target).toStdString();
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      const Row& row = c.rows[i];
      EXPECT_EQ(ranked[i].Family, QString::fromLatin1(row.family)) << i;
      EXPECT_EQ(ranked[i].Variant, row.variant) << i;
      EXPECT_EQ(ranked[i].Tier, row.tier) << i;
      EXPECT_EQ(GeoKey(ranked[i].Rects), QString::fromLatin1(row.key)) << i;
    }
  }
}
