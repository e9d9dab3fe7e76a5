// The wheel over value controls held in a scrolling box, turned as a user
// turns it: without the focus it scrolls the box and changes no value; with
// the focus it steps the control, a number field from the text as typed.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <vector>

#include "UiTestKit.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsFontPicker.h"

namespace {

// One control of each kind, with its value as text, the widget that takes the
// focus for it and its value after one notch away from the user while it has
// the focus.
struct HeldControl {
  const char* Kind;
  QWidget* Control;
  QWidget* FocusHolder;
  std::function<QString()> Value;
  QString FocusedNotchUp;
};

// A shown, active window: a plain edit at the top and, below it, a scrolling
// box whose content holds the controls well below its first screen.
struct WheelDesk {
  ThemedParent window{QSize(400, 300)};
  QLineEdit* elsewhere = new QLineEdit(&window);
  QScrollArea* box = MakeScrollBox(&window, VYXTheme.Background, QStringLiteral("box"));
  std::vector<HeldControl> controls;

  WheelDesk() {
    elsewhere->setGeometry(0, 0, 100, 30);
    box->setGeometry(0, 40, 400, 260);
    box->widget()->resize(400, 3000);
    auto* spin = Hold(new TVYXSpinEdit);
    spin->SetValue(50);
    auto* decimal = Hold(new TVYXFloatSpinEdit);
    decimal->SetValue(5.5);
    auto* slider = Hold(new TVYXSlider);
    slider->SetStep(5);
    slider->SetPosition(50);
    auto* combo = Hold(new TVYXComboBox);
    combo->Items() << QStringLiteral("Esquerda") << QStringLiteral("Centro") << QStringLiteral("Direita");
    combo->SetItemIndex(1);
    auto* font = Hold(new TVYXFontPicker);
    font->SetFontName(QStringLiteral("DejaVu Sans"));
    auto* dial = Hold(new TVYXAngleDial);
    auto* nativeSpin = Hold(new QDoubleSpinBox);
    nativeSpin->setValue(5);
    VYXWheelOnlyWithFocus(*nativeSpin);
    auto* nativeCombo = Hold(new QComboBox);
    nativeCombo->addItems({QStringLiteral("Máxima"), QStringLiteral("Alta"), QStringLiteral("Média")});
    nativeCombo->setCurrentIndex(1);
    VYXWheelOnlyWithFocus(*nativeCombo);
    const auto number = [](auto read) { return [read] { return QString::number(read()); }; };
    controls = {
        {"number field", spin, spin->InnerEdit(), number([spin] { return spin->Value(); }), QStringLiteral("51")},
        {"decimal field", decimal, decimal->InnerEdit(), number([decimal] { return decimal->Value(); }),
         QStringLiteral("6.5")},
        {"slider", slider, slider, number([slider] { return slider->Position(); }), QStringLiteral("55")},
        {"combo box", combo, combo, [combo] { return combo->Text(); }, QStringLiteral("Esquerda")},
        {"font picker", font, font, [font] { return font->FontName(); }, QStringLiteral("DejaVu Sans")},
        {"angle dial", dial, dial, number([dial] { return dial->Angle(); }), QStringLiteral("135")},
        {"native spin box", nativeSpin, nativeSpin, number([nativeSpin] { return nativeSpin->value(); }),
         QStringLiteral("6")},
        {"native combo box", nativeCombo, nativeCombo, [nativeCombo] { return nativeCombo->currentText(); },
         QStringLiteral("Máxima")},
    };
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  template <class T>
  T* Hold(T* AControl) {
    AControl->setParent(box->widget());
    AControl->setGeometry(10, 600 + 60 * int(box->widget()->children().size()), 200, 28);
    return AControl;
  }
  // Scrolls the box so that the control is in its first 100 pixels.
  void Bring(QWidget* AControl) { box->verticalScrollBar()->setValue(AControl->y() - 100); }
  int Scrolled() const { return box->verticalScrollBar()->value(); }
};

}  // namespace

TEST(ValueWheel, WithoutTheFocusEveryControlScrollsItsBoxAndKeepsItsValue) {
  WheelDesk desk;
  auto* disabled = desk.Hold(new TVYXSpinEdit);
  disabled->SetValue(7);
  disabled->setEnabled(false);
  desk.controls.push_back({"disabled number field", disabled, disabled->InnerEdit(),
                           [disabled] { return QString::number(disabled->Value()); }, QString()});
  for (const HeldControl& c : desk.controls) {
    c.Control->show();
    desk.Bring(c.Control);
    desk.elsewhere->setFocus();
    const QString value = c.Value();
    const int top = desk.Scrolled();
    UserWheel(c.Control, -120);
    EXPECT_GT(desk.Scrolled(), top) << c.Kind << ": the box did not scroll down";
    UserWheel(c.Control, 120);
    EXPECT_EQ(desk.Scrolled(), top) << c.Kind << ": the box did not scroll back";
    EXPECT_EQ(c.Value(), value) << c.Kind;
    EXPECT_EQ(QApplication::focusWidget(), desk.elsewhere) << c.Kind << " took the focus";
  }
}

// Number fields, sliders and choices step; the font picker and the dial have
// no step and leave the wheel to the box even with the focus.
TEST(ValueWheel, WithTheFocusAControlThatStepsTakesOneStepPerNotch) {
  WheelDesk desk;
  for (const HeldControl& c : desk.controls) {
    desk.Bring(c.Control);
    c.FocusHolder->setFocus();
    ASSERT_TRUE(c.FocusHolder->hasFocus()) << c.Kind;
    const QString value = c.Value();
    const int top = desk.Scrolled();
    UserWheel(c.Control, 120);
    EXPECT_EQ(c.Value(), c.FocusedNotchUp) << c.Kind;
    if (value == c.FocusedNotchUp) EXPECT_LT(desk.Scrolled(), top) << c.Kind << ": neither stepped nor scrolled";
    else EXPECT_EQ(desk.Scrolled(), top) << c.Kind << ": stepped and scrolled too";
  }
}

TEST(ValueWheel, SlidersAndCombosStepWithinTheirEnds) {
  WheelDesk desk;
  auto* slider = desk.box->widget()->findChild<TVYXSlider*>();
  auto* combo = desk.box->widget()->findChild<TVYXComboBox*>();
  int comboChanges = 0;
  combo->OnChange = [&](QWidget&) { ++comboChanges; };
  const struct {
    QWidget* Control;
    std::vector<int> Deltas;
    std::function<int()> Value;
    int Want;
  } cases[] = {
      {slider, {-120, -60, -60}, [&] { return slider->Position(); }, 40},  // two half notches make one
      {slider, {120 * 30}, [&] { return slider->Position(); }, 100},
      {combo, {-120 * 5}, [&] { return combo->ItemIndex(); }, 2},  // the last item, never past it
      {combo, {120 * 5}, [&] { return combo->ItemIndex(); }, 0},   // the first, never "nothing"
  };
  for (const auto& c : cases) {
    desk.Bring(c.Control);
    c.Control->setFocus();
    for (const int delta : c.Deltas) UserWheel(c.Control, delta);
    EXPECT_EQ(c.Value(), c.Want) << c.Control->metaObject()->className();
  }
  EXPECT_EQ(comboChanges, 2);
}

namespace {

// Types AText over the field's whole text, without committing it.
void TypeOver(TVYXSpinFrame* AField, const char* AText) {
  QLineEdit* edit = AField->InnerEdit();
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromUtf8(AText));
}

}  // namespace

