// The photo column's commands through the real window: import and the
// assembly choice, the filter, putting a photo on the spread, the double
// click's hints, removal, the strips' wheel over a template card, and
// refreshes that ask the disk nothing about the photos' files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include "ProjectTestKit.h"
#include "app/UInitialAssembly.h"
#include "panels/UPhotoColumn.h"
#include "photos/UPhotoOrganizer.h"
#include "photos/UVYXPhotoThumbs.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"

// Sets the window's frame selection and reads its undo steps.
struct TFrmMainTestAccess {
  // Writes both the single selected index and the selected set, so the two always agree; a
  // negative index leaves the set empty, which is how the tests below mean "no frame selected".
  static void SelectSlot(TFrmMain& w, int AIndex) {
    w.FSession.Edit().SelectedSlotIndex = AIndex;
    w.FSession.Edit().SelectedSlots = AIndex >= 0 ? TIntArray{AIndex} : TIntArray{};
  }
  // Reads back the index the window itself chose, for instance the new frame it selects after an
  // add.
  static int SelectedSlot(const TFrmMain& w) { return w.FSession.Edit().SelectedSlotIndex; }
  // Writes the current spread straight into the edit state, with no refresh, so the next command
  // acts on that spread.
  static void SetCurrentSpread(TFrmMain& w, int AIndex) { w.FSession.Edit().CurrentSpread = AIndex; }
};

namespace {

// Answers the photo dialog with these files of one folder, in this order.
void ChooseFiles(ModalDriver& modals, const QString& folder, const QStringList& names) {
  // Runs later, when the photo dialog opens, so the folder and names are captured by value. The
  // folder is set first so the typed names resolve inside it; each name is quoted and the names
  // are joined by spaces, the form the dialog's name field takes for several files, and their
  // order is the order the import receives.
  modals.Then([folder, names](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(folder);
    QStringList quoted;
    for (const QString& n : names) quoted << QLatin1Char('"') + n + QLatin1Char('"');
    TypeFileName(*dialog, quoted.join(QLatin1Char(' ')));
    static_cast<QDialog*>(dialog)->accept();
  });
}

// The assembly choice answered with one card.
void PickAssembly(ModalDriver& modals, TAssemblyChoice choice) {
  // The reference cast throws if the next window is not the assembly form. Any choice other than
  // automatic or guided takes the free card.
  modals.Then([choice](QWidget& modal) {
    auto& form = dynamic_cast<TInitialAssemblyForm&>(modal);
    if (choice == acAuto) form.PickAuto();
    else if (choice == acGuided) form.PickGuided();
    else form.PickFree();
  });
}

// Accepts the photo organizer that follows a guided choice, as its OK button would.
void ConfirmOrganizer(ModalDriver& modals) {
  modals.Then([](QWidget& modal) { dynamic_cast<TPhotoOrganizerForm&>(modal).OkClick(); });
}

// Counts the shown windows whose text contains the given text, one per window however often the
// text appears in it.
int Seen(const ModalDriver& modals, const QString& text) {
  int n = 0;
  for (const QString& s : modals.Seen()) n += s.contains(text) ? 1 : 0;
  return n;
}

// The assembly choice's title; tests count it in the shown windows to learn how often the choice
// was offered.
const QString kChoiceTitle = QStringLiteral("Como deseja montar este álbum?");

// A saved-looking project of these photos and spreads.
void OpenPhotos(TFrmMain& w, const QStringList& photos, int spreads = 3) {
  // A file name is given so the project looks saved, and Modified is cleared after SetProject, so
  // a test can tell whether a later command marks the project changed.
  auto p = NewProject(QStringLiteral("Álbum"), spreads);
  p->PhotoFiles() = photos;
  p->SetFileName(QStringLiteral("/nowhere/album.vyxa"));
  w.SetProject(std::move(p));
  w.Project()->SetModified(false);
}

// ACount flat photos named by APattern ("%1" the number) in the test folder.
QStringList SavePhotos(const TestEnv& env, const QString& pattern, int count) {
  QStringList photos;
  // SavePhoto returns each file's path; with "f%1.jpg" and three photos this gives f0.jpg, f1.jpg
  // and f2.jpg, in that order.
  for (int i = 0; i < count; ++i) photos << SavePhoto(env, pattern.arg(i));
  return photos;
}

// Appends a default frame on that spread holding that photo index, -1 for an empty frame. The
// reference stays valid while the frame stays in the list, as the list holds pointers and a
// reallocation moves only them.
TPhotoSlot& AddSlot(TFrmMain& w, int spread, int photo) {
  auto& frames = w.Project()->Spreads()[std::size_t(spread)]->Slots();
  frames.push_back(std::make_unique<TPhotoSlot>());
  frames.back()->PhotoIndex = photo;
  return *frames.back();
}

}  // namespace

