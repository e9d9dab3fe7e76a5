#pragma once
// The new-project dialog: name, client (layouter profile), album format from
// the built-in presets, the user's format models or typed values, spreads,
// resolution, safe margin and the printer's cover template. In edit mode it is
// the project properties: name and format of the open project, whose spreads
// are resized only when every frame still fits.
//
// A frameless window at fixed pixel positions; Enter confirms and Esc cancels
// from any control.

#include <QDialog>
#include <QRect>
#include <memory>

#include "model/UAlbumFormats.h"

class QLabel;
class QScrollArea;
class TAlbumProject;
class TCoverTemplate;
class TVYXButton;
class TVYXComboBox;
class TVYXEdit;
class TVYXScrollBar;
class TVYXSpinEdit;

class TFrmNewProject : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmNewProject(QWidget* TheOwner = nullptr);
  ~TFrmNewProject() override;

  // Turns the freshly built dialog into the properties editor of the project.
  void PrepareEditMode(TAlbumProject& AProject);
  // New-project mode, after the dialog was confirmed: the project the caller owns.
  std::unique_ptr<TAlbumProject> BuildProject();
  // Edit mode, after the dialog was confirmed: resizes the spreads and stores
  // the values; false, with the project unchanged, when a frame would not fit.
  bool ApplyEditTo(TAlbumProject& AProject);

  // Handlers, public so that they can be driven directly.
  void PresetChanged();
  void DimChanged();
  void SelCoverClicked();
  void RemCoverClicked();
  void CreateClicked();
  void SaveModelClicked();
  void UpdModelClicked();
  void DelModelClicked();
  void CancelDialog();

  bool CurrentCoverHasTemplate() const { return FCoverHasGab; }
  const TCoverTemplate& CoverTemplate() const { return *FCoverTmpl; }
  QRect CloseRect() const { return FCloseRect; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void RebuildPresetList(const QString& ASelectName);
  bool CurrentIsUserModel() const;
  void ApplyPreset();
  // The fields and commands the selected format leaves to the user.
  void ApplyLocks();
  void LoadDimsInto(const TFmtRec& AValues);
  void ClearCover();
  void UpdateCoverRow();
  void UpdateExported();
  // The five number fields in order and the resolution; false with the first
  // field that does not read (not a number, below 0, or 0 where it may not be).
  bool ReadFields(TFmtRec& AValues, TVYXEdit*& ABadField) const;
  // ReadFields, warning about a field that does not read and moving the focus
  // into it.
  bool ReadFormat(TFmtRec& AValues);
  // The body, its bar and the bottom bar at the window's present height.
  void PlaceBody();

  QLabel* FTitleLbl = nullptr;
  QScrollArea* FBody = nullptr;  // the rows between the title and the bottom bar
  TVYXScrollBar* FBodyBar = nullptr;
  int FBodyH = 0;  // the height the rows need
  QWidget* FBottomBar = nullptr;
  bool FCloseHot = false;
  QRect FCloseRect;
  TVYXEdit* FNameEdit = nullptr;
  TVYXComboBox* FPreset = nullptr;
  QLabel* FPresetLbl = nullptr;
  QLabel* FSpreadsLbl = nullptr;
  TVYXEdit* FTrimW = nullptr;
  TVYXEdit* FTrimH = nullptr;
  TVYXEdit* FBleedH = nullptr;
  TVYXEdit* FBleedV = nullptr;
  TVYXEdit* FSafe = nullptr;
  QLabel* FExportedLbl = nullptr;
  TVYXSpinEdit* FSpreads = nullptr;
  TVYXSpinEdit* FDpi = nullptr;
  TVYXButton* FCreateBtn = nullptr;
  TVYXButton* FSaveModelBtn = nullptr;
  TVYXButton* FUpdModelBtn = nullptr;
  TVYXButton* FDelModelBtn = nullptr;
  QLabel* FCoverLbl = nullptr;
  TVYXButton* FCoverSelBtn = nullptr;
  TVYXButton* FCoverRemBtn = nullptr;
  std::unique_ptr<TCoverTemplate> FCoverTmpl;
  bool FCoverHasGab = false;
  QLabel* FClientLbl = nullptr;
  TVYXComboBox* FClientCombo = nullptr;
  int FClientDy = 0;
  int FBuiltinCount = 2;
  bool FEditMode = false;
  TAlbumProject* FEditProject = nullptr;
  bool FSyncingPreset = false;
};
