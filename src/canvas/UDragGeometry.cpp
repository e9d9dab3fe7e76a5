// Drag geometry of the spread canvas: object move and resize, photo pan, slot
// move, single-slot resize and group resize.
#include "canvas/UDragGeometry.h"

#include <algorithm>
#include <cmath>

#include "model/UAlbumProject.h"

namespace {

// Minimum sizes, as fractions of the spread, for an object side, a slot side, a group scale factor
// and a group half-size.
constexpr double MinObjectSize = 0.02;
constexpr double MinSlotSize = 0.03;
constexpr double MinGroupScale = 0.01;
constexpr double MinGroupHalf = 0.015;

// When A > B, B wins.
double Clamp(double V, double A, double B) { return std::min(std::max(V, A), B); }

bool PageUsable(const TCanvasRect& APage) { return APage.Width() >= 1 && APage.Height() >= 1; }

// The axis that changed more wins; a tie takes the horizontal one.
double DominantScale(double ASX, double ASY) { return std::abs(ASY - 1) <= std::abs(ASX - 1) ? ASX : ASY; }

bool HasPressGeometry(const std::vector<double>& AArray, int AIndex) {
  return AIndex >= 0 && AIndex < int(AArray.size());
}

// One axis of a free-edge resize: the dragged edge follows, the other stays;
// the slot keeps its minimum and the dragged edge stays on the spread.
void FreeEdge(int AH, double AD, double& ALow, double& AHigh) {
  // AH selects the dragged edge: 1 the high one, -1 the low one, 0 neither. For example, ALow 0.4,
  // AHigh 0.5 and AD 0.2 give AHigh = min(max(0.7, 0.43), 1) = 0.7.
  if (AH == 1) {
    AHigh = std::min(std::max(AHigh + AD, ALow + MinSlotSize), 1.0);
  } else if (AH == -1) {
    ALow = std::min(std::max(ALow + AD, 0.0), AHigh - MinSlotSize);
  }
}

// One axis of a symmetric resize about the centre of the press box.
void SymmetricEdge(int AH, double AD, double AStart, double ASize, double& ALow, double& AHigh) {
  // Both edges move by d, so the new half-size is half the old span plus 2d, capped by the
  // centre's distance to either spread edge. For example, start 0.2, size 0.2 and a right-handle d
  // of 0.05 give a half-size of 0.15, hence 0.15..0.45.
  if (AH == 0) return;
  const double d = AH == 1 ? AD : -AD;
  const double centre = AStart + ASize / 2;
  double half = std::min({centre, 1 - centre, (AHigh + d - (ALow - d)) / 2});
  half = std::max(half, MinSlotSize / 2);
  ALow = centre - half;
  AHigh = centre + half;
}

}  // namespace

// A non-empty selection list wins over the active slot; no index is range-checked here.
TIntArray GestureSlots(const TSpreadEditState& AState) {
  if (!AState.SelectedSlots.empty()) return AState.SelectedSlots;
  if (AState.SelectedSlotIndex >= 0) return {AState.SelectedSlotIndex};
  return {};
}

void CaptureSlotOrigins(TSpreadEditState& AState, const std::vector<std::unique_ptr<TPhotoSlot>>& AFrames,
                        bool ASizes) {
  // The arrays are rebuilt so each is indexed by slot index. Without ASizes the width and height
  // arrays stay empty, so the restore keeps current sizes and the selection scale skips every
  // slot.
  AState.GroupOriginalX.clear();
  AState.GroupOriginalY.clear();
  AState.GroupOriginalW.clear();
  AState.GroupOriginalH.clear();
  for (const auto& frame : AFrames) {
    AState.GroupOriginalX.push_back(frame->X);
    AState.GroupOriginalY.push_back(frame->Y);
    if (!ASizes) continue;
    AState.GroupOriginalW.push_back(frame->Width);
    AState.GroupOriginalH.push_back(frame->Height);
  }
}