// Files no decoder could use are not imported: one warning names each with its
// reason, and the others are imported as usual.
TEST(PhotoColumnCommands, ImportRefusesUnreadableFilesWithOneWarning) {
  // Two decodable photos, an empty file and a text file named as a JPEG, chosen in the order a,
  // empty, text, b; only a and b are kept, in that order.
  TestEnv env;
  SavePhoto(env, QStringLiteral("a.jpg"));
  SavePhoto(env, QStringLiteral("b.jpg"));
  ASSERT_TRUE(WriteTestFile(env.Path(QStringLiteral("vazia.jpg")), {}));
  ASSERT_TRUE(WriteTestFile(env.Path(QStringLiteral("texto.jpg")), "isto não é uma foto"));
  TFrmMain w;
  ModalDriver modals;
  OpenPhotos(w, {});
  ChooseFiles(modals, env.Root(), {QStringLiteral("a.jpg"), QStringLiteral("vazia.jpg"), QStringLiteral("texto.jpg"),
                                   QStringLiteral("b.jpg")});
  // Closes the warning the import shows.
  modals.Click(QStringLiteral("OK"));
  w.ImportPhotosClick();
  EXPECT_EQ(w.Project()->PhotoFiles(),
            (QStringList{env.Path(QStringLiteral("a.jpg")), env.Path(QStringLiteral("b.jpg"))}));
  TVYXComboBox* filterCombo = PanelControl<TVYXComboBox>(w.PhotoColumn(), "FPhotoFilterCombo");
  ASSERT_NE(filterCombo, nullptr);
  // The filter's first entry counts only the two imported photos.
  EXPECT_EQ(filterCombo->Items().first(), QStringLiteral("Todas (2)"));
  EXPECT_TRUE(modals.Done());
  // The empty file and the text file are each named once, with their own reasons.
  EXPECT_EQ(Seen(modals, QStringLiteral("vazia.jpg não pôde ser importado: arquivo vazio")), 1);
  EXPECT_EQ(Seen(modals, QStringLiteral("texto.jpg não pôde ser importado: não é uma imagem")), 1);
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(PhotoColumnCommands, ImportAppendsNewFilesAndTheFirstImportOffersTheAssembly) {
  // IMG_1.JPG and img_1.jpg differ only in case; both are imported as separate entries.
  TestEnv env;
  for (const char* n : {"b.jpg", "a.jpg", "IMG_1.JPG", "img_1.jpg", "c.jpg"}) SavePhoto(env, QString::fromLatin1(n));
  TFrmMain w;
  ModalDriver modals;
  w.SetProject(NewProject(QStringLiteral("Novo")));
  // A new project waits for its first import, the one that offers the assembly choice.
  ASSERT_TRUE(w.AwaitInitialImport());

  ChooseFiles(modals, env.Root(), {QStringLiteral("b.jpg"), QStringLiteral("a.jpg"), QStringLiteral("IMG_1.JPG"),
                                   QStringLiteral("img_1.jpg")});
  PickAssembly(modals, acFree);
  w.ImportPhotosClick();
  // The list keeps the order the files were chosen in (b before a), not a sorted one.
  EXPECT_EQ(w.Project()->PhotoFiles(),
            (QStringList{env.Path(QStringLiteral("b.jpg")), env.Path(QStringLiteral("a.jpg")),
                         env.Path(QStringLiteral("IMG_1.JPG")), env.Path(QStringLiteral("img_1.jpg"))}));
  EXPECT_EQ(Seen(modals, kChoiceTitle), 1);
  // The first import ends the wait, so later imports ask nothing.
  EXPECT_FALSE(w.AwaitInitialImport());
  TVYXPhotoThumbs* thumbs = PanelControl<TVYXPhotoThumbs>(w.PhotoColumn(), "FPhotos");
  ASSERT_NE(thumbs, nullptr);
  TVYXComboBox* filterCombo = PanelControl<TVYXComboBox>(w.PhotoColumn(), "FPhotoFilterCombo");
  ASSERT_NE(filterCombo, nullptr);
  EXPECT_EQ(thumbs->ItemCount(), 4);
  EXPECT_EQ(filterCombo->Items().first(), QStringLiteral("Todas (4)"));

  // A second import skips what is there, still marks the project modified and
  // asks nothing; a cancelled dialog changes nothing.
  w.Project()->SetModified(false);
  // a.jpg is already listed and is skipped; only c.jpg is appended, giving five photos.
  ChooseFiles(modals, env.Root(), {QStringLiteral("a.jpg"), QStringLiteral("c.jpg")});
  w.ImportPhotosClick();
  EXPECT_EQ(w.Project()->PhotoFiles().size(), 5);
  EXPECT_EQ(w.Project()->PhotoFiles().last(), env.Path(QStringLiteral("c.jpg")));
  EXPECT_TRUE(w.Project()->Modified());
  w.Project()->SetModified(false);
  // Every file chosen is already listed, yet the project still counts as modified.
  ChooseFiles(modals, env.Root(), {QStringLiteral("a.jpg")});
  w.ImportPhotosClick();
  EXPECT_TRUE(w.Project()->Modified());
  // An empty answer is a cancelled dialog: nothing is imported and Modified stays cleared.
  modals.ChooseFile(QString());
  w.Project()->SetModified(false);
  w.ImportPhotosClick();
  EXPECT_FALSE(w.Project()->Modified());
  EXPECT_EQ(Seen(modals, kChoiceTitle), 1);
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);

  // Closing the project empties the column.
  w.Project()->SetModified(true);
  // Answers the close command's question about unsaved changes with "Não".
  modals.Click(QStringLiteral("Não"));
  w.CloseProjectClick();
  EXPECT_EQ(thumbs->ItemCount(), 0);
  EXPECT_TRUE(modals.Done());
}

