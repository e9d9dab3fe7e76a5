// The editing session's commands on photos without a window: framing runs,
// background edits and the frame's photo, each one undo step that undo takes
// back, and refused on a spread marked ready.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <tuple>

#include "canvas/UEditSession.h"
#include "canvas/UPhotoFraming.h"
#include "canvas/USlotEdits.h"

namespace {

// Album lists photos in spread order, so this path is photo 1, which frame 1 of spread 0 already
// shows.
const QString PhotoOne = QStringLiteral("/fotos/f1.jpg");
// Photo 5 belongs to frame 2 of spread 1, so on spread 0 it counts as a photo from elsewhere in
// the album.
const QString PhotoFive = QStringLiteral("/fotos/f5.jpg");

// A page of 1000 x 500 pixels on the canvas.
const TCanvasRect Page{0, 0, 1000, 500};

// Three spreads of three frames; frame i of spread s shows photo 3 s + i and
// lies at x 0.3 i + 0.05 .. + 0.2 of the spread.
std::unique_ptr<TAlbumProject> Album() {
  // Frames get only X and Width here; everything else keeps the frame type's own defaults.
  auto p = std::make_unique<TAlbumProject>();
  // The spreads must exist before the loop indexes them by s.
  p->SetSpreadCount(3);
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < 3; ++i) {
      // Appending in s-then-i order makes each file's list position equal 3 s + i, the frame's
      // PhotoIndex, so nine files hold indices 0 to 8.
      p->PhotoFiles().append(QStringLiteral("/fotos/f%1.jpg").arg(3 * s + i));
      auto slot = std::make_unique<TPhotoSlot>();
      slot->PhotoIndex = 3 * s + i;
      // On the 1000-pixel page, frame 0 spans x 50 to 250, frame 1 spans 350 to 550 and frame 2
      // spans 650 to 850, so FrameCentre gives x 150, 450 and 750.
      slot->X = 0.3 * i + 0.05;
      slot->Width = 0.2;
      p->Spreads()[size_t(s)]->Slots().push_back(std::move(slot));
    }
  return p;
}

// The canvas point at the middle of frame i.
QPoint FrameCentre(int i) { return {int((0.3 * i + 0.15) * 1000), 250}; }

// A session on the album, spread 0 shown with frame 1 active.
struct TPhotosSession {
  TEditSession Session;
  TPhotosSession() {
    Session.SetProject(Album());
    // Spread 0 is shown, so every command below works on it unless a case changes that.
    Session.Edit().CurrentSpread = 0;
    Session.Edit().SelectedSlots = {1};
    // Frame 1 is both the only selected frame and the active one, so commands on the active frame
    // act on photo 1.
    Session.Edit().SelectedSlotIndex = 1;
  }
  TAlbumSpread& Spread() { return *Session.Project()->Spreads()[0]; }
  TPhotoSlot& Frame(int i) { return *Spread().Slots()[size_t(i)]; }
  // Each recorded undo step is one entry on this stack, so its size is the number of steps a
  // command left behind.
  size_t Steps() const { return Session.Undo().UndoStack().size(); }
  void Undo() {
    TUndoRestoreRefresh refresh;
    // A fatal assertion inside a void helper leaves only the helper, so the calling test goes on
    // after a failed undo.
    ASSERT_TRUE(Session.UndoRedo(true, refresh));
  }
};

auto BgTuple(const TSpreadBgSnapshot& A) {
  // std::tie builds a tuple of references, so EXPECT_EQ compares exactly these seven fields and
  // prints them when they differ.
  return std::tie(A.LeftColor, A.RightColor, A.ImageFile, A.ImageScope, A.ImageZoom, A.ImageOffsetX, A.ImageOffsetY);
}

}  // namespace

