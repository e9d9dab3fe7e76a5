// The right panel: the slot inspector, the objects view and the elements view
// under the vertical tab strip; the themed bars that follow the scrolling
// areas; and the navigation to a spread.
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/URightTabs.h"
#include "panels/UObjectPanel.h"
#include "panels/UObjectsPanel.h"
#include "panels/UPagesStrip.h"
#include "panels/URightPanel.h"
#include "panels/USlotInspector.h"
#include "panels/UStartScreen.h"
#include "panels/UStripWheel.h"
#include "panels/UTemplateStrip.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXWindowLook.h"

void TMainWindowBuilder::BuildRightPanel(TFrmMain& W) {
  W.FSession.Edit().SelectedGradient = -1;
  W.FSession.Edit().GradDragKind = 0;
  W.FSession.Mask().Brush = {MaskBrushDefaultPx, MaskHardnessDefaultPct, true};

  W.FRightParts.Inspector = W.FRightParts.Panel->Inspector();
  W.FRightParts.ObjectPanel = W.FRightParts.Inspector->ObjectPanel();
  W.FRightParts.Inspector->OnSlotAlignClick = [&W](QWidget& ASender) { W.Guarded([&] { W.SlotAlignClick(ASender); }); };
  WireSlotInspector(W);
  WireObjectPanel(W);
  WireObjectsTree(W);
  WireElementsView(W);
  W.FRightParts.Panel->OnSelectTab = [&W](int tab) { W.Guarded([&W, tab] { W.SetRightTab(tab); }); };
  W.FRightParts.Panel->installEventFilter(&W);
}

void TMainWindowBuilder::WireObjectsTree(TFrmMain& W) {
  W.FRightParts.Tree = W.FRightParts.Panel->ObjectsTree();
  W.FRightParts.Tree->OnSelect = [&W](int ASpread, bool AIsObject, int AItem) {
    W.Guarded([&] { W.ObjTreeSelect(ASpread, AIsObject, AItem); });
  };
  W.FRightParts.Tree->OnMoveSlot = [&W](int ASpread, int AFrom, int ATo) {
    W.Guarded([&] { W.ObjTreeMoveSlot(ASpread, AFrom, ATo); });
  };
  W.FRightParts.Tree->OnMoveObject = [&W](int ASpread, int AIndex, double ANewZ) {
    W.Guarded([&] { W.ObjTreeMoveObject(ASpread, AIndex, ANewZ); });
  };
  // A name field losing the focus while the window closes names nothing.
  W.FRightParts.Tree->OnRenameObject = [&W](int ASpread, int AIndex, const QString& AName) {
    if (!W.FDestroying) W.Guarded([&] { W.ObjTreeRenameObject(ASpread, AIndex, AName); });
  };
}

// Passes the project, the current spread and the selection to the objects tree.
void TFrmMain::PollObjectsTree() {
  if (FRightParts.Tree)
    FRightParts.Tree->Poll(FSession.Project(), FSession.Edit().CurrentSpread, FSession.Edit().ViewingCover,
                   FSession.Edit().SelectedSlotIndex, FSession.Edit().SelectedGradient);
}

// The right panel's view: 0 inspector, 1 objects tree, 2 elements library.
int TFrmMain::RightTab() const { return FRightParts.Panel->Tab(); }

// Shows view ATab; nothing outside 0..2 or for the view already shown.
void TFrmMain::SetRightTab(int ATab) {
  if (ATab < 0 || ATab >= RTAB_COUNT || ATab == FRightParts.Panel->Tab()) return;
  VYXHideHint();
  FRightParts.Panel->SetTab(ATab);
  if (ATab == 1) {
    FRightParts.Tree->ForceRebuild();
    PollObjectsTree();
  }
}

void TFrmMain::RightScrollSyncTick() {
  // Each themed bar also follows its area's own bar through its signals;
  // the tick catches anything those signals did not carry.
  if (FRightParts.ScrollSync) return;
  FRightParts.ScrollSync = true;
  if (FRightParts.Panel) {
    FRightParts.Panel->SyncScrollBar();
    if (FRightParts.Panel->Tab() == 1) PollObjectsTree();
  }
  if (FTemplateStrip) FTemplateStrip->SyncScrollBar();
  if (FPagesStrip) FPagesStrip->SyncScrollBar();
  if (FStart) FStart->SyncScrollBar();
  FRightParts.ScrollSync = false;
}

// Shows spread ASpread on the canvas with nothing selected; nothing without
// a project or for an index outside the spreads.
void TFrmMain::NavigateToSpread(int ASpread) {
  if (!FSession.IsSpread(ASpread)) return;
  ClearSelectedPhoto();
  FPointer.HideHint();
  // The effects run and the mask belong to the spread being left.
  FlushFxUndo();
  ExitMaskEdit();
  FSession.ShowSpread(ASpread);
  if (FRightParts.ObjectPanel) FRightParts.ObjectPanel->hide();
  HighlightCurrentPage();
  UpdateSelectedSlotProperties();
  BuildTemplates();
  FTemplateStrip->CenterOnMatch();
  FSession.QueueSpreadProxies(ASpread);
  UpdateBackgroundFramingUI();
  UpdateContextBar();
  if (FCanvas) FCanvas->update();
  InvalidateGuidedAltSession();
}

// A row chosen in the objects tree: the cover (ASpread -1), a spread's own
// row (AItemIndex < 0), or one of its frames or objects.
void TFrmMain::ObjTreeSelect(int ASpread, bool AIsObject, int AItemIndex) {
  if (!FSession.Project()) return;
  ClearSelectedPhoto();
  if (ASpread == -1) {
    if (!FSession.Edit().ViewingCover) EnterCoverView();
    return;
  }
  if (!FSession.IsSpread(ASpread)) return;
  if (FSession.Edit().ViewingCover || ASpread != FSession.Edit().CurrentSpread) NavigateToSpread(ASpread);
  if (AItemIndex < 0) return;
  if (AIsObject) {
    if (AItemIndex < int(FSession.Project()->Spreads()[size_t(ASpread)]->Objects().size())) SelectGradient(AItemIndex);
    return;
  }
  if (!FSession.SelectSlotAlone(AItemIndex)) return;
  if (FRightParts.ObjectPanel) FRightParts.ObjectPanel->hide();
  UpdateSelectedSlotProperties();
  if (FCanvas) FCanvas->update();
}
