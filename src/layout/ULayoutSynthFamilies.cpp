/*
 * Builds the synthesiser's candidate layouts. Each layout is a list of rectangles in fractions of
 * the spread, placed inside the margin, and sw and sh (the spread in cm) serve only to judge
 * aspects. "mixcol", "band" and "mixq" sweep region sizes in 1% steps and pass every try to a
 * TFamilySearch, which drops wrong counts and fold cuts and at the end emits its best few. "grid"
 * and "heroedge" push their layouts straight away. Every layout reaches the work list through
 * PushWork, so an invalid or cramped one is dropped without notice, and ranking happens later on
 * the whole list.
 */
#include "layout/ULayoutSynthFamilies.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Rounding.h"

namespace LayoutSynth {

namespace {

// A layout must have exactly this many rectangles to be considered.
std::int32_t CountOf(const TSetSignature& sig) { return sig.H + sig.V + sig.Q; }

// The exact/nearest bookkeeping shared by "mixcol", "band" and "mixq": keeps
// the layouts that match the target's orientations exactly and, apart, those
// at the least signature distance seen so far.
class TFamilySearch {
 public:
  TFamilySearch(const TSetSignature& target, double sw, double sh)
      : FTarget(target), FSW(sw), FSH(sh) {}

  // Layouts that put a frame at the fold are left out, so the search finds
  // the best of those that print whole.
  void Consider(const TRectFArr& layout) {
    if (std::int32_t(layout.size()) != CountOf(FTarget)) return;
    if (std::any_of(layout.begin(), layout.end(), AtFold)) return;
    // Distance is taken on the orientations the rectangles really get in cm, so a sweep step that
    // tips a cell across an orientation boundary changes d.
    const std::int32_t d = SignatureDistance(FTarget, SigOfRects(layout, FSW, FSH));
    // An exact layout also lands in FNearest below, since 0 is the least distance possible;
    // FNearest is read only when FExact stays empty.
    if (d == 0) AddGeo(FExact, layout);
    // A new least distance discards the earlier set, so FNearest only ever holds layouts at
    // FDistMin.
    if (d < FDistMin) {
      FDistMin = d;
      FNearest.clear();
      AddGeo(FNearest, layout);
    } else if (d == FDistMin) {
      AddGeo(FNearest, layout);
    }
  }

  void Emit(TWorkArr& work, const QString& family, std::int32_t maxEmit, std::int32_t varBase) const {
    // Exact matches may fill maxEmit places; without any, only the single best nearest layout goes
    // out, so an inexact family adds one candidate at most. With nothing considered, both lists
    // are empty and nothing is pushed.
    if (!FExact.empty())
      EmitTopByQuality(work, FExact, FTarget, FSW, FSH, family, maxEmit, varBase);
    else
      EmitTopByQuality(work, FNearest, FTarget, FSW, FSH, family, 1, varBase);
  }

