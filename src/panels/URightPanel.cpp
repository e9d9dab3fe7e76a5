#include "panels/URightPanel.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "canvas/URightTabs.h"
#include "panels/UElementsPanel.h"
#include "panels/UObjectsPanel.h"
#include "panels/URightTabStrip.h"
#include "panels/USlotInspector.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

TRightPanel::TRightPanel(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FRight"));
  VYXSetBackground(*this, VYXTheme.Surface);
  setFixedWidth(322);

  FScroll = MakeScrollBox(this, VYXTheme.Background, QStringLiteral("FRightScroll"));
  FInspector = new TSlotInspector;
  FScroll->setWidget(FInspector);
  FVScroll = MakeVScrollBar(this, FScroll, QStringLiteral("FRightVScroll"));

  FObjectsHost = MakePanel(this, VYXTheme.Background, QStringLiteral("FObjectsHost"));
  FObjectsHost->setVisible(false);
  FObjTree = new TObjectsPanelTree(FObjectsHost);
  FObjTree->setObjectName(QStringLiteral("FObjTree"));
  FElementsHost = MakePanel(this, VYXTheme.Background, QStringLiteral("FElementsHost"));
  FElementsHost->setVisible(false);
  BuildElementsView();

  FTabsHost = MakePanel(this, VYXTheme.Background, QStringLiteral("FRightTabsHost"));
  FTabsBox = new TRightTabStrip(FTabsHost);
  FTabsBox->SetActiveTab(FTab);
  FTabsBox->OnSelectTab = [this](TRightTabStrip&, int tab) {
    if (OnSelectTab) OnSelectTab(tab);
  };
  LayoutParts();
}

void TRightPanel::BuildElementsView() {
  const int H = VYXTheme.ControlHeight;
  FElAddBtn = AddButton(FElementsHost, QStringLiteral("+ Adicionar imagem"), 6, 6, 168, H);
  FElAddBtn->setObjectName(QStringLiteral("FElAddBtn"));
  FElAddBtn->OnClick = [this](QWidget& sender) {
    if (OnAddElement) OnAddElement(sender);
  };
  FElGroupBtn = AddButton(FElementsHost, QStringLiteral("Grupos ▾"), 178, 6, 92, H);
  FElGroupBtn->setObjectName(QStringLiteral("FElGroupBtn"));
  FElGroupBtn->OnClick = [this](QWidget& sender) {
    if (OnGroupMenu) OnGroupMenu(sender);
  };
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
}

bool TRightPanel::SetTab(int ATab) {
  if (ATab < 0 || ATab >= RTAB_COUNT || ATab == FTab) return false;
  FTab = ATab;
  FScroll->setVisible(ATab == 0);
  FObjectsHost->setVisible(ATab == 1);
  FElementsHost->setVisible(ATab == 2);
  FVScroll->setVisible(ATab == 0 && FVScroll->Max() > 0);
  if (ATab == 2) FElGrid->Refresh();
  FTabsBox->SetActiveTab(ATab);
  return true;
}

void TRightPanel::LayoutParts() {
  const int h = height();
  FScroll->setGeometry(0, 0, InspectorWidth, h);
  FVScroll->setGeometry(InspectorWidth - VYXTheme.ScrollBarSize, 0, VYXTheme.ScrollBarSize, h);
  FVScroll->raise();
  FObjectsHost->setGeometry(0, 0, InspectorWidth, h);
  FObjTree->setGeometry(FObjectsHost->rect());
  FElementsHost->setGeometry(0, 0, InspectorWidth, h);
  const int gridTop = VYXTheme.ControlHeight + 32;
  FElGrid->setGeometry(0, gridTop, InspectorWidth, std::max(0, h - gridTop));
  FTabsHost->setGeometry(InspectorWidth, 0, width() - InspectorWidth, h);
  FTabsBox->setGeometry(FTabsHost->rect());
}

void TRightPanel::SyncScrollBar() {
  if (FTab == 0) ::SyncScrollBar(FVScroll, FScroll, FScroll->verticalScrollBar());
}
