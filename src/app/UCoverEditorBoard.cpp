// The cover designer's board on its stage: the geometry over the working
// copy, the stage's size and the view, and the stacking of the objects.
#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "ui/UVYXControls.h"

// Without a canvas the view has zero width and height; zoom and pan are passed on as stored.
TCoverView TCoverEditorForm::View() const {
  return {FCanvas ? FCanvas->width() : 0, FCanvas ? FCanvas->height() : 0, FZoom, FPanX, FPanY};
}

// Every stage-pixel helper below goes through this rect, so a change of zoom or pan reaches hit
// tests and handles as soon as View changes.
TCoverPxRect TCoverEditorForm::BoardRect() const { return CoverBoardRect(*FWorking, View()); }

// A copy of the view is clamped and only its pan is written back; zoom and canvas size are left as
// they are.
void TCoverEditorForm::ClampPan() {
  TCoverView view = View();
  ClampCoverPan(view);
  FPanX = view.PanX;
  FPanY = view.PanY;
}

TCoverPxRect TCoverEditorForm::ObjRectPx(const TCoverObject& O) const { return CoverObjRectPx(BoardRect(), O); }

QPoint TCoverEditorForm::ObjCenterPx(const TCoverObject& O) const { return CoverRectCenter(ObjRectPx(O)); }

// Both outputs are reset before the test, so with no selected object they hold 0 and the result is
// false.
bool TCoverEditorForm::HandleAt(int mx, int my, int& hx, int& hv) const {
  hx = 0;
  hv = 0;
  const TCoverObject* o = CoverObjectAt(*FWorking, FSel);
  return o && CoverHandleAt(BoardRect(), *o, mx, my, hx, hv);
}

bool TCoverEditorForm::RotHandleAt(int mx, int my) const {
  const TCoverObject* o = CoverObjectAt(*FWorking, FSel);
  return o && CoverRotHandleAt(BoardRect(), *o, mx, my);
}

int TCoverEditorForm::ObjectAt(int mx, int my) const { return CoverObjectHit(*FWorking, BoardRect(), mx, my); }

int TCoverEditorForm::MaxZ() const { return CoverMaxZ(*FWorking); }
int TCoverEditorForm::MinZ() const { return CoverMinZ(*FWorking); }

void TCoverEditorForm::NormalizeZ() { NormalizeCoverZ(*FWorking); }

TCoverObject* TCoverEditorForm::FramingObj() const { return CoverFramingObject(*FWorking, FSel); }
