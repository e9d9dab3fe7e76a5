/*
 * Shared helpers and base behaviour for the themed controls: a replaceable millisecond clock,
 * frame and caption painting, palettes for native inner widgets, wheel notch counting with its
 * focus rule, then hover, press and click tracking in TVYXCustomControl and the push button built
 * on it. A control's paint reads its state flags and theme colours, and VYXButtonColors turns the
 * button's state into face, border and text colours. VYXDrawCaption draws into the rectangle that
 * CaptionPlaces reports, so painting and text-fit checks share one layout. A click fires only when
 * a left press that began on the control is released inside it.
 */
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/Rounding.h"
#include "ui/UVYXControlsBase.h"

namespace {
// A function-local static, so the replacement clock exists before any caller asks for it; while it
// is empty the built-in timer answers.
std::function<quint64()>& TickSource() {
  static std::function<quint64()> source;
  return source;
}
}  // namespace

// A set source alone answers; otherwise a timer started on the first call counts, so the first
// reading is 0 and later ones are milliseconds since then.
quint64 VYXTickCount() {
  if (TickSource()) return TickSource()();
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return static_cast<quint64>(clock.elapsed());
}

void VYXSetTickCountSource(std::function<quint64()> ASource) { TickSource() = std::move(ASource); }

bool VYXIsEnterKey(int AKey) { return AKey == Qt::Key_Return || AKey == Qt::Key_Enter; }

void VYXPaintFrame(QPainter& ACanvas, const QWidget& AControl, TColor ABg, TColor ABorder) {
  // The corners take the parent's colour so the rounded edge blends into what lies behind the
  // control; radius and border width are theme values scaled for this control.
  VYXDrawSurface(ACanvas, AControl.rect(), ABg, ABorder, VYXParentColor(&AControl),
                 VYXScale(&AControl, VYXTheme.CornerRadius), VYXScale(&AControl, VYXTheme.BorderWidth));
}

void VYXSetInnerColors(QWidget& AInner, TColor ABg, TColor AText) {
  QPalette pal = AInner.palette();
  const QColor bg = ToQColor(ABg), fg = ToQColor(AText);
  // All three groups get the same colours, so the inner widget looks alike in an inactive window
  // or when disabled; the selection uses the theme accent with white text.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Base, bg);
    pal.setColor(group, QPalette::Window, bg);
    pal.setColor(group, QPalette::Text, fg);
    pal.setColor(group, QPalette::WindowText, fg);
    pal.setColor(group, QPalette::Highlight, ToQColor(VYXTheme.Accent));
    pal.setColor(group, QPalette::HighlightedText, ToQColor(clWhite));
  }
  AInner.setPalette(pal);
}

void VYXDrawCaption(QPainter& ACanvas, const TVYXCaptionPlace& APlace, bool ACentred) {
  if (APlace.Text.isEmpty()) return;
  const QFontMetrics fm(APlace.Font);
  // Elided first so that centring uses the width actually drawn. Example: rect left 10, width 80,
  // drawn text 50 wide gives x = 10 + (80 - 50) / 2 = 25.
  const QString shown = fm.elidedText(APlace.Text, Qt::ElideRight, APlace.Rect.width());
  const int w = fm.horizontalAdvance(shown);
  const int x = ACentred ? APlace.Rect.left() + (APlace.Rect.width() - w) / 2 : APlace.Rect.left();
  // drawText at a point takes the baseline, so the top of a vertically centred line box is moved
  // down by the ascent.
  const int y = APlace.Rect.top() + (APlace.Rect.height() - fm.height()) / 2;
  ACanvas.setFont(APlace.Font);
  ACanvas.drawText(x, y + fm.ascent(), shown);
}

int TVYXWheelSteps::Notches(const QWheelEvent& AEvent) {
  const QPoint d = AEvent.angleDelta();
  // The vertical delta wins; a purely horizontal wheel counts instead. The remainder stays in
  // FAccum: deltas 40, 40, 50 return 0, 0, then 1 with 10 left; integer division truncates, so
  // -130 gives -1 and leaves -10.
  FAccum += d.y() != 0 ? d.y() : d.x();
  const int n = FAccum / 120;
  FAccum -= n * 120;
  return n;
}

