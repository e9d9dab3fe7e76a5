/*
 * Implements a themed scroll bar whose position, range and page size drive both the thumb geometry
 * and the mouse and wheel input. ThumbRect is the single mapping from the Min..Max position to
 * pixels. Press, move and paint all read it, so changing its formula moves hit testing and drawing
 * together. A press on the thumb starts a drag, recorded as an offset into the thumb. Later moves
 * map the cursor back to a position, and a left release ends the drag. Mouse, wheel and ShowRows
 * change the position only through SetPosition.
 */
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "platform/Rounding.h"
#include "ui/UVYXControlsScrollBar.h"

TVYXScrollBar::TVYXScrollBar(QWidget* AParent) : TVYXCustomControl(AParent) {
  // A click on a bar must not take the focus from the view it scrolls.
  setFocusPolicy(Qt::NoFocus);
  // The default geometry suits a vertical bar: theme thickness across, 160 along, until an owner
  // sets the geometry.
  resize(VYXTheme.ScrollBarSize, 160);
}

void TVYXScrollBar::SetKind(TVYXScrollKind V) {
  FKind = V;
  update();
}

void TVYXScrollBar::SetMax(int V) {
  // Max never drops below Min; equal values leave zero range, which ThumbRect draws as a
  // full-length thumb at the start.
  V = std::max(V, FMin);
  if (V == FMax) return;
  FMax = V;
  if (FPosition > FMax) FPosition = FMax;
  update();
}

void TVYXScrollBar::SetPageSize(int V) {
  // PageSize is at least 1, which keeps ThumbRect's denominator and the paging step positive for
  // any non-negative range.
  V = std::max(V, 1);
  if (V == FPageSize) return;
  FPageSize = V;
  update();
}

void TVYXScrollBar::ShowRows(int ATotal, int AVisible, int ATop) {
  // Min is set first so that SetMax clamps against 0. With 10 rows and 4 visible, Max becomes 6,
  // the thumb covers 4/10 of the track, and top 6 shows rows 6..9.
  SetMinDirect(0);
  // When every row fits, Max is 0.
  SetMax(std::max(ATotal - AVisible, 0));
  SetPageSize(AVisible);
  // A top outside 0..Max is clamped by SetPosition, so OnChange reports the clamped value.
  if (Position() != ATop) SetPosition(ATop);
}

void TVYXScrollBar::SetPosition(int V) {
  // Min is applied before Max, so if Min exceeds Max (possible after SetMinDirect) the result is
  // Max.
  V = std::min(std::max(V, FMin), FMax);
  if (V == FPosition) return;
  FPosition = V;
  update();
  // OnChange fires for calls from code as well as for mouse and wheel input.
  if (OnChange) OnChange(*this);
}

void TVYXScrollBar::UseColors(TColor ABackground, TColor ATrack, TColor AThumb, TColor AThumbHot) {
  FCustomColors = true;
  FCustomBackground = ABackground;
  FCustomTrack = ATrack;
  FCustomThumb = AThumb;
  FCustomThumbHot = AThumbHot;
  update();
}

QRect TVYXScrollBar::ThumbRect() const {
  const int full = FullLength();
  // The thumb is to the track as PageSize is to the range plus one page; 64-bit arithmetic keeps
  // Max - Min + PageSize from overflowing. For example, Min 0, Max 80, PageSize 20 on a 200 px
  // track gives a 40 px thumb.
  long long denom = static_cast<long long>(FMax) - FMin + FPageSize;
  if (denom <= 0) denom = 1;
  int len = RoundToInt(static_cast<double>(FPageSize) * full / denom);
  // The thumb is at least 24 scaled pixels so it stays grabbable, but never longer than the track.
  len = std::min(std::max(len, VYXScale(this, 24)), full);
  const long long range = static_cast<long long>(FMax) - FMin;
  // The start moves over the track minus the thumb; in the example, Position 40 gives
  // 40*(200-40)/80 = 80.
  const int pos = range <= 0 ? 0 : RoundToInt(static_cast<double>(FPosition - FMin) * (full - len) / range);
  const int s2 = VYXScale(this, 2);
  // The thumb is inset 2 scaled pixels across the bar on both sides; the -1 is there because
  // QPoint corners are inclusive.
  if (FKind == vyxsbVertical) return QRect(QPoint(s2, pos), QPoint(width() - s2 - 1, pos + len - 1));
  return QRect(QPoint(pos, s2), QPoint(pos + len - 1, height() - s2 - 1));
}

