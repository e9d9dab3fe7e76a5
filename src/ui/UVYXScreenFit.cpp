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
  const QRect area = WorkAreaNearest(AWindow.geometry().marginsAdded(frame).center());
  const QSize room = area.size().shrunkBy(frame);
  if (area.isEmpty() || (AWindow.width() <= room.width() && AWindow.height() <= room.height())) return false;
  const QSize size(std::max(std::min(AWindow.width(), room.width()), AWindow.minimumWidth()),
                   std::max(std::min(AWindow.height(), room.height()), AWindow.minimumHeight()));
  AWindow.resize(size);
  const QSize outer = size.grownBy(frame);
  // Centred; one that its minimum size keeps larger than the area shows its top left corner.
  AWindow.move(std::max(area.left(), area.left() + (area.width() - outer.width()) / 2),
               std::max(area.top(), area.top() + (area.height() - outer.height()) / 2));
  return true;
}

void VYXKeepInWorkArea(QWidget& AWindow) { new TWorkAreaKeeper(AWindow); }
