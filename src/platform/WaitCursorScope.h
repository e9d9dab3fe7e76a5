#pragma once
// Shows the hourglass over the whole application while it lives; the
// previous cursor comes back when the scope ends, also by an exception.
#include <QGuiApplication>

class TWaitCursorScope {
 public:
  TWaitCursorScope() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursorScope() { QGuiApplication::restoreOverrideCursor(); }
  TWaitCursorScope(const TWaitCursorScope&) = delete;
  TWaitCursorScope& operator=(const TWaitCursorScope&) = delete;
};
