/*
 * Exercises the photo organizer dialog: editing the tag list, tagging and scoring selected photos,
 * copying library tags, and how the dialog's close decides what the project keeps. Edits made
 * while the dialog is open show in the project at once. OK keeps them and applies the editorial
 * settings, while Cancel or closing the frame puts the tags and classifications back. RunEx and
 * every prompt or message go through the modal hook, where OrganizerModals answers them in order,
 * so each test queues its answers before the call that opens the window.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QStringList>

#include "OrganizerFixture.h"
#include "OrganizerModals.h"
#include "photos/UPhotoOrganizer.h"
#include "ui/UVYXControls.h"

namespace {

// Six photos; "Casamento" (from the library, custom density) holds p00 (2★)
// and p01 (3★), "Festa" holds p02 (1★), "Viagem" is empty, p03..p05 untagged.
struct OrganizerProject {
  TestEnv env;
  TAlbumProject project;
  TPhotoTag *casamento = nullptr, *festa = nullptr, *viagem = nullptr;

  OrganizerProject() {
    AddPhotos(project, env, 6);
    casamento = project.AddTag("Casamento", "lib-1", dmCustom, 2, 5);
    festa = project.AddTag("Festa");
    viagem = project.AddTag("Viagem");
    Classify(project, 0, casamento, 2);
    Classify(project, 1, casamento, 3);
    Classify(project, 2, festa, 1);
    project.SetSpreadCount(10);
  }

  // The thumbnail callbacks are left empty, and maxSlots is passed straight to the form.
  std::unique_ptr<TPhotoOrganizerForm> Open(int maxSlots = 4) {
    return std::make_unique<TPhotoOrganizerForm>(nullptr, &project, TOrgThumbEvent(), TOrgThumbRequest(), maxSlots);
  }
  const QString& Path(int i) const { return project.PhotoFiles()[i]; }
  // "tag name:score" of a photo, or "-" without classification.
  QString TagOf(int i) const {
    const TPhotoClassification* c = project.ClassificationOf(Path(i));
    if (!c) return "-";
    const TPhotoTag* t = project.FindTag(c->TagId);
    // "?" stands for a classification whose tag id matches no tag.
    return QStringLiteral("%1:%2").arg(t ? t->Name : "?").arg(c->Score);
  }
  QStringList Tags() const {
    QStringList out;
    for (int i = 0; i < 6; ++i) out << TagOf(i);
    return out;
  }
  // Every field of every tag and classification, in list order.
  QStringList Everything() const {
    QStringList out;
    for (const auto& t : project.PhotoTags())
      out << QStringLiteral("T|%1|%2|%3|%4|%5|%6|%7")
                 .arg(t->Id, t->Name)
                 .arg(t->EditorialOrder)
                 .arg(t->SourceTagId)
                 .arg(int(t->DensityMode))
                 .arg(t->MinPhotos)
                 .arg(t->MaxPhotos);
    for (const auto& c : project.PhotoClassifications())
      out << QStringLiteral("C|%1|%2|%3").arg(c->PhotoFile, c->TagId).arg(c->Score);
    return out;
  }
  QStringList TagNames() const {
    QStringList out;
    // The EditorialOrder after the name shows the renumbering after deletes and moves.
    for (const auto& t : project.PhotoTags()) out << QStringLiteral("%1@%2").arg(t->Name).arg(t->EditorialOrder);
    return out;
  }
  static void Select(TPhotoOrganizerForm& form, std::initializer_list<int> photos) {
    // Clearing first means the given photos replace any earlier selection, and an empty list
    // leaves nothing selected.
    form.ClearSelClick();
    for (int p : photos) form.SetSelected(p, true);
  }
  static int RowOf(TPhotoOrganizerForm& form, const QString& name) {
    for (int r = 0; r < form.TagList()->count(); ++r)
      if (form.TagList()->item(r)->text().startsWith(name + "   (")) return r;
    return -1;
  }
};

struct OrganizerTest : ::testing::Test, OrganizerProject {};

}  // namespace

TEST(OrganizerStars, ScoreStarsClampsToOneToThree) {
  // Out-of-range scores clamp: 0 still shows one star and 7 shows three.
  EXPECT_EQ(ScoreStars(0), QStringLiteral("★"));
  EXPECT_EQ(ScoreStars(2), QStringLiteral("★★"));
  EXPECT_EQ(ScoreStars(7), QStringLiteral("★★★"));
}

TEST_F(OrganizerTest, CancelPutsEveryTagAndClassificationBack) {
  // Snapshot of every tag and classification field, to compare after the cancel.
  const QStringList before = Everything();
  const int maxBefore = project.EditorialMaxPerSpread();
  auto form = Open();
  OrganizerModals modals;

  // Each answer is queued just before the click whose prompt it answers, so queue order follows
  // the clicks.
  modals.Type("Nova");
  form->NewTagClick();
  form->TagList()->setCurrentRow(0);
  modals.Type("Renomeada");
  form->RenameTagClick();
  form->TagList()->setCurrentRow(2);
  // Row 2 is Viagem at this point, after the new tag was added last and row 0 was renamed.
  form->MoveTagUpClick();
  form->TagList()->setCurrentRow(RowOf(*form, "Festa"));
  modals.Press(vyxrYes);
  form->DeleteTagClick();
  form->TagList()->setCurrentRow(0);
  Select(*form, {1, 3, 4});
  form->ApplyTagClick();
  form->ApplyScoreToSelection(1);
  // The library copy, the spread limit and the mix check are changed too, so Cancel must undo
  // edits of every kind.
  EXPECT_TRUE(form->CopyGlobalTagToProject("Da biblioteca", "lib-9", dmCustom, 1, 4));
  form->MaxPerSpread()->SetValue(7);
  form->MixTags()->SetChecked(!project.EditorialMixTags());
  ASSERT_NE(Everything(), before);

  // The last queued step answers RunEx's own modal run by pressing Cancel.
  modals.Then([&](QDialog&) { form->CancelClick(); });
  const TOrgRunResult r = form->RunEx();
  EXPECT_FALSE(r.Confirmed);
  // Changed stays true after Cancel because edits were made, even though they are rolled back.
  EXPECT_TRUE(r.Changed);
  EXPECT_TRUE(modals.Done());
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_EQ(Everything(), before);
  EXPECT_EQ(project.EditorialMaxPerSpread(), maxBefore);

  // Nothing the grid can still reach points at a freed classification.
  for (int i = 0; i < 6; ++i) {
    // After the rollback, a photo's classification as seen by the form must be null or the
    // project's current object.
    TPhotoClassification* shown = form->ClassOf(i);
    EXPECT_TRUE(shown == nullptr || shown == project.ClassificationOf(Path(i))) << i;
  }
}

TEST_F(OrganizerTest, ConfirmedAndChangedByHowTheDialogCloses) {
  enum Close { Ok, Cancel, Frame };
  // Editorial settings reach the project only through OK. Tag edits make Changed true even when
  // the dialog is cancelled, but editorial edits alone count only when confirmed. Closing the
  // frame behaves like Cancel.
  struct Case {
    bool editEditorial, tagPhoto;
    Close close;
    bool confirmed, changed, editorialApplied;
  } cases[] = {
      {false, false, Ok, true, false, false},    {true, false, Ok, true, true, true},
      {true, false, Cancel, false, false, false}, {false, true, Cancel, false, true, false},
      {true, true, Frame, false, true, false},
  };
  for (const Case& c : cases) {
    TAlbumProject fresh;
    AddPhotos(fresh, env, 2);
    fresh.AddTag("Única");
    fresh.SetSpreadCount(5);
    TPhotoOrganizerForm form(nullptr, &fresh, {}, {}, 0);
    if (c.editEditorial) {
      form.MaxPerSpread()->SetValue(9);
      form.UseFaceAI()->SetChecked(true);
    }
    if (c.tagPhoto) {
      form.SetSelected(1, true);
      // No row is set here, so tagging photo 1 relies on the list's initial current row.
      form.ApplyTagClick();
    }
    OrganizerModals modals;
    // The only step answers RunEx with OK, Cancel or a direct close of the window.
    modals.Then([&](QDialog& d) {
      if (c.close == Ok) form.OkClick();
      else if (c.close == Cancel) form.CancelClick();
      else d.close();
    });
    const TOrgRunResult r = form.RunEx();
    // &c - cases gives the case's index.
    const QString where = QStringLiteral("case %1").arg(&c - cases);
    EXPECT_EQ(r.Confirmed, c.confirmed) << where.toStdString();
    EXPECT_EQ(r.Changed, c.changed) << where.toStdString();
    EXPECT_EQ(fresh.EditorialMaxPerSpread(), c.editorialApplied ? 9 : 0) << where.toStdString();
    EXPECT_EQ(fresh.EditorialUseFaceAI(), c.editorialApplied) << where.toStdString();
    EXPECT_EQ(fresh.PhotoClassifications().size(), c.tagPhoto && c.confirmed ? 1u : 0u) << where.toStdString();
    EXPECT_EQ(modals.Unexpected(), 0);
  }
}

TEST_F(OrganizerTest, TaggingAndScoringCommands) {
  enum Cmd { Apply, Remove, Score1, Score2, Score3 };
  struct Case {
    const char* what;
    int tagRow;  // -1: no tag selected in the list
    std::initializer_list<int> photos;
    Cmd cmd;
    QStringList after;
    bool changed;
  };
  const QStringList start{"Casamento:2", "Casamento:3", "Festa:1", "-", "-", "-"};
  // Apply gives the list's tag to each selected photo, keeping a score already set and giving 1 to
  // untagged photos. Remove drops the classification. A score command rescores selected photos and
  // tags untagged ones with the list's tag, or skips them when no row is current. A command that
  // alters nothing leaves Changed false.
  const Case cases[] = {
      {"apply keeps the score, untagged get 1", 1, {0, 3}, Apply,
       {"Festa:2", "Casamento:3", "Festa:1", "Festa:1", "-", "-"}, true},
      {"apply on photos already tagged so", 0, {0, 1}, Apply, start, false},
      {"remove drops tag and score", 0, {0, 2, 3}, Remove,
       {"-", "Casamento:3", "-", "-", "-", "-"}, true},
      {"remove with nothing selected", 0, {}, Remove, start, false},
      {"score tags untagged photos with the list's tag", 2, {1, 4}, Score2,
       {"Casamento:2", "Casamento:2", "Festa:1", "-", "Viagem:2", "-"}, true},
      {"score skips untagged photos without a list tag", -1, {2, 4}, Score3,
       {"Casamento:2", "Casamento:3", "Festa:3", "-", "-", "-"}, true},
      {"score to the same value changes nothing", 1, {1}, Score3, start, false},
      {"score with nothing selected", 1, {}, Score1, start, false},
  };
  for (const Case& c : cases) {
    // Each case on the fixture's untouched project.
    OrganizerProject fixture;
    auto form = fixture.Open();
    form->TagList()->setCurrentRow(c.tagRow);
    Select(*form, c.photos);
    OrganizerModals modals;
    switch (c.cmd) {
      case Apply: form->ApplyTagClick(); break;
      case Remove: form->RemoveTagClick(); break;
      // Score1..Score3 map to 1..3, e.g. int(Score2) - int(Score1) + 1 = 2.
      default: form->ApplyScoreToSelection(int(c.cmd) - int(Score1) + 1); break;
    }
    EXPECT_EQ(fixture.Tags(), c.after) << c.what;
    EXPECT_EQ(form->Changed(), c.changed) << c.what;
    EXPECT_EQ(modals.Unexpected(), 0) << c.what;
    // The grid follows at once: each photo sits in the group of its tag.
    QString group;
    // Each photo item must follow the header of its own tag, with Sem Tag standing for "-".
    for (const TOrgVisualItem& it : form->Visual()) {
      if (it.Kind == ovkHeader) group = it.TagName;
      else EXPECT_EQ(fixture.TagOf(it.RealIndex).section(':', 0, 0), group == "Sem Tag" ? "-" : group) << c.what;
    }
  }
}

TEST_F(OrganizerTest, ApplyTagWarnsWhenTagOrPhotosAreMissing) {
  auto form = Open();
  OrganizerModals modals;
  // With no current row the warning asks for a tag, and with a row but no selection it asks for a
  // photo. Both boxes get OK and nothing is tagged.
  form->TagList()->setCurrentRow(-1);
  form->SetSelected(3, true);
  modals.Press(vyxrOK);
  form->ApplyTagClick();
  form->TagList()->setCurrentRow(0);
  form->ClearSelClick();
  modals.Press(vyxrOK);
  form->ApplyTagClick();
  EXPECT_EQ(modals.Seen(),
            (QStringList{"Aviso: Selecione uma Tag na lista.", "Aviso: Selecione ao menos uma foto."}));
  EXPECT_FALSE(form->Changed());
  EXPECT_EQ(TagOf(3), "-");
}

TEST_F(OrganizerTest, DeletingATagUntagsItsPhotosAndShiftsColours) {
  auto form = Open();
  // The display colour is the Pal entry for the tag's position, and Viagem is third.
  EXPECT_EQ(form->TagDisplayColor(viagem), Pal[2]);
  OrganizerModals modals;
  form->TagList()->setCurrentRow(0);
  // Answering No to the confirmation leaves all three tags in place.
  modals.Press(vyxrNo);  // declined: nothing happens
  form->DeleteTagClick();
  EXPECT_EQ(project.PhotoTags().size(), 3u);
  EXPECT_FALSE(form->Changed());

  modals.Press(vyxrYes);
  form->DeleteTagClick();
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_EQ(modals.Seen()[1], QStringLiteral("Confirmação: Excluir a Tag \"Casamento\"?\r\nAs fotos associadas "
                                             "ficarão sem Tag (nenhuma foto é excluída)."));
  // Casamento's two photos become untagged, and Festa and Viagem renumber to 0 and 1, moving
  // Viagem's colour to Pal[1].
  EXPECT_EQ(Tags(), (QStringList{"-", "-", "Festa:1", "-", "-", "-"}));
  EXPECT_EQ(TagNames(), (QStringList{"Festa@0", "Viagem@1"}));
  EXPECT_EQ(form->TagDisplayColor(project.PhotoTags()[1].get()), Pal[1]);
  EXPECT_EQ(form->TagList()->item(0)->text(), QStringLiteral("Festa   (1)"));
  EXPECT_EQ(form->Status()->text(), QStringLiteral("6 fotos   •   0 selecionadas   •   2 Tags"));
  EXPECT_TRUE(form->Changed());
}

TEST_F(OrganizerTest, TagListEditing) {
  auto form = Open();
  OrganizerModals modals;
  EXPECT_EQ(form->TagList()->item(0)->text(), QStringLiteral("Casamento   (2)"));

  // The name is trimmed but not checked against existing tags. The new tag goes last and becomes
  // the current row.
  modals.Type("  Festa ");  // the same name again is a second tag
  form->NewTagClick();
  EXPECT_EQ(TagNames(), (QStringList{"Casamento@0", "Festa@1", "Viagem@2", "Festa@3"}));
  EXPECT_EQ(form->TagList()->currentRow(), 3);
  modals.CancelPrompt();
  form->NewTagClick();
  modals.Type("   ");
  form->NewTagClick();
  // A cancelled prompt and a blank one both add nothing, so four tags remain.
  EXPECT_EQ(project.PhotoTags().size(), 4u);

  // Each part uses a new form so that Changed starts false.
  auto fresh = [&] { return std::make_unique<TPhotoOrganizerForm>(nullptr, &project, nullptr, nullptr, 0); };
  form = fresh();
  form->TagList()->setCurrentRow(1);
  modals.Type("Festa");  // same text: nothing changes
  form->RenameTagClick();
  EXPECT_FALSE(form->Changed());
  // Names are trimmed and compared case-sensitively, so " festa " renames the tag to festa.
  modals.Type(" festa ");  // another case is another name
  form->RenameTagClick();
  EXPECT_EQ(festa->Name, "festa");
  EXPECT_TRUE(form->Changed());

  form = fresh();
  form->TagList()->setCurrentRow(0);
  form->MoveTagUpClick();  // already first
  EXPECT_FALSE(form->Changed());
  // Moving down swaps with the next tag, renumbers EditorialOrder and keeps the moved tag
  // selected.
  form->MoveTagDownClick();
  EXPECT_EQ(TagNames(), (QStringList{"festa@0", "Casamento@1", "Viagem@2", "Festa@3"}));
  EXPECT_EQ(form->TagList()->currentRow(), 1);
  form->TagList()->setCurrentRow(3);
  form->MoveTagDownClick();  // already last
  form->MoveTagUpClick();
  EXPECT_EQ(TagNames(), (QStringList{"festa@0", "Casamento@1", "Festa@2", "Viagem@3"}));
  EXPECT_EQ(form->TagList()->currentRow(), 2);
  // The grid's groups follow the new order.
  QStringList headers;
  for (const TOrgVisualItem& it : form->Visual())
    if (it.Kind == ovkHeader) headers << it.TagName;
  // Only tags holding photos get headers, so the second Festa and Viagem have none.
  EXPECT_EQ(headers, (QStringList{"festa", "Casamento", "Sem Tag"}));
  EXPECT_EQ(modals.Unexpected(), 0);
  // Every queued answer was used.
  EXPECT_TRUE(modals.Done());
}

TEST_F(OrganizerTest, CopyingLibraryTagsFoldsOnlyAToZ) {
  // A name with non-ASCII letters, to test case folding against.
  project.AddTag("Ação");
  auto form = Open();
  struct Case {
    const char* name;
    bool added;
  } cases[] = {
      {"  CASAMENTO ", false}, {"festa", false}, {"AÇÃO", true}, {"aÇão", true},
      {"ação", false},         {"   ", false},   {"Noivado", true},
  };
  // Matching trims and folds case for A-Z only. CASAMENTO and festa hit existing tags. AÇÃO and
  // aÇão differ from Ação in Ç and Ã, so both are added. ação then matches Ação once the A is
  // folded, and a blank name adds nothing.
  for (const Case& c : cases) {
    const std::size_t before = project.PhotoTags().size();
    EXPECT_EQ(form->CopyGlobalTagToProject(c.name, "lib-7", dmCustom, 3, 8), c.added) << c.name;
    EXPECT_EQ(project.PhotoTags().size(), before + (c.added ? 1 : 0)) << c.name;
  }
  // The last tag added keeps the library id, density mode and minimum and maximum it was given.
  const TPhotoTag* last = project.PhotoTags().back().get();
  EXPECT_EQ(last->Name, "Noivado");
  EXPECT_EQ(last->SourceTagId, "lib-7");
  EXPECT_EQ(last->DensityMode, dmCustom);
  EXPECT_EQ(std::make_pair(last->MinPhotos, last->MaxPhotos), std::make_pair(3, 8));
}

TEST_F(OrganizerTest, OkChecksTheSpreadsTheLayoutNeeds) {
  struct Case {
    int spreads;
    bool anyTagged;
    QStringList seen;
  } cases[] = {
      {2, true,
       {"Aviso: Com estas configurações, a montagem automática editorial precisa de PELO MENOS 3 lâmina(s) para "
        "caber todas as fotos respeitando a capacidade física dos layouts, as Tags e o limite por lâmina, mas o "
        "projeto tem 2.\r\n\r\nAumente o número de lâminas em \"Projeto → Propriedades do Projeto\" ou revise as "
        "Tags / o máximo de fotos por lâmina."}},
      {3, true, {}},
      {1, false, {}},  // no photo has a tag: no check
  };
  // Six photos at two a spread need three spreads. With two the warning shows, yet OK still
  // confirms; with three it stays silent. With no classified photo no check runs, even at one
  // spread.
  for (const Case& c : cases) {
    OrganizerProject fixture;
    fixture.project.SetSpreadCount(c.spreads);
    // Clearing the classifications leaves every photo untagged.
    if (!c.anyTagged) fixture.project.PhotoClassifications().clear();
    auto form = fixture.Open(4);
    form->MaxPerSpread()->SetValue(2);  // six photos, two a spread: three spreads
    OrganizerModals modals;
    // This step presses OK inside RunEx, and the warning that OK opens takes the Press queued
    // after it.
    modals.Then([&](QDialog&) { form->OkClick(); });
    if (!c.seen.isEmpty()) modals.Press(vyxrOK);
    const TOrgRunResult r = form->RunEx();
    EXPECT_TRUE(r.Confirmed) << c.spreads;
    EXPECT_EQ(modals.Seen(), c.seen) << c.spreads;
    EXPECT_EQ(modals.Unexpected(), 0) << c.spreads;
    // The spread limit is applied whether or not the warning showed.
    EXPECT_EQ(fixture.project.EditorialMaxPerSpread(), 2);
  }
}
