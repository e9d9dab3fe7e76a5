/*
 * Implements the integer slider, the gradient-track colour helper and the angle dial. The slider
 * maps values to pixel columns with ValueToX and back with XToValue, keeping ThumbRadius free at
 * each end so the thumb's circle stays inside the widget. Press, move and paint all use this pair.
 * Mouse, key, wheel and double-click input change the value only through SetPosition, which clamps
 * and fires OnChange on a real change. The dial keeps a whole-degree angle and turns a point into
 * an angle with atan2 from the widget's centre, using the same press, drag and release pattern.
 */
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Rounding.h"
#include "ui/UVYXControlsSlider.h"

namespace {

void Circle(QPainter& p, double cx, double cy, double r) { p.drawEllipse(QPointF(cx, cy), r, r); }

}  // namespace

TColor VYXGradientColorAt(const QVector<TColor>& AStops, int AX0, int AX1, int AX) {
  const int nSeg = int(AStops.size()) - 1;
  // A single stop gives a flat colour and no stops gives black, so lists shorter than two stops
  // still return a colour.
  if (nSeg < 1) return AStops.isEmpty() ? clBlack : AStops[0];
  // Stops are spread over span = AX1-1-AX0 so the last stop lands exactly on column AX1-1. For AX0
  // 0, AX1 101 and three stops, column 75 has t = 1.5, segment 1 from x0 50 to x1 100, and f 0.5:
  // an even blend of the second and third stops.
  const int span = AX1 - 1 - AX0;
  const double t = static_cast<double>(AX - AX0) / std::max(span, 1) * nSeg;
  // The clamp keeps the last column (t = nSeg) and columns past either end inside the end
  // segments.
  const int seg = std::clamp(static_cast<int>(t), 0, nSeg - 1);
  // Segment edges are rounded the same way for every column, so neighbouring columns agree on
  // where one segment ends.
  const int x0 = AX0 + RoundToInt(static_cast<double>(span) * seg / nSeg);
  const int x1 = AX0 + RoundToInt(static_cast<double>(span) * (seg + 1) / nSeg);
  const double f = x1 > x0 ? static_cast<double>(AX - x0) / (x1 - x0) : 0.0;
  // f is scaled to a 0..255 weight and clamped, because columns outside AX0..AX1-1 give f outside
  // 0..1.
  return VYXBlend(AStops[seg], AStops[seg + 1], std::clamp(RoundToInt(f * 255), 0, 255));
}

// ---- slider ----

TVYXSlider::TVYXSlider(QWidget* AParent) : TVYXCustomControl(AParent) {
  // Two equal Border stops keep a gradient track drawable as a plain band until UseGradientTrack
  // supplies real stops.
  FGradStops = {VYXTheme.Border, VYXTheme.Border};
  resize(220, height());
}

void TVYXSlider::SetMin(int V) {
  FMin = V;
  if (FMax < V) FMax = V;
  SetPosition(FPosition);
  // SetPosition returns early when the clamped value is unchanged, so this update still repaints
  // for the new range.
  update();
}

void TVYXSlider::SetMax(int V) {
  FMax = V;
  if (FMin > V) FMin = V;
  SetPosition(FPosition);
  update();
}

void TVYXSlider::SetPosition(int V) {
  V = std::min(std::max(V, FMin), FMax);
  if (V == FPosition) return;
  FPosition = V;
  update();
  if (OnChange) OnChange(*this);
}

void TVYXSlider::SetNeutral(int AValue, bool AHasNeutral) {
  FNeutral = AValue;
  FHasNeutral = AHasNeutral;
  update();
}

void TVYXSlider::SetTrackStyle(TVYXSliderTrack V) {
  FTrackStyle = V;
  update();
}

void TVYXSlider::UseGradientTrack(const QVector<TColor>& AStops) {
  FGradStops = AStops;
  // Giving stops also switches the style; SetTrackStyle(vyxtrSolid) returns to the plain track and
  // keeps the stops.
  FTrackStyle = vyxtrGradient;
  update();
}

void TVYXSlider::UseGradientTrack(TColor AFrom, TColor AMid, TColor ATo) { UseGradientTrack({AFrom, AMid, ATo}); }

int TVYXSlider::ValueToX(int V) const {
  const int tr = ThumbRadius();
  // An empty range puts every value at the left end and avoids dividing by zero.
  if (FMax == FMin) return tr;
  // The track runs from tr to width - tr; with width 220, tr 8, Min 0 and Max 100, value 50 lands
  // at 8 + 204*0.5 = 110.
  return tr + RoundToInt(static_cast<double>(width() - 2 * tr) * (static_cast<double>(V) - FMin) /
                         (static_cast<double>(FMax) - FMin));
}

