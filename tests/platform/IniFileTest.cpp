#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include "platform/IniFile.h"
#include "platform/LocaleFormat.h"
#include "support/FileSizeLimit.h"
#include "support/OrdinaryUser.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

TEST(IniFile, WritesSectionsWithCrlfAndOneEmptyLineBetween) {
  TMemIniFile ini;
  ini.WriteString("Project", "Name", QString::fromUtf8("Álbum  de  Ana "));
  ini.WriteInteger("Album", "SpreadCount", 12);
  ini.WriteBool("Editorial", "MixTags", true);
  ini.WriteString("Project", "FormatVersion", "2");
  EXPECT_EQ(ini.ToBytes(), QByteArray("[Project]\r\nName=\xC3\x81lbum  de  Ana \r\nFormatVersion=2\r\n\r\n"
                                      "[Album]\r\nSpreadCount=12\r\n\r\n[Editorial]\r\nMixTags=1\r\n"));
}

TEST(IniFile, RewriteKeepsCommentsBomUnknownKeysAndUpdatesInPlace) {
  const QByteArray original =
      "\xEF\xBB\xBF; written by hand\n[Format]\nClosedWidthCm=30\n; keep me\nFoo = bar \n\n\n"
      "[Extra]\nA=1\r\nlooseline\r\n";
  TMemIniFile ini;
  ini.SetBytes(original);
  ini.WriteString("format", "CLOSEDWIDTHCM", "31");
  ini.WriteString("Format", "New", "x");
  EXPECT_EQ(ini.ReadString("FORMAT", "foo", "-"), " bar ");
  // Lines read keep their bytes and breaks; a changed line its break; new ones are CRLF.
  EXPECT_EQ(ini.ToBytes(), QByteArray("\xEF\xBB\xBF; written by hand\n[Format]\nClosedWidthCm=31\n"
                                      "; keep me\nFoo = bar \nNew=x\r\n\n\n[Extra]\nA=1\r\nlooseline\r\n"));

  TMemIniFile noBom;
  noBom.SetBytes("[A]\rK=v\r");
  EXPECT_EQ(noBom.ReadString("A", "K", ""), "v");
  EXPECT_EQ(noBom.ToBytes(), QByteArray("[A]\rK=v\r"));
}

// Whatever the file holds, a document read and written back unchanged gives
// the same bytes; a mark EF BB BF is one only at the very start.
TEST(IniFile, UnchangedDocumentIsWrittenBackByteForByte) {
  const QByteArray documents[] = {
      "\xEF\xBB\xBF[A]\r\nK=1\r\n",
      "[A]\r\nK=1\r\n\xEF\xBB\xBF[B]\r\n\xEF\xBB\xBFK=2\r\n",
      "[A]\nK=1\n\n[B]\nK=2\n",
      "[A]\rK=1\r\r[B]\rK=2",
      "[A]\r\nK=1\r\n[A]\r\nK=2\r\n\r\n[a]\r\nK=3\r\n",
      " [ A ] \r\n  K = 1 \r\n\r\n\r\n;c\r\n\t\r\n[B]\r\nK=\xFF\xFE\r\n\n\r\n",
      "loose\n\n[A]\nK=1\n\n\n",
      "",
      "\r\n\r\n",
      "only a header",
  };
  for (const QByteArray& bytes : documents) {
    TMemIniFile ini;
    ini.SetBytes(bytes);
    EXPECT_EQ(ini.ToBytes(), bytes) << bytes.toStdString();
  }
  TMemIniFile marked;
  marked.SetBytes(documents[1]);
  EXPECT_FALSE(marked.SectionExists("B"));
  EXPECT_EQ(marked.ReadString("A", "K", "-"), "1");
  EXPECT_EQ(marked.ReadSection("A").size(), 2);  // "K" and the marked "K"
  marked.WriteString("A", "K", "9");
  EXPECT_EQ(marked.ToBytes(), QByteArray("[A]\r\nK=9\r\n\xEF\xBB\xBF[B]\r\n\xEF\xBB\xBFK=2\r\n"));

  // New sections and keys after a last line without a break start on a line of their own.
  TMemIniFile cr;
  cr.SetBytes(documents[3]);
  cr.WriteString("B", "New", "x");
  cr.WriteString("C", "K", "y");
  EXPECT_EQ(cr.ToBytes(), QByteArray("[A]\rK=1\r\r[B]\rK=2\r\nNew=x\r\n\r\n[C]\r\nK=y\r\n"));
}

