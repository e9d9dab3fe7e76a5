// The guarded photo-to-frame assignment against the search it replaced, run
// by hand: build/bin/bench_guarded_assignment
// The planner searches, for every candidate layout whose best assignment puts
// a photo where it breaks a print rule, the assignment of least penalty and
// then largest score (GuardedAssignmentOfCells). The earlier search, kept
// below as the floor, folded the penalty into the cells as a bonus of
// 2 (k x largest cell + 1) per unit spared and ran the plain search on them
// (one rounded sum: between photos of equal score it may choose otherwise).
// Every view runs both searches in the same run, on the same data:
// - BM_ComposeAlbum: the composition of the print-rules benchmark's 600-photo
//   generated album (3:1 panoramas, about half the photos with faces, faces
//   weighed; 5:1 panoramas too with the second argument 1) at 1 to 12 photos
//   a spread, once with each search in turn, alternating; counters: the least
//   time of each (current_ms, earlier_ms) and their ratio.
// - BM_AlbumSearches: the guarded searches that composition asks for,
//   recorded once and replayed through each search; counters: searches,
//   microseconds for all of them with each search, ratio, and how many
//   choices differ (the earlier search's rounding).
// - BM_RandomSearches: 400 random k x k cases whose penalties are spread over
//   the cells (a third of the cells cost one of the print rules), as above.
#include <benchmark/benchmark.h>

#include "../tests/layout/PrintedAlbum.h"
#include "layout/UEditorialLayout.h"
#include "layout/ULayoutSynth.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <span>

namespace earlier_search {

// A permutation's sum over a dense k x k matrix, added row by row.
double AssignmentSum(std::int32_t k, const double* cells, const std::int32_t* perm) {
  double sum = 0;
  for (std::int32_t p = 0; p < k; ++p) sum += cells[size_t(p * k + perm[p])];
  return sum;
}

// Columns in order, each to the best row still free; then pairwise swaps
// while one gains. perm has room for k entries.
void GreedyAssignment(std::int32_t k, const double* cells, std::int32_t* perm) {
  std::fill_n(perm, k, -1);  // a row is taken once it has a column
  for (std::int32_t col = 0; col < k; ++col) {
    std::int32_t bestRow = -1;
    for (std::int32_t row = 0; row < k; ++row) {
      if (perm[row] >= 0) continue;
      if (bestRow < 0 || cells[size_t(row * k + col)] > cells[size_t(bestRow * k + col)]) bestRow = row;
    }
    perm[bestRow] = col;
  }
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::int32_t a = 0; a < k; ++a) {
      for (std::int32_t b = a + 1; b < k; ++b) {
        const std::int32_t pa = perm[a], pb = perm[b];
        const double gain = cells[size_t(a * k + pb)] + cells[size_t(b * k + pa)] -
                            (cells[size_t(a * k + pa)] + cells[size_t(b * k + pb)]);
        if (gain > 1e-12) {
          std::swap(perm[a], perm[b]);
          swapped = true;
        }
      }
    }
  }
}

