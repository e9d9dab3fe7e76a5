#pragma once
// Small construction helpers of the windows built in code (main window, cover
// and photo windows): plain coloured panels, themed buttons, horizontally
// scrolling boxes whose native bar is pushed out of view and replaced by a
// themed one, and the mouse of clickable cards.

#include <QObject>
#include <QString>
#include <functional>

#include "platform/Colors.h"
#include "ui/UVYXWindowLook.h"

class QFileDialog;
class QLabel;
class QScrollArea;
class QWidget;
class TVYXButton;
class TVYXScrollBar;

inline namespace VYXBuild {

// A filled panel in the colour (a top-level widget when the parent is null).
QWidget* MakePanel(QWidget* AParent, TColor AColor, const QString& AName = QString());
// A themed push button with those bounds.
TVYXButton* AddButton(QWidget* AParent, const QString& ACaption, int ALeft, int ATop, int AWidth, int AHeight);
void SetFontSize(QWidget* AControl, int APointSize, bool ABold = false);

// A borderless box scrolling sideways over a content widget (its vertical bar
// hidden); the caller gives it 22 px more height than its area so that the
// native horizontal bar lies outside the area.
QScrollArea* MakeScrollBox(QWidget* AParent, TColor AColor, const QString& AName);
// The themed horizontal bar along the bottom of AParent that scrolls ABox.
TVYXScrollBar* MakeHScrollBar(QWidget* AParent, QScrollArea* ABox);
// Range, page and position of the themed bar from the box's own bar.
void SyncHScrollBar(QScrollArea* ABox, TVYXScrollBar* ABar);
// Gives the box's content that width and the height of the visible area.
void SetScrollContentWidth(QScrollArea* ABox, int AWidth);

// Sets up Qt's own dialog (not the desktop's) to open one existing file, its
// filters given as "description|patterns" pairs.
void SetupOpenFileDialog(QFileDialog& ADialog, const QString& AFilter);

// Takes every child widget out of AParent at once and frees it once the
// current event has been handled (the control being clicked may be among them).
void FreeChildrenLater(QWidget* AParent);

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
