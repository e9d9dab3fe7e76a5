#include "ui/UVYXScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/Monitors.h"

namespace {

std::function<std::optional<QMargins>(const QWidget&)>& FrameProvider() {
  static std::function<std::optional<QMargins>(const QWidget&)> provider;
  return provider;
}

// Windows the window manager draws no frame around.
bool Undecorated(const QWidget& AWindow) {
  const Qt::WindowFlags flags = AWindow.windowFlags();
  const Qt::WindowType type = AWindow.windowType();
  return flags.testFlag(Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip ||
         type == Qt::SplashScreen;
}

// The frame the window system reports; nullopt while it does not know it (a
// decorated window reported without a frame: not yet reparented).
std::optional<QMargins> KnownFrame(const QWidget& AWindow) {
  if (FrameProvider()) return FrameProvider()(AWindow);
  const QWindow* handle = AWindow.windowHandle();
  const QMargins frame = handle ? handle->frameMargins() : QMargins();
  if (frame.isNull() && !Undecorated(AWindow)) return std::nullopt;
  return frame;
}

QMargins FrameToCount(const QWidget& AWindow) {
  if (Undecorated(AWindow)) return {};
  return KnownFrame(AWindow).value_or(VYXAssumedFrame());
}

// The window's client area is placed (the frame then lies around it), so
// that the window stays where it is put whether or not the window system
// knows its frame yet.
bool FitWithFrame(QWidget& AWindow, const QMargins& AFrame) {
  const QRect outer = AWindow.geometry().marginsAdded(AFrame);
  const QRect area = WorkAreaNearest(outer.center());
  if (area.isEmpty() || area.contains(outer)) return false;
  const QSize room = area.size().shrunkBy(AFrame);
  const QSize size(std::max(std::min(AWindow.width(), room.width()), AWindow.minimumWidth()),
                   std::max(std::min(AWindow.height(), room.height()), AWindow.minimumHeight()));
  // Moved as little as takes it into the area; one that its minimum size
  // keeps larger than the area shows its top left corner.
  const QSize whole = size.grownBy(AFrame);
  const QPoint frameTopLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - whole.width())),
                            std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - whole.height())));
  AWindow.setGeometry(QRect(frameTopLeft + QPoint(AFrame.left(), AFrame.top()), size));
  return true;
}

// Puts AWindow's client area where its frame AFrame has its top-left corner
// at AFrameTopLeft.
void PlaceFrameAt(QWidget& AWindow, const QMargins& AFrame, QPoint AFrameTopLeft) {
  AWindow.setGeometry(QRect(AFrameTopLeft + QPoint(AFrame.left(), AFrame.top()), AWindow.size()));
}

// What a window opens centred on: the frame of the window that opened it (the
// work area it fills when maximised), else the primary screen's work area.
QRect OpenerBounds(const QWidget& AWindow) {
  const QWidget* opener = AWindow.parentWidget() ? AWindow.parentWidget()->window() : QApplication::activeWindow();
  if (opener && opener != &AWindow) {
    const QRect frame = opener->frameGeometry();
    return opener->isMaximized() || opener->isFullScreen() ? WorkAreaNearest(frame.center()) : frame;
  }
  const QScreen* primary = QGuiApplication::primaryScreen();
  return WorkAreaNearest(primary ? primary->geometry().center() : QPoint());
}

void CentreOnOpener(QWidget& AWindow, const QMargins& AFrame) {
  const QRect bounds = OpenerBounds(AWindow);
  const QSize whole = AWindow.size().grownBy(AFrame);
  PlaceFrameAt(AWindow, AFrame,
               QPoint(bounds.left() + (bounds.width() - whole.width()) / 2,
                      bounds.top() + (bounds.height() - whole.height()) / 2));
}

// Places its window when the program shows it (centred on its opener each
// time it opens, unless the program places it), fits it into the work area,
// and fits it again once the window manager reports a frame other than the
// one counted then. A window opens when it is first shown, and a dialog each
// time it is shown after it finished; shown again after the program only hid
// it, a window keeps its place.
class TWindowPlacer : public QObject {
 public:
  explicit TWindowPlacer(QWidget& AWindow) : QObject(&AWindow) {
    AWindow.installEventFilter(this);
    if (auto* dialog = qobject_cast<QDialog*>(&AWindow))
      connect(dialog, &QDialog::finished, this, [this] { FCentreOnOpening = FCentres; });
  }

  // The placer of AWindow, made on first use.
  static TWindowPlacer& Of(QWidget& AWindow) {
    for (QObject* child : AWindow.children())
      if (auto* placer = dynamic_cast<TWindowPlacer*>(child)) return *placer;
    return *new TWindowPlacer(AWindow);
  }

  void PlaceWithFrame(QWidget& AWindow, const TVYXFramePlace& APlace) {
    FCentres = FCentreOnOpening = false;
    FCounted = FrameToCount(AWindow);
    PlaceFrameAt(AWindow, FCounted, APlace(AWindow.size().grownBy(FCounted)));
    FitWithFrame(AWindow, FCounted);
  }

  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    if (AWatched != parent()) return false;
    auto& window = *static_cast<QWidget*>(AWatched);
    if (AEvent->type() == QEvent::Show && !AEvent->spontaneous()) {
      FCounted = FrameToCount(window);
      if (FCentreOnOpening) CentreOnOpener(window, FCounted);
      FCentreOnOpening = false;
      FitWithFrame(window, FCounted);
    } else if ((AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize) && window.isVisible() &&
               !Undecorated(window) && !window.isMaximized() && !window.isFullScreen()) {
      const std::optional<QMargins> reported = KnownFrame(window);
      if (reported && *reported != FCounted) {
        FCounted = *reported;
        FitWithFrame(window, FCounted);
      }
    }
    return false;
  }

 private:
  bool FCentres = true;          // unless the program places the window
  bool FCentreOnOpening = true;  // at the next show
  QMargins FCounted;
};

}  // namespace

QMargins VYXAssumedFrame() { return {0, 30, 0, 0}; }

bool VYXFitInWorkArea(QWidget& AWindow) { return FitWithFrame(AWindow, FrameToCount(AWindow)); }

void VYXOpenCentredOnOpener(QWidget& AWindow) { TWindowPlacer::Of(AWindow); }

void VYXPlaceWithFrame(QWidget& AWindow, const TVYXFramePlace& APlace) {
  TWindowPlacer::Of(AWindow).PlaceWithFrame(AWindow, APlace);
}

void VYXSetFrameProvider(std::function<std::optional<QMargins>(const QWidget&)> AFrame) {
  FrameProvider() = std::move(AFrame);
}
