#pragma once
// What the editing session's commands report besides the refresh; the
// session names each as its own nested type.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <optional>

#include "canvas/UEditRefresh.h"
#include "canvas/UUndoHistory.h"

// What a frame command reports besides the refresh: the pages strip's status
// line, and in guided mode the photos the current spread is recomposed with.
struct TEditFramesOutcome {
  TEditRefresh Refresh = TEditRefresh::None();
  QString Status;  // empty: the status line stays
  bool Recompose = false;
  TIntArray RecomposePhotos;
};

// An element inserted from the library: what the window shows again, or the
// notice (Info) or the error (Error) it shows instead.
struct TEditElementInsert {
  TEditRefresh Refresh = TEditRefresh::None();
  QString Info;
  QString Error;
};

// A change to a frame's photo: its refresh, or in guided mode the photos the
// current spread is recomposed with; a line for the diagnostic log.
struct TEditFramePhotoChange {
  TEditRefresh Refresh = TEditRefresh::None();
  std::optional<TIntArray> Recompose;
  bool Applied = false;
  QStringList Log;
};

// A frame's photo moving to the background: the step opened before the
// frame went, the history's length then, and the photos to recompose with.
struct TEditSlotToBackgroundRun {
  std::unique_ptr<TUndoStep> Step;
  std::size_t StepsBefore = 0;
  std::optional<TIntArray> Recompose;
};

// What a guided command did: the refresh, whether it changed the album, a
// warning ("Aviso") or a notice ("Informação") to show, the pages strip's
// new status line (empty: as it is), and whether the new-suggestion
// command's availability is shown again.
struct TEditGuidedResult {
  TEditRefresh Refresh = TEditRefresh::None();
  bool Done = false;
  QString Warning;
  QString Info;
  QString Status;
  bool SuggestAvailability = false;
};