// A spread already has a frame with a photo, so the import offers no assembly choice and the wait
// for the first import ends.
TEST(PhotoColumnCommands, AnAlbumAlreadyLaidOutGetsNoAssemblyChoice) {
  TestEnv env;
  SavePhoto(env, QStringLiteral("a.jpg"));
  SavePhoto(env, QStringLiteral("b.jpg"));
  TFrmMain w;
  ModalDriver modals;
  auto p = NewProject(QStringLiteral("Novo"));
  p->PhotoFiles() << env.Path(QStringLiteral("a.jpg"));
  p->Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
  p->Spreads()[0]->Slots().back()->PhotoIndex = 0;
  w.SetProject(std::move(p));
  ChooseFiles(modals, env.Root(), {QStringLiteral("b.jpg")});
  w.ImportPhotosClick();
  EXPECT_EQ(w.Project()->PhotoFiles().size(), 2);
  EXPECT_EQ(Seen(modals, kChoiceTitle), 0);
  EXPECT_FALSE(w.AwaitInitialImport());
  EXPECT_EQ(modals.Unexpected(), 0);
}

// Each pass uses a new window and driver. A cancelled organizer leaves the filter on all photos
// and guided mode off; a confirmed one switches to the unused photos (combo entry 1) and guided
// mode on. Both photos count as unused either way.
TEST(PhotoColumnCommands, GuidedChoiceWithAConfirmedOrganizerTurnsGuidedModeOnAndShowsThePhotosNotUsed) {
  TestEnv env;
  SavePhoto(env, QStringLiteral("a.jpg"));
  SavePhoto(env, QStringLiteral("b.jpg"));
  for (bool confirm : {false, true}) {
    TFrmMain w;
    ModalDriver modals;
    w.SetProject(NewProject(QStringLiteral("Novo")));
    ChooseFiles(modals, env.Root(), {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    PickAssembly(modals, acGuided);
    if (confirm)
      ConfirmOrganizer(modals);
    else
      modals.Then([](QWidget& modal) { dynamic_cast<TPhotoOrganizerForm&>(modal).CancelClick(); });
    w.ImportPhotosClick();
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(w.PhotoFilter(), confirm ? pfUnused : pfAll);
    EXPECT_EQ(w.GuidedMode(), confirm);
    TVYXComboBox* filterCombo = PanelControl<TVYXComboBox>(w.PhotoColumn(), "FPhotoFilterCombo");
    ASSERT_NE(filterCombo, nullptr);
    EXPECT_EQ(filterCombo->ItemIndex(), confirm ? 1 : 0);
    EXPECT_EQ(filterCombo->Items()[1], QStringLiteral("Não utilizadas (2)"));
  }
}

// Photo 0 fills a frame on spread 0, photo 1 one on spread 1, photo 2 is only a background and
// photo 3 only a cover object. The filter counts all four as used, leaving six unused.
TEST(PhotoColumnCommands, UsedPhotosCannotBeRemovedAndTheFilterCountsAlbumUse) {
  TestEnv env;
  const QStringList photos = SavePhotos(env, QStringLiteral("f%1.jpg"), 10);
  TFrmMain w;
  OpenPhotos(w, photos);
  AddSlot(w, 0, 0);
  AddSlot(w, 1, 1);
  w.Project()->Spreads()[2]->BackgroundImageFile = photos[2];  // background only
  auto obj = std::make_unique<TCoverObject>();
  obj->Kind = cokPhoto;
  obj->FilePath = photos[3];  // cover only
  w.Project()->Cover().Objects().push_back(std::move(obj));
  w.RefreshPhotoUsage();
  TVYXPhotoThumbs* thumbs = PanelControl<TVYXPhotoThumbs>(w.PhotoColumn(), "FPhotos");
  ASSERT_NE(thumbs, nullptr);
  TVYXComboBox* filterCombo = PanelControl<TVYXComboBox>(w.PhotoColumn(), "FPhotoFilterCombo");
  ASSERT_NE(filterCombo, nullptr);
  EXPECT_EQ(filterCombo->Items(),
            (QStringList{QStringLiteral("Todas (10)"), QStringLiteral("Não utilizadas (7)"),
                         QStringLiteral("Utilizadas (3)")}));
  // The session's usage count includes the background but not the cover, while the filter's count
  // and the removal check take both into account.
  EXPECT_EQ(w.Session().PhotoUsageCount(photos[2]), 1);
  EXPECT_EQ(w.Session().PhotoUsageCount(photos[3]), 0);

  ModalDriver modals;
  for (int r : {2, 3}) {
    thumbs->SelectByRealIndex(r);
    // Each refused removal shows a warning closed with OK, and the list keeps all ten photos.
    modals.Click(QStringLiteral("OK"));
    w.RemovePhotoFromProjectClick();
    EXPECT_EQ(w.Project()->PhotoFiles().size(), 10);
  }
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_EQ(modals.Seen()[0], QStringLiteral("Aviso: Aviso | \"f2.jpg\" está em uso no álbum ou na capa e não pode ser "
                                             "removida.\r\nRetire-a dos quadros/capa primeiro."));
  EXPECT_TRUE(modals.Seen()[1].contains(QStringLiteral("\"f3.jpg\" está em uso")));
}

// Photos 0, 1, 3 and 4 fill frames on spread 0; photo 2 is unused but has a tag and an adjustment,
// which its removal must drop too.
TEST(PhotoColumnCommands, RemovingAnUnusedPhotoRenumbersFramesAndEmptiesTheUndoHistory) {
  TestEnv env;
  QStringList photos;
  for (int i = 0; i < 5; ++i) photos << SavePhoto(env, QStringLiteral("r%1.jpg").arg(i));
  TFrmMain w;
  OpenPhotos(w, photos);
  for (int photo : {0, 1, 3, 4}) AddSlot(w, 0, photo);
  TPhotoTag* tag = w.Project()->AddTag(QStringLiteral("Festa"));
  w.Project()->SetPhotoClassification(photos[2], tag, 2);
  TPhotoAdjustment adj;
  adj.Exposure = 1;
  w.Project()->SetPhotoAdjustment(photos[2], &adj);
  // An undo step to be discarded.
  TFrmMainTestAccess::SelectSlot(w, -1);
  TVYXPhotoThumbs* thumbs = PanelControl<TVYXPhotoThumbs>(w.PhotoColumn(), "FPhotos");
  ASSERT_NE(thumbs, nullptr);
  // With no frame selected, adding photo 4 makes a fifth frame on spread 0 and leaves an undo step
  // that the removal must discard.
  thumbs->SelectByRealIndex(4);
  w.PhotoThumbSelect(photos[4]);
  AddSlot(w, 1, -1);
  w.RefreshPhotoUsage();
  w.Project()->SetModified(false);
  w.AddSelectedPhotoClick();
  ASSERT_FALSE(w.UndoStack().empty());

  ModalDriver modals;
  thumbs->SelectByRealIndex(2);
  // The confirmation refused: nothing is removed.
  modals.Click(QStringLiteral("Não"));
  w.RemovePhotoFromProjectClick();
  EXPECT_EQ(w.Project()->PhotoFiles().size(), 5);
  // Read before the removal, to show that removing a photo raises the project's generation.
  const int generation = w.Session().Edit().ProjectGeneration;
  thumbs->SelectByRealIndex(2);
  modals.Click(QStringLiteral("Sim"));
  w.RemovePhotoFromProjectClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Seen().last(), QStringLiteral("Confirmação: Confirmação | Remover \"r2.jpg\" da lista de fotos do projeto?\r\n"
                                                 "A foto não está em uso; o arquivo em disco NÃO é apagado."));
  EXPECT_EQ(w.Project()->PhotoFiles().size(), 4);
  std::vector<int> shown;
  for (const auto& slot : w.Project()->Spreads()[0]->Slots()) shown.push_back(slot->PhotoIndex);
  // The frames held {0, 1, 3, 4, 4}; with photo 2 gone every index above 2 drops by one, giving
  // {0, 1, 2, 3, 3}.
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 3}));
  EXPECT_EQ(w.Project()->ClassificationOf(photos[2]), nullptr);
  EXPECT_EQ(w.Project()->AdjustmentOf(photos[2]), nullptr);
  EXPECT_TRUE(w.UndoStack().empty());
  EXPECT_GT(w.Session().Edit().ProjectGeneration, generation);
  EXPECT_EQ(w.Session().Edit().SelectedPhotoIndex, -1);
  EXPECT_TRUE(w.Project()->Modified());
  // Only the project's list changes; the file stays on disk.
  EXPECT_TRUE(QFileInfo::exists(photos[2]));
  EXPECT_EQ(thumbs->ItemCount(), 4);
}

