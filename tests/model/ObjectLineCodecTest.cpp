/*
 * Checks the one-line text form of a spread object and its helpers. ToLine writes KEY=value pairs
 * joined by "|" in a fixed order, with full stops in numbers whatever the separator. FromLine
 * starts from defaults and takes each usable pair, clamping or ignoring bad values. Text goes as
 * upper-case hex of its UTF-8 bytes, and EscNL and UnescNL turn line breaks, backslashes and
 * characters no text file holds into escapes and back.
 */
#include <gtest/gtest.h>

#include "FileTestSupport.h"
#include "model/UObjectLineCodec.h"

// The whole default line is pinned, so any change to a key, to their order or to a default value
// fails here. X=0.25 keeps its full stop under the comma separator.
TEST(ObjectLineCodec, NewObjectLineIsPinnedAndUsesFullStopsInEveryLocale) {
  SeparatorScope comma(u',');
  TSpreadObject o;
  o.X = 0.25;
  EXPECT_EQ(o.ToLine().toStdString(),
            "K=0|X=0.25|Y=0.1|W=0.5|H=0.5|R=0|FH=0|FV=0|Z=0|V=1|C0=16777215|A0=0|C1=16777215|A1=255|GA=0|"
            "FP=|TX=546578746F|FN=5365676F65205549|FS=24|FC=0|BO=0|IT=0|AL=1|DN=|OP=255|BL=0|SE=0|SC=0|SO=140|"
            "SA=135|SD=14|SZ=0|SF=10|GE=0|GC=16777215|GO=180|GZ=8|GF=18|MK=");
}

TEST(ObjectLineCodec, FromLineRestoresEveryField) {
  SeparatorScope comma(u',');
  for (const TSpreadObject& original : {TSpreadObject(), BusyObject()}) {
    const QString line = original.ToLine();
    EXPECT_FALSE(line.contains(u'\n'));
    // The target starts as a different object, so a field that FromLine did not write would keep a
    // wrong value.
    TSpreadObject back = BusyObject();
    back.Kind = sokImage;
    back.FromLine(line);
    ExpectSameObject(back, original);
  }
}

TEST(ObjectLineCodec, EmptyOrDamagedLinesTakeDefaults) {
  TSpreadObject empty = BusyObject();
  // An empty line resets every field rather than leaving the old values.
  empty.FromLine(QString());
  ExpectSameObject(empty, TSpreadObject());

  struct Case {
    const char* line;
    std::function<bool(const TSpreadObject&)> check;
  };
  // Out-of-range bytes clamp (OP 300 gives 255, -5 gives 0, BL 9 gives 4). Keys match without
  // case. A comma, inf, nan or text keeps the default, and the first of two equal keys wins. A
  // non-hex pair in TX reads as a space, and an odd last digit is dropped. K=258 gives 2, while
  // unknown kinds such as 7 stay. FH=5 is true and BO=x false. A value may hold "=", and a piece
  // without "=", an empty piece or a key with a leading space is skipped.
  const Case cases[] = {
      {"OP=300", [](const TSpreadObject& o) { return o.Opacity == 255; }},
      {"OP=-5", [](const TSpreadObject& o) { return o.Opacity == 0; }},
      {"BL=9", [](const TSpreadObject& o) { return o.BlendMode == 4; }},
      {"SO=999|GO=-1", [](const TSpreadObject& o) { return o.ShadowOpacity == 255 && o.GlowOpacity == 0; }},
      {"x=0.25", [](const TSpreadObject& o) { return o.X == 0.25; }},
      {"X=0,25", [](const TSpreadObject& o) { return o.X == 0.1; }},
      {"X=inf|Y=nan|W=abc", [](const TSpreadObject& o) { return o.X == 0.1 && o.Y == 0.1 && o.W == 0.5; }},
      {"X=0.3|X=0.4", [](const TSpreadObject& o) { return o.X == 0.3; }},
      {"TX=41G2", [](const TSpreadObject& o) { return o.Text == "A "; }},
      {"TX=414", [](const TSpreadObject& o) { return o.Text == "A"; }},
      {"TX=", [](const TSpreadObject& o) { return o.Text.isEmpty(); }},
      {"K=258|A0=511|A1=-1", [](const TSpreadObject& o) { return o.Kind == 2 && o.Alpha0 == 255 && o.Alpha1 == 255; }},
      {"K=7", [](const TSpreadObject& o) { return o.Kind == 7; }},
      {"V=0|FH=5|BO=x", [](const TSpreadObject& o) { return !o.Visible && o.FlipH && !o.Bold; }},
      {"MK=abc==|Z", [](const TSpreadObject& o) { return o.MaskPng == "abc=="; }},
      {" X=0.9||X=0.2", [](const TSpreadObject& o) { return o.X == 0.2; }},
  };
  for (const Case& c : cases) {
    TSpreadObject o;
    o.FromLine(c.line);
    EXPECT_TRUE(c.check(o)) << c.line;
  }
}

