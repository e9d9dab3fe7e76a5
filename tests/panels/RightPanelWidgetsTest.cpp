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
#include "support/PanelControls.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"

namespace {

template <class T>
T* Find(const QWidget& AParent, const char* AName) {
  // Searches every descendant of AParent by object name. A miss records a failure naming the
  // control and returns null, so the test keeps going.
  T* control = AParent.findChild<T*>(QString::fromLatin1(AName));
  EXPECT_NE(control, nullptr) << AName;
  return control;
}

}  // namespace

TEST(RightPanelWidgets, SlidersAndSpinEditsStartWithTheirRangesAndValues) {
  TSlotInspector inspector;
  const TObjectPanel& panel = *inspector.ObjectPanel();
  // Inspector sliders come through RequiredControl; the mask brush slider lives on the object
  // panel and is found with Find.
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
      {"mask brush", Find<TVYXSlider>(panel, "MaskBrushSlider"), 2, 400, 2},
  };
  for (const auto& s : sliders) {
    EXPECT_EQ(s.Slider->Min(), s.Min) << s.Name;
    EXPECT_EQ(s.Slider->Max(), s.Max) << s.Name;
    EXPECT_EQ(s.Slider->Position(), s.Position) << s.Name;
  }
  // Only the two background offset sliders, which span -100 to 100, have a neutral point;
  // background zoom starts at its minimum without one.
  EXPECT_TRUE(RequiredControl<TVYXSlider>(&inspector, "FBgOffXTrack")->HasNeutral());
  EXPECT_TRUE(RequiredControl<TVYXSlider>(&inspector, "FBgOffYTrack")->HasNeutral());
  EXPECT_FALSE(RequiredControl<TVYXSlider>(&inspector, "FBgZoomTrack")->HasNeutral());

  // The mask brush spin starts at 40 while its slider sits at 2, so the two begin apart. Mask
  // hardness starts at 60 and steps by 10.
  const struct {
    const char* Name;
    const TVYXSpinEdit* Spin;
    int Min, Max, Increment, Value;
  } spins[] = {
      {"text size", Find<TVYXSpinEdit>(panel, "FObjSizeEdit"), 4, 400, 1, 4},
      {"opacity", Find<TVYXSpinEdit>(panel, "FObjOpacityEdit"), 0, 100, 5, 0},
      {"light direction", Find<TVYXSpinEdit>(panel, "FShAngle"), 0, 360, 5, 0},
      {"shadow opacity", Find<TVYXSpinEdit>(panel, "ShOpacity"), 0, 100, 5, 0},
      {"shadow distance", Find<TVYXSpinEdit>(panel, "ShDistance"), 0, 600, 4, 0},
      {"shadow size", Find<TVYXSpinEdit>(panel, "ShSize"), 0, 200, 2, 0},
      {"shadow softness", Find<TVYXSpinEdit>(panel, "ShSoftness"), 0, 400, 4, 0},
      {"glow opacity", Find<TVYXSpinEdit>(panel, "GlOpacity"), 0, 100, 5, 0},
      {"glow size", Find<TVYXSpinEdit>(panel, "GlSize"), 0, 300, 2, 0},
      {"glow softness", Find<TVYXSpinEdit>(panel, "GlSoftness"), 0, 400, 4, 0},
      {"mask brush", Find<TVYXSpinEdit>(panel, "MaskBrush"), 2, 400, 4, 40},
      {"mask hardness", Find<TVYXSpinEdit>(panel, "MaskHardness"), 0, 100, 10, 60},
  };
  for (const auto& s : spins) {
    EXPECT_EQ(s.Spin->MinValue(), s.Min) << s.Name;
    EXPECT_EQ(s.Spin->MaxValue(), s.Max) << s.Name;
    EXPECT_EQ(s.Spin->Increment(), s.Increment) << s.Name;
    EXPECT_EQ(s.Spin->Value(), s.Value) << s.Name;
  }
  // Each effect row's slider spans its spin edit's range.
  for (const char* row : {"ShDistance", "GlSize", "MaskHardness"}) {
    // The slider's name is the spin's name with "Slider" appended, as in "ShDistanceSlider".
    const auto* slider = Find<TVYXSlider>(panel, (QByteArray(row) + "Slider").constData());
    const auto* spin = Find<TVYXSpinEdit>(panel, row);
    // Fatal here, because Find only records a miss and the lines below dereference both pointers.
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(slider->Min(), spin->MinValue()) << row;
    EXPECT_EQ(slider->Max(), spin->MaxValue()) << row;
  }
}

