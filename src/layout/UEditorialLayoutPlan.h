#pragma once
// The album planner: turns an editorial sequence into a layout plan for every
// spread (how many photos each spread takes, which library template or
// synthesised layout it gets, which photo goes into which slot, with optional
// face-aware assignment and framing), and composes single spreads for guided
// mode with their alternatives. Main thread only: the switches below and the
// synthesis cache are shared without a lock.

#include "layout/UEditorialLayoutScoring.h"
#include "layout/UEditorialSequence.h"
#include "layout/UFaceTypes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

class TTemplateLibrary;

// Input of a composition.
struct TComposeRequest {
  TEditorialSequence Seq;
  std::vector<double> PhotoRatios;  // width / height as displayed, by sequence index
  const TTemplateLibrary* Templates = nullptr;  // not owned
  std::int32_t SpreadCount = 0;
  double SpreadWidthCm = 0;
  double SpreadHeightCm = 0;
  std::int32_t MaxPerSpread = 0;  // 0 = automatic
  bool MixTags = false;
  TPhotoFaceInfoArray PhotoFaces;  // by sequence index; may be empty or shorter than Seq
};

// One photo placed in one planned slot.
struct TSlotAssignment {
  std::int32_t SlotIndex = 0;  // template slot or synthesised rectangle
  std::int32_t SeqIndex = 0;   // index into the sequence
  bool CropSet = false;        // a face-aware framing was computed
  double CropZoom = 0;         // >= 1 when CropSet
  double CropOffX = 0;         // -1..1 when CropSet
  double CropOffY = 0;
};

enum TLayoutOrigin : std::int32_t { loNative = 0, loSynth = 1 };

inline constexpr std::int32_t SYNTH_TI = -2;  // template index of a synthesised layout

// The plan of one spread.
struct TSpreadPlan {
  std::int32_t TemplateIndex = -1;  // library index for loNative; SYNTH_TI for loSynth
  std::vector<TSlotAssignment> Assignments;  // one per photo, in sequence order
  TLayoutOrigin Origin = loNative;
  TSynthSlotArr SynthSlots;  // every rectangle of a synthesised layout
  QString SynthFamily;
  std::int32_t SynthVariant = 0;
  std::int32_t SynthSigDist = 0;
  std::int32_t SynthQualTier = 0;
  double SynthQuality = 0;
};

// One plan per planned spread from the first on; may be shorter than the
// spread count when the photos ran out or no layout fitted.
using TLayoutPlan = std::vector<TSpreadPlan>;

// One evaluated candidate, recorded by the planner's collecting mode.
struct TCandEval {
  TLayoutOrigin Origin = loNative;
  std::int32_t TemplateIndex = -1;
  QString TemplateName;
  std::int32_t K = 0;   // photos placed
  TIntArr Fill;         // chosen slot indices
  TIntArr Perm;         // photo p goes to Fill[Perm[p]]
  TSynthSlotArr AllSlots;
  double SelKey = 0;
  double TScore = 0;
  double AvgAssign = 0;
  std::int32_t SigDist = 0;
  bool SigExact = false;
  std::int32_t PrintPenalty = 0;  // what its assignment breaks of the photos (PrintPenalty), 0 for nothing
  QString SynthFamily;
  std::int32_t SynthVariant = 0;
  std::int32_t SynthQualTier = 0;
  double SynthQuality = 0;
};
using TCandEvalArr = std::vector<TCandEval>;

// Planner switches. DensityPolicy and DensityTol live with the density factor
// that reads them (UEditorialLayoutScoring.h).
struct TEditorialLayoutSwitches {
  bool LayoutSynthEnabled = true;            // synthesised layouts may compete
  bool NativeExactChallengeEnabled = true;   // a weak exact library match may be challenged
  bool FaceAwareAssignmentEnabled = false;   // photo-to-slot assignment weighs faces
  bool FaceAwareCropEnabled = false;         // assignments receive a face-aware framing
  bool RepetitionTieBreakEnabled = true;     // equal library candidates avoid repeating recent spreads
  bool VisualFillEnabled = true;             // visual-fill factor multiplies scores
  bool SlotSizeGuardEnabled = true;          // slot-size factor multiplies scores
  bool HierarchicalKPlanningEnabled = true;  // photo count fixed before templates are compared
};
inline TEditorialLayoutSwitches LayoutSwitches;

// Sets both face switches for its lifetime and restores the previous values on
// every way out of the scope.
class TFaceSwitchesGuard {
 public:
  TFaceSwitchesGuard(bool assignment, bool crop)
      : FAssignment(LayoutSwitches.FaceAwareAssignmentEnabled), FCrop(LayoutSwitches.FaceAwareCropEnabled) {
    LayoutSwitches.FaceAwareAssignmentEnabled = assignment;
    LayoutSwitches.FaceAwareCropEnabled = crop;
  }
  ~TFaceSwitchesGuard() {
    LayoutSwitches.FaceAwareAssignmentEnabled = FAssignment;
    LayoutSwitches.FaceAwareCropEnabled = FCrop;
  }
  TFaceSwitchesGuard(const TFaceSwitchesGuard&) = delete;
  TFaceSwitchesGuard& operator=(const TFaceSwitchesGuard&) = delete;

