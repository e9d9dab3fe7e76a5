/*
 * Builds the two cover pictures used by the window: the pages-strip card and the canvas preview.
 * Each first checks whether the cover is usable. If it is, each fits the board into a box with
 * CoverFitRect, paints the cover there through PaintCoverSurface, frames it and, for the preview,
 * captions it. Otherwise it draws the placeholder texts on the plain fill.
 */
#include "canvas/UCoverCard.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "model/UAlbumCover.h"
#include "platform/LocaleFormat.h"
#include "platform/Rounding.h"

namespace {
// Requires a non-null, enabled cover with positive board dimensions; positive sizes keep the ratio
// in CoverFitRect finite and non-zero.
bool UsableCover(const TAlbumCover* ACover) {
  return ACover && ACover->Enabled && ACover->Template().BoardWidthCm > 0 && ACover->Template().BoardHeightCm > 0;
}

// The cover into ARect; a failure inside the painter keeps what was drawn.
void PaintCoverInto(QImage& AImage, const QRect& ARect, const TAlbumCover* ACover, const QImage* ABgProxy,
                    const TCoverProxyEvent& AResolve, int APrintDpi) {
  try {
    PaintCoverSurface(AImage, ARect, ACover, ABgProxy, AResolve, {}, false, APrintDpi);
  } catch (...) {
  }
}

void DrawFrame(QImage& AImage, const QRect& ARect, QRgb AColor) {
  QPainter p(&AImage);
  p.setPen(QColor(AColor));
  p.setBrush(Qt::NoBrush);
  // Shrinking by one pixel keeps the one-pixel outline on the last row and column inside ARect,
  // since drawRect covers width plus one.
  p.drawRect(ARect.adjusted(0, 0, -1, -1));
}

QFont UiFont(int APointSize) {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(APointSize);
  return f;
}

// Always one decimal place, with the locale's separator; 30.5 becomes "30,5" when the separator is
// a comma.
QString OneDecimal(double AValue) {
  QString s = QString::number(AValue, 'f', 1);
  return s.replace(QLatin1Char('.'), DecimalSeparator());
}
}  // namespace

// A box wider than the board's ratio is limited by its height, otherwise by its width. For
// example, a 60 x 30 board (ratio 2) in a 110 x 48 box: 110/48 is about 2.29 > 2, so h = 48 and w
// = 96. In a 120 x 58 area the edges round to 12, 5, 108 and 53, giving the rectangle
// (12,5)-(107,52).
QRect CoverFitRect(double ABoardW, double ABoardH, int ABoxW, int ABoxH, int AAreaW, int AAreaH) {
  const double ratio = ABoardW / ABoardH;
  double w, h;
  if (double(ABoxW) / ABoxH > ratio) {
    h = ABoxH;
    w = h * ratio;
  } else {
    w = ABoxW;
    h = w / ratio;
  }
  const int l = static_cast<int>(RoundHalfEven((AAreaW - w) / 2));
  const int t = static_cast<int>(RoundHalfEven((AAreaH - h) / 2));
  const int r = static_cast<int>(RoundHalfEven((AAreaW + w) / 2));
  const int b = static_cast<int>(RoundHalfEven((AAreaH + h) / 2));
  // QRect's bottom-right corner is inclusive, so the exclusive right and bottom edges lose one.
  // Rounding each edge on its own can make the width differ by one from w.
  return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

QImage BuildCoverThumbnail(const TAlbumCover* ACover, const QImage* ABgProxy, const TCoverProxyEvent& AResolve,
                           int APrintDpi) {
  QImage img(120, 58, QImage::Format_RGB32);
  img.fill(QColor(0x40, 0x40, 0x40));
  if (UsableCover(ACover)) {
    const QRect r = CoverFitRect(ACover->Template().BoardWidthCm, ACover->Template().BoardHeightCm, 110, 48,
                                 img.width(), img.height());
    PaintCoverInto(img, r, ACover, ABgProxy, AResolve, APrintDpi);
    DrawFrame(img, r, 0x909090);
    return img;
  }
  QPainter p(&img);
  p.setPen(QColor(0xC0, 0xC0, 0xC0));
  p.setFont(UiFont(8));
  // Each baseline is the wanted top offset plus the ascent, so the text's top sits at y = 6, 24
  // and 36.
  p.drawText(8, 6 + p.fontMetrics().ascent(), QStringLiteral("CAPA"));
  p.setFont(UiFont(6));
  p.drawText(8, 24 + p.fontMetrics().ascent(), QStringLiteral("Duplo clique"));
  p.drawText(8, 36 + p.fontMetrics().ascent(), QStringLiteral("para criar"));
  return img;
}

QImage BuildCoverPreview(const TAlbumCover* ACover, const QImage* ABgProxy, const TCoverProxyEvent& AResolve,
                         int ACanvasW, int ACanvasH, int APrintDpi) {
  // The box is the image less 100 each way, leaving a 50-pixel margin around the fitted cover.
  const int w = std::max(ACanvasW, 240), h = std::max(ACanvasH, 160);
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(0x1B, 0x1B, 0x1D));  // $1D1B1B with red in the low byte
  if (UsableCover(ACover)) {
    const TCoverTemplate& t = ACover->Template();
    const QRect r = CoverFitRect(t.BoardWidthCm, t.BoardHeightCm, w - 100, h - 100, w, h);
    PaintCoverInto(img, r, ACover, ABgProxy, AResolve, APrintDpi);
    DrawFrame(img, r, 0x808080);
    QPainter p(&img);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.setFont(UiFont(9));
    const QString caption = QStringLiteral("CAPA — %1  (%2 x %3 cm)")
                                .arg(t.SourceName, OneDecimal(t.BoardWidthCm), OneDecimal(t.BoardHeightCm));
    // The caption sits 20 pixels above the frame, but never higher than y = 4.
    p.drawText(r.left(), std::max(r.top() - 20, 4) + p.fontMetrics().ascent(), caption);
    return img;
  }
  QPainter p(&img);
  p.setPen(QColor(0xC0, 0xC0, 0xC0));
  p.setFont(UiFont(22));
  const QString title = QStringLiteral("CAPA");
  // Both lines are centred horizontally by their advance; the title's top is 40 above the middle
  // and the hint's top 4 below it.
  p.drawText((w - p.fontMetrics().horizontalAdvance(title)) / 2, h / 2 - 40 + p.fontMetrics().ascent(), title);
  p.setFont(UiFont(11));
  const QString hint = QStringLiteral("Duplo clique para criar");
  p.drawText((w - p.fontMetrics().horizontalAdvance(hint)) / 2, h / 2 + 4 + p.fontMetrics().ascent(), hint);
  return img;
}
