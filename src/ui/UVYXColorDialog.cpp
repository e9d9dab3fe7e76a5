/*
 * Runs an HSV colour picker whose state is FH in degrees plus FS and FV from 0 to 1. The
 * saturation/value square, the hue bar, the hex edit, the RGB edits, the swatch grids and the
 * eyedropper all write into that state, and Recompute pushes it back to every other control.
 * Favourites are loaded when the dialog is built and saved after each change. Project colours are
 * used only when the caller passes a list, and are returned with the result through CopyResultTo.
 * The eyedropper hides the dialog, captures every screen into one image and shows it in a
 * full-desktop overlay, then reads the pixel under the click.
 */
#include "ui/UVYXColorDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <functional>

#include "platform/Monitors.h"
#include "platform/Rounding.h"
#include "ui/UHandCursors.h"
#include "ui/UVYXControlsBase.h"
#include "ui/UVYXControlsText.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"
#include "ui/UVYXScreenFit.h"


namespace {

// Painting and SwatchMouse both divide the grid by this pitch, so the drawn cells and their hit
// areas match.
constexpr int kPitch = FAV_CELL + FAV_GAP;

// Lays max cells FAV_COLS to a row. Listed colours are filled with their colour, or SurfaceAlt
// when the entry does not parse. The slot just after the last colour shows a plus, and the
// remaining slots are plain.
void PaintSwatchGrid(QPainter& p, const QWidget& box, const QStringList& list, int max) {
  p.fillRect(box.rect(), ToQColor(VYXTheme.Background));
  const QPen white(Qt::white, 1);
  for (int i = 0; i < max; ++i) {
    const int x = (i % FAV_COLS) * kPitch, y = (i / FAV_COLS) * kPitch;
    const QRect cell(x, y, FAV_CELL, FAV_CELL);
    if (i < list.size()) {
      TColor c = 0;
      p.fillRect(cell, ToQColor(TryParseHex(list[i], c) ? c : VYXTheme.SurfaceAlt));
      p.setPen(QPen(ToQColor(VYXTheme.Border), 1));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      p.setPen(white);
      // The small white cross at a cell's top right marks the zone where SwatchMouse deletes the
      // colour.
      p.drawLine(x + 17, y + 3, x + 21, y + 7);
      p.drawLine(x + 21, y + 3, x + 17, y + 7);
    } else if (i == list.size()) {
      p.fillRect(cell, ToQColor(VYXTheme.SurfaceAlt));
      p.setPen(QPen(ToQColor(VYXTheme.Accent), 1));
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      p.drawLine(x + 12, y + 6, x + 12, y + 18);
      p.drawLine(x + 6, y + 12, x + 18, y + 12);
    } else {
      p.fillRect(cell, ToQColor(VYXTheme.Surface));
    }
  }
}

// A left press on the box starts a drag: AApply runs with the point on the press
// and on every move until the release.
void FollowLeftDrag(TVYXPaintBox& ABox, bool& ADragging, const std::function<void(const QPoint&)>& AApply) {
  // ADragging is captured by reference, so it must outlive the box; the callers pass dialog
  // members. A release of any button ends the drag.
  ABox.OnMouseDown = [&ADragging, AApply](TVYXPaintBox&, QMouseEvent& e) {
    if (e.button() != Qt::LeftButton) return;
    ADragging = true;
    AApply(e.position().toPoint());
  };
  ABox.OnMouseMove = [&ADragging, AApply](TVYXPaintBox&, QMouseEvent& e) {
    if (ADragging) AApply(e.position().toPoint());
  };
  ABox.OnMouseUp = [&ADragging](TVYXPaintBox&, QMouseEvent&) { ADragging = false; };
}

}  // namespace

// ---- TVYXColorDialog -------------------------------------------------------

