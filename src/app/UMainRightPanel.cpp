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
#include "canvas/URightTabs.h"
#include "panels/UElementsPanel.h"
#include "panels/UObjectPanel.h"
#include "panels/UObjectsPanel.h"
#include "panels/UPagesStrip.h"
#include "panels/URightTabStrip.h"
#include "panels/USlotInspector.h"
#include "panels/UStripWheel.h"
#include "panels/UTemplateStrip.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXWindowLook.h"

void TFrmMain::BuildRightPanel() {
  FRightTab = 0;
  FEdit.SelectedGradient = -1;
  FEdit.GradDragKind = 0;
  FMask.Brush = {MaskBrushDefaultPx, MaskHardnessDefaultPct, true};

  FRightScroll = MakeScrollBox(FRight, VYXTheme.Background, QStringLiteral("FRightScroll"));
  FSlotInspector = new TSlotInspector;
  FRightScroll->setWidget(FSlotInspector);
  FGradientPanel = FSlotInspector->ObjectPanel();
  FSlotInspector->OnSlotAlignClick = [this](QWidget& ASender) { Guarded([&] { SlotAlignClick(ASender); }); };
  WireSlotInspector();
  WireObjectPanel();

  FRightVScroll = MakeVScrollBar(FRight, FRightScroll, QStringLiteral("FRightVScroll"));

  FObjectsHost = MakePanel(FRight, VYXTheme.Background, QStringLiteral("FObjectsHost"));
  FObjectsHost->setVisible(false);
  BuildObjectsTree();
  FElementsHost = MakePanel(FRight, VYXTheme.Background, QStringLiteral("FElementsHost"));
  FElementsHost->setVisible(false);
  BuildElementsView();

  FRightTabsHost = MakePanel(FRight, VYXTheme.Background, QStringLiteral("FRightTabsHost"));
  FRightTabsBox = new TRightTabStrip(FRightTabsHost);
  FRightTabsBox->SetActiveTab(FRightTab);
  FRightTabsBox->OnSelectTab = [this](TRightTabStrip&, int tab) { Guarded([this, tab] { SetRightTab(tab); }); };
  FRight->installEventFilter(this);
  LayoutRightPanel();
}

void TFrmMain::BuildElementsView() {
  const int H = VYXTheme.ControlHeight;
  FElAddBtn = AddButton(FElementsHost, QStringLiteral("+ Adicionar imagem"), 6, 6, 168, H);
  FElAddBtn->setObjectName(QStringLiteral("FElAddBtn"));
  FElGroupBtn = AddButton(FElementsHost, QStringLiteral("Grupos ▾"), 178, 6, 92, H);
  FElGroupBtn->setObjectName(QStringLiteral("FElGroupBtn"));
  VYXMakeLabel(FElementsHost, QStringLiteral("Duplo clique num item para inserir na lâmina"), VYXTheme.TextSecondary,
               QRect(6, H + 12, 264, 16))
      ->setObjectName(QStringLiteral("FElHintLabel"));
  FElGrid = new TVYXElementsGrid(FElementsHost);
  FElGrid->setObjectName(QStringLiteral("FElGrid"));
  // Their items are filled each time they open.
  FElGroupPopup = new TVYXContextMenu(this);
  FElGroupPopup->setObjectName(QStringLiteral("FElGroupPopup"));
  FElCtxPopup = new TVYXContextMenu(this);
  FElCtxPopup->setObjectName(QStringLiteral("FElCtxPopup"));
  WireElementsView();
}

void TFrmMain::BuildObjectsTree() {
  FObjTree = new TObjectsPanelTree(FObjectsHost);
  FObjTree->setObjectName(QStringLiteral("FObjTree"));
  FObjTree->OnSelect = [this](int ASpread, bool AIsObject, int AItem) {
    Guarded([&] { ObjTreeSelect(ASpread, AIsObject, AItem); });
  };
  FObjTree->OnMoveSlot = [this](int ASpread, int AFrom, int ATo) {
    Guarded([&] { ObjTreeMoveSlot(ASpread, AFrom, ATo); });
  };
  FObjTree->OnMoveObject = [this](int ASpread, int AIndex, double ANewZ) {
    Guarded([&] { ObjTreeMoveObject(ASpread, AIndex, ANewZ); });
  };
  // A name field losing the focus while the window closes names nothing.
  FObjTree->OnRenameObject = [this](int ASpread, int AIndex, const QString& AName) {
    if (!FDestroying) Guarded([&] { ObjTreeRenameObject(ASpread, AIndex, AName); });
  };
}

void TFrmMain::PollObjectsTree() {
  if (FObjTree)
    FObjTree->Poll(FProject.get(), FEdit.CurrentSpread, FEdit.ViewingCover, FEdit.SelectedSlotIndex,
                   FEdit.SelectedGradient);
}

