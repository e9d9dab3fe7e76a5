// The cover designer's pointer gestures on the stage: selecting, moving,
// resizing and rotating the selected object, panning the view (also in the
// Space hand mode), and one history step per gesture at its release.
#include <QMouseEvent>
#include <algorithm>

#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "cover/UCoverGestures.h"
#include "platform/Rounding.h"
#include "ui/UHandCursors.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"

namespace {
// Stage coordinates relative to the canvas, rounded to whole pixels; ScreenPoint does the same
// with global coordinates so the pop-up menus open under the pointer.
QPoint StagePoint(const QMouseEvent& AEvent) {
  return {RoundToInt(AEvent.position().x()), RoundToInt(AEvent.position().y())};
}

QPoint ScreenPoint(const QMouseEvent& AEvent) {
  return {RoundToInt(AEvent.globalPosition().x()), RoundToInt(AEvent.globalPosition().y())};
}

// Exact equality, with NaN equal to itself (stored geometry may hold NaN).
bool Same(double A, double B) { return A == B || (A != A && B != B); }
}  // namespace

// Right press: outside guide edit mode, a hit object is selected and gets the object menu;
// anything else records the guide under the pointer (or -1) and opens the stage menu. For left
// presses the checks run in order: Space pan, mask brush, guide edit, the selected object's
// rotation handle before its resize handles, then a plain hit, else deselect and pan.
void TCoverEditorForm::CanvasMouseDown(QMouseEvent& AEvent) {
  const QPoint pt = StagePoint(AEvent);
  const int x = pt.x(), y = pt.y();
  if (AEvent.button() == Qt::RightButton) {
    if (!FGuideEditMode) {
      const int hit = ObjectAt(x, y);
      if (hit >= 0) {
        SelectObject(hit);
        const QPoint at = ScreenPoint(AEvent);
        FPopup->PopUp(at.x(), at.y());
        return;
      }
    }
    FHotGuide = GuideAt(x, y);
    ShowStagePopup(ScreenPoint(AEvent));
    return;
  }
  if (AEvent.button() != Qt::LeftButton) return;

  if (FSpacePan) {
    // Each left press calls CommitPending before any new gesture starts.
    CommitPending();
    FMode = imPan;
    FSpacePanning = true;
    // The press point is the reference for the pan deltas and for the move and resize offsets.
    FDownX = x;
    FDownY = y;
    SetStageCursor(HandGrabCursor);
    return;
  }
  CommitPending();
  FDownX = x;
  FDownY = y;
  if (FMask.Editing()) {
    // The brush paints wherever the press lands; the stroke's step comes
    // at the release.
    if (const TCoverObject* o = SelObj()) {
      FMask.Press(MaskBoxOnCanvas(*o), MaskObjectPrintPx(*o), pt);
      FCanvas->update();
    }
    return;
  }
  if (FGuideEditMode) {
    // Guide edit mode never selects objects: a press in a ruler band creates
    // a guide, one on a guide drags it, anywhere else pans.
    GuidePress(x, y);
    return;
  }
  if (SelObj()) {
    if (RotHandleAt(x, y)) {
      FMode = imRotate;
      // Move, resize and rotate start with SnapshotSel; CanvasMouseMove and CanvasMouseUp then
      // measure against FD0X, FD0Y, FD0W, FD0H, FD0Rot and FD0Font.
      SnapshotSel();
      return;
    }
    if (HandleAt(x, y, FHX, FHV)) {
      FMode = imResize;
      SnapshotSel();
      return;
    }
  }
  const int hit = ObjectAt(x, y);
  if (hit >= 0) {
    SelectObject(hit);
    FMode = imMove;
    SnapshotSel();
    return;
  }
  // A press on empty stage clears the selection and pans.
  SelectObject(-1);
  FMode = imPan;
}

