// The right panel's widgets without a window: the ranges and first values of
// the inspector's and the object panel's controls, their events, and the tab
// strip's clicks.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include "canvas/USpreadBackground.h"
#include "panels/UObjectPanel.h"
#include "panels/URightTabStrip.h"
#include "panels/USlotInspector.h"
#include "support/RequiredControl.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"

namespace {

template <class T>
T* Find(const QWidget& AParent, const char* AName) {
  T* control = AParent.findChild<T*>(QString::fromLatin1(AName));
  EXPECT_NE(control, nullptr) << AName;
  return control;
}

}  // namespace

TEST(RightPanelWidgets, SlidersAndSpinEditsStartWithTheirRangesAndValues) {
  TSlotInspector inspector;
  const TObjectPanel& panel = *inspector.ObjectPanel();
  const struct {
    const char* Name;
    const TVYXSlider* Slider;
    int Min, Max, Position;
  } sliders[] = {
      {"photo zoom", RequiredControl<TVYXSlider>(&inspector, "FZoomTrack"), 0, 300, 0},
      {"straighten", RequiredControl<TVYXSlider>(&inspector, "FPhotoStraightenTrack"), -150, 150, 0},
      {"border", RequiredControl<TVYXSlider>(&inspector, "FBorderTrack"), 0, 50, 0},
      {"background zoom", RequiredControl<TVYXSlider>(&inspector, "FBgZoomTrack"), 0, 300, 0},
      {"background x", RequiredControl<TVYXSlider>(&inspector, "FBgOffXTrack"), -100, 100, 0},
      {"background y", RequiredControl<TVYXSlider>(&inspector, "FBgOffYTrack"), -100, 100, 0},
      {"mask brush", panel.MaskBrush().Slider, 2, 400, 2},
  };
  for (const auto& s : sliders) {
    EXPECT_EQ(s.Slider->Min(), s.Min) << s.Name;
    EXPECT_EQ(s.Slider->Max(), s.Max) << s.Name;
    EXPECT_EQ(s.Slider->Position(), s.Position) << s.Name;
  }
  EXPECT_TRUE(RequiredControl<TVYXSlider>(&inspector, "FBgOffXTrack")->HasNeutral());
  EXPECT_TRUE(RequiredControl<TVYXSlider>(&inspector, "FBgOffYTrack")->HasNeutral());
  EXPECT_FALSE(RequiredControl<TVYXSlider>(&inspector, "FBgZoomTrack")->HasNeutral());

  const struct {
    const char* Name;
    const TVYXSpinEdit* Spin;
    int Min, Max, Increment, Value;
  } spins[] = {
      {"text size", panel.ObjSizeEdit(), 4, 400, 1, 4},
      {"opacity", panel.ObjOpacityEdit(), 0, 100, 5, 0},
      {"light direction", panel.ShAngle(), 0, 360, 5, 0},
      {"shadow opacity", panel.ShOpacity().Spin, 0, 100, 5, 0},
      {"shadow distance", panel.ShDistance().Spin, 0, 600, 4, 0},
      {"shadow size", panel.ShSize().Spin, 0, 200, 2, 0},
      {"shadow softness", panel.ShSoftness().Spin, 0, 400, 4, 0},
      {"glow opacity", panel.GlOpacity().Spin, 0, 100, 5, 0},
      {"glow size", panel.GlSize().Spin, 0, 300, 2, 0},
      {"glow softness", panel.GlSoftness().Spin, 0, 400, 4, 0},
      {"mask brush", panel.MaskBrush().Spin, 2, 400, 4, 40},
      {"mask hardness", panel.MaskHardness().Spin, 0, 100, 10, 60},
  };
  for (const auto& s : spins) {
    EXPECT_EQ(s.Spin->MinValue(), s.Min) << s.Name;
    EXPECT_EQ(s.Spin->MaxValue(), s.Max) << s.Name;
    EXPECT_EQ(s.Spin->Increment(), s.Increment) << s.Name;
    EXPECT_EQ(s.Spin->Value(), s.Value) << s.Name;
  }
  // Each effect row's slider spans its spin edit's range.
  for (const TFxRow* row : {&panel.ShDistance(), &panel.GlSize(), &panel.MaskHardness()}) {
    EXPECT_EQ(row->Slider->Min(), row->Spin->MinValue());
    EXPECT_EQ(row->Slider->Max(), row->Spin->MaxValue());
  }
}

