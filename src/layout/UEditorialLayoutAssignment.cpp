// The photo-to-slot assignment searches of the spread planner: the
// permutation of largest score, and the one that puts the least print
// penalty on the photos and then has the largest score (UEditorialLayoutScoring.h).
#include "layout/UEditorialLayoutScoring.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace {

double MatrixAt(const TDblMatrix& m, std::int32_t row, std::int32_t col) {
  if (row >= std::int32_t(m.size()) || col >= std::int32_t(m[size_t(row)].size())) return 0;
  return m[size_t(row)][size_t(col)];
}

// A permutation's sum over a dense k x k matrix, added row by row.
double AssignmentSum(std::int32_t k, const double* cells, const std::int32_t* perm) {
  double sum = 0;
  for (std::int32_t p = 0; p < k; ++p) sum += cells[size_t(p * k + perm[p])];
  return sum;
}

// Penalty of a cell, or 0 where there are none (`pens` null).
std::int64_t PenaltyAt(const std::int32_t* pens, std::int32_t k, std::int32_t row, std::int32_t col) {
  return pens ? pens[size_t(row * k + col)] : 0;
}

// Columns in order, each to the best row still free; then pairwise swaps
// while one gains. With penalties (`pens`, k x k) the least penalty comes
// first and the score decides between equal penalties, each compared on its
// own. perm has room for k entries. (The decisions are written without
// short-circuits: data-dependent branches cost more than the comparisons.)
template <bool Pens>
void GreedyAssignment(std::int32_t k, const double* cells, const std::int32_t* pens, std::int32_t* perm) {
  const auto pen = [&](std::int32_t row, std::int32_t col) -> std::int64_t {
    if constexpr (Pens) return pens[size_t(row * k + col)];
    return 0;
  };
  std::fill_n(perm, k, -1);  // a row is taken once it has a column
  for (std::int32_t col = 0; col < k; ++col) {
    std::int32_t bestRow = 0;
    while (perm[bestRow] >= 0) ++bestRow;
    std::int64_t bestPen = pen(bestRow, col);
    double bestCell = cells[size_t(bestRow * k + col)];
    for (std::int32_t row = bestRow + 1; row < k; ++row) {
      if (perm[row] >= 0) continue;
      const std::int64_t p = pen(row, col);
      const double cell = cells[size_t(row * k + col)];
      const bool better = (p < bestPen) | ((p == bestPen) & (cell > bestCell));
      bestRow = better ? row : bestRow;
      bestPen = better ? p : bestPen;
      bestCell = better ? cell : bestCell;
    }
    perm[bestRow] = col;
  }
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::int32_t a = 0; a < k; ++a) {
      const double* rowA = &cells[size_t(a * k)];
      for (std::int32_t b = a + 1; b < k; ++b) {
        const double* rowB = &cells[size_t(b * k)];
        const std::int32_t pa = perm[a], pb = perm[b];
        const std::int64_t spared = pen(a, pa) + pen(b, pb) - (pen(a, pb) + pen(b, pa));
        const double gain = rowA[pb] + rowB[pa] - (rowA[pa] + rowB[pb]);
        if ((spared > 0) | ((spared == 0) & (gain > 1e-12))) {
          std::swap(perm[a], perm[b]);
          swapped = true;
        }
      }
    }
  }
}

// Whether two columns hold the same cells (bit for bit) / the same penalties.
bool SameCellColumns(const double* cells, std::int32_t k, std::int32_t a, std::int32_t b) {
  for (std::int32_t row = 0; row < k; ++row)
    if (std::memcmp(&cells[size_t(row * k + a)], &cells[size_t(row * k + b)], sizeof(double)) != 0) return false;
  return true;
}
bool SamePenaltyColumns(const std::int32_t* pens, std::int32_t k, std::int32_t a, std::int32_t b) {
  for (std::int32_t row = 0; row < k; ++row)
    if (pens[size_t(row * k + a)] != pens[size_t(row * k + b)]) return false;
  return true;
}

// The least penalty the rows from `row` on can have, each on a free column
// of its own choosing.
std::int64_t LeastFreePenalties(const std::int32_t* pens, std::int32_t k, std::int32_t row,
                                std::uint32_t usedColumns) {
  std::int64_t total = 0;
  for (std::int32_t r = row; r < k; ++r) {
    std::int64_t least = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t col = 0; col < k; ++col)
      if (!(usedColumns & (1u << col))) least = std::min(least, std::int64_t(pens[size_t(r * k + col)]));
    total += least;
  }
  return total;
}

