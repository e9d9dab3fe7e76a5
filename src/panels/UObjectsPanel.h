#pragma once
// The objects tree of the right panel's objects tab: the cover with its
// objects and every spread, the current spread (and any other opened one)
// with its frames and objects in paint order from the top. A click selects, a
// double click or F2 names an object in place, dragging an item of the
// current spread up or down restacks it. The tree never changes the document:
// it reports through its events, and the window's timer calls Poll, which
// rebuilds the rows only when what they show has changed.

#include <QVector>
#include <functional>
#include <vector>

#include "canvas/UObjectsTreeRows.h"
#include "ui/UVYXControlsBase.h"

class TAlbumProject;
class TVYXEdit;
class TVYXScrollBar;

using TObjSelectEvent = std::function<void(int ASpread, bool AIsObject, int AItemIndex)>;
using TObjMoveSlotEvent = std::function<void(int ASpread, int AFrom, int ATo)>;
using TObjMoveObjectEvent = std::function<void(int ASpread, int AIndex, double ANewZ)>;
using TObjRenameEvent = std::function<void(int ASpread, int AIndex, const QString& ANewName)>;

// Draws icon ACode (TObjRowIcon) of the tree in ADim inside AR; other codes
// draw nothing.
void DrawObjIcon(QPainter& ACanvas, const QRect& AR, int ACode, TColor ADim);

class TObjectsPanelTree : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TObjectsPanelTree(QWidget* AParent = nullptr);

  // The only input from outside: the open project (null: none), the current
  // spread, the cover-view flag and the selected frame and object.
  void Poll(const TAlbumProject* AProject, int ACurrentSpread, bool AViewingCover, int ASlotSel, int AObjSel);
  // Builds the rows again from the last polled project.
  void ForceRebuild();

  const TObjRows& Rows() const { return FRows; }
  int SelRow() const { return FSelRow; }
  int Top() const { return FTop; }
  int RowH() const;
  int VisibleRows() const;
  int DropGap() const { return FDropGap; }
  bool DragActive() const { return FDragActive; }
  int RenameRow() const { return FRenameRow; }
  QString Sig() const { return FSig; }

  // The captions of the visible rows where they are painted.
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;

  TObjSelectEvent OnSelect;
  TObjMoveSlotEvent OnMoveSlot;
  TObjMoveObjectEvent OnMoveObject;
  TObjRenameEvent OnRenameObject;

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void DblClick() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  // A row's caption: where and in which font it is drawn, and its colour.
  struct TRowText {
    TVYXCaptionPlace Place;
    TColor Color;
  };

  int ContentW() const;
  int IconSize() const;
  bool ValidRow(int ARow) const { return ARow >= 0 && ARow < int(FRows.size()); }
  bool IsObjectItem(int ARow) const;
  int RowAtY(int AY) const;
  int LastVisibleRow() const;
  TRowText RowText(int ARow) const;
  void SyncBar();
  void BarChange();
  void EnsureRowVisible(int ARow);
  void ToggleSpread(int ASpread);
  void StartRename(int ARow);
  void CommitRename();
  void CancelRename();
  // Hides the name field, keeping the keyboard in the tree.
  void HideRenameEdit();
  void DoDrop();
  void ClearDrag();
  void PaintRow(QPainter& p, int ARow);

  const TAlbumProject* FProject = nullptr;
  int FCurrentSpread = -1;
  bool FViewingCover = false;
  TObjRows FRows;
  std::vector<bool> FExpanded;
  bool FCoverExpanded = false;
  int FTop = 0;
  int FSelRow = -1;
  TVYXScrollBar* FBar = nullptr;
  QString FSig;
  QString FCtxKey;
  int FDragRow = -1;
  bool FDragActive = false;
  int FDragStartY = 0;
  int FDropGap = -1;
  int FDownRow = -1;
  TVYXEdit* FRenameEdit = nullptr;
  int FRenameRow = -1;
  TVYXWheelSteps FWheel;
};
