// A project file holding more than a project keeps, through the window: it
// opens with one message naming what was left out, and the file that still
// holds everything is never saved over without the user's word.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ModalDriver.h"
#include "ProjectTestKit.h"
#include "model/UProjectCaps.h"
#include "platform/FileIdentity.h"
#include "support/PathSpellings.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXDialogs.h"

namespace {

// Whether the dialog has settled: its list of the folder's files shows the
// proposed file selected when it is an existing one, and its name field has
// the focus, so that a name typed there replaces that selection (its side bar
// of places keeps a selection of its own).
bool DialogSettled(const QFileDialog& ADialog) {
  const auto* edit = ADialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const auto* list = ADialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
  if (!edit || !edit->hasFocus() || !list || !list->selectionModel()) return false;
  return !QFileInfo::exists(ADialog.directory().filePath(edit->text())) || list->selectionModel()->hasSelection();
}

// A file of one spread whose 501st object is past the most a spread keeps.
QString WriteCrowdedFile(const QString& APath) {
  QByteArray text = "[Project]\r\nFormatVersion=2\r\nName=Cheio\r\n\r\n[Album]\r\nSpreadCount=1\r\n\r\n"
                    "[Spread0000]\r\nObjectCount=501\r\n";
  for (int n = 0; n <= 500; ++n) text += "Obj" + QByteArray::number(n) + "Kind=0\r\n";
  EXPECT_TRUE(WriteTestFile(APath, text));
  return APath;
}

// On the next file dialog: lets it settle on the file it proposes (an
// existing one, which it selects once its folder is read), then types APath.
void ChooseOver(ModalDriver& modals, const QString& APath) {
  modals.Then([APath](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr) << DescribeWindow(modal).toStdString();
    ASSERT_TRUE(WaitUntil([dialog] { return DialogSettled(*dialog); }, 60000));
    TypeFileName(*dialog, APath);
    static_cast<QDialog*>(dialog)->accept();
  });
}

// On the next message: the file dialog's own question whether to replace the
// file chosen, answered yes.
void ConfirmReplace(ModalDriver& modals) {
  modals.Then([](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr) << DescribeWindow(modal).toStdString();
    box->button(QMessageBox::Yes)->click();
  });
}

// The name a file dialog proposes, once it has settled.
QString ProposedName(QFileDialog& ADialog) {
  EXPECT_TRUE(WaitUntil([&ADialog] { return DialogSettled(ADialog); }, 60000));
  return ADialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
}

// Opens the file through the open command; what the open showed.
QStringList Open(TFrmMain& w, ModalDriver& modals, const QString& AFile) {
  const qsizetype seen = modals.Seen().size();
  modals.ChooseFile(AFile);
  modals.Click(QStringLiteral("OK"));
  w.OpenProjectClick();
  EXPECT_TRUE(modals.Done());
  return modals.Seen().mid(seen);
}

}  // namespace

