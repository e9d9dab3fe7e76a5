// The session's frame commands without a window: each changes the current
// spread as one undo step that undo takes back, a spread marked ready refuses
// them without a trace, and the refresh names what the window shows again.
#include <gtest/gtest.h>

#include <functional>

#include "canvas/UEditSession.h"
#include "canvas/UKeyCommands.h"
#include "canvas/USlotInspectorState.h"
#include "canvas/USpreadObjectEdits.h"
#include "support/SpreadFrames.h"

namespace {

// Two spreads of three frames, frame i of spread s holding photo 3 s + i
// except the last frame of each, which is empty; frames 0 and 1 lie one
// above the other, frame 2 beside them. Spread 0 is shown.
std::unique_ptr<TAlbumProject> Album() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(2);
  // The gap starts at 6 mm so that the ready-spread test can show that a refused respace leaves it
  // at 6, and so that respacing to 6 in the later test is a real layout pass.
  p->SetPhotoGapMm(6);
  // Six files give photo indices 0 to 5; with the rule below, spread 0 uses photos 0 and 1 and
  // spread 1 uses photos 3 and 4.
  for (int i = 0; i < 6; ++i) p->PhotoFiles().append(QStringLiteral("/fotos/%1.jpg").arg(i));
  // Boxes are fractions of the spread. Frames 0 and 1 share x 0.1, so with width 0.2 they end at
  // 0.3, and frame 2 starts at 0.5, which leaves a gap of 0.2 between the columns.
  const double boxes[3][2] = {{0.1, 0.1}, {0.1, 0.6}, {0.5, 0.1}};
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 3; ++i) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = boxes[i][0];
      slot->Y = boxes[i][1];
      slot->Width = 0.2;
      slot->Height = 0.3;
      // For example, spread 1, frame 1 gets 3 * 1 + 1 = 4, and frame 2 of either spread gets -1,
      // the empty frame.
      slot->PhotoIndex = i < 2 ? 3 * s + i : -1;
      p->Spreads()[size_t(s)]->Slots().push_back(std::move(slot));
    }
  return p;
}

// Each call replaces the session's project with a fresh album, so a case never sees the edits of
// an earlier one. The selection and the active frame are set directly on the edit state and are
// not checked against the frames.
void Start(TEditSession& ASession, const TIntArray& ASelection, int AActive) {
  ASession.SetProject(Album());
  ASession.Edit().CurrentSpread = 0;
  ASession.Edit().SelectedSlots = ASelection;
  ASession.Edit().SelectedSlotIndex = AActive;
  // The flag is cleared last, so a later Modified check reflects only the command under test and
  // not the setup.
  ASession.Project()->SetModified(false);
}

// Only spread 0 is read, and the index is not checked here, so callers assert the frame count
// first wherever a command changes it.
const TPhotoSlot& Frame(const TEditSession& ASession, int AIndex) {
  return *ASession.Project()->Spreads()[0]->Slots()[size_t(AIndex)];
}

// A 600 x 200 pixel page.
constexpr TCanvasRect Page{0, 0, 600, 200};

}  // namespace