void TVYXScrollBar::mousePressEvent(QMouseEvent* e) {
  TVYXCustomControl::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  const QPoint pt = e->position().toPoint();
  const QRect th = ThumbRect();
  if (th.contains(pt)) {
    FDragging = true;
    // The anchor is the grab offset inside the thumb, so the thumb does not jump to put its edge
    // under the cursor while dragging.
    FDragAnchor = FKind == vyxsbVertical ? pt.y() - th.top() : pt.x() - th.left();
    return;
  }
  // A click off the thumb pages one PageSize towards the click; the thumb's leading edge decides
  // the direction.
  const int step = std::max(FPageSize, 1);
  const int lead = FKind == vyxsbVertical ? th.top() : th.left();
  SetPosition(Along(pt) < lead ? FPosition - step : FPosition + step);
}

void TVYXScrollBar::mouseMoveEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseMoveEvent(e);
  const QPoint pt = e->position().toPoint();
  const bool hot = ThumbRect().contains(pt);
  if (hot != FThumbHot) {
    FThumbHot = hot;
    update();
  }
  if (!FDragging) return;
  const QRect th = ThumbRect();
  const int len = FKind == vyxsbVertical ? th.height() : th.width();
  const int travel = FullLength() - len;
  // A thumb that fills the track leaves no travel to divide by.
  if (travel <= 0) return;
  // The thumb start is the cursor minus the anchor, clamped to the track, then mapped back
  // linearly as the inverse of ThumbRect. In the example, raw 80 over travel 160 gives 80*0.5 =
  // 40.
  const int raw = std::clamp(Along(pt) - FDragAnchor, 0, travel);
  SetPosition(FMin + RoundToInt((static_cast<double>(FMax) - FMin) * (static_cast<double>(raw) / travel)));
}

void TVYXScrollBar::mouseReleaseEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton) {
    // Only a left release ends a drag, matching the button that started it.
    FDragging = false;
    update();
  }
}

void TVYXScrollBar::wheelEvent(QWheelEvent* e) {
  // The event is accepted even at zero notches, so the wheel never passes on to the parent.
  e->accept();
  const int notches = FWheel.Notches(*e);
  if (notches == 0) return;
  // A notch moves a third of a page, at least 1; positive notches lower the position.
  const int step = std::max(FPageSize / 3, 1);
  SetPosition(FPosition - notches * step);
}

void TVYXScrollBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(FCustomColors ? FCustomBackground : VYXTheme.Background));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  const int rad = VYXScale(this, 3);
  // A dragged thumb keeps its hot colour even when the cursor leaves it.
  const bool hot = FDragging || FThumbHot;
  TColor thumb;
  if (FCustomColors) {
    const int tw = VYXScale(this, 3);
    p.setBrush(ToQColor(FCustomTrack));
    // The custom track is a 3-pixel strip centred across the width over the full height, which
    // fits only a vertical bar.
    p.drawRoundedRect(QRect((width() - tw) / 2, 0, tw, height()), rad / 2.0, rad / 2.0);
    thumb = hot ? FCustomThumbHot : FCustomThumb;
  } else {
    thumb = hot ? VYXTheme.SurfacePressed : VYXTheme.SurfaceHover;
  }
  p.setBrush(ToQColor(thumb));
  p.drawRoundedRect(ThumbRect(), rad, rad);
}