 private:
  bool FAssignment;
  bool FCrop;
};

// Penalty configuration of the face-aware assignment.
inline TFaceAssignConfig FaceAssignCfg{};

// Selection-key and challenge constants of the spread planner.
inline constexpr double SIG_EXACT_TIER = 1000;
inline constexpr double W_SIG_GRADED = 0.25;
inline constexpr double W_TEMPLATE_EMPTY = 0.55;
inline constexpr std::int32_t SYNTH_MAX_TIER = 1;
inline constexpr double SYNTH_WIN_MARGIN = 1.05;
inline constexpr double NATIVE_WEAK_TS = 0.75;
inline constexpr double NATIVE_CHALLENGE_GAIN = 0.1;
inline constexpr double C15_TIE_TOL = 1e-9;
inline constexpr double PANORAMA_BAND_MIN_SCORE_SHARE = 0.25;

// The layout of the whole album. Tries a softer automatic density first when
// MaxPerSpread is 0 and keeps it when it places every photo. Diagnostic lines
// are appended to `diag` when given. Never throws; short plans are detected
// with PlanCoversExactly.
TLayoutPlan ComposeLayout(const TComposeRequest& request, QStringList* diag);

// The album loop. With a collector it only gathers the first spread's
// candidates into it and returns an empty plan.
TLayoutPlan PlanEditorialLayout(const TEditorialSequence& seq, std::span<const double> photoRatios,
                                const TTemplateLibrary* templates, std::int32_t spreadCount,
                                double spreadWidthCm, double spreadHeightCm, std::int32_t maxPerSpread,
                                bool mixTags, QStringList* diag, TCandEvalArr* collector,
                                const TPhotoFaceInfoArray& faces);

std::int32_t PlanPlacedCount(const TLayoutPlan& plan);
// Every sequence index 0..n-1 assigned exactly once and nothing else.
bool PlanCoversExactly(const TLayoutPlan& plan, std::int32_t n);
// Spreads a sequence needs (0 for "no limit" in maxPerSpread and largestSlotCount).
std::int32_t EditorialSpreadsNeeded(const TEditorialSequence& seq, std::int32_t maxPerSpread, bool mixTags,
                                    std::int32_t largestSlotCount);
std::int32_t EditorialAutoDensityMax(std::int32_t photoCount, std::int32_t spreadCount,
                                     std::int32_t largestSlotCount);
// Consecutive items from `from` on with the same TagId; 0 outside the sequence.
std::int32_t TagRunLength(const TEditorialSequence& seq, std::int32_t from);
// Spreads per run of equal TagId.
TIntArr EditorialTagBlockSpreads(const TEditorialSequence& seq, std::int32_t spreadCount,
                                 std::int32_t effectiveMax);
// Largest slot count of the library (0 for none).
std::int32_t LargestTemplateSlotCount(const TTemplateLibrary* templates);

// One spread for the given photos (ratios and stars by input position; missing
// stars count 0). A one-spread plan placing every photo, or empty.
TLayoutPlan ComposeGuidedSpread(std::span<const double> ratios, std::span<const std::int32_t> scores,
                                const TTemplateLibrary* templates, double spreadWidthCm, double spreadHeightCm,
                                QStringList* diag);
// The guided winner followed by distinct alternatives, best first, at most
// maxPlans in all; empty when there is no winner. The photos' faces (by
// input position), when given, tell which alternatives cut or fold a face
// while the assignment weighs faces.
TLayoutPlan ComposeGuidedAlternatives(std::span<const double> ratios, std::span<const std::int32_t> scores,
                                      const TTemplateLibrary* templates, double spreadWidthCm,
                                      double spreadHeightCm, std::int32_t maxPlans, QStringList* diag,
                                      const TPhotoFaceInfoArray& faces = {});
// Every rectangle of a plan's layout: its synthesised slots, or the slots of
// its library template. False (and no rectangles) when that template is not in
// the library.
bool PlanLayoutRects(const TSpreadPlan& plan, const TTemplateLibrary* templates, TSynthSlotArr& rects);
// Whether a frame (fractions of the spread) crosses the fold.
inline bool FrameCrossesFold(const TSynthSlotRec& frame) { return frame.X < 0.5 && frame.X + frame.Width > 0.5; }
// Geometry fingerprint of a plan: one "x,y,w,h,filled" line per slot in
// thousandths, sorted, each ended by CR LF. Empty for a library plan whose
// template index is outside the library.
QString PlanFP(const TSpreadPlan& plan, const TTemplateLibrary* templates);
