/*
 * Builds the right panel from three stacked views of the same width, beside a tab strip to their
 * right. The views are the scrolling slot inspector with its own themed bar, a host for the
 * objects tree, and a host for the elements library. Only one view is visible at a time: SetTab
 * switches visibility and keeps the strip's lit tab in step. A click on the strip is only reported
 * through OnSelectTab, leaving the switch to the owner. The elements view's buttons, grid and two
 * context menus report through the panel's events; both menus are rebuilt each time they open,
 * with command numbers in their rows.
 */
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
#include "platform/MenuItems.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

TRightPanel::TRightPanel(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FRight"));
  VYXSetBackground(*this, VYXTheme.Surface);
  // LayoutParts gives InspectorWidth to the views and the rest of this fixed width to the strip.
  setFixedWidth(322);

  FScroll = MakeScrollBox(this, VYXTheme.Background, QStringLiteral("FRightScroll"));
  FInspector = new TSlotInspector;
  FScroll->setWidget(FInspector);
  FVScroll = MakeVScrollBar(this, FScroll, QStringLiteral("FRightVScroll"));

  FObjectsHost = MakePanel(this, VYXTheme.Background, QStringLiteral("FObjectsHost"));
  // FTab starts at 0, so only the inspector's scroll box is visible at first.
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
  // Children start at zero size until laid out here.
  LayoutParts();
}

void TRightPanel::BuildElementsView() {
  const int H = VYXTheme.ControlHeight;
  FElAddBtn = AddButton(FElementsHost, QStringLiteral("+ Adicionar imagem"), 6, 6, 168, H);
  FElAddBtn->setObjectName(QStringLiteral("FElAddBtn"));
  FElAddBtn->OnClick = [this](QWidget&) {
    // The target group is read at the click, so the grid's current target travels with the event.
    if (OnAddElement) OnAddElement(TargetGroup());
  };
  FElGroupBtn = AddButton(FElementsHost, QStringLiteral("Grupos ▾"), 178, 6, 92, H);
  FElGroupBtn->setObjectName(QStringLiteral("FElGroupBtn"));
  FElGroupBtn->OnClick = [this](QWidget&) {
    if (OnGroupMenu) OnGroupMenu(TargetGroup());
  };
  VYXMakeLabel(FElementsHost, QStringLiteral("Duplo clique num item para inserir na lâmina"), VYXTheme.TextSecondary,
               QRect(6, H + 12, 264, 16))
      ->setObjectName(QStringLiteral("FElHintLabel"));
  FElGrid = new TVYXElementsGrid(FElementsHost);
  FElGrid->setObjectName(QStringLiteral("FElGrid"));
  FElGrid->OnInsertElement = [this](TVYXElementsGrid&, const QString& AId) {
    if (OnInsertElement) OnInsertElement(AId);
  };
  FElGrid->OnElementContext = [this](TVYXElementsGrid&, const QString& AId, const QPoint& AScreenPt) {
    if (OnElementContext) OnElementContext(AId, AScreenPt);
  };
  // Their items are filled each time they open.
  FElGroupPopup = new TVYXContextMenu(this);
  FElGroupPopup->setObjectName(QStringLiteral("FElGroupPopup"));
  FElCtxPopup = new TVYXContextMenu(this);
  FElCtxPopup->setObjectName(QStringLiteral("FElCtxPopup"));
}

QString TRightPanel::TargetGroup() const { return FElGrid->TargetGroup(); }

void TRightPanel::SetTargetGroup(const QString& AGroup) { FElGrid->SetTargetGroup(AGroup); }

void TRightPanel::RefreshElements() { FElGrid->Refresh(); }

namespace {

// Wraps a group name in double quotes for the menu captions.
QString Quoted(const QString& AText) { return QStringLiteral("\"") + AText + QStringLiteral("\""); }

}  // namespace

