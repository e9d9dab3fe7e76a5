#pragma once
// The one shared hint bubble and the application logo.

#include <QImage>
#include <QWidget>

#include "platform/Colors.h"

// A tool-tip window that paints a themed bubble around its text.
class TVYXHintWindow : public QWidget {
  Q_OBJECT
 public:
  TVYXHintWindow();
  // The bubble's size for AText at (0, 0): the text's extent (explicit line
  // breaks only, no wrapping) plus the insets.
  QRect CalcHintRect(int AMaxWidth, const QString& AText) const;
  // Shows AText in the bubble at the screen rectangle AR.
  void ActivateHint(const QRect& AR, const QString& AText);
  QString Text() const { return FText; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString FText;
};

// Keeps a hint of rectangle AHint (already at its wanted screen position) on
// the desktop ADesktop: 4 px off the right and left edges, and flipped above
// the point (by its height plus AFlipGap) when it would pass the bottom edge.
QRect VYXPlaceHint(QRect AHint, const QRect& ADesktop, int AFlipGap);

// Shows the shared hint with AText, its top-left corner at the screen point (kept
// on the desktop). A blank text does nothing.
void VYXShowHint(const QPoint& AScreenPos, const QString& AText);
// Hides the shared hint when it exists.
void VYXHideHint();
// The shared hint window, or null before the first non-blank VYXShowHint.
TVYXHintWindow* VYXHintWindow();

// The application icon's largest image on a square of ASidePx x ASidePx
// filled with ABackground (transparent pixels show the background). A null
// image when ASidePx < 1 or no icon is available.
QImage VYXAppLogoBitmap(int ASidePx, TColor ABackground);

// The application icon (all its sizes), from the program's resources.
QIcon VYXAppIcon();
