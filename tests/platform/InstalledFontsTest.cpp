// The installed-font check used by the album checks.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QStringList>

#include "platform/InstalledFonts.h"

TEST(InstalledFonts, KnowsTheDatabasesFamiliesAndNothingElse) {
  EXPECT_FALSE(FontInstalled(QString()));
  EXPECT_FALSE(FontInstalled(QStringLiteral("Kelvora Família Inexistente 7Q")));
  const QStringList families = QFontDatabase::families();
  if (families.isEmpty()) GTEST_SKIP() << "no font family is installed here";
  // Any installed family answers, also with A-Z in another case.
  EXPECT_TRUE(FontInstalled(families.first()));
  EXPECT_TRUE(FontInstalled(families.last().toUpper()));
}
