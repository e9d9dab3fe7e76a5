// The press, move and release of the spread canvas.
#include "canvas/UCanvasGestures.h"

#include <array>
#include <cmath>
#include <vector>

#include "canvas/USlotHandles.h"
#include "canvas/USpreadEditState.h"
#include "canvas/UUndoHistory.h"
#include "layout/UGuidedLocalOps.h"
#include "model/UAlbumProject.h"

namespace {

// This is the same 0.05-degree threshold the hit tests use. Only boxes below it offer resize
// handles.
bool Unrotated(double ADeg) { return std::abs(ADeg) < 0.05; }

// The undo context carries the spread and the selection, so an undo step can restore which slots
// were selected and which one was active.
TUndoContext ContextOf(const TAlbumProject* AProject, const TSpreadEditState& AState) {
  return {AProject, AState.CurrentSpread, {AState.SelectedSlots, AState.SelectedSlotIndex}};
}

// Every occurrence of AValue is removed, not only the first.
void RemoveValue(TIntArray& AList, int AValue) { std::erase(AList, AValue); }

// What a pointer gesture on frames can change of them: place, size and the
// photo's pan.
std::vector<std::array<double, 6>> GestureGeometry(const TAlbumSpread& ASpread) {
  std::vector<std::array<double, 6>> geometry;
  geometry.reserve(ASpread.Slots().size());
  // Six numbers per slot, in slot order. MoveSlotGesture compares the whole vector before and
  // after a move to decide whether anything changed.
  for (const auto& s : ASpread.Slots())
    geometry.push_back({s->X, s->Y, s->Width, s->Height, s->PhotoOffsetX, s->PhotoOffsetY});
  return geometry;
}

}  // namespace

// Returns null when the project or state is unset, or when CurrentSpread is out of range. Each
// handler checks this first, so a stale index makes the gesture do nothing.
TAlbumSpread* TCanvasGestures::Spread() const {
  if (!Project || !State) return nullptr;
  auto& spreads = Project->Spreads();
  const int index = State->CurrentSpread;
  return index >= 0 && index < int(spreads.size()) ? spreads[size_t(index)].get() : nullptr;
}

// The active slot is the one at SelectedSlotIndex, whose handles, drag and pan apply. It is null
// when that index is -1 or out of range.
TPhotoSlot* TCanvasGestures::ActiveSlot() const {
  TAlbumSpread* spread = Spread();
  if (!spread) return nullptr;
  const int i = State->SelectedSlotIndex;
  return i >= 0 && i < int(spread->Slots().size()) ? spread->Slots()[size_t(i)].get() : nullptr;
}

// An AHit of -1 empties the selection and sets the active index to -1.
void TCanvasGestures::SelectOnly(int AHit) {
  State->SelectedSlots.clear();
  if (AHit >= 0) State->SelectedSlots.push_back(AHit);
  State->SelectedSlotIndex = AHit;
}

// The pending undo step is opened before any geometry changes, so that EndSlotGesture's commit has
// the state at the press to record. Interactive rendering stays on until release. The page
// thumbnail is dropped because it is about to be stale.
void TCanvasGestures::BeginSlotEdit() {
  if (Undo) Undo->BeginPendingSlotEdit(ContextOf(Project, *State));
  State->InteractiveRendering = true;
  if (Host.DropThumbnail) Host.DropThumbnail(State->CurrentSpread);
}

