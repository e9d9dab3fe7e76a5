/*
 * Implements the number fields. A shared frame hosts a frameless QLineEdit and a painted arrow
 * column, and integer and decimal subclasses own the value. The frame watches the inner edit
 * through an event filter: focus changes set the border colour, leaving commits the text, Enter
 * commits, and Up or Down steps. Arrows, keys and wheel call the virtual StepFromText, and commits
 * call CommitText. Each subclass reads the text, clamps it and goes through SetValue, which
 * rewrites the text and fires OnChange only when the value changes. VYXReadDecimal parses text
 * that uses a chosen decimal mark.
 */
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/LocaleFormat.h"
#include "platform/PascalText.h"
#include "ui/UVYXControlsSpin.h"

bool VYXReadDecimal(const QString& AText, QChar ASep, double& AValue) {
  QString s = AText;
  if (ASep != QLatin1Char('.')) {
    // With a separator other than a dot, a dot in the text is refused, and the separator is then
    // swapped for a dot so one pattern serves every mark.
    if (s.contains(QLatin1Char('.'))) return false;
    s.replace(ASep, QLatin1Char('.'));
  }
  // Digits must appear on at least one side of the point: 12, 12., .5 and 1e3 match, while a lone
  // point or sign does not.
  static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!re.match(s).hasMatch()) return false;
  bool ok = false;
  const double v = s.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  // AValue is written only on success.
  AValue = v;
  return true;
}

// ---- the frame ----

TVYXSpinFrame::TVYXSpinFrame(QWidget* AParent) : QWidget(AParent), FEdit(new QLineEdit(this)) {
  resize(90, VYXTheme.ControlHeight);
  // Mouse tracking lets the arrows light up on hover with no button held.
  setMouseTracking(true);
  FEdit->setFrame(false);
  FEdit->setAutoFillBackground(true);
  FEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The filter lets the frame see the edit's focus and key events before the edit handles them.
  FEdit->installEventFilter(this);
  setFocusProxy(FEdit);
  ApplyInnerStyle();
  LayoutInner();
}

void TVYXSpinFrame::ApplyInnerStyle() {
  FEdit->setFont(font());
  if (isEnabled()) VYXSetInnerColors(*FEdit, VYXTheme.Surface, VYXTheme.TextPrimary);
  else VYXSetInnerColors(*FEdit, VYXTheme.ControlDisabled, VYXTheme.TextDisabled);
}

void TVYXSpinFrame::LayoutInner() {
  const int pad = VYXScale(this, VYXTheme.BorderWidth + 4);
  // The edit sits inside the border padding and stops short of the arrow column.
  FEdit->setGeometry(pad, pad, width() - 2 * pad - ArrowW(), height() - 2 * pad);
}

bool TVYXSpinFrame::eventFilter(QObject* o, QEvent* e) {
  if (o == FEdit) {
    switch (e->type()) {
      case QEvent::FocusIn:
        FFocused = true;
        update();
        break;
      case QEvent::FocusOut:
        FFocused = false;
        // Leaving the field commits whatever was typed.
        CommitText();
        update();
        break;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Enter, Up and Down are consumed here and never reach the edit; any other key breaks out
        // and gets normal handling.
        if (VYXIsEnterKey(key)) CommitText();
        else if (key == Qt::Key_Up) StepFromText(1);
        else if (key == Qt::Key_Down) StepFromText(-1);
        else break;
        return true;
      }
      default:
        break;
    }
  }
  return QWidget::eventFilter(o, e);
}

void TVYXSpinFrame::resizeEvent(QResizeEvent*) { LayoutInner(); }

void TVYXSpinFrame::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) {
    ApplyInnerStyle();
    update();
  }
}

void TVYXSpinFrame::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // Only left clicks in the arrow column count; the upper half steps up.
  if (e->button() != Qt::LeftButton || p.x() < width() - ArrowW()) return;
  // Focus moves to the edit first unless its policy forbids it, so the focus-out later commits the
  // stepped text.
  if (FEdit->focusPolicy() != Qt::NoFocus) FEdit->setFocus(Qt::MouseFocusReason);
  StepFromText(p.y() < height() / 2 ? 1 : -1);
}

void TVYXSpinFrame::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  const bool inArrows = p.x() >= width() - ArrowW();
  const bool up = inArrows && p.y() < height() / 2, down = inArrows && p.y() >= height() / 2;
  if (up != FUpHot || down != FDownHot) {
    FUpHot = up;
    FDownHot = down;
    update();
  }
}

void TVYXSpinFrame::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (FUpHot || FDownHot) {
    FUpHot = FDownHot = false;
    update();
  }
}

void TVYXSpinFrame::wheelEvent(QWheelEvent* e) {
  // The focus test uses the inner edit, which holds the focus rather than the frame.
  if (!VYXWheelIsForValue(*FEdit, *e)) return;
  const int notches = FWheel.Notches(*e);
  // Each notch is a separate step, so once the value reaches a bound further notches change
  // nothing.
  for (int i = 0; i < std::abs(notches); ++i) StepFromText(notches > 0 ? 1 : -1);
}