TEST(EditSessionPhotos, AFramingSliderDragIsOneStepThatUndoTakesBack) {
  struct TCase {
    const char* Name;
    // A pointer to a member function lets one loop drive both sliders with the same checks.
    TEditRefresh (TEditSession::*Change)(int);
    // The matching field pointer reads the value the slider writes, for both the active frame and
    // frame 0.
    double TPhotoSlot::*Field;
    int Position;
  };
  const TCase cases[] = {
      {"zoom", &TEditSession::ZoomFramedPhoto, &TPhotoSlot::PhotoZoom, 100},
      {"straighten", &TEditSession::StraightenFramedPhoto, &TPhotoSlot::PhotoStraightenDeg, 25},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPhotosSession f;
    const double before = f.Frame(1).*c.Field;

    // While the inspector is being filled a slider's change is no edit.
    f.Session.Edit().UpdatingProperties = true;
    // A change made while UpdatingProperties is set returns no canvas refresh and leaves the field
    // untouched.
    EXPECT_FALSE((f.Session.*c.Change)(c.Position).Canvas);
    EXPECT_EQ(f.Frame(1).*c.Field, before);
    // The flag must be cleared again, or the drag below would be ignored as well.
    f.Session.Edit().UpdatingProperties = false;

    // Opening the drag turns on interactive rendering until it is released.
    ASSERT_TRUE(f.Session.BeginFramingDrag());
    EXPECT_TRUE(f.Session.Edit().InteractiveRendering);
    (f.Session.*c.Change)(c.Position / 2);
    const TEditRefresh moved = (f.Session.*c.Change)(c.Position);
    EXPECT_EQ(moved.Spread, 0) << "the spread's thumbnail is dropped";
    // The release closes the run and names spread 0 as settled, but sets no Spread to mark
    // modified.
    const TEditRefresh released = f.Session.EndFramingDrag();
    EXPECT_FALSE(f.Session.Edit().InteractiveRendering);
    EXPECT_EQ(released.SettledSpread, std::optional<int>(0));
    EXPECT_EQ(released.Spread, -1) << "releasing alone marks nothing modified";

    // The expected value comes from the same slider mapping the session uses, so the test does not
    // depend on its numbers.
    const double expected = c.Field == &TPhotoSlot::PhotoZoom ? ZoomOfSliderPosition(c.Position)
                                                               : StraightenOfSliderPosition(c.Position);
    EXPECT_EQ(f.Frame(1).*c.Field, expected);
    EXPECT_EQ(f.Frame(0).*c.Field, before) << "only the active frame";
    // Both changes of the drag add up to a single step.
    ASSERT_EQ(f.Steps(), 1u);
    f.Undo();
    EXPECT_EQ(f.Frame(1).*c.Field, before);
  }
}