// Depth-first search over permutations; rows try free columns in ascending
// order and only a strictly greater sum replaces the best, so the
// lexicographically first optimum wins. Reads the dense matrix it is given,
// which must outlive it.
//
// With pruning, the search starts from the sum of the greedy assignment (a
// leaf it will meet: the first leaf reaching that sum is taken) and leaves a
// branch when a bound shows that none of its leaves can be taken:
// - the partial sum plus each remaining row's largest free cell, added in row
//   order exactly as a leaf adds its cells: rounded addition is monotone, so
//   no leaf below can compute more;
// - the partial sum plus each free column's largest cell in the remaining
//   rows, with a margin far above any rounding difference of a k-term sum.
// Among columns with identical cells only the lowest free one is tried: the
// others give the same sums later in the order, so they are never taken.
// The result, permutation and sum, is bit for bit the exhaustive one.
class TPermutationSearch {
 public:
  TPermutationSearch(std::int32_t k, const double* cells, bool prune) : FK(k), FPrune(prune), FCells(cells) {
    double largest = 0;
    for (std::int32_t i = 0; i < k * k; ++i) largest = std::max(largest, std::abs(cells[i]));
    for (std::int32_t i = 0; i < k; ++i) FBestPerm[size_t(i)] = i;
    if (!FPrune) return;
    for (std::int32_t col = 0; col < k; ++col)
      for (std::int32_t before = 0; before < col; ++before)
        if (SameColumns(before, col)) FSameBefore[size_t(col)] |= 1u << before;
    // Non-finite cells keep only the exact row bound.
    FColumnMargin = std::isfinite(largest) ? 1e-9 * (1 + k * largest) : -1;
    std::int32_t greedy[MAX_PERM_SLOTS];
    GreedyAssignment(k, cells, greedy);
    const double seed = AssignmentSum(k, cells, greedy);
    if (seed > FBest) {
      FBest = seed;
      FFound = false;
    }
  }
  void Run() { Visit(0, 0.0, 0u); }
  std::span<const std::int32_t> BestPerm() const { return std::span(FBestPerm).first(size_t(FK)); }

 private:
  bool SameColumns(std::int32_t a, std::int32_t b) const {
    for (std::int32_t row = 0; row < FK; ++row)
      if (std::memcmp(&FCells[size_t(row * FK + a)], &FCells[size_t(row * FK + b)], sizeof(double)) != 0)
        return false;
    return true;
  }

  // A leaf summing to `value` would be taken.
  bool Takes(double value) const { return FFound ? value > FBest : value >= FBest; }

  // Whether some leaf below this node may be taken (NaN cells never are and
  // are skipped; a row without a usable cell bounds at minus infinity).
  bool MayWin(std::int32_t row, double partial, std::uint32_t usedColumns) const {
    double rowBound = partial;
    for (std::int32_t r = row; r < FK; ++r) {
      const double* cells = &FCells[size_t(r * FK)];
      double best = -std::numeric_limits<double>::infinity();
      for (std::int32_t col = 0; col < FK; ++col)
        if (!(usedColumns & (1u << col)) && cells[col] > best) best = cells[col];
      rowBound += best;
    }
    if (!Takes(rowBound)) return false;
    if (FColumnMargin < 0) return true;
    double columnBound = partial;
    for (std::int32_t col = 0; col < FK; ++col) {
      if (usedColumns & (1u << col)) continue;
      double best = -std::numeric_limits<double>::infinity();
      for (std::int32_t r = row; r < FK; ++r) best = std::max(best, FCells[size_t(r * FK + col)]);
      columnBound += best;
    }
    return Takes(columnBound + FColumnMargin);
  }

  void Visit(std::int32_t row, double partial, std::uint32_t usedColumns) {
    if (row == FK) {
      if (Takes(partial)) {
        FBest = partial;
        FFound = true;
        FBestPerm = FCur;
      }
      return;
    }
    if (FPrune && !MayWin(row, partial, usedColumns)) return;
    const double* cells = &FCells[size_t(row * FK)];
    for (std::int32_t col = 0; col < FK; ++col) {
      if (usedColumns & (1u << col)) continue;
      if (FSameBefore[size_t(col)] & ~usedColumns) continue;
      FCur[size_t(row)] = col;
      Visit(row + 1, partial + cells[col], usedColumns | (1u << col));
    }
  }

  std::int32_t FK;
  bool FPrune;
  const double* FCells;
  std::array<std::int32_t, MAX_PERM_SLOTS> FCur{};
  std::array<std::int32_t, MAX_PERM_SLOTS> FBestPerm{};
  double FBest = -1;           // the identity stays unless a leaf sums above -1
  bool FFound = true;          // false while FBest is the greedy seed not yet met
  double FColumnMargin = -1;   // < 0: no column bound
  std::uint32_t FSameBefore[MAX_PERM_SLOTS] = {};  // lower columns with the same cells
};

