// The user's templates through the real window: the preference-learning switch
// and its settings file, a spread saved as a template, the templates learned
// at a save, and the template menu of the strip (mirror, rename, redraw,
// delete), with a per-user folder seeded with native templates.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include "ProjectTestKit.h"
#include "layout/UEditorialProfile.h"
#include "panels/UTemplateStrip.h"
#include "platform/DataDir.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"

namespace {

// Frame rectangles as fractions of the spread. kWide runs from 0.1 to 0.9 across and mirrors onto
// itself. kLeft and kRight mirror each other about the centre: 1 - (0.55 + 0.4) = 0.05, which is
// kLeft's x.
const QRectF kWide(0.1, 0.2, 0.8, 0.6), kLeft(0.05, 0.1, 0.4, 0.8), kRight(0.55, 0.1, 0.4, 0.8);

void WriteBytes(const QString& path, const QByteArray& bytes) {
  // Missing parent folders are made first, so a path deep under the test root can be written in
  // one call.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  // A fatal assert here returns only from this helper, and the failure is still recorded for the
  // running test.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Writes the native templates template_0000 (one wide frame) and
// template_0001 (left and right) into the per-user folder, with the list of
// native ids that tells them from user templates left among them.
void SeedNatives() {
  // The library is built in memory. Count() is read before each push, so the names come out as
  // Nativo 0 and Nativo 1.
  TTemplateLibrary natives;
  for (const std::vector<QRectF>& frames : {std::vector<QRectF>{kWide}, std::vector<QRectF>{kLeft, kRight}}) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Name = QStringLiteral("Nativo %1").arg(natives.Count());
    for (const QRectF& r : frames) tpl->AddSlot(r.x(), r.y(), r.width(), r.height());
    natives.Items.push_back(std::move(tpl));
  }
  const QString base = TemplatesBaseFolder();
  // The natives go into their own subfolder of the base folder, and the test stops if that write
  // fails.
  ASSERT_TRUE(natives.SaveJsonFolder(NativeTemplatesFolder(base)));
  // The id list lies in the base folder itself, one id per line with CRLF endings.
  WriteBytes(base + QStringLiteral("/native-ids.txt"), "template_0000\r\ntemplate_0001\r\n");
}

QStringList UserFiles() {
  // Only the .json file names of the user folder are listed, without paths. Tests compare them
  // with Id + ".json" to see which templates reached the disk.
  return QDir(UserTemplatesFolder(TemplatesBaseFolder())).entryList({QStringLiteral("*.json")});
}

// The learning switch is a process-wide flag: every test leaves it off.
struct TLearningOff {
  // Resetting in a destructor turns the flag off even when an ASSERT ends a test early.
  ~TLearningOff() { EditorialProfileEnabled = false; }
};

// A shown window over the seeded folder, with a project whose first spread
// holds the given frames (photo i in frame i while there are photos).
struct TUserTemplateAlbum {
  // Members are built in declaration order. The guard comes first, so it is destroyed last, and
  // the folder is seeded before the window w is built. This is why tests find exactly the two
  // natives in the session.
  TLearningOff learningOff;
  TestEnv env;
  // The lambda runs SeedNatives at this point of member initialisation; the bool only gives the
  // call its place between env and w.
  bool seeded = [] {
    SeedNatives();
    return true;
  }();
  ModalDriver modals;
  TFrmMain w;
  explicit TUserTemplateAlbum(const std::vector<QRectF>& AFrames, int APhotos = 0) {
    w.setWindowState(Qt::WindowNoState);
    w.resize(900, 600);
    w.show();
    auto p = NewProject(QStringLiteral("Modelos"), 3);
    // APhotos paths foto0.jpg, foto1.jpg, … are added to the project's photo list.
    for (int i = 0; i < APhotos; ++i) p->PhotoFiles() << env.Path(QStringLiteral("foto%1.jpg").arg(i));
    for (size_t i = 0; i < AFrames.size(); ++i) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = AFrames[i].x(), slot->Y = AFrames[i].y();
      slot->Width = AFrames[i].width(), slot->Height = AFrames[i].height();
      // With two frames and two photos the indices are 0 and 1. With APhotos 0 every frame gets
      // -1.
      slot->PhotoIndex = int(i) < APhotos ? int(i) : -1;
      p->Spreads()[0]->Slots().push_back(std::move(slot));
    }
    w.SetProject(std::move(p));
    // Lets queued events from show and SetProject run before a test reads the strip.
    QCoreApplication::processEvents();
  }
  TAlbumSpread& Spread() { return *w.Project()->Spreads()[0]; }
  // Looks the action up by object name and gives null when no child has that name.
  QAction* Action(const char* name) { return w.findChild<QAction*>(QString::fromLatin1(name)); }
  // The name label of the card of a template, or null.
  QLabel* CardName(int templateIndex) {
    // Cards replaced by a rebuild are deleted later. Flushing the deferred deletes first keeps an
    // old label carrying the same Tag from being found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the cards of earlier rebuilds
    const auto* box = PanelControl<QScrollArea>(w.TemplateStrip(), "FTemplateScroll");
    if (!box) return nullptr;
    // Each card's label carries its template index in the Tag property, and the first label that
    // matches is returned.
    for (QLabel* label : box->widget()->findChildren<QLabel*>())
      if (label->property("Tag").toInt() == templateIndex) return label;
    return nullptr;
  }
  // Opens the template menu on a card with a right click and picks an entry.
  void MenuCommand(int templateIndex, const QString& caption) {
    QLabel* name = CardName(templateIndex);
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::RightButton, {}, QPoint(5, 5));
    auto* menu = w.findChild<TVYXContextMenu*>(QStringLiteral("FTemplatePopup"));
    // The popup is found by its object name and must be open after the right click.
    ASSERT_TRUE(menu && menu->IsOpen());
    // The menu is closed and the entry then clicked directly, so the command's own query or
    // confirmation is the next modal the driver sees.
    menu->Close();
    for (int i = 0; i < menu->Items().Count(); ++i)
      if (menu->Items().Items(i)->Caption() == caption) return menu->Items().Items(i)->Click();
    // Reached only when no caption matched, and the test fails.
    FAIL() << "no menu entry " << caption.toStdString();
  }
  // The next modal is the name query: type the text and press OK.
  void AnswerName(const QString& text) {
    // The callback is queued before the command runs. It fills the dialog's line edit, and the
    // queued click then presses OK.
    modals.Then([text](QWidget& query) { query.findChild<QLineEdit*>()->setText(text); });
    modals.Click(QStringLiteral("OK"));
  }
};

}  // namespace

