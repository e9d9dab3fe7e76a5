#pragma once
// The workspace's right panel: the slot inspector (tab 0), the objects tree
// (tab 1) and the elements library (tab 2), one shown at a time beside the
// vertical tab strip; the inspector's box scrolls under a themed bar.

#include <QWidget>
#include <functional>

class QScrollArea;
class TObjectsPanelTree;
class TRightTabStrip;
class TSlotInspector;
class TVYXContextMenu;
class TVYXElementsGrid;
class TVYXButton;
class TVYXScrollBar;

class TRightPanel : public QWidget {
 public:
  explicit TRightPanel(QWidget* AParent);

  // The views it holds, for the window to wire and fill.
  TSlotInspector* Inspector() const { return FInspector; }
  TObjectsPanelTree* ObjectsTree() const { return FObjTree; }
  TVYXElementsGrid* ElementsGrid() const { return FElGrid; }
  // The elements tab's menus: its groups, and one element's (filled as they open).
  TVYXContextMenu& GroupMenu() const { return *FElGroupPopup; }
  TVYXContextMenu& ElementMenu() const { return *FElCtxPopup; }

  int Tab() const { return FTab; }
  // Shows view ATab and lights its tab; false (nothing changes) outside 0..2
  // or for the view already shown. The elements view reloads its library.
  bool SetTab(int ATab);
  // Fits the views and the strip to the panel's height.
  void LayoutParts();
  // Brings the inspector's themed bar up to date while its tab shows.
  void SyncScrollBar();

  // A tab of the strip clicked.
  std::function<void(int ATab)> OnSelectTab;
  // The elements tab's "+ Adicionar imagem" and "Grupos" buttons.
  std::function<void(QWidget& ASender)> OnAddElement;
  std::function<void(QWidget& ASender)> OnGroupMenu;

 private:
  void BuildElementsView();

  int FTab = 0;
  QScrollArea* FScroll = nullptr;
  TVYXScrollBar* FVScroll = nullptr;
  TSlotInspector* FInspector = nullptr;
  QWidget* FObjectsHost = nullptr;
  TObjectsPanelTree* FObjTree = nullptr;
  QWidget* FElementsHost = nullptr;
  TVYXButton* FElAddBtn = nullptr;
  TVYXButton* FElGroupBtn = nullptr;
  TVYXElementsGrid* FElGrid = nullptr;
  TVYXContextMenu* FElGroupPopup = nullptr;
  TVYXContextMenu* FElCtxPopup = nullptr;
  QWidget* FTabsHost = nullptr;
  TRightTabStrip* FTabsBox = nullptr;
};
