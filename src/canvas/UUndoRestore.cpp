/*
 * Replays one recorded undo step onto the album and the edit state, then tells the window what to
 * refresh. RunUndoRedo pops the step and hands it to RestoreUndoStep, which picks a restorer by
 * the step's kind. Each restorer checks the step against the album, writes the before or after
 * values, and makes the step's spread current. It then rebuilds the slot selection, clears the
 * swap source, invalidates the page thumbnail and raises flags in ARefresh. The step moves to the
 * other stack only when it was restored.
 */
#include "canvas/UUndoRestore.h"

#include <algorithm>

#include "canvas/UPageThumbnails.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadObjectList.h"
#include "canvas/USpreadStruct.h"
#include "model/UAlbumProject.h"

namespace {

// Bounds-checked lookup. A null result for a negative or past-end index is how every restorer
// detects a step whose spread no longer exists.
TAlbumSpread* SpreadAt(TAlbumProject& AProject, int AIndex) {
  if (AIndex < 0 || AIndex >= int(AProject.Spreads().size())) return nullptr;
  return AProject.Spreads()[size_t(AIndex)].get();
}

// True when AIndex addresses an existing frame of the spread.
bool ValidSlot(const TAlbumSpread& ASpread, int AIndex) { return AIndex >= 0 && AIndex < int(ASpread.Slots().size()); }

// A brand-new frame carrying only the recorded geometry. Redoing an add and undoing a delete
// recreate frames this way.
std::unique_ptr<TPhotoSlot> NewSlot(const TSlotGeom& AGeom) {
  auto slot = std::make_unique<TPhotoSlot>();
  WriteSlotGeom(*slot, AGeom);
  return slot;
}

// The objects' Z a whole-layout step recorded for a spread fit it (none
// recorded fits any spread).
bool ObjectZFits(const TAlbumSpread& ASpread, const TObjectZArray& AZ) {
  // Example: a step that recorded Z for 3 objects is refused on a spread that now holds 4 objects.
  return AZ.empty() || AZ.size() == ASpread.Objects().size();
}

// Puts back a spread's frames and, when the step recorded them, its objects' Z.
void RestoreLayout(TAlbumSpread& ASpread, const TSlotGeomArray& AFrames, const TObjectZArray& AZ) {
  RestoreSpreadSlots(ASpread, AFrames);
  // An empty Z list leaves the objects' stacking untouched.
  if (!AZ.empty()) RestoreObjectZOrders(ASpread, AZ);
}

void ResetSelection(TSpreadEditState& AEdit) {
  // -1 means no active frame.
  AEdit.SelectedSlotIndex = -1;
  AEdit.SelectedSlots.clear();
}

// Shows the step's spread; AFull also asks for its templates and proxies.
void SwitchToSpread(TSpreadEditState& AEdit, int AIndex, bool AFull, TUndoRestoreRefresh& ARefresh) {
  // Returning early leaves the refresh flags alone, so no template or proxy rebuild is asked for
  // when the spread is already shown.
  if (AEdit.CurrentSpread == AIndex) return;
  AEdit.CurrentSpread = AIndex;
  ARefresh.CurrentSpreadChanged = true;
  if (AFull) ARefresh.Templates = ARefresh.Proxies = true;
}

// After the spread list changed: the current spread stays inside it.
void AfterStructChange(TAlbumProject& AProject, TSpreadEditState& AEdit, TUndoRestoreRefresh& ARefresh) {
  // Clamps into range. Example: with 4 spreads left and CurrentSpread 4, min(4, 3) gives 3. With
  // an empty list, max(0, -1) gives 0.
  AEdit.CurrentSpread = std::max(0, std::min(AEdit.CurrentSpread, int(AProject.Spreads().size()) - 1));
  ResetSelection(AEdit);
  // Spread indices may have shifted, so a pending swap source could point at the wrong frame.
  AEdit.SwapSourceSlot = -1;
  ARefresh.PagesRebuilt = ARefresh.Templates = ARefresh.Proxies = ARefresh.PhotoUsage = true;
  ARefresh.CurrentSpreadChanged = true;
  ARefresh.Thumbnails.push_back(AEdit.CurrentSpread);
}

// The Z check runs before anything is written. PasteLayout and PasteBg choose which of the frames
// and the background the step touches.
bool RestorePaste(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit,
                  const TUndoStep& AStep, bool AUndo, TUndoRestoreRefresh& ARefresh) {
  TAlbumSpread* spread = SpreadAt(AProject, AStep.SpreadIndex);
  const TObjectZArray& z = AUndo ? AStep.ZBefore : AStep.ZAfter;
  if (!spread || !ObjectZFits(*spread, z)) return false;
  if (AStep.PasteLayout) RestoreLayout(*spread, AUndo ? AStep.Before : AStep.After, z);
  if (AStep.PasteBg) WriteSpreadBg(*spread, AUndo ? AStep.BgBefore : AStep.BgAfter);
  SwitchToSpread(AEdit, AStep.SpreadIndex, false, ARefresh);
  AEdit.SelectedGradient = -1;
  // RestoreSelection filters against AEdit.CurrentSpread, so it must come after SwitchToSpread.
  RestoreSelection(AProject, AEdit, AUndo, AStep);
  AEdit.SwapSourceSlot = -1;
  AThumbs.Invalidate(AStep.SpreadIndex);
  ARefresh.Thumbnails.push_back(AStep.SpreadIndex);
  ARefresh.Proxies = ARefresh.Templates = ARefresh.PhotoUsage = ARefresh.Background = true;
  return true;
}

bool RestoreSpreadInsert(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit,
                         const TUndoStep& AStep, bool AUndo, TUndoRestoreRefresh& ARefresh) {
  if (AUndo) {
    if (!SpreadAt(AProject, AStep.SpreadIndex)) return false;
    if (!SpreadStructRemove(AProject, AThumbs, AStep.SpreadIndex)) return false;  // the only spread stays
  } else {
    // Redo puts a new blank spread at the recorded index.
    SpreadStructInsertBlank(AProject, AThumbs, AStep.SpreadIndex);
  }
  AfterStructChange(AProject, AEdit, ARefresh);
  return true;
}

// The removed spread's ownership moves back and forth. Redo moves it out of the project into
// AStep.RemovedSpread, which is why the step is non-const here. Undo moves it back into the album
// at the recorded index.
bool RestoreSpreadRemove(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit,
                         TUndoStep& AStep, bool AUndo, TUndoRestoreRefresh& ARefresh) {
  if (AUndo) {
    if (!AStep.RemovedOwned()) return false;
    const int at = SpreadStructReinsert(AProject, AThumbs, AStep.SpreadIndex, std::move(AStep.RemovedSpread));
    // Reinsert reports the index it actually used, and AfterStructChange then clamps it.
    AEdit.CurrentSpread = at;
  } else {
    if (!SpreadAt(AProject, AStep.SpreadIndex)) return false;
    auto removed = SpreadStructRemove(AProject, AThumbs, AStep.SpreadIndex);
    if (!removed) return false;
    AStep.RemovedSpread = std::move(removed);
  }
  AfterStructChange(AProject, AEdit, ARefresh);
  return true;
}

// Both spreads and both Z lists are checked before either layout is written. Undo shows the first
// spread and redo shows the second.
bool RestoreGuidedMove(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit,
                       const TUndoStep& AStep, bool AUndo, TUndoRestoreRefresh& ARefresh) {
  TAlbumSpread* first = SpreadAt(AProject, AStep.SpreadIndex);
  TAlbumSpread* second = SpreadAt(AProject, AStep.SpreadIndex2);
  const TObjectZArray& z = AUndo ? AStep.ZBefore : AStep.ZAfter;
  const TObjectZArray& z2 = AUndo ? AStep.ZBefore2 : AStep.ZAfter2;
  if (!first || !second || !ObjectZFits(*first, z) || !ObjectZFits(*second, z2)) return false;
  RestoreLayout(*first, AUndo ? AStep.Before : AStep.After, z);
  RestoreLayout(*second, AUndo ? AStep.Before2 : AStep.After2, z2);
  AEdit.CurrentSpread = AUndo ? AStep.SpreadIndex : AStep.SpreadIndex2;
  ResetSelection(AEdit);
  AEdit.SwapSourceSlot = -1;
  AThumbs.Invalidate(AStep.SpreadIndex);
  AThumbs.Invalidate(AStep.SpreadIndex2);
  ARefresh.CurrentSpreadChanged = ARefresh.PagesRebuilt = ARefresh.Templates = ARefresh.Proxies = true;
  ARefresh.PhotoUsage = true;
  // Assigning here replaces any thumbnail indices already queued rather than appending to them.
  ARefresh.Thumbnails = {AStep.SpreadIndex, AStep.SpreadIndex2};
  return true;
}

// Indices[0] is the move's source and Indices[1] its target, and the frame count must still equal
// the recorded SlotCount. Example: A B C D with from 0, to 2. Redo takes A, giving B C D, then
// inserts it at 2, giving B C A D. Undo takes index 2 and puts it back at 0, giving A B C D.
bool RestoreSlotMove(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit,
                     const TUndoStep& AStep, bool AUndo, TUndoRestoreRefresh& ARefresh) {
  TAlbumSpread* spread = SpreadAt(AProject, AStep.SpreadIndex);
  if (!spread || AStep.Indices.size() < 2 || AStep.SlotCount != int(spread->Slots().size())) return false;
  const int from = AStep.Indices[0], to = AStep.Indices[1];
  if (!ValidSlot(*spread, from) || !ValidSlot(*spread, to)) return false;
  const int take = AUndo ? to : from, put = AUndo ? from : to;
  auto& frames = spread->Slots();
  auto slot = std::move(frames[size_t(take)]);
  frames.erase(frames.begin() + take);
  // Put is at most n - 1, so inserting into the shortened list is always in range; at n - 1 the
  // frame goes to the end.
  frames.insert(frames.begin() + put, std::move(slot));
  SwitchToSpread(AEdit, AStep.SpreadIndex, true, ARefresh);
  RestoreSelection(AProject, AEdit, AUndo, AStep);
  AEdit.SwapSourceSlot = -1;
  AThumbs.Invalidate(AStep.SpreadIndex);
  ARefresh.Thumbnails.push_back(AStep.SpreadIndex);
  return true;
}

// Modify, add and delete: the frames of one spread.
bool RestoreSlots(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit,
                  const TUndoStep& AStep, bool AUndo, TUndoRestoreRefresh& ARefresh) {
  TAlbumSpread* spread = SpreadAt(AProject, AStep.SpreadIndex);
  if (!spread) return false;
  auto& frames = spread->Slots();
  const int n = int(frames.size());
  switch (AStep.Kind) {
    case uskAdd: {
      const TObjectZArray& z = AUndo ? AStep.ZBefore : AStep.ZAfter;
      // Add appends at the end. With SlotCount 3, redo needs 3 frames and appends a fourth; undo
      // needs 4 frames and pops the last one.
      if (!ObjectZFits(*spread, z) || AStep.SlotCount + (AUndo ? 1 : 0) != n) return false;
      if (AUndo)
        frames.pop_back();
      else
        frames.push_back(NewSlot(AStep.AddGeom));
      if (!z.empty()) RestoreObjectZOrders(*spread, z);
      break;
    }
    case uskDelete:
      // Before holds one geometry per deleted index, in the same order.
      if (AStep.Before.size() != AStep.Indices.size()) return false;
      if (AUndo) {
        // Frames are reinserted in list order, each at its recorded index; an index past the end
        // appends instead. Example: indices {1, 3} on A C E: inserting B at 1 gives A B C E, then
        // D at 3 gives A B C D E.
        if (AStep.SlotCount - int(AStep.Indices.size()) != n) return false;
        for (size_t i = 0; i < AStep.Indices.size(); ++i) {
          const int at = AStep.Indices[i];
          if (at >= 0 && at < int(frames.size()))
            frames.insert(frames.begin() + at, NewSlot(AStep.Before[i]));
          else
            frames.push_back(NewSlot(AStep.Before[i]));
        }
      } else {
        if (AStep.SlotCount != n) return false;
        // Walks from the end. With ascending indices, each erase leaves the earlier indices
        // pointing at the same frames. Example: {1, 3} on A B C D E: erasing 3 gives A B C E, then
        // erasing 1 gives A C E.
        for (size_t i = AStep.Indices.size(); i-- > 0;) {
          const int at = AStep.Indices[i];
          // Out-of-range indices are skipped without failing the step.
          if (at >= 0 && at < int(frames.size())) frames.erase(frames.begin() + at);
        }
      }
      break;
    default: {  // uskModify
      const TSlotGeomArray& values = AUndo ? AStep.Before : AStep.After;
      // Every index is validated before any write, so one bad index leaves all frames untouched.
      if (AStep.SlotCount != n || values.size() != AStep.Indices.size()) return false;
      for (int index : AStep.Indices)
        if (!ValidSlot(*spread, index)) return false;
      for (size_t i = 0; i < AStep.Indices.size(); ++i) WriteSlotGeom(*frames[size_t(AStep.Indices[i])], values[i]);
    }
  }
  SwitchToSpread(AEdit, AStep.SpreadIndex, true, ARefresh);
  RestoreSelection(AProject, AEdit, AUndo, AStep);
  AEdit.SwapSourceSlot = -1;
  AThumbs.Invalidate(AStep.SpreadIndex);
  ARefresh.Thumbnails.push_back(AStep.SpreadIndex);
  // Deleting frames changes the count that template lists are matched against.
  if (AStep.Kind == uskDelete) ARefresh.Templates = true;
  if (AStep.UsageChanged) ARefresh.PhotoUsage = true;
  return true;
}

// The spread's objects rebuilt from the step's text; the object selection is
// the window's to settle (ObjectsRestored), the slot selection is kept.
bool RestoreSpreadObjects(TAlbumProject& AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit,
                          const TUndoStep& AStep, bool AUndo, TUndoRestoreRefresh& ARefresh) {
  TAlbumSpread* spread = SpreadAt(AProject, AStep.SpreadIndex);
  if (!spread) return false;
  ApplySpreadObjects(*spread, AUndo ? AStep.ObjBeforeText : AStep.ObjAfterText);
  // No slot selection is restored here, only the object flags for the window.
  ARefresh.ObjectsRestored = AStep.SpreadIndex;
  AEdit.SelectedGradient = -1;
  ARefresh.ObjectsDeselected = true;
  SwitchToSpread(AEdit, AStep.SpreadIndex, true, ARefresh);
  AThumbs.Invalidate(AStep.SpreadIndex);
  ARefresh.Thumbnails.push_back(AStep.SpreadIndex);
  return true;
}

}  // namespace

