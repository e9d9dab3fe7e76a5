// Undo and redo restore of every recorded step kind, without a window.
#include <gtest/gtest.h>

#include <functional>

#include "canvas/UPageThumbnails.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadStruct.h"
#include "canvas/UUndoRestore.h"
#include "model/UAlbumProject.h"

namespace {

// A spread that counts its live instances.
struct TCountedSpread : TAlbumSpread {
  // Counts every TCountedSpread across all tests. The removal test expects exactly one alive after
  // it inserts its own, so no other test may leave one alive.
  static inline int Alive = 0;
  TCountedSpread() { ++Alive; }
  ~TCountedSpread() override { --Alive; }
};

// An album of spreads whose frames are tagged: frame i of spread s holds
// photo 10 s + i.
struct TAlbum {
  // Held in a unique_ptr, while steps, Context and RunUndoRedo all take the raw pointer.
  std::unique_ptr<TAlbumProject> Project = std::make_unique<TAlbumProject>();
  TPageThumbnailCache Thumbs;
  TSpreadEditState Edit;
  TUndoHistory History;
  // Receives the refresh flags and thumbnail indices reported by the latest RunUndoRedo call.
  TUndoRestoreRefresh Last;

  // TAlbum(2, 3) gives spread 1 photos 10, 11, 12 with X at 0, 0.01 and 0.02. Tests compare a
  // restored X of frame 1 against 0.01.
  TAlbum(int ASpreads, int AFrames) {
    Project->SetSpreadCount(ASpreads);
    for (int s = 0; s < ASpreads; ++s)
      for (int i = 0; i < AFrames; ++i) {
        auto slot = std::make_unique<TPhotoSlot>();
        slot->PhotoIndex = 10 * s + i;
        slot->X = 0.01 * i;
        Spread(s).Slots().push_back(std::move(slot));
      }
    // Clearing the flag lets tests tell that undo, not the setup, marked the project modified.
    Project->SetModified(false);
  }
  // Neither accessor checks bounds, so callers must pass a spread and frame that exist.
  TAlbumSpread& Spread(int S) { return *Project->Spreads()[size_t(S)]; }
  TPhotoSlot& Slot(int S, int I) { return *Spread(S).Slots()[size_t(I)]; }
  // Bundles the project, current spread and selection pair that a step records as the state to go
  // back to.
  TUndoContext Context() const {
    return {Project.get(), Edit.CurrentSpread, {Edit.SelectedSlots, Edit.SelectedSlotIndex}};
  }
  // Because every frame carries a unique photo tag, this list shows both which frames are present
  // and their order.
  std::vector<int> Photos(int S) {
    std::vector<int> result;
    for (const auto& slot : Spread(S).Slots()) result.push_back(slot->PhotoIndex);
    return result;
  }
  // Resetting Last first makes its flags describe only this call. The bool selects undo (true) or
  // redo (false), and the result is false when nothing was applied.
  bool Undo() {
    Last = {};
    return RunUndoRedo(Project.get(), Thumbs, Edit, History, true, Last);
  }
  bool Redo() {
    Last = {};
    return RunUndoRedo(Project.get(), Thumbs, Edit, History, false, Last);
  }
  void Select(const TIntArray& ASlots, int AActive) {
    Edit.SelectedSlots = ASlots;
    Edit.SelectedSlotIndex = AActive;
  }
  // Deletes the frames at the ascending positions as the delete command does.
  void DeleteFrames(int S, const TIntArray& APositions) {
    TSlotGeomArray values;
    // Snapshots are taken before any erase, so each position still refers to the original order.
    for (int p : APositions) values.push_back(SnapshotSlot(Slot(S, p)));
    const TIntArray selBefore = Edit.SelectedSlots;
    const int activeBefore = Edit.SelectedSlotIndex;
    const int countBefore = int(Spread(S).Slots().size());
    // Erasing from the highest position down keeps lower positions valid. For example, deleting
    // {1, 3} from five frames erases 3 and then 1, leaving photos 0, 2, 4. This only works if the
    // positions are ascending.
    for (size_t i = APositions.size(); i-- > 0;) Spread(S).Slots().erase(Spread(S).Slots().begin() + APositions[i]);
    Select({}, -1);
    // The selection and frame count from before the delete go into the step, so undo can restore
    // the selection and check that the count still fits.
    History.PushDeleteStep(Context(), S, APositions, values, selBefore, activeBefore, countBefore, true);
  }
};

TEST(UndoRestore, ModifyWritesBeforeAndAfterIntoTheSameFrames) {
  TAlbum album(2, 3);
  album.Edit.CurrentSpread = 1;
  album.Select({1, 2}, 2);
  // Begin records the frames named by the context's selection. Commit later pushes one step
  // holding their before and after values.
  album.History.BeginPendingSlotEdit(album.Context());
  const TPhotoSlot* kept = &album.Slot(1, 2);
  album.Slot(1, 1).X = 0.5;
  album.Slot(1, 2).PhotoZoom = 2.0;
  album.History.CommitPendingSlotEdit(album.Context(), false);
  // Moving to another spread and selection makes undo's spread switch and selection restore
  // observable.
  album.Edit.CurrentSpread = 0;
  album.Select({0}, 0);

  ASSERT_TRUE(album.Undo());
  EXPECT_DOUBLE_EQ(album.Slot(1, 1).X, 0.01);
  EXPECT_DOUBLE_EQ(album.Slot(1, 2).PhotoZoom, 1.0);
  EXPECT_EQ(&album.Slot(1, 2), kept);  // written in place
  EXPECT_EQ(album.Edit.CurrentSpread, 1);
  EXPECT_TRUE(album.Last.CurrentSpreadChanged && album.Last.Templates && album.Last.Proxies);
  EXPECT_EQ(album.Edit.SelectedSlots, (TIntArray{1, 2}));
  EXPECT_EQ(album.Edit.SelectedSlotIndex, 2);
  // Setup cleared the modified flag, so only undo can have set it.
  EXPECT_TRUE(album.Project->Modified());
  EXPECT_EQ(album.History.RedoStack().size(), 1u);

  ASSERT_TRUE(album.Redo());
  EXPECT_DOUBLE_EQ(album.Slot(1, 1).X, 0.5);
  EXPECT_DOUBLE_EQ(album.Slot(1, 2).PhotoZoom, 2.0);
  // Redo reports spread 1 as the only thumbnail to refresh.
  EXPECT_EQ(album.Last.Thumbnails, (std::vector<int>{1}));
  // The && short-circuits: the first Undo succeeds and the second returns false because the
  // history holds one step. The X check below proves the first undo ran.
  EXPECT_FALSE(album.Undo() && album.Undo());  // one step only; the second does nothing
  EXPECT_DOUBLE_EQ(album.Slot(1, 1).X, 0.01);
}

TEST(UndoRestore, AddRemovesTheLastFrameAndRedoAppendsItsValues) {
  TAlbum album(1, 2);
  auto slot = std::make_unique<TPhotoSlot>();
  slot->PhotoIndex = 7;
  slot->Width = 0.2;
  // The added frame is appended by hand. The step then snapshots it, with selection {0} and active
  // 0 as the state before the add.
  album.Spread(0).Slots().push_back(std::move(slot));
  album.Select({2}, 2);
  album.History.PushAddStep(album.Context(), 0, 2, album.Slot(0, 2), {0}, 0);

  ASSERT_TRUE(album.Undo());
  EXPECT_EQ(album.Photos(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(album.Edit.SelectedSlotIndex, 0);
  // The frame holding photo 7 leaves the spread, so photo usage must be refreshed.
  EXPECT_TRUE(album.Last.PhotoUsage);
  ASSERT_TRUE(album.Redo());
  EXPECT_EQ(album.Photos(0), (std::vector<int>{0, 1, 7}));
  EXPECT_DOUBLE_EQ(album.Slot(0, 2).Width, 0.2);
  EXPECT_EQ(album.Edit.SelectedSlotIndex, 2);
}

TEST(UndoRestore, DeleteReinsertsEveryFrameAtItsOldPosition) {
  struct {
    TIntArray Positions;
    std::vector<int> AfterDelete;
  } cases[] = {{{1, 3}, {0, 2, 4}}, {{0, 1, 2}, {3, 4}}, {{4}, {0, 1, 2, 3}}};
  for (const auto& c : cases) {
    TAlbum album(1, 5);
    // The selection equals the deleted positions, which is the selection undo is expected to bring
    // back.
    album.Select(c.Positions, c.Positions.back());
    album.DeleteFrames(0, c.Positions);
    ASSERT_EQ(album.Photos(0), c.AfterDelete);
    ASSERT_TRUE(album.Undo());
    EXPECT_EQ(album.Photos(0), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(album.Edit.SelectedSlots, c.Positions);
    EXPECT_TRUE(album.Last.Templates);
    ASSERT_TRUE(album.Redo());
    EXPECT_EQ(album.Photos(0), c.AfterDelete);
  }
}

TEST(UndoRestore, SlotMoveShiftsTheFramesBetweenBack) {
  TAlbum album(1, 5);
  auto& frames = album.Spread(0).Slots();
  // After erasing frame 0 four frames remain, so inserting at 4 puts the moved frame last, which
  // matches a move from 0 to 4.
  auto moved = std::move(frames[0]);
  frames.erase(frames.begin());
  frames.insert(frames.begin() + 4, std::move(moved));
  album.Select({4}, 4);
  album.History.PushSlotMoveStep(album.Context(), 0, 0, 4, {0}, 0);
  ASSERT_EQ(album.Photos(0), (std::vector<int>{1, 2, 3, 4, 0}));

  ASSERT_TRUE(album.Undo());
  EXPECT_EQ(album.Photos(0), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(album.Edit.SelectedSlotIndex, 0);
  ASSERT_TRUE(album.Redo());
  EXPECT_EQ(album.Photos(0), (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(album.Edit.SelectedSlotIndex, 4);
}

// A paste step of a spread: the layout and the background before and after.
std::unique_ptr<TUndoStep> PasteStep(TAlbum& AAlbum, int S, const TSlotGeomArray& ANewLayout, TColor ANewColor) {
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskPasteLamina;
  step->SpreadIndex = S;
  step->PasteLayout = step->PasteBg = true;
  // Before is taken from the untouched spread and After once the new layout and background are
  // applied. The spread is left in the after state, as a real paste would leave it.
  step->Before = SnapshotAllSlots(AAlbum.Spread(S));
  step->BgBefore = SnapshotSpreadBg(AAlbum.Spread(S));
  RestoreSpreadSlots(AAlbum.Spread(S), ANewLayout);
  AAlbum.Spread(S).LeftBackgroundColor = ANewColor;
  // Setting an image path lets undo be checked for returning it to empty.
  AAlbum.Spread(S).BackgroundImageFile = QStringLiteral("/fundo.jpg");
  step->After = SnapshotAllSlots(AAlbum.Spread(S));
  step->BgAfter = SnapshotSpreadBg(AAlbum.Spread(S));
  return step;
}

TEST(UndoRestore, PasteRestoresLayoutAndBackground) {
  TAlbum album(2, 3);
  TSlotGeom pasted;
  pasted.PhotoIndex = 42;
  pasted.RotationDeg = 5;
  album.History.RegisterUndoStep(PasteStep(album, 1, {pasted}, 0x123456));
  // A cached thumbnail for spread 1 lets the test see that undo drops it from the cache.
  album.Thumbs.Set(1, QImage(PageThumbWidth, PageThumbHeight, QImage::Format_RGB32));

  ASSERT_TRUE(album.Undo());
  EXPECT_EQ(album.Photos(1), (std::vector<int>{10, 11, 12}));
  // The background before the paste was white with no image, and undo expects exactly that back.
  EXPECT_EQ(album.Spread(1).LeftBackgroundColor, TColor(0xFFFFFF));
  EXPECT_TRUE(album.Spread(1).BackgroundImageFile.isEmpty());
  EXPECT_EQ(album.Thumbs.Find(1), nullptr);
  EXPECT_EQ(album.Edit.CurrentSpread, 1);
  EXPECT_TRUE(album.Last.Background);
  ASSERT_TRUE(album.Redo());
  EXPECT_EQ(album.Photos(1), (std::vector<int>{42}));
  EXPECT_DOUBLE_EQ(album.Slot(1, 0).RotationDeg, 5);
  EXPECT_EQ(album.Spread(1).LeftBackgroundColor, TColor(0x123456));
  EXPECT_EQ(album.Spread(1).BackgroundImageFile, QStringLiteral("/fundo.jpg"));
}

TEST(UndoRestore, AWholeAlbumReflowIsUndoneSpreadBySpreadAndKeepsTheNewGap) {
  TAlbum album(3, 2);
  // The gap is set before any step is recorded and is in no snapshot, so undoing the steps must
  // leave it at 4.
  album.Project->SetPhotoGapMm(4);
  for (int s = 0; s < 3; ++s) {
    TSlotGeom reflowed;
    reflowed.PhotoIndex = 100 + s;
    album.History.RegisterUndoStep(PasteStep(album, s, {reflowed}, 0));
  }
  // Steps come off in reverse. After undoing spread s, spread s - 1 still holds its reflowed photo
  // 100 + s - 1 until its own step is undone.
  for (int s = 2; s >= 0; --s) {
    ASSERT_TRUE(album.Undo());
    EXPECT_EQ(album.Photos(s), (std::vector<int>{10 * s, 10 * s + 1}));
    EXPECT_EQ(album.Edit.CurrentSpread, s);
    if (s > 0) {
      EXPECT_EQ(album.Photos(s - 1), (std::vector<int>{100 + s - 1}));
    }
  }
  EXPECT_DOUBLE_EQ(album.Project->PhotoGapMm(), 4);
}

TEST(UndoRestore, AdjustWithANeutralBeforeRemovesTheEntry) {
  TAlbum album(1, 1);
  const QString photo = QStringLiteral("/fotos/a.jpg");
  // The project is given the after state before the step takes ownership of it. The before state
  // is a default adjustment, which undo is expected to turn into no entry at all.
  auto after = std::make_unique<TPhotoAdjustment>();
  after->Exposure = 1.0;
  album.Project->SetPhotoAdjustment(photo, after.get());
  album.History.PushAdjustStep(photo, std::make_unique<TPhotoAdjustment>(), std::move(after));

  ASSERT_TRUE(album.Undo());
  EXPECT_EQ(album.Project->AdjustmentOf(photo), nullptr);
  EXPECT_EQ(album.Last.AdjustedPhoto, photo);
  ASSERT_TRUE(album.Redo());
  ASSERT_NE(album.Project->AdjustmentOf(photo), nullptr);
  EXPECT_DOUBLE_EQ(album.Project->AdjustmentOf(photo)->Exposure, 1.0);
}

TEST(UndoRestore, SpreadInsertIsTakenOutAndPutBackBlank) {
  TAlbum album(3, 1);
  // The blank spread is really inserted at 1. The step itself records only the kind and the index.
  SpreadStructInsertBlank(*album.Project, album.Thumbs, 1);
  album.Edit.CurrentSpread = 1;
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskSpreadInsert;
  step->SpreadIndex = 1;
  album.History.RegisterUndoStep(std::move(step));

  ASSERT_TRUE(album.Undo());
  ASSERT_EQ(album.Project->Spreads().size(), 3u);
  // Removing index 1 brings the old second spread, photo 10, back to that position.
  EXPECT_EQ(album.Photos(1), (std::vector<int>{10}));
  EXPECT_TRUE(album.Last.PagesRebuilt);
  ASSERT_TRUE(album.Redo());
  ASSERT_EQ(album.Project->Spreads().size(), 4u);
  EXPECT_TRUE(album.Photos(1).empty());
  EXPECT_EQ(album.Photos(2), (std::vector<int>{10}));
}

TEST(UndoRestore, ARemovedSpreadComesBackAsTheSameObjectAndIsFreedWithTheHistory) {
  TAlbum album(3, 1);
  // Appended as the fourth spread so that removing it leaves three spreads and a clamp on redo.
  album.Project->Spreads().insert(album.Project->Spreads().begin() + 3, std::make_unique<TCountedSpread>());
  TAlbumSpread* counted = album.Project->Spreads()[3].get();
  ASSERT_EQ(TCountedSpread::Alive, 1);
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskSpreadRemove;
  step->SpreadIndex = 3;
  // The removed spread is moved into the step, so the history owns it while it is out of the
  // album.
  step->RemovedSpread = SpreadStructRemove(*album.Project, album.Thumbs, 3);
  album.History.RegisterUndoStep(std::move(step));
  album.Edit.CurrentSpread = 1;

  ASSERT_TRUE(album.Undo());
  EXPECT_EQ(album.Project->Spreads()[3].get(), counted);
  EXPECT_EQ(album.Edit.CurrentSpread, 3);
  // Once the spread is back in the album, the step on the redo stack no longer owns it.
  EXPECT_FALSE(album.History.RedoStack().back()->RemovedOwned());
  ASSERT_TRUE(album.Redo());
  EXPECT_EQ(album.Project->Spreads().size(), 3u);
  EXPECT_EQ(album.History.UndoStack().back()->RemovedSpread.get(), counted);
  EXPECT_EQ(album.Edit.CurrentSpread, 2);  // clamped to the last spread
  // The same object has moved between album and step and was never copied or freed, until
  // discarding the history frees it.
  EXPECT_EQ(TCountedSpread::Alive, 1);
  album.History.DiscardUndoHistory();
  EXPECT_EQ(TCountedSpread::Alive, 0);
}

TEST(UndoRestore, GuidedMoveRebuildsBothSpreads) {
  TAlbum album(3, 2);
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskGuidedLocalMove;
  step->SpreadIndex = 0;
  step->SpreadIndex2 = 2;
  step->Before = SnapshotAllSlots(album.Spread(0));
  step->Before2 = SnapshotAllSlots(album.Spread(2));
  // Photo 1 moves from the end of spread 0 to the end of spread 2, and both spreads are
  // snapshotted before and after.
  album.Spread(2).Slots().push_back(std::move(album.Spread(0).Slots()[1]));
  album.Spread(0).Slots().erase(album.Spread(0).Slots().begin() + 1);
  step->After = SnapshotAllSlots(album.Spread(0));
  step->After2 = SnapshotAllSlots(album.Spread(2));
  album.History.RegisterUndoStep(std::move(step));
  album.Edit.CurrentSpread = 2;
  album.Select({2}, 2);

  ASSERT_TRUE(album.Undo());
  EXPECT_EQ(album.Photos(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(album.Photos(2), (std::vector<int>{20, 21}));
  EXPECT_EQ(album.Edit.CurrentSpread, 0);
  // Restoring a move across two spreads lands on the first spread with an empty selection and
  // refreshes the thumbnails of both.
  EXPECT_TRUE(album.Edit.SelectedSlots.empty());
  EXPECT_EQ(album.Last.Thumbnails, (std::vector<int>{0, 2}));
  ASSERT_TRUE(album.Redo());
  EXPECT_EQ(album.Photos(0), (std::vector<int>{0}));
  EXPECT_EQ(album.Photos(2), (std::vector<int>{20, 21, 1}));
  EXPECT_EQ(album.Edit.CurrentSpread, 2);
}

// Each case records a step and then changes the album so that it no longer
// matches: the undo fails, changes nothing and empties both histories.
TEST(UndoRestore, AStepThatNoLongerMatchesEmptiesTheHistoryAndChangesNothing) {
  struct {
    const char* Name;
    std::function<void(TAlbum&)> Record, Break;
  } cases[] = {
      {"modify, frame count",
       [](TAlbum& a) {
         const TSlotGeom before = SnapshotSlot(a.Slot(0, 1));
         a.Slot(0, 1).X = 0.9;
         // The step records frame 1 with its before value. The break then removes a frame so the
         // spread no longer has the recorded count.
         a.History.PushGeomStep(a.Context(), 0, {1}, {before}, {}, -1, false);
       },
       [](TAlbum& a) { a.Spread(0).Slots().pop_back(); }},
      {"add, frame count",
       [](TAlbum& a) {
         a.Spread(0).Slots().push_back(std::make_unique<TPhotoSlot>());
         // Recorded with four frames, with the new frame at position 3. The break adds a fifth.
         a.History.PushAddStep(a.Context(), 0, 3, a.Slot(0, 3), {}, -1);
       },
       [](TAlbum& a) { a.Spread(0).Slots().push_back(std::make_unique<TPhotoSlot>()); }},
      {"add that raised the objects, object count",
       [](TAlbum& a) {
         for (int i = 0; i < 2; ++i) a.Spread(0).Objects().push_back(std::make_unique<TSpreadObject>());
         a.Spread(0).Objects()[1]->ZOrder = 2;  // above the three frames
         const TObjectZArray z = ObjectZOrders(a.Spread(0));
         // The z orders are captured before the add so the step holds them as they were. A failed
         // ASSERT here returns only from the lambda.
         ASSERT_TRUE(AppendSpreadFrame(a.Spread(0), std::make_unique<TPhotoSlot>()));
         a.History.PushAddStep(a.Context(), 0, 3, a.Slot(0, 3), {}, -1, z);
       },
       [](TAlbum& a) { a.Spread(0).Objects().pop_back(); }},
      {"delete, frame count", [](TAlbum& a) { a.DeleteFrames(0, {1}); },
       [](TAlbum& a) { a.Spread(0).Slots().pop_back(); }},
      {"slot move, frame count", [](TAlbum& a) { a.History.PushSlotMoveStep(a.Context(), 0, 0, 2, {}, -1); },
       [](TAlbum& a) { a.Spread(0).Slots().push_back(std::make_unique<TPhotoSlot>()); }},
      {"paste, spread outside the album",
       [](TAlbum& a) {
         TSlotGeom g;
         // The break removes spread 1, so the paste step points past the end of the album.
         a.History.RegisterUndoStep(PasteStep(a, 1, {g}, 0));
       },
       [](TAlbum& a) { a.Project->Spreads().pop_back(); }},
      {"guided move, second spread outside the album",
       [](TAlbum& a) {
         auto step = std::make_unique<TUndoStep>();
         step->Kind = uskGuidedLocalMove;
         step->SpreadIndex = 0;
         // The step has no snapshots. The break removes spread 1, the step's second spread.
         step->SpreadIndex2 = 1;
         a.History.RegisterUndoStep(std::move(step));
       },
       [](TAlbum& a) { a.Project->Spreads().pop_back(); }},
      {"spread insert, the only spread",
       [](TAlbum& a) {
         auto step = std::make_unique<TUndoStep>();
         step->Kind = uskSpreadInsert;
         // After the break one spread remains, and the test expects undo to refuse to remove it.
         step->SpreadIndex = 0;
         a.History.RegisterUndoStep(std::move(step));
       },
       [](TAlbum& a) { a.Project->Spreads().pop_back(); }},
      {"spread remove, not owned",
       [](TAlbum& a) {
         auto step = std::make_unique<TUndoStep>();
         step->Kind = uskSpreadRemove;
         // The step has no RemovedSpread, so there is nothing to reinsert. No break is needed.
         step->SpreadIndex = 0;
         a.History.RegisterUndoStep(std::move(step));
       },
       [](TAlbum&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TAlbum album(2, 3);
    // This valid older step is expected to be discarded as well, since both stacks must end up
    // empty.
    album.History.PushSlotMoveStep(album.Context(), 1, 0, 1, {}, -1);  // an older step
    c.Record(album);
    c.Break(album);
    // Taken after the break, so any write by the failed undo would show up as a difference.
    const auto before = SnapshotAllSpreadSlots(album.Project.get());
    const size_t spreads = album.Project->Spreads().size();
    album.Project->SetModified(false);
    EXPECT_FALSE(album.Undo());
    EXPECT_TRUE(album.History.UndoStack().empty());
    EXPECT_TRUE(album.History.RedoStack().empty());
    EXPECT_EQ(album.Project->Spreads().size(), spreads);
    for (size_t s = 0; s < spreads; ++s)
      for (size_t i = 0; i < before[s].size(); ++i)
        EXPECT_TRUE(GeomEqual(before[s][i], SnapshotSlot(*album.Project->Spreads()[s]->Slots()[i])));
    EXPECT_FALSE(album.Project->Modified());
    // The failed undo emptied everything, including the older step.
    EXPECT_FALSE(album.Undo());  // nothing left
  }
}

TEST(UndoRestore, UndoCommitsThePendingEditAndUndoesExactlyIt) {
  TAlbum album(1, 3);
  album.Select({0}, 0);
  album.History.BeginPendingSlotEdit(album.Context());
  album.Slot(0, 0).X = 0.7;
  album.History.CommitPendingSlotEdit(album.Context(), false);
  album.Select({2}, 2);
  album.History.BeginPendingSlotEdit(album.Context());
  // The second edit is begun but not committed when undo is called.
  album.Slot(0, 2).PhotoZoom = 3.0;  // e.g. the zoom slider, edit still open

  // Undo commits the open edit as its own step and then undoes that step, leaving the committed X
  // change in place.
  ASSERT_TRUE(album.Undo());
  EXPECT_FALSE(album.History.PendingSlotEditOpen());
  EXPECT_DOUBLE_EQ(album.Slot(0, 2).PhotoZoom, 1.0);
  EXPECT_DOUBLE_EQ(album.Slot(0, 0).X, 0.7);  // the earlier step stays
  EXPECT_EQ(album.History.UndoStack().size(), 1u);
  EXPECT_EQ(album.History.RedoStack().size(), 1u);
}

TEST(UndoRestore, RedoKeepsTheRestOfTheRedoStackAndANewStepEmptiesIt) {
  TAlbum album(1, 3);
  for (int i = 0; i < 3; ++i) {
    const TSlotGeom before = SnapshotSlot(album.Slot(0, i));
    album.Slot(0, i).X = 0.5 + i;
    // Each step sets frame i to X = 0.5 + i with only frame i in it. Redoing the first step
    // therefore restores frame 0 alone.
    album.History.PushGeomStep(album.Context(), 0, {i}, {before}, {}, -1, false);
  }
  ASSERT_TRUE(album.Undo() && album.Undo() && album.Undo());
  ASSERT_TRUE(album.Redo());
  EXPECT_DOUBLE_EQ(album.Slot(0, 0).X, 0.5);
  EXPECT_DOUBLE_EQ(album.Slot(0, 1).X, 0.01);
  EXPECT_EQ(album.History.RedoStack().size(), 2u);
  EXPECT_EQ(album.History.UndoStack().size(), 1u);

  const TSlotGeom before = SnapshotSlot(album.Slot(0, 2));
  album.Slot(0, 2).Height = 0.1;
  // Pushing a new step after an undo empties the redo stack, so the following Redo has nothing to
  // apply.
  album.History.PushGeomStep(album.Context(), 0, {2}, {before}, {}, -1, false);
  EXPECT_TRUE(album.History.RedoStack().empty());
  EXPECT_FALSE(album.Redo());
}

TEST(UndoRestore, SelectionTakesTheStoredActiveOrTheLastValidMember) {
  struct {
    TIntArray Stored;
    int Active;
    TIntArray Slots;
    int ExpectedActive;
  } cases[] = {{{0, 2}, 0, {0, 2}, 0}, {{0, 2}, 7, {0, 2}, 2}, {{1, 9, 2, 5}, 9, {1, 2}, 2}, {{8}, 8, {}, -1}};
  for (const auto& c : cases) {
    TAlbum album(1, 3);
    // The step is built by hand and restored directly through RestoreSelection with true,
    // bypassing the history.
    TUndoStep step;
    step.SpreadIndex = 0;
    step.SelBefore = c.Stored;
    step.ActiveBefore = c.Active;
    RestoreSelection(*album.Project, album.Edit, true, step);
    EXPECT_EQ(album.Edit.SelectedSlots, c.Slots);
    EXPECT_EQ(album.Edit.SelectedSlotIndex, c.ExpectedActive);
  }
}

}  // namespace
