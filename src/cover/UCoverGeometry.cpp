/*
 * Maps a cover's board and objects onto the stage. CoverBoardRect fits the board and places it by
 * zoom and pan. The fraction-to-pixel helpers turn object boxes into stage rectangles. The hit
 * tests rotate handle points, or the pointer, about a box's centre so both are compared in one
 * frame. Integer results pass through saturating offsets or 64-bit sums, so large zooms or pans
 * cannot overflow.
 */
#include "cover/UCoverGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "model/UAlbumCover.h"
#include "platform/Rounding.h"

TCoverPxRect CoverBoardRect(const TAlbumCover& ACover, const TCoverView& AView) {
  const double wcm = ACover.Template().BoardWidthCm, hcm = ACover.Template().BoardHeightCm;
  const double availW = AView.Width - 2.0 * CoverBoardMargin, availH = AView.Height - 2.0 * CoverBoardMargin;
  // Written so that NaN sizes give the empty board as well.
  if (!(wcm > 0) || !(hcm > 0) || !(availW > 0) || !(availH > 0)) return {};
  // The smaller scale keeps the board's aspect ratio. Example: a 30 x 20 cm board on a 668 x 468
  // stage has 600 x 400 free, so fit is 20. At zoom 1 with no pan it lands at (34, 34, 634, 434).
  const double fit = std::min(availW / wcm, availH / hcm);
  const double dispW = wcm * fit * AView.Zoom, dispH = hcm * fit * AView.Zoom;
  const double cx = AView.Width * 0.5 + AView.PanX, cy = AView.Height * 0.5 + AView.PanY;
  return {RoundToInt(cx - dispW * 0.5), RoundToInt(cy - dispH * 0.5), RoundToInt(cx + dispW * 0.5),
          RoundToInt(cy + dispH * 0.5)};
}

void ClampCoverPan(TCoverView& AView) {
  const double limX = CoverPanLimit * AView.Width, limY = CoverPanLimit * AView.Height;
  AView.PanX = std::clamp(AView.PanX, -limX, limX);
  AView.PanY = std::clamp(AView.PanY, -limY, limY);
}

namespace {
// Board pixels plus a rounded offset, saturating instead of overflowing.
int Offset(int ABase, double ADelta) {
  return int(std::clamp<long long>(static_cast<long long>(ABase) + RoundToInt(ADelta), INT_MIN, INT_MAX));
}
}  // namespace

TCoverPxRect CoverFractionRectPx(const TCoverPxRect& ABoard, double AX, double AY, double AW, double AH) {
  const double bw = double(ABoard.Right) - ABoard.Left, bh = double(ABoard.Bottom) - ABoard.Top;
  // Each edge is rounded from its own fraction, so boxes that touch share an edge. Example: on
  // (34, 34, 634, 434), X 0.25 and W 0.5 give left 184 and right 484.
  return {Offset(ABoard.Left, bw * AX), Offset(ABoard.Top, bh * AY), Offset(ABoard.Left, bw * (AX + AW)),
          Offset(ABoard.Top, bh * (AY + AH))};
}

TCoverPxRect CoverObjRectPx(const TCoverPxRect& ABoard, const TCoverObject& AObject) {
  return CoverFractionRectPx(ABoard, AObject.X, AObject.Y, AObject.W, AObject.H);
}

QPoint CoverRectCenter(const TCoverPxRect& ARect) {
  return {int((static_cast<long long>(ARect.Left) + ARect.Right) / 2),
          int((static_cast<long long>(ARect.Top) + ARect.Bottom) / 2)};
}

QPoint CoverRotPt(QPoint P, QPoint C, double ADeg) {
  const double a = ADeg * std::numbers::pi / 180.0;
  const double dx = double(P.x()) - C.x(), dy = double(P.y()) - C.y();
  // With y pointing down, the usual rotation turns clockwise: (10, 0) from C at 90 degrees becomes
  // (0, 10).
  return {Offset(C.x(), dx * std::cos(a) - dy * std::sin(a)), Offset(C.y(), dx * std::sin(a) + dy * std::cos(a))};
}

namespace {
bool Near(QPoint APoint, int mx, int my) {
  return std::abs(static_cast<long long>(mx) - APoint.x()) <= CoverHandleHit &&
         std::abs(static_cast<long long>(my) - APoint.y()) <= CoverHandleHit;
}
}  // namespace

bool CoverHandleAt(const TCoverPxRect& ABoard, const TCoverObject& AObject, int mx, int my, int& AHX, int& AHV) {
  // The outputs are zeroed first so a miss leaves (0, 0).
  AHX = 0;
  AHV = 0;
  if (ABoard.IsEmpty()) return false;
  const TCoverPxRect r = CoverObjRectPx(ABoard, AObject);
  const QPoint c = CoverRectCenter(r);
  for (int ix = -1; ix <= 1; ++ix)
    for (int iy = -1; iy <= 1; ++iy) {
      if (ix == 0 && iy == 0) continue;
      // ix is the outer loop, which gives the order stated in the header. The centre (0, 0) is not
      // a handle.
      const QPoint p(ix < 0 ? r.Left : ix > 0 ? r.Right : c.x(), iy < 0 ? r.Top : iy > 0 ? r.Bottom : c.y());
      if (Near(CoverRotPt(p, c, AObject.RotationDeg), mx, my)) {
        AHX = ix;
        AHV = iy;
        return true;
      }
    }
  return false;
}

bool CoverRotHandleAt(const TCoverPxRect& ABoard, const TCoverObject& AObject, int mx, int my) {
  if (ABoard.IsEmpty()) return false;
  const TCoverPxRect r = CoverObjRectPx(ABoard, AObject);
  const QPoint c = CoverRectCenter(r);
  return Near(CoverRotPt(QPoint(c.x(), Offset(r.Top, -CoverRotHandleGap)), c, AObject.RotationDeg), mx, my);
}

int CoverObjectHit(const TAlbumCover& ACover, const TCoverPxRect& ABoard, int mx, int my) {
  int best = -1, bestZ = INT_MIN;
  if (ABoard.IsEmpty()) return best;
  const auto& objects = ACover.Objects();
  for (int i = 0; i < int(objects.size()); ++i) {
    const TCoverObject& o = *objects[std::size_t(i)];
    // Objects whose ZOrder is below the best so far are skipped. An equal ZOrder still competes,
    // so the later object in the list wins.
    if (!o.Visible || o.ZOrder < bestZ) continue;
    const TCoverPxRect r = CoverObjRectPx(ABoard, o);
    // The pointer turned back into the object's own frame.
    const QPoint q = CoverRotPt(QPoint(mx, my), CoverRectCenter(r), -o.RotationDeg);
    if (r.Left <= q.x() && q.x() <= r.Right && r.Top <= q.y() && q.y() <= r.Bottom) {
      bestZ = o.ZOrder;
      best = i;
    }
  }
  return best;
}

int CoverMaxZ(const TAlbumCover& ACover) {
  int z = 0;
  // Starting from 0 gives 0 for an empty cover and a maximum never below 0.
  for (const auto& o : ACover.Objects()) z = std::max(z, o->ZOrder);
  return z;
}

int CoverMinZ(const TAlbumCover& ACover) {
  int z = 0;
  for (const auto& o : ACover.Objects()) z = std::min(z, o->ZOrder);
  return z;
}
