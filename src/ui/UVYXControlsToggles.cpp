/*
 * Paints and drives the check box, the toggle switch and the radio button. A click or a toggle key
 * flips the two-state controls through SetChecked, which repaints and fires OnChange before the
 * base Click runs, so OnChange always comes before the base click handling. A radio button builds
 * its group from the parent's current children each time it needs one. Checking a radio button
 * unchecks the rest of its group, and the arrow keys move focus and the check around the group,
 * wrapping at both ends. Each paint fills with the parent's colour, draws the indicator and puts
 * the caption 8 scaled pixels to the right of it.
 */
#include <QKeyEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "ui/UVYXControlsToggles.h"

namespace {

struct TIndicatorColors {
  TColor Fill, Border, Text, Mark;
};

// Shared by the check box and the radio button.
TIndicatorColors IndicatorColors(const TVYXCustomControl& c) {
  const TVYXTheme& t = VYXTheme;
  // When disabled, every part is grey, and hover and focus are ignored.
  if (!c.isEnabled()) return {t.ControlDisabled, t.Border, t.TextDisabled, t.TextDisabled};
  return {c.Hovered() ? t.SurfaceHover : t.Surface, c.hasFocus() ? t.BorderFocus : t.Border, t.TextPrimary,
          t.Accent};
}

// The caption in one line, left at the place CaptionPlaces gives.
void DrawCaption(QPainter& p, const TVYXCustomControl& c, TColor color) {
  const QVector<TVYXCaptionPlace> places = c.CaptionPlaces();
  if (places.isEmpty()) return;
  p.setPen(ToQColor(color));
  p.setBrush(Qt::NoBrush);
  VYXDrawCaption(p, places.constFirst(), false);
}

// The caption's place right of an indicator AIndicatorW wide.
QVector<TVYXCaptionPlace> CaptionRightOf(const TVYXCustomControl& c, int AIndicatorW) {
  // An empty caption gives no place, so DrawCaption draws nothing.
  if (c.Caption().isEmpty()) return {};
  // For example, an indicator 16 wide at scale 1 gives x = 24, and a control 170 wide leaves a
  // caption 146 wide; a control narrower than x gets width 0 rather than a negative width.
  const int x = AIndicatorW + VYXScale(&c, 8);
  return {{c.Caption(), QRect(x, 0, std::max(0, c.width() - x), c.height()), c.font()}};
}

QPen SolidPen(TColor color, int width) {
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  return pen;
}

}  // namespace

// ---- check box and toggle switch ----

TVYXTwoStateControl::TVYXTwoStateControl(QWidget* AParent) : TVYXCustomControl(AParent) {}

void TVYXTwoStateControl::SetChecked(bool V) {
  // Setting the current value again does nothing and fires no OnChange.
  if (V == FChecked) return;
  FChecked = V;
  update();
  if (OnChange) OnChange(*this);
}

void TVYXTwoStateControl::Click() {
  // A disabled control keeps its state but still passes the click to the base Click.
  if (isEnabled()) SetChecked(!FChecked);
  TVYXCustomControl::Click();
}

void TVYXTwoStateControl::keyPressEvent(QKeyEvent* e) {
  if (IsToggleKey(e->key())) {
    e->accept();
    SetChecked(!FChecked);
    return;
  }
  TVYXCustomControl::keyPressEvent(e);
}

// ---- check box ----

TVYXCheckBox::TVYXCheckBox(QWidget* AParent) : TVYXTwoStateControl(AParent) { resize(170, height()); }

void TVYXCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(VYXParentColor(this)));
  const TIndicatorColors c = IndicatorColors(*this);
  const int sz = VYXScale(this, VYXTheme.IndicatorSize);
  // The box is centred vertically: a height of 24 and a size of 16 give top 4.
  const int top = (height() - sz) / 2;
  const int rad = VYXScale(this, 3);
  VYXDrawSurface(p, QRect(0, top, sz, sz), c.Fill, c.Border, VYXParentColor(this), rad,
                 VYXScale(this, VYXTheme.BorderWidth));
  if (Checked()) {
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen = SolidPen(c.Mark, VYXScale(this, 2));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    const int left = 0, right = sz, bottom = top + sz;
    // The tick points are fractions of the box; with sz 16 and top 4 they are (3,12), (6,17) and
    // (14,8).
    const QPoint pts[3] = {{left + sz * 22 / 100, top + sz * 52 / 100},
                           {left + sz * 42 / 100, bottom - sz * 24 / 100},
                           {right - sz * 16 / 100, top + sz * 26 / 100}};
    p.drawPolyline(pts, 3);
    // Antialiasing is switched off again before the caption is drawn.
    p.setRenderHint(QPainter::Antialiasing, false);
  }
  DrawCaption(p, *this, c.Text);
}

// ---- toggle switch ----

TVYXToggleSwitch::TVYXToggleSwitch(QWidget* AParent) : TVYXTwoStateControl(AParent) {
  resize(170, 24);
  SetTabStop(true);
}

bool TVYXToggleSwitch::IsToggleKey(int AKey) const {
  return TVYXTwoStateControl::IsToggleKey(AKey) || VYXIsEnterKey(AKey);
}

void TVYXToggleSwitch::paintEvent(QPaintEvent*) {
  const TVYXTheme& t = VYXTheme;
  QPainter p(this);
  p.fillRect(rect(), ToQColor(VYXParentColor(this)));
  const int tw = VYXScale(this, t.SwitchWidth), th = VYXScale(this, t.SwitchHeight);
  // The knob diameter is the track height less the padding on both sides: th 20 and pad 2 give kd
  // 16.
  const int ty = (height() - th) / 2, pad = VYXScale(this, 2), kd = th - 2 * pad;
  TColor track, knob, text;
  if (!isEnabled()) {
    track = t.ControlDisabled;
    knob = text = t.TextDisabled;
  } else {
    track = Checked() ? t.SwitchOn : t.SwitchOff;
    if (Hovered()) track = VYXBlend(track, clWhite, 26);
    knob = t.SwitchKnob;
    text = t.TextPrimary;
  }
  const int penW = VYXScale(this, 1);
  // The focus colour is used only while enabled; otherwise the outline is a darkened track colour.
  const TColor outline = (hasFocus() && isEnabled()) ? t.BorderFocus : VYXBlend(track, clBlack, 64);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(SolidPen(outline, penW));
  p.setBrush(ToQColor(track));
  const double h = penW / 2.0;
  // Insetting by half the pen keeps the stroke inside the track, and a radius of half the height
  // makes round ends.
  p.drawRoundedRect(QRectF(h, ty + h, tw - penW, th - penW), th / 2.0 - h, th / 2.0 - h);
  // A checked switch puts the knob at the right end: tw 40, pad 2 and kd 16 give 22; unchecked it
  // sits at 2.
  const int kx = Checked() ? tw - pad - kd : pad;
  p.setPen(SolidPen(VYXBlend(knob, clWhite, 46), 1));
  p.setBrush(ToQColor(knob));
  p.drawEllipse(QRectF(kx + 0.5, ty + pad + 0.5, kd - 1, kd - 1));
  p.setRenderHint(QPainter::Antialiasing, false);
  DrawCaption(p, *this, text);
}

// ---- radio button ----

TVYXRadioButton::TVYXRadioButton(QWidget* AParent, int AGroupIndex)
    : TVYXCustomControl(AParent), FGroupIndex(AGroupIndex) {
  resize(170, height());
}

void TVYXRadioButton::SetChecked(bool V) {
  if (V == FChecked) return;
  FChecked = V;
  // Siblings are unchecked, and fire their OnChange, before this button repaints and fires its own
  // OnChange.
  if (V) UncheckSiblings();
  update();
  if (OnChange) OnChange(*this);
}