void RestorePressGeometry(const TSpreadEditState& AState, TAlbumSpread& ASpread) {
  auto& frames = ASpread.Slots();
  const int active = AState.SelectedSlotIndex;
  TPhotoSlot* s = active >= 0 && active < int(frames.size()) ? frames[size_t(active)].get() : nullptr;
  // Only one gesture is restored: a photo pan first, then a slot move or group resize, then a
  // single-slot resize.
  if (AState.DraggingPhoto) {
    if (!s) return;
    s->PhotoOffsetX = AState.DragStartOffsetX;
    s->PhotoOffsetY = AState.DragStartOffsetY;
  } else if (AState.DraggingSlot || AState.GroupResizing) {
    for (int i : GestureSlots(AState)) {
      // Indices past the frames or without captured geometry are skipped, not treated as errors.
      if (i >= int(frames.size()) || !HasPressGeometry(AState.GroupOriginalX, i) ||
          !HasPressGeometry(AState.GroupOriginalY, i))
        continue;
      TPhotoSlot& m = *frames[size_t(i)];
      m.X = AState.GroupOriginalX[size_t(i)];
      m.Y = AState.GroupOriginalY[size_t(i)];
      if (AState.GroupResizing && HasPressGeometry(AState.GroupOriginalW, i) &&
          HasPressGeometry(AState.GroupOriginalH, i)) {
        m.Width = AState.GroupOriginalW[size_t(i)];
        m.Height = AState.GroupOriginalH[size_t(i)];
      }
    }
  } else if (AState.ResizingSlot && s) {
    s->X = AState.DragStartSlotX;
    s->Y = AState.DragStartSlotY;
    s->Width = AState.DragStartSlotW;
    s->Height = AState.DragStartSlotH;
  }
}

std::optional<TFracBox> ObjectDragBox(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& APage,
                                      bool AShift) {
  // A GradDragKind of 0 means no object gesture is running.
  if (!PageUsable(APage) || AState.GradDragKind == 0) return std::nullopt;
  const double dx = double(APt.x() - AState.GradDragStart.x()) / APage.Width();
  const double dy = double(APt.y() - AState.GradDragStart.y()) / APage.Height();
  const double x0 = AState.GradD0X, y0 = AState.GradD0Y, w0 = AState.GradD0W, h0 = AState.GradD0H;
  const int hx = AState.GradDragHX, hy = AState.GradDragHY;
  TFracBox box{x0, y0, w0, h0};
  if (APt == AState.GradDragStart) return box;  // nothing moved: no rounding of a recomputed box
  if (AState.GradDragKind == 1) {
    // A moved object may sit partly off the spread, up to two spread widths either way.
    box.X = Clamp(x0 + dx, -2, 2);
    box.Y = Clamp(y0 + dy, -2, 2);
    return box;
  }
  // A side handle, or a corner held with Shift, moves each dragged edge on its own axis. A low
  // handle moves the origin with the pointer while the size shrinks.
  if (hx == 0 || hy == 0 || AShift) {
    if (hx == -1) {
      box.X = x0 + dx;
      box.W = std::max(w0 - dx, MinObjectSize);
    } else if (hx == 1) {
      box.W = std::max(w0 + dx, MinObjectSize);
    }
    if (hy == -1) {
      box.Y = y0 + dy;
      box.H = std::max(h0 - dy, MinObjectSize);
    } else if (hy == 1) {
      box.H = std::max(h0 + dy, MinObjectSize);
    }
    return box;
  }
  // Proportional corner; the floors of 0.0001 keep the divisions finite. For example, w0 0.2, h0
  // 0.1, a bottom-right handle, dx 0.1 and dy 0.01 give scales 1.5 and 1.1. The horizontal one
  // changed more, so the box becomes 0.3 x 0.15.
  const double w = std::max(w0, 0.0001), h = std::max(h0, 0.0001);
  const double nw = hx == 1 ? w0 + dx : w0 - dx;
  const double nh = hy == 1 ? h0 + dy : h0 - dy;
  double s = DominantScale(nw / w, nh / h);
  // The scale is raised until neither side falls under MinObjectSize.
  s = std::max({s, MinObjectSize / h, MinObjectSize / w});
  box.W = w0 * s;
  box.H = h0 * s;
  // A low handle keeps the far edge fixed by moving the origin.
  if (hx == -1) box.X = x0 + w0 - box.W;
  if (hy == -1) box.Y = y0 + h0 - box.H;
  return box;
}

std::optional<QPointF> PhotoPanOffsets(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& ASlotRect) {
  if (ASlotRect.Width() < 1 || ASlotRect.Height() < 1) return std::nullopt;
  const double dx = double(APt.x() - AState.DragStartPoint.x()) / ASlotRect.Width();
  const double dy = double(APt.y() - AState.DragStartPoint.y()) / ASlotRect.Height();
  // The offset moves against the pointer at two units per slot width; a drag of half the slot's
  // width to the right takes offset 0 to -1. Both offsets stay in [-1, 1].
  return QPointF(Clamp(AState.DragStartOffsetX - 2 * dx, -1, 1), Clamp(AState.DragStartOffsetY - 2 * dy, -1, 1));
}

