#pragma once
// Small helpers for driving themed controls in tests: synthetic mouse, key and
// wheel events sent straight to a widget, a wheel turn delivered as a user's,
// and pixel probes on its grab().

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/Colors.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXTheme.h"

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::NoButton) {
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= button;
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint pos) { SendMouse(w, QEvent::MouseButtonPress, pos); }
inline void Release(QWidget* w, QPoint pos) { SendMouse(w, QEvent::MouseButtonRelease, pos); }
inline void DragTo(QWidget* w, QPoint pos) {
  SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
}
inline void ClickAt(QWidget* w, QPoint pos) {
  Press(w, pos);
  Release(w, pos);
}

inline bool SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                    const QString& text = QString()) {
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &e);
  return e.isAccepted();
}

inline void SendWheel(QWidget* w, int deltaY, QPoint pos = QPoint(2, 2)) {
  QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, deltaY), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

// A wheel turn as the application delivers a user's: to the widget under APos
// (in AOver's coordinates), then to each parent in turn while the event is left
// ignored, up to the window; first a widget with the wheel focus policy under
// the pointer takes the focus. (Sending an event clears its spontaneous flag,
// which alone makes Qt walk the parents, so the walk is done here.)
inline void UserWheel(QWidget* AOver, int ADeltaY, QPoint APos) {
  QWidget* top = AOver->window();
  const QPoint inTop = AOver->mapTo(top, APos);
  QWidget* target = top->childAt(inTop);
  if (!target) target = top;
  for (QWidget* f = target; f && !f->hasFocus(); f = f->parentWidget()) {
    const QWidget* proxy = f->focusProxy() ? f->focusProxy() : f;
    if (f->isEnabled() && (f->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus &&
        (proxy->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) {
      f->setFocus(Qt::MouseFocusReason);
      break;
    }
    if (f->isWindow()) break;
  }
  for (QWidget* w = target; w; w = w->parentWidget()) {
    QWheelEvent e(QPointF(w->mapFrom(top, inTop)), QPointF(top->mapToGlobal(inTop)), QPoint(), QPoint(0, ADeltaY),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    e.setAccepted(true);  // the default handlers ignore it
    if (QApplication::sendEvent(w, &e) && e.isAccepted()) break;
    if (w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation)) break;
  }
}
// The same over the middle of AOver.
inline void UserWheel(QWidget* AOver, int ADeltaY) { UserWheel(AOver, ADeltaY, AOver->rect().center()); }

// The user's decimal separator is a comma while the object lives.
struct CommaLocale {
  CommaLocale() { SetDecimalSeparator(QLatin1Char(',')); }
  ~CommaLocale() { SetDecimalSeparator(QChar()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;
};

// One step up (+1) or down (-1) of a decimal field from the text typed in a
// comma locale, as the wheel, the keys and the arrows take it: the value the
// field then holds and the text it shows.
struct TypedDecimalStep {
  double Start;
  const char* Typed;  // null: the text left as it shows the value
  int Dir;
  double Want;
  const char* Shown;
};
inline const TypedDecimalStep TypedDecimalSteps[] = {
    {9, "12,5", 1, 13.5, "13,5"},
    {9, "12.5", -1, 11.5, "11,5"},
    {9, "1.234,5", 1, 10, "10,0"},      // unreadable: from the value
    {2.345, nullptr, 1, 3.345, "3,3"},  // the value, not the rounded text
};

// The colour of one pixel of the widget as painted.
inline TColor PixelAt(QWidget* w, int x, int y) {
  return FromQColor(w->grab().toImage().pixelColor(x, y));
}

// Counts the paint events a widget receives: a repaint the widget must ask for
// by itself cannot be seen through grab(), which paints anyway.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int Count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++Count;
    return false;
  }
};

// A parent whose window colour is the theme background, as in every window.
struct ThemedParent : QWidget {
  explicit ThemedParent(QSize size = QSize(400, 300)) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(VYXTheme.Background));
    setPalette(pal);
    resize(size);
  }
};
