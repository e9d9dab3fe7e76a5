#pragma once
// The themed modal dialogs: message boxes and yes/no questions, and the option,
// text and photo-spacing prompts.
//
// Every dialog is a class that can be built and driven without a modal loop
// (tests press its buttons or send it keys, then read the answer); the VYX…
// functions build one, run it through VYXExecModal and read the answer.

#include <QDialog>
#include <QVector>
#include <functional>

#include "ui/UVYXControls.h"

class QLabel;

// ---- modal runs ----

// Runs ADialog modally. With a modal hook set, the hook receives the built
// dialog instead and answers it (presses a button, types, closes); the
// dialog's answer is then read as after a real run.
int VYXExecModal(QDialog& ADialog);
using TVYXModalHook = std::function<void(QDialog& Dialog)>;
// Sets (or, with an empty function, clears) the hook. For tests.
void VYXSetModalHook(TVYXModalHook AHook);

// While its window exists: Enter (Return or keypad Enter) presses the default
// button and Esc the cancel button, whatever control of the window has the
// focus. The buttons are the ones given, else the window's TVYXButtons marked
// Default / Cancel.
class TVYXKeyPreview : public QObject {
 public:
  TVYXKeyPreview(QWidget* AWindow, TVYXButton* ADefault = nullptr, TVYXButton* ACancel = nullptr);
  void SetButtons(TVYXButton* ADefault, TVYXButton* ACancel);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  TVYXButton* Marked(bool ADefault) const;
  QWidget* FWindow;
  TVYXButton* FDefault;
  TVYXButton* FCancel;
};

// ---- message dialogs ----

enum TVYXDlgKind : std::uint8_t { vyxdkInfo = 0, vyxdkWarning = 1, vyxdkError = 2, vyxdkQuestion = 3 };
enum TVYXDlgButtons : std::uint8_t { vyxdbOK = 0, vyxdbYesNo = 1, vyxdbYesNoCancel = 2 };
enum TVYXDlgResult : std::uint8_t { vyxrNone = 0, vyxrOK = 1, vyxrYes = 2, vyxrNo = 3, vyxrCancel = 4 };

class TVYXDialogForm : public QDialog {
  Q_OBJECT
 public:
  TVYXDialogForm(TVYXDlgKind AKind, TVYXDlgButtons AButtons, const QString& AMsg, const QString& ATitle,
                 QWidget* AOwner = nullptr);

  TVYXDlgResult Result() const { return FResult; }
  TVYXDlgKind Kind() const { return FKind; }
  // The button that gives AResult, or null.
  TVYXButton* Button(TVYXDlgResult AResult) const;
  TVYXButton* DefaultButton() const { return FDefaultBtn; }
  TVYXButton* CancelButton() const { return FCancelBtn; }
  TVYXPaintBox* IconBox() const { return FIconBox; }
  QLabel* MessageLabel() const { return FMessage; }

  void done(int r) override;

 private:
  void BuildUI(const QString& AMsg, const QString& ATitle);
  void IconPaint(QPainter& ACanvas);
  TVYXButton* NewBtn(const QString& ACap, TVYXDlgResult ARes, int ALeft, int ATop, int AW, int AH);

  TVYXDlgKind FKind;
  TVYXDlgButtons FButtons;
  TVYXDlgResult FResult = vyxrNone;
  TVYXPaintBox* FIconBox = nullptr;
  QLabel* FMessage = nullptr;
  TVYXButton* FDefaultBtn = nullptr;
  TVYXButton* FCancelBtn = nullptr;
  QVector<TVYXButton*> FAllButtons;
};

TVYXDlgResult VYXDialog(TVYXDlgKind AKind, TVYXDlgButtons AButtons, const QString& AMsg, const QString& ATitle);
TVYXDlgResult VYXInfo(const QString& AMsg, const QString& ATitle);
TVYXDlgResult VYXWarning(const QString& AMsg, const QString& ATitle);
TVYXDlgResult VYXError(const QString& AMsg, const QString& ATitle);
TVYXDlgResult VYXConfirm(const QString& AMsg, const QString& ATitle);
TVYXDlgResult VYXConfirmCancel(const QString& AMsg, const QString& ATitle);
// A yes/no/cancel question whose buttons name what they do: AYes (the
// default) answers vyxrYes, ANo vyxrNo and "Cancelar" vyxrCancel.
TVYXDlgResult VYXChooseCancel(const QString& AMsg, const QString& ATitle, const QString& AYes, const QString& ANo);