void TCoverEditorForm::CanvasMouseMove(QMouseEvent& AEvent) {
  const QPoint pt = StagePoint(AEvent);
  const int x = pt.x(), y = pt.y();
  // Space hand mode runs first, so it overrides the mask and every gesture mode.
  const bool leftHeld = AEvent.buttons() & Qt::LeftButton;
  if (FSpacePan) {
    if (FSpacePanning && leftHeld) {
      PanStep(x, y);
      SetStageCursor(HandGrabCursor);
    } else {
      SetStageCursor(HandOpenCursor);
    }
    return;
  }
  TCoverObject* o = SelObj();
  if (FMask.Editing() && o) {
    FMask.Move(MaskBoxOnCanvas(*o), MaskObjectPrintPx(*o), pt, leftHeld);
    FCanvas->update();
    return;
  }
  switch (FMode) {
    case imPan:
      PanStep(x, y);
      break;
    case imMove:
      if (o) {
        const TCoverPxRect b = BoardRect();
        // The pixel delta becomes a fraction of the board size, which is floored at 1 so a
        // collapsed board cannot divide by zero. Example: board 500 pixels wide, drag 50 to the
        // right, so X grows by 0.1 over FD0X.
        o->X = FD0X + (x - FDownX) / std::max(double(b.Right) - b.Left, 1.0);
        o->Y = FD0Y + (y - FDownY) / std::max(double(b.Bottom) - b.Top, 1.0);
        FCanvas->update();
      }
      break;
    case imRotate:
      if (o) {
        o->RotationDeg = CoverRotationAt(ObjCenterPx(*o), x, y);
        UpdateObjPanel();
        FCanvas->update();
      }
      break;
    case imResize:
      DragSelected(x, y, AEvent.modifiers() & Qt::ShiftModifier);
      break;
    case imGuide:
      // The dragged index is checked against the current guide count before use.
      if (FDragGuide >= 0 && FDragGuide < int(FWorking->Template().Guides().size())) {
        TCoverGuide& g = *FWorking->Template().Guides()[std::size_t(FDragGuide)];
        g.PositionCm = GuideCmFromPos(g.Orientation == cgoVertical, x, y);
        UpdateGuidePanel();
        FCanvas->update();
      }
      break;
    case imNone:
      HoverCursor(x, y);
      break;
    default:
      break;
  }
}

// The top band lies above the board and within its x span and makes a vertical guide; the left
// band lies left of the board and within its y span and makes a horizontal one. The corner above
// and to the left of the board is in neither band, so it falls through to the guide hit test.
void TCoverEditorForm::GuidePress(int mx, int my) {
  const TCoverPxRect b = BoardRect();
  auto& guides = FWorking->Template().Guides();
  const bool top = my < b.Top && b.Left <= mx && mx <= b.Right;
  const bool left = !top && mx < b.Left && b.Top <= my && my <= b.Bottom;
  if (top || left) {
    auto g = std::make_unique<TCoverGuide>();
    g->Orientation = top ? cgoVertical : cgoHorizontal;
    g->Kind = cgkGeneric;
    g->PositionCm = GuideCmFromPos(top, mx, my);
    guides.push_back(std::move(g));
    FDragGuide = FHotGuide = int(guides.size()) - 1;
    FGuideJustCreated = true;
  } else if (const int hit = GuideAt(mx, my); hit >= 0) {
    FDragGuide = FHotGuide = hit;
    FGuideJustCreated = false;
  } else {
    FMode = imPan;
    return;
  }
  // The start position lets CanvasMouseUp tell whether the guide really moved.
  FDragGuideOrigCm = guides[std::size_t(FDragGuide)]->PositionCm;
  FMode = imGuide;
  UpdateGuidePanel();
  FCanvas->update();
}

// Incremental: each step adds only the delta since the last point and then moves the reference.
// From a press at 100, moves to 105 and then 112 add 5 and then 7 to FPanX.
void TCoverEditorForm::PanStep(int mx, int my) {
  FPanX += mx - FDownX;
  FPanY += my - FDownY;
  FDownX = mx;
  FDownY = my;
  ClampPan();
  FCanvas->update();
}

