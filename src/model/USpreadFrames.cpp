/*
 * Copies a spread's frames and its objects' Z values out as plain values and back, and replaces or
 * extends the frame list while keeping objects that lay above every old frame above every new one.
 * A frame is a TPhotoSlot, and only its TSlotGeom base goes into a copy. An object's Z is compared
 * with frame positions: the last of n frames is taken to lie at Z n - 1.
 */
#include "model/USpreadFrames.h"

#include <algorithm>
#include <limits>
#include <utility>

// The static_cast slices out the TSlotGeom base, so a snapshot holds only the geometry members.
TSlotGeom SnapshotSlot(const TPhotoSlot& ASlot) { return static_cast<const TSlotGeom&>(ASlot); }

void WriteSlotGeom(TPhotoSlot& ASlot, const TSlotGeom& AGeom) { static_cast<TSlotGeom&>(ASlot) = AGeom; }

TSlotGeomArray SnapshotAllSlots(const TAlbumSpread& ASpread) {
  TSlotGeomArray result;
  result.reserve(ASpread.Slots().size());
  for (const auto& slot : ASpread.Slots()) result.push_back(SnapshotSlot(*slot));
  return result;
}

void RestoreSpreadSlots(TAlbumSpread& ASpread, const TSlotGeomArray& AGeoms) {
  auto& frames = ASpread.Slots();
  // Every old frame is destroyed here; the new frames start from default TPhotoSlot values, with
  // only the geometry copied in.
  frames.clear();
  frames.reserve(AGeoms.size());
  for (const TSlotGeom& g : AGeoms) {
    auto slot = std::make_unique<TPhotoSlot>();
    WriteSlotGeom(*slot, g);
    frames.push_back(std::move(slot));
  }
}

TObjectZArray ObjectZOrders(const TAlbumSpread& ASpread) {
  TObjectZArray z;
  z.reserve(ASpread.Objects().size());
  for (const auto& o : ASpread.Objects()) z.push_back(o->ZOrder);
  return z;
}

bool RestoreObjectZOrders(TAlbumSpread& ASpread, const TObjectZArray& AZ) {
  auto& objects = ASpread.Objects();
  // The count is checked before any write, so a mismatch leaves every Z untouched.
  if (AZ.size() != objects.size()) return false;
  for (size_t i = 0; i < AZ.size(); ++i) objects[i]->ZOrder = AZ[i];
  return true;
}

TSpreadLayoutCopy CopySpreadLayout(const TAlbumSpread& ASpread) {
  return {SnapshotAllSlots(ASpread), ObjectZOrders(ASpread)};
}

bool RestoreSpreadLayout(TAlbumSpread& ASpread, const TSpreadLayoutCopy& ACopy) {
  // Z values go back first because only they can fail, so a failure returns before the frames are
  // touched.
  if (!RestoreObjectZOrders(ASpread, ACopy.ObjectZ)) return false;
  RestoreSpreadSlots(ASpread, ACopy.Frames);
  return true;
}

namespace {

// The objects' part of ReplaceSpreadFrames, AFramesBefore being the count of
// the frames replaced.
bool KeepObjectsAboveNewFrames(TAlbumSpread& ASpread, int AFramesBefore) {
  const int framesNow = int(ASpread.Slots().size());
  // With no frames left, nothing is raised.
  if (framesNow == 0) return false;
  // An object on the last old frame's Z is painted after it.
  const double topBefore = AFramesBefore > 0 ? double(AFramesBefore - 1) : -std::numeric_limits<double>::infinity();
  const auto onTop = [topBefore](const TSpreadObject& o) { return o.ZOrder >= topBefore; };
  double lowest = std::numeric_limits<double>::infinity();
  for (const auto& o : ASpread.Objects())
    if (onTop(*o)) lowest = std::min(lowest, o->ZOrder);
  // An infinite lowest value, meaning no object on top, also fails this test.
  if (!(lowest < double(framesNow - 1))) return false;  // none on top, or all still above the new frames
  // Example: 2 old frames give a bound of 1, and objects at 0.5, 1 and 3. With 5 new frames, the
  // lowest on top is 1, which is below 4, so the lift is 5 - 1 = 4: the objects go to 5 and 7, and
  // 0.5 stays.
  const double lift = double(framesNow) - lowest;
  for (const auto& o : ASpread.Objects())
    if (onTop(*o)) o->ZOrder += lift;
  return true;
}

}  // namespace

bool ReplaceSpreadFrames(TAlbumSpread& ASpread, TFrameList AFrames) {
  const int before = int(ASpread.Slots().size());
  ASpread.Slots() = std::move(AFrames);
  return KeepObjectsAboveNewFrames(ASpread, before);
}

bool AppendSpreadFrame(TAlbumSpread& ASpread, std::unique_ptr<TPhotoSlot> AFrame) {
  const int before = int(ASpread.Slots().size());
  ASpread.Slots().push_back(std::move(AFrame));
  return KeepObjectsAboveNewFrames(ASpread, before);
}