// The spread is 60 by 20 cm, three times as wide as high; the landscape photo is 90 by 60 and the
// portrait one 40 by 60.
TEST(PhotoColumnCommands, AddingReusesAnEmptySelectedFrameElseMakesOneBesideTheOthers) {
  TestEnv env;
  const QString landscape = SavePhoto(env, QStringLiteral("l.jpg"), 90, 60);
  const QString portrait = SavePhoto(env, QStringLiteral("p.jpg"), 40, 60);
  TFrmMain w;
  OpenPhotos(w, {landscape, portrait}, 2);
  w.Project()->SetSpreadWidthCm(60);
  w.Project()->SetSpreadHeightCm(20);

  // A selected empty frame receives the photo: one undo step.
  TPhotoSlot& empty = AddSlot(w, 0, -1);
  TFrmMainTestAccess::SelectSlot(w, 0);
  w.PhotoThumbSelect(landscape);
  w.AddSelectedPhotoClick();
  EXPECT_EQ(empty.PhotoIndex, 0);
  EXPECT_EQ(w.Project()->Spreads()[0]->Slots().size(), 1u);
  EXPECT_EQ(w.UndoStack().size(), 1u);
  // Filling the empty frame is a complete step: no frame edit is left open to merge with later
  // ones.
  EXPECT_FALSE(w.Session().Undo().PendingSlotEditOpen());

  // Without a selected empty frame a new one is made: X 0.54 after 3 frames,
  // 0.08 after 4; a portrait photo in it shows its top on this wide spread.
  AddSlot(w, 0, 0);
  AddSlot(w, 0, 0);
  TFrmMainTestAccess::SelectSlot(w, 0);  // filled
  w.PhotoThumbSelect(portrait);
  w.AddSelectedPhotoClick();
  auto& frames = w.Project()->Spreads()[0]->Slots();
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_DOUBLE_EQ(frames[3]->X, 0.54);
  EXPECT_DOUBLE_EQ(frames[3]->Y, 0.14);
  EXPECT_DOUBLE_EQ(frames[3]->Width, 0.36);
  EXPECT_DOUBLE_EQ(frames[3]->Height, 0.72);
  EXPECT_EQ(frames[3]->PhotoIndex, 1);
  // The portrait photo is placed with an offset of -1, the top of the photo shown.
  EXPECT_DOUBLE_EQ(frames[3]->PhotoOffsetY, -1);
  EXPECT_EQ(TFrmMainTestAccess::SelectedSlot(w), 3);
  EXPECT_EQ(w.UndoStack().size(), 2u);
  EXPECT_EQ(w.Session().PhotoUsageCount(portrait), 1);

  // A landscape photo in the fifth frame gets no offset.
  w.PhotoThumbSelect(landscape);
  w.AddSelectedPhotoClick();
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_DOUBLE_EQ(frames[4]->X, 0.08);
  EXPECT_DOUBLE_EQ(frames[4]->PhotoOffsetY, 0);
  EXPECT_EQ(w.UndoStack().size(), 3u);

  // On a spread less than twice as wide as high the frame is portrait itself.
  w.Project()->SetSpreadWidthCm(30);
  TFrmMainTestAccess::SetCurrentSpread(w, 1);
  w.PhotoThumbSelect(portrait);
  w.AddSelectedPhotoClick();
  EXPECT_DOUBLE_EQ(w.Project()->Spreads()[1]->Slots()[0]->PhotoOffsetY, 0);
}

