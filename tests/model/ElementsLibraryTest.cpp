// The elements library store: loading the folder and its index, every change
// and its written index, adding and copying images, and what bad input does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

#include "model/UElementsLibrary.h"
#include "platform/DataDir.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// A picture of its own size and colour, in the format the name's extension says.
QString SavePicture(const QString& path, int w = 30, int h = 20, Qt::GlobalColor color = Qt::darkGreen) {
  // Creates the parent folder first, since QImage::save does not create missing folders.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  // One half-transparent red pixel makes any copy that drops alpha or colour differ from the
  // source.
  image.setPixelColor(0, 0, QColor(255, 0, 0, 128));  // an alpha a copy must keep
  EXPECT_TRUE(image.save(path));
  return path;
}

// The library in memory: "groups|id=name@group;..." with new ids as "<id>".
QString Describe() {
  // Reads the library only through its public accessors, in index order.
  QStringList items;
  for (int i = 0; i < ElementCount(); ++i) {
    const TElementItem e = ElementByIndex(i);
    items << e.Id + u'=' + e.Name + u'@' + e.Group;
  }
  QStringList groups;
  for (int i = 0; i < ElementGroupCount(); ++i) groups << ElementGroupName(i);
  // New element ids are random 36-character GUIDs; replacing them with <id> lets the expected
  // strings stay fixed.
  static const QRegularExpression guid(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
  QString text = groups.join(u',') + u'|' + items.join(u';');
  return text.replace(guid, QStringLiteral("<id>"));
}

// The library as the written index gives it after a fresh load.
QString DescribeAfterReload() {
  // Runs ReloadElements first, so only what reached the files shows.
  ReloadElements();
  return Describe();
}

// One row of the table in LoadsChangesAndWritesTheIndex: the files present before the load, an
// action, and the state expected both in memory and after a reload.
struct TStoreCase {
  const char* Name;
  const char* Index;         // elements.ini before the case ("\n" line ends), or null for none
  QStringList Images;        // PNG files in the library folder before the case
  std::function<void(const TestEnv&)> Act;
  const char* Expected;      // Describe() after Act, and again after a reload from the files
  std::function<void(const TestEnv&)> Check;  // further checks, or none
};

// Two groups, plus element a whose group is written in lower case; the load maps it to Flores, as
// the expected strings show.
const char* kTwoGroups = "[groups]\ncount=2\n0=Flores\n1=Folhas\n[el:a]\nname=Rosa\ngroup=flores\n";

}  // namespace

