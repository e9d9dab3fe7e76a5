/*
 * Keeps registered cursors in one process-wide hash and falls back to Qt's stock shapes.
 * ScreenCursor looks in the hash first, so a cursor registered under a stock number overrides that
 * shape.
 */
#include "platform/ScreenCursors.h"

#include <QHash>


namespace {

QHash<TCursor, QCursor>& Registered() {
  // A function-local static is built on first use, so registering does not depend on static
  // initialisation order.
  static QHash<TCursor, QCursor> table;
  return table;
}

Qt::CursorShape StockShape(TCursor id) {
  switch (id) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    // crDefault, crArrow and positive numbers with nothing registered fall here.
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

void SetScreenCursor(TCursor id, const QCursor& cursor) { Registered().insert(id, cursor); }

bool HasScreenCursor(TCursor id) { return Registered().contains(id); }

void RemoveScreenCursor(TCursor id) { Registered().remove(id); }

QCursor ScreenCursor(TCursor id) {
  const auto it = Registered().constFind(id);
  if (it != Registered().constEnd()) return *it;
  return QCursor(StockShape(id));
}
