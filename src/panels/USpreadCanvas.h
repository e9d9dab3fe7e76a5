#pragma once
// The spread canvas of the main window: paints the picture off screen (the
// painting reads what it has drawn back when it blends) and shows it, and
// hands its mouse events on (moves also without a button held; a double click
// arrives as a press).

#include <QImage>
#include <QWidget>
#include <functional>

class QMouseEvent;
class QPainter;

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

  // The picture of the last paint.
  const QImage& Bitmap() const { return FBitmap; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;

 private:
  void Forward(const TMouseEvent& AHandler, QMouseEvent* AEvent);

  QImage FBitmap;
};
