#pragma once
// Construction helpers shared by the right panel's inspector and its object
// panel: the light islands behind sections, labels in the panel's colours,
// and the forwarding of a control's notification to a panel event.

#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/Colors.h"
#include "ui/UVYXControlsBase.h"
#include "ui/UVYXControlsText.h"

class QLabel;
class QWidget;
class TVYXButton;
class TVYXComboBox;
class TVYXShape;
class TVYXSpinEdit;

// The colour of the inspector's labels.
inline constexpr TColor InspectorLabelColor = 0xE9E7E7;

// A light rectangle behind a section: nothing when AHeight <= 0; otherwise a
// shape at (ALeft, ATop, 250, AHeight) that takes no mouse input, sent behind
// all its siblings.
TVYXShape* AddInspectorIsland(QWidget* AParent, int ALeft, int ATop, int AHeight);
// A label with fixed bounds in AColor (the inspector's label colour unless
// given), bold when asked.
QLabel* AddInspectorLabel(QWidget* AParent, const QString& ACaption, const QRect& ABounds, bool ABold = false,
                          TColor AColor = InspectorLabelColor);

// Gives a control the name it is known by; returns it.
template <class T>
T* Named(T* AControl, const QString& AName) {
  AControl->setObjectName(AName);
  return AControl;
}
// A check box or switch with that caption and those bounds.
template <class T>
T* AddTwoState(QWidget* AParent, const QString& AName, const QString& ACaption, const QRect& ABounds) {
  auto* control = Named(new T(AParent), AName);
  control->SetCaption(ACaption);
  control->setGeometry(ABounds);
  return control;
}
// A push button reporting to AOnClick, with ATag as its "Tag" property. The
// button keeps a reference to AOnClick, so a temporary is refused.
TVYXButton* AddInspectorButton(QWidget* AParent, const QString& AName, const QString& ACaption, const QRect& ABounds,
                               const TNotifyEvent& AOnClick, int ATag = 0);
TVYXButton* AddInspectorButton(QWidget*, const QString&, const QString&, const QRect&, TNotifyEvent&&, int = 0) = delete;
class TVYXSlider;
// A slider over AMin..AMax at position 0.
TVYXSlider* AddInspectorTrack(QWidget* AParent, const QString& AName, const QRect& ABounds, int AMin, int AMax);
// A combo box with those items, AItemIndex selected.
TVYXComboBox* AddInspectorCombo(QWidget* AParent, const QString& AName, const QRect& ABounds, const QStringList& AItems,
                                int AItemIndex = -1);
// A spin edit over AMin..AMax in steps of AIncrement.
TVYXSpinEdit* AddInspectorSpin(QWidget* AParent, const QString& AName, const QRect& ABounds, int AMin, int AMax,
                               int AIncrement);
// A one-line edit whose number the handlers tell by ATag (the "Tag" property
// of the edit and of its inner edit): finished editing goes to AOnDone, keys
// to AOnKey.
TVYXEdit* AddTaggedEdit(QWidget* AParent, const QString& AName, const QRect& ABounds, int ATag,
                        const TNotifyEvent& AOnDone, const TKeyEvent& AOnKey);

// A handler that hands the control's notification on to AEvent when it is
// set (the event may be set after the control was built). It keeps a
// reference to AEvent, so a temporary is refused.
inline TNotifyEvent ForwardTo(const TNotifyEvent& AEvent) {
  return [&AEvent](QWidget& Sender) {
    if (AEvent) AEvent(Sender);
  };
}
TNotifyEvent ForwardTo(TNotifyEvent&&) = delete;

class TVYXSlider;
// Hands the slider's position on to AEvent on each change, when the event is
// set (it may be set after the slider was built). It keeps a reference to
// AEvent, so a temporary is refused.
void ReportPosition(TVYXSlider* ATrack, const std::function<void(int)>& AEvent);
void ReportPosition(TVYXSlider*, std::function<void(int)>&&) = delete;

// Reports the left mouse button's press and release on AControl through the
// events (either may be null or unset), before the control handles them (a
// press is reported while the control still holds its old value).
void ForwardMouseButton(QWidget* AControl, const TNotifyEvent* AOnMouseDown, const TNotifyEvent* AOnMouseUp);

// One effect row: its caption, slider and spin edit.
struct TFxRow {
  QLabel* Label = nullptr;
  TVYXSlider* Slider = nullptr;
  TVYXSpinEdit* Spin = nullptr;
};
// Builds an effect row whose slider lies at AY in AParent: the caption above
// it at (6, AY - 17, 160, 14), the slider (6, AY, 150, 20) over AMin..AMax
// and the spin edit (166, AY - 2, 76, 22) with the same range and
// AIncrement. The slider reports to AOnSliderChange, the spin edit to
// AOnSpinChange.
TFxRow MakeFxRow(QWidget* AParent, int AY, const QString& ACaption, int AMin, int AMax, int AIncrement,
                 const TNotifyEvent& AOnSliderChange, const TNotifyEvent& AOnSpinChange);