TEST(EditSessionPhotos, ADoubleClickSelectsTheFrameHoldingAPhotoAndCommitsTheOpenEdit) {
  struct TCase {
    const char* Name;
    std::function<void(TPhotosSession&)> Arrange;
    QPoint At;
    // The gesture lambda returns this value for any point; -1 means no object lies there.
    int ObjectThere;  // what the gestures see under the point
    // Frame starts at 7 in the test, so an expected -1 shows the method wrote it.
    int Frame;        // -1: nothing changes
    bool Protected;
  };
  const TCase cases[] = {
      {"frame with a photo", [](TPhotosSession&) {}, FrameCentre(0), -1, 0, false},
      {"empty frame", [](TPhotosSession& F) { F.Frame(0).PhotoIndex = -1; }, FrameCentre(0), -1, -1, false},
      {"photo not in the album", [](TPhotosSession& F) { F.Frame(0).PhotoIndex = 99; }, FrameCentre(0), -1, -1, false},
      {"no frame there", [](TPhotosSession&) {}, QPoint(5, 490), -1, -1, false},
      {"object there", [](TPhotosSession&) {}, FrameCentre(0), 0, -1, false},
      {"cover view", [](TPhotosSession& F) { F.Session.Edit().ViewingCover = true; }, FrameCentre(0), -1, -1, false},
      {"ready spread", [](TPhotosSession& F) { F.Spread().Ready = true; }, FrameCentre(0), -1, -1, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPhotosSession f;
    // Frame 1's zoom is being changed in an open edit while a gesture runs.
    f.Session.BeginPendingSlotEdit();
    // The pending edit records frame 1 before this change, so its zoom of 2 only becomes undoable
    // if the edit is committed.
    f.Frame(1).PhotoZoom = 2;
    TSpreadEditState& edit = f.Session.Edit();
    // The chained assignment sets all three gesture flags, which a successful pick must clear.
    edit.DraggingPhoto = edit.ResizingSlot = edit.InteractiveRendering = true;
    // Each case adjusts the fixture here, after the open edit and gesture are set up, so the
    // refusals are tested with both in place.
    c.Arrange(f);

    int frame = 7;
    const TEditRefresh refresh =
        f.Session.SelectFrameForFraming(Page, c.At, [&c](QPoint) { return c.ObjectThere; }, frame);
    EXPECT_EQ(frame, c.Frame);
    EXPECT_EQ(refresh.SpreadProtected, c.Protected);
    const bool picked = c.Frame >= 0;
    EXPECT_EQ(refresh.Inspector, picked);
    // A pick replaces the selection with frame 0; any refusal leaves frame 1 selected and active.
    EXPECT_EQ(edit.SelectedSlots, picked ? TIntArray{0} : TIntArray{1});
    EXPECT_EQ(edit.SelectedSlotIndex, picked ? 0 : 1);
    EXPECT_EQ(edit.DraggingPhoto || edit.ResizingSlot || edit.InteractiveRendering, !picked) << "the gesture";
    // Only a pick commits the open edit; after a refusal it stays open and records no step.
    EXPECT_EQ(f.Session.Undo().PendingSlotEditOpen(), !picked);
    ASSERT_EQ(f.Steps(), picked ? 1u : 0u);
    if (!picked) continue;
    f.Undo();
    // The committed edit's undo takes zoom back to 1, the value the frame had before the edit
    // opened.
    EXPECT_EQ(f.Frame(1).PhotoZoom, 1) << "undo takes the committed zoom back";
  }
}

TEST(EditSessionPhotos, ClosingTheFramingWindowCommitsItsOpenEdit) {
  TPhotosSession f;
  // The framing window's frame is set directly, as the window would do when it opens on frame 1.
  f.Session.FramingDrags().SetSlot(1);
  f.Session.BeginPendingSlotEdit();
  f.Frame(1).PhotoZoom = 2;
  // Closing both commits the pending edit as one step and forgets the frame.
  f.Session.FramingWindowClosed();
  EXPECT_EQ(f.Session.FramingDrags().Slot(), -1);
  EXPECT_FALSE(f.Session.Undo().PendingSlotEditOpen());
  EXPECT_EQ(f.Steps(), 1u);

  // Without a project there is nothing to commit, yet the slot is still reset to -1.
  TEditSession empty;  // no album: the frame is forgotten all the same
  empty.FramingDrags().SetSlot(1);
  empty.FramingWindowClosed();
  EXPECT_EQ(empty.FramingDrags().Slot(), -1);
}

TEST(EditSessionPhotos, EachBackgroundCommandIsOneBackgroundStepThatUndoTakesBack) {
  using TBg = TSpreadBgSnapshot;
  struct TCase {
    const char* Name;
    std::function<TEditRefresh(TEditSession&)> Command;
    // Expect edits a copy of the start snapshot into the state the command should leave, so only
    // the fields it names may change.
    std::function<void(TBg&)> Expect;
  };
  const QString other = QStringLiteral("/fundos/b.jpg");
  const TCase cases[] = {
      {"left colour", [](TEditSession& S) { return S.SetBackgroundColor(0, 0x0000FF); },
       [](TBg& B) { B.LeftColor = 0x0000FF; }},
      {"both colours", [](TEditSession& S) { return S.SetBackgroundColor(2, 0x00FF00); },
       [](TBg& B) { B.LeftColor = B.RightColor = 0x00FF00; }},
      {"picture", [&other](TEditSession& S) { return S.SetBackgroundImage(other, 1); },
       [&other](TBg& B) {
         B.ImageFile = other;
         B.ImageScope = 1;
         // Setting a picture resets its zoom to 1 and both offsets to 0, instead of keeping the
         // old picture's framing.
         B.ImageZoom = 1;
         B.ImageOffsetX = B.ImageOffsetY = 0;
       }},
      {"picture removed", [](TEditSession& S) { return S.RemoveBackgroundImage(); },
       [](TBg& B) { B.ImageFile.clear(); }},
      {"background removed", [](TEditSession& S) { return S.RemoveBackground(); },
       [](TBg& B) {
         B.ImageFile.clear();
         // Removing the whole background turns both colours white as well as clearing the picture.
         B.LeftColor = B.RightColor = 0xFFFFFF;
       }},
      {"right colour removed", [](TEditSession& S) { return S.RemoveBackgroundColor(1); },
       [](TBg& B) { B.RightColor = 0xFFFFFF; }},
      {"framing reset", [](TEditSession& S) { return S.ResetBackgroundFraming(); },
       [](TBg& B) {
         B.ImageZoom = 1;
         B.ImageOffsetX = B.ImageOffsetY = 0;
       }},
      {"framing run",
       [](TEditSession& S) {
         const TEditRefresh first = S.ChangeBackgroundFraming({50, 10, 0});
         EXPECT_TRUE(first.Modified);
         // Within a run the change reports Modified but keeps the thumbnail, which is only
         // refreshed at commit.
         EXPECT_EQ(first.Spread, -1) << "the run keeps the thumbnail until it ends";
         S.ChangeBackgroundFraming({100, 20, -30});
         // The commit closes the run as one step and returns the refresh checked below, with
         // Spread 0.
         return S.CommitBackgroundFraming();
       },
       [](TBg& B) {
         B.ImageZoom = 2;
         B.ImageOffsetX = 0.2;
         B.ImageOffsetY = -0.3;
       }},
      {"framing moved only vertically",
       [](TEditSession& S) {
         // From the start state, 50 and 50 leave zoom 1.5 and offset x 0.5 as they were, so only y
         // moves to 0.4.
         S.ChangeBackgroundFraming({50, 50, 40});
         return S.CommitBackgroundFraming();
       },
       [](TBg& B) { B.ImageOffsetY = 0.4; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPhotosSession f;
    TAlbumSpread& spread = f.Spread();
    // Non-default start values make any field a command changes by mistake show up; offset y keeps
    // its default.
    spread.LeftBackgroundColor = spread.RightBackgroundColor = 0x112233;
    spread.BackgroundImageFile = QStringLiteral("/fundos/a.jpg");
    spread.BackgroundImageScope = 2;
    spread.BackgroundImageZoom = 1.5;
    spread.BackgroundImageOffsetX = 0.5;
    const TBg start = SnapshotSpreadBg(spread);

    const TEditRefresh refresh = c.Command(f.Session);
    // Every command marks spread 0 modified and refreshes the background framing controls.
    EXPECT_EQ(refresh.Spread, 0);
    EXPECT_TRUE(refresh.BackgroundFraming);
    TBg expected = start;
    c.Expect(expected);
    EXPECT_EQ(BgTuple(SnapshotSpreadBg(spread)), BgTuple(expected));
    ASSERT_EQ(f.Steps(), 1u);
    f.Undo();
    // Undo restores all seven fields, including those the command did not touch.
    EXPECT_EQ(BgTuple(SnapshotSpreadBg(spread)), BgTuple(start));
  }
}

TEST(EditSessionPhotos, ASpreadMarkedReadyRefusesEveryPhotoCommand) {
  const std::pair<const char*, std::function<TEditRefresh(TEditSession&)>> commands[] = {
      {"colour", [](TEditSession& S) { return S.SetBackgroundColor(2, 0x0000FF); }},
      {"picture", [](TEditSession& S) { return S.SetBackgroundImage(QStringLiteral("/fundos/b.jpg"), 2); }},
      {"remove", [](TEditSession& S) { return S.RemoveBackground(); }},
      {"framing reset", [](TEditSession& S) { return S.ResetBackgroundFraming(); }},
      {"clear photo", [](TEditSession& S) { return S.ClearFramedPhoto().Refresh; }},
      {"drop", [](TEditSession& S) { return S.AssignDraggedPhoto(PhotoFive, FrameCentre(0), Page).Refresh; }},
      {"photo editor", [](TEditSession& S) { int photo = 0; return S.FramedPhotoForEditor(photo); }},
      {"to background", [](TEditSession& S) { QString path; return S.FramedPhotoAsBackground(path); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    TPhotosSession f;
    f.Spread().Ready = true;
    // A non-default picture and zoom would show any background change a command made despite the
    // mark.
    f.Spread().BackgroundImageFile = QStringLiteral("/fundos/a.jpg");
    f.Spread().BackgroundImageZoom = 2;
    // The frames of every spread are taken before the command so their geometry can be compared
    // after it.
    const TSpreadSlotSnapshotArray frames = f.Session.SnapshotAllSpreadSlots();
    const TSpreadBgSnapshot bg = SnapshotSpreadBg(f.Spread());

    // Each command reports the spread as protected and records no step.
    EXPECT_TRUE(command(f.Session).SpreadProtected);
    EXPECT_EQ(f.Steps(), 0u);
    EXPECT_EQ(BgTuple(SnapshotSpreadBg(f.Spread())), BgTuple(bg));
    const TSpreadSlotSnapshotArray after = f.Session.SnapshotAllSpreadSlots();
    // Only spread 0's three frames are checked, since the commands work on the shown spread.
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(GeomEqual(after[0][i], frames[0][i])) << "frame " << i;
  }
}

TEST(EditSessionPhotos, ClearingAndSwappingTheFramesPhoto) {
  TPhotosSession f;
  // Active frame 1 holds photo 1, so it becomes the swap source and the canvas is redrawn.
  EXPECT_TRUE(f.Session.EnterPhotoSwap().Canvas);
  EXPECT_EQ(f.Session.Edit().SwapSourceSlot, 1);

  const TEditSession::TFramePhotoChange cleared = f.Session.ClearFramedPhoto();
  EXPECT_TRUE(cleared.Applied);
  // In free mode no recomposition is asked for.
  EXPECT_FALSE(cleared.Recompose);
  EXPECT_TRUE(cleared.Refresh.Usage && cleared.Refresh.Templates);
  EXPECT_EQ(f.Frame(1).PhotoIndex, -1);
  // Clearing the frame that was the swap source also ends the swap.
  EXPECT_EQ(f.Session.Edit().SwapSourceSlot, -1) << "the swap source is gone";
  ASSERT_EQ(f.Steps(), 1u);
  // Frame 1 now holds -1, so a new swap is refused and no source is set.
  EXPECT_FALSE(f.Session.EnterPhotoSwap().Canvas) << "an empty frame is no swap source";
  EXPECT_EQ(f.Session.Edit().SwapSourceSlot, -1);

  f.Undo();
  EXPECT_EQ(f.Frame(1).PhotoIndex, 1);
}

TEST(EditSessionPhotos, APhotoDroppedOnAFrameIsOneStep) {
  TPhotosSession f;
  // The drag carries photo 5 with an empty selection.
  f.Session.PhotoDrag().Start(5, PhotoFive, {});
  // Hovering over frame 2 marks it as the hover target and reports that the point is over a frame.
  EXPECT_TRUE(f.Session.PhotoDragOver(-1, false, false, Page, FrameCentre(2)));
  EXPECT_EQ(f.Session.Edit().DragHoverSlot, 2);
  // x 5 lies left of frame 0, so the hover is cleared and the call reports no frame.
  EXPECT_FALSE(f.Session.PhotoDragOver(-1, false, false, Page, QPoint(5, 490))) << "no frame there";
  EXPECT_EQ(f.Session.Edit().DragHoverSlot, -1);

  const TEditSession::TFramePhotoChange missed = f.Session.AssignDraggedPhoto(PhotoFive, QPoint(5, 490), Page);
  EXPECT_FALSE(missed.Applied);
  // A missed drop records no step and logs the canvas point it was refused at.
  EXPECT_EQ(missed.Log, QStringList{QStringLiteral("Drop recusado: nenhum slot em 5,490")});
  EXPECT_EQ(f.Steps(), 0u);

  const TEditSession::TFramePhotoChange dropped = f.Session.AssignDraggedPhoto(PhotoFive, FrameCentre(2), Page);
  EXPECT_TRUE(dropped.Applied);
  EXPECT_TRUE(dropped.Refresh.Proxies);
  EXPECT_EQ(dropped.Log, QStringList{QStringLiteral("Drop aplicado: foto 5 no slot 2")});
  EXPECT_EQ(f.Frame(2).PhotoIndex, 5);
  // A successful drop selects the frame that received the photo.
  EXPECT_EQ(f.Session.Edit().SelectedSlots, TIntArray{2});
  ASSERT_EQ(f.Steps(), 1u);
  f.Undo();
  // Undo gives frame 2 back its own photo 2.
  EXPECT_EQ(f.Frame(2).PhotoIndex, 2);
}

TEST(EditSessionPhotos, InGuidedModeAPhotoChangeNamesThePhotosToRecomposeWith) {
  struct TCase {
    const char* Name;
    std::function<std::optional<TIntArray>(TEditSession&)> Command;
    TIntArray Photos;
  };
  const TCase cases[] = {
      {"frame cleared", [](TEditSession& S) { return S.ClearFramedPhoto().Recompose; }, {0, 2}},
      {"photo dropped",
       [](TEditSession& S) { return S.AssignDraggedPhoto(PhotoFive, FrameCentre(0), Page).Recompose; },
       {0, 1, 2, 5}},
      {"photo of the spread dropped",
       [](TEditSession& S) { return S.AssignDraggedPhoto(PhotoOne, FrameCentre(0), Page).Recompose; },
       {0, 1, 2}},
      {"frame to background", [](TEditSession& S) { return S.BeginSlotToBackground().Recompose; }, {0, 2}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPhotosSession f;
    f.Session.Edit().GuidedMode = true;
    const std::optional<TIntArray> photos = c.Command(f.Session);
    ASSERT_TRUE(photos);
    EXPECT_EQ(*photos, c.Photos);
    // The command only returns the photo list; the frames stay as they were and no step is
    // recorded.
    EXPECT_EQ(f.Spread().Slots().size(), 3u) << "the recomposition changes the frames, not the command";
    EXPECT_EQ(f.Steps(), 0u);
  }
}

TEST(EditSessionPhotos, TheFramesPhotoBecomesTheBackgroundInOneStep) {
  for (const bool guided : {false, true}) {
    SCOPED_TRACE(guided ? "guided" : "free");
    TPhotosSession f;
    f.Session.Edit().GuidedMode = guided;
    QString path;
    // The path of active frame 1's photo is what becomes the background.
    f.Session.FramedPhotoAsBackground(path);
    EXPECT_EQ(path, PhotoOne);

    TEditSession::TSlotToBackgroundRun run = f.Session.BeginSlotToBackground();
    if (guided) {
      // The recomposition records a step of its own, which the move takes in.
      auto layout = f.Session.BeginLayoutStep(0);
      RemoveSlots(f.Spread(), {1});
      f.Session.CommitLayoutStep(std::move(layout));
    }
    // In free mode the finish removes frame 1 itself, so both modes end with two frames and photo
    // 2 in frame 1.
    const TEditRefresh refresh = f.Session.FinishSlotToBackground(std::move(run), path, 1);
    EXPECT_TRUE(refresh.Templates && refresh.BackgroundFraming);
    ASSERT_EQ(f.Spread().Slots().size(), 2u);
    EXPECT_EQ(f.Frame(1).PhotoIndex, 2);
    EXPECT_EQ(f.Spread().BackgroundImageFile, path);
    // The scope passed to the finish, 1, is stored on the spread.
    EXPECT_EQ(f.Spread().BackgroundImageScope, 1);
    EXPECT_EQ(f.Session.Edit().SelectedSlotIndex, -1);
    // In guided mode the layout step is taken into the move, so one step remains either way.
    ASSERT_EQ(f.Steps(), 1u);

    f.Undo();
    ASSERT_EQ(f.Spread().Slots().size(), 3u);
    EXPECT_EQ(f.Frame(1).PhotoIndex, 1);
    // Album gives no spread a background picture, so undo leaves the file empty.
    EXPECT_TRUE(f.Spread().BackgroundImageFile.isEmpty());
  }
}

// "Adicionar foto" fills the active frame when it is empty, else adds a frame;
// either way it is one step that undo takes back.
TEST(EditSessionPhotos, AddingTheSelectedPhotoFillsAnEmptyActiveFrameElseAddsOne) {
  for (const bool emptyActive : {true, false}) {
    TPhotosSession f;
    if (emptyActive) f.Frame(1).PhotoIndex = -1;
    // Photo 7 is already in the album's list, so adding it does not change the list.
    f.Session.Edit().SelectedPhotoIndex = 7;
    // The flag starts true so the test sees the method write false.
    bool listChanged = true;
    const TEditRefresh r = f.Session.AddSelectedPhotoToSpread(listChanged);
    EXPECT_FALSE(listChanged);
    EXPECT_EQ(r.Spread, 0);
    EXPECT_TRUE(r.Proxies && r.Templates && r.Usage);
    // When the active frame holds a photo, the new frame is appended at index 3 after the three
    // existing ones.
    const int frame = emptyActive ? 1 : 3;
    ASSERT_EQ(f.Spread().Slots().size(), emptyActive ? 3u : 4u);
    EXPECT_EQ(f.Frame(frame).PhotoIndex, 7);
    EXPECT_EQ(f.Session.Edit().SelectedSlots, TIntArray{frame});
    ASSERT_EQ(f.Steps(), 1u);
    f.Undo();
    EXPECT_EQ(f.Spread().Slots().size(), 3u);
    // Undo removes the added frame or empties frame 1 again, depending on which happened.
    EXPECT_EQ(f.Frame(1).PhotoIndex, emptyActive ? -1 : 1);
  }
}

// A photo chosen from outside the album joins its list before it is placed;
// without a selected photo nothing changes.
TEST(EditSessionPhotos, AnOutsidePhotoJoinsTheAlbumBeforeItIsAdded) {
  TPhotosSession f;
  bool listChanged = true;
  // With no photo selected the call returns no canvas refresh, writes false and records nothing.
  EXPECT_FALSE(f.Session.AddSelectedPhotoToSpread(listChanged).Canvas);
  EXPECT_FALSE(listChanged);
  EXPECT_EQ(f.Steps(), 0u);

  QTemporaryDir dir;
  const QString outside = dir.filePath(QStringLiteral("extra.jpg"));
  QFile file(outside);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // An empty file is created so the selected path names a file on disk.
  file.close();
  f.Session.Edit().SelectedPhotoFile = outside;
  f.Session.AddSelectedPhotoToSpread(listChanged);
  EXPECT_TRUE(listChanged);
  // The nine album photos plus the outside one make ten.
  ASSERT_EQ(f.Session.Project()->PhotoFiles().size(), 10);
  EXPECT_EQ(f.Session.Project()->PhotoFiles().last(), outside);
  // The outside photo's new list index, 9, becomes the selected photo.
  EXPECT_EQ(f.Session.Edit().SelectedPhotoIndex, 9);
  // Frame 1 already holds a photo, so the outside photo goes into a new frame at the end.
  EXPECT_EQ(f.Spread().Slots().back()->PhotoIndex, 9);
}
