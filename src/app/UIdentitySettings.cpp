/*
 * Builds and drives the identity settings dialog: a profile combo on top and two panels laid on
 * the same page rectangle, of which ProfChanged shows only the one for the stored profile. Each
 * button handler calls the identity store (SetStudioLogo, AddClient, RenameClient and the like)
 * and then RefreshStudio, RefreshClients or RefreshSelClient, which redraw captions, enabled
 * states and the logo preview from the store. BuildUI must run once before the dialog is shown,
 * because every handler reaches the controls it creates; ShowIdentitySettings does both in that
 * order.
 */
#include "app/UIdentitySettings.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>

#include "model/UStudioIdentity.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"
#include "ui/UVYXScreenFit.h"

namespace {

// Captions shared by the studio and client set buttons; the refresh methods swap them according to
// whether a logo is already stored.
const QString kSelectLogo = QStringLiteral("Selecionar logo...");
const QString kChangeLogo = QStringLiteral("Trocar logo...");

// Shows the message a logo setter left in its error string, after a fixed lead-in, in an error
// box.
void LogoError(const QString& AErr) {
  VYXError(QStringLiteral("Não foi possível configurar a logo:\r\n\r\n") + AErr, QStringLiteral("Erro"));
}

}  // namespace

// The hints give a title bar with only a close button, no minimise or maximise; the controls are
// created later in BuildUI, not here.
TIdentityForm::TIdentityForm(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("IdentityForm"));
  setModal(true);
}

int TIdentityForm::SC(int v) const { return VYXScale(this, v); }

void TIdentityForm::BuildUI() {
  setWindowTitle(QStringLiteral("Configurações — perfil e identidade"));
  VYXApplyWindowLook(*this, 9, VYXTheme.Background);
  const int clientW = SC(460), clientH = SC(420);
  setFixedSize(clientW, clientH);
  VYXOpenCentredOnOpener(*this);

  VYXMakeLabel(this, QStringLiteral("Perfil de uso:"), VYXTheme.TextSecondary, QRect(SC(16), SC(14), SC(120), SC(18)));
  FProfCombo = new TVYXComboBox(this);
  FProfCombo->setObjectName(QStringLiteral("FProfCombo"));
  FProfCombo->setGeometry(SC(140), SC(12), SC(280), SC(25));
  FProfCombo->Items() << QStringLiteral("Estúdio / Fotógrafo") << QStringLiteral("Diagramador");
  // The stored profile picks the initial entry; the change handler is attached only afterwards, so
  // setting this index cannot reach ProfChanged and store the profile again.
  FProfCombo->SetItemIndex(VYXProfile() == mpLayouter ? 1 : 0);
  FProfCombo->OnChange = [this](QWidget&) { ProfChanged(true); };

  // Both profile panels take this same rectangle; only one is visible at a time, so they never
  // overlap on screen.
  const QRect page(SC(12), SC(48), clientW - SC(24), SC(310));
  const int pw = page.width();
  // Info label factory: wrapped text for the studio's long message, one elided line for the
  // client's file name.
  const auto info = [this](QWidget* AParent, const QRect& ABounds, bool AWrap) {
    // File names are shown as they are, never read as markup.
    return VYXMakeLabel(AParent, QString(), VYXTheme.TextSecondary, ABounds,
                        {.WordWrap = AWrap, .Align = Qt::AlignLeft | Qt::AlignTop, .Elide = !AWrap});
  };
  const auto preview = [](QWidget* AParent, const QRect& ABounds, const char* AName) {
    auto* label = new QLabel(AParent);
    label->setObjectName(QString::fromLatin1(AName));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(ABounds);
    return label;
  };

  FStudioPanel = MakePanel(this, VYXTheme.Background, QStringLiteral("FStudioPanel"));
  FStudioPanel->setGeometry(page);
  FStInfo = info(FStudioPanel, QRect(SC(4), SC(4), pw - SC(8), SC(34)), true);
  FStInfo->setObjectName(QStringLiteral("FStInfo"));
  FStPreview = preview(FStudioPanel, QRect(SC(4), SC(44), pw - SC(8), SC(210)), "FStPreview");
  FStSet = AddButton(FStudioPanel, kSelectLogo, SC(4), SC(262), SC(160), SC(30));
  FStSet->OnClick = [this](QWidget&) { StSetClick(); };
  FStDel = AddButton(FStudioPanel, QStringLiteral("Remover"), SC(172), SC(262), SC(110), SC(30));
  FStDel->OnClick = [this](QWidget&) { StDelClick(); };

  FLayPanel = MakePanel(this, VYXTheme.Background, QStringLiteral("FLayPanel"));
  FLayPanel->setGeometry(page);
  VYXMakeLabel(FLayPanel, QStringLiteral("Clientes / Estúdios:"), VYXTheme.TextSecondary,
               QRect(SC(4), SC(2), SC(200), SC(16)));
  FClientList = new TVYXListBox(FLayPanel);
  FClientList->setObjectName(QStringLiteral("FClientList"));
  FClientList->setGeometry(SC(4), SC(22), SC(230), SC(150));
  FClientList->OnSelectionChange = [this](QWidget&) { RefreshSelClient(); };
  FClAdd = AddButton(FLayPanel, QStringLiteral("Adicionar..."), SC(242), SC(22), SC(190), SC(28));
  FClAdd->OnClick = [this](QWidget&) { ClAddClick(); };
  FClRen = AddButton(FLayPanel, QStringLiteral("Renomear..."), SC(242), SC(54), SC(190), SC(28));
  FClRen->OnClick = [this](QWidget&) { ClRenClick(); };
  FClDel = AddButton(FLayPanel, QStringLiteral("Excluir cliente"), SC(242), SC(86), SC(190), SC(28));
  FClDel->OnClick = [this](QWidget&) { ClDelClick(); };
  FClInfo = info(FLayPanel, QRect(SC(4), SC(180), pw - SC(8), SC(16)), false);
  FClInfo->setObjectName(QStringLiteral("FClInfo"));
  FClPreview = preview(FLayPanel, QRect(SC(4), SC(200), pw - SC(8), SC(70)), "FClPreview");
  FClSet = AddButton(FLayPanel, kSelectLogo, SC(4), SC(276), SC(200), SC(28));
  FClSet->OnClick = [this](QWidget&) { ClSetClick(); };
  FClDelLogo = AddButton(FLayPanel, QStringLiteral("Remover logo"), SC(212), SC(276), SC(120), SC(28));
  FClDelLogo->OnClick = [this](QWidget&) { ClDelLogoClick(); };

  auto* close = AddButton(this, QStringLiteral("Fechar"), clientW - SC(16) - SC(96), clientH - SC(42), SC(96), SC(30));
  close->SetDefault(true);
  close->OnClick = [this](QWidget&) { BtnCloseClick(); };
  // Esc closes from any control, as Enter does through the default button.
  new TVYXKeyPreview(this, close, close);
  // Run last, once both panels and their controls exist, to show the stored profile's panel and
  // fill it; it dereferences the panel pointers, which are null before this point.
  ProfChanged(false);
}

