#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "layout/ULayoutSynth.h"

using namespace LayoutSynth;

namespace {

using TFamily = std::function<void(TWorkArr&, const TSetSignature&, double, double,
                                   const TLayoutSynthConfig&)>;

const TFamily MixCol = [](TWorkArr& w, const TSetSignature& t, double sw, double sh,
                          const TLayoutSynthConfig& c) { FamMixedColumnsRows(w, t.H, t.V, sw, sh, c); };
const TFamily Band = [](TWorkArr& w, const TSetSignature& t, double sw, double sh,
                        const TLayoutSynthConfig& c) { FamBand(w, t.H, t.V, sw, sh, c); };

std::vector<int> VariantsOf(const TFamily& family, const TSetSignature& target, double sw, double sh) {
  TWorkArr work;
  family(work, target, sw, sh, DefaultLayoutSynthConfig());
  std::vector<int> variants;
  for (const TWork& w : work) {
    EXPECT_EQ(int(w.Rects.size()), target.H + target.V + target.Q);
    variants.push_back(w.Variant);
  }
  return variants;
}

}  // namespace

TEST(SynthFamilies, EmittedVariantsPerTarget) {
  struct Case {
    const char* what;
    TFamily family;
    TSetSignature target;
    double sw, sh;
    std::vector<int> variants;
  };
  const Case cases[] = {
      {"mixcol needs both orientations", MixCol, {3, 0, 0}, 60, 30, {}},
      {"band needs both orientations", Band, {0, 3, 0}, 60, 30, {}},
      {"mixq needs squares", FamMixedQ, {2, 2, 0}, 60, 30, {}},
      {"mixq needs more than squares", FamMixedQ, {0, 0, 3}, 60, 30, {}},
      {"one photo: full and fitted grid", FamGrid, {1, 0, 0}, 60, 30, {0, 1}},
      {"one photo: no hero layout", FamHeroEdge, {1, 0, 0}, 60, 30, {}},
      {"two photos: a hero on each edge", FamHeroEdge, {1, 1, 0}, 60, 30, {0, 1, 2, 3}},
      // Divisors 1 and 7 give variants 0..3; the fitted column of seven
      // portrait cells would be 0.037 wide and is skipped.
      {"seven landscapes in a grid", FamGrid, {7, 0, 0}, 60, 30, {0, 1, 2, 3}},
      {"seven portraits in a grid", FamGrid, {0, 7, 0}, 60, 30, {0, 1, 2}},
      // Exact layouts: two per side.
      {"mixcol exact", MixCol, {3, 2, 0}, 60, 30, {0, 1, 2, 3}},
      // On a portrait spread the landscape column is never landscape: one
      // nearest layout per side.
      {"mixcol nearest", MixCol, {1, 6, 0}, 20, 30, {0, 2}},
      {"band exact", Band, {1, 1, 0}, 20, 60, {0, 1, 2}},
      // Laid out on the pages, a row of three portraits and a row of two
      // landscapes are exact.
      {"band exact on a wide spread", Band, {3, 2, 0}, 60, 30, {0, 1, 2}},
      {"mixq", FamMixedQ, {2, 2, 1}, 60, 30, {0, 1, 2, 3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VariantsOf(c.family, c.target, c.sw, c.sh), c.variants) << c.what;
}

TEST(SynthFamilies, LayoutShapes) {
  const TLayoutSynthConfig config = DefaultLayoutSynthConfig();
  const double usable = 1 - 2 * config.Margin;

  // Two photos: the hero takes 30% of the usable extent on every edge.
  TWorkArr hero;
  FamHeroEdge(hero, {1, 1, 0}, 60, 30, config);
  ASSERT_EQ(hero.size(), 4u);
  EXPECT_NEAR(hero[0].Rects[0].h, 0.3 * usable, 1e-12);  // top
  EXPECT_NEAR(hero[1].Rects[0].y + hero[1].Rects[0].h, config.Margin + usable, 1e-12);  // bottom
  EXPECT_NEAR(hero[2].Rects[0].w, 0.3 * usable, 1e-12);  // left
  EXPECT_NEAR(hero[3].Rects[0].x + hero[3].Rects[0].w, config.Margin + usable, 1e-12);  // right

  // mixcol: the portraits stand on the left in variants 0 and 1, on the right in 2 and 3.
  TWorkArr mixcol;
  FamMixedColumnsRows(mixcol, 3, 2, 60, 30, config);
  ASSERT_EQ(mixcol.size(), 4u);
  for (const TWork& w : mixcol) {
    EXPECT_EQ(SignatureDistance({3, 2, 0}, SigOfRects(w.Rects, 60, 30)), 0);
    const bool left = w.Variant < 2;
    EXPECT_EQ(w.Rects[0].x < w.Rects[2].x, left) << w.Variant;
  }

  // mixq on a square spread: with landscapes and squares only, a landscape band
  // across the usable width over or under the squares (mode A) wins.
  TWorkArr bandOverSquares;
  FamMixedQ(bandOverSquares, {1, 0, 2}, 20, 20, config);
  ASSERT_FALSE(bandOverSquares.empty());
  for (const TWork& w : bandOverSquares) {
    const bool hasBand = std::any_of(w.Rects.begin(), w.Rects.end(),
                                     [&](const TRectF& r) { return std::abs(r.w - usable) < 1e-12; });
    EXPECT_TRUE(hasBand) << w.Variant;
  }
  // With a portrait added only side-by-side full-height regions remain (mode B).
  TWorkArr regions;
  FamMixedQ(regions, {1, 1, 2}, 20, 20, config);
  ASSERT_FALSE(regions.empty());
  for (const TWork& w : regions)
    for (const TRectF& r : w.Rects) EXPECT_LT(r.w, usable) << w.Variant;
}

TEST(SynthFamilies, EmitTopByQualityPicksByDistanceThenQuality) {
  // Target one landscape on 60 x 30 cm.
  const TRectFArr lowQuality{MakeRect(0.025, 0.025, 0.9, 0.3)};  // aspect 6, dd 0
  const TRectFArr portrait{MakeRect(0.4, 0.025, 0.2, 0.95)};     // dd 2
  const TRectFArr outOfBounds{MakeRect(0, 0.025, 0.95, 0.95)};   // dd 0, good quality, invalid
  const TRectFArr best{MakeRect(0.025, 0.025, 0.95, 0.95)};      // dd 0, best quality
  ASSERT_GT(VisualQualityScore(best, 60, 30), VisualQualityScore(outOfBounds, 60, 30));
  ASSERT_GT(VisualQualityScore(outOfBounds, 60, 30), VisualQualityScore(lowQuality, 60, 30));

  TWorkArr work;
  EmitTopByQuality(work, {lowQuality, portrait, outOfBounds, best}, {1, 0, 0}, 60, 30,
                   QStringLiteral("x"), 10, 5);
  // The refused layout still used up variant 6; each layout is emitted once.
  ASSERT_EQ(work.size(), 3u);
  EXPECT_EQ(work[0].Rects, best);
  EXPECT_EQ(work[0].Variant, 5);
  EXPECT_EQ(work[1].Rects, lowQuality);
  EXPECT_EQ(work[1].Variant, 7);
  EXPECT_EQ(work[2].Rects, portrait);
  EXPECT_EQ(work[2].Variant, 8);

  TWorkArr two;
  EmitTopByQuality(two, {lowQuality, portrait, best}, {1, 0, 0}, 60, 30, QStringLiteral("x"), 1, 0);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0].Rects, best);
}

