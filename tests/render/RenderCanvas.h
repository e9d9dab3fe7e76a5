#pragma once
// Canvases for the painter tests: an RGB32 image filled with one colour, by
// default a marker that no painter writes by chance.

#include <QImage>
#include <QRect>

constexpr QRgb kMarker = 0xFF102030;

inline QImage Canvas(int w, int h, QRgb fill = kMarker) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(fill);
  return img;
}

// Bounding box of the pixels that differ from AFill.
inline QRect ChangedBox(const QImage& img, QRgb AFill) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != AFill) box |= QRect(x, y, 1, 1);
  return box;
}