TEST(ElementsLibrary, LoadsChangesAndWritesTheIndex) {
  // Element ids match in any letter case, so RenameElement("A") finds a. Names are trimmed, with
  // CR and LF each turned into a space, so " Rosa\r\nBranca " becomes "Rosa  Branca" with two
  // spaces. [EL:a] is still read as an element section, and a missing name falls back to the id.
  const TStoreCase cases[] = {
      {"a missing folder is an empty library", nullptr, {}, nullptr, "|", nullptr},
      {"images without an index join at the root, in any letter case of .png",
       nullptr,
       {"b.png", "a.png", "C.PNG", ".hidden.png", "x[1].png"},
       [](const TestEnv&) { EXPECT_TRUE(CreateElementGroup(QStringLiteral("G"))); },
       "G|a=a@;b=b@;C=C@",
       [](const TestEnv&) {
         // The written index uses CR LF line ends and keeps each id's letter case, as [el:C]
         // shows; .hidden.png and x[1].png never become elements.
         const QByteArray ini = ReadTestFile(ElementsIniPath());
         EXPECT_TRUE(ini.contains("[el:a]\r\nname=a\r\ngroup=\r\n")) << ini.toStdString();
         EXPECT_TRUE(ini.contains("[el:C]")) << ini.toStdString();
         // ElementFilePath given the lower-case id c still names an existing file.
         EXPECT_TRUE(QFileInfo::exists(ElementFilePath(QStringLiteral("c"))));
       }},
      {"a section whose image is missing is dropped at the next save",
       "[el:x]\nname=X\n[el:a]\nname=A\n",
       {"a.png"},
       [](const TestEnv&) { EXPECT_TRUE(RenameElement(QStringLiteral("A"), QStringLiteral(" Rosa\r\nBranca "))); },
       "|a=Rosa  Branca@",
       [](const TestEnv&) { EXPECT_FALSE(ReadTestFile(ElementsIniPath()).contains("el:x")); }},
      {"a group that is not listed is the root; a missing name is the id",
       "[groups]\ncount=1\n0=Flores\n[EL:a]\ngroup=Nope\n[el:b]\ngroup= flores \n",
       {"a.png", "b.png"},
       nullptr,
       "Flores|a=a@;b=b@Flores",
       nullptr},
      {"a group count larger than the keys reads the keys that exist",
       "[groups]\ncount=2000000000\n0=Flores\n1= \n2=flores\n7=Folhas\n",
       {},
       nullptr,
       "Flores,Folhas|",
       nullptr},
      {"names differing in blanks and letter case are one group",
       nullptr,
       {},
       [](const TestEnv&) {
         // Each call returns true even when it adds nothing. " flores " matches Flores once blanks
         // and letter case are ignored, and a blank name makes no group.
         EXPECT_TRUE(CreateElementGroup(QStringLiteral("Flores")));
         EXPECT_TRUE(CreateElementGroup(QStringLiteral(" flores ")));
         EXPECT_TRUE(CreateElementGroup(QStringLiteral("   ")));
         EXPECT_TRUE(ElementGroupExists(QStringLiteral(" FLORES")));
       },
       "Flores|",
       nullptr},
      {"a group rename may change the letter case but not take another group's name",
       kTwoGroups,
       {"a.png"},
       [](const TestEnv&) {
         // A rename that only changes letter case is allowed. Taking Folhas's name, or giving a
         // blank name, still returns true but leaves FLORES as it was.
         EXPECT_TRUE(RenameElementGroup(QStringLiteral("flores"), QStringLiteral("FLORES")));
         EXPECT_TRUE(RenameElementGroup(QStringLiteral("FLORES"), QStringLiteral("folhas")));
         EXPECT_TRUE(RenameElementGroup(QStringLiteral("FLORES"), QStringLiteral(" ")));
       },
       "FLORES,Folhas|a=Rosa@FLORES",
       nullptr},
      {"deleting a group keeps its elements at the root",
       kTwoGroups,
       {"a.png"},
       [](const TestEnv&) { EXPECT_TRUE(DeleteElementGroup(QStringLiteral(" FLORES "))); },
       "Folhas|a=Rosa@",
       nullptr},
      {"moving goes to a group or the root, never to an unknown group",
       kTwoGroups,
       {"a.png"},
       [](const TestEnv&) {
         // An unknown group returns true but leaves the element where it was. A known name matches
         // in any case and is stored in the group's own spelling. An empty name sends the element
         // to the root.
         EXPECT_TRUE(MoveElementToGroup(QStringLiteral("a"), QStringLiteral("Nope")));
         EXPECT_EQ(ElementByIndex(0).Group, "Flores");
         EXPECT_TRUE(MoveElementToGroup(QStringLiteral("a"), QStringLiteral("folhas")));
         EXPECT_EQ(ElementByIndex(0).Group, "Folhas");
         EXPECT_TRUE(MoveElementToGroup(QStringLiteral("a"), QString()));
       },
       "Flores,Folhas|a=Rosa@",
       nullptr},
      {"a blank rename gives the id; unknown ids do nothing",
       kTwoGroups,
       {"a.png"},
       [](const TestEnv&) {
         // A blank name becomes the id a; unknown ids return true and change nothing.
         EXPECT_TRUE(RenameElement(QStringLiteral("a"), QStringLiteral(" \t ")));
         EXPECT_TRUE(RenameElement(QStringLiteral("zz"), QStringLiteral("X")));
         EXPECT_TRUE(RemoveElement(QStringLiteral("zz")));
         EXPECT_TRUE(MoveElementToGroup(QStringLiteral("zz"), QStringLiteral("Folhas")));
         // An out-of-range index gives an empty item, and an empty id is never found.
         EXPECT_EQ(ElementByIndex(5).Id, "");
         EXPECT_EQ(ElementIndexOfId(QString()), -1);
       },
       "Flores,Folhas|a=a@Flores",
       nullptr},
      {"a JPEG becomes a PNG named by its id, with the file's name as name",
       nullptr,
       {},
       [](const TestEnv& env) {
         QString err;
         // A converted image is stored as <id>.png in ElementsDir at the source's pixel size, and
         // its name is the file's base name, foto.
         const QString id = AddElement(SavePicture(env.Path(QStringLiteral("foto.jpg")), 40, 30), QString(), err);
         // 36 is the length of a GUID in 8-4-4-4-12 form, so any other length means AddElement
         // failed, and err says why.
         ASSERT_EQ(id.size(), 36) << err.toStdString();
         QImageReader reader(ElementsDir() + id + QStringLiteral(".png"));
         EXPECT_EQ(reader.format(), "png");
         EXPECT_EQ(reader.size(), QSize(40, 30));
       },
       "|<id>=foto@",
       nullptr},
      {"a PNG is copied byte for byte into a new group",
       kTwoGroups,
       {"a.png"},
       [](const TestEnv& env) {
         const QString source = SavePicture(env.Path(QStringLiteral("Laço.png")));
         QString err;
         // The group name is trimmed to Novo and created on the spot, after the existing groups.
         const QString id = AddElement(source, QStringLiteral(" Novo "), err);
         ASSERT_FALSE(id.isEmpty()) << err.toStdString();
         EXPECT_EQ(ReadTestFile(ElementFilePath(id)), ReadTestFile(source));
       },
       "Flores,Folhas,Novo|a=Rosa@Flores;<id>=Laço@Novo",
       nullptr},
      {"a file that is not a picture is refused with the reason",
       nullptr,
       {},
       [](const TestEnv& env) {
         ASSERT_TRUE(WriteTestFile(env.Path(QStringLiteral("bad.png")), "not a picture"));
         QString err;
         // A file that cannot be decoded yields an empty id and a reason that starts with the
         // read-failure text; a missing file gives the not-found message.
         EXPECT_EQ(AddElement(env.Path(QStringLiteral("bad.png")), QStringLiteral("G"), err), "");
         EXPECT_TRUE(err.startsWith(QStringLiteral("Não foi possível ler a imagem"))) << err.toStdString();
         EXPECT_EQ(AddElement(env.Path(QStringLiteral("none.png")), QString(), err), "");
         EXPECT_EQ(err, "Arquivo não encontrado.");
       },
       "|",
       [](const TestEnv&) { EXPECT_FALSE(QDir(ElementsDir()).exists()); }},
      {"each copy for a project is a new file; removing the element keeps them",
       nullptr,
       {"a.png"},
       [](const TestEnv&) {
         // The id matches in any letter case. Each call makes a separate file under
         // project-elements in VYXDataDir, holding the library image's bytes.
         const QString first = SnapshotElementToProject(QStringLiteral("A"));
         const QString second = SnapshotElementToProject(QStringLiteral("a"));
         ASSERT_FALSE(first.isEmpty());
         EXPECT_NE(first, second);
         EXPECT_TRUE(first.startsWith(VYXDataDir() + QStringLiteral("project-elements/")));
         EXPECT_EQ(ReadTestFile(first), ReadTestFile(ElementFilePath(QStringLiteral("a"))));
         // Removing the element deletes its library file but not the project copies, and a
         // snapshot of the removed id returns empty.
         EXPECT_TRUE(RemoveElement(QStringLiteral("a")));
         EXPECT_FALSE(QFileInfo::exists(ElementsDir() + QStringLiteral("a.png")));
         EXPECT_EQ(ReadTestFile(first), ReadTestFile(second));
         EXPECT_EQ(SnapshotElementToProject(QStringLiteral("a")), "");
       },
       "|",
       nullptr},
      {"ids that leave the folder are never read, copied or deleted",
       "[el:../x]\nname=X\n[el:a/../../x]\n[el:]\n",
       {"a.png"},
       [](const TestEnv&) {
         // A real file sits where ../x would resolve, and it must survive both the remove and the
         // snapshot. The three unsafe sections never load, so the library holds only a.
         SavePicture(VYXDataDir() + QStringLiteral("x.png"));
         ReloadElements();
         // RemoveElement returns true for the unsafe id but touches no file.
         EXPECT_TRUE(RemoveElement(QStringLiteral("../x")));
         EXPECT_EQ(SnapshotElementToProject(QStringLiteral("../x")), "");
         EXPECT_TRUE(QFileInfo::exists(VYXDataDir() + QStringLiteral("x.png")));
         // An id containing ] is refused, while spaces and accented letters are accepted.
         EXPECT_FALSE(IsSafeElementId(QStringLiteral("a]b")));
         EXPECT_TRUE(IsSafeElementId(QStringLiteral("Flor azul ção")));
       },
       "|a=a@",
       nullptr},
      {"a write that fails reports it and keeps the old index and state",
       kTwoGroups,
       {"a.png"},
       [](const TestEnv& env) {
         const QByteArray before = ReadTestFile(ElementsIniPath());
         // Small enough to be copied under the limit, so the index is what fails.
         const QString source = SavePicture(env.Path(QStringLiteral("novo.png")), 1, 1);
         // The limit is 8 bytes above the larger of the current index and the 1x1 image, so the
         // image copy fits but a longer index does not.
         const qint64 limit = std::max<qint64>(before.size(), QFileInfo(source).size()) + 8;
         ReloadElements();
         {
           FileSizeLimit full(limit);
           ASSERT_TRUE(full.Active());
           // Both changes make the index longer than the limit, so each save fails and returns
           // false.
           EXPECT_FALSE(CreateElementGroup(QStringLiteral("Uma nova e longa família de elementos")));
           EXPECT_FALSE(RenameElement(QStringLiteral("a"), QStringLiteral("Um nome muito mais longo que o anterior")));
           QString err;
           // The image copy fits, then the index write fails, so AddElement returns empty with the
           // save-error text.
           EXPECT_EQ(AddElement(source, QString(), err), "");
           EXPECT_EQ(err, ElementsSaveErrorText());
           // Like the other stores: the file and the cause.
           EXPECT_TRUE(err.startsWith(QStringLiteral("Não foi possível gravar a biblioteca de elementos.\r\n")))
               << err.toStdString();
           EXPECT_TRUE(err.contains(ElementsIniPath())) << err.toStdString();
           EXPECT_TRUE(err.endsWith(QStringLiteral(": arquivo grande demais para este disco"))) << err.toStdString();
         }
         // Once the limit is lifted, memory, the index bytes and the folder are as before, with
         // a.png and the index as the only files.
         EXPECT_EQ(Describe(), "Flores,Folhas|a=Rosa@Flores");
         EXPECT_EQ(ReadTestFile(ElementsIniPath()), before);
         EXPECT_EQ(QDir(ElementsDir()).entryList(QDir::Files).size(), 2) << "no stray image";
       },
       "Flores,Folhas|a=Rosa@Flores",
       nullptr},
  };
  // Each case gets a fresh TestEnv, and its images and CR LF index are in place before the first
  // load.
  for (const TStoreCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TestEnv env;
    for (const QString& image : c.Images) SavePicture(ElementsDir() + image);
    if (c.Index) {
      ASSERT_TRUE(WriteTestFile(ElementsIniPath(), QByteArray(c.Index).replace("\n", "\r\n")));
    }
    ReloadElements();
    if (c.Act) c.Act(env);
    EXPECT_EQ(Describe(), QString::fromUtf8(c.Expected));
    // Only cases with an action check the reload, since without one nothing was written.
    if (c.Act) {
      EXPECT_EQ(DescribeAfterReload(), QString::fromUtf8(c.Expected)) << "as written";
    }
    if (c.Check) c.Check(env);
  }
}

