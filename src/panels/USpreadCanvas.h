#pragma once
// The spread canvas of the main window: paints the picture off screen (the
// painting reads what it has drawn back when it blends) and shows it.

#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

class TSpreadCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit TSpreadCanvas(QWidget* AParent = nullptr);

  // Paints the whole picture at the canvas's size on the off-screen bitmap.
  std::function<void(TSpreadCanvas& Sender, QPainter& Canvas)> OnPaint;

  // The picture of the last paint.
  const QImage& Bitmap() const { return FBitmap; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage FBitmap;
};
