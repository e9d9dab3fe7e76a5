/*
 * Records edits as undo steps on a linear stack capped at MaxUndoSteps. Each recorder reads the
 * editor through a TUndoContext, checks the spread and frames it names, takes value snapshots and
 * passes at most one step to RegisterUndoStep, which empties the redo stack. Whole-spread edits
 * work in two phases: a Begin call snapshots the spread before the edit and the matching Commit
 * call snapshots it after, then records. The pending slot edit holds the before-values of the
 * selected frames in members across a gesture and turns them into one modify step through
 * PushGeomStep when committed; opening a new pending edit commits the open one first.
 */
#include "canvas/UUndoHistory.h"

#include <algorithm>
#include <cmath>

#include "layout/UEditorialProfile.h"
#include "model/URecordFields.h"

namespace {

// Real fields closer than this count as equal. It only absorbs the rounding
// of a round trip through the editor's controls: the finest edit (a quarter
// pixel nudge, 0.00025 of a 1000-pixel page) must still be recorded.
constexpr double GeomTolerance = 1e-9;

// A null project, a negative index and an index past the end all give nullptr, which every
// recorder takes as "record nothing".
const TAlbumSpread* SpreadAt(const TAlbumProject* AProject, int AIndex) {
  if (!AProject || AIndex < 0 || AIndex >= int(AProject->Spreads().size())) return nullptr;
  return AProject->Spreads()[size_t(AIndex)].get();
}

bool ValidSlot(const TAlbumSpread& ASpread, int AIndex) {
  return AIndex >= 0 && AIndex < int(ASpread.Slots().size());
}

}  // namespace

void PushUndoStep(TUndoStepList& AUndo, TUndoStepList& ARedo, std::unique_ptr<TUndoStep> AStep) {
  // A null step leaves both stacks as they were, the redo stack included.
  if (!AStep) return;
  // Any new edit ends the redo branch.
  ARedo.clear();
  AUndo.push_back(std::move(AStep));
  // Trims from the front, where the oldest steps are: with 101 steps, the first one is erased and
  // the newest 100 remain.
  if (AUndo.size() > size_t(MaxUndoSteps)) AUndo.erase(AUndo.begin(), AUndo.end() - MaxUndoSteps);
}

// --- value copies ------------------------------------------------------------

// Walks the frame's field table, so a stored field is never left out.
bool GeomEqual(const TSlotGeom& A, const TSlotGeom& B) {
  // The comparison is driven by the field table, so a field added to SlotFields is compared
  // without a change here.
  for (const auto& field : SlotFields()) {
    switch (field.Kind) {
      case fkNumber:
        // Written as !(difference < tolerance) instead of difference >= tolerance because a NaN
        // fails every comparison.
        if (!(std::fabs(field.GetNumber(A) - field.GetNumber(B)) < GeomTolerance)) return false;  // NaN too
        break;
      case fkInteger:
      // Bools are read through GetInteger and compared exactly.
      case fkBool:
        if (field.GetInteger(A) != field.GetInteger(B)) return false;
        break;
      case fkText:
        if (field.GetText(A) != field.GetText(B)) return false;
        break;
    }
  }
  return true;
}

TSpreadSlotSnapshotArray SnapshotAllSpreadSlots(const TAlbumProject* AProject) {
  TSpreadSlotSnapshotArray result;
  if (!AProject) return result;
  result.reserve(AProject->Spreads().size());
  for (const auto& spread : AProject->Spreads()) result.push_back(SnapshotAllSlots(*spread));
  return result;
}

void RestoreAllSpreadSlots(TAlbumProject* AProject, const TSpreadSlotSnapshotArray& ASnapshot) {
  if (!AProject) return;
  // Only the spreads both sides have are restored; snapshot entries past the album's current
  // spread count are ignored.
  const size_t n = std::min(ASnapshot.size(), AProject->Spreads().size());
  for (size_t i = 0; i < n; ++i) RestoreSpreadSlots(*AProject->Spreads()[i], ASnapshot[i]);
}

void NoteObjectZAfter(const TAlbumSpread& ASpread, TObjectZArray& ABefore, TObjectZArray& AAfter) {
  AAfter = ObjectZOrders(ASpread);
  // When the orders differ, both arrays are kept as they are.
  if (AAfter != ABefore) return;
  // Their memory goes too: a history of such steps holds frames only.
  TObjectZArray().swap(ABefore);
  TObjectZArray().swap(AAfter);
}

