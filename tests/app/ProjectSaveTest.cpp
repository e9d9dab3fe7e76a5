/*
 * Tests the main window's save path through SaveProjectInternal: the progress figures, saving to a
 * known file, the save dialog, the confirmation before replacing a file, and blocking of a second
 * save or a close while saving. It also covers a save that fails for lack of space and the busy
 * overlay. AnswerSaveDialog and the ModalDriver handlers must be queued before the call that opens
 * a modal, because that call blocks until the modal is answered. TTitleWatch ties each title
 * change to whether a file already existed, which shows the order of steps inside a save.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QEvent>
#include <QTimer>

#include "ProjectTestKit.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"

namespace {

// On the next modal file dialog: records the proposed file name, then
// chooses `path` (empty: cancels).
void AnswerSaveDialog(ModalDriver& modals, QString* proposed, const QString& path) {
  // The handler runs on the next modal only, so it must be queued before SaveProjectInternal opens
  // the dialog; `path` is captured by value because the caller's argument may be gone by then.
  modals.Then([proposed, path](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    *proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    TypeFileName(*dialog, path);
    static_cast<QDialog*>(dialog)->accept();
  });
}

// Records, at each change of its window's title, whether the title says
// "modified" and whether a file was there at that moment.
class TTitleWatch : public QObject {
 public:
  // The filter stays installed for the watch's lifetime, so the watch must outlive the save it
  // observes.
  TTitleWatch(QWidget& AWindow, QString AFile) : FWindow(AWindow), FFile(std::move(AFile)) {
    AWindow.installEventFilter(this);
  }
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
    // The file's existence is read at the moment of each title change, so an entry saying
    // "written" proves the file was on disk before the title changed.
    if (AWatched == &FWindow && AEvent->type() == QEvent::WindowTitleChange)
      Changes << QStringLiteral("%1 | file %2")
                     .arg(FWindow.windowTitle(), QFile::exists(FFile) ? QStringLiteral("written")
                                                                     : QStringLiteral("missing"));
    // Returning false lets the window still handle the title change.
    return false;
  }
  QStringList Changes;

 private:
  QWidget& FWindow;
  QString FFile;
};

}  // namespace

// The thumbnail figures rise to 100 at the last of 10. The writer table shows that a current past
// the total gives the same figure as current equal to total (9/7 and 7/7 both give 85), and that a
// negative current or a zero total gives 0.
TEST(ProjectSave, ProgressFigures) {
  QList<int> thumbs;
  for (int i = 1; i <= 10; ++i) thumbs << SaveThumbnailPercent(i, 10);
  EXPECT_EQ(thumbs, (QList<int>{87, 88, 89, 91, 93, 94, 95, 97, 99, 100}));
  const struct {
    int current, total, percent;
  } writer[] = {{3, 7, 36}, {0, 7, 0}, {7, 7, 85}, {9, 7, 85}, {-1, 7, 0}, {5, 0, 0}, {1, 2, 42}};
  for (const auto& c : writer)
    EXPECT_EQ(SaveWriterPercent(c.current, c.total), c.percent) << c.current << "/" << c.total;
}

TEST(ProjectSave, SaveWritesTheProjectAndItsThumbnails) {
  TestEnv env;
  const QString file = WriteProjectFile(env.Path(QStringLiteral("álbum.vyxa")), QStringLiteral("Álbum"), 4);
  ModalDriver modals;
  TFrmMain w;
  // Changes to the name and one spread's colour, plus the modified flag, give the save something
  // to write and let the reload below prove it was written.
  w.SetProject(TAlbumProject::LoadFromFile(file));
  w.Project()->SetName(QStringLiteral("Álbum final"));
  w.Project()->Spreads()[2]->LeftBackgroundColor = 0x123456;
  w.Project()->SetModified(true);
  QImage thumb(120, 58, QImage::Format_RGB32);
  thumb.fill(Qt::red);
  // Only page 0 has a cached thumbnail; the checks below expect that image alone on disk.
  w.Session().PageThumbnails().Set(0, thumb);

  // The "*" goes once the thumbnails are written, not before.
  const TTitleWatch title(w, PageThumbnailFile(file, 0));
  // With false and a file already set, the save goes straight to that file without asking.
  EXPECT_TRUE(w.SaveProjectInternal(false));  // a file already: no dialog
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_FALSE(w.Project()->Modified());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Álbum final - Kelvora 1.1.4"));
  // Exactly one title change happened, and the thumbnail file existed when it did.
  EXPECT_EQ(title.Changes, QStringList{QStringLiteral("Álbum final - Kelvora 1.1.4 | file written")});
  EXPECT_FALSE(w.SaveInProgress());
  EXPECT_TRUE(Child(w, "FSaveProgressPanel")->isHidden());
  const auto reloaded = TAlbumProject::LoadFromFile(file);
  EXPECT_EQ(reloaded->Name(), QStringLiteral("Álbum final"));
  EXPECT_EQ(reloaded->SpreadCount(), 4);
  EXPECT_EQ(reloaded->Spreads()[2]->LeftBackgroundColor, 0x123456);
  // Only the cached thumbnail is written; it is the recent card's cover.
  EXPECT_EQ(QImage(PageThumbnailFile(file, 0)).size(), QSize(120, 58));
  // A page without a cached thumbnail gets no file.
  EXPECT_FALSE(QFile::exists(PageThumbnailFolder(file) + QStringLiteral("/Lamina_0001.png")));
  EXPECT_EQ(w.RecentProjects().value(0), file);
}

TEST(ProjectSave, SaveAsProposesTheNameAndAddsTheExtension) {
  TestEnv env;
  ModalDriver modals;
  TFrmMain w;
  w.SetProject(NewProject(QStringLiteral("Ensaio")));
  QString proposed;

  // A new project proposes its name; a name without extension gets ".vyxa".
  AnswerSaveDialog(modals, &proposed, env.Path(QStringLiteral("primeiro")));
  EXPECT_TRUE(w.SaveProjectInternal(false));
  EXPECT_EQ(proposed, QStringLiteral("Ensaio.vyxa"));
  EXPECT_EQ(w.Project()->FileName(), env.Path(QStringLiteral("primeiro.vyxa")));
  EXPECT_TRUE(QFile::exists(env.Path(QStringLiteral("primeiro.vyxa"))));

  // "Salvar como..." proposes the bare file name; another extension is kept.
  AnswerSaveDialog(modals, &proposed, env.Path(QStringLiteral("copia.bak")));
  // True forces the dialog even though the project now has a file.
  EXPECT_TRUE(w.SaveProjectInternal(true));
  EXPECT_EQ(proposed, QStringLiteral("primeiro.vyxa"));
  EXPECT_EQ(w.Project()->FileName(), env.Path(QStringLiteral("copia.bak")));
  EXPECT_EQ(w.RecentProjects().value(0), env.Path(QStringLiteral("copia.bak")));
  // Two dialogs in all: one for each save so far.
  EXPECT_EQ(modals.Seen().size(), 2) << modals.Seen().join(QStringLiteral("\n")).toStdString();

  // Cancelling the dialog writes nothing and reports no save.
  w.Project()->SetModified(true);
  // An empty path makes the handler reject the dialog.
  AnswerSaveDialog(modals, &proposed, QString());
  EXPECT_FALSE(w.SaveProjectInternal(true));
  EXPECT_TRUE(w.Project()->Modified());
  // Done means every queued handler was used, here the cancel.
  EXPECT_TRUE(modals.Done());
}

TEST(ProjectSave, ANameTypedWithoutExtensionAsksBeforeReplacingTheFile) {
  TestEnv env;
  const QString existing = WriteProjectFile(env.Path(QStringLiteral("casamento.vyxa")), QStringLiteral("Casamento"));
  const QByteArray before = FileBytes(existing);
  ModalDriver modals;
  TFrmMain w;
  w.SetProject(NewProject(QStringLiteral("Outro")));
  QString proposed;
  // "casamento" with ".vyxa" added names the existing file, which triggers the question answered
  // next.
  AnswerSaveDialog(modals, &proposed, env.Path(QStringLiteral("casamento")));
  QString question;
  modals.Then([&question](QWidget& modal) {  // keep the file that is there
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr) << DescribeWindow(modal).toStdString();
    question = box->text();
    box->button(QMessageBox::No)->click();
  });
  // After "No" the file dialog comes back; an empty choice cancels it.
  modals.ChooseFile(QString());  // back in the dialog: give up
  EXPECT_FALSE(w.SaveProjectInternal(false));
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(question.contains(QStringLiteral("casamento.vyxa"))) << question.toStdString();
  EXPECT_EQ(FileBytes(existing), before);
  // The project keeps no file name after the cancelled save.
  EXPECT_TRUE(w.Project()->FileName().isEmpty());
}

TEST(ProjectSave, NothingCanCloseOrSaveAgainWhileSaving) {
  TestEnv env;
  const QString file = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("A"));
  ModalDriver modals;
  TFrmMain w;
  w.show();
  w.SetProject(TAlbumProject::LoadFromFile(file));
  w.Project()->SetModified(true);
  bool ran = false, savingSeen = false, secondSave = true, closed = true, menuEnabled = true, overlay = false;
  // Timers run while the save processes pending messages.
  QTimer::singleShot(0, &w, [&] {
    ran = true;
    savingSeen = w.SaveInProgress();
    overlay = !Child(w, "FSaveProgressPanel")->isHidden();
    menuEnabled = w.menuBar()->isEnabled();
    secondSave = w.SaveProjectInternal(false);
    closed = w.close();
  });
  EXPECT_TRUE(w.SaveProjectInternal(false));
  ASSERT_TRUE(ran);
  EXPECT_TRUE(savingSeen);
  EXPECT_TRUE(overlay);
  EXPECT_FALSE(menuEnabled);
  EXPECT_FALSE(secondSave);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(modals.Unexpected(), 0);
  // Once the save ends, the menu is enabled again.
  EXPECT_TRUE(w.menuBar()->isEnabled());
}

TEST(ProjectSave, AFailedSaveKeepsTheFileAndTheWindow) {
  TestEnv env;
  const QString file = WriteProjectFile(env.Path(QStringLiteral("a.vyxa")), QStringLiteral("A"), 3);
  const QByteArray before = FileBytes(file);
  ModalDriver modals;
  TFrmMain w;
  w.show();
  w.SetProject(TAlbumProject::LoadFromFile(file));
  // Forty spreads make the new file larger than the size limit below, so the write fails.
  w.Project()->SetSpreadCount(40);  // a bigger file than the disk takes
  w.Project()->SetModified(true);
  {
    // The limit allows only 64 bytes over the old file and is lifted when this block ends.
    FileSizeLimit diskFull(before.size() + 64);
    ASSERT_TRUE(diskFull.Active());
    // Closing a modified project asks to save first; "Sim" accepts, then "OK" dismisses the error.
    modals.Click(QStringLiteral("Sim"));  // save before closing
    modals.Click(QStringLiteral("OK"));   // the error
    // Because the save failed, the close is refused.
    EXPECT_FALSE(w.close());
  }
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_TRUE(modals.Seen()[1].startsWith(QStringLiteral("Erro: ")));
  EXPECT_TRUE(modals.Seen()[1].contains(QStringLiteral("Não foi possível salvar o projeto:\r\n")));
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Project()->Modified());
  EXPECT_FALSE(w.SaveInProgress());
  EXPECT_TRUE(Child(w, "FSaveProgressPanel")->isHidden());
  EXPECT_TRUE(Child(w, "FWorkspace")->isEnabled());
  // The failed write leaves the previous content unchanged byte for byte.
  EXPECT_EQ(FileBytes(file), before);  // the good file is untouched
}

TEST(ProjectSave, TheBusyOverlayBlocksSavingAndClosing) {
  TestEnv env;
  ModalDriver modals;
  TFrmMain w;
  w.show();
  w.SetProject(NewProject(QStringLiteral("A")));
  // The busy overlay reuses the save progress panel and disables the workspace.
  w.ShowBusyOverlay(QStringLiteral("Montando..."));
  EXPECT_FALSE(Child(w, "FSaveProgressPanel")->isHidden());
  EXPECT_FALSE(Child(w, "FWorkspace")->isEnabled());
  EXPECT_FALSE(w.SaveProjectInternal(true));
  EXPECT_FALSE(w.close());
  w.HideBusyOverlay();
  EXPECT_TRUE(Child(w, "FSaveProgressPanel")->isHidden());
  EXPECT_TRUE(Child(w, "FWorkspace")->isEnabled());
  // 18 of 20 photos are placed; both counts appear in the status text.
  w.FinishAutoLayout(18, 20);
  EXPECT_EQ(w.StatusText(), QStringLiteral("Montagem concluída · 18 de 20 fotos distribuídas"));
  EXPECT_EQ(modals.Unexpected(), 0);
  // Once the overlay is gone the window closes again.
  w.Project()->SetModified(false);
  EXPECT_TRUE(w.close());
}