void TFrmMain::LayoutRightPanel() {
  if (!FRightScroll) return;
  const int h = FRight->height();
  FRightScroll->setGeometry(0, 0, InspectorWidth, h);
  FRightVScroll->setGeometry(InspectorWidth - VYXTheme.ScrollBarSize, 0, VYXTheme.ScrollBarSize, h);
  FRightVScroll->raise();
  FObjectsHost->setGeometry(0, 0, InspectorWidth, h);
  FObjTree->setGeometry(FObjectsHost->rect());
  FElementsHost->setGeometry(0, 0, InspectorWidth, h);
  const int gridTop = VYXTheme.ControlHeight + 32;
  FElGrid->setGeometry(0, gridTop, InspectorWidth, std::max(0, h - gridTop));
  FRightTabsHost->setGeometry(InspectorWidth, 0, FRight->width() - InspectorWidth, h);
  FRightTabsBox->setGeometry(FRightTabsHost->rect());
}

void TFrmMain::SetRightTab(int ATab) {
  if (ATab < 0 || ATab >= RTAB_COUNT || ATab == FRightTab) return;
  VYXHideHint();
  FRightTab = ATab;
  FRightScroll->setVisible(ATab == 0);
  FObjectsHost->setVisible(ATab == 1);
  FElementsHost->setVisible(ATab == 2);
  FRightVScroll->setVisible(ATab == 0 && FRightVScroll->Max() > 0);
  if (ATab == 1) {
    FObjTree->ForceRebuild();
    PollObjectsTree();
  }
  if (ATab == 2) FElGrid->Refresh();
  FRightTabsBox->SetActiveTab(ATab);
}

void TFrmMain::RightScrollSyncTick() {
  // Each themed bar also follows its area's own bar through its signals;
  // the tick catches anything those signals did not carry.
  if (FRightScrollSync) return;
  FRightScrollSync = true;
  if (FRightScroll && FRightTab == 0) SyncScrollBar(FRightVScroll, FRightScroll, FRightScroll->verticalScrollBar());
  if (FRightTab == 1) PollObjectsTree();
  if (FTemplateStrip) FTemplateStrip->SyncScrollBar();
  if (FPagesStrip) FPagesStrip->SyncScrollBar();
  if (FRecentHost && FRecentHost->isVisible()) SyncHScrollBar(FRecentScroll, FRecentHScroll);
  FRightScrollSync = false;
}

void TFrmMain::RecentMouseWheel(QWidget&, const QWheelEvent& AEvent, bool& Handled) {
  Handled = StripWheelScroll(FRecentScroll, FRecentWheel, AEvent);
}

void TFrmMain::NavigateToSpread(int ASpread) {
  if (!FProject || ASpread < 0 || ASpread >= int(FProject->Spreads().size())) return;
  ClearSelectedPhoto();
  if (FSlotHintTimer) FSlotHintTimer->stop();
  VYXHideHint();
  FlushFxUndo();
  ExitMaskEdit();
  FEdit.ViewingCover = false;
  FEdit.CurrentSpread = ASpread;
  FEdit.ClearSlotSelection();
  FEdit.SwapSourceSlot = -1;
  FEdit.SelectedGradient = -1;
  FEdit.GradDragKind = 0;
  if (FGradientPanel) FGradientPanel->hide();
  HighlightCurrentPage();
  UpdateSelectedSlotProperties();
  BuildTemplates();
  CenterTemplateStripOnMatch();
  PrepareSpreadProxies(ASpread);
  UpdateBackgroundFramingUI();
  UpdateContextBar();
  if (FCanvas) FCanvas->update();
  InvalidateGuidedAltSession();
}

void TFrmMain::ObjTreeSelect(int ASpread, bool AIsObject, int AItemIndex) {
  if (!FProject) return;
  ClearSelectedPhoto();
  if (ASpread == -1) {
    if (!FEdit.ViewingCover) EnterCoverView();
    return;
  }
  if (ASpread < 0 || ASpread >= int(FProject->Spreads().size())) return;
  if (FEdit.ViewingCover || ASpread != FEdit.CurrentSpread) NavigateToSpread(ASpread);
  if (AItemIndex < 0) return;
  const TAlbumSpread& spread = *FProject->Spreads()[size_t(FEdit.CurrentSpread)];
  if (AIsObject) {
    if (AItemIndex < int(spread.Objects().size())) SelectGradient(AItemIndex);
    return;
  }
  if (AItemIndex >= int(spread.Slots().size())) return;
  FEdit.SelectedGradient = -1;
  if (FGradientPanel) FGradientPanel->hide();
  FEdit.SelectedSlotIndex = AItemIndex;
  FEdit.SelectedSlots = {AItemIndex};
  FEdit.SwapSourceSlot = -1;
  UpdateSelectedSlotProperties();
  if (FCanvas) FCanvas->update();
}
