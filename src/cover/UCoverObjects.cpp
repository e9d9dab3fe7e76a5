/*
 * Board-fraction arithmetic behind the object commands. CoverInsertBox sizes and centres a new
 * picture, and CoverTextColorFor picks a contrasting text colour. DuplicateCoverObject and
 * RestackCoverObject edit ACover's object list and z-orders in place. NormalizeCoverZ then
 * renumbers the stack after each restack.
 */
#include "cover/UCoverObjects.h"

#include "cover/UCoverBoard.h"
#include "cover/UCoverGeometry.h"
#include "model/UProjectCaps.h"

TCoverBox CoverInsertBox(double AAspect, double ABoardAspect) {
  double tw = 0.38;
  // Height follows from the aspects. For board aspect 1.5 and a square picture, th = 0.57, which
  // fits; the box is 0.38 x 0.57 at (0.31, 0.215).
  double th = ABoardAspect * 0.38 / AAspect;
  // For a picture of aspect 0.5, th would be 1.14, so th becomes 0.62 and tw = 0.5 x 0.62 / 1.5 ≈
  // 0.207.
  if (th > 0.62) {
    th = 0.62;
    tw = AAspect * 0.62 / ABoardAspect;
  }
  return {0.5 - tw * 0.5, 0.5 - th * 0.5, tw, th};
}

TColor CoverTextColorFor(TColor ABaseColor) {
  // Red sits in the low byte. Pure blue (0xFF0000) gives lum 28, so the text turns white.
  const int r = ABaseColor & 0xFF, g = (ABaseColor >> 8) & 0xFF, b = (ABaseColor >> 16) & 0xFF;
  const int lum = (299 * r + 587 * g + 114 * b) / 1000;
  return lum < 128 ? 0xFFFFFF : 0;
}

int DuplicateCoverObject(TAlbumCover& ACover, int AIndex) {
  const TCoverObject* src = CoverObjectAt(ACover, AIndex);
  // A non-empty refusal for one more object stops the copy, as does an index outside the list.
  if (!src || !CoverGrowthRefusal(ACover, 1).isEmpty()) return -1;
  std::unique_ptr<TCoverObject> d = src->Clone();
  d->Id = TAlbumCover::NewObjectId();
  d->X = src->X + 0.02;
  d->Y = src->Y + 0.02;
  // One above the current maximum puts the copy in front of every object.
  d->ZOrder = CoverMaxZ(ACover) + 1;
  ACover.Objects().push_back(std::move(d));
  return static_cast<int>(ACover.Objects().size()) - 1;
}

void RestackCoverObject(TAlbumCover& ACover, int AIndex, int ADelta, bool AToEnd) {
  TCoverObject* o = CoverObjectAt(ACover, AIndex);
  if (!o) return;
  if (AToEnd) {
    // Going one past the current maximum or minimum moves it to the front or back without touching
    // the others.
    o->ZOrder = ADelta >= 1 ? CoverMaxZ(ACover) + 1 : CoverMinZ(ACover) - 1;
  } else {
    TCoverObject* best = nullptr;
    for (const auto& c : ACover.Objects()) {
      if (c.get() == o) continue;
      // Only objects strictly above (ADelta > 0) or below the moved one qualify; equal z-orders
      // are never swapped.
      const bool candidate = ADelta > 0 ? c->ZOrder > o->ZOrder : c->ZOrder < o->ZOrder;
      if (!candidate) continue;
      // Keeps the candidate with the nearest z-order in the chosen direction. With z 0, 3, 5 and
      // the object at 0 moving up, best is the one at 3.
      if (!best || (ADelta > 0 ? c->ZOrder < best->ZOrder : c->ZOrder > best->ZOrder)) best = c.get();
    }
    // With no candidate (already at the end), nothing changes before renumbering.
    if (best) std::swap(o->ZOrder, best->ZOrder);
  }
  NormalizeCoverZ(ACover);
}
