#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

#include "layout/UEditorialLayout.h"
#include "model/UTemplateLibrary.h"

namespace {

// Restores the density switches changed by a test.
struct TDensitySwitchGuard {
  TDensityPolicy policy = DensityPolicy;
  std::int32_t tol = DensityTol;
  ~TDensitySwitchGuard() {
    DensityPolicy = policy;
    DensityTol = tol;
  }
};

// Reference for BestAssignment: all permutations in lexicographic order, a
// strictly greater sum (accumulated row by row) replaces the best.
void BruteForce(const TDblMatrix& m, TIntArr& bestPerm, double& bestSum) {
  const int k = int(m.size());
  TIntArr perm(static_cast<size_t>(k));
  std::iota(perm.begin(), perm.end(), 0);
  bestSum = -1;
  do {
    double s = 0;
    for (int p = 0; p < k; ++p) s += m[size_t(p)][size_t(perm[size_t(p)])];
    if (s > bestSum) {
      bestSum = s;
      bestPerm = perm;
    }
  } while (std::next_permutation(perm.begin(), perm.end()));
}

TSynthSlotArr Rects(std::initializer_list<TSynthSlotRec> list) { return TSynthSlotArr(list); }

}  // namespace

TEST(EditorialScoring, EditorialFactorRows) {
  struct Row {
    int score;
    double prominence, fit, expected;
  };
  const Row rows[] = {
      {1, 5.0, 0.1, 1.0},    {0, 0.2, 1.0, 1.0},    {7, 2.0, 1.0, 1.0},
      {3, 2.0, 1.0, 1.35},   {3, 0.2, 0.02, 0.6892}, {2, 2.0, 1.0, 1.15},
      {3, -10, 0.02, 0.05},  // floor
  };
  for (const Row& r : rows)
    EXPECT_NEAR(EditorialFactor(r.score, r.prominence, r.fit), r.expected, 1e-12)
        << r.score << " " << r.prominence << " " << r.fit;
}

TEST(EditorialScoring, TemplateSignatureAndFilledRects) {
  TAlbumTemplate t;
  t.AddSlot(0, 0, 0.5, 1);    // 30 x 20 cm: landscape
  t.AddSlot(0.5, 0, 0.2, 1);  // 12 x 20 cm: portrait
  t.AddSlot(0.7, 0, 0.3, 0.9);  // 18 x 18 cm: square
  EXPECT_EQ(TemplateSignature(&t, 60, 20), (TSetSignature{1, 1, 1}));
  EXPECT_EQ(TemplateSignature(nullptr, 60, 20), TSetSignature{});

  const TSynthSlotArr rects = C15FilledRects(&t, {2, 0, 9, -1});
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].X, 0.7);
  EXPECT_EQ(rects[0].Height, 0.9);
  EXPECT_EQ(rects[1].Width, 0.5);
  EXPECT_TRUE(C15FilledRects(nullptr, {0}).empty());
}

TEST(EditorialScoring, SelectBestSlotsForPhotos) {
  const std::vector<double> photos{1.5, 1.4, 1.6};
  const std::vector<double> slotRatios{1.5, 0.67, 1.5, 0.67};
  // Three landscapes take both landscape slots and the larger portrait slot.
  EXPECT_EQ(SelectBestSlotsForPhotos(photos, slotRatios, std::vector<double>{1, 0.8, 1, 1.2}, 3),
            (TIntArr{0, 2, 3}));
  // Between portrait slots of equal prominence the lower index wins.
  EXPECT_EQ(SelectBestSlotsForPhotos(photos, slotRatios, std::vector<double>{1, 1, 1, 1}, 3), (TIntArr{0, 1, 2}));
  // Orientation beats area: a smaller matching slot wins over a larger portrait.
  EXPECT_EQ(SelectBestSlotsForPhotos(std::vector<double>{0.7}, slotRatios, std::vector<double>{3, 0.5, 3, 0.6}, 1),
            (TIntArr{3}));
  EXPECT_TRUE(SelectBestSlotsForPhotos(photos, slotRatios, std::vector<double>{1, 1, 1, 1}, 0).empty());
  EXPECT_EQ(SelectBestSlotsForPhotos(photos, std::vector<double>{1.5, 0.5}, std::vector<double>{1, 1}, 3),
            (TIntArr{0, 1}));
}

