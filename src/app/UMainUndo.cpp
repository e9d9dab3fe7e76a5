// The main window's side of the undo history: each method hands the window's
// project, current spread and slot selection to TUndoHistory.
#include <QTimer>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"

TUndoContext TFrmMain::UndoContext() const {
  return {FProject.get(), FEdit.CurrentSpread, {FEdit.SelectedSlots, FEdit.SelectedSlotIndex}};
}

void TFrmMain::DiscardUndoHistory() {
  FUndoHistory.DiscardUndoHistory();
  FFramingDrags.CloseBgRun();  // a run of framing changes is not recorded either
  // Nor an open effects run: closing it later would pair its spread's old
  // objects with whatever spread is current by then.
  FObjectRuns.Close(oerFx);
  if (FFxTimer) FFxTimer->stop();
}

void TFrmMain::RegisterUndoStep(std::unique_ptr<TUndoStep> AStep) { FUndoHistory.RegisterUndoStep(std::move(AStep)); }

void TFrmMain::CopySelection(TIntArray& AList, int& AActive) const {
  AList = FEdit.SelectedSlots;
  AActive = FEdit.SelectedSlotIndex;
}

void TFrmMain::RestoreSelectionSnapshot(const TIntArray& AList, int AActive) {
  TSlotSelection selection;
  ::RestoreSelectionSnapshot(FProject.get(), FEdit.CurrentSpread, AList, AActive, selection);
  FEdit.SelectedSlots = std::move(selection.Slots);
  FEdit.SelectedSlotIndex = selection.Active;
}

TSpreadSlotSnapshotArray TFrmMain::SnapshotAllSpreadSlots() const { return ::SnapshotAllSpreadSlots(FProject.get()); }

void TFrmMain::RestoreAllSpreadSlots(const TSpreadSlotSnapshotArray& ASnapshot) {
  ::RestoreAllSpreadSlots(FProject.get(), ASnapshot);
}

void TFrmMain::PushGeomStep(int ASpreadIndex, const TIntArray& AIndices, const TSlotGeomArray& ABefore,
                            const TIntArray& ASelBefore, int AActiveBefore, bool AUsageChanged) {
  FUndoHistory.PushGeomStep(UndoContext(), ASpreadIndex, AIndices, ABefore, ASelBefore, AActiveBefore, AUsageChanged);
}

void TFrmMain::PushAddStep(int ASpreadIndex, int AAddedIndex, const TPhotoSlot& ASlot, const TIntArray& ASelBefore,
                           int AActiveBefore) {
  FUndoHistory.PushAddStep(UndoContext(), ASpreadIndex, AAddedIndex, ASlot, ASelBefore, AActiveBefore);
}

void TFrmMain::PushDeleteStep(int ASpreadIndex, const TIntArray& APositions, const TSlotGeomArray& AValues,
                              const TIntArray& ASelBefore, int AActiveBefore, int ASlotCountBefore,
                              bool AUsageChanged) {
  FUndoHistory.PushDeleteStep(UndoContext(), ASpreadIndex, APositions, AValues, ASelBefore, AActiveBefore,
                              ASlotCountBefore, AUsageChanged);
}

void TFrmMain::PushSlotMoveStep(int ASpreadIndex, int AFrom, int ATo, const TIntArray& ASelBefore,
                                int AActiveBefore) {
  FUndoHistory.PushSlotMoveStep(UndoContext(), ASpreadIndex, AFrom, ATo, ASelBefore, AActiveBefore);
}

void TFrmMain::PushAdjustStep(const QString& APhotoFile, std::unique_ptr<TPhotoAdjustment> ABefore,
                              std::unique_ptr<TPhotoAdjustment> AAfter) {
  FUndoHistory.PushAdjustStep(APhotoFile, std::move(ABefore), std::move(AAfter));
}

std::unique_ptr<TUndoStep> TFrmMain::BeginLayoutStep(int ASpreadIndex) const {
  return FUndoHistory.BeginLayoutStep(UndoContext(), ASpreadIndex);
}

void TFrmMain::CommitLayoutStep(std::unique_ptr<TUndoStep> AStep) {
  FUndoHistory.CommitLayoutStep(UndoContext(), std::move(AStep));
}

void TFrmMain::BeginPendingSlotEditSet(const TIntArray& AIndices) {
  FUndoHistory.BeginPendingSlotEditSet(UndoContext(), AIndices);
}

void TFrmMain::BeginPendingSlotEdit() { FUndoHistory.BeginPendingSlotEdit(UndoContext()); }

void TFrmMain::CommitPendingSlotEdit(bool AUsageChanged) {
  FUndoHistory.CommitPendingSlotEdit(UndoContext(), AUsageChanged);
}

// --- undo and redo (the restore itself is RunUndoRedo) -------------------------

void TFrmMain::DoUndo() { UndoRedo(true); }

void TFrmMain::DoRedo() { UndoRedo(false); }

void TFrmMain::UndoRedo(bool AUndo) {
  FlushFxUndo();
  FlushBgFramingStep();
  CloseObjTextRun();
  TUndoRestoreRefresh refresh;
  const int spread = FEdit.CurrentSpread;
  if (!RunUndoRedo(FProject.get(), FPageThumbnails, FEdit, FUndoHistory, AUndo, refresh)) return;
  // Mask editing stays only on its own object of the same spread.
  if (FEdit.CurrentSpread != spread) ExitMaskEdit();
  ApplyUndoRefresh(refresh);
  if (FMask.Editing() && FMask.Target() != FEdit.SelectedGradient) ExitMaskEdit();
}

void TFrmMain::ApplyUndoRefresh(const TUndoRestoreRefresh& ARefresh) {
  if (!ARefresh.AdjustedPhoto.isEmpty()) {
    // Drops the photo's proxies, rebuilds the thumbnails that use it and repaints.
    InvalidatePhotoCaches(FProject->IndexOfPhotoFile(ARefresh.AdjustedPhoto), ARefresh.AdjustedPhoto);
    return;
  }
  if (ARefresh.ObjectsRestored >= 0) {
    FProxies.SpreadObjects().ClearMasks();
    // A mask edit on the restored spread keeps its object selected.
    const auto& objects = FProject->Spreads()[size_t(ARefresh.ObjectsRestored)]->Objects();
    if (FMask.Editing() && ARefresh.ObjectsRestored == FEdit.CurrentSpread && FMask.Target() < int(objects.size())) {
      FEdit.SelectedGradient = FMask.Target();
      EnsureMaskBuf(SelObj());
    }
    RebuildSpreadObjectImages();
  }
  if (ARefresh.ObjectsDeselected && FEdit.SelectedGradient < 0 && FGradientPanel) FGradientPanel->hide();
  if (ARefresh.PagesRebuilt) BuildPages();
  else if (ARefresh.CurrentSpreadChanged) HighlightCurrentPage();
  if (ARefresh.Templates) BuildTemplates();
  if (ARefresh.Proxies) PrepareSpreadProxies(FEdit.CurrentSpread);
  if (ARefresh.Background) {
    for (int spread : ARefresh.Thumbnails)
      if (spread >= 0 && spread < int(FProject->Spreads().size()))
        BackgroundBitmap(FProject->Spreads()[size_t(spread)]->BackgroundImageFile);
    UpdateBackgroundFramingUI();
  }
  for (int spread : ARefresh.Thumbnails) TryBuildPageThumbnail(spread);
  if (ARefresh.PhotoUsage) RefreshPhotoUsage();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
  UpdateSelectedSlotProperties();
}