TVYXColorDialog::TVYXColorDialog(QWidget* AOwner, TColor AColor, const QString& ATitle,
                                 const QStringList* AProjectColors)
    : QDialog(AOwner), FInitial(AColor), FResult(AColor) {
  // BuildUI creates every control first. SetupProjectRow then fixes the size and position, and
  // LoadColor fills the edits once they all exist.
  setWindowTitle(ATitle);
  BuildUI();
  SetupProjectRow(AProjectColors);
  LoadColor(AColor);
  // The default error handler shows a warning box; callers may replace it.
  OnFavouritesError = [this](const QString& message) {
    QMessageBox::warning(this, windowTitle(), message);
  };
}

TVYXColorDialog::~TVYXColorDialog() = default;

void TVYXColorDialog::BuildUI() {
  VYXApplyWindowLook(*this, 9, VYXTheme.Background);
  const int ch = VYXTheme.ControlHeight;

  FSV = new TVYXPaintBox(this);
  FSV->setGeometry(12, 12, 234, 176);
  FSV->OnPaint = [this](TVYXPaintBox&, QPainter& p) { SVPaint(p); };
  // Pressing or dragging in the square sets saturation from x and value from y.
  FollowLeftDrag(*FSV, FSVDrag, [this](const QPoint& at) { SVApply(at); });

  FHueBar = new TVYXPaintBox(this);
  FHueBar->setGeometry(254, 12, 16, 176);
  FHueBar->OnPaint = [this](TVYXPaintBox&, QPainter& p) { HuePaint(p); };
  FollowLeftDrag(*FHueBar, FHueDrag, [this](const QPoint& at) { HueApply(at); });

  FBtnEye = new TVYXButton(this);
  FBtnEye->setGeometry(12, 198, 96, ch);
  FBtnEye->SetCaption(QStringLiteral("Conta-gotas"));
  FBtnEye->OnClick = [this](QWidget&) { EyeClick(); };
  FPvOld = new TVYXShape(this);
  FPvOld->setGeometry(116, 198, 62, ch);
  FPvNew = new TVYXShape(this);
  FPvNew->setGeometry(178, 198, 92, ch);

  VYXMakeLabel(this, QStringLiteral("HEX / código web"), VYXTheme.TextSecondary, QPoint(12, 234));
  FEHex = new TVYXEdit(this);
  FEHex->setGeometry(12, 252, 130, 24);
  FEHex->OnChange = [this](QWidget&) { HexChange(); };
  VYXMakeLabel(this, QStringLiteral("Nome"), VYXTheme.TextDisabled, QPoint(156, 234));
  FLName = VYXMakeLabel(this, QStringLiteral("—"), VYXTheme.TextPrimary, QPoint(156, 252));

  const char* const rgbCaptions[] = {"R", "G", "B"};
  TVYXEdit** rgbEdits[] = {&FER, &FEG, &FEB};
  for (int i = 0; i < 3; ++i) {
    const int x = 12 + 60 * i;
    VYXMakeLabel(this, QLatin1String(rgbCaptions[i]), VYXTheme.TextDisabled, QPoint(x, 286));
    TVYXEdit* edit = new TVYXEdit(this);
    edit->setGeometry(x, 302, 52, 24);
    // All three edits share one handler, which reads all three.
    edit->OnChange = [this](QWidget&) { RgbChange(); };
    *rgbEdits[i] = edit;
  }
  VYXMakeLabel(this, QStringLiteral("H S V"), VYXTheme.TextDisabled, QPoint(196, 286));
  FLHsv = VYXMakeLabel(this, QStringLiteral("—"), VYXTheme.TextPrimary, QPoint(196, 303));

  VYXMakeLabel(this, QStringLiteral("Favoritos"), VYXTheme.TextDisabled, QPoint(12, 336));
  FFav = new TVYXPaintBox(this);
  FFav->setGeometry(12, 354, 258, 50);
  FFav->OnPaint = [this](TVYXPaintBox& box, QPainter& p) { PaintSwatchGrid(p, box, FFavs, FAV_MAX); };
  FFav->OnMouseDown = [this](TVYXPaintBox&, QMouseEvent& e) { SwatchMouse(FFavs, FAV_MAX, e, true); };

  FProjLbl = VYXMakeLabel(this, QStringLiteral("Cores do projeto"), VYXTheme.TextDisabled, QPoint(12, 412));
  FProjFav = new TVYXPaintBox(this);
  FProjFav->setGeometry(12, 430, 258, 24);
  FProjFav->OnPaint = [this](TVYXPaintBox& box, QPainter& p) { PaintSwatchGrid(p, box, FProjColors, PROJ_MAX); };
  FProjFav->OnMouseDown = [this](TVYXPaintBox&, QMouseEvent& e) { SwatchMouse(FProjColors, PROJ_MAX, e, false); };

  FBtnCancel = new TVYXButton(this);
  FBtnCancel->SetCaption(QStringLiteral("Cancelar"));
  FBtnCancel->SetCancel(true);
  FBtnCancel->OnClick = [this](QWidget&) { CancelClick(); };
  FBtnOk = new TVYXButton(this);
  FBtnOk->SetCaption(QStringLiteral("OK"));
  FBtnOk->SetDefault(true);
  FBtnOk->OnClick = [this](QWidget&) { OkClick(); };

  FFavs = LoadFavouriteColors();
  // BuildHue reads the hue bar's size, so it runs after that geometry is set.
  BuildHue();

  // Enter and Esc act whichever control has the focus.
  new TVYXKeyPreview(this, FBtnOk, FBtnCancel);
}