void TCanvasGestures::Press(const TPointerEvent& AEvent) {
  TAlbumSpread* spread = Spread();
  // While the cover is shown, presses are ignored entirely.
  if (!spread || State->ViewingCover) return;
  Call(Host.ClearSelectedPhoto);
  const QPoint pt = AEvent.Pt;
  const bool left = AEvent.Button == Qt::LeftButton;
  auto& frames = spread->Slots();
  auto& objects = spread->Objects();

  // Objects: the handles of the selected object first, then the object under
  // the point; the active slot's handles win over an object beneath them.
  int objectHit = Host.ObjectAt ? Host.ObjectAt(pt) : -1;
  const int selected = State->SelectedGradient;
  const bool objectSelected = selected >= 0 && selected < int(objects.size());
  THandleHit handle;
  // A left press on a handle of the selected, unrotated object claims the object even where
  // ObjectAt finds nothing, such as where a handle overlaps a slot.
  if (Host.ObjectAt && objectSelected && left && Unrotated(objects[size_t(selected)]->RotationDeg) &&
      SlotResizeHandleAt(GradientCanvasRect(Page, *objects[size_t(selected)]), pt.x(), pt.y(), handle))
    objectHit = selected;
  // These are the same conditions under which PressSlotResize offers the active slot's handles. In
  // that case the handle wins and the object press is dropped.
  if (objectHit >= 0 && left && selected < 0 && !PhotoEditMode && State->SelectedSlots.size() <= 1) {
    const TPhotoSlot* active = ActiveSlot();
    if (active && Unrotated(active->RotationDeg) &&
        SlotResizeHandleAt(SlotCanvasRect(Page, *active), pt.x(), pt.y(), handle))
      objectHit = -1;
  }
  // The range check guards against ObjectAt returning an index the spread no longer has.
  // PressObject returns true on every path, so an object press always ends Press here.
  if (objectHit >= 0 && objectHit < int(objects.size()) && PressObject(AEvent, objectHit)) return;
  // Any press that reaches this point did not land on an object, so a selected object is
  // deselected.
  if (State->SelectedGradient >= 0) {
    State->SelectedGradient = -1;
    Call(Host.ObjectDeselected);
  }

  int hit = -1;
  // Slots are walked from last to first because later slots paint over earlier ones, so the
  // topmost slot under the point wins.
  for (int i = int(frames.size()) - 1; i >= 0; --i)
    if (PointInSlot(Page, *frames[size_t(i)], pt.x(), pt.y())) {
      hit = i;
      break;
    }
  if (AEvent.Button == Qt::RightButton) {
    PressRight(pt, hit);
    return;
  }
  if (!left) return;
  // Snap guides left over from a previous drag are cleared before a new left press.
  State->SnapGuideX = State->SnapGuideY = -1;

  // On a read-only spread a press changes only the selection. Pressing a slot that is already
  // selected keeps the multi-selection and makes that slot active.
  if (!Editable) {
    State->SwapSourceSlot = -1;
    if (hit < 0 || !State->IsSlotSelected(hit)) SelectOnly(hit);
    State->SelectedSlotIndex = hit;
    Call(Host.RefreshInspector);
    Call(Host.Repaint);
    return;
  }
  if (State->SwapSourceSlot >= int(frames.size())) State->SwapSourceSlot = -1;  // stale
  // While a swap is armed, the next left press completes or cancels it instead of selecting.
  if (State->SwapSourceSlot >= 0) {
    PressSwap(hit);
    return;
  }
  // Group handles are tried before the single slot's. Each of them opens an undoable edit only
  // when it claims the press.
  if (PressGroupResize(pt) || PressSlotResize(pt)) return;
  // A press on empty page area starts a marquee. An empty press outside the page falls through to
  // PressPlain, which clears the selection.
  if (hit < 0 && Page.Left <= pt.x() && pt.x() < Page.Right && Page.Top <= pt.y() && pt.y() < Page.Bottom) {
    SelectOnly(-1);
    State->MarqueeSelecting = true;
    State->MarqueeStart = State->MarqueeCurrent = pt;
    Call(Host.RefreshInspector);
    Call(Host.Repaint);
    return;
  }
  // Ctrl toggles the pressed slot in the selection, and the last entry becomes active. For
  // example, with {2,5} selected, Ctrl-pressing 5 leaves {2} with 2 active. A Ctrl press on
  // nothing keeps the selection.
  if (AEvent.Mods & Qt::ControlModifier) {
    if (hit >= 0) {
      if (State->IsSlotSelected(hit))
        RemoveValue(State->SelectedSlots, hit);
      else
        State->SelectedSlots.push_back(hit);
    }
    State->SelectedSlotIndex = State->SelectedSlots.empty() ? -1 : State->SelectedSlots.back();
    Call(Host.RefreshInspector);
    Call(Host.Repaint);
    return;
  }
  PressPlain(pt, hit);
}

