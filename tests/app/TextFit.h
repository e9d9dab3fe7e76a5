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

class QScrollArea;

// Scrolls every scroll area on show in AWindow to its end on both axes and
// lists what a user could never reach by scrolling: a control cut off by one
// of its parents inside the area's content, and, per area, the last control
// (the lowest one, and the rightmost one) when it is not wholly in view at
// the end. The areas stay scrolled to their ends, so a TextFitOffenders run
// afterwards sees their last rows. Empty when everything can be reached.
QStringList UnreachableControls(QWidget& AWindow, const QString& AWindowName);

class QRect;

// What a user of AWindow, shown on a screen whose work area is AWorkArea,
// could neither see nor reach: the window's frame leaving the area, a control
// outside the scroll areas that the window or a parent cuts (the bottom
// buttons among them), and what UnreachableControls lists. Empty when every
// control is in view or can be scrolled into view.
QStringList ControlsOutOfReach(QWidget& AWindow, const QRect& AWorkArea, const QString& AWindowName);