TEST(ObjectLineCodec, HexText) {
  // Output is upper-case hex of the UTF-8 bytes, so "ç" gives two bytes, C3 A7; lower-case digits
  // read back as well.
  EXPECT_EQ(SpreadTextHexEnc("Ab"), "4162");
  EXPECT_EQ(SpreadTextHexEnc(QString()), "");
  EXPECT_EQ(SpreadTextHexEnc(QString::fromUtf8("ç")), "C3A7");
  EXPECT_EQ(SpreadTextHexDec("c3a7"), QString::fromUtf8("ç"));
  EXPECT_EQ(SpreadTextHexDec("4162"), "Ab");
}

TEST(ObjectLineCodec, NewlineEscape) {
  struct Case { const char* text; const char* escaped; const char* unescaped; };
  // Each of \r\n, \n and \r becomes one "\n" escape and reads back as \n, and a literal backslash
  // is doubled.
  const Case cases[] = {
      {"a\\nb", "a\\\\nb", "a\\nb"},
      {"l1\r\nl2\nl3\rl4", "l1\\nl2\\nl3\\nl4", "l1\nl2\nl3\nl4"},
      {"C:\\Fotos\\", "C:\\\\Fotos\\\\", "C:\\Fotos\\"},
      {"\n\n", "\\n\\n", "\n\n"},
      {"sem escapes", "sem escapes", "sem escapes"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscNL(c.text).toStdString(), c.escaped) << c.text;
    EXPECT_EQ(UnescNL(EscNL(c.text)).toStdString(), c.unescaped) << c.text;
  }
  // A lone trailing backslash stays, and an unknown escape drops its backslash.
  EXPECT_EQ(UnescNL("ab\\"), "ab\\");
  EXPECT_EQ(UnescNL("a\\qb"), "aqb");

  // What no text file holds (NUL, a lone surrogate) goes as "\u" and four
  // digits; a pair stays as it is, and a "\u" of the text is escaped as text.
  const QString held = QString::fromUtf16(u"a") + QChar(0) + QChar(0xD800) + QString::fromUtf16(u"b\\u0041") +
                       QChar(0xDC00) + QString::fromUtf16(u"\U0001F600\uFEFF\u2028\t\u0001");
  EXPECT_EQ(EscNL(held), QString::fromUtf16(u"a\\u0000\\uD800b\\\\u0041\\uDC00\U0001F600\uFEFF\u2028\t\u0001"));
  EXPECT_EQ(UnescNL(EscNL(held)), held);
  // Each escaped character read back at the very end of a text, alone and
  // after others.
  const QString lasts[] = {QString(QChar(0)), QString(QChar(0xD83D)), QString(QChar(0xDC00)), QStringLiteral("\\"),
                           QStringLiteral("\n")};
  for (const QString& last : lasts)
    for (const QString& text : {last, QStringLiteral("fim") + last, last + last})
      EXPECT_EQ(UnescNL(EscNL(text)), text) << EscNL(text).toStdString();
  // A "\u" without four hexadecimal digits reads as before: the letter.
  EXPECT_EQ(UnescNL("\\u00"), "u00");
  EXPECT_EQ(UnescNL("\\u004g"), "u004g");
  // Lower-case digits are accepted, and the text after the four digits carries on.
  EXPECT_EQ(UnescNL("\\u00e9!"), QString::fromUtf16(u"\u00e9!"));
}
