#pragma once
// Measuring half of the layout synthesiser: rectangles in fractions of the
// spread (x, w of its width; y, h of its height), the grid filler the layout
// families build with, validity and neighbour-gap tests, and the visual quality
// measures. Shapes are judged in centimetres through SlotAspectRatio.
// Part of the ULayoutSynth module (include "layout/ULayoutSynth.h").

#include <QString>
#include <cstdint>
#include <vector>

#include "layout/UGeometryMatch.h"

// Outer margin (fraction of the width left and right, of the height top and
// bottom) and the gaps between rectangles side by side (GapH, fraction of the
// width) and stacked (GapV, fraction of the height).
struct TLayoutSynthConfig {
  double Margin = 0;
  double GapH = 0;
  double GapV = 0;
};

namespace LayoutSynth {

struct TRectF {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
  bool operator==(const TRectF&) const = default;
};

using TRectFArr = std::vector<TRectF>;     // one layout, in the order it was made
using TRectFList = std::vector<TRectFArr>;  // a list of layouts
using TDblArr = std::vector<double>;

constexpr double SynthGeomTol = 0.001;
constexpr double MinExternalMargin = 0.015;  // least outer margin
constexpr double MinNeighbourGap = 0.008;    // floor of GapH and GapV
// A 2:3 or 3:2 photo keeps at least half of its picture in any frame between
// these two aspects.
constexpr double V_HARD_FLOOR = 1.0 / 3.0;   // portrait narrower than this: degenerate
constexpr double H_PANO_CEIL = 3.0;          // widest non-hero landscape
constexpr double AREA_SKEW_CEIL = 10;        // largest non-hero area ratio
// The fold runs down the middle of the spread (x = 0.5). A rectangle may cross
// it only when it spans at least FOLD_SPAN_MIN of the spread's width, and no
// rectangle edge may lie within FOLD_CLEAR of it (fractions of the width).
constexpr double FOLD_SPAN_MIN = 0.9;
constexpr double FOLD_CLEAR = 0.02;

inline TRectF MakeRect(double x, double y, double w, double h) { return TRectF{x, y, w, h}; }

// Appends rows x columns cells of the region, row by row from the top. Nothing
// when a count is < 1 or a cell would be 0.0005 or less on a side.
void GridInto(TRectFArr& layout, const TRectF& region, std::int32_t rows, std::int32_t columns,
              double gapH, double gapV);
// GridInto laid out on the album's pages: a region's edge within FOLD_CLEAR
// of the fold moves to the band's side, and a region that still crosses the
// fold puts its columns on the two pages (the clear band is the inside margin
// of both), in proportion to the width it has on each. A single column
// crossing the fold stays as it is: a band of FOLD_SPAN_MIN of the spread or
// more is allowed there, a narrower one is left to the fold rule.
void PageGridInto(TRectFArr& layout, const TRectF& region, std::int32_t rows, std::int32_t columns,
                  double gapH, double gapV);
TSetSignature SigOfRects(const TRectFArr& layout, double sw, double sh);
// Non-empty, inside the least outer margin, no overlap above 0.0005 of the spread.
bool RectsValid(const TRectFArr& layout);
// Smallest gap between rectangles side by side or stacked; 1 without neighbours.
double MinNeighbourGapOf(const TRectFArr& layout);
// Covered area over bounding-box area; 0 for an empty box.
double Occupancy(const TRectFArr& layout);
// Mirror symmetry about the vertical centre line (tolerance 0.012).
bool IsSymH(const TRectFArr& layout);
// Appends v unless a value closer than 0.006 is present.
void AddUniqDbl(TDblArr& values, double v);
// Distinct vertical plus horizontal alignment lines.
std::int32_t GuideCount(const TRectFArr& layout);
void SortDblAsc(TDblArr& values);
double MedianOf(const TDblArr& values);
// Aspect band in which a slot of the orientation looks natural.
void PreferredBand(TOrientation orientation, double& lo, double& hi);
double BandLnDist(double aspect, double lo, double hi);
// The single rectangle larger than 2.2 x the median area, or -1 (also below 3 rectangles).
std::int32_t HeroIndex(const TRectFArr& layout);
double AspectQuality(const TRectFArr& layout, double sw, double sh);
double AreaBalanceQuality(const TRectFArr& layout);
double OccQuality(double occupancy);
// Weighted mix of aspect, balance, occupancy, symmetry and guide count, 0..1.
double VisualQualityScore(const TRectFArr& layout, double sw, double sh);

struct TDegeneracyInfo {
  QString Reason;        // empty unless degenerate
  double MinV = -1;      // least portrait aspect, -1 without portraits
  double MaxH = 0;       // widest non-hero landscape aspect
  double Skew = 1;       // largest over smallest non-hero area
};
// A rectangle that would lose part of its picture into the binding: across
// the fold without spanning the spread, or with an edge in the fold's clear band.
bool AtFold(const TRectF& r);
// True when the layout has a too-thin portrait, a too-wide landscape, too
// unequal areas or a rectangle at the fold; the first rule that holds gives
// the reason.
bool StructuralDegeneracy(const TRectFArr& layout, double sw, double sh, TDegeneracyInfo& info);

}  // namespace LayoutSynth