// Every case runs on its own session: start, snapshot, command, checks, then one undo. Selection
// and Active are both what Start installs and what undo must restore.
TEST(EditSessionFrames, EachCommandIsOneStepThatUndoTakesBackWithTheSelection) {
  // Templates and Usage are the refresh flags the command is expected to raise. Check runs after
  // the command and before the undo.
  struct Case {
    const char* Name;
    TIntArray Selection;
    int Active;
    std::function<TEditRefresh(TEditSession&)> Run;
    bool Templates, Usage;
    std::function<void(const TEditSession&)> Check;
  };
  // The empty selection with active 0 in the turn case shows that a command on the active frame
  // does not need a selection. A turn of -1 from 0 is expected to give 270 rather than -90.
  const std::vector<Case> cases = {
      {"add an empty frame", {1}, 1, [](TEditSession& S) { return S.AddEmptyFrame(); }, false, false,
       [](const TEditSession& S) {
         // This is asserted rather than expected so that Frame(S, 3) never indexes past the end.
         ASSERT_EQ(S.Project()->Spreads()[0]->Slots().size(), 4u);
         EXPECT_EQ(Frame(S, 3).PhotoIndex, -1);
         // The new frame is appended after the existing three and becomes the only selection.
         EXPECT_EQ(S.Edit().SelectedSlots, TIntArray({3}));
       }},
      {"duplicate the active frame", {1}, 1, [](TEditSession& S) { return S.DuplicateActiveFrame(); }, false, true,
       [](const TEditSession& S) {
         ASSERT_EQ(S.Project()->Spreads()[0]->Slots().size(), 4u);
         // Usage is raised here because a second frame now shows photo 1.
         EXPECT_EQ(Frame(S, 3).PhotoIndex, 1) << "the copy holds the photo";
         EXPECT_EQ(S.Edit().SelectedSlotIndex, 3);
       }},
      {"delete the selected frames", {0, 2}, 2, [](TEditSession& S) { return S.DeleteSelectedFrames().Refresh; },
       true, true,
       [](const TEditSession& S) {
         // Deleting frames 0 and 2 leaves only old frame 1, which becomes index 0 and still holds
         // photo 1.
         ASSERT_EQ(S.Project()->Spreads()[0]->Slots().size(), 1u);
         EXPECT_EQ(Frame(S, 0).PhotoIndex, 1);
         EXPECT_TRUE(S.Edit().SelectedSlots.empty());
         EXPECT_EQ(S.Edit().SelectedSlotIndex, -1);
       }},
      {"align on the right edge", {1, 2}, 2, [](TEditSession& S) { return S.AlignSelectedFrames(1).Refresh; }, false,
       false,
       [](const TEditSession& S) {
         // Frames 1 and 2 are both 0.2 wide, so frame 2's right edge is at 0.5 + 0.2 = 0.7, and
         // frame 1 moves to 0.7 - 0.2 = 0.5.
         EXPECT_NEAR(Frame(S, 1).X, 0.5, 1e-9);
         EXPECT_NEAR(Frame(S, 0).X, 0.1, 1e-9) << "an unselected frame stays";
       }},
      {"the active frame to the front", {0}, 0, [](TEditSession& S) { return S.MoveActiveFrameInOrder(1, true); },
       false, false,
       [](const TEditSession& S) {
         // Moving to the front puts frame 0 at the last index, 2, so photo 0 is now there and the
         // selection follows it to index 2.
         EXPECT_EQ(Frame(S, 2).PhotoIndex, 0);
         EXPECT_EQ(S.Edit().SelectedSlots, TIntArray({2}));
       }},
      {"a typed width", {0, 1}, 1,
       [](TEditSession& S) { return S.EditGeometryField(gfWidth, true, 24, false, false); }, false, false,
       [](const TEditSession& S) {
         // Here 24 / 60 = 0.4. Every selected frame takes the typed width, not only the active
         // one.
         EXPECT_NEAR(Frame(S, 0).Width, 0.4, 1e-6) << "24 cm of a 60 cm spread";
         EXPECT_NEAR(Frame(S, 1).Width, 0.4, 1e-6);
       }},
      {"a mirror", {0}, 0, [](TEditSession& S) { return S.FlipActiveFrame(true, false); }, false, false,
       [](const TEditSession& S) { EXPECT_TRUE(Frame(S, 0).FlipH); }},
      {"a quarter turn of the photo", {}, 0, [](TEditSession& S) { return S.TurnActiveFramePhoto(-1); }, false, false,
       [](const TEditSession& S) { EXPECT_EQ(Frame(S, 0).PhotoRotationDeg, 270); }},
      {"a border colour for the whole spread", {0}, 0,
       [](TEditSession& S) { return S.SetBorderColor(0x0000FF, true); }, false, false,
       [](const TEditSession& S) { EXPECT_EQ(Frame(S, 2).BorderColor, 0x0000FFu); }},
  };
  // A fresh session for each case keeps the undo stacks separate.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditSession session;
    Start(session, c.Selection, c.Active);
    // The snapshot covers every spread, so undo is checked against the untouched spread 1 as well.
    const TSpreadSlotSnapshotArray before = session.SnapshotAllSpreadSlots();
    const TEditRefresh refresh = c.Run(session);
    // Spread is the index of the spread whose thumbnail is dropped, here the shown spread 0.
    EXPECT_FALSE(refresh.SpreadProtected);
    EXPECT_EQ(refresh.Spread, 0);
    EXPECT_EQ(refresh.Templates, c.Templates);
    EXPECT_EQ(refresh.Usage, c.Usage);
    c.Check(session);
    // The command closes its own step; no slot edit is left pending, unlike a nudge run.
    EXPECT_FALSE(session.Undo().PendingSlotEditOpen());
    ASSERT_EQ(session.Undo().UndoStack().size(), 1u);

    TUndoRestoreRefresh restored;
    // A true argument means undo. The call returns false when there is nothing to take back, and
    // the ASSERT stops the case there.
    ASSERT_TRUE(session.UndoRedo(true, restored));
    EXPECT_TRUE(SameFrames(session.SnapshotAllSpreadSlots(), before)) << "undo restores the spread";
    // Undo restores the selection and active frame as they were before the command, not only the
    // frames.
    EXPECT_EQ(session.Edit().SelectedSlots, c.Selection);
    EXPECT_EQ(session.Edit().SelectedSlotIndex, c.Active);
  }
}