bool VYXWheelIsForValue(const QWidget& AFocusHolder, QWheelEvent& AEvent) {
  const bool own = AFocusHolder.isEnabled() && AFocusHolder.hasFocus();
  // Accepted only when the control owns the wheel; an ignored event is passed on by Qt to the
  // parent widgets.
  AEvent.setAccepted(own);
  return own;
}

namespace {

// Keeps the wheel from a native value control that has not the focus.
class TWheelFocusGuard : public QObject {
 public:
  explicit TWheelFocusGuard(QWidget& AControl) : QObject(&AControl), FControl(AControl) {
    AControl.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    // Only wheel events on the guarded control are judged; everything else passes untouched.
    if (AWatched != &FControl || AEvent->type() != QEvent::Wheel) return false;
    // Filtered away but ignored: the event still goes on to the parents.
    return !VYXWheelIsForValue(FControl, *static_cast<QWheelEvent*>(AEvent));
  }

 private:
  QWidget& FControl;
};

}  // namespace

void VYXWheelOnlyWithFocus(QWidget& ANative) {
  // StrongFocus lacks the wheel-focus bit, so turning the wheel over the native control no longer
  // focuses it.
  ANative.setFocusPolicy(Qt::StrongFocus);
  // The guard is parented to the control, so Qt frees it with the control; the pointer is not
  // kept.
  new TWheelFocusGuard(ANative);
}

TVYXCustomControl::TVYXCustomControl(QWidget* AParent) : QWidget(AParent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  resize(120, VYXTheme.ControlHeight);
}

void TVYXCustomControl::SetCaption(const QString& V) {
  if (V == FCaption) return;
  FCaption = V;
  update();
}

void TVYXCustomControl::SetTabStop(bool V) { setFocusPolicy(V ? Qt::StrongFocus : Qt::ClickFocus); }

void TVYXCustomControl::Click() {
  if (OnClick) OnClick(*this);
}

void TVYXCustomControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The press takes the focus only when the policy includes click focus, so a control without
  // click focus stays unfocused.
  if ((focusPolicy() & Qt::ClickFocus) && !hasFocus()) setFocus(Qt::MouseFocusReason);
  FMousePressed = true;
  // FClickArmed records that the press began here; a release that arrives without it is not a
  // click.
  FClickArmed = true;
  update();
}

void TVYXCustomControl::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // The flag is read and cleared before Click runs; the release must also land inside the rect, so
  // dragging off and releasing outside cancels the click.
  const bool armed = FClickArmed;
  FClickArmed = false;
  FMousePressed = false;
  update();
  if (armed && rect().contains(e->position().toPoint())) Click();
}

void TVYXCustomControl::mouseMoveEvent(QMouseEvent* e) {
  // While a button is held Qt keeps sending moves here; leaving the control
  // then ends the hover and the pressed look as a real leave does.
  const bool inside = rect().contains(e->position().toPoint());
  // Leaving clears only hover and the pressed look; FClickArmed stays set, so moving back inside
  // and releasing still clicks.
  if (!inside && (FHovered || FMousePressed)) MouseLeft();
  else if (inside && !FHovered) {
    FHovered = true;
    update();
  }
}

void TVYXCustomControl::mouseDoubleClickEvent(QMouseEvent* e) {
  // A double-click arrives in place of the second press, so it is handled as a press first,
  // keeping the click on release working.
  mousePressEvent(e);
  if (e->button() == Qt::LeftButton) DblClick();
}

void TVYXCustomControl::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  FHovered = true;
  update();
}

void TVYXCustomControl::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  MouseLeft();
}

void TVYXCustomControl::MouseLeft() {
  FHovered = false;
  FMousePressed = false;
  update();
}

void TVYXCustomControl::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) update();
}

void TVYXCustomControl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TVYXCustomControl::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

