/*
 * Converts colours between the program's TColor and QColor, between RGB bytes and
 * hue/saturation/value, and between a TColor and its hex text or Portuguese web name; each RGB/HSV
 * conversion is a single pass with no shared state.
 */
#include "platform/Colors.h"

#include <algorithm>
#include <cmath>

#include "platform/PascalText.h"
#include "platform/Rounding.h"

namespace {

// Scales a 0..1 fraction to a byte through RoundToInt; the clamp turns anything outside 0..1 into
// 0 or 255.
std::uint8_t Channel(double x) { return std::uint8_t(std::clamp(RoundToInt(x * 255.0), 0, 255)); }

}  // namespace

QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

TColor FromQColor(const QColor& c) {
  // toRgb first, so a QColor given as HSV, CMYK or HSL still yields its red, green and blue.
  const QColor rgb = c.toRgb();
  return RGBToColor(rgb.red(), rgb.green(), rgb.blue());
}

void HSVtoRGB(double H, double S, double V, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B) {
  // Wraps any hue into 0..360, negatives included: -30 gives -30 - 360 * floor(-0.083) = 330.
  H = H - 360.0 * std::floor(H / 360.0);
  if (S <= 0) {
    R = G = B = Channel(V);
    return;
  }
  // Six sectors of 60 degrees: H = 90 gives 1.5, so sector i = 1 and f = 0.5 within it; the
  // default case takes sector 5.
  H /= 60.0;
  const int i = int(H);
  const double f = H - i;
  const double p = V * (1 - S), q = V * (1 - S * f), t = V * (1 - S * (1 - f));
  double r, g, b;
  switch (i) {
    case 0: r = V, g = t, b = p; break;
    case 1: r = q, g = V, b = p; break;
    case 2: r = p, g = V, b = t; break;
    case 3: r = p, g = q, b = V; break;
    case 4: r = t, g = p, b = V; break;
    default: r = V, g = p, b = q; break;
  }
  R = Channel(r);
  G = Channel(g);
  B = Channel(b);
}

void RGBtoHSV(std::uint8_t R, std::uint8_t G, std::uint8_t B, double& H, double& S, double& V) {
  const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  V = mx;
  // Black has mx = 0, so S is set to 0 rather than dividing by zero.
  S = mx <= 0 ? 0 : d / mx;
  if (d <= 0)
    H = 0;
  else if (mx == r)
    H = 60 * ((g - b) / d);
  else if (mx == g)
    H = 60 * ((b - r) / d + 2);
  else
    H = 60 * ((r - g) / d + 4);
  // A red maximum with blue above green goes negative: magenta (255, 0, 255) gives 60 * (0 - 1) =
  // -60, shifted to 300.
  if (H < 0) H += 360;
}

QString HexOf(TColor C) {
  return QString::asprintf("#%.2X%.2X%.2X", ColorRed(C), ColorGreen(C), ColorBlue(C));
}

bool TryParseHex(const QString& S, TColor& C) {
  QString t = Trim(S);
  if (t.startsWith(u'#')) t.remove(0, 1);
  t = UpperCase(t);
  // Three-digit shorthand doubles each digit: "ABC" becomes "AABBCC".
  if (t.size() == 3) t = QString(t[0]) + t[0] + t[1] + t[1] + t[2] + t[2];
  if (t.size() != 6) return false;
  int channels[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const QString pair = t.mid(i * 2, 2);
    // Only 0-9 and A-F pass, since the text is already upper case.
    for (QChar ch : pair)
      if (!((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'F'))) return false;
    channels[i] = pair.toInt(&ok, 16);
    if (!ok) return false;
  }
  C = RGBToColor(channels[0], channels[1], channels[2]);
  return true;
}

QString WebNameOf(TColor C) {
  static const struct {
    const char* Name;
    TColor Color;
  } names[] = {
      {"preto", 0x000000},       {"branco", 0xFFFFFF},       {"vermelho", 0x0000FF}, {"verde-limão", 0x00FF00},
      {"azul", 0xFF0000},        {"amarelo", 0x00FFFF},      {"ciano", 0xFFFF00},    {"fúcsia", 0xFF00FF},
      {"cinza", 0x808080},       {"prata", 0xC0C0C0},        {"bordô", 0x000080},    {"verde", 0x008000},
      {"azul-marinho", 0x800000}, {"verde-oliva", 0x008080}, {"roxo", 0x800080},     {"azul-petróleo", 0x808000},
      {"laranja", 0x0080FF},
  };
  // The top byte is ignored; table entries are in BBGGRR order, so red is 0x0000FF.
  const TColor rgb = C & 0xFFFFFF;
  for (const auto& n : names)
    if (n.Color == rgb) return QString::fromUtf8(n.Name);
  return QStringLiteral("—");
}
