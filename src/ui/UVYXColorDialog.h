#pragma once
// The one colour chooser of the program: a modal dark dialog with a
// saturation/value square and a hue bar, hexadecimal and red/green/blue fields
// with the web colour name, old/new preview, a screen eyedropper, up to 20
// favourite colours kept per user ("vyx-colors.ini") and a row of up to 10
// colours of the open project. Controls sit at fixed pixel positions.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "platform/Colors.h"

class QLabel;
class QMouseEvent;
class QPainter;
class TVYXButton;
class TVYXEdit;
class TVYXPaintBox;
class TVYXShape;

// ---- favourites file -------------------------------------------------------

constexpr int FAV_MAX = 20;
constexpr int FAV_COLS = 10;
constexpr int FAV_CELL = 24;
constexpr int FAV_GAP = 2;
constexpr int PROJ_MAX = 10;

// "vyx-colors.ini" in the per-user data folder.
QString ColorsIniPath();
// The saved favourites (normalised, invalid entries skipped, at most 20); the
// six defaults when the file does not exist.
QStringList LoadFavouriteColors();
// Writes the favourites (section "Favorites": Count, Color00...). False with a
// Portuguese error when the file cannot be written; the old file stays intact.
bool SaveFavouriteColors(const QStringList& AFavs, QString* AError = nullptr);

// ---- the dialog ------------------------------------------------------------

class TVYXColorDialog : public QDialog {
  Q_OBJECT
 public:
  // AProjectColors null: no project row (the dialog is 30 px shorter).
  TVYXColorDialog(QWidget* AOwner, TColor AColor, const QString& ATitle, const QStringList* AProjectColors);
  ~TVYXColorDialog() override;

  TColor CurColor() const;
  void LoadColor(TColor C);
  double Hue() const { return FH; }
  double Saturation() const { return FS; }
  double Value() const { return FV; }
  TColor Result() const { return FResult; }
  const QStringList& Favs() const { return FFavs; }
  const QStringList& ProjectColors() const { return FProjColors; }
  bool HasProjectRow() const { return FHasProjRow; }

  TVYXEdit& HexEdit() const { return *FEHex; }
  TVYXEdit& RedEdit() const { return *FER; }
  TVYXEdit& GreenEdit() const { return *FEG; }
  TVYXEdit& BlueEdit() const { return *FEB; }
  QString NameText() const;
  QString HsvText() const;
  TVYXPaintBox& SquareBox() const { return *FSV; }
  TVYXPaintBox& HueBox() const { return *FHueBar; }
  TVYXPaintBox& FavBox() const { return *FFav; }
  TVYXPaintBox& ProjectBox() const { return *FProjFav; }
  TVYXButton& OkButton() const { return *FBtnOk; }

  void OkClick();
  void CancelClick();
  // On OK: hands the answer and the updated project list to the caller's copies.
  void CopyResultTo(TColor& AColor, QStringList* AProjectColors) const;

  // Reports a failed favourites write (once per dialog); by default a message box.
  std::function<void(const QString& AMessage)> OnFavouritesError;

 protected:
  void setVisible(bool AVisible) override;

 private:
  void BuildUI();
  void SetupProjectRow(const QStringList* AList);
  void Recompute(int ASource);
  void RebuildSV();
  void BuildHue();
  void SVPaint(QPainter& p);
  void HuePaint(QPainter& p);
  void SVApply(const QPoint& APos);
  void HueApply(const QPoint& APos);
  void HexChange();
  void RgbChange();
  void EyeClick();
  void SwatchMouse(QStringList& AList, int AMax, const QMouseEvent& AEvent, bool AIsFavourites);
  void SaveFavs();

  TVYXPaintBox* FSV = nullptr;
  TVYXPaintBox* FHueBar = nullptr;
  TVYXPaintBox* FFav = nullptr;
  TVYXPaintBox* FProjFav = nullptr;
  TVYXButton* FBtnEye = nullptr;
  TVYXButton* FBtnOk = nullptr;
  TVYXButton* FBtnCancel = nullptr;
  TVYXShape* FPvOld = nullptr;
  TVYXShape* FPvNew = nullptr;
  TVYXEdit* FEHex = nullptr;
  TVYXEdit* FER = nullptr;
  TVYXEdit* FEG = nullptr;
  TVYXEdit* FEB = nullptr;
  QLabel* FLName = nullptr;
  QLabel* FLHsv = nullptr;
  QLabel* FProjLbl = nullptr;
  QImage FSVBmp;
  QImage FHueBmp;
  double FH = 0, FS = 0, FV = 0;
  TColor FInitial = 0;
  TColor FResult = 0;
  bool FUpdating = false;
  bool FSVDrag = false;
  bool FHueDrag = false;
  QStringList FFavs;
  QStringList FProjColors;
  bool FHasProjRow = false;
  bool FSaveErrorReported = false;
  bool FEyedropping = false;
};

// The full-desktop overlay of the eyedropper: shows the captured desktop with a
// faint white tint and records the screen point of a left press. Any press ends
// it (accepted); Esc cancels.
class TEyedropOverlay : public QDialog {
  Q_OBJECT
 public:
  TEyedropOverlay(QWidget* AOwner, const QRect& ADesk, const QImage& ACapture);
  bool Picked() const { return FPicked; }
  QPoint ScreenPt() const { return FScreenPt; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QImage FCapture;
  bool FPicked = false;
  QPoint FScreenPt{-1, -1};
};

// Copies every monitor into one image of the desktop's size; null when nothing
// could be captured (offscreen or restricted platforms).
QImage CaptureDesktop(const QRect& ADesk);
// The colour at a screen point of a capture that covers ADesk; false outside it.
bool ColorAtScreenPoint(const QImage& ACapture, const QRect& ADesk, const QPoint& APoint, TColor& AColor);

// Runs the dialog. True on OK: AColor takes the answer and, when given, the
// project list is replaced by the dialog's (the new colour first, at most 10).
// Favourites edited in the dialog are saved at once, whatever the answer.
bool VYXPickColor(QWidget* AOwner, TColor& AColor, const QString& ATitle, QStringList* AProjectColors);
