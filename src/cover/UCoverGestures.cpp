/*
 * Turns pointer movements into changes of rotation, box, font size and view for the cover stage.
 * CoverDragInObjectAxes first brings a drag into the object's own axes. CoverResizeBox, or
 * CoverResizeText for text corners, then applies it to the box from the drag's start.
 * CoverResizeText sets the font and lets MeasureCoverText size the box. Zoom moves by notches, and
 * CoverZoomAround recomputes the pan to match.
 */
#include "cover/UCoverGestures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/UAlbumCover.h"
#include "model/UBoxSpan.h"
#include "platform/PascalText.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererCover.h"
#include "render/UGradientObject.h"

namespace {
constexpr double kTiny = 0.000001;
// A measured box is never thinner than this share of the board.
constexpr double kMinTextBox = 0.01;
}  // namespace

double CoverSnapRotation(double ADeg) {
  // fmod keeps the sign, so the two steps below bring the angle into (-180, 180]. Example: 272
  // becomes -88, which is within 4 of -90, so the result is -90.
  double a = std::fmod(ADeg, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  if (std::abs(a) <= CoverRotSnapDeg) return 0;
  if (std::abs(a - 90) <= CoverRotSnapDeg) return 90;
  if (std::abs(a + 90) <= CoverRotSnapDeg) return -90;
  if (std::abs(std::abs(a) - 180) <= CoverRotSnapDeg) return 180;
  return a;
}

double CoverRotationAt(QPoint ACenter, int mx, int my) {
  const double a = std::atan2(double(my) - ACenter.y(), double(mx) - ACenter.x()) * 180.0 / std::numbers::pi;
  // atan2 gives -90 for a pointer straight above, since y grows downward. Adding 90 makes that 0,
  // and a pointer to the right gives 90.
  return CoverSnapRotation(a + 90);
}

QPointF CoverDragInObjectAxes(int dx, int dy, double ARotDeg, double ABW, double ABH) {
  const double r = -ARotDeg * std::numbers::pi / 180.0;
  return {(dx * std::cos(r) - dy * std::sin(r)) / ABW, (dx * std::sin(r) + dy * std::cos(r)) / ABH};
}

TCoverBox CoverResizeBox(const TCoverBox& A0, int AHX, int AHV, double mdx, double mdy, bool AShift) {
  double L = A0.X, T = A0.Y, R = A0.X + A0.W, Bm = A0.Y + A0.H;
  const bool corner = AHX != 0 && AHV != 0;
  if (corner && !AShift) {
    // Proportional: the axis that changed more gives the factor.
    const double w = AHX > 0 ? A0.W + mdx : A0.W - mdx;
    const double h = AHV > 0 ? A0.H + mdy : A0.H - mdy;
    const double sX = w / std::max(A0.W, kTiny), sY = h / std::max(A0.H, kTiny);
    // Example: a box of W 0.2, H 0.1 dragged on the bottom-right corner by (0.1, 0.01) gives sX
    // 1.5 and sY 1.1. So f is 1.5, and the box becomes 0.3 x 0.15 with its top-left corner kept.
    const double f = std::abs(sY - 1) > std::abs(sX - 1) ? sY : sX;
    double width = A0.W * f, height = A0.H * f;
    // Below the minimum, the short side is set to it and the other side follows the original
    // ratio. kTiny guards against a zero side.
    if (width < CoverMinBoxSize) {
      width = CoverMinBoxSize;
      height = CoverMinBoxSize * A0.H / std::max(A0.W, kTiny);
    }
    if (height < CoverMinBoxSize) {
      height = CoverMinBoxSize;
      width = CoverMinBoxSize * A0.W / std::max(A0.H, kTiny);
    }
    if (AHX > 0)
      R = L + width;
    else
      L = R - width;
    if (AHV > 0)
      Bm = T + height;
    else
      T = Bm - height;
  } else {
    // Free corner, one side, or one side mirrored on the opposite one.
    const bool mirror = AShift && !corner;
    if (AHX > 0) R += mdx;
    if (AHX < 0) L += mdx;
    if (AHV > 0) Bm += mdy;
    if (AHV < 0) T += mdy;
    // With Shift on a side, the opposite side moves the other way, so the box grows about its
    // centre.
    if (mirror) {
      if (AHX > 0) L -= mdx;
      if (AHX < 0) R -= mdx;
      if (AHV > 0) T -= mdy;
      if (AHV < 0) Bm -= mdy;
    }
  }
  // The final minimum keeps the side opposite the dragged one. A left or top handle moves the left
  // or top edge; any other handle moves the right or bottom edge.
  if (R - L < CoverMinBoxSize) {
    if (AHX < 0)
      L = R - CoverMinBoxSize;
    else
      R = L + CoverMinBoxSize;
  }
  if (Bm - T < CoverMinBoxSize) {
    if (AHV < 0)
      T = Bm - CoverMinBoxSize;
    else
      Bm = T + CoverMinBoxSize;
  }
  return {L, T, R - L, Bm - T};
}

double CoverTextCornerFont(double AW0, double AFont0, int AHX, double mdx) {
  const double w = AHX > 0 ? AW0 + mdx : AW0 - mdx;
  const double font = AFont0 * (w / std::max(AW0, kTiny));
  // A NaN font returns the starting size unchanged. Example: width 0.2 at 20 pt dragged wider to
  // 0.25 gives 25 pt.
  if (std::isnan(font)) return AFont0;
  return std::clamp(font, CoverMinFontPt, CoverMaxFontPt);
}

void MeasureCoverText(TCoverObject& AObject, const TCoverTemplate& ATemplate) {
  const double wcm = ATemplate.BoardWidthCm, hcm = ATemplate.BoardHeightCm;
  if (AObject.Kind != cokText || !(wcm > 0) || !(hcm > 0)) return;
  double textW = 0, textH = 0;
  if (!MeasureTextBlockCm(AObject.Text, AObject.FontName, AObject.FontSizePt, AObject.Bold, AObject.Italic, textW,
                          textH))
    return;
  // The anchor fraction tells GrowBoxSpan which point of the span to keep. Vertically the top is
  // always kept.
  const double anchor = AObject.Alignment == ctaCenter ? 0.5 : AObject.Alignment == ctaRight ? 1.0 : 0.0;
  const TBoxSpan x = GrowBoxSpan(AObject.X, AObject.W, std::max(textW / wcm, kMinTextBox), anchor);
  const TBoxSpan y = GrowBoxSpan(AObject.Y, AObject.H, std::max(textH / hcm, kMinTextBox), 0);
  AObject.X = x.Start;
  AObject.W = x.Size;
  AObject.Y = y.Start;
  AObject.H = y.Size;
}

bool CoverResizeText(TCoverObject& AObject, const TCoverTemplate& ATemplate, const TCoverBox& A0, double AFont0,
                     int AHX, int AHV, double mdx) {
  if (AHX == 0 || AHV == 0) return false;
  AObject.FontSizePt = CoverTextCornerFont(A0.W, AFont0, AHX, mdx);
  MeasureCoverText(AObject, ATemplate);
  // MeasureCoverText placed the box by its alignment; this overrides it to keep the corner
  // opposite the dragged one.
  AObject.X = AHX > 0 ? A0.X : A0.X + A0.W - AObject.W;
  AObject.Y = AHV > 0 ? A0.Y : A0.Y + A0.H - AObject.H;
  return true;
}

double CoverZoomNotch(double AZoom, int ANotch) {
  const double z = ANotch > 0 ? AZoom * CoverZoomStep : AZoom / CoverZoomStep;
  return std::clamp(z, CoverMinZoom, CoverMaxZoom);
}

void CoverZoomAround(TCoverView& AView, double ABoardWcm, double ABoardHcm, QPointF P, double AZoom1) {
  const double aw = AView.Width - 2.0 * CoverBoardMargin, ah = AView.Height - 2.0 * CoverBoardMargin;
  if (ABoardWcm > 0 && ABoardHcm > 0 && aw > 0 && ah > 0) {
    const double f = std::min(aw / ABoardWcm, ah / ABoardHcm);
    // The old display size is floored at 1 px so the divisions below never divide by zero.
    const double dw0 = std::max(ABoardWcm * f * AView.Zoom, 1.0), dh0 = std::max(ABoardHcm * f * AView.Zoom, 1.0);
    const double L0 = AView.Width / 2.0 + AView.PanX - dw0 / 2, T0 = AView.Height / 2.0 + AView.PanY - dh0 / 2;
    // u and v are the board fractions under P. The new pan puts the same fractions under P at the
    // new size, solving left + u * dw1 = P for the pan.
    const double u = (P.x() - L0) / dw0, v = (P.y() - T0) / dh0;
    const double dw1 = ABoardWcm * f * AZoom1, dh1 = ABoardHcm * f * AZoom1;
    AView.PanX = P.x() - u * dw1 + dw1 / 2 - AView.Width / 2.0;
    AView.PanY = P.y() - v * dh1 + dh1 / 2 - AView.Height / 2.0;
  }
  // The zoom is set even when the sizes are missing. The final pan clamp can move the point away
  // from P.
  AView.Zoom = AZoom1;
  ClampCoverPan(AView);
}