TEST(SynthFamilies, PushWorkDropsInvalidAndCrampedLayouts) {
  TWorkArr work;
  PushWork(work, {}, QStringLiteral("grid"), 0);
  PushWork(work, {MakeRect(0.1, 0.1, 0.3, 0.3), MakeRect(0.406, 0.1, 0.3, 0.3)}, QStringLiteral("grid"), 1);
  EXPECT_TRUE(work.empty());  // empty; then a gap of 0.006 < 0.007
  PushWork(work, {MakeRect(0.1, 0.1, 0.3, 0.3), MakeRect(0.408, 0.1, 0.3, 0.3)}, QStringLiteral("grid"), 2);
  ASSERT_EQ(work.size(), 1u);
  EXPECT_EQ(work[0].Family, QStringLiteral("grid"));
  EXPECT_EQ(work[0].Variant, 2);
}

TEST(SynthFamilies, SquareFactorsAndRegionWidths) {
  int rows = 0, columns = 0;
  // 6 squares in a region of aspect 2: 2 x 3 cells (aspect 4/3) beat 1 x 6 and 3 x 2.
  BestSquareFactors(6, MakeRect(0, 0, 0.5, 0.5), 60, 30, rows, columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 3);
  // Ties (cells of aspect 1/2 against 2) go to the smaller row count.
  BestSquareFactors(4, MakeRect(0, 0, 0.5, 0.5), 60, 30, rows, columns);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(columns, 4);
  BestSquareFactors(4, MakeRect(0, 0, 0.25, 1), 60, 30, rows, columns);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(columns, 2);

  const TDblArr q = RegionWidthSet('Q', 4, 0.9, 0.95, 60, 30);
  // 1 x 4: 4 x 0.9 / 2 = 1.8 is too wide; 2 x 2: 0.45; 4 x 1: 0.1125.
  ASSERT_EQ(q.size(), 2u);
  EXPECT_NEAR(q[0], 0.45, 1e-12);
  EXPECT_NEAR(q[1], 0.1125, 1e-12);
  const TDblArr other = RegionWidthSet('H', 3, 0.9, 0.95, 60, 30);
  ASSERT_EQ(other.size(), 85u);
  EXPECT_DOUBLE_EQ(other.front(), 6 * 0.01 * 0.95);
  EXPECT_DOUBLE_EQ(other.back(), 90 * 0.01 * 0.95);
}