// The snapshot is resolved against AEdit.CurrentSpread, so callers switch spreads before calling
// this.
void RestoreSelection(const TAlbumProject& AProject, TSpreadEditState& AEdit, bool AUndo, const TUndoStep& AStep) {
  TSlotSelection selection;
  ::RestoreSelectionSnapshot(&AProject, AEdit.CurrentSpread, AUndo ? AStep.SelBefore : AStep.SelAfter,
                             AUndo ? AStep.ActiveBefore : AStep.ActiveAfter, selection);
  AEdit.SelectedSlots = std::move(selection.Slots);
  AEdit.SelectedSlotIndex = selection.Active;
}

// Kinds without their own case go to RestoreSlots, which handles modify, add and delete. The
// project is marked modified only after a successful restore.
bool RestoreUndoStep(TAlbumProject* AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit, TUndoStep& AStep,
                     bool AUndo, TUndoRestoreRefresh& ARefresh) {
  if (!AProject) return false;
  bool restored = false;
  switch (AStep.Kind) {
    case uskPasteLamina:
      restored = RestorePaste(*AProject, AThumbs, AEdit, AStep, AUndo, ARefresh);
      break;
    case uskSpreadInsert:
      restored = RestoreSpreadInsert(*AProject, AThumbs, AEdit, AStep, AUndo, ARefresh);
      break;
    case uskSpreadRemove:
      restored = RestoreSpreadRemove(*AProject, AThumbs, AEdit, AStep, AUndo, ARefresh);
      break;
    case uskGuidedLocalMove:
      restored = RestoreGuidedMove(*AProject, AThumbs, AEdit, AStep, AUndo, ARefresh);
      break;
    case uskSlotMove:
      restored = RestoreSlotMove(*AProject, AThumbs, AEdit, AStep, AUndo, ARefresh);
      break;
    case uskSpreadObjects:
      restored = RestoreSpreadObjects(*AProject, AThumbs, AEdit, AStep, AUndo, ARefresh);
      break;
    case uskAdjust:
      // A photo adjustment needs no album match, so it always counts as restored and switches no
      // spread.
      AProject->SetPhotoAdjustment(AStep.AdjPhotoFile, (AUndo ? AStep.AdjBefore : AStep.AdjAfter).get());
      ARefresh.AdjustedPhoto = AStep.AdjPhotoFile;
      restored = true;
      break;
    default:
      restored = RestoreSlots(*AProject, AThumbs, AEdit, AStep, AUndo, ARefresh);
  }
  if (!restored) return false;
  AProject->SetModified(true);
  ARefresh.Restored = true;
  return true;
}

bool RunUndoRedo(TAlbumProject* AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit, TUndoHistory& AHistory,
                 bool AUndo, TUndoRestoreRefresh& ARefresh) {
  // Runs before either stack is read, so whatever the commit adds to the history is already in
  // place when the last step is taken.
  AHistory.CommitPendingSlotEdit({AProject, AEdit.CurrentSpread, {AEdit.SelectedSlots, AEdit.SelectedSlotIndex}},
                                 false);
  TUndoStepList& from = AUndo ? AHistory.UndoStack() : AHistory.RedoStack();
  TUndoStepList& to = AUndo ? AHistory.RedoStack() : AHistory.UndoStack();
  if (from.empty()) return false;
  // The step is popped before restoring. On failure it is freed and the whole history is
  // discarded, so it never lands on either stack.
  std::unique_ptr<TUndoStep> step = std::move(from.back());
  from.pop_back();
  if (!RestoreUndoStep(AProject, AThumbs, AEdit, *step, AUndo, ARefresh)) {
    step.reset();
    AHistory.DiscardUndoHistory();
    return false;
  }
  to.push_back(std::move(step));
  return true;
}
