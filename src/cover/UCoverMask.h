#pragma once
// How the mask brush measures a cover object: against the board in
// centimetres and the template's reference resolution, on the stage without
// flips. The dab and the stroke themselves are the shared brush's.

#include <QSize>

#include "canvas/UMaskBrush.h"
#include "cover/UCoverGeometry.h"

class TCoverObject;
class TCoverTemplate;

// The size of a new mask for AObject on the template's board.
QSize CoverNewMaskSize(const TCoverTemplate& ATemplate, const TCoverObject& AObject);
// AObject's width in pixels at the board's reference resolution.
double CoverObjPrintPx(const TCoverTemplate& ATemplate, const TCoverObject& AObject);
// AObject shown in AStageRect for the brush: turned, never mirrored.
TMaskBoxOnCanvas CoverMaskBox(const TCoverPxRect& AStageRect, const TCoverObject& AObject);
// The brush radius ARadiusPx (at the reference resolution) in stage pixels
// for AObject shown in AStageRect.
double CoverMaskCanvasRadius(int ARadiusPx, const TCoverPxRect& AStageRect, const TCoverTemplate& ATemplate,
                             const TCoverObject& AObject);
