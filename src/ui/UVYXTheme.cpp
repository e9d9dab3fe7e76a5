/*
 * Holds the single theme record and the helpers that the themed controls draw with. It turns
 * 96-DPI sizes into device pixels, mixes colours, finds the colour behind a control (a solid shape
 * under its centre, else the parent's palette) and paints a bordered surface with square or
 * rounded corners.
 */
#include "ui/UVYXTheme.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "platform/Rounding.h"
#include "ui/UVYXPanels.h"

namespace {

constexpr TVYXTheme DefaultTheme() {
  TVYXTheme t{};
  t.Background = 0x1D1B1B;
  t.Surface = 0x282525;
  t.SurfaceAlt = 0x312D2D;
  t.SurfaceHover = 0x383333;
  t.SurfacePressed = 0x423C3C;
  t.Border = 0x3F3A3A;
  t.BorderFocus = 0x787070;
  t.TextPrimary = 0xE9E7E7;
  t.TextSecondary = 0xA19B9B;
  t.TextDisabled = 0x635D5D;
  t.Accent = 0xB0865B;
  t.AccentWarm = 0xA5D2F5;
  t.AccentWarmHi = 0x85C1F1;
  t.AccentWarmBorder = 0x66A6D8;
  t.AccentWarmText = 0x121212;
  t.ControlDisabled = 0x252222;
  t.SwitchOff = 0x504A4A;
  t.SwitchOn = 0x6AB852;
  t.SwitchKnob = 0x201E1E;
  t.ControlHeight = 28;
  t.CornerRadius = 4;
  t.BorderWidth = 1;
  t.PaddingH = 10;
  t.PaddingV = 6;
  t.SliderThumbSize = 14;
  t.SliderTrackThickness = 2;
  t.ScrollBarSize = 12;
  t.IndicatorSize = 16;
  t.SwitchWidth = 40;
  t.SwitchHeight = 22;
  return t;
}

// 0 means each widget's own logical DPI is used.
int GScaleDpiOverride = 0;

}  // namespace

// Constant-initialised, so the theme is ready before any other static code runs.
TVYXTheme VYXTheme = DefaultTheme();

void InitDefaultTheme() { VYXTheme = DefaultTheme(); }

// Any value that is not positive turns the override off.
void VYXSetScaleDpiOverride(int ADpi) { GScaleDpiOverride = ADpi > 0 ? ADpi : 0; }

int VYXScale(const QWidget* AControl, int APx96) {
  // With no control there is no DPI to read, so the 96-DPI value is returned as it is.
  if (!AControl) return APx96;
  const int dpi = GScaleDpiOverride > 0 ? GScaleDpiOverride : AControl->logicalDpiX();
  if (dpi <= 0 || dpi == 96) return APx96;
  // For example, 16 at 144 DPI gives 24.
  return MulDiv(APx96, dpi, 96);
}

TColor VYXParentColor(const QWidget* AControl) {
  if (!AControl || !AControl->parentWidget()) return VYXTheme.Background;
  const QWidget* parent = AControl->parentWidget();
  const QRect g = AControl->geometry();
  const QPoint p(g.left() + g.width() / 2, g.top() + g.height() / 2);
  // Siblings are checked in child order, and the first visible solid shape that holds the
  // control's centre decides the colour; the control never matches itself.
  for (const QObject* child : parent->children()) {
    const auto* shape = qobject_cast<const TVYXShape*>(child);
    if (!shape || shape == AControl || shape->isHidden()) continue;
    if (shape->BrushStyle() == TVYXBrushStyle::bsClear) continue;
    if (!shape->geometry().contains(p)) continue;
    return shape->BrushColor();
  }
  return FromQColor(parent->palette().color(parent->backgroundRole()));
}

TColor VYXBlend(TColor A, TColor B, int AAmount) {
  const double f = AAmount / 255.0;
  // An AAmount of 0 gives A and 255 gives B; mixing 0 and 255 at 128 gives 128 for that channel.
  auto mix = [f](int a, int b) { return std::clamp(RoundToInt(a + (b - a) * f), 0, 255); };
  return RGBToColor(mix(ColorRed(A), ColorRed(B)), mix(ColorGreen(A), ColorGreen(B)),
                    mix(ColorBlue(A), ColorBlue(B)));
}

void VYXDrawSurface(QPainter& ACanvas, const QRect& R, TColor ABg, TColor ABorder, TColor AParentBg,
                    int ARadius, int ABorderW) {
  ACanvas.save();
  // The whole rectangle is filled with the parent colour first, so the area outside rounded
  // corners matches what lies behind.
  ACanvas.fillRect(R, ToQColor(AParentBg));
  // Widths below 1 are drawn as 1.
  const int bw = std::max(ABorderW, 1);
  QPen pen(ToQColor(ABorder));
  pen.setWidth(bw);
  pen.setJoinStyle(Qt::MiterJoin);
  ACanvas.setPen(pen);
  ACanvas.setBrush(ToQColor(ABg));
  // The pen is centred on the outline: inset by half its width so the border
  // lies inside R.
  const double h = bw / 2.0;
  const QRectF inner(R.left() + h, R.top() + h, R.width() - bw, R.height() - bw);
  if (ARadius > 0) {
    ACanvas.setRenderHint(QPainter::Antialiasing, true);
    // The radius is reduced by half the pen, so the outer edge keeps ARadius; it never goes below
    // 0.5.
    const double rad = std::max(ARadius - h, 0.5);
    ACanvas.drawRoundedRect(inner, rad, rad);
  } else {
    // Square corners: exact pixel bands.
    ACanvas.fillRect(R, ToQColor(ABorder));
    // The border colour fills R, and the background then covers it inset by the border width,
    // leaving bands exactly bw pixels wide.
    ACanvas.fillRect(R.adjusted(bw, bw, -bw, -bw), ToQColor(ABg));
  }
  ACanvas.restore();
}
