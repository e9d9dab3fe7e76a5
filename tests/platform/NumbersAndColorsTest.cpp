/*
 * Checks the numeric and colour helpers: half-to-even rounding with saturation, MulDiv's rounding
 * and its error value, and the TColor layout against QColor. It also covers the test override of
 * the decimal separator, HSV conversion, and hex and web-name parsing. TColor keeps red in the low
 * byte, so its hex literals read as 0xBBGGRR, while the #RRGGBB texts go through TryParseHex and
 * HexOf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QLocale>

#include "platform/Colors.h"
#include "platform/LocaleFormat.h"
#include "platform/Rounding.h"

TEST(Rounding, HalfToEven) {
  struct Case { double in; long long out; };
  // Exact halves go to the even neighbour (2.5 gives 2, -1.5 gives -2) and RoundToInt(-3.5) gives
  // the even -4. NaN gives 0, and values past the range saturate at the type's maximum.
  const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {0.49999, 0}, {2.6, 3}, {-2.6, -3}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_EQ(RoundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(RoundToInt(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundToInt(-3.5), -4);
}

TEST(Rounding, MulDivRoundsHalfAwayFromZero) {
  struct Case { int a, b, c, out; };
  // MulDiv rounds a * b / c with halves away from zero: 3 * 1 / 2 = 1.5 gives 2 and -5 * 1 / -2 =
  // 2.5 gives 3. A zero divisor or a result past int (2000000000 * 2) gives -1. Yet 2000000000 * 3
  // / 3 still gives 2000000000, so the product is not kept in an int.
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

namespace {

TColor Hex(const char* text) {
  // The output starts at -1 so that a failed parse cannot pass as black 0x000000.
  TColor c = -1;
  EXPECT_TRUE(TryParseHex(QLatin1String(text), c)) << text;
  return c;
}

}  // namespace

TEST(ColorHelpers, HsvRoundTripsAndHueWrap) {
  // Each text's channels must survive RGB to HSV to RGB unchanged, greys and one-step values
  // included.
  for (const char* text : {"#000000", "#FFFFFF", "#FF0000", "#00FF00", "#0000FF", "#FF8000", "#123456", "#808080",
                           "#FEDCBA", "#010203"}) {
    const TColor c = Hex(text);
    double h, s, v;
    RGBtoHSV(ColorRed(c), ColorGreen(c), ColorBlue(c), h, s, v);
    std::uint8_t r, g, b;
    HSVtoRGB(h, s, v, r, g, b);
    EXPECT_EQ(HexOf(RGBToColor(r, g, b)), QLatin1String(text));
  }
  struct Case {
    double h, s, v;
    const char* hex;
  };
  const Case cases[] = {
      {30, 1, 1, "#FF8000"},   // 127.5 rounds to the even 128
      {-30, 1, 1, "#FF0080"},  // same as 330
      {720, 1, 1, "#FF0000"},
      {200, 0, 0.5, "#808080"},  // no saturation: grey whatever the hue
      {360, 1, 1, "#FF0000"},
  };
  for (const Case& c : cases) {
    std::uint8_t r, g, b;
    HSVtoRGB(c.h, c.s, c.v, r, g, b);
    EXPECT_EQ(HexOf(RGBToColor(r, g, b)), QLatin1String(c.hex)) << c.h;
  }
  double h, s, v;
  RGBtoHSV(255, 0, 128, h, s, v);
  EXPECT_NEAR(h, 329.88, 0.01);  // a negative hue gets 360 added
}

TEST(ColorHelpers, HexTextsAndWebNames) {
  for (const char* ok : {"#abc", "abc", " #AABBCC ", "aAbBcC"}) {
    TColor c = 0;
    EXPECT_TRUE(TryParseHex(QLatin1String(ok), c)) << ok;
    EXPECT_EQ(HexOf(c), QStringLiteral("#AABBCC")) << ok;
  }
  // A refused text leaves the output as it was (77); five hex digits, a sign or a 0x prefix are
  // refused.
  for (const char* bad : {"#abcde", "abcdeg", "", "#", "12 456", "#+12345", "0x1234"}) {
    TColor c = 77;
    EXPECT_FALSE(TryParseHex(QLatin1String(bad), c)) << bad;
    EXPECT_EQ(c, 77);
  }
  EXPECT_EQ(WebNameOf(Hex("#FFFFFF")), QStringLiteral("branco"));
  EXPECT_EQ(WebNameOf(Hex("#FF8000")), QStringLiteral("laranja"));
  EXPECT_EQ(WebNameOf(Hex("#FFA500")), QStringLiteral("—"));
  EXPECT_EQ(WebNameOf(Hex("#000080")), QStringLiteral("azul-marinho"));
  EXPECT_EQ(WebNameOf(Hex("#008080")), QStringLiteral("azul-petróleo"));
  EXPECT_EQ(WebNameOf(Hex("#FF0000") | 0x20000000), QStringLiteral("vermelho"));  // low 24 bits only
}
