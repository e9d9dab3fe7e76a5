#pragma once
// Measures with which the spread planner judges one layout candidate: which
// slots of a template to fill, how well a photo fits a slot, the best
// photo-to-slot assignment, and the spread-level factors (density against the
// desired photo count, visual fill, minimum printed slot size), plus the
// geometry distance between two slot layouts. Pure functions.

#include "layout/UFaceTypes.h"
#include "layout/UGeometryMatch.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class TAlbumTemplate;

using TIntArr = std::vector<std::int32_t>;
// Assignment matrix: one row per photo of the spread, one column per chosen slot.
using TDblMatrix = std::vector<std::vector<double>>;

// A slot rectangle as fractions of the spread.
struct TSynthSlotRec {
  double X = 0, Y = 0, Width = 0, Height = 0;
};
using TSynthSlotArr = std::vector<TSynthSlotRec>;

enum TDensityPolicy : std::int32_t { dpCurrent = 0, dpTolerance = 1, dpLookAhead = 2, dpBoth = 3 };

// Planner switches read by the density factor.
inline TDensityPolicy DensityPolicy = dpCurrent;
inline std::int32_t DensityTol = 1;

struct TVisualFillConfig {
  double EmptyLo;    // largest empty area where the empty-block severity starts
  double EmptyHi;    // largest empty area where the severity is full
  double CVHi;       // area coefficient of variation where uniformity reaches 0
  double DomHi;      // share of the largest slot where the no-hero term reaches 0
  double SkewLo;     // centre-of-mass skew where the skew term starts
  double SkewHi;     // skew where the skew term is full
  double SkewFloor;  // lower bound of the skew term
  double WFill;      // weight of the dead-block penalty
};
inline constexpr TVisualFillConfig DefaultVisualFillConfig{0.16, 0.28, 0.35, 0.28, 0.12, 0.42, 0.4, 0.85};

struct TSlotSizeGuardConfig {
  double LC;      // long edge (cm) from which a layout is not penalised
  double Lmid;    // long edge (cm) where the factor is MidVal
  double LFloor;  // long edge (cm) below which the factor is Floor
  double MidVal;
  double Floor;
};
inline constexpr TSlotSizeGuardConfig DefaultSlotSizeGuardConfig{13.0, 9.0, 5.0, 0.93, 0.15};

inline constexpr TVisualFillConfig VisualFillCfg = DefaultVisualFillConfig;
inline constexpr TSlotSizeGuardConfig SlotSizeGuardCfg = DefaultSlotSizeGuardConfig;

inline constexpr double W_STAR2_BONUS = 0.15;
inline constexpr double W_STAR3_BONUS = 0.35;
inline constexpr double W_ALIGN = 1.0;
inline constexpr double W_GEOM_ALIGN = 0.55;
inline constexpr double W_PROM_ALIGN = 0.45;
inline constexpr double EDITORIAL_FACTOR_FLOOR = 0.05;
inline constexpr std::int32_t MAX_PERM_SLOTS = 8;
// BestAssignment walks every permutation instead of pruning branches that
// cannot win, and the planner searches the assignment of every candidate
// layout, also of one that cannot reach the best (same result; the reference
// the pruned searches are measured against).
inline bool ExhaustiveAssignmentSearch = false;
inline constexpr std::int32_t C15_VF_GRID = 32;
inline constexpr double W_TEMPLATE_FIT = 0.3;

// Importance of a photo by its stars: 0.15 for 2, 0.35 for 3, else 0.
double ImportanceDelta(std::int32_t score);
// Editorial weight of a photo in a slot of the given prominence (area / mean
// area) and fit; at least 0.05. Exactly 1 for photos of 1 star or none.
double EditorialFactor(std::int32_t score, double prominence, double fit);
// Orientation signature of all slots of a template on a spread of that size
// (empty for a null template).
TSetSignature TemplateSignature(const TAlbumTemplate* tpl, double spreadWidthCm, double spreadHeightCm);

