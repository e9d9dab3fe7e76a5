#include "canvas/UFaceBatch.h"

void TFaceBatch::Begin(int ATotal) {
  Total = ATotal;
  Done = Faces = Failed = 0;
}

void TFaceBatch::NoteKnown(int AFaces) {
  ++Done;
  Faces += AFaces;
}

void TFaceBatch::NoteFailed() {
  ++Done;
  ++Failed;
}

bool TFaceBatch::NoteResult(bool ASuccess, int AFaces) {
  if (Finished()) return false;
  if (ASuccess)
    NoteKnown(AFaces);
  else
    NoteFailed();
  return true;
}
