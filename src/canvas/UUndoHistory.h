#pragma once
// The main window's undo and redo history: value copies of photo frames and
// backgrounds, the steps that record one edit each, and the recording logic
// (the recorders, the pending slot edit that folds a gesture into one step,
// the whole-album frame snapshot of the automatic layout).

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/UAlbumProject.h"
#include "model/USpreadFrames.h"

// Depth of the undo history.
constexpr int MaxUndoSteps = 100;

using TIntArray = std::vector<int>;

// TSlotGeom, a value copy of every setting of a photo frame, is the frame's
// stored record (model/UAlbumProject.h); its arrays and copies are the
// model's (model/USpreadFrames.h).
using TSpreadSlotSnapshotArray = std::vector<TSlotGeomArray>;

// A value copy of a spread's background.
struct TSpreadBgSnapshot {
  TColor LeftColor = 0xFFFFFF;
  TColor RightColor = 0xFFFFFF;
  QString ImageFile;
  int ImageScope = 0;
  double ImageZoom = 1.0;
  double ImageOffsetX = 0, ImageOffsetY = 0;
};

enum TUndoStepKind : std::uint8_t {
  uskModify = 0,           // changed values of some frames of one spread
  uskAdd = 1,              // one frame appended to a spread
  uskDelete = 2,           // some frames removed from a spread
  uskAdjust = 3,           // the tone/colour adjustment of one photo file
  uskSpreadObjects = 4,    // all objects of one spread, as text
  uskSlotMove = 5,         // one frame moved in its spread's frame order
  uskPasteLamina = 6,      // the whole frame layout and/or background of a spread
  uskSpreadInsert = 7,     // one blank spread inserted
  uskSpreadRemove = 8,     // one spread removed
  uskGuidedLocalMove = 9,  // the whole layouts of two spreads
};

// One step of the history; the stacks own their steps.
struct TUndoStep {
  TUndoStepKind Kind = uskModify;
  int SpreadIndex = -1;
  int SlotCount = 0;  // the spread's frame count that the restore checks
  TIntArray Indices;
  TSlotGeomArray Before, After;
  TSlotGeom AddGeom;
  TIntArray SelBefore, SelAfter;
  int ActiveBefore = -1, ActiveAfter = -1;
  bool UsageChanged = false;  // the edit changed which photos the album uses
  QString AdjPhotoFile;
  std::unique_ptr<TPhotoAdjustment> AdjBefore, AdjAfter;
  QString ObjBeforeText, ObjAfterText;
  bool PasteLayout = false, PasteBg = false;
  TSpreadBgSnapshot BgBefore, BgAfter;
  // The removed spread while it is out of the album; null while the album
  // holds it again.
  std::unique_ptr<TAlbumSpread> RemovedSpread;
  int SpreadIndex2 = -1;
  TSlotGeomArray Before2, After2;
  int MoveDelta = 0;
  // The objects' Z of a whole-layout or add step's spread (ZBefore2 and
  // ZAfter2: its second spread's) before and after the edit; both empty when
  // the edit left them as they were.
  TObjectZArray ZBefore, ZAfter, ZBefore2, ZAfter2;

  // The step owns the removed spread.
  bool RemovedOwned() const { return RemovedSpread != nullptr; }
};
using TUndoStepList = std::vector<std::unique_ptr<TUndoStep>>;

// Appends a step to the undo stack, empties the redo stack and drops the
// oldest steps beyond MaxUndoSteps.
void PushUndoStep(TUndoStepList& AUndo, TUndoStepList& ARedo, std::unique_ptr<TUndoStep> AStep);

// --- value copies ------------------------------------------------------------
// Real fields equal within 1e-9 (a NaN is never equal), the others exactly.
bool GeomEqual(const TSlotGeom& A, const TSlotGeom& B);
// The frames of every spread in spread order; empty without a project.
TSpreadSlotSnapshotArray SnapshotAllSpreadSlots(const TAlbumProject* AProject);
// Restores the spreads the snapshot covers; later spreads keep their frames.
void RestoreAllSpreadSlots(TAlbumProject* AProject, const TSpreadSlotSnapshotArray& ASnapshot);
// Sets AAfter to the objects' Z of the spread after a whole-layout edit that
// ABefore holds them from before; both are emptied when they are equal.
void NoteObjectZAfter(const TAlbumSpread& ASpread, TObjectZArray& ABefore, TObjectZArray& AAfter);
TSpreadBgSnapshot SnapshotSpreadBg(const TAlbumSpread& ASpread);
void WriteSpreadBg(TAlbumSpread& ASpread, const TSpreadBgSnapshot& ABg);

// The slot selection of the editor: the multi-selection and the active frame.
struct TSlotSelection {
  TIntArray Slots;
  int Active = -1;
};

// Sets the selection to the members of the list that are frames of the
// current spread; the active frame is the given one when valid, else the last
// member (-1 when none).
void RestoreSelectionSnapshot(const TAlbumProject* AProject, int ACurrentSpread, const TIntArray& AList,
                              int AActive, TSlotSelection& ASelection);

// What the recorders read of the editor at the time of a call: the open
// project (null when none), the current spread and the slot selection.
struct TUndoContext {
  const TAlbumProject* Project = nullptr;
  int CurrentSpread = -1;
  TSlotSelection Selection;
};

