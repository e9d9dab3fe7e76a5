/*
 * Keeps cloned covers oldest first, with FPos marking the snapshot the working copy equals. Push
 * cuts the redo tail, appends and trims the oldest beyond MaxSnapshots. StepBack and StepForward
 * move FPos and return the snapshot to restore.
 */
#include "cover/UCoverHistory.h"

void TCoverHistory::Reset(const TAlbumCover& AWorking) {
  FSnapshots.clear();
  FSnapshots.push_back(AWorking.Clone());
  FPos = 0;
  FDirty = false;
}

void TCoverHistory::Push(const TAlbumCover& AWorking) {
  // With 5 snapshots at FPos 2, keep is 3, so snapshots 3 and 4 (the redo steps) go before the new
  // one is appended.
  const std::size_t keep = std::size_t(FPos) + 1;
  if (FSnapshots.size() > keep) FSnapshots.resize(keep);
  FSnapshots.push_back(AWorking.Clone());
  FPos = Count() - 1;
  // At 102 snapshots drop is 1: the first one goes and FPos moves from 101 to 100, so it still
  // points at the newest.
  if (Count() > MaxSnapshots) {
    const int drop = Count() - MaxSnapshots;
    FSnapshots.erase(FSnapshots.begin(), FSnapshots.begin() + drop);
    FPos -= drop;
  }
  FDirty = false;
}

bool TCoverHistory::CommitPending(const TAlbumCover& AWorking) {
  if (!FDirty) return false;
  Push(AWorking);
  return true;
}

const TAlbumCover* TCoverHistory::StepBack() {
  if (FPos < 1) return nullptr;
  return At(--FPos);
}

const TAlbumCover* TCoverHistory::StepForward() {
  if (FPos >= Count() - 1) return nullptr;
  return At(++FPos);
}

const TAlbumCover* TCoverHistory::At(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FSnapshots[std::size_t(AIndex)].get();
}
