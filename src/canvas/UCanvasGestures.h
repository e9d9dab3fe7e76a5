#pragma once
// The pointer gestures of the spread canvas: what a press starts (selection,
// marquee, swap, slot move, photo pan, slot or group resize, object move or
// resize, an armed guided drag, the slot menu), what each move changes and how
// the release ends it. Works on the project, the editing state and the undo
// history; everything the window must show or refresh is asked through the
// host's callbacks, so the whole tree runs without a window.

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <functional>

#include "canvas/UCanvasGeometry.h"
#include "canvas/UDragGeometry.h"
#include "layout/UGuidedLocalOps.h"
#include "platform/ScreenCursors.h"

class TAlbumProject;
class TAlbumSpread;
class TUndoHistory;
struct TSpreadEditState;

// One mouse event: the point, the button that changed (press or release), the
// buttons held and the keys held.
struct TPointerEvent {
  QPoint Pt;
  Qt::MouseButton Button = Qt::NoButton;
  Qt::MouseButtons Buttons;
  Qt::KeyboardModifiers Mods;
};

// What the gestures ask of the window; unset callbacks are skipped.
struct TCanvasGestureHost {
  std::function<void()> Repaint;
  std::function<void()> RefreshInspector;
  std::function<void()> RefreshGeometryFields;
  std::function<void()> ClearSelectedPhoto;
  std::function<void(int ASpread)> DropThumbnail;
  // Rebuilds and saves the spread's page thumbnail.
  std::function<void(int ASpread)> RebuildThumbnail;
  // After a slot gesture ended: template match, pages strip, canvas.
  std::function<void()> SlotGestureFinished;
  std::function<TCursor()> Cursor;
  std::function<void(TCursor)> SetCursor;
  std::function<void(int ASlot)> ShowSlotMoveHint;
  std::function<void(int ASlot)> ShowGuidedMoveHint;
  // The armed guided drag passed its threshold: the drag of the slot's photo
  // starts now (the origin is in the state's SlotDragArm).
  std::function<void()> StartGuidedDrag;
  // A right press: the slot under it (-1 for none) has been selected; the
  // menu opens at the canvas point.
  std::function<void(int AHit, QPoint APt)> OpenSlotMenu;
  // Spread objects: the topmost object at a point no slot covers (-1 none);
  // without it objects take no part in the gestures.
  std::function<int(QPoint APt)> ObjectAt;
  std::function<void(int AObject)> ObjectSelected;
  std::function<void()> ObjectDeselected;
  std::function<void()> BeginObjectEdit;
  std::function<void()> ObjectMoved;
  std::function<void()> CommitObjectEdit;
};

class TCanvasGestures {
 public:
  // Set by the window before each event.
  TAlbumProject* Project = nullptr;
  TSpreadEditState* State = nullptr;
  TUndoHistory* Undo = nullptr;
  TCanvasRect Page;
  bool PhotoEditMode = false;
  bool GuidedMode = false;
  bool Editable = false;  // the current spread may be changed
  TCanvasGestureHost Host;
  // Magnetism of a moved slot and of a dragged edge; unsnapped when unset.
  TSlotMagnet Magnet;
  TEdgeSnap EdgeSnap;

  void Press(const TPointerEvent& AEvent);
  void Move(const TPointerEvent& AEvent);
  void Release(const TPointerEvent& AEvent);

  // The travel that turns an armed guided press into a drag, in pixels.
  static constexpr int GuidedDragThreshold = 6;

 private:
  TAlbumSpread* Spread() const;
  TPhotoSlot* ActiveSlot() const;
  bool PressObject(const TPointerEvent& AEvent, int AObject);
  void PressSwap(int AHit);
  bool PressGroupResize(QPoint APt);
  bool PressSlotResize(QPoint APt);
  void PressPlain(QPoint APt, int AHit);
  void PressRight(QPoint APt, int AHit);
  void Hover(QPoint APt);
  void MoveSlotGesture(const TPointerEvent& AEvent);
  void EndMarquee(QPoint APt);
  void EndSlotGesture();
  void BeginSlotEdit();
  void SelectOnly(int AHit);
  void Call(const std::function<void()>& AFn) const {
    if (AFn) AFn();
  }
  void SetCursor(TCursor ACursor) const {
    if (Host.SetCursor) Host.SetCursor(ACursor);
  }
};

// The payload of a guided slot drag: its MIME type and the origin written
// as "spread;slot;photo".
inline const QString GuidedSlotMimeType = QStringLiteral("application/x-kelvora-guided-slot");
QByteArray EncodeSlotDragOrigin(const TSlotDragOrigin& AOrigin);
// The origin read back; all -1 when the bytes are not three integers.
TSlotDragOrigin DecodeSlotDragOrigin(const QByteArray& ABytes);

// The slot menu as a right press on the canvas leaves it: which items show,
// which may be used, and the page whose background its items address.
struct TSlotMenuState {
  int BackgroundScope = 0;  // 0 left page, 1 right page
  bool SlotItemsVisible = false;
  bool FillItemsVisible = false;
  bool FillEnabled = false, ClearEnabled = false, SwapEnabled = false;
  bool EditEnabled = false, ToBackgroundEnabled = false, ViewRealEnabled = false;
  bool RemoveColorEnabled = false, RemoveImageEnabled = false;
};

TSlotMenuState ComputeSlotMenuState(const TAlbumProject* AProject, int ASpread, int AHit, int AX,
                                    const TCanvasRect& APage, bool AEditable, bool AGuided);