TSpreadBgSnapshot SnapshotSpreadBg(const TAlbumSpread& ASpread) {
  TSpreadBgSnapshot bg;
  bg.LeftColor = ASpread.LeftBackgroundColor;
  bg.RightColor = ASpread.RightBackgroundColor;
  bg.ImageFile = ASpread.BackgroundImageFile;
  bg.ImageScope = ASpread.BackgroundImageScope;
  bg.ImageZoom = ASpread.BackgroundImageZoom;
  bg.ImageOffsetX = ASpread.BackgroundImageOffsetX;
  bg.ImageOffsetY = ASpread.BackgroundImageOffsetY;
  return bg;
}

void WriteSpreadBg(TAlbumSpread& ASpread, const TSpreadBgSnapshot& ABg) {
  ASpread.LeftBackgroundColor = ABg.LeftColor;
  ASpread.RightBackgroundColor = ABg.RightColor;
  ASpread.BackgroundImageFile = ABg.ImageFile;
  ASpread.BackgroundImageScope = ABg.ImageScope;
  ASpread.BackgroundImageZoom = ABg.ImageZoom;
  ASpread.BackgroundImageOffsetX = ABg.ImageOffsetX;
  ASpread.BackgroundImageOffsetY = ABg.ImageOffsetY;
}

void RestoreSelectionSnapshot(const TAlbumProject* AProject, int ACurrentSpread, const TIntArray& AList,
                              int AActive, TSlotSelection& ASelection) {
  // The selection is reset first, so an invalid spread leaves it empty with Active at -1.
  ASelection.Slots.clear();
  ASelection.Active = -1;
  const TAlbumSpread* spread = SpreadAt(AProject, ACurrentSpread);
  if (!spread) return;
  for (int index : AList)
    if (ValidSlot(*spread, index)) ASelection.Slots.push_back(index);
  // With 4 frames, the list [2, 9] and an active frame of 9, the result is Slots [2] with Active
  // 2.
  if (ValidSlot(*spread, AActive))
    ASelection.Active = AActive;
  else if (!ASelection.Slots.empty())
    ASelection.Active = ASelection.Slots.back();
}

// --- recording -----------------------------------------------------------------

namespace {

// A new step of a kind for a spread, with the selection before the edit and
// the editor's selection now.
std::unique_ptr<TUndoStep> NewSelectionStep(TUndoStepKind AKind, int ASpreadIndex, const TUndoContext& AContext,
                                            const TIntArray& ASelBefore, int AActiveBefore) {
  auto step = std::make_unique<TUndoStep>();
  step->Kind = AKind;
  step->SpreadIndex = ASpreadIndex;
  step->SelBefore = ASelBefore;
  step->ActiveBefore = AActiveBefore;
  // The after-selection is read from the context at call time, so the recorder must run once the
  // editor's selection reflects the edit.
  step->SelAfter = AContext.Selection.Slots;
  step->ActiveAfter = AContext.Selection.Active;
  return step;
}

}  // namespace

void TUndoHistory::RegisterUndoStep(std::unique_ptr<TUndoStep> AStep) {
  PushUndoStep(FUndoStack, FRedoStack, std::move(AStep));
}

void TUndoHistory::DiscardUndoHistory() {
  FPendingUndoActive = false;
  FUndoStack.clear();
  FRedoStack.clear();
}

void TUndoHistory::PushGeomStep(const TUndoContext& AContext, int ASpreadIndex, const TIntArray& AIndices,
                                const TSlotGeomArray& ABefore, const TIntArray& ASelBefore, int AActiveBefore,
                                bool AUsageChanged) {
  const TAlbumSpread* spread = SpreadAt(AContext.Project, ASpreadIndex);
  // Before-values that do not line up one-to-one with the indices record nothing.
  if (!spread || AIndices.empty() || ABefore.size() != AIndices.size()) return;
  TSlotGeomArray after;
  after.reserve(AIndices.size());
  bool changed = false;
  for (size_t i = 0; i < AIndices.size(); ++i) {
    const int index = AIndices[i];
    // A frame that no longer exists gets its before-value as its after-value, so it counts as
    // unchanged.
    after.push_back(ValidSlot(*spread, index) ? SnapshotSlot(*spread->Slots()[size_t(index)]) : ABefore[i]);
    changed = changed || !GeomEqual(ABefore[i], after.back());
  }
  // An edit that changed nothing adds no step and leaves the redo stack intact.
  if (!changed) return;
  if (EditorialProfileEnabled) EditorialProfileNoteEdit(ASpreadIndex, QStringLiteral("modify"));
  auto step = NewSelectionStep(uskModify, ASpreadIndex, AContext, ASelBefore, AActiveBefore);
  // The frame count after the edit, which the restore checks.
  step->SlotCount = int(spread->Slots().size());
  step->Indices = AIndices;
  step->Before = ABefore;
  step->After = std::move(after);
  step->UsageChanged = AUsageChanged;
  RegisterUndoStep(std::move(step));
}

