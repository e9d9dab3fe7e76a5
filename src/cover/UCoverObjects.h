#pragma once
// The cover designer's object commands as board arithmetic: where a new
// picture lands, the colour of a new text, duplication and
// restacking. No window is involved.

#include "model/UAlbumCover.h"
#include "platform/Colors.h"

// The centred box of a new picture of aspect AAspect (width / height) on a
// board of ABoardAspect: 0.38 of the board's width, or 0.62 of its height when
// that would be taller.
struct TCoverBox {
  double X = 0, Y = 0, W = 0, H = 0;
};
TCoverBox CoverInsertBox(double AAspect, double ABoardAspect);

// White on a dark base colour (luminance below 128), black otherwise.
TColor CoverTextColorFor(TColor ABaseColor);

// Appends a copy of the object at AIndex with a new id, moved by 0.02 on both
// axes and stacked in front of everything. Its index, or -1 when AIndex is
// outside the list or the cover holds the most objects it may.
int DuplicateCoverObject(TAlbumCover& ACover, int AIndex);

// Restacks the object at AIndex: to the front (ADelta >= 1) or back when
// AToEnd, otherwise swapped with its nearest neighbour above (ADelta > 0) or
// below; then the stack is renumbered 0 .. n-1.
void RestackCoverObject(TAlbumCover& ACover, int AIndex, int ADelta, bool AToEnd);
