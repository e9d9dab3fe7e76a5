/*
 * Records the open background run, and checks the framing window's frame index against the current
 * spread's slot count.
 */
#include "canvas/UFramingDrags.h"

#include "canvas/USlotInspectorState.h"

void TFramingDrags::OpenBgRun(int ASpread, const TSpreadBgSnapshot& ABefore) {
  FBgBefore = ABefore;
  FBgSpread = ASpread;
}

bool TFramingDrags::SlotValid(const TAlbumProject* AProject, const TSpreadEditState& AState) const {
  const TAlbumSpread* spread = CurrentSpreadOf(AProject, AState);
  return spread && FSlot >= 0 && FSlot < int(spread->Slots().size());
}
