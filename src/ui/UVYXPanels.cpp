/*
 * Painting and mouse handling for the filled rectangle and the callback-driven paint box; the
 * rectangle's setters repaint only when a value actually changes.
 */
#include "ui/UVYXPanels.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TVYXShape::TVYXShape(QWidget* AParent) : QWidget(AParent) {}

void TVYXShape::SetBrushColor(TColor V) {
  if (V == FBrushColor) return;
  FBrushColor = V;
  update();
}

void TVYXShape::SetBrushStyle(TVYXBrushStyle V) {
  if (V == FBrushStyle) return;
  FBrushStyle = V;
  update();
}

void TVYXShape::SetPenColor(TColor V) {
  if (V == FPenColor) return;
  FPenColor = V;
  update();
}

void TVYXShape::SetPenWidth(int V) {
  // Negative widths are stored as 0.
  V = std::max(V, 0);
  if (V == FPenWidth) return;
  FPenWidth = V;
  update();
}

void TVYXShape::changeEvent(QEvent* e) {
  // Keeps mouse transparency in step with the enabled state each time it changes.
  if (e->type() == QEvent::EnabledChange)
    setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
  QWidget::changeEvent(e);
}

void TVYXShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  // The pen band is capped at half the shorter side, so the bands never overlap; for example, a
  // 10×6 rectangle with width 5 draws 3-pixel bands. clNone gives 0, which means no outline.
  const int w = (FPenColor != clNone) ? std::min(FPenWidth, std::min(r.width(), r.height()) / 2) : 0;
  // The brush fills only the part inside the bands.
  if (FBrushStyle == TVYXBrushStyle::bsSolid) p.fillRect(r.adjusted(w, w, -w, -w), ToQColor(FBrushColor));
  if (w > 0) {
    const QColor pen = ToQColor(FPenColor);
    p.fillRect(QRect(r.left(), r.top(), r.width(), w), pen);
    p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), pen);
    // The side bands span only between the top and bottom bands, so corner pixels are painted
    // once.
    p.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), pen);
    p.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), pen);
  }
}

TVYXPaintBox::TVYXPaintBox(QWidget* AParent) : QWidget(AParent) {}

void TVYXPaintBox::paintEvent(QPaintEvent*) {
  // Without OnPaint, no painter is opened and nothing is drawn.
  if (!OnPaint) return;
  QPainter p(this);
  OnPaint(*this, p);
}

void TVYXPaintBox::mousePressEvent(QMouseEvent* e) {
  if (OnMouseDown) OnMouseDown(*this, *e);
}

void TVYXPaintBox::mouseMoveEvent(QMouseEvent* e) {
  if (OnMouseMove) OnMouseMove(*this, *e);
}

void TVYXPaintBox::mouseReleaseEvent(QMouseEvent* e) {
  if (OnMouseUp) OnMouseUp(*this, *e);
}

void TVYXPaintBox::leaveEvent(QEvent* e) {
  if (OnMouseLeave) OnMouseLeave(*this);
  QWidget::leaveEvent(e);
}
