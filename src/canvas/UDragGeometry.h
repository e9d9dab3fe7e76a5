#pragma once
// What one pointer move does to the dragged slots or object while a canvas
// gesture runs. Every result is computed afresh from the press state kept in
// TSpreadEditState and the current pointer, never from earlier moves, and is a
// fraction of the spread. Nothing here touches a window.

#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/UCanvasGeometry.h"
#include "canvas/USpreadEditState.h"

class TAlbumSpread;
class TPhotoSlot;

// The frames a selection gesture or an inspector edit works on: the selection
// list, else the active slot alone (indices as stored, not checked).
TIntArray GestureSlots(const TSpreadEditState& AState);

// Records every slot's position (and its size when ASizes) in the state's
// press arrays, by slot index.
void CaptureSlotOrigins(TSpreadEditState& AState, const std::vector<std::unique_ptr<TPhotoSlot>>& AFrames,
                        bool ASizes);

// A box in fractions of the spread.
struct TFracBox {
  double X = 0, Y = 0, W = 0, H = 0;
};

// The selected object's new box during a move (kind 1) or a handle resize
// (kind 2); Shift frees a corner from the aspect ratio; on the pressed pixel
// the press box bit for bit. None for a page under one pixel or no object
// gesture.
std::optional<TFracBox> ObjectDragBox(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& APage,
                                      bool AShift);

// Puts the frames the running slot gesture (photo pan, slot move, slot or
// group resize) works on back as the press found them, bit for bit: a pointer
// on the pressed pixel has moved nothing.
void RestorePressGeometry(const TSpreadEditState& AState, TAlbumSpread& ASpread);

// The active slot's photo offsets while its photo is panned: half the slot's
// width of travel is one offset unit, the photo following the pointer. None
// when the slot rectangle is under one pixel.
std::optional<QPointF> PhotoPanOffsets(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& ASlotRect);

// Lets the move of an unrotated slot snap its proposed position (in and out).
using TSlotMagnet = std::function<void(const TPhotoSlot& ASlot, double& AX, double& AY)>;

// Moves every selected slot (the active one when the list is empty) by one
// common offset from its press position, so that none leaves the spread. The
// active slot's proposal goes through AMagnet when the slot is unrotated.
// False when nothing can move (page under one pixel, stale indices).
bool MoveSelectedSlots(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& APage, TAlbumSpread& ASpread,
                       const TSlotMagnet& AMagnet = {});

// Snaps a proposed edge position (vertical: a top or bottom edge) of the
// resized slot; returns it unchanged when nothing is near.
using TEdgeSnap = std::function<double(double AValue, bool AVertical)>;

// The active slot's new box while one of its handles is dragged: free edges
// (side handle, or corner with Shift), proportional (corner) or about the
// centre (side with Shift). None for a page under one pixel or a slot of zero
// size at the press, which cannot be scaled.
std::optional<TFracBox> SlotResizeBox(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& APage, bool AShift,
                                      const TEdgeSnap& ASnap = {});

// What the group resize snaps to: spread edges always, the safe margin (as
// fractions of the spread) when the safe area is shown.
struct TGroupSnap {
  bool On = false;
  bool SafeAreaShown = false;
  double SafeX = 0, SafeY = 0;
};

// The scales of a multi-slot selection resized by a corner of its group box:
// the pointer's distance from the box centre sets the half-size, uniform
// unless Ctrl is held, never taking the box off the spread, at least 0.01.
// None for a page under one pixel or a box of zero width or height.
std::optional<QPointF> GroupResizeScale(const TSpreadEditState& AState, QPoint APt, const TCanvasRect& APage,
                                        bool ACtrl, const TGroupSnap& ASnap);

// Writes every selected slot (the active one when the list is empty) scaled
// by ASX, ASY about the centre of the box AB from its geometry in the
// press arrays.
void ApplyCapturedSelectionScale(const TSpreadEditState& AState, const TSpreadEditState::TGroupBounds& AB, double ASX,
                                 double ASY, TAlbumSpread& ASpread);