TEST(IniFile, LookupFoldsOnlyAsciiAndFirstMatchWins) {
  TMemIniFile ini;
  ini.SetBytes(QString::fromUtf8("[Ação]\nK=1\nk=2\n[AÇÃO]\nK=3\n[ação]\nK=4\n").toUtf8());
  // A-Z fold: "ação" finds [Ação] (the first match), "aÇÃo" finds [AÇÃO].
  EXPECT_EQ(ini.ReadString(QString::fromUtf8("ação"), "K", "-"), "1");
  EXPECT_EQ(ini.ReadString(QString::fromUtf8("aÇÃo"), "k", "-"), "3");
  ini.WriteString(QString::fromUtf8("AçãO"), "K", "9");
  EXPECT_EQ(ini.ReadString(QString::fromUtf8("Ação"), "K", "-"), "9");
  EXPECT_EQ(ini.ReadSection(QString::fromUtf8("Ação")), QStringList({"K", "k"}));
  ini.DeleteKey(QString::fromUtf8("Ação"), "k");
  EXPECT_FALSE(ini.ValueExists(QString::fromUtf8("Ação"), "K"));
}

TEST(IniFile, ErasedSectionComesBackAtTheEndAndDuplicatesGoTogether) {
  TMemIniFile ini;
  ini.SetBytes("[A]\nX=1\n[B]\nY=2\n[a]\nX=old\n");
  ini.EraseSection("A");
  EXPECT_FALSE(ini.SectionExists("a"));
  ini.WriteString("A", "X", "new");
  EXPECT_EQ(ini.ReadSections(), QStringList({"B", "A"}));
  EXPECT_EQ(ini.ReadString("a", "X", "-"), "new");
  EXPECT_EQ(ini.ToBytes(), QByteArray("[B]\nY=2\n\r\n[A]\r\nX=new\r\n"));
}

TEST(IniFile, ValuesNeverBreakTheirLine) {
  TMemIniFile ini;
  ini.WriteString("S", "K", "one\r\ntwo\nthree\rfour");
  ini.WriteString("S", "Next", "=[x]=");
  ini.WriteString("S", "Nul", QStringLiteral("Ana") + QChar(0) + QStringLiteral("Maria"));  // no break beside it
  EXPECT_FALSE(ini.ToBytes().contains('\0'));
  TMemIniFile back;
  back.SetBytes(ini.ToBytes());
  EXPECT_EQ(back.ReadString("S", "K", ""), "one two three four");
  EXPECT_EQ(back.ReadString("S", "Next", ""), "=[x]=");
  EXPECT_EQ(back.ReadString("S", "Nul", ""), "Ana Maria");
  EXPECT_EQ(back.ReadSection("S").size(), 3);
}

TEST(IniFile, TypedReadsTakeDefaults) {
  SetDecimalSeparator(u',');
  TMemIniFile ini;
  ini.SetBytes("[N]\nF=2,5\nDot=2.5\nBad=2,5,1\nEmpty=\nI=12\nBigI=9999999999\nB=1\nB0=0\nBx=yes\n");
  EXPECT_EQ(ini.ReadFloat("N", "F", -1), 2.5);
  EXPECT_EQ(ini.ReadFloat("N", "Dot", -1), 2.5);
  EXPECT_EQ(ini.ReadFloat("N", "Bad", -1), -1);
  EXPECT_EQ(ini.ReadFloat("N", "Empty", -1), -1);
  EXPECT_EQ(ini.ReadFloat("N", "Missing", -1), -1);
  EXPECT_EQ(ini.ReadInteger("N", "I", -1), 12);
  EXPECT_EQ(ini.ReadInteger("N", "BigI", -1), -1);
  EXPECT_EQ(ini.ReadInteger("N", "Empty", 7), 7);
  EXPECT_TRUE(ini.ReadBool("N", "B", false));
  EXPECT_FALSE(ini.ReadBool("N", "B0", true));
  EXPECT_FALSE(ini.ReadBool("N", "Bx", true));
  EXPECT_TRUE(ini.ReadBool("N", "Empty", true));
  EXPECT_EQ(ini.ReadString("N", "Empty", "d"), "");
  ini.WriteFloat("N", "W", 0.1 + 0.2);
  EXPECT_EQ(ini.ReadString("N", "W", ""), "0,3");
  SetDecimalSeparator(QChar());
}