// The score bounds of a node of the pruned searches (TPermutationSearch):
// whether `takes` may accept the partial sum plus each remaining row's
// largest free cell (added in row order), and, with a margin of 0 or more,
// the partial sum plus each free column's largest cell in the remaining rows
// plus the margin. NaN cells never count; a row without a usable cell
// bounds at minus infinity.
template <typename TTakes>
bool ScoreBoundsMayWin(const double* cells, std::int32_t k, std::int32_t row, double partial,
                       std::uint32_t usedColumns, double margin, const TTakes& takes) {
  constexpr double none = -std::numeric_limits<double>::infinity();
  double rowBound = partial;
  for (std::int32_t r = row; r < k; ++r) {
    const double* rowCells = &cells[size_t(r * k)];
    double best = none;
    for (std::int32_t col = 0; col < k; ++col)
      if (!(usedColumns & (1u << col)) && rowCells[col] > best) best = rowCells[col];
    rowBound += best;
  }
  if (!takes(rowBound)) return false;
  if (margin < 0) return true;
  double columnBound = partial;
  for (std::int32_t col = 0; col < k; ++col) {
    if (usedColumns & (1u << col)) continue;
    double best = none;
    for (std::int32_t r = row; r < k; ++r) best = std::max(best, cells[size_t(r * k + col)]);
    columnBound += best;
  }
  return takes(columnBound + margin);
}

// Depth-first search over permutations; rows try free columns in ascending
// order and only a strictly greater sum replaces the best, so the
// lexicographically first optimum wins. With penalties (`pens`, k x k, or
// null) a leaf of less penalty wins whatever its sum, and between leaves of
// equal penalty the sum decides as without them: the two are never added
// into one number. Reads the arrays it is given, which must outlive it.
//
// With pruning, the search starts from the greedy assignment (a leaf it will
// meet: the first leaf reaching its penalty and sum is taken) and leaves a
// branch when a bound shows that none of its leaves can be taken:
// - the partial penalty plus each remaining row's least free penalty, above
//   the best penalty;
// - at that very penalty, the partial sum plus each remaining row's largest
//   free cell, added in row order exactly as a leaf adds its cells: rounded
//   addition is monotone, so no leaf below can compute more;
// - at that penalty, the partial sum plus each free column's largest cell in
//   the remaining rows, with a margin far above any rounding difference of a
//   k-term sum.
// Among columns with identical cells and penalties only the lowest free one
// is tried: the others give the same leaves later in the order, so they are
// never taken. The result, permutation and sum, is bit for bit the
// exhaustive one.
// Without penalties (`Pens` false) the search compiles to the plain one.
template <bool Pens>
class TPermutationSearch {
 public:
  TPermutationSearch(std::int32_t k, const double* cells, const std::int32_t* pens, bool prune)
      : FK(k), FPrune(prune), FCells(cells), FPens(Pens ? pens : nullptr) {
    double largest = 0;
    for (std::int32_t i = 0; i < k * k; ++i) largest = std::max(largest, std::abs(cells[i]));
    for (std::int32_t i = 0; i < k; ++i) FBestPerm[size_t(i)] = i;
    // Without penalties the identity stays unless a leaf sums above -1; with
    // them the first leaf is taken.
    if (Pens) FBestPen = std::numeric_limits<std::int64_t>::max();
    if (!FPrune) return;
    for (std::int32_t col = 0; col < k; ++col)
      for (std::int32_t before = 0; before < col; ++before)
        if (SameColumns(before, col)) FSameBefore[size_t(col)] |= 1u << before;
    // Non-finite cells keep only the exact row bound.
    FColumnMargin = std::isfinite(largest) ? 1e-9 * (1 + k * largest) : -1;
    std::int32_t greedy[MAX_PERM_SLOTS];
    GreedyAssignment<Pens>(k, cells, pens, greedy);
    std::int64_t seedPen = 0;
    for (std::int32_t p = 0; p < k; ++p) seedPen += PenaltyAt(pens, k, p, greedy[p]);
    const double seed = AssignmentSum(k, cells, greedy);
    if (seedPen < FBestPen || (seedPen == FBestPen && seed > FBest)) {
      FBestPen = seedPen;
      FBest = seed;
      FFound = false;
    }
  }
  void Run() { Visit(0, 0, 0.0, 0u); }
  std::span<const std::int32_t> BestPerm() const { return std::span(FBestPerm).first(size_t(FK)); }

