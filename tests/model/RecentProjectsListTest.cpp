// The recent-projects list: reading its file, the ten newest entries, one
// entry per path, and the written file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/URecentProjects.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"

namespace {

void WriteRecentIni(const QByteArray& text) {
  QDir().mkpath(QFileInfo(TRecentProjects::FileName()).path());
  QFile f(TRecentProjects::FileName());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

TRecentProjects Loaded() {
  TRecentProjects list;
  list.Load();
  return list;
}

}  // namespace

TEST(RecentProjects, LoadingSkipsGapsAndDuplicatesAndTheNextAddKeepsTen) {
  TestEnv env;
  WriteRecentIni("[Other]\r\nKeep=1\r\n\r\n[Recent]\r\nCount=3\r\nFile0=/a/um.vyxa\r\nFile2=/a/tres.vyxa\r\n");
  EXPECT_EQ(Loaded().Paths(), (QStringList{QStringLiteral("/a/um.vyxa"), QStringLiteral("/a/tres.vyxa")}));
  QByteArray twelve = "[Other]\r\nKeep=1\r\n\r\n[Recent]\r\nCount=12\r\n";
  for (int i = 0; i < 12; ++i) twelve += QStringLiteral("File%1=/a/p%1.vyxa\r\n").arg(i).toUtf8();
  twelve += "File12=/a/alem.vyxa\r\n";  // beyond Count: not read
  WriteRecentIni(twelve);
  TRecentProjects list = Loaded();
  ASSERT_EQ(list.Paths().size(), 12);
  ASSERT_TRUE(list.Add(env.Path(QStringLiteral("novo.vyxa"))));
  ASSERT_TRUE(list.Save());
  ASSERT_EQ(list.Paths().size(), 10);
  EXPECT_EQ(list.Paths().first(), env.Path(QStringLiteral("novo.vyxa")));
  EXPECT_EQ(list.Paths().last(), QStringLiteral("/a/p8.vyxa"));
  TMemIniFile ini(TRecentProjects::FileName());
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Recent"), QStringLiteral("Count"), 0), 10);
  EXPECT_EQ(ini.ReadString(QStringLiteral("Recent"), QStringLiteral("File9"), QString()), QStringLiteral("/a/p8.vyxa"));
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("Recent"), QStringLiteral("File10")));
  EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Keep"), QString()), QStringLiteral("1"));
}

TEST(RecentProjects, NewestFirstTenAtMostOneEntryPerPath) {
  TestEnv env;
  TRecentProjects list;
  for (int i = 0; i < 11; ++i) list.Add(env.Path(QStringLiteral("p%1.vyxa").arg(i)));
  ASSERT_EQ(list.Paths().size(), 10);
  EXPECT_EQ(list.Paths().first(), env.Path(QStringLiteral("p10.vyxa")));
  EXPECT_FALSE(list.Paths().contains(env.Path(QStringLiteral("p0.vyxa"))));

  list.Add(env.Path(QStringLiteral("p5.vyxa")));
  EXPECT_EQ(list.Paths().size(), 10);
  EXPECT_EQ(list.Paths().first(), env.Path(QStringLiteral("p5.vyxa")));
  EXPECT_EQ(list.Paths().filter(QStringLiteral("p5")).size(), 1);
  // Paths differing in case only are two files here, and both are listed.
  list.Add(env.Path(QStringLiteral("P5.VYXA")));
  EXPECT_EQ(list.Paths().mid(0, 2),
            (QStringList{env.Path(QStringLiteral("P5.VYXA")), env.Path(QStringLiteral("p5.vyxa"))}));
  // A relative path is listed in full; an empty name is refused.
  const QString oldCurrent = QDir::currentPath();
  QDir::setCurrent(env.Root());
  list.Add(QStringLiteral("rel.vyxa"));
  QDir::setCurrent(oldCurrent);
  EXPECT_EQ(list.Paths().first(), env.Path(QStringLiteral("rel.vyxa")));
  EXPECT_FALSE(list.Add(QString()));
  EXPECT_EQ(list.Paths().first(), env.Path(QStringLiteral("rel.vyxa")));

  // Removing: a listed path goes, an unknown one changes nothing.
  EXPECT_TRUE(list.Remove(env.Path(QStringLiteral("P5.VYXA"))));
  EXPECT_FALSE(list.Remove(env.Path(QStringLiteral("P5.VYXA"))));
  EXPECT_EQ(list.Paths().size(), 9);

  // Another list reads the same entries back.
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(Loaded().Paths(), list.Paths());
}
