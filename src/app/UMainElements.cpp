// The elements tab's commands: inserting an element into the current spread
// (always through a private copy for the project), adding a picture to the
// library, the group menu of the tab and the menu of one element.
#include <QFileDialog>
#include <QFileInfo>

#include "app/UMain.h"
#include "model/UElementsLibrary.h"
#include "panels/UElementsPanel.h"
#include "panels/URightPanel.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

enum : int {
  kGroupNew = 1,
  kGroupRename = 2,
  kGroupDelete = 3,
  kElRename = 1,
  kElRemove = 2,
  kElToRoot = 100,
  kElToNewGroup = 101,
  kElToGroup0 = 200,
};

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

void TFrmMain::WireElementsView() {
  FElGrid = FRightPanel->ElementsGrid();
  FRightPanel->OnAddElement = [this](QWidget& sender) { Guarded([this, &sender] { ElAddBtnClick(sender); }); };
  FRightPanel->OnGroupMenu = [this](QWidget& sender) { Guarded([this, &sender] { ElGroupBtnClick(sender); }); };
  FElGrid->OnInsertElement = [this](TVYXElementsGrid&, const QString& id) {
    Guarded([this, id] { ElGridInsert(id); });
  };
  FElGrid->OnElementContext = [this](TVYXElementsGrid&, const QString& id, const QPoint& at) {
    Guarded([this, id, at] { ElGridContext(id, at); });
  };
}

void TFrmMain::ElGridInsert(const QString& AId) {
  if (!FSession.Project()) return;
  if (!ObjectInsertSpread()) {
    VYXInfo(QStringLiteral("Abra uma lâmina para inserir o elemento."), QStringLiteral("Informação"));
    return;
  }
  // The object refers to its own copy, so later library changes never reach the spread.
  const QString copy = SnapshotElementToProject(AId);
  if (copy.isEmpty()) {
    VYXError(QStringLiteral("Não foi possível inserir o elemento."), kErrorTitle);
    return;
  }
  const int index = ElementIndexOfId(AId);
  InsertSpreadImageObjectFromFile(copy, index >= 0 ? ElementByIndex(index).Name : QString());
}

