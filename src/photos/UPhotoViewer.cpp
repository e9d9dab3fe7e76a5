/*
 * Loads a photo file into an opaque RGB32 image and shows it in a frameless modal window. JPEGs go
 * through the program's decoder and can be turned by their EXIF orientation; other formats go
 * through Qt's readers with a pixel limit; the album's adjustments are applied last.
 * ShowPhotoViewer checks the path, calls LoadViewerPicture and opens TPhotoViewerForm at no more
 * than 92% of the primary screen. The window keeps offsets FOffX and FOffY into the picture,
 * changed by arrow keys, dragging and the wheel and kept in range by ClampOffsets; a drag holds an
 * override cursor until EndDrag.
 */
#include "photos/UPhotoViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "platform/PictureFile.h"
#include "platform/Rounding.h"
#include "platform/ScreenCursors.h"
#include "model/UPhotoAdjustments.h"
#include "model/UPictureProbe.h"
#include "render/UColorManagement.h"
#include "render/UProxyDecode.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXScreenFit.h"

namespace {

// Pixels scrolled per arrow key press.
constexpr int kArrowStep = 80;

void ViewerWarning(const QString& AText) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Aviso"), AText, QMessageBox::Ok);
  VYXExecModal(box);
}

}  // namespace

namespace {

// Any other picture through Qt's readers, at full size.
bool ReadOtherPicture(const QString& APath, QImage& APicture, QString& AError) {
  TPictureReader file;
  if (!file.Open(APath, {}, &AError)) return false;
  QImageReader& reader = file.Reader();
  // Qt applies no orientation here; only JPEGs are turned, later, by LoadViewerPicture.
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  // Checked before decoding, with a 64-bit product, since 50000 x 50000 would overflow an int; an
  // unknown size skips the check.
  if (size.isValid() && static_cast<qint64>(size.width()) * size.height() > MaxViewerPixels) {
    AError = QStringLiteral("imagem grande demais (%1 x %2 px)").arg(size.width()).arg(size.height());
    return false;
  }
  if (!reader.read(&APicture) || APicture.isNull()) {
    AError = PictureReadErrorText(reader);
    return false;
  }
  return true;
}

// A JPEG through the program's decoder, so that a cut or oversized file is
// refused here as everywhere else.
bool ReadJpegPicture(const QString& APath, QImage& APicture, QString& AError) {
  if (DecodeJpegFileImage(APath, {}, APicture, AError)) return true;
  static const QString prefix = QStringLiteral("falha ao decodificar: ");
  // The prefix is dropped so the message reads like the other errors under the viewer's own
  // heading.
  if (AError.startsWith(prefix)) AError = AError.mid(prefix.size());
  return false;
}

}  // namespace

namespace {
// The photo as the album shows it once edited: a JPEG brought to sRGB by the
// colour policy (left as decoded when the policy refuses it), then adjusted.
void ApplyViewerAdjustment(QImage& AImage, const QString& APath, const TPhotoAdjustment* AAdjustment) {
  // With no active adjustment the colour policy is skipped as well, and the picture stays as
  // decoded.
  if (!HasActiveAdjustments(AAdjustment)) return;
  QString note, err;
  // The policy's note and error are discarded: a refused conversion just leaves the colours as
  // decoded.
  if (IsJpegFileName(APath)) ApplyColorPolicyToSRGB(AImage, APath, note, err);
  ApplyPhotoAdjustments(&AImage, AAdjustment);
}
}  // namespace

