/*
 * Exercises the window session's undo recording. Frame changes made between BeginPendingSlotEdit
 * and CommitPendingSlotEdit become one modify step that carries the spread, the touched frames and
 * the selection before and after. Object changes made between BeginObjectsEdit and
 * CommitObjectsEdit become one objects step. Undo and redo run through the window, which returns
 * to the step's spread. SetProject drops an open edit and both stacks.
 */
#include <gtest/gtest.h>

#include "ProjectTestKit.h"
#include "canvas/USpreadObjectList.h"
#include "support/TestEnv.h"

// The window hands its project, current spread and slot selection to the
// history, and a new project discards it with any open edit.
TEST(MainUndo, WindowRecordsWithItsSelectionAndDiscardsOnANewProject) {
  TestEnv env;
  TFrmMain w;
  w.SetProject(NewProject(QStringLiteral("Casamento"), 2));
  auto& frames = w.Project()->Spreads()[0]->Slots();
  for (int k = 0; k < 3; ++k) frames.push_back(std::make_unique<TPhotoSlot>());

  // The spread has only 3 frames, so the out-of-range 5 and the active 9 are dropped: the
  // selection becomes {2, 1} and the active frame falls back to 1, the last one kept.
  w.Session().RestoreSelectionSnapshot({2, 5, 1}, 9);
  TIntArray selection;
  int active = -2;
  w.Session().CopySelection(selection, active);
  EXPECT_EQ(selection, TIntArray({2, 1}));
  EXPECT_EQ(active, 1);

  w.Session().BeginPendingSlotEdit();
  // A shift of 0.00025 still counts as a change, so frame 2 is recorded along with frame 1.
  frames[2]->X += 0.00025;
  frames[1]->RotationDeg = 5;
  // The selection before the step is the one held at Begin; the one after is the selection current
  // at commit.
  w.Session().RestoreSelectionSnapshot({2}, 2);
  w.Session().CommitPendingSlotEdit(false);
  ASSERT_EQ(w.UndoStack().size(), 1u);
  const TUndoStep& step = *w.UndoStack()[0];
  EXPECT_EQ(step.Kind, uskModify);
  EXPECT_EQ(step.SpreadIndex, 0);
  EXPECT_EQ(step.Indices, TIntArray({2, 1}));
  EXPECT_EQ(step.SelBefore, TIntArray({2, 1}));
  EXPECT_EQ(step.ActiveBefore, 1);
  EXPECT_EQ(step.SelAfter, TIntArray({2}));
  EXPECT_EQ(step.ActiveAfter, 2);

  const TSpreadSlotSnapshotArray snapshot = w.Session().SnapshotAllSpreadSlots();
  frames.clear();
  // The snapshot restores all three frames after the clear, with their values.
  w.Session().RestoreAllSpreadSlots(snapshot);
  ASSERT_EQ(w.Project()->Spreads()[0]->Slots().size(), 3u);
  EXPECT_DOUBLE_EQ(w.Project()->Spreads()[0]->Slots()[1]->RotationDeg, 5);

  w.Session().BeginPendingSlotEdit();
  EXPECT_TRUE(w.Session().Undo().PendingSlotEditOpen());
  w.Project()->Spreads()[0]->Slots()[2]->Y = 0.7;
  // A new project discards the open edit and empties both undo and redo.
  w.SetProject(NewProject(QStringLiteral("Formatura"), 2));
  EXPECT_FALSE(w.Session().Undo().PendingSlotEditOpen());
  EXPECT_TRUE(w.UndoStack().empty());
  EXPECT_TRUE(w.RedoStack().empty());
}

// The object edit protocol: a change set back before the commit records
// nothing; a change is one objects step whose undo and redo give the
// object-list texts back byte for byte, on whichever spread is current.
TEST(MainUndo, AnObjectEditIsOneStepThatUndoesToTheSameText) {
  TestEnv env;
  TFrmMain w;
  w.SetProject(NewProject(QStringLiteral("Casamento"), 2));
  TAlbumSpread& spread = *w.Project()->Spreads()[0];
  for (int k = 0; k < 2; ++k) spread.Objects().push_back(std::make_unique<TSpreadObject>());
  spread.Objects()[1]->Text = QStringLiteral("Ação\r\nfinal");

  w.Session().BeginObjectsEdit();
  spread.Objects()[0]->Opacity = 10;
  spread.Objects()[0]->Opacity = 255;
  w.Session().CommitObjectsEdit();
  EXPECT_TRUE(w.UndoStack().empty());

  const QString before = SerializeSpreadObjects(spread);
  w.Session().BeginObjectsEdit();
  spread.Objects()[0]->X = 0.3;
  spread.Objects().push_back(std::make_unique<TSpreadObject>());
  w.Session().CommitObjectsEdit();
  w.ApplyRefresh(TEditRefresh::Objects(w.CurrentSpread()));
  const QString after = SerializeSpreadObjects(spread);
  ASSERT_EQ(w.UndoStack().size(), 1u);
  EXPECT_EQ(w.UndoStack()[0]->Kind, uskSpreadObjects);

  // The step is undone from spread 1, and the undo takes the window back to spread 0.
  w.NavigateToSpread(1);
  w.DoUndo();
  EXPECT_EQ(w.CurrentSpread(), 0);
  EXPECT_EQ(SerializeSpreadObjects(spread), before);
  EXPECT_EQ(spread.Objects().size(), 2u);
  w.DoRedo();
  EXPECT_EQ(SerializeSpreadObjects(spread), after);
  // After redo, no object is left selected.
  EXPECT_EQ(w.SelectedGradient(), -1);
}
