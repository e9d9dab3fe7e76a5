// The main window's side of the undo history: each method hands the window's
// project, current spread and slot selection to TUndoHistory.
#include <QTimer>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"

TUndoContext TFrmMain::UndoContext() const {
  return {FSession.Project(), FSession.Edit().CurrentSpread, {FSession.Edit().SelectedSlots, FSession.Edit().SelectedSlotIndex}};
}

void TFrmMain::DiscardUndoHistory() {
  FSession.Undo().DiscardUndoHistory();
  FFramingDrags.CloseBgRun();  // a run of framing changes is not recorded either
  // Nor an open effects run: closing it later would pair its spread's old
  // objects with whatever spread is current by then.
  FObjectRuns.Close(oerFx);
  if (FFxTimer) FFxTimer->stop();
}

void TFrmMain::RegisterUndoStep(std::unique_ptr<TUndoStep> AStep) { FSession.Undo().RegisterUndoStep(std::move(AStep)); }

void TFrmMain::CopySelection(TIntArray& AList, int& AActive) const {
  AList = FSession.Edit().SelectedSlots;
  AActive = FSession.Edit().SelectedSlotIndex;
}

void TFrmMain::RestoreSelectionSnapshot(const TIntArray& AList, int AActive) {
  TSlotSelection selection;
  ::RestoreSelectionSnapshot(FSession.Project(), FSession.Edit().CurrentSpread, AList, AActive, selection);
  FSession.Edit().SelectedSlots = std::move(selection.Slots);
  FSession.Edit().SelectedSlotIndex = selection.Active;
}

TSpreadSlotSnapshotArray TFrmMain::SnapshotAllSpreadSlots() const { return ::SnapshotAllSpreadSlots(FSession.Project()); }

void TFrmMain::RestoreAllSpreadSlots(const TSpreadSlotSnapshotArray& ASnapshot) {
  ::RestoreAllSpreadSlots(FSession.Project(), ASnapshot);
}

void TFrmMain::PushGeomStep(int ASpreadIndex, const TIntArray& AIndices, const TSlotGeomArray& ABefore,
                            const TIntArray& ASelBefore, int AActiveBefore, bool AUsageChanged) {
  FSession.Undo().PushGeomStep(FSession.UndoContext(), ASpreadIndex, AIndices, ABefore, ASelBefore, AActiveBefore, AUsageChanged);
}

void TFrmMain::PushAddStep(int ASpreadIndex, int AAddedIndex, const TPhotoSlot& ASlot, const TIntArray& ASelBefore,
                           int AActiveBefore) {
  FSession.Undo().PushAddStep(FSession.UndoContext(), ASpreadIndex, AAddedIndex, ASlot, ASelBefore, AActiveBefore);
}

void TFrmMain::PushDeleteStep(int ASpreadIndex, const TIntArray& APositions, const TSlotGeomArray& AValues,
                              const TIntArray& ASelBefore, int AActiveBefore, int ASlotCountBefore,
                              bool AUsageChanged) {
  FSession.Undo().PushDeleteStep(FSession.UndoContext(), ASpreadIndex, APositions, AValues, ASelBefore, AActiveBefore,
                              ASlotCountBefore, AUsageChanged);
}

void TFrmMain::PushSlotMoveStep(int ASpreadIndex, int AFrom, int ATo, const TIntArray& ASelBefore,
                                int AActiveBefore) {
  FSession.Undo().PushSlotMoveStep(FSession.UndoContext(), ASpreadIndex, AFrom, ATo, ASelBefore, AActiveBefore);
}

void TFrmMain::PushAdjustStep(const QString& APhotoFile, std::unique_ptr<TPhotoAdjustment> ABefore,
                              std::unique_ptr<TPhotoAdjustment> AAfter) {
  FSession.Undo().PushAdjustStep(APhotoFile, std::move(ABefore), std::move(AAfter));
}

