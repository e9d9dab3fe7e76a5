#include "canvas/UCanvasGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/UAlbumProject.h"
#include "platform/Rounding.h"

TCanvasRect CanvasPageRect(const TAlbumProject* AProject, QSize ACanvas) {
  if (!AProject) return {};
  const int cw = ACanvas.width(), ch = ACanvas.height();
  const double ratio = AProject->SpreadWidthCm() / AProject->SpreadHeightCm();
  int pw = std::max(cw - 100, 1);
  int ph = RoundToInt(pw / ratio);
  if (ch - 100 < ph) {
    ph = std::max(ch - 100, 1);
    pw = RoundToInt(ph * ratio);
  }
  return {(cw - pw) / 2, (ch - ph) / 2, (cw + pw) / 2, (ch + ph) / 2};
}

namespace {

TCanvasRect FractionCanvasRect(const TCanvasRect& APage, double AX, double AY, double AW, double AH) {
  const int pw = APage.Width(), ph = APage.Height();
  return {APage.Left + RoundToInt(pw * AX), APage.Top + RoundToInt(ph * AY), APage.Left + RoundToInt(pw * (AX + AW)),
          APage.Top + RoundToInt(ph * (AY + AH))};
}

}  // namespace

TCanvasRect SlotCanvasRect(const TCanvasRect& APage, const TPhotoSlot& ASlot) {
  return FractionCanvasRect(APage, ASlot.X, ASlot.Y, ASlot.Width, ASlot.Height);
}

TCanvasRect GradientCanvasRect(const TCanvasRect& APage, const TSpreadObject& AObject) {
  return FractionCanvasRect(APage, AObject.X, AObject.Y, AObject.W, AObject.H);
}

QPoint RotatePt(QPoint AP, QPoint ACenter, double ADeg) {
  const double a = ADeg * std::numbers::pi / 180.0;
  const double dx = AP.x() - ACenter.x(), dy = AP.y() - ACenter.y();
  return {ACenter.x() + RoundToInt(dx * std::cos(a) - dy * std::sin(a)),
          ACenter.y() + RoundToInt(dy * std::cos(a) + dx * std::sin(a))};
}

bool PointInSlot(const TCanvasRect& APage, const TPhotoSlot& ASlot, int AX, int AY) {
  const TCanvasRect r = SlotCanvasRect(APage, ASlot);
  QPoint p(AX, AY);
  if (std::fabs(ASlot.RotationDeg) >= 0.05)
    p = RotatePt(p, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), -ASlot.RotationDeg);
  return r.Left <= p.x() && p.x() < r.Right && r.Top <= p.y() && p.y() < r.Bottom;
}