int TVYXSlider::XToValue(int X) const {
  const int tr = ThumbRadius();
  const int usable = width() - 2 * tr;
  // A widget no wider than the thumb gives Min.
  if (usable <= 0) return FMin;
  // This inverts ValueToX: X 110 gives 0 + 100*102/204 = 50. Clicks in the margins clamp to Min or
  // Max.
  const int v = FMin + RoundToInt((static_cast<double>(FMax) - FMin) * (X - tr) / usable);
  return std::clamp(v, FMin, FMax);
}

void TVYXSlider::mousePressEvent(QMouseEvent* e) {
  TVYXCustomControl::mousePressEvent(e);
  // A disabled slider ignores presses; an accepted press moves the thumb to the click before any
  // drag.
  if (e->button() != Qt::LeftButton || !isEnabled()) return;
  FDragging = true;
  ApplyFromMouse(e->position().toPoint().x());
}

void TVYXSlider::mouseMoveEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseMoveEvent(e);
  // The thumb follows the cursor for as long as FDragging is set, until the left-button release.
  if (FDragging) ApplyFromMouse(e->position().toPoint().x());
}

void TVYXSlider::mouseReleaseEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton) return;
  FDragging = false;
  update();
}

void TVYXSlider::DblClick() {
  // A double-click returns to the neutral value only when one is set and the slider is enabled.
  if (FHasNeutral && isEnabled()) SetPosition(FNeutral);
}

void TVYXSlider::keyPressEvent(QKeyEvent* e) {
  // PageUp and PageDown move a tenth of the range, at least 1; Min 0 and Max 100 give 10.
  const int page = std::max((FMax - FMin) / 10, 1);
  int v;
  switch (e->key()) {
    case Qt::Key_PageUp: v = FPosition + page; break;
    case Qt::Key_PageDown: v = FPosition - page; break;
    case Qt::Key_End: v = FMax; break;
    case Qt::Key_Home: v = FMin; break;
    case Qt::Key_Left:
    case Qt::Key_Down: v = FPosition - FStep; break;
    case Qt::Key_Right:
    case Qt::Key_Up: v = FPosition + FStep; break;
    default:
      // Any other key goes to the base class and is not accepted here.
      TVYXCustomControl::keyPressEvent(e);
      return;
  }
  // Handled keys are accepted even at a bound, where SetPosition changes nothing.
  e->accept();
  SetPosition(v);
}

// One Step per notch, away from the user up the range as the Up key.
void TVYXSlider::wheelEvent(QWheelEvent* e) {
  if (!VYXWheelIsForValue(*this, *e)) return;
  SetPosition(FPosition + FWheel.Notches(*e) * FStep);
}

void TVYXSlider::DrawGradientTrack(QPainter& p, int AX0, int AX1, int ATop, int ABot) const {
  // Nothing is drawn for an empty span or fewer than two stops.
  if (AX1 <= AX0 || FGradStops.size() < 2) return;
  // The track is drawn as one line per pixel column, so each column gets exactly the colour
  // VYXGradientColorAt computes for it.
  for (int x = AX0; x < AX1; ++x) {
    p.setPen(ToQColor(VYXGradientColorAt(FGradStops, AX0, AX1, x)));
    p.drawLine(x, ATop, x, ABot - 1);
  }
}

void TVYXSlider::paintEvent(QPaintEvent*) {
  const TVYXTheme& t = VYXTheme;
  QPainter p(this);
  p.fillRect(rect(), ToQColor(VYXParentColor(this)));
  const int tr = ThumbRadius();
  const int th = std::max(VYXScale(this, t.SliderTrackThickness), 1);
  const int cy = height() / 2, tx = ValueToX(FPosition);
  const bool enabled = isEnabled();
  const TColor track = enabled ? t.Border : t.ControlDisabled;
  const TColor fill = enabled ? t.Accent : t.Border;
  // The thumb brightens while hovered, dragged or focused, and dims when disabled.
  const TColor thumb = !enabled ? t.TextDisabled
                       : (Hovered() || FDragging || hasFocus()) ? t.TextPrimary
                                                                 : t.TextSecondary;
  // A disabled slider falls back to the solid track even when a gradient is set.
  const bool gradient = enabled && FTrackStyle == vyxtrGradient;
  if (gradient) {
    // The gradient band is at least 4 scaled pixels thick, even when the theme's track is thinner.
    const int gth = std::max(VYXScale(this, 4), th);
    DrawGradientTrack(p, tr, width() - tr, cy - gth / 2, cy - gth / 2 + gth);
  } else {
    const int top = cy - th / 2;
    p.fillRect(QRect(QPoint(tr, top), QPoint(width() - tr - 1, top + th - 1)), ToQColor(track));
    // With a neutral value the fill spans between it and the thumb on either side; without one it
    // starts at the left end. A neutral at x 110 and a thumb at 60 fill 60..109.
    const int from = FHasNeutral ? std::min(ValueToX(FNeutral), tx) : tr;
    const int to = FHasNeutral ? std::max(ValueToX(FNeutral), tx) : tx;
    // When the thumb sits on the neutral point, from equals to and nothing is filled.
    if (to > from) p.fillRect(QRect(QPoint(from, top), QPoint(to - 1, top + th - 1)), ToQColor(fill));
  }
  p.setRenderHint(QPainter::Antialiasing, true);
  const int s1 = VYXScale(this, 1);
  QPen pen(ToQColor(t.Background));
  pen.setWidth(s1);
  p.setPen(pen);
  p.setBrush(ToQColor(thumb));
  // Each radius is reduced by half the pen width so the stroke stays within the intended circle.
  Circle(p, tx, cy, tr - s1 / 2.0);
  p.setBrush(Qt::NoBrush);
  // Over a gradient the thumb gets a second, wider unfilled ring.
  if (gradient) Circle(p, tx, cy, tr + s1 - s1 / 2.0);
  if (hasFocus() && enabled) {
    pen.setColor(ToQColor(t.BorderFocus));
    p.setPen(pen);
    Circle(p, tx, cy, tr + VYXScale(this, 2) - s1 / 2.0);
  }
}

