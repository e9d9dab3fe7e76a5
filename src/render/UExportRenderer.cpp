/*
 * Stateless helpers behind export rendering: centimetres to pixels, the cover-fitted source crop
 * of a frame, quarter turns, a slot's solid frame, the page numbers and names of exported files,
 * splitting a spread into pages, and the JPEG save. PageView lays a 32-bit page over the spread's
 * own pixels, so ExtractPageBitmap converts and then copies to give a page that no longer depends
 * on the spread.
 */
#include "render/UExportRenderer.h"

#include "platform/Rounding.h"
#include "render/UColorManagement.h"
#include "render/UJpegWriter.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

int CmToPx(double ACm, int ADpi) {
  // The negated test also turns a NaN size into 0. Example: 2.54 cm at 300 dpi gives 300.
  if (!(ACm > 0) || ADpi < 1) return 0;
  return RoundToInt(ADpi * (ACm / 2.54));
}

QRect SlotSourceCrop(int ASrcW, int ASrcH, int ADestW, int ADestH, double AZoom, double AOffsetX, double AOffsetY) {
  if (ASrcW < 1 || ASrcH < 1 || ADestW < 1 || ADestH < 1)
    return QRect(0, 0, std::max(ASrcW, 1), std::max(ASrcH, 1));
  const double srcAspect = double(ASrcW) / ASrcH;
  const double destAspect = double(ADestW) / ADestH;
  std::int64_t baseW, baseH;
  // A wider source keeps its full height. Example: 4000x3000 into a 1000x1000 frame gives a
  // 3000x3000 base, and zoom 2 gives a 1500x1500 crop.
  if (srcAspect > destAspect) {
    baseH = ASrcH;
    baseW = RoundHalfEven(ASrcH * destAspect);
  } else {
    baseW = ASrcW;
    baseH = RoundHalfEven(ASrcW / destAspect);
  }
  // A NaN zoom stays 1 as well.
  const double zoom = AZoom >= 1 ? AZoom : 1.0;
  const int cropW = int(std::clamp<std::int64_t>(RoundHalfEven(baseW / zoom), 1, ASrcW));
  const int cropH = int(std::clamp<std::int64_t>(RoundHalfEven(baseH / zoom), 1, ASrcH));
  const double offX = std::clamp(AOffsetX, -1.0, 1.0);
  const double offY = std::clamp(AOffsetY, -1.0, 1.0);
  // The offset moves the centre by up to half the spare width. With the example above and offX 1:
  // 2000 + 1250 = 3250, so the crop ends at the right edge.
  int centerX = ASrcW / 2 + RoundToInt((ASrcW - cropW) * 0.5 * offX);
  int centerY = ASrcH / 2 + RoundToInt((ASrcH - cropH) * 0.5 * offY);
  // Keeps the crop inside the source when rounding pushes the centre too far.
  centerX = std::min(std::max(centerX, cropW / 2), (ASrcW - cropW) + cropW / 2);
  centerY = std::min(std::max(centerY, cropH / 2), (ASrcH - cropH) + cropH / 2);
  return QRect(centerX - cropW / 2, centerY - cropH / 2, cropW, cropH);
}

QImage RotateBitmapCW(const QImage& ASrc, int AQuarterTurns) {
  if (ASrc.isNull() || ASrc.width() < 1 || ASrc.height() < 1) return QImage();
  // Normalises any integer to 0..3; for example -1 becomes 3.
  const int turns = ((AQuarterTurns % 4) + 4) % 4;
  if (turns == 0) return ASrc.copy();
  // Quarter turns are exact pixel moves (no resampling).
  return ASrc.transformed(QTransform().rotate(90.0 * turns));
}

void DrawSlotFrame(QPainter* ACanvas, const QRect& ARect, int ABorderPx, TColor AColor) {
  if (!ACanvas || ABorderPx < 1) return;
  // A frame wider than half the rectangle is narrowed to half its smaller side.
  const int w = std::max(1, std::min({ABorderPx, ARect.width() / 2, ARect.height() / 2}));
  const int l = ARect.x(), t = ARect.y(), r = ARect.x() + ARect.width(), b = ARect.y() + ARect.height();
  const QColor c = ToQColor(AColor);
  const auto band = [&](int x0, int y0, int x1, int y1) {
    if (x1 > x0 && y1 > y0) ACanvas->fillRect(QRect(x0, y0, x1 - x0, y1 - y0), c);
  };
  // The top and bottom bands span the full width, and the side bands fill only between them, so no
  // corner is filled twice.
  band(l, t, r, t + w);
  band(l, b - w, r, b);
  band(l, t + w, l + w, b - w);
  band(r - w, t + w, r, b - w);
}

void SpreadPageNumbers(int ASpreadIndex, int& AFirstPage, int& ALastPage) {
  AFirstPage = 2 * ASpreadIndex + 1;
  ALastPage = 2 * ASpreadIndex + 2;
}

// The precision in "%.2d" zero-pads the number to two digits.
QString TwoDigits(int n) { return QString::asprintf("%.2d", n); }

QString SpreadFileName(const QString& ABaseName, int ASpreadIndex, const QString& AExt) {
  int first = 0, last = 0;
  SpreadPageNumbers(ASpreadIndex, first, last);
  return ABaseName + u' ' + TwoDigits(first) + u'-' + TwoDigits(last) + AExt;
}

QString PageFileName(const QString& ABaseName, int APage1Based, const QString& AExt) {
  return ABaseName + QStringLiteral(" Página ") + TwoDigits(APage1Based) + AExt;
}

QString CoverFileName(const QString& ABaseName, const QString& AExt) {
  return ABaseName + QStringLiteral(" 00 Capa") + AExt;
}

QImage PageView(const QImage& ASpread, bool ARightHalf) {
  if (ASpread.isNull() || ASpread.width() < 1 || ASpread.height() < 1) return QImage();
  // For an odd width the right page takes the extra column: width 5 splits into 2 and 3 columns.
  const int mid = ASpread.width() / 2;
  const QRect half = ARightHalf ? QRect(mid, 0, ASpread.width() - mid, ASpread.height())
                                : QRect(0, 0, mid, ASpread.height());
  if (half.width() < 1) return QImage();
  if (ASpread.depth() != 32) return ASpread.copy(half);
  // The view's pointer assumes four bytes per pixel. It keeps the spread's stride and shares its
  // memory without owning it.
  return QImage(ASpread.constScanLine(0) + 4 * qsizetype(half.x()), half.width(), half.height(),
                ASpread.bytesPerLine(), ASpread.format());
}

QImage ExtractPageBitmap(const QImage& ASpread, bool ARightHalf) {
  const QImage page = PageView(ASpread, ARightHalf);
  return page.isNull() ? page : page.convertToFormat(QImage::Format_RGB32).copy();
}

bool SaveBitmapAsJpeg(const QImage& ABitmap, const QString& AFileName, int AQuality, int ADpi, QString* ACause) {
  return WriteJpegWithICC(ABitmap, AFileName, AQuality, ADpi, SRGBProfileBytes(), ACause);
}
