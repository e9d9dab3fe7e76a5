/*
 * Holds the stateless arithmetic of the mask brush. MaskStrokeSegment spaces the dabs of a stroke
 * segment in canvas pixels. MaskPaintAt maps each dab back into the mask with MaskPointAt and
 * sizes it with MaskDabRadius. MaskDab then blends the buffer's bytes towards 0 or 255. The caller
 * owns the buffer, and nothing here keeps state between calls.
 */
#include "canvas/UMaskBrush.h"

#include <algorithm>
#include <cmath>

#include "canvas/UCanvasGeometry.h"
#include "platform/Rounding.h"

QSize NewMaskSize(double ABoxWCm, double ABoxHCm) {
  // The height is floored at 0.001 cm to avoid dividing by zero; a 30 x 20 cm box gives 1536 x
  // 1024, and a 10 x 20 cm box gives 768 x 1536.
  const double hcm = std::max(ABoxHCm, 0.001);
  const double asp = ABoxWCm / hcm;
  if (asp < 1) return {std::max(8, RoundToInt(MaskNewLongSide * asp)), MaskNewLongSide};
  return {MaskNewLongSide, std::max(8, RoundToInt(MaskNewLongSide / asp))};
}

int MaskWheelRadius(int ARadiusPx, int ANotches) {
  int r = ARadiusPx;
  for (int i = 0; i < std::abs(ANotches); ++i)
    r = std::clamp(ANotches > 0 ? RoundToInt(r * 1.15) + 1 : RoundToInt(r / 1.15), 2, 400);
  return r;
}

namespace {

// A value in 0..255 to the nearest byte, halves to even, kept inline: the dab
// calls it for most pixels it touches.
std::uint8_t RoundByte(double AV) {
  int i = int(AV);  // AV is never negative here
  const double rest = AV - i;
  // 2.5 gives 2 and 3.5 gives 4.
  if (rest > 0.5 || (rest == 0.5 && (i & 1))) ++i;
  return std::uint8_t(std::min(i, 255));
}

}  // namespace

void MaskDab(std::uint8_t* ABuf, int AW, int AH, double AMx, double AMy, double ARad, int AHardnessPct, bool AErase) {
  if (!ABuf || AW <= 0 || AH <= 0 || !(ARad > 0)) return;
  // Wholly outside the buffer (also keeps far centres from overflowing below).
  if (!(AMx + ARad > 0 && AMy + ARad > 0 && AMx - ARad < AW && AMy - ARad < AH)) return;
  const int rc = int(std::ceil(ARad));
  const double hard = AHardnessPct / 100.0;
  // Hardness 60 and radius 10 give a full-strength core of radius 6.
  const double rad2 = ARad * ARad, core2 = hard * hard * rad2;
  const std::uint8_t target = AErase ? 0 : 255;
  const int cx = int(AMx), cy = int(AMy);
  const int x0 = std::max(0, cx - rc), x1 = std::min(AW - 1, cx + rc);
  const int y0 = std::max(0, cy - rc), y1 = std::min(AH - 1, cy + rc);
  for (int y = y0; y <= y1; ++y) {
    const double dy = y + 0.5 - AMy;
    const double reach2 = rad2 - dy * dy;
    if (reach2 <= 0) continue;
    // Only the pixels of this row whose centres may lie inside the circle.
    const double reach = std::sqrt(reach2);
    const int xa = std::max(x0, int(std::floor(AMx - reach - 0.5)));
    const int xb = std::min(x1, int(std::ceil(AMx + reach - 0.5)));
    std::uint8_t* row = ABuf + std::size_t(y) * AW;
    for (int x = xa; x <= xb; ++x) {
      if (row[x] == target) continue;  // nothing left to move
      const double dx = x + 0.5 - AMx;
      const double d2 = dx * dx + dy * dy;
      if (d2 >= rad2) continue;
      if (d2 <= core2) {  // the hard core moves all the way
        row[x] = target;
        continue;
      }
      // t runs from 1 at the core's rim to 0 at the brush's rim. With hardness 60 and radius 10, a
      // pixel 8 away gives t = 0.5 and weight 0.5, so erasing 255 gives 127.5, rounded to 128.
      const double t = 1 - (std::sqrt(d2) / ARad - hard) / std::max(1 - hard, 0.0001);
      const double wt = t * t * (3 - 2 * t);
      const double old = row[x];
      row[x] = RoundByte((target - old) * wt + old);
    }
  }
}

