#pragma once
// The mask brush of a free object over a plain 8-bit buffer (W x H bytes, row
// by row from the top, 255 = shown, 0 = hidden) spanning the object's
// unrotated box: the size of a new mask, the soft round dab, the spacing of
// dabs along a pointer stroke, and where a canvas point falls in the mask.
// Spread objects and cover objects share it; the cover passes no flips.

#include <QPoint>
#include <QSize>
#include <cstdint>
#include <vector>

// The longer side of a new mask, in mask pixels.
constexpr int MaskNewLongSide = 1536;

// The size of a new mask for a box of ABoxWCm x ABoxHCm: the box's real
// proportion with the longer side 1536 and the shorter nearest, at least 8.
QSize NewMaskSize(double ABoxWCm, double ABoxHCm);

// The brush settings a window keeps from one object to the next.
struct TMaskBrushSettings {
  int RadiusPx = 40;     // at print resolution
  int HardnessPct = 60;  // the part of the radius painted at full strength
  bool Erase = true;     // towards 0 (hide); false: towards 255 (show)
};

// The radius wheel: one whole notch up gives nearest(r x 1.15) + 1, one down
// nearest(r / 1.15), each clamped to 2..400. ANotches counts whole notches.
int MaskWheelRadius(int ARadiusPx, int ANotches);

// One dab centred at (AMx, AMy) in mask pixels, of radius ARad mask pixels:
// weight 1 inside the hard core, then a smoothstep falloff to the rim; each
// pixel moves towards the target by its weight. Only the pixels inside the
// buffer within the radius change.
void MaskDab(std::uint8_t* ABuf, int AW, int AH, double AMx, double AMy, double ARad, int AHardnessPct, bool AErase);

// The brush radius in mask pixels: ARadiusPx at print resolution over an
// object AObjPx print pixels wide (the buffer width when that is 0.5 or
// less), clamped to 1..AW.
double MaskDabRadius(int ARadiusPx, int AW, double AObjPx);

// The same radius in canvas pixels for a box ABoxCanvasW canvas pixels wide:
// 6 when the sizes give none, else clamped to 2..4000.
double MaskCanvasRadius(int ARadiusPx, double ABoxCanvasW, double AObjPx);

// Where an object's unrotated box lies on the canvas (right and bottom just
// outside), how it is turned about its centre and mirrored.
struct TMaskBoxOnCanvas {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  double RotationDeg = 0;
  bool FlipH = false, FlipV = false;
};

// The mask position (not rounded) under canvas point AP: turned back about
// the box's centre when it is turned, mirrored with the object. False for an
// empty box or a point too far away to map.
bool MaskPointAt(const TMaskBoxOnCanvas& ABox, QPoint AP, int AW, int AH, double& AMx, double& AMy);

// One dab of the brush under canvas point AP on an object AObjPx print pixels
// wide (see MaskDabRadius).
void MaskPaintAt(std::uint8_t* ABuf, int AW, int AH, const TMaskBoxOnCanvas& ABox, double AObjPx,
                 const TMaskBrushSettings& ABrush, QPoint AP);

// The dab centres of a stroke segment from AA to AB for a brush of
// ACanvasRadius canvas pixels: just AB when the points are within half a
// pixel; else N + 1 rounded points, both ends included, N = nearest(length /
// spacing) clamped to 1..2000 with spacing 0.35 x radius, at least 1.5.
std::vector<QPoint> MaskStrokeDabs(QPoint AA, QPoint AB, double ACanvasRadius);

// A stroke segment painted with the brush (dabs at MaskStrokeDabs).
void MaskStrokeSegment(std::uint8_t* ABuf, int AW, int AH, const TMaskBoxOnCanvas& ABox, double AObjPx,
                       const TMaskBrushSettings& ABrush, QPoint AA, QPoint AB);