// The middle button consumes the press without selecting. The right button selects without
// starting a drag. A read-only spread only selects and repaints.
bool TCanvasGestures::PressObject(const TPointerEvent& AEvent, int AObject) {
  if (AEvent.Button == Qt::MiddleButton) return true;
  State->SelectObject(AObject);
  if (Host.ObjectSelected) Host.ObjectSelected(AObject);
  if (AEvent.Button == Qt::RightButton) return true;
  if (!Editable) {
    Call(Host.Repaint);
    return true;
  }
  const TSpreadObject& o = *Spread()->Objects()[size_t(AObject)];
  Call(Host.BeginObjectEdit);
  // The press point and the object's box at the press are kept, so ObjectDragBox can work out each
  // move from them.
  State->GradDragStart = AEvent.Pt;
  State->GradD0X = o.X;
  State->GradD0Y = o.Y;
  State->GradD0W = o.W;
  State->GradD0H = o.H;
  THandleHit handle;
  // GradDragKind 2 means a handle resize and 1 means a move. Release resets it to 0, which Move
  // reads as no object drag.
  if (Unrotated(o.RotationDeg) &&
      SlotResizeHandleAt(GradientCanvasRect(Page, o), AEvent.Pt.x(), AEvent.Pt.y(), handle)) {
    State->GradDragKind = 2;
    State->GradDragHX = handle.HX;
    State->GradDragHY = handle.HY;
    SetCursor(ResizeHandleCursor(handle.HX, handle.HY));
  } else {
    State->GradDragKind = 1;
    SetCursor(crSizeAll);
  }
  return true;
}

void TCanvasGestures::PressSwap(int AHit) {
  auto& frames = Spread()->Slots();
  const int source = State->SwapSourceSlot;
  // A press outside any slot leaves swap mode armed. Pressing the source slot again disarms it
  // without a change.
  if (AHit < 0) return;  // swap mode stays armed
  if (AHit == source) {
    State->SwapSourceSlot = -1;
    Call(Host.Repaint);
    return;
  }
  TPhotoSlot& a = *frames[size_t(source)];
  TPhotoSlot& b = *frames[size_t(AHit)];
  // Both slots are snapshotted before the swap, together with the selection and active slot, so
  // the undo step can restore them. Only the photo, its zoom, its pan and its straightening move
  // between the two frames. Their place, size and rotation stay.
  const TSlotGeomArray before{SnapshotSlot(a), SnapshotSlot(b)};
  const TIntArray selBefore = State->SelectedSlots;
  const int activeBefore = State->SelectedSlotIndex;
  std::swap(a.PhotoIndex, b.PhotoIndex);
  std::swap(a.PhotoZoom, b.PhotoZoom);
  std::swap(a.PhotoOffsetX, b.PhotoOffsetX);
  std::swap(a.PhotoOffsetY, b.PhotoOffsetY);
  std::swap(a.PhotoStraightenDeg, b.PhotoStraightenDeg);
  State->SwapSourceSlot = -1;
  // After the swap, the target slot becomes the sole selection.
  SelectOnly(AHit);
  if (Undo)
    Undo->PushGeomStep(ContextOf(Project, *State), State->CurrentSpread, {source, AHit}, before, selBefore,
                       activeBefore, false);
  Project->SetModified(true);
  if (Host.DropThumbnail) Host.DropThumbnail(State->CurrentSpread);
  if (Host.RebuildThumbnail) Host.RebuildThumbnail(State->CurrentSpread);
  Call(Host.RefreshInspector);
  Call(Host.Repaint);
}

bool TCanvasGestures::PressGroupResize(QPoint APt) {
  int corner;
  THandleHit handle;
  if (!GroupResizeHandleAt(Project, *State, Page, PhotoEditMode, APt.x(), APt.y(), corner, handle)) return false;
  const TCanvasRect g = GroupSelectionCanvasRect(Project, *State, Page);
  BeginSlotEdit();
  State->GroupResizing = State->ResizingSlot = true;
  State->DraggingSlot = State->DraggingPhoto = false;
  State->DragStartPoint = APt;
  const double pw = Page.Width(), ph = Page.Height();
  // The group bounds are stored as page fractions. A group spanning pixels 150 to 450 on a page
  // whose left is 50 and width is 900 gives a left of 100/900, about 0.111, and a right of
  // 400/900, about 0.444.
  State->GroupResizeBounds = {float((g.Left - Page.Left) / pw), float((g.Top - Page.Top) / ph),
                              float((g.Right - Page.Left) / pw), float((g.Bottom - Page.Top) / ph)};
  CaptureSlotOrigins(*State, Spread()->Slots(), true);
  SetCursor(crSizeNWSE);
  return true;
}

