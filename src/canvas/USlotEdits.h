#pragma once
// Edits of a spread's set and order of photo frames: adding an empty frame at
// its cascade place, duplicating a frame, removing the selected frames, the
// photo set a guided spread keeps after a removal, and moving a frame in the
// painting order (later frames lie on top).

#include "canvas/UUndoHistory.h"
#include "model/UAlbumProject.h"

// Size of a new empty frame, in fractions of the spread.
inline constexpr double NewSlotWidth = 0.28;
inline constexpr double NewSlotHeight = 0.55;
// How far a duplicate lies from its source, right and down.
inline constexpr double DuplicateSlotOffset = 0.015;

// Where a new empty frame goes on a spread that already holds ACount frames:
// three per row from (0.08, 0.18), columns 0.3 and rows 0.2 apart, kept
// inside the spread.
void NewSlotPosition(int ACount, double& AX, double& AY);
// Appends an empty frame of the new-frame size at its cascade place; its index.
// Both appends lay the frame by AppendSpreadFrame: the objects that lay above
// every frame stay above the new one.
int AppendEmptySlot(TAlbumSpread& ASpread);
// Appends a copy of frame ASource (every value, the photo included) shifted by
// the duplicate offset, kept inside the spread's right and bottom edges; its
// index, or -1 for an invalid source.
int AppendDuplicateSlot(TAlbumSpread& ASpread, int ASource);

// The frames of the spread that the selection names, in ascending order
// (invalid and repeated entries dropped).
TIntArray SelectedSlotPositions(const TAlbumSpread& ASpread, const TIntArray& ASelection);
// Removes the frames at the ascending positions; their values in the same
// order.
TSlotGeomArray RemoveSlots(TAlbumSpread& ASpread, const TIntArray& APositions);
// The photos a guided spread keeps when the frames at the positions go: in
// frame order, every valid photo (0 <= index < APhotoCount) not held by one of
// those frames. A photo held by a removed frame leaves the set even when
// another frame also holds it.
TIntArray GuidedPhotosAfterRemoval(const TAlbumSpread& ASpread, const TIntArray& APositions, int APhotoCount);

// Takes frame ACur out and puts it back at ATarget; the frames between shift
// by one. False, with nothing changed, for an invalid index or ACur = ATarget.
bool MoveSlotInOrder(TAlbumSpread& ASpread, int ACur, int ATarget);
