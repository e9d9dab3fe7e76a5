#pragma once
// Small helpers for driving themed controls in tests: synthetic mouse, key and
// wheel events sent straight to a widget, and pixel probes on its grab().

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/Colors.h"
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
