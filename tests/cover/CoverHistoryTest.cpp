// The cover designer's snapshot history without a window.
#include <gtest/gtest.h>

#include "cover/UCoverHistory.h"
#include "model/UAlbumCover.h"

namespace {

// A cover whose only object's text tells which edit it reflects.
struct Fixture {
  TAlbumCover working;
  TCoverHistory history;

  Fixture() {
    working.Objects().push_back(std::make_unique<TCoverObject>());
    Edit(0);
    history.Reset(working);
  }
  void Edit(int AStep) { working.Objects()[0]->Text = QString::number(AStep); }
  static QString Step(const TAlbumCover* ASnapshot) {
    return ASnapshot ? ASnapshot->Objects()[0]->Text : QStringLiteral("null");
  }
};

}  // namespace

TEST(CoverHistory, KeepsTheLast101StatesAndUndoesBackToTheOldestKept) {
  Fixture f;
  for (int step = 1; step <= 101; ++step) {  // 102 recorded states with the first
    f.Edit(step);
    f.history.Push(f.working);
  }
  EXPECT_EQ(f.history.Count(), TCoverHistory::MaxSnapshots);
  EXPECT_EQ(f.history.Pos(), 100);
  const TAlbumCover* restored = nullptr;
  for (int undo = 0; undo < 100; ++undo) {
    restored = f.history.StepBack();
    ASSERT_NE(restored, nullptr) << undo;
  }
  EXPECT_EQ(Fixture::Step(restored), "1");  // the state after the first edit
  EXPECT_EQ(f.history.StepBack(), nullptr);
  EXPECT_EQ(f.history.Pos(), 0);
  EXPECT_FALSE(f.history.CanUndo());
  EXPECT_TRUE(f.history.CanRedo());
  EXPECT_EQ(Fixture::Step(f.history.StepForward()), "2");
}

TEST(CoverHistory, ANewEditAfterUndoDropsTheRedoSteps) {
  Fixture f;
  for (int step = 1; step <= 3; ++step) {
    f.Edit(step);
    f.history.Push(f.working);
  }
  EXPECT_EQ(Fixture::Step(f.history.StepBack()), "2");
  EXPECT_EQ(Fixture::Step(f.history.StepBack()), "1");
  EXPECT_TRUE(f.history.CanRedo());
  f.Edit(9);
  f.history.Push(f.working);
  EXPECT_EQ(f.history.Count(), 3);
  EXPECT_FALSE(f.history.CanRedo());
  EXPECT_EQ(f.history.StepForward(), nullptr);
  EXPECT_EQ(Fixture::Step(f.history.StepBack()), "1");
  EXPECT_EQ(Fixture::Step(f.history.StepForward()), "9");
}

TEST(CoverHistory, APendingChangeIsRecordedOnceAtTheCommitPoint) {
  Fixture f;
  EXPECT_FALSE(f.history.CanUndo());
  EXPECT_FALSE(f.history.CommitPending(f.working));  // nothing pending: nothing recorded
  EXPECT_EQ(f.history.Count(), 1);
  for (int step = 1; step <= 5; ++step) {  // a slider drag: many changes, one snapshot
    f.Edit(step);
    f.history.MarkDirty();
  }
  EXPECT_TRUE(f.history.CanUndo());  // undo is offered before the change is recorded
  EXPECT_TRUE(f.history.CommitPending(f.working));
  EXPECT_EQ(f.history.Count(), 2);
  EXPECT_FALSE(f.history.Dirty());
  EXPECT_EQ(Fixture::Step(f.history.StepBack()), "0");

  // A pending change before redo drops the redo step it would have reached.
  f.Edit(7);
  f.history.MarkDirty();
  EXPECT_TRUE(f.history.CanRedo());
  f.history.CommitPending(f.working);
  EXPECT_EQ(f.history.StepForward(), nullptr);
  EXPECT_EQ(Fixture::Step(f.history.At(f.history.Pos())), "7");
}

TEST(CoverHistory, SnapshotsAreIndependentButShareUnchangedMaskTexts) {
  Fixture f;
  f.working.Objects()[0]->MaskPng = QString(4096, u'A');
  f.history.Push(f.working);
  const TCoverObject& kept = *f.history.At(1)->Objects()[0];
  EXPECT_EQ(kept.MaskPng.constData(), f.working.Objects()[0]->MaskPng.constData());
  f.working.Objects()[0]->MaskPng[0] = u'B';
  f.working.Objects()[0]->X = 0.9;
  EXPECT_EQ(kept.MaskPng[0], u'A');
  EXPECT_DOUBLE_EQ(kept.X, 0.1);
}