bool LoadViewerPicture(const QString& APath, TImageOrientationMode AMode, QImage& AImage, QString& AError,
                       const TPhotoAdjustment* AAdjustment) {
  // Cleared first, so every failure leaves a null image.
  AImage = QImage();
  QImage picture;
  if (!(IsJpegFileName(APath) ? ReadJpegPicture(APath, picture, AError) : ReadOtherPicture(APath, picture, AError)))
    return false;
  if (AMode == iomExifCanonical && IsJpegFileName(APath)) {
    const int orientation = ReadJpegEffectiveOrientation(APath);
    // Orientation 1 is the stored layout, so no turn is needed.
    if (orientation != 1) {
      picture = OrientBitmapByExif(picture, orientation);
      if (picture.isNull()) {
        AError = QStringLiteral("imagem grande demais");
        return false;
      }
    }
  }
  if (picture.hasAlphaChannel()) {
    // Transparent parts show the black the picture is drawn on.
    QImage opaque(picture.size(), QImage::Format_RGB32);
    if (opaque.isNull()) {
      AError = QStringLiteral("imagem grande demais");
      return false;
    }
    opaque.fill(Qt::black);
    QPainter p(&opaque);
    p.drawImage(0, 0, picture);
    p.end();
    AImage = opaque;
  } else {
    AImage = picture.convertToFormat(QImage::Format_RGB32);
  }
  // A failed conversion leaves a null image, which counts as a failure without an error text.
  if (AImage.isNull()) return false;
  ApplyViewerAdjustment(AImage, APath, AAdjustment);
  return true;
}

void ShowPhotoViewer(const QString& APath, TImageOrientationMode AMode, const TPhotoAdjustment* AAdjustment) {
  switch (PhotoPathKind(APath)) {
    case pprOk: break;
    case pprNotRegular: ViewerWarning(QStringLiteral("Não é um arquivo de foto:\r\n") + APath); return;
    default: ViewerWarning(QStringLiteral("Arquivo da foto não encontrado:\r\n") + APath); return;
  }
  QImage picture;
  QString err;
  if (!LoadViewerPicture(APath, AMode, picture, err, AAdjustment)) {
    ViewerWarning(QStringLiteral("Não foi possível abrir a foto para visualização:\r\n") + err);
    return;
  }
  // Used only when the application has no primary screen.
  QRect screen(0, 0, 1920, 1080);
  if (QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry();
  TPhotoViewerForm viewer(picture, QFileInfo(APath).fileName(), screen);
  VYXExecModal(viewer);
}

// ---- the window ----

TPhotoViewerForm::TPhotoViewerForm(const QImage& APicture, const QString& AName, const QRect& AScreen)
    : QDialog(nullptr), FBmp(APicture), FName(AName) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setModal(true);
  setAutoFillBackground(false);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // At least 320 px, at most the picture width or 92% of the screen: on a 1920 px screen a 4000 px
  // photo gets 1766 px and a 200 px photo gets 320.
  const int w = std::max(320, std::min(FBmp.width(), RoundToInt(AScreen.width() * 0.92)));
  // The title bar is added to the picture height before the same limits, with 232 px as the
  // minimum.
  const int h = std::max(232, std::min(FBmp.height() + TitleHeight, RoundToInt(AScreen.height() * 0.92)));
  resize(w, h);
  // Sized for the screen, it opens centred on it.
  VYXPlaceWithFrame(*this, [AScreen](const QSize& AWhole) {
    return QPoint(AScreen.x() + (AScreen.width() - AWhole.width()) / 2,
                  AScreen.y() + (AScreen.height() - AWhole.height()) / 2);
  });
  // A picture larger than the view opens centred on its middle.
  FOffX = MaxOffX() / 2;
  FOffY = MaxOffY() / 2;
}

TPhotoViewerForm::~TPhotoViewerForm() { EndDrag(); }

// Zero when the picture fits the view on that axis, which turns off scrolling and dragging.
int TPhotoViewerForm::MaxOffX() const { return std::max(0, FBmp.width() - ViewW()); }
int TPhotoViewerForm::MaxOffY() const { return std::max(0, FBmp.height() - ViewH()); }

void TPhotoViewerForm::ClampOffsets() {
  FOffX = std::clamp(FOffX, 0, MaxOffX());
  FOffY = std::clamp(FOffY, 0, MaxOffY());
}

QString TPhotoViewerForm::TitleText() const {
  QString text = QStringLiteral("%1     %2 x %3 px").arg(FName).arg(FBmp.width()).arg(FBmp.height());
  // The drag hint appears only when there is something to scroll.
  if (MaxOffX() > 0 || MaxOffY() > 0) text += QStringLiteral("     (arraste para percorrer)");
  return text;
}

void TPhotoViewerForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int cw = width(), ch = height();
  p.fillRect(QRect(0, 0, cw, TitleHeight), ToQColor(VYXTheme.Surface));
  p.setPen(QPen(ToQColor(VYXTheme.Border), 1));
  p.drawLine(0, TitleHeight - 1, cw - 1, TitleHeight - 1);

  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(13);
  p.setFont(font);
  p.setPen(ToQColor(VYXTheme.TextPrimary));
  const QFontMetrics metrics(font);
  const int textTop = (TitleHeight - metrics.height()) / 2;
  p.drawText(12, textTop + metrics.ascent(), TitleText());

  const QRect close = CloseRect();
  if (FCloseHot) p.fillRect(close, ToQColor(VYXTheme.SurfaceHover));
  p.setPen(QPen(ToQColor(VYXTheme.TextSecondary), 2));
  // The right and bottom values lie one past the rectangle, and the two diagonals of the X are
  // inset 14 px across and 10 px down.
  const int l = close.left(), t = close.top(), r = close.left() + close.width(), b = close.top() + close.height();
  p.drawLine(l + 14, t + 10, r - 14, b - 10);
  p.drawLine(l + 14, b - 10, r - 14, t + 10);

  const QRect area(0, TitleHeight, cw, ch - TitleHeight);
  p.fillRect(area, ToQColor(VYXTheme.Background));
  // A picture smaller than the view is centred, which may give a positive x; a larger one is
  // shifted left by the offset.
  const int x = MaxOffX() < 1 ? (ViewW() - FBmp.width()) / 2 : -FOffX;
  const int y = MaxOffY() < 1 ? (ViewH() - FBmp.height()) / 2 : -FOffY;
  // Only the visible part of the picture is copied.
  const QRect target = area.intersected(QRect(x, y + TitleHeight, FBmp.width(), FBmp.height()));
  // The source rectangle is the same target moved back into picture coordinates.
  if (!target.isEmpty()) p.drawImage(target, FBmp, target.translated(-x, -(y + TitleHeight)));
}

void TPhotoViewerForm::keyPressEvent(QKeyEvent* AEvent) {
  switch (AEvent->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Left: FOffX -= kArrowStep; break;
    case Qt::Key_Right: FOffX += kArrowStep; break;
    case Qt::Key_Up: FOffY -= kArrowStep; break;
    case Qt::Key_Down: FOffY += kArrowStep; break;
    default: return;
  }
  ClampOffsets();
  update();
}

void TPhotoViewerForm::mousePressEvent(QMouseEvent* AEvent) {
  if (AEvent->button() != Qt::LeftButton) return;
  const QPoint at = AEvent->position().toPoint();
  if (CloseRect().contains(at)) {
    reject();
    return;
  }
  // Dragging starts only below the title bar and only when the picture can scroll.
  if (at.y() >= TitleHeight && (MaxOffX() > 0 || MaxOffY() > 0)) {
    FDragging = true;
    FDrag = at;
    QApplication::setOverrideCursor(ScreenCursor(crSizeAll));
  }
}

void TPhotoViewerForm::mouseMoveEvent(QMouseEvent* AEvent) {
  const QPoint at = AEvent->position().toPoint();
  if (FDragging) {
    // The offset moves against the mouse, so the picture follows the hand.
    FOffX += FDrag.x() - at.x();
    FOffY += FDrag.y() - at.y();
    FDrag = at;
    ClampOffsets();
    update();
    return;
  }
  const bool hot = CloseRect().contains(at);
  if (hot != FCloseHot) {
    FCloseHot = hot;
    update();
  }
}

void TPhotoViewerForm::EndDrag() {
  if (!FDragging) return;
  FDragging = false;
  QApplication::restoreOverrideCursor();
}

void TPhotoViewerForm::mouseReleaseEvent(QMouseEvent*) { EndDrag(); }

void TPhotoViewerForm::wheelEvent(QWheelEvent* AEvent) {
  AEvent->accept();
  const QPoint angle = AEvent->angleDelta();
  // Some platforms turn a Shift+wheel into a horizontal turn.
  const int raw = angle.y() != 0 ? angle.y() : angle.x();
  // One 120-step notch scrolls 72 px.
  const int delta = RoundToInt(raw * 0.6);
  // With Shift the wheel scrolls sideways; otherwise it scrolls up and down.
  if (AEvent->modifiers() & Qt::ShiftModifier) FOffX -= delta;
  else FOffY -= delta;
  ClampOffsets();
  update();
}
