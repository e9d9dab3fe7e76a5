/*
 * Tests of the global tag library dialog against a fixture library of two groups and a project
 * with two photos. Every prompt, chooser and message box the dialog raises is answered by
 * OrganizerModals from answers queued beforehand with Choose, Type, Press or CancelPrompt; each
 * test reads what was shown through Seen and ends by checking that every answer was used and no
 * modal came unasked. The tests call the form's click handlers directly, then read the result back
 * through the tree text, the library's links in Order, and the project's tag list. The last tests
 * reach the dialog through the photo organizer, which loads and saves the per-user library file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "OrganizerFixture.h"
#include "OrganizerModals.h"
#include "model/UGlobalTags.h"
#include "photos/UGlobalTagsDialog.h"
#include "photos/UPhotoOrganizer.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsTreeView.h"

namespace {

// Answers the group chooser: picks the entry at AIndex (-1 leaves the first)
// and presses "OK", or "Cancelar" when AOk is false.
void Choose(OrganizerModals& AModals, int AIndex, bool AOk = true) {
  // The handler runs on the next modal. It checks that the modal is the group chooser, picks the
  // entry and presses the button matched by caption. A failed ASSERT inside the lambda only leaves
  // the lambda.
  AModals.Then([AIndex, AOk](QDialog& d) {
    auto* combo = d.findChild<TVYXComboBox*>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(d.windowTitle(), QStringLiteral("Grupo de destino"));
    if (AIndex >= 0) combo->SetItemIndex(AIndex);
    for (TVYXButton* b : d.findChildren<TVYXButton*>())
      if (b->Caption() == (AOk ? QStringLiteral("OK") : QStringLiteral("Cancelar"))) b->PerformClick();
  });
}

// A library of two groups:
//   "Casamento": Noiva (Order 0, custom 2..5), Festa (Order 1, custom 1..3)
//   "Aniversário": Bolo, Festa (automatic)
// The links of "Casamento" are added in reverse so that Order, not the order
// of addition, must place them.
struct LibraryFixture : ::testing::Test {
  // Declared first, so it is built before every other member and destroyed after all of them.
  TestEnv env;
  TGlobalTagLibrary lib;
  TAlbumProject project;
  TTagGroup *casamento = nullptr, *aniversario = nullptr;
  TGlobalTag *noiva = nullptr, *festa = nullptr, *bolo = nullptr;
  // Declared before form, so the form, whose copy callback reaches the organizer through this, is
  // destroyed first.
  std::unique_ptr<TPhotoOrganizerForm> organizer;
  std::unique_ptr<TGlobalTagsForm> form;
  OrganizerModals modals;

  LibraryFixture() {
    casamento = lib.AddGroup("Casamento");
    aniversario = lib.AddGroup("Aniversário");
    noiva = lib.Add("Noiva");
    festa = lib.Add("Festa");
    bolo = lib.Add("Bolo");
    // The links are added Festa first with Order 1, then Noiva with Order 0. The tree must
    // therefore list Noiva before Festa by Order alone.
    SetLink(lib.AddTagToGroup(casamento->Id, festa->Id), 1, dmCustom, 1, 3);
    SetLink(lib.AddTagToGroup(casamento->Id, noiva->Id), 0, dmCustom, 2, 5);
    lib.AddTagToGroup(aniversario->Id, bolo->Id);
    lib.AddTagToGroup(aniversario->Id, festa->Id);
    AddPhotos(project, env, 2);
  }

  static void SetLink(TGroupTagLink* l, int order, TTagDensityMode mode, int min, int max) {
    l->Order = order;
    l->DensityMode = mode;
    l->MinPhotos = min;
    l->MaxPhotos = max;
  }

  TGlobalTagsForm& Open() {
    // A fresh organizer for the project and a fresh form. The form's copy callback passes each
    // tag's name, id, density mode and bounds to the organizer, which puts the copy into the
    // project.
    organizer = std::make_unique<TPhotoOrganizerForm>(nullptr, &project, TOrgThumbEvent(), TOrgThumbRequest(), 4);
    form = std::make_unique<TGlobalTagsForm>(
        nullptr, &lib, &project, [this](const QString& n, const QString& id, TTagDensityMode m, int mn, int mx) {
          return organizer->CopyGlobalTagToProject(n, id, m, mn, mx);
        });
    return *form;
  }

  // The tree as "Group[state]: tag, tag*" lines (* = ticked).
  QStringList TreeText() const {
    QStringList out;
    TVYXTreeNodes& items = form->Tree()->Items();
    for (int g = 0; g < items.Count(); ++g) {
      const TVYXTreeNode* group = items.Items(g);
      QStringList tags;
      for (int i = 0; i < group->Count(); ++i)
        tags << group->Items(i)->Text() + (group->Items(i)->Checked() == mcsChecked ? "*" : "");
      out << QStringLiteral("%1[%2]: %3").arg(group->Text()).arg(int(group->Checked())).arg(tags.join(", "));
    }
    return out;
  }
  // Returns the first group with that text, or the tag row of that name within it when tag is
  // given. Returns null when either is not found.
  TVYXTreeNode* Row(const QString& group, const QString& tag = QString()) const {
    TVYXTreeNodes& items = form->Tree()->Items();
    for (int g = 0; g < items.Count(); ++g) {
      TVYXTreeNode* node = items.Items(g);
      if (node->Text() != group) continue;
      if (tag.isEmpty()) return node;
      for (int i = 0; i < node->Count(); ++i)
        if (node->Items(i)->Text() == tag) return node->Items(i);
    }
    return nullptr;
  }
  void Select(const QString& group, const QString& tag = QString()) {
    TVYXTreeNode* node = Row(group, tag);
    ASSERT_NE(node, nullptr) << group.toStdString() << "/" << tag.toStdString();
    // Selects the row as a user click would, so the dialog's selection handling runs.
    form->Tree()->SelectInteractive(node);
  }
  void Tick(const QString& group, const QString& tag = QString()) {
    // On a group row the cascade ticks every tag row of that group.
    form->Tree()->CascadeSetChecked(Row(group, tag), mcsChecked);
  }
  // "name:mode:min:max" of every link of a group, by Order.
  QStringList Links(const TTagGroup* group) const {
    QStringList out;
    // Each link is shown by its tag's name, or "?" when the tag is gone, with the density mode as
    // a number, then min and max.
    for (const TGroupTagLink* l : lib.TagsInGroup(group->Id)) {
      const TGlobalTag* t = lib.FindById(l->TagId);
      out << QStringLiteral("%1:%2:%3:%4")
                 .arg(t ? t->Name : "?")
                 .arg(int(l->DensityMode))
                 .arg(l->MinPhotos)
                 .arg(l->MaxPhotos);
    }
    return out;
  }
  QStringList ProjectTags() const {
    // Each project tag as name, source library id, mode, min and max, in project order.
    QStringList out;
    for (const auto& t : project.PhotoTags())
      out << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(t->Name, t->SourceTagId)
                 .arg(int(t->DensityMode))
                 .arg(t->MinPhotos)
                 .arg(t->MaxPhotos);
    return out;
  }
  void ExpectAllAnswered() {
    // Every queued answer was used and no modal appeared without one.
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.Unexpected(), 0);
  }
};

using GlobalTagsTest = LibraryFixture;

}  // namespace

TEST_F(GlobalTagsTest, TreeFollowsLibraryOrderAndKeepsMarksAcrossRebuilds) {
  // A link to a tag that no longer exists is left out.
  lib.AddTagToGroup(aniversario->Id, "no-such-tag");
  Open();
  // Noiva comes before Festa by Order, and the link to the missing tag adds no row.
  EXPECT_EQ(TreeText(), QStringList({"Casamento[0]: Noiva, Festa", "Aniversário[0]: Bolo, Festa"}));
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Biblioteca de Tags"));
  EXPECT_EQ(form->size(), QSize(860, 560));

  Tick("Casamento", "Festa");
  Select("Casamento", "Festa");
  // Moving Festa up rebuilds the tree. The selection still points at Festa under Casamento, and
  // the tick is kept.
  form->SubirClick();  // rebuilds keeping the selection and the mark
  EXPECT_EQ(TreeText(), QStringList({"Casamento[2]: Festa*, Noiva", "Aniversário[0]: Bolo, Festa"}));
  ASSERT_NE(form->Tree()->Selected(), nullptr);
  EXPECT_EQ(form->Tree()->Selected()->Text(), QStringLiteral("Festa"));
  EXPECT_EQ(form->Tree()->Selected()->Parent()->Text(), QStringLiteral("Casamento"));
  form->SubirClick();  // already first: nothing moves
  // The first move down puts Festa last again; the second finds it already last and changes
  // nothing.
  form->DescerClick();
  form->DescerClick();
  EXPECT_EQ(TreeText(), QStringList({"Casamento[2]: Noiva, Festa*", "Aniversário[0]: Bolo, Festa"}));

  // A group's box ticks all its rows.
  Tick("Aniversário");
  EXPECT_EQ(TreeText(), QStringList({"Casamento[2]: Noiva, Festa*", "Aniversário[1]: Bolo*, Festa*"}));
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, RenamedGroupStaysTheTargetOfGroupCommands) {
  Open();
  Select("Aniversário");
  modals.Type("Festas");
  // After the rename the tree row selection is cleared, but the selected group id is kept. The
  // next group command still targets the renamed group.
  form->RenomearGrupoClick();
  EXPECT_EQ(aniversario->Name, QStringLiteral("Festas"));
  EXPECT_EQ(form->Tree()->Selected(), nullptr);
  EXPECT_EQ(form->SelGroupId(), aniversario->Id);

  modals.Type("Convite");
  form->NovaTagClick();
  // A new tag is appended to that group with an automatic density of 0 to 0.
  EXPECT_EQ(Links(aniversario), QStringList({"Bolo:0:0:0", "Festa:0:0:0", "Convite:0:0:0"}));

  // Cancelled or blank prompts change nothing.
  modals.CancelPrompt();
  // The three prompts are cancelled, blank after trimming, and empty. None of them renames a group
  // or adds one.
  form->RenomearGrupoClick();
  modals.Type("   ");
  form->RenomearGrupoClick();
  modals.Type("");
  form->NovoGrupoClick();
  EXPECT_EQ(aniversario->Name, QStringLiteral("Festas"));
  EXPECT_EQ(lib.Groups.size(), 2u);

  modals.Press(vyxrYes);
  // Deleting the group removes only the group and its links. The tags stay in the library,
  // Casamento's links are untouched, and the selected group id is cleared.
  form->ExcluirGrupoClick();
  EXPECT_EQ(lib.Groups.size(), 1u);
  EXPECT_NE(lib.FindByName("Bolo"), nullptr);  // tags stay in the library
  EXPECT_EQ(Links(casamento), QStringList({"Noiva:1:2:5", "Festa:1:1:3"}));
  EXPECT_TRUE(form->SelGroupId().isEmpty());
  ASSERT_EQ(modals.Seen().size(), 5);
  EXPECT_TRUE(modals.Seen()[4].startsWith(QStringLiteral("Confirmação: Excluir o Grupo \"Festas\"?\r\n")));
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, MovingATickedGroupCarriesEachTagsDensity) {
  Open();
  Tick("Casamento");
  Choose(modals, 1);  // "Aniversário"
  modals.Press(vyxrOK);
  // Both tags of the ticked group leave Casamento. Noiva arrives in Aniversário with its custom
  // 2..5 density, and the count of 2 includes Festa, whose existing link there is kept.
  form->MoverParaGrupoClick();
  EXPECT_EQ(Links(casamento), QStringList());
  // Festa was already in the destination: its link there stays as it was.
  EXPECT_EQ(Links(aniversario), QStringList({"Bolo:0:0:0", "Festa:0:0:0", "Noiva:1:2:5"}));
  EXPECT_EQ(modals.Seen().last(), QStringLiteral("Informação: 2 Tag(s) movida(s)."));
  // The marks went with the command.
  EXPECT_EQ(TreeText(), QStringList({"Casamento[0]: ", "Aniversário[0]: Bolo, Festa, Noiva"}));
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, AddAndMoveTargetsWithoutMarks) {
  Open();
  // Nothing ticked, nothing selected.
  modals.Press(vyxrOK);
  // With no tick and no selected tag, the command only warns.
  form->AdicionarAoGrupoClick();
  EXPECT_EQ(modals.Seen().last(),
            QStringLiteral("Aviso: Marque uma ou mais Tags na árvore (ou selecione uma clicando na linha)."));

  // The selected tag alone; its own group as destination moves nothing.
  Select("Casamento", "Noiva");
  Choose(modals, 0);
  modals.Press(vyxrOK);
  // Moving a tag into the group it already sits in counts 0 and leaves the links as they were.
  form->MoverParaGrupoClick();
  EXPECT_EQ(modals.Seen().last(), QStringLiteral("Informação: 0 Tag(s) movida(s)."));
  EXPECT_EQ(Links(casamento), QStringList({"Noiva:1:2:5", "Festa:1:1:3"}));

  // The selection was cleared by the move: select again and add elsewhere.
  Select("Casamento", "Noiva");
  Choose(modals, 1);
  modals.Press(vyxrOK);
  // Adding copies the link with its density and keeps the tag in its source group too.
  form->AdicionarAoGrupoClick();
  EXPECT_EQ(modals.Seen().last(),
            QStringLiteral("Informação: 1 Tag(s) adicionada(s) ao Grupo (também continuam onde já estavam)."));
  EXPECT_EQ(Links(casamento), QStringList({"Noiva:1:2:5", "Festa:1:1:3"}));
  EXPECT_EQ(Links(aniversario), QStringList({"Bolo:0:0:0", "Festa:0:0:0", "Noiva:1:2:5"}));

  // A cancelled chooser changes nothing and keeps the marks.
  Tick("Casamento", "Festa");
  Choose(modals, 1, false);
  // Cancelling the chooser leaves the links and keeps the Festa tick.
  form->MoverParaGrupoClick();
  EXPECT_EQ(Links(casamento), QStringList({"Noiva:1:2:5", "Festa:1:1:3"}));
  EXPECT_EQ(TreeText().first(), QStringLiteral("Casamento[2]: Noiva, Festa*"));
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, GroupChooserDecidesByPositionAndCanMakeAGroup) {
  // A user group whose name matches a chooser entry's wording. It sits at position 2, before the
  // chooser's own new-group entry at position 3.
  TTagGroup* odd = lib.AddGroup("<Novo Grupo...>");
  Open();
  Select("Casamento", "Noiva");
  Choose(modals, 2);  // the user's group of that name, not the new-group entry
  modals.Press(vyxrOK);
  form->AdicionarAoGrupoClick();
  EXPECT_EQ(Links(odd), QStringList({"Noiva:1:2:5"}));
  EXPECT_EQ(lib.Groups.size(), 3u);

  // The last entry asks for a name: empty cancels the whole command.
  Select("Casamento", "Festa");
  // The last entry asks for a group name. An empty name cancels the whole command, so no group is
  // created.
  Choose(modals, 3);
  modals.Type("");
  form->AdicionarAoGrupoClick();
  EXPECT_EQ(lib.Groups.size(), 3u);

  Choose(modals, 3);
  modals.Type("Viagem");
  modals.Press(vyxrOK);
  // With a name, the group is appended as the fourth and the selected tag is linked with its
  // density 1..3.
  form->AdicionarAoGrupoClick();
  ASSERT_EQ(lib.Groups.size(), 4u);
  EXPECT_EQ(lib.Groups[3]->Name, QStringLiteral("Viagem"));
  EXPECT_EQ(Links(lib.Groups[3].get()), QStringList({"Festa:1:1:3"}));
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, AddToProjectCopiesTickedTagsOnceAndCloses) {
  Open();
  // A selected row alone is not copied.
  Select("Casamento", "Noiva");
  modals.Press(vyxrOK);
  // A selected but unticked row is not copied. The dialog warns and stays open, with a result
  // other than Accepted.
  form->AddToProjectClick();
  EXPECT_EQ(modals.Seen().last(), QStringLiteral("Aviso: Marque ao menos uma Tag (clique na caixinha ao lado dela)."));
  EXPECT_TRUE(project.PhotoTags().empty());
  EXPECT_NE(form->result(), QDialog::Accepted);

  Tick("Casamento");
  Tick("Aniversário", "Festa");  // the same tag from a second group
  // Festa is ticked through both groups but copied once, with Casamento's custom 1..3 and not
  // Aniversário's automatic density. The copies keep the library ids, and the dialog closes as
  // Accepted.
  form->AddToProjectClick();
  EXPECT_EQ(ProjectTags(), QStringList({"Noiva|" + noiva->Id + "|1|2|5", "Festa|" + festa->Id + "|1|1|3"}));
  EXPECT_TRUE(form->ProjectChanged());
  EXPECT_EQ(form->result(), QDialog::Accepted);

  // Everything already there: the dialog closes without a project change.
  Open();
  Tick("Casamento", "Noiva");
  // Noiva is already in the project, so nothing is added. ProjectChanged stays false, but the
  // dialog still closes as Accepted.
  form->AddToProjectClick();
  EXPECT_FALSE(form->ProjectChanged());
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(project.PhotoTags().size(), 2u);
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, MarksOfRemovedRowsAreIgnored) {
  Open();
  Tick("Casamento", "Noiva");
  Select("Casamento", "Noiva");
  // Removing the selected row unlinks Noiva from Casamento only. Its tick no longer counts, so the
  // later copy finds nothing ticked.
  form->RemoverDoGrupoClick();
  EXPECT_EQ(Links(casamento), QStringList({"Festa:1:1:3"}));
  EXPECT_NE(lib.FindById(noiva->Id), nullptr);
  modals.Press(vyxrOK);
  form->AddToProjectClick();
  EXPECT_TRUE(modals.Seen().last().startsWith(QStringLiteral("Aviso: Marque ao menos uma Tag")));
  EXPECT_TRUE(project.PhotoTags().empty());
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, DeletingATagRemovesEveryLink) {
  Open();
  Select("Aniversário", "Festa");
  modals.Press(vyxrNo);
  // Answering No keeps the tag. Yes deletes it from the library and from every group linking it,
  // and clears the selected tag id.
  form->ExcluirTagClick();
  EXPECT_NE(lib.FindById(festa->Id), nullptr);
  modals.Press(vyxrYes);
  form->ExcluirTagClick();
  EXPECT_EQ(lib.FindByName("Festa"), nullptr);
  EXPECT_EQ(TreeText(), QStringList({"Casamento[0]: Noiva", "Aniversário[0]: Bolo"}));
  EXPECT_TRUE(form->SelTagId().isEmpty());
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_EQ(modals.Seen()[1], QStringLiteral("Confirmação: Excluir definitivamente a Tag \"Festa\" da biblioteca?\r\n"
                                             "Ela some de TODOS os Grupos que a usam. Projetos que já usam essa Tag "
                                             "não são afetados."));
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, NewTagWithAnExistingName) {
  Open();
  modals.Press(vyxrOK);
  form->NovaTagClick();
  EXPECT_EQ(modals.Seen().last(), QStringLiteral("Aviso: Selecione um Grupo primeiro."));

  Select("Aniversário");
  // The name is compared after trimming and without regard to case. Answering Yes reuses the
  // existing Noiva, so the library keeps three tags and Aniversário gains an automatic link.
  modals.Type("  noiva ");
  modals.Press(vyxrYes);
  form->NovaTagClick();
  EXPECT_EQ(lib.Items.size(), 3u);
  EXPECT_EQ(Links(aniversario), QStringList({"Bolo:0:0:0", "Festa:0:0:0", "Noiva:0:0:0"}));
  EXPECT_EQ(
      modals.Seen().last(),
      QStringLiteral("Confirmação: Já existe uma Tag chamada \"noiva\" na biblioteca.\r\n\r\nUsar essa Tag existente "
                     "(reutilizar a mesma identidade)?\r\n(Escolher \"Não\" cria uma NOVA identidade de Tag com "
                     "esse mesmo nome.)"));

  modals.Type("BOLO");
  modals.Press(vyxrNo);
  // Answering No creates a second tag with a new id under the exact typed name. It takes
  // EditorialOrder 3 as the fourth tag in the library.
  form->NovaTagClick();
  ASSERT_EQ(lib.Items.size(), 4u);
  const TGlobalTag* second = lib.Items[3].get();
  EXPECT_EQ(second->Name, QStringLiteral("BOLO"));
  EXPECT_NE(second->Id.compare(bolo->Id, Qt::CaseInsensitive), 0);
  EXPECT_EQ(second->EditorialOrder, 3);
  EXPECT_EQ(Links(aniversario), QStringList({"Bolo:0:0:0", "Festa:0:0:0", "Noiva:0:0:0", "BOLO:0:0:0"}));
  ExpectAllAnswered();
}

TEST(GlobalTagsForce, ForceNewGlobalTagKeepsTheExactNameBesideAnExistingOne) {
  TestEnv env;
  TGlobalTagLibrary lib;
  const TGlobalTag* first = lib.Add("Festa");
  // The forced tag keeps the exact name and takes EditorialOrder 1 after the first tag. It gets a
  // new 36-character id, while FindByName still returns the first tag.
  const TGlobalTag* forced = ForceNewGlobalTag(lib, "Festa");
  ASSERT_NE(forced, first);
  EXPECT_EQ(forced->Name, QStringLiteral("Festa"));
  EXPECT_EQ(forced->EditorialOrder, 1);
  EXPECT_EQ(forced->Id.size(), 36);
  EXPECT_NE(forced->Id, first->Id);
  EXPECT_EQ(lib.FindByName("Festa"), first);
}

TEST_F(GlobalTagsTest, SaveProjectTagsIntoAGroup) {
  // From the library (renamed there since); same name as a library tag; new.
  project.AddTag("Noiva antiga", noiva->Id, dmAutomatic, 0, 0);
  project.AddTag("Bolo");
  project.AddTag("Viagem");
  const QStringList before = ProjectTags();
  Open();
  Choose(modals, 0);  // "Casamento"
  modals.Press(vyxrYes);
  modals.Press(vyxrOK);
  // Only Bolo, matched by name, raises a question, answered Yes to reuse it. Viagem is created, so
  // the library grows to four tags. Noiva is already in Casamento, which leaves two tags saved.
  // The project's own tags are not changed.
  form->PushFromProjectClick();
  EXPECT_EQ(lib.Items.size(), 4u);
  EXPECT_EQ(Links(casamento), QStringList({"Noiva:1:2:5", "Festa:1:1:3", "Bolo:0:0:0", "Viagem:0:0:0"}));
  ASSERT_EQ(modals.Seen().size(), 2);
  EXPECT_EQ(modals.Seen()[0], QStringLiteral("Confirmação: Já existe uma Tag \"Bolo\" na biblioteca. Usar essa "
                                             "(reutilizar) em vez de criar uma nova identidade?"));
  EXPECT_EQ(modals.Seen()[1], QStringLiteral("Informação: 2 Tag(s) do projeto salva(s) no Grupo \"Casamento\"."));
  EXPECT_EQ(ProjectTags(), before);

  // Answering No makes a second "Bolo"; the source link is never asked about;
  // "Viagem" is now in the library and is reused on Yes.
  Choose(modals, 1);  // "Aniversário"
  modals.Press(vyxrNo);
  modals.Press(vyxrYes);
  modals.Press(vyxrOK);
  // Answering No creates a second Bolo. Noiva is linked by its source id with the project tag's
  // automatic density, and Viagem, now in the library, is reused on Yes. Three tags are appended
  // in project order.
  form->PushFromProjectClick();
  EXPECT_EQ(Links(aniversario),
            QStringList({"Bolo:0:0:0", "Festa:0:0:0", "Noiva:0:0:0", "Bolo:0:0:0", "Viagem:0:0:0"}));
  EXPECT_EQ(modals.Seen().last(), QStringLiteral("Informação: 3 Tag(s) do projeto salva(s) no Grupo \"Aniversário\"."));
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, SaveProjectTagsWithoutTagsWarns) {
  Open();
  modals.Press(vyxrOK);
  form->PushFromProjectClick();
  EXPECT_EQ(modals.Seen(), QStringList({"Aviso: Este projeto não tem Tags."}));
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, DensityPanelFollowsTheSelectedLink) {
  Open();
  // With no link selected, the density controls are disabled.
  EXPECT_FALSE(form->RadioAuto()->isEnabled());
  EXPECT_FALSE(form->MinEdit()->isEnabled());

  Select("Aniversário", "Festa");
  EXPECT_EQ(form->PropCaption()->text(), QStringLiteral("Festa"));
  EXPECT_EQ(form->PropUsedIn()->text(), QStringLiteral("Usada no Grupo: Aniversário"));
  EXPECT_TRUE(form->RadioAuto()->isEnabled());
  EXPECT_TRUE(form->RadioAuto()->Checked());
  EXPECT_FALSE(form->MinEdit()->isEnabled());

  // Choosing custom stores the mode on the selected link at once and enables both spin edits.
  form->RadioCustom()->SetChecked(true);
  EXPECT_EQ(lib.FindLink(aniversario->Id, festa->Id)->DensityMode, dmCustom);
  EXPECT_TRUE(form->MinEdit()->isEnabled());
  EXPECT_TRUE(form->MaxEdit()->isEnabled());
  form->MinEdit()->SetValue(9);
  // Values are stored without checking min against max. Festa's link in Casamento keeps its own
  // 1..3.
  form->MaxEdit()->SetValue(3);  // a minimum above the maximum is kept
  // The other group's link of the same tag is its own.
  EXPECT_EQ(Links(casamento), QStringList({"Noiva:1:2:5", "Festa:1:1:3"}));
  EXPECT_EQ(Links(aniversario), QStringList({"Bolo:0:0:0", "Festa:1:9:3"}));

  Select("Casamento", "Noiva");
  EXPECT_TRUE(form->RadioCustom()->Checked());
  EXPECT_EQ(form->MinEdit()->Value(), 2);
  EXPECT_EQ(form->MaxEdit()->Value(), 5);
  // Typed but not confirmed: stored when the dialog closes.
  form->MaxEdit()->InnerEdit()->setText(" 12 ");
  EXPECT_EQ(lib.FindLink(casamento->Id, noiva->Id)->MaxPhotos, 5);
  form->ButtonByCaption(QStringLiteral("Fechar"))->PerformClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(Links(casamento), QStringList({"Noiva:1:2:12", "Festa:1:1:3"}));

  // Back to automatic: the spin edits are disabled, the numbers stay.
  Select("Casamento", "Noiva");
  // Choosing automatic disables the edits but keeps the stored 2 and 12 on the link.
  form->RadioAuto()->SetChecked(true);
  EXPECT_FALSE(form->MinEdit()->isEnabled());
  EXPECT_EQ(Links(casamento).first(), QStringLiteral("Noiva:0:2:12"));
  ExpectAllAnswered();
}

// The organizer opens the library from the per-user file, copies the ticked
// tags and saves what was changed in the dialog.
TEST_F(GlobalTagsTest, OrganizerOpensAndSavesTheLibrary) {
  // Saved first, so the organizer's dialog loads this library from the per-user file.
  ASSERT_TRUE(lib.Save());
  organizer = std::make_unique<TPhotoOrganizerForm>(nullptr, &project, TOrgThumbEvent(), TOrgThumbRequest(), 4);
  modals.Then([&](QDialog& d) {
    auto* dialog = qobject_cast<TGlobalTagsForm*>(&d);
    ASSERT_NE(dialog, nullptr);
    modals.Type("Ensaio");
    dialog->NovoGrupoClick();
    // Row 0 is Casamento, ticked whole, so both of its tags are copied into the project.
    TVYXTreeNode* casamentoRow = dialog->Tree()->Items().Items(0);
    dialog->Tree()->CascadeSetChecked(casamentoRow, mcsChecked);
    dialog->AddToProjectClick();
  });
  organizer->ButtonByCaption(QStringLiteral("Biblioteca de Tags..."))->PerformClick();
  ExpectAllAnswered();
  EXPECT_TRUE(organizer->Changed());
  EXPECT_EQ(ProjectTags(), QStringList({"Noiva|" + noiva->Id + "|1|2|5", "Festa|" + festa->Id + "|1|1|3"}));
  // Festa is the second project tag and gets EditorialOrder 1.
  EXPECT_EQ(project.PhotoTags()[1]->EditorialOrder, 1);

  TGlobalTagLibrary saved;
  // A fresh library read from the file holds the group created in the dialog as the third group.
  ASSERT_TRUE(saved.Load());
  ASSERT_EQ(saved.Groups.size(), 3u);
  EXPECT_EQ(saved.Groups[2]->Name, QStringLiteral("Ensaio"));

  // Closing without copying leaves the project as it was.
  modals.Then([](QDialog& d) { qobject_cast<TGlobalTagsForm*>(&d)->FecharClick(); });
  // Closing without copying adds nothing, and the project keeps its two tags.
  organizer->GlobalTagsClick();
  EXPECT_EQ(project.PhotoTags().size(), 2u);
  ExpectAllAnswered();
}

TEST_F(GlobalTagsTest, UnreadableLibraryIsReportedAndNotOverwritten) {
  // A folder where the file should be cannot be read as a library.
  ASSERT_TRUE(QDir().mkpath(TGlobalTagLibrary::FilePath()));
  organizer = std::make_unique<TPhotoOrganizerForm>(nullptr, &project, TOrgThumbEvent(), TOrgThumbRequest(), 4);
  modals.Press(vyxrOK);
  // The organizer shows one error message and opens no tag dialog. The folder is still there
  // afterwards, so nothing was written over it.
  organizer->GlobalTagsClick();
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Erro: ")));
  EXPECT_TRUE(QFileInfo(TGlobalTagLibrary::FilePath()).isDir());
  ExpectAllAnswered();
}
