#pragma once
// Two plain widgets that windows place behind and among the themed controls:
// a filled rectangle (the coloured "island" behind a group of controls, which
// VYXParentColor treats as the colour behind the controls on it) and a paint
// box that hands its painting and mouse to callbacks.

#include <QWidget>
#include <functional>

#include "platform/Colors.h"

enum class TVYXBrushStyle : std::uint8_t { bsSolid = 0, bsClear = 1 };

// A rectangle filled with a brush colour and outlined with an optional pen.
// Disabled, it lets the mouse through to what lies under it.
class TVYXShape : public QWidget {
  Q_OBJECT
 public:
  explicit TVYXShape(QWidget* AParent = nullptr);

  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor V);
  TVYXBrushStyle BrushStyle() const { return FBrushStyle; }
  void SetBrushStyle(TVYXBrushStyle V);
  TColor PenColor() const { return FPenColor; }
  // clNone draws no outline.
  void SetPenColor(TColor V);
  int PenWidth() const { return FPenWidth; }
  void SetPenWidth(int V);

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* e) override;

 private:
  TColor FBrushColor = clWhite;
  TVYXBrushStyle FBrushStyle = TVYXBrushStyle::bsSolid;
  TColor FPenColor = clNone;
  int FPenWidth = 1;
};

// A widget that only paints through OnPaint and reports the mouse through its
// callbacks (the sender comes first in each).
class TVYXPaintBox : public QWidget {
  Q_OBJECT
 public:
  explicit TVYXPaintBox(QWidget* AParent = nullptr);

  std::function<void(TVYXPaintBox& Sender, QPainter& Canvas)> OnPaint;
  std::function<void(TVYXPaintBox& Sender, QMouseEvent& Event)> OnMouseDown;
  std::function<void(TVYXPaintBox& Sender, QMouseEvent& Event)> OnMouseMove;
  std::function<void(TVYXPaintBox& Sender, QMouseEvent& Event)> OnMouseUp;
  std::function<void(TVYXPaintBox& Sender)> OnMouseLeave;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
};