void TVYXColorDialog::SetupProjectRow(const QStringList* AList) {
  FHasProjRow = AList != nullptr;
  if (AList) FProjColors = *AList;
  FProjLbl->setVisible(FHasProjRow);
  FProjFav->setVisible(FHasProjRow);
  // With the project row, the buttons sit lower and the dialog is taller. The dialog is centred
  // only after its final size is known.
  const int top = FHasProjRow ? 462 : 428;
  FBtnCancel->setGeometry(112, top, 80, VYXTheme.ControlHeight);
  FBtnOk->setGeometry(200, top, 80, VYXTheme.ControlHeight);
  setFixedSize(300, FHasProjRow ? 500 : 470);
  VYXOpenCentredOnOpener(*this);
}

TColor TVYXColorDialog::CurColor() const {
  std::uint8_t r, g, b;
  HSVtoRGB(FH, FS, FV, r, g, b);
  return RGBToColor(r, g, b);
}

void TVYXColorDialog::LoadColor(TColor C) {
  double h, s, v;
  RGBtoHSV(ColorRed(C), ColorGreen(C), ColorBlue(C), h, s, v);
  if (s > 0.0005) FH = h;  // a grey keeps the square's hue
  FS = s;
  FV = v;
  // Source 0 refreshes every control and rebuilds the square's image.
  Recompute(0);
}

QString TVYXColorDialog::NameText() const { return FLName->text(); }
QString TVYXColorDialog::HsvText() const { return FLHsv->text(); }

// ASource names the control that changed: 1 = hex edit, 2 = RGB edits, 3 = square. That control
// keeps its text as typed, and a change from the square keeps the square's image because the hue
// is unchanged.
void TVYXColorDialog::Recompute(int ASource) {
  // While the edits are rewritten, HexChange and RgbChange see FUpdating and return, so the new
  // texts are not parsed back.
  FUpdating = true;
  const TColor c = CurColor();
  if (ASource != 1) FEHex->SetText(HexOf(c));
  if (ASource != 2) {
    FER->SetText(QString::number(ColorRed(c)));
    FEG->SetText(QString::number(ColorGreen(c)));
    FEB->SetText(QString::number(ColorBlue(c)));
  }
  int hue = RoundToInt(FH);
  // A hue that rounds to 360, such as 359.6, is shown as 0°.
  if (hue == 360) hue = 0;
  FLHsv->setText(QString::asprintf("%d°  %d%%  %d%%", hue, RoundToInt(FS * 100), RoundToInt(FV * 100)));
  FLHsv->adjustSize();
  FLName->setText(WebNameOf(c));
  FLName->adjustSize();
  FPvNew->SetBrushColor(c);
  FPvOld->SetBrushColor(FInitial);
  FUpdating = false;
  if (ASource != 3) RebuildSV();
  FSV->update();
  FHueBar->update();
}

