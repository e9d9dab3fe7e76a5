#pragma once
// One face analysis batch of a command: how many photos it waits for, how many
// are in, the faces found and the photos that failed; and where the analysis
// finds its model and runtime (empty: beside the executable).

#include <QString>

struct TFaceBatch {
  int Total = 0;
  int Done = 0;
  int Faces = 0;
  int Failed = 0;
  QString ModelPath, RuntimePath;

  // A new batch of ATotal photos, none in yet.
  void Begin(int ATotal);
  // A photo whose faces are known at once, or one that cannot be analysed.
  void NoteKnown(int AFaces);
  void NoteFailed();
  // A result delivered for the batch; false, and nothing counted, once every
  // photo is in.
  bool NoteResult(bool ASuccess, int AFaces);
  bool Finished() const { return Done >= Total; }
  bool AllFailed() const { return Failed >= Total; }
};