// Which k of the slots to fill: the combination with the smallest signature
// distance to the photos (the first k photo ratios), then the largest total
// prominence; the first in lexicographic order wins ties. Ascending indices.
TIntArr SelectBestSlotsForPhotos(std::span<const double> photoRatios, std::span<const double> slotRatios,
                                 std::span<const double> slotProminences, std::int32_t k);
// The same choice from the photos' signature and the slots' orientation classes.
void SelectBestSlotsForSignature(const TSetSignature& photoSig, std::span<const TOrientation> slotClasses,
                                 std::span<const double> slotProminences, std::int32_t k, TIntArr& result);

// The permutation perm (photo p -> column perm[p]) maximising the sum of
// M[p][perm[p]]: exact for k <= 8 (lexicographically first optimum),
// greedy with pairwise swaps above. Missing matrix entries count as 0.
void BestAssignment(std::int32_t k, const TDblMatrix& m, TIntArr& perm, double& sum);
// The same on the k x k cells of a dense matrix, row after row.
void BestAssignmentOfCells(std::int32_t k, std::span<const double> cells, TIntArr& perm, double& sum);

// The permutation of BestAssignmentOfCells that puts the least penalty on
// the photos (photo p in column q costs penalties[p * k + q]), and among those
// the largest sum, the penalty and the sum compared each on its own: among
// permutations of equal penalty the one the unguarded search would take wins
// (the first of equal sums). `sum` is the unguarded optimum's, so the guard
// chooses the permutation only; without penalty on the unguarded optimum it
// is kept. Pairs past the end of a short mask cost nothing. Exact up to 8
// photos; above, the greedy search spares every pair it can when the
// penalised pairs, all of one cost, are the crossings of some rows and some
// columns.
void GuardedAssignmentOfCells(std::int32_t k, std::span<const double> cells, const TIntArr& penalties,
                              TIntArr& perm, double& sum);
// The guarded search the planner runs; benchmarks put an earlier search in
// its place to time whole compositions against it.
using TGuardedAssignmentSearch = void (*)(std::int32_t k, std::span<const double> cells, const TIntArr& penalties,
                                          TIntArr& perm, double& sum);
inline TGuardedAssignmentSearch GuardedAssignmentSearch = GuardedAssignmentOfCells;
// The penalty a permutation puts on the photos.
std::int32_t PenaltyOfAssignment(std::int32_t k, const TIntArr& penalties, const TIntArr& perm);

// What a frame must leave of a photo: a panorama (ratio >= 2) never stands in
// an upright frame (aspect < 1) and keeps at least PANORAMA_KEPT_FLOOR of its
// picture, any photo at least PHOTO_KEPT_FLOOR, and a photo's faces all fit.
// Each broken rule costs its penalty, the first ones far more than the last:
// no number of smaller costs outweighs a larger one. A photo under
// PHOTO_KEPT_FLOOR costs PENALTY_STRIP for every point of its area it lies
// under it, started points counted, so that the least breach costs least.
inline constexpr double PANORAMA_KEPT_FLOOR = 0.6;
inline constexpr double PHOTO_KEPT_FLOOR = 0.4;
inline constexpr std::int32_t PENALTY_PANORAMA_UPRIGHT = 64 * 64 * 64 * 64;
inline constexpr std::int32_t PENALTY_STRIP = 64 * 64;        // per point under PHOTO_KEPT_FLOOR
inline constexpr std::int32_t PENALTY_PANORAMA_CUT = 64;      // a panorama below PANORAMA_KEPT_FLOOR
inline constexpr std::int32_t PENALTY_FACES_CUT = 1;
inline bool IsPanoramaRatio(double photoRatio) { return photoRatio >= 2; }
inline bool IsUprightSlot(double slotAspect) { return slotAspect < 1; }
// Share of the picture a frame of that aspect shows when the photo fills it.
double KeptShare(double photoRatio, double frameAspect);
// Points of the photo's area (started ones) a share lies under
// PHOTO_KEPT_FLOOR; 0 at or above it.
std::int32_t StripDepth(double kept);
// Whether the box around all faces fits the largest part of the photo a frame
// of that aspect shows (true without faces).
bool FacesFitFrame(const TFaceInfoArray& faces, double photoRatio, double frameAspect);
// The cost of the rules above the photo breaks in such a frame, 0 for none;
// faces are judged only when given, and count as hurt also when the frame
// cannot keep them off the fold (`facesOnFold`).
std::int32_t PrintPenalty(double photoRatio, const TFaceInfoArray* faces, double frameAspect,
                          bool facesOnFold = false);

