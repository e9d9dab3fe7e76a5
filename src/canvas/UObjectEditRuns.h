#pragma once
// The open runs of edits on the current spread's objects: typing in the text
// box and moving the effects controls each become one objects step when their
// run closes, recorded from the objects as they were before the run's first
// change.

#include <QString>
#include <utility>

enum TObjectEditRun { oerText, oerFx };

class TObjectEditRuns {
 public:
  bool IsOpen(TObjectEditRun ARun) const { return Flag(ARun); }
  // Marks the run open; true when this change opened it.
  bool Open(TObjectEditRun ARun) { return !std::exchange(Flag(ARun), true); }
  // Marks the run closed; true when it was open, so its step is due.
  bool Close(TObjectEditRun ARun) { return std::exchange(Flag(ARun), false); }

  // The current spread's object list (as text) before the edit in progress.
  QString Before;

 private:
  bool& Flag(TObjectEditRun ARun) { return ARun == oerText ? FText : FFx; }
  bool Flag(TObjectEditRun ARun) const { return ARun == oerText ? FText : FFx; }
  bool FText = false;
  bool FFx = false;
};