TEST(RightPanelWidgets, InspectorAndObjectPanelStartAsTheSelectionWillFillThem) {
  TSlotInspector inspector;
  EXPECT_EQ(inspector.size(), QSize(InspectorWidth, InspectorHeight));
  // QRect's bottom is inclusive, so bottom() + 1 is the edge where the lowest control ends. It
  // must equal InspectorHeight, leaving no empty band and no clipped control.
  EXPECT_EQ(inspector.childrenRect().bottom() + 1, InspectorHeight);
  // The photo and border controls stay disabled until a photo or frame is selected.
  for (const char* name : {"FEditPhotoCheck", "FZoomTrack", "FPhotoStraightenTrack", "FResetStraightenButton",
                           "FResetCropButton", "FBorderTrack", "FBorderColorButton", "FBorderScope"})
    EXPECT_FALSE(Find<QWidget>(inspector, name)->isEnabled()) << name;
  // Geometry, stacking and background controls are usable from the start.
  for (const char* name : {"FGeometryXEdit", "FSlotZBack", "FBackgroundScope", "FBgZoomTrack", "FBgResetBtn"})
    EXPECT_TRUE(Find<QWidget>(inspector, name)->isEnabled()) << name;
  EXPECT_EQ(RequiredControl<TVYXComboBox>(&inspector, "FBorderScope")->Text(), QStringLiteral("Selecionados"));
  EXPECT_EQ(RequiredControl<TVYXComboBox>(&inspector, "FBackgroundScope")->Text(), QStringLiteral("Lâmina inteira"));
  EXPECT_TRUE(RequiredControl<TVYXCheckBox>(&inspector, "FGeometryLockCheck")->Checked());
  EXPECT_EQ(RequiredControl<QLabel>(&inspector, "FPhotoInfo")->text(),
            QStringLiteral("Selecione uma foto ou um quadro para ver suas propriedades."));

  const TObjectPanel& panel = *inspector.ObjectPanel();
  EXPECT_TRUE(panel.isHidden());
  // The panel starts hidden at x 6, y 608 and is 1280 pixels tall.
  EXPECT_EQ(panel.geometry(), QRect(6, 608, 250, 1280));
  EXPECT_EQ(Find<TVYXComboBox>(panel, "FObjBlendCombo")->Items(),
            (QStringList{QStringLiteral("Normal"), QStringLiteral("Multiplicar"), QStringLiteral("Clarear (Screen)"),
                         QStringLiteral("Sobrepor (Overlay)"), QStringLiteral("Luz suave")}));
  EXPECT_EQ(Find<TVYXComboBox>(panel, "FObjAlignCombo")->Items(),
            (QStringList{QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")}));
  EXPECT_EQ(Find<TVYXButton>(panel, "FMkModeBtn")->Caption(), QStringLiteral("Modo: Apagar"));
  // The three kind blocks share the rows from 198 down and no control twice.
  QSet<QWidget*> seen;
  for (const TSpreadObjectKind kind : {sokGradient, sokImage, sokText}) {
    const QList<QWidget*> block = panel.KindControls(kind);
    // Every kind must own at least one control, or this kind's block would be empty.
    ASSERT_FALSE(block.isEmpty()) << kind;
    for (QWidget* control : block) {
      EXPECT_GE(control->y(), 198) << control->objectName().toStdString();
      // The set across all three kinds catches a control placed in two blocks.
      EXPECT_FALSE(seen.contains(control)) << control->objectName().toStdString();
      seen.insert(control);
    }
  }
  EXPECT_TRUE(panel.KindControls(sokImage).contains(Find<QWidget>(panel, "FObjImgBtn")));
  EXPECT_TRUE(panel.KindControls(sokText).contains(Find<QWidget>(panel, "FObjAlignCombo")));
}

TEST(RightPanelWidgets, ControlsReportToEventsSetAfterConstruction) {
  TSlotInspector inspector;
  // Sized and shown so the clicks and presses below land on visible controls.
  inspector.resize(InspectorWidth, InspectorHeight);
  inspector.show();
  TObjectPanel& panel = *inspector.ObjectPanel();
  QStringList acts;
  // The clicked button reports its Tag property; FSlotAlignB carries 3.
  inspector.OnSlotAlignClick = [&](QWidget& s) { acts << QStringLiteral("align %1").arg(s.property("Tag").toInt()); };
  inspector.OnBgFramingChanged = [&](const TBgFramingPositions& p) {
    acts << QStringLiteral("framing %1 %2 %3").arg(p.Zoom).arg(p.OffsetX).arg(p.OffsetY);
  };
  inspector.OnBgFramingCommit = [&](QWidget& s) { acts << QStringLiteral("commit ") + s.objectName(); };
  panel.OnMaskBrushChanged = [&](int radius, int hardness) { acts << QStringLiteral("brush %1 %2").arg(radius).arg(hardness); };
  panel.OnFxChanged = [&](const TFxBoxValues& v) {
    acts << QStringLiteral("fx %1 %2 %3").arg(v.ShadowSize).arg(v.ShadowAngle).arg(v.GlowOn);
  };
  panel.OnGradEditDone = [&](int tag, const QString& text) { acts << QStringLiteral("edit %1 %2").arg(tag).arg(text); };

  ClickAt(Find<QWidget>(inspector, "FSlotAlignB"), QPoint(5, 5));
  TVYXSlider* offX = RequiredControl<TVYXSlider>(&inspector, "FBgOffXTrack");
  // Pressing 2 pixels inside the right end moves the X offset slider to its maximum of 100, giving
  // "framing 0 100 0" with zoom and Y left at 0. The release then reports the commit, naming the
  // slider.
  Press(offX, QPoint(offX->width() - 2, offX->height() / 2));
  Release(offX, QPoint(offX->width() - 2, offX->height() / 2));
  // Only hardness changes, so the report pairs the brush's starting 40 with 70.
  Find<TVYXSpinEdit>(panel, "MaskHardness")->SetValue(70);
  // Shadow size 10 is reported with angle 0 and glow off.
  Find<TVYXSpinEdit>(panel, "ShSize")->SetValue(10);
  // The comma text is reported as typed. SetText alone must not report, since the list expects a
  // single edit entry.
  Find<TVYXEdit>(panel, "FGradAngleEdit")->SetText(QStringLiteral("12,5"));
  // Raised by hand on the inner edit; its report carries the edit's tag 207.
  emit Find<TVYXEdit>(panel, "FGradAngleEdit")->InnerEdit()->editingFinished();
  // The acts must arrive once each, in the order the controls were used.
  EXPECT_EQ(acts, (QStringList{QStringLiteral("align 3"), QStringLiteral("framing 0 100 0"),
                               QStringLiteral("commit FBgOffXTrack"), QStringLiteral("brush 40 70"),
                               QStringLiteral("fx 10 0 0"), QStringLiteral("edit 207 12,5")}));
}

TEST(RightPanelWidgets, TabStripReportsTheBandClickedWithTheLeftButton) {
  TRightTabStrip strip;
  // The strip is 500 pixels tall; the clicks at y 10, 200 and 300 hit bands 0, 1 and 2.
  strip.resize(46, 500);
  strip.show();
  QList<int> picked;
  strip.OnSelectTab = [&](TRightTabStrip&, int tab) { picked << tab; };
  ClickAt(&strip, QPoint(20, 10));
  ClickAt(&strip, QPoint(20, 200));
  ClickAt(&strip, QPoint(20, 300));
  ClickAt(&strip, QPoint(20, 380));  // below the last band
  // A right press must report nothing.
  SendMouse(&strip, QEvent::MouseButtonPress, QPoint(20, 150), Qt::RightButton);
  // Only the three left clicks on bands are reported.
  EXPECT_EQ(picked, (QList<int>{0, 1, 2}));
}
