#pragma once
// One face analysis batch of a command: how many photos it waits for, how many
// are in, the faces found and the photos that failed; and where the analysis
// finds its model and runtime (empty: beside the executable).

#include <QString>
#include <map>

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
  // One more entry waiting for the result delivered under AKey (one result
  // answers every entry of that file); whether the batch already waits on it.
  void Wait(const QString& AKey);
  bool Waits(const QString& AKey) const { return FWaiting.count(AKey) != 0; }
  // The result delivered under AKey, counted for every entry waiting on it;
  // false, and nothing counted, when no entry waits on it.
  bool NoteResult(const QString& AKey, bool ASuccess, int AFaces);
  bool Finished() const { return Done >= Total; }
  bool AllFailed() const { return Failed >= Total; }

 private:
  std::map<QString, int> FWaiting;  // key -> entries waiting
};
