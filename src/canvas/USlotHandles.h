#pragma once
// The resize handles of the canvas: the eight handles of a slot or object
// rectangle, the four corners of a multi-slot group box, and the cursor each
// handle shows. Hit areas are fixed pixel squares whatever the screen's DPI.

#include "canvas/UCanvasGeometry.h"
#include "platform/ScreenCursors.h"

class TAlbumProject;
struct TSpreadEditState;

// The handle side hit: horizontal -1 left, 1 right, 0 neither; vertical -1
// top, 1 bottom, 0 neither.
struct THandleHit {
  int HX = 0, HY = 0;
};

// Whether the point lies within 15 pixels (both axes) of one of the eight
// handles of AR; corners are tried before sides, so they win on small
// rectangles.
bool SlotResizeHandleAt(const TCanvasRect& AR, int APX, int APY, THandleHit& AHit);

// The smallest rectangle holding the unrotated rectangles of the selected
// slots; all zero unless two or more slots are selected.
TCanvasRect GroupSelectionCanvasRect(const TAlbumProject* AProject, const TSpreadEditState& AState,
                                     const TCanvasRect& APage);

// Whether the point is on one of the four corners of the group box (AHandle 0
// top-left, 1 top-right, 2 bottom-right, 3 bottom-left); never in photo-edit
// mode or with fewer than two selected slots.
bool GroupResizeHandleAt(const TAlbumProject* AProject, const TSpreadEditState& AState, const TCanvasRect& APage,
                         bool APhotoEditMode, int APX, int APY, int& AHandle, THandleHit& AHit);

// Whether the point is on a resize handle of the selected spread object of
// the current spread while that object is unturned (below 0.05 degrees).
bool SelectedObjectHandleAt(const TAlbumProject* AProject, const TSpreadEditState& AState, const TCanvasRect& APage,
                            int APX, int APY);

// The cursor of a handle: vertical, horizontal or one of the two diagonals.
TCursor ResizeHandleCursor(int AHX, int AHY);
