#include "app/UNewProject.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/UVYXDialogs.h"
#include "platform/PascalText.h"
#include "ui/UVYXControls.h"

TFrmNewProject::TFrmNewProject(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(QStringLiteral("Novo projeto"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Nome do projeto"), this));
  FNameEdit = new QLineEdit(this);
  FNameEdit->setObjectName(QStringLiteral("FNameEdit"));
  layout->addWidget(FNameEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  FCreateBtn = new TVYXButton(this);
  FCreateBtn->SetCaption(QStringLiteral("Criar"));
  FCreateBtn->SetDefault(true);
  FCreateBtn->SetAccent(true);
  FCreateBtn->setFixedSize(86, 31);
  FCreateBtn->OnClick = [this](QWidget&) { CreateClicked(); };
  auto* cancel = new TVYXButton(this);
  cancel->SetCaption(QStringLiteral("Cancelar"));
  cancel->SetCancel(true);
  cancel->setFixedSize(84, 31);
  cancel->OnClick = [this](QWidget&) { reject(); };
  buttons->addWidget(FCreateBtn);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(420, 150);
}

QString TFrmNewProject::ProjectName() const { return Trim(FNameEdit->text()); }

void TFrmNewProject::PrepareEditMode(const TAlbumProject& AProject) {
  FEditMode = true;
  setWindowTitle(QStringLiteral("Propriedades do Projeto"));
  FCreateBtn->SetCaption(QStringLiteral("Aplicar"));
  FNameEdit->setText(AProject.Name());
}

void TFrmNewProject::CreateClicked() {
  if (!FEditMode && ProjectName().isEmpty()) {
    FNameEdit->setFocus();
    VYXWarning(QStringLiteral("Informe o nome do projeto."), QStringLiteral("Aviso"));
    return;
  }
  accept();
}

std::unique_ptr<TAlbumProject> TFrmNewProject::BuildProject() const {
  auto project = std::make_unique<TAlbumProject>();
  project->SetName(ProjectName());
  project->SetSpreadCount(NewProjectSpreadCount);
  project->SetModified(true);
  return project;
}

bool TFrmNewProject::ApplyEditTo(TAlbumProject& AProject) const {
  if (AProject.Name() == ProjectName()) return false;
  AProject.SetName(ProjectName());
  return true;
}
