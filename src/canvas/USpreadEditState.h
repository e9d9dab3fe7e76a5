#pragma once
// The editing state of the spread canvas: which spread is shown, what is
// selected, which overlays are on, which gesture runs and which guards are up.
// The main window holds one and every editing command reads and writes it.

#include <QPoint>
#include <QString>

#include "canvas/UUndoHistory.h"

class TAlbumProject;

struct TSpreadEditState {
  // document and view
  int CurrentSpread = 0;
  bool ViewingCover = false;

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

  bool IsSlotSelected(int ASlot) const;
  // Selects a spread object; slot and object selections never coexist.
  void SelectObject(int AObject);
  // Empties the slot selection (no active slot).
  void ClearSlotSelection();
  // Sets the slot selection to the members of AList that are slots of the
  // current spread; the active slot is AActive when valid, else the last
  // member (-1 when none).
  void RestoreSelection(const TAlbumProject* AProject, const TIntArray& AList, int AActive);
};
