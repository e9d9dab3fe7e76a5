#pragma once
// Remapping of every photo slot of a project to a new spread size: edges that
// touch a page edge stay on it, other edges keep their distance in cm from the
// spread's centre. All or nothing.

class TAlbumProject;

enum TProjectResizeResult : int { prrOk = 0, prrInvalidGeometry = 1 };

// The mapping of one slot on one axis.
struct TAxisMap {
  double P = 0;     // new start, fraction of the new length
  double E = 0;     // new extent, fraction of the new length
  bool Ok = false;  // the slot still fits on this axis
};

// A slot's new geometry, fractions of the new spread.
struct TSlotGeo {
  double px = 0, py = 0, pw = 0, ph = 0;
};

constexpr double TOUCH_TOL = 0.006;   // an edge this close to a page edge touches it
constexpr double RANGE_TOL = 0.0015;  // tolerance of a result outside 0..1
constexpr double MIN_EXTENT = 0.0005; // smallest extent that still counts as a slot

TAxisMap MapAxis(double start, double extent, double oldLengthCm, double newLengthCm);

// Checks every slot against the new size; with apply, and only when every slot
// fits, moves the slots and stores the new spread size. Does not mark the
// project modified.
TProjectResizeResult ResizeProjectSpreads(TAlbumProject& project, double newWidthCm, double newHeightCm,
                                          bool apply);
