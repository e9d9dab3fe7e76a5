// The editing session without a window: it owns the project, records undo
// steps against its own state and takes a whole run of edits back and forth.
#include <gtest/gtest.h>

#include "canvas/UEditSession.h"
#include "canvas/USlotEdits.h"
#include "canvas/USpreadStruct.h"

namespace {

// A project of three spreads with three frames each; frame i of spread s
// shows photo 10 s + i.
std::unique_ptr<TAlbumProject> Album() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(3);
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < 3; ++i) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->PhotoIndex = 10 * s + i;
      slot->X = 0.1 * i;
      p->Spreads()[size_t(s)]->Slots().push_back(std::move(slot));
    }
  return p;
}

// What a run of edits may change: every spread's frames and background, the
// current spread and the selection.
struct TState {
  int Current = -1;
  TSpreadSlotSnapshotArray Slots;
  std::vector<QString> Backgrounds;
  TIntArray Selection;
  int Active = -1;

  static TState Of(const TEditSession& ASession) {
    TState state;
    state.Current = ASession.Edit().CurrentSpread;
    state.Slots = ASession.SnapshotAllSpreadSlots();
    for (const auto& spread : ASession.Project()->Spreads()) state.Backgrounds.push_back(spread->BackgroundImageFile);
    ASession.CopySelection(state.Selection, state.Active);
    return state;
  }
  bool operator==(const TState& A) const {
    if (Current != A.Current || Slots.size() != A.Slots.size() || Backgrounds != A.Backgrounds || Selection != A.Selection ||
        Active != A.Active)
      return false;
    for (size_t s = 0; s < Slots.size(); ++s) {
      if (Slots[s].size() != A.Slots[s].size()) return false;
      for (size_t i = 0; i < Slots[s].size(); ++i)
        if (!GeomEqual(Slots[s][i], A.Slots[s][i])) return false;
    }
    return true;
  }
};

void Select(TEditSession& ASession, const TIntArray& AList, int AActive) {
  ASession.Edit().SelectedSlots = AList;
  ASession.Edit().SelectedSlotIndex = AActive;
}

}  // namespace

TEST(EditSession, OwnsTheProjectAndRecordsAgainstItsState) {
  TEditSession session;
  EXPECT_EQ(session.Project(), nullptr);
  EXPECT_FALSE(session.BeginLayoutStep(0)) << "no project, no step";
  auto album = Album();
  TAlbumProject* project = album.get();
  session.SetProject(std::move(album));
  EXPECT_EQ(session.Project(), project);

  session.Edit().CurrentSpread = 2;
  Select(session, {2, 0}, 0);
  const TUndoContext context = session.UndoContext();
  EXPECT_EQ(context.Project, project);
  EXPECT_EQ(context.CurrentSpread, 2);
  EXPECT_EQ(context.Selection.Slots, TIntArray({2, 0}));
  EXPECT_EQ(context.Selection.Active, 0);

  // The selection snapshot keeps the frames of the current spread only.
  project->Spreads()[2]->Slots().pop_back();
  session.RestoreSelectionSnapshot({2, 1, 0}, 2);
  EXPECT_EQ(session.Edit().SelectedSlots, TIntArray({1, 0}));
  EXPECT_EQ(session.Edit().SelectedSlotIndex, 0);

  // A pending edit opens over the selection and closes as one step.
  session.BeginPendingSlotEdit();
  project->Spreads()[2]->Slots()[1]->Y = 0.4;
  session.CommitPendingSlotEdit(false);
  ASSERT_EQ(session.Undo().UndoStack().size(), 1u);
  EXPECT_EQ(session.Undo().UndoStack().back()->Indices, TIntArray({1, 0}));

  session.SetProject(nullptr);
  EXPECT_EQ(session.Project(), nullptr);
}

