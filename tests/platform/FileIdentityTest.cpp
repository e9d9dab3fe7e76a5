// Whether two paths name one file, whatever their spelling, for files that
// exist and for files still to be written; the cache that asks the disk once
// per spelling.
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

// Each spelling is asked of the disk once: its answer stands, without a look
// at the disk, until the cache is cleared, even after the link it goes through
// was pointed elsewhere; cleared, the cache sees the new file.
TEST(FileIdentityCache, EachSpellingIsAskedOfTheDiskOnceUntilCleared) {
  QTemporaryDir dir;
  const TPathSpellings spellings(dir.path(), QStringLiteral("x.jpg"));
  ASSERT_TRUE(spellings.Ok);
  ASSERT_TRUE(WriteTestFile(spellings.File(), "x"));
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("novas")));
  ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("novas/x.jpg")), "y"));
  const QStringList all = QStringList{spellings.File()} + spellings.Others();
  const QString file = FileIdentity(spellings.File());
  TFileIdentityCache cache;
  for (int round = 0; round < 2; ++round)
    for (const QString& path : all) EXPECT_EQ(cache.Identity(path), file) << path.toStdString();
  EXPECT_EQ(cache.Identity(QString()), QString());
  EXPECT_EQ(cache.Looks(), all.size());

  const QString link = dir.filePath(QStringLiteral("outra/atalho"));
  ASSERT_TRUE(QFile::remove(link));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("novas")), link));
  const QString throughLink = spellings.Others()[5];
  ASSERT_NE(PlannedFileIdentity(throughLink), file);
  ASSERT_NE(cache.Known(throughLink), nullptr);
  EXPECT_EQ(*cache.Known(throughLink), file);
  EXPECT_EQ(cache.Identity(throughLink), file);
  EXPECT_EQ(cache.Looks(), all.size());

  cache.Clear();
  EXPECT_EQ(cache.Known(throughLink), nullptr);
  EXPECT_EQ(cache.Identity(throughLink), FileIdentity(dir.filePath(QStringLiteral("novas/x.jpg"))));
  EXPECT_EQ(cache.Identity(spellings.File()), file);
  EXPECT_EQ(cache.Looks(), all.size() + 2);
}