std::unique_ptr<TUndoStep> TFrmMain::BeginLayoutStep(int ASpreadIndex) const {
  return FSession.Undo().BeginLayoutStep(FSession.UndoContext(), ASpreadIndex);
}

void TFrmMain::CommitLayoutStep(std::unique_ptr<TUndoStep> AStep) {
  FSession.Undo().CommitLayoutStep(FSession.UndoContext(), std::move(AStep));
}

void TFrmMain::BeginPendingSlotEditSet(const TIntArray& AIndices) {
  FSession.Undo().BeginPendingSlotEditSet(FSession.UndoContext(), AIndices);
}

void TFrmMain::BeginPendingSlotEdit() { FSession.Undo().BeginPendingSlotEdit(FSession.UndoContext()); }

void TFrmMain::CommitPendingSlotEdit(bool AUsageChanged) {
  FSession.Undo().CommitPendingSlotEdit(FSession.UndoContext(), AUsageChanged);
}

// --- undo and redo (the restore itself is RunUndoRedo) -------------------------

void TFrmMain::DoUndo() { UndoRedo(true); }

void TFrmMain::DoRedo() { UndoRedo(false); }

void TFrmMain::UndoRedo(bool AUndo) {
  FlushFxUndo();
  FlushBgFramingStep();
  CloseObjTextRun();
  TUndoRestoreRefresh refresh;
  const int spread = FSession.Edit().CurrentSpread;
  if (!RunUndoRedo(FSession.Project(), FSession.PageThumbnails(), FSession.Edit(), FSession.Undo(), AUndo, refresh)) return;
  // Mask editing stays only on its own object of the same spread.
  if (FSession.Edit().CurrentSpread != spread) ExitMaskEdit();
  ApplyUndoRefresh(refresh);
  if (FSession.Mask().Editing() && FSession.Mask().Target() != FSession.Edit().SelectedGradient) ExitMaskEdit();
}

void TFrmMain::ApplyUndoRefresh(const TUndoRestoreRefresh& ARefresh) {
  if (!ARefresh.AdjustedPhoto.isEmpty()) {
    // Drops the photo's proxies, rebuilds the thumbnails that use it and repaints.
    InvalidatePhotoCaches(FSession.Project()->IndexOfPhotoFile(ARefresh.AdjustedPhoto), ARefresh.AdjustedPhoto);
    return;
  }
  if (ARefresh.ObjectsRestored >= 0) {
    FSession.Proxies().SpreadObjects().ClearMasks();
    // A mask edit on the restored spread keeps its object selected.
    const auto& objects = FSession.Project()->Spreads()[size_t(ARefresh.ObjectsRestored)]->Objects();
    if (FSession.Mask().Editing() && ARefresh.ObjectsRestored == FSession.Edit().CurrentSpread && FSession.Mask().Target() < int(objects.size())) {
      FSession.Edit().SelectedGradient = FSession.Mask().Target();
      EnsureMaskBuf(SelObj());
    }
    RebuildSpreadObjectImages();
  }
  if (ARefresh.ObjectsDeselected && FSession.Edit().SelectedGradient < 0 && FGradientPanel) FGradientPanel->hide();
  if (ARefresh.PagesRebuilt) BuildPages();
  else if (ARefresh.CurrentSpreadChanged) HighlightCurrentPage();
  if (ARefresh.Templates) BuildTemplates();
  if (ARefresh.Proxies) PrepareSpreadProxies(FSession.Edit().CurrentSpread);
  if (ARefresh.Background) {
    for (int spread : ARefresh.Thumbnails)
      if (spread >= 0 && spread < int(FSession.Project()->Spreads().size()))
        BackgroundBitmap(FSession.Project()->Spreads()[size_t(spread)]->BackgroundImageFile);
    UpdateBackgroundFramingUI();
  }
  for (int spread : ARefresh.Thumbnails) TryBuildPageThumbnail(spread);
  if (ARefresh.PhotoUsage) RefreshPhotoUsage();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
  UpdateSelectedSlotProperties();
}
