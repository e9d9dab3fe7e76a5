#pragma once
// The per-spread body of the album loop: chooses one spread's layout among
// the library templates and the synthesised challengers, and turns the winner
// into a spread plan. Internal to the UEditorialLayout module.

#include "layout/UEditorialLayoutPlan.h"
#include "layout/ULayoutSynth.h"

#include <functional>
#include <optional>

// The slots a layout fills for k photos of one orientation signature, and the
// spread-level factors of those filled slots (computed when first asked for).
struct TSlotFill {
  TSetSignature PhotoSig;
  std::int32_t K = 0;
  TIntArr Slots;        // chosen slot indices, ascending
  TSynthSlotArr Rects;  // their rectangles
  std::optional<double> VisualFill;
  std::optional<double> SlotSize;
};

// What the planner measures of a layout on the spread: the shape (cm aspect),
// orientation class and relative area of every slot, the slots' signature,
// and the slot fills chosen so far. A composition measures each library
// template once and keeps its fills for every spread.
struct TLayoutShape {
  std::vector<double> Aspect;
  std::vector<double> Prominence;  // area / mean area
  std::vector<TOrientation> Classes;
  TSetSignature Signature;
  std::vector<TSlotFill> Fills;
};
TLayoutShape MeasureLayout(const TAlbumTemplate& tpl, double spreadWidthCm, double spreadHeightCm);

// What the album loop knows about the spread being planned.
struct TSpreadPlanInput {
  const TEditorialSequence* Seq = nullptr;
  std::span<const double> Ratios;  // one per sequence item
  std::span<const TOrientation> PhotoClasses;  // OrientationOfRatio of each ratio
  std::vector<TLayoutShape>* Shapes = nullptr;  // one per library template, kept across spreads
  const TTemplateLibrary* Templates = nullptr;
  double SpreadWidthCm = 0;
  double SpreadHeightCm = 0;
  const TPhotoFaceInfoArray* Faces = nullptr;
  QStringList* Diag = nullptr;
  TCandEvalArr* Collector = nullptr;
  const TSpreadPlan* Prev = nullptr;   // plan of the previous spread, if any
  const TSpreadPlan* Prev2 = nullptr;  // plan of the spread before that, if any
  std::int32_t MaxPerSpread = 0;
  bool MixTags = false;
  std::int32_t Cursor = 0;  // first sequence index of the spread
  std::int32_t Remaining = 0;
  std::int32_t SpreadsAfter = 0;
  std::int32_t Desired = 0;
  std::int32_t CapK = 0;
  std::int32_t KAlvo = 0;  // target photo count under hierarchical planning, else 0
  std::int32_t MaxK = 0;
  std::int32_t MaxSlots = 0;
};

// Plans one spread into `plan`. False when no layout is viable, and always in
// collecting mode (the collector then holds the result).
bool PlanSpread(const TSpreadPlanInput& input, TSpreadPlan& plan);

// The rectangles of all slots of a template, in slot order.
TSynthSlotArr TemplateRects(const TAlbumTemplate& tpl);

// Where the planner takes its synthesised challengers from: by default
// GenerateLayoutCandidates with the default synthesis configuration. Tests set
// it to pit chosen layouts against the library; an empty function restores
// the default.
using TSynthCandidateSource =
    std::function<TSynthCandidateArray(const TSetSignature& target, double spreadWidthCm, double spreadHeightCm)>;
void SetSynthCandidateSource(TSynthCandidateSource source);

// One distinct alternative of a guided spread.
struct TGuidedAlternative {
  TSpreadPlan Plan;
  double Key = 0;  // selection key
  QString FP;      // geometry fingerprint
  std::int32_t FamilyRank = 5;
  bool Library = false;
  bool Full = true;        // every frame of the layout holds a photo
  bool KeepsRules = true;  // its frames break no photo's print rule (PrintPenalty)
};
// Family order of synthesised layouts: mixcol, band, mixq, grid, heroedge; 5 otherwise.
std::int32_t FamRank(const QString& family);
// Order of guided alternatives: a layout that fills every frame first, then
// one that keeps every photo's print rules, then larger key (beyond 1e-9),
// then library before synthesised, then family rank, then byte-wise
// fingerprint.
bool Before(const TGuidedAlternative& a, const TGuidedAlternative& b);

// Appends a diagnostic line when a list is given.
inline void LayoutDiag(QStringList* diag, const QString& line) {
  if (diag) diag->append(line);
}