void TVYXColorDialog::RebuildSV() {
  const int w = FSV->width(), h = FSV->height();
  // Guards the divisions by w-1 and h-1 below.
  if (w <= 1 || h <= 1) return;
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    // Value runs from 1 at the top to 0 at the bottom, and saturation from 0 at the left to 1 at
    // the right. With a width of 234, x = 233 gives saturation 1.
    const double v = 1.0 - double(y) / (h - 1);
    for (int x = 0; x < w; ++x) {
      std::uint8_t r, g, b;
      HSVtoRGB(FH, double(x) / (w - 1), v, r, g, b);
      row[x] = qRgb(r, g, b);
    }
  }
  FSVBmp = img;
}

void TVYXColorDialog::BuildHue() {
  const int w = FHueBar->width(), h = FHueBar->height();
  if (w <= 1 || h <= 1) return;
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    std::uint8_t r, g, b;
    // Hue runs from 0 at the top row to 360 at the bottom row.
    HSVtoRGB(360.0 * y / (h - 1), 1, 1, r, g, b);
    std::fill_n(reinterpret_cast<QRgb*>(img.scanLine(y)), w, qRgb(r, g, b));
  }
  FHueBmp = img;
}

void TVYXColorDialog::SVPaint(QPainter& p) {
  const int w = FSV->width(), h = FSV->height();
  // The image is rebuilt whenever the box's size differs from it.
  if (FSVBmp.size() != FSV->size()) RebuildSV();
  p.drawImage(0, 0, FSVBmp);
  // Inverse of SVApply: FS = 1 in a 234-pixel box puts the marker at x = 233, and FV = 0 in a
  // 176-pixel box puts it at y = 175.
  const int cx = RoundToInt((w - 1) * FS), cy = RoundToInt((h - 1) * (1 - FV));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  // A thick black ring under a thin white one keeps the marker visible on both light and dark
  // colours.
  p.setPen(QPen(Qt::black, 3));
  p.drawEllipse(QRect(cx - 6, cy - 6, 13, 13));
  p.setPen(QPen(Qt::white, 1));
  p.drawEllipse(QRect(cx - 6, cy - 6, 13, 13));
}

void TVYXColorDialog::HuePaint(QPainter& p) {
  const int w = FHueBar->width(), h = FHueBar->height();
  if (FHueBmp.size() != FHueBar->size()) BuildHue();
  p.drawImage(0, 0, FHueBmp);
  const int yy = RoundToInt((h - 1) * FH / 360.0);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::black, 3));
  p.drawRect(QRect(0, yy - 3, w, 7));
  p.setPen(QPen(Qt::white, 1));
  p.drawRect(QRect(0, yy - 3, w - 1, 6));
}

void TVYXColorDialog::SVApply(const QPoint& APos) {
  const int w = FSV->width(), h = FSV->height();
  if (w <= 1 || h <= 1) return;
  // Clamping lets a drag that leaves the square keep the edge values.
  FS = std::clamp(double(APos.x()) / (w - 1), 0.0, 1.0);
  FV = std::clamp(1.0 - double(APos.y()) / (h - 1), 0.0, 1.0);
  Recompute(3);
}

void TVYXColorDialog::HueApply(const QPoint& APos) {
  const int h = FHueBar->height();
  if (h <= 1) return;
  FH = 360.0 * std::clamp(double(APos.y()) / (h - 1), 0.0, 1.0);
  // The hue changed, so Recompute(0) also rebuilds the square's image.
  Recompute(0);
}

