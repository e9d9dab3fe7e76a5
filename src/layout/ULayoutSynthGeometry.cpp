/*
 * Builds and measures rectangle layouts in fractions of the spread, with the fold at 0.5 and sw,
 * sh (the spread in cm) turning a rectangle into a real aspect. GridInto and PageGridInto lay
 * equal cells into a region, the latter keeping columns out of the fold clearance. RectsValid,
 * MinNeighbourGapOf and AtFold are pass/fail tests. VisualQualityScore blends aspect, area
 * balance, occupancy, mirror symmetry and guide count into one 0..1 score, and
 * StructuralDegeneracy names the first reason a layout counts as degenerate. HeroIndex's single
 * dominant slot is shared by aspect scoring and degeneracy.
 */
#include "layout/ULayoutSynthGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/Rounding.h"

namespace LayoutSynth {

namespace {

constexpr double DominantAreaFactor = 2.2;  // area above this x median dominates

double Right(const TRectF& r) { return r.x + r.w; }
double Bottom(const TRectF& r) { return r.y + r.h; }

TDblArr AreasOf(const TRectFArr& layout) {
  TDblArr areas;
  areas.reserve(layout.size());
  for (const TRectF& r : layout) areas.push_back(r.w * r.h);
  return areas;
}

// Largest over smallest of the areas, skipping index `skip`; false when the
// smallest is not positive.
bool AreaRatio(const TDblArr& areas, std::int32_t skip, double& ratio) {
  // With every index skipped, largest stays 0 and smallest 1e9, so the ratio is 0 and true is
  // returned.
  double largest = 0;
  double smallest = 1e9;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (std::int32_t(i) == skip) continue;
    largest = std::max(largest, areas[i]);
    smallest = std::min(smallest, areas[i]);
  }
  if (smallest <= 0) return false;
  ratio = largest / smallest;
  return true;
}

}  // namespace

void GridInto(TRectFArr& layout, const TRectF& region, std::int32_t rows, std::int32_t columns,
              double gapH, double gapV) {
  if (rows < 1 || columns < 1) return;
  // Cells are equal and gaps sit only between them, so the grid fills the region exactly. Example:
  // width 0.9, 3 columns, gapH 0.012 gives cells (0.9 - 0.024) / 3 = 0.292.
  const double cw = (region.w - (columns - 1) * gapH) / columns;
  const double ch = (region.h - (rows - 1) * gapV) / rows;
  // Nothing is appended for cells of 0.0005 or less, or for rows or columns under 1; callers find
  // this by counting cells.
  if (cw <= 0.0005 || ch <= 0.0005) return;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      layout.push_back(MakeRect(region.x + j * (cw + gapH), region.y + i * (ch + gapV), cw, ch));
}

void PageGridInto(TRectFArr& layout, const TRectF& region, std::int32_t rows, std::int32_t columns,
                  double gapH, double gapV) {
  constexpr double fold = 0.5;
  const double leftPageEnd = fold - FOLD_CLEAR, rightPageStart = fold + FOLD_CLEAR;
  double left = region.x, right = Right(region);
  // A region wholly on one page is gridded as it is.
  if (right <= leftPageEnd + 1e-9 || left >= rightPageStart - 1e-9 || columns < 1)
    return GridInto(layout, region, rows, columns, gapH, gapV);
  // A left edge inside the fold clearance moves to the right page's start, and a right edge to the
  // left page's end; a region wholly inside the clearance so gets negative width and yields no
  // cells.
  if (left > leftPageEnd - 1e-9) left = rightPageStart;
  if (right < rightPageStart + 1e-9) right = leftPageEnd;
  // After the trim, a region now on one page is gridded there.
  if (left >= leftPageEnd || right <= rightPageStart)
    return GridInto(layout, MakeRect(left, region.y, right - left, region.h), rows, columns, gapH, gapV);
  // A single column is left whole across the fold.
  if (columns == 1) return GridInto(layout, region, rows, columns, gapH, gapV);
  const double onLeft = leftPageEnd - left, onRight = right - rightPageStart;
  // Columns are shared in proportion to the width on each page, with a 2 * FOLD_CLEAR gap at the
  // fold in place of gapH. Example: equal widths and 3 columns give lround(1.5) = 2 left and 1
  // right; a side given 0 columns gets no cells, the other all of them.
  const auto leftColumns = std::int32_t(std::lround(columns * onLeft / (onLeft + onRight)));
  GridInto(layout, MakeRect(left, region.y, onLeft, region.h), rows, leftColumns, gapH, gapV);
  GridInto(layout, MakeRect(rightPageStart, region.y, onRight, region.h), rows, columns - leftColumns, gapH, gapV);
}

