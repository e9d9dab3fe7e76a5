/*
 * Checks the text helpers: trimming, case folding limited to ASCII letters, comparison after
 * folding to upper case, and Utf8Size against the length QString::toUtf8 produces.
 */
#include <gtest/gtest.h>

#include "platform/PascalText.h"

TEST(PascalText, TrimRemovesControlCodesButNotNoBreakSpace) {
  struct Case { QString in, out; };
  // Trim drops spaces and control codes such as 0x01 and 0x1F at both ends but keeps the no-break
  // space U+00A0. All-space text trims to empty.
  const Case cases[] = {
      {QStringLiteral(" \t\r\n abc \x01\x1F"), QStringLiteral("abc")},
      {QString(QChar(0xA0)) + "x" + QChar(0xA0), QString(QChar(0xA0)) + "x" + QChar(0xA0)},
      {QStringLiteral("   "), QString()},
      {QStringLiteral("a b"), QStringLiteral("a b")},
  };
  for (const Case& c : cases) EXPECT_EQ(Trim(c.in), c.out) << c.in.toStdString();
  EXPECT_EQ(TrimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
  EXPECT_EQ(TrimRight(QStringLiteral("  a ")), QStringLiteral("  a"));
}

TEST(PascalText, CaseFoldingCoversAtoZOnly) {
  EXPECT_TRUE(SameText(QStringLiteral("abc"), QStringLiteral("ABC")));
  // Only a to z and A to Z fold, so ç and Ç, or ã and Ã, stay different, and the upper case of
  // ação is AçãO.
  EXPECT_FALSE(SameText(QStringLiteral("Ação"), QStringLiteral("AÇÃO")));
  EXPECT_TRUE(SameText(QStringLiteral("Ação"), QStringLiteral("AçãO")));
  EXPECT_EQ(LowerCase(QStringLiteral("AÇÃO Z")), QStringLiteral("aÇÃo z"));
  EXPECT_EQ(UpperCase(QStringLiteral("ação")), QStringLiteral("AçãO"));
}

TEST(PascalText, CompareTextOrdersAfterFoldingToUpperCase) {
  EXPECT_EQ(CompareText(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
  EXPECT_LT(CompareText(QStringLiteral("abc"), QStringLiteral("ABD")), 0);
  EXPECT_LT(CompareText(QStringLiteral("ab"), QStringLiteral("ABC")), 0);
  EXPECT_GT(CompareText(QStringLiteral("b"), QStringLiteral("ABC")), 0);
  // Folding to upper case puts "_" after letters, as the stored orders expect.
  EXPECT_GT(CompareText(QStringLiteral("_"), QStringLiteral("z")), 0);
}

TEST(PascalText, Utf8SizeIsTheSizeOfTheEncodedText) {
  const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
  // Lone and out-of-order surrogates are included, so Utf8Size must count them as toUtf8 encodes
  // them, not only well-formed pairs.
  const QString cases[] = {
      QString(),
      QStringLiteral("abc"),
      QStringLiteral("Ação — 2024"),
      QStringLiteral("日本"),
      QString(high) + low + QStringLiteral("x"),
      QString(high) + QStringLiteral("x"),
      QStringLiteral("x") + low + high,
      QString(low) + high + low,
  };
  for (const QString& c : cases) EXPECT_EQ(Utf8Size(c), c.toUtf8().size()) << c.toStdString();
}
