/*
 * Manages the global tag library in a modal form. It shows a tree of groups with their tags, where
 * a tag row's data is the tag id and its parent row's data is the group id. It keeps per-row check
 * marks keyed by tag and group, and keeps a property panel for the density settings of the
 * selected tag's link in its group. Group, tag, bulk move/add and project commands edit the
 * library through TGlobalTagLibrary and then rebuild the tree. ChooseGroupDialog picks or creates
 * a destination group for the bulk and project commands. ForceNewGlobalTag makes a tag identity
 * even when the name already exists.
 */
#include "photos/UGlobalTagsDialog.h"

#include <QLabel>
#include <QLineEdit>

#include "model/UGlobalTags.h"
#include "platform/PascalText.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsTreeView.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXScreenFit.h"

namespace {

// This entry is always appended after the real groups; ChooseGroupDialog recognises it by its
// position, not by its text.
const QString kNewGroupEntry = QStringLiteral("<Novo Grupo...>");
const QString kWarningTitle = QStringLiteral("Aviso");
const QString kConfirmTitle = QStringLiteral("Confirmação");
const QString kInfoTitle = QStringLiteral("Informação");

// A plain transparent label without automatic sizing.
QLabel* Lab(QWidget* AParent, int ALeft, int ATop, int AWidth, int AHeight, const QString& AText, TColor AColor,
            bool AWrap = false) {
  auto* l = new QLabel(AText, AParent);
  l->setGeometry(ALeft, ATop, AWidth, AHeight);
  // Plain text keeps group and tag names from being read as rich text.
  l->setTextFormat(Qt::PlainText);
  l->setAutoFillBackground(false);
  l->setWordWrap(AWrap);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, ToQColor(AColor));
  l->setPalette(pal);
  return l;
}

// A dialog-border window of a fixed client size in the theme's background,
// "Segoe UI" 9 pt, centred on the outermost window above its owner.
void SetUpDialogWindow(QDialog& ADialog, const QString& ACaption, int AClientW, int AClientH) {
  ADialog.setWindowTitle(ACaption);
  ADialog.setModal(true);
  ADialog.setFixedSize(AClientW, AClientH);
  VYXOpenCentredOnOpener(ADialog);
  QPalette pal = ADialog.palette();
  pal.setColor(QPalette::Window, ToQColor(VYXTheme.Background));
  ADialog.setPalette(pal);
  ADialog.setAutoFillBackground(true);
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(9);
  ADialog.setFont(f);
  // Climbs to the outermost parent, and the dialog is then moved so that its centre lies on that
  // window's centre.
  QWidget* main = ADialog.parentWidget();
  while (main && main->parentWidget()) main = main->parentWidget();
  if (main) ADialog.move(main->window()->geometry().center() - ADialog.rect().center());
}

TTagGroup* GroupByExactId(const TGlobalTagLibrary& ALib, const QString& AId) {
  // An empty id never matches, so a cleared selection yields no group.
  if (AId.isEmpty()) return nullptr;
  for (const auto& g : ALib.Groups)
    if (g->Id == AId) return g.get();
  return nullptr;
}

}  // namespace

// ---- module routines ----

TGlobalTag* ForceNewGlobalTag(TGlobalTagLibrary& ALib, const QString& AName) {
  // Add returns an existing tag of the same name; a name no tag can have
  // forces a new entry, whose name is then set as given.
  TGlobalTag* tag = ALib.Add(AName + QChar(0) + TGlobalTagLibrary::NewGuid());
  tag->Name = AName;
  return tag;
}

