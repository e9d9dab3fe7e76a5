/*
 * Loads a guide picture and reduces it to RGB32 with at most MaxGuideSide on its longer side. It
 * also draws the guide stretched over a spread and finds its frame rectangles. DetectGuideRegions
 * flood-fills four-connected regions of target pixels with a breadth-first queue and measures each
 * region's area and bounding box. It keeps the regions that pass the size, background, thinness
 * and fill tests.
 */
#include "canvas/UGuideImage.h"

#include "platform/PictureFile.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>

QSize GuideStoredSize(QSize ASize) {
  const int longest = std::max(ASize.width(), ASize.height());
  // A 2400 x 1600 guide scales by 0.5 to 1200 x 800; a 0 x 0 size keeps a scale of 1 and comes out
  // as 1 x 1.
  const double scale = longest > 0 ? std::min(1.0, double(MaxGuideSide) / longest) : 1.0;
  return {std::max(1, int(std::lround(ASize.width() * scale))), std::max(1, int(std::lround(ASize.height() * scale)))};
}

QImage ReduceGuideImage(const QImage& AImage) {
  const QSize size = GuideStoredSize(AImage.size());
  const QImage rgb = AImage.convertToFormat(QImage::Format_RGB32);
  // The conversion comes first, so even an unscaled guide is returned in RGB32.
  if (size == rgb.size()) return rgb;
  // Qt's smooth down-scaling averages every source pixel under a target pixel.
  return rgb.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void DrawGuideImage(QPainter& ACanvas, const QRect& R, const QImage& AGuide) {
  if (AGuide.width() < 1 || AGuide.height() < 1) return;
  ACanvas.save();
  ACanvas.setRenderHint(QPainter::SmoothPixmapTransform);
  ACanvas.drawImage(R, AGuide);
  ACanvas.restore();
}

QImage LoadGuideImage(const QString& APath, QString& AError) {
  TPictureReader picture;
  QString why;
  // Open and read failures give separate messages, and a read that yields a zero-size image gets a
  // third.
  if (!picture.Open(APath, QByteArray(), &why)) {
    AError = QStringLiteral("Não foi possível abrir a imagem: %1.").arg(why);
    return {};
  }
  QImage image;
  if (!picture.Reader().read(&image)) {
    AError = QStringLiteral("Não foi possível ler a imagem: %1.").arg(PictureReadErrorText(picture.Reader()));
    return {};
  }
  if (image.width() < 1 || image.height() < 1) {
    AError = QStringLiteral("A imagem não possui dimensões válidas.");
    return {};
  }
  return ReduceGuideImage(image);
}

std::vector<QRectF> DetectGuideRegions(const QImage& AGuide, bool ADetectDark) {
  std::vector<QRectF> regions;
  const int W = AGuide.width(), H = AGuide.height();
  if (W < 1 || H < 1) return regions;
  const QImage px = AGuide.convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint8_t> visited(std::size_t(W) * H, 0);
  std::deque<std::int64_t> queue;

  auto isTarget = [&](int x, int y) {
    const QRgb c = reinterpret_cast<const QRgb*>(px.constScanLine(y))[x];
    // The integer luma weights sum to 100, so a grey of 128 on every channel counts as light and
    // 127 as dark.
    const int lum = (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100;
    return ADetectDark ? lum < 128 : lum > 127;
  };
  auto tryAdd = [&](int x, int y) {
    if (x < 0 || x >= W || y < 0 || y >= H) return;
    // Pixels are identified by the linear index y * W + x, taken in 64 bits.
    const std::int64_t p = std::int64_t(y) * W + x;
    if (visited[p] || !isTarget(x, y)) return;
    // Marking a pixel when it is queued, rather than when it is taken out, keeps it from entering
    // the queue twice.
    visited[p] = 1;
    queue.push_back(p);
  };

  const std::int64_t total = std::int64_t(W) * H;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (visited[std::int64_t(y) * W + x] || !isTarget(x, y)) continue;
      visited[std::int64_t(y) * W + x] = 1;
      queue.push_back(std::int64_t(y) * W + x);
      int minX = x, maxX = x, minY = y, maxY = y;
      std::int64_t area = 0;
      while (!queue.empty()) {
        const std::int64_t p = queue.front();
        queue.pop_front();
        const int qx = int(p % W), qy = int(p / W);
        ++area;
        minX = std::min(minX, qx);
        maxX = std::max(maxX, qx);
        minY = std::min(minY, qy);
        maxY = std::max(maxY, qy);
        tryAdd(qx - 1, qy);
        tryAdd(qx + 1, qy);
        tryAdd(qx, qy - 1);
        tryAdd(qx, qy + 1);
      }
      const std::int64_t boxW = maxX - minX + 1, boxH = maxY - minY + 1;
      // At 1200 x 800 (960000 pixels) a region needs at least 1920 pixels and fewer than 864000,
      // and its extent must exceed 24 pixels across and 16 down.
      const bool bigEnough = area >= total / 500;
      const bool notBackground = area < total * 9 / 10;
      const bool notThin = maxX - minX > W / 50 && maxY - minY > H / 50;
      // filled asks that the region cover more than half of its bounding box, which drops outlines
      // such as rings and diagonal strokes.
      const bool filled = boxW * boxH < 2 * area;
      if (bigEnough && notBackground && notThin && filled)
        regions.emplace_back(double(minX) / W, double(minY) / H, double(boxW) / W, double(boxH) / H);
    }
  return regions;
}
