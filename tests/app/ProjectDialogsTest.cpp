#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>

#include "ProjectTestKit.h"
#include "support/TestEnv.h"

namespace {

// HOME (and the XDG user folders' file) inside the test folder, so the
// documents folder is the test's own whatever the machine has.
class TestHome {
 public:
  explicit TestHome(const QString& home)
      : FOldHome(qgetenv("HOME")), FOldConfig(qgetenv("XDG_CONFIG_HOME")), FHadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
  }
  ~TestHome() {
    qputenv("HOME", FOldHome);
    if (FHadConfig)
      qputenv("XDG_CONFIG_HOME", FOldConfig);
    else
      qunsetenv("XDG_CONFIG_HOME");
  }

 private:
  QByteArray FOldHome, FOldConfig;
  bool FHadConfig;
};

// Cancels the next file dialog and hands back the folder it started in.
void RecordStartFolder(ModalDriver& modals, QString& folder) {
  modals.Then([&folder](QWidget& modal) {
    auto& dialog = dynamic_cast<QFileDialog&>(modal);
    folder = dialog.directory().absolutePath();
    dialog.reject();
  });
}

}  // namespace

TEST(ProjectDialogs, StartInTheProjectsFolderElseTheDocumentsFolder) {
  TestEnv env;
  const QString home = env.Path(QStringLiteral("casa do usuário"));
  TestHome testHome(home);
  const QString documents = home + QStringLiteral("/Documents");
  ASSERT_TRUE(QDir().mkpath(documents));
  const QString albums = env.Path(QStringLiteral("Álbuns 2024"));
  ASSERT_TRUE(QDir().mkpath(albums));
  const QString file = WriteProjectFile(albums + QStringLiteral("/Ana.vyxa"), QStringLiteral("Ana"));

  auto unsaved = NewProject(QStringLiteral("Novo"));
  auto saved = TAlbumProject::LoadFromFile(file);
  auto moved = TAlbumProject::LoadFromFile(file);
  moved->SetFileName(env.Path(QStringLiteral("apagada/Ana.vyxa")));  // its folder is gone
  EXPECT_EQ(ProjectDialogFolder(nullptr), documents);
  EXPECT_EQ(ProjectDialogFolder(unsaved.get()), documents);
  EXPECT_EQ(ProjectDialogFolder(saved.get()), albums);
  EXPECT_EQ(ProjectDialogFolder(moved.get()), documents);
  ASSERT_TRUE(QDir(documents).removeRecursively());
  EXPECT_EQ(ProjectDialogFolder(nullptr), home);  // no documents folder: the home folder
  ASSERT_TRUE(QDir().mkpath(documents));

  // The window's open and save dialogs ask it each time they open.
  ModalDriver modals;
  TFrmMain w;
  QString openFrom, saveFrom, openAgainFrom;
  RecordStartFolder(modals, openFrom);
  w.OpenProjectClick();
  w.SetProject(NewProject(QStringLiteral("Novo")));
  RecordStartFolder(modals, saveFrom);
  w.SaveProjectClick();
  w.SetProject(TAlbumProject::LoadFromFile(file));
  RecordStartFolder(modals, openAgainFrom);
  w.OpenProjectClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(openFrom, documents);
  EXPECT_EQ(saveFrom, documents);
  EXPECT_EQ(openAgainFrom, albums);
}