TEST(EditorialScoring, BestAssignmentMatchesBruteForceUpToEight) {
  // Cells from a few values whose sums round differently by order, and copied
  // rows and columns, so ties and near-ties are common and both the
  // lexicographic rule and the summing order matter.
  const double values[] = {0.1, 0.2, 0.3, 0.7 * 0.9, 1.0 / 3.0, 0.35 * 1.15, 0.6, 0.7};
  struct TExhaustiveGuard {
    ~TExhaustiveGuard() { ExhaustiveAssignmentSearch = false; }
  } guard;
  std::mt19937 rng(20241212);
  for (int k = 1; k <= 8; ++k) {
    for (int trial = 0; trial < (k <= 6 ? 60 : 20); ++trial) {
      std::uniform_int_distribution<int> pick(0, trial % 3 == 0 ? 2 : 7), index(0, k - 1);
      TDblMatrix m(static_cast<size_t>(k), std::vector<double>(static_cast<size_t>(k)));
      for (auto& row : m)
        for (double& v : row) v = values[pick(rng)];
      if (trial % 2 == 1) m[size_t(index(rng))] = m[size_t(index(rng))];
      if (trial % 4 == 1) {
        const size_t from = size_t(index(rng)), to = size_t(index(rng));
        for (auto& row : m) row[to] = row[from];
      }
      TIntArr expectedPerm;
      double expectedSum = 0;
      BruteForce(m, expectedPerm, expectedSum);
      for (const bool exhaustive : {false, true}) {
        ExhaustiveAssignmentSearch = exhaustive;
        TIntArr perm;
        double sum = 0;
        BestAssignment(k, m, perm, sum);
        ASSERT_EQ(perm, expectedPerm) << "k=" << k << " trial=" << trial << " exhaustive=" << exhaustive;
        ASSERT_EQ(std::memcmp(&sum, &expectedSum, sizeof sum), 0) << "k=" << k << " trial=" << trial;
      }
    }
  }
}

