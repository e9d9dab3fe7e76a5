/*
 * Checks that "Segoe UI" maps, in lowercase, to Liberation Sans, Noto Sans and DejaVu Sans in that
 * order, that an earlier entry is replaced and a repeat call changes nothing, and that the font
 * then resolves to the first of these installed.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "platform/FontSubstitutes.h"

TEST(FontSubstitutes, SegoeUiResolvesToTheFirstInstalledSubstitute) {
  const QString segoe = QStringLiteral("Segoe UI");
  // A stale entry is replaced, and a second call changes nothing.
  QFont::insertSubstitution(segoe, QStringLiteral("DejaVu Serif"));
  InstallFontSubstitutes();
  InstallFontSubstitutes();
  const QStringList order{QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans"),
                          QStringLiteral("DejaVu Sans")};
  // The font table keeps the names in lower case.
  QStringList stored;
  for (const QString& family : order) stored << family.toLower();
  EXPECT_EQ(QFont::substitutes(segoe), stored);
  // When the real family is present, Qt uses it and never looks at the substitutes.
  if (QFontDatabase::hasFamily(segoe)) GTEST_SKIP() << "Segoe UI is installed here; nothing is substituted";

  QString expected;
  for (const QString& family : order) {
    if (QFontDatabase::hasFamily(family)) {
      expected = family;
      break;
    }
  }
  // The result stays empty only when none of the three is installed.
  if (expected.isEmpty()) GTEST_SKIP() << "none of Liberation Sans, Noto Sans, DejaVu Sans is installed";

  const QFontInfo info(QFont(segoe, 9));
  EXPECT_EQ(info.family(), expected);
}
