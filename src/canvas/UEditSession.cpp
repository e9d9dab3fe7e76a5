/*
 * Implements the session's project switching, the ready-spread guard, selection snapshots and undo
 * recording. Nearly every recorder forwards to the undo history along with UndoContext(), which
 * reads the project, current spread and slot selection at the moment of the call. The edit state
 * must therefore already hold what the step should keep as its after state when a Push or Commit
 * runs. Layout and background steps bracket an edit: Begin snapshots before the change and Commit
 * records after it.
 */
#include "canvas/UEditSession.h"

TEditSession::TEditSession() = default;

TEditSession::~TEditSession() = default;

void TEditSession::SetProject(std::unique_ptr<TAlbumProject> AProject) {
  FProject = std::move(AProject);
  // The file identity and known-face caches describe the files and faces of the project just
  // replaced, so they are emptied; the edit state and undo history stay as they were.
  FPhotoIdentities.Clear();
  FKnownFaces.Clear();
}

bool TEditSession::CanEditSpread(int AIndex) const {
  // A missing project or an index outside the spreads counts as editable, so callers must still
  // check the index themselves: index -1, or 5 with three spreads, returns true.
  if (!FProject || AIndex < 0 || AIndex >= int(FProject->Spreads().size())) return true;
  return !FProject->Spreads()[size_t(AIndex)]->Ready;
}

void TEditSession::StartEditing(std::unique_ptr<TAlbumProject> AProject) {
  // The colour settings are forced before the project is handed over, so the session never holds
  // it in the colour space its file declared.
  AProject->SetColorSpace(QStringLiteral("sRGB"));
  AProject->SetColorProfile(QStringLiteral("sRGB IEC61966-2.1"));
  // The generation moves before the swap, so work queued against the old project is already stale
  // when the new one becomes visible.
  ++FEdit.ProjectGeneration;
  SetProject(std::move(AProject));
  FEdit.CurrentSpread = 0;
  FEdit.ClearSlotSelection();
  FEdit.SelectedPhotoIndex = -1;
  FEdit.SelectedPhotoFile.clear();
}

TUndoContext TEditSession::UndoContext() const {
  // The context holds a raw pointer to the project, valid only until SetProject or StartEditing
  // replaces it.
  return {FProject.get(), FEdit.CurrentSpread, {FEdit.SelectedSlots, FEdit.SelectedSlotIndex}};
}

void TEditSession::CopySelection(TIntArray& AList, int& AActive) const {
  AList = FEdit.SelectedSlots;
  AActive = FEdit.SelectedSlotIndex;
}

void TEditSession::RestoreSelectionSnapshot(const TIntArray& AList, int AActive) {
  FEdit.RestoreSelection(FProject.get(), AList, AActive);
}

TSpreadSlotSnapshotArray TEditSession::SnapshotAllSpreadSlots() const {
  return ::SnapshotAllSpreadSlots(FProject.get());
}

void TEditSession::RestoreAllSpreadSlots(const TSpreadSlotSnapshotArray& ASnapshot) {
  ::RestoreAllSpreadSlots(FProject.get(), ASnapshot);
}

void TEditSession::PushGeomStep(int ASpreadIndex, const TIntArray& AIndices, const TSlotGeomArray& ABefore,
                                const TIntArray& ASelBefore, int AActiveBefore, bool AUsageChanged) {
  FUndo.PushGeomStep(UndoContext(), ASpreadIndex, AIndices, ABefore, ASelBefore, AActiveBefore, AUsageChanged);
}

void TEditSession::PushAddStep(int ASpreadIndex, int AAddedIndex, const TPhotoSlot& ASlot, const TIntArray& ASelBefore,
                               int AActiveBefore, const TObjectZArray& AZBefore) {
  FUndo.PushAddStep(UndoContext(), ASpreadIndex, AAddedIndex, ASlot, ASelBefore, AActiveBefore, AZBefore);
}

void TEditSession::PushDeleteStep(int ASpreadIndex, const TIntArray& APositions, const TSlotGeomArray& AValues,
                                  const TIntArray& ASelBefore, int AActiveBefore, int ASlotCountBefore,
                                  bool AUsageChanged) {
  FUndo.PushDeleteStep(UndoContext(), ASpreadIndex, APositions, AValues, ASelBefore, AActiveBefore, ASlotCountBefore,
                       AUsageChanged);
}

void TEditSession::PushSlotMoveStep(int ASpreadIndex, int AFrom, int ATo, const TIntArray& ASelBefore,
                                    int AActiveBefore) {
  FUndo.PushSlotMoveStep(UndoContext(), ASpreadIndex, AFrom, ATo, ASelBefore, AActiveBefore);
}