TSetSignature SigOfRects(const TRectFArr& layout, double sw, double sh) {
  TDblArr ratios;
  ratios.reserve(layout.size());
  // Aspects are in cm, so the same fractions read differently on spreads of other shapes.
  for (const TRectF& r : layout) ratios.push_back(SlotAspectRatio(r.w, r.h, sw, sh));
  return SignatureOfRatios(ratios);
}

bool RectsValid(const TRectFArr& layout) {
  if (layout.empty()) return false;
  // Every edge must stay MinExternalMargin from the border, give or take SynthGeomTol.
  const double lowBound = MinExternalMargin - SynthGeomTol;
  const double highBound = 1 - MinExternalMargin + SynthGeomTol;
  for (const TRectF& r : layout) {
    if (!(r.w > 0.0005 && r.h > 0.0005)) return false;
    if (!(r.x >= lowBound && r.y >= lowBound)) return false;
    if (!(Right(r) <= highBound && Bottom(r) <= highBound)) return false;
  }
  for (std::size_t i = 0; i < layout.size(); ++i) {
    for (std::size_t j = i + 1; j < layout.size(); ++j) {
      const TRectF& a = layout[i];
      const TRectF& b = layout[j];
      const double ox = std::min(Right(a), Right(b)) - std::max(a.x, b.x);
      const double oy = std::min(Bottom(a), Bottom(b)) - std::max(a.y, b.y);
      // Pairs that overlap by an area of 0.0005 or less are tolerated.
      if (ox > 0 && oy > 0 && ox * oy > 0.0005) return false;
    }
  }
  return true;
}

double MinNeighbourGapOf(const TRectFArr& layout) {
  double result = 1;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    for (std::size_t j = 0; j < layout.size(); ++j) {
      if (i == j) continue;
      const TRectF& a = layout[i];
      const TRectF& b = layout[j];
      // Over ordered pairs: where two rects share more than 0.01 of height, b.x - right(a) is a
      // horizontal gap, and likewise vertically. Values below -0.001 mean b lies on the other side
      // and are ignored. The result stays 1 when no pair faces another, such as a single rect.
      if (std::min(Bottom(a), Bottom(b)) - std::max(a.y, b.y) > 0.01) {
        const double g = b.x - Right(a);
        if (g >= -0.001 && g < result) result = g;
      }
      if (std::min(Right(a), Right(b)) - std::max(a.x, b.x) > 0.01) {
        const double g = b.y - Bottom(a);
        if (g >= -0.001 && g < result) result = g;
      }
    }
  }
  return result;
}

double Occupancy(const TRectFArr& layout) {
  if (layout.empty()) return 0;
  double covered = 0;
  double left = layout[0].x, top = layout[0].y;
  double right = Right(layout[0]), bottom = Bottom(layout[0]);
  for (const TRectF& r : layout) {
    covered += r.w * r.h;
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, Right(r));
    bottom = std::max(bottom, Bottom(r));
  }
  // The bounding box of the slots, not the usable area, is the reference. Example: two 0.4 by 0.9
  // slots at x 0.05 and 0.55 give 0.72 / 0.81 = 0.889.
  const double box = (right - left) * (bottom - top);
  if (box <= 0) return 0;
  return covered / box;
}

bool IsSymH(const TRectFArr& layout) {
  // Each rect needs a partner mirrored about x = 0.5 within 0.012 on x, y, w and h; a rect centred
  // on the fold is its own partner, and an empty layout counts as symmetric.
  for (const TRectF& a : layout) {
    const bool mirrored = std::any_of(layout.begin(), layout.end(), [&a](const TRectF& b) {
      return std::abs(b.x - (1 - Right(a))) < 0.012 && std::abs(b.y - a.y) < 0.012 &&
             std::abs(b.w - a.w) < 0.012 && std::abs(b.h - a.h) < 0.012;
    });
    if (!mirrored) return false;
  }
  return true;
}

void AddUniqDbl(TDblArr& values, double v) {
  for (double present : values)
    if (std::abs(present - v) < 0.006) return;
  values.push_back(v);
}

