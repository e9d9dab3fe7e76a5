#include "panels/USpreadCanvas.h"

#include <QMouseEvent>
#include <QPainter>

TSpreadCanvas::TSpreadCanvas(QWidget* AParent) : QWidget(AParent) {
  // Every pixel is painted each time.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void TSpreadCanvas::Forward(const TMouseEvent& AHandler, QMouseEvent* AEvent) {
  if (!AHandler) return;
  try {
    AHandler(*this, AEvent->button(), AEvent->buttons(), AEvent->modifiers(), AEvent->position().toPoint());
  } catch (...) {
    // A failing handler leaves the canvas as it was.
  }
}

void TSpreadCanvas::mousePressEvent(QMouseEvent* AEvent) { Forward(OnMouseDown, AEvent); }

void TSpreadCanvas::mouseDoubleClickEvent(QMouseEvent* AEvent) { Forward(OnMouseDown, AEvent); }

void TSpreadCanvas::mouseMoveEvent(QMouseEvent* AEvent) { Forward(OnMouseMove, AEvent); }

void TSpreadCanvas::mouseReleaseEvent(QMouseEvent* AEvent) { Forward(OnMouseUp, AEvent); }

void TSpreadCanvas::paintEvent(QPaintEvent*) {
  if (width() < 1 || height() < 1) return;
  if (FBitmap.size() != size()) FBitmap = QImage(size(), QImage::Format_RGB32);
  if (FBitmap.isNull()) return;
  try {
    QPainter offscreen(&FBitmap);
    if (OnPaint) OnPaint(*this, offscreen);
  } catch (...) {
    // A failed paint shows what the bitmap holds.
  }
  QPainter(this).drawImage(0, 0, FBitmap);
}