// ---- prompts ----

// The frame the prompts share: the logo at the top left, a bold title beside
// it, "Cancelar" at the right with the confirm button to its left.
class TVYXPromptForm : public QDialog {
  Q_OBJECT
 public:
  bool Confirmed() const { return FConfirmed; }
  TVYXButton* ConfirmButton() const { return FDefBtn; }
  TVYXButton* CancelButton() const { return FCancelBtn; }
  QLabel* TitleLabel() const { return FTitle; }

 protected:
  TVYXPromptForm(QWidget* AOwner, int AClientW96);
  // The title beside the logo.
  void BuildFrame(const QString& ATitle, int ATitleH96);
  // Both buttons at the top AY (already scaled); sets the client height.
  void AddButtons(int AY, const QString& AConfirmCaption);
  int S(int APx96) const { return VYXScale(this, APx96); }
  // Makes the window wide enough for AContentW pixels beside the logo (before
  // the frame and the buttons are built).
  void WidenContent(int AContentW);
  // Left edge and width of everything beside the logo.
  int Tx() const { return S(20 + 44 + 14); }
  int ContentW() const { return FClientW - Tx() - S(20); }

 private:
  QImage FLogo;
  TVYXPaintBox* FLogoBox = nullptr;
  QLabel* FTitle = nullptr;
  TVYXButton* FDefBtn = nullptr;
  TVYXButton* FCancelBtn = nullptr;
  bool FConfirmed = false;
  int FClientW;
};

class TVYXOptionsForm : public TVYXPromptForm {
  Q_OBJECT
 public:
  TVYXOptionsForm(QWidget* AOwner, const QString& ATitle, const QString& AOkCaption, const QStringList& ALabels,
                  const QVector<bool>& ADefaultChecked);
  const QVector<TVYXCheckBox*>& Checks() const { return FChecks; }

 private:
  QVector<TVYXCheckBox*> FChecks;
};

class TVYXInputForm : public TVYXPromptForm {
  Q_OBJECT
 public:
  TVYXInputForm(QWidget* AOwner, const QString& ATitle, const QString& APrompt, const QString& AInitial);
  TVYXEdit* Edit() const { return FEdit; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TVYXEdit* FEdit;
};

class TVYXSpacingForm : public TVYXPromptForm {
  Q_OBJECT
 public:
  TVYXSpacingForm(QWidget* AOwner, double AGapMm, bool AHasSlots);
  TVYXEdit* Edit() const { return FEdit; }
  TVYXRadioButton* Scope(int AIndex) const { return AIndex == 2 ? FR2 : AIndex == 1 ? FR1 : FR0; }
  // Reads the confirmed answer: false when not confirmed or the text is no
  // number; else the gap clamped to 0..100 mm and the chosen scope.
  bool Answer(double& AGapMm, int& AScope) const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  TVYXEdit* FEdit;
  TVYXRadioButton *FR0, *FR1, *FR2;
};

// Asks for a set of on/off options. AChecked gets one entry per label (the
// defaults, then the user's choice when confirmed).
bool VYXPickOptions(QWidget* AOwner, const QString& ATitle, const QString& AOkCaption, const QStringList& ALabels,
                    const QVector<bool>& ADefaultChecked, QVector<bool>& AChecked);
// Asks for one line of text; on OK AValue becomes the trimmed text.
bool VYXInputText(QWidget* AOwner, const QString& ATitle, const QString& APrompt, QString& AValue);
// Asks for the gap between photo frames (mm) and how far to apply it (0 only
// set the value, 1 this spread, 2 the whole album).
bool VYXSpacingPrompt(QWidget* AOwner, double& AGapMm, int& AScope, bool AHasSlots);
