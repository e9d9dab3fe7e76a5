// The elements tab's commands: inserting an element into the current spread
// (the session's, always through a private copy for the project), adding a
// picture to the library, the group menu of the tab and the menu of one
// element (the right panel fills both from the values given here).
#include <QFileDialog>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "model/UElementsLibrary.h"
#include "panels/URightPanel.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

const QString kErrorTitle = QStringLiteral("Erro");
const QString kConfirmTitle = QStringLiteral("Confirmação");

// A refused index write shows the store's message.
void ReportSave(bool ASaved) {
  if (!ASaved) VYXError(ElementsSaveErrorText(), kErrorTitle);
}

// Asks for a group name; false when cancelled or blank.
bool AskGroupName(QWidget* AOwner, const QString& ATitle, const QString& APrompt, const QString& AInitial,
                  QString& AName) {
  AName = AInitial;
  return VYXInputText(AOwner, ATitle, APrompt, AName) && !AName.trimmed().isEmpty();
}

QString Quoted(const QString& AText) { return QStringLiteral("\"") + AText + QStringLiteral("\""); }

}  // namespace

void TMainWindowBuilder::WireElementsView(TFrmMain& W) {
  TRightPanel& p = *W.FRightParts.Panel;
  p.OnAddElement = [&W](const QString& AGroup) { W.Guarded([&] { W.ElAddBtnClick(AGroup); }); };
  p.OnGroupMenu = [&W](const QString& AGroup) { W.Guarded([&] { W.ElGroupBtnClick(AGroup); }); };
  p.OnGroupCommand = [&W](int ACommand, const QString& AGroup) {
    W.Guarded([&] { W.ElGroupPopupClick(ACommand, AGroup); });
  };
  p.OnInsertElement = [&W](const QString& AId) { W.Guarded([&] { W.ElGridInsert(AId); }); };
  p.OnElementContext = [&W](const QString& AId, QPoint AScreenPt) {
    W.Guarded([&] { W.ElGridContext(AId, AScreenPt); });
  };
  p.OnElementCommand = [&W](const QString& AId, int ACommand) {
    W.Guarded([&] { W.ElCtxPopupClick(AId, ACommand); });
  };
}

// Inserts a private project copy of the element into the current spread.
void TFrmMain::ElGridInsert(const QString& AId) {
  const TEditSession::TElementInsert inserted = FSession.InsertElement(AId);
  if (!inserted.Info.isEmpty()) VYXInfo(inserted.Info, QStringLiteral("Informação"));
  if (!inserted.Error.isEmpty()) VYXError(inserted.Error, kErrorTitle);
  ApplyRefresh(inserted.Refresh);
}

// The tab's commands and menus, here and below, with the group new images go
// into; the commands are TRightPanel's TGroupCommand and TElementCommand.
void TFrmMain::ElAddBtnClick(const QString& AGroup) {
  QFileDialog dialog(this, QStringLiteral("Adicionar imagem à biblioteca"));
  SetupOpenFileDialog(dialog, QStringLiteral("Imagens (PNG, JPG)|*.png;*.jpg;*.jpeg|Imagem PNG|*.png"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString error;
  if (AddElement(dialog.selectedFiles().constFirst(), AGroup, error).isEmpty()) {
    VYXError(QStringLiteral("Não foi possível adicionar a imagem:\r\n") + error, kErrorTitle);
    return;
  }
  FRightParts.Panel->RefreshElements();
}

void TFrmMain::ElGroupBtnClick(const QString& AGroup) { FRightParts.Panel->ShowGroupMenu(AGroup); }

void TFrmMain::ElGroupPopupClick(int ACommand, const QString& AGroup) {
  QString name;
  switch (ACommand) {
    case TRightPanel::ElGroupNew:
      if (!AskGroupName(this, QStringLiteral("Novo grupo"), QStringLiteral("Nome do grupo:"), QString(), name)) return;
      ReportSave(CreateElementGroup(name));
      FRightParts.Panel->SetTargetGroup(name.trimmed());
      break;
    case TRightPanel::ElGroupRename:
      if (AGroup.isEmpty() ||
          !AskGroupName(this, QStringLiteral("Renomear grupo"), QStringLiteral("Novo nome:"), AGroup, name))
        return;
      ReportSave(RenameElementGroup(AGroup, name));
      FRightParts.Panel->SetTargetGroup(name.trimmed());
      break;
    case TRightPanel::ElGroupDelete:
      if (AGroup.isEmpty() ||
          VYXConfirm(QStringLiteral("Excluir o grupo ") + Quoted(AGroup) +
                         QStringLiteral("?\r\nOs elementos dele voltam para a raiz (nenhum PNG é apagado)."),
                     kConfirmTitle) != vyxrYes)
        return;
      ReportSave(DeleteElementGroup(AGroup));
      FRightParts.Panel->SetTargetGroup(QString());
      break;
    default: return;
  }
  FRightParts.Panel->RefreshElements();
}

void TFrmMain::ElGridContext(const QString& AId, const QPoint& AScreenPt) {
  QStringList groups;
  for (int i = 0; i < ElementGroupCount(); ++i) groups << ElementGroupName(i);
  FRightParts.Panel->ShowElementMenu(AId, groups, AScreenPt);
}

void TFrmMain::ElCtxPopupClick(const QString& AId, int ACommand) {
  const QString id = AId;  // a copy: the menu and its items may go while a dialog runs
  if (id.isEmpty()) return;
  QString answer;
  if (ACommand == TRightPanel::ElRename) {
    if (!VYXInputText(this, QStringLiteral("Renomear elemento"), QStringLiteral("Nome de exibição:"), answer)) return;
    ReportSave(RenameElement(id, answer));
  } else if (ACommand == TRightPanel::ElRemove) {
    const QString question = QStringLiteral(
        "Remover este elemento da biblioteca?\r\nElementos já inseridos em projetos não são afetados.");
    if (VYXConfirm(question, kConfirmTitle) != vyxrYes)
      return;
    ReportSave(RemoveElement(id));
  } else if (ACommand == TRightPanel::ElToRoot) {
    ReportSave(MoveElementToGroup(id, QString()));
  } else if (ACommand == TRightPanel::ElToNewGroup) {
    if (!AskGroupName(this, QStringLiteral("Novo grupo"), QStringLiteral("Nome do grupo:"), QString(), answer))
      return;
    const bool saved = CreateElementGroup(answer);
    ReportSave(saved);
    if (saved) ReportSave(MoveElementToGroup(id, answer.trimmed()));
  } else if (ACommand >= TRightPanel::ElToGroup0 && ACommand - TRightPanel::ElToGroup0 < ElementGroupCount()) {
    ReportSave(MoveElementToGroup(id, ElementGroupName(ACommand - TRightPanel::ElToGroup0)));
  } else {
    return;
  }
  FRightParts.Panel->RefreshElements();
}
