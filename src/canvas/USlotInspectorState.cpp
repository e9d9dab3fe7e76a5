/*
 * Derives what the slot inspector shows, and the edits it asks for, from the project and the edit
 * state; the frames themselves are never changed here. Only CaptureSelectedGeometry and
 * BorderTargetSlots write, and they write only to the TSpreadEditState. EditedSlots filters, sorts
 * and dedups GestureSlots, and EditedSlotsBounds unions those frames in single-precision fractions
 * of the spread. GeometryFieldEdit turns a typed centimetre value into a move or a scale of those
 * bounds. ComputeSlotInspectorView gathers framing, geometry, rotation and border values into one
 * view.
 */
#include "canvas/USlotInspectorState.h"

#include <algorithm>
#include <cmath>

#include "canvas/UDragGeometry.h"
#include "canvas/UPhotoFraming.h"
#include "model/UAlbumProject.h"

namespace {

// How far a group may reach past the spread's edges: the rounding of the
// single-precision bounds (a few 1e-8), so that a value putting the group
// exactly on an edge is accepted. And the change of a value that counts as
// none.
constexpr double EdgeTolerance = 1e-6;
constexpr double SameValue = 0.0001;

// Checks both ends of a range on the 0..1 axis of the spread, allowing the tolerance at each edge.
bool InsideSpread(double ALow, double AHigh) { return ALow >= -EdgeTolerance && AHigh <= 1 + EdgeTolerance; }

void Widen(TSlotBounds& AB, const TPhotoSlot& S) {
  // Each edge is narrowed to float here, which is the rounding that EdgeTolerance absorbs.
  AB.Left = std::min(AB.Left, float(S.X));
  AB.Top = std::min(AB.Top, float(S.Y));
  AB.Right = std::max(AB.Right, float(S.X + S.Width));
  AB.Bottom = std::max(AB.Bottom, float(S.Y + S.Height));
}

}  // namespace

const TAlbumSpread* CurrentSpreadOf(const TAlbumProject* AProject, const TSpreadEditState& AState) {
  if (!AState.HasCurrentSpread(AProject)) return nullptr;
  return AProject->Spreads()[size_t(AState.CurrentSpread)].get();
}