TEST(UserTemplateCommands, TheSwitchStartsOffWithoutASettingsFile) {
  TLearningOff off;
  TestEnv env;
  // The flag is set true before the window is built. Reading it false afterwards shows the window
  // sets it from the missing file, not from whatever the process held.
  EditorialProfileEnabled = true;
  TFrmMain w;
  EXPECT_FALSE(EditorialProfileEnabled);
  EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("LearnPrefsToggle"))->isChecked());
}

TEST(UserTemplateCommands, TheSwitchIsReadAtStartAndWrittenKeepingTheRestOfTheFile) {
  TLearningOff off;
  TestEnv env;
  // The other section holds non-ASCII text, a comment and a backslash path, all with CRLF endings.
  // The expected bytes show that toggling rewrites only the LearnPreferences value and leaves
  // these bytes unchanged.
  const QByteArray other = "[Identity]\r\n; estúdio\r\nStudioName=Foto Ação\r\nLogo=C:\\logo.png\r\n\r\n";
  WriteBytes(SettingsIniPath(), other + "[VYX]\r\nLearnPreferences=1\r\n");
  ModalDriver modals;
  TFrmMain w;
  QAction* item = w.findChild<QAction*>(QStringLiteral("LearnPrefsToggle"));
  ASSERT_TRUE(item->isEnabled());
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(EditorialProfileEnabled);

  // Each trigger shows an information box. An OK is queued before each trigger so the call can
  // return.
  modals.Click(QStringLiteral("OK"));
  item->trigger();  // off
  EXPECT_FALSE(EditorialProfileEnabled);
  EXPECT_EQ(FileBytes(SettingsIniPath()), other + "[VYX]\r\nLearnPreferences=0\r\n");
  modals.Click(QStringLiteral("OK"));
  item->trigger();  // on again
  EXPECT_TRUE(EditorialProfileEnabled);
  EXPECT_EQ(FileBytes(SettingsIniPath()), other + "[VYX]\r\nLearnPreferences=1\r\n");
  EXPECT_TRUE(modals.Done());
  // Turning off shows the first message and turning on shows the second, so the messages arrive in
  // toggle order.
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_EQ(modals.Seen()[0],
            QStringLiteral("Informação: Informação | O aprendizado de preferências foi desativado. Os dados já registrados "
                           "continuam na pasta do VYX; você pode apagá-los na pasta \"profile\" a qualquer momento."));
  EXPECT_EQ(modals.Seen()[1],
            QStringLiteral("Informação: Informação | O VYX vai registrar como você ajusta as sugestões de diagramação para "
                           "aprender suas preferências ao longo do tempo.\r\n\r\nTodos os dados ficam SOMENTE neste "
                           "computador, na pasta do VYX, e nunca são enviados a lugar nenhum.\r\n\r\nIsso não altera "
                           "nenhuma montagem — por enquanto é apenas observação."));
}

