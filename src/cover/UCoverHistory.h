#pragma once
// The cover designer's undo history: whole-cover snapshots, oldest first, and
// the position the working copy equals when nothing is pending. Snapshots are
// clones whose texts (mask images included) share their data with the working
// copy until either side changes, so a snapshot costs a copy of the objects,
// not of their mask bytes.

#include <memory>
#include <vector>

#include "model/UAlbumCover.h"

class TCoverHistory {
 public:
  // The current state plus 100 undo steps.
  static constexpr int MaxSnapshots = 101;

  // The history becomes one snapshot of AWorking; nothing pending.
  void Reset(const TAlbumCover& AWorking);
  // Records AWorking after the current position: the redo steps are dropped
  // and the oldest snapshots beyond the cap are forgotten.
  void Push(const TAlbumCover& AWorking);
  // Records AWorking only when a change is pending. True when it did.
  bool CommitPending(const TAlbumCover& AWorking);
  // A change of the working copy that no snapshot records yet.
  void MarkDirty() { FDirty = true; }
  void ClearDirty() { FDirty = false; }

  // Steps the position one back / forward. The snapshot to restore, or null
  // at the first / last snapshot (the position is then unchanged).
  const TAlbumCover* StepBack();
  const TAlbumCover* StepForward();

  bool CanUndo() const { return FPos > 0 || FDirty; }
  bool CanRedo() const { return FPos < Count() - 1; }
  int Pos() const { return FPos; }
  int Count() const { return int(FSnapshots.size()); }
  bool Dirty() const { return FDirty; }
  // The snapshot at AIndex, or null outside the list.
  const TAlbumCover* At(int AIndex) const;

 private:
  std::vector<std::unique_ptr<TAlbumCover>> FSnapshots;
  int FPos = 0;
  bool FDirty = false;
};
