/*
 * Helpers for windows built in code: colour-filled panels, themed buttons, font sizes, scroll
 * boxes and file dialogs. A scroll box keeps its native bars off, and a themed TVYXScrollBar
 * follows one of them through a TBarMirror. The mirror reads range and position from the native
 * bar's signals and from box resizes, writes the bar's moves back to the native bar, and uses
 * FSyncing so that neither direction echoes. TBottomDock keeps a horizontal bar along its parent's
 * bottom edge. FreeWidgetsLater moves widgets into one hidden holder that is deleted later, and
 * TCardMouse turns press and release events into click and context callbacks.
 */
#include "ui/UVYXBuildKit.h"

#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/FileFilters.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXFileDialogs.h"

namespace {

void Fill(QWidget* AWidget, TColor AColor) {
  QPalette pal = AWidget->palette();
  pal.setColor(QPalette::Window, ToQColor(AColor));
  AWidget->setPalette(pal);
  // The window colour only shows when Qt fills the background, hence the fill flag.
  AWidget->setAutoFillBackground(true);
}

// Keeps a themed bar along the bottom edge of its parent (bottom alignment).
class TBottomDock : public QObject {
 public:
  // Its QObject parent is the bar, so the dock is deleted with the bar. The filter sits on the
  // parent, so parent resizes move the bar.
  TBottomDock(QWidget* AParent, QWidget* ABar) : QObject(ABar), FParent(AParent), FBar(ABar) {
    AParent->installEventFilter(this);
    Place();
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) Place();
    // Returns false so the parent still handles its own resize.
    return false;
  }

 private:
  void Place() {
    const int h = VYXTheme.ScrollBarSize;
    FBar->setGeometry(0, FParent->height() - h, FParent->width(), h);
    // Keeps the bar above siblings such as the scroll box it overlaps.
    FBar->raise();
  }
  QWidget* FParent;
  QWidget* FBar;
};

// The link between a box's native bar and its themed bar (owned by the bar).
class TBarMirror : public QObject {
 public:
  TBarMirror(QScrollArea* ABox, QScrollBar* ANative, TVYXScrollBar* ABar)
      : QObject(ABar), FBox(ABox), FNative(ANative), FBar(ABar) {
    // Range and value changes of the native bar both refresh the themed bar.
    connect(ANative, &QScrollBar::rangeChanged, this, [this] { FromNative(); });
    connect(ANative, &QScrollBar::valueChanged, this, [this] { FromNative(); });
    ABox->installEventFilter(this);
    // Replaces any earlier OnChange handler of the bar.
    ABar->OnChange = [this](QWidget&) { ToNative(); };
    // Takes the native bar's current state at once.
    FromNative();
  }
  bool eventFilter(QObject*, QEvent* e) override {
    // The page follows the visible area.
    if (e->type() == QEvent::Resize) FromNative();
    return false;
  }

 private:
  void FromNative() {
    // FSyncing stops the native valueChanged raised by ToNative from coming back into FromNative,
    // and the reverse.
    if (FSyncing) return;
    FSyncing = true;
    SyncScrollBar(FBar, FBox, FNative);
    FSyncing = false;
  }
  void ToNative() {
    if (FSyncing) return;
    FSyncing = true;
    FNative->setValue(FBar->Position());
    FSyncing = false;
  }
  QScrollArea* FBox;
  QScrollBar* FNative;
  TVYXScrollBar* FBar;
  bool FSyncing = false;
};

}  // namespace