double MaskDabRadius(int ARadiusPx, int AW, double AObjPx) {
  // Radius 40 over a 3000-pixel object with a 1536-wide mask gives 20.48 mask pixels.
  const double objPx = AObjPx <= 0.5 ? AW : AObjPx;
  return std::clamp(ARadiusPx * AW / objPx, 1.0, std::max(1.0, double(AW)));
}

double MaskCanvasRadius(int ARadiusPx, double ABoxCanvasW, double AObjPx) {
  if (AObjPx <= 0.5 || ABoxCanvasW <= 0 || ARadiusPx <= 0) return 6;
  return std::clamp(ARadiusPx * ABoxCanvasW / AObjPx, 2.0, 4000.0);
}

bool MaskPointAt(const TMaskBoxOnCanvas& ABox, QPoint AP, int AW, int AH, double& AMx, double& AMy) {
  if (ABox.Left >= ABox.Right || ABox.Top >= ABox.Bottom) return false;
  const QPoint centre((ABox.Left + ABox.Right) / 2, (ABox.Top + ABox.Bottom) / 2);
  const QPoint l = std::abs(ABox.RotationDeg) > 0.05 ? RotatePt(AP, centre, -ABox.RotationDeg) : AP;
  double u = double(l.x() - ABox.Left) / (ABox.Right - ABox.Left);
  double v = double(l.y() - ABox.Top) / (ABox.Bottom - ABox.Top);
  constexpr double kFar = 1000000;
  // This also rejects NaN, since every comparison with it is false.
  if (!(u > -kFar && u < kFar && v > -kFar && v < kFar)) return false;
  if (ABox.FlipH) u = 1 - u;
  if (ABox.FlipV) v = 1 - v;
  // The result is not clamped: a point outside the box maps outside the buffer, where MaskDab
  // paints only the part of the dab that lies inside.
  AMx = AW * u;
  AMy = AH * v;
  return true;
}

void MaskPaintAt(std::uint8_t* ABuf, int AW, int AH, const TMaskBoxOnCanvas& ABox, double AObjPx,
                 const TMaskBrushSettings& ABrush, QPoint AP) {
  double mx = 0, my = 0;
  if (!ABuf || AW <= 0 || AH <= 0 || !MaskPointAt(ABox, AP, AW, AH, mx, my)) return;
  MaskDab(ABuf, AW, AH, mx, my, MaskDabRadius(ABrush.RadiusPx, AW, AObjPx), ABrush.HardnessPct, ABrush.Erase);
}

std::vector<QPoint> MaskStrokeDabs(QPoint AA, QPoint AB, double ACanvasRadius) {
  const double dx = AB.x() - AA.x(), dy = AB.y() - AA.y();
  const double dist = std::hypot(dx, dy);
  if (dist <= 0.5) return {AB};
  // A 20-pixel brush over a 70-pixel move gives spacing 7 and N = 10, so 11 dabs.
  const double spacing = std::max(1.5, 0.35 * ACanvasRadius);
  const int n = std::clamp(RoundToInt(dist / spacing), 1, 2000);
  std::vector<QPoint> dabs;
  dabs.reserve(std::size_t(n) + 1);
  for (int i = 0; i <= n; ++i)
    dabs.emplace_back(AA.x() + RoundToInt(dx * i / n), AA.y() + RoundToInt(dy * i / n));
  return dabs;
}

void MaskStrokeSegment(std::uint8_t* ABuf, int AW, int AH, const TMaskBoxOnCanvas& ABox, double AObjPx,
                       const TMaskBrushSettings& ABrush, QPoint AA, QPoint AB) {
  // This radius only spaces the dabs; each dab's own radius is worked out again in mask pixels.
  const double canvasRadius = MaskCanvasRadius(ABrush.RadiusPx, ABox.Right - ABox.Left, AObjPx);
  for (const QPoint& p : MaskStrokeDabs(AA, AB, canvasRadius)) MaskPaintAt(ABuf, AW, AH, ABox, AObjPx, ABrush, p);
}
