#pragma once
// Small construction helpers of the windows built in code (main window, cover
// and photo windows): plain coloured panels, themed buttons, scrolling boxes
// whose native bars are off and whose scrolling a themed bar mirrors, and the
// mouse of clickable cards.

#include <QObject>
#include <QString>
#include <functional>

#include "platform/Colors.h"
#include "ui/UVYXWindowLook.h"

class QFileDialog;
class QLabel;
class QScrollArea;
class QScrollBar;
class QWidget;
class TVYXButton;
class TVYXScrollBar;

inline namespace VYXBuild {

// A filled panel in the colour (a top-level widget when the parent is null).
QWidget* MakePanel(QWidget* AParent, TColor AColor, const QString& AName = QString());
// A themed push button with those bounds.
TVYXButton* AddButton(QWidget* AParent, const QString& ACaption, int ALeft, int ATop, int AWidth, int AHeight);
void SetFontSize(QWidget* AControl, int APointSize, bool ABold = false);

// A borderless box over a content widget, as large as its area: both native
// bars are off; the box still scrolls through them (position set by code, by a
// themed bar or by the wheel).
QScrollArea* MakeScrollBox(QWidget* AParent, TColor AColor, const QString& AName);
// Keeps ABar in step with the native bar ANative of ABox both ways: range,
// page and position follow the native bar's signals, and moving ABar moves
// the box; neither move echoes back. ABar shows only while the box has
// something to scroll.
void MirrorScrollBar(QScrollArea* ABox, QScrollBar* ANative, TVYXScrollBar* ABar);
// The themed horizontal bar along the bottom of AParent that mirrors ABox.
TVYXScrollBar* MakeHScrollBar(QWidget* AParent, QScrollArea* ABox);
// A themed vertical bar named AName that mirrors ABox; the caller places it.
TVYXScrollBar* MakeVScrollBar(QWidget* AParent, QScrollArea* ABox, const QString& AName);
// The bar's largest position becomes max(0, ARange - APage), its page APage
// and its position APosition (clamped); it shows only when its largest
// position is above 0. Nothing without a bar.
void SyncScrollBar(TVYXScrollBar* ABar, int ARange, int APage, int APosition);
// The same from a native bar of a box (page = the box's visible width or
// height along the bar, range = the bar's maximum plus that page);
// the bar is hidden while the box itself is hidden.
void SyncScrollBar(TVYXScrollBar* ABar, QScrollArea* ABox, const QScrollBar* ANative);
// SyncScrollBar from the box's horizontal bar.
void SyncHScrollBar(QScrollArea* ABox, TVYXScrollBar* ABar);
// Gives the box's content that width and the height of the box.
void SetScrollContentWidth(QScrollArea* ABox, int AWidth);

// Sets up Qt's own dialog (not the desktop's) to open one existing file, its
// filters given as "description|patterns" pairs.
void SetupOpenFileDialog(QFileDialog& ADialog, const QString& AFilter);

// Takes every child widget out of AParent at once and frees it once the
// current event has been handled (the control being clicked may be among them).
void FreeChildrenLater(QWidget* AParent);
// The same for some children of one parent.
void FreeWidgetsLater(const QList<QWidget*>& AWidgets);

// The mouse of one part of a card (recent project, template): a left click
// runs AOnClick, a right press runs AOnContext with the screen point. Either
// may be empty. Owned by the part.
class TCardMouse : public QObject {
 public:
  TCardMouse(QWidget* APart, std::function<void(QWidget&)> AOnClick,
             std::function<void(QWidget&, const QPoint&)> AOnContext);
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::function<void(QWidget&)> FOnClick;
  std::function<void(QWidget&, const QPoint&)> FOnContext;
  bool FPressed = false;
};

}  // namespace VYXBuild
