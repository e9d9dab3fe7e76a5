#pragma once
// Sideways wheel scrolling of the strips of cards (templates, pages): the
// wheel moves the strip 90 px per whole notch, also over its cards.

#include <QObject>
#include <functional>

#include "ui/UVYXControlsBase.h"

class QScrollArea;
class QWheelEvent;
class QWidget;

inline constexpr int StripWheelStepPx = 90;

// Handles one wheel event for the box: false (unhandled, nothing collected)
// without a box or when its content fits; otherwise moves its position by
// 90 px per completed notch, left for a wheel turned away from the user,
// clamped by the box's own bar, and returns true.
bool StripWheelScroll(QScrollArea* ABox, TVYXWheelSteps& ASteps, const QWheelEvent& AEvent);

// Hands the wheel events of a widget to a handler; an event the handler
// marks handled goes no further (the scroll box would scroll by itself).
class TWheelHook : public QObject {
 public:
  using THandler = std::function<void(QWidget& Sender, const QWheelEvent& AEvent, bool& Handled)>;
  TWheelHook(QWidget* ATarget, THandler AOnMouseWheel);

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  THandler FOnMouseWheel;
};
