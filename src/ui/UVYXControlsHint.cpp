/*
 * Keeps a single tool-tip window shared by the whole program and provides the application icon
 * helpers. VYXShowHint creates the window on the first non-blank text and registers its deletion
 * with qAddPostRoutine. It then measures the text with CalcHintRect, moves the bubble to the point
 * and passes it through VYXPlaceHint to keep it on the virtual desktop before ActivateHint shows
 * it. VYXAppIcon loads the icon images from compiled-in resources, and VYXAppLogoBitmap flattens
 * the largest of them onto a solid square.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QScreen>

#include "platform/PascalText.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXTheme.h"

// Qt resources compiled into a static library must be registered by name.
static void InitUiResources() { Q_INIT_RESOURCE(ui); }

namespace {

// Created on first use, freed when the application object goes away.
TVYXHintWindow*& SharedHint() {
  // Returned by reference so that callers can set or clear the single pointer in place.
  static TVYXHintWindow* hint = nullptr;
  return hint;
}

void FreeSharedHint() {
  delete SharedHint();
  SharedHint() = nullptr;
}

constexpr int kHintInsetH = 14;
constexpr int kHintInsetV = 10;

}  // namespace

TVYXHintWindow::TVYXHintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  // The window shows without taking activation, so a hint does not take focus from the window
  // under the pointer.
  setAttribute(Qt::WA_ShowWithoutActivating);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(VYXTheme.SurfaceHover));
  setPalette(pal);
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(VYXScale(this, 15));
  setFont(f);
}

QRect TVYXHintWindow::CalcHintRect(int AMaxWidth, const QString& AText) const {
  const QFontMetrics fm(font());
  // With no wrap flag, boundingRect breaks only at explicit newlines; tabs are expanded just as
  // paintEvent does.
  QRect r = fm.boundingRect(QRect(0, 0, AMaxWidth, 0), Qt::TextExpandTabs, AText);
  r.moveTopLeft(QPoint(0, 0));
  // The insets are added on both sides; e.g. 100x18 text with insets 14 and 10 at scale 1 gives a
  // 128x38 bubble.
  r.setRight(r.right() + 2 * VYXScale(this, kHintInsetH));
  r.setBottom(r.bottom() + 2 * VYXScale(this, kHintInsetV));
  return r;
}

void TVYXHintWindow::ActivateHint(const QRect& AR, const QString& AText) {
  FText = AText;
  setGeometry(AR);
  show();
  // raise() keeps a reused, already visible bubble above other windows.
  raise();
  update();
}

void TVYXHintWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  VYXDrawSurface(p, rect(), VYXTheme.SurfaceHover, VYXTheme.BorderFocus, VYXTheme.Background,
                 VYXScale(this, VYXTheme.CornerRadius), VYXScale(this, VYXTheme.BorderWidth));
  p.setFont(font());
  p.setPen(ToQColor(VYXTheme.TextPrimary));
  const int ih = VYXScale(this, kHintInsetH), iv = VYXScale(this, kHintInsetV);
  // The text is drawn inside the same insets that CalcHintRect added, so the measured size fits
  // it.
  p.drawText(rect().adjusted(ih, iv, -ih, -iv), Qt::TextExpandTabs, FText);
}

QRect VYXPlaceHint(QRect r, const QRect& d, int AFlipGap) {
  const int right = d.left() + d.width(), bottom = d.top() + d.height();
  // QRect's right()/bottom() are inclusive; the edges here are exclusive.
  if (r.right() + 1 > right - 4) r.translate(-(r.right() + 1 - (right - 4)), 0);
  // This runs after the right shift, so a hint wider than the desktop keeps its left side visible.
  if (r.left() < d.left() + 4) r.moveLeft(d.left() + 4);
  // The flip moves the hint up by its full height plus the gap, so it lands above the anchor point
  // instead of just touching the edge.
  if (r.bottom() + 1 > bottom - 4) r.translate(0, -(r.height() + AFlipGap));
  return r;
}

void VYXShowHint(const QPoint& AScreenPos, const QString& AText) {
  if (Trim(AText).isEmpty()) return;
  auto& hint = SharedHint();
  if (!hint) {
    hint = new TVYXHintWindow();
    qAddPostRoutine(FreeSharedHint);
  }
  QScreen* screen = QGuiApplication::screenAt(AScreenPos);
  if (!screen) screen = QGuiApplication::primaryScreen();
  // Placement keeps the hint inside the virtual desktop that spans all screens, while the width
  // cap uses only the screen under the point; the fixed rectangle applies only when there is no
  // screen at all.
  const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1920, 1080);
  const int screenW = screen ? screen->geometry().width() : desktop.width();
  QRect r = hint->CalcHintRect(screenW / 2, AText);
  r.moveTopLeft(AScreenPos);
  hint->ActivateHint(VYXPlaceHint(r, desktop, VYXScale(hint, 24)), AText);
}

void VYXHideHint() {
  if (auto& hint = SharedHint()) hint->hide();
}

TVYXHintWindow* VYXHintWindow() { return SharedHint(); }

QIcon VYXAppIcon() {
  InitUiResources();
  QIcon icon;
  // Adds all four sizes so QIcon can pick the closest image for any requested size.
  for (int side : {16, 32, 48, 256})
    icon.addFile(QStringLiteral(":/kelvora/icons/kelvora-%1.png").arg(side), QSize(side, side));
  return icon;
}

QImage VYXAppLogoBitmap(int ASidePx, TColor ABackground) {
  if (ASidePx < 1) return {};
  QIcon icon = VYXAppIcon();
  // Falls back to the application's window icon when the resources yield no images.
  if (icon.availableSizes().isEmpty()) icon = QApplication::windowIcon();
  QSize widest;
  for (const QSize& s : icon.availableSizes())
    if (s.width() > widest.width()) widest = s;
  if (widest.width() <= 0) return {};
  const QImage src = icon.pixmap(widest).toImage();
  if (src.isNull()) return {};
  // Flattening onto the background first turns transparent pixels into ABackground before scaling,
  // so the RGB32 result carries no alpha.
  QImage flat(src.size(), QImage::Format_RGB32);
  flat.fill(ToQColor(ABackground));
  {
    QPainter p(&flat);
    p.drawImage(0, 0, src);
  }
  QImage out(ASidePx, ASidePx, QImage::Format_RGB32);
  out.fill(ToQColor(ABackground));
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Smoothly scales the flattened image into the square; a non-square source is stretched.
  p.drawImage(QRect(0, 0, ASidePx, ASidePx), flat);
  return out;
}
