#pragma once
// The editing state of the spread canvas: which spread is shown, what is
// selected, which overlays are on, which gesture runs and which guards are up.
// The main window holds one and every editing command reads and writes it.

#include <QPoint>
#include <QString>
#include <vector>

#include "canvas/UUndoHistory.h"
#include "layout/UGuidedLocalOps.h"

class TAlbumProject;
class TAlbumSpread;

struct TSpreadEditState {
  // document and view
  int CurrentSpread = 0;
  bool ViewingCover = false;
  // Frames follow the photos: every change recomposes the spread.
  bool GuidedMode = false;

  // selection: slots of the current spread in the order they were added, the
  // active slot (a member when the list is not empty), the selected object
  int SelectedSlotIndex = -1;
  TIntArray SelectedSlots;
  int SelectedGradient = -1;
  int SelectedPhotoIndex = -1;
  QString SelectedPhotoFile;
  int SwapSourceSlot = -1;
  int DragHoverSlot = -1;
  int LastPropsSlot = -1;

  // view toggles of the "Exibir" menu (switched on when the interface is built)
  bool ShowSafeArea = false, ShowFold = false, ShowRulers = false, ShowCutLine = false, ShowSnap = false;

  // guards and modes
  bool UpdatingProperties = false;
  bool InteractiveRendering = false;
  bool KeyboardEditing = false;
  bool InCanvasPaint = false;
  // Raised whenever a project is set or closed and whenever a photo leaves the
  // project; background results of another generation are dropped.
  int ProjectGeneration = 0;

  // gestures
  bool DraggingPhoto = false, DraggingSlot = false, ResizingSlot = false, GroupResizing = false,
       MarqueeSelecting = false, SlotDragArmed = false;
  int GradDragKind = 0;
  QPoint MarqueeStart, MarqueeCurrent;
  double SnapGuideX = -1.0, SnapGuideY = -1.0;

  // press state of a slot gesture: where it started, the active slot's
  // geometry and photo offsets, every slot's geometry (by slot index), the
  // group box (fractions of the spread) and the resize handle (-1, 0, 1 each
  // way)
  QPoint DragStartPoint;
  double DragStartSlotX = 0, DragStartSlotY = 0, DragStartSlotW = 0, DragStartSlotH = 0;
  double DragStartOffsetX = 0, DragStartOffsetY = 0;
  std::vector<double> GroupOriginalX, GroupOriginalY, GroupOriginalW, GroupOriginalH;
  struct TGroupBounds {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
  } GroupResizeBounds;
  int SlotRzHX = 0, SlotRzHY = 0;

  // the filled slot armed for a guided drag, where it was pressed, and the
  // one-time hint
  TSlotDragOrigin SlotDragArm;
  QPoint SlotDragArmPt;
  bool G4HintShown = false;

  // press state of an object gesture (GradDragKind 1 move, 2 resize)
  int GradDragHX = 0, GradDragHY = 0;
  QPoint GradDragStart;
  double GradD0X = 0, GradD0Y = 0, GradD0W = 0, GradD0H = 0;

  bool IsSlotSelected(int ASlot) const;
  // Selects a spread object; slot and object selections never coexist.
  void SelectObject(int AObject);
  // Empties the slot selection (no active slot).
  void ClearSlotSelection();
  // Empties the slot selection and forgets the frame picked for a swap.
  void ClearSlotSelectionAndSwap();
  // The project is open and CurrentSpread is one of its spreads.
  bool HasCurrentSpread(const TAlbumProject *AProject) const;
  // The current spread of the project; null when HasCurrentSpread is false.
  TAlbumSpread *CurrentSpreadOf(TAlbumProject *AProject) const;
  // Sets the slot selection to the members of AList that are slots of the
  // current spread; the active slot is AActive when valid, else the last
  // member (-1 when none).
  void RestoreSelection(const TAlbumProject *AProject, const TIntArray &AList, int AActive);
};