void TVYXColorDialog::HexChange() {
  if (FUpdating) return;
  TColor c = 0;
  if (!TryParseHex(FEHex->Text(), c)) return;  // half-typed text is tolerated
  RGBtoHSV(ColorRed(c), ColorGreen(c), ColorBlue(c), FH, FS, FV);
  // The hex edit keeps the text as typed; every other control is updated.
  Recompute(1);
}

void TVYXColorDialog::RgbChange() {
  if (FUpdating) return;
  auto read = [](const TVYXEdit* e) {
    bool ok = false;
    const int v = e->Text().trimmed().toInt(&ok);
    // Empty or non-numeric text counts as 0, and the value is clamped to 0..255, so 300 becomes
    // 255 while the edit still shows 300.
    return std::clamp(ok ? v : 0, 0, 255);
  };
  RGBtoHSV(std::uint8_t(read(FER)), std::uint8_t(read(FEG)), std::uint8_t(read(FEB)), FH, FS, FV);
  Recompute(2);
}

void TVYXColorDialog::SwatchMouse(QStringList& AList, int AMax, const QMouseEvent& AEvent, bool AIsFavourites) {
  if (AEvent.button() != Qt::LeftButton) return;
  const QPoint pos = AEvent.position().toPoint();
  // Negative coordinates return early, because integer division would turn -5 into column 0.
  if (pos.x() < 0 || pos.y() < 0) return;
  const int col = pos.x() / kPitch, row = pos.y() / kPitch;
  const int index = row * FAV_COLS + col;
  // col catches clicks to the right of the grid; index catches slots past AMax.
  if (col >= FAV_COLS || index >= AMax) return;

  bool changed = false;
  if (index < AList.size()) {
    // The delete zone is the top-right corner of the cell, offset 15 or more across and 9 or less
    // down, which covers the drawn cross.
    if (pos.x() - col * kPitch >= 15 && pos.y() - row * kPitch <= 9) {
      AList.removeAt(index);
      changed = true;
    } else {
      TColor c = 0;
      // Clicking a colour loads it; an entry that does not parse does nothing.
      if (TryParseHex(AList[index], c)) LoadColor(c);
    }
  } else if (index == AList.size()) {
    const QString current = HexOf(CurColor());
    // The add cell appends the current colour's hex only if the list does not hold it yet.
    if (!AList.contains(current)) AList.append(current);
    changed = true;  // also when it was there already: the file is written anyway
  } else {
    return;
  }
  (AIsFavourites ? FFav : FProjFav)->update();
  // Only favourites are saved here; project colours leave the dialog only through CopyResultTo.
  if (changed && AIsFavourites) SaveFavs();
}

void TVYXColorDialog::SaveFavs() {
  QString error;
  // A failed save is reported once per dialog; later failures stay silent.
  if (SaveFavouriteColors(FFavs, &error) || FSaveErrorReported) return;
  FSaveErrorReported = true;
  if (OnFavouritesError)
    OnFavouritesError(QStringLiteral("Não foi possível salvar as cores favoritas.\n") + error);
}

void TVYXColorDialog::OkClick() {
  FResult = CurColor();
  if (FHasProjRow) {
    const QString hex = HexOf(FResult);
    // A new colour goes to the front, an existing one keeps its place, and the list is cut to
    // PROJ_MAX.
    if (!FProjColors.contains(hex)) FProjColors.prepend(hex);
    while (FProjColors.size() > PROJ_MAX) FProjColors.removeLast();
  }
  accept();
}

void TVYXColorDialog::CancelClick() { reject(); }

void TVYXColorDialog::CopyResultTo(TColor& AColor, QStringList* AProjectColors) const {
  AColor = FResult;
  // Project colours are written only when the dialog showed the row and the caller passed a list.
  if (AProjectColors && FHasProjRow) *AProjectColors = FProjColors;
}

void TVYXColorDialog::setVisible(bool AVisible) {
  // The eyedropper hides the dialog for a moment; plain widget hiding keeps the
  // dialog's modal run going (hiding a dialog would end it).
  if (FEyedropping)
    QWidget::setVisible(AVisible);
  else
    QDialog::setVisible(AVisible);
}

