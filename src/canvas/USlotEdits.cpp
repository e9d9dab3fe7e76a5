/*
 * Changes the frame list of a spread in place. Appends go through AppendSpreadFrame, while removal
 * and reordering erase from and insert into Slots() directly. GuidedPhotosAfterRemoval reads the
 * frames at the given positions, so it has to run before RemoveSlots erases them. The positions
 * that RemoveSlots expects are the ascending, valid ones that SelectedSlotPositions returns.
 */
#include "canvas/USlotEdits.h"

#include <algorithm>

namespace {

bool ValidSlot(const TAlbumSpread& ASpread, int AIndex) {
  return AIndex >= 0 && AIndex < int(ASpread.Slots().size());
}

}  // namespace

void NewSlotPosition(int ACount, double& AX, double& AY) {
  // For example, ACount 4 gives column 1, row 1, so (0.38, 0.38). With ACount 6, row 2 gives Y =
  // 0.58, which is clamped to 1 - 0.55 = 0.45. X is kept to at most 0.72.
  AX = std::min(std::max((ACount % 3) * 0.3 + 0.08, 0.0), 1 - NewSlotWidth);
  AY = std::min(std::max((ACount / 3) * 0.2 + 0.18, 0.0), 1 - NewSlotHeight);
}

int AppendEmptySlot(TAlbumSpread& ASpread) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->Width = NewSlotWidth;
  slot->Height = NewSlotHeight;
  NewSlotPosition(int(ASpread.Slots().size()), slot->X, slot->Y);
  slot->PhotoIndex = -1;
  AppendSpreadFrame(ASpread, std::move(slot));
  return int(ASpread.Slots().size()) - 1;
}

int AppendDuplicateSlot(TAlbumSpread& ASpread, int ASource) {
  if (!ValidSlot(ASpread, ASource)) return -1;
  auto slot = std::make_unique<TPhotoSlot>(*ASpread.Slots()[size_t(ASource)]);
  // Only the right and bottom edges bound the shift. For example, X 0.9 with width 0.2 gives
  // min(0.915, 0.8) = 0.8, so the copy moves left of its source.
  slot->X = std::min(slot->X + DuplicateSlotOffset, 1 - slot->Width);
  slot->Y = std::min(slot->Y + DuplicateSlotOffset, 1 - slot->Height);
  AppendSpreadFrame(ASpread, std::move(slot));
  return int(ASpread.Slots().size()) - 1;
}

TIntArray SelectedSlotPositions(const TAlbumSpread& ASpread, const TIntArray& ASelection) {
  TIntArray positions;
  // Walking the frame indices rather than the selection gives ascending order and drops repeats
  // and indices outside the frame list.
  for (int i = 0; i < int(ASpread.Slots().size()); ++i)
    if (std::find(ASelection.begin(), ASelection.end(), i) != ASelection.end()) positions.push_back(i);
  return positions;
}

TSlotGeomArray RemoveSlots(TAlbumSpread& ASpread, const TIntArray& APositions) {
  TSlotGeomArray values;
  // The snapshots are all taken before any erase, so they follow the given order. Every position
  // must be valid, because none is checked.
  for (int position : APositions) values.push_back(SnapshotSlot(*ASpread.Slots()[size_t(position)]));
  // Erasing from the highest position down keeps the lower positions on their frames. For example,
  // with {1, 3}, erasing 3 first leaves frame 1 where it was.
  for (auto it = APositions.rbegin(); it != APositions.rend(); ++it)
    ASpread.Slots().erase(ASpread.Slots().begin() + *it);
  return values;
}

TIntArray GuidedPhotosAfterRemoval(const TAlbumSpread& ASpread, const TIntArray& APositions, int APhotoCount) {
  TIntArray removed, kept;
  // Invalid positions and frames without a photo add nothing to the removed set.
  for (int position : APositions)
    if (ValidSlot(ASpread, position) && ASpread.Slots()[size_t(position)]->PhotoIndex >= 0)
      removed.push_back(ASpread.Slots()[size_t(position)]->PhotoIndex);
  for (const auto& slot : ASpread.Slots()) {
    const int photo = slot->PhotoIndex;
    // A photo held by two surviving frames is listed twice, once per frame.
    if (photo >= 0 && photo < APhotoCount && std::find(removed.begin(), removed.end(), photo) == removed.end())
      kept.push_back(photo);
  }
  return kept;
}

bool MoveSlotInOrder(TAlbumSpread& ASpread, int ACur, int ATarget) {
  if (!ValidSlot(ASpread, ACur) || !ValidSlot(ASpread, ATarget) || ACur == ATarget) return false;
  auto& frames = ASpread.Slots();
  // The frame is erased first and then inserted at ATarget in the shortened list. For example,
  // moving 0 to 2 in [a, b, c] gives [b, c, a], and moving 2 to 0 gives [c, a, b].
  std::unique_ptr<TPhotoSlot> moved = std::move(frames[size_t(ACur)]);
  frames.erase(frames.begin() + ACur);
  frames.insert(frames.begin() + ATarget, std::move(moved));
  return true;
}