// The EXIF orientation mode makes the add read the turned size; a square stays square, so the
// offset is 0 as for a landscape photo.
TEST(PhotoColumnCommands, ASquarePhotoIsNotTreatedAsPortrait) {
  // 512 x 512 turned by its EXIF orientation: neither portrait nor landscape.
  REQUIRE_SHARED_FILE(rotated, QStringLiteral("photos/astronaut_o6.jpg"));
  TestEnv env;
  TFrmMain w;
  OpenPhotos(w, {rotated}, 1);
  w.Project()->SetImageOrientationMode(iomExifCanonical);
  w.Project()->SetSpreadWidthCm(60);
  w.Project()->SetSpreadHeightCm(20);
  w.PhotoThumbSelect(rotated);
  w.AddSelectedPhotoClick();
  ASSERT_EQ(w.Project()->Spreads()[0]->Slots().size(), 1u);
  EXPECT_EQ(w.Project()->Spreads()[0]->Slots()[0]->PhotoIndex, 0);
  EXPECT_DOUBLE_EQ(w.Project()->Spreads()[0]->Slots()[0]->PhotoOffsetY, 0);
}

TEST(PhotoColumnCommands, DoubleClickHintsAndSelectionInfo) {
  TestEnv env;
  const QString a = SavePhoto(env, QStringLiteral("a.jpg"));
  const QString b = SavePhoto(env, QStringLiteral("b.jpg"));
  TFrmMain w;
  OpenPhotos(w, {a, b});
  AddSlot(w, 0, 0);

  // b is the second of two photos, hence "2 de 2", and no frame holds it.
  w.PhotoThumbSelect(b);
  EXPECT_EQ(w.Session().Edit().SelectedPhotoIndex, 1);
  EXPECT_EQ(w.PhotoInfoText(), QStringLiteral("FOTO SELECIONADA\r\nb.jpg\r\n\r\nPosição cronológica: 2 de 2\r\n"
                                              "Utilizações no álbum: 0"));
  TFrmMainTestAccess::SelectSlot(w, -1);
  // Neither double click changes a frame or leaves an undo step; each only sets a hint in the
  // status bar.
  w.PhotoThumbDblClick();
  EXPECT_EQ(w.StatusText(), QStringLiteral("Selecione um quadro vazio na lâmina para receber a foto (duplo clique)."));
  TFrmMainTestAccess::SelectSlot(w, 0);
  w.PhotoThumbDblClick();
  EXPECT_EQ(w.StatusText(), QStringLiteral("O quadro selecionado já tem foto — escolha um quadro vazio ou arraste "
                                           "para substituir."));
  EXPECT_EQ(w.Project()->Spreads()[0]->Slots().size(), 1u);
  EXPECT_EQ(w.Project()->Spreads()[0]->Slots()[0]->PhotoIndex, 0);
  EXPECT_TRUE(w.UndoStack().empty());

  // A file that is not in the project and does not exist: nothing at all.
  w.PhotoThumbSelect(env.Path(QStringLiteral("sumiu.jpg")));
  EXPECT_EQ(w.Session().Edit().SelectedPhotoIndex, -1);
  TFrmMainTestAccess::SelectSlot(w, -1);
  w.PhotoThumbDblClick();
  EXPECT_NE(w.StatusText(), QStringLiteral("Selecione um quadro vazio na lâmina para receber a foto (duplo clique)."));

  // Clearing empties the selected file and the info text returns to its prompt.
  w.ClearSelectedPhoto();
  EXPECT_EQ(w.Session().Edit().SelectedPhotoFile, QString());
  EXPECT_EQ(w.PhotoInfoText(), QStringLiteral("Selecione uma foto ou um quadro para ver suas propriedades."));
}

