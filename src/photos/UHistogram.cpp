/*
 * Counts red, green, blue and luminance levels of a picture and draws them as four polylines.
 * ComputeHistogram reads raw scanline bytes through a per-format channel layout and derives the
 * common scale; PaintHistogram fills the background, draws the baseline, then calls DrawChannel
 * once per array against that scale.
 */
#include "photos/UHistogram.h"

#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <algorithm>

#include "platform/Rounding.h"

namespace {

// Byte offsets of red, green and blue inside one pixel, and the pixel size.
struct TChannelLayout {
  int Red, Green, Blue, Bytes;
};

// Only 8-bit formats with a known byte order get a layout. False sends ComputeHistogram to its
// early return, so it returns with every count and Max left at zero.
bool LayoutOf(QImage::Format AFormat, TChannelLayout& ALayout) {
  switch (AFormat) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      // 0xAARRGGBB words: blue, green, red, alpha in memory on little-endian hosts.
      if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) ALayout = {2, 1, 0, 4};
      else ALayout = {1, 2, 3, 4};
      return true;
    case QImage::Format_RGB888:
      ALayout = {0, 1, 2, 3};
      return true;
    case QImage::Format_BGR888:
      ALayout = {2, 1, 0, 3};
      return true;
    default:
      return false;
  }
}

}  // namespace

THistogram ComputeHistogram(const QImage& ABitmap, int AStep) {
  THistogram h;
  // Rows and columns advance by the same step, so a step of 4 reads about one pixel in sixteen.
  const int step = std::max(1, AStep);
  TChannelLayout layout{};
  if (ABitmap.isNull() || ABitmap.width() < 1 || ABitmap.height() < 1 || !LayoutOf(ABitmap.format(), layout))
    return h;
  for (int y = 0; y < ABitmap.height(); y += step) {
    const uchar* row = ABitmap.constScanLine(y);
    for (int x = 0; x < ABitmap.width(); x += step) {
      const uchar* px = row + static_cast<qsizetype>(x) * layout.Bytes;
      const int r = px[layout.Red], g = px[layout.Green], b = px[layout.Blue];
      // The weights add up to 1, so the sum stays within 0..255, and the min only caps floating
      // error. Example: r=200, g=100, b=50 gives 42.52 + 71.52 + 3.61 = 117.65, which rounds to
      // bin 118.
      const int l = std::min<std::int64_t>(255, RoundHalfEven(0.2126 * r + 0.7152 * g + 0.0722 * b));
      ++h.R[r];
      ++h.G[g];
      ++h.B[b];
      ++h.L[l];
    }
  }
  // Bins 0 and 255 stay out of the scale, so clipped shadows or highlights cannot flatten the rest
  // of the curves. DrawChannel caps those end bins at full height. The floor of 1 keeps Max
  // non-zero once counting has run.
  h.Max = 1;
  for (const THistogramBins* bins : {&h.R, &h.G, &h.B, &h.L})
    h.Max = std::max(h.Max, *std::max_element(bins->begin() + 1, bins->begin() + 255));
  return h;
}

void PaintHistogram(QPainter& ACanvas, const QRect& ARect, const THistogram& H) {
  ACanvas.fillRect(ARect, ToQColor(0x202020));
  ACanvas.setPen(QPen(ToQColor(0x404040), 1));
  const int baseline = ARect.top() + ARect.height() - 1;
  ACanvas.drawLine(ARect.left(), baseline, ARect.left() + ARect.width() - 1, baseline);
  // Max is 0 only after the early return in ComputeHistogram, so such a histogram gets background
  // and baseline only.
  if (H.Max == 0) return;
  DrawChannel(ACanvas, ARect, H.R, H.Max, 0x3030D0);
  DrawChannel(ACanvas, ARect, H.G, H.Max, 0x30D030);
  DrawChannel(ACanvas, ARect, H.B, H.Max, 0xD08030);
  DrawChannel(ACanvas, ARect, H.L, H.Max, 0xC8C8C8);
}

void DrawChannel(QPainter& ACanvas, const QRect& ARect, const THistogramBins& Bins, std::uint32_t AMax,
                 TColor AColor) {
  if (AMax == 0) return;
  ACanvas.setPen(QPen(ToQColor(AColor), 1));
  const int h = std::max(1, ARect.height() - 2);
  const int bottom = ARect.top() + ARect.height();
  QPolygon line(256);
  for (int i = 0; i < 256; ++i) {
    // With a 256-pixel-wide rect, (255 * i / 255) puts bin i at left + i. Wider rects spread the
    // points, and narrower ones merge neighbours.
    const int x = ARect.left() + RoundToInt((ARect.width() - 1) * (i / 255.0));
    const double f = std::min(1.0, static_cast<double>(Bins[i]) / AMax);
    // A full bin lands at top + 1, since bottom - 1 - (height - 2) = top + 1. An empty bin sits on
    // the baseline row.
    line[i] = QPoint(x, bottom - 1 - RoundToInt(h * f));
  }
  ACanvas.drawPolyline(line);
}