bool ChooseGroupDialog(QWidget* AOwner, TGlobalTagLibrary& ALib, QString& AGroupId) {
  // The id is cleared first, so every false return leaves it empty.
  AGroupId.clear();
  QDialog form(AOwner);
  SetUpDialogWindow(form, QStringLiteral("Grupo de destino"), 360, 140);
  TChooseGroupHelper helper{&form};
  Lab(&form, 16, 12, 330, 36, QStringLiteral("Em qual Grupo salvar as Tags deste projeto?"), VYXTheme.TextPrimary,
      true);
  auto* combo = new TVYXComboBox(&form);
  combo->setGeometry(16, 52, 328, 28);
  for (const auto& g : ALib.Groups) combo->Items() << g->Name;
  combo->Items() << kNewGroupEntry;
  // With no groups in the library, the first item is the new-group entry itself.
  combo->SetItemIndex(0);
  TVYXButton* ok = AddButton(&form, QStringLiteral("OK"), 168, 96, 84, 30);
  ok->SetDefault(true);
  ok->OnClick = [&helper](QWidget&) { helper.OkClick(); };
  TVYXButton* cancel = AddButton(&form, QStringLiteral("Cancelar"), 260, 96, 84, 30);
  cancel->SetCancel(true);
  cancel->OnClick = [&helper](QWidget&) { helper.CancelClick(); };
  new TVYXKeyPreview(&form, ok, cancel);

  if (VYXExecModal(form) != QDialog::Accepted) return false;
  // The new-group entry is the last one: decided by position, so a group that
  // happens to carry the same text can still be chosen.
  const int index = combo->ItemIndex();
  // With two groups, indices 0 and 1 pick those groups and index 2, the new-group entry, falls
  // through to creating one.
  if (index >= 0 && index < int(ALib.Groups.size())) {
    AGroupId = ALib.Groups[std::size_t(index)]->Id;
    return true;
  }
  QString name;
  // The name is asked for after the chooser has closed, with the caller's owner as parent.
  if (!VYXInputText(AOwner, QStringLiteral("Novo Grupo"), QStringLiteral("Nome do novo Grupo:"), name)) return false;
  // A blank name cancels the whole choice and adds no group.
  if (Trim(name).isEmpty()) return false;
  AGroupId = ALib.AddGroup(name)->Id;
  return true;
}

// ---- the form ----

TGlobalTagsForm::TGlobalTagsForm(QWidget* AOwner, TGlobalTagLibrary* ALib, TAlbumProject* AProject,
                                 TCopyGlobalTagFunc ACopy)
    : QDialog(AOwner), FLib(ALib), FProject(AProject), FCopy(std::move(ACopy)) {
  BuildUI();
  // The form opens with nothing selected, so the property panel starts disabled.
  RefreshTree(false);
}

bool TGlobalTagsForm::Execute(QWidget* AOwner, TGlobalTagLibrary* ALib, TAlbumProject* AProject,
                              TCopyGlobalTagFunc ACopy) {
  TGlobalTagsForm form(AOwner, ALib, AProject, std::move(ACopy));
  VYXExecModal(form);
  // The result is FProjectChanged, not the dialog result: it is true only when AddToProjectClick
  // copied at least one new tag.
  return form.FProjectChanged;
}

void TGlobalTagsForm::done(int r) {
  // Every close passes through done, so text typed in the spin edits is handed to SetValue before
  // the dialog ends.
  FormCloseCommit();
  QDialog::done(r);
}

