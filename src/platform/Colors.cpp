#include "platform/Colors.h"


QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

TColor FromQColor(const QColor& c) {
  const QColor rgb = c.toRgb();
  return RGBToColor(rgb.red(), rgb.green(), rgb.blue());
}