TEST(UserTemplateCommands, ASettingsFileThatCannotBeReadIsShownOnceAndLeftAlone) {
  TLearningOff off;
  TestEnv env;
  // A folder where the settings file belongs can be neither read nor replaced.
  ASSERT_TRUE(QDir().mkpath(SettingsIniPath()));
  ModalDriver modals;
  TFrmMain w;
  EXPECT_FALSE(EditorialProfileEnabled);
  // One OK is queued for one trigger. Exactly one error box appears, and the directory is left in
  // place.
  modals.Click(QStringLiteral("OK"));
  w.findChild<QAction*>(QStringLiteral("LearnPrefsToggle"))->trigger();
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Erro: "))) << modals.Seen()[0].toStdString();
  EXPECT_TRUE(QFileInfo(SettingsIniPath()).isDir());
  // The switch stays as it is remembered.
  EXPECT_FALSE(EditorialProfileEnabled);
  EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("LearnPrefsToggle"))->isChecked());
}

TEST(UserTemplateCommands, OnlyAValueStartingWithOneTurnsLearningOn) {
  TLearningOff off;
  TestEnv env;
  // "1x" turns learning on because only the leading character counts. "true" and an empty value
  // leave it off, as does the key under another section.
  for (const auto& [text, on] : std::vector<std::pair<QByteArray, bool>>{
           {"[VYX]\r\nLearnPreferences=1x\r\n", true},
           {"[VYX]\r\nLearnPreferences=true\r\n", false},
           {"[VYX]\r\nLearnPreferences=\r\n", false},
           {"[Outro]\r\nLearnPreferences=1\r\n", false}}) {
    SCOPED_TRACE(text.toStdString());
    WriteBytes(SettingsIniPath(), text);
    // Each pass builds a new window, which reads the file rewritten just before.
    TFrmMain w;
    EXPECT_EQ(EditorialProfileEnabled, on);
  }
}