bool TCanvasGestures::PressSlotResize(QPoint APt) {
  const TPhotoSlot* s = ActiveSlot();
  THandleHit handle;
  // These are the same conditions Hover uses for the single-slot handle cursor, so the cursor
  // shown predicts what the press does.
  if (PhotoEditMode || State->SelectedSlots.size() > 1 || !s || !Unrotated(s->RotationDeg) ||
      !SlotResizeHandleAt(SlotCanvasRect(Page, *s), APt.x(), APt.y(), handle))
    return false;
  BeginSlotEdit();
  State->ResizingSlot = true;
  State->DraggingSlot = State->DraggingPhoto = State->GroupResizing = false;
  State->SlotRzHX = handle.HX;
  State->SlotRzHY = handle.HY;
  // The press point and the slot's box at the press are the base from which SlotResizeBox computes
  // every move.
  State->DragStartPoint = APt;
  State->DragStartSlotX = s->X;
  State->DragStartSlotY = s->Y;
  State->DragStartSlotW = s->Width;
  State->DragStartSlotH = s->Height;
  SetCursor(ResizeHandleCursor(handle.HX, handle.HY));
  return true;
}

void TCanvasGestures::PressPlain(QPoint APt, int AHit) {
  // Pressing an already-selected slot keeps the group selection, so all of it can be dragged
  // together. Any other press selects only the hit slot.
  if (AHit < 0 || !State->IsSlotSelected(AHit)) SelectOnly(AHit);
  State->SelectedSlotIndex = AHit;
  Call(Host.RefreshInspector);
  const TPhotoSlot* s = ActiveSlot();
  // In photo-edit mode, only a slot holding a photo starts a pan. An empty slot is just selected.
  if (PhotoEditMode && s) {
    if (s->PhotoIndex >= 0) {
      BeginSlotEdit();
      State->DraggingPhoto = true;
      State->DraggingSlot = State->ResizingSlot = false;
      State->DragStartPoint = APt;
      State->DragStartOffsetX = s->PhotoOffsetX;
      State->DragStartOffsetY = s->PhotoOffsetY;
    }
  } else if (GuidedMode && s && s->PhotoIndex >= 0) {
    // a filled slot is never moved by the pointer in guided mode
    State->SlotDragArm = GuidedSlotDragOrigin(Project, State->CurrentSpread, State->SelectedSlotIndex);
    State->SlotDragArmed = State->SlotDragArm.PhotoIndex >= 0;
    State->SlotDragArmPt = APt;
    if (State->SlotDragArmed && !State->G4HintShown) {
      State->G4HintShown = true;
      if (Host.ShowGuidedMoveHint) Host.ShowGuidedMoveHint(State->SelectedSlotIndex);
    }
  } else if (s) {
    BeginSlotEdit();
    State->DraggingSlot = true;
    State->ResizingSlot = State->DraggingPhoto = false;
    State->DragStartPoint = APt;
    State->DragStartSlotX = s->X;
    State->DragStartSlotY = s->Y;
    // Origins are captured for every slot so that MoveSelectedSlots can move the whole selection
    // from its press positions.
    CaptureSlotOrigins(*State, Spread()->Slots(), false);
    SetCursor(crSizeAll);
    if (s->PhotoIndex >= 0 && Host.ShowSlotMoveHint) Host.ShowSlotMoveHint(State->SelectedSlotIndex);
  }
  Call(Host.Repaint);
}

void TCanvasGestures::PressRight(QPoint APt, int AHit) {
  if (AHit >= 0) {
    SelectOnly(AHit);
    Call(Host.RefreshInspector);
    Call(Host.Repaint);
  }
  if (Host.OpenSlotMenu) Host.OpenSlotMenu(AHit, APt);
}

