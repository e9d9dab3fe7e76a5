#pragma once
// Magnetism of moved and resized slots: the lines of the spread (edges,
// centre, horizontal quarters, safe margin), the other slots' edges and
// centres, one photo gap beside them and spacings repeated from two slots.
// Pure functions over fractions of the spread; the tolerance is 8 screen
// pixels of the page whatever the DPI.

#include <vector>

#include "canvas/UCanvasGeometry.h"
#include "canvas/UDragGeometry.h"

class TAlbumProject;
struct TSpreadEditState;

// A fraction box of one slot.
struct TSnapBox {
  double X = 0, Y = 0, W = 0, H = 0;
};

// What a snap search sees of the spread.
struct TSnapSpread {
  double WidthCm = 0, HeightCm = 0, SafeMarginMm = 0, PhotoGapMm = 0;
  int PageW = 1, PageH = 1;  // the page rectangle in pixels (max 1 taken)
};

// The guides a search leaves: fractions of the spread, -1 for none.
struct TSnapGuides {
  double X = -1, Y = -1;
};

// The capacity of each candidate list; later candidates are dropped.
constexpr int SnapCandidateCapacity = 256;

// Snaps the proposed position (AX, AY) of a slot of size AW x AH to the
// nearest candidate within the tolerance, axis by axis, and sets the guide of
// each axis to the line caught (-1 when none). AOthers are the unselected
// slots in index order. On equal distances the earlier candidate wins:
// positions before target lines, left edge before centre before right edge.
void ApplySlotMagnetism(double AW, double AH, double &AX, double &AY, const std::vector<TSnapBox> &AOthers,
                        const TSnapSpread &ASpread, TSnapGuides &AGuides);

// A dragged edge position (AVertical: a top or bottom edge) snapped to 0,
// 0.5, 1, the safe lines when ASafeShown and the edges of AOthers, searched
// from 4 x tolerance + 1; returns AValue unchanged when nothing is within the
// tolerance, else the line, also set as the guide of that axis.
double SnapResizeEdge(double AValue, bool AVertical, const std::vector<TSnapBox> &AOthers, const TSnapSpread &ASpread,
                      bool ASafeShown, TSnapGuides &AGuides);

// The spread geometry of the project with the page rectangle's size.
TSnapSpread SnapSpreadOf(const TAlbumProject &AProject, const TCanvasRect &APage);

// The gesture hooks over the current spread of the state: the move magnet
// takes the unselected slots, the edge snap every slot but the active one.
// Both write the state's guides and do nothing while "Magnetismo" is off.
TSlotMagnet MakeSlotMagnet(const TAlbumProject *AProject, TSpreadEditState *AState, const TCanvasRect &APage);
TEdgeSnap MakeEdgeSnap(const TAlbumProject *AProject, TSpreadEditState *AState, const TCanvasRect &APage);