TEST(UserTemplateCommands, SaveAsTemplateAsksANameAndAppendsTheSpreadsFrames) {
  // The frames are in the order right, left, wide, and the saved slots must keep that order.
  TUserTemplateAlbum album({kRight, kLeft, kWide});
  ASSERT_EQ(album.w.Session().Templates().Count(), 2);
  QAction* save = album.Action("SaveTemplateClick");
  ASSERT_TRUE(save->isEnabled());

  // The first query is cancelled and the second gets only spaces. Neither adds a template or a
  // file, so a name that is blank once trimmed is refused.
  album.modals.Click(QStringLiteral("Cancel"));
  save->trigger();
  album.AnswerName(QStringLiteral("   "));
  save->trigger();
  EXPECT_EQ(album.w.Session().Templates().Count(), 2);
  EXPECT_TRUE(UserFiles().isEmpty());

  // Surrounding spaces are trimmed, and the new template is appended after the two natives at
  // index 2.
  album.AnswerName(QStringLiteral("  Três quadros "));
  save->trigger();
  EXPECT_TRUE(album.modals.Done());
  EXPECT_TRUE(album.modals.Seen()[0].startsWith(QStringLiteral("Salvar como template: Nome do template:")));
  ASSERT_EQ(album.w.Session().Templates().Count(), 3);
  const TAlbumTemplate& tpl = *album.w.Session().Templates().Items[2];
  EXPECT_EQ(tpl.Name, QStringLiteral("Três quadros"));
  EXPECT_EQ(UserFiles(), QStringList{tpl.Id + QStringLiteral(".json")});
  TTemplateLibrary reloaded;
  // Loading the user folder alone gives back just the saved template.
  reloaded.LoadJsonFolderInto(UserTemplatesFolder(TemplatesBaseFolder()), true);
  ASSERT_EQ(reloaded.Count(), 1);
  ASSERT_EQ(reloaded.Items[0]->PhotoCount(), 3);
  // Slot i of the reloaded template must equal frame i of the spread, which checks both geometry
  // and order.
  for (size_t i = 0; i < 3; ++i) {
    const TPhotoSlot& frame = *album.Spread().Slots()[i];
    const TTemplateSlot& slot = *reloaded.Items[0]->Slots[i];
    EXPECT_EQ(QRectF(slot.X, slot.Y, slot.Width, slot.Height), QRectF(frame.X, frame.Y, frame.Width, frame.Height));
  }
  // The new card is the last of the strip.
  ASSERT_NE(album.CardName(2), nullptr);
  EXPECT_EQ(album.CardName(2)->text(), QStringLiteral("Três quadros"));
}

TEST(UserTemplateCommands, ASpreadWithoutFramesCannotBeSavedAsATemplate) {
  TUserTemplateAlbum album({});
  // One OK is queued for the information box. The session keeps its two natives.
  album.modals.Click(QStringLiteral("OK"));
  album.Action("SaveTemplateClick")->trigger();
  EXPECT_EQ(album.modals.Seen(), QStringList{QStringLiteral("Informação: Informação | A lâmina precisa ter pelo menos um quadro.")});
  EXPECT_EQ(album.w.Session().Templates().Count(), 2);
}

TEST(UserTemplateCommands, ARefusedTemplateWriteIsShownOnceAndTheNextOneWorks) {
  TUserTemplateAlbum album({kRight});
  // A file where the user template folder belongs: the folder cannot be made.
  const QString folder = UserTemplatesFolder(TemplatesBaseFolder());
  // A file is written where the user folder belongs, so the folder cannot be made.
  ASSERT_TRUE(QDir(folder).removeRecursively());
  WriteBytes(folder, "x");
  // The name is queued first, then OK for the error box that follows.
  album.AnswerName(QStringLiteral("Um"));
  album.modals.Click(QStringLiteral("OK"));
  album.Action("SaveTemplateClick")->trigger();
  EXPECT_TRUE(album.modals.Done());
  // Only lines starting with "Erro: " are counted. There must be exactly one, naming the
  // TemplatesUser folder, and no template may be added.
  const QStringList errors = album.modals.Seen().filter(QRegularExpression(QStringLiteral("^Erro: ")));
  ASSERT_EQ(errors.size(), 1) << album.modals.Seen().join(u'\n').toStdString();
  EXPECT_TRUE(errors[0].contains(QStringLiteral("TemplatesUser")));
  EXPECT_EQ(album.w.Session().Templates().Count(), 2);

  // Once the blocking file is removed, the same save with the same name succeeds and writes one
  // file.
  QFile::remove(folder);
  album.AnswerName(QStringLiteral("Um"));
  album.Action("SaveTemplateClick")->trigger();
  EXPECT_EQ(album.w.Session().Templates().Count(), 3);
  EXPECT_EQ(UserFiles().size(), 1);
}