TColor VYXButtonBlend(TColor AColor, TColor AWith, int APercent) {
  // Each channel moves by MulDiv of the distance: red 200 towards black by 24% gives 200 +
  // MulDiv(-200, 24, 100) = 152.
  auto mix = [APercent](int a, int b) { return a + MulDiv(b - a, APercent, 100); };
  return RGBToColor(mix(ColorRed(AColor), ColorRed(AWith)), mix(ColorGreen(AColor), ColorGreen(AWith)),
                    mix(ColorBlue(AColor), ColorBlue(AWith)));
}

TVYXButtonColors VYXButtonColors(const TVYXButtonLook& L) {
  const TVYXTheme& t = VYXTheme;
  // Disabled overrides every other state, custom colours included.
  if (!L.Enabled) return {t.ControlDisabled, t.Border, t.TextDisabled};
  // Later steps overwrite earlier ones: pressed beats hovered, then the focus border, then accent,
  // then the custom background, then the custom text colour.
  TVYXButtonColors c{t.Surface, t.Border, t.TextPrimary};
  if (L.Pressed) c = {t.SurfacePressed, t.BorderFocus, t.TextPrimary};
  else if (L.Hovered) c.Face = t.SurfaceHover;
  if (L.Focused) c.Border = t.BorderFocus;
  if (L.Accent) {
    c.Face = (L.Pressed || L.Hovered) ? t.AccentWarmHi : t.AccentWarm;
    c.Border = L.Focused ? t.BorderFocus : t.AccentWarmBorder;
    c.Text = t.AccentWarmText;
  }
  // A custom face darkens with state, 12% towards black on hover and 24% when pressed; its border
  // is 30% darker unless focused.
  if (L.CustomBg != clDefault) {
    c.Face = L.Pressed ? VYXButtonBlend(L.CustomBg, clBlack, 24)
             : L.Hovered ? VYXButtonBlend(L.CustomBg, clBlack, 12)
                         : L.CustomBg;
    c.Border = L.Focused ? t.BorderFocus : VYXButtonBlend(L.CustomBg, clBlack, 30);
  }
  if (L.CustomTextColor != clDefault) c.Text = L.CustomTextColor;
  return c;
}

TVYXButton::TVYXButton(QWidget* AParent) : TVYXCustomControl(AParent) { resize(96, height()); }

void TVYXButton::SetAccent(bool V) {
  if (V == FAccent) return;
  FAccent = V;
  update();
}

void TVYXButton::SetCustomBg(TColor V) {
  if (V == FCustomBg) return;
  FCustomBg = V;
  update();
}

void TVYXButton::SetCustomTextColor(TColor V) {
  if (V == FCustomTextColor) return;
  FCustomTextColor = V;
  update();
}

void TVYXButton::PerformClick() {
  // A disabled button ignores programmatic clicks, so Enter or Escape routed through PerformClick
  // does nothing.
  if (isEnabled()) Click();
}

void TVYXButton::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space || VYXIsEnterKey(e->key())) {
    e->accept();
    Click();
    return;
  }
  TVYXCustomControl::keyPressEvent(e);
}

void TVYXButton::paintEvent(QPaintEvent*) {
  TVYXButtonLook look;
  look.Enabled = isEnabled();
  look.Pressed = MousePressed();
  look.Hovered = Hovered();
  look.Focused = hasFocus();
  look.Accent = FAccent;
  look.CustomBg = FCustomBg;
  look.CustomTextColor = FCustomTextColor;
  const TVYXButtonColors c = VYXButtonColors(look);
  QPainter p(this);
  VYXPaintFrame(p, *this, c.Face, c.Border);
  p.setPen(ToQColor(c.Text));
  // Drawn from CaptionPlaces so a text-fit check sees exactly the painted rectangle.
  VYXDrawCaption(p, CaptionPlaces().constFirst(), true);
}

QVector<TVYXCaptionPlace> TVYXButton::CaptionPlaces() const {
  // The inset is the border width plus 2, scaled, on each side, so the text keeps clear of the
  // frame.
  const int inset = VYXScale(this, VYXTheme.BorderWidth + 2);
  return {{Caption(), rect().adjusted(inset, 0, -inset, 0), font()}};
}
