// The user's own templates and the preference-learning switch: a spread saved
// as a template, the templates learned at every save, the template menu of the
// strip (mirrored application, rename, redraw, delete) and the switch kept in
// the settings file.
#include <QAction>
#include <QDate>
#include <QInputDialog>
#include <QScrollArea>
#include <stdexcept>

#include "app/UMain.h"
#include "canvas/UTemplateApply.h"
#include "canvas/UUserTemplates.h"
#include "layout/UEditorialProfile.h"
#include "platform/DataDir.h"
#include "platform/IniFile.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXPanels.h"

namespace {

const QString kSettingsSection = QStringLiteral("VYX");
const QString kLearnPrefsKey = QStringLiteral("LearnPreferences");

// A refused write reaches the command's error handling.
void Check(bool AWritten, const QString& AError) {
  if (!AWritten) throw std::runtime_error(AError.toStdString());
}

// Asks for a template name in the plain text query. False when cancelled or
// when the trimmed answer is empty.
bool AskTemplateName(QWidget* AOwner, const QString& ACaption, const QString& APrompt, const QString& AInitial,
                     QString& AName) {
  QInputDialog query(AOwner);
  query.setInputMode(QInputDialog::TextInput);
  query.setWindowTitle(ACaption);
  query.setLabelText(APrompt);
  query.setTextValue(AInitial);
  if (VYXExecModal(query) != QDialog::Accepted) return false;
  AName = query.textValue().trimmed();
  return !AName.isEmpty();
}

}  // namespace

// The switch from settings.ini ([VYX] LearnPreferences), with the menu tick.
void TFrmMain::LoadLearnPrefsSetting() {
  // A missing or unreadable file, a missing key or an empty value: off.
  TMemIniFile ini;
  const bool on = ini.Open(SettingsIniPath()) &&
                  ini.ReadString(kSettingsSection, kLearnPrefsKey, QString()).startsWith(u'1');
  EditorialProfileEnabled = on;
  if (FMenu.LearnPrefs) FMenu.LearnPrefs->setChecked(on);
}

void TFrmMain::LearnPrefsToggle() {
  // The item has already flipped its check mark.
  const bool on = FMenu.LearnPrefs->isChecked();
  // The other sections of the file are kept as they are. A file that cannot be
  // read is not replaced, and a switch that cannot be remembered is not changed.
  TMemIniFile ini;
  QString error;
  bool written = ini.Open(SettingsIniPath(), &error);
  if (written) {
    ini.WriteBool(kSettingsSection, kLearnPrefsKey, on);
    written = ini.UpdateFile(&error);
  }
  if (!written) FMenu.LearnPrefs->setChecked(!on);
  Check(written, error);
  EditorialProfileEnabled = on;
  if (on)
    VYXInfo(QStringLiteral("O VYX vai registrar como você ajusta as sugestões de diagramação para aprender suas "
                           "preferências ao longo do tempo.\r\n\r\nTodos os dados ficam SOMENTE neste computador, na "
                           "pasta do VYX, e nunca são enviados a lugar nenhum.\r\n\r\nIsso não altera nenhuma "
                           "montagem — por enquanto é apenas observação."),
            QStringLiteral("Informação"));
  else
    VYXInfo(QStringLiteral("O aprendizado de preferências foi desativado. Os dados já registrados continuam na pasta "
                           "do VYX; você pode apagá-los na pasta \"profile\" a qualquer momento."),
            QStringLiteral("Informação"));
}

// The library index of the card the template menu was opened on, or -1.
int TFrmMain::PopupTemplateIndex() const {
  const QObject* part = FTemplatePopup ? FTemplatePopup->PopupComponent() : nullptr;
  if (!part) return -1;
  bool tagged = false;
  const int index = part->property("Tag").toInt(&tagged);
  return tagged && index >= 0 && index < FSession.Templates().Count() ? index : -1;
}

