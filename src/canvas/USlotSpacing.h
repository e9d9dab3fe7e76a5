#pragma once
// Re-spacing the frames of a spread with the project's photo gap, and lining
// up frames on a common edge.
//
// Re-spacing works one axis at a time. Along the axis, frames that overlap by
// more than ReflowEps (directly or through a chain of frames) form a band (a
// column group horizontally, a row group vertically); the bands are then
// packed towards the first one, each keeping its extent, exactly one gap
// apart. All frames of a band move together. Neither the safe area nor the
// spread's edges are looked at.

#include "canvas/UUndoHistory.h"
#include "model/UAlbumProject.h"

// Tolerance of every comparison of the re-spacing, in fractions of the spread.
inline constexpr double ReflowEps = 0.0001;

// The extent of a band along one axis, and where it starts after re-spacing.
struct TBand {
  double Lo = 0, Hi = 0;
  double NewLo = 0;
};

// The photo gap as fractions of the spread's width (AGapX) and height (AGapY).
void PhotoGapFractions(const TAlbumProject& AProject, double& AGapX, double& AGapY);

// True when some frame of the spread is rotated by more than 0.01 degrees.
bool SpreadHasRotatedSlot(const TAlbumSpread& ASpread);

// Re-spaces the frames at AIdx (frame order) along one axis with the gap; true
// when some frame moved by ReflowEps or more. Fewer than two frames or two
// bands change nothing.
bool ReflowAxis(TAlbumSpread& ASpread, const TIntArray& AIdx, bool AHorizontal, double AGap);

// Re-spaces the spread horizontally (AGapX), then vertically (AGapY). AOnlyIdx
// limits the frames taking part (empty: all; invalid entries ignored); the
// others neither move nor count. A spread with fewer than two frames or with
// a rotated frame is left alone. True when some frame moved.
bool ReflowSpreadGaps(TAlbumSpread& ASpread, const TIntArray& AOnlyIdx, double AGapX, double AGapY);

// Edges to align on.
enum TAlignEdge : int { aeLeft = 0, aeRight = 1, aeTop = 2, aeBottom = 3 };

// Moves the frames at AIdx onto the common edge: the smallest left or top,
// the largest right or bottom among them. Sizes stay. Unknown edges and
// invalid indices change nothing.
void AlignSlots(TAlbumSpread& ASpread, const TIntArray& AIdx, int AEdge);
