/*
 * Checks how numbers become text and back. FloatToStr writes a double with the separator chosen
 * through SetDecimalSeparator. TryStrToFloat and StrToFloatDef read with that mark or the other
 * one, while TryStrToFloatSep keeps to one mark. FloatToStrDot gives a full-stop text that reads
 * back to the exact double. Integer and boolean readers are checked against their defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/LocaleFormat.h"
#include "platform/NumberText.h"

namespace {

// A null QChar puts the system locale's mark back. The destructor therefore keeps one test's
// separator from reaching the next, even when an assertion ends the test early.
struct SeparatorScope {
  explicit SeparatorScope(QChar c) { SetDecimalSeparator(c); }
  ~SeparatorScope() { SetDecimalSeparator(QChar()); }
};

}  // namespace

TEST(NumberText, WritesGoldenFormsWithTheUsersSeparator) {
  SeparatorScope comma(u',');
  struct Case { double v; const char* text; };
  // The texts keep 15 significant digits: 1234567890123456 has 16, so it becomes
  // 1,23456789012346E15, and 999999999999999.9 rounds up to 1E15. 0.00001 is still written plainly
  // while 9.9e-6 takes the E form, and -0.0 prints as 0.
  const Case cases[] = {
      {0, "0"}, {-0.0, "0"}, {60, "60"}, {0.1 + 0.2, "0,3"}, {1.0 / 3, "0,333333333333333"},
      {0.00001, "0,00001"}, {9.9e-6, "9,9E-6"}, {1e-6, "1E-6"}, {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1,23456789012346E15"}, {1e20, "1E20"}, {-2.5e-7, "-2,5E-7"},
      {7087.0 / 300 * 2.54, "60,0032666666667"}, {11811 * 0.0254, "299,9994"}, {-12.5, "-12,5"},
      {1e15, "1E15"}, {999999999999999.9, "1E15"}, {100, "100"}, {1.5e-7, "1,5E-7"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.v).toStdString(), c.text) << c.v;
  EXPECT_EQ(FloatToStr(2.5, u'.'), "2.5");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
}

TEST(NumberText, ReadsWithTheUsersSeparatorAndTheOtherMarkAsFallback) {
  struct Case { QChar sep; const char* text; bool ok; double v; };
  // The other mark is used only when the user's mark is absent: with ',' set, 1.5 reads as 1.5,
  // but 1.234,5 fails instead of the dot being taken as grouping. Spaces around the number are
  // allowed; Inf, NaN, 1e400, an empty exponent, inner spaces and non-ASCII digits are not.
  const Case cases[] = {
      {u',', "0,3", true, 0.3},        {u',', " -2,5E-7 ", true, -2.5e-7}, {u',', "1E20", true, 1e20},
      {u',', "1.5", true, 1.5},        {u'.', "1,5", true, 1.5},           {u'.', "+4.25e+2", true, 425},
      {u',', ",5", true, 0.5},         {u',', "5,", true, 5},              {u',', "1.234,5", false, 0},
      {u'.', "1,234.5", false, 0},     {u',', "", false, 0},               {u',', "abc", false, 0},
      {u',', "Inf", false, 0},         {u',', "NaN", false, 0},            {u',', "1e400", false, 0},
      {u',', "1E", false, 0},          {u',', "1 0", false, 0},            {u',', "-", false, 0},
      {u',', "1,5x", false, 0},        {u',', "٣", false, 0},
  };
  for (const Case& c : cases) {
    SeparatorScope scope(c.sep);
    double v = -99;
    EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.text), v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.v) << c.text;
    }
    EXPECT_EQ(StrToFloatDef(QString::fromUtf8(c.text), -7), c.ok ? c.v : -7) << c.text;
  }
}

TEST(NumberText, StrictReaderKeepsToItsOneMark) {
  double v = 0;
  EXPECT_TRUE(TryStrToFloatSep("0.25", u'.', v));
  EXPECT_EQ(v, 0.25);
  EXPECT_FALSE(TryStrToFloatSep("0,25", u'.', v));
  EXPECT_FALSE(TryStrToFloatSep("0.25", u',', v));
}

TEST(NumberText, WrittenNumbersReadBackInBothLocales) {
  const double values[] = {0.1, 1.0 / 3, 60.0032666666667, -2.5e-7, 1e20, 299.9994, 12345.678};
  for (QChar sep : {QChar(u','), QChar(u'.')}) {
    SeparatorScope scope(sep);
    for (double v : values) {
      const double back = StrToFloatDef(FloatToStr(v), -1);
      // FloatToStr keeps only 15 digits, so the read-back is compared within a relative 1e-14: 1.0
      // / 3 returns as 0.333333333333333.
      EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
  }
}

TEST(NumberText, ShortestFullStopTextRoundTripsExactly) {
  SeparatorScope comma(u',');
  const double values[] = {0.1, 0.1 + 0.2, 1.0 / 3, 1e-300, 5e-324, 1.7976931348623157e308, -0.0, 123456789.123456789, 2.0 / 3 * 1e-9};
  for (double v : values) {
    const QString text = FloatToStrDot(v);
    EXPECT_FALSE(text.contains(u',')) << text.toStdString();
    double back = 42;
    ASSERT_TRUE(TryStrToFloatSep(text, u'.', back)) << text.toStdString();
    EXPECT_EQ(back, v) << text.toStdString();
  }
  EXPECT_EQ(FloatToStrDot(0.5), "0.5");
}

TEST(NumberText, IntegersAndBooleans) {
  struct Case { const char* text; bool ok; int v; };
  // Only a plain decimal that fits an int is read: 2147483648 is INT_MAX + 1 and falls back to -9
  // instead of wrapping. -2147483647 - 1 is written so because 2147483648 alone does not fit an
  // int.
  const Case cases[] = {
      {"0", true, 0}, {" 42 ", true, 42}, {"-17", true, -17}, {"+5", true, 5},
      {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0}, {"2000000000000", false, 0}, {"1.5", false, 0}, {"", false, 0},
      {"0x10", false, 0}, {"12a", false, 0}, {"-", false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToIntDef(c.text, -9), c.ok ? c.v : -9) << c.text;

  EXPECT_EQ(BoolToStr(true), "1");
  EXPECT_EQ(BoolToStr(false), "0");
  EXPECT_TRUE(StrToBoolDef("1", false));
  EXPECT_TRUE(StrToBoolDef("1abc", false));
  EXPECT_FALSE(StrToBoolDef("true", true));
  EXPECT_FALSE(StrToBoolDef(" 1", true));
  EXPECT_TRUE(StrToBoolDef("", true));
  EXPECT_FALSE(StrToBoolDef("", false));
}