void TVYXRadioButton::UncheckSiblings() {
  if (!parentWidget()) return;
  for (QObject* child : parentWidget()->children()) {
    auto* rb = qobject_cast<TVYXRadioButton*>(child);
    // Only checked members of the same group change; FChecked is set directly so the sibling does
    // not run SetChecked and search the group again.
    if (!rb || rb == this || rb->FGroupIndex != FGroupIndex || !rb->FChecked) continue;
    rb->FChecked = false;
    rb->update();
    if (rb->OnChange) rb->OnChange(*rb);
  }
}

TVYXRadioButton* TVYXRadioButton::GroupSibling(int ADir) const {
  if (!parentWidget()) return nullptr;
  QList<TVYXRadioButton*> group;
  for (QObject* child : parentWidget()->children()) {
    auto* rb = qobject_cast<TVYXRadioButton*>(child);
    if (rb && rb->FGroupIndex == FGroupIndex) group.append(rb);
  }
  // const_cast is needed because the group list holds non-const pointers.
  const int own = group.indexOf(const_cast<TVYXRadioButton*>(this));
  if (own < 0) return nullptr;
  int idx = own + ADir;
  // Wrapping follows the parent's child order: in a group of 3, index 0 with -1 gives 2, and index
  // 2 with +1 gives 0.
  if (idx < 0) idx = int(group.size()) - 1;
  if (idx >= group.size()) idx = 0;
  return group[idx];
}

void TVYXRadioButton::Click() {
  // Clicking a checked radio button does not uncheck it.
  if (isEnabled() && !FChecked) SetChecked(true);
  TVYXCustomControl::Click();
}

void TVYXRadioButton::keyPressEvent(QKeyEvent* e) {
  int dir = 0;
  switch (e->key()) {
    case Qt::Key_Space:
      // Space only checks; it never unchecks.
      SetChecked(true);
      e->accept();
      return;
    case Qt::Key_Left:
    case Qt::Key_Up:
      dir = -1;
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      dir = 1;
      break;
    default:
      TVYXCustomControl::keyPressEvent(e);
      return;
  }
  e->accept();
  TVYXRadioButton* next = GroupSibling(dir);
  // A disabled neighbour stops the move instead of being skipped. Focus moves first, so OnChange
  // handlers see the new focused button.
  if (next && next->isEnabled()) {
    next->setFocus(Qt::TabFocusReason);
    next->SetChecked(true);
  }
}

void TVYXRadioButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(VYXParentColor(this)));
  const TIndicatorColors c = IndicatorColors(*this);
  const int d = VYXScale(this, VYXTheme.IndicatorSize);
  const int top = (height() - d) / 2;
  const int bw = VYXScale(this, VYXTheme.BorderWidth);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(SolidPen(c.Border, bw));
  p.setBrush(ToQColor(c.Fill));
  p.drawEllipse(QRectF(bw / 2.0, top + bw / 2.0, d - bw, d - bw));
  if (FChecked) {
    // The dot is 34% of the diameter: d 16 gives a dot of 5 at offset (16-5)/2 = 5.
    const int dot = d * 34 / 100;
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(c.Mark));
    p.drawEllipse(QRect((d - dot) / 2, top + (d - dot) / 2, dot, dot));
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  DrawCaption(p, *this, c.Text);
}

QVector<TVYXCaptionPlace> TVYXCheckBox::CaptionPlaces() const {
  return CaptionRightOf(*this, VYXScale(this, VYXTheme.IndicatorSize));
}

// The caption starts after the whole track width, not after an indicator square.
QVector<TVYXCaptionPlace> TVYXToggleSwitch::CaptionPlaces() const {
  return CaptionRightOf(*this, VYXScale(this, VYXTheme.SwitchWidth));
}

QVector<TVYXCaptionPlace> TVYXRadioButton::CaptionPlaces() const {
  return CaptionRightOf(*this, VYXScale(this, VYXTheme.IndicatorSize));
}
