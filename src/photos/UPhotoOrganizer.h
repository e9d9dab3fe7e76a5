#pragma once
// "Organizar fotos": the modal dialog in which the user tags the project's
// photos, scores them with one to three stars, edits the project's tag list
// (whose order drives the automatic layout) and sets the three editorial
// settings. Tags and classifications change in place at once; Cancel puts them
// back from the snapshot taken when the dialog was made; the editorial
// settings reach the project only on OK.
//
// Thumbnails are decoded by the caller: the grid asks for them through the
// request callback and paints what the peek callback returns; the caller
// reports each arrival through HandleThumbReady.

#include <QDialog>
#include <QHash>
#include <QImage>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "model/UAlbumProject.h"
#include "photos/UOrganizerVisualModel.h"
#include "platform/Colors.h"
#include "ui/UVYXControlsBase.h"

class QLabel;
class QListWidget;
class QScrollArea;
class QTimer;
class QWidget;
class TVYXCheckBox;
class TVYXScrollBar;
class TVYXSpinEdit;

struct TOrgRunResult {
  bool Confirmed = false;  // closed with OK
  bool Changed = false;    // a command changed the project
};

// The caller's cached thumbnail of a photo index, or null; it stays the caller's.
using TOrgThumbEvent = std::function<const QImage*(int AIndex)>;
// Asks the caller to decode the thumbnail of a photo index.
using TOrgThumbRequest = std::function<void(int AIndex)>;

// "★" repeated the score times, the score clamped to 1..3.
QString ScoreStars(int AScore);

// The eight tag colours, by a tag's position in the tag list.
extern const std::array<TColor, 8> Pal;

class TPhotoOrganizerForm : public QDialog {
  Q_OBJECT
 public:
  TPhotoOrganizerForm(QWidget* AOwner, TAlbumProject* AProject, TOrgThumbEvent APeek, TOrgThumbRequest ARequest,
                      int AMaxPhysicalSlots);
  ~TPhotoOrganizerForm() override;

  // Shows the dialog modally; anything but OK restores the snapshot.
  TOrgRunResult RunEx();
  // A thumbnail was cached: repaints on the next tick when the photo is on screen.
  void HandleThumbReady(int AIndex);

  // Copies a library tag into the project unless a tag of that name (A-Z
  // ignoring case) exists; true when it was added.
  bool CopyGlobalTagToProject(const QString& AName, const QString& ASourceTagId, TTagDensityMode ADensityMode,
                              int AMinPhotos, int AMaxPhotos);

  // ---- commands ----
  void ApplyTagClick();
  void RemoveTagClick();
  void ApplyScoreToSelection(int AScore);
  void NewTagClick();
  void RenameTagClick();
  void DeleteTagClick();
  void MoveTagUpClick();
  void MoveTagDownClick();
  // Opens the tag library ("Biblioteca de Tags") and saves it afterwards.
  void GlobalTagsClick();
  void SelectAllClick();
  void ClearSelClick();
  void OkClick();
  void CancelClick();

