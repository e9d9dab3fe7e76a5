#pragma once
// Where the current spread and its photo slots lie on the canvas, and back:
// pixel rectangles, turning points about a centre and hit-testing a slot.
// Every real-to-pixel conversion rounds half to even.

#include <QPoint>
#include <QRect>
#include <QSize>

class TAlbumProject;
class TAlbumSpread;
class TPhotoSlot;
class TSpreadObject;

// A rectangle in canvas pixels; Right and Bottom lie just outside it.
struct TCanvasRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
  bool operator==(const TCanvasRect&) const = default;
};

// The spread's page on a canvas of ACanvas: its aspect ratio kept, a margin of
// at least 50 pixels on each side, centred; at least 1 pixel each way. Empty
// without a project.
TCanvasRect CanvasPageRect(const TAlbumProject* AProject, QSize ACanvas);

// The slot's unrotated rectangle on the page; right and bottom come from the
// summed fractions.
TCanvasRect SlotCanvasRect(const TCanvasRect& APage, const TPhotoSlot& ASlot);

// The spread object's unrotated box on the page, by the same rule.
TCanvasRect GradientCanvasRect(const TCanvasRect& APage, const TSpreadObject& AObject);

// AP turned about ACenter by ADeg degrees (clockwise on the screen).
QPoint RotatePt(QPoint AP, QPoint ACenter, double ADeg);

// Whether (AX, AY) lies inside the slot, its rotation taken into account
// (below 0.05 degrees counts as none); right and bottom edges are outside.
bool PointInSlot(const TCanvasRect& APage, const TPhotoSlot& ASlot, int AX, int AY);

// Whether (AX, AY) hits the object's box, its rotation taken into account as
// for a slot. Only the box counts: transparent parts of a picture hit too.
bool PointInGradient(const TCanvasRect& APage, const TSpreadObject& AObject, int AX, int AY);

// The index of the visible object under (AX, AY), walking the spread's paint
// order from the top; -1 when none is hit first, when a frame above it is hit
// first, or without a spread.
int TopmostSpreadObjectAt(const TAlbumSpread* ASpread, const TCanvasRect& APage, int AX, int AY);