void TVYXColorDialog::EyeClick() {
  const QRect desk = VirtualDesktopRect();
  // The flag is set before hide, so the setVisible override hides the dialog as a plain widget.
  FEyedropping = true;
  hide();
  // Lets the hide take effect before the screens are grabbed.
  QCoreApplication::processEvents();
  const QImage capture = CaptureDesktop(desk);
  if (!capture.isNull()) {
    TEyedropOverlay overlay(this, desk, capture);
    TColor picked = 0;
    // The colour loads only if the overlay was accepted, a left press was recorded and the point
    // lies inside the capture.
    if (VYXExecModal(overlay) == QDialog::Accepted && overlay.Picked() &&
        ColorAtScreenPoint(capture, desk, overlay.ScreenPt(), picked))
      LoadColor(picked);
  }
  // The dialog is shown again in every case, including a failed capture, and only then is the flag
  // cleared.
  show();
  FEyedropping = false;
  raise();
  activateWindow();
}

// ---- eyedropper ------------------------------------------------------------

QImage CaptureDesktop(const QRect& ADesk) {
  if (ADesk.isEmpty()) return QImage();
  QImage desk(ADesk.size(), QImage::Format_RGB32);
  desk.fill(Qt::black);
  bool any = false;
  QPainter p(&desk);
  for (QScreen* screen : QGuiApplication::screens()) {
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull()) continue;
    // Each screen's grab goes at its place in the desktop, moved by the desktop's corner. For
    // example, a desktop starting at x = -1920 puts a screen at x = 0 at x = 1920. Areas no screen
    // covers stay black.
    const QRect at = screen->geometry().translated(-ADesk.topLeft());
    p.drawPixmap(at, shot);
    any = true;
  }
  p.end();
  // A null image when no screen gave a picture, so EyeClick skips the overlay.
  return any ? desk : QImage();
}

bool ColorAtScreenPoint(const QImage& ACapture, const QRect& ADesk, const QPoint& APoint, TColor& AColor) {
  // Screen point to capture pixel: with the desktop starting at x = -1920, screen x = -100 gives
  // column 1820.
  const int sx = APoint.x() - ADesk.x(), sy = APoint.y() - ADesk.y();
  if (sx < 0 || sy < 0 || sx >= ACapture.width() || sy >= ACapture.height()) return false;
  AColor = FromQColor(ACapture.pixelColor(sx, sy));
  return true;
}

TEyedropOverlay::TEyedropOverlay(QWidget* AOwner, const QRect& ADesk, const QImage& ACapture)
    : QDialog(AOwner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), FCapture(ACapture) {
  // The overlay covers the whole virtual desktop.
  setGeometry(ADesk);
  setCursor(ScreenCursor(EyeDropperCursor));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The captured desktop under a faint white tint: the overlay looks like the
// screen and needs no window transparency.
void TEyedropOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(rect(), FCapture);
  p.fillRect(rect(), QColor(255, 255, 255, 10));
}

void TEyedropOverlay::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    FScreenPt = e->globalPosition().toPoint();
    FPicked = true;
  }
  // Any press closes the overlay as accepted, but only a left press sets FPicked, so EyeClick
  // ignores the others.
  accept();
}

void TEyedropOverlay::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  // Other keys are swallowed so they cannot act on the overlay.
  e->accept();
}

// ---- entry point -----------------------------------------------------------

bool VYXPickColor(QWidget* AOwner, TColor& AColor, const QString& ATitle, QStringList* AProjectColors) {
  TVYXColorDialog dialog(AOwner, AColor, ATitle, AProjectColors);
  const bool ok = VYXExecModal(dialog) == QDialog::Accepted;
  // AColor and the project list change only when the dialog was accepted.
  if (ok) dialog.CopyResultTo(AColor, AProjectColors);
  return ok;
}
