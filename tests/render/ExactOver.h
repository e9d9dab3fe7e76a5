#pragma once
// The straight-alpha over in real numbers, against which the painters'
// whole-number forms are checked.

#include <QColor>

// A straight colour with its alpha (0..255), unrounded.
struct TExactPixel {
  double A = 0, R = 0, G = 0, B = 0;
};

// Colour c with alpha a (0..255) laid over d: each channel the average of the
// two colours weighted by their shares of the combined alpha.
inline TExactPixel ExactOver(const TExactPixel& d, QRgb c, int a) {
  if (a <= 0) return d;
  const double s = a / 255.0, w = d.A / 255.0 * (1 - s), sum = s + w;
  const auto mix = [&](int sc, double dc) { return (sc * s + dc * w) / sum; };
  return {sum * 255, mix(qRed(c), d.R), mix(qGreen(c), d.G), mix(qBlue(c), d.B)};
}
