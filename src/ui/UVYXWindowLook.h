#pragma once
// Small helpers the windows built in code share: the window's font and
// background, and transparent labels in a theme colour.

#include <QString>

#include "platform/Colors.h"

class QLabel;
class QWidget;

// "Segoe UI" at APointSize points and a filled background in ABackground.
void VYXApplyWindowLook(QWidget& AWindow, int APointSize, TColor ABackground);
// Fills the widget's background with AColor.
void VYXSetBackground(QWidget& AWidget, TColor AColor);
// A transparent label in AColor, sized to its text.
QLabel* VYXMakeLabel(QWidget* AParent, const QString& AText, TColor AColor);