QString TIdentityForm::SelClientId() const {
  // The null check turns a missing client at the current index into an empty id, which every
  // client handler takes as nothing to do.
  const TVYXClient* client = ClientByIndex(FClientList->ItemIndex());
  return client ? client->Id : QString();
}

void TIdentityForm::ProfChanged(bool AStore) {
  // Only a user change stores the profile: entry 1 means the layouter profile, any other index the
  // studio one. The visible page is then read back from the stored value.
  if (AStore) SetVYXProfile(FProfCombo->ItemIndex() == 1 ? mpLayouter : mpStudio);
  const bool layouter = VYXProfile() == mpLayouter;
  FStudioPanel->setVisible(!layouter);
  FLayPanel->setVisible(layouter);
  if (layouter)
    RefreshClients();
  else
    RefreshStudio();
}

void TIdentityForm::ShowLogo(QLabel* APreview, const QString& AFile) {
  const QPixmap logo(AFile);
  // An empty path or a file that does not load as a picture leaves the preview blank instead of
  // keeping the previous logo.
  if (logo.isNull() || AFile.isEmpty()) {
    APreview->clear();
    return;
  }
  // Scaled into the label keeping its aspect ratio: a 1000 by 500 logo in the studio's 428 by 210
  // preview (at scale 1) becomes 420 by 210, the height being the limit.
  APreview->setPixmap(logo.scaled(APreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TIdentityForm::RefreshStudio() {
  const QString logo = StudioLogoPath();
  const bool has = !logo.isEmpty();
  FStInfo->setText(has ? QStringLiteral("Logo do estúdio configurada:\n") + logo
                       : QStringLiteral("Nenhuma logo configurada. É opcional: sem logo, o programa funciona "
                                        "exatamente como antes."));
  FStSet->SetCaption(has ? kChangeLogo : kSelectLogo);
  FStDel->setEnabled(has);
  ShowLogo(FStPreview, logo);
}

void TIdentityForm::RefreshClients() {
  // The index is taken before the reload so the same position can be reselected, and it is kept
  // only while still inside the new list. Example: with three clients and the third selected,
  // deleting it leaves two names, index 2 is out of range and the first client is selected
  // instead. An empty list leaves nothing selected.
  const int remembered = FClientList->ItemIndex();
  ReloadClients();
  QStringList names;
  for (int i = 0; i < ClientCount(); ++i) names << ClientByIndex(i)->Name;
  FClientList->SetItems(names);
  if (remembered >= 0 && remembered < names.size())
    FClientList->SetItemIndex(remembered);
  else if (!names.isEmpty())
    FClientList->SetItemIndex(0);
  // The rebuild may change which client sits at the kept index, so the selected client's part is
  // always redrawn.
  RefreshSelClient();
}

void TIdentityForm::RefreshSelClient() {
  const QString id = SelClientId();
  const bool selected = !id.isEmpty();
  // All four client buttons follow the selection; with a client but no logo, Remover logo is
  // disabled again below.
  for (TVYXButton* b : {FClRen, FClDel, FClSet, FClDelLogo}) b->setEnabled(selected);
  if (!selected) {
    FClInfo->setText(QStringLiteral("Nenhum cliente selecionado."));
    FClPreview->clear();
    FClSet->SetCaption(kSelectLogo);
    return;
  }
  const QString logo = ClientLogoPath(id);
  if (!logo.isEmpty()) {
    FClInfo->setText(QStringLiteral("Logo: ") + QFileInfo(logo).fileName());
    FClSet->SetCaption(kChangeLogo);
  } else {
    FClInfo->setText(QStringLiteral("Cliente sem logo (opcional)."));
    FClSet->SetCaption(kSelectLogo);
    FClDelLogo->setEnabled(false);
  }
  ShowLogo(FClPreview, logo);
}

QString TIdentityForm::ChooseLogo() {
  // A new dialog each time: a reused one would still hold the file picked
  // before when a path is typed.
  QFileDialog dialog(this, QStringLiteral("Selecionar logo (PNG com transparência)"));
  dialog.setObjectName(QStringLiteral("FDlg"));
  SetupOpenFileDialog(dialog, QStringLiteral("Imagem PNG (*.png)|*.png"));
  // Cancel, or acceptance without a selected file, yields an empty string, which both callers take
  // as nothing chosen.
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

bool TIdentityForm::AskName(const QString& ACaption, const QString& APrompt, QString& AName) {
  // The platform's own one-line box, run like every other modal window.
  QInputDialog box(this);
  box.setObjectName(QStringLiteral("ClientNameBox"));
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(ACaption);
  box.setLabelText(APrompt);
  box.setTextValue(AName);
  if (VYXExecModal(box) != QDialog::Accepted) return false;
  // Trimmed before the check: a name of only spaces is refused like a cancel, and the caller
  // stores nothing.
  AName = box.textValue().trimmed();
  return !AName.isEmpty();
}

void TIdentityForm::StSetClick() {
  const QString file = ChooseLogo();
  if (file.isEmpty()) return;
  QString err;
  // The setter reports failure through err; on success the page is redrawn from the store, on
  // failure only the message is shown.
  if (SetStudioLogo(file, &err))
    RefreshStudio();
  else
    LogoError(err);
}

void TIdentityForm::StDelClick() {
  if (VYXConfirm(QStringLiteral("Remover a logo do estúdio configurada?\n(Projetos já criados não são afetados.)"),
                 QStringLiteral("Confirmação")) != vyxrYes)
    return;
  ClearStudioLogo();
  RefreshStudio();
}

void TIdentityForm::ClAddClick() {
  QString name;
  if (!AskName(QStringLiteral("Adicionar cliente / estúdio"), QStringLiteral("Nome:"), name)) return;
  AddClient(name);
  // RefreshClients reselects the old index, so the last entry is then selected explicitly and the
  // client part refreshed again for it.
  RefreshClients();
  FClientList->SetItemIndex(FClientList->Count() - 1);
  RefreshSelClient();
}

void TIdentityForm::ClRenClick() {
  const QString id = SelClientId();
  if (id.isEmpty()) return;
  QString name = ClientById(id)->Name;
  if (!AskName(QStringLiteral("Renomear cliente / estúdio"), QStringLiteral("Novo nome:"), name)) return;
  RenameClient(id, name);
  RefreshClients();
}

void TIdentityForm::ClDelClick() {
  const QString id = SelClientId();
  if (id.isEmpty()) return;
  const QString question = QStringLiteral("Excluir o cliente \"") + ClientById(id)->Name +
                           QStringLiteral("\"?\n(Projetos já criados para ele não são afetados.)");
  if (VYXConfirm(question, QStringLiteral("Confirmação")) != vyxrYes) return;
  DeleteClient(id);
  RefreshClients();
}

void TIdentityForm::ClSetClick() {
  const QString id = SelClientId();
  if (id.isEmpty()) return;
  const QString file = ChooseLogo();
  if (file.isEmpty()) return;
  QString err;
  if (SetClientLogo(id, file, &err))
    RefreshSelClient();
  else
    LogoError(err);
}

void TIdentityForm::ClDelLogoClick() {
  const QString id = SelClientId();
  if (id.isEmpty()) return;
  // Removed without a confirmation, unlike the studio logo and the client itself.
  ClearClientLogo(id);
  RefreshSelClient();
}

void TIdentityForm::BtnCloseClick() { reject(); }

void ShowIdentitySettings(QWidget* AOwner) {
  // The form lives on the stack and is freed when the modal run ends; BuildUI has to come before
  // the run.
  TIdentityForm form(AOwner);
  form.BuildUI();
  VYXExecModal(form);
}
