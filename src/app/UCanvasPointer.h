#pragma once
// The spread canvas's pointer input in the main window: press, move and release
// through the mask brush or the gestures (TCanvasGestures), the canvas cursor,
// the frame hints, the frame menu and the guided frame drag.

#include <QPoint>

#include "canvas/UCanvasGestures.h"
#include "platform/ScreenCursors.h"
#include "ui/UVYXControlsBase.h"

class QTimer;
class QWheelEvent;
class TFrmMain;

class TCanvasPointer {
 public:
  explicit TCanvasPointer(TFrmMain& AWindow);

  // The canvas's mouse events; nothing without a project, and an error is
  // logged rather than raised.
  void MouseDown(Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods, QPoint APt);
  void MouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods, QPoint APt);
  void MouseUp(Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods, QPoint APt);
  // The wheel while a mask is painted: whole notches change the brush radius.
  void Wheel(const QWheelEvent& AEvent, bool& AHandled);
  // The gestures over the window's project, state, page and views.
  TCanvasGestures Gestures();
  void SetCursor(TCursor ACursor);
  // Hides a frame hint on show.
  void HideHint();

 private:
  // The mask stroke (press, move and release): true when mask editing took the event.
  bool MaskPress(Qt::MouseButton AButton, QPoint APt);
  bool MaskMove(Qt::MouseButtons AButtons, QPoint APt);
  bool MaskRelease();
  void PopupSlotMenu(int AHit, QPoint APt);
  void ShowSlotHint(int ASlot, int AShiftX, const QString& AText);
  void StartGuidedDrag();
  // The guided frame drag ended, dropped or not: the frame is no longer armed.
  void EndDrag();
  // Drops and rebuilds the spread's page thumbnail after a gesture.
  void RebuildThumbnail(int ASpreadIndex);

  TFrmMain& W;
  TCursor FCursor = crDefault;
  TVYXWheelSteps FMaskWheel;
  QTimer* FHintTimer;  // hides a frame hint after a while
};
