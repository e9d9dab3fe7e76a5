/*
 * Tests the template library, each test in a fresh data folder: JSON templates in a native and a
 * user folder, a list of hidden native ids, a one-time import from an older templates.ini, and a
 * one-time move of user templates left in the native folder. Loading reads the natives, then the
 * user templates. It drops hidden or replaced natives, gives missing ids a value from the file
 * name and keeps slot values inside set limits. Writers emit JSON with a fixed key order and
 * accept only ids that are plain file names. The import tests cut writing short, in process with
 * FileSizeLimit or in a death-test child under RLIMIT_FSIZE. They then check that the next load
 * rebuilds the whole set and removes the staging folders.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "model/UTemplateLibrary.h"
#include "platform/DataDir.h"
#include "platform/LocaleFormat.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

namespace {

QStringList FileNames(const QString& folder) {
  // Hidden files are included because the migration marker starts with a dot. Sorting by name
  // keeps comparisons independent of directory order.
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray OneSlotTemplate(const QByteArray& idAndMore) {
  // idAndMore is spliced in right after the opening brace, so it must be empty or end with a
  // comma.
  return "{" + idAndMore + "\"slots\":[{\"x\":0.1,\"y\":0.2,\"width\":0.3,\"height\":0.4}]}";
}

QStringList Ids(const TTemplateLibrary& lib) {
  QStringList ids;
  for (const auto& t : lib.Items) ids << t->Id;
  return ids;
}

// Generated user ids are "u_" followed by a lowercase hyphenated UUID.
const QRegularExpression kUserIdForm(
    QStringLiteral("^u_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

}  // namespace

TEST(TemplateLibrary, SlotValuesAreReadWithDefaultsAndLimits) {
  struct Row {
    const char* slot;
    double x, y, w, h;
  };
  // Missing or unusable values default to 0 for x and y and 0.2 for width and height. Positions
  // are clamped into 0 to 0.999, and sizes are cut so the slot ends by 1, with at least 0.001. For
  // example, x=0.95 with width 0.5 gives width 0.05, and y=2 gives 0.999 with height 0.001.
  // Strings may use a comma mark, while an overflowing "1e400", text, booleans, null and arrays
  // fall back to the defaults.
  const Row rows[] = {
      {"{}", 0, 0, 0.2, 0.2},
      {"{\"x\":0.95,\"width\":0.5}", 0.95, 0, 0.05, 0.2},
      {"{\"x\":-1,\"y\":2}", 0, 0.999, 0.2, 0.001},
      {"{\"width\":\"0,3\",\"height\":\"abc\"}", 0, 0, 0.3, 0.2},
      {"{\"width\":\"0.25\",\"height\":0}", 0, 0, 0.25, 0.001},
      {"{\"width\":\"1e400\",\"height\":\"1,5e-1\"}", 0, 0, 0.2, 0.15},
      {"{\"x\":true,\"y\":null,\"width\":[1]}", 0, 0, 0.2, 0.2},
  };
  TestEnv env;
  const QString base = VYXDataDir();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.slot);
    // The folder is emptied for each row so that the library holds only this row's template.
    QDir(NativeTemplatesFolder(base)).removeRecursively();
    // The leading 7 is a non-object element in the slots array, so only the row's slot can become
    // a slot.
    ASSERT_TRUE(WriteTestFile(NativeTemplatesFolder(base) + "/t.json", QByteArray("{\"slots\":[7,") + row.slot + "]}"));
    TTemplateLibrary lib;
    lib.LoadFromFolder(base);
    ASSERT_EQ(lib.Count(), 1);
    ASSERT_EQ(lib.Items[0]->PhotoCount(), 1);  // the non-object element is skipped
    const TTemplateSlot& s = *lib.Items[0]->Slots[0];
    EXPECT_DOUBLE_EQ(s.X, row.x);
    EXPECT_DOUBLE_EQ(s.Y, row.y);
    // EXPECT_NEAR is used because derived widths such as 1 - 0.95 are not exact in double.
    EXPECT_NEAR(s.Width, row.w, 1e-12);
    EXPECT_NEAR(s.Height, row.h, 1e-12);
  }
}

TEST(TemplateLibrary, LoadSkipsBadFilesAndOrdersNativesThenUserByName) {
  TestEnv env;
  const QString base = VYXDataDir();
  const QString native = NativeTemplatesFolder(base), user = UserTemplatesFolder(base);
  // A.json and b.json carry no id, so their ids come from the file names. Files c to f fail on
  // missing slots, bad JSON, a non-object root and slots that are not an array. notes.txt has the
  // wrong suffix, and folder.json is a directory.
  ASSERT_TRUE(WriteTestFile(native + "/b.json", OneSlotTemplate("\"name\":\"Bê\",")));
  ASSERT_TRUE(WriteTestFile(native + "/A.json", OneSlotTemplate("")));
  ASSERT_TRUE(WriteTestFile(native + "/c.json", "{\"id\":\"c\"}"));          // no slots
  ASSERT_TRUE(WriteTestFile(native + "/d.json", "not json"));               // not JSON
  ASSERT_TRUE(WriteTestFile(native + "/e.json", "[1,2]"));                  // not an object
  ASSERT_TRUE(WriteTestFile(native + "/f.json", "{\"slots\":{\"x\":1}}"));  // slots not an array
  ASSERT_TRUE(WriteTestFile(native + "/notes.txt", OneSlotTemplate("")));
  // A valid template padded past the size ceiling is not read.
  ASSERT_TRUE(WriteTestFile(native + "/g.json", OneSlotTemplate("") + QByteArray(kMaxTemplateFileBytes, ' ')));
  QDir().mkpath(native + "/folder.json");
  ASSERT_TRUE(WriteTestFile(user + "/u_1.json", OneSlotTemplate("\"id\":\"u_1\",\"name\":\"Meu\",")));

  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  // Natives come first in file-name order, then user templates.
  ASSERT_EQ(Ids(lib), (QStringList{"A", "b", "u_1"}));
  EXPECT_EQ(lib.Items[0]->Name, "A");  // without a name the id is shown
  EXPECT_EQ(lib.Items[1]->Name, QStringLiteral("Bê"));
  EXPECT_FALSE(lib.Items[0]->UserOrigin);
  EXPECT_TRUE(lib.Items[2]->UserOrigin);

  lib.LoadFromFolder(base);  // a second load replaces, never appends
  EXPECT_EQ(lib.Count(), 3);
}

TEST(TemplateLibrary, HiddenAndReplacedNativesAreLeftOut) {
  TestEnv env;
  const QString base = VYXDataDir();
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(WriteTestFile(NativeTemplatesFolder(base) + QString::asprintf("/template_%04d.json", i),
              OneSlotTemplate(QByteArray("\"id\":\"template_000") + QByteArray::number(i) + "\",")));
  // Blank lines, padding and a different letter case still hide template_0001.
  ASSERT_TRUE(WriteTestFile(HiddenListFile(base), "\r\n  Template_0001  \r\n\r\n"));
  // The replaces value differs in case from the native id, yet template_0003 is still left out.
  ASSERT_TRUE(WriteTestFile(UserTemplatesFolder(base) + "/u_a.json",
            OneSlotTemplate("\"id\":\"u_a\",\"replaces\":\"TEMPLATE_0003\",")));
  // A user template that happens to carry a hidden id stays: only natives are hidden.
  ASSERT_TRUE(WriteTestFile(UserTemplatesFolder(base) + "/u_b.json", OneSlotTemplate("\"id\":\"template_0001\",")));

  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  // The user templates follow in file-name order, u_a.json before u_b.json, and u_b keeps the
  // hidden id.
  EXPECT_EQ(Ids(lib), (QStringList{"template_0000", "template_0002", "u_a", "template_0001"}));
  // ReplacesId keeps the spelling from the file.
  EXPECT_EQ(lib.Items[2]->ReplacesId, "TEMPLATE_0003");
}

TEST(TemplateLibrary, OlderIniIsImportedOnceIntoNativeFiles) {
  TestEnv env;
  // A comma decimal mark makes "0,5" readable. The mark is reset right after loading so that later
  // tests parse with the default.
  SetDecimalSeparator(u',');
  const QString base = VYXDataDir();
  // Template0000 gives slot 0 an X and a W with commas, and slot 1 a Y with a dot. Template0001
  // claims two billion slots and has no slot keys.
  ASSERT_TRUE(WriteTestFile(base + "templates.ini",
            "[Library]\r\nCount=2\r\n\r\n[Template0000]\r\nSlotCount=2\r\nSlot0X=0,5\r\nSlot0W=1,5\r\n"
            "Slot1Y=0.25\r\n\r\n[Template0001]\r\nSlotCount=2000000000\r\n"));
  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  SetDecimalSeparator(QChar());

  ASSERT_EQ(lib.Count(), 2);
  EXPECT_EQ(Ids(lib), (QStringList{"template_0000", "template_0001"}));
  // Names are "Template " followed by the 1-based section number.
  EXPECT_EQ(lib.Items[0]->Name, "Template 1");
  EXPECT_EQ(lib.Items[1]->Name, "Template 2");
  ASSERT_EQ(lib.Items[0]->PhotoCount(), 2);
  const TTemplateSlot& s0 = *lib.Items[0]->Slots[0];
  EXPECT_DOUBLE_EQ(s0.X, 0.5);
  EXPECT_DOUBLE_EQ(s0.Width, 1.5);  // taken without limits
  // No height key, so the default 0.2 applies.
  EXPECT_DOUBLE_EQ(s0.Height, 0.2);
  EXPECT_DOUBLE_EQ(lib.Items[0]->Slots[1]->Y, 0.25);  // the other decimal mark still reads
  EXPECT_EQ(lib.Items[1]->PhotoCount(), 1000);        // an absurd count is capped
  // The import writes one template_NNNN.json per section into the native folder.
  EXPECT_EQ(FileNames(NativeTemplatesFolder(base)), (QStringList{"template_0000.json", "template_0001.json"}));

  // The JSON files now win; the INI file is not read again.
  ASSERT_TRUE(WriteTestFile(base + "templates.ini", "[Library]\r\nCount=5\r\n"));
  TTemplateLibrary again;
  again.LoadFromFolder(base);
  EXPECT_EQ(again.Count(), 2);
  EXPECT_EQ(again.Items[1]->Name, "Template 2");
}

// An older INI library of three templates; the third has 300 slots, so its JSON
// file is by far the largest (about 30 KB against a few hundred bytes).
QByteArray ThreeTemplateIni() {
  QByteArray ini = "[Library]\r\nCount=3\r\n\r\n[Template0000]\r\nSlotCount=1\r\n\r\n"
                   "[Template0001]\r\nSlotCount=1\r\n\r\n[Template0002]\r\nSlotCount=300\r\n";
  return ini;
}

// The limit lets the two one-slot files be written and stops the 300-slot file part way.
constexpr rlim_t kBelowLargestTemplate = 4000;

// Runs the import in a process that the kernel kills (SIGXFSZ, no core file)
// at the first write past kBelowLargestTemplate bytes.
[[noreturn]] void ImportUnderFileSizeSignal(const QString& base) {
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // The default action for SIGXFSZ ends the process. If the signal were ignored, the write would
  // fail with EFBIG instead and the child would not die.
  std::signal(SIGXFSZ, SIG_DFL);
  rlimit size{};
  // Reading the current limits first keeps the hard limit unchanged; only the soft limit is
  // lowered.
  getrlimit(RLIMIT_FSIZE, &size);
  size.rlim_cur = kBelowLargestTemplate;
  setrlimit(RLIMIT_FSIZE, &size);
  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  // If the import completes without the signal, _Exit(0) ends the child without running
  // destructors, and EXPECT_EXIT then fails because the exit was not by SIGXFSZ.
  std::_Exit(0);
}

TEST(TemplateLibrary, ImportCutShortByAFullDiskIsRedoneWhole) {
  TestEnv env;
  const QString base = VYXDataDir();
  ASSERT_TRUE(WriteTestFile(base + "templates.ini", ThreeTemplateIni()));
  {
    // The limit lasts only until diskFull is destroyed at the closing brace.
    FileSizeLimit diskFull(kBelowLargestTemplate);
    // Without an active limit, the write would not be cut short and the test would prove nothing.
    ASSERT_TRUE(diskFull.Active());
    TTemplateLibrary lib;
    lib.LoadFromFolder(base);
    EXPECT_EQ(lib.Count(), 3);  // this session still has every template
  }
  // No partial set was left to pass for the library.
  TTemplateLibrary probe;
  // Reads the native folder directly, without the import, to show that no templates were committed
  // there.
  probe.LoadJsonFolderInto(NativeTemplatesFolder(base), false);
  EXPECT_EQ(probe.Count(), 0);

  TTemplateLibrary next;
  // Without a limit, the import runs again from the INI and yields all three templates.
  next.LoadFromFolder(base);
  EXPECT_EQ(Ids(next), (QStringList{"template_0000", "template_0001", "template_0002"}));
  EXPECT_EQ(next.Items[2]->PhotoCount(), 300);
  // Only templates.ini and the Templates folder remain in the data folder, so staging was removed.
  EXPECT_EQ(FileNames(base), QStringList{"templates.ini"});  // no staging folder left
  EXPECT_EQ(QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Templates"});
}

TEST(TemplateLibrary, ImportKilledPartWayIsRedoneWhole) {
  TestEnv env;
  const QString base = VYXDataDir();
  ASSERT_TRUE(WriteTestFile(base + "templates.ini", ThreeTemplateIni()));
  // A child process imports and is killed by the file-size signal while it
  // writes the third template, as by a kill or a crash at that moment.
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(ImportUnderFileSizeSignal(base), ::testing::KilledBySignal(SIGXFSZ), "");
  ASSERT_TRUE(QFileInfo::exists(base + "Templates.import"));  // the child died inside the import

  TTemplateLibrary next;
  // The next load redoes the import in full and removes the staging folder left by the child.
  next.LoadFromFolder(base);
  EXPECT_EQ(Ids(next), (QStringList{"template_0000", "template_0001", "template_0002"}));
  EXPECT_FALSE(QFileInfo::exists(base + "Templates.import"));
}

TEST(TemplateLibrary, ImportKeepsFilesOfANativeFolderThatGaveNoTemplate) {
  TestEnv env;
  const QString base = VYXDataDir();
  ASSERT_TRUE(WriteTestFile(base + "templates.ini", ThreeTemplateIni()));
  // The native folder exists but yields no template, so the import still runs.
  ASSERT_TRUE(WriteTestFile(NativeTemplatesFolder(base) + "/broken.json", "not json"));
  ASSERT_TRUE(WriteTestFile(NativeTemplatesFolder(base) + "/notes.txt", "mine"));
  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  EXPECT_EQ(FileNames(NativeTemplatesFolder(base)),
            (QStringList{"template_0000.json", "template_0001.json", "template_0002.json"}));
  // The existing files are moved aside into Templates.before-import, not deleted.
  EXPECT_EQ(FileNames(base + "Templates.before-import"), (QStringList{"broken.json", "notes.txt"}));

  // An empty native folder is simply replaced.
  TestEnv env2;
  const QString base2 = VYXDataDir();
  ASSERT_TRUE(WriteTestFile(base2 + "templates.ini", ThreeTemplateIni()));
  ASSERT_TRUE(QDir().mkpath(NativeTemplatesFolder(base2)));
  TTemplateLibrary lib2;
  lib2.LoadFromFolder(base2);
  // With nothing in the native folder to keep, no before-import folder is created.
  EXPECT_EQ(FileNames(NativeTemplatesFolder(base2)).size(), 3);
  EXPECT_FALSE(QFileInfo::exists(base2 + "Templates.before-import"));
}

TEST(TemplateLibrary, JsonTextHasFixedKeyOrderAndRoundTrips) {
  TAlbumTemplate t;
  t.Id = "u_x";
  // The name has a quote, a backslash, a newline and a non-ASCII letter. The output escapes the
  // first three and keeps the letter as it is.
  t.Name = "Dupla \"A\"\\ção\n";
  t.ReplacesId = "template_0002";
  // 1/3 is written with 16 digits, 0.3333333333333333, and 1e-7 as 1e-07.
  t.AddSlot(0.1, 1.0 / 3, 0.5, 1e-7);
  EXPECT_EQ(TTemplateLibrary::TemplateToJson(t),
            QStringLiteral("{\n"
                           "  \"version\": 1,\n"
                           "  \"id\": \"u_x\",\n"
                           "  \"name\": \"Dupla \\\"A\\\"\\\\ção\\n\",\n"
                           "  \"photoCount\": 1,\n"
                           "  \"replaces\": \"template_0002\",\n"
                           "  \"slots\": [\n"
                           "    {\n"
                           "      \"x\": 0.1,\n"
                           "      \"y\": 0.3333333333333333,\n"
                           "      \"width\": 0.5,\n"
                           "      \"height\": 1e-07\n"
                           "    }\n"
                           "  ]\n"
                           "}\n"));

  TAlbumTemplate empty;
  // An empty template still writes the version, id, name, photoCount and an empty slots array, but
  // leaves out replaces.
  EXPECT_EQ(TTemplateLibrary::TemplateToJson(empty),
            QStringLiteral("{\n  \"version\": 1,\n  \"id\": \"\",\n  \"name\": \"\",\n  \"photoCount\": 0,\n"
                           "  \"slots\": []\n}\n"));

  // Written by the user operations and read back unchanged (the tiny height is
  // raised to the minimum slot size on reading).
  TestEnv env;
  const QString base = VYXDataDir();
  // The temporary library only writes the file; it does not list the template.
  ASSERT_TRUE(TTemplateLibrary().AppendUserTemplate(t, base));
  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  ASSERT_EQ(lib.Count(), 1);
  const TAlbumTemplate& r = *lib.Items[0];
  EXPECT_EQ(r.Id, t.Id);
  EXPECT_EQ(r.Name, t.Name);
  EXPECT_EQ(r.ReplacesId, t.ReplacesId);
  // Exact equality shows that the 16 written digits read back to the same double.
  EXPECT_EQ(r.Slots[0]->Y, 1.0 / 3);
  EXPECT_EQ(r.Slots[0]->Height, 0.001);
}

TEST(TemplateLibrary, UserWritesGiveIdsAndStayInTheUserFolder) {
  TestEnv env;
  const QString base = VYXDataDir();
  TTemplateLibrary lib;

  TAlbumTemplate t;
  t.AddSlot(0, 0, 1, 1);
  // An empty id gets a generated u_ id, UserOrigin is set, and the file is named after the id.
  ASSERT_TRUE(lib.AppendUserTemplate(t, base));
  EXPECT_TRUE(t.UserOrigin);
  EXPECT_TRUE(kUserIdForm.match(t.Id).hasMatch()) << t.Id.toStdString();
  EXPECT_TRUE(QFileInfo::exists(UserTemplatesFolder(base) + "/" + t.Id + ".json"));
  EXPECT_EQ(lib.Count(), 0);  // the caller adds it

  t.Name = "Renomeado";
  ASSERT_TRUE(lib.RewriteUserTemplate(t, base));
  EXPECT_TRUE(ReadTestFile(UserTemplatesFolder(base) + "/" + t.Id + ".json").contains("Renomeado"));
  // Removing deletes the file, and a null template is ignored.
  lib.RemoveUserTemplateFile(&t, base);
  lib.RemoveUserTemplateFile(nullptr, base);
  EXPECT_TRUE(FileNames(UserTemplatesFolder(base)).isEmpty());

  // Ids that are not plain file names are refused before anything is written.
  for (const char* bad : {"../x", "a/b", ".hidden", "a\\b", "ç"}) {
    TAlbumTemplate evil;
    evil.Id = bad;
    QString error;
    EXPECT_FALSE(lib.AppendUserTemplate(evil, base, &error)) << bad;
    EXPECT_TRUE(error.contains(QStringLiteral("não pode ser usado como nome de arquivo"))) << error.toStdString();
  }
  // No file appeared beside the data folder or in the user folder.
  EXPECT_FALSE(QFileInfo::exists(base + "x.json"));
  EXPECT_TRUE(FileNames(UserTemplatesFolder(base)).isEmpty());
}

TEST(TemplateLibrary, UnsafeIdFromAUserFileGetsAFreshId) {
  TestEnv env;
  const QString base = VYXDataDir();
  ASSERT_TRUE(WriteTestFile(UserTemplatesFolder(base) + "/evil.json", OneSlotTemplate("\"id\":\"../x\",")));
  TTemplateLibrary lib;
  lib.LoadFromFolder(base);
  ASSERT_EQ(lib.Count(), 1);
  // The file's unsafe id is replaced by a generated one on load.
  EXPECT_TRUE(kUserIdForm.match(lib.Items[0]->Id).hasMatch()) << lib.Items[0]->Id.toStdString();
  // The file has no name, so the name shows its original id text.
  EXPECT_EQ(lib.Items[0]->Name, "../x");

  // Rewriting uses the new id, so the file lands only in the user folder.
  ASSERT_TRUE(lib.RewriteUserTemplate(*lib.Items[0], base));
  EXPECT_FALSE(QFileInfo::exists(base + "x.json"));
  EXPECT_FALSE(QFileInfo::exists(base + "TemplatesUser/../x.json"));
  EXPECT_TRUE(QFileInfo::exists(UserTemplatesFolder(base) + "/" + lib.Items[0]->Id + ".json"));
}

TEST(TemplateLibrary, WriteFailureReportsAndKeepsState) {
  TestEnv env;
  const QString base = VYXDataDir();
  // A plain file where the user folder belongs makes creating the folder fail.
  ASSERT_TRUE(WriteTestFile(UserTemplatesFolder(base), "a file where the folder should be"));
  TTemplateLibrary lib;
  TAlbumTemplate t;
  QString error;
  EXPECT_FALSE(lib.AppendUserTemplate(t, base, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Não foi possível criar a pasta"))) << error.toStdString();
  error.clear();
  // Writing the hidden list fails as well, and it reports an error.
  EXPECT_FALSE(lib.HideNativeTemplate("template_0001", base, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(TemplateLibrary, HideNativeTemplateKeepsOneLinePerId) {
  TestEnv env;
  const QString base = VYXDataDir();
  TTemplateLibrary lib;
  // An empty id is accepted but writes nothing, not even the list file.
  ASSERT_TRUE(lib.HideNativeTemplate("", base));
  EXPECT_FALSE(QFileInfo::exists(HiddenListFile(base)));
  ASSERT_TRUE(lib.HideNativeTemplate("template_0001", base));
  // A case-only repeat adds no line, and the first spelling stays.
  ASSERT_TRUE(lib.HideNativeTemplate("TEMPLATE_0001", base));
  ASSERT_TRUE(lib.HideNativeTemplate("template_0002", base));
  // Each id takes one CRLF-terminated line.
  EXPECT_EQ(ReadTestFile(HiddenListFile(base)), "template_0001\r\ntemplate_0002\r\n");
}

TEST(TemplateLibrary, SaveJsonFolderNamesFilesByIndexAndDropsOldOnes) {
  TestEnv env;
  const QString folder = env.Path("Templates");
  // An unrelated .json file and an old template file are already there, and a text file must be
  // kept.
  ASSERT_TRUE(WriteTestFile(folder + "/zzz.json", "{}"));
  ASSERT_TRUE(WriteTestFile(folder + "/template_0001.json", "old"));
  ASSERT_TRUE(WriteTestFile(folder + "/readme.txt", "kept"));
  TTemplateLibrary lib;
  lib.Items.push_back(std::make_unique<TAlbumTemplate>());
  lib.Items.push_back(std::make_unique<TAlbumTemplate>());
  lib.Items[0]->Id = "casamento";
  // Files are named template_NNNN by index, other .json files are removed and non-JSON files stay.
  // The unnamed item takes its index as its id, while the one with an id keeps it inside its file.
  ASSERT_TRUE(lib.SaveJsonFolder(folder));
  EXPECT_EQ(lib.Items[1]->Id, "template_0001");
  EXPECT_EQ(FileNames(folder), (QStringList{"readme.txt", "template_0000.json", "template_0001.json"}));
  EXPECT_TRUE(ReadTestFile(folder + "/template_0000.json").contains("\"id\": \"casamento\""));
}

class TemplateMigration : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QFileInfo::exists(QCoreApplication::applicationDirPath() + "/native-ids.txt"))
      GTEST_SKIP() << "a native-ids.txt beside the test program would change these cases";
    base = VYXDataDir();
    native = NativeTemplatesFolder(base);
    user = UserTemplatesFolder(base);
    // The native folder holds one native id, two u_ ids, one file without an id and one with an id
    // that climbs out of the folder.
    ASSERT_TRUE(WriteTestFile(native + "/template_0000.json", OneSlotTemplate("\"id\":\"template_0000\",")));
    ASSERT_TRUE(WriteTestFile(native + "/mine.json", OneSlotTemplate("\"id\":\"u_mine\",")));
    ASSERT_TRUE(WriteTestFile(native + "/other.json", OneSlotTemplate("\"id\":\"u_other\",")));
    ASSERT_TRUE(WriteTestFile(native + "/noid.json", OneSlotTemplate("")));
    ASSERT_TRUE(WriteTestFile(native + "/evil.json", OneSlotTemplate("\"id\":\"../../escape\",")));
  }
  // The marker is a dot-file in the user folder, and the migration writes its log into it.
  QString Marker() const { return user + "/.templates-legacy-migrated"; }

  TestEnv env;
  QString base, native, user;
  TTemplateLibrary lib;
};

TEST_F(TemplateMigration, DoesNothingWithoutAnIdListOrWithItsMarker) {
  EXPECT_EQ(lib.MigrateLegacyUserTemplates(base), 0);  // no list anywhere
  // A list of only blank lines counts as no ids.
  ASSERT_TRUE(WriteTestFile(base + "native-ids.txt", "\r\n   \r\n"));
  EXPECT_EQ(lib.MigrateLegacyUserTemplates(base), 0);  // a list without ids
  // Without ids the user folder is not even created.
  EXPECT_FALSE(QFileInfo::exists(user));

  ASSERT_TRUE(WriteTestFile(base + "native-ids.txt", "template_0000\r\n"));
  // An existing marker stops the run: all five native files stay and the marker text is unchanged.
  ASSERT_TRUE(WriteTestFile(Marker(), "done"));
  EXPECT_EQ(lib.MigrateLegacyUserTemplates(base), 0);
  EXPECT_EQ(FileNames(native).size(), 5);
  EXPECT_EQ(ReadTestFile(Marker()), "done");
}

TEST_F(TemplateMigration, MovesUserTemplatesOnceAndLogsConflicts) {
  // Padding and upper case still match template_0000, which therefore stays as a native.
  ASSERT_TRUE(WriteTestFile(base + "native-ids.txt", "  TEMPLATE_0000 \r\n\r\n"));
  // The user already has a u_other.json, so other.json conflicts and stays in place.
  ASSERT_TRUE(WriteTestFile(user + "/u_other.json", "user's own copy"));

  // Only mine.json is moved. The files without an id or with an unsafe id stay in the native
  // folder.
  EXPECT_EQ(lib.MigrateLegacyUserTemplates(base), 1);
  EXPECT_EQ(FileNames(native),
            (QStringList{"evil.json", "noid.json", "other.json", "template_0000.json"}));
  // The moved file keeps its bytes and is renamed after its id.
  EXPECT_EQ(ReadTestFile(user + "/u_mine.json"), OneSlotTemplate("\"id\":\"u_mine\","));
  EXPECT_EQ(ReadTestFile(user + "/u_other.json"), "user's own copy");
  // The backup holds the original of the moved file only.
  EXPECT_EQ(FileNames(base + "Templates.legacy-backup"), (QStringList{"mine.json"}));
  EXPECT_FALSE(QFileInfo::exists(env.Path("escape.json")));

  // Lines end in CRLF: a timestamped header with the count, one line per moved file, one per
  // conflict, and an empty string after the final CRLF.
  const QStringList log = QString::fromUtf8(ReadTestFile(Marker())).split("\r\n");
  ASSERT_EQ(log.size(), 4);
  EXPECT_TRUE(QRegularExpression(
                  QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] migração de templates legados — 1 movido\\(s\\)$"))
                  .match(log[0])
                  .hasMatch())
      << log[0].toStdString();
  // Log paths use backslash separators.
  EXPECT_EQ(log[1], "migrado: mine.json  ->  TemplatesUser\\u_mine.json");
  EXPECT_EQ(log[2], "CONFLITO (mantido em Templates\\): other.json  id=u_other");
  EXPECT_EQ(log[3], "");

  EXPECT_EQ(lib.MigrateLegacyUserTemplates(base), 0);  // the marker stops a second run
}
