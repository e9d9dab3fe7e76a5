/*
 * Tests the studio identity settings, each test in a fresh TestEnv: the profile value, the client
 * list kept in numbered INI sections, the managed copies of the studio and client logos, and
 * per-project logo snapshots. Each test writes the settings file or images by hand, calls the
 * model's free functions, then checks the result through those functions, the raw file bytes or
 * TMemIniFile. After hand-written settings or client changes, the tests call ReloadClients again,
 * so the checks see what was written to disk and not only what is in memory. The last test runs
 * every identity write and checks that comments and unrelated keys survive.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "model/UStudioIdentity.h"
#include "platform/DataDir.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// Fixed ids in the same 36-character form as generated ids (checked at brunoId). kGuid1 is later
// looked up in upper case.
const QString kGuid1 = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString kGuid2 = QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");

// A small PNG of its own colour, so two logos differ byte for byte.
QString WritePng(const TestEnv& env, const QString& name, Qt::GlobalColor color) {
  // The image is 30x20 RGB32 filled with one colour. EXPECT_TRUE is used here because gtest's
  // ASSERT_* macros only work in functions returning void.
  const QString path = env.Path(name);
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(color);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

}  // namespace

TEST(StudioIdentity, ProfileReadsLayouterInAnyCaseAndStudioOtherwise) {
  TestEnv env;
  // With no settings file at all, the profile falls back to Studio.
  EXPECT_EQ(VYXProfile(), mpStudio) << "no settings file";
  // Only the exact word Layouter, in any letter case, gives mpLayouter: a longer word such as
  // Layouters and an empty value both give mpStudio.
  const struct {
    const char* Stored;
    TVYXProfile Expected;
  } cases[] = {{"Layouter", mpLayouter}, {"lAYOUTER", mpLayouter}, {"Studio", mpStudio},
               {"Layouters", mpStudio},  {"", mpStudio}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    // Each case overwrites the same key, so the cases do not depend on one another's order.
    ASSERT_TRUE(WriteIni(QStringLiteral("VYX"), QStringLiteral("Profile"), QString::fromUtf8(c.Stored)));
    EXPECT_EQ(VYXProfile(), c.Expected);
  }
  // SetVYXProfile must round-trip through VYXProfile in both directions.
  ASSERT_TRUE(SetVYXProfile(mpLayouter));
  EXPECT_EQ(VYXProfile(), mpLayouter);
  ASSERT_TRUE(SetVYXProfile(mpStudio));
  EXPECT_EQ(VYXProfile(), mpStudio);
}

TEST(StudioIdentity, ClientsReloadAddRenameAndDelete) {
  TestEnv env;
  // Count=4 with four sections: a full entry, an empty name (kept), a missing id (given a new
  // one), and an empty id with a blank name (dropped).
  ASSERT_TRUE(WriteTestFile(SettingsIniPath(),
                           "[Clients]\r\nCount=4\r\n"
                           "[Client0000]\r\nId=" + kGuid1.toUtf8() + "\r\nName=Ana\r\n"
                           "[Client0001]\r\nId=" + kGuid2.toUtf8() + "\r\nName=\r\n"   // empty name, kept
                           "[Client0002]\r\nName=Bruno\r\n"                            // no id: a new one
                           "[Client0003]\r\nId=\r\nName=  \r\n"));                      // nothing: dropped
  ReloadClients();
  // Three remain: only the section with neither id nor a non-blank name is dropped.
  ASSERT_EQ(ClientCount(), 3);
  EXPECT_EQ(ClientByIndex(0)->Name, "Ana");
  EXPECT_EQ(ClientByIndex(1)->Id, kGuid2);
  EXPECT_EQ(ClientByIndex(1)->Name, "");
  const QString brunoId = ClientByIndex(2)->Id;
  // The generated id has the same 36-character length as kGuid1.
  EXPECT_EQ(brunoId.size(), 36);
  // An index past the end gives nullptr.
  EXPECT_EQ(ClientByIndex(3), nullptr);
  // Lookup by id ignores letter case, and an empty id finds nothing.
  EXPECT_EQ(ClientById(kGuid1.toUpper()), ClientByIndex(0));
  EXPECT_EQ(ClientById(QString()), nullptr);

  // AddClient trims the name; the id is kept for the checks after the reload.
  const QString carlaId = AddClient(QStringLiteral("  Carla ")) ->Id;
  RenameClient(kGuid1, QStringLiteral(" Ana Paula "));
  // Renaming an unknown id changes nothing, and the count after the reload stays at four.
  RenameClient(QStringLiteral("unknown"), QStringLiteral("X"));
  ReloadClients();
  ASSERT_EQ(ClientCount(), 4);
  EXPECT_EQ(ClientByIndex(0)->Name, "Ana Paula");
  EXPECT_EQ(ClientByIndex(2)->Id, brunoId) << "the new id was saved";
  EXPECT_EQ(ClientByIndex(3)->Id, carlaId);
  EXPECT_EQ(ClientByIndex(3)->Name, "Carla");

  // Deleting removes the client's managed logo copy.
  const QString logo = WritePng(env, QStringLiteral("logo.png"), Qt::red);
  QString error;
  ASSERT_TRUE(SetClientLogo(carlaId, logo, &error)) << error.toStdString();
  const QString managed = ClientLogoManagedPath(carlaId);
  EXPECT_EQ(ClientLogoPath(carlaId), managed);
  EXPECT_EQ(ReadTestFile(managed), ReadTestFile(logo));
  // Deleting the client also deletes the managed copy.
  DeleteClient(carlaId);
  EXPECT_FALSE(QFile::exists(managed));
  ReloadClients();
  EXPECT_EQ(ClientCount(), 3);
  EXPECT_EQ(ClientById(carlaId), nullptr);

  // Once the client is gone, setting its logo fails with the not-found message.
  EXPECT_FALSE(SetClientLogo(carlaId, logo, &error));
  EXPECT_EQ(error, QStringLiteral("Cliente não encontrado."));
}

TEST(StudioIdentity, ACraftedClientIdNeverReachesAPath) {
  TestEnv env;
  // "client-logos/../victim.png" would be this file.
  const QString victim = VYXDataDir() + QStringLiteral("victim.png");
  ASSERT_TRUE(WriteTestFile(victim, "keep me"));
  ASSERT_TRUE(WriteTestFile(SettingsIniPath(),
                            "[Clients]\r\nCount=1\r\n[Client0000]\r\nId=../victim\r\nName=Evil\r\n"));
  // On reload, the id "../victim" is swapped for a fresh one, while the name and the entry are
  // kept.
  ReloadClients();
  ASSERT_EQ(ClientCount(), 1);
  const QString id = ClientByIndex(0)->Id;
  EXPECT_NE(id, "../victim");
  // An id that is not a plain name gives no managed path at all.
  EXPECT_EQ(ClientLogoManagedPath(QStringLiteral("../victim")), QString());
  // Clearing the logo and deleting the client under the fresh id must leave the file outside the
  // logo folder untouched.
  ClearClientLogo(id);
  DeleteClient(id);
  EXPECT_EQ(ClientCount(), 0);
  EXPECT_EQ(ReadTestFile(victim), "keep me");
}

TEST(StudioIdentity, StudioLogoIsCopiedAndKeptWhenANewOneFails) {
  TestEnv env;
  // Nothing is configured, so the path is empty.
  EXPECT_EQ(StudioLogoPath(), QString());
  const QString logo = WritePng(env, QStringLiteral("studio.png"), Qt::green);
  QString error;
  ASSERT_TRUE(SetStudioLogo(logo, &error)) << error.toStdString();
  // The logo is copied to CanonLogoPath, and StudioLogoPath reports the copy, not the source.
  EXPECT_EQ(StudioLogoPath(), CanonLogoPath());
  EXPECT_EQ(ReadTestFile(CanonLogoPath()), ReadTestFile(logo)) << "byte-identical copy";

  const QString empty = env.Path(QStringLiteral("empty.png"));
  const QString garbage = env.Path(QStringLiteral("garbage.png"));
  ASSERT_TRUE(WriteTestFile(empty, {}));
  ASSERT_TRUE(WriteTestFile(garbage, "this is no picture"));
  // A missing file and an empty path give the not-found message, and a zero-byte file gives the
  // invalid-or-empty message. Unreadable content gives a fixed prefix followed by detail, which is
  // why the check uses startsWith.
  const struct {
    QString Source;
    QString Error;
  } failures[] = {{env.Path(QStringLiteral("missing.png")), QStringLiteral("Arquivo não encontrado.")},
                  {QString(), QStringLiteral("Arquivo não encontrado.")},
                  {empty, QStringLiteral("Imagem inválida ou vazia.")},
                  {garbage, QStringLiteral("Não foi possível ler a imagem: ")}};
  for (const auto& f : failures) {
    SCOPED_TRACE(f.Source.toStdString());
    EXPECT_FALSE(SetStudioLogo(f.Source, &error));
    EXPECT_TRUE(error.startsWith(f.Error)) << error.toStdString();
    // A failed set never overwrites the managed copy made from the first logo.
    EXPECT_EQ(ReadTestFile(CanonLogoPath()), ReadTestFile(logo)) << "the configured logo stays";
  }
  // Choosing the managed copy itself keeps it.
  ASSERT_TRUE(SetStudioLogo(CanonLogoPath(), &error)) << error.toStdString();
  // Copying the managed file onto itself leaves its bytes intact.
  EXPECT_EQ(ReadTestFile(CanonLogoPath()), ReadTestFile(logo));

  // A configured file that is gone falls back to the managed copy.
  ASSERT_TRUE(WriteIni(QStringLiteral("Studio"), QStringLiteral("LogoFile"), env.Path(QStringLiteral("gone.png"))));
  // LogoFile names a missing file, so StudioLogoPath falls back to the managed copy.
  EXPECT_EQ(StudioLogoPath(), CanonLogoPath());
  // Clearing empties the path and deletes the managed file.
  ClearStudioLogo();
  EXPECT_EQ(StudioLogoPath(), QString());
  EXPECT_FALSE(QFile::exists(CanonLogoPath()));
}

TEST(StudioIdentity, EverySnapshotIsItsOwnCopy) {
  TestEnv env;
  const QString logo = WritePng(env, QStringLiteral("logo.png"), Qt::blue);
  // Two snapshots of one source give two distinct files under project-logos, each a byte-identical
  // copy.
  const QString a = SnapshotProjectLogo(logo);
  const QString b = SnapshotProjectLogo(logo);
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith(VYXDataDir() + QStringLiteral("project-logos/")));
  EXPECT_EQ(ReadTestFile(a), ReadTestFile(logo));
  EXPECT_EQ(ReadTestFile(b), ReadTestFile(logo));

  const QString garbage = env.Path(QStringLiteral("garbage.png"));
  ASSERT_TRUE(WriteTestFile(garbage, "no picture"));
  // A non-image source and an empty path give an empty result. The folder still holds exactly the
  // two earlier snapshots, so a failed snapshot writes no file.
  EXPECT_EQ(SnapshotProjectLogo(garbage), QString());
  EXPECT_EQ(SnapshotProjectLogo(QString()), QString());
  EXPECT_EQ(QDir(VYXDataDir() + QStringLiteral("project-logos")).entryList(QDir::Files).size(), 2);
}

TEST(StudioIdentity, IdentityWritesKeepTheRestOfTheSettingsFile) {
  TestEnv env;
  // A leading comment line, an unrelated key in the VYX section and a whole Other section must
  // survive every write below.
  ASSERT_TRUE(WriteTestFile(SettingsIniPath(),
                           "; kept comment\r\n[VYX]\r\nLearnPreferences=1\r\n\r\n[Other]\r\nKey=Value\r\n"));
  // Reloading makes the client list match this file, which has no clients.
  ReloadClients();
  const QString logo = WritePng(env, QStringLiteral("logo.png"), Qt::yellow);
  QString error;
  // Every identity write runs here, including those that undo earlier ones.
  ASSERT_TRUE(SetVYXProfile(mpLayouter, &error));
  ASSERT_TRUE(SetStudioLogo(logo, &error));
  const QString id = AddClient(QStringLiteral("Dora"))->Id;
  RenameClient(id, QStringLiteral("Dora Lima"));
  ASSERT_TRUE(SetClientLogo(id, logo, &error));
  ClearClientLogo(id);
  DeleteClient(id);
  ClearStudioLogo();

  const QByteArray text = ReadTestFile(SettingsIniPath());
  // The comment line is still first, so the file is edited in place and not rebuilt from parsed
  // sections alone.
  EXPECT_TRUE(text.startsWith("; kept comment\r\n")) << text.toStdString();
  TMemIniFile ini;
  ASSERT_TRUE(ini.Open(SettingsIniPath()));
  EXPECT_EQ(ini.ReadString(QStringLiteral("VYX"), QStringLiteral("LearnPreferences"), QString()), "1");
  EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Key"), QString()), "Value");
  // The profile is stored as the word Layouter.
  EXPECT_EQ(ini.ReadString(QStringLiteral("VYX"), QStringLiteral("Profile"), QString()), "Layouter");
}