TEST(UserTemplateCommands, ASaveLearnsNewSpreadsOnceAndShowsThemInTheStrip) {
  // Spread 0 repeats native template_0001.
  TUserTemplateAlbum album({kLeft, kRight});  // a native's geometry
  auto& spreads = album.w.Project()->Spreads();
  for (int s : {1, 2}) {
    auto frame = std::make_unique<TPhotoSlot>();
    // Spreads 1 and 2 each get the same small frame rotated 5°. Only one template is learned, with
    // one photo, so the repeated native and the shared layout are each skipped or merged.
    frame->X = 0.3, frame->Y = 0.3, frame->Width = 0.2, frame->Height = 0.2;
    frame->RotationDeg = 5;
    spreads[s]->Slots().push_back(std::move(frame));
  }
  // A file name is set so the save has somewhere to write.
  album.w.Project()->SetFileName(album.env.Path(QStringLiteral("álbum.vyxa")));
  ASSERT_TRUE(album.w.SaveProjectInternal(false));
  ASSERT_EQ(album.w.Session().Templates().Count(), 3);
  EXPECT_EQ(UserFiles().size(), 1);
  const QString name = album.w.Session().Templates().Items[2]->Name;
  EXPECT_TRUE(name.startsWith(QStringLiteral("Aprendido - 1 fotos ("))) << name.toStdString();
  ASSERT_NE(album.CardName(2), nullptr);
  EXPECT_EQ(album.CardName(2)->text(), name);

  // The second save learns nothing new, and no modal appears during either save.
  ASSERT_TRUE(album.w.SaveProjectInternal(false));
  EXPECT_EQ(album.w.Session().Templates().Count(), 3);
  EXPECT_EQ(UserFiles().size(), 1);
  EXPECT_EQ(album.modals.Unexpected(), 0);
}

TEST(UserTemplateCommands, RenamingANativeReplacesItInPlaceAndRenamingAUserTemplateRewritesIt) {
  TUserTemplateAlbum album({kWide});
  // The rename query is cancelled, and the native stays native.
  album.modals.Click(QStringLiteral("Cancel"));
  album.MenuCommand(0, QStringLiteral("Renomear..."));
  EXPECT_FALSE(album.w.Session().Templates().Items[0]->UserOrigin);

  // Answering with the unchanged name still makes it a user template.
  album.AnswerName(QStringLiteral("Nativo 0"));  // the same name still makes it the user's
  album.MenuCommand(0, QStringLiteral("Renomear..."));
  EXPECT_TRUE(album.modals.Seen().back().startsWith(QStringLiteral("Renomear template: Novo nome:")));
  ASSERT_EQ(album.w.Session().Templates().Count(), 2);
  TAlbumTemplate& renamed = *album.w.Session().Templates().Items[0];
  EXPECT_TRUE(renamed.UserOrigin);
  // ReplacesId keeps the native's id. The card stays at index 0, and the spread's single kWide
  // frame still matches template 0.
  EXPECT_EQ(renamed.ReplacesId, QStringLiteral("template_0000"));
  EXPECT_EQ(album.CardName(0)->text(), QStringLiteral("Nativo 0"));
  EXPECT_EQ(album.w.MatchedTemplate(), 0);

  // Renaming a user template rewrites the same file: there is still one .json, named by the same
  // Id.
  album.AnswerName(QStringLiteral("Panorâmica"));
  album.MenuCommand(0, QStringLiteral("Renomear..."));
  EXPECT_EQ(album.CardName(0)->text(), QStringLiteral("Panorâmica"));
  EXPECT_EQ(UserFiles(), QStringList{renamed.Id + QStringLiteral(".json")});
  // At the next start the user template stands where the native was.
  TTemplateLibrary reloaded;
  // LoadFromFolder reads natives and user templates together. template_0000 is hidden by its
  // replacement, so two templates load, not three.
  reloaded.LoadFromFolder(TemplatesBaseFolder());
  ASSERT_EQ(reloaded.Count(), 2);
  EXPECT_EQ(reloaded.Items[0]->Id, QStringLiteral("template_0001"));
  EXPECT_EQ(reloaded.Items[1]->Name, QStringLiteral("Panorâmica"));
  EXPECT_TRUE(album.modals.Done());
}

