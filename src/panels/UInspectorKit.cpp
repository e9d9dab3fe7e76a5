/*
 * Builds the inspector's controls in one call each. Every helper creates the control as a child of
 * AParent, which then owns it, and gives it its object name, bounds, range or items. It then ties
 * the control's notifications to handlers the caller owns. Forwarding keeps references to those
 * handlers, not copies, so a handler assigned after the control is built is still called, and the
 * caller must keep it alive as long as the control. Mouse buttons are watched by a small event
 * filter that is the control's child object.
 */
#include "panels/UInspectorKit.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

namespace {

// Lives as the watched control's child object, so it is deleted with the control; it holds
// pointers to the caller's events, not copies.
class TMouseButtonHook : public QObject {
 public:
  TMouseButtonHook(QWidget* AControl, const TNotifyEvent* ADown, const TNotifyEvent* AUp)
      : QObject(AControl), FDown(ADown), FUp(AUp) {
    AControl->installEventFilter(this);
  }
  // Only the left button counts: a press goes to FDown and a release to FUp, each only when the
  // pointer is non-null and the function is set.
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    const bool press = AEvent->type() == QEvent::MouseButtonPress;
    if ((press || AEvent->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
      const TNotifyEvent* event = press ? FDown : FUp;
      if (event && *event) (*event)(*static_cast<QWidget*>(AWatched));
    }
    // Returning false lets the control handle the event afterwards, so a press is reported before
    // the control changes its value.
    return false;
  }

 private:
  const TNotifyEvent* FDown;
  const TNotifyEvent* FUp;
};

}  // namespace

TVYXShape* AddInspectorIsland(QWidget* AParent, int ALeft, int ATop, int AHeight) {
  if (AHeight <= 0) return nullptr;
  // lower() puts the island under every sibling that exists now, and siblings created later stack
  // above it by default, so it stays behind either way.
  auto* island = new TVYXShape(AParent);
  island->setGeometry(ALeft, ATop, 250, AHeight);
  island->SetBrushColor(VYXTheme.Surface);
  island->SetBrushStyle(TVYXBrushStyle::bsSolid);
  island->SetPenColor(VYXTheme.Border);
  island->SetPenWidth(1);
  island->setEnabled(false);
  island->lower();
  return island;
}

QLabel* AddInspectorLabel(QWidget* AParent, const QString& ACaption, const QRect& ABounds, bool ABold, TColor AColor) {
  TVYXLabelLook look;
  look.Bold = ABold;
  return VYXMakeLabel(AParent, ACaption, AColor, ABounds, look);
}

TVYXButton* AddInspectorButton(QWidget* AParent, const QString& AName, const QString& ACaption, const QRect& ABounds,
                               const TNotifyEvent& AOnClick, int ATag) {
  // The bounds are passed to AddButton as left, top, width and height; the tag travels as the
  // "Tag" dynamic property, which handlers can read from the sender.
  TVYXButton* button =
      Named(AddButton(AParent, ACaption, ABounds.left(), ABounds.top(), ABounds.width(), ABounds.height()), AName);
  button->setProperty("Tag", ATag);
  button->OnClick = ForwardTo(AOnClick);
  return button;
}

TVYXComboBox* AddInspectorCombo(QWidget* AParent, const QString& AName, const QRect& ABounds, const QStringList& AItems,
                                int AItemIndex) {
  auto* combo = Named(new TVYXComboBox(AParent), AName);
  combo->setGeometry(ABounds);
  combo->Items() = AItems;
  combo->SetItemIndex(AItemIndex);
  return combo;
}

TVYXSpinEdit* AddInspectorSpin(QWidget* AParent, const QString& AName, const QRect& ABounds, int AMin, int AMax,
                               int AIncrement) {
  auto* spin = Named(new TVYXSpinEdit(AParent), AName);
  spin->setGeometry(ABounds);
  spin->SetMax(AMax);
  spin->SetMin(AMin);
  spin->SetIncrement(AIncrement);
  return spin;
}

TVYXEdit* AddTaggedEdit(QWidget* AParent, const QString& AName, const QRect& ABounds, int ATag,
                        const TNotifyEvent& AOnDone, const TKeyEvent& AOnKey) {
  auto* edit = Named(new TVYXEdit(AParent), AName);
  edit->setGeometry(ABounds);
  edit->setProperty("Tag", ATag);
  // The inner edit carries the same tag, so a handler given either widget as sender finds the same
  // number.
  edit->InnerEdit()->setProperty("Tag", ATag);
  edit->OnEditingFinished = ForwardTo(AOnDone);
  // Captures AOnKey by reference, as ForwardTo does for AOnDone, so both handlers must outlive the
  // edit; an empty AOnKey makes key presses go unreported.
  edit->OnKeyDown = [&AOnKey](QWidget& sender, int& key, Qt::KeyboardModifiers shift) {
    if (AOnKey) AOnKey(sender, key, shift);
  };
  return edit;
}

void ReportPosition(TVYXSlider* ATrack, const std::function<void(int)>& AEvent) {
  // Reads the slider's position at each change rather than taking it from the sender, and skips
  // the call while AEvent is empty.
  ATrack->OnChange = [ATrack, &AEvent](QWidget&) {
    if (AEvent) AEvent(ATrack->Position());
  };
}

void ForwardMouseButton(QWidget* AControl, const TNotifyEvent* AOnMouseDown, const TNotifyEvent* AOnMouseUp) {
  new TMouseButtonHook(AControl, AOnMouseDown, AOnMouseUp);
}

TFxRow MakeFxRow(QWidget* AParent, int AY, const QString& ACaption, int AMin, int AMax, int AIncrement,
                 const TNotifyEvent& AOnSliderChange, const TNotifyEvent& AOnSpinChange) {
  TFxRow row;
  // The caption sits 17 px above the slider and the spin edit 2 px above it: for AY = 584 the
  // label is at (6, 567), the slider at (6, 584) and the spin at (166, 582). Only the spin takes
  // AIncrement.
  row.Label = AddInspectorLabel(AParent, ACaption, QRect(6, AY - 17, 160, 14), false, 0xC0C0C0);
  row.Slider = new TVYXSlider(AParent);
  row.Slider->setGeometry(6, AY, 150, 20);
  row.Slider->SetMax(AMax);
  row.Slider->SetMin(AMin);
  row.Slider->OnChange = ForwardTo(AOnSliderChange);
  row.Spin = AddInspectorSpin(AParent, QString(), QRect(166, AY - 2, 76, 22), AMin, AMax, AIncrement);
  row.Spin->OnChange = ForwardTo(AOnSpinChange);
  return row;
}

TVYXSlider* AddInspectorTrack(QWidget* AParent, const QString& AName, const QRect& ABounds, int AMin, int AMax) {
  auto* track = Named(new TVYXSlider(AParent), AName);
  track->setGeometry(ABounds);
  track->SetMax(AMax);
  track->SetMin(AMin);
  track->SetPosition(0);
  return track;
}
