#pragma once
// Where the letters of texts reach on the print, and which of its lines they
// cross: the edge of the surface, the trim line, the safe line; for a text
// drawn through a layer of its box's size, its own box; and whether a photo
// painted above a text hides some of them.

#include <QRect>
#include <cstdint>
#include <vector>

#include "model/UPrintMargins.h"

class TAlbumCover;
class TAlbumProject;
class TAlbumSpread;

struct TTextInk {
  int Object = -1;     // index among the spread's objects
  QRect Reach;         // the letters' ink, turned with the text, in print pixels
  QRect Box;           // the text's box, turned with it, in print pixels
  bool ByBox = false;  // letters reach beyond the box that clips them
};

// The visible texts of ASpread, a spread AWidthCm x AHeightCm printed at
// ADpi, that draw letters, in object order.
std::vector<TTextInk> SpreadTextInks(const TAlbumSpread& ASpread, double AWidthCm, double AHeightCm, int ADpi);

// The lines of a printed surface AWidthPx x AHeightPx (AWidthCm x AHeightCm),
// in its pixels: the whole surface, what the trim leaves of it, and its safe
// area.
struct TPrintLines {
  QRect Surface, Trim, Safe;
};
TPrintLines PrintLines(int AWidthPx, int AHeightPx, double AWidthCm, double AHeightCm, const TPrintMargins& AMargins);

// The furthest of a surface's lines that letters reaching AReach cross; none
// for an empty AReach (no letters).
enum TTextReach : std::uint8_t { trInside = 0, trBeyondSafe = 1, trBeyondTrim = 2, trBeyondEdge = 3 };
TTextReach TextReach(const QRect& AReach, const TPrintLines& ALines);

// Whether a photo painted into ABox, turned by ADeg degrees about the box's
// centre as the export turns it, covers some of the letters reaching AInk
// (more than a shared edge).
bool PhotoHidesInk(const QRect& ABox, double ADeg, const QRect& AInk);

// Whether a frame of ASpread (a spread of AProject printed as APage) that
// shows a photo and is painted after the object AObject hides some of the
// letters reaching AInk.
bool SpreadPhotoHidesText(const TAlbumProject& AProject, const TAlbumSpread& ASpread, int AObject, const QRect& APage,
                          const QRect& AInk);

// The same on the cover printed as ABoard: a visible photo of ACover with a
// file, painted after the object AObject.
bool CoverPhotoHidesText(const TAlbumCover& ACover, int AObject, const QRect& ABoard, const QRect& AInk);
