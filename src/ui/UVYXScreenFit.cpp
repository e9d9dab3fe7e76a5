#include "ui/UVYXScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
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

// AGeometry, a client area of AWindow with the frame AFrame around it, as it
// fits into its work area: itself when it lies inside. The client area is
// placed (the frame then lies around it), so that the window stays where it
// is put whether or not the window system knows its frame yet.
QRect FittedGeometry(const QWidget& AWindow, const QRect& AGeometry, const QMargins& AFrame) {
  const QRect outer = AGeometry.marginsAdded(AFrame);
  const QRect area = WorkAreaNearest(outer.center());
  if (area.isEmpty() || area.contains(outer)) return AGeometry;
  const QSize room = area.size().shrunkBy(AFrame);
  const QSize size(std::max(std::min(AGeometry.width(), room.width()), AWindow.minimumWidth()),
                   std::max(std::min(AGeometry.height(), room.height()), AWindow.minimumHeight()));
  // Moved as little as takes it into the area; one that its minimum size
  // keeps larger than the area shows its top left corner.
  const QSize whole = size.grownBy(AFrame);
  const QPoint frameTopLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - whole.width())),
                            std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - whole.height())));
  return QRect(frameTopLeft + QPoint(AFrame.left(), AFrame.top()), size);
}

bool FitWithFrame(QWidget& AWindow, const QMargins& AFrame) {
  const QRect fitted = FittedGeometry(AWindow, AWindow.geometry(), AFrame);
  if (fitted == AWindow.geometry()) return false;
  AWindow.setGeometry(fitted);
  return true;
}

// Puts AWindow's client area where its frame AFrame has its top-left corner
// at AFrameTopLeft.
void PlaceFrameAt(QWidget& AWindow, const QMargins& AFrame, QPoint AFrameTopLeft) {
  AWindow.setGeometry(QRect(AFrameTopLeft + QPoint(AFrame.left(), AFrame.top()), AWindow.size()));
}

bool MaximisedOrFullScreen(const QWidget& AWindow) { return AWindow.isMaximized() || AWindow.isFullScreen(); }

QRect PrimaryWorkArea() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return WorkAreaNearest(primary ? primary->geometry().center() : QPoint());
}

// What a window opens centred on: the frame of the window that opened it (the
// work area it fills when maximised), else the primary screen's work area.
QRect OpenerBounds(const QWidget& AWindow) {
  const QWidget* opener = AWindow.parentWidget() ? AWindow.parentWidget()->window() : QApplication::activeWindow();
  if (opener && opener != &AWindow) {
    const QRect frame = opener->frameGeometry();
    return MaximisedOrFullScreen(*opener) ? WorkAreaNearest(frame.center()) : frame;
  }
  return PrimaryWorkArea();
}

// The top-left corner of a frame of size AWhole centred on ABounds.
QPoint CentredOn(const QRect& ABounds, const QSize& AWhole) {
  return {ABounds.left() + (ABounds.width() - AWhole.width()) / 2,
          ABounds.top() + (ABounds.height() - AWhole.height()) / 2};
}

void CentreOnOpener(QWidget& AWindow, const QMargins& AFrame) {
  PlaceFrameAt(AWindow, AFrame, CentredOn(OpenerBounds(AWindow), AWindow.size().grownBy(AFrame)));
}

// Places its window when the program shows it (centred on its opener each
// time it opens, unless the program places it), fits it into the work area,
// and fits it again once the window manager reports a frame other than the
// one counted then. A window opens when it is first shown, and a dialog each
// time it is shown after it finished; shown again after the program only hid
// it, a window keeps its place. A maximised or full-screen window is fitted
// when it is restored.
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
    // What it is restored to, known only while it is maximised.
    if (MaximisedOrFullScreen(window)) FRestored = window.normalGeometry();
    if (AEvent->type() == QEvent::Show && !AEvent->spontaneous()) {
      FCounted = FrameToCount(window);
      if (FCentreOnOpening && !MaximisedOrFullScreen(window)) CentreOnOpener(window, FCounted);
      FCentreOnOpening = false;
      if (!MaximisedOrFullScreen(window)) FitWithFrame(window, FCounted);
    } else if (AEvent->type() == QEvent::WindowStateChange) {
      constexpr Qt::WindowStates Filling = Qt::WindowMaximized | Qt::WindowFullScreen;
      const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(AEvent)->oldState();
      if ((before & Filling) && !(window.windowState() & (Filling | Qt::WindowMinimized))) {
        // The size and place it is restored to (the window system may still
        // report the maximised ones): left to the window system when they
        // fit, else replaced.
        FCounted = FrameToCount(window);
        const QRect normal = FRestored.isValid() ? FRestored : window.geometry();
        const QRect fitted = FittedGeometry(window, normal, FCounted);
        if (fitted != normal) window.setGeometry(fitted);
      }
    } else if ((AEvent->type() == QEvent::Move || AEvent->type() == QEvent::Resize) && window.isVisible() &&
               !Undecorated(window) && !MaximisedOrFullScreen(window)) {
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
  QRect FRestored;  // the size and place a maximised window is restored to
};

}  // namespace

QMargins VYXAssumedFrame() { return {0, 30, 0, 0}; }

bool VYXFitInWorkArea(QWidget& AWindow) { return FitWithFrame(AWindow, FrameToCount(AWindow)); }

void VYXOpenCentredOnOpener(QWidget& AWindow) { TWindowPlacer::Of(AWindow); }

void VYXPlaceWithFrame(QWidget& AWindow, const TVYXFramePlace& APlace) {
  TWindowPlacer::Of(AWindow).PlaceWithFrame(AWindow, APlace);
}

void VYXOpenMaximised(QWidget& AWindow) {
  VYXPlaceWithFrame(AWindow, [](const QSize& AWhole) { return CentredOn(PrimaryWorkArea(), AWhole); });
  AWindow.setWindowState(AWindow.windowState() | Qt::WindowMaximized);
}

void VYXSetFrameProvider(std::function<std::optional<QMargins>(const QWidget&)> AFrame) {
  FrameProvider() = std::move(AFrame);
}
