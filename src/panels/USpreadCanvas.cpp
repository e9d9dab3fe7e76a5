/*
 * Buffers the canvas picture in an RGB32 bitmap kept at the widget's size, copies it to the
 * screen, and passes mouse, wheel and drag events on to the assigned handler functions. Exceptions
 * from the paint, mouse, double-click, drag-over and drop handlers are caught and dropped: a
 * failed drag-over offers no drop, and a failed paint leaves the bitmap as the handler left it.
 * Drags reach OnDragOver only when they carry photo-strip thumbnail or guided-slot data.
 * FLastDragPt keeps the last drag point so that the leave call can report it.
 */
#include "panels/USpreadCanvas.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "canvas/UCanvasGestures.h"
#include "photos/UVYXPhotoThumbs.h"

namespace {

bool CanvasDragData(const QMimeData* AData) {
  return AData && (AData->hasFormat(QString::fromLatin1(ThumbDragMimeType)) ||
                   AData->hasFormat(GuidedSlotMimeType));
}

}  // namespace

TSpreadCanvas::TSpreadCanvas(QWidget* AParent) : QWidget(AParent) {
  // Every pixel is painted each time.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setAcceptDrops(true);
}

bool TSpreadCanvas::DragOver(const QMimeData* AData, QPoint APt, TCanvasDragState AState) {
  FLastDragPt = APt;
  if (!OnDragOver) return false;
  try {
    return OnDragOver(*this, AData, APt, AState);
  } catch (...) {
    return false;
  }
}

void TSpreadCanvas::dragEnterEvent(QDragEnterEvent* AEvent) {
  if (!CanvasDragData(AEvent->mimeData())) return AEvent->ignore();
  // The enter is taken whatever the point, so that the moves keep coming.
  DragOver(AEvent->mimeData(), AEvent->position().toPoint(), cdsEnter);
  AEvent->acceptProposedAction();
}

void TSpreadCanvas::dragMoveEvent(QDragMoveEvent* AEvent) {
  // A move is accepted only when the handler says a drop would be taken at this point; otherwise
  // the drag shows no drop here.
  if (CanvasDragData(AEvent->mimeData()) && DragOver(AEvent->mimeData(), AEvent->position().toPoint(), cdsMove))
    AEvent->acceptProposedAction();
  else
    AEvent->ignore();
}

void TSpreadCanvas::dragLeaveEvent(QDragLeaveEvent*) { DragOver(nullptr, FLastDragPt, cdsLeave); }

void TSpreadCanvas::dropEvent(QDropEvent* AEvent) {
  if (!CanvasDragData(AEvent->mimeData()) || !OnDragDrop) return AEvent->ignore();
  try {
    OnDragDrop(*this, *AEvent->mimeData(), AEvent->position().toPoint());
  } catch (...) {
    // A failing handler leaves the canvas as it was.
  }
  AEvent->acceptProposedAction();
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

void TSpreadCanvas::mouseDoubleClickEvent(QMouseEvent* AEvent) {
  if (AEvent->button() == Qt::LeftButton && OnDblClick) {
    try {
      OnDblClick(*this, AEvent->position().toPoint());
    } catch (...) {
      // A failing handler leaves the canvas as it was.
    }
  }
  Forward(OnMouseDown, AEvent);
}

void TSpreadCanvas::mouseMoveEvent(QMouseEvent* AEvent) { Forward(OnMouseMove, AEvent); }

void TSpreadCanvas::mouseReleaseEvent(QMouseEvent* AEvent) { Forward(OnMouseUp, AEvent); }

void TSpreadCanvas::wheelEvent(QWheelEvent* AEvent) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(*this, *AEvent, handled);
  AEvent->setAccepted(handled);
}

void TSpreadCanvas::paintEvent(QPaintEvent*) {
  if (width() < 1 || height() < 1) return;
  // The bitmap is reallocated only when the size changes and is not cleared, so OnPaint has to
  // cover every pixel. With the opaque-paint attribute nothing behind the widget shows through.
  if (FBitmap.size() != size()) FBitmap = QImage(size(), QImage::Format_RGB32);
  // A failed allocation gives a null image, and the paint is skipped.
  if (FBitmap.isNull()) return;
  try {
    // The painter is scoped to the try block, so it has finished with the bitmap before the bitmap
    // is drawn to the screen.
    QPainter offscreen(&FBitmap);
    if (OnPaint) OnPaint(*this, offscreen);
  } catch (...) {
    // A failed paint shows what the bitmap holds.
  }
  // The temporary painter on the widget ends at the semicolon, once the copy is done.
  QPainter(this).drawImage(0, 0, FBitmap);
}
