#pragma once
// TColor: 32-bit $00BBGGRR with red in the low byte.

#include <QColor>
#include <cstdint>

using TColor = std::int32_t;

constexpr TColor clDefault = 0x20000000;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;


constexpr TColor RGBToColor(int r, int g, int b) {
  return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(TColor c) { return c & 0xFF; }
constexpr int ColorGreen(TColor c) { return (c >> 8) & 0xFF; }
constexpr int ColorBlue(TColor c) { return (c >> 16) & 0xFF; }

// The only conversions between TColor and QColor; the alpha of a QColor is dropped.
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);