 private:
  bool SameColumns(std::int32_t a, std::int32_t b) const {
    return SameCellColumns(FCells, FK, a, b) && (!Pens || SamePenaltyColumns(FPens, FK, a, b));
  }

  // A leaf of that penalty summing to `value` would be taken.
  bool Takes(std::int64_t pen, double value) const {
    if (Pens && pen != FBestPen) return pen < FBestPen;
    return FFound ? value > FBest : value >= FBest;
  }

  // Whether some leaf below this node may be taken.
  bool MayWin(std::int32_t row, std::int64_t partialPen, double partial, std::uint32_t usedColumns) const {
    if constexpr (Pens) {
      if (partialPen > FBestPen) return false;
      const std::int64_t penBound = partialPen + LeastFreePenalties(FPens, FK, row, usedColumns);
      if (penBound != FBestPen) return penBound < FBestPen;
    }
    return ScoreBoundsMayWin(FCells, FK, row, partial, usedColumns, FColumnMargin,
                             [&](double value) { return Takes(FBestPen, value); });
  }

  void Visit(std::int32_t row, std::int64_t partialPen, double partial, std::uint32_t usedColumns) {
    if (row == FK) {
      if (Takes(partialPen, partial)) {
        FBestPen = partialPen;
        FBest = partial;
        FFound = true;
        FBestPerm = FCur;
      }
      return;
    }
    if (FPrune && !MayWin(row, partialPen, partial, usedColumns)) return;
    const double* cells = &FCells[size_t(row * FK)];
    for (std::int32_t col = 0; col < FK; ++col) {
      if (usedColumns & (1u << col)) continue;
      if (FSameBefore[size_t(col)] & ~usedColumns) continue;
      FCur[size_t(row)] = col;
      Visit(row + 1, Pens ? partialPen + PenaltyAt(FPens, FK, row, col) : 0, partial + cells[col],
            usedColumns | (1u << col));
    }
  }

  std::int32_t FK;
  bool FPrune;
  const double* FCells;
  const std::int32_t* FPens;  // null: no penalties
  std::array<std::int32_t, MAX_PERM_SLOTS> FCur{};
  std::array<std::int32_t, MAX_PERM_SLOTS> FBestPerm{};
  std::int64_t FBestPen = 0;
  double FBest = -1;
  bool FFound = true;          // false while the best is the greedy seed not yet met
  double FColumnMargin = -1;   // < 0: no column bound
  std::uint32_t FSameBefore[MAX_PERM_SLOTS] = {};  // lower columns with the same cells and penalties
};

// The best permutation of a dense k x k matrix (with penalties when `pens`
// is given), exact up to MAX_PERM_SLOTS rows, greedy above.
void SearchAssignment(std::int32_t k, const double* cells, const std::int32_t* pens, TIntArr& perm) {
  if (k <= MAX_PERM_SLOTS && pens) {
    TPermutationSearch<true> search(k, cells, pens, !ExhaustiveAssignmentSearch);
    search.Run();
    perm.assign(search.BestPerm().begin(), search.BestPerm().end());
  } else if (k <= MAX_PERM_SLOTS) {
    TPermutationSearch<false> search(k, cells, nullptr, !ExhaustiveAssignmentSearch);
    search.Run();
    perm.assign(search.BestPerm().begin(), search.BestPerm().end());
  } else {
    perm.resize(size_t(k));
    if (pens)
      GreedyAssignment<true>(k, cells, pens, perm.data());
    else
      GreedyAssignment<false>(k, cells, nullptr, perm.data());
  }
}

// Up to this many rows, walking every permutation costs less than pruning.
constexpr std::int32_t EVERY_PERMUTATION_ROWS = 4;