  // ---- grid ----
  void RebuildVisual();
  void Relayout();
  // Paints the grid (the paint box's whole area) on ACanvas.
  void GridPaint(QPainter& ACanvas);
  int CellAt(int AX, int AY) const;
  void GridMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers AShift, int AX, int AY);
  void GridMouseWheel(const QWheelEvent& AEvent);
  void VisibleVisualRange(int& AFirst, int& ALast) const;
  void RequestVisibleThumbs();
  void RefreshTick();

  // ---- state, for the main window and tests ----
  bool Changed() const { return FChanged; }
  const TOrgVisualArr& Visual() const { return FVisual; }
  const std::vector<int>& RealToVisualIdx() const { return FRealToVisualIdx; }
  int Cols() const { return FCols; }
  int Anchor() const { return FAnchor; }
  bool IsSelected(int AIndex) const;
  void SetSelected(int AIndex, bool AValue);
  int SelectedCount() const;
  bool Dirty() const { return FDirty; }
  // The classification the grid shows for a photo, or null.
  TPhotoClassification* ClassOf(int AIndex) const;
  // The colour of a tag by its list position; 0x808080 for null or a foreign tag.
  TColor TagDisplayColor(const TPhotoTag* ATag) const;
  TPhotoTag* SelectedTag() const;
  TOrgGridGeometry Geometry() const;

  QWidget* Grid() const { return FGrid; }
  TVYXScrollBar* VScroll() const { return FVScroll; }
  QListWidget* TagList() const { return FTagList; }
  QLabel* Status() const { return FStatus; }
  QLabel* SelLabel() const { return FSelLbl; }
  TVYXSpinEdit* MaxPerSpread() const { return FMaxPerSpread; }
  TVYXCheckBox* MixTags() const { return FMixTags; }
  TVYXCheckBox* UseFaceAI() const { return FUseFaceAI; }
  // The button with this caption, or null.
  TVYXButton* ButtonByCaption(const QString& ACaption) const;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct TSnapTag {
    QString Id, Name, SourceTagId;
    int EditorialOrder = 0;
    TTagDensityMode DensityMode = dmAutomatic;
    int MinPhotos = 0, MaxPhotos = 0;
  };
  struct TSnapClass {
    QString PhotoFile, TagId;
    int Score = 1;
  };

  void BuildUI();
  // The paint box of the grid, wired to the grid handlers.
  QWidget* CreateGrid(QWidget* AParent);
  void AlignControls();
  void TakeSnapshot();
  void RestoreSnapshot();
  void MarkChanged() { FChanged = true; }
  int PhotoCount() const;
  int TagPhotoCount(const TPhotoTag* ATag) const;
  void SyncEditorialOrder();
  void RefreshTagList();
  void UpdateStatus();
  void SetAllSel(bool AFlag);
  void FullRefresh();
  void SelectTagRow(int ARow);
  void VScrollChange();
  void FormResizeH();
  // The form's key handler; true when the key was consumed.
  bool FormKeyDownH(QKeyEvent& AKey);
  struct TGridFonts;
  TGridFonts& GridFonts();
  void PaintHeader(QPainter& ACanvas, TGridFonts& AFonts, const TOrgVisualItem& AItem, int AY, int AWidth);
  void PaintPhoto(QPainter& ACanvas, TGridFonts& AFonts, const TOrgVisualItem& AItem, int AY);

  TAlbumProject* FProject;
  TOrgThumbEvent FPeek;
  TOrgThumbRequest FRequest;
  int FMaxPhysicalSlots;
  bool FChanged = false;
  QTimer* FRefreshTimer = nullptr;
  bool FDirty = false;
  std::vector<bool> FReqMark;
  std::vector<TSnapTag> FSnapTags;
  std::vector<TSnapClass> FSnapClasses;

  QWidget* FRight = nullptr;      // the right-hand panel: a box scrolling its controls
  QScrollArea* FRightBox = nullptr;
  TVYXScrollBar* FRightBar = nullptr;
  int FRightContentH = 0;          // the height its controls need
  QWidget* FBottomBar = nullptr;
  QWidget* FBtnBar = nullptr;
  QWidget* FGridHost = nullptr;
  QWidget* FGrid = nullptr;
  TVYXScrollBar* FVScroll = nullptr;
  QListWidget* FTagList = nullptr;
  QLabel* FStatus = nullptr;
  QLabel* FSelLbl = nullptr;
  QLabel* FHint = nullptr;
  TVYXSpinEdit* FMaxPerSpread = nullptr;
  TVYXCheckBox* FMixTags = nullptr;
  TVYXCheckBox* FUseFaceAI = nullptr;
  QLabel* FUseFaceAIHint = nullptr;

  std::vector<bool> FSel;
  int FAnchor = -1;
  int FCellW = 210, FCellH = 138, FLabelH = 20, FGap = 12, FCols = 0, FHeaderH = 30;
  // Lower-case (A-Z) photo path -> classification; the project owns them.
  QHash<QString, TPhotoClassification*> FClassIndex;
  TOrgVisualArr FVisual;
  std::vector<int> FRealToVisualIdx;
  TVYXWheelSteps FWheel;
  std::shared_ptr<TGridFonts> FGridFonts;  // the grid's fonts and laid-out texts (made on first paint)

  // The organizer's colours, taken from the theme when the dialog is built.
  TColor clBg, clPanel, clCell, clAccent, clSilver;
};