void TGlobalTagsForm::BuildUI() {
  const TVYXTheme& t = VYXTheme;
  SetUpDialogWindow(*this, QStringLiteral("Biblioteca de Tags"), 860, 560);

  QLabel* title = Lab(this, 16, 12, 700, 22, QStringLiteral("Biblioteca de Tags"), t.TextPrimary);
  SetFontSize(title, 12, true);
  Lab(this, 16, 36, 700, 18, QStringLiteral("Crie e organize estruturas de Tags reutilizáveis para seus álbuns."),
      t.TextSecondary);

  FTree = new TVYXTreeView(this);
  FTree->setGeometry(16, 64, 460, 420);
  FTree->OnChange = [this](TVYXTreeView&, TVYXTreeNode* node) { TreeSelChanged(node); };
  FTree->OnCheckChanged = [this](TVYXTreeView&, TVYXTreeNode* node) { TreeCheckChanged(node); };

  // Each button calls the given member function on this form when clicked.
  const auto Btn = [this](int ALeft, int ATop, int AWidth, const QString& ACaption, void (TGlobalTagsForm::*AClick)()) {
    TVYXButton* b = AddButton(this, ACaption, ALeft, ATop, AWidth, 28);
    b->OnClick = [this, AClick](QWidget&) { (this->*AClick)(); };
    return b;
  };
  Btn(484, 64, 176, QStringLiteral("Novo Grupo..."), &TGlobalTagsForm::NovoGrupoClick);
  Btn(484, 98, 176, QStringLiteral("Renomear Grupo..."), &TGlobalTagsForm::RenomearGrupoClick);
  Btn(484, 132, 176, QStringLiteral("Excluir Grupo"), &TGlobalTagsForm::ExcluirGrupoClick);
  Btn(484, 176, 176, QStringLiteral("+ Nova Tag no Grupo..."), &TGlobalTagsForm::NovaTagClick);
  Btn(484, 210, 176, QStringLiteral("Adicionar ao Grupo..."), &TGlobalTagsForm::AdicionarAoGrupoClick);
  Btn(484, 244, 176, QStringLiteral("Mover para Grupo..."), &TGlobalTagsForm::MoverParaGrupoClick);
  Btn(484, 278, 176, QStringLiteral("Remover do Grupo"), &TGlobalTagsForm::RemoverDoGrupoClick);
  Btn(484, 312, 176, QStringLiteral("Excluir Tag da Biblioteca"), &TGlobalTagsForm::ExcluirTagClick);
  Btn(484, 356, 84, QStringLiteral("Subir"), &TGlobalTagsForm::SubirClick);
  Btn(576, 356, 84, QStringLiteral("Descer"), &TGlobalTagsForm::DescerClick);
  Btn(484, 400, 176, QStringLiteral("Adicionar ao projeto"), &TGlobalTagsForm::AddToProjectClick)->SetAccent(true);
  Btn(484, 444, 176, QStringLiteral("Salvar Tags do projeto..."), &TGlobalTagsForm::PushFromProjectClick);

  FPropPanel = MakePanel(this, t.SurfaceAlt);
  FPropPanel->setGeometry(690, 64, 154, 420);
  QLabel* mode = Lab(FPropPanel, 8, 8, 138, 16, QStringLiteral("MODO DA TAG"), t.TextSecondary);
  SetFontSize(mode, 8, true);
  FRadioAuto = new TVYXRadioButton(FPropPanel, 1);
  FRadioAuto->setGeometry(8, 28, 138, 22);
  FRadioAuto->SetCaption(QStringLiteral("Automática"));
  FRadioAuto->OnChange = [this](QWidget&) { DensityModeClick(); };
  QLabel* autoHint =
      Lab(FPropPanel, 8, 50, 138, 42, QStringLiteral("O VYX decide a quantidade de fotos."), t.TextSecondary, true);
  SetFontSize(autoHint, 8);
  FRadioCustom = new TVYXRadioButton(FPropPanel, 1);
  FRadioCustom->setGeometry(8, 96, 138, 22);
  FRadioCustom->SetCaption(QStringLiteral("Personalizada"));
  FRadioCustom->OnChange = [this](QWidget&) { DensityModeClick(); };
  Lab(FPropPanel, 8, 120, 138, 18, QStringLiteral("Mínimo"), t.TextSecondary);
  // Both spin edits accept 0 to 99 and report every change through MinMaxChange.
  const auto Spin = [this](int ALeft) {
    auto* s = new TVYXSpinEdit(FPropPanel);
    s->setGeometry(ALeft, 138, 60, 28);
    s->SetMin(0);
    s->SetMax(99);
    s->OnChange = [this](QWidget&) { MinMaxChange(); };
    return s;
  };
  FMinEdit = Spin(8);
  Lab(FPropPanel, 78, 120, 68, 18, QStringLiteral("Máximo"), t.TextSecondary);
  FMaxEdit = Spin(78);
  QLabel* spinHint =
      Lab(FPropPanel, 8, 174, 138, 48,
          QStringLiteral("Define a quantidade preferida de fotos por lâmina para esta Tag."), t.TextSecondary, true);
  SetFontSize(spinHint, 8);
  // The caption and used-in labels stay empty until a tag row is selected.
  FPropCaption = Lab(FPropPanel, 8, 264, 138, 20, QString(), t.TextPrimary);
  SetFontSize(FPropCaption, 9, true);
  FPropUsedIn = Lab(FPropPanel, 8, 284, 138, 30, QString(), t.TextSecondary, true);

  Btn(690, 496, 154, QStringLiteral("Fechar"), &TGlobalTagsForm::FecharClick);
  Lab(this, 16, 496, 660, 52,
      QStringLiteral("Marque as caixas ao lado das Tags/Grupos: \"Adicionar ao projeto\" usa as marcadas; "
                     "\"Mover\"/\"Adicionar ao Grupo\" agem em todas as marcadas de uma vez (sem marcar nenhuma, "
                     "agem só na Tag selecionada na árvore)."),
      t.TextSecondary, true);
}

