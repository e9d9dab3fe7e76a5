#pragma once
// Small helpers the windows built in code share: the window's font and
// background, and transparent labels in a given colour.

#include <QPoint>
#include <QRect>
#include <QString>

#include "platform/Colors.h"

class QLabel;
class QWidget;

// "Segoe UI" at APointSize points and a filled background in ABackground.
void VYXApplyWindowLook(QWidget& AWindow, int APointSize, TColor ABackground);
// Fills the widget's background with AColor.
void VYXSetBackground(QWidget& AWidget, TColor AColor);
// How a label with fixed bounds shows its text.
struct TVYXLabelLook {
  bool Bold = false;
  bool WordWrap = false;
  Qt::Alignment Align = Qt::AlignLeft | Qt::AlignVCenter;
};

// The labels of the windows built in code: transparent, plain text (a file
// name or message is never read as markup), text colour AColor.
// This one is sized to its text, with its top left corner at ATopLeft.
QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor, const QPoint& ATopLeft = QPoint());
// This one keeps ABounds (no automatic size).
QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor, const QRect& ABounds,
                     const TVYXLabelLook& ALook = {});
