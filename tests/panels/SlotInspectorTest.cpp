// The slot inspector's number reading and texts, which controls a view leaves
// usable, the values its events carry and the values set into it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "canvas/USpreadBackground.h"
#include "panels/USlotInspector.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"
#include "support/PanelControls.h"

namespace {

template <class T>
T* Control(const TSlotInspector& AInspector, const char* AName) {
  // Shorthand for RequiredControl, looking up the inspector's child control by object name.
  return RequiredControl<T>(&AInspector, AName);
}

// Sets the decimal separator for one scope and puts a null QChar back when the scope ends, so a
// separator chosen by one test does not carry into the next.
struct TSeparator {
  explicit TSeparator(QChar ASep) { SetDecimalSeparator(ASep); }
  ~TSeparator() { SetDecimalSeparator(QChar()); }
};

}  // namespace

// Either mark is accepted as the decimal point whatever separator is configured. Surrounding
// spaces are ignored, and "1.200" reads as 1.2, not twelve hundred. Units, a second separator,
// nan, inf, empty text and the out-of-range "1e400" all fail.
TEST(SlotInspector, TryMeasureValueReadsBothMarksWithEitherSeparator) {
  struct TCase {
    const char* Text;
    bool Ok;
    double Value;
  } cases[] = {{"12,5", true, 12.5}, {"12.5", true, 12.5},  {" 12,5 ", true, 12.5}, {"1.200", true, 1.2},
               {"-5", true, -5},     {"12 cm", false, 0},   {"1,2,3", false, 0},    {"nan", false, 0},
               {"inf", false, 0},    {"", false, 0},        {"1e400", false, 0}};
  // Every case runs under both configured separators, giving the same results.
  for (QChar sep : {QChar(u','), QChar(u'.')}) {
    const TSeparator separator(sep);
    for (const TCase& c : cases) {
      // The value is only checked when the parse succeeds; nothing is expected of it on failure.
      double value = -99;
      EXPECT_EQ(TryMeasureValue(QString::fromUtf8(c.Text), value), c.Ok) << c.Text << " with " << sep.toLatin1();
      if (c.Ok) {
        EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
      }
    }
  }
}

// MeasureText always shows two decimals, so 41.999999 rounds to "42,00". AngleText shows at most
// two decimals and drops trailing zeros: 7.125 gives "7,13", 12.5 gives "12,5", and -0.001 gives
// "0" with no minus sign.
TEST(SlotInspector, NumberTexts) {
  const TSeparator separator(u',');
  EXPECT_EQ(MeasureText(6), QStringLiteral("6,00"));
  EXPECT_EQ(MeasureText(41.999999), QStringLiteral("42,00"));
  EXPECT_EQ(AngleText(360), QStringLiteral("360"));
  EXPECT_EQ(AngleText(12.5), QStringLiteral("12,5"));
  EXPECT_EQ(AngleText(-0.001), QStringLiteral("0"));
  EXPECT_EQ(AngleText(7.125), QStringLiteral("7,13"));
  EXPECT_EQ(BorderWidthText(1.5), QStringLiteral("Borda: 1,5 mm"));
}

