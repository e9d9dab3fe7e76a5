#pragma once
// The centimetre ticks of the rulers around the spread's page rectangle: one
// per whole centimetre from the spread's left and top edges, long with a
// number every 5 cm.

#include <vector>

#include "canvas/UCanvasGeometry.h"

struct TRulerTick {
  int Pos = 0;     // x for the top ruler, y for the left one, in pixels
  int Length = 4;  // 8 on multiples of 5
  int Label = -1;  // the number written beside the tick, -1 for none
};

struct TRulerTicks {
  std::vector<TRulerTick> Top, Left;
};

// Ticks 0 .. trunc(size in cm) on each ruler; the top ruler numbers 0, 5, ...
// and the left one 5, 10, ... (its 0 would meet the top ruler's). None for a
// spread without size.
TRulerTicks RulerTicks(const TCanvasRect &APage, double AWidthCm, double AHeightCm);