TEST(EditorialScoring, BestAssignmentAboveEightIsGreedy) {
  // The top-left 3 x 3 block: the column pass picks the diagonal and no pair
  // swap improves it, although the 3-cycle 0->1->2->0 scores more.
  auto matrix = [](int k) {
    TDblMatrix m(static_cast<size_t>(k), std::vector<double>(static_cast<size_t>(k), 0.0));
    for (int i = 0; i < k; ++i) m[size_t(i)][size_t(i)] = 0.9;
    m[0][1] = 1.0;
    m[1][2] = 1.0;
    m[2][0] = 0.85;
    return m;
  };
  TIntArr perm;
  double sum = 0;
  BestAssignment(8, matrix(8), perm, sum);
  EXPECT_EQ(perm, (TIntArr{1, 2, 0, 3, 4, 5, 6, 7}));
  BestAssignment(9, matrix(9), perm, sum);
  EXPECT_EQ(perm, (TIntArr{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  double diagonal = 0;
  for (int i = 0; i < 9; ++i) diagonal += 0.9;
  EXPECT_EQ(sum, diagonal);

  // A greedy start that a pair swap repairs.
  TDblMatrix m(9, std::vector<double>(9, 0.1));
  for (int c = 2; c < 9; ++c) m[size_t(c)][size_t(c)] = 0.5;
  m[0][0] = 0.9;
  m[1][0] = 1.0;
  m[1][1] = 0.95;
  m[0][1] = 0.2;
  BestAssignment(9, m, perm, sum);
  EXPECT_EQ(perm, (TIntArr{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(EditorialScoring, BestAssignmentSmallCases) {
  TIntArr perm{5};
  double sum = 3;
  BestAssignment(0, {}, perm, sum);
  EXPECT_TRUE(perm.empty());
  EXPECT_EQ(sum, 0);
  BestAssignment(2, {{0.75, 0.5}, {0.5, 0.25}}, perm, sum);  // equal sums: identity
  EXPECT_EQ(perm, (TIntArr{0, 1}));
  EXPECT_EQ(sum, 1.0);
  BestAssignment(2, {{0.1, 0.5}}, perm, sum);  // a short matrix reads missing entries as 0
  EXPECT_EQ(perm, (TIntArr{1, 0}));
  EXPECT_EQ(sum, 0.5);
}

namespace {

// The pairs where a marked row meets a marked column.
TIntArr CrossedPairs(int k, const std::vector<bool>& rows, const std::vector<bool>& columns) {
  TIntArr pairs(size_t(k) * size_t(k));
  for (int p = 0; p < k; ++p)
    for (int q = 0; q < k; ++q)
      pairs[size_t(p * k + q)] = size_t(p) < rows.size() && rows[size_t(p)] && size_t(q) < columns.size() &&
                                 columns[size_t(q)];
  return pairs;
}

}  // namespace

// Avoided pairs (here rows marked in one mask crossing columns marked in the
// other) are used only as often as no permutation can spare them, then the
// sum decides; the sum handed back is the unguarded one. Up to 8 rows against
// every permutation, above against the least number of avoided pairs there
// can be.
TEST(EditorialScoring, GuardedAssignmentAvoidsPairsItCan) {
  std::mt19937 rng(515);
  std::uniform_real_distribution<double> cell(0.05, 1.4);
  for (int k = 1; k <= 11; ++k) {
    for (int trial = 0; trial < 40; ++trial) {
      const size_t n = static_cast<size_t>(k);
      TDblMatrix m(n, std::vector<double>(n));
      std::vector<double> cells;
      for (auto& row : m)
        for (double& v : row) cells.push_back(v = cell(rng));
      std::vector<bool> rows(n), columns(n);
      int avoidedRows = 0, freeColumns = 0;
      for (int i = 0; i < k; ++i) {
        rows[size_t(i)] = rng() % 3 == 0;
        columns[size_t(i)] = rng() % 2 == 0;
        avoidedRows += rows[size_t(i)];
        freeColumns += !columns[size_t(i)];
      }
      const auto avoidedPairs = [&](const TIntArr& perm) {
        int n = 0;
        for (int p = 0; p < k; ++p) n += rows[size_t(p)] && columns[size_t(perm[size_t(p)])];
        return n;
      };
      TIntArr plain, guarded;
      double plainSum = 0, guardedSum = 0;
      BestAssignment(k, m, plain, plainSum);
      GuardedAssignmentOfCells(k, cells, CrossedPairs(k, rows, columns), guarded, guardedSum);
      SCOPED_TRACE(testing::Message() << "k=" << k << " trial=" << trial);
      EXPECT_EQ(guardedSum, plainSum);
      const int least = std::max(0, avoidedRows - freeColumns);
      EXPECT_EQ(avoidedPairs(guarded), least);
      EXPECT_EQ(PenaltyOfAssignment(k, CrossedPairs(k, rows, columns), guarded), least);
      if (avoidedPairs(plain) == 0) {
        EXPECT_EQ(guarded, plain);
      }
      if (k > MAX_PERM_SLOTS) continue;
      // The best sum among the permutations with that many avoided pairs.
      TIntArr perm(n);
      std::iota(perm.begin(), perm.end(), 0);
      double best = -1;
      do {
        double sum = 0;
        for (int p = 0; p < k; ++p) sum += m[size_t(p)][size_t(perm[size_t(p)])];
        if (avoidedPairs(perm) == least) best = std::max(best, sum);
      } while (std::next_permutation(perm.begin(), perm.end()));
      double sum = 0;
      for (int p = 0; p < k; ++p) sum += m[size_t(p)][size_t(guarded[size_t(p)])];
      EXPECT_NEAR(sum, best, 1e-9);
    }
  }
  // A mask shorter than the matrix leaves the pairs past its end free.
  TIntArr perm;
  double sum = 0;
  GuardedAssignmentOfCells(2, std::vector<double>{0.1, 0.9, 0.9, 0.1}, TIntArr{1}, perm, sum);
  EXPECT_EQ(perm, (TIntArr{1, 0}));
  GuardedAssignmentOfCells(2, std::vector<double>{0.1, 0.9, 0.9, 0.1}, TIntArr{0, 1}, perm, sum);
  EXPECT_EQ(perm, (TIntArr{0, 1}));
  EXPECT_EQ(sum, 1.8);
}

// The guarded search as the planner runs it against the search that walks
// every permutation: the same permutation and the same sum, bit for bit, on
// cells with many ties and copied rows and columns, and penalties of the
// print rules' costs spread over the cells (a third of them), crossing
// rows and columns, none, or a mask shorter than the matrix; and the
// permutation is the first of least penalty and then largest sum.
TEST(EditorialScoring, GuardedAssignmentMatchesTheExhaustiveSearch) {
  const double values[] = {0.1, 0.2, 0.3, 0.7 * 0.9, 1.0 / 3.0, 0.35 * 1.15, 0.6, 0.7};
  const std::int32_t costs[] = {PENALTY_FACES_CUT, PENALTY_PANORAMA_CUT, PENALTY_STRIP, 3 * PENALTY_STRIP,
                                PENALTY_PANORAMA_UPRIGHT};
  struct TExhaustiveGuard {
    ~TExhaustiveGuard() { ExhaustiveAssignmentSearch = false; }
  } guard;
  std::mt19937 rng(133);
  std::uniform_real_distribution<double> anyCell(0.05, 1.4);
  for (int k = 1; k <= MAX_PERM_SLOTS; ++k) {
    for (int trial = 0; trial < (k <= 6 ? 120 : 40); ++trial) {
      SCOPED_TRACE(testing::Message() << "k=" << k << " trial=" << trial);
      std::uniform_int_distribution<int> pick(0, trial % 3 == 0 ? 2 : 7), index(0, k - 1);
      const size_t n = static_cast<size_t>(k);
      std::vector<double> cells(n * n);
      for (double& v : cells) v = trial % 5 == 4 ? anyCell(rng) : values[pick(rng)];
      if (trial % 2 == 1) std::copy_n(&cells[size_t(index(rng)) * n], n, &cells[size_t(index(rng)) * n]);
      if (trial % 4 == 1) {
        const size_t from = size_t(index(rng)), to = size_t(index(rng));
        for (size_t row = 0; row < n; ++row) cells[row * n + to] = cells[row * n + from];
      }
      TIntArr penalties(n * n, 0);
      switch (trial % 6) {
        case 0:  // the least penalty of every row in every column: none to spare
          break;
        case 1:  // some rows crossing some columns
          for (size_t row = 0; row < n; ++row)
            for (size_t col = 0; col < n; ++col)
              if (row % 2 == 0 && col % 3 != 1) penalties[row * n + col] = costs[(row + col) % 5];
          break;
        case 2:  // a mask shorter than the matrix
          penalties.resize(n * n / 2);
          [[fallthrough]];
        default:
          for (std::int32_t& p : penalties) p = rng() % 3 == 0 ? costs[rng() % 5] : 0;
      }
      TIntArr perm, exhaustivePerm;
      double sum = 0, exhaustiveSum = 0;
      ExhaustiveAssignmentSearch = true;
      GuardedAssignmentOfCells(k, cells, penalties, exhaustivePerm, exhaustiveSum);
      ExhaustiveAssignmentSearch = false;
      GuardedAssignmentOfCells(k, cells, penalties, perm, sum);
      ASSERT_EQ(perm, exhaustivePerm);
      ASSERT_EQ(std::memcmp(&sum, &exhaustiveSum, sizeof sum), 0);

      TIntArr order(n), expected;
      std::iota(order.begin(), order.end(), 0);
      std::int64_t leastPen = 0;
      double bestSum = 0;
      do {
        double s = 0;
        for (size_t p = 0; p < n; ++p) s += cells[p * n + size_t(order[p])];
        const std::int64_t pen = PenaltyOfAssignment(k, penalties, order);
        if (expected.empty() || pen < leastPen || (pen == leastPen && s > bestSum)) {
          leastPen = pen;
          bestSum = s;
          expected = order;
        }
      } while (std::next_permutation(order.begin(), order.end()));
      ASSERT_EQ(perm, expected);
    }
  }
}

TEST(EditorialScoring, DensityFactorUnderEveryPolicy) {
  TDensitySwitchGuard guard;
  struct Row {
    TDensityPolicy policy;
    int slotCount, k, remaining, spreadsAfter, maxSlots, desired;
    double expected;
  };
  const Row rows[] = {
      {dpCurrent, 4, 4, 10, 2, 8, 4, 1.0},
      {dpCurrent, 6, 6, 10, 2, 8, 4, 0.625},
      {dpTolerance, 5, 5, 10, 2, 8, 4, 1.0},
      {dpTolerance, 6, 6, 10, 2, 8, 4, 1 / 1.3},
      {dpLookAhead, 4, 4, 4, 0, 8, 4, 1.0},          // last spread, all placed
      {dpLookAhead, 4, 4, 10, 0, 8, 4, 1 / 4.6},     // last spread, 6 left over
      {dpLookAhead, 4, 4, 3, 2, 8, 4, 0.3},          // more slots than photos left
      {dpLookAhead, 4, 4, 12, 2, 8, 4, 1.0},         // 4 per later spread
      {dpLookAhead, 4, 4, 16, 2, 8, 4, 1 / 1.3},     // 6 per later spread: over by 2
      {dpLookAhead, 4, 4, 16, 2, 5, 4, 0.2},         // more than the largest template
      {dpLookAhead, 3, 3, 13, 2, 8, 6, 1 / 1.6},     // under by 3
      {dpBoth, 6, 4, 16, 2, 8, 4, 1 / 1.3},
      {dpBoth, 7, 4, 16, 2, 5, 4, 0.2},
  };
  for (const Row& r : rows) {
    DensityPolicy = r.policy;
    EXPECT_NEAR(C15DensityFactor(r.slotCount, r.k, r.remaining, r.spreadsAfter, r.maxSlots, r.desired), r.expected,
                1e-12)
        << "policy " << r.policy << " slots " << r.slotCount << " remaining " << r.remaining;
  }
}

TEST(EditorialScoring, SlotSizeFactorRows) {
  // Rectangles whose long edge on a 60 x 20 cm spread is the given width in cm.
  auto edges = [](std::initializer_list<double> cm) {
    TSynthSlotArr r;
    for (double e : cm) r.push_back({0, 0, e / 60, 0.01});
    return r;
  };
  const TSlotSizeGuardConfig& cfg = DefaultSlotSizeGuardConfig;
  EXPECT_NEAR(C15SlotSizeFactor(edges({30, 4, 20, 10, 14}), 60, 20, cfg), 0.15, 1e-12);
  EXPECT_NEAR(C15SlotSizeFactor(edges({20, 10, 14}), 60, 20, cfg), 0.9475, 1e-12);
  EXPECT_NEAR(C15SlotSizeFactor(edges({7}), 60, 20, cfg), 0.54, 1e-12);
  EXPECT_EQ(C15SlotSizeFactor(edges({14, 40}), 60, 20, cfg), 1.0);
  EXPECT_EQ(C15SlotSizeFactor({}, 60, 20, cfg), 1.0);
  EXPECT_EQ(C15SlotSizeFactor(edges({1}), 0, 20, cfg), 1.0);
  TSlotSizeGuardConfig steep = cfg;
  steep.Floor = -5;
  EXPECT_EQ(C15SlotSizeFactor(edges({5.5}), 60, 20, steep), 0.0);  // a negative factor is raised to 0
}

TEST(EditorialScoring, VisualStatsAndFillFactor) {
  double le, cv, dom, skew;
  C15VisualStats(Rects({{0, 0, 0.5, 1}}), le, cv, dom, skew);
  EXPECT_EQ(le, 0.5);  // 512 cells
  EXPECT_EQ(skew, 0.5);
  EXPECT_EQ(cv, 0);
  EXPECT_EQ(dom, 1);

  C15VisualStats({}, le, cv, dom, skew);
  EXPECT_EQ(le + cv + dom + skew, 0);

  C15VisualStats(Rects({{0, 0, 0.2, 0.5}, {0.5, 0.5, 0.5, 0.6}}), le, cv, dom, skew);
  EXPECT_NEAR(cv, 0.5, 1e-12);
  EXPECT_NEAR(dom, 0.75, 1e-12);

  QString text;
  EXPECT_EQ(C15VisualFillFactor(Rects({{0, 0, 0.5, 1}}), DefaultVisualFillConfig, &text), 1.0);
  EXPECT_EQ(text, "LE=0.500 CV=0.000 DOM=1.000 skew=0.500 | sev=1.00 unif=1.00 noHero=0.00 -> vf=1.0000");

  // Six equal slots packed on the left: one dominant empty block, no hero.
  TSynthSlotArr left;
  for (double x : {0.0, 0.16})
    for (double y : {0.0, 0.33, 0.66}) left.push_back({x, y, 0.15, 0.3});
  const double vf = C15VisualFillFactor(left, DefaultVisualFillConfig, &text);
  EXPECT_NEAR(vf, 1 - 0.85 * (0.28 - 1.0 / 6) / 0.28, 1e-9);
  EXPECT_EQ(text, "LE=0.688 CV=0.000 DOM=0.167 skew=0.690 | sev=1.00 unif=1.00 noHero=0.40 -> vf=0.6560");
  // Without the text the grid is only looked at when it can weigh: same factors.
  EXPECT_EQ(C15VisualFillFactor(left, DefaultVisualFillConfig, nullptr), vf);
  EXPECT_EQ(C15VisualFillFactor(Rects({{0, 0, 0.5, 1}}), DefaultVisualFillConfig, nullptr), 1.0);
}

TEST(EditorialScoring, SortAndGeometryDistance) {
  // X values within 1e-6 count as equal, so Y decides.
  const TSynthSlotArr sorted = C15SortSlots(Rects({{0.5000001, 0.5, 0.1, 0.1}, {0.5, 0.6, 0.1, 0.1}, {0.2, 0.9, 0.1, 0.1}}));
  EXPECT_EQ(sorted[0].X, 0.2);
  EXPECT_EQ(sorted[1].Y, 0.5);
  EXPECT_EQ(sorted[2].Y, 0.6);

  const TSynthSlotArr a = Rects({{0, 0, 0.5, 1}, {0.5, 0, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}});
  const TSynthSlotArr reordered = Rects({{0.5, 0.5, 0.5, 0.5}, {0, 0, 0.5, 1}, {0.5, 0, 0.5, 0.5}});
  EXPECT_EQ(C15GeomDistance(a, reordered), 0);
  TSynthSlotArr plusOne = a;
  plusOne.push_back({0.9, 0.9, 0.05, 0.05});
  EXPECT_NEAR(C15GeomDistance(a, plusOne), 0.6, 1e-12);
  EXPECT_NEAR(C15GeomDistance(plusOne, a), 0.6, 1e-12);
  EXPECT_NEAR(C15GeomDistance(Rects({{0, 0, 0.5, 1}}), Rects({{0.1, 0, 0.5, 0.9}})), 0.2, 1e-12);
}