void TUndoHistory::PushAddStep(const TUndoContext& AContext, int ASpreadIndex, int AAddedIndex,
                               const TPhotoSlot& ASlot, const TIntArray& ASelBefore, int AActiveBefore,
                               const TObjectZArray& AZBefore) {
  const TAlbumSpread* spread = SpreadAt(AContext.Project, ASpreadIndex);
  if (!spread) return;
  auto step = NewSelectionStep(uskAdd, ASpreadIndex, AContext, ASelBefore, AActiveBefore);
  // Minus one because the recorder runs after the append: this is the count before it.
  step->SlotCount = int(spread->Slots().size()) - 1;
  step->Indices = {AAddedIndex};
  step->AddGeom = SnapshotSlot(ASlot);
  // Adding a frame that holds a photo changes which photos the album uses.
  step->UsageChanged = ASlot.PhotoIndex >= 0;
  // An empty AZBefore means the append did not raise the objects, so ZBefore and ZAfter stay
  // empty.
  if (!AZBefore.empty()) {
    step->ZBefore = AZBefore;
    NoteObjectZAfter(*spread, step->ZBefore, step->ZAfter);
  }
  RegisterUndoStep(std::move(step));
}

void TUndoHistory::PushDeleteStep(const TUndoContext& AContext, int ASpreadIndex, const TIntArray& APositions,
                                  const TSlotGeomArray& AValues, const TIntArray& ASelBefore, int AActiveBefore,
                                  int ASlotCountBefore, bool AUsageChanged) {
  if (!SpreadAt(AContext.Project, ASpreadIndex) || APositions.empty() || AValues.size() != APositions.size())
    return;
  auto step = NewSelectionStep(uskDelete, ASpreadIndex, AContext, ASelBefore, AActiveBefore);
  // The frames are already gone, so the count before the removal must come from the caller.
  step->SlotCount = ASlotCountBefore;
  step->Indices = APositions;
  step->Before = AValues;
  step->UsageChanged = AUsageChanged;
  RegisterUndoStep(std::move(step));
}

void TUndoHistory::PushSlotMoveStep(const TUndoContext& AContext, int ASpreadIndex, int AFrom, int ATo,
                                    const TIntArray& ASelBefore, int AActiveBefore) {
  const TAlbumSpread* spread = SpreadAt(AContext.Project, ASpreadIndex);
  // A move to the same position is not a step.
  if (!spread || AFrom == ATo) return;
  auto step = NewSelectionStep(uskSlotMove, ASpreadIndex, AContext, ASelBefore, AActiveBefore);
  step->SlotCount = int(spread->Slots().size());
  // Indices holds the pair [from, to].
  step->Indices = {AFrom, ATo};
  RegisterUndoStep(std::move(step));
}

void TUndoHistory::PushAdjustStep(const QString& APhotoFile, std::unique_ptr<TPhotoAdjustment> ABefore,
                                  std::unique_ptr<TPhotoAdjustment> AAfter) {
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskAdjust;
  // The step belongs to a photo file rather than a spread.
  step->SpreadIndex = -1;
  step->AdjPhotoFile = APhotoFile;
  step->AdjBefore = std::move(ABefore);
  step->AdjAfter = std::move(AAfter);
  RegisterUndoStep(std::move(step));
}

bool TUndoHistory::PushSpreadObjectsStep(int ASpreadIndex, const QString& ABefore, const QString& AAfter) {
  // False tells the caller that no step was pushed.
  if (ABefore == AAfter) return false;
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskSpreadObjects;
  step->SpreadIndex = ASpreadIndex;
  step->ObjBeforeText = ABefore;
  step->ObjAfterText = AAfter;
  RegisterUndoStep(std::move(step));
  return true;
}