TEST(SlotInspector, RefreshEnablesWhatTheSelectionAllows) {
  const TSeparator separator(u',');
  TSlotInspector si;
  TSlotInspectorView v;
  v.HasProject = v.HasSlot = v.HasPhoto = v.Selected = v.Single = v.CanReorder = true;
  v.BorderScopeEnabled = v.BorderCanApply = v.HasBorderSlot = true;
  // A rotation of 400 is shown as "400", not wrapped into 0..360.
  v.X = 6, v.W = 42, v.RotationDeg = 400, v.FlipH = true, v.BorderWidthMm = 1.5, v.BorderPosition = 15;
  v.StraightenDeg = -2.25;
  si.Refresh(v);
  EXPECT_EQ(Control<TVYXEdit>(si, "FGeometryXEdit")->Text(), QStringLiteral("6,00"));
  EXPECT_EQ(Control<TVYXEdit>(si, "FGeometryWidthEdit")->Text(), QStringLiteral("42,00"));
  EXPECT_EQ(Control<TVYXEdit>(si, "FGeometryRotationEdit")->Text(), QStringLiteral("400"));
  EXPECT_TRUE(Control<TVYXCheckBox>(si, "FSlotFlipH")->Checked());
  EXPECT_TRUE(Control<TVYXButton>(si, "FSlotZFront")->isEnabled());
  EXPECT_FALSE(Control<TVYXButton>(si, "FSlotAlignL")->isEnabled());
  EXPECT_EQ(Control<QLabel>(si, "FBorderLabel")->text(), QStringLiteral("Borda: 1,5 mm"));
  EXPECT_EQ(Control<TVYXSlider>(si, "FBorderTrack")->Position(), 15);
  EXPECT_TRUE(Control<TVYXCheckBox>(si, "FEditPhotoCheck")->isEnabled());
  // The straighten label shows one decimal, so -2.25 appears as "-2,3". findChild is used directly
  // here and would dereference null if the label were missing.
  EXPECT_EQ(si.findChild<QLabel*>(QStringLiteral("FPhotoStraightenLabel"))->text(), QStringLiteral("Horizonte: -2,3°"));

  Control<TVYXCheckBox>(si, "FEditPhotoCheck")->SetChecked(true);
  v.Protected = true;
  si.Refresh(v);
  // Every listed geometry, flip, order, align, photo, zoom, straighten and border control is
  // disabled on a protected view.
  for (QWidget* control : std::initializer_list<QWidget*>{
           Control<TVYXEdit>(si, "FGeometryXEdit"), Control<TVYXEdit>(si, "FGeometryHeightEdit"),
           Control<TVYXEdit>(si, "FGeometryRotationEdit"), Control<TVYXCheckBox>(si, "FGeometryLockCheck"),
           Control<TVYXCheckBox>(si, "FSlotFlipH"), Control<TVYXCheckBox>(si, "FSlotFlipV"),
           Control<TVYXButton>(si, "FSlotZBack"), Control<TVYXButton>(si, "FSlotAlignB"),
           Control<TVYXCheckBox>(si, "FEditPhotoCheck"), Control<TVYXSlider>(si, "FZoomTrack"),
           Control<TVYXSlider>(si, "FPhotoStraightenTrack"), Control<TVYXSlider>(si, "FBorderTrack"),
           Control<TVYXButton>(si, "FBorderColorButton")})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_FALSE(Control<TVYXCheckBox>(si, "FEditPhotoCheck")->Checked())
      << "photo-edit mode ends on a protected spread";
  EXPECT_EQ(Control<TVYXEdit>(si, "FGeometryXEdit")->Text(), QStringLiteral("6,00")) << "the values still show";

  // Nothing selected: empty fields with the single captions.
  TSlotInspectorView none;
  none.HasProject = true;
  v.Group = true;
  si.Refresh(none);
  // With nothing selected the fields are emptied and disabled. The width caption is the
  // single-selection form, and the border label reads "--".
  EXPECT_TRUE(Control<TVYXEdit>(si, "FGeometryXEdit")->Text().isEmpty());
  EXPECT_FALSE(Control<TVYXEdit>(si, "FGeometryXEdit")->isEnabled());
  EXPECT_EQ(Control<QLabel>(si, "FGeometryWidthLabel")->text(), QStringLiteral("Largura (cm)"));
  EXPECT_EQ(Control<QLabel>(si, "FBorderLabel")->text(), QStringLiteral("Borda: --"));
}