void TVYXSpinFrame::paintEvent(QPaintEvent*) {
  const TVYXTheme& t = VYXTheme;
  QPainter p(this);
  VYXPaintFrame(p, *this, t.Surface, FFocused ? t.BorderFocus : t.Border);
  const QRect r = rect();
  // arL is the column arrows start at, matching the width() - ArrowW() hit test in the mouse
  // handlers.
  const int arL = r.right() + 1 - ArrowW(), arT = r.top() + 1, arR = r.right(), arB = r.bottom();
  p.setPen(ToQColor(t.Border));
  p.drawLine(arL, arT + 1, arL, arB - 1);
  const int cx = (arL + arR) / 2, midY = (arT + arB) / 2, tw = VYXScale(this, 3);
  auto arrow = [&](bool hot, const QPolygon& poly) {
    const TColor c = !isEnabled() ? t.TextDisabled : hot ? t.TextPrimary : t.TextSecondary;
    p.setPen(ToQColor(c));
    p.setBrush(ToQColor(c));
    p.drawPolygon(poly);
  };
  // The two triangles sit 2 pixels either side of the middle, each pointing away from it.
  arrow(FUpHot, QPolygon({QPoint(cx - tw, midY - 2), QPoint(cx + tw, midY - 2), QPoint(cx, midY - 2 - tw)}));
  arrow(FDownHot, QPolygon({QPoint(cx - tw, midY + 2), QPoint(cx + tw, midY + 2), QPoint(cx, midY + 2 + tw)}));
}

// ---- whole numbers ----

TVYXSpinEdit::TVYXSpinEdit(QWidget* AParent) : TVYXSpinFrame(AParent) { FEdit->setText(QString::number(FValue)); }

void TVYXSpinEdit::SetMin(int V) {
  FMin = V;
  if (FMax < V) FMax = V;
  SetValue(FValue);
}

void TVYXSpinEdit::SetMax(int V) {
  FMax = V;
  if (V < FMin) FMin = V;
  SetValue(FValue);
}

void TVYXSpinEdit::SetValue(int V) {
  V = std::min(std::max(V, FMin), FMax);
  const QString text = QString::number(V);
  if (V != FValue) {
    FValue = V;
    FEdit->setText(text);
    update();
    Changed();
  } else if (FEdit->text() != text) {
    FEdit->setText(text);
  }
}

bool TVYXSpinEdit::ReadText(int& AValue) const {
  bool ok = false;
  // toInt refuses fractions and numbers that overflow int, so those count as unreadable.
  AValue = Trim(FEdit->text()).toInt(&ok, 10);
  return ok;
}

void TVYXSpinEdit::CommitText() {
  int v = 0;
  // Unreadable text re-sets the current value, which only rewrites the text.
  SetValue(ReadText(v) ? v : FValue);
}

void TVYXSpinEdit::StepFromText(int ADir) {
  int typed = 0;
  // qint64 keeps from + increment from overflowing before the clamp. Typed 250 with Max 100 steps
  // from 100, so Up stays at 100 and Down gives 99.
  const qint64 from = ReadText(typed) ? std::clamp(typed, FMin, FMax) : FValue;
  SetValue(int(std::clamp<qint64>(from + qint64(ADir) * FIncrement, FMin, FMax)));
}

// ---- decimal numbers ----

TVYXFloatSpinEdit::TVYXFloatSpinEdit(QWidget* AParent) : TVYXSpinFrame(AParent) { FEdit->setText(Fmt(FValue)); }

QString TVYXFloatSpinEdit::Fmt(double V) const { return VYXFormatFixed(V, FDecimals, DecimalSeparator()); }

void TVYXFloatSpinEdit::SetMin(double V) {
  FMin = V;
  if (FMax < V) FMax = V;
  SetValue(FValue);
}

void TVYXFloatSpinEdit::SetMax(double V) {
  FMax = V;
  if (V < FMin) FMin = V;
  SetValue(FValue);
}

void TVYXFloatSpinEdit::SetValue(double V) {
  if (V < FMin) V = FMin;
  if (V > FMax) V = FMax;
  // Values within a relative 1e-12 (absolute near zero) count as equal, so re-reading formatted
  // text does not fire OnChange.
  const double tol = std::max(std::min(std::fabs(V), std::fabs(FValue)) * 1e-12, 1e-12);
  if (std::fabs(V - FValue) > tol) {
    FValue = V;
    FEdit->setText(Fmt(V));
    update();
    Changed();
  } else if (FEdit->text() != Fmt(FValue)) {
    FEdit->setText(Fmt(FValue));
  }
}

void TVYXFloatSpinEdit::SetDecimals(int V) {
  V = std::max(V, 0);
  if (V == FDecimals) return;
  FDecimals = V;
  // Changing the decimals reformats the text without touching the value or firing OnChange.
  FEdit->setText(Fmt(FValue));
  update();
}

bool TVYXFloatSpinEdit::ReadText(double& AValue) const {
  const QChar sep = DecimalSeparator();
  QString s = Trim(FEdit->text());
  // Both marks become the user's separator, so comma and full stop read the same; text with both,
  // such as 1,234.5, ends up with two marks and fails.
  s.replace(QLatin1Char(','), sep);
  s.replace(QLatin1Char('.'), sep);
  return VYXReadDecimal(s, sep, AValue);
}

void TVYXFloatSpinEdit::CommitText() {
  double v = 0;
  // Readable text goes through SetValue, which clamps and reformats it; unreadable text is
  // replaced by the formatted value.
  if (ReadText(v)) SetValue(v);
  else FEdit->setText(Fmt(FValue));
}

void TVYXFloatSpinEdit::StepFromText(int ADir) {
  // Text that still shows the value steps from the value itself, which may
  // hold more decimals than are shown.
  double typed = 0;
  const bool edited = FEdit->text() != Fmt(FValue);
  const double from = edited && ReadText(typed) ? std::clamp(typed, FMin, FMax) : FValue;
  // The result is not rounded to the step or the shown decimals; SetValue only clamps it.
  SetValue(from + ADir * FIncrement);
}