namespace {

bool SameBg(const TSpreadBgSnapshot& A, const TSpreadBgSnapshot& B) {
  // Compares exactly, doubles included, unlike GeomEqual's tolerance.
  return A.LeftColor == B.LeftColor && A.RightColor == B.RightColor && A.ImageFile == B.ImageFile &&
         A.ImageScope == B.ImageScope && A.ImageZoom == B.ImageZoom && A.ImageOffsetX == B.ImageOffsetX &&
         A.ImageOffsetY == B.ImageOffsetY;
}

// A whole-spread step (layout and/or background) with the selection before
// when the spread is the current one.
std::unique_ptr<TUndoStep> NewSpreadStep(const TUndoContext& AContext, int ASpreadIndex, bool ALayout, bool ABg) {
  auto step = std::make_unique<TUndoStep>();
  // Layout steps and background steps share this kind; PasteLayout and PasteBg tell which parts
  // the step holds.
  step->Kind = uskPasteLamina;
  step->SpreadIndex = ASpreadIndex;
  step->PasteLayout = ALayout;
  step->PasteBg = ABg;
  // For any other spread, SelBefore stays empty and ActiveBefore stays -1.
  if (ASpreadIndex == AContext.CurrentSpread) {
    step->SelBefore = AContext.Selection.Slots;
    step->ActiveBefore = AContext.Selection.Active;
  }
  return step;
}

void SetSelectionAfter(const TUndoContext& AContext, TUndoStep& AStep) {
  // The same rule on the after side, so a step off the current spread carries no selection at all.
  if (AStep.SpreadIndex != AContext.CurrentSpread) return;
  AStep.SelAfter = AContext.Selection.Slots;
  AStep.ActiveAfter = AContext.Selection.Active;
}

}  // namespace

// Const: nothing is pushed until CommitLayoutStep, and the caller holds the step in between.
std::unique_ptr<TUndoStep> TUndoHistory::BeginLayoutStep(const TUndoContext& AContext, int ASpreadIndex) const {
  const TAlbumSpread* spread = SpreadAt(AContext.Project, ASpreadIndex);
  if (!spread) return nullptr;
  auto step = NewSpreadStep(AContext, ASpreadIndex, true, false);
  step->Before = SnapshotAllSlots(*spread);
  step->ZBefore = ObjectZOrders(*spread);
  return step;
}

void TUndoHistory::CommitLayoutStep(const TUndoContext& AContext, std::unique_ptr<TUndoStep> AStep) {
  // The spread index is checked again because spreads can be inserted or removed between begin and
  // commit; a null step is ignored.
  const TAlbumSpread* spread = AStep ? SpreadAt(AContext.Project, AStep->SpreadIndex) : nullptr;
  if (!spread) return;
  AStep->After = SnapshotAllSlots(*spread);
  // Compares against the ZBefore taken at begin and empties both arrays when the order is
  // unchanged.
  NoteObjectZAfter(*spread, AStep->ZBefore, AStep->ZAfter);
  SetSelectionAfter(AContext, *AStep);
  RegisterUndoStep(std::move(AStep));
}

std::unique_ptr<TUndoStep> TUndoHistory::BeginBackgroundStep(const TUndoContext& AContext, int ASpreadIndex,
                                                             const TSpreadBgSnapshot& ABefore,
                                                             bool AWithLayout) const {
  const TAlbumSpread* spread = SpreadAt(AContext.Project, ASpreadIndex);
  if (!spread) return nullptr;
  auto step = NewSpreadStep(AContext, ASpreadIndex, AWithLayout, true);
  step->BgBefore = ABefore;
  // Without the layout, Before and ZBefore stay empty.
  if (AWithLayout) {
    step->Before = SnapshotAllSlots(*spread);
    step->ZBefore = ObjectZOrders(*spread);
  }
  return step;
}

void TUndoHistory::CommitBackgroundStep(const TUndoContext& AContext, std::unique_ptr<TUndoStep> AStep) {
  const TAlbumSpread* spread = AStep ? SpreadAt(AContext.Project, AStep->SpreadIndex) : nullptr;
  if (!spread) return;
  AStep->BgAfter = SnapshotSpreadBg(*spread);
  if (AStep->PasteLayout) {
    AStep->After = SnapshotAllSlots(*spread);
    NoteObjectZAfter(*spread, AStep->ZBefore, AStep->ZAfter);
  }
  // A layout step is always recorded; a background-only step is dropped when the background is
  // identical.
  if (!AStep->PasteLayout && SameBg(AStep->BgBefore, AStep->BgAfter)) return;
  SetSelectionAfter(AContext, *AStep);
  RegisterUndoStep(std::move(AStep));
}

