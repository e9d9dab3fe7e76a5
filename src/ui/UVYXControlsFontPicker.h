#pragma once
// The font chooser (a modal dialog listing the system's font families with a
// search field and a large preview of a sample text) and the font field that
// shows the current family in its own face and opens the chooser.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/UVYXControlsBase.h"

class QLabel;
class TVYXEdit;
class TVYXListBox;
class TVYXPaintBox;

// The families sorted A-Z-insensitively, with entries that differ only in A-Z
// case kept once.
QStringList VYXFontFamilyList(const QStringList& ASystemFamilies);
// The text the preview shows: line breaks normalised to LF; a sample with
// nothing but line breaks and blanks becomes "Abc — Álbum 0123".
QString VYXFontPreviewSample(const QString& ASample);

class TVYXFontDlgForm : public QDialog {
  Q_OBJECT
 public:
  // AFamilies: the installed font families (unsorted, as the system gives them).
  TVYXFontDlgForm(QWidget* AOwner, const QString& AFontName, const QString& ASample, const QStringList& AFamilies);

  const QStringList& AllFamilies() const { return FAll; }
  const QString& Chosen() const { return FChosen; }
  const QString& Sample() const { return FSample; }
  bool Confirmed() const { return FResult; }
  TVYXEdit& Search() const { return *FSearch; }
  TVYXListBox& List() const { return *FList; }
  int S(int AValue) const { return VYXScale(this, AValue); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildUI(const QStringList& AFamilies);
  void LayoutControls();
  void RebuildList();
  void ListSelect();
  void ListDouble();
  void PreviewPaint(QPainter& p);
  void Finish(bool AResult);

  QLabel* FSearchLbl = nullptr;
  QLabel* FListLbl = nullptr;
  QLabel* FPreviewLbl = nullptr;
  TVYXEdit* FSearch = nullptr;
  TVYXListBox* FList = nullptr;
  TVYXPaintBox* FPreview = nullptr;
  TVYXButton* FOKBtn = nullptr;
  TVYXButton* FCancelBtn = nullptr;
  QStringList FAll;
  QString FSample;
  QString FChosen;
  bool FResult = false;
};

// The font families the chooser offers: the installed ones, or those of the
// source set by VYXSetFontFamilySource (tests); an empty function restores it.
QStringList VYXFontFamilies();
void VYXSetFontFamilySource(std::function<QStringList()> ASource);

// Runs the chooser over VYXFontFamilies() (through VYXExecModal). True
// when the user confirmed a family; only then AFontName takes it.
bool VYXPickFont(QString& AFontName, const QString& ASampleText);

// A field that shows FontName in its own face; a click, Enter, Space, Down or F4
// opens the chooser. OnChange fires only when the user picks another family.
// The wheel never changes it: it scrolls what holds the field.
class TVYXFontPicker : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXFontPicker(QWidget* AParent = nullptr);

  QString FontName() const { return FFontName; }
  // Repaints when it changes; fires nothing.
  void SetFontName(const QString& V);
  QString SampleText() const { return FSampleText; }
  void SetSampleText(const QString& V) { FSampleText = V; }
  void OpenDialog();
  // The family name in its own face, between the padding and the chevron.
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;

  TNotifyEvent OnChange;

 protected:
  void Click() override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  QString FFontName = QStringLiteral("Segoe UI");
  QString FSampleText;
};
