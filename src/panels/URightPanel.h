#pragma once
// The workspace's right panel: the slot inspector (tab 0), the objects tree
// (tab 1) and the elements library (tab 2), one shown at a time beside the
// vertical tab strip; the inspector's box scrolls under a themed bar.

#include <QPoint>
#include <QStringList>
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
  // --- the elements tab ---------------------------------------------------------
  // The rows of its group menu and of an element's menu, as their commands
  // report them; the element menu's "Mover para" rows for the groups are
  // ElToGroup0 + the group's index in the list it was opened with.
  enum TGroupCommand { ElGroupNew = 1, ElGroupRename = 2, ElGroupDelete = 3 };
  enum TElementCommand { ElRename = 1, ElRemove = 2, ElToRoot = 100, ElToNewGroup = 101, ElToGroup0 = 200 };

  // The group new images go into (empty: the root).
  QString TargetGroup() const;
  void SetTargetGroup(const QString& AGroup);
  // Reads the elements library again.
  void RefreshElements();
  // Opens the group menu under the "Grupos" button, naming group AGroup
  // (empty: renaming and deleting are disabled).
  void ShowGroupMenu(const QString& AGroup);
  // Opens element AId's menu at screen point AScreenPt, its "Mover para"
  // listing AGroups.
  void ShowElementMenu(const QString& AId, const QStringList& AGroups, QPoint AScreenPt);

  // "+ Adicionar imagem" and "Grupos" clicked, with the target group.
  std::function<void(const QString& AGroup)> OnAddElement;
  std::function<void(const QString& AGroup)> OnGroupMenu;
  // An element double clicked, and its menu asked for at a screen point.
  std::function<void(const QString& AId)> OnInsertElement;
  std::function<void(const QString& AId, QPoint AScreenPt)> OnElementContext;
  // A row of the group menu picked (a TGroupCommand), with the target group
  // as it is then; a row of element AId's menu picked (a TElementCommand).
  std::function<void(int ACommand, const QString& AGroup)> OnGroupCommand;
  std::function<void(const QString& AId, int ACommand)> OnElementCommand;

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