TVYXButton* TGlobalTagsForm::ButtonByCaption(const QString& ACaption) const {
  // A linear search that returns the first button with that caption, or null when none has it.
  for (TVYXButton* b : findChildren<TVYXButton*>())
    if (b->Caption() == ACaption) return b;
  return nullptr;
}

// ---- tree and selection ----

void TGlobalTagsForm::RefreshTree(bool AKeepSelection) {
  // The selection is copied first, so the ids to restore do not depend on the fields while the
  // tree is rebuilt.
  const QString keepTag = FSelTagId, keepGroup = FSelGroupId;
  TVYXTreeNodes& items = FTree->Items();
  items.BeginUpdate();
  items.Clear();
  for (const auto& group : FLib->Groups) {
    TVYXTreeNode* groupNode = items.Add(nullptr, group->Name);
    groupNode->SetData(group->Id);
    // Tags follow the group's link order; a link whose tag no longer exists adds no row.
    for (const TGroupTagLink* link : FLib->TagsInGroup(group->Id)) {
      const TGlobalTag* tag = FLib->FindById(link->TagId);
      if (!tag) continue;
      TVYXTreeNode* tagNode = items.AddChild(groupNode, tag->Name);
      tagNode->SetData(tag->Id);
      // Marks are keyed "tagId@groupId", so the same tag is marked separately in each group it
      // belongs to.
      if (FChecked.value(tag->Id + '@' + group->Id)) tagNode->SetChecked(mcsChecked);
    }
    // A group row's check state is derived from its tag rows and is never stored.
    groupNode->RecomputeFromChildren();
    groupNode->SetExpanded(true);
  }
  items.EndUpdate();

  // Only a tag selection is restored, and only inside its own group; the inner break stops at the
  // tag, the outer one at the group.
  if (AKeepSelection && !keepTag.isEmpty()) {
    for (int g = 0; g < items.Count(); ++g) {
      TVYXTreeNode* groupNode = items.Items(g);
      if (groupNode->Data() != keepGroup) continue;
      for (int i = 0; i < groupNode->Count(); ++i)
        if (groupNode->Items(i)->Data() == keepTag) {
          FTree->SetSelected(groupNode->Items(i));
          break;
        }
      break;
    }
  }
  RefreshPropPanel();
}

void TGlobalTagsForm::TreeSelChanged(TVYXTreeNode* ANode) {
  if (!ANode) {
    FSelTagId.clear();
    FSelGroupId.clear();
  } else if (ANode->Parent()) {
    FSelTagId = ANode->Data();
    FSelGroupId = ANode->Parent()->Data();
  } else {
    FSelGroupId = ANode->Data();
    FSelTagId.clear();
  }
  RefreshPropPanel();
}

void TGlobalTagsForm::TreeCheckChanged(TVYXTreeNode* ANode) {
  // Only tag rows are recorded, since group rows take their state from their children.
  if (!ANode || !ANode->Parent()) return;
  // An unmarked row is stored as false rather than removed, and CheckedPairs treats both the same.
  FChecked.insert(ANode->Data() + '@' + ANode->Parent()->Data(), ANode->Checked() == mcsChecked);
}

// ---- property panel ----

void TGlobalTagsForm::RefreshPropPanel() {
  const TTagGroup* group = GroupByExactId(*FLib, FSelGroupId);
  // The panel is disabled when no tag is selected or its group has gone.
  if (FSelTagId.isEmpty() || !group) {
    FPropCaption->clear();
    FPropUsedIn->clear();
    for (QWidget* w : {static_cast<QWidget*>(FRadioAuto), static_cast<QWidget*>(FRadioCustom),
                       static_cast<QWidget*>(FMinEdit), static_cast<QWidget*>(FMaxEdit)})
      w->setEnabled(false);
    return;
  }
  const TGlobalTag* tag = FLib->FindById(FSelTagId);
  const TGroupTagLink* link = FLib->FindLink(group->Id, FSelTagId);
  if (!tag || !link) return;
  // The flag makes DensityModeClick and MinMaxChange return early while the widgets are set from
  // the link. The destructor below clears it at every exit.
  FUpdatingProps = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FUpdatingProps};
  FPropCaption->setText(tag->Name);
  FPropUsedIn->setText(QStringLiteral("Usada no Grupo: ") + group->Name);
  FRadioAuto->setEnabled(true);
  FRadioCustom->setEnabled(true);
  const bool custom = link->DensityMode == dmCustom;
  if (custom)
    FRadioCustom->SetChecked(true);
  else
    FRadioAuto->SetChecked(true);
  FMinEdit->setEnabled(custom);
  FMaxEdit->setEnabled(custom);
  // The counts are shown even in automatic mode, in disabled edits.
  FMinEdit->SetValue(link->MinPhotos);
  FMaxEdit->SetValue(link->MaxPhotos);
}

