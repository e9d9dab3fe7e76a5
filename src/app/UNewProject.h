#pragma once
// The new-project dialog in its plain form: the project name, the album's
// default format and ten spreads. In edit mode it renames the open project.

#include <QDialog>
#include <memory>

#include "model/UAlbumProject.h"

class QLineEdit;
class TVYXButton;

class TFrmNewProject : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmNewProject(QWidget* AOwner = nullptr);

  // Turns the dialog into the properties editor of an open project.
  void PrepareEditMode(const TAlbumProject& AProject);
  // A new project from the dialog's values, marked modified; the caller owns it.
  std::unique_ptr<TAlbumProject> BuildProject() const;
  // Applies the edited values to the project; true when something changed.
  bool ApplyEditTo(TAlbumProject& AProject) const;

  QString ProjectName() const;
  // The create (apply) button's action: refuses an empty name in new-project mode.
  void CreateClicked();

 private:
  QLineEdit* FNameEdit = nullptr;
  TVYXButton* FCreateBtn = nullptr;
  bool FEditMode = false;
};

// Spreads of a new project made by this dialog.
constexpr int NewProjectSpreadCount = 10;
