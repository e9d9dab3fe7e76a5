#pragma once
// Finds texts that do not fit where a window shows them: every visible label,
// button, check box, radio button, tab, header section and item-view column,
// and the captions the themed controls draw themselves. A text may be wider
// than its place only when it is shown elided ("…") with the whole text in the
// control's tooltip.

#include <QString>
#include <QStringList>

class QWidget;

// One line per offender: window, object name, text, needed and available
// pixels (heights for wrapped texts). Empty when everything fits.
QStringList TextFitOffenders(QWidget& AWindow, const QString& AWindowName);
