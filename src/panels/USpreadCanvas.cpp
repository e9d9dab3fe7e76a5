#include "panels/USpreadCanvas.h"

#include <QPainter>

TSpreadCanvas::TSpreadCanvas(QWidget* AParent) : QWidget(AParent) {
  // Every pixel is painted each time.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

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