TEST(SlotInspector, EventsCarryTheValuesAndSettersFillTheControls) {
  const TSeparator separator(u',');
  TSlotInspector si;
  si.show();
  TSlotInspectorView v;
  v.HasProject = v.HasSlot = v.HasPhoto = v.Selected = v.Single = true;
  v.BorderScopeEnabled = v.BorderCanApply = true;
  si.Refresh(v);
  QStringList acts;
  si.OnFlipChanged = [&](bool AH, bool AV) { acts << QStringLiteral("flip %1 %2").arg(AH).arg(AV); };
  si.OnEditPhotoChanged = [&](bool AOn) { acts << QStringLiteral("edit photo %1").arg(AOn); };
  si.OnZoomChanged = [&](int APos) { acts << QStringLiteral("zoom %1").arg(APos); };
  si.OnStraightenChanged = [&](int APos) { acts << QStringLiteral("straighten %1").arg(APos); };
  si.OnBorderChanged = [&](int APos) { acts << QStringLiteral("border %1").arg(APos); };
  si.OnBorderScopeChanged = [&](bool AWhole) { acts << QStringLiteral("whole spread %1").arg(AWhole); };
  si.OnGeometryEditDone = [&](int ATag, const QString& AText) {
    acts << QStringLiteral("%1: %2").arg(ATag).arg(AText);
  };
  si.OnSetBackgroundColorClick = [&](int ATag) { acts << QStringLiteral("colour %1").arg(ATag); };
  si.OnBgFramingChanged = [&](const TBgFramingPositions& P) {
    acts << QStringLiteral("background %1 %2 %3").arg(P.Zoom).arg(P.OffsetX).arg(P.OffsetY);
  };

  // Clicking the vertical flip reports both flags, horizontal 0 and vertical 1, since the
  // refreshed view left FlipH false.
  ClickAt(Control<TVYXCheckBox>(si, "FSlotFlipV"), QPoint(6, 10));
  ClickAt(Control<TVYXCheckBox>(si, "FEditPhotoCheck"), QPoint(6, 10));
  Control<TVYXSlider>(si, "FZoomTrack")->SetPosition(120);
  // SetStraighten reports its value through OnStraightenChanged, unlike SetEditPhoto further down,
  // which reports nothing.
  si.SetStraighten(-30);
  Control<TVYXSlider>(si, "FBorderTrack")->SetPosition(15);
  // Combo item 1 reports the whole-spread border scope as true.
  Control<TVYXComboBox>(si, "FBorderScope")->SetItemIndex(1);
  TVYXEdit* width = Control<TVYXEdit>(si, "FGeometryWidthEdit");
  // The text is set and editingFinished is emitted by hand. The width edit then reports tag 2 with
  // the text exactly as typed, not a parsed number.
  width->SetText(QStringLiteral("12,5"));
  emit width->InnerEdit()->editingFinished();
  // Moving one framing slider reports all three positions, with the untouched zoom and X at 0.
  Control<TVYXSlider>(si, "FBgOffYTrack")->SetPosition(-40);
  // The right background colour button reports tag 1.
  ClickAt(Control<TVYXButton>(si, "FBgRightColorButton"), QPoint(5, 5));
  EXPECT_EQ(acts, (QStringList{QStringLiteral("flip 0 1"), QStringLiteral("edit photo 1"), QStringLiteral("zoom 120"),
                               QStringLiteral("straighten -30"), QStringLiteral("border 15"),
                               QStringLiteral("whole spread 1"), QStringLiteral("2: 12,5"),
                               QStringLiteral("background 0 0 -40"), QStringLiteral("colour 1")}));
  EXPECT_TRUE(si.EditPhoto() && si.EditPhotoEnabled() && si.WholeSpreadBorders() && si.AspectLocked());

  // Values set from outside: the photo-edit box reports nothing; the
  // background framing is offered with its positions, or closed.
  acts.clear();
  // Set from outside: the box unchecks without reporting, which the count at the end relies on.
  si.SetEditPhoto(false);
  EXPECT_FALSE(Control<TVYXCheckBox>(si, "FEditPhotoCheck")->Checked());
  // An angle of -3 is shown with one decimal as "-3,0°".
  si.ShowStraightenAngle(-3);
  EXPECT_EQ(Control<QLabel>(si, "FPhotoStraightenLabel")->text(), QStringLiteral("Horizonte: -3,0°"));
  si.SetBackgroundScopeItem(0);
  EXPECT_EQ(si.BackgroundScopeItem(), 0);
  // Only the label text is checked; the colour passed with it is not.
  si.ShowPhotoInfo(QStringLiteral("FOTO SELECIONADA"), 0x0000FF);
  EXPECT_EQ(Control<QLabel>(si, "FPhotoInfo")->text(), QStringLiteral("FOTO SELECIONADA"));
  const char* framing[] = {"FBgZoomTrack", "FBgOffXTrack", "FBgOffYTrack", "FBgResetBtn", "FBgFrameLbl"};
  // Without a background, all five framing controls are disabled. With one, they are enabled and
  // the sliders take the given zoom and X and Y offsets.
  si.RefreshBgFraming(false, {});
  for (const char* name : framing) EXPECT_FALSE(Control<QWidget>(si, name)->isEnabled()) << name;
  si.RefreshBgFraming(true, {50, 20, -10});
  for (const char* name : framing) EXPECT_TRUE(Control<QWidget>(si, name)->isEnabled()) << name;
  EXPECT_EQ(Control<TVYXSlider>(si, "FBgZoomTrack")->Position(), 50);
  EXPECT_EQ(Control<TVYXSlider>(si, "FBgOffXTrack")->Position(), 20);
  EXPECT_EQ(Control<TVYXSlider>(si, "FBgOffYTrack")->Position(), -10);
  // Three reports in total are expected across the setters and both RefreshBgFraming calls in this
  // block.
  EXPECT_EQ(acts.size(), 3) << "the sliders report their moves: " << acts.join(u'|').toStdString();
}