void TGlobalTagsForm::DensityModeClick() {
  if (FUpdatingProps || FSelTagId.isEmpty()) return;
  TGroupTagLink* link = FLib->FindLink(FSelGroupId, FSelTagId);
  if (!link) return;
  link->DensityMode = FRadioCustom->Checked() ? dmCustom : dmAutomatic;
  // The panel is refreshed so that the spin edits are enabled or disabled to match the new mode.
  RefreshPropPanel();
}

void TGlobalTagsForm::MinMaxChange() {
  if (FUpdatingProps || FSelTagId.isEmpty()) return;
  TGroupTagLink* link = FLib->FindLink(FSelGroupId, FSelTagId);
  if (!link) return;
  link->MinPhotos = FMinEdit->Value();
  // Both counts are written on any change of either edit.
  link->MaxPhotos = FMaxEdit->Value();
}

void TGlobalTagsForm::FormCloseCommit() {
  for (TVYXSpinEdit* edit : {FMinEdit, FMaxEdit}) {
    bool ok = false;
    // The typed text is trimmed and read in base 10: "12 " gives 12, while "abc" keeps the edit's
    // current value.
    const int typed = Trim(edit->InnerEdit()->text()).toInt(&ok, 10);
    edit->SetValue(ok ? typed : edit->Value());
  }
}

// ---- group commands ----

void TGlobalTagsForm::NovoGrupoClick() {
  QString name;
  // A cancelled or blank name adds nothing.
  if (!VYXInputText(this, QStringLiteral("Novo Grupo"), QStringLiteral("Nome do Grupo (ex.: Aniversário, Casamento):"),
                    name) ||
      Trim(name).isEmpty())
    return;
  FLib->AddGroup(name);
  RefreshTree(false);
}

void TGlobalTagsForm::RenomearGrupoClick() {
  TTagGroup* group = GroupByExactId(*FLib, FSelGroupId);
  if (!group) return;
  // The prompt starts with the current name.
  QString name = group->Name;
  if (!VYXInputText(this, QStringLiteral("Renomear Grupo"), QStringLiteral("Novo nome:"), name) || Trim(name).isEmpty())
    return;
  FLib->RenameGroup(group, name);
  // A rename keeps the group's ids, so the tag selection can be restored.
  RefreshTree(true);
}

void TGlobalTagsForm::ExcluirGrupoClick() {
  const TTagGroup* group = GroupByExactId(*FLib, FSelGroupId);
  if (!group) return;
  const QString msg = QStringLiteral("Excluir o Grupo \"%1\"?").arg(group->Name) +
                      QStringLiteral(
                          "\r\nAs Tags usadas nele continuam existindo na biblioteca (e em outros Grupos, "
                          "se houver) — só o Grupo e a associação delas com ele somem.");
  if (VYXConfirm(msg, kConfirmTitle) != vyxrYes) return;
  // The selection is cleared because it may point into the deleted group.
  FLib->DeleteGroup(group->Id);
  FSelGroupId.clear();
  FSelTagId.clear();
  RefreshTree(false);
}

// ---- tag commands ----

