// The main window's side of the undo history: discarding it with the runs
// the window keeps open, and undo and redo through the session with the
// refresh the restore asks for.
#include <QTimer>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"

void TFrmMain::DiscardUndoHistory() {
  FSession.DiscardUndoHistory();
  if (FFxTimer) FFxTimer->stop();
}

// --- undo and redo (the restore itself is the session's) -----------------------

// "Desfazer" and "Refazer": restore the last step of a stack.
void TFrmMain::DoUndo() { UndoRedo(true); }

void TFrmMain::DoRedo() { UndoRedo(false); }

void TFrmMain::UndoRedo(bool AUndo) {
  FlushFxUndo();
  FSession.FlushBgFramingStep();
  FSession.CloseObjectTextRun();
  TUndoRestoreRefresh refresh;
  const int spread = FSession.Edit().CurrentSpread;
  if (!FSession.UndoRedo(AUndo, refresh)) return;
  // A guided command's message no longer tells what the album shows.
  if (FPagesStrip && !FGuidedStatus.isEmpty() && FPagesStrip->StatusText() == FGuidedStatus)
    FPagesStrip->ClearStatusText();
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
    if (FSession.Mask().Editing() && ARefresh.ObjectsRestored == FSession.Edit().CurrentSpread &&
        FSession.Mask().Target() < int(objects.size())) {
      FSession.Edit().SelectedGradient = FSession.Mask().Target();
      FSession.EnsureMaskBuf(FSession.SelectedObject());
    }
    FSession.RebuildObjectImages();
  }
  if (ARefresh.ObjectsDeselected && FSession.Edit().SelectedGradient < 0 && FRightParts.ObjectPanel)
    FRightParts.ObjectPanel->hide();
  if (ARefresh.PagesRebuilt) BuildPages();
  else if (ARefresh.CurrentSpreadChanged) HighlightCurrentPage();
  if (ARefresh.Templates) BuildTemplates();
  if (ARefresh.Proxies) FSession.QueueSpreadProxies(FSession.Edit().CurrentSpread);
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