std::int32_t GuideCount(const TRectFArr& layout) {
  TDblArr vertical, horizontal;
  for (const TRectF& r : layout) {
    AddUniqDbl(vertical, r.x);
    AddUniqDbl(vertical, Right(r));
    AddUniqDbl(horizontal, r.y);
    AddUniqDbl(horizontal, Bottom(r));
  }
  // Example: a 2 x 2 grid has 4 distinct x edges and 4 y edges, 8 guides.
  return std::int32_t(vertical.size() + horizontal.size());
}

void SortDblAsc(TDblArr& values) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double v = values[i];
    std::size_t j = i;
    while (j > 0 && values[j - 1] > v) {
      values[j] = values[j - 1];
      --j;
    }
    values[j] = v;
  }
}

double MedianOf(const TDblArr& values) {
  if (values.empty()) return 0;
  TDblArr sorted = values;
  SortDblAsc(sorted);
  const std::size_t n = sorted.size();
  // Empty gives 0; an even count takes the mean of the middle two.
  if (n % 2 == 1) return sorted[n / 2];
  return (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

void PreferredBand(TOrientation orientation, double& lo, double& hi) {
  switch (orientation) {
    case goLandscape: lo = 1.5; hi = 2.3; return;
    case goPortrait: lo = 0.37; hi = 0.75; return;
    case goSquare: break;
  }
  // Square, and any orientation not listed, gets this band.
  lo = 0.887;
  hi = 1.127;
}

double BandLnDist(double aspect, double lo, double hi) {
  // 0 inside the band, else the log factor to the nearest bound; a non-positive aspect costs a
  // fixed 3. Example: 3.0 against hi 2.3 gives ln(3 / 2.3) = 0.266.
  if (aspect <= 0) return 3;
  if (aspect < lo) return std::log(lo / aspect);
  if (aspect > hi) return std::log(aspect / hi);
  return 0;
}

std::int32_t HeroIndex(const TRectFArr& layout) {
  // Needs 3 or more slots; exactly one area above 2.2 times the median gives its index, none or
  // several give -1.
  if (layout.size() < 3) return -1;
  const TDblArr areas = AreasOf(layout);
  const double limit = DominantAreaFactor * MedianOf(areas);
  std::int32_t hero = -1;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i] <= limit) continue;
    if (hero >= 0) return -1;  // more than one dominant
    hero = std::int32_t(i);
  }
  return hero;
}

double AspectQuality(const TRectFArr& layout, double sw, double sh) {
  if (layout.empty()) return 0;
  const std::int32_t hero = HeroIndex(layout);
  double s = 0;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const double ar = SlotAspectRatio(layout[i].w, layout[i].h, sw, sh);
    const TOrientation o = OrientationOfRatio(ar);
    double lo, hi;
    PreferredBand(o, lo, hi);
    if (std::int32_t(i) == hero) {
      // A hero may run wider or slimmer than an ordinary slot.
      if (o == goLandscape) { lo = 1.5; hi = 3.4; }
      if (o == goPortrait) { lo = 0.3; hi = 0.75; }
    }
    const double d = BandLnDist(ar, lo, hi);
    // Each slot costs d + 3d², so small misses weigh little and large ones grow fast. Example: one
    // slot at d 0.266 among five gives s = 0.478 / 5 = 0.096 and quality 1 / (1 + 2.2 * 0.096) =
    // 0.826.
    s += d + 3 * (d * d);
  }
  s = s / double(layout.size());
  return 1 / (1 + 2.2 * s);
}

double AreaBalanceQuality(const TRectFArr& layout) {
  if (layout.size() <= 1) return 1;
  const TDblArr areas = AreasOf(layout);
  const double limit = DominantAreaFactor * MedianOf(areas);
  std::int32_t dominantCount = 0, dominant = -1;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (areas[i] > limit) {
      ++dominantCount;
      dominant = std::int32_t(i);
    }
  }
  double r = 0;
  if (dominantCount == 1) {
    // With one dominant slot, balance is judged among the others only, so a lone hero costs
    // nothing; with no positive smallest area this branch gives 1, the other 0.2.
    if (!AreaRatio(areas, dominant, r)) return 1;
  } else {
    if (!AreaRatio(areas, -1, r)) return 0.2;
  }
  // Ratios up to 1.8 are free; 3.8 gives 1 / (1 + 0.6) = 0.625.
  if (r <= 1.8) return 1;
  return 1 / (1 + 0.3 * (r - 1.8));
}