TEST(PhotoColumnCommands, WheelOverATemplateCardScrollsTheTemplateStrip) {
  TestEnv env;
  TFrmMain w;
  // A normal-state window of a fixed size, so the strip's scroll range does not depend on the
  // screen.
  w.setWindowState(Qt::WindowNoState);
  w.resize(900, 600);
  w.SetProject(NewProject(QStringLiteral("Álbum")));
  // The list is emptied first so the strip shows only the twelve one-frame templates built below.
  w.Session().Templates().Items.clear();
  for (int n = 0; n < 12; ++n) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = tpl->Name = QStringLiteral("t%1").arg(n);
    tpl->AddSlot(0.1, 0.1, 0.8, 0.8);
    w.Session().Templates().Items.push_back(std::move(tpl));
  }
  w.BuildTemplates();
  w.show();
  QCoreApplication::processEvents();
  auto* strip = w.findChild<QScrollArea*>(QStringLiteral("FTemplateScroll"));
  ASSERT_NE(strip, nullptr);
  QWidget* card = nullptr;
  // Cards are found by their "Tag" property; the third one (tag 2) is the target.
  for (QWidget* child : strip->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->property("Tag").toInt() == 2) card = child;
  ASSERT_NE(card, nullptr);
  strip->horizontalScrollBar()->setValue(200);
  SendWheel(card, 120, QPoint(5, 5));
  // One wheel step of +120 over the card scrolls the strip left by 90, from 200 to 110.
  EXPECT_EQ(strip->horizontalScrollBar()->value(), 110);
  SendWheel(strip->viewport(), -360, QPoint(5, 5));
  // Three steps back over the viewport scroll right by 3 × 90 = 270, from 110 to 380.
  EXPECT_EQ(strip->horizontalScrollBar()->value(), 380);
}