bool MoveSelectedSlots(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& APage, TAlbumSpread& ASpread,
                       const TSlotMagnet& AMagnet) {
  auto& frames = ASpread.Slots();
  const int active = AState.SelectedSlotIndex;
  if (!PageUsable(APage) || active < 0 || active >= int(frames.size())) return false;
  const TPhotoSlot& s = *frames[size_t(active)];
  // The active slot's proposal keeps it on the spread using its current size.
  double nx =
      Clamp(AState.DragStartSlotX + double(APt.x() - AState.DragStartPoint.x()) / APage.Width(), 0, 1 - s.Width);
  double ny =
      Clamp(AState.DragStartSlotY + double(APt.y() - AState.DragStartPoint.y()) / APage.Height(), 0, 1 - s.Height);
  // Only a slot turned by under 0.05 degrees is offered to the magnet, which may rewrite nx and
  // ny.
  if (AMagnet && std::abs(s.RotationDeg) < 0.05) AMagnet(s, nx, ny);
  // The active slot's offset from its press position is the one offset every member receives.
  double mdx = nx - AState.DragStartSlotX, mdy = ny - AState.DragStartSlotY;

  TIntArray members;
  for (int i : GestureSlots(AState))
    if (i < int(frames.size()) && HasPressGeometry(AState.GroupOriginalX, i) &&
        HasPressGeometry(AState.GroupOriginalY, i))
      members.push_back(i);
  if (members.empty()) return false;
  // The offset range starts at one spread each way and narrows so every member's press box plus
  // its current size stays within 0..1.
  double minDX = -1, maxDX = 1, minDY = -1, maxDY = 1;
  for (int i : members) {
    const TPhotoSlot& m = *frames[size_t(i)];
    const double ox = AState.GroupOriginalX[size_t(i)], oy = AState.GroupOriginalY[size_t(i)];
    minDX = std::max(minDX, -ox);
    maxDX = std::min(maxDX, 1 - (ox + m.Width));
    minDY = std::max(minDY, -oy);
    maxDY = std::min(maxDY, 1 - (oy + m.Height));
  }
  mdx = std::min(std::max(mdx, minDX), maxDX);
  mdy = std::min(std::max(mdy, minDY), maxDY);
  for (int i : members) {
    frames[size_t(i)]->X = AState.GroupOriginalX[size_t(i)] + mdx;
    frames[size_t(i)]->Y = AState.GroupOriginalY[size_t(i)] + mdy;
  }
  return true;
}

std::optional<TFracBox> SlotResizeBox(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& APage, bool AShift,
                                      const TEdgeSnap& ASnap) {
  const double x0 = AState.DragStartSlotX, y0 = AState.DragStartSlotY;
  const double w0 = AState.DragStartSlotW, h0 = AState.DragStartSlotH;
  // A frame of no size (a damaged file) cannot be scaled from.
  if (!PageUsable(APage) || !(w0 > 0) || !(h0 > 0) || !std::isfinite(w0 + h0 + x0 + y0)) return std::nullopt;
  const int hx = AState.SlotRzHX, hy = AState.SlotRzHY;
  double dx = double(APt.x() - AState.DragStartPoint.x()) / APage.Width();
  double dy = double(APt.y() - AState.DragStartPoint.y()) / APage.Height();
  double nl = x0, nr = x0 + w0, nt = y0, nb = y0 + h0;
  // The dragged edge's proposed position goes through the snap, and the delta becomes the snapped
  // edge minus the press edge; an axis with no handle is not snapped.
  if (ASnap) {
    if (hx != 0) {
      const double edge = hx == 1 ? nr : nl;
      dx = ASnap(edge + dx, false) - edge;
    }
    if (hy != 0) {
      const double edge = hy == 1 ? nb : nt;
      dy = ASnap(edge + dy, true) - edge;
    }
  }
  // A side handle without Shift or a corner with Shift frees the edges. A corner without Shift
  // scales proportionally. A side handle with Shift resizes about the centre.
  const bool side = hx == 0 || hy == 0;
  if (side != AShift) {
    // free edges: a side handle, or a corner with Shift
    FreeEdge(hx, dx, nl, nr);
    FreeEdge(hy, dy, nt, nb);
  } else if (!side) {
    // proportional corner: the opposite corner stays fixed
    const double nw = hx == 1 ? w0 + dx : w0 - dx;
    const double nh = hy == 1 ? h0 + dy : h0 - dy;
    double s = DominantScale(nw / w0, nh / h0);
    // The largest scales that keep the moving edges on the spread; for a right handle that is the
    // space to the right edge divided by the width.
    const double mx = hx == 1 ? (1 - x0) / w0 : (x0 + w0) / w0;
    const double my = hy == 1 ? (1 - y0) / h0 : (y0 + h0) / h0;
    s = std::min({s, mx, my});
    // The minimum-size floor is applied after the spread limit, so it wins when the two conflict.
    s = std::max({s, MinSlotSize / h0, MinSlotSize / w0});
    if (hx == 1) {
      nr = x0 + w0 * s;
    } else {
      nl = nr - w0 * s;
    }
    if (hy == 1) {
      nb = y0 + h0 * s;
    } else {
      nt = nb - h0 * s;
    }
  } else {
    SymmetricEdge(hx, dx, x0, w0, nl, nr);
    SymmetricEdge(hy, dy, y0, h0, nt, nb);
  }
  return TFracBox{nl, nt, nr - nl, nb - nt};
}

