// "Desfazer" and "Refazer" through the real window: frame commands and the
// removal of a spread are taken back and done again, with the pages strip and
// the selection following.
#include "ProjectTestKit.h"
#include "panels/UPagesStrip.h"

namespace {

TEST(UndoRestoreWindow, FrameCommandsAreUndoneAndRedoneWithTheirSelection) {
  TestEnv env;
  TFrmMain w;
  w.SetProject(NewProject(QStringLiteral("Desfazer"), 2));
  for (int i = 0; i < 3; ++i) w.AddEmptySlotClick();
  TAlbumSpread& spread = *w.Project()->Spreads()[0];
  ASSERT_EQ(spread.Slots().size(), 3u);
  spread.Slots()[1]->X = 0.5;  // marks the frame that stays
  w.Session().RestoreSelectionSnapshot({0, 2}, 2);
  w.DeleteSelectedSlots();
  ASSERT_EQ(spread.Slots().size(), 1u);

  w.DoUndo();
  ASSERT_EQ(spread.Slots().size(), 3u);
  EXPECT_DOUBLE_EQ(spread.Slots()[1]->X, 0.5);
  EXPECT_EQ(w.SelectedSlots(), (TIntArray{0, 2}));
  w.DoUndo();
  EXPECT_EQ(spread.Slots().size(), 2u);
  w.DoRedo();
  w.DoRedo();
  EXPECT_EQ(spread.Slots().size(), 1u);
  EXPECT_DOUBLE_EQ(spread.Slots()[0]->X, 0.5);
  EXPECT_TRUE(w.SelectedSlots().empty());
  w.DoRedo();  // nothing left to redo
  EXPECT_EQ(spread.Slots().size(), 1u);
  EXPECT_EQ(w.UndoStack().size(), 4u);  // three adds and the delete
}

TEST(UndoRestoreWindow, ARemovedSpreadComesBackCurrentAndGoesAgain) {
  TestEnv env;
  ModalDriver modals;
  TFrmMain w;
  w.SetProject(NewProject(QStringLiteral("Lâminas"), 4));
  TAlbumSpread* removed = w.Project()->Spreads()[1].get();
  w.NavigateToSpread(1);
  modals.Click(QStringLiteral("Sim"));
  w.RemovePageClick();
  ASSERT_EQ(w.Project()->SpreadCount(), 3);
  w.NavigateToSpread(2);

  w.DoUndo();
  ASSERT_EQ(w.Project()->SpreadCount(), 4);
  EXPECT_EQ(w.Project()->Spreads()[1].get(), removed);
  EXPECT_EQ(w.CurrentSpread(), 1);
  EXPECT_EQ(w.PagesStrip()->CardCount(), 5);  // the cover card and four spreads
  w.DoRedo();
  EXPECT_EQ(w.Project()->SpreadCount(), 3);
  EXPECT_EQ(w.PagesStrip()->CardCount(), 4);
  EXPECT_EQ(w.UndoStack().back()->RemovedSpread.get(), removed);
  EXPECT_EQ(modals.Unexpected(), 0);
}

}  // namespace
