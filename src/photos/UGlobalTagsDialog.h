#pragma once
// "Biblioteca de Tags": the modal dialog in which the user edits the per-user
// tag library (groups, tags, their order and photo density in each group),
// copies ticked tags into the project and saves the project's tags into a
// group. The library is changed in place; the caller loads it before and saves
// it after. The project changes only through the copy callback.

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

#include "model/UAlbumProject.h"

class QLabel;
class QWidget;
class TGlobalTag;
class TGlobalTagLibrary;
class TVYXRadioButton;
class TVYXSpinEdit;
class TVYXTreeNode;
class TVYXTreeView;
class TVYXButton;

// Copies one library tag into the project: name, library tag id, density
// mode, minimum, maximum. True when it was added, false when already there.
using TCopyGlobalTagFunc = std::function<bool(const QString& AName, const QString& ASourceTagId,
                                              TTagDensityMode ADensityMode, int AMinPhotos, int AMaxPhotos)>;

struct TTagGroupPair {
  QString TagId;
  QString GroupId;
};

// Supplies the click handlers of the group chooser's two buttons.
struct TChooseGroupHelper {
  QDialog* Form = nullptr;
  void OkClick() { Form->done(QDialog::Accepted); }
  void CancelClick() { Form->done(QDialog::Rejected); }
};

// The group chooser ("Grupo de destino"): an existing group, or a new one made
// from a prompt through the last entry "<Novo Grupo...>". False when cancelled
// or when the new group's name is empty.
bool ChooseGroupDialog(QWidget* AOwner, TGlobalTagLibrary& ALib, QString& AGroupId);

// Appends a new library tag with exactly this name and a fresh id, even when a
// tag of that name exists.
TGlobalTag* ForceNewGlobalTag(TGlobalTagLibrary& ALib, const QString& AName);

class TGlobalTagsForm : public QDialog {
  Q_OBJECT
 public:
  TGlobalTagsForm(QWidget* AOwner, TGlobalTagLibrary* ALib, TAlbumProject* AProject, TCopyGlobalTagFunc ACopy);

  // Shows the dialog modally; true when at least one tag was copied into the project.
  static bool Execute(QWidget* AOwner, TGlobalTagLibrary* ALib, TAlbumProject* AProject, TCopyGlobalTagFunc ACopy);

  // Commits what is typed in the two spin edits, then closes.
  void done(int r) override;

  // ---- tree and panel ----
  // Rebuilds the tree from the library, re-applying the check marks; with
  // AKeepSelection the selected tag row is selected again.
  void RefreshTree(bool AKeepSelection);
  void RefreshPropPanel();

  // ---- commands ----
  void NovoGrupoClick();
  void RenomearGrupoClick();
  void ExcluirGrupoClick();
  void NovaTagClick();
  void AdicionarAoGrupoClick() { ApplyToGroup(false); }
  void MoverParaGrupoClick() { ApplyToGroup(true); }
  void RemoverDoGrupoClick();
  void ExcluirTagClick();
  void SubirClick() { MoveSelected(-1); }
  void DescerClick() { MoveSelected(+1); }
  void AddToProjectClick();
  void PushFromProjectClick();
  void FecharClick() { done(QDialog::Accepted); }

  // ---- state, for tests ----
  bool ProjectChanged() const { return FProjectChanged; }
  const QString& SelGroupId() const { return FSelGroupId; }
  const QString& SelTagId() const { return FSelTagId; }
  TVYXTreeView* Tree() const { return FTree; }
  TVYXRadioButton* RadioAuto() const { return FRadioAuto; }
  TVYXRadioButton* RadioCustom() const { return FRadioCustom; }
  TVYXSpinEdit* MinEdit() const { return FMinEdit; }
  TVYXSpinEdit* MaxEdit() const { return FMaxEdit; }
  QLabel* PropCaption() const { return FPropCaption; }
  QLabel* PropUsedIn() const { return FPropUsedIn; }
  // The button with this caption, or null.
  TVYXButton* ButtonByCaption(const QString& ACaption) const;

 private:
  void BuildUI();
  void TreeSelChanged(TVYXTreeNode* ANode);
  void TreeCheckChanged(TVYXTreeNode* ANode);
  void DensityModeClick();
  void MinMaxChange();
  void FormCloseCommit();
  // The ticked tag rows in tree order.
  std::vector<TTagGroupPair> CheckedPairs() const;
  // The ticked pairs, else the selected tag's.
  std::vector<TTagGroupPair> CollectTargetPairs() const;
  void ApplyToGroup(bool ARemoveFromSource);
  void MoveSelected(int ADelta);

  TGlobalTagLibrary* FLib;
  TAlbumProject* FProject;
  TCopyGlobalTagFunc FCopy;
  bool FProjectChanged = false;
  TVYXTreeView* FTree = nullptr;
  QHash<QString, bool> FChecked;  // "tag id@group id" -> ticked
  QLabel* FPropCaption = nullptr;
  QLabel* FPropUsedIn = nullptr;
  TVYXRadioButton* FRadioAuto = nullptr;
  TVYXRadioButton* FRadioCustom = nullptr;
  TVYXSpinEdit* FMinEdit = nullptr;
  TVYXSpinEdit* FMaxEdit = nullptr;
  QWidget* FPropPanel = nullptr;
  QString FSelGroupId;
  QString FSelTagId;
  bool FUpdatingProps = false;
};
