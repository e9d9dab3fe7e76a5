#pragma once
// Groups of the main window's controls that have no behaviour of their own:
// the menu items it changes after building the menu, its file dialogs, the
// regions of its client area, the photo column and the right panel.

#include <QString>
#include <vector>

class QAction;
class QFileDialog;
class QMenu;
class QTimer;
class QWidget;
class TObjectPanel;
class TObjectsPanelTree;
class TPhotoColumn;
class TRightPanel;
class TSlotInspector;

struct TMainMenuItems {
  std::vector<QAction*> StartHidden;  // shown only while a project is open
  QAction* CloseProject = nullptr;
  QMenu* Recent = nullptr;
  QAction* Duplicate = nullptr;
  QAction* RotateLeft = nullptr;
  QAction* RotateRight = nullptr;
  QAction* SafeArea = nullptr;
  QAction* Fold = nullptr;
  QAction* Rulers = nullptr;
  QAction* CutLine = nullptr;
  QAction* Snap = nullptr;
  QAction* Guided = nullptr;
  QAction* GuidedSuggest = nullptr;
  QAction* LearnPrefs = nullptr;
};

// Built once, so each keeps the folder and view it was last left in.
struct TFileDialogs {
  QFileDialog* Open = nullptr;
  QFileDialog* Save = nullptr;
  QFileDialog* Photo = nullptr;
  QFileDialog* Background = nullptr;
};

// The client area holds the start screen or the workspace; the workspace is
// the template strip on top, the pages strip at the bottom, the photo column
// left and the canvas in the centre (the right panel is a class of its own).
struct TWorkspaceHosts {
  QWidget* Client = nullptr;
  QWidget* Workspace = nullptr;
  QWidget* Top = nullptr;
  QWidget* Bottom = nullptr;
  QWidget* Left = nullptr;
  QWidget* Center = nullptr;
};

// The right panel: the inspector (tab 0), the objects view (tab 1), the
// elements view (tab 2) and the tab strip; the timer that keeps its scroll
// in step with what it shows.
struct TRightPanelParts {
  TRightPanel* Panel = nullptr;
  TSlotInspector* Inspector = nullptr;
  TObjectPanel* ObjectPanel = nullptr;
  TObjectsPanelTree* Tree = nullptr;
  QTimer* ScrollTimer = nullptr;
  bool ScrollSync = false;
};

// The photo column and what the window keeps of it.
struct TPhotoColumnParts {
  TPhotoColumn* Widget = nullptr;
  int LoaderHolds = 0;  // holds of the column's loaders so far (ProxiesDecoded)
  bool ListBusy = false;
  QString InfoText;  // the photo information text last shown
};
