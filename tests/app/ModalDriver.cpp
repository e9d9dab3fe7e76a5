/*
 * Answers the modal windows of a test from a queue of steps. Windows run through the modal hook
 * reach Answer, which shows the dialog and feeds it steps until it closes. Other active modal
 * windows are found by a 10 ms timer in Tick, which posts their step to the event loop. Both
 * routes take steps through NextStep, which records each window and fails the test when the queue
 * is empty. FAnswering and FQueued keep the two routes from answering one window twice.
 */
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "ui/UVYXControlsBase.h"
#include "ui/UVYXDialogs.h"

namespace {

// Drops every '&', so a caption such as "&Sim" matches "Sim".
QString NoHotkey(QString text) { return text.remove(u'&'); }

}  // namespace

// Tries Qt buttons first, then TVYXButton controls; the first visible match is clicked and the
// search stops.
bool PressButton(QWidget& window, const QString& caption) {
  for (auto* b : window.findChildren<QAbstractButton*>())
    if (b->isVisible() && NoHotkey(b->text()) == caption) {
      b->click();
      return true;
    }
  for (auto* b : window.findChildren<TVYXButton*>())
    if (b->isVisible() && b->Caption() == caption) {
      b->PerformClick();
      return true;
    }
  return false;
}

namespace {

// A QDialog is rejected, so its result reads Rejected; any other widget is just closed.
void CloseWindow(QWidget& window) {
  if (auto* dialog = qobject_cast<QDialog*>(&window)) dialog->reject();
  else window.close();
}

}  // namespace

// Sets the name field found by its object name; a dialog without that child gets selectFile
// instead.
void TypeFileName(QFileDialog& dialog, const QString& path) {
  if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    edit->setText(path);
  else
    dialog.selectFile(path);
}

// Builds "title: text1 | text2", with a message box's main text ahead of every non-empty label.
QString DescribeWindow(QWidget& window) {
  QStringList texts;
  if (auto* box = qobject_cast<QMessageBox*>(&window)) texts << box->text();
  for (auto* label : window.findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  return window.windowTitle() + QStringLiteral(": ") + texts.join(QStringLiteral(" | "));
}

ModalDriver::ModalDriver() {
  // Each dialog run through VYXExecModal is handed to Answer instead of entering its own loop.
  VYXSetModalHook([this](QDialog& dialog) { Answer(dialog); });
  FTimer.setInterval(10);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
  FTimer.start();
}

ModalDriver::~ModalDriver() {
  FTimer.stop();
  VYXSetModalHook({});
}

void ModalDriver::Click(const QString& caption) {
  FSteps.push_back([caption](QWidget& modal) {
    if (!PressButton(modal, caption)) {
      ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" in " << DescribeWindow(modal).toStdString();
      // Closing the window ends it, so a wrong caption fails the test instead of hanging it.
      CloseWindow(modal);
    }
  });
}

void ModalDriver::ChooseFile(const QString& path) {
  FSteps.push_back([path](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog) {
      ADD_FAILURE() << "expected a file dialog, got " << DescribeWindow(modal).toStdString();
      CloseWindow(modal);
      return;
    }
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    TypeFileName(*dialog, path);
    static_cast<QDialog*>(dialog)->accept();  // the file dialog's own accept checks the name
  });
}

void ModalDriver::Then(std::function<void(QWidget& modal)> step) { FSteps.push_back(std::move(step)); }

std::function<void(QWidget&)> ModalDriver::NextStep(QWidget& modal) {
  // Recorded before the queue is checked, so unexpected windows also appear in Seen.
  FSeen << DescribeWindow(modal);
  if (FSteps.empty()) {
    ++FUnexpected;
    ADD_FAILURE() << "unexpected modal window: " << DescribeWindow(modal).toStdString();
    CloseWindow(modal);
    return nullptr;
  }
  auto step = std::move(FSteps.front());
  FSteps.pop_front();
  return step;
}

void ModalDriver::Answer(QDialog& dialog) {
  // A step may delete the dialog; the guarded pointer then turns null and ends the loop.
  const QPointer<QDialog> alive(&dialog);
  // Saved so that a dialog opened from inside a step restores the outer window when its own Answer
  // returns.
  const QPointer<QWidget> outer = FAnswering;
  FAnswering = &dialog;
  dialog.show();  // buttons answer only when visible
  // Answers go to the window until one closes it.
  while (alive && dialog.isVisible()) {
    const auto step = NextStep(dialog);
    if (!step) break;
    step(dialog);
  }
  // A dialog still open when the queue runs out is hidden, so the code that opened it carries on.
  if (alive && dialog.isVisible()) dialog.hide();
  FAnswering = outer;
}

void ModalDriver::Tick() {
  QWidget* modal = QApplication::activeModalWidget();
  // Windows held by the hook or already waiting for a posted step are skipped, so one window never
  // takes two answers at once.
  if (!modal || !modal->isVisible() || modal == FAnswering || modal == FQueued) return;
  // Only a window opened from inside one the hook answers may get here; any
  // other has bypassed VYXExecModal. It is still answered, so nothing hangs.
  if (!FAnswering) ADD_FAILURE() << "modal window not run through VYXExecModal: " << DescribeWindow(*modal).toStdString();
  auto step = NextStep(*modal);
  if (!step) return;
  // The answer runs outside this tick, so that a window it opens in turn
  // (a nested modal) is answered by later ticks.
  FQueued = modal;
  // The target is guarded, so a window destroyed before the posted call runs is left alone.
  QTimer::singleShot(0, this, [this, step = std::move(step), target = QPointer<QWidget>(modal)] {
    FQueued = nullptr;
    if (target) step(*target);
  });
}