 private:
  TSetSignature FTarget;
  double FSW, FSH;
  TRectFList FExact, FNearest;
  // Starts at the largest int so the first layout considered always becomes the nearest.
  std::int32_t FDistMin = std::numeric_limits<std::int32_t>::max();
};

// Count of cells of a kind letter in the target.
std::int32_t KindCount(const TSetSignature& target, char kind) {
  // Any letter other than 'H' or 'V' reads the Q count, which is how region kind 'Q' is served.
  switch (kind) {
    case 'H': return target.H;
    case 'V': return target.V;
    default: return target.Q;
  }
}

}  // namespace

// Only Rects, Family and Variant are set here; the measures stay at their defaults for the ranking
// to fill. The gap test allows SynthGeomTol of slack below MinNeighbourGap, and a layout with no
// facing pairs has gap 1 and passes.
void PushWork(TWorkArr& work, const TRectFArr& layout, const QString& family, std::int32_t variant) {
  if (layout.empty() || !RectsValid(layout)) return;
  if (MinNeighbourGapOf(layout) < MinNeighbourGap - SynthGeomTol) return;
  TWork item;
  item.Rects = layout;
  item.Family = family;
  item.Variant = variant;
  work.push_back(std::move(item));
}

void AddGeo(TRectFList& list, const TRectFArr& layout) {
  if (!layout.empty()) list.push_back(layout);
}

void EmitTopByQuality(TWorkArr& work, const TRectFList& list, const TSetSignature& target,
                      double sw, double sh, const QString& family, std::int32_t maxEmit,
                      std::int32_t varBase) {
  // Quality and distance are computed once per layout; each round then picks the best untaken one
  // by a linear scan, so the cost is maxEmit times n.
  const std::size_t n = list.size();
  std::vector<double> quality(n);
  std::vector<std::int32_t> distance(n);
  std::vector<bool> taken(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    quality[i] = VisualQualityScore(list[i], sw, sh);
    distance[i] = SignatureDistance(target, SigOfRects(list[i], sw, sh));
  }
  for (std::int32_t r = 0; r < maxEmit; ++r) {
    std::int32_t best = -1;
    std::int32_t bestDist = std::numeric_limits<std::int32_t>::max();
    double bestQ = -1;
    for (std::size_t i = 0; i < n; ++i) {
      if (taken[i]) continue;
      // Least distance first; among equals a later layout must be clearly better.
      if (best < 0 || distance[i] < bestDist ||
          (distance[i] == bestDist && quality[i] > bestQ + 1e-9)) {
        best = std::int32_t(i);
        bestDist = distance[i];
        bestQ = quality[i];
      }
    }
    // A list shorter than maxEmit ends the emission early.
    if (best < 0) return;
    taken[best] = true;
    // The variant follows the round, so a layout PushWork rejects still uses its round and number
    // and is not replaced by the next best.
    PushWork(work, list[best], family, varBase + r);
  }
}

void BestSquareFactors(std::int32_t q, const TRectF& region, double sw, double sh,
                       std::int32_t& rows, std::int32_t& columns) {
  rows = 1;
  columns = q;
  double bestScore = 1e9;
  // Each divisor pair is scored by |ln| of the cell aspect in cm, gaps ignored, so 0 is square.
  // Example: q 6 in a 0.9 by 0.9 region of a 60 by 30 cm spread gives aspects 0.33 (1x6), 1.33
  // (2x3), 3 (3x2) and 12 (6x1), so 2 rows by 3 columns.
  for (std::int32_t rr = 1; rr <= q; ++rr) {
    if (q % rr != 0) continue;
    const std::int32_t cc = q / rr;
    const double cellAspect = (region.w / cc * sw) / (region.h / rr * sh);
    const double score = std::abs(std::log(cellAspect));
    if (score < bestScore - 1e-9) {  // the smaller row count wins ties
      bestScore = score;
      rows = rr;
      columns = cc;
    }
  }
}

void RegionGrid(TRectFArr& layout, const TRectF& region, char kind, std::int32_t count,
                double sw, double sh, const TLayoutSynthConfig& config) {
  std::int32_t rows = 1, columns = count;
  // 'V' cells share one row and 'H' cells stack in one column; PageGridInto then splits the
  // columns at the fold when the region crosses it.
  if (kind == 'H') {
    rows = count;
    columns = 1;
  } else if (kind != 'V') {
    BestSquareFactors(count, region, sw, sh, rows, columns);
  }
  PageGridInto(layout, region, rows, columns, config.GapH, config.GapV);
}

TDblArr RegionWidthSet(char kind, std::int32_t count, double usableH, double usable, double sw,
                       double sh) {
  TDblArr widths;
  if (kind == 'Q') {
    // Only exact factorisations of count are offered, and widths outside 0.04..usable are dropped.
    // Example: count 4 as 2 x 2 at height 0.95 on a 60 by 30 cm spread gives 1 * 0.95 * 30 / 60 =
    // 0.475.
    for (std::int32_t rr = 1; rr <= count; ++rr) {
      if (count % rr != 0) continue;
      const std::int32_t cc = count / rr;
      // Width at which an rr x cc grid of height usableH has square cells.
      const double wq = (double(cc) / rr) * usableH * sh / sw;
      if (wq > 0.04 && wq < usable) widths.push_back(wq);
    }
  } else {
    // Other kinds get 85 widths, 6% to 90% of the usable width in 1% steps.
    for (std::int32_t i = 6; i <= 90; ++i) widths.push_back(i * 0.01 * usable);
  }
  return widths;
}

void FamMixedColumnsRows(TWorkArr& work, std::int32_t h, std::int32_t v, double sw, double sh,
                         const TLayoutSynthConfig& config) {
  // The search target is {h, v, 0}, so each layout holds h + v cells and no squares.
  if (h <= 0 || v <= 0) return;
  const double m = config.Margin;
  const double usable = 1 - 2 * m;
  // A margin that leaves 10% of the spread or less is refused.
  if (usable <= 0.1) return;
  const TSetSignature target{h, v, 0};
  // Pass 0 puts the region of v side-by-side cells at the left and the h stacked cells at the
  // right; pass 1 mirrors it. Each pass has its own search and emits up to 2 layouts, as variants
  // 0 and 1 or 2 and 3.
  for (std::int32_t pass = 0; pass <= 1; ++pass) {
    TFamilySearch search(target, sw, sh);
    // vw sweeps 8% to 92% of the usable width; a region 0.02 wide or less skips the step.
    for (std::int32_t i = 8; i <= 92; ++i) {
      const double vw = i * 0.01 * usable;
      TRectF portrait, landscape;
      if (pass == 0) {
        portrait = MakeRect(m, m, vw, usable);
        landscape = MakeRect(m + vw + config.GapH, m, usable - vw - config.GapH, usable);
      } else {
        landscape = MakeRect(m, m, usable - vw - config.GapH, usable);
        // Starting at m + usable - vw puts the right edge on the right margin.
        portrait = MakeRect(m + usable - vw, m, vw, usable);
      }
      if (!(portrait.w > 0.02 && landscape.w > 0.02)) continue;
      TRectFArr layout;
      PageGridInto(layout, portrait, 1, v, config.GapH, config.GapV);
      PageGridInto(layout, landscape, h, 1, config.GapH, config.GapV);
      search.Consider(layout);
    }
    search.Emit(work, QStringLiteral("mixcol"), 2, 2 * pass);
  }
}

void FamBand(TWorkArr& work, std::int32_t h, std::int32_t v, double sw, double sh,
             const TLayoutSynthConfig& config) {
  if (h <= 0 || v <= 0) return;
  const double m = config.Margin;
  const double usable = 1 - 2 * m;
  if (usable <= 0.1) return;
  // One search covers all four arrangements (which kind forms the band, band above or below), so
  // at most 3 layouts come out for the lot. Band and rest are each one row of side-by-side cells.
  TFamilySearch search(TSetSignature{h, v, 0}, sw, sh);
  for (std::int32_t bandIsH = 0; bandIsH <= 1; ++bandIsH) {
    const std::int32_t bandN = bandIsH == 0 ? v : h;
    const std::int32_t restN = bandIsH == 0 ? h : v;
    for (std::int32_t bandTop = 0; bandTop <= 1; ++bandTop) {
      for (std::int32_t i = 8; i <= 60; ++i) {
        // The band height steps from 0.08 to 0.60 of the spread's height, not of the usable
        // height; a remainder of 0.08 or less is skipped.
        const double bh = i * 0.01;
        const double restH = usable - bh - config.GapV;
        if (restH <= 0.08) continue;
        TRectF band, rest;
        if (bandTop == 0) {
          band = MakeRect(m, m, usable, bh);
          rest = MakeRect(m, m + bh + config.GapV, usable, restH);
        } else {
          rest = MakeRect(m, m, usable, restH);
          band = MakeRect(m, m + restH + config.GapV, usable, bh);
        }
        TRectFArr layout;
        PageGridInto(layout, band, 1, bandN, config.GapH, config.GapV);
        PageGridInto(layout, rest, 1, restN, config.GapH, config.GapV);
        search.Consider(layout);
      }
    }
  }
  search.Emit(work, QStringLiteral("band"), 3, 0);
}

void FamMixedQ(TWorkArr& work, const TSetSignature& target, double sw, double sh,
               const TLayoutSynthConfig& config) {
  // Needs squares plus at least one other kind; a margin that leaves 15% or less is refused.
  if (target.Q <= 0 || target.H + target.V <= 0) return;
  const double m = config.Margin;
  const double usable = 1 - 2 * m;
  if (usable <= 0.15) return;
  TFamilySearch search(target, sw, sh);

  // Mode A: a landscape band over or under a centred block of squares.
  if (target.V == 0 && target.H >= 1) {
    // Mode A runs only without portraits. The H cells share one row across the usable width at 12%
    // to 60% of its height, and the square block, centred horizontally, takes each width
    // RegionWidthSet offers for the height left.
    for (std::int32_t top = 0; top <= 1; ++top) {
      for (std::int32_t ia = 12; ia <= 60; ++ia) {
        const double hh = ia * 0.01 * usable;
        const double restH = usable - hh - config.GapV;
        if (hh < 0.06 || restH < 0.06) continue;
        for (double qw : RegionWidthSet('Q', target.Q, restH, usable, sw, sh)) {
          if (qw > usable + 0.001) continue;
          TRectFArr layout;
          if (top == 0) {
            PageGridInto(layout, MakeRect(m, m, usable, hh), 1, target.H, config.GapH, config.GapV);
            RegionGrid(layout, MakeRect(m + (usable - qw) / 2, m + hh + config.GapV, qw, restH),
                       'Q', target.Q, sw, sh, config);
          } else {
            RegionGrid(layout, MakeRect(m + (usable - qw) / 2, m, qw, restH), 'Q', target.Q, sw,
                       sh, config);
            PageGridInto(layout, MakeRect(m, m + restH + config.GapV, usable, hh), 1, target.H,
                     config.GapH, config.GapV);
          }
          search.Consider(layout);
        }
      }
    }
  }

  // Mode B: two or three full-height regions side by side, flush or centred.
  static const char* const regionOrders[] = {"VQH", "HQV", "QVH", "VHQ", "HVQ", "QHV"};
  // Kinds absent from the target are dropped, so with one kind missing several orders shrink to
  // the same pair; an order with fewer than two kinds present is skipped.
  for (const char* order : regionOrders) {
    std::vector<char> kinds;
    for (const char* k = order; *k; ++k)
      if (KindCount(target, *k) > 0) kinds.push_back(*k);
    if (kinds.size() < 2) continue;
    std::vector<TDblArr> widthSets;
    for (char k : kinds)
      widthSets.push_back(RegionWidthSet(k, KindCount(target, k), usable, usable, sw, sh));
    const bool three = kinds.size() == 3;

    // Mode 0 starts at the left margin and, with two regions, stretches the second to fill the
    // row; mode 1 keeps the listed widths and centres the row. With three regions the third always
    // takes what is left, so the row spans the whole usable width in both modes.
    for (std::int32_t mode = 0; mode <= 1; ++mode) {
      for (double w1 : widthSets[0]) {
        for (double w2Listed : widthSets[1]) {
          double w2 = w2Listed;
          double w3 = 0;
          if (three)
            w3 = usable - w1 - w2 - 2 * config.GapH;
          else if (mode == 0)
            w2 = usable - w1 - config.GapH;  // the second region fills the rest
          // Regions under 0.05 wide, or a row wider than usable, skip the pair.
          if (w1 < 0.05 || w2 < 0.05 || (three && w3 < 0.05)) continue;
          double used = w1 + w2 + config.GapH;
          if (three) used = used + w3 + config.GapH;
          if (used > usable + 0.001) continue;

          const double widths[3] = {w1, w2, w3};
          double x = mode == 0 ? m : m + (usable - used) / 2;
          TRectFArr layout;
          // Each region runs the full usable height and is filled by its kind's grid; x advances
          // by the width plus GapH.
          for (std::size_t r = 0; r < kinds.size(); ++r) {
            RegionGrid(layout, MakeRect(x, m, widths[r], usable), kinds[r],
                       KindCount(target, kinds[r]), sw, sh, config);
            x = x + widths[r] + config.GapH;
          }
          search.Consider(layout);
        }
      }
    }
  }
  // Up to 4 layouts, drawn from modes A and B together.
  search.Emit(work, QStringLiteral("mixq"), 4, 0);
}

void FamGrid(TWorkArr& work, const TSetSignature& target, double sw, double sh,
             const TLayoutSynthConfig& config) {
  const std::int32_t n = CountOf(target);
  if (n < 1) return;
  const double m = config.Margin;
  const double usable = 1 - 2 * m;
  if (usable <= 0.1) return;
  // Cell aspect aimed at by the fitted grids.
  double aim = 1.9;
  // The aim follows the largest kind: square when Q is at least H and V, else 0.55 when V is at
  // least H, else the landscape 1.9.
  if (target.Q >= target.H && target.Q >= target.V)
    aim = 1;
  else if (target.V >= target.H)
    aim = 0.55;

  // Two variant numbers are used per divisor even when a grid is dropped, so for the k-th divisor
  // 2k is the full grid and 2k + 1 the fitted one.
  std::int32_t variant = 0;
  for (std::int32_t r = 1; r <= n; ++r) {
    if (n % r != 0) continue;
    const std::int32_t c = n / r;

    TRectFArr full;
    PageGridInto(full, MakeRect(m, m, usable, usable), r, c, config.GapH, config.GapV);
    // The count check drops a grid whose cells came out too small for GridInto to place.
    if (std::int32_t(full.size()) == n) PushWork(work, full, QStringLiteral("grid"), variant);
    ++variant;

    const double cellsRatio = double(c) / r;
    double regH = usable;
    // Width that gives the aimed cm aspect with r rows and c columns at full height, gaps ignored;
    // when too wide it is clamped and the height shrunk. Example: n 4 all landscape, r = c = 2,
    // usable 0.95, 60 by 30 cm: 1 * 0.95 * 1.9 * 0.5 = 0.9025, centred 0.02375 inside the margin.
    double regW = cellsRatio * regH * aim * sh / sw;
    if (regW > usable) {
      regW = usable;
      regH = regW / (cellsRatio * aim * sh / sw);
    }
    if (!(regW <= 0.05 || regH <= 0.05 || regH > usable + 0.001)) {
      TRectFArr fitted;
      PageGridInto(fitted, MakeRect(m + (usable - regW) / 2, m + (usable - regH) / 2, regW, regH), r,
               c, config.GapH, config.GapV);
      if (std::int32_t(fitted.size()) == n)
        PushWork(work, fitted, QStringLiteral("grid"), variant);
    }
    ++variant;
  }
}

void FamHeroEdge(TWorkArr& work, const TSetSignature& target, double sw, double sh,
                 const TLayoutSynthConfig& config) {
  const std::int32_t n = CountOf(target);
  if (n < 2) return;
  const double m = config.Margin;
  const double usable = 1 - 2 * m;
  const std::int32_t rest = n - 1;
  // The other n - 1 cells form rr x cc, rr being the rounded square root stepped down to a
  // divisor. Example: 6 gives 2 x 3; 5 gives round(2.24) = 2, no divisor, so 1 x 5.
  std::int32_t rr = std::max(1, RoundToInt(std::sqrt(double(rest))));
  while (rr > 1 && rest % rr != 0) --rr;
  const std::int32_t cc = rest / rr;

  // Edges 0..3 are top, bottom, left and right; for left and right the rest grid is transposed.
  // The variant is the edge number.
  for (std::int32_t edge = 0; edge <= 3; ++edge) {
    for (std::int32_t i = 0; i <= 12; ++i) {
      // The hero takes 30% to 66% of the usable extent in 3% steps.
      const double hf = 0.3 + 0.03 * i;
      const double heroExtent = hf * usable;
      TRectF hero, restRegion;
      std::int32_t restRows = rr, restColumns = cc;
      switch (edge) {
        case 0:  // top
          hero = MakeRect(m, m, usable, heroExtent);
          restRegion = MakeRect(m, m + heroExtent + config.GapV, usable,
                                usable - heroExtent - config.GapV);
          break;
        case 1:  // bottom
          restRegion = MakeRect(m, m, usable, usable - heroExtent - config.GapV);
          hero = MakeRect(m, m + usable - heroExtent, usable, heroExtent);
          break;
        case 2:  // left
          hero = MakeRect(m, m, heroExtent, usable);
          restRegion = MakeRect(m + heroExtent + config.GapH, m, usable - heroExtent - config.GapH,
                                usable);
          restRows = cc;
          restColumns = rr;
          break;
        default:  // right
          restRegion = MakeRect(m, m, usable - heroExtent - config.GapH, usable);
          hero = MakeRect(m + usable - heroExtent, m, heroExtent, usable);
          restRows = cc;
          restColumns = rr;
          break;
      }
      TRectFArr layout{hero};
      PageGridInto(layout, restRegion, restRows, restColumns, config.GapH, config.GapV);
      if (std::int32_t(layout.size()) != n) continue;
      // A short rest grid, from cells too small to place, moves on to a larger hero; the first
      // full one is pushed and ends the edge even if PushWork drops it.
      PushWork(work, layout, QStringLiteral("heroedge"), edge);
      break;  // the first complete layout ends this edge's tries
    }
  }
}

}  // namespace LayoutSynth
