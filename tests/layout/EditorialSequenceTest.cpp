/*
 * Tests how BuildEditorialSequence orders a project's photos into editorial items, tagged ones
 * grouped and untagged ones placed according to the chosen mode. Each test writes dummy photo
 * files with controlled last-write times through Photo, fills a TAlbumProject with photos, tags
 * and classifications, and compares the sequence through View as compact strings. Tag groups
 * follow EditorialOrder, and ties follow the tag list order; each group is chronological and opens
 * with a section break. Untagged photos trail, interleave by time, or form their own group. Equal
 * times fall back to the file name, and names equal up to letter case keep photo-list order.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "layout/UEditorialSequence.h"
#include "model/UAlbumProject.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// Creates a photo file whose last-write time is `minute` minutes after a fixed moment.
QString Photo(const TestEnv& env, const QString& relative, int minute) {
  const QString path = env.Path(relative);
  // Only the last-write time matters to the ordering; the one-byte content is filler.
  EXPECT_TRUE(WriteTestFile(path, "x", QDateTime(QDate(2024, 5, 4), QTime(10, 0)).addSecs(60 * minute)))
      << path.toStdString();
  return path;
}

// "file|tag|score" per item, "*" in front of a section break.
QStringList View(const TEditorialSequence& seq) {
  QStringList out;
  // Score needs its own arg call because the multi-argument overload takes only strings; an
  // untagged item shows an empty tag and 0.
  for (const TEditorialItem& item : seq)
    out << QStringLiteral("%1%2|%3|%4")
               .arg(item.SectionBreak ? "*" : "", QFileInfo(item.PhotoFile).fileName(), item.TagName)
               .arg(item.Score);
  return out;
}

}  // namespace

TEST(EditorialSequence, NullProjectGivesNothing) {
  EXPECT_TRUE(BuildEditorialSequence(nullptr, umInterleaved).empty());
}

TEST(EditorialSequence, UntaggedPhotosAreChronologicalInEveryMode) {
  TestEnv env;
  TAlbumProject project;
  // missing.jpg is listed but never written, so it has no file time, and the expectations below
  // put it first.
  project.PhotoFiles() << Photo(env, "c.jpg", 3) << Photo(env, "a.jpg", 5) << env.Path("missing.jpg")
                       << Photo(env, "B.jpg", 3);
  // The classification points at a tag that is then removed, so a.jpg still counts as untagged
  // with TagOrder -1.
  TPhotoTag* gone = project.AddTag("Removida");
  project.SetPhotoClassification(project.PhotoFiles()[1], gone, 3);
  project.PhotoTags().clear();  // a classification whose tag no longer exists

  // B.jpg and c.jpg share minute 3, so the name decides between them.
  const QStringList chrono{"missing.jpg||0", "B.jpg||0", "c.jpg||0", "a.jpg||0"};
  EXPECT_EQ(View(BuildEditorialSequence(&project, umTrailingChronological)), chrono);
  EXPECT_EQ(View(BuildEditorialSequence(&project, umInterleaved)), chrono);
  QStringList separate = chrono;
  // Only the separate-group mode marks the start of the untagged run as a section break.
  separate[0] = "*" + separate[0];
  EXPECT_EQ(View(BuildEditorialSequence(&project, umSeparateGroup)), separate);

  const TEditorialSequence seq = BuildEditorialSequence(&project, umTrailingChronological);
  for (const TEditorialItem& item : seq) {
    EXPECT_TRUE(item.Untagged);
    EXPECT_EQ(item.TagOrder, -1);
    EXPECT_EQ(project.PhotoFiles()[item.PhotoIndex], item.PhotoFile);
  }
}

TEST(EditorialSequence, TagsInEditorialOrderEachChronological) {
  TestEnv env;
  TAlbumProject project;
  QStringList& photos = project.PhotoFiles();
  photos << Photo(env, "festa2.jpg", 40) << Photo(env, "festa1.jpg", 30) << Photo(env, "igreja.jpg", 20)
         << Photo(env, "making.jpg", 5) << Photo(env, "solta.jpg", 25) << Photo(env, "festa3.jpg", 35);
  TPhotoTag* festa = project.AddTag("Festa");
  TPhotoTag* cerimonia = project.AddTag(QStringLiteral("Cerimônia"));
  TPhotoTag* making = project.AddTag("Making of");
  // Cerimônia, at 0, leads; Festa and Making of tie at 1, and Festa was added first.
  festa->EditorialOrder = 1;
  cerimonia->EditorialOrder = 0;
  making->EditorialOrder = 1;  // equal to Festa: the tag list order decides
  project.SetPhotoClassification(photos[0], festa, 2);
  project.SetPhotoClassification(photos[1], festa, 3);
  project.SetPhotoClassification(photos[2], cerimonia, 1);
  project.SetPhotoClassification(photos[3], making, 1);
  project.SetPhotoClassification(photos[5], festa, 1);
  // Tag ids match without regard to letter case.
  project.ClassificationOf(photos[5])->TagId = festa->Id.toUpper();

  const TEditorialSequence seq = BuildEditorialSequence(&project, umTrailingChronological);
  // Within Festa the minutes 30, 35 and 40 set the order, not the scores 3, 1 and 2.
  EXPECT_EQ(View(seq), (QStringList{QStringLiteral("*igreja.jpg|Cerimônia|1"), "*festa1.jpg|Festa|3",
                                    "festa3.jpg|Festa|1", "festa2.jpg|Festa|2", "*making.jpg|Making of|1",
                                    "solta.jpg||0"}));
  EXPECT_EQ(seq[1].TagId, festa->Id);
  EXPECT_EQ(seq[1].TagOrder, 1);
  EXPECT_EQ(seq[1].PhotoIndex, 1);
  EXPECT_FALSE(seq[1].Untagged);

  // Interleaved: each untagged photo goes before the first later item.
  photos << Photo(env, "primeira.jpg", 1) << Photo(env, "ultima.jpg", 99);
  // primeira (minute 1) precedes igreja (20); solta (25) lands before festa1 (30); ultima (99) has
  // no later item, so it ends the list.
  EXPECT_EQ(View(BuildEditorialSequence(&project, umInterleaved)),
            (QStringList{"primeira.jpg||0", QStringLiteral("*igreja.jpg|Cerimônia|1"), "solta.jpg||0",
                         "*festa1.jpg|Festa|3", "festa3.jpg|Festa|1", "festa2.jpg|Festa|2",
                         "*making.jpg|Making of|1", "ultima.jpg||0"}));
}

TEST(EditorialSequence, EqualTimeAndNameKeepPhotoListOrder) {
  TestEnv env;
  // Same minute and names equal up to case, in different folders, so only list order can separate
  // them.
  const QString a = Photo(env, "pasta A/foto.jpg", 7), b = Photo(env, "pasta B/FOTO.jpg", 7);
  const QString older = Photo(env, "z.jpg", 0);
  // The two orders put a and b in opposite relative positions, and older is always first by time.
  for (const QStringList& order : {QStringList{a, b, older}, QStringList{b, older, a}}) {
    TAlbumProject project;
    project.PhotoFiles() = order;
    TPhotoTag* tag = project.AddTag("T");
    for (const QString& p : order) project.SetPhotoClassification(p, tag, 1);
    const bool aFirst = order.indexOf(a) < order.indexOf(b);
    const TEditorialSequence seq = BuildEditorialSequence(&project, umTrailingChronological);
    ASSERT_EQ(seq.size(), 3u);
    EXPECT_EQ(seq[0].PhotoFile, older);
    EXPECT_EQ(seq[1].PhotoFile, aFirst ? a : b);
    EXPECT_EQ(seq[2].PhotoFile, aFirst ? b : a);
    // With the tags gone every photo is untagged, and the same tie rule must hold.
    project.PhotoTags().clear();  // the same for untagged photos
    const TEditorialSequence untagged = BuildEditorialSequence(&project, umTrailingChronological);
    EXPECT_EQ(untagged[1].PhotoFile, aFirst ? a : b);
    EXPECT_EQ(untagged[2].PhotoFile, aFirst ? b : a);
  }
}
