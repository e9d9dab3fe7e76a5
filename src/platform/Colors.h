#pragma once
// TColor: 32-bit $00BBGGRR with red in the low byte.

#include <QColor>
#include <QString>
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

// Colour texts and hue/saturation/value, for the colour chooser and the
// project's colour list.

// Any hue is brought into 0..360; channels rounded half to even and clamped.
void HSVtoRGB(double H, double S, double V, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B);
// H in 0..360 (0 for greys), S and V in 0..1.
void RGBtoHSV(std::uint8_t R, std::uint8_t G, std::uint8_t B, double& H, double& S, double& V);
// "#RRGGBB", upper case.
QString HexOf(TColor C);
// "#abc", "abc", " #AABBCC " and the like; false (C unchanged) for anything else.
bool TryParseHex(const QString& S, TColor& C);
// The Portuguese name of one of the 17 basic web colours ("branco" = #FFFFFF,
// "laranja" = #FF8000, ...) or "—".
QString WebNameOf(TColor C);
