/*
 * Tests the global tag library: adding and finding tags and groups, loading the INI file, saving
 * it and editing groups. Loading turns a flat tag list into a single group, drops incomplete or
 * duplicate entries, and stops at the entries actually stored. The file tests create a TestEnv
 * first, so that FilePath, WriteIni and ReadIni all point into the test's own root. The two tests
 * without a TestEnv never call Load or Save.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/UGlobalTags.h"
#include "platform/DataDir.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so a failed write does not stop the
// calling test.
void WriteIni(const QByteArray& text) { ASSERT_TRUE(WriteTestFile(TGlobalTagLibrary::FilePath(), text)); }

QByteArray ReadIni() { return ReadTestFile(TGlobalTagLibrary::FilePath()); }

// "tagId:order" per link of the group, in TagsInGroup order.
QStringList GroupView(const TGlobalTagLibrary& lib, const QString& groupId) {
  QStringList out;
  // Both id and order are printed so that tests can see gaps and ties in the orders, not just the
  // sequence.
  for (const TGroupTagLink* l : lib.TagsInGroup(groupId)) out << l->TagId + ":" + QString::number(l->Order);
  return out;
}

}  // namespace

TEST(GlobalTags, FilePathIsInTheUserDataFolder) {
  TestEnv env;
  EXPECT_EQ(TGlobalTagLibrary::FilePath(), env.Root() + "/VYX/Kelvora/globaltags.ini");
}

// Add trims the name, tab included, and returns the existing tag when the name differs only in
// ASCII case. Each new tag gets its index as EditorialOrder and a 36-character lowercase id.
TEST(GlobalTags, AddAndFindFoldOnlyAsciiLetters) {
  TGlobalTagLibrary lib;
  TGlobalTag* first = lib.Add("  Casamento \t");
  EXPECT_EQ(first->Name, "Casamento");
  EXPECT_EQ(first->EditorialOrder, 0);
  EXPECT_EQ(first->Id, first->Id.toLower());
  EXPECT_EQ(first->Id.size(), 36);
  EXPECT_EQ(lib.Add(" casamento "), first);
  EXPECT_EQ(int(lib.Items.size()), 1);

  TGlobalTag* acao = lib.Add(QStringLiteral("Ação"));
  EXPECT_EQ(acao->EditorialOrder, 1);
  // "AçãO" matches "Ação" because only the ASCII O differs in case. "AÇÃO" does not match, because
  // Ç and Ã are not folded.
  EXPECT_EQ(lib.FindByName(QStringLiteral("AçãO")), acao);
  EXPECT_EQ(lib.FindByName(QStringLiteral("AÇÃO")), nullptr);
  EXPECT_EQ(lib.FindById(first->Id.toUpper()), first);
  EXPECT_EQ(lib.FindById(""), nullptr);
}

// A file with only [GlobalTags] is loaded as one group named "Sem Grupo". Its links follow the
// file order (orders 0, 1, 2) and use automatic density.
TEST(GlobalTags, FlatFileMigratesIntoOneGroup) {
  TestEnv env;
  WriteIni("[GlobalTags]\r\nCount=3\r\nTag0000Id=t1\r\nTag0000Name=Noiva\r\nTag0001Id=t2\r\nTag0001Name=Festa\r\n"
           "Tag0002Id=t3\r\nTag0002Name=Igreja\r\n\r\n[Other]\r\nKeep=1\r\n");
  TGlobalTagLibrary lib;
  ASSERT_TRUE(lib.Load());
  ASSERT_EQ(lib.Groups.size(), 1u);
  EXPECT_EQ(lib.Groups[0]->Name, "Sem Grupo");
  EXPECT_EQ(GroupView(lib, lib.Groups[0]->Id), (QStringList{"t1:0", "t2:1", "t3:2"}));
  for (const auto& l : lib.GroupTags) EXPECT_EQ(l->DensityMode, dmAutomatic);
  EXPECT_EQ(lib.Items[2]->EditorialOrder, 2);  // the order key defaults to the index

  // The migration reaches the file only with a save, which keeps other sections.
  EXPECT_FALSE(ReadIni().contains("[Groups]"));
  // The save writes the migrated [Groups] section and keeps the unknown [Other] section.
  ASSERT_TRUE(lib.Save());
  const QByteArray saved = ReadIni();
  EXPECT_TRUE(saved.contains("[Groups]\r\nCount=1\r\n"));
  EXPECT_TRUE(saved.contains("[Other]\r\nKeep=1\r\n"));
}

// Expected drops: Tag0001 (id "A" repeats "a" ignoring case, so the first one wins), Tag0002
// (blank name), Tag0003 (no id) and Tag9999 (beyond Count). Tag12 is also ignored because its key
// does not use four digits. Group h is dropped for its empty name, while the two g groups stay.
// Link0001 goes with tag b and Link0003 goes for its empty group id. The lowercase "custom" still
// parses.
TEST(GlobalTags, LoadDropsIncompleteAndDuplicateEntries) {
  TestEnv env;
  WriteIni("[GlobalTags]\r\nCount=5\r\n"
           "Tag0000Id=a\r\nTag0000Name= Um \r\nTag0000Order=7\r\n"
           "Tag0001Id=A\r\nTag0001Name=Duplicado\r\n"      // same id, other case
           "Tag0002Id=b\r\nTag0002Name=   \r\n"           // blank name
           "Tag0003Name=Sem id\r\n"                        // no id
           "Tag0004Id=c\r\nTag0004Name=Três\r\n"
           "Tag9999Id=z\r\nTag9999Name=Fora da contagem\r\n"
           "Tag12Id=y\r\nTag12Name=Chave torta\r\n"
           "\r\n[Groups]\r\nCount=3\r\nGroup0000Id=g\r\nGroup0000Name=G\r\nGroup0001Id=g\r\nGroup0001Name=G2\r\n"
           "Group0002Id=h\r\nGroup0002Name=\r\n"
           "\r\n[GroupTags]\r\nCount=4\r\n"
           "Link0000GroupId=g\r\nLink0000TagId=c\r\nLink0000DensityMode=custom\r\nLink0000Min=2\r\nLink0000Max=5\r\n"
           "Link0001GroupId=g\r\nLink0001TagId=b\r\n"       // tag was dropped
           "Link0002GroupId=missing\r\nLink0002TagId=A\r\n" // group need not exist
           "Link0003GroupId=\r\nLink0003TagId=a\r\n");
  TGlobalTagLibrary lib;
  ASSERT_TRUE(lib.Load());
  ASSERT_EQ(int(lib.Items.size()), 2);
  // Load keeps the name exactly as stored; only Add trims.
  EXPECT_EQ(lib.Items[0]->Name, " Um ");  // stored untrimmed
  EXPECT_EQ(lib.Items[0]->EditorialOrder, 7);
  EXPECT_EQ(lib.Items[1]->Id, "c");
  // Without an Order key, EditorialOrder is the entry's index in the file (4), not its position
  // among the kept tags (1).
  EXPECT_EQ(lib.Items[1]->EditorialOrder, 4);
  ASSERT_EQ(lib.Groups.size(), 2u);  // duplicate group ids are all kept
  ASSERT_EQ(lib.GroupTags.size(), 2u);
  const TGroupTagLink& custom = *lib.GroupTags[0];
  EXPECT_EQ(custom.DensityMode, dmCustom);
  EXPECT_EQ(custom.MinPhotos, 2);
  EXPECT_EQ(custom.MaxPhotos, 5);
  EXPECT_EQ(lib.GroupTags[1]->GroupId, "missing");
  // A link's order is also its index in the file (2), even though the link before it was dropped.
  EXPECT_EQ(lib.GroupTags[1]->Order, 2);
}

// Each Count is the largest int, yet Load must finish and keep only the entries that are actually
// present.
TEST(GlobalTags, HugeCountsVisitOnlyStoredEntries) {
  TestEnv env;
  WriteIni("[GlobalTags]\r\nCount=2147483647\r\nTag0000Id=a\r\nTag0000Name=A\r\n"
           "[Groups]\r\nCount=2147483647\r\n[GroupTags]\r\nCount=2147483647\r\n");
  TGlobalTagLibrary lib;
  ASSERT_TRUE(lib.Load());
  EXPECT_EQ(int(lib.Items.size()), 1);
  EXPECT_EQ(lib.Groups.size(), 1u);  // migrated: no group was stored
}

// Load on a missing file succeeds and gives an empty library. AddGroup trims the name, and links
// get orders 0 and 1 in the order they are added.
TEST(GlobalTags, SaveAndLoadRoundTrip) {
  TestEnv env;
  TGlobalTagLibrary lib;
  ASSERT_TRUE(lib.Load());  // missing file: empty library
  EXPECT_EQ(int(lib.Items.size()), 0);
  TTagGroup* g = lib.AddGroup(QStringLiteral(" Cerimônia "));
  TGlobalTag* a = lib.Add("Entrada");
  TGlobalTag* b = lib.Add(QStringLiteral("Alianças"));
  lib.AddTagToGroup(g->Id, a->Id);
  TGroupTagLink* custom = lib.AddTagToGroup(g->Id, b->Id);
  custom->DensityMode = dmCustom;
  custom->MinPhotos = 1;
  custom->MaxPhotos = 4;
  QString error;
  ASSERT_TRUE(lib.Save(&error)) << error.toStdString();

  const QByteArray text = ReadIni();
  // Density keys are written only for custom links, with the value spelled "Custom".
  EXPECT_TRUE(text.contains("Link0001DensityMode=Custom\r\nLink0001Min=1\r\nLink0001Max=4\r\n"));
  EXPECT_FALSE(text.contains("Link0000DensityMode"));  // automatic links carry no density keys
  EXPECT_FALSE(text.contains("Link0000Min"));

  TGlobalTagLibrary back;
  ASSERT_TRUE(back.Load());
  ASSERT_EQ(int(back.Items.size()), 2);
  EXPECT_EQ(back.Items[1]->Name, QStringLiteral("Alianças"));
  EXPECT_EQ(back.Items[1]->Id, b->Id);
  ASSERT_EQ(back.Groups.size(), 1u);
  EXPECT_EQ(back.Groups[0]->Name, QStringLiteral("Cerimônia"));
  EXPECT_EQ(GroupView(back, g->Id), (QStringList{a->Id + ":0", b->Id + ":1"}));
  EXPECT_EQ(back.GroupTags[1]->DensityMode, dmCustom);
  EXPECT_EQ(back.GroupTags[1]->MaxPhotos, 4);
}

// A folder where the file should be makes both Load and Save fail with a message, and the folder
// is left as it was.
TEST(GlobalTags, UnreadableFileIsNeitherLoadedNorOverwritten) {
  TestEnv env;
  const QString path = TGlobalTagLibrary::FilePath();
  QDir().mkpath(path);  // a folder where the file should be
  TGlobalTagLibrary lib;
  QString error;
  EXPECT_FALSE(lib.Load(&error));
  EXPECT_FALSE(error.isEmpty());
  lib.Add("Nova");
  error.clear();
  EXPECT_FALSE(lib.Save(&error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(GlobalTags, GroupEditing) {
  TGlobalTagLibrary lib;
  TTagGroup* g = lib.AddGroup("G");
  TTagGroup* other = lib.AddGroup("G");  // duplicate names are allowed
  const QString t1 = lib.Add("t1")->Id, t2 = lib.Add("t2")->Id, t3 = lib.Add("t3")->Id;
  for (const QString& t : {t1, t2, t3}) lib.AddTagToGroup(g->Id, t);
  lib.AddTagToGroup(other->Id, t2);
  // Group ids match ignoring case, and adding an existing link returns that link instead of making
  // a second one.
  EXPECT_EQ(lib.AddTagToGroup(g->Id.toUpper(), t2), lib.FindLink(g->Id, t2));  // existing link
  EXPECT_EQ(lib.GroupTags.size(), 4u);

  // Deleting a tag leaves a gap in the orders; a move renumbers without gaps.
  lib.DeleteTagGlobally(t1);
  EXPECT_EQ(lib.FindById(t1), nullptr);
  EXPECT_EQ(GroupView(lib, g->Id), (QStringList{t2 + ":1", t3 + ":2"}));
  // Moving the first tag up or the last tag down is out of range and changes nothing, so the gap
  // in the orders stays.
  lib.MoveTagInGroup(g->Id, 0, -1);
  lib.MoveTagInGroup(g->Id, 1, 1);
  EXPECT_EQ(GroupView(lib, g->Id), (QStringList{t2 + ":1", t3 + ":2"}));
  // A real move renumbers the group's links from 0 with no gaps.
  lib.MoveTagInGroup(g->Id, 1, -1);
  EXPECT_EQ(GroupView(lib, g->Id), (QStringList{t3 + ":0", t2 + ":1"}));

  // TagsInGroup keeps list order among equal orders.
  lib.FindLink(g->Id, t2)->Order = 0;
  // With equal orders, the links keep their order in GroupTags: t2's link was added before t3's.
  EXPECT_EQ(GroupView(lib, g->Id), (QStringList{t2 + ":0", t3 + ":0"}));

  lib.RemoveTagFromGroup(g->Id, t3);
  EXPECT_EQ(lib.FindLink(g->Id, t3), nullptr);
  lib.RenameGroup(g, "  Novo ");
  // A null group is ignored.
  lib.RenameGroup(nullptr, "x");
  EXPECT_EQ(g->Name, "Novo");

  const QString gid = g->Id;
  // Deleting a group removes its links but keeps its tags. Only the link in the other group
  // remains.
  lib.DeleteGroup(gid);
  EXPECT_EQ(lib.Groups.size(), 1u);
  EXPECT_TRUE(lib.TagsInGroup(gid).empty());
  EXPECT_EQ(int(lib.Items.size()), 2);  // tags stay in the library
  EXPECT_EQ(lib.GroupTags.size(), 1u);
}