// The linear undo history of the open project, with the pending slot edit.
// Recorders are called after their edit was applied, record at most one step
// and silently record nothing when the project, spread or frames they name
// do not exist.
class TUndoHistory {
 public:
  const TUndoStepList& UndoStack() const { return FUndoStack; }
  const TUndoStepList& RedoStack() const { return FRedoStack; }
  // For undo and redo, which move steps between the stacks.
  TUndoStepList& UndoStack() { return FUndoStack; }
  TUndoStepList& RedoStack() { return FRedoStack; }

  void RegisterUndoStep(std::unique_ptr<TUndoStep> AStep);
  // Empties both stacks and drops an open pending edit without recording it.
  void DiscardUndoHistory();

  // One modify step for the frames (parallel to their before-values) that
  // changed beyond GeomEqual; frames that no longer exist count as unchanged.
  void PushGeomStep(const TUndoContext& AContext, int ASpreadIndex, const TIntArray& AIndices,
                    const TSlotGeomArray& ABefore, const TIntArray& ASelBefore, int AActiveBefore,
                    bool AUsageChanged);
  // After ASlot was appended to the spread at AAddedIndex. AZBefore holds the
  // spread's objects' Z from before the append when it may have raised them
  // (empty: it left them as they were); the step keeps them only when changed.
  void PushAddStep(const TUndoContext& AContext, int ASpreadIndex, int AAddedIndex, const TPhotoSlot& ASlot,
                   const TIntArray& ASelBefore, int AActiveBefore, const TObjectZArray& AZBefore = {});
  // After the frames at the ascending positions were removed.
  void PushDeleteStep(const TUndoContext& AContext, int ASpreadIndex, const TIntArray& APositions,
                      const TSlotGeomArray& AValues, const TIntArray& ASelBefore, int AActiveBefore,
                      int ASlotCountBefore, bool AUsageChanged);
  void PushSlotMoveStep(const TUndoContext& AContext, int ASpreadIndex, int AFrom, int ATo,
                        const TIntArray& ASelBefore, int AActiveBefore);
  // The step takes ownership of both adjustments.
  void PushAdjustStep(const QString& APhotoFile, std::unique_ptr<TPhotoAdjustment> ABefore,
                      std::unique_ptr<TPhotoAdjustment> AAfter);
  // One objects step of a spread from its object-list texts before and after
  // an edit; nothing (false) when the texts are equal.
  bool PushSpreadObjectsStep(int ASpreadIndex, const QString& ABefore, const QString& AAfter);

  // A step over the whole frame layout of a spread (its frames and its
  // objects' order): opened before the edit (null when the spread does not
  // exist) and recorded after it; the selection is kept when the spread is
  // the current one.
  std::unique_ptr<TUndoStep> BeginLayoutStep(const TUndoContext& AContext, int ASpreadIndex) const;
  void CommitLayoutStep(const TUndoContext& AContext, std::unique_ptr<TUndoStep> AStep);
  // A step over a spread's background as it was before the edit (ABefore),
  // with its frame layout too when AWithLayout; null when the spread does not
  // exist. The commit records it unless the spread is gone or, without the
  // layout, the background did not change.
  std::unique_ptr<TUndoStep> BeginBackgroundStep(const TUndoContext& AContext, int ASpreadIndex,
                                                 const TSpreadBgSnapshot& ABefore, bool AWithLayout = false) const;
  void CommitBackgroundStep(const TUndoContext& AContext, std::unique_ptr<TUndoStep> AStep);
  // After a blank spread was inserted at ASpreadIndex.
  void PushSpreadInsertStep(int ASpreadIndex);
  // After the spread was removed from ASpreadIndex; the step owns it.
  void PushSpreadRemoveStep(int ASpreadIndex, std::unique_ptr<TAlbumSpread> ARemoved);
  // After a photo moved between two spreads whose layouts were relaid: their
  // frames and objects' order before, the current ones after.
  void PushGuidedLocalMoveStep(const TUndoContext& AContext, int ASourceSpread,
                               const TSpreadLayoutCopy& ASourceBefore, int ATargetSpread,
                               const TSpreadLayoutCopy& ATargetBefore);

  // Commits an open edit, then opens one over the valid frames of the list
  // (duplicates kept) in the current spread; none valid leaves it closed.
  void BeginPendingSlotEditSet(const TUndoContext& AContext, const TIntArray& AIndices);
  // Opens a pending edit over the multi-selection, else the active frame.
  void BeginPendingSlotEdit(const TUndoContext& AContext);
  // Closes an open edit, recording one modify step when anything changed.
  void CommitPendingSlotEdit(const TUndoContext& AContext, bool AUsageChanged);
  bool PendingSlotEditOpen() const { return FPendingUndoActive; }
  const TIntArray& PendingSlotIndices() const { return FPendingUndoIndices; }

 private:
  TUndoStepList FUndoStack;  // oldest first
  TUndoStepList FRedoStack;  // the next step to redo last
  bool FPendingUndoActive = false;
  int FPendingUndoSpread = -1;
  TIntArray FPendingUndoIndices;
  TSlotGeomArray FPendingUndoBefore;
  TIntArray FPendingUndoSelBefore;
  int FPendingUndoActiveBefore = -1;
};