void TCanvasGestures::Move(const TPointerEvent& AEvent) {
  if (!State || State->ViewingCover) return;
  const QPoint pt = AEvent.Pt;
  // An armed press swallows every move. StartGuidedDrag fires once, because the flag is cleared
  // first. Moves without the left button held change nothing.
  if (State->SlotDragArmed) {
    if ((AEvent.Buttons & Qt::LeftButton) &&
        GuidedPassedDragThreshold(pt.x() - State->SlotDragArmPt.x(), pt.y() - State->SlotDragArmPt.y(),
                                  GuidedDragThreshold)) {
      State->SlotDragArmed = false;
      Call(Host.StartGuidedDrag);
    }
    return;
  }
  TAlbumSpread* spread = Spread();
  // An object drag takes priority over slot gestures. The selected index is rechecked because the
  // spread's objects may have changed since the press.
  if (State->GradDragKind != 0 && spread && State->SelectedGradient >= 0 &&
      State->SelectedGradient < int(spread->Objects().size())) {
    TSpreadObject& o = *spread->Objects()[size_t(State->SelectedGradient)];
    const auto box = ObjectDragBox(*State, pt, Page, AEvent.Mods & Qt::ShiftModifier);
    // A pointer that has not moved the box (a click's jitter) changes nothing.
    if (box && (box->X != o.X || box->Y != o.Y || box->W != o.W || box->H != o.H)) {
      o.X = box->X;
      o.Y = box->Y;
      o.W = box->W;
      o.H = box->H;
      Project->SetModified(true);
      Call(Host.ObjectMoved);
      Call(Host.Repaint);
    }
    return;
  }
  if (State->MarqueeSelecting) {
    State->MarqueeCurrent = pt;
    Call(Host.Repaint);
    return;
  }
  // With no gesture running, a move only updates the hover cursor.
  if (!State->DraggingPhoto && !State->DraggingSlot && !State->ResizingSlot) {
    Hover(pt);
    return;
  }
  MoveSlotGesture(AEvent);
}

// Handles are checked in the same order Press tries them, so the cursor shown matches what a press
// at this point would do.
void TCanvasGestures::Hover(QPoint APt) {
  TAlbumSpread* spread = Spread();
  if (!spread) return;
  THandleHit handle;
  const int obj = State->SelectedGradient;
  if (Host.ObjectAt && obj >= 0 && obj < int(spread->Objects().size()) &&
      Unrotated(spread->Objects()[size_t(obj)]->RotationDeg) &&
      SlotResizeHandleAt(GradientCanvasRect(Page, *spread->Objects()[size_t(obj)]), APt.x(), APt.y(), handle)) {
    SetCursor(ResizeHandleCursor(handle.HX, handle.HY));
    return;
  }
  const TPhotoSlot* s = ActiveSlot();
  if (PhotoEditMode && s && s->PhotoIndex >= 0 && PointInSlot(Page, *s, APt.x(), APt.y())) {
    SetCursor(crSizeAll);
    return;
  }
  int corner;
  if (GroupResizeHandleAt(Project, *State, Page, PhotoEditMode, APt.x(), APt.y(), corner, handle)) {
    SetCursor(ResizeHandleCursor(handle.HX, handle.HY));
    return;
  }
  if (!PhotoEditMode && State->SelectedSlots.size() <= 1 && s && Unrotated(s->RotationDeg) &&
      SlotResizeHandleAt(SlotCanvasRect(Page, *s), APt.x(), APt.y(), handle)) {
    SetCursor(ResizeHandleCursor(handle.HX, handle.HY));
    return;
  }
  // The cursor is reset only if it is one of the sizing cursors these gestures set, so cursors set
  // elsewhere are left alone.
  const TCursor current = Host.Cursor ? Host.Cursor() : crDefault;
  if (current == crSizeWE || current == crSizeNS || current == crSizeNWSE || current == crSizeNESW ||
      current == crSizeAll)
    SetCursor(crDefault);
}