// Spread 0, the one shown, is marked ready. Each command must flag the spread as protected and
// leave frames, history, pending edit, selection and gap as they were.
TEST(EditSessionFrames, AReadySpreadRefusesEveryCommandAndKeepsNoTrace) {
  const std::vector<std::pair<const char*, std::function<TEditRefresh(TEditSession&)>>> cases = {
      {"add", [](TEditSession& S) { return S.AddEmptyFrame(); }},
      {"duplicate", [](TEditSession& S) { return S.DuplicateActiveFrame(); }},
      {"delete", [](TEditSession& S) { return S.DeleteSelectedFrames().Refresh; }},
      {"clear", [](TEditSession& S) { return S.ClearCurrentSpread(); }},
      {"align", [](TEditSession& S) { return S.AlignSelectedFrames(0).Refresh; }},
      {"respace", [](TEditSession& S) { return S.SetPhotoGap(3, 1).Refresh; }},
      {"order", [](TEditSession& S) { return S.MoveActiveFrameInOrder(-1, true); }},
      {"nudge", [](TEditSession& S) { return S.NudgeSelection(ndRight, 10, false, Page); }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    TEditSession session;
    // A selection of two with an active frame gives every command something to act on, so a
    // refusal cannot come from an empty selection.
    Start(session, {1, 2}, 2);
    session.Project()->Spreads()[0]->Ready = true;
    const TSpreadSlotSnapshotArray before = session.SnapshotAllSpreadSlots();
    EXPECT_TRUE(run(session).SpreadProtected);
    EXPECT_TRUE(SameFrames(session.SnapshotAllSpreadSlots(), before));
    EXPECT_TRUE(session.Undo().UndoStack().empty());
    EXPECT_FALSE(session.Undo().PendingSlotEditOpen());
    EXPECT_EQ(session.Edit().SelectedSlots, TIntArray({1, 2}));
    // The respace case asked for 3 mm, so the gap still reads 6 here.
    EXPECT_DOUBLE_EQ(session.Project()->PhotoGapMm(), 6);
  }

  // The order of frames is no protected content: the objects tree still moves them.
  TEditSession session;
  // No selection and no active frame are needed for moving by index.
  Start(session, {}, -1);
  session.Project()->Spreads()[0]->Ready = true;
  // The move is accepted and reports spread 0, so the ready mark does not cover a frame's stacking
  // order.
  EXPECT_EQ(session.MoveFrameInSpread(0, 0, 2).Spread, 0);
  EXPECT_EQ(Frame(session, 2).PhotoIndex, 0);
}

// With guided mode on, a delete changes no frames itself. It reports the photos that remain so the
// spread can be laid out again without the deleted one.
TEST(EditSessionFrames, AGuidedDeleteLeavesTheFramesAndAsksForTheSpreadWithoutTheirPhotos) {
  TEditSession session;
  // The selection is empty and the active frame is 0, so the active frame, holding photo 0, is the
  // one deleted.
  Start(session, {}, 0);
  session.Edit().GuidedMode = true;
  const TSpreadSlotSnapshotArray before = session.SnapshotAllSpreadSlots();
  const TEditSession::TFramesOutcome outcome = session.DeleteSelectedFrames();
  EXPECT_TRUE(outcome.Recompose);
  // Spread 0 holds photos 0 and 1, and frame 2 is empty, so removing photo 0 leaves {1}.
  EXPECT_EQ(outcome.RecomposePhotos, TIntArray({1}));
  EXPECT_TRUE(SameFrames(session.SnapshotAllSpreadSlots(), before));
  EXPECT_TRUE(session.Edit().SelectedSlots.empty());
  EXPECT_EQ(session.Edit().SelectedSlotIndex, -1);
  // Nothing is recorded, because the frames are not touched by this call.
  EXPECT_TRUE(session.Undo().UndoStack().empty());
}

TEST(EditSessionFrames, ANudgeRunIsOneStepOpenedByItsFirstPress) {
  TEditSession session;
  // Frames 0 and 2 are selected, so a move shows both moving and frame 1 staying.
  Start(session, {0, 2}, 2);
  // A step of 6 pixels on the 600-pixel page is 6 / 600 = 0.01 of the spread's width.
  const TEditRefresh first = session.NudgeSelection(ndRight, 6, false, Page);
  // The first press of a run drops spread 0's thumbnail. The repeat reports -1 because it is
  // already gone.
  EXPECT_EQ(first.DroppedThumbnail, 0) << "the first press drops the thumbnail";
  EXPECT_TRUE(first.Canvas && first.GeometryFields);
  EXPECT_TRUE(session.Project()->Modified());
  // The run stays open between presses, so both presses become one undo step.
  EXPECT_TRUE(session.Undo().PendingSlotEditOpen());
  const TEditRefresh repeat = session.NudgeSelection(ndRight, 6, false, Page);
  EXPECT_EQ(repeat.DroppedThumbnail, -1);
  // Here 0.1 + 2 * 0.01 = 0.12, and for frame 2, 0.5 + 0.02 = 0.52.
  EXPECT_NEAR(Frame(session, 0).X, 0.12, 1e-9) << "two steps of 6 of 600 pixels";
  EXPECT_NEAR(Frame(session, 2).X, 0.52, 1e-9);
  EXPECT_NEAR(Frame(session, 1).X, 0.1, 1e-9) << "an unselected frame stays";

  // The key release closes the run.
  session.Edit().KeyboardEditing = false;
  // With the keyboard flag cleared, committing the pending edit closes the run as a single step.
  session.CommitPendingSlotEdit(false);
  ASSERT_EQ(session.Undo().UndoStack().size(), 1u);
  TUndoRestoreRefresh restored;
  // One undo takes back both presses at once.
  ASSERT_TRUE(session.UndoRedo(true, restored));
  EXPECT_NEAR(Frame(session, 0).X, 0.1, 1e-9);
  EXPECT_NEAR(Frame(session, 2).X, 0.5, 1e-9);

  // In photo-edit mode the active frame's photo moves, not the frame.
  session.Edit().SelectedSlots = {};
  session.Edit().SelectedSlotIndex = 0;
  session.NudgeSelection(ndLeft, 6, true, Page);
  EXPECT_NEAR(Frame(session, 0).X, 0.1, 1e-9);
  EXPECT_GT(Frame(session, 0).PhotoOffsetX, 0);
}

// Spread 1 is ready. Scope 2 respaces every spread but the ready one, and drops the thumbnails of
// both spreads.
TEST(EditSessionFrames, RespacingEverySpreadSkipsAReadyOneAndDropsEveryThumbnail) {
  TEditSession session;
  Start(session, {}, -1);
  session.Project()->Spreads()[1]->Ready = true;
  // Both spreads get a thumbnail so the checks below can show that each one is dropped.
  for (int i = 0; i < 2; ++i) session.PageThumbnails().Set(i, QImage(4, 4, QImage::Format_RGB32));
  const TEditSession::TFramesOutcome outcome = session.SetPhotoGap(6, 2);
  // The message counts 1 spread because the ready spread 1 was skipped.
  EXPECT_EQ(outcome.Status, QStringLiteral("Espaçamento de 6 mm aplicado a 1 lâmina(s)."));
  EXPECT_TRUE(outcome.Refresh.Templates && outcome.Refresh.AllPreviews && outcome.Refresh.Inspector);
  // Frame 0 ends at 0.1 + 0.2 = 0.3. The gap to frame 2, times the 60 cm width, should be 0.6 cm,
  // which is 6 mm.
  EXPECT_NEAR((Frame(session, 2).X - Frame(session, 0).X - 0.2) * 60, 0.6, 1e-9) << "6 mm beside the left column";
  EXPECT_NEAR(session.Project()->Spreads()[1]->Slots()[2]->X, 0.5, 1e-9) << "the ready spread stays";
  // Spread 1's thumbnail goes too, even though its frames did not move.
  EXPECT_EQ(session.PageThumbnails().Find(0), nullptr);
  EXPECT_EQ(session.PageThumbnails().Find(1), nullptr);
  // The respace of several spreads is recorded as one step.
  EXPECT_EQ(session.Undo().UndoStack().size(), 1u);

  // Scope 0 only keeps the gap for later layouts.
  const TEditSession::TFramesOutcome kept = session.SetPhotoGap(2.5, 0);
  EXPECT_DOUBLE_EQ(session.Project()->PhotoGapMm(), 2.5);
  EXPECT_FALSE(kept.Refresh.Canvas);
  EXPECT_EQ(session.Undo().UndoStack().size(), 1u);
}

// Spread 0 is shown. Each spread gets gradients "a" and "b" with ZOrder 1 and 2. A rename or
// reorder that differs is one objects step and selects the gradient; a repeat of the current
// value, or an edit on spread 1, does nothing.
TEST(EditSessionFrames, TheObjectsTreeEditsAnObjectAsOneObjectsStep) {
  struct Case {
    const char* Name;
    std::function<TEditRefresh(TEditSession&)> Run;
    bool Edits;
  };
  const std::vector<Case> cases = {
      {"a new order", [](TEditSession& S) { return S.SetObjectOrder(0, 1, 3.5); }, true},
      {"the same order", [](TEditSession& S) { return S.SetObjectOrder(0, 1, 2.0); }, false},
      {"a new name", [](TEditSession& S) { return S.RenameObject(0, 1, QStringLiteral("Céu")); }, true},
      {"the same name", [](TEditSession& S) { return S.RenameObject(0, 1, QStringLiteral("b")); }, false},
      {"another spread than the one shown", [](TEditSession& S) { return S.RenameObject(1, 0, QStringLiteral("x")); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TEditSession session;
    Start(session, {}, -1);
    // ZOrder is set to the object count after the push, so "a" gets 1.0 and "b" gets 2.0. That is
    // why 2.0 and "b" count as no change.
    for (auto& spread : session.Project()->Spreads())
      for (const char* name : {"a", "b"}) {
        spread->Objects().push_back(NewSpreadObjectDefault(sokGradient, *spread));
        spread->Objects().back()->DisplayName = QString::fromLatin1(name);
        spread->Objects().back()->ZOrder = double(spread->Objects().size());
      }
    // An open effects run would be closed as the step opens.
    int openings = 0;
    // The callback counts how many times an objects step opens. It must fire exactly once for an
    // edit and never for a no-op.
    session.SetObjectsEditOpening([&] { ++openings; });
    c.Run(session);
    EXPECT_EQ(openings, c.Edits ? 1 : 0);
    EXPECT_EQ(session.Undo().UndoStack().size(), c.Edits ? 1u : 0u);
    // Only an edit selects the edited gradient, index 1. Otherwise the selection stays -1.
    EXPECT_EQ(session.Edit().SelectedGradient, c.Edits ? 1 : -1);
    if (!c.Edits) continue;
    EXPECT_EQ(session.Undo().UndoStack().back()->Kind, uskSpreadObjects);
    TUndoRestoreRefresh restored;
    ASSERT_TRUE(session.UndoRedo(true, restored));
    // After the undo, object 1 should carry its old name and order again.
    const TSpreadObject& object = *session.Project()->Spreads()[0]->Objects()[1];
    EXPECT_EQ(object.DisplayName, QStringLiteral("b"));
    EXPECT_DOUBLE_EQ(object.ZOrder, 2.0);
  }
}

// Each case reads or refuses a typed field, so only the fields are shown again: no canvas refresh,
// no thumbnail dropped, frames and history untouched.
TEST(EditSessionFrames, AnUnreadableOrRefusedFieldOnlyShowsTheFieldsAgain) {
  const std::vector<std::pair<const char*, std::function<TEditRefresh(TEditSession&)>>> cases = {
      {"no number", [](TEditSession& S) { return S.EditGeometryField(gfX, false, 0, false, false); }},
      {"tabbing onto the lock", [](TEditSession& S) { return S.EditGeometryField(gfX, true, 30, false, true); }},
      {"off the spread", [](TEditSession& S) { return S.EditGeometryField(gfX, true, 59, false, false); }},
      {"the same rotation", [](TEditSession& S) { return S.EditGeometryField(gfRotation, true, 0, false, false); }},
  };
  // Active frame 0, 0.2 wide, is 12 cm on the 60 cm spread, so an X of 59 cm would put it off the
  // spread. The fourth case repeats the rotation 0 it already has.
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    TEditSession session;
    Start(session, {}, 0);
    const TSpreadSlotSnapshotArray before = session.SnapshotAllSpreadSlots();
    const TEditRefresh refresh = run(session);
    EXPECT_TRUE(refresh.GeometryFields);
    EXPECT_FALSE(refresh.Canvas);
    EXPECT_EQ(refresh.Spread, -1);
    EXPECT_TRUE(SameFrames(session.SnapshotAllSpreadSlots(), before));
    EXPECT_TRUE(session.Undo().UndoStack().empty());
  }
  // A rotation beyond a whole turn is kept within it.
  TEditSession session;
  Start(session, {}, 0);
  // A rotation of 400 is accepted and clamped to 360 rather than wrapped to 40.
  EXPECT_EQ(session.EditGeometryField(gfRotation, true, 400, false, false).Spread, 0);
  EXPECT_DOUBLE_EQ(Frame(session, 0).RotationDeg, 360);
}
