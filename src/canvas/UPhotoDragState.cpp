#include "canvas/UPhotoDragState.h"

#include <algorithm>

void TPhotoDragState::Start(int APhoto, const QString& AFile, std::span<const int> ASelected) {
  FDropCompleted = false;
  FHasValidPoint = false;
  FFile = AFile;
  FPhoto = APhoto;
  FGuidedSet.clear();
  if (FPhoto < 0) return;
  if (std::find(ASelected.begin(), ASelected.end(), FPhoto) != ASelected.end())
    FGuidedSet.assign(ASelected.begin(), ASelected.end());
  else
    FGuidedSet = {FPhoto};
}

void TPhotoDragState::NoteValidPoint(QPoint APt) {
  FLastValidPoint = APt;
  FHasValidPoint = true;
}

std::optional<QPoint> TPhotoDragState::PendingDropAt(QPoint AEnd, bool AGuided) const {
  // In guided mode the end point does not matter: a drag that never reached
  // the canvas (cancelled, or dropped back on the strip) is not applied.
  if (FDropCompleted || FFile.isEmpty() || (AGuided && !FHasValidPoint)) return std::nullopt;
  return FHasValidPoint ? FLastValidPoint : AEnd;
}

void TPhotoDragState::End() {
  FFile.clear();
  FPhoto = -1;
  FHasValidPoint = false;
}