void TCoverEditorForm::DragSelected(int mx, int my, bool AShift) {
  TCoverObject* o = SelObj();
  if (!o) return;
  const TCoverPxRect b = BoardRect();
  // The delta is turned into the object's own axes using the rotation at the press and scaled by
  // the board size, each floored at 1.
  const QPointF m = CoverDragInObjectAxes(mx - FDownX, my - FDownY, FD0Rot, std::max(double(b.Right) - b.Left, 1.0),
                                          std::max(double(b.Bottom) - b.Top, 1.0));
  const TCoverBox box0{FD0X, FD0Y, FD0W, FD0H};
  if (o->Kind == cokText) {
    // A text follows its font: only the corners scale it.
    if (!CoverResizeText(*o, FWorking->Template(), box0, FD0Font, FHX, FHV, m.x())) return;
  } else {
    const TCoverBox box = CoverResizeBox(box0, FHX, FHV, m.x(), m.y(), AShift);
    o->X = box.X;
    o->Y = box.Y;
    o->W = box.W;
    o->H = box.H;
  }
  FCanvas->update();
}

// In guide mode the highlighted guide is redrawn only when it changes. Otherwise corner handles
// get diagonal cursors (hx equal to hv gives NWSE), edges horizontal or vertical, and the rotation
// handle a cross.
void TCoverEditorForm::HoverCursor(int mx, int my) {
  if (FGuideEditMode) {
    const int g = GuideAt(mx, my);
    if (g != FHotGuide) {
      FHotGuide = g;
      UpdateGuidePanel();
      FCanvas->update();
    }
    const auto& guides = FWorking->Template().Guides();
    if (g < 0 || g >= int(guides.size()))
      SetStageCursor(crDefault);
    else
      SetStageCursor(guides[std::size_t(g)]->Orientation == cgoVertical ? crSizeWE : crSizeNS);
    return;
  }
  int hx = 0, hv = 0;
  if (!SelObj())
    SetStageCursor(crDefault);
  else if (HandleAt(mx, my, hx, hv) && hx != 0 && hv != 0)
    SetStageCursor(hx == hv ? crSizeNWSE : crSizeNESW);
  else if (hx != 0 || hv != 0)
    SetStageCursor(hx != 0 ? crSizeWE : crSizeNS);
  else if (RotHandleAt(mx, my))
    SetStageCursor(crCross);
  else
    SetStageCursor(crDefault);
}

// The mask stroke's release comes first, then the end of a Space pan. A guide adds a history step
// only if it is new or its position changed; move, resize and rotate add one only if any of the
// six start values differs.
void TCoverEditorForm::CanvasMouseUp(QMouseEvent&) {
  if (FMask.Release()) {
    CommitMaskStroke(SelObj());
    return;
  }
  if (FSpacePanning) {
    FSpacePanning = false;
    FMode = imNone;
    SetStageCursor(FSpacePan ? HandOpenCursor : crDefault);
    return;
  }
  if (FMode == imGuide) {
    UpdateInfo();
    auto& guides = FWorking->Template().Guides();
    if (FDragGuide >= 0 && FDragGuide < int(guides.size())) {
      if (FGuideJustCreated || guides[std::size_t(FDragGuide)]->PositionCm != FDragGuideOrigCm) PushHistory();
      FHotGuide = FDragGuide;
    }
    FDragGuide = -1;
    FGuideJustCreated = false;
    UpdateGuidePanel();
  } else if (FMode == imMove || FMode == imResize || FMode == imRotate) {
    UpdateObjPanel();
    const TCoverObject* o = SelObj();
    if (o && !(Same(o->X, FD0X) && Same(o->Y, FD0Y) && Same(o->W, FD0W) && Same(o->H, FD0H) &&
               Same(o->RotationDeg, FD0Rot) && Same(o->FontSizePt, FD0Font)))
      PushHistory();
  }
  FMode = imNone;
}
