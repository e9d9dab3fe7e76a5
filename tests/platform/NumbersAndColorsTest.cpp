#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QLocale>

#include "platform/Colors.h"
#include "platform/LocaleFormat.h"
#include "platform/Rounding.h"

TEST(Rounding, HalfToEven) {
  struct Case { double in; long long out; };
  const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {0.49999, 0}, {2.6, 3}, {-2.6, -3}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(RoundToInt(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundToInt(-3.5), -4);
}

TEST(Rounding, MulDivRoundsHalfAwayFromZero) {
  struct Case { int a, b, c, out; };
  const Case cases[] = {
      {1, 1, 2, 1},    {-1, 1, 2, -1},  {3, 1, 2, 2},     {5, 1, 2, 3},   {1, 1, 3, 0},
      {2, 1, 3, 1},    {1, -1, -2, 1},  {-5, 1, -2, 3},   {12, 96, 96, 12}, {12, 144, 96, 18},
      {1, 1, 0, -1},   {2000000000, 2, 1, -1},  {2000000000, 3, 3, 2000000000},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.out) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Colors, RoundTripThroughQColor) {
  const TColor values[] = {0x000000, 0xFFFFFF, 0x1D1B1B, 0x0000FF, 0xFF0000, 0x23A5F5};
  for (TColor c : values) EXPECT_EQ(FromQColor(ToQColor(c)), c);
  const QColor red = ToQColor(0x0000FF);
  EXPECT_EQ(red.red(), 255);
  EXPECT_EQ(red.blue(), 0);
  EXPECT_EQ(RGBToColor(0x12, 0x34, 0x56), 0x563412);
  EXPECT_EQ(FromQColor(QColor(10, 20, 30, 40)), RGBToColor(10, 20, 30));
}

TEST(LocaleFormat, DecimalSeparatorCanBeSetForTests) {
  SetDecimalSeparator(u',');
  EXPECT_EQ(DecimalSeparator(), QChar(u','));
  SetDecimalSeparator(u'.');
  EXPECT_EQ(DecimalSeparator(), QChar(u'.'));
  SetDecimalSeparator(QChar());
  EXPECT_EQ(DecimalSeparator(), QLocale::system().decimalPoint().at(0));
}
