#pragma once
// The fonts that owner-drawn controls give their texts.

#include <QFont>

class QWidget;

// "Segoe UI" at a 96-DPI pixel size scaled for the control (at least 1 pixel).
QFont VYXPixelFont(const QWidget* AControl, int APx96, bool ABold = false, bool AItalic = false);