// Clears and rebuilds the menu on each call. Each row's handler reads TargetGroup when picked, not
// AGroup, so OnGroupCommand gets the target at that moment. With AGroup "Viagem" the rows read:
// Novo grupo..., Renomear grupo "Viagem"... and Excluir grupo "Viagem". An empty AGroup gives the
// generic captions with rename and delete disabled.
void TRightPanel::ShowGroupMenu(const QString& AGroup) {
  TMenuItem& items = FElGroupPopup->Items();
  items.Clear();
  const bool has = !AGroup.isEmpty();
  const auto add = [&](const QString& ACaption, int ACommand, bool AEnabled) {
    TMenuItem* item = items.Add(ACaption, [this, ACommand](TMenuItem&) {
      if (OnGroupCommand) OnGroupCommand(ACommand, TargetGroup());
    });
    // The tag repeats the command number the row reports.
    item->SetTag(ACommand);
    item->SetEnabled(AEnabled);
  };
  add(QStringLiteral("Novo grupo..."), ElGroupNew, true);
  add(has ? QStringLiteral("Renomear grupo ") + Quoted(AGroup) + QStringLiteral("...")
          : QStringLiteral("Renomear grupo atual..."),
      ElGroupRename, has);
  add(has ? QStringLiteral("Excluir grupo ") + Quoted(AGroup) : QStringLiteral("Excluir grupo atual"), ElGroupDelete,
      has);
  FElGroupPopup->SetPopupComponent(FElGroupBtn);
  // Opens at the button's bottom left corner, in screen coordinates.
  const QPoint at = FElGroupBtn->mapToGlobal(QPoint(0, FElGroupBtn->height()));
  FElGroupPopup->PopUp(at.x(), at.y());
}

void TRightPanel::ShowElementMenu(const QString& AId, const QStringList& AGroups, QPoint AScreenPt) {
  TMenuItem& items = FElCtxPopup->Items();
  items.Clear();
  // AId is captured by value, so the rows do not depend on the caller's string.
  const auto add = [this, AId](TMenuItem& AParent, const QString& ACaption, int ACommand) {
    AParent
        .Add(ACaption,
             [this, AId, ACommand](TMenuItem&) {
               // A copy: the menu and its items may go while the command runs.
               const QString id = AId;
               if (OnElementCommand) OnElementCommand(id, ACommand);
             })
        ->SetTag(ACommand);
  };
  add(items, QStringLiteral("Renomear..."), ElRename);
  TMenuItem* move = items.Add(QStringLiteral("Mover para"));
  add(*move, QStringLiteral("(Raiz)"), ElToRoot);
  // Group i reports ElToGroup0 + i: with groups A and B, the rows report 200 and 201.
  for (int i = 0; i < AGroups.size(); ++i) add(*move, AGroups[i], ElToGroup0 + i);
  add(*move, QStringLiteral("Novo grupo..."), ElToNewGroup);
  items.Add(QStringLiteral("-"));
  add(items, QStringLiteral("Remover da biblioteca"), ElRemove);
  FElCtxPopup->SetPopupComponent(FElGrid);
  FElCtxPopup->PopUp(AScreenPt.x(), AScreenPt.y());
}

bool TRightPanel::SetTab(int ATab) {
  // Returning false for the tab already shown lets callers tell whether anything changed.
  if (ATab < 0 || ATab >= RTAB_COUNT || ATab == FTab) return false;
  FTab = ATab;
  FScroll->setVisible(ATab == 0);
  FObjectsHost->setVisible(ATab == 1);
  FElementsHost->setVisible(ATab == 2);
  // The inspector's bar shows only on tab 0, and only when its range has something to scroll.
  FVScroll->setVisible(ATab == 0 && FVScroll->Max() > 0);
  // The library is read again each time its tab opens.
  if (ATab == 2) FElGrid->Refresh();
  FTabsBox->SetActiveTab(ATab);
  return true;
}

// All three views share the left rectangle, InspectorWidth wide and as tall as the panel; the
// strip takes the remaining width. The grid starts at ControlHeight + 32, just below the button
// row and hint label, which end at ControlHeight + 28.
void TRightPanel::LayoutParts() {
  const int h = height();
  FScroll->setGeometry(0, 0, InspectorWidth, h);
  FVScroll->setGeometry(InspectorWidth - VYXTheme.ScrollBarSize, 0, VYXTheme.ScrollBarSize, h);
  // The bar overlaps the scroll box's right edge, so it is raised above it.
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
  // Does nothing while another tab shows. The global helper is used, not this method.
  if (FTab == 0) ::SyncScrollBar(FVScroll, FScroll, FScroll->verticalScrollBar());
}