// ---- angle dial ----

TVYXAngleDial::TVYXAngleDial(QWidget* AParent) : TVYXCustomControl(AParent) { resize(46, 46); }

void TVYXAngleDial::SetAngle(int V) {
  // C++ % keeps the sign of V, hence the correction: -90 becomes 270, and 725 becomes 5.
  V %= 360;
  if (V < 0) V += 360;
  if (V == FAngle) return;
  FAngle = V;
  update();
  if (OnChange) OnChange(*this);
}

void TVYXAngleDial::ApplyFromMouse(int X, int Y) {
  const int cx = width() / 2, cy = height() / 2;
  // At the exact centre atan2 has no direction, so the point is ignored.
  if (X == cx && Y == cy) return;
  // Screen y grows downward, so a point below the centre gives 90 and a point above gives -90,
  // which SetAngle turns into 270.
  SetAngle(RoundToInt(std::atan2(double(Y - cy), double(X - cx)) * 180.0 / std::numbers::pi));
}

void TVYXAngleDial::mousePressEvent(QMouseEvent* e) {
  TVYXCustomControl::mousePressEvent(e);
  if (e->button() != Qt::LeftButton || !isEnabled()) return;
  FDragging = true;
  const QPoint pt = e->position().toPoint();
  ApplyFromMouse(pt.x(), pt.y());
}

void TVYXAngleDial::mouseMoveEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseMoveEvent(e);
  // A drag follows the cursor only while the left button is also held.
  if (FDragging && (e->buttons() & Qt::LeftButton)) {
    const QPoint pt = e->position().toPoint();
    ApplyFromMouse(pt.x(), pt.y());
  }
}

void TVYXAngleDial::mouseReleaseEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseReleaseEvent(e);
  // Unlike the slider, a release of any button ends the drag.
  FDragging = false;
}

void TVYXAngleDial::paintEvent(QPaintEvent*) {
  const TVYXTheme& t = VYXTheme;
  const int d = std::min(width(), height()), cx = width() / 2, cy = height() / 2;
  // The disc leaves a 3-pixel scaled margin inside the smaller side; hr is the handle's radius.
  const int r = d / 2 - VYXScale(this, 3), hr = VYXScale(this, 4);
  QPainter p(this);
  p.fillRect(rect(), ToQColor(VYXParentColor(this)));
  const bool enabled = isEnabled();
  const TColor disc = enabled ? t.SurfaceAlt : t.ControlDisabled;
  const TColor line = enabled ? t.TextSecondary : t.TextDisabled;
  const TColor handle = enabled ? t.Accent : t.Border;
  const TColor outline = enabled ? clWhite : t.Border;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(ToQColor(t.Border));
  p.setBrush(ToQColor(disc));
  Circle(p, cx, cy, r);
  const double a = FAngle * std::numbers::pi / 180.0;
  // The handle centre sits hr+1 inside the rim so the handle stays on the disc; screen-space cos
  // and sin match ApplyFromMouse's angles.
  const int hx = cx + RoundToInt((r - hr - 1) * std::cos(a));
  const int hy = cy + RoundToInt((r - hr - 1) * std::sin(a));
  p.setPen(ToQColor(line));
  p.drawLine(cx, cy, hx, hy);
  p.setPen(ToQColor(outline));
  p.setBrush(ToQColor(handle));
  Circle(p, hx, hy, hr);
}
