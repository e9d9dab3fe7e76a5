#pragma once
// Canvases for the painter tests: an RGB32 image filled with one colour, by
// default a marker that no painter writes by chance.

#include <QImage>

constexpr QRgb kMarker = 0xFF102030;

inline QImage Canvas(int w, int h, QRgb fill = kMarker) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(fill);
  return img;
}
