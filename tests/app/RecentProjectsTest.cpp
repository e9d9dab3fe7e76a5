/*
 * Tests the recent-projects list through the main window. The list is read from the ini file at
 * TRecentProjects::FileName() when a window is built, and each change is written back at once. It
 * is shown as menu items and as start-screen cards, newest first. A click opens a card or reports
 * it missing, and the card menu removes an entry. Building the window also removes leftover
 * partial copies. Each test creates its TestEnv before writing the ini and before building
 * TFrmMain, since the window reads the file on construction.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

#include "ProjectTestKit.h"
#include "model/URecentProjects.h"
#include "panels/UStartScreen.h"
#include "platform/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/DataDir.h"
#include "support/PartialNames.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControlsScrollBar.h"

namespace {

// The cards are direct children of the scroll area's inner widget, in list order; the tests index
// them as newest first.
QList<QWidget*> Cards(const TFrmMain& w) {
  return w.findChild<QScrollArea*>(QStringLiteral("FRecentScroll"))
      ->widget()
      ->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

QStringList MenuCaptions(const TFrmMain& w) {
  QStringList out;
  for (QAction* a : w.findChild<QMenu*>(QStringLiteral("FRecentMenu"))->actions()) out << a->text();
  return out;
}

// The folder may not exist in a fresh environment, so it is created before the file is opened.
void WriteRecentIni(const QByteArray& text) {
  QDir().mkpath(QFileInfo(TRecentProjects::FileName()).path());
  QFile f(TRecentProjects::FileName());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

}  // namespace

// With no ini file there is one disabled placeholder item and the card host is hidden.
TEST(RecentProjects, MissingFileGivesAnEmptyList) {
  TestEnv env;
  TFrmMain w;
  EXPECT_TRUE(w.RecentProjects().isEmpty());
  EXPECT_EQ(MenuCaptions(w), QStringList{QStringLiteral("(nenhum projeto recente)")});
  EXPECT_FALSE(w.findChild<QMenu*>(QStringLiteral("FRecentMenu"))->actions()[0]->isEnabled());
  EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("FRecentHost"))->isHidden());
}

TEST(RecentProjects, TheWindowReadsTheListAndWritesItsChanges) {
  TestEnv env;
  // Count says 3 but File1 is absent; only the two entries present are kept, in their order.
  WriteRecentIni("[Recent]\r\nCount=3\r\nFile0=/a/um.vyxa\r\nFile2=/a/tres.vyxa\r\n");
  TFrmMain w;
  EXPECT_EQ(w.RecentProjects(), (QStringList{QStringLiteral("/a/um.vyxa"), QStringLiteral("/a/tres.vyxa")}));
  w.AddRecentProject(env.Path(QStringLiteral("novo.vyxa")));
  EXPECT_EQ(w.RecentProjects().first(), env.Path(QStringLiteral("novo.vyxa")));
  EXPECT_EQ(MenuCaptions(w).first(), QStringLiteral("novo.vyxa"));
  // Another window reads the same list back.
  TFrmMain again;
  // A second window reads back the same list, which shows AddRecentProject wrote the file at once.
  EXPECT_EQ(again.RecentProjects(), w.RecentProjects());
}

TEST(RecentProjects, CardsAndMenuItemsShowTheProjects) {
  TestEnv env;
  const QString a = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("A"));
  TFrmMain w;
  w.AddRecentProject(env.Path(QStringLiteral("gone.vyxa")));
  w.AddRecentProject(a);
  w.AddRecentProject(env.Path(QStringLiteral("c.vyxa")));
  // Entries are added gone, a, c; the newest comes first.
  EXPECT_EQ(MenuCaptions(w), (QStringList{QStringLiteral("c.vyxa"), QStringLiteral("a.vyxa"), QStringLiteral("gone.vyxa")}));
  const auto cards = Cards(w);
  ASSERT_EQ(cards.size(), 3);
  // Cards are 190 wide on a 200 px pitch from x = 8, giving x = 8, 208 and 408.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cards[i]->geometry(), QRect(8 + 200 * i, 8, 190, 138));
  const auto labels = cards[1]->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(labels.size(), 3);
  EXPECT_EQ(labels[0]->text(), QStringLiteral("CAPA"));
  EXPECT_EQ(labels[1]->text(), QStringLiteral("a"));
  EXPECT_TRUE(labels[2]->text().startsWith(QStringLiteral("Alterado em ")));
  // cards[2] is gone.vyxa, which has no file and therefore no date.
  EXPECT_EQ(cards[2]->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)[2]->text(), QStringLiteral("Data indisponível"));
  // 3 cards need 608 px: a 760 px row shows no scroll bar, a 400 px one does.
  auto* panel = w.findChild<TStartScreen*>(QStringLiteral("FStartPanel"));
  ASSERT_NE(panel, nullptr);
  auto* bar = w.findChild<TVYXScrollBar*>(QStringLiteral("FRecentScrollHScroll"));
  panel->resize(800, 600);
  panel->LayoutParts();
  EXPECT_EQ(bar->Max(), 0);
  EXPECT_TRUE(bar->isHidden());
  panel->resize(440, 600);
  panel->LayoutParts();
  // Three cards end at 8 + 3 × 200 = 608 px; the 440 px panel leaves a 400 px row, so the bar's
  // maximum is 208.
  EXPECT_EQ(bar->Max(), 608 - 400);
  EXPECT_FALSE(bar->isHidden());
}

TEST(RecentProjects, ClickingACardOpensItsProjectOrReportsItGone) {
  TestEnv env;
  const QString a = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("Álbum A"));
  const QString gone = env.Path(QStringLiteral("gone.vyxa"));
  ModalDriver modals;
  TFrmMain w;
  w.show();
  w.AddRecentProject(a);
  w.AddRecentProject(gone);

  // OK is queued before the click to dismiss the not-found message.
  modals.Click(QStringLiteral("OK"));
  // cards[0] is gone.vyxa, added last; the click is on its name label.
  QTest::mouseClick(Cards(w)[0]->findChildren<QLabel*>()[1], Qt::LeftButton);
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral("O projeto não foi encontrado:\r\n") + gone));
  EXPECT_EQ(w.Project(), nullptr);
  // A missing project stays in the list after the message.
  EXPECT_TRUE(w.RecentProjects().contains(gone));

  // cards[1] is a.vyxa; opening it moves it to the front.
  QTest::mouseClick(Cards(w)[1], Qt::LeftButton);  // the card itself
  ASSERT_NE(w.Project(), nullptr);
  EXPECT_EQ(w.Project()->Name(), QStringLiteral("Álbum A"));
  EXPECT_EQ(w.RecentProjects().first(), a);
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(RecentProjects, TheCardMenuRemovesAnEntry) {
  TestEnv env;
  TFrmMain w;
  w.show();
  w.AddRecentProject(env.Path(QStringLiteral("a.vyxa")));
  w.AddRecentProject(env.Path(QStringLiteral("b.vyxa")));
  auto* menu = w.findChild<TVYXContextMenu*>(QStringLiteral("FRecentPopup"));
  // cards[1] is a.vyxa, so removing it leaves only b.vyxa.
  QTest::mousePress(Cards(w)[1]->findChildren<QLabel*>()[0], Qt::RightButton);
  EXPECT_TRUE(menu->IsOpen());
  ASSERT_EQ(menu->Items().Items(0)->Caption(), QStringLiteral("Remover da lista de recentes"));
  menu->Items().Items(0)->Click();
  menu->Close();
  EXPECT_EQ(w.RecentProjects(), QStringList{env.Path(QStringLiteral("b.vyxa"))});
  // The ini file is rewritten at once with a count of 1.
  EXPECT_EQ(TMemIniFile(TRecentProjects::FileName()).ReadInteger(QStringLiteral("Recent"), QStringLiteral("Count"), 0), 1);
  // Removed cards are deleted later, so deferred deletes are flushed before counting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Cards(w).size(), 1);
}

// Left over: copies of the earlier form an hour old, and copies whose writer
// is gone (a killed save), however young, a shortened one too; a copy that a
// running instance writes stays.
TEST(RecentProjects, StartUpRemovesLeftoverPartialCopiesOfOwnFilesOnly) {
  TestEnv env;
  // Three hours back is well past the one-hour age.
  const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600);
  const QString project = env.Path("projetos/Casamento.vyxa");
  // A 245-character name tests removal when the partial copy's name is shortened.
  const QString longProject = env.Path("projetos/") + QString(245, u'a') + ".vyxa";
  for (const QString& path : {project, longProject}) ASSERT_TRUE(WriteTestFile(path, "[Project]\r\n"));
  WriteRecentIni(("[Recent]\r\nCount=2\r\nFile0=" + project + "\r\nFile1=" + longProject + "\r\n").toUtf8());
  const QString data = VYXDataDir();
  const qint64 ended = EndedProcessId();
  // The copy is marked as written by a process that has ended.
  const auto killed = [&](const QString& file) { return AsWrittenBy(PartialFileName(file), ended, "1"); };
  const QStringList removedOld{project + ".kelvora-parcial.Ab12Cd", data + "globaltags.ini.kelvora-parcial.Qw34Er",
                               data + "TemplatesUser/u_1.json.kelvora-parcial"};
  const QStringList removedYoung{killed(project), killed(data + "globaltags.ini"), killed(longProject)};
  // Young, another project's, not the program's own file, a user's name, or
  // being written by this instance.
  const QStringList keptYoung{project + ".kelvora-parcial.young1", killed(data + "foto.jpg"), PartialFileName(project)};
  const QStringList kept = keptYoung + QStringList{env.Path("projetos/Outro.vyxa.kelvora-parcial.Ab12Cd"),
                                                   data + "foto.jpg.kelvora-parcial.Ab12Cd", project + ".backup",
                                                   project + ".Ab12Cd"};
  for (const QString& path : removedOld + kept)
    ASSERT_TRUE(WriteTestFile(path, "partial", keptYoung.contains(path) ? QDateTime() : old));
  // These are young but their writer has ended, so they must still go.
  for (const QString& path : removedYoung) ASSERT_TRUE(WriteTestFile(path, "partial"));

  // Building the window runs the cleanup.
  TFrmMain w;
  for (const QString& path : removedOld + removedYoung) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  for (const QString& path : kept) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
  // The project files themselves are never removed.
  EXPECT_TRUE(QFileInfo::exists(project) && QFileInfo::exists(longProject));
}