TEST(PartlyReadProject, OpensWithOneMessageAndAsksBeforeASaveOverTheFile) {
  TestEnv env;
  const QString file = WriteCrowdedFile(env.Path(QStringLiteral("cheio.vyxa")));
  const QByteArray whole = FileBytes(file);
  ModalDriver modals;
  TFrmMain w;

  const QStringList opened = Open(w, modals, file);
  ASSERT_EQ(opened.size(), 2) << opened.join(u'\n').toStdString();  // the file dialog, then the message
  EXPECT_TRUE(opened[1].startsWith(QStringLiteral("Projeto aberto em parte")));
  EXPECT_TRUE(opened[1].contains(QStringLiteral("Não foram lidos: 1 objeto de lâmina."))) << opened[1].toStdString();
  EXPECT_EQ(w.Project()->Spreads()[0]->Objects().size(), 500u);

  // The question's buttons name their answers, "Salvar como…" first and the
  // default. Cancelled: nothing is written.
  w.Project()->SetModified(true);
  modals.Then([](QWidget& modal) {
    auto* form = qobject_cast<TVYXDialogForm*>(&modal);
    ASSERT_NE(form, nullptr) << DescribeWindow(modal).toStdString();
    EXPECT_EQ(form->Button(vyxrYes)->Caption(), QStringLiteral("Salvar como…"));
    EXPECT_EQ(form->Button(vyxrNo)->Caption(), QStringLiteral("Substituir"));
    EXPECT_EQ(form->Button(vyxrCancel)->Caption(), QStringLiteral("Cancelar"));
    EXPECT_EQ(form->DefaultButton(), form->Button(vyxrYes));
    EXPECT_LT(form->Button(vyxrYes)->x(), form->Button(vyxrNo)->x());
  });
  modals.Click(QStringLiteral("Cancelar"));
  EXPECT_FALSE(w.SaveProjectInternal(false));
  EXPECT_TRUE(modals.Done());
  EXPECT_TRUE(modals.Seen().last().contains(QStringLiteral("Salvar como…: gravar num novo arquivo")));
  EXPECT_EQ(FileBytes(file), whole);
  EXPECT_TRUE(w.Project()->Modified());

  // "Salvar como": a new file; the one that holds everything stays as it was.
  const QString copy = env.Path(QStringLiteral("novo.vyxa"));
  modals.Click(QStringLiteral("Salvar como…"));
  ChooseOver(modals, copy);
  EXPECT_TRUE(w.SaveProjectInternal(false));
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(FileBytes(file), whole);
  EXPECT_EQ(w.Project()->FileName(), copy);
  EXPECT_TRUE(QFile::exists(copy));

  // Saves over the new file ask nothing; a save as back over the old one asks again.
  const int answered = int(modals.Seen().size());
  EXPECT_TRUE(w.SaveProjectInternal(false));
  EXPECT_EQ(modals.Seen().size(), answered);
  ChooseOver(modals, file);
  ConfirmReplace(modals);
  modals.Click(QStringLiteral("Cancelar"));
  EXPECT_FALSE(w.SaveProjectInternal(true));
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(FileBytes(file), whole);
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(PartlyReadProject, ReplacingTheFileIsTheUsersChoiceAndEndsTheQuestion) {
  TestEnv env;
  const QString file = WriteCrowdedFile(env.Path(QStringLiteral("cheio.vyxa")));
  ModalDriver modals;
  TFrmMain w;
  Open(w, modals, file);
  w.Project()->SetModified(true);
  modals.Click(QStringLiteral("Substituir"));
  EXPECT_TRUE(w.SaveProjectInternal(false));
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(TAlbumProject::LoadFromFile(file)->Spreads()[0]->Objects().size(), 500u);
  const int answered = int(modals.Seen().size());
  EXPECT_TRUE(w.SaveProjectInternal(false));
  EXPECT_EQ(modals.Seen().size(), answered) << "the file holds what the project holds";
  EXPECT_EQ(modals.Unexpected(), 0);

  // A file within the limits opens without a word.
  const QString plain = WriteProjectFile(env.Path(QStringLiteral("simples.vyxa")), QStringLiteral("Simples"));
  w.Project()->SetModified(false);
  modals.ChooseFile(plain);
  w.OpenProjectClick();
  EXPECT_EQ(w.Project()->Name(), QStringLiteral("Simples"));
  EXPECT_EQ(modals.Unexpected(), 0);
}

// The question does not depend on how the file is named: a save under any
// other spelling of the file read in part asks first, and a refusal leaves
// the file as it was.
TEST(PartlyReadProject, EverySpellingOfTheFileAsksBeforeTheSave) {
  TestEnv env;
  const TPathSpellings spellings(env.Root(), QStringLiteral("cheio.vyxa"));
  ASSERT_TRUE(spellings.Ok);
  const QString file = WriteCrowdedFile(spellings.File());
  const QByteArray whole = FileBytes(file);
  ModalDriver modals;
  TFrmMain w;
  Open(w, modals, file);
  ASSERT_FALSE(w.Project()->PartlyReadFile().isEmpty());
  for (const QString& other : spellings.Others()) {
    SCOPED_TRACE(other.toStdString());
    w.Project()->SetFileName(other);
    w.Project()->SetModified(true);
    const qsizetype seen = modals.Seen().size();
    modals.Then([](QWidget& question) { static_cast<QDialog&>(question).reject(); });
    EXPECT_FALSE(w.SaveProjectInternal(false));
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.Seen().size(), seen + 1) << "the save went on without a question";
    EXPECT_EQ(FileBytes(file), whole);
  }
  EXPECT_EQ(modals.Unexpected(), 0);
  // Saved over through the link, the file holds what the project holds.
  w.Project()->SaveToFile(spellings.Others().last());
  EXPECT_TRUE(w.Project()->PartlyReadFile().isEmpty());
  EXPECT_FALSE(SavingOverPartlyReadFile(*w.Project(), file));
}

// "Salvar como…" after the question proposes a new file beside the one read
// in part, one that no file has yet, also when the project was saved into
// another folder since: taking the proposal saves there without a question
// about replacing a file, and the files already there stay as they were.
TEST(PartlyReadProject, SaveAsAfterTheQuestionProposesANewFileBesideIt) {
  for (const bool savedElsewhere : {false, true}) {
    SCOPED_TRACE(savedElsewhere ? "saved into another folder first" : "as opened");
    TestEnv env;
    for (const char* folder : {"projetos", "outra"}) ASSERT_TRUE(QDir().mkpath(env.Path(QString::fromUtf8(folder))));
    const QString file = WriteCrowdedFile(env.Path(QStringLiteral("projetos/cheio.vyxa")));
    const QString copy = env.Path(QStringLiteral("projetos/cheio (cópia).vyxa"));
    ASSERT_TRUE(WriteTestFile(copy, "outro projeto"));
    const QByteArray whole = FileBytes(file);
    ModalDriver modals;
    TFrmMain w;
    Open(w, modals, file);
    w.Project()->SetModified(true);
    if (savedElsewhere) {
      ChooseOver(modals, env.Path(QStringLiteral("outra/novo.vyxa")));
      ASSERT_TRUE(w.SaveProjectInternal(true));
      // Then saved as over the file read in part.
      ChooseOver(modals, file);
      ConfirmReplace(modals);
    }
    modals.Click(QStringLiteral("Salvar como…"));
    QString proposed, folder;
    modals.Then([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      ASSERT_NE(dialog, nullptr) << DescribeWindow(modal).toStdString();
      proposed = ProposedName(*dialog);
      folder = dialog->directory().absolutePath();
      static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_TRUE(w.SaveProjectInternal(savedElsewhere));
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.Unexpected(), 0);
    EXPECT_EQ(proposed, QStringLiteral("cheio (cópia 2).vyxa"));
    EXPECT_TRUE(SamePath(folder, env.Path(QStringLiteral("projetos")))) << folder.toStdString();
    EXPECT_TRUE(SamePath(w.Project()->FileName(), env.Path(QStringLiteral("projetos/cheio (cópia 2).vyxa"))))
        << w.Project()->FileName().toStdString();
    EXPECT_EQ(FileBytes(file), whole);
    EXPECT_EQ(FileBytes(copy), QByteArray("outro projeto"));
  }
}