std::optional<QPointF> GroupResizeScale(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& APage,
                                        bool ACtrl, const TGroupSnap& ASnap) {
  const auto& b = AState.GroupResizeBounds;
  const double cx = (double(b.Left) + b.Right) / 2, cy = (double(b.Top) + b.Bottom) / 2;
  const double hw0 = (double(b.Right) - b.Left) / 2, hh0 = (double(b.Bottom) - b.Top) / 2;
  if (!PageUsable(APage) || !(hw0 > 0) || !(hh0 > 0)) return std::nullopt;
  // Distance from the box centre in spread fractions, so any corner acts alike. The floor keeps
  // the half-size at MinGroupHalf or more.
  const double hw = std::max(std::abs(double(APt.x() - APage.Left) / APage.Width() - cx), MinGroupHalf);
  const double hh = std::max(std::abs(double(APt.y() - APage.Top) / APage.Height() - cy), MinGroupHalf);
  // The largest scales with the centre fixed; for example, cx 0.4 and hw0 0.1 allow at most 4.
  const double mx = std::min(cx, 1 - cx) / hw0, my = std::min(cy, 1 - cy) / hh0;
  double sx, sy;
  if (ACtrl) {
    sx = std::min(hw / hw0, mx);
    sy = std::min(hh / hh0, my);
  } else {
    // Uniform scaling takes the larger axis ratio, capped by the tighter of the two spread limits.
    sx = sy = std::min(std::max(hw / hw0, hh / hh0), std::min(mx, my));
  }
  if (ASnap.On) {
    // An 8-pixel tolerance converted to spread fractions on each axis.
    const double tx = 8.0 / APage.Width(), ty = 8.0 / APage.Height();
    // the box's low edge near ALow, then its high edge near AHigh
    const auto snapAxis = [](double c, double h0, double tol, double ALow, double AHigh, double& s) {
      // When both edges are within tolerance, the high-edge snap runs second and wins.
      if (std::abs(c - h0 * s - ALow) < tol) s = (c - ALow) / h0;
      if (std::abs(c + h0 * s - AHigh) < tol) s = (AHigh - c) / h0;
    };
    snapAxis(cx, hw0, tx, 0, 1, sx);
    snapAxis(cy, hh0, ty, 0, 1, sy);
    if (ASnap.SafeAreaShown) {
      snapAxis(cx, hw0, tx, ASnap.SafeX, 1 - ASnap.SafeX, sx);
      snapAxis(cy, hh0, ty, ASnap.SafeY, 1 - ASnap.SafeY, sy);
    }
    // After snapping, uniform scaling takes the smaller of the two scales so both axes still fit.
    if (!ACtrl) sx = sy = std::min(sx, sy);
  }
  // The final clamp applies the spread limit first, then the 0.01 floor, which wins over the
  // limit.
  sx = std::max(std::min(sx, mx), MinGroupScale);
  sy = std::max(std::min(sy, my), MinGroupScale);
  return QPointF(sx, sy);
}

void ApplyCapturedSelectionScale(const TSpreadEditState& AState, const TSpreadEditState::TGroupBounds& AB, double ASX,
                                 double ASY, TAlbumSpread& ASpread) {
  // Each slot's top-left corner is scaled about the box centre and its size by the same factor.
  // For example, cx 0.5, X 0.3 and ASX 2 give X 0.1, and width 0.1 becomes 0.2.
  const double cx = (double(AB.Left) + AB.Right) / 2, cy = (double(AB.Top) + AB.Bottom) / 2;
  auto& frames = ASpread.Slots();
  for (int i : GestureSlots(AState)) {
    // All four press arrays are required, so only geometry captured with sizes is scaled.
    if (i >= int(frames.size()) || !HasPressGeometry(AState.GroupOriginalX, i) ||
        !HasPressGeometry(AState.GroupOriginalY, i) || !HasPressGeometry(AState.GroupOriginalW, i) ||
        !HasPressGeometry(AState.GroupOriginalH, i))
      continue;
    TPhotoSlot& s = *frames[size_t(i)];
    s.X = cx + (AState.GroupOriginalX[size_t(i)] - cx) * ASX;
    s.Y = cy + (AState.GroupOriginalY[size_t(i)] - cy) * ASY;
    s.Width = AState.GroupOriginalW[size_t(i)] * ASX;
    s.Height = AState.GroupOriginalH[size_t(i)] * ASY;
  }
}
