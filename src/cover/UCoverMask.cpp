/*
 * Turns a cover object's board fractions into centimetres, print pixels and a stage box for the
 * shared mask brush. CoverMaskCanvasRadius combines CoverObjPrintPx with the stage width to scale
 * the brush.
 */
#include "cover/UCoverMask.h"

#include "cover/UCoverGuides.h"
#include "model/UAlbumCover.h"

QSize CoverNewMaskSize(const TCoverTemplate& ATemplate, const TCoverObject& AObject) {
  // W and H are fractions of the board, so multiplying by the board's size gives the object's size
  // in cm.
  return NewMaskSize(AObject.W * ATemplate.BoardWidthCm, AObject.H * ATemplate.BoardHeightCm);
}

double CoverObjPrintPx(const TCoverTemplate& ATemplate, const TCoverObject& AObject) {
  // For a width of 0.5 on a 20 cm board at 300 dpi: 10 cm / 2.54 ≈ 3.94 in, times 300 ≈ 1181 px.
  return CoverRefDpi(ATemplate) * (AObject.W * ATemplate.BoardWidthCm / 2.54);
}

TMaskBoxOnCanvas CoverMaskBox(const TCoverPxRect& AStageRect, const TCoverObject& AObject) {
  return {AStageRect.Left, AStageRect.Top, AStageRect.Right, AStageRect.Bottom, AObject.RotationDeg};
}

double CoverMaskCanvasRadius(int ARadiusPx, const TCoverPxRect& AStageRect, const TCoverTemplate& ATemplate,
                             const TCoverObject& AObject) {
  // Stage width over print width scales the radius.
  return MaskCanvasRadius(ARadiusPx, double(AStageRect.Right) - AStageRect.Left,
                          CoverObjPrintPx(ATemplate, AObject));
}