// Both searches of a guarded assignment of a few rows, over every
// permutation in lexicographic order, the cells of each added row by row: the
// first of largest sum, and the first of least penalty and, among those, of
// largest sum. On finite cells these are the pruned searches' results.
class TEveryPermutation {
 public:
  TEveryPermutation(std::int32_t k, const double* cells, const std::int32_t* pens)
      : FK(k), FCells(cells), FPens(pens) {}
  void Run() { Visit(0, 0, 0.0, 0u); }
  std::span<const std::int32_t> PlainPerm() const { return std::span(FPlainPerm).first(size_t(FK)); }
  std::span<const std::int32_t> GuardedPerm() const { return std::span(FGuardedPerm).first(size_t(FK)); }

 private:
  void Visit(std::int32_t row, std::int64_t pen, double sum, std::uint32_t usedColumns) {
    if (row == FK) {
      if (!FAny || sum > FPlainSum) {
        FPlainSum = sum;
        FPlainPerm = FCur;
      }
      if (!FAny || pen < FGuardedPen || (pen == FGuardedPen && sum > FGuardedSum)) {
        FGuardedPen = pen;
        FGuardedSum = sum;
        FGuardedPerm = FCur;
      }
      FAny = true;
      return;
    }
    const double* cells = &FCells[size_t(row * FK)];
    const std::int32_t* pens = &FPens[size_t(row * FK)];
    for (std::int32_t col = 0; col < FK; ++col) {
      if (usedColumns & (1u << col)) continue;
      FCur[size_t(row)] = col;
      Visit(row + 1, pen + pens[col], sum + cells[col], usedColumns | (1u << col));
    }
  }

  std::int32_t FK;
  const double* FCells;
  const std::int32_t* FPens;
  std::array<std::int32_t, MAX_PERM_SLOTS> FCur{}, FPlainPerm{}, FGuardedPerm{};
  bool FAny = false;
  double FPlainSum = 0, FGuardedSum = 0;
  std::int64_t FGuardedPen = 0;
};

// The plain search and the guarded search (TPermutationSearch without and
// with penalties) walked together, on finite cells: one walk of the
// permutations, each search with its own best leaf, seed and bounds. The
// plain search looks at its bounds at every node it has not left, exactly as
// on its own, so it makes the same choices. The guarded search looks at its
// own only where the plain one leaves a branch (below a node where it did not
// look, it simply has not pruned), and at its best penalty bounds each
// remaining row by its cells of least penalty where every such row still has
// a free column at its least penalty. Its seed is the plain greedy
// assignment where that already has the least penalty the rows allow, else
// its own greedy one; on finite cells any leaf seeds it to the same result.
class TPlainAndGuardedSearch {
 public:
  TPlainAndGuardedSearch(std::int32_t k, const double* cells, const std::int32_t* pens, double largest)
      : FK(k), FCells(cells), FPens(pens), FMargin(1e-9 * (1 + k * largest)) {
    for (std::int32_t i = 0; i < k; ++i) FPlainPerm[size_t(i)] = FGuardedPerm[size_t(i)] = i;
    for (std::int32_t col = 0; col < k; ++col)
      for (std::int32_t before = 0; before < col; ++before)
        if (SameCellColumns(cells, k, before, col)) {
          FSameCellsBefore[size_t(col)] |= 1u << before;
          if (SamePenaltyColumns(pens, k, before, col)) FSameBefore[size_t(col)] |= 1u << before;
        }
    for (std::int32_t row = k - 1; row >= 0; --row) {
      const std::int32_t* rowPens = &pens[size_t(row * k)];
      const std::int32_t least = *std::min_element(rowPens, rowPens + k);
      for (std::int32_t col = 0; col < k; ++col) {
        const bool atLeast = rowPens[col] == least;
        if (atLeast) FLeastColumns[size_t(row)] |= 1u << col;
        FLeastCells[size_t(row * k + col)] = atLeast ? cells[row * k + col] : None;
      }
      FLeastToGo[size_t(row)] = least + FLeastToGo[size_t(row + 1)];
    }
    std::int32_t seed[MAX_PERM_SLOTS];
    GreedyAssignment<false>(k, cells, nullptr, seed);
    FPlainBest = AssignmentSum(k, cells, seed);
    if (!(FPlainBest > -1)) FPlainBest = -1, FPlainFound = true;
    FGuardedPen = PenaltyOf(seed);
    if (FGuardedPen != FLeastToGo[0]) {
      GreedyAssignment<true>(k, cells, pens, seed);
      FGuardedPen = PenaltyOf(seed);
    }
    FGuardedBest = AssignmentSum(k, cells, seed);
  }
  void Run() { Visit(0, 0, 0.0, 0u, true, true); }
  std::span<const std::int32_t> PlainPerm() const { return std::span(FPlainPerm).first(size_t(FK)); }
  std::span<const std::int32_t> GuardedPerm() const { return std::span(FGuardedPerm).first(size_t(FK)); }