TEST(IniFile, FileRoundTripCreatesTheFolder) {
  TestEnv env;
  const QString path = env.Path("sub dir/ação.ini");
  TMemIniFile ini;
  QString error;
  ASSERT_TRUE(ini.Open(path, &error)) << error.toStdString();  // missing file: empty document
  ini.WriteString("S", "K", "v");
  ASSERT_TRUE(ini.UpdateFile(&error)) << error.toStdString();
  EXPECT_EQ(ReadTestFile(path), QByteArray("[S]\r\nK=v\r\n"));

  TMemIniFile reopened(path);
  EXPECT_EQ(reopened.ReadString("S", "K", ""), "v");
}

// A settings file that cannot be read gives an empty document and its cause
// in Portuguese, never the system's text: a folder or a FIFO in its place
// (opened without waiting for a writer), a chain of links that loops, and,
// as a user other than root, a file without its read bit.
TEST(IniFile, AFileThatCannotBeReadNamesItsCause) {
  TestEnv env;
  const QString folder = env.Path("pasta.ini"), fifo = env.Path("fila.ini"), loop = env.Path("laço.ini");
  ASSERT_TRUE(QDir().mkpath(folder + "/dentro"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(loop, loop));
  const auto expectRefused = [](const QString& path, const char* cause) {
    TMemIniFile ini;
    ini.WriteString("S", "K", "v");
    QString error;
    EXPECT_FALSE(ini.Open(path, &error)) << path.toStdString();
    EXPECT_EQ(error, QStringLiteral("Não foi possível ler o arquivo \"") + path + QStringLiteral("\": ") +
                         QString::fromUtf8(cause));
    EXPECT_TRUE(ini.ToBytes().isEmpty());
  };
  expectRefused(folder, "é uma pasta");
  expectRefused(fifo, "é um FIFO, não um arquivo comum");
  expectRefused(loop, "ciclo de atalhos");
  TOrdinaryUserFolder own;
  ASSERT_FALSE(own.Path().isEmpty());
  const QString unreadable = own.Path() + QStringLiteral("/ação.ini");
  AsOrdinaryUser([&] {
    ASSERT_TRUE(WriteTestFile(unreadable, "[S]\r\nK=v\r\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(unreadable).constData(), 0200), 0);
    expectRefused(unreadable, "sem permissão de leitura");
  });
}

TEST(IniFile, FailedSaveLeavesTheOldFileByteIdentical) {
  TestEnv env;
  const QString path = env.Path("sub dir/ação.ini");
  ASSERT_TRUE(QDir().mkpath(env.Path("sub dir")));
  QString error;
  // A full disk.
  {
    ASSERT_TRUE(WriteTestFile(path, "[Old]\r\nK=1\r\n"));
    TMemIniFile big(path);
    big.WriteString("Old", "Long", QString(4000, u'x'));
    FileSizeLimit full(1000);
    ASSERT_TRUE(full.Active());
    error.clear();
    EXPECT_FALSE(big.UpdateFile(&error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8("Não foi possível gravar"))) << error.toStdString();
  }
  EXPECT_EQ(ReadTestFile(path), QByteArray("[Old]\r\nK=1\r\n"));
  EXPECT_EQ(QDir(env.Path("sub dir")).entryList(QDir::Files), QStringList({QString::fromUtf8("ação.ini")}));
}

TEST(IniFile, SaveWhereTheFolderCannotExistFailsAndWritesNothing) {
  TestEnv env;
  // A plain file where the INI file's folder should be: no user, root
  // included, can write there.
  ASSERT_TRUE(WriteTestFile(env.Path("pasta"), "[Old]\r\nK=1\r\n"));
  TMemIniFile other(env.Path("pasta/a.ini"));
  other.WriteString("Old", "K", "2");
  QString error;
  EXPECT_FALSE(other.UpdateFile(&error));
  EXPECT_TRUE(error.startsWith(QString::fromUtf8("Não foi possível gravar"))) << error.toStdString();
  EXPECT_EQ(ReadTestFile(env.Path("pasta")), QByteArray("[Old]\r\nK=1\r\n"));
  EXPECT_EQ(QDir(env.Root()).entryList(QDir::Files), QStringList({"pasta"}));
}

TEST(IniFile, NumberedEntriesFollowTheirFormat) {
  TMemIniFile ini;
  ini.SetBytes("[P]\nPhoto0003=a\nphoto0001=b\nPhoto01=c\nPhoto00010=d\nPhoto10000=e\nPhoto0002x=f\nPhoto0003=g\n"
               "Photo-001=h\nPhoto99999=i\n[Obj0000]\n[obj0007]\n[Obj7]\n[Obj0000]\n");
  EXPECT_EQ(NumberedKeys(ini, "P", "Photo", "", 4, 2000000000), (std::vector<int>{1, 3, 10000, 99999}));
  EXPECT_EQ(NumberedKeys(ini, "P", "Photo", "", 4, 10000), (std::vector<int>{1, 3}));
  EXPECT_EQ(NumberedKeys(ini, "P", "Photo", "x", 4, 10), (std::vector<int>{2}));
  EXPECT_EQ(NumberedSections(ini, "Obj", 4, 100), (std::vector<int>{0, 7}));
  EXPECT_TRUE(NumberedSections(ini, "Obj", 4, -1).empty());
}

// Sections of many keys (a hostile project holds hundreds of thousands): every
// key is found, the first of a name wins, and keys added afterwards are found
// too.
TEST(IniFile, LargeSectionsFindEveryKeyAndKeepTheFirstOfEachName) {
  QByteArray text = "[S]\r\n";
  for (int n = 0; n < 20000; ++n) text += "K" + QByteArray::number(n) + "=v" + QByteArray::number(n) + "\r\n";
  text += "k5=second\r\n ; a comment\r\n";
  TMemIniFile ini;
  ini.SetBytes(text);
  for (int n : {0, 5, 4097, 19999})
    EXPECT_EQ(ini.ReadString("s", "k" + QString::number(n), "-"), "v" + QString::number(n));
  EXPECT_FALSE(ini.ValueExists("S", "K20000"));
  for (int n = 20000; n < 40000; ++n) ini.WriteInteger("S", "K" + QString::number(n), n);
  for (int n : {20000, 33333, 39999}) EXPECT_EQ(ini.ReadInteger("S", "K" + QString::number(n), -1), n);
  ini.WriteString("S", "K5", "new");
  EXPECT_EQ(ini.ReadString("S", "K5", "-"), "new");
  EXPECT_EQ(ini.ReadSection("S").size(), 40001);
  TMemIniFile again;
  again.SetBytes(ini.ToBytes());
  EXPECT_EQ(again.ToBytes(), ini.ToBytes());
  EXPECT_EQ(again.ReadString("S", "k5", "-"), "new");
}

// Erasing section after section of a large document (a save sweeping the
// object sections of a damaged file) keeps the others in order and does not
// grow with the document's size each time.
TEST(IniFile, ErasingManySectionsKeepsTheRestInOrder) {
  QByteArray text;
  for (int n = 0; n < 100000; ++n) text += "[S" + QByteArray::number(n) + "]\r\nK=" + QByteArray::number(n) + "\r\n";
  TMemIniFile ini;
  ini.SetBytes(text);
  for (int n = 0; n < 100000; n += 2) ini.EraseSection("s" + QString::number(n));
  ini.EraseSection("absent");
  const QStringList names = ini.ReadSections();
  ASSERT_EQ(names.size(), 50000);
  EXPECT_EQ(names.first(), "S1");
  EXPECT_EQ(names.last(), "S99999");
  EXPECT_EQ(ini.ReadInteger("S77777", "K", -1), 77777);
  EXPECT_FALSE(ini.SectionExists("S77776"));
  ini.WriteString("S0", "K", "again");
  EXPECT_EQ(ini.ReadSections().last(), "S0");
  EXPECT_TRUE(ini.ToBytes().startsWith("[S1]\r\nK=1\r\n[S3]\r\nK=3\r\n"));
  EXPECT_TRUE(ini.ToBytes().endsWith("[S99999]\r\nK=99999\r\n\r\n[S0]\r\nK=again\r\n"));
}
