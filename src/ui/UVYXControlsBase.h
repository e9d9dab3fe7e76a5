#pragma once
// The base of every self-painted themed control and the push button.
//
// Events: every notification is a std::function called with the firing control
// first, as TNotifyEvent (QWidget& Sender). The sender is always the themed
// control itself, also for controls that wrap a native Qt widget. Callers that
// share one handler between controls compare &Sender with their pointers.

#include <QFont>
#include <QRect>
#include <QVector>
#include <QWidget>
#include <functional>

#include "platform/Colors.h"
#include "ui/UVYXTheme.h"

class QKeyEvent;
class QPainter;
class QWheelEvent;

using TNotifyEvent = std::function<void(QWidget& Sender)>;

// Return and keypad Enter are the same key for every control and dialog.
bool VYXIsEnterKey(int AKey);

// Milliseconds of a monotonic clock (for guards such as the combo box's 350 ms).
quint64 VYXTickCount();
// Replaces the clock (tests); an empty function restores it.
void VYXSetTickCountSource(std::function<quint64()> ASource);

// Paints a control's whole client area as a themed surface: corners in the
// colour behind it, scaled corner radius and border width of the theme.
void VYXPaintFrame(QPainter& ACanvas, const QWidget& AControl, TColor ABg, TColor ABorder);

// Background and text colours of a native widget inside a themed frame, for
// every palette group.
void VYXSetInnerColors(QWidget& AInner, TColor ABg, TColor AText);

// Collects wheel angle deltas into whole notches of 120 (touchpads send many
// small events). Notches() returns the completed notches of one event:
// positive when the wheel turns away from the user (up), negative towards.
class TVYXWheelSteps {
 public:
  int Notches(const QWheelEvent& AEvent);

 private:
  int FAccum = 0;
};

// The wheel over a value control (number field, slider, choice) belongs to the
// control only while the control is enabled and holds the keyboard focus
// (AFocusHolder: the widget that takes the focus for it, e.g. a field's inner
// edit); the event is then accepted and true returned. Otherwise the event is
// ignored and travels on to the widgets that hold the control, so that the
// panel, dialog or list under the pointer scrolls; false.
bool VYXWheelIsForValue(const QWidget& AFocusHolder, QWheelEvent& AEvent);

// Brings a native value control (spin box, combo box) under the same rule: the
// wheel does not give it the focus, and without the focus the wheel passes it
// by. The rule is owned by the control.
void VYXWheelOnlyWithFocus(QWidget& ANative);

// A text a control draws itself: the text, the rectangle it is drawn in, its
// font, whether it wraps at the rectangle's width, and the tooltip shown over
// it when that is not the control's own.
struct TVYXCaptionPlace {
  QString Text;
  QRect Rect;
  QFont Font;
  bool WordWrap = false;
  QString ToolTip;
};

// Draws a one-line caption in its place in the painter's pen: vertically
// centred, left-aligned or centred, elided at the right when it is wider.
void VYXDrawCaption(QPainter& ACanvas, const TVYXCaptionPlace& APlace, bool ACentred);

// Hover and press tracking with a repaint on every change; a left press that is
// released inside the control is a click (Click(), which fires OnClick).
// Leaving the control, also while the button is held, clears the hover and the
// pressed look. A left press takes the focus when the control accepts it.
class TVYXCustomControl : public QWidget {
  Q_OBJECT
 public:
  explicit TVYXCustomControl(QWidget* AParent = nullptr);

  bool Hovered() const { return FHovered; }
  bool MousePressed() const { return FMousePressed; }

  QString Caption() const { return FCaption; }
  void SetCaption(const QString& V);

  // A tab stop takes the focus by Tab and by click; otherwise by click only.
  bool TabStop() const { return focusPolicy() == Qt::StrongFocus; }
  void SetTabStop(bool V);

  // The texts the control draws and where (none by default); its painting
  // uses the same places, so text-fit checks can read them.
  virtual QVector<TVYXCaptionPlace> CaptionPlaces() const { return {}; }

  TNotifyEvent OnClick;

 protected:
  // Fires OnClick; the two-state controls change their state first.
  virtual void Click();
  // A left double-click, after the press it also counts as.
  virtual void DblClick() {}

  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

  // Clears hover and pressed (the pointer left the control).
  void MouseLeft();

 private:
  bool FHovered = false;
  bool FMousePressed = false;
  bool FClickArmed = false;  // the left press began on this control
  QString FCaption;
};

// The colours of a push button in one state.
struct TVYXButtonLook {
  bool Enabled = true;
  bool Pressed = false;
  bool Hovered = false;
  bool Focused = false;
  bool Accent = false;
  TColor CustomBg = clDefault;
  TColor CustomTextColor = clDefault;
};
struct TVYXButtonColors {
  TColor Face;
  TColor Border;
  TColor Text;
};
TVYXButtonColors VYXButtonColors(const TVYXButtonLook& ALook);

// Moves AColor towards AWith by APercent per cent (per channel, rounded half
// away from zero).
TColor VYXButtonBlend(TColor AColor, TColor AWith, int APercent);

// The push button. Default and Cancel only mark the buttons that a dialog's
// Enter and Escape press (through PerformClick); they change nothing here.
class TVYXButton : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXButton(QWidget* AParent = nullptr);

  bool Default() const { return FDefault; }
  void SetDefault(bool V) { FDefault = V; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool V) { FCancel = V; }
  bool Accent() const { return FAccent; }
  void SetAccent(bool V);
  TColor CustomBg() const { return FCustomBg; }
  void SetCustomBg(TColor V);
  TColor CustomTextColor() const { return FCustomTextColor; }
  void SetCustomTextColor(TColor V);

  // Fires the click when enabled.
  void PerformClick();
  // The caption, centred between the frame's sides.
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  bool FDefault = false;
  bool FCancel = false;
  bool FAccent = false;
  TColor FCustomBg = clDefault;
  TColor FCustomTextColor = clDefault;
};
