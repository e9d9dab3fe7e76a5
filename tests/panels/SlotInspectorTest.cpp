// The slot inspector's number reading and texts, and which controls a view
// leaves usable.
#include <gtest/gtest.h>

#include <QLabel>

#include "panels/USlotInspector.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXControls.h"

namespace {

struct TSeparator {
  explicit TSeparator(QChar ASep) { SetDecimalSeparator(ASep); }
  ~TSeparator() { SetDecimalSeparator(QChar()); }
};

}  // namespace

TEST(SlotInspector, TryMeasureValueReadsBothMarksWithEitherSeparator) {
  struct TCase {
    const char* Text;
    bool Ok;
    double Value;
  } cases[] = {{"12,5", true, 12.5}, {"12.5", true, 12.5},  {" 12,5 ", true, 12.5}, {"1.200", true, 1.2},
               {"-5", true, -5},     {"12 cm", false, 0},   {"1,2,3", false, 0},    {"nan", false, 0},
               {"inf", false, 0},    {"", false, 0},        {"1e400", false, 0}};
  for (QChar sep : {QChar(u','), QChar(u'.')}) {
    const TSeparator separator(sep);
    for (const TCase& c : cases) {
      double value = -99;
      EXPECT_EQ(TryMeasureValue(QString::fromUtf8(c.Text), value), c.Ok) << c.Text << " with " << sep.toLatin1();
      if (c.Ok) {
        EXPECT_DOUBLE_EQ(value, c.Value) << c.Text;
      }
    }
  }
}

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
  v.X = 6, v.W = 42, v.RotationDeg = 400, v.FlipH = true, v.BorderWidthMm = 1.5, v.BorderPosition = 15;
  v.StraightenDeg = -2.25;
  si.Refresh(v);
  EXPECT_EQ(si.GeometryEdit(setX)->Text(), QStringLiteral("6,00"));
  EXPECT_EQ(si.GeometryEdit(setWidth)->Text(), QStringLiteral("42,00"));
  EXPECT_EQ(si.GeometryEdit(setRotation)->Text(), QStringLiteral("400"));
  EXPECT_TRUE(si.SlotFlipH()->Checked());
  EXPECT_TRUE(si.SlotZButton(3)->isEnabled());
  EXPECT_FALSE(si.SlotAlignButton(0)->isEnabled());
  EXPECT_EQ(si.BorderLabel()->text(), QStringLiteral("Borda: 1,5 mm"));
  EXPECT_EQ(si.BorderTrack()->Position(), 15);
  EXPECT_TRUE(si.EditPhotoCheck()->isEnabled());
  EXPECT_EQ(si.findChild<QLabel*>(QStringLiteral("FPhotoStraightenLabel"))->text(), QStringLiteral("Horizonte: -2,3°"));

  si.EditPhotoCheck()->SetChecked(true);
  v.Protected = true;
  si.Refresh(v);
  for (QWidget* control : std::initializer_list<QWidget*>{
           si.GeometryEdit(setX), si.GeometryEdit(setHeight), si.GeometryEdit(setRotation), si.GeometryLockCheck(),
           si.SlotFlipH(), si.SlotFlipV(), si.SlotZButton(0), si.SlotAlignButton(3), si.EditPhotoCheck(), si.ZoomTrack(),
           si.StraightenTrack(), si.BorderTrack(), si.BorderColorButton()})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_FALSE(si.EditPhotoCheck()->Checked()) << "photo-edit mode ends on a protected spread";
  EXPECT_EQ(si.GeometryEdit(setX)->Text(), QStringLiteral("6,00")) << "the values still show";

  // Nothing selected: empty fields with the single captions.
  TSlotInspectorView none;
  none.HasProject = true;
  v.Group = true;
  si.Refresh(none);
  EXPECT_TRUE(si.GeometryEdit(setX)->Text().isEmpty());
  EXPECT_FALSE(si.GeometryEdit(setX)->isEnabled());
  EXPECT_EQ(si.GeometryWidthLabel()->text(), QStringLiteral("Largura (cm)"));
  EXPECT_EQ(si.BorderLabel()->text(), QStringLiteral("Borda: --"));
}