// Every family, for 2 to 12 photos of the shapes it lays out, offers at least
// one layout the fold rule lets through: its regions lie on the pages or
// span the spread.
TEST(SynthFamilies, EachFamilyOffersALayoutClearOfTheFold) {
  struct Family {
    const char* name;
    TFamily build;
    TSetSignature (*target)(int n);
  };
  const Family families[] = {
      {"mixcol", MixCol, [](int n) { return TSetSignature{n - n / 2, n / 2, 0}; }},
      {"band", Band, [](int n) { return TSetSignature{n - n / 2, n / 2, 0}; }},
      {"mixq", FamMixedQ, [](int n) { return TSetSignature{n - n / 2, 0, n / 2}; }},
      {"grid", FamGrid, [](int n) { return TSetSignature{n, 0, 0}; }},
      {"heroedge", FamHeroEdge, [](int n) { return TSetSignature{1, n - 1, 0}; }},
  };
  for (const Family& family : families) {
    for (int n = 2; n <= 12; ++n) {
      TWorkArr work;
      family.build(work, family.target(n), 60, 30, DefaultLayoutSynthConfig());
      const bool clear = std::any_of(work.begin(), work.end(), [](const TWork& w) {
        return std::none_of(w.Rects.begin(), w.Rects.end(), AtFold);
      });
      EXPECT_TRUE(clear) << family.name << " " << n << " fotos, " << work.size() << " layouts";
    }
  }
}

// A panorama alone or with one partner: on the left page and then on the
// right one, the panorama's frame has its aspect, spans the page's safe area
// (outer margin to FOLD_CLEAR off the fold) and is centred in it; the partner
// gets the largest frame of its own aspect centred on the other page. Three
// photos, or none of them a panorama, get no such layout.
TEST(SynthFamilies, PanoramaWholeOnOnePage) {
  constexpr double sw = 60, sh = 30, m = 0.025;  // the default margin
  constexpr double pageW = 0.5 - FOLD_CLEAR - m, usable = 1 - 2 * m;
  const auto centredIn = [](const TTemplateSlot& s, double x, double w) {
    EXPECT_NEAR(s.X + s.Width / 2, x + w / 2, 1e-9);
    EXPECT_NEAR(s.Y + s.Height / 2, 0.5, 1e-9);
  };
  const auto aspect = [&](const TTemplateSlot& s) { return s.Width * sw / (s.Height * sh); };
  // Alone: across the spread's safe width, then on the right page.
  for (const double pano : {3.0, 5.0}) {
    SCOPED_TRACE(pano);
    TSynthCandidateArray cands = PanoramaPageCandidates(std::vector<double>{pano}, sw, sh, DefaultLayoutSynthConfig());
    ASSERT_EQ(cands.size(), 2u);
    const double x[] = {m, 0.5 + FOLD_CLEAR}, w[] = {usable, pageW};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(cands[size_t(i)].Family, QLatin1String(PANORAMA_PAGE_FAMILY));
      ASSERT_EQ(cands[size_t(i)].Template->Slots.size(), 1u);
      const TTemplateSlot& frame = *cands[size_t(i)].Template->Slots[0];
      EXPECT_NEAR(aspect(frame), pano, 1e-9);
      EXPECT_NEAR(frame.Width, w[i], 1e-9);
      centredIn(frame, x[i], w[i]);
    }
    FreeSynthCandidates(cands);
  }
  // With a partner: on the left page, then on the right, the partner on the other.
  for (const std::vector<double>& ratios : std::vector<std::vector<double>>{{3, 2.0 / 3}, {1, 4}}) {
    SCOPED_TRACE(testing::Message() << ratios.front() << " " << ratios.back());
    const double pano = std::max(ratios.front(), ratios.back()), partner = std::min(ratios.front(), ratios.back());
    TSynthCandidateArray cands = PanoramaPageCandidates(ratios, sw, sh, DefaultLayoutSynthConfig());
    ASSERT_EQ(cands.size(), 2u);
    for (int side = 0; side < 2; ++side) {
      const TAlbumTemplate& tpl = *cands[size_t(side)].Template;
      EXPECT_EQ(cands[size_t(side)].Family, QLatin1String(PANORAMA_PAGE_FAMILY));
      ASSERT_EQ(tpl.Slots.size(), ratios.size());
      const double pageX = side ? 0.5 + FOLD_CLEAR : m, otherX = side ? m : 0.5 + FOLD_CLEAR;
      const TTemplateSlot& frame = *tpl.Slots[0];
      EXPECT_NEAR(aspect(frame), pano, 1e-9);
      EXPECT_NEAR(frame.Width, pageW, 1e-9);
      centredIn(frame, pageX, pageW);
      const TTemplateSlot& other = *tpl.Slots[1];
      EXPECT_NEAR(aspect(other), partner, 1e-9);
      EXPECT_NEAR(std::max(other.Width / pageW, other.Height / usable), 1, 1e-9);
      centredIn(other, otherX, pageW);
    }
    FreeSynthCandidates(cands);
  }
  EXPECT_TRUE(PanoramaPageCandidates(std::vector<double>{3, 1, 1}, sw, sh, DefaultLayoutSynthConfig()).empty());
  EXPECT_TRUE(PanoramaPageCandidates(std::vector<double>{1.5, 1}, sw, sh, DefaultLayoutSynthConfig()).empty());
}