void BestAssignmentOfCells(std::int32_t k, std::span<const double> cells, TIntArr& perm, double& sum) {
  perm.clear();
  sum = 0;
  if (k <= 0) return;
  if (k <= MAX_PERM_SLOTS) {
    TPermutationSearch search(k, cells.data(), true);
    search.Run();
    perm.assign(search.BestPerm().begin(), search.BestPerm().end());
  } else {
    perm.resize(size_t(k));
    GreedyAssignment(k, cells.data(), perm.data());
  }
  sum = AssignmentSum(k, cells.data(), perm.data());
}

void GuardedAssignmentOfCells(std::int32_t k, std::span<const double> cells, const TIntArr& penalties, TIntArr& perm,
                              double& sum) {
  BestAssignmentOfCells(k, cells, perm, sum);
  if (PenaltyOfAssignment(k, penalties, perm) == 0) return;
  double largest = 0;
  for (std::int32_t i = 0; i < k * k; ++i) largest = std::max(largest, std::abs(cells[size_t(i)]));
  if (!std::isfinite(largest)) return;
  const double unit = 2 * (k * largest + 1);
  const auto penaltyAt = [&](std::int32_t i) { return size_t(i) < penalties.size() ? penalties[size_t(i)] : 0; };
  std::int32_t dearest = 0;
  for (std::int32_t i = 0; i < k * k; ++i) dearest = std::max(dearest, penaltyAt(i));
  std::vector<double> guarded(cells.begin(), cells.begin() + std::ptrdiff_t(k) * k);
  for (std::int32_t i = 0; i < k * k; ++i) guarded[size_t(i)] += unit * (dearest - penaltyAt(i));
  double guardedSum = 0;
  BestAssignmentOfCells(k, guarded, perm, guardedSum);
}

}  // namespace earlier_search