void TFrmMain::SaveTemplateClick() {
  if (!FSession.Edit().HasCurrentSpread(FSession.Project()) ||
      FSession.Project()->Spreads()[FSession.Edit().CurrentSpread]->Slots().empty()) {
    VYXInfo(QStringLiteral("A lâmina precisa ter pelo menos um quadro."), QStringLiteral("Informação"));
    return;
  }
  QString name;
  if (!AskTemplateName(this, QStringLiteral("Salvar como template"), QStringLiteral("Nome do template:"),
                       QStringLiteral("Novo template"), name))
    return;
  QString error;
  Check(AddUserTemplate(FSession.Templates(),
                        NewUserTemplateFromSpread(*FSession.Project()->Spreads()[FSession.Edit().CurrentSpread], name),
                        TemplatesBaseFolder(), &error),
        error);
  BuildTemplates();
}

// Every spread whose frames match no template becomes a learned template.
void TFrmMain::LearnNovelTemplatesOnSave() {
  if (!FSession.Project()) return;
  const TLearnResult learned = LearnNovelTemplates(*FSession.Project(), FSession.Templates(), TemplatesBaseFolder(),
                                                   QDate::currentDate(), DateSeparator());
  if (learned.Added > 0) BuildTemplates();
  Check(learned.Error.isEmpty(), learned.Error);
}

// The template at AIndex, a native one replaced by its user copy; null
// outside the library.
TAlbumTemplate* TFrmMain::EnsureUserEditableTemplate(int AIndex) {
  QString error;
  TAlbumTemplate* tpl = ::EnsureUserEditableTemplate(FSession.Templates(), AIndex, TemplatesBaseFolder(), &error);
  Check(tpl || error.isEmpty(), error);
  return tpl;
}

void TFrmMain::TemplateMirrorClick() {
  const int index = PopupTemplateIndex();
  if (index < 0 || Busy() || !FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  ApplyRefresh(FSession.ApplyTemplateMirroredToCurrentSpread(index));
}

void TFrmMain::TemplateRenameClick() {
  const int index = PopupTemplateIndex();
  if (index < 0) return;
  QString name;
  if (!AskTemplateName(this, QStringLiteral("Renomear template"), QStringLiteral("Novo nome:"),
                       FSession.Templates().Items[size_t(index)]->Name, name))
    return;
  TAlbumTemplate* tpl = EnsureUserEditableTemplate(index);
  if (!tpl) return;
  QString error;
  const bool written = RenameUserTemplate(FSession.Templates(), *tpl, name, TemplatesBaseFolder(), &error);
  BuildTemplates();  // a native has become its user copy even when the rename failed
  Check(written, error);
}

void TFrmMain::TemplateUpdateClick() {
  const int index = PopupTemplateIndex();
  if (index < 0 || !FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  if (VYXConfirm(QStringLiteral("Substituir o desenho deste template pela lâmina atual?"),
                 QStringLiteral("Confirmação")) != vyxrYes)
    return;
  TAlbumTemplate* tpl = EnsureUserEditableTemplate(index);
  if (!tpl) return;
  QString error;
  const bool written =
      RedrawUserTemplate(FSession.Templates(), *tpl, *FSession.Project()->Spreads()[FSession.Edit().CurrentSpread],
                         TemplatesBaseFolder(), &error);
  BuildTemplates();  // a native has become its user copy even when the redraw failed
  Check(written, error);
}

void TFrmMain::TemplateDeleteClick() {
  const int index = PopupTemplateIndex();
  if (index < 0) return;
  if (VYXConfirm(QStringLiteral("Excluir o template \"%1\"?").arg(FSession.Templates().Items[size_t(index)]->Name),
                 QStringLiteral("Confirmação")) != vyxrYes)
    return;
  QString error;
  Check(DeleteLibraryTemplate(FSession.Templates(), index, TemplatesBaseFolder(), &error), error);
  BuildTemplates();
}
