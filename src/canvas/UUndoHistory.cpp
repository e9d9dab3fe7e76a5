#include "canvas/UUndoHistory.h"

void PushUndoStep(std::vector<std::unique_ptr<TUndoStep>>& AUndo, std::vector<std::unique_ptr<TUndoStep>>& ARedo,
                  std::unique_ptr<TUndoStep> AStep) {
  if (!AStep) return;
  ARedo.clear();
  AUndo.push_back(std::move(AStep));
  if (AUndo.size() > size_t(MaxUndoSteps)) AUndo.erase(AUndo.begin(), AUndo.end() - MaxUndoSteps);
}