TEST(UserTemplateCommands, RedrawingFromASpreadWithoutFramesEmptiesTheTemplate) {
  TUserTemplateAlbum album({});
  // "Não" refuses the confirmation, and template 1 keeps its two frames.
  album.modals.Click(QStringLiteral("Não"));
  album.MenuCommand(1, QStringLiteral("Atualizar com a lâmina atual"));
  EXPECT_EQ(album.w.Session().Templates().Items[1]->PhotoCount(), 2);

  // "Sim" replaces the design with the empty spread. Template 1 becomes a user template with no
  // frames that replaces template_0001, both in the session and on disk.
  album.modals.Click(QStringLiteral("Sim"));
  album.MenuCommand(1, QStringLiteral("Atualizar com a lâmina atual"));
  EXPECT_EQ(album.modals.Seen().back(),
            QStringLiteral("Confirmação: Confirmação | Substituir o desenho deste template pela lâmina atual?"));
  const TAlbumTemplate& tpl = *album.w.Session().Templates().Items[1];
  EXPECT_TRUE(tpl.UserOrigin);
  EXPECT_EQ(tpl.ReplacesId, QStringLiteral("template_0001"));
  EXPECT_EQ(tpl.PhotoCount(), 0);
  TTemplateLibrary reloaded;
  reloaded.LoadJsonFolderInto(UserTemplatesFolder(TemplatesBaseFolder()), true);
  ASSERT_EQ(reloaded.Count(), 1);
  EXPECT_EQ(reloaded.Items[0]->PhotoCount(), 0);
}

TEST(UserTemplateCommands, DeletingRemovesAUserFileAndHidesANativeForGood) {
  TUserTemplateAlbum album({kRight});
  // "Meu" is saved first as template index 2, so there is a user file to delete.
  album.AnswerName(QStringLiteral("Meu"));
  album.Action("SaveTemplateClick")->trigger();
  ASSERT_EQ(UserFiles().size(), 1);

  album.modals.Click(QStringLiteral("Sim"));
  // Deleting the user template after confirmation removes its file.
  album.MenuCommand(2, QStringLiteral("Excluir"));
  EXPECT_EQ(album.modals.Seen().back(), QStringLiteral("Confirmação: Confirmação | Excluir o template \"Meu\"?"));
  EXPECT_TRUE(UserFiles().isEmpty());
  album.modals.Click(QStringLiteral("Sim"));
  // Deleting native 0 leaves only template_0001, and CardName(1) returns null because the strip
  // now has a single card.
  album.MenuCommand(0, QStringLiteral("Excluir"));
  ASSERT_EQ(album.w.Session().Templates().Count(), 1);
  EXPECT_EQ(album.w.Session().Templates().Items[0]->Id, QStringLiteral("template_0001"));
  EXPECT_EQ(album.CardName(1), nullptr);

  TTemplateLibrary reloaded;
  // The native stays hidden after a fresh load, so its deletion was recorded on disk.
  reloaded.LoadFromFolder(TemplatesBaseFolder());
  ASSERT_EQ(reloaded.Count(), 1);
  EXPECT_EQ(reloaded.Items[0]->Id, QStringLiteral("template_0001"));
  EXPECT_TRUE(album.modals.Done());
}

TEST(UserTemplateCommands, MirroredApplicationFlipsTheTemplateAsOneUndoStep) {
  // There are two frames with photos 0 and 1, and template 1 holds kLeft and kRight.
  TUserTemplateAlbum album({kWide, kRight}, 2);
  // An earlier undo step and a cleared modified flag let the test see exactly one step added and
  // the flag set again.
  album.w.Session().PushAddStep(0, 1, *album.Spread().Slots()[1], {}, -1);
  ASSERT_EQ(album.w.UndoStack().size(), 1u);
  album.w.Project()->SetModified(false);

  album.MenuCommand(1, QStringLiteral("Aplicar espelhado"));
  const auto& frames = album.Spread().Slots();
  ASSERT_EQ(frames.size(), 2u);
  const auto& tpl = *album.w.Session().Templates().Items[1];
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Mirroring maps x to 1 - (x + w). Slot 0 (kLeft: 0.05, 0.4) lands at 0.55, and slot 1
    // (kRight) lands at 0.05. Photos stay with their frames by index.
    EXPECT_DOUBLE_EQ(frames[i]->X, 1 - (tpl.Slots[i]->X + tpl.Slots[i]->Width));
    EXPECT_EQ(frames[i]->PhotoIndex, int(i));
  }
  // The whole mirrored apply counts as one undo step.
  EXPECT_EQ(album.w.UndoStack().size(), 2u);
  EXPECT_TRUE(album.w.Project()->Modified());
  EXPECT_EQ(album.modals.Unexpected(), 0);
}