// What the typed text would commit is where the step starts: within the
// bounds, and from the value when the text does not read. The typed value
// itself is never committed on its own.
TEST(ValueWheel, AFocusedNumberFieldStepsFromTheTextAsTyped) {
  CommaLocale comma;
  WheelDesk desk;
  auto* spin = desk.box->widget()->findChild<TVYXSpinEdit*>();
  desk.Bring(spin);
  std::vector<int> fired;
  spin->OnChange = [&](QWidget&) { fired.push_back(spin->Value()); };
  const struct {
    int Start;
    const char* Typed;  // null: the text left as it shows the value
    std::vector<int> Deltas;
    std::vector<int> Fired;
  } whole[] = {
      {9, "12", {120}, {13}},
      {9, "12", {-120}, {11}},
      {9, " 12 ", {240}, {13, 14}},
      {9, "12", {-60, -60}, {11}},
      {9, "150", {120}, {100}},
      {9, "150", {-120}, {99}},
      {9, "-7", {120}, {1}},
      {9, "abc", {120}, {10}},
      {9, "", {-120}, {8}},
      {100, nullptr, {120}, {}},
      {100, "7", {120}, {8}},
  };
  for (const auto& c : whole) {
    spin->SetValue(c.Start);
    spin->InnerEdit()->setFocus();
    if (c.Typed) TypeOver(spin, c.Typed);
    fired.clear();
    const int top = desk.Scrolled();
    for (const int delta : c.Deltas) UserWheel(spin, delta);
    const int want = c.Fired.empty() ? c.Start : c.Fired.back();
    EXPECT_EQ(fired, c.Fired) << (c.Typed ? c.Typed : "(untouched)");
    EXPECT_EQ(spin->InnerEdit()->text(), QString::number(want)) << (c.Typed ? c.Typed : "(untouched)");
    EXPECT_EQ(desk.Scrolled(), top);
  }

  auto* decimal = desk.box->widget()->findChild<TVYXFloatSpinEdit*>();
  desk.Bring(decimal);
  for (const auto& c : TypedDecimalSteps) {
    decimal->SetValue(c.Start);
    decimal->InnerEdit()->setFocus();
    if (c.Typed) TypeOver(decimal, c.Typed);
    UserWheel(decimal, c.Dir * 120);
    EXPECT_DOUBLE_EQ(decimal->Value(), c.Want) << (c.Typed ? c.Typed : "(untouched)");
    EXPECT_EQ(decimal->InnerEdit()->text(), QString::fromLatin1(c.Shown)) << (c.Typed ? c.Typed : "(untouched)");
  }
}