void TCanvasGestures::MoveSlotGesture(const TPointerEvent& AEvent) {
  TPhotoSlot* s = ActiveSlot();
  if (!s) return;
  // Holding Alt suspends snapping for this move. Default-constructed magnet and edge-snap objects
  // are passed, which the header describes as unsnapped.
  const bool snapping = State->ShowSnap && !(AEvent.Mods & Qt::AltModifier);
  const auto before = GestureGeometry(*Spread());
  if (AEvent.Pt == State->DragStartPoint) {
    // Back on the pressed pixel: nothing has moved, whatever the handle the
    // press caught or the rounding a recomputed box would bring.
    State->SnapGuideX = State->SnapGuideY = -1;
    RestorePressGeometry(*State, *Spread());
  } else if (State->DraggingPhoto) {
    // When PhotoPanOffsets yields nothing, the pan stays as it was.
    if (const auto offsets = PhotoPanOffsets(*State, AEvent.Pt, SlotCanvasRect(Page, *s))) {
      s->PhotoOffsetX = offsets->x();
      s->PhotoOffsetY = offsets->y();
    }
  } else if (State->DraggingSlot) {
    MoveSelectedSlots(*State, AEvent.Pt, Page, *Spread(), snapping ? Magnet : TSlotMagnet());
  } else if (!State->GroupResizing) {
    State->SnapGuideX = State->SnapGuideY = -1;
    if (const auto box = SlotResizeBox(*State, AEvent.Pt, Page, AEvent.Mods & Qt::ShiftModifier,
                                       snapping ? EdgeSnap : TEdgeSnap())) {
      s->X = box->X;
      s->Y = box->Y;
      s->Width = box->W;
      s->Height = box->H;
    }
  } else {
    TGroupSnap snap;
    snap.On = snapping;
    snap.SafeAreaShown = State->ShowSafeArea;
    // The safe margin is converted from millimetres to a spread fraction. For example, 5 mm on a
    // 30 cm wide spread gives 0.5 / 30, about 0.0167. A zero spread size leaves the snap's own
    // defaults.
    if (Project->SpreadWidthCm() > 0 && Project->SpreadHeightCm() > 0) {
      snap.SafeX = Project->SafeMarginMm() / 10 / Project->SpreadWidthCm();
      snap.SafeY = Project->SafeMarginMm() / 10 / Project->SpreadHeightCm();
    }
    if (const auto scale = GroupResizeScale(*State, AEvent.Pt, Page, AEvent.Mods & Qt::ControlModifier, snap))
      ApplyCapturedSelectionScale(*State, State->GroupResizeBounds, scale->x(), scale->y(), *Spread());
  }
  // A pointer that has moved nothing (a click's jitter) changes nothing.
  if (GestureGeometry(*Spread()) == before) return;
  // The project is marked modified only when a move really changed some slot's geometry.
  Project->SetModified(true);
  Call(Host.RefreshGeometryFields);
  Call(Host.Repaint);
}

// Release is checked in the same order as Move: an armed guided press, then an object drag, then
// the left-button marquee and slot gestures.
void TCanvasGestures::Release(const TPointerEvent& AEvent) {
  if (!State || State->ViewingCover) return;
  if (State->SlotDragArmed) {
    State->SlotDragArmed = false;
    return;
  }
  if (State->GradDragKind != 0) {
    // An object drag ends, and its edit is committed, on the release of any button.
    State->GradDragKind = 0;
    SetCursor(crDefault);
    Call(Host.CommitObjectEdit);
    return;
  }
  // Releasing a button other than the left one leaves a marquee or slot gesture running.
  if (AEvent.Button != Qt::LeftButton) return;
  if (State->MarqueeSelecting) {
    EndMarquee(AEvent.Pt);
    return;
  }
  if (State->DraggingPhoto || State->DraggingSlot || State->ResizingSlot) EndSlotGesture();
}