namespace {

// One guarded search as the planner asks for it.
struct TSearchCase {
  std::int32_t K = 0;
  std::vector<double> Cells;
  TIntArr Penalties;
};

std::vector<TSearchCase>& Recorded() {
  static std::vector<TSearchCase> cases;
  return cases;
}

void RecordingSearch(std::int32_t k, std::span<const double> cells, const TIntArr& penalties, TIntArr& perm,
                     double& sum) {
  Recorded().push_back({k, std::vector<double>(cells.begin(), cells.end()), penalties});
  GuardedAssignmentOfCells(k, cells, penalties, perm, sum);
}

// Puts the planner's search back however the benchmark ends.
struct TSearchGuard {
  ~TSearchGuard() { GuardedAssignmentSearch = GuardedAssignmentOfCells; }
};

double Millis(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The composition request of the benchmark's arguments (photos a spread,
// 5:1 panoramas too); false, the benchmark skipped, without the templates.
bool AlbumRequest(benchmark::State& state, TComposeRequest& request) {
  static printed_album::TAlbumPhotos albums[2] = {printed_album::MixedAlbum(600, 699u, false),
                                                   printed_album::MixedAlbum(600, 699u, true)};
  const TTemplateLibrary& lib = printed_album::ShippedTemplates(QStringLiteral(KELVORA_NATIVE_TEMPLATES));
  if (lib.Count() == 0) {
    state.SkipWithError("no native templates");
    return false;
  }
  request = printed_album::AlbumRequest(albums[state.range(1) != 0], &lib, int(state.range(0)), 60, 30);
  return true;
}

// Runs every case through both searches; the time of each in microseconds.
void TimeCases(benchmark::State& state, const std::vector<TSearchCase>& cases) {
  double current = 0, earlier = 0;
  std::int64_t differ = 0;
  TIntArr perm, earlierPerm;
  double sum = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (const TSearchCase& c : cases) {
      GuardedAssignmentOfCells(c.K, c.Cells, c.Penalties, perm, sum);
      benchmark::DoNotOptimize(perm.data());
    }
    current += Millis(t0);
    t0 = std::chrono::steady_clock::now();
    for (const TSearchCase& c : cases) {
      earlier_search::GuardedAssignmentOfCells(c.K, c.Cells, c.Penalties, earlierPerm, sum);
      benchmark::DoNotOptimize(earlierPerm.data());
    }
    earlier += Millis(t0);
  }
  for (const TSearchCase& c : cases) {
    GuardedAssignmentOfCells(c.K, c.Cells, c.Penalties, perm, sum);
    earlier_search::GuardedAssignmentOfCells(c.K, c.Cells, c.Penalties, earlierPerm, sum);
    differ += perm != earlierPerm;
  }
  const double runs = double(state.iterations());
  state.counters["searches"] = double(cases.size());
  state.counters["current_us"] = current * 1e3 / runs;
  state.counters["earlier_us"] = earlier * 1e3 / runs;
  state.counters["ratio"] = current / earlier;
  state.counters["choices_differ"] = double(differ);
}

void BM_ComposeAlbum(benchmark::State& state) {
  TComposeRequest request;
  if (!AlbumRequest(state, request)) return;
  TFaceSwitchesGuard faces(true, true);
  TSearchGuard restore;
  LayoutSynth::ClearSynthCache();
  ComposeLayout(request, nullptr);  // the synthesis cache warm for both
  double current = 1e300, earlier = 1e300;
  bool currentFirst = true;
  for (auto _ : state) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool useCurrent = (turn == 0) == currentFirst;
      GuardedAssignmentSearch = useCurrent ? GuardedAssignmentOfCells : earlier_search::GuardedAssignmentOfCells;
      const auto t0 = std::chrono::steady_clock::now();
      const TLayoutPlan plan = ComposeLayout(request, nullptr);
      benchmark::DoNotOptimize(plan.data());
      (useCurrent ? current : earlier) = std::min(useCurrent ? current : earlier, Millis(t0));
    }
    currentFirst = !currentFirst;
  }
  state.counters["current_ms"] = current;
  state.counters["earlier_ms"] = earlier;
  state.counters["ratio"] = current / earlier;
}

void BM_AlbumSearches(benchmark::State& state) {
  TComposeRequest request;
  if (!AlbumRequest(state, request)) return;
  TFaceSwitchesGuard faces(true, true);
  TSearchGuard restore;
  Recorded().clear();
  GuardedAssignmentSearch = RecordingSearch;
  LayoutSynth::ClearSynthCache();
  ComposeLayout(request, nullptr);
  GuardedAssignmentSearch = GuardedAssignmentOfCells;
  TimeCases(state, Recorded());
}

void BM_RandomSearches(benchmark::State& state) {
  const std::int32_t k = std::int32_t(state.range(0));
  const std::int32_t costs[] = {PENALTY_FACES_CUT, PENALTY_PANORAMA_CUT, PENALTY_STRIP, 3 * PENALTY_STRIP,
                                PENALTY_PANORAMA_UPRIGHT};
  std::mt19937 rng(133u + unsigned(k));
  std::uniform_real_distribution<double> cell(0.05, 1.4);
  std::vector<TSearchCase> cases(400);
  for (TSearchCase& c : cases) {
    c.K = k;
    for (std::int32_t i = 0; i < k * k; ++i) {
      c.Cells.push_back(cell(rng));
      c.Penalties.push_back(rng() % 3 == 0 ? costs[rng() % 5] : 0);
    }
  }
  TimeCases(state, cases);
}

}  // namespace

// Photos a spread, and 1 for the album with 5:1 panoramas too.
BENCHMARK(BM_ComposeAlbum)->ArgsProduct({benchmark::CreateDenseRange(1, 12, 1), {0}})->Args({8, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlbumSearches)->ArgsProduct({benchmark::CreateDenseRange(1, 12, 1), {0}})->Args({8, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomSearches)->DenseRange(3, 8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