TEST(PhotoColumnCommands, UsedMarksFollowUndoAndRedo) {
  TestEnv env;
  const QStringList photos = SavePhotos(env, QStringLiteral("u%1.jpg"), 3);
  TFrmMain w;
  OpenPhotos(w, photos);
  AddSlot(w, 0, 1);
  w.RefreshPhotoUsage();
  TFrmMainTestAccess::SelectSlot(w, 0);
  // The strip's mark and the filter's count for photo 1.
  TVYXPhotoThumbs* thumbs = PanelControl<TVYXPhotoThumbs>(w.PhotoColumn(), "FPhotos");
  ASSERT_NE(thumbs, nullptr);
  TVYXComboBox* filterCombo = PanelControl<TVYXComboBox>(w.PhotoColumn(), "FPhotoFilterCombo");
  ASSERT_NE(filterCombo, nullptr);
  // Looks the photo up by its index in the project, not by its place in the strip, and gives -1
  // when the strip lacks it.
  const auto used = [&] {
    TVYXPhotoThumbs& strip = *thumbs;
    for (int k = 0; k < strip.ItemCount(); ++k)
      if (strip.Item(k).RealIndex == 1) return strip.Item(k).Usage;
    return -1;
  };
  // Entry 2 of the filter is the used photos' count.
  const auto usedCount = [&] { return filterCombo->Items()[2]; };
  ASSERT_EQ(used(), 1);
  ASSERT_EQ(usedCount(), QStringLiteral("Utilizadas (1)"));

  // Empties the selected frame, the only one holding photo 1, so its mark and the used count fall
  // to 0; undo and redo must restore and remove them again.
  w.ClearSlotPhotoClick();
  EXPECT_EQ(used(), 0);
  EXPECT_EQ(usedCount(), QStringLiteral("Utilizadas (0)"));
  w.DoUndo();
  EXPECT_EQ(used(), 1);
  EXPECT_EQ(usedCount(), QStringLiteral("Utilizadas (1)"));
  w.DoRedo();
  EXPECT_EQ(used(), 0);
  EXPECT_EQ(usedCount(), QStringLiteral("Utilizadas (0)"));
}

