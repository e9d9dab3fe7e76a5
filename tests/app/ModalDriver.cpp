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

namespace {

QString NoHotkey(QString text) { return text.remove(u'&'); }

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

void CloseWindow(QWidget& window) {
  if (auto* dialog = qobject_cast<QDialog*>(&window)) dialog->reject();
  else window.close();
}

}  // namespace

void TypeFileName(QFileDialog& dialog, const QString& path) {
  if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    edit->setText(path);
  else
    dialog.selectFile(path);
}

QString DescribeWindow(QWidget& window) {
  QStringList texts;
  if (auto* box = qobject_cast<QMessageBox*>(&window)) texts << box->text();
  for (auto* label : window.findChildren<QLabel*>())
    if (!label->text().isEmpty()) texts << label->text();
  return window.windowTitle() + QStringLiteral(": ") + texts.join(QStringLiteral(" | "));
}

ModalDriver::ModalDriver() {
  FTimer.setInterval(10);
  QObject::connect(&FTimer, &QTimer::timeout, this, [this] { Tick(); });
  FTimer.start();
}

ModalDriver::~ModalDriver() { FTimer.stop(); }

void ModalDriver::Click(const QString& caption) {
  FSteps.push_back([caption](QWidget& modal) {
    if (!PressButton(modal, caption)) {
      ADD_FAILURE() << "no button \"" << caption.toStdString() << "\" in " << DescribeWindow(modal).toStdString();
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

void ModalDriver::Tick() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  if (modal == FPending) return;
  FSeen << DescribeWindow(*modal);
  if (FSteps.empty()) {
    ++FUnexpected;
    ADD_FAILURE() << "unexpected modal window: " << DescribeWindow(*modal).toStdString();
    CloseWindow(*modal);
    return;
  }
  if (modal == FPending) return;  // its answer is on its way
  auto step = std::move(FSteps.front());
  FSteps.pop_front();
  // The answer runs outside this tick, so that a window it opens in turn
  // (a nested modal) is answered by later ticks.
  FPending = modal;
  QTimer::singleShot(0, this, [this, step = std::move(step), target = QPointer<QWidget>(modal)] {
    FPending = nullptr;
    if (target) step(*target);
  });
}
