#pragma once
// The cover designer's template guides, rulers and selection frame on the
// stage: where a guide lies in stage pixels, which guide is under the
// pointer, the board position under the pointer in centimetres, the frame
// and handles of the selected object, and their drawing. Also the board's
// reference resolution and the opacity byte of a percentage.

#include <QPoint>
#include <array>
#include <cstdint>

#include "cover/UCoverGeometry.h"
#include "platform/Colors.h"

class QPainter;
class TCoverGuide;
class TCoverTemplate;

constexpr TColor CoverGuideColor = 0xFFFF00;      // dotted, outside guide-edit mode
constexpr TColor CoverHotGuideColor = 0x00FFFF;   // the chosen guide in guide-edit mode
constexpr TColor CoverEditGuideColor = 0x0AA5FF;  // the other guides in guide-edit mode
constexpr TColor CoverAccentColor = 0xFF8800;     // selection frame and handles
// Half the side of a resize handle's square.
constexpr int CoverHandleHalf = 5;
// How far the pointer may be from a guide's line, and beyond the board's ends.
constexpr int CoverGuideHit = 4;
constexpr int CoverGuideReach = 2;

// The board's resolution in dots per inch: the template's horizontal one when
// above 1, else 300.
double CoverRefDpi(const TCoverTemplate& ATemplate);

// The opacity byte of APercent (0 .. 100): APercent x 255 div 100, in 0 .. 255.
std::uint8_t CoverOpacityFromPercent(int APercent);

// The stage pixel of AGuide on the board ABoard: x of a vertical guide, y of a
// horizontal one. False when the board's size along the guide's axis (in cm
// or pixels) is not positive.
bool CoverGuidePx(const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate, const TCoverGuide& AGuide, int& APos);

// The index of the guide under (mx, my), the last one in the list winning, or
// -1. A guide is hit within CoverGuideHit pixels of its line and up to
// CoverGuideReach pixels beyond the board's ends.
int CoverGuideAt(const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate, int mx, int my);

// The board position in cm under (mx, my) along x for a vertical guide
// (AVert) or along y, clamped to 0 .. the board's size.
double CoverGuideCmFromPos(const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate, bool AVert, int mx, int my);

// A typed guide position brought onto the board: at least 0 and, when the
// board's size along the guide is positive, at most that size.
double CoverClampGuideCm(double ACm, double ALimitCm);

// The selection frame of a box ARect turned by ADeg about its centre.
struct TCoverSelectionFrame {
  std::array<QPoint, 4> Corners;  // left-top, right-top, right-bottom, left-bottom
  QPoint RotBase, RotHandle;      // the rotation handle's stem, from the top edge
  std::array<QPoint, 8> Handles;  // the resize handles, ix then iy in -1, 0, 1
};
TCoverSelectionFrame CoverSelectionFrame(const TCoverPxRect& ARect, double ADeg);

// Draws the template's guides that lie on the board: dotted cyan, or in
// guide-edit mode solid with the guide AHotGuide yellow and the others orange.
void DrawCoverGuides(QPainter& ACanvas, const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate, bool AEditMode,
                     int AHotGuide);
// Draws the centimetre rulers along the board's top and left edges.
void DrawCoverRulers(QPainter& ACanvas, const TCoverPxRect& ABoard, const TCoverTemplate& ATemplate);
// Draws the frame, the rotation handle and the eight resize handles.
void DrawCoverSelection(QPainter& ACanvas, const TCoverSelectionFrame& AFrame);
