#pragma once
// Layout identity and spread characteristics of the preference learning: the
// rectangle list of a layout, its canonical geometry text, geometry hash
// (SHA-1) and coarse layout class, and the measurable traits of a spread.
// Pure functions of their inputs.

#include "layout/UEditorialLayoutPlan.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TPhotoSlot;
class TTemplateLibrary;

// One layout rectangle as fractions (0..1) of the whole spread.
struct TRectN {
  double X = 0;
  double Y = 0;
  double W = 0;
  double H = 0;
};
using TRectNArr = std::vector<TRectN>;

enum TSolutionOrigin : std::int32_t {
  soNative = 0,   // a library template
  soSynth = 1,    // a synthesised layout
  soLearned = 2,
  soManual = 3,
  soUnknown = 4,  // the current slots of a spread, whatever made them
};

// Identity of one spread layout. Equal GeomHash = same solution; equal
// LayoutClass = same kind of layout.
struct TSolutionId {
  QString GeomHash;     // 40 lower-case hex digits
  QString LayoutClass;  // "count:rowsxcols:cDecile", "0:empty" for no rectangle
  std::int32_t K = 0;   // rectangles, empty slots included
  TSolutionOrigin Origin = soNative;
};

struct TSpreadCharacteristics {
  std::int32_t K = 0;
  std::int32_t NLand = 0;    // photos with ratio > 1.05
  std::int32_t NPort = 0;    // photos with ratio < 0.95
  std::int32_t NSquare = 0;  // the others
  std::int32_t S1 = 0, S2 = 0, S3 = 0;  // photos with 1, 2 and 3 stars
  double SpreadAspect = 0;              // width / height (cm); 1 without a height
  double SlotAreaP20 = 0;               // fractions of the spread
  double SlotAreaP50 = 0;
  double SlotLongEdgeCmP20 = 0;
  double CoverageFrac = 0;   // sum of the areas, at most 1
  double AspectSpread = 0;   // population standard deviation of the slot aspects (cm)
  double SymmetryScore = 0;  // share of rectangles with a left-right mirror image
};

using TPhotoSlotList = std::vector<std::unique_ptr<TPhotoSlot>>;

// The synthesised rectangles of a plan; empty for a library plan.
TRectNArr RectsOfPlan(const TSpreadPlan& plan);
// The template's slots for a library plan inside the library, else RectsOfPlan.
TRectNArr RectsOfPlanL(const TSpreadPlan& plan, const TTemplateLibrary* library);
// Every slot of a spread in list order, filled or empty.
TRectNArr RectsOfSlots(const TPhotoSlotList& spreadSlots);

// The count and every rectangle in thousandths of the spread, sorted by
// (y, x, w, h), each item followed by ";" ("2;0,0,500,1000;500,0,500,1000;").
QString CanonicalGeom(const TRectNArr& rects);
QString GeomHashOf(const TRectNArr& rects);
QString LayoutClassOf(const TRectNArr& rects);

TSolutionId SolutionIdOfRects(const TRectNArr& rects, TSolutionOrigin origin);
TSolutionId SolutionIdOfPlanL(const TSpreadPlan& plan, const TTemplateLibrary* library);
TSolutionId SolutionIdOfSlots(const TPhotoSlotList& spreadSlots);

// Nearest-rank percentile (p in 0..1); 0 for no value.
double PercentileNR(std::span<const double> values, double p);

TSpreadCharacteristics CharacteristicsOf(const TRectNArr& rects, double spreadWidthCm, double spreadHeightCm,
                                         std::span<const double> ratios, std::span<const std::int32_t> scores);