 private:
  static constexpr double None = -std::numeric_limits<double>::infinity();

  std::int64_t PenaltyOf(const std::int32_t* perm) const {
    std::int64_t pen = 0;
    for (std::int32_t p = 0; p < FK; ++p) pen += FPens[size_t(p * FK + perm[p])];
    return pen;
  }
  bool PlainTakes(double value) const { return FPlainFound ? value > FPlainBest : value >= FPlainBest; }
  bool GuardedTakes(std::int64_t pen, double value) const {
    if (pen != FGuardedPen) return pen < FGuardedPen;
    return FGuardedFound ? value > FGuardedBest : value >= FGuardedBest;
  }

  bool PlainMayWin(std::int32_t row, double partial, std::uint32_t usedColumns) const {
    return ScoreBoundsMayWin(FCells, FK, row, partial, usedColumns, FMargin,
                             [&](double value) { return PlainTakes(value); });
  }
  bool GuardedMayWin(std::int32_t row, std::int64_t partialPen, double partial, std::uint32_t usedColumns) const {
    if (partialPen > FGuardedPen) return false;
    const auto takes = [&](double value) { return GuardedTakes(FGuardedPen, value); };
    bool leastFree = true;
    for (std::int32_t r = row; r < FK && leastFree; ++r) leastFree = (FLeastColumns[size_t(r)] & ~usedColumns) != 0;
    if (leastFree) {
      const std::int64_t penBound = partialPen + FLeastToGo[size_t(row)];
      if (penBound != FGuardedPen) return penBound < FGuardedPen;
      return ScoreBoundsMayWin(FLeastCells.data(), FK, row, partial, usedColumns, FMargin, takes);
    }
    const std::int64_t penBound = partialPen + LeastFreePenalties(FPens, FK, row, usedColumns);
    if (penBound != FGuardedPen) return penBound < FGuardedPen;
    return ScoreBoundsMayWin(FCells, FK, row, partial, usedColumns, FMargin, takes);
  }

  // `plain` and `guarded`: whether each search may still take a leaf below.
  void Visit(std::int32_t row, std::int64_t partialPen, double partial, std::uint32_t usedColumns, bool plain,
             bool guarded) {
    if (row == FK) {
      if (plain && PlainTakes(partial)) {
        FPlainBest = partial;
        FPlainFound = true;
        FPlainPerm = FCur;
      }
      if (guarded && GuardedTakes(partialPen, partial)) {
        FGuardedPen = partialPen;
        FGuardedBest = partial;
        FGuardedFound = true;
        FGuardedPerm = FCur;
      }
      return;
    }
    plain = plain && PlainMayWin(row, partial, usedColumns);
    guarded = guarded && (plain || GuardedMayWin(row, partialPen, partial, usedColumns));
    if (!plain && !guarded) return;
    const double* cells = &FCells[size_t(row * FK)];
    const std::int32_t* pens = &FPens[size_t(row * FK)];
    for (std::int32_t col = 0; col < FK; ++col) {
      if (usedColumns & (1u << col)) continue;
      // Of columns alike to a search, only the lowest free one gives it leaves it may take.
      const bool plainHere = plain && !(FSameCellsBefore[size_t(col)] & ~usedColumns);
      const bool guardedHere = guarded && !(FSameBefore[size_t(col)] & ~usedColumns);
      if (!plainHere && !guardedHere) continue;
      FCur[size_t(row)] = col;
      Visit(row + 1, partialPen + pens[col], partial + cells[col], usedColumns | (1u << col), plainHere,
            guardedHere);
    }
  }

