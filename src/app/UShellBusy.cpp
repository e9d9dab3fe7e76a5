/*
 * Puts the shell into a busy state and takes it out again. ShowProgress starts the overlay,
 * disables the workspace and the menu bar, and sets the wait cursor; HideProgress undoes each
 * step. Attach must come first, because every other method dereferences the stored pointers.
 * FWaitCursor keeps the override cursor set and restored once, however many times these are
 * called. Each change is followed by ProcessPendingMessages.
 */
#include "app/UShellBusy.h"

#include <QApplication>
#include <algorithm>

#include "app/UMainSupport.h"
#include "ui/UProgressOverlay.h"

void TShellBusy::Attach(TProgressOverlay* AOverlay, QWidget* AWorkspace, QWidget* AMenuBar) {
  FOverlay = AOverlay;
  FWorkspace = AWorkspace;
  FMenuBar = AMenuBar;
}

bool TShellBusy::ProgressShown() const { return FOverlay->isVisible(); }

void TShellBusy::ShowProgress(const QString& AStatus) {
  FOverlay->Start(AStatus);
  FWorkspace->setEnabled(false);
  FMenuBar->setEnabled(false);
  if (!FWaitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  FWaitCursor = true;
  ProcessPendingMessages();
}

void TShellBusy::HideProgress() {
  FOverlay->setVisible(false);
  FWorkspace->setEnabled(true);
  FMenuBar->setEnabled(true);
  if (FWaitCursor) QApplication::restoreOverrideCursor();
  FWaitCursor = false;
  ProcessPendingMessages();
}

void TShellBusy::SetProgress(int APercent, const QString& AText) {
  FOverlay->SetProgress(APercent, AText);
  ProcessPendingMessages();
}

void TShellBusy::ShowOverlay(const QString& AText) {
  ShowProgress(AText);
  FOverlay->SetIndeterminate(true);
  Overlay = true;
}

void TShellBusy::HideOverlay() {
  FOverlay->SetIndeterminate(false);
  Overlay = false;
  HideProgress();
}

void TShellBusy::OpenProgress(int APercent, const QString& AStatus) {
  // Does nothing until the Opening timer has started and one second has passed. The first call
  // after that shows the overlay; later calls are dropped when they come within 40 ms of the last
  // shown update.
  if (!Opening.isValid() || Opening.elapsed() < 1000) return;
  if (!FOverlay->isVisible()) {
    ShowProgress(AStatus);
  } else if (FOpeningShown.isValid() && FOpeningShown.elapsed() < 40) {
    return;  // the bar moves at most 25 times a second
  }
  FOpeningShown.start();
  SetProgress(std::clamp(APercent, 0, 100), AStatus);
}