void TGlobalTagsForm::NovaTagClick() {
  // FSelGroupId is set for a group row and for a tag row alike, so either kind of selection names
  // the target group.
  const TTagGroup* group = GroupByExactId(*FLib, FSelGroupId);
  if (!group) {
    VYXWarning(QStringLiteral("Selecione um Grupo primeiro."), kWarningTitle);
    return;
  }
  QString name;
  if (!VYXInputText(this, QStringLiteral("Nova Tag"), QStringLiteral("Nome da Tag:"), name)) return;
  name = Trim(name);
  if (name.isEmpty()) return;
  // A tag with the same name may be reused; answering anything but yes creates a second identity
  // with that name.
  TGlobalTag* tag = FLib->FindByName(name);
  if (tag) {
    const QString msg =
        QStringLiteral("Já existe uma Tag chamada \"%1\" na biblioteca.").arg(name) +
        QStringLiteral(
            "\r\n\r\nUsar essa Tag existente (reutilizar a mesma identidade)?\r\n(Escolher \"Não\" cria uma "
            "NOVA identidade de Tag com esse mesmo nome.)");
    if (VYXConfirm(msg, kConfirmTitle) != vyxrYes) tag = nullptr;
  }
  if (!tag) tag = ForceNewGlobalTag(*FLib, name);
  FLib->AddTagToGroup(group->Id, tag->Id);
  RefreshTree(false);
}

void TGlobalTagsForm::RemoverDoGrupoClick() {
  if (FSelGroupId.isEmpty() || FSelTagId.isEmpty()) return;
  // Only the link to this group goes; the tag itself stays in the library.
  FLib->RemoveTagFromGroup(FSelGroupId, FSelTagId);
  FSelTagId.clear();
  RefreshTree(false);
}

void TGlobalTagsForm::ExcluirTagClick() {
  const TGlobalTag* tag = FLib->FindById(FSelTagId);
  // Nothing happens unless a tag row is selected.
  if (!tag) return;
  const QString msg = QStringLiteral("Excluir definitivamente a Tag \"%1\" da biblioteca?").arg(tag->Name) +
                      QStringLiteral(
                          "\r\nEla some de TODOS os Grupos que a usam. Projetos que já usam essa Tag não "
                          "são afetados.");
  if (VYXConfirm(msg, kConfirmTitle) != vyxrYes) return;
  FLib->DeleteTagGlobally(tag->Id);
  FSelTagId.clear();
  RefreshTree(false);
}

void TGlobalTagsForm::MoveSelected(int ADelta) {
  if (FSelGroupId.isEmpty() || FSelTagId.isEmpty()) return;
  // The tag's position in the group's link list is what MoveTagInGroup shifts by ADelta.
  const std::vector<TGroupTagLink*> links = FLib->TagsInGroup(FSelGroupId);
  for (std::size_t i = 0; i < links.size(); ++i)
    if (links[i]->TagId == FSelTagId) {
      FLib->MoveTagInGroup(FSelGroupId, int(i), ADelta);
      break;
    }
  // The moved tag stays selected after the rebuild.
  RefreshTree(true);
}

// ---- bulk commands ----

std::vector<TTagGroupPair> TGlobalTagsForm::CheckedPairs() const {
  // Tree order: marks of rows that are no longer shown (their tag or link has
  // gone) are left out.
  std::vector<TTagGroupPair> pairs;
  TVYXTreeNodes& items = FTree->Items();
  for (int g = 0; g < items.Count(); ++g) {
    const TVYXTreeNode* groupNode = items.Items(g);
    for (int i = 0; i < groupNode->Count(); ++i) {
      const QString& tagId = groupNode->Items(i)->Data();
      if (FChecked.value(tagId + '@' + groupNode->Data())) pairs.push_back({tagId, groupNode->Data()});
    }
  }
  return pairs;
}

std::vector<TTagGroupPair> TGlobalTagsForm::CollectTargetPairs() const {
  std::vector<TTagGroupPair> pairs = CheckedPairs();
  // The selected tag row is used only when no row is marked.
  if (pairs.empty() && !FSelTagId.isEmpty() && !FSelGroupId.isEmpty()) pairs.push_back({FSelTagId, FSelGroupId});
  return pairs;
}

