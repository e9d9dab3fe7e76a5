/*
 * Tests the main window's project lifecycle: opening, creating, closing, confirming unsaved
 * changes and editing properties, each driven through the window's slots. ModalDriver answers each
 * dialog in the order the answers are queued, so the queue order must match the order in which the
 * window raises its dialogs. The tests check visible state: title, start panel against workspace,
 * menus, the recent-project list and the session's ProjectGeneration. That counter rises by one
 * when a project is replaced or closed and stays the same when the user cancels. Each test uses
 * its own TestEnv.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>

#include "ProjectTestKit.h"
#include "app/UVYXServices.h"
#include "app/UVYXTelemetry.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"

namespace {

// True only when all three hold: the Editar menu is visible, the save action is visible and the
// close action is enabled. Each is looked up by object name.
bool ProjectMenusShown(const TFrmMain& w) {
  return w.findChild<QMenu*>(QStringLiteral("Editar"))->menuAction()->isVisible() &&
         w.findChild<QAction*>(QStringLiteral("SaveProjectClick"))->isVisible() &&
         w.findChild<QAction*>(QStringLiteral("CloseProjectClick"))->isEnabled();
}

}  // namespace

// A project written with AdobeRGB opens as sRGB with the sRGB profile and still unmodified. It
// becomes the single recent entry and does not wait for an initial import, unlike a new project.
TEST(ProjectLifecycle, OpeningTakesSRGBAndShowsTheWorkspace) {
  TestEnv env;
  const QString file =
      WriteProjectFile(env.Path(QStringLiteral("Álbum Ana.vyxa")), QStringLiteral("Álbum Ana"), 3, QStringLiteral("AdobeRGB"));
  ModalDriver modals;
  TFrmMain w;
  // The generation is read before opening so the check below is relative.
  const int generation = w.Session().Edit().ProjectGeneration;
  modals.ChooseFile(file);
  w.OpenProjectClick();
  EXPECT_TRUE(modals.Done());
  ASSERT_NE(w.Project(), nullptr);
  EXPECT_EQ(w.Project()->ColorSpace(), QStringLiteral("sRGB"));
  EXPECT_EQ(w.Project()->ColorProfile(), QStringLiteral("sRGB IEC61966-2.1"));
  EXPECT_FALSE(w.Project()->Modified());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Álbum Ana - Kelvora 1.1.4"));
  EXPECT_EQ(w.Session().Edit().ProjectGeneration, generation + 1);
  EXPECT_TRUE(Child(w, "FStartPanel")->isHidden());
  EXPECT_FALSE(Child(w, "FWorkspace")->isHidden());
  EXPECT_TRUE(ProjectMenusShown(w));
  EXPECT_EQ(w.RecentProjects(), QStringList{file});
  EXPECT_FALSE(w.AwaitInitialImport());
}

TEST(ProjectLifecycle, TitleFollowsTheProjectState) {
  TestEnv env;
  auto saved = NewProject(QStringLiteral("Formatura"));
  saved->SetModified(false);
  auto modified = NewProject(QStringLiteral("Formatura"));
  modified->SetModified(true);
  // No project gives the application title alone, and a modified project is prefixed with "* ".
  EXPECT_EQ(ProjectWindowTitle(nullptr), QStringLiteral("Kelvora 1.1.4"));
  EXPECT_EQ(ProjectWindowTitle(saved.get()), QStringLiteral("Formatura - Kelvora 1.1.4"));
  EXPECT_EQ(ProjectWindowTitle(modified.get()), QStringLiteral("* Formatura - Kelvora 1.1.4"));

  // The window follows the project's modified flag through its event.
  TFrmMain w;
  w.SetProject(TAlbumProject::LoadFromFile(WriteProjectFile(env.Path(QStringLiteral("f.vyxa")), QStringLiteral("Formatura"))));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Formatura - Kelvora 1.1.4"));
  // The title changes through the project's event, with no further call to the window.
  w.Project()->SetModified(true);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("* Formatura - Kelvora 1.1.4"));
}

// "Sim" saves, so the file on disk gets the new name and the modified flag clears. "Não" goes on
// without saving. "Cancelar" returns false. Each case starts from a fresh environment and file.
TEST(ProjectLifecycle, ConfirmProjectChangesAnswers) {
  const struct {
    const char* answer;
    bool result, savedToDisk;
  } cases[] = {{"Sim", true, true}, {"Não", true, false}, {"Cancelar", false, false}};
  for (const auto& c : cases) {
    TestEnv env;
    const QString file = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("Casamento"));
    ModalDriver modals;
    TFrmMain w;
    w.SetProject(TAlbumProject::LoadFromFile(file));
    w.Project()->SetName(QStringLiteral("Casamento B"));
    w.Project()->SetModified(true);
    modals.Click(QString::fromUtf8(c.answer));
    EXPECT_EQ(w.ConfirmProjectChanges(), c.result) << c.answer;
    ASSERT_EQ(modals.Seen().size(), 1);
    EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Confirmação: ")));
    EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral(
        "O projeto \"Casamento B\" possui alterações não salvas.\r\n\r\nDeseja salvar antes de continuar?")))
        << modals.Seen()[0].toStdString();
    // The file is loaded again from disk to see whether the save really happened.
    EXPECT_EQ(TAlbumProject::LoadFromFile(file)->Name() == QStringLiteral("Casamento B"), c.savedToDisk) << c.answer;
    EXPECT_EQ(w.Project()->Modified(), !c.savedToDisk) << c.answer;
  }
  // Nothing to save: no question.
  TestEnv env;
  ModalDriver modals;
  TFrmMain w;
  // With no project the call returns true and no dialog comes up.
  EXPECT_TRUE(w.ConfirmProjectChanges());
  EXPECT_EQ(modals.Unexpected(), 0);
}

// The file is chosen first and the unsaved-changes question comes second. Cancelling that question
// keeps project A, its modified flag and the generation.
TEST(ProjectLifecycle, OpenAsksForTheFileFirstAndCancelKeepsTheOldProject) {
  TestEnv env;
  const QString a = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("A"));
  const QString b = WriteProjectFile(env.Path(QStringLiteral("b.vyxa")), QStringLiteral("B"));
  ModalDriver modals;
  TFrmMain w;
  w.SetProject(TAlbumProject::LoadFromFile(a));
  w.Project()->SetModified(true);
  const int generation = w.Session().Edit().ProjectGeneration;
  modals.ChooseFile(b);
  modals.Click(QStringLiteral("Cancelar"));
  w.OpenProjectClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(w.Project()->Name(), QStringLiteral("A"));
  EXPECT_TRUE(w.Project()->Modified());
  EXPECT_EQ(w.Session().Edit().ProjectGeneration, generation);

  // Cancelling the file dialog asks nothing else.
  modals.ChooseFile(QString());
  w.OpenProjectClick();
  EXPECT_EQ(w.Project()->Name(), QStringLiteral("A"));
  EXPECT_EQ(modals.Unexpected(), 0);
}

// A folder named like a project file fails to load. The error names the path and says it is a
// folder, and the current project stays.
TEST(ProjectLifecycle, AFailedOpenShowsTheErrorAndKeepsTheProject) {
  TestEnv env;
  const QString a = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("A"));
  const QString notAFile = env.Path(QStringLiteral("pasta.vyxa"));
  ASSERT_TRUE(QDir().mkpath(notAFile));
  ModalDriver modals;
  TFrmMain w;
  w.SetProject(TAlbumProject::LoadFromFile(a));
  modals.Click(QStringLiteral("OK"));
  w.OpenRecentProject(notAFile);
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Erro: ")));
  EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral("Erro ao abrir projeto:\r\nNão foi possível ler o arquivo \"") +
                                        notAFile + QStringLiteral("\": é uma pasta")))
      << modals.Seen()[0].toStdString();
  EXPECT_EQ(w.Project()->Name(), QStringLiteral("A"));
}

// New projects are counted in the telemetry file under the current month's section, read straight
// from the INI.
TEST(ProjectLifecycle, NewProjectStartsModifiedAndUnlisted) {
  TestEnv env;
  ModalDriver modals;
  TFrmMain w;
  TelemetryInit();
  const auto created = [] {
    return TMemIniFile(TelemetryFile()).ReadInteger(ServiceMonthStr(), QStringLiteral("projects_created"), 0);
  };
  // The surrounding spaces are trimmed, giving the name "Ensaio".
  AnswerNewProject(modals, QStringLiteral("  Ensaio  "));
  w.NewProjectClick();
  EXPECT_EQ(created(), 1);
  EXPECT_TRUE(modals.Done());
  ASSERT_NE(w.Project(), nullptr);
  EXPECT_EQ(w.Project()->Name(), QStringLiteral("Ensaio"));
  EXPECT_TRUE(w.Project()->Modified());
  // A new project is modified from the start, so it is neither listed nor written to the recent
  // file.
  EXPECT_TRUE(w.AwaitInitialImport());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("* Ensaio - Kelvora 1.1.4"));
  EXPECT_TRUE(w.RecentProjects().isEmpty());
  EXPECT_FALSE(QFile::exists(TRecentProjects::FileName()));

  // Cancelling the dialog changes nothing.
  modals.Click(QStringLiteral("Não"));  // unsaved changes: do not save
  modals.Click(QStringLiteral("Cancelar"));
  w.NewProjectClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(w.Project()->Name(), QStringLiteral("Ensaio"));
  EXPECT_EQ(created(), 1);
}

TEST(ProjectLifecycle, CloseReturnsToTheStartScreen) {
  TestEnv env;
  const QString a = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("A"));
  ModalDriver modals;
  TFrmMain w;
  w.SetProject(TAlbumProject::LoadFromFile(a));
  w.Project()->SetModified(true);
  const int generation = w.Session().Edit().ProjectGeneration;
  // Closing without saving leaves the file on disk unmodified, bumps the generation and returns to
  // the start screen with the project menus hidden.
  modals.Click(QStringLiteral("Não"));  // close without saving
  w.CloseProjectClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(w.Project(), nullptr);
  EXPECT_EQ(w.Session().Edit().ProjectGeneration, generation + 1);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Kelvora 1.1.4"));
  EXPECT_FALSE(Child(w, "FStartPanel")->isHidden());
  EXPECT_TRUE(Child(w, "FWorkspace")->isHidden());
  EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("CloseProjectClick"))->isEnabled());
  EXPECT_FALSE(w.findChild<QMenu*>(QStringLiteral("Editar"))->menuAction()->isVisible());
  EXPECT_EQ(TAlbumProject::LoadFromFile(a)->Modified(), false);
  // The card row was rebuilt with the project just closed.
  const auto* row = w.findChild<QScrollArea*>(QStringLiteral("FRecentScroll"));
  // Only direct children of the row's widget count as cards, and the one card's tooltip is the
  // closed file's path.
  const auto cards = row->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(cards.size(), 1);
  EXPECT_EQ(cards[0]->toolTip(), a);
}

// Only a Ready spread refuses editing. InReview spreads, indexes out of range (-1 and 3 with three
// spreads) and the no-project case all return true.
TEST(ProjectLifecycle, CanEditSpreadRefusesOnlyReadySpreads) {
  TestEnv env;
  TFrmMain w;
  EXPECT_TRUE(w.Session().CanEditSpread(0));  // no project
  w.SetProject(NewProject(QStringLiteral("A"), 3));
  w.Project()->Spreads()[1]->Ready = true;
  w.Project()->Spreads()[2]->InReview = true;
  const struct {
    int index;
    bool editable;
  } cases[] = {{-1, true}, {0, true}, {1, false}, {2, true}, {3, true}};
  for (const auto& c : cases) EXPECT_EQ(w.Session().CanEditSpread(c.index), c.editable) << c.index;
}

TEST(ProjectLifecycle, ChangedPropertiesDropThePageThumbnails) {
  TestEnv env;
  const QString file = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("A"), 2);
  ModalDriver modals;
  TFrmMain w;
  w.SetProject(TAlbumProject::LoadFromFile(file));
  QImage thumb(120, 58, QImage::Format_RGB32);
  thumb.fill(Qt::blue);
  // The thumbnail at index 1 is saved as Lamina_0001.png in the project's thumbnail folder.
  w.Session().PageThumbnails().Set(1, thumb);
  ASSERT_TRUE(w.SaveProjectInternal(false));
  const QString thumbFile = PageThumbnailFolder(file) + QStringLiteral("/Lamina_0001.png");
  ASSERT_TRUE(QFile::exists(thumbFile));

  // Cancelled: nothing happens.
  modals.Click(QStringLiteral("Cancelar"));
  w.ProjectPropertiesClick();
  EXPECT_FALSE(w.Project()->Modified());
  EXPECT_FALSE(w.Session().PageThumbnails().Thumbnail(1).isNull());

  // The property change answers the same dialog as a new project, confirmed with "Aplicar".
  AnswerNewProject(modals, QStringLiteral("B"), QStringLiteral("Aplicar"));
  w.ProjectPropertiesClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(w.Project()->Name(), QStringLiteral("B"));
  EXPECT_TRUE(w.Project()->Modified());
  EXPECT_EQ(w.StatusText(), QStringLiteral("Propriedades do projeto atualizadas."));
  // Applying drops the in-memory thumbnail at once, but the file on disk goes only with the next
  // save.
  EXPECT_TRUE(w.Session().PageThumbnails().Thumbnail(1).isNull());
  // The file changes only with a save: it stays until then, and goes then.
  EXPECT_TRUE(QFile::exists(thumbFile));
  ASSERT_TRUE(w.SaveProjectInternal(false));
  EXPECT_FALSE(QFile::exists(thumbFile));
}