void TEditSession::PushAdjustStep(const QString& APhotoFile, std::unique_ptr<TPhotoAdjustment> ABefore,
                                  std::unique_ptr<TPhotoAdjustment> AAfter) {
  FUndo.PushAdjustStep(APhotoFile, std::move(ABefore), std::move(AAfter));
}

void TEditSession::PushSpreadInsertStep(int ASpreadIndex) { FUndo.PushSpreadInsertStep(ASpreadIndex); }

void TEditSession::PushSpreadRemoveStep(int ASpreadIndex, std::unique_ptr<TAlbumSpread> ARemoved) {
  FUndo.PushSpreadRemoveStep(ASpreadIndex, std::move(ARemoved));
}

void TEditSession::PushGuidedLocalMoveStep(int ASourceSpread, const TSpreadLayoutCopy& ASourceBefore,
                                           int ATargetSpread, const TSpreadLayoutCopy& ATargetBefore) {
  FUndo.PushGuidedLocalMoveStep(UndoContext(), ASourceSpread, ASourceBefore, ATargetSpread, ATargetBefore);
}

void TEditSession::BeginPendingSlotEditSet(const TIntArray& AIndices) {
  FUndo.BeginPendingSlotEditSet(UndoContext(), AIndices);
}

void TEditSession::BeginPendingSlotEdit() { FUndo.BeginPendingSlotEdit(UndoContext()); }

void TEditSession::CommitPendingSlotEdit(bool AUsageChanged) {
  FUndo.CommitPendingSlotEdit(UndoContext(), AUsageChanged);
}

// Only snapshots the spread; nothing is recorded until CommitLayoutStep receives the returned
// step.
std::unique_ptr<TUndoStep> TEditSession::BeginLayoutStep(int ASpreadIndex) const {
  return FUndo.BeginLayoutStep(UndoContext(), ASpreadIndex);
}

void TEditSession::CommitLayoutStep(std::unique_ptr<TUndoStep> AStep) {
  FUndo.CommitLayoutStep(UndoContext(), std::move(AStep));
}

bool TEditSession::RunAsLayoutStep(int ASpreadIndex, const std::function<bool()>& AEdit) {
  // The pending slot edit is committed first so it becomes its own earlier step rather than
  // merging into the layout step.
  CommitPendingSlotEdit(false);
  auto step = BeginLayoutStep(ASpreadIndex);
  // On false the begun step is dropped and nothing is recorded, but the pending edit committed
  // above stays committed.
  if (!AEdit()) return false;
  CommitLayoutStep(std::move(step));
  return true;
}

std::unique_ptr<TUndoStep> TEditSession::BeginBackgroundStep(int ASpreadIndex, const TSpreadBgSnapshot& ABefore,
                                                             bool AWithLayout) const {
  return FUndo.BeginBackgroundStep(UndoContext(), ASpreadIndex, ABefore, AWithLayout);
}

void TEditSession::CommitBackgroundStep(std::unique_ptr<TUndoStep> AStep) {
  FUndo.CommitBackgroundStep(UndoContext(), std::move(AStep));
}

QString TEditSession::PasteLaminaCopyOnCurrentSpread() {
  // The refusal is checked before any state changes, so a refused paste leaves an open slot edit
  // open.
  if (QString refusal = LaminaPasteRefusal(*FProject, FEdit.CurrentSpread, FLamCopy); !refusal.isEmpty())
    return refusal;
  CommitPendingSlotEdit(false);
  TIntArray selBefore;
  int activeBefore = -1;
  // The before selection is read while the old selection still exists; the clears below run before
  // the after selection is read, so redo restores an empty selection.
  CopySelection(selBefore, activeBefore);
  std::unique_ptr<TUndoStep> step = PasteLaminaCopy(*FProject, FEdit.CurrentSpread, FLamCopy);
  step->SelBefore = std::move(selBefore);
  step->ActiveBefore = activeBefore;
  FEdit.ClearSlotSelectionAndSwap();
  FEdit.SelectedGradient = -1;
  CopySelection(step->SelAfter, step->ActiveAfter);
  // Registered even when the paste altered nothing.
  FUndo.RegisterUndoStep(std::move(step));
  return {};
}

bool TEditSession::UndoRedo(bool AUndo, TUndoRestoreRefresh& ARefresh) {
  // The page thumbnail cache is passed so the restore can update the thumbnails of the spreads it
  // touches.
  return RunUndoRedo(FProject.get(), FPageThumbnails, FEdit, FUndo, AUndo, ARefresh);
}