inline namespace VYXBuild {

QWidget* MakePanel(QWidget* AParent, TColor AColor, const QString& AName) {
  auto* panel = new QWidget(AParent);
  if (!AName.isEmpty()) panel->setObjectName(AName);
  Fill(panel, AColor);
  return panel;
}

TVYXButton* AddButton(QWidget* AParent, const QString& ACaption, int ALeft, int ATop, int AWidth, int AHeight) {
  auto* button = new TVYXButton(AParent);
  button->SetCaption(ACaption);
  button->setGeometry(ALeft, ATop, AWidth, AHeight);
  return button;
}

void SetFontSize(QWidget* AControl, int APointSize, bool ABold) {
  QFont font = AControl->font();
  font.setPointSize(APointSize);
  font.setBold(ABold);
  AControl->setFont(font);
}

QScrollArea* MakeScrollBox(QWidget* AParent, TColor AColor, const QString& AName) {
  auto* box = new QScrollArea(AParent);
  box->setObjectName(AName);
  box->setFrameShape(QFrame::NoFrame);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content keeps the size code gives it, for example through SetScrollContentWidth, instead
  // of following the viewport.
  box->setWidgetResizable(false);
  auto* content = new QWidget;
  Fill(content, AColor);
  box->setWidget(content);
  // The viewport is filled too, so the area around smaller content shows the same colour.
  Fill(box->viewport(), AColor);
  return box;
}

namespace {

// A themed bar of that kind at position 0 of nothing, mirroring ANative of ABox.
TVYXScrollBar* NewMirrorBar(QWidget* AParent, QScrollArea* ABox, QScrollBar* ANative, TVYXScrollKind AKind,
                            const QString& AName) {
  auto* bar = new TVYXScrollBar(AParent);
  bar->setObjectName(AName);
  bar->SetKind(AKind);
  // Starts with an empty range; MirrorScrollBar then reads the real values from the native bar at
  // once.
  bar->SetMinDirect(0);
  bar->SetMax(0);
  bar->SetPageSize(1);
  bar->SetPosition(0);
  MirrorScrollBar(ABox, ANative, bar);
  return bar;
}

}  // namespace

TVYXScrollBar* MakeHScrollBar(QWidget* AParent, QScrollArea* ABox) {
  TVYXScrollBar* bar = NewMirrorBar(AParent, ABox, ABox->horizontalScrollBar(), vyxsbHorizontal,
                                    ABox->objectName() + QStringLiteral("HScroll"));
  new TBottomDock(AParent, bar);
  return bar;
}

TVYXScrollBar* MakeVScrollBar(QWidget* AParent, QScrollArea* ABox, const QString& AName) {
  return NewMirrorBar(AParent, ABox, ABox->verticalScrollBar(), vyxsbVertical, AName);
}

void MirrorScrollBar(QScrollArea* ABox, QScrollBar* ANative, TVYXScrollBar* ABar) {
  new TBarMirror(ABox, ANative, ABar);
}

void SyncScrollBar(TVYXScrollBar* ABar, int ARange, int APage, int APosition) {
  if (!ABar) return;
  // For example, range 1000 with page 300 gives a largest position of 700. Range 200 with page 300
  // gives 0, and the bar is hidden.
  const int max = std::max(0, ARange - APage);
  if (ABar->Max() != max) ABar->SetMax(max);
  const int page = std::max(1, APage);
  if (ABar->PageSize() != page) ABar->SetPageSize(page);
  // The position is left alone during a drag, so the thumb is not pulled from under the mouse.
  if (!ABar->Dragging() && ABar->Position() != APosition) ABar->SetPosition(APosition);
  ABar->setVisible(max > 0);
}

void SyncScrollBar(TVYXScrollBar* ABar, QScrollArea* ABox, const QScrollBar* ANative) {
  if (!ABar || !ABox || !ANative) return;
  // The page is the visible area: the native bar's page step is set only
  // after its range has changed, so it may still be the old one here.
  const QWidget* view = ABox->viewport();
  const int page = ANative->orientation() == Qt::Vertical ? view->height() : view->width();
  // Adding the page back to the native maximum makes the bar's largest position equal that
  // maximum. For example, native maximum 500 and a 300-pixel viewport give range 800 and a largest
  // position of 500.
  SyncScrollBar(ABar, std::max(0, ANative->maximum()) + page, page, ANative->value());
  if (ABox->isHidden()) ABar->setVisible(false);
}

void SyncHScrollBar(QScrollArea* ABox, TVYXScrollBar* ABar) {
  if (ABox) SyncScrollBar(ABar, ABox, ABox->horizontalScrollBar());
}

void SetScrollContentWidth(QScrollArea* ABox, int AWidth) {
  // Uses the height of the box itself, not of its viewport.
  ABox->widget()->resize(std::max(0, AWidth), std::max(0, ABox->height()));
}

void SetupOpenFileDialog(QFileDialog& ADialog, const QString& AFilter) {
  VYXPrepareFileDialog(ADialog);
  ADialog.setAcceptMode(QFileDialog::AcceptOpen);
  ADialog.setFileMode(QFileDialog::ExistingFile);
  ADialog.setNameFilters(QtNameFilters(AFilter));
}

void FreeWidgetsLater(const QList<QWidget*>& AWidgets) {
  if (AWidgets.isEmpty()) return;
  // They move into one hidden holder freed with them, inside the same window
  // when there is one: a child moved to another window takes its focus chain
  // apart and looks up its font and palette by class, one by one.
  QWidget* parent = AWidgets.first()->parentWidget();
  QWidget* window = parent ? parent->window() : nullptr;
  // The holder lives in the same window unless the parent is itself the window. In that case, or
  // with no parent, the holder is a hidden top-level widget.
  auto* holder = new QWidget(window != parent ? window : nullptr);
  holder->hide();
  for (QWidget* widget : AWidgets) {
    // Each widget is hidden before it is moved, so it leaves the screen at once even though
    // deletion waits.
    widget->hide();
    widget->setParent(holder);
  }
  holder->deleteLater();
}

void FreeChildrenLater(QWidget* AParent) {
  // Only direct children are collected; their own children go with them.
  FreeWidgetsLater(AParent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

TCardMouse::TCardMouse(QWidget* APart, std::function<void(QWidget&)> AOnClick,
                       std::function<void(QWidget&, const QPoint&)> AOnContext)
    : QObject(APart), FOnClick(std::move(AOnClick)), FOnContext(std::move(AOnContext)) {
  APart->installEventFilter(this);
  // The hand cursor appears only when a left click does something.
  if (FOnClick) APart->setCursor(Qt::PointingHandCursor);
}

bool TCardMouse::eventFilter(QObject* watched, QEvent* e) {
  auto* part = static_cast<QWidget*>(watched);
  if (e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    // A right press with a context handler is consumed there and clears no press state.
    if (me->button() == Qt::RightButton && FOnContext) {
      FOnContext(*part, me->globalPosition().toPoint());
      return true;
    }
    FPressed = me->button() == Qt::LeftButton;
    // Presses and releases are swallowed only when a click handler exists; otherwise the part gets
    // them as usual.
    return FOnClick != nullptr;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    // A click needs a left press followed by a left release inside the part's rectangle, so
    // dragging off the part cancels it.
    const bool click = FPressed && me->button() == Qt::LeftButton && part->rect().contains(me->position().toPoint());
    FPressed = false;
    if (click && FOnClick) FOnClick(*part);
    return FOnClick != nullptr;
  }
  return false;
}

}  // namespace VYXBuild
