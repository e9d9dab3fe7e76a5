#pragma once
// Red, green, blue and luminance counts of a picture and their four curves.

#include <QImage>
#include <array>
#include <cstdint>

#include "platform/Colors.h"

class QPainter;
class QRect;

using THistogramBins = std::array<std::uint32_t, 256>;

struct THistogram {
  THistogramBins R{};
  THistogramBins G{};
  THistogramBins B{};
  THistogramBins L{};
  // The scale of the curves: the largest count among bins 1..254 of the four
  // arrays, at least 1; 0 when nothing was counted.
  std::uint32_t Max = 0;
};

// Counts every AStep-th pixel of every AStep-th row (a step below 1 counts as
// 1). Only 8-bit-per-channel 24- and 32-bit pictures are counted (RGB32,
// ARGB32, ARGB32_Premultiplied, RGB888, BGR888); any other format or an empty
// picture gives an all-zero histogram. Luminance is
// 0.2126 R + 0.7152 G + 0.0722 B rounded half to even.
THistogram ComputeHistogram(const QImage& ABitmap, int AStep);

// Background, baseline, then the R, G, B and luminance curves scaled by H.Max;
// an empty histogram paints background and baseline only.
void PaintHistogram(QPainter& ACanvas, const QRect& ARect, const THistogram& H);

// One curve: a 256-point polyline, bin i at x = left + Round((width - 1) * i / 255),
// its height min(1, count / AMax) of (height - 2, at least 1) above the last row.
void DrawChannel(QPainter& ACanvas, const QRect& ARect, const THistogramBins& Bins, std::uint32_t AMax,
                 TColor AColor);
