/*
 * Builds a Segoe UI font at a pixel size scaled for the control, never below one pixel.
 */
#include "ui/UVYXFonts.h"

#include <algorithm>

#include "ui/UVYXTheme.h"

QFont VYXPixelFont(const QWidget* AControl, int APx96, bool ABold, bool AItalic) {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(std::max(1, VYXScale(AControl, APx96)));
  f.setBold(ABold);
  f.setItalic(AItalic);
  return f;
}
