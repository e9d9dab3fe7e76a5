/*
 * Tests the themed integer and decimal spin edits through their inner QLineEdit, their arrow
 * column and keys, plus the fixed-point formatters. Typed text counts only once Return commits it
 * (the Type helper) or a step reads it. Unreadable or overflowing text is replaced by the current
 * value, out-of-range text is clamped, and OnChange fires only when the value really changes.
 * Decimal cases run under CommaLocale and show a comma mark.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXControls.h"

namespace {

// Sets the text without committing it; Return then commits it as a user would.
void Type(TVYXSpinFrame* s, const QString& text) {
  s->InnerEdit()->setText(text);
  SendKey(s->InnerEdit(), Qt::Key_Return);
}

}  // namespace

TEST(SpinEdit, TypedValuesAreClampedOrPutBack) {
  TVYXSpinEdit s;
  int changes = 0;
  s.OnChange = [&](QWidget& sender) {
    EXPECT_EQ(&sender, &s);
    ++changes;
  };
  // Spaces are trimmed and 150 clamps to the default Max of 100, after which the text shows the
  // clamped value.
  Type(&s, QStringLiteral(" 150 "));
  EXPECT_EQ(s.Value(), 100);
  EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("100"));
  EXPECT_EQ(changes, 1);
  Type(&s, QStringLiteral("150"));  // already at 100: the text returns, nothing fires
  EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("100"));
  EXPECT_EQ(changes, 1);
  // "99999999999" does not fit an int and is rejected like the other unreadable texts; the text
  // returns to 100.
  for (const char* bad : {"abc", "", "12a", "99999999999"}) {
    Type(&s, QString::fromLatin1(bad));
    EXPECT_EQ(s.Value(), 100) << bad;
    EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("100")) << bad;
  }
  EXPECT_EQ(changes, 1);
  // A value below Min clamps to 0.
  Type(&s, QStringLiteral("-5"));
  EXPECT_EQ(s.Value(), 0);
}

TEST(SpinEdit, BoundsMoveTogether) {
  TVYXSpinEdit s;
  s.SetValue(50);
  int changes = 0;
  s.OnChange = [&](QWidget&) { ++changes; };
  // SetMin above Max raises Max and the value to 200 in one change; SetMax below Min lowers both
  // to -10 and rewrites the text.
  s.SetMin(200);
  EXPECT_EQ(s.MaxValue(), 200);
  EXPECT_EQ(s.Value(), 200);
  EXPECT_EQ(changes, 1);
  s.SetMax(-10);
  EXPECT_EQ(s.MinValue(), -10);
  EXPECT_EQ(s.Value(), -10);
  EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("-10"));
}

// The wheel: ValueWheelTest.cpp.
TEST(SpinEdit, ArrowsAndKeys) {
  TVYXSpinEdit s;
  s.resize(90, 28);
  s.SetIncrement(5);
  s.SetValue(50);
  // x 86 lies in the arrow column 4 pixels from the right edge; y 5 is the up arrow, and y 14
  // already steps down.
  const int x = 90 - 4;
  ClickAt(&s, QPoint(x, 5));
  EXPECT_EQ(s.Value(), 55);
  ClickAt(&s, QPoint(x, 14));  // the middle row steps down
  EXPECT_EQ(s.Value(), 50);
  ClickAt(&s, QPoint(40, 5));  // the text area does not step
  EXPECT_EQ(s.Value(), 50);
  SendKey(s.InnerEdit(), Qt::Key_Up);
  EXPECT_EQ(s.Value(), 55);
  // With increment 5, the two Down presses go from 55 to 50 and then to 45.
  SendKey(s.InnerEdit(), Qt::Key_Down);
  SendKey(s.InnerEdit(), Qt::Key_Down);
  EXPECT_EQ(s.Value(), 45);

  // At the maximum nothing fires.
  s.SetValue(100);
  int changes = 0;
  s.OnChange = [&](QWidget&) { ++changes; };
  SendKey(s.InnerEdit(), Qt::Key_Up);
  ClickAt(&s, QPoint(x, 5));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("100"));
}

// Up/Down and the arrows step as the wheel does, from the text as typed and
// not yet committed: brought within the bounds, from the value when it does not
// read, and in a decimal field from the value itself while the text still
// shows it (its hidden decimals survive).
TEST(SpinEdit, KeysAndArrowsStepFromTheTextAsTyped) {
  CommaLocale comma;
  const struct {
    const char* Name;
    std::function<void(TVYXSpinFrame&, int)> Step;
  } gestures[] = {
      {"keys", [](TVYXSpinFrame& f, int dir) { SendKey(f.InnerEdit(), dir > 0 ? Qt::Key_Up : Qt::Key_Down); }},
      {"arrows", [](TVYXSpinFrame& f, int dir) { ClickAt(&f, QPoint(f.width() - 4, dir > 0 ? 5 : 20)); }},
  };
  // Worked cases: typed "150" clamps to 100 and the step stays at 100, which fires because the
  // value was 9. "-7" clamps to 0 and steps to 1, "abc" and "" fall back to 9 and give 10 and 8,
  // and at 100 an up step with untouched text fires nothing.
  const struct {
    int Start;
    const char* Typed;  // null: the text left as it shows the value
    int Dir;
    std::vector<int> Fired;
  } whole[] = {
      {9, "12", 1, {13}},   {9, " 12 ", -1, {11}}, {9, "150", 1, {100}}, {9, "-7", 1, {1}},
      {9, "abc", 1, {10}},  {9, "", -1, {8}},      {100, nullptr, 1, {}}, {100, "7", 1, {8}},
  };
  for (const auto& g : gestures) {
    TVYXSpinEdit s;
    s.resize(90, 28);
    std::vector<int> fired;
    s.OnChange = [&](QWidget&) { fired.push_back(s.Value()); };
    for (const auto& c : whole) {
      s.SetValue(c.Start);
      if (c.Typed) s.InnerEdit()->setText(QString::fromLatin1(c.Typed));
      fired.clear();
      g.Step(s, c.Dir);
      const std::string name = std::string(g.Name) + " after " + (c.Typed ? c.Typed : "(untouched)");
      EXPECT_EQ(fired, c.Fired) << name;
      // The text must end up showing the last fired value, or the start value when nothing fired.
      EXPECT_EQ(s.InnerEdit()->text(), QString::number(c.Fired.empty() ? c.Start : c.Fired.back())) << name;
    }
    TVYXFloatSpinEdit d;
    d.resize(90, 28);
    // Each decimal case sets a start, may type text, steps once, and checks both the value and the
    // comma-formatted text.
    for (const auto& c : TypedDecimalSteps) {
      d.SetValue(c.Start);
      if (c.Typed) d.InnerEdit()->setText(QString::fromLatin1(c.Typed));
      g.Step(d, c.Dir);
      const std::string name = std::string(g.Name) + " after " + (c.Typed ? c.Typed : "(untouched)");
      EXPECT_DOUBLE_EQ(d.Value(), c.Want) << name;
      EXPECT_EQ(d.InnerEdit()->text(), QString::fromLatin1(c.Shown)) << name;
    }
  }
}

TEST(FloatSpinEdit, CommaLocaleAcceptsBothMarks) {
  CommaLocale comma;
  TVYXFloatSpinEdit s;
  s.SetDecimals(2);
  // Two decimals show zero as "0,00" under the comma locale.
  EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("0,00"));
  int changes = 0;
  s.OnChange = [&](QWidget&) { ++changes; };
  // Both marks read as 2.5; the second commit leaves the value unchanged, so only the first fires.
  for (const char* typed : {"2.5", "2,5"}) {
    Type(&s, QString::fromLatin1(typed));
    EXPECT_DOUBLE_EQ(s.Value(), 2.5) << typed;
    EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("2,50")) << typed;
  }
  EXPECT_EQ(changes, 1);
  // Grouped numbers, spaces, inf, nan and an overflowing exponent are all rejected, and the text
  // goes back to "2,50".
  for (const char* bad : {"1.234,5", "1 234", "inf", "nan", "1e999", "abc", ""}) {
    Type(&s, QString::fromLatin1(bad));
    EXPECT_DOUBLE_EQ(s.Value(), 2.5) << bad;
    EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("2,50")) << bad;
  }
  EXPECT_EQ(changes, 1);
  // A negative count of decimals becomes 0.
  s.SetDecimals(-2);
  EXPECT_EQ(s.DecimalPlaces(), 0);
  EXPECT_EQ(s.InnerEdit()->text(), QStringLiteral("3"));  // 2.5 ties away from zero
}

TEST(FloatSpinEdit, FixedFormat) {
  struct Case {
    double v;
    int dec;
    const char* want;
  } cases[] = {
      {0, 1, "0,0"},           {2.5, 0, "3"},         {-2.5, 0, "-3"},        {2.675, 2, "2,68"},
      {-0.04, 1, "0,0"},       {0.06, 1, "0,1"},      {0.00123, 5, "0,00123"}, {99.96, 1, "100,0"},
      {1234567.5, 1, "1234567,5"}, {-0.0, 2, "0,00"}, {0.1 + 0.2, 3, "0,300"},
  };
  // Rounding is half away from zero: -2.5 gives -3, and 2.675 gives 2,68 even though its double
  // lies just below 2.675. 99.96 carries to 100,0, and a result that rounds to zero, such as -0.04
  // or -0.0, shows no minus sign.
  for (const Case& c : cases) EXPECT_EQ(VYXFormatFixed(c.v, c.dec, QLatin1Char(',')), QString::fromLatin1(c.want)) << c.v;
}

TEST(FloatSpinEdit, OneDecimalAtMost) {
  struct Case {
    double v;
    QChar sep;
    const char* want;
  } cases[] = {
      {3.5, u',', "3,5"}, {3.5, u'.', "3.5"}, {12, u',', "12"},
      {2.96, u',', "3"},  {0.04, u'.', "0"},  {10.05, u',', "10,1"},
  };
  // At most one decimal is shown, and it is dropped when it is zero after rounding: 12 shows "12",
  // 2.96 gives "3", 0.04 gives "0" and 10.05 gives "10,1". The mark is the separator passed in.
  for (const Case& c : cases) EXPECT_EQ(VYXFormatOneDecimal(c.v, c.sep), QString::fromLatin1(c.want)) << c.v;
}

TEST(FloatSpinEdit, ToleranceAndBounds) {
  TVYXFloatSpinEdit s;
  s.SetValue(10);
  int changes = 0;
  s.OnChange = [&](QWidget&) { ++changes; };
  // A difference of 1e-13 counts as the same value, so no change fires.
  s.SetValue(10 + 1e-13);
  EXPECT_EQ(changes, 0);
  // Lowering Max below 10 clamps the value to 5.5, the first change; a Down step of 0.5 then gives
  // 5.0, the second.
  s.SetMax(5.5);
  EXPECT_DOUBLE_EQ(s.Value(), 5.5);
  s.SetIncrement(0.5);
  SendKey(s.InnerEdit(), Qt::Key_Down);
  EXPECT_DOUBLE_EQ(s.Value(), 5.0);
  EXPECT_EQ(changes, 2);
}