TEST(ElementsLibrary, AnIndexThatCannotBeReadIsNeverWrittenOver) {
  TestEnv env;
  SavePicture(ElementsDir() + QStringLiteral("a.png"));
  // A folder at the index path makes the read fail. The images still load, but CreateElementGroup
  // refuses to save over the folder, which stays in place.
  QDir().mkpath(ElementsIniPath());  // a folder in the index's place cannot be read
  ReloadElements();
  EXPECT_EQ(Describe(), "|a=a@");
  EXPECT_FALSE(CreateElementGroup(QStringLiteral("G")));
  EXPECT_TRUE(QFileInfo(ElementsIniPath()).isDir());
}

// An image that cannot be stored says which file and why, for a PNG copied as
// it is and for another picture converted; nothing is left behind.
TEST(ElementsLibrary, AnImageThatCannotBeStoredNamesTheFileAndTheCause) {
  TestEnv env;
  ReloadElements();
  // The same 400x400 picture, once as a PNG that is copied and once as a JPEG that is converted.
  for (const char* name : {"grande.png", "grande.jpg"}) {
    SCOPED_TRACE(name);
    const QString source = SavePicture(env.Path(QString::fromLatin1(name)), 400, 400, Qt::darkBlue);
    QString err;
    {
      // 64 bytes is far below either 400x400 file, so the write into ElementsDir fails in both
      // cases.
      FileSizeLimit full(64);
      ASSERT_TRUE(full.Active());
      EXPECT_EQ(AddElement(source, QString(), err), "");
    }
    EXPECT_TRUE(err.startsWith(QStringLiteral("Falha ao gravar a imagem na biblioteca.\r\n"))) << err.toStdString();
    EXPECT_TRUE(err.contains(ElementsDir())) << err.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral(": arquivo grande demais para este disco"))) << err.toStdString();
    // Neither the element nor a partial file remains, and no index file is created.
    EXPECT_EQ(ElementCount(), 0);
    EXPECT_TRUE(QDir(ElementsDir()).entryList(QDir::Files).isEmpty());
  }
}
