#pragma once
// The slot inspector's logic: what it shows for the selection of the current
// spread, and what a typed geometry value, a quarter turn, a border change or
// an order button does to the frames. Nothing here touches a window; the
// inspector panel shows a TSlotInspectorView and the main window applies the
// edits with their undo steps.

#include "canvas/USpreadEditState.h"

class TAlbumProject;
class TAlbumSpread;
class TPhotoSlot;

// A box of fractions of the spread in single precision; the empty box is
// (1, 1, 0, 0).
using TSlotBounds = TSpreadEditState::TGroupBounds;
inline constexpr TSlotBounds EmptySlotBounds{1, 1, 0, 0};

// The current spread, or null without a project or outside the spreads.
const TAlbumSpread* CurrentSpreadOf(const TAlbumProject* AProject, const TSpreadEditState& AState);

// The edited frames of the current spread: the selection list, else the
// active frame alone; only indices of existing frames.
TIntArray EditedSlots(const TAlbumProject* AProject, const TSpreadEditState& AState);

// The union of the edited frames' unrotated rectangles; false when no frame
// is edited (ABounds is then the empty box).
bool EditedSlotsBounds(const TAlbumProject* AProject, const TSpreadEditState& AState, TSlotBounds& ABounds);

// Records every frame's geometry of the current spread in the state's press
// arrays and gives the edited frames' bounds; false without an edited frame.
bool CaptureSelectedGeometry(const TAlbumProject* AProject, TSpreadEditState& AState, TSlotBounds& ABounds);

// The geometry fields by their tag; the rotation field follows them.
enum TGeometryField : int { gfX = 0, gfY = 1, gfWidth = 2, gfHeight = 3, gfRotation = 4 };

// What a value typed in a geometry field does to the edited frames.
enum TGeometryEditKind { gekRefused, gekUnchanged, gekMove, gekScale };
struct TGeometryEdit {
  TGeometryEditKind Kind = gekRefused;
  double DX = 0, DY = 0;  // gekMove: offset in fractions of the spread
  double SX = 1, SY = 1;  // gekScale: factors about the bounds' centre
};

// A value (centimetres) typed in field AField for a group with bounds AB on a
// spread of ASpreadWCm x ASpreadHCm. A position keeps the group on the
// spread; a size must be positive and keep the group, resized about its
// centre, on the spread too (the aspect lock scales the other side by the
// same factor). A group of zero width or height is never scaled. A value
// within 0.0001 of the current one changes nothing.
TGeometryEdit GeometryFieldEdit(const TSlotBounds& AB, int AField, double AValue, double ASpreadWCm,
                                double ASpreadHCm, bool AAspectLock);

// A typed rotation kept within -360..360 degrees.
double ClampSlotRotation(double ADeg);
// A photo rotation of 0, 90, 180 or 270 turned by AQuarterTurns (+1 clockwise).
int TurnPhotoRotation(int ADeg, int AQuarterTurns);
// Where an order button moves frame ACur of ACount frames: by AStep, or to the
// back (AStep < 1) or the front with AToEnd.
int SlotZOrderTarget(int ACur, int ACount, int AStep, bool AToEnd);

// The frames a border change applies to: every frame of the current spread
// with AWholeSpread, else the selected ones in ascending order, else the
// active one.
TIntArray BorderAffectedSlots(const TAlbumProject* AProject, const TSpreadEditState& AState, bool AWholeSpread);
// The frames a border value is written to: as BorderAffectedSlots, except
// that an active frame outside an empty selection list first joins the list.
TIntArray BorderTargetSlots(const TAlbumProject* AProject, TSpreadEditState& AState, bool AWholeSpread);

// What the framing window shows for a frame: its sliders' positions and the
// angle its label gives.
struct TFramingView {
  int ZoomPosition = 0, StraightenPosition = 0;
  double StraightenDeg = 0;
};
TFramingView FramingViewOf(const TPhotoSlot& ASlot);

// Everything the inspector shows for a selection.
struct TSlotInspectorView {
  bool HasProject = false;
  bool Cover = false;      // the cover is shown: the spread's sections are not offered
  bool Protected = false;  // the current spread is marked ready
  bool HasSlot = false;    // the active frame exists
  // photo framing of the active frame
  bool HasPhoto = false;
  int ZoomPosition = 0, StraightenPosition = 0;
  double StraightenDeg = 0;
  // geometry of the edited frames, in centimetres
  bool Selected = false;
  bool Group = false;  // two or more frames in the selection list
  double X = 0, Y = 0, W = 0, H = 0;
  // the single active frame: rotation, flips and order
  bool Single = false;
  double RotationDeg = 0;
  bool FlipH = false, FlipV = false;
  bool CanReorder = false;
  bool CanAlign = false;
  // borders
  bool BorderScopeEnabled = false, BorderCanApply = false, HasBorderSlot = false;
  double BorderWidthMm = 0;
  int BorderPosition = 0;
};

TSlotInspectorView ComputeSlotInspectorView(const TAlbumProject* AProject, const TSpreadEditState& AState,
                                            bool AWholeSpreadBorders);
