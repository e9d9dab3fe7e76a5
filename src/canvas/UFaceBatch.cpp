/*
 * Counts a batch's photos as they come in: an immediate outcome adds one entry, while a keyed
 * result settles every entry waiting under its key.
 */
#include "canvas/UFaceBatch.h"

void TFaceBatch::Begin(int ATotal) {
  Total = ATotal;
  Done = Faces = Failed = 0;
  FWaiting.clear();
}

void TFaceBatch::NoteKnown(int AFaces) {
  ++Done;
  Faces += AFaces;
}

void TFaceBatch::NoteFailed() {
  ++Done;
  ++Failed;
}

void TFaceBatch::Wait(const QString& AKey) { ++FWaiting[AKey]; }

bool TFaceBatch::NoteResult(const QString& AKey, bool ASuccess, int AFaces) {
  const auto it = FWaiting.find(AKey);
  if (it == FWaiting.end()) return false;
  // Two entries waiting on one key, answered with 3 faces, add 2 to Done and 6 to Faces.
  for (int n = it->second; n > 0; --n) {
    if (ASuccess)
      NoteKnown(AFaces);
    else
      NoteFailed();
  }
  FWaiting.erase(it);
  return true;
}
