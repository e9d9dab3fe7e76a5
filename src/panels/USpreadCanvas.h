#pragma once
// The spread canvas of the main window: paints the picture off screen (the
// painting reads what it has drawn back when it blends) and shows it, and
// hands its mouse events on (moves also without a button held; a left double
// click arrives as OnDblClick, then as a press), and the drags of photos from the photo strip and of
// frames from the canvas itself.

#include <QImage>
#include <QWidget>
#include <functional>

class QMimeData;
class QMouseEvent;
class QWheelEvent;
class QPainter;

// The phase of a drag over the canvas.
enum TCanvasDragState : std::uint8_t { cdsEnter = 0, cdsLeave = 1, cdsMove = 2 };

class TSpreadCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit TSpreadCanvas(QWidget* AParent = nullptr);

  // Paints the whole picture at the canvas's size on the off-screen bitmap.
  std::function<void(TSpreadCanvas& Sender, QPainter& Canvas)> OnPaint;

  // Button: the button that changed; Buttons: those held; Mods: the keys held.
  using TMouseEvent = std::function<void(TSpreadCanvas& Sender, Qt::MouseButton Button, Qt::MouseButtons Buttons,
                                         Qt::KeyboardModifiers Mods, QPoint Pt)>;
  TMouseEvent OnMouseDown, OnMouseMove, OnMouseUp;
  // The second press of a left double click, at the canvas point.
  std::function<void(TSpreadCanvas& Sender, QPoint Pt)> OnDblClick;
  // The wheel over the canvas; an event left unhandled goes on to the parent.
  std::function<void(TSpreadCanvas& Sender, const QWheelEvent& Event, bool& Handled)> OnMouseWheel;

  // A drag over the canvas (Data null when it leaves; Pt then the last point):
  // whether a drop would be taken at the point. Drags of other kinds of data
  // are not offered.
  std::function<bool(TSpreadCanvas& Sender, const QMimeData* Data, QPoint Pt, TCanvasDragState State)> OnDragOver;
  std::function<void(TSpreadCanvas& Sender, const QMimeData& Data, QPoint Pt)> OnDragDrop;

  // The picture of the last paint.
  const QImage& Bitmap() const { return FBitmap; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dragMoveEvent(QDragMoveEvent* AEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

 private:
  void Forward(const TMouseEvent& AHandler, QMouseEvent* AEvent);

  bool DragOver(const QMimeData* AData, QPoint APt, TCanvasDragState AState);

  QImage FBitmap;
  QPoint FLastDragPt;
};
