#pragma once
// The long work the window runs (a save, a command's busy overlay, an export,
// a project being opened) and the progress overlay over its client area.
// While any runs, commands that would change or replace the project are
// refused; while the overlay shows, the workspace and the menu bar take no
// input and the wait cursor is on.

#include <QElapsedTimer>
#include <QString>

class QWidget;
class TProgressOverlay;

class TShellBusy {
 public:
  bool Saving = false;
  bool Overlay = false;  // a command's busy overlay
  bool Exporting = false;
  QElapsedTimer Opening;  // running while a project file opens

  bool Any() const { return Saving || Overlay || Exporting || Opening.isValid(); }

  // The overlay and the widgets it disables, once the window's controls exist.
  void Attach(TProgressOverlay* AOverlay, QWidget* AWorkspace, QWidget* AMenuBar);
  bool ProgressShown() const;
  // The overlay at 0 % with AStatus, in front of a workspace taking no input.
  void ShowProgress(const QString& AStatus);
  void HideProgress();
  // The bar at APercent with AText, painted at once.
  void SetProgress(int APercent, const QString& AText);
  // A command's overlay, a bar without an end.
  void ShowOverlay(const QString& AText);
  void HideOverlay();
  // How far an open has come (0..100) and what it does. Nothing shows while
  // it is quick; once it has lasted a second the overlay shows the progress
  // and the window keeps painting. Does nothing outside an open.
  void OpenProgress(int APercent, const QString& AStatus);

 private:
  TProgressOverlay* FOverlay = nullptr;
  QWidget* FWorkspace = nullptr;
  QWidget* FMenuBar = nullptr;
  QElapsedTimer FOpeningShown;  // since the open's overlay was last brought up to date
  bool FWaitCursor = false;     // the wait cursor is set
};