TEST(EditSession, AWholeRunOfEditsIsUndoneAndRedoneThroughTheSession) {
  TEditSession session;
  session.SetProject(Album());
  TAlbumProject& project = *session.Project();
  auto spread = [&](int s) -> TAlbumSpread& { return *project.Spreads()[size_t(s)]; };
  Select(session, {1}, 1);
  const TState start = TState::Of(session);

  // Add a copy of frame 1 and select it.
  TIntArray selBefore;
  int activeBefore = -1;
  session.CopySelection(selBefore, activeBefore);
  const int added = AppendDuplicateSlot(spread(0), 1);
  Select(session, {added}, added);
  session.PushAddStep(0, added, *spread(0).Slots()[size_t(added)], selBefore, activeBefore);
  // Move it to the front.
  session.CopySelection(selBefore, activeBefore);
  auto& frames = spread(0).Slots();
  std::rotate(frames.begin(), frames.begin() + added, frames.begin() + added + 1);
  Select(session, {0}, 0);
  session.PushSlotMoveStep(0, added, 0, selBefore, activeBefore);
  // Delete frames 1 and 2.
  session.CopySelection(selBefore, activeBefore);
  const TSlotGeomArray removed = RemoveSlots(spread(0), {1, 2});
  session.Edit().ClearSlotSelectionAndSwap();
  session.PushDeleteStep(0, {1, 2}, removed, selBefore, activeBefore, 4, true);
  // Relay the whole spread and give it a background in one step.
  Select(session, {0}, 0);
  auto step = session.BeginBackgroundStep(0, SnapshotSpreadBg(spread(0)), true);
  spread(0).Slots()[0]->Width = 0.5;
  spread(0).BackgroundImageFile = QStringLiteral("/fundos/papel.jpg");
  session.CommitBackgroundStep(std::move(step));
  // A layout step on another spread.
  auto layout = session.BeginLayoutStep(1);
  spread(1).Slots()[2]->Height = 0.3;
  session.CommitLayoutStep(std::move(layout));
  // A photo moved from spread 1 to spread 2, which is shown next.
  const TSpreadLayoutCopy sourceBefore = CopySpreadLayout(spread(1));
  const TSpreadLayoutCopy targetBefore = CopySpreadLayout(spread(2));
  spread(2).Slots().push_back(std::move(spread(1).Slots().back()));
  spread(1).Slots().pop_back();
  session.PushGuidedLocalMoveStep(1, sourceBefore, 2, targetBefore);
  session.Edit().CurrentSpread = 2;
  session.Edit().ClearSlotSelectionAndSwap();
  ASSERT_EQ(session.Undo().UndoStack().size(), 6u);
  const TState end = TState::Of(session);

  TUndoRestoreRefresh refresh;
  int undone = 0;
  while (session.UndoRedo(true, refresh)) ++undone;
  EXPECT_EQ(undone, 6);
  EXPECT_TRUE(TState::Of(session) == start) << "undo takes every edit back, selection included";
  int redone = 0;
  while (session.UndoRedo(false, refresh)) ++redone;
  EXPECT_EQ(redone, 6);
  EXPECT_TRUE(TState::Of(session) == end) << "redo puts every edit back";
}

TEST(EditSession, SpreadInsertAndRemoveAreUndoneAndTheSnapshotRestoresEveryFrame) {
  TEditSession session;
  session.SetProject(Album());
  TAlbumProject& project = *session.Project();
  const TSpreadSlotSnapshotArray all = session.SnapshotAllSpreadSlots();

  session.Edit().CurrentSpread = SpreadStructInsertBlank(project, session.PageThumbnails(), 1);
  session.PushSpreadInsertStep(session.Edit().CurrentSpread);
  ASSERT_EQ(project.Spreads().size(), 4u);
  session.PushSpreadRemoveStep(3, SpreadStructRemove(project, session.PageThumbnails(), 3));
  ASSERT_EQ(project.Spreads().size(), 3u);
  TUndoRestoreRefresh refresh;
  ASSERT_TRUE(session.UndoRedo(true, refresh));
  ASSERT_EQ(project.Spreads().size(), 4u);
  EXPECT_EQ(project.Spreads()[3]->Slots()[0]->PhotoIndex, 20) << "the removed spread is back";
  ASSERT_TRUE(session.UndoRedo(true, refresh));
  ASSERT_EQ(project.Spreads().size(), 3u);

  for (auto& spread : project.Spreads()) spread->Slots()[0]->X = 0.9;
  session.RestoreAllSpreadSlots(all);
  for (auto& spread : project.Spreads()) EXPECT_DOUBLE_EQ(spread->Slots()[0]->X, 0.0);
}

// A project opened for editing is shown in sRGB on its first spread with
// nothing selected, and work queued for the project before no longer counts.
TEST(EditSession, StartingToEditAProjectResetsTheViewAndMovesTheGenerationOn) {
  TEditSession session;
  session.SetProject(Album());
  session.Edit().CurrentSpread = 2;
  session.Edit().SelectedSlots = {0, 1};
  session.Edit().SelectedSlotIndex = 1;
  session.Edit().SelectedPhotoIndex = 4;
  session.Edit().SelectedPhotoFile = QStringLiteral("/fotos/f4.jpg");
  const int generation = session.Edit().ProjectGeneration;

  auto next = Album();
  next->SetColorSpace(QStringLiteral("AdobeRGB"));
  session.StartEditing(std::move(next));
  EXPECT_EQ(session.Project()->ColorSpace(), QStringLiteral("sRGB"));
  EXPECT_EQ(session.Project()->ColorProfile(), QStringLiteral("sRGB IEC61966-2.1"));
  EXPECT_EQ(session.Edit().ProjectGeneration, generation + 1);
  EXPECT_EQ(session.Edit().CurrentSpread, 0);
  EXPECT_TRUE(session.Edit().SelectedSlots.empty());
  EXPECT_EQ(session.Edit().SelectedSlotIndex, -1);
  EXPECT_EQ(session.Edit().SelectedPhotoIndex, -1);
  EXPECT_TRUE(session.Edit().SelectedPhotoFile.isEmpty());
}