double OccQuality(double occupancy) {
  if (occupancy < 0.55) return 0;
  // 0.55 to 0.8 rises from 0.35 to 0.85, then jumps to 1 up to 0.985, then falls by 4 per unit to
  // a floor of 0.6. Example: 0.7 gives 0.65.
  if (occupancy < 0.8) return 0.35 + 2 * (occupancy - 0.55);
  if (occupancy <= 0.985) return 1;
  return std::max(0.6, 1 - 4 * (occupancy - 0.985));
}

double VisualQualityScore(const TRectFArr& layout, double sw, double sh) {
  if (layout.empty()) return 0;
  const double n = double(layout.size());
  const double qAsp = AspectQuality(layout, sw, sh);
  const double qBal = AreaBalanceQuality(layout);
  const double qOcc = OccQuality(Occupancy(layout));
  const double qSym = IsSymH(layout) ? 1 : 0.82;
  const std::int32_t g = GuideCount(layout);
  // The guide allowance grows with the root of the slot count: 4 slots allow 4 + 2 = 6, so a 2 x 2
  // grid's 8 guides score 1 / 1.2 = 0.833.
  const std::int32_t want = RoundToInt(2 * std::sqrt(n)) + 2;
  const double qGuide = g <= want ? 1 : 1 / (1 + 0.1 * (g - want));
  // The weights sum to 1 and each part lies in 0..1, so the score does too.
  return 0.5 * qAsp + 0.22 * qBal + 0.16 * qOcc + 0.08 * qSym + 0.04 * qGuide;
}

bool StructuralDegeneracy(const TRectFArr& layout, double sw, double sh, TDegeneracyInfo& info) {
  // The reset makes every field describe this layout only.
  info = TDegeneracyInfo{};
  if (layout.empty()) return false;
  const std::int32_t hero = HeroIndex(layout);
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const double ar = SlotAspectRatio(layout[i].w, layout[i].h, sw, sh);
    switch (OrientationOfRatio(ar)) {
      case goPortrait:
        // A negative MinV marks no portrait seen yet; the hero, which may run wider, is left out
        // of MaxH and of the skew.
        if (info.MinV < 0 || ar < info.MinV) info.MinV = ar;
        break;
      case goLandscape:
        if (std::int32_t(i) != hero && ar > info.MaxH) info.MaxH = ar;
        break;
      case goSquare: break;
    }
  }
  double skew = 0;
  // Skew keeps its reset value when AreaRatio finds a non-positive area.
  if (AreaRatio(AreasOf(layout), hero, skew)) info.Skew = skew;

  // Written with a full stop whatever the locale: the reasons travel as keys.
  if (info.MinV >= 0 && info.MinV < V_HARD_FLOOR)
    info.Reason = QString::asprintf("EXTREME_V_ASPECT minV=%.2f", info.MinV);
  else if (info.MaxH > H_PANO_CEIL)
    info.Reason = QString::asprintf("EXTREME_H_ASPECT maxH=%.2f", info.MaxH);
  else if (info.Skew > AREA_SKEW_CEIL)
    info.Reason = QString::asprintf("AREA_SKEW skew=%.1f", info.Skew);
  else if (const auto fold = std::find_if(layout.begin(), layout.end(), AtFold); fold != layout.end())
    info.Reason = QString::asprintf("FOLD_GUTTER x0=%.3f x1=%.3f", fold->x, fold->x + fold->w);
  // Only the first failing test, in the order portrait, landscape, skew, fold, gives the reason,
  // and any reason means degenerate.
  return !info.Reason.isEmpty();
}

bool AtFold(const TRectF& r) {
  constexpr double fold = 0.5;
  const double left = r.x, right = r.x + r.w;
  // The band's own edges are clear, as in the library templates.
  const auto inBand = [](double edge) { return std::abs(edge - fold) < FOLD_CLEAR - 1e-9; };
  // A rect crossing the fold counts only when narrower than FOLD_SPAN_MIN, so a band across the
  // spread passes. Otherwise an edge strictly within FOLD_CLEAR of the fold marks it; the 1e-9
  // lets an edge exactly FOLD_CLEAR away, as PageGridInto places them, pass.
  return (left < fold && fold < right && r.w < FOLD_SPAN_MIN) || inBand(left) || inBand(right);
}

}  // namespace LayoutSynth
