/*
 * Implements the sideways wheel scrolling of card strips. StripWheelScroll turns the notches a
 * TVYXWheelSteps gathers into moves of the box's horizontal bar. TWheelHook is an event filter
 * that passes one widget's wheel events to a handler and stops those the handler marks handled.
 */
#include "panels/UStripWheel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>

bool StripWheelScroll(QScrollArea* ABox, TVYXWheelSteps& ASteps, const QWheelEvent& AEvent) {
  // Returning before Notches is asked leaves the step counter untouched while the content fits.
  if (!ABox || !ABox->widget() || ABox->widget()->width() <= ABox->viewport()->width()) return false;
  const int notches = ASteps.Notches(AEvent);
  QScrollBar* bar = ABox->horizontalScrollBar();
  // Away from the user (positive) moves the strip's position left.
  bar->setValue(bar->value() - notches * StripWheelStepPx);
  return true;
}

TWheelHook::TWheelHook(QWidget* ATarget, THandler AOnMouseWheel)
    : QObject(ATarget), FOnMouseWheel(std::move(AOnMouseWheel)) {
  ATarget->installEventFilter(this);
}

bool TWheelHook::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AEvent->type() != QEvent::Wheel || !FOnMouseWheel || !AWatched->isWidgetType())
    return QObject::eventFilter(AWatched, AEvent);
  bool handled = false;
  // Both casts hold because the event type and the widget type were checked above.
  FOnMouseWheel(*static_cast<QWidget*>(AWatched), *static_cast<QWheelEvent*>(AEvent), handled);
  if (handled) AEvent->accept();
  return handled;
}