// Only slots whose unrotated rectangle lies wholly inside the marquee are selected, in whatever
// direction it was dragged. For a marquee from (100,100) to (300,300), a slot at (120,110,310,200)
// is left out because 310 > 300.
void TCanvasGestures::EndMarquee(QPoint APt) {
  State->MarqueeSelecting = false;
  State->MarqueeCurrent = APt;
  const QPoint a = State->MarqueeStart, b = APt;
  const int left = std::min(a.x(), b.x()), right = std::max(a.x(), b.x());
  const int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
  SelectOnly(-1);
  if (TAlbumSpread* spread = Spread()) {
    const auto& frames = spread->Slots();
    for (int i = 0; i < int(frames.size()); ++i) {
      const TCanvasRect r = SlotCanvasRect(Page, *frames[size_t(i)]);
      if (left <= r.Left && top <= r.Top && r.Right <= right && r.Bottom <= bottom) State->SelectedSlots.push_back(i);
    }
  }
  State->SelectedSlotIndex = State->SelectedSlots.empty() ? -1 : State->SelectedSlots.back();
  Call(Host.RefreshInspector);
  Call(Host.Repaint);
}

// This commits the undo step opened by BeginSlotEdit, while the selection it records is still
// current. The flags are cleared afterwards.
void TCanvasGestures::EndSlotGesture() {
  if (Undo) Undo->CommitPendingSlotEdit(ContextOf(Project, *State), false);
  State->DraggingPhoto = State->DraggingSlot = State->ResizingSlot = State->GroupResizing = false;
  State->InteractiveRendering = false;
  State->SnapGuideX = State->SnapGuideY = -1;
  SetCursor(crDefault);
  if (Host.RebuildThumbnail && Spread()) Host.RebuildThumbnail(State->CurrentSpread);
  Call(Host.SlotGestureFinished);
}

TSlotMenuState ComputeSlotMenuState(const TAlbumProject* AProject, int ASpread, int AHit, int AX,
                                    const TCanvasRect& APage, bool AEditable, bool AGuided) {
  TSlotMenuState m;
  // The half is chosen by AX against the page centre, even when the spread is invalid. For a page
  // from 50 to 950 the centre is 500: an AX of 499 gives the left page and 500 the right.
  m.BackgroundScope = AX < (APage.Left + APage.Right) / 2 ? 0 : 1;
  if (!AProject || ASpread < 0 || ASpread >= int(AProject->Spreads().size())) return m;
  const TAlbumSpread& spread = *AProject->Spreads()[size_t(ASpread)];
  if (AHit >= 0 && AHit < int(spread.Slots().size())) {
    const int photo = spread.Slots()[size_t(AHit)]->PhotoIndex;
    const bool filled = photo >= 0;
    // Filled means any photo index; valid also requires the index to fall within the photo files.
    // A filled slot with an out-of-range index can be cleared or swapped, but not edited or
    // viewed.
    const bool valid = photo >= 0 && photo < AProject->PhotoFiles().size();
    m.SlotItemsVisible = true;
    m.FillItemsVisible = AGuided;
    m.FillEnabled = m.ClearEnabled = m.SwapEnabled = filled && AEditable;
    m.EditEnabled = m.ToBackgroundEnabled = valid && AEditable;
    m.ViewRealEnabled = valid;
  }
  const TColor page = m.BackgroundScope == 0 ? spread.LeftBackgroundColor : spread.RightBackgroundColor;
  // A page whose colour is white (0xFFFFFF) counts as having no colour to remove.
  m.RemoveColorEnabled = AEditable && page != 0xFFFFFF;
  m.RemoveImageEnabled = AEditable && !spread.BackgroundImageFile.isEmpty();
  return m;
}

QByteArray EncodeSlotDragOrigin(const TSlotDragOrigin& AOrigin) {
  // For example, spread 2, slot 5 and photo 7 are written as "2;5;7".
  return QByteArray::number(AOrigin.SpreadIndex) + ';' + QByteArray::number(AOrigin.SlotIndex) + ';' +
         QByteArray::number(AOrigin.PhotoIndex);
}

TSlotDragOrigin DecodeSlotDragOrigin(const QByteArray& ABytes) {
  const QList<QByteArray> parts = ABytes.split(';');
  // A count other than three parts, or any part that is not an integer, yields the default origin.
  if (parts.size() != 3) return {};
  TSlotDragOrigin origin;
  bool ok[3];
  origin.SpreadIndex = parts[0].toInt(&ok[0]);
  origin.SlotIndex = parts[1].toInt(&ok[1]);
  origin.PhotoIndex = parts[2].toInt(&ok[2]);
  return ok[0] && ok[1] && ok[2] ? origin : TSlotDragOrigin{};
}
