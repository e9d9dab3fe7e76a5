#pragma once
// Entries of the main window's undo and redo history: value copies of photo
// frames and the selection around one editing step.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/UAlbumProject.h"

// Depth of the undo history.
constexpr int MaxUndoSteps = 100;

// TSlotGeom, a value copy of every setting of a photo frame, is the frame's
// stored record (model/UAlbumProject.h).
using TSlotGeomArray = std::vector<TSlotGeom>;
using TSpreadSlotSnapshotArray = std::vector<TSlotGeomArray>;

enum TUndoStepKind : std::uint8_t {
  uskModify = 0,
  uskAdd = 1,
  uskDelete = 2,
  uskSlotMove = 3,
  uskSpreadObjects = 4,
  uskPasteLamina = 5,
  uskGuidedLocalMove = 6,
};

// One step of the history; the stacks own their steps.
struct TUndoStep {
  TUndoStepKind Kind = uskModify;
  int SpreadIndex = -1, SpreadIndex2 = -1;
  TSlotGeomArray Before, After, Before2, After2;
  std::vector<int> SelBefore, SelAfter;
  int ActiveBefore = -1, ActiveAfter = -1;
  bool PasteLayout = false, PasteBg = false;
  int MoveDelta = 0;
};

// Appends a step to the undo stack, empties the redo stack and drops the
// oldest steps beyond MaxUndoSteps.
void PushUndoStep(std::vector<std::unique_ptr<TUndoStep>>& AUndo, std::vector<std::unique_ptr<TUndoStep>>& ARedo,
                  std::unique_ptr<TUndoStep> AStep);