void TFrmMain::ElAddBtnClick(QWidget&) {
  QFileDialog dialog(this, QStringLiteral("Adicionar imagem à biblioteca"));
  SetupOpenFileDialog(dialog, QStringLiteral("Imagens (PNG, JPG)|*.png;*.jpg;*.jpeg|Imagem PNG|*.png"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString error;
  if (AddElement(dialog.selectedFiles().constFirst(), FElGrid->TargetGroup(), error).isEmpty()) {
    VYXError(QStringLiteral("Não foi possível adicionar a imagem:\r\n") + error, kErrorTitle);
    return;
  }
  FElGrid->Refresh();
}

void TFrmMain::ElGroupBtnClick(QWidget& ASender) {
  const QString group = FElGrid->TargetGroup();
  const bool has = !group.isEmpty();
  TVYXContextMenu& menu = FRightPanel->GroupMenu();
  TMenuItem& items = menu.Items();
  items.Clear();
  const auto add = [&](const QString& caption, int tag, bool enabled) {
    TMenuItem* item = items.Add(caption, [this](TMenuItem& i) { Guarded([this, &i] { ElGroupPopupClick(i); }); });
    item->SetTag(tag);
    item->SetEnabled(enabled);
  };
  add(QStringLiteral("Novo grupo..."), kGroupNew, true);
  add(has ? QStringLiteral("Renomear grupo ") + Quoted(group) + QStringLiteral("...")
          : QStringLiteral("Renomear grupo atual..."),
      kGroupRename, has);
  add(has ? QStringLiteral("Excluir grupo ") + Quoted(group) : QStringLiteral("Excluir grupo atual"), kGroupDelete,
      has);
  menu.SetPopupComponent(&ASender);
  const QPoint at = ASender.mapToGlobal(QPoint(0, ASender.height()));
  menu.PopUp(at.x(), at.y());
}

void TFrmMain::ElGroupPopupClick(TMenuItem& ASender) {
  const QString group = FElGrid->TargetGroup();
  QString name;
  switch (ASender.Tag()) {
    case kGroupNew:
      if (!AskGroupName(this, QStringLiteral("Novo grupo"), QStringLiteral("Nome do grupo:"), QString(), name)) return;
      ReportSave(CreateElementGroup(name));
      FElGrid->SetTargetGroup(name.trimmed());
      break;
    case kGroupRename:
      if (group.isEmpty() ||
          !AskGroupName(this, QStringLiteral("Renomear grupo"), QStringLiteral("Novo nome:"), group, name))
        return;
      ReportSave(RenameElementGroup(group, name));
      FElGrid->SetTargetGroup(name.trimmed());
      break;
    case kGroupDelete:
      if (group.isEmpty() ||
          VYXConfirm(QStringLiteral("Excluir o grupo ") + Quoted(group) +
                         QStringLiteral("?\r\nOs elementos dele voltam para a raiz (nenhum PNG é apagado)."),
                     kConfirmTitle) != vyxrYes)
        return;
      ReportSave(DeleteElementGroup(group));
      FElGrid->SetTargetGroup(QString());
      break;
    default: return;
  }
  FElGrid->Refresh();
}

void TFrmMain::ElGridContext(const QString& AId, const QPoint& AScreenPt) {
  TVYXContextMenu& menu = FRightPanel->ElementMenu();
  TMenuItem& items = menu.Items();
  items.Clear();
  const auto add = [this, AId](TMenuItem& parent, const QString& caption, int tag) {
    parent.Add(caption, [this, AId](TMenuItem& i) { Guarded([this, &i, AId] { ElCtxPopupClick(i, AId); }); })
        ->SetTag(tag);
  };
  add(items, QStringLiteral("Renomear..."), kElRename);
  TMenuItem* move = items.Add(QStringLiteral("Mover para"));
  add(*move, QStringLiteral("(Raiz)"), kElToRoot);
  for (int i = 0; i < ElementGroupCount(); ++i) add(*move, ElementGroupName(i), kElToGroup0 + i);
  add(*move, QStringLiteral("Novo grupo..."), kElToNewGroup);
  items.Add(QStringLiteral("-"));
  add(items, QStringLiteral("Remover da biblioteca"), kElRemove);
  menu.SetPopupComponent(FElGrid);
  menu.PopUp(AScreenPt.x(), AScreenPt.y());
}

void TFrmMain::ElCtxPopupClick(TMenuItem& ASender, const QString& AId) {
  const QString id = AId;  // a copy: the menu and its items may go while a dialog runs
  if (id.isEmpty()) return;
  const int tag = int(ASender.Tag());
  QString answer;
  if (tag == kElRename) {
    if (!VYXInputText(this, QStringLiteral("Renomear elemento"), QStringLiteral("Nome de exibição:"), answer)) return;
    ReportSave(RenameElement(id, answer));
  } else if (tag == kElRemove) {
    const QString question = QStringLiteral(
        "Remover este elemento da biblioteca?\r\nElementos já inseridos em projetos não são afetados.");
    if (VYXConfirm(question, kConfirmTitle) != vyxrYes)
      return;
    ReportSave(RemoveElement(id));
  } else if (tag == kElToRoot) {
    ReportSave(MoveElementToGroup(id, QString()));
  } else if (tag == kElToNewGroup) {
    if (!AskGroupName(this, QStringLiteral("Novo grupo"), QStringLiteral("Nome do grupo:"), QString(), answer))
      return;
    const bool saved = CreateElementGroup(answer);
    ReportSave(saved);
    if (saved) ReportSave(MoveElementToGroup(id, answer.trimmed()));
  } else if (tag >= kElToGroup0 && tag - kElToGroup0 < ElementGroupCount()) {
    ReportSave(MoveElementToGroup(id, ElementGroupName(tag - kElToGroup0)));
  } else {
    return;
  }
  FElGrid->Refresh();
}
