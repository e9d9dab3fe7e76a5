#pragma once
// The framing gestures' side state: the run of background framing changes (the
// background before its first change, and its spread) and the frame the
// framing window belongs to.

#include <utility>

#include "canvas/UUndoHistory.h"

class TAlbumProject;
struct TSpreadEditState;

class TFramingDrags {
 public:
  // --- the background framing run: one undo step per run of slider changes
  // A run is open on the spread.
  bool BgRunOn(int ASpread) const { return FBgSpread >= 0 && FBgSpread == ASpread; }
  void OpenBgRun(int ASpread, const TSpreadBgSnapshot& ABefore);
  // Closes the run and returns its spread (-1 when none was open).
  int CloseBgRun() { return std::exchange(FBgSpread, -1); }
  const TSpreadBgSnapshot& BgBefore() const { return FBgBefore; }

  // --- the framing window's frame (-1 none)
  int Slot() const { return FSlot; }
  void SetSlot(int ASlot) { FSlot = ASlot; }
  // The window's frame is a frame of the current spread.
  bool SlotValid(const TAlbumProject* AProject, const TSpreadEditState& AState) const;

 private:
  TSpreadBgSnapshot FBgBefore;
  int FBgSpread = -1;
  int FSlot = -1;
};
