#include "ui/UVYXScreenFit.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/Monitors.h"

namespace {

// Fits its window whenever the window is shown by the program.
class TWorkAreaKeeper : public QObject {
 public:
  explicit TWorkAreaKeeper(QWidget& AWindow) : QObject(&AWindow) { AWindow.installEventFilter(this); }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Show && !AEvent->spontaneous() && AWatched == parent())
      VYXFitInWorkArea(*static_cast<QWidget*>(AWatched));
    return false;
  }
};

}  // namespace

bool VYXFitInWorkArea(QWidget& AWindow) {
  // The frame is known once the window exists on the screen; before, none.
  const QWindow* handle = AWindow.windowHandle();
  const QMargins frame = handle ? handle->frameMargins() : QMargins();
  const QRect outer = AWindow.geometry().marginsAdded(frame);
  const QRect area = WorkAreaNearest(outer.center());
  if (area.isEmpty() || area.contains(outer)) return false;
  const QSize room = area.size().shrunkBy(frame);
  AWindow.resize(std::max(std::min(AWindow.width(), room.width()), AWindow.minimumWidth()),
                 std::max(std::min(AWindow.height(), room.height()), AWindow.minimumHeight()));
  // Moved as little as takes it into the area; one that its minimum size
  // keeps larger than the area shows its top left corner.
  const QSize size = AWindow.size().grownBy(frame);
  AWindow.move(std::max(area.left(), std::min(outer.left(), area.right() + 1 - size.width())),
               std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - size.height())));
  return true;
}

void VYXKeepInWorkArea(QWidget& AWindow) { new TWorkAreaKeeper(AWindow); }