// The column's refreshes after an edit, its undo and its redo ask the disk
// nothing about the photos' files: photo 0's folder link pointed at another
// folder changes nothing they show, until an import (here of a photo already
// listed, so the list stays as it was), which sees that photo 0 is now
// another file, without a score.
TEST(PhotoColumnCommands, RefreshesAskTheDiskNothingAboutThePhotosFilesUntilAnImport) {
  TestEnv env;
  for (const char* name : {"fotos/s0.jpg", "fotos/s1.jpg", "outras/s0.jpg"}) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(env.Path(QLatin1String(name))).path()));
    SavePhoto(env, QLatin1String(name));
  }
  // The project lists photo 0 through this folder link, while its classification is set under the
  // real folder; the score of 3 shows that both paths are taken to be the same file.
  const QString link = env.Path(QStringLiteral("atalho"));
  ASSERT_TRUE(QFile::link(env.Path(QStringLiteral("fotos")), link));
  TFrmMain w;
  OpenPhotos(w, {env.Path(QStringLiteral("atalho/s0.jpg")), env.Path(QStringLiteral("fotos/s1.jpg"))});
  w.Project()->SetPhotoClassification(env.Path(QStringLiteral("fotos/s0.jpg")),
                                      w.Project()->AddTag(QStringLiteral("Festa")), 3);
  AddSlot(w, 0, 1);
  w.RefreshPhotoUsage();
  TFrmMainTestAccess::SelectSlot(w, 0);
  TVYXPhotoThumbs* thumbs = PanelControl<TVYXPhotoThumbs>(w.PhotoColumn(), "FPhotos");
  ASSERT_NE(thumbs, nullptr);
  const auto score = [&] {
    for (int k = 0; k < thumbs->ItemCount(); ++k)
      if (thumbs->Item(k).RealIndex == 0) return thumbs->Item(k).Score;
    return -1;
  };
  ASSERT_EQ(score(), 3);
  // How many times the identities have been looked up so far, to show that the refreshes below
  // look up none.
  const int looks = w.Session().PhotoIdentities().Looks();

  // The link now points at a folder holding another s0.jpg, yet the clear, undo and redo still
  // show the old score and make no new lookups.
  ASSERT_TRUE(QFile::remove(link) && QFile::link(env.Path(QStringLiteral("outras")), link));
  w.ClearSlotPhotoClick();
  EXPECT_EQ(score(), 3);
  w.DoUndo();
  EXPECT_EQ(score(), 3);
  w.DoRedo();
  EXPECT_EQ(score(), 3);
  EXPECT_EQ(w.Session().PhotoIdentities().Looks(), looks);

  ModalDriver modals;
  // s1.jpg is already listed, so the list keeps two photos, but the import looks at the files
  // again and finds photo 0 is now a file with no classification, so its score falls to 0.
  ChooseFiles(modals, env.Path(QStringLiteral("fotos")), {QStringLiteral("s1.jpg")});
  w.ImportPhotosClick();
  EXPECT_EQ(w.Project()->PhotoFiles().size(), 2);
  EXPECT_EQ(score(), 0);
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
}
