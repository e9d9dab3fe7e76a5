#pragma once
// The centimetre ticks of the rulers around the spread's page rectangle: one
// per whole centimetre from the spread's left and top edges, long with a
// number every 5 cm.

#include <vector>

#include "platform/Colors.h"

#include "canvas/UCanvasGeometry.h"

class QPainter;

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

constexpr TColor RulerLineColor = 0x919191;
constexpr TColor RulerTextColor = 0xAFAFAF;

// Draws both rulers of APage with 1-pixel lines: the top one 9 pixels above
// the page, numbers 31 pixels above it centred on their ticks; the left one 9
// pixels left of it, numbers 35 pixels left of it. "Segoe UI" 7 pt, no text
// background; the brush is left solid.
void DrawCmRulers(QPainter &ACanvas, const TCanvasRect &APage, double AWidthCm, double AHeightCm);