void TGlobalTagsForm::ApplyToGroup(bool ARemoveFromSource) {
  const std::vector<TTagGroupPair> pairs = CollectTargetPairs();
  if (pairs.empty()) {
    VYXWarning(QStringLiteral("Marque uma ou mais Tags na árvore (ou selecione uma clicando na linha)."),
               kWarningTitle);
    return;
  }
  QString dest;
  // A cancelled choice changes nothing.
  if (!ChooseGroupDialog(this, *FLib, dest)) return;
  int count = 0;
  for (const TTagGroupPair& pair : pairs) {
    // Pairs already in the destination are skipped and not counted.
    if (pair.GroupId == dest) continue;
    const TGroupTagLink* source = FLib->FindLink(pair.GroupId, pair.TagId);
    if (!source) continue;
    // Settings are copied only to a new link; a tag already linked in the destination keeps that
    // link's settings, and when moving its source link is still removed. Moving tag t from g1 to
    // g2, where g2 already has t, leaves g2 as it was, drops g1's link and counts 1.
    if (!FLib->FindLink(dest, pair.TagId)) {
      TGroupTagLink* link = FLib->AddTagToGroup(dest, pair.TagId);
      link->DensityMode = source->DensityMode;
      link->MinPhotos = source->MinPhotos;
      link->MaxPhotos = source->MaxPhotos;
    }
    if (ARemoveFromSource) FLib->RemoveTagFromGroup(pair.GroupId, pair.TagId);
    ++count;
  }
  // Marks and selection are dropped, since the moved pairs may no longer exist.
  FChecked.clear();
  FSelGroupId.clear();
  FSelTagId.clear();
  RefreshTree(false);
  VYXInfo(ARemoveFromSource
              ? QStringLiteral("%1 Tag(s) movida(s).").arg(count)
              : QStringLiteral("%1 Tag(s) adicionada(s) ao Grupo (também continuam onde já estavam).").arg(count),
          kInfoTitle);
}

void TGlobalTagsForm::AddToProjectClick() {
  if (!FCopy) return;
  int added = 0, present = 0;
  // Only marked rows count here; the selected row is never used as a fallback.
  for (const TTagGroupPair& pair : CheckedPairs()) {
    const TGlobalTag* tag = FLib->FindById(pair.TagId);
    const TGroupTagLink* link = FLib->FindLink(pair.GroupId, pair.TagId);
    if (!tag || !link) continue;
    // A true result counts as added, false as already present.
    if (FCopy(tag->Name, tag->Id, link->DensityMode, link->MinPhotos, link->MaxPhotos))
      ++added;
    else
      ++present;
  }
  // The warning shows only when no marked row still has both its tag and its link.
  if (added + present == 0) {
    VYXWarning(QStringLiteral("Marque ao menos uma Tag (clique na caixinha ao lado dela)."), kWarningTitle);
    return;
  }
  if (added > 0) FProjectChanged = true;
  // The form closes as accepted even when every tag was already present.
  done(QDialog::Accepted);
}

void TGlobalTagsForm::PushFromProjectClick() {
  if (!FProject || FProject->PhotoTags().empty()) {
    VYXWarning(QStringLiteral("Este projeto não tem Tags."), kWarningTitle);
    return;
  }
  QString destId;
  if (!ChooseGroupDialog(this, *FLib, destId)) return;
  const TTagGroup* dest = GroupByExactId(*FLib, destId);
  if (!dest) return;
  int count = 0;
  for (const auto& projectTag : FProject->PhotoTags()) {
    // A library tag is matched first by the project tag's source id, then by name after
    // confirmation, and otherwise a new identity is made.
    TGlobalTag* target = projectTag->SourceTagId.isEmpty() ? nullptr : FLib->FindById(projectTag->SourceTagId);
    if (!target) {
      TGlobalTag* byName = FLib->FindByName(projectTag->Name);
      if (byName &&
          VYXConfirm(QStringLiteral("Já existe uma Tag \"%1\" na biblioteca. Usar essa (reutilizar) em vez de criar "
                                    "uma nova identidade?")
                         .arg(projectTag->Name),
                     kConfirmTitle) == vyxrYes)
        target = byName;
    }
    if (!target) target = ForceNewGlobalTag(*FLib, projectTag->Name);
    // Only tags newly linked to the group are counted.
    if (!FLib->FindLink(dest->Id, target->Id)) {
      FLib->AddTagToGroup(dest->Id, target->Id);
      ++count;
    }
  }
  RefreshTree(false);
  // The two-argument arg fills %1 and %2 in a single pass.
  VYXInfo(QStringLiteral("%1 Tag(s) do projeto salva(s) no Grupo \"%2\".").arg(QString::number(count), dest->Name),
          kInfoTitle);
}