  std::int32_t FK;
  const double* FCells;
  const std::int32_t* FPens;
  double FMargin;  // above any rounding difference of a k-term sum
  std::array<std::int32_t, MAX_PERM_SLOTS> FCur{}, FPlainPerm{}, FGuardedPerm{};
  double FPlainBest = -1;
  bool FPlainFound = false;  // false while FPlainBest is the seed not yet met
  std::int64_t FGuardedPen = 0;
  double FGuardedBest = 0;
  bool FGuardedFound = false;
  std::uint32_t FSameCellsBefore[MAX_PERM_SLOTS] = {};  // lower columns with the same cells
  std::uint32_t FSameBefore[MAX_PERM_SLOTS] = {};       // ... and the same penalties
  std::uint32_t FLeastColumns[MAX_PERM_SLOTS] = {};     // the columns of each row's least penalty
  std::int64_t FLeastToGo[MAX_PERM_SLOTS + 1] = {};     // the rows' least penalties from each row on
  std::array<double, MAX_PERM_SLOTS * MAX_PERM_SLOTS> FLeastCells;  // the cells there, else None
};

}  // namespace

void BestAssignment(std::int32_t k, const TDblMatrix& m, TIntArr& perm, double& sum) {
  std::vector<double> cells(size_t(std::max(k, std::int32_t(0))) * size_t(std::max(k, std::int32_t(0))));
  for (std::int32_t row = 0; row < k; ++row)
    for (std::int32_t col = 0; col < k; ++col) cells[size_t(row * k + col)] = MatrixAt(m, row, col);
  BestAssignmentOfCells(k, cells, perm, sum);
}

void BestAssignmentOfCells(std::int32_t k, std::span<const double> cells, TIntArr& perm, double& sum) {
  perm.clear();
  sum = 0;
  if (k <= 0) return;
  SearchAssignment(k, cells.data(), nullptr, perm);
  sum = AssignmentSum(k, cells.data(), perm.data());
}

void GuardedAssignmentOfCells(std::int32_t k, std::span<const double> cells, const TIntArr& penalties,
                              TIntArr& perm, double& sum) {
  double largest = 0;
  bool finite = k >= 1 && k <= MAX_PERM_SLOTS && !ExhaustiveAssignmentSearch;
  for (std::int32_t i = 0; i < k * k && finite; ++i) {
    largest = std::max(largest, std::abs(cells[size_t(i)]));
    finite = std::isfinite(cells[size_t(i)]);
  }
  if (finite) {
    // On finite cells, both searches in one walk (for a few rows, over every
    // permutation): the permutations the two searches below give.
    const size_t count = size_t(k) * size_t(k);
    TIntArr padded;
    const std::int32_t* pens = penalties.data();
    if (penalties.size() < count) {
      padded.assign(count, 0);
      std::copy(penalties.begin(), penalties.end(), padded.begin());
      pens = padded.data();
    }
    const auto run = [&](auto&& search) {
      search.Run();
      perm.assign(search.PlainPerm().begin(), search.PlainPerm().end());
      sum = AssignmentSum(k, cells.data(), perm.data());
      if (PenaltyOfAssignment(k, penalties, perm) != 0)
        perm.assign(search.GuardedPerm().begin(), search.GuardedPerm().end());
    };
    if (k <= EVERY_PERMUTATION_ROWS)
      run(TEveryPermutation(k, cells.data(), pens));
    else
      run(TPlainAndGuardedSearch(k, cells.data(), pens, largest));
    return;
  }
  BestAssignmentOfCells(k, cells, perm, sum);
  if (PenaltyOfAssignment(k, penalties, perm) == 0) return;
  largest = 0;
  for (std::int32_t i = 0; i < k * k; ++i) largest = std::max(largest, std::abs(cells[size_t(i)]));
  if (!std::isfinite(largest)) return;
  // The least penalty, then the largest sum of the same cells the unguarded
  // search adds: permutations of equal penalty rank exactly as they do there.
  const size_t count = size_t(k) * size_t(k);
  if (penalties.size() >= count) return SearchAssignment(k, cells.data(), penalties.data(), perm);
  TIntArr pens(count, 0);
  std::copy(penalties.begin(), penalties.end(), pens.begin());
  SearchAssignment(k, cells.data(), pens.data(), perm);
}

std::int32_t PenaltyOfAssignment(std::int32_t k, const TIntArr& penalties, const TIntArr& perm) {
  std::int32_t total = 0;
  for (std::int32_t p = 0; p < k && size_t(p) < perm.size(); ++p) {
    const size_t at = size_t(p) * size_t(k) + size_t(perm[size_t(p)]);
    if (at < penalties.size()) total += penalties[at];
  }
  return total;
}

