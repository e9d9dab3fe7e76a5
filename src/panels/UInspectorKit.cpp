#include "panels/UInspectorKit.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/UVYXControlsSlider.h"
#include "ui/UVYXControlsSpin.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

namespace {

class TMouseButtonHook : public QObject {
 public:
  TMouseButtonHook(QWidget* AControl, const TNotifyEvent* ADown, const TNotifyEvent* AUp)
      : QObject(AControl), FDown(ADown), FUp(AUp) {
    AControl->installEventFilter(this);
  }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    const bool press = AEvent->type() == QEvent::MouseButtonPress;
    if ((press || AEvent->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton) {
      const TNotifyEvent* event = press ? FDown : FUp;
      if (event && *event) (*event)(*static_cast<QWidget*>(AWatched));
    }
    return false;
  }

 private:
  const TNotifyEvent* FDown;
  const TNotifyEvent* FUp;
};

}  // namespace

TVYXShape* AddInspectorIsland(QWidget* AParent, int ALeft, int ATop, int AHeight) {
  if (AHeight <= 0) return nullptr;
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

QLabel* AddInspectorLabel(QWidget* AParent, const QString& ACaption, const QRect& ABounds, bool ABold,
                          TColor AColor) {
  TVYXLabelLook look;
  look.Bold = ABold;
  return VYXMakeLabel(AParent, ACaption, AColor, ABounds, look);
}

void ForwardMouseButton(QWidget* AControl, const TNotifyEvent* AOnMouseDown, const TNotifyEvent* AOnMouseUp) {
  new TMouseButtonHook(AControl, AOnMouseDown, AOnMouseUp);
}

TFxRow MakeFxRow(QWidget* AParent, int AY, const QString& ACaption, int AMin, int AMax, int AIncrement,
                 const TNotifyEvent& AOnSliderChange, const TNotifyEvent& AOnSpinChange) {
  TFxRow row;
  row.Label = AddInspectorLabel(AParent, ACaption, QRect(6, AY - 17, 160, 14), false, 0xC0C0C0);
  row.Slider = new TVYXSlider(AParent);
  row.Slider->setGeometry(6, AY, 150, 20);
  row.Slider->SetMax(AMax);
  row.Slider->SetMin(AMin);
  row.Slider->OnChange = ForwardTo(AOnSliderChange);
  row.Spin = new TVYXSpinEdit(AParent);
  row.Spin->setGeometry(166, AY - 2, 76, 22);
  row.Spin->SetMax(AMax);
  row.Spin->SetMin(AMin);
  row.Spin->SetIncrement(AIncrement);
  row.Spin->OnChange = ForwardTo(AOnSpinChange);
  return row;
}
