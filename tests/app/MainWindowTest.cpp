/*
 * Checks the main window with no project open: its title, look, the menus it offers, and the
 * template strip it builds from the template library saved in the data folder before it is
 * constructed. Further tests cover the template card's context menu, closing without a prompt, and
 * the pixel layout of the start screen and the bottom strip at several sizes. It also checks the
 * int-array and photo-date helpers, matching the current frames against the templates within a
 * tolerance, the program's entry loop, and installing the Qt translations.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>
#include <QTranslator>

#include "ModalDriver.h"
#include "ProjectTestKit.h"
#include "app/KelvoraDesk.h"
#include "app/UMain.h"
#include "model/UTemplateLibrary.h"
#include "panels/UStartScreen.h"
#include "platform/DataDir.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"

namespace {

// The captions of the visible items of a menu ("-" for a divider).
QStringList VisibleItems(const QMenu* menu) {
  // Hidden actions are skipped, so the list shows only what the user sees.
  QStringList out;
  for (QAction* a : menu->actions())
    if (a->isVisible()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

void SeedTemplates(int count) {
  TTemplateLibrary lib;
  for (int i = 0; i < count; ++i) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Name = QStringLiteral("Modelo %1").arg(i);
    // Template i gets (i % 3) + 1 frames: 1, 2, 3, then 1 again.
    for (int k = 0; k <= i % 3; ++k) tpl->AddSlot(0.05 + 0.3 * k, 0.1, 0.25, 0.8);
    lib.Items.push_back(std::move(tpl));
  }
  ASSERT_TRUE(lib.SaveJsonFolder(NativeTemplatesFolder(VYXDataDir())));
}

}  // namespace

TEST(MainWindow, OpensOnTheStartScreenWithTheStartMenus) {
  TestEnv env;
  SeedTemplates(3);
  TFrmMain w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kelvora 1.1.4"));
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0x1B, 0x1B, 0x1D));
  EXPECT_EQ(w.font().family(), QStringLiteral("Segoe UI"));
  EXPECT_EQ(w.font().pointSize(), 9);
  // The window is maximised on construction and sets the global FrmMain to itself.
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(w.KeyPreview());
  EXPECT_EQ(FrmMain, &w);
  EXPECT_FALSE(Child(w, "FStartPanel")->isHidden());
  EXPECT_TRUE(Child(w, "FWorkspace")->isHidden());
  EXPECT_EQ(w.Project(), nullptr);

  // Top menus: project-only ones are absent; "Arquivo" shows the start items.
  const struct {
    const char* menu;
    bool visible;
  } menus[] = {{"Arquivo", true}, {"Editar", false},  {"Exibir", false},        {"Inserir", false},
               {"Projeto", false}, {"Templates", false}, {"Fotos", false}, {"Configurações", true},
               {"Ajuda", true}};
  for (const auto& m : menus) {
    const QMenu* menu = w.findChild<QMenu*>(QString::fromUtf8(m.menu));
    ASSERT_NE(menu, nullptr) << m.menu;
    EXPECT_EQ(menu->menuAction()->isVisible(), m.visible) << m.menu;
  }
  EXPECT_EQ(VisibleItems(w.findChild<QMenu*>(QStringLiteral("Arquivo"))),
            (QStringList{QStringLiteral("Novo projeto"), QStringLiteral("Abrir projeto"), QStringLiteral("-"),
                         QStringLiteral("Projetos recentes"), QStringLiteral("-"), QStringLiteral("Sair")}));
  // Closing a project is disabled without a project, while the other actions looked up here stay
  // enabled.
  const QAction* close = w.findChild<QAction*>(QStringLiteral("CloseProjectClick"));
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(close->isEnabled());
  EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("InsertObjPopupClick"))->isEnabled());
  EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("LoadGuideClick"))->isEnabled());
  EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("AutoLayoutClick"))->isEnabled());
  EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("NewProjectClick"))->isEnabled());

  // The template strip is built from the library, one card per template, 158 px apart.
  const auto* strip = w.findChild<QScrollArea*>(QStringLiteral("FTemplateScroll"));
  const auto cards = strip->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(cards.size(), 3);
  for (int i = 0; i < 3; ++i) {
    // Cards are 150 wide, 158 apart with an 8 px gap: x is 8, 166, 324.
    EXPECT_EQ(cards[i]->geometry(), QRect(8 + 158 * i, 7, 150, 98));
    EXPECT_EQ(cards[i]->findChild<QLabel*>()->text(), QStringLiteral("Modelo %1").arg(i));
  }
  EXPECT_EQ(w.MatchedTemplate(), -1);
  // Opening the window must not create the diagnostic log file.
  EXPECT_FALSE(QFile::exists(TDiagnosticLog::FilePath()));
}

TEST(MainWindow, ARightClickOnATemplateCardOpensTheTemplateMenu) {
  TestEnv env;
  SeedTemplates(2);
  TFrmMain w;
  w.show();
  const auto cards = w.findChild<QScrollArea*>(QStringLiteral("FTemplateScroll"))
                         ->widget()
                         ->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(cards.size(), 2);
  QLabel* name = cards[1]->findChild<QLabel*>();
  auto* menu = w.findChild<TVYXContextMenu*>(QStringLiteral("FTemplatePopup"));
  // A left click leaves the menu closed. A right press opens it with the name label as its popup
  // component, and the label's Tag holds card index 1.
  QTest::mouseClick(name, Qt::LeftButton);
  EXPECT_FALSE(menu->IsOpen());
  QTest::mousePress(name, Qt::RightButton);
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(menu->PopupComponent(), name);
  EXPECT_EQ(name->property("Tag").toInt(), 1);
  menu->Close();
}

TEST(MainWindow, CloseQueryWithoutProjectClosesAtOnce) {
  TestEnv env;
  ModalDriver modals;
  TFrmMain w;
  w.show();
  // Without a project the window closes at once and no dialog appears.
  EXPECT_TRUE(w.close());
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(MainWindow, StartScreenIsCentredInThePanel) {
  TestEnv env;
  TFrmMain w;
  auto* panel = w.findChild<TStartScreen*>(QStringLiteral("FStartPanel"));
  ASSERT_NE(panel, nullptr);
  // The two 160-wide buttons with an 18 px gap form a 338-wide row, centred: (1400 - 338) / 2 =
  // 531, and the second starts at 531 + 178 = 709; for 800 the row starts at 231, for 30 at -154.
  // The recent host is 960 wide at 1400, 760 (40 less) at 800, and 0 at 30. The stack moves up
  // half of each drop in height: 250 less moves the logo 125 up.
  const struct {
    int width, height;
    QRect logo, welcome, btnNew, btnOpen, hint, recent;
  } cases[] = {
      {1400, 850, {0, 245, 1400, 62}, {0, 320, 1400, 30}, {531, 380, 160, 48}, {709, 380, 160, 48},
       {0, 460, 1400, 24}, {220, 495, 960, 158}},
      {800, 600, {0, 120, 800, 62}, {0, 195, 800, 30}, {231, 255, 160, 48}, {409, 255, 160, 48},
       {0, 335, 800, 24}, {20, 370, 760, 158}},
      // Too narrow for the buttons: they go out on the left, the row gets no width.
      {30, 400, {0, 20, 30, 62}, {0, 95, 30, 30}, {-154, 155, 160, 48}, {24, 155, 160, 48}, {0, 235, 30, 24},
       {20, 270, 0, 158}},
  };
  for (const auto& c : cases) {
    panel->resize(c.width, c.height);
    panel->LayoutParts();
    EXPECT_EQ(Child(w, "FStartLogo")->geometry(), c.logo) << c.width;
    EXPECT_EQ(Child(w, "FStartWelcome")->geometry(), c.welcome) << c.width;
    EXPECT_EQ(Child(w, "FBtnNew")->geometry(), c.btnNew) << c.width;
    EXPECT_EQ(Child(w, "FBtnOpen")->geometry(), c.btnOpen) << c.width;
    EXPECT_EQ(Child(w, "FStartHint")->geometry(), c.hint) << c.width;
    EXPECT_EQ(Child(w, "FRecentHost")->geometry(), c.recent) << c.width;
    // The scroll box fills its host exactly.
    EXPECT_EQ(Child(w, "FRecentScroll")->geometry(), QRect(0, 0, c.recent.width(), c.recent.height())) << c.width;
  }
}

TEST(MainWindow, NarrowStripsGetWidthZero) {
  TestEnv env;
  TFrmMain w;
  QWidget* bottom = Child(w, "FBottom");
  bottom->resize(100, 110);
  w.FormResized();
  // The pages strip starts at 145 and takes the rest of the bottom's width: 600 - 145 = 455, while
  // 100 - 145 is negative and gives 0.
  EXPECT_EQ(Child(w, "FPages")->geometry(), QRect(145, 0, 0, 110));
  bottom->resize(600, 110);
  w.FormResized();
  EXPECT_EQ(Child(w, "FPages")->geometry(), QRect(145, 0, 455, 110));
}

TEST(MainWindow, IntArrayHasAndPhotoDates) {
  EXPECT_FALSE(IntArrayHas({}, 0));
  EXPECT_TRUE(IntArrayHas({3, 1, 3}, 3));
  EXPECT_TRUE(IntArrayHas({-1}, -1));
  EXPECT_FALSE(IntArrayHas({1, 2}, 5));

  TestEnv env;
  const QString older = env.Path(QStringLiteral("b.jpg")), newer = env.Path(QStringLiteral("a.jpg"));
  for (const QString& f : {older, newer}) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QFile o(older);
  ASSERT_TRUE(o.open(QIODevice::ReadWrite));
  // The older file is dated two days back. Its name, b, sorts after the newer a, so the results
  // follow dates and not names: the same file compares 0, and newer against older is positive.
  ASSERT_TRUE(o.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
  o.close();
  const QStringList list{newer, older, newer};
  EXPECT_EQ(ComparePhotoDates(list, 0, 2), 0);
  EXPECT_GT(ComparePhotoDates(list, 0, 1), 0);
  EXPECT_LT(ComparePhotoDates(list, 1, 0), 0);
}

TEST(MainWindow, TemplateMatchingOfTheCurrentSpread) {
  TestEnv env;
  TFrmMain w;
  TTemplateLibrary& lib = w.Session().Templates();
  lib.Items.clear();
  auto add = [&](std::initializer_list<QRectF> rects) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    for (const QRectF& r : rects) tpl->AddSlot(r.x(), r.y(), r.width(), r.height());
    lib.Items.push_back(std::move(tpl));
  };
  add({{0.1, 0.1, 0.3, 0.8}});
  add({{0.1, 0.1, 0.3, 0.8}, {0.6, 0.1, 0.3, 0.8}});
  add({{0.6, 0.1, 0.3, 0.8}, {0.1, 0.1, 0.3, 0.8}});  // same frames: the lower index wins

  const struct {
    std::vector<QRectF> frames;
    double rotation;
    int expected;
  } cases[] = {
      {{}, 0, -1},
      {{{0.1, 0.1, 0.3, 0.8}}, 0, 0},
      {{{0.6, 0.1, 0.3, 0.8}, {0.1, 0.1, 0.3, 0.8}}, 0, 1},  // a permutation matches
      {{{0.10005, 0.1, 0.3, 0.8}}, 0, 0},
      {{{0.1002, 0.1, 0.3, 0.8}}, 0, -1},
      {{{0.1, 0.1, 0.3, 0.8}}, 0.01, 0},
      {{{0.1, 0.1, 0.3, 0.8}}, 0.02, -1},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<TPhotoSlot>> frames;
    for (const QRectF& r : c.frames) {
      auto s = std::make_unique<TPhotoSlot>();
      s->X = r.x(), s->Y = r.y(), s->Width = r.width(), s->Height = r.height();
      s->RotationDeg = c.rotation;
      frames.push_back(std::move(s));
    }
    EXPECT_EQ(w.Session().TemplateIndexForSlots(&frames), c.expected) << c.frames.size() << " " << c.rotation;
  }
}

TEST(MainWindow, EntryRunsTheLoopUntilTheWindowCloses) {
  TestEnv env;
  bool shown = false, maximised = false;
  // The callback runs once the window is shown; closing it ends the loop with 0, and FrmMain is
  // null afterwards.
  const int rc = RunKelvora([&](TFrmMain& w) {
    shown = w.isVisible();
    maximised = w.windowState() & Qt::WindowMaximized;
    w.close();
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(maximised);
  EXPECT_EQ(FrmMain, nullptr);
  // The program's icon is the application's, for every window.
  EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)));
  EXPECT_EQ(QApplication::windowIcon().availableSizes(), VYXAppIcon().availableSizes());
}

TEST(MainWindow, QtTranslationsInstalledOrOneLineSaysWhy) {
  TestEnv env;
  // Static because the handler must be a lambda without captures to convert to QtMessageHandler, a
  // plain function pointer.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
    if (type == QtWarningMsg) warnings << m;
  });
  QTranslator missing;
  // A folder that does not exist installs nothing and returns false.
  EXPECT_FALSE(InstallQtTranslations(missing, env.Path(QStringLiteral("sem traduções"))));
  // A minimal translation file: the header and an empty message table.
  const QByteArray qm = QByteArray::fromHex("3CB86418CAEF9C95CD211CBF60A1BDDD") + QByteArray::fromHex("690000000101");
  ASSERT_TRUE(WriteTestFile(env.Path(QStringLiteral("traduções/qtbase_pt_BR.qm")), qm));
  QTranslator found;
  const bool installed = InstallQtTranslations(found, env.Path(QStringLiteral("traduções")));
  // The previous handler goes back right after the two calls, so only their warnings are
  // collected; the translator is removed later so it does not reach other tests.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(installed);
  QCoreApplication::removeTranslator(&found);
  // The two calls together give exactly one warning, on a single line, naming the missing file and
  // the translation package name.
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_FALSE(warnings[0].contains(u'\n'));
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("qtbase_pt_BR.qm"))) << warnings[0].toStdString();
  EXPECT_TRUE(warnings[0].contains(QStringLiteral("qt6-translations-l10n"))) << warnings[0].toStdString();
}
