#include <gtest/gtest.h>

#include "canvas/UUndoHistory.h"

TEST(UndoHistory, PushEmptiesRedoAndKeepsTheNewestHundred) {
  std::vector<std::unique_ptr<TUndoStep>> undo, redo;
  redo.push_back(std::make_unique<TUndoStep>());
  for (int i = 0; i < MaxUndoSteps + 5; ++i) {
    auto step = std::make_unique<TUndoStep>();
    step->MoveDelta = i;
    PushUndoStep(undo, redo, std::move(step));
  }
  EXPECT_TRUE(redo.empty());
  ASSERT_EQ(undo.size(), size_t(MaxUndoSteps));
  EXPECT_EQ(undo.front()->MoveDelta, 5);
  EXPECT_EQ(undo.back()->MoveDelta, MaxUndoSteps + 4);
  PushUndoStep(undo, redo, nullptr);  // nothing to register
  EXPECT_EQ(undo.size(), size_t(MaxUndoSteps));
}