TIntArray EditedSlots(const TAlbumProject* AProject, const TSpreadEditState& AState) {
  TIntArray result;
  const TAlbumSpread* spread = CurrentSpreadOf(AProject, AState);
  if (!spread) return result;
  const int count = int(spread->Slots().size());
  for (int i : GestureSlots(AState))
    if (i >= 0 && i < count) result.push_back(i);
  // Sorting and then removing adjacent repeats turns, for example, {3, 1, 3} into {1, 3}.
  std::sort(result.begin(), result.end());
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

bool EditedSlotsBounds(const TAlbumProject* AProject, const TSpreadEditState& AState, TSlotBounds& ABounds) {
  ABounds = EmptySlotBounds;
  const TIntArray edited = EditedSlots(AProject, AState);
  // CurrentSpreadOf is not null here, because EditedSlots returns an empty list when there is no
  // current spread.
  for (int i : edited) Widen(ABounds, *CurrentSpreadOf(AProject, AState)->Slots()[size_t(i)]);
  return !edited.empty();
}

bool CaptureSelectedGeometry(const TAlbumProject* AProject, TSpreadEditState& AState, TSlotBounds& ABounds) {
  ABounds = EmptySlotBounds;
  const TAlbumSpread* spread = CurrentSpreadOf(AProject, AState);
  if (!spread) return false;
  // This runs whenever there is a current spread, even with nothing edited; the result is then
  // false with the empty box.
  CaptureSlotOrigins(AState, spread->Slots(), true);
  return EditedSlotsBounds(AProject, AState, ABounds);
}

TGeometryEdit GeometryFieldEdit(const TSlotBounds& AB, int AField, double AValue, double ASpreadWCm,
                                double ASpreadHCm, bool AAspectLock) {
  TGeometryEdit edit;
  // The negated comparisons also refuse NaN spread sizes.
  if (!std::isfinite(AValue) || !(ASpreadWCm > 0) || !(ASpreadHCm > 0)) return edit;
  const double left = AB.Left, top = AB.Top, right = AB.Right, bottom = AB.Bottom;
  const double oldW = right - left, oldH = bottom - top;
  // The current values in centimetres, indexed by field: X, Y, width, height. The array is read
  // only after the field tag is checked below.
  const double current[] = {left * ASpreadWCm, top * ASpreadHCm, oldW * ASpreadWCm, oldH * ASpreadHCm};
  // Rotation and any other tag are refused here.
  if (AField < gfX || AField > gfHeight) return edit;
  if (AField >= gfWidth && AValue <= 0) return edit;
  // For example, a typed width of 12.00005 cm against a current 12 cm counts as unchanged.
  if (std::abs(AValue - current[AField]) <= SameValue) {
    edit.Kind = gekUnchanged;
    return edit;
  }

  if (AField == gfX || AField == gfY) {
    // Shifts the whole group so that its edge lands on the typed value. For example, on a 60 cm
    // spread with left 0.1, typing X 12 gives dx = 0.2 - 0.1 = 0.1.
    const double dx = AField == gfX ? AValue / ASpreadWCm - left : 0;
    const double dy = AField == gfY ? AValue / ASpreadHCm - top : 0;
    // The unmoved axis is checked too, so a group already off the spread on that axis is refused.
    if (!InsideSpread(left + dx, right + dx) || !InsideSpread(top + dy, bottom + dy)) return edit;
    edit.Kind = gekMove;
    edit.DX = dx;
    edit.DY = dy;
    return edit;
  }

  // A group without width or height cannot be scaled.
  if (!(oldW > 0) || !(oldH > 0)) return edit;
  double tw = oldW, th = oldH;
  if (AField == gfWidth) {
    tw = AValue / ASpreadWCm;
    // The lock keeps the old proportions. For example, 0.2 x 0.4 with the width typed as 0.3 of
    // the spread gives th = 0.3 / 0.2 * 0.4 = 0.6.
    if (AAspectLock) th = tw / oldW * oldH;
  } else {
    th = AValue / ASpreadHCm;
    if (AAspectLock) tw = th / oldH * oldW;
  }
  // Also refuses a derived side that is NaN or that comes out as zero.
  if (!(tw > 0) || !(th > 0)) return edit;
  // Resized about its centre, the group stays on the spread.
  if (!InsideSpread((left + right - tw) / 2, (left + right + tw) / 2) ||
      !InsideSpread((top + bottom - th) / 2, (top + bottom + th) / 2))
    return edit;
  // The factors are relative to the old size. For example, left 0.1 and right 0.3 scaled to width
  // 0.4 keep the centre 0.2 and span 0.0..0.4, which is accepted.
  edit.Kind = gekScale;
  edit.SX = tw / oldW;
  edit.SY = th / oldH;
  return edit;
}

// The angle is clamped, not wrapped: 400 becomes 360, and -720 becomes -360.
double ClampSlotRotation(double ADeg) { return std::clamp(ADeg, -360.0, 360.0); }

// The second modulo brings negative sums into 0..359. For example, 0 turned by -1 gives (-90 % 360
// + 360) % 360 = 270.
int TurnPhotoRotation(int ADeg, int AQuarterTurns) { return ((ADeg + 90 * AQuarterTurns) % 360 + 360) % 360; }

int SlotZOrderTarget(int ACur, int ACount, int AStep, bool AToEnd) {
  if (AToEnd) return AStep < 1 ? 0 : ACount - 1;
  // A step past either end stops there. For example, ACur 4 of 5 frames with step +1 stays at 4.
  return std::clamp(ACur + AStep, 0, ACount - 1);
}

TIntArray BorderAffectedSlots(const TAlbumProject* AProject, const TSpreadEditState& AState, bool AWholeSpread) {
  TIntArray result;
  const TAlbumSpread* spread = CurrentSpreadOf(AProject, AState);
  if (!spread) return result;
  const int count = int(spread->Slots().size());
  if (AWholeSpread) {
    for (int i = 0; i < count; ++i) result.push_back(i);
    return result;
  }
  // With an empty selection list, the active frame alone is the target, if it exists.
  if (AState.SelectedSlots.empty()) {
    if (AState.SelectedSlotIndex >= 0 && AState.SelectedSlotIndex < count) result.push_back(AState.SelectedSlotIndex);
    return result;
  }
  // Walking the frames keeps ascending order and drops selected indices that name no frame.
  for (int i = 0; i < count; ++i)
    if (AState.IsSlotSelected(i)) result.push_back(i);
  return result;
}

TIntArray BorderTargetSlots(const TAlbumProject* AProject, TSpreadEditState& AState, bool AWholeSpread) {
  const TAlbumSpread* spread = CurrentSpreadOf(AProject, AState);
  // This changes AState: the active frame becomes a one-entry selection list before
  // BorderAffectedSlots reads it, and that list stays after the call.
  if (spread && !AWholeSpread && AState.SelectedSlots.empty() && AState.SelectedSlotIndex >= 0 &&
      AState.SelectedSlotIndex < int(spread->Slots().size()))
    AState.SelectedSlots.push_back(AState.SelectedSlotIndex);
  return BorderAffectedSlots(AProject, AState, AWholeSpread);
}

TFramingView FramingViewOf(const TPhotoSlot& ASlot) {
  return {ZoomSliderPosition(ASlot.PhotoZoom), StraightenSliderPosition(ASlot.PhotoStraightenDeg),
          ASlot.PhotoStraightenDeg};
}

TSlotInspectorView ComputeSlotInspectorView(const TAlbumProject* AProject, const TSpreadEditState& AState,
                                            bool AWholeSpreadBorders) {
  TSlotInspectorView v;
  v.HasProject = AProject != nullptr;
  // Without a project every other field keeps its default.
  if (!AProject) return v;
  v.Cover = AState.ViewingCover;
  const TAlbumSpread* spread = CurrentSpreadOf(AProject, AState);
  const int count = spread ? int(spread->Slots().size()) : 0;
  v.Protected = spread && spread->Ready;
  const int active = AState.SelectedSlotIndex;
  // count is 0 without a current spread, so HasSlot is then false and spread is never
  // dereferenced.
  v.HasSlot = active >= 0 && active < count;
  const TPhotoSlot* slot = v.HasSlot ? spread->Slots()[size_t(active)].get() : nullptr;

  if (slot) {
    v.HasPhoto = slot->PhotoIndex >= 0;
    const TFramingView framing = FramingViewOf(*slot);
    v.ZoomPosition = framing.ZoomPosition;
    v.StraightenPosition = framing.StraightenPosition;
    v.StraightenDeg = framing.StraightenDeg;
  }

  TSlotBounds b;
  v.Selected = EditedSlotsBounds(AProject, AState, b);
  // Group looks only at the list's size, so two entries of which one names no frame still make a
  // group, while Selected counts only existing frames.
  v.Group = AState.SelectedSlots.size() >= 2;
  if (v.Selected) {
    // The float bounds are widened to double before scaling. For example, Left 0.25 on a 60 cm
    // spread gives X = 15.
    v.X = double(b.Left) * AProject->SpreadWidthCm();
    v.Y = double(b.Top) * AProject->SpreadHeightCm();
    v.W = (double(b.Right) - b.Left) * AProject->SpreadWidthCm();
    v.H = (double(b.Bottom) - b.Top) * AProject->SpreadHeightCm();
  }
  // Rotation, flips and reordering are read from the active frame, which must exist.
  v.Single = v.Selected && !v.Group && slot;
  if (v.Single) {
    v.RotationDeg = slot->RotationDeg;
    v.FlipH = slot->FlipH;
    v.FlipV = slot->FlipV;
    // Reordering needs at least two frames on the spread.
    v.CanReorder = count >= 2;
  }
  v.CanAlign = v.Group;

  v.BorderScopeEnabled = count >= 1;
  // Applying needs frames, and either the whole-spread scope or an active frame.
  v.BorderCanApply = count >= 1 && (AWholeSpreadBorders || v.HasSlot);
  // Without an active frame, the border fields show the first frame's values, so they are filled
  // whenever the spread has any frame.
  const TPhotoSlot* shown = slot ? slot : count >= 1 ? spread->Slots()[0].get() : nullptr;
  v.HasBorderSlot = shown != nullptr;
  if (shown) {
    v.BorderWidthMm = shown->BorderWidthMm;
    // The slider runs in tenths of a millimetre, rounded to the nearest in the current rounding
    // mode. For example, 0.8 mm gives 8.
    v.BorderPosition = int(std::nearbyint(shown->BorderWidthMm * 10));
  }
  return v;
}
