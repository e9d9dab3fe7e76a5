#pragma once
// The arithmetic of the cover stage's pointer gestures: rotating with snapping
// near right angles, resizing a box by its handles, scaling a text's font by
// its corners, measuring a text's box, and zooming the view around the
// pointer. Pure computations over board fractions and stage pixels.

#include <QPoint>
#include <QPointF>

#include "cover/UCoverGeometry.h"

class TCoverObject;
class TCoverTemplate;

// The smallest width or height, in board fractions, a resize leaves.
constexpr double CoverMinBoxSize = 0.02;
// Angles within this many degrees of 0, ±90 or 180 snap to them.
constexpr double CoverRotSnapDeg = 4;
// The zoom range of the view and one wheel notch's factor.
constexpr double CoverMinZoom = 0.1, CoverMaxZoom = 4.0, CoverZoomStep = 1.15;
// The font sizes a text's corner drag may reach, in points.
constexpr double CoverMinFontPt = 4, CoverMaxFontPt = 800;

// An object's box in board fractions.
struct TCoverBox {
  double X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const TCoverBox&) const = default;
};

// ADeg brought into (-180, 180] and snapped to 0, 90, -90 or 180 when
// within CoverRotSnapDeg of it.
double CoverSnapRotation(double ADeg);
// The rotation that points the object's top at (mx, my) seen from its centre
// ACenter: 0 straight above, growing clockwise, snapped.
double CoverRotationAt(QPoint ACenter, int mx, int my);

// The pointer's movement (dx, dy) in stage pixels turned into the axes of an
// object rotated by ARotDeg, in fractions of a board ABW x ABH pixels.
QPointF CoverDragInObjectAxes(int dx, int dy, double ARotDeg, double ABW, double ABH);

// The box A0 resized by the handle (AHX, AHV) (sides -1, 0, 1) moved by
// (mdx, mdy) in the object's axes. A corner keeps the aspect ratio unless
// AShift; a side with AShift moves the opposite side symmetrically. The box
// never gets narrower or lower than CoverMinBoxSize.
TCoverBox CoverResizeBox(const TCoverBox& A0, int AHX, int AHV, double mdx, double mdy, bool AShift);

// A text object's font size after its corner on side AHX moved by mdx: scaled
// with the box width from AFont0, kept within CoverMinFontPt .. CoverMaxFontPt.
double CoverTextCornerFont(double AW0, double AFont0, int AHX, double mdx);
// Sets AObject's W and H to the box its text needs on the template's board
// (MeasureTextBlockCm), keeping its left edge, centre or right edge by its
// alignment, and its top; a box that would leave the board grows toward the
// inside instead and is never larger than the board (GrowBoxSpan), a text
// larger than that is cut. Nothing for other objects or a board without a size.
void MeasureCoverText(TCoverObject& AObject, const TCoverTemplate& ATemplate);
// Resizes a text object by a corner: font from CoverTextCornerFont, box from
// MeasureCoverText, the opposite corner of A0 kept. False (nothing changed)
// for a side handle.
bool CoverResizeText(TCoverObject& AObject, const TCoverTemplate& ATemplate, const TCoverBox& A0, double AFont0,
                     int AHX, int AHV, double mdx);

// The zoom one wheel notch gives: up (ANotch > 0) or down, within the range.
double CoverZoomNotch(double AZoom, int ANotch);
// Sets AView's zoom to AZoom1 keeping the board point under the stage point P
// where it is (when the stage and the board of ABoardWcm x ABoardHcm have a
// size), then clamps the pan.
void CoverZoomAround(TCoverView& AView, double ABoardWcm, double ABoardHcm, QPointF P, double AZoom1);