// What a layout breaks as a whole: filled frames that cover far less of the
// spread than the shipped layouts do for as many photos (a single row of
// strips across the middle), a filled frame with a side under
// FRAME_SIDE_FLOOR of the spread's width (5 cm on a 60 cm spread), and a
// frame it leaves without a photo (which the automatic layout then removes).
// The shipped layouts cover at least 0.33 of the spread from two photos on
// (0.55 on square pages) and 0.17 with one photo (0.24); a lone panorama
// whole on one page covers 0.14 (3:1) or 0.08 (5:1).
inline constexpr double FRAME_SIDE_FLOOR = 5.0 / 60.0;
inline constexpr double COVER_FLOOR = 0.25;            // of the spread, two photos or more
inline constexpr double COVER_FLOOR_ONE_PHOTO = 0.125;  // of the spread, one photo
struct TLayoutFaults {
  std::int32_t SmallFrames = 0;
  std::int32_t EmptyFrames = 0;
  bool LowCoverage = false;
};
// The share of the spread the frames cover (their areas added).
double FramesCoverage(const TSynthSlotArr& frames);
// The faults of a layout's filled frames (`filled`, fractions of the spread)
// with `emptyFrames` frames left without a photo.
TLayoutFaults LayoutFaults(const TSynthSlotArr& filled, std::int32_t emptyFrames, double spreadWidthCm,
                           double spreadHeightCm);
// What a candidate breaks, in one number that orders candidates: first what
// its photos break (their print penalties together), then frames that cover
// too little of the pages (any layout that covers them and whose photos keep
// their rules goes first), then its empty frames (a frame the command
// removes leaves blank paper: any full layout whose photos keep their rules
// goes first, also one with a small frame), then its small frames; 0 for
// none.
std::int64_t CandidateHurt(std::int32_t photos, const TLayoutFaults& layout);

// How well a template's slot count suits this spread, by DensityPolicy; in (0, 1].
double C15DensityFactor(std::int32_t slotCount, std::int32_t k, std::int32_t remaining, std::int32_t spreadsAfter,
                        std::int32_t maxSlotCount, std::int32_t desired);
double C15DensityLookAhead(std::int32_t k, std::int32_t remaining, std::int32_t spreadsAfter,
                           std::int32_t maxSlotCount, std::int32_t desired);

// Penalises layouts whose smaller slots print too small (20th percentile of
// the long edges in cm); 0..1.
double C15SlotSizeFactor(const TSynthSlotArr& rects, double spreadWidthCm, double spreadHeightCm,
                         const TSlotSizeGuardConfig& cfg);

// Statistics on a 32 x 32 grid over the spread: largest empty block (fraction
// of the spread), coefficient of variation of slot areas, share of the largest
// slot and centre-of-mass skew. All 0 for no rectangles.
void C15VisualStats(const TSynthSlotArr& rects, double& largestEmpty, double& areaCV, double& dominantShare,
                    double& skew);
// 1 minus the dead-block penalty (one dominant empty block in an otherwise
// uniform layout); the diagnostic text, when asked for, lists the terms.
double C15VisualFillFactor(const TSynthSlotArr& rects, const TVisualFillConfig& cfg, QString* diagnostic);

double C15Clamp01(double v);
// Rectangles of the template slots named by the indices, in that order
// (indices outside the template are skipped).
TSynthSlotArr C15FilledRects(const TAlbumTemplate* tpl, const TIntArr& indices);
// Sorted copy by X, Y, Width, Height (values within 1e-6 count as equal, the
// last field compared plainly); an insertion sort, as the tolerance is not a strict order.
TSynthSlotArr C15SortSlots(const TSynthSlotArr& rects);
// Sum of coordinate differences of the sorted layouts plus 0.6 per extra rectangle.
double C15GeomDistance(const TSynthSlotArr& a, const TSynthSlotArr& b);
