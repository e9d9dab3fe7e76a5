// Qt's own file dialogs as the program shows them, with Qt's Portuguese texts
// installed as at start-up: no English caption, column, kind or month, and
// the detail columns wide enough for their texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QListView>
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>
#include <QTreeView>

#include "ModalDriver.h"
#include "ProjectTestKit.h"
#include "app/KelvoraDesk.h"
#include "app/UExportDialog.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXBuildKit.h"

namespace {

// A folder with a subfolder, a photo and a project.
QString Folder(const TestEnv& AEnv) {
  const QString folder = AEnv.Path(QStringLiteral("pasta"));
  EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/viagem")));
  QImage photo(8, 8, QImage::Format_RGB32);
  photo.fill(Qt::red);
  EXPECT_TRUE(photo.save(folder + QStringLiteral("/praia.jpg")));
  EXPECT_TRUE(WriteTestFile(folder + QStringLiteral("/álbum.vyxa"), "[Project]"));
  return folder;
}

// The texts a user reads in the dialog: window title, labels, buttons and
// their tooltips, list entries, column titles and every cell of the list.
QStringList ShownTexts(QFileDialog& ADialog) {
  QStringList texts{ADialog.windowTitle()};
  for (QWidget* w : ADialog.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    texts << w->toolTip();
    if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      const QAbstractItemModel* m = view->model();
      const QModelIndex root = view->rootIndex();
      for (int c = 0; c < m->columnCount(root); ++c) texts << m->headerData(c, Qt::Horizontal).toString();
      for (int r = 0; r < m->rowCount(root); ++r)
        for (int c = 0; c < m->columnCount(root); ++c) texts << m->index(r, c, root).data().toString();
    }
  }
  texts.removeAll(QString());
  return texts;
}

// Shows the dialog on AFolder in its detail view until the list holds the
// folder's entries, checks what it shows and closes it.
void ExpectPortuguese(QFileDialog& ADialog, const QString& AFolder, int AEntries, const char* AWhat) {
  ADialog.setDirectory(AFolder);
  ADialog.setViewMode(QFileDialog::Detail);
  ADialog.resize(800, 500);
  ADialog.show();
  auto* details = ADialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(details, nullptr) << AWhat;
  const QDeadlineTimer deadline(60000);
  while (details->model()->rowCount(details->rootIndex()) < AEntries && !deadline.hasExpired())
    QApplication::processEvents();
  QApplication::processEvents();
  const QAbstractItemModel* list = details->model();
  const QModelIndex root = details->rootIndex();
  ASSERT_EQ(list->rowCount(root), AEntries) << AWhat;

  static const QRegularExpression english(
      QStringLiteral("\\b(Folder|Directory|Look in|File name|Files of type|Open|Save|Cancel|Choose|Back|Forward|"
                     "Parent|Create|View|Name|Size|Type|Kind|Date|Modified|image|Computer|Drive|"
                     "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));
  for (const QString& text : ShownTexts(ADialog)) EXPECT_FALSE(english.match(text).hasMatch()) << AWhat << ": " << text.toStdString();

  // The size, kind and date columns are as wide as their cells need.
  const QAbstractItemView& view = *details;  // the hint is public there
  for (int c = 1; c < 4; ++c) EXPECT_LE(view.sizeHintForColumn(c), details->header()->sectionSize(c)) << AWhat << c;
  QStringList kinds, dates;
  for (int r = 0; r < list->rowCount(root); ++r) {
    kinds << list->index(r, 2, root).data().toString();
    dates << list->index(r, 3, root).data().toString();
  }
  kinds.sort();
  EXPECT_TRUE(kinds.contains(QStringLiteral("Pasta"))) << AWhat;
  EXPECT_TRUE(kinds.contains(QStringLiteral("Imagem JPEG")) || AEntries == 1) << AWhat;
  static const QRegularExpression dayFirst(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$"));
  for (const QString& date : dates) EXPECT_TRUE(dayFirst.match(date).hasMatch()) << AWhat << ": " << date.toStdString();
  ADialog.reject();
}

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt's dialogs keep their columns and folders in the user's settings: here
    // in the test's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FEnv.Path(QStringLiteral("config")));
    ASSERT_TRUE(InstallQtTranslations(FQtTexts, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "Qt's Portuguese texts (Debian package qt6-translations-l10n)";
  }
  void TearDown() override { QApplication::removeTranslator(&FQtTexts); }
  TestEnv FEnv;
  QTranslator FQtTexts;
};

}  // namespace

TEST_F(FileDialogs, TheMainWindowsPhotoDialog) {
  const QString folder = Folder(FEnv);
  TFrmMain w;
  auto* photos = w.findChild<QFileDialog*>(QStringLiteral("FPhotoDialog"));
  ASSERT_NE(photos, nullptr);
  ExpectPortuguese(*photos, folder, 2, "photos");  // the folder and the photo
}

// A project opened by typing its path: the completion list that was open
// over the path closes with the dialog.
TEST_F(FileDialogs, TheCompletionListClosesWithTheDialog) {
  const QString file = WriteProjectFile(FEnv.Path(QStringLiteral("casamento.vyxa")), QStringLiteral("Casamento"));
  ModalDriver modals;
  TFrmMain w;
  w.show();
  auto* open = w.findChild<QFileDialog*>(QStringLiteral("FOpenDialog"));
  ASSERT_NE(open, nullptr);
  QAbstractItemView* list = nullptr;
  modals.Then([&](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_EQ(dialog, open);
    auto* completer = dialog->findChild<QCompleter*>();
    ASSERT_NE(completer, nullptr);
    list = completer->popup();
    list->show();  // as typing the path's start opens it
    TypeFileName(*dialog, file);
    static_cast<QDialog*>(dialog)->accept();
  });
  w.OpenProjectClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
  ASSERT_NE(w.Project(), nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isVisible());
}

TEST_F(FileDialogs, AnOpenFileDialogOfTheWindows) {
  const QString folder = Folder(FEnv);
  QFileDialog dialog(nullptr, QStringLiteral("Gabarito da capa"));
  SetupOpenFileDialog(dialog, QStringLiteral("Projeto e imagens|*.vyxa;*.jpg"));
  ExpectPortuguese(dialog, folder, 3, "open");
}

TEST_F(FileDialogs, TheExportFolderPicker) {
  const QString folder = Folder(FEnv);
  TExportJpgForm form(nullptr, 2, 0, false, false);
  TExportOptions defaults;
  defaults.Folder = folder;
  defaults.BaseName = QStringLiteral("Álbum");
  form.BuildUI(defaults);
  ModalDriver modals;
  bool shown = false;
  modals.Then([&](QWidget& modal) {
    auto* picker = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->fileMode(), QFileDialog::Directory);
    ExpectPortuguese(*picker, folder, 1, "export folder");  // folders only
    shown = true;
  });
  form.BrowseClick();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(form.FolderEdit()->text(), folder) << "a cancelled choice keeps the folder";
}
