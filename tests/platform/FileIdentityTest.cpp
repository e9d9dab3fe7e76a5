// Whether two paths name one file, whatever their spelling, for files that
// exist and for files still to be written.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/FileIdentity.h"
#include "support/PathSpellings.h"
#include "support/TestFiles.h"

TEST(FileIdentity, EverySpellingOfAFileIsTheSameFile) {
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "existing file" : "file still to be written");
    QTemporaryDir dir;
    const TPathSpellings spellings(dir.path(), QStringLiteral("x.vyxa"));
    ASSERT_TRUE(spellings.Ok);
    if (exists) {
      ASSERT_TRUE(WriteTestFile(spellings.File(), "x"));
    }
    for (const QString& other : spellings.Others()) {
      EXPECT_TRUE(SamePath(spellings.File(), other)) << other.toStdString();
      EXPECT_TRUE(SamePath(other, other)) << other.toStdString();
    }
    // Other files: another name, another letter case, the folder the text
    // alone makes of "link/..".
    EXPECT_FALSE(SamePath(spellings.File(), dir.filePath(QStringLiteral("fotos/X.vyxa"))));
    EXPECT_FALSE(SamePath(spellings.File(), dir.filePath(QStringLiteral("fotos/y.vyxa"))));
    EXPECT_FALSE(SamePath(spellings.LexicalTwin(), spellings.Others().last()));
    EXPECT_FALSE(SamePath(spellings.File(), QString()));
  }
}

TEST(FileIdentity, ATidyPathIsOnlyTakenWhereItNamesTheSameFile) {
  QTemporaryDir dir;
  const TPathSpellings spellings(dir.path(), QStringLiteral("IMG_9.png"));
  ASSERT_TRUE(spellings.Ok);
  ASSERT_TRUE(WriteTestFile(spellings.File(), "x"));
  for (const QString& other : spellings.Others()) {
    const QString tidy = TidyFilePath(other);
    EXPECT_EQ(FileIdentity(tidy), FileIdentity(spellings.File())) << other.toStdString() << " -> " << tidy.toStdString();
    EXPECT_FALSE(tidy.contains(QStringLiteral("/./")) || tidy.contains(QStringLiteral("//")) ||
                 tidy.contains(QStringLiteral("/../")))
        << tidy.toStdString();
  }
  // Through the link the path keeps the link; only "link/.." is resolved.
  EXPECT_EQ(TidyFilePath(spellings.Others()[5]), spellings.Others()[5]);
  EXPECT_EQ(TidyFilePath(spellings.Others().last()), FileIdentity(spellings.File()));
  // A file that does not exist yet is only tidied.
  EXPECT_EQ(TidyFilePath(dir.filePath(QStringLiteral("fotos/./nada.png"))), dir.filePath(QStringLiteral("fotos/nada.png")));
}
