#pragma once
// Answers the modal windows that the organizer opens, in order, through the
// themed dialogs' modal hook. A window nobody expected is rejected and counted.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <deque>
#include <functional>

#include "ui/UVYXDialogs.h"

class OrganizerModals {
 public:
  OrganizerModals() {
    VYXSetModalHook([this](QDialog& d) {
      if (FSteps.empty()) {
        ++FUnexpected;
        d.reject();
        return;
      }
      auto step = std::move(FSteps.front());
      FSteps.pop_front();
      step(d);
    });
  }
  ~OrganizerModals() { VYXSetModalHook({}); }

  void Then(std::function<void(QDialog&)> step) { FSteps.push_back(std::move(step)); }
  // A text prompt: types the text and confirms.
  void Type(const QString& text) {
    Then([this, text](QDialog& d) {
      auto* form = qobject_cast<TVYXInputForm*>(&d);
      if (!form) return Wrong(d);
      FSeen << form->windowTitle();
      form->Edit()->InnerEdit()->setText(text);
      form->ConfirmButton()->PerformClick();
    });
  }
  // A text prompt that the user cancels.
  void CancelPrompt() {
    Then([this](QDialog& d) {
      auto* form = qobject_cast<TVYXInputForm*>(&d);
      if (!form) return Wrong(d);
      form->CancelButton()->PerformClick();
    });
  }
  // A message box: records "title: message" and presses the button.
  void Press(TVYXDlgResult button) {
    Then([this, button](QDialog& d) {
      auto* form = qobject_cast<TVYXDialogForm*>(&d);
      if (!form || !form->Button(button)) return Wrong(d);
      FSeen << form->windowTitle() + ": " + form->MessageLabel()->text();
      form->Button(button)->PerformClick();
    });
  }

  bool Done() const { return FSteps.empty(); }
  int Unexpected() const { return FUnexpected; }
  const QStringList& Seen() const { return FSeen; }

 private:
  void Wrong(QDialog& d) {
    ++FUnexpected;
    d.reject();
  }
  std::deque<std::function<void(QDialog&)>> FSteps;
  QStringList FSeen;
  int FUnexpected = 0;
};