void TUndoHistory::PushSpreadInsertStep(int ASpreadIndex) {
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskSpreadInsert;
  step->SpreadIndex = ASpreadIndex;
  RegisterUndoStep(std::move(step));
}

void TUndoHistory::PushSpreadRemoveStep(int ASpreadIndex, std::unique_ptr<TAlbumSpread> ARemoved) {
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskSpreadRemove;
  step->SpreadIndex = ASpreadIndex;
  step->RemovedSpread = std::move(ARemoved);
  RegisterUndoStep(std::move(step));
}

void TUndoHistory::PushGuidedLocalMoveStep(const TUndoContext& AContext, int ASourceSpread,
                                           const TSpreadLayoutCopy& ASourceBefore, int ATargetSpread,
                                           const TSpreadLayoutCopy& ATargetBefore) {
  const TAlbumSpread* source = SpreadAt(AContext.Project, ASourceSpread);
  const TAlbumSpread* target = SpreadAt(AContext.Project, ATargetSpread);
  if (!source || !target) return;
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskGuidedLocalMove;
  step->SpreadIndex = ASourceSpread;
  step->Before = ASourceBefore.Frames;
  // The before-values come from the caller, while the after-values are read now from the relaid
  // spread.
  step->After = SnapshotAllSlots(*source);
  step->ZBefore = ASourceBefore.ObjectZ;
  NoteObjectZAfter(*source, step->ZBefore, step->ZAfter);
  step->SpreadIndex2 = ATargetSpread;
  step->Before2 = ATargetBefore.Frames;
  step->After2 = SnapshotAllSlots(*target);
  step->ZBefore2 = ATargetBefore.ObjectZ;
  NoteObjectZAfter(*target, step->ZBefore2, step->ZAfter2);
  // Left at 0; this kind records no move distance.
  step->MoveDelta = 0;
  RegisterUndoStep(std::move(step));
}

// --- pending slot edit -----------------------------------------------------------

void TUndoHistory::BeginPendingSlotEditSet(const TUndoContext& AContext, const TIntArray& AIndices) {
  // Closes any open gesture first, recording it with AUsageChanged false.
  CommitPendingSlotEdit(AContext, false);
  // The pending state is reset even when nothing was open, so the before-values of a closed edit
  // never leak into the new one.
  FPendingUndoActive = false;
  FPendingUndoIndices.clear();
  FPendingUndoBefore.clear();
  const TAlbumSpread* spread = SpreadAt(AContext.Project, AContext.CurrentSpread);
  if (!spread) return;
  for (int index : AIndices) {
    // Invalid indices are skipped; duplicates each get their own snapshot.
    if (!ValidSlot(*spread, index)) continue;
    FPendingUndoIndices.push_back(index);
    FPendingUndoBefore.push_back(SnapshotSlot(*spread->Slots()[size_t(index)]));
  }
  // With no valid frame the edit stays closed, and FPendingUndoSpread keeps its old value, which
  // is unused while closed.
  if (FPendingUndoIndices.empty()) return;
  FPendingUndoSpread = AContext.CurrentSpread;
  FPendingUndoSelBefore = AContext.Selection.Slots;
  FPendingUndoActiveBefore = AContext.Selection.Active;
  FPendingUndoActive = true;
}

void TUndoHistory::BeginPendingSlotEdit(const TUndoContext& AContext) {
  TIntArray indices;
  // Without a valid current spread the list stays empty, so the edit stays closed.
  if (SpreadAt(AContext.Project, AContext.CurrentSpread)) {
    if (!AContext.Selection.Slots.empty())
      indices = AContext.Selection.Slots;
    else if (AContext.Selection.Active >= 0)
      indices = {AContext.Selection.Active};
  }
  BeginPendingSlotEditSet(AContext, indices);
}

void TUndoHistory::CommitPendingSlotEdit(const TUndoContext& AContext, bool AUsageChanged) {
  if (!FPendingUndoActive) return;
  // Cleared before recording, so a second commit does nothing.
  FPendingUndoActive = false;
  // Records on the spread the edit was opened on, not the current one, while the after-selection
  // still comes from AContext.
  PushGeomStep(AContext, FPendingUndoSpread, FPendingUndoIndices, FPendingUndoBefore, FPendingUndoSelBefore,
               FPendingUndoActiveBefore, AUsageChanged);
}