TEST(RightPanelWidgets, InspectorAndObjectPanelStartAsTheSelectionWillFillThem) {
  TSlotInspector inspector;
  EXPECT_EQ(inspector.size(), QSize(InspectorWidth, InspectorHeight));
  EXPECT_EQ(inspector.childrenRect().bottom() + 1, InspectorHeight);
  for (const char* name : {"FEditPhotoCheck", "FZoomTrack", "FPhotoStraightenTrack", "FResetStraightenButton",
                           "FResetCropButton", "FBorderTrack", "FBorderColorButton", "FBorderScope"})
    EXPECT_FALSE(Find<QWidget>(inspector, name)->isEnabled()) << name;
  for (const char* name : {"FGeometryXEdit", "FSlotZBack", "FBackgroundScope", "FBgZoomTrack", "FBgResetBtn"})
    EXPECT_TRUE(Find<QWidget>(inspector, name)->isEnabled()) << name;
  EXPECT_EQ(RequiredControl<TVYXComboBox>(&inspector, "FBorderScope")->Text(), QStringLiteral("Selecionados"));
  EXPECT_EQ(RequiredControl<TVYXComboBox>(&inspector, "FBackgroundScope")->Text(), QStringLiteral("Lâmina inteira"));
  EXPECT_TRUE(RequiredControl<TVYXCheckBox>(&inspector, "FGeometryLockCheck")->Checked());
  EXPECT_EQ(RequiredControl<QLabel>(&inspector, "FPhotoInfo")->text(),
            QStringLiteral("Selecione uma foto ou um quadro para ver suas propriedades."));

  const TObjectPanel& panel = *inspector.ObjectPanel();
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(panel.geometry(), QRect(6, 608, 250, 1280));
  EXPECT_EQ(panel.ObjBlendCombo()->Items(),
            (QStringList{QStringLiteral("Normal"), QStringLiteral("Multiplicar"), QStringLiteral("Clarear (Screen)"),
                         QStringLiteral("Sobrepor (Overlay)"), QStringLiteral("Luz suave")}));
  EXPECT_EQ(panel.ObjAlignCombo()->Items(),
            (QStringList{QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")}));
  EXPECT_EQ(panel.MaskModeButton()->Caption(), QStringLiteral("Modo: Apagar"));
  // The three kind blocks share the rows from 198 down and no control twice.
  QSet<QWidget*> seen;
  for (const TSpreadObjectKind kind : {sokGradient, sokImage, sokText}) {
    const QList<QWidget*> block = panel.KindControls(kind);
    ASSERT_FALSE(block.isEmpty()) << kind;
    for (QWidget* control : block) {
      EXPECT_GE(control->y(), 198) << control->objectName().toStdString();
      EXPECT_FALSE(seen.contains(control)) << control->objectName().toStdString();
      seen.insert(control);
    }
  }
  EXPECT_TRUE(panel.KindControls(sokImage).contains(Find<QWidget>(panel, "FObjImgBtn")));
  EXPECT_TRUE(panel.KindControls(sokText).contains(panel.ObjAlignCombo()));
}

TEST(RightPanelWidgets, ControlsReportToEventsSetAfterConstruction) {
  TSlotInspector inspector;
  inspector.resize(InspectorWidth, InspectorHeight);
  inspector.show();
  TObjectPanel& panel = *inspector.ObjectPanel();
  QStringList acts;
  inspector.OnSlotAlignClick = [&](QWidget& s) { acts << QStringLiteral("align %1").arg(s.property("Tag").toInt()); };
  inspector.OnBgFramingChanged = [&](const TBgFramingPositions& p) {
    acts << QStringLiteral("framing %1 %2 %3").arg(p.Zoom).arg(p.OffsetX).arg(p.OffsetY);
  };
  inspector.OnBgFramingCommit = [&](QWidget& s) { acts << QStringLiteral("commit ") + s.objectName(); };
  panel.OnMaskBrushChange = [&](QWidget&) { acts << QStringLiteral("brush"); };
  panel.OnObjFxChange = [&](QWidget&) { acts << QStringLiteral("fx"); };
  panel.OnGradEditDone = [&](QWidget& s) { acts << QStringLiteral("edit %1").arg(s.property("Tag").toInt()); };

  ClickAt(Find<QWidget>(inspector, "FSlotAlignB"), QPoint(5, 5));
  TVYXSlider* offX = RequiredControl<TVYXSlider>(&inspector, "FBgOffXTrack");
  Press(offX, QPoint(offX->width() - 2, offX->height() / 2));
  Release(offX, QPoint(offX->width() - 2, offX->height() / 2));
  panel.MaskHardness().Spin->SetValue(70);
  panel.ShSize().Spin->SetValue(10);
  emit Find<TVYXEdit>(panel, "FGradAngleEdit")->InnerEdit()->editingFinished();
  EXPECT_EQ(acts, (QStringList{QStringLiteral("align 3"), QStringLiteral("framing 0 100 0"),
                               QStringLiteral("commit FBgOffXTrack"), QStringLiteral("brush"), QStringLiteral("fx"),
                               QStringLiteral("edit 207")}));
}

TEST(RightPanelWidgets, TabStripReportsTheBandClickedWithTheLeftButton) {
  TRightTabStrip strip;
  strip.resize(46, 500);
  strip.show();
  QList<int> picked;
  strip.OnSelectTab = [&](TRightTabStrip&, int tab) { picked << tab; };
  ClickAt(&strip, QPoint(20, 10));
  ClickAt(&strip, QPoint(20, 200));
  ClickAt(&strip, QPoint(20, 300));
  ClickAt(&strip, QPoint(20, 380));  // below the last band
  SendMouse(&strip, QEvent::MouseButtonPress, QPoint(20, 150), Qt::RightButton);
  EXPECT_EQ(picked, (QList<int>{0, 1, 2}));
}
