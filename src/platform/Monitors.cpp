/*
 * Finds monitor work areas through Qt's screen list, unless a test provider is installed. In that
 * case WorkAreaNearest asks the provider alone.
 */
#include "platform/Monitors.h"

#include <QGuiApplication>
#include <QScreen>
#include <limits>


namespace {

std::function<QRect(const QPoint&)>& Provider() {
  // A function-local static, so the provider exists before its first use.
  static std::function<QRect(const QPoint&)> provider;
  return provider;
}

// Squared distance from a point to a rectangle (0 inside).
qint64 DistanceSquared(const QRect& r, const QPoint& p) {
  // right() and bottom() are the last pixels inside, so a point on those edges counts as inside.
  // The 64-bit products keep large offsets from overflowing.
  const qint64 dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const qint64 dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

}  // namespace

QRect WorkAreaNearest(const QPoint& AScreenPoint) {
  if (Provider()) return Provider()(AScreenPoint);
  const QScreen* best = nullptr;
  qint64 bestDistance = std::numeric_limits<qint64>::max();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const qint64 d = DistanceSquared(screen->geometry(), AScreenPoint);
    // The strict comparison keeps the earlier screen in Qt's list on a tie.
    if (d < bestDistance) {
      best = screen;
      bestDistance = d;
    }
  }
  // With no screen at all, a fixed 1024x768 area at the origin is returned.
  return best ? best->availableGeometry() : QRect(0, 0, 1024, 768);
}

QRect VirtualDesktopRect() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->virtualGeometry() : QRect();
}

void SetWorkAreaProvider(std::function<QRect(const QPoint&)> AWorkArea) { Provider() = std::move(AWorkArea); }
