#pragma once
// Undo and redo: moving a step between the two stacks of the history and
// putting the document back into the state the step recorded (before the edit
// when undoing, after it when redoing), with the selection as it was. Every
// check of a step runs before its first change, so a step that no longer
// matches the album changes nothing; the history is then discarded.

#include <QString>
#include <vector>

#include "canvas/UUndoHistory.h"

class TPageThumbnailCache;
struct TSpreadEditState;

// What the window has to refresh after a restore.
struct TUndoRestoreRefresh {
  bool Restored = false;              // a step was restored (repaint, inspector)
  bool CurrentSpreadChanged = false;  // highlight the current page
  bool PagesRebuilt = false;          // the spread list changed: rebuild the strip
  bool Templates = false;             // rebuild the template list
  bool Proxies = false;               // prepare the current spread's proxies
  bool PhotoUsage = false;            // refresh the photo usage marks
  bool Background = false;            // the spread's background was written
  bool ObjectsDeselected = false;     // the object selection was cleared
  // The spread whose objects were rebuilt from an objects step (-1 none):
  // their masks are to be forgotten and a mask edit on it kept selected.
  int ObjectsRestored = -1;
  std::vector<int> Thumbnails;        // spreads whose page thumbnail is to be rebuilt
  QString AdjustedPhoto;              // a photo whose caches are to be dropped
};

// Sets the slot selection to the step's list (before when undoing, after when
// redoing) restricted to frames of the current spread; the active frame is
// the step's when valid, else the last member, else none.
void RestoreSelection(const TAlbumProject& AProject, TSpreadEditState& AEdit, bool AUndo, const TUndoStep& AStep);

// Restores one step; false, with nothing changed, when the project is null or
// the step no longer matches the album (spread, frame count or indices).
bool RestoreUndoStep(TAlbumProject* AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit, TUndoStep& AStep,
                     bool AUndo, TUndoRestoreRefresh& ARefresh);

// One undo (AUndo) or redo: commits an open pending slot edit first, then
// restores the last step of the stack and moves it to the other stack; a
// failed restore frees the step and discards the whole history. An empty
// stack does nothing. Returns whether a step was restored.
bool RunUndoRedo(TAlbumProject* AProject, TPageThumbnailCache& AThumbs, TSpreadEditState& AEdit, TUndoHistory& AHistory,
                 bool AUndo, TUndoRestoreRefresh& ARefresh);
