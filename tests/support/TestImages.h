#pragma once
// Comparing decoded pictures in tests.

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>

// Mean absolute difference of the red, green and blue channels of two pictures
// of the same size (0 = identical, 255 = opposite).
inline double MeanAbsDiff(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

// The largest difference of one red, green or blue channel between two
// pictures of the same size.
inline int LargestChannelDifference(const QImage& A, const QImage& B) {
  int worst = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QRgb a = A.pixel(x, y), b = B.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  return worst;
}

// A picture of fine detail, different for each seed, that every reduction,
// turn and mirror changes.
inline QImage DetailedPattern(int W, int H, int ASeed) {
  QImage img(W, H, QImage::Format_RGB32);
  for (int y = 0; y < H; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < W; ++x)
      row[x] = qRgb((x * (3 + ASeed) ^ y) & 255, (x + y * (5 + ASeed)) & 255, ((x * y) >> 3) & 255);
  }
  return img;
}

// A small flat PNG (a logo) saved at `path`; the path.
inline QString SaveFlatPng(const QString& path, Qt::GlobalColor color = Qt::darkBlue) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(color);
  return image.save(path, "PNG") ? path : QString();
}
