#pragma once
// Builds the main window's controls, in the positions, captions and ranges
// they start with, and connects their events to the window's handlers. Runs
// once from the window's constructor; the framing window is built on its
// first use.

#include <QString>
#include <functional>

class QAction;
class QMenu;
class TFrmMain;

class TMainWindowBuilder {
 public:
  static void BuildInterface(TFrmMain& W);
  // Routes the window's keys through its key handlers before the focused control.
  static void InstallKeyPreview(TFrmMain& W);
  static void BuildFramingPopup(TFrmMain& W);

 private:
  // One menu item of the main menu: caption, the handler's name (the action's
  // object name) and the handler; items without a handler are disabled.
  static QAction* AddMenuAction(TFrmMain& W, QMenu* AMenu, const QString& ACaption, const char* AHandlerName,
                                std::function<void()> AHandler);
  // An item shown only while a project is open.
  static void MarkFull(TFrmMain& W, QAction* AItem);

  static void BuildMainMenu(TFrmMain& W);
  static void BuildSlotMenu(TFrmMain& W);
  static void BuildFileDialogs(TFrmMain& W);
  static void BuildStartScreen(TFrmMain& W);
  static void BuildWorkspace(TFrmMain& W);
  static void BuildTemplateStrip(TFrmMain& W);
  static void BuildPhotoColumn(TFrmMain& W);
  static void BuildPagesStrip(TFrmMain& W);
  static void BuildGuidedBar(TFrmMain& W);
  static void BuildContextBar(TFrmMain& W);
  static void BuildCanvas(TFrmMain& W);
  static void BuildCanvasGestures(TFrmMain& W);
  static void BuildSaveOverlay(TFrmMain& W);
  static void BuildRightPanel(TFrmMain& W);

  static void WirePagesStrip(TFrmMain& W);
  static void WireCoverCard(TFrmMain& W);
  static void WireObjectsTree(TFrmMain& W);
  static void WireElementsView(TFrmMain& W);
  // The slot inspector's events, with its photo framing controls.
  static void WireSlotInspector(TFrmMain& W);
  static void WireFramingSection(TFrmMain& W);
  static void WireObjectPanel(TFrmMain& W);
  // The effect and mask rows, and the effects timer.
  static void WireObjectFx(TFrmMain& W);
  static void WirePhotoDrop(TFrmMain& W);
  static void WireBackgroundControls(TFrmMain& W);
};
