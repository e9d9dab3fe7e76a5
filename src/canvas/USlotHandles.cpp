// Resize handles of frames, objects and multi-slot selections.
#include "canvas/USlotHandles.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "canvas/USpreadEditState.h"
#include "model/UAlbumProject.h"

namespace {

// This is half the side of a handle's hit square: a 31-pixel square centred on the handle point,
// with its edges included.
constexpr int HandleReach = 15;

bool NearHandle(int AX, int AY, int APX, int APY) {
  return AX - HandleReach <= APX && APX <= AX + HandleReach && AY - HandleReach <= APY && APY <= AY + HandleReach;
}

// A handle point (X, Y) and the sides it stands for (HX, HY), coded as in THandleHit.
struct THandleSpot {
  int X, Y, HX, HY;
};

}  // namespace

bool SlotResizeHandleAt(const TCanvasRect& AR, int APX, int APY, THandleHit& AHit) {
  AHit = {};
  // Side midpoints use integer division. For example, Left 10 and Right 21 give mx = 15.
  const int mx = (AR.Left + AR.Right) / 2, my = (AR.Top + AR.Bottom) / 2;
  // Corners come first and the loop stops at the first hit. On a rectangle narrower than 30 px, a
  // corner square therefore covers the side handle between the corners.
  const THandleSpot spots[] = {{AR.Left, AR.Top, -1, -1},   {AR.Right, AR.Top, 1, -1}, {AR.Right, AR.Bottom, 1, 1},
                               {AR.Left, AR.Bottom, -1, 1}, {mx, AR.Top, 0, -1},       {AR.Right, my, 1, 0},
                               {mx, AR.Bottom, 0, 1},       {AR.Left, my, -1, 0}};
  for (const THandleSpot& spot : spots)
    if (NearHandle(spot.X, spot.Y, APX, APY)) {
      AHit = {spot.HX, spot.HY};
      return true;
    }
  return false;
}

bool SelectedObjectHandleAt(const TAlbumProject* AProject, const TSpreadEditState& AState, const TCanvasRect& APage,
                            int APX, int APY) {
  if (!AState.HasCurrentSpread(AProject)) return false;
  // A negative or out-of-range SelectedGradient means no object is selected, so there is no
  // handle.
  const auto& objects = AProject->Spreads()[size_t(AState.CurrentSpread)]->Objects();
  if (AState.SelectedGradient < 0 || AState.SelectedGradient >= int(objects.size())) return false;
  const TSpreadObject& object = *objects[size_t(AState.SelectedGradient)];
  THandleHit hit;
  // The object's rectangle is tested like a slot's, but only the yes or no answer is kept; the hit
  // side is discarded. A turned object has no handles at all.
  return std::abs(object.RotationDeg) < 0.05 && SlotResizeHandleAt(GradientCanvasRect(APage, object), APX, APY, hit);
}

TCanvasRect GroupSelectionCanvasRect(const TAlbumProject* AProject, const TSpreadEditState& AState,
                                     const TCanvasRect& APage) {
  if (AState.SelectedSlots.size() < 2 || !AState.HasCurrentSpread(AProject)) return {};
  const auto& frames = AProject->Spreads()[size_t(AState.CurrentSpread)]->Slots();
  // The box starts inverted so that the first valid frame sets every edge. If no selected index
  // names a frame, the box stays inverted (Right < Left).
  TCanvasRect box{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};
  for (int i : AState.SelectedSlots) {
    if (i < 0 || i >= int(frames.size())) continue;
    // Indices outside the frame list are skipped rather than refused. The box covers only the
    // frames that exist.
    const TCanvasRect r = SlotCanvasRect(APage, *frames[size_t(i)]);
    box.Left = std::min(box.Left, r.Left);
    box.Top = std::min(box.Top, r.Top);
    box.Right = std::max(box.Right, r.Right);
    box.Bottom = std::max(box.Bottom, r.Bottom);
  }
  return box;
}

bool GroupResizeHandleAt(const TAlbumProject* AProject, const TSpreadEditState& AState, const TCanvasRect& APage,
                         bool APhotoEditMode, int APX, int APY, int& AHandle, THandleHit& AHit) {
  AHandle = -1;
  AHit = {};
  if (AState.SelectedSlots.size() < 2 || APhotoEditMode) return false;
  const TCanvasRect g = GroupSelectionCanvasRect(AProject, AState, APage);
  // An inverted box means no selected index names a frame, so there are no corners to hit.
  if (g.Right < g.Left) return false;
  const THandleSpot corners[] = {
      {g.Left, g.Top, -1, -1}, {g.Right, g.Top, 1, -1}, {g.Right, g.Bottom, 1, 1}, {g.Left, g.Bottom, -1, 1}};
  for (int k = 0; k < 4; ++k)
    if (NearHandle(corners[k].X, corners[k].Y, APX, APY)) {
      AHandle = k;
      AHit = {corners[k].HX, corners[k].HY};
      return true;
    }
  return false;
}

TCursor ResizeHandleCursor(int AHX, int AHY) {
  // A side handle with HX 0 is on the top or bottom edge, and one with HY 0 is on the left or
  // right edge. Diagonals (-1, -1) and (1, 1) give NW-SE; (1, -1) and (-1, 1) give NE-SW. The pair
  // (0, 0) falls to the vertical cursor.
  if (AHX == 0) return crSizeNS;
  if (AHY == 0) return crSizeWE;
  return AHX == AHY ? crSizeNWSE : crSizeNESW;
}
