#pragma once
// A spread's frames as values, and replacing them wholesale or adding one on
// top: the one way a command lays new frames on a spread, which keeps the
// objects that lay above the old frames above the new ones.

#include <memory>
#include <vector>

#include "model/UAlbumProject.h"

using TSlotGeomArray = std::vector<TSlotGeom>;
using TFrameList = std::vector<std::unique_ptr<TPhotoSlot>>;
using TObjectZArray = std::vector<double>;

// --- value copies ------------------------------------------------------------
TSlotGeom SnapshotSlot(const TPhotoSlot& ASlot);
void WriteSlotGeom(TPhotoSlot& ASlot, const TSlotGeom& AGeom);
TSlotGeomArray SnapshotAllSlots(const TAlbumSpread& ASpread);
// Replaces every frame of the spread by new ones written from the array; the
// objects are left as they are (it puts back frames copied earlier).
void RestoreSpreadSlots(TAlbumSpread& ASpread, const TSlotGeomArray& AGeoms);

// The ZOrder of every object of the spread, in list order.
TObjectZArray ObjectZOrders(const TAlbumSpread& ASpread);
// Writes them back; false, with nothing changed, when the spread holds
// another number of objects.
bool RestoreObjectZOrders(TAlbumSpread& ASpread, const TObjectZArray& AZ);

// All that replacing a spread's frames changes: the frames and the objects'
// paint order.
struct TSpreadLayoutCopy {
  TSlotGeomArray Frames;
  TObjectZArray ObjectZ;
};
TSpreadLayoutCopy CopySpreadLayout(const TAlbumSpread& ASpread);
// Puts the copy back; false, with nothing changed, when the spread holds
// another number of objects.
bool RestoreSpreadLayout(TAlbumSpread& ASpread, const TSpreadLayoutCopy& ACopy);

// --- replacing -----------------------------------------------------------------
// Puts AFrames in place of the spread's frames. The objects that lay above
// every old frame (every object when there was none) are raised together by
// one amount, so that the lowest of them lies just above the last new frame,
// when one of them would otherwise fall below a new frame; their order among
// themselves is kept, and objects that lay below an old frame keep their Z.
// True when an object's Z changed.
bool ReplaceSpreadFrames(TAlbumSpread& ASpread, TFrameList AFrames);
// Lays AFrame above every frame of the spread by the same rule: the objects
// that lay above every frame lie above the new one too. True when an object's
// Z changed.
bool AppendSpreadFrame(TAlbumSpread& ASpread, std::unique_ptr<TPhotoSlot> AFrame);
