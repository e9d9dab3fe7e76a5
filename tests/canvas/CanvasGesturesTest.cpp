/*
 * Drives TCanvasGestures with synthetic press, move and release events on a one-spread fixture,
 * then checks the selection, slot and object geometry, undo records, host callbacks and cursors
 * that result. The fixture owns the project, edit state and undo history, and wires G to them
 * through plain pointers. Its host callbacks only count calls or keep the cursor, so tests read
 * those fields after a gesture. Points are given as spread fractions and turned into page pixels
 * by At. Drag sends a press, two move reports and a release, so every drag gets an intermediate
 * report as a real mouse would send.
 */
#include <gtest/gtest.h>

#include "canvas/UCanvasGestures.h"
#include "canvas/USlotMagnetism.h"
#include "canvas/USpreadEditState.h"
#include "canvas/UUndoHistory.h"
#include "model/UAlbumProject.h"

namespace {

// A 60 x 30 cm spread on a 1000 x 500 page at (100, 100) with three slots:
// 0 and 1 side by side on the left page, 2 on the right page holding photo 0.
struct Fixture {
  std::unique_ptr<TAlbumProject> Project = std::make_unique<TAlbumProject>();
  TSpreadEditState State;
  TUndoHistory Undo;
  TCanvasGestures G;
  // Counters bumped by the host callbacks wired in the constructor, read by the tests after each
  // gesture; MenuHit keeps the slot index last handed to OpenSlotMenu.
  int Repaints = 0, Drags = 0, Menus = 0, MenuHit = -2, GuidedHints = 0, Rebuilds = 0;
  TCursor Cursor = crDefault;

  // The spread count is set before AddSlot runs, because AddSlot indexes Spreads()[0], which has
  // to exist by then.
  Fixture() {
    Project->SetSpreadWidthCm(60);
    Project->SetSpreadHeightCm(30);
    Project->SetSpreadCount(1);
    Project->PhotoFiles() = {QStringLiteral("a.jpg")};
    AddSlot(0.1, 0.1, 0.15, 0.3, -1);
    AddSlot(0.3, 0.1, 0.15, 0.3, -1);
    AddSlot(0.6, 0.2, 0.2, 0.4, 0);
    // G keeps raw pointers into this fixture, so a TCanvasGestures copied out of it must not
    // outlive the fixture.
    G.Project = Project.get();
    G.State = &State;
    G.Undo = &Undo;
    G.Page = {100, 100, 1100, 600};
    G.Editable = true;
    G.Host.Repaint = [this] { ++Repaints; };
    G.Host.StartGuidedDrag = [this] { ++Drags; };
    G.Host.OpenSlotMenu = [this](int hit, QPoint) {
      ++Menus;
      MenuHit = hit;
    };
    G.Host.ShowGuidedMoveHint = [this](int) { ++GuidedHints; };
    G.Host.RebuildThumbnail = [this](int) { ++Rebuilds; };
    // The cursor lives in the fixture, so tests can read whatever cursor the gestures last set,
    // for example after a resize press or a hover.
    G.Host.Cursor = [this] { return Cursor; };
    G.Host.SetCursor = [this](TCursor c) { Cursor = c; };
  }
  TPhotoSlot& AddSlot(double x, double y, double w, double h, int photo) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = x;
    slot->Y = y;
    slot->Width = w;
    slot->Height = h;
    slot->PhotoIndex = photo;
    // The reference is taken before the move, because the unique_ptr is empty once it has been
    // pushed into the spread.
    TPhotoSlot& ref = *slot;
    Project->Spreads()[0]->Slots().push_back(std::move(slot));
    return ref;
  }
  TPhotoSlot& Slot(int i) { return *Project->Spreads()[0]->Slots()[size_t(i)]; }
  // Rounds to the nearest pixel on the 1000 x 500 page at (100, 100); for example, (0.15, 0.2)
  // becomes (250, 200).
  QPoint At(double fx, double fy) const { return {100 + int(fx * 1000 + 0.5), 100 + int(fy * 500 + 0.5)}; }

  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) { G.Press({p, b, b, m}); }
  void MoveTo(QPoint p, Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
    G.Move({p, Qt::NoButton, held, m});
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { G.Release({p, b, {}, {}}); }
  // The midpoint report gives the gesture one intermediate move before the final position.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = {}) {
    Press(from, Qt::LeftButton, m);
    MoveTo((from + to) / 2, Qt::LeftButton, m);
    MoveTo(to, Qt::LeftButton, m);
    Release(to);
  }
};

}  // namespace

TEST(CanvasGestures, ClickSelectsCtrlTogglesMarqueeTakesWholeSlots) {
  Fixture f;
  // A press and release on the same pixel of slot 0 selects it without opening an undo step.
  f.Press(f.At(0.15, 0.2));
  f.Release(f.At(0.15, 0.2));
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0}));
  EXPECT_TRUE(f.Undo.UndoStack().empty());  // a click without movement records nothing
  EXPECT_FALSE(f.Project->Modified());

  // Ctrl adds or removes the pressed slot, and SelectedSlotIndex follows the last slot added, or
  // falls back to the one that remains.
  f.Press(f.At(0.35, 0.2), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0, 1}));
  EXPECT_EQ(f.State.SelectedSlotIndex, 1);
  f.Press(f.At(0.35, 0.2), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0}));
  EXPECT_EQ(f.State.SelectedSlotIndex, 0);
  f.Press(f.At(0.15, 0.2), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(f.State.SelectedSlots.empty());
  EXPECT_EQ(f.State.SelectedSlotIndex, -1);

  // the marquee touches slot 0's edges exactly and covers slot 1 only partly
  f.Press(f.At(0.1, 0.1) - QPoint(1, 1));  // beside slot 0's corner, nothing selected
  ASSERT_TRUE(f.State.MarqueeSelecting);
  // The marquee spans x 0.1..0.35, which holds all of slot 0 (0.1..0.25) but only part of slot 1
  // (0.3..0.45). Only slots lying wholly inside are taken.
  f.MoveTo(f.At(0.35, 0.4));
  f.Release(f.At(0.35, 0.4));
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0}));
  f.State.ClearSlotSelection();  // else the press would take slot 0's handle
  f.Press(f.At(0.25, 0.4));      // just beyond slot 0's bottom-right, dragged back to its top-left
  ASSERT_TRUE(f.State.MarqueeSelecting);
  // Released up and to the left of the press, the marquee rectangle is normalised and still takes
  // slot 0.
  f.Release(f.At(0.1, 0.1));
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0}));
  // A marquee spanning 0.05..0.9 holds all three slots, and the last one taken becomes active.
  f.Press(f.At(0.05, 0.05));
  f.Release(f.At(0.9, 0.9));
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0, 1, 2}));
  EXPECT_EQ(f.State.SelectedSlotIndex, 2);
  // outside the page: selection cleared, no marquee
  f.Press({50, 50});
  EXPECT_FALSE(f.State.MarqueeSelecting);
  EXPECT_TRUE(f.State.SelectedSlots.empty());
}

TEST(CanvasGestures, DragIsOneUndoStepAndMovesTheWholeSelection) {
  Fixture f;
  f.State.SelectedSlots = {0, 1};
  f.State.SelectedSlotIndex = 0;
  // The drag asks for -0.15 in x, which would put slot 0 at -0.05. The whole group is limited to
  // -0.1 instead, so slot 0 stops at 0 and slot 1 goes from 0.3 to 0.2, while y moves by the full
  // +0.1.
  f.Drag(f.At(0.35, 0.2), f.At(0.2, 0.3));  // press on member 1 keeps both
  EXPECT_NEAR(f.Slot(0).X, 0.0, 1e-12);     // stopped at the spread edge
  EXPECT_NEAR(f.Slot(1).X, 0.2, 1e-12);
  EXPECT_NEAR(f.Slot(1).Y, 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(f.Slot(2).X, 0.6);
  ASSERT_EQ(f.Undo.UndoStack().size(), 1u);
  EXPECT_FALSE(f.Undo.PendingSlotEditOpen());
  EXPECT_FALSE(f.State.InteractiveRendering);
  // The thumbnail is rebuilt once, on release, not at each move report.
  EXPECT_EQ(f.Rebuilds, 1);
  EXPECT_EQ(f.Cursor, crDefault);
  // a press on an unselected slot replaces the selection
  f.Press(f.At(0.7, 0.3));
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({2}));
  // the right button released during a left drag does not end it
  f.MoveTo(f.At(0.65, 0.3));
  // Only a release of the button that started the drag ends it.
  f.Release(f.At(0.65, 0.3), Qt::RightButton);
  EXPECT_TRUE(f.State.DraggingSlot);
  f.Release(f.At(0.65, 0.3));
  EXPECT_EQ(f.Undo.UndoStack().size(), 2u);
}

TEST(CanvasGestures, HandleOfActiveSlotResizesFromOutsideAndOverAnotherSlot) {
  Fixture f;
  f.AddSlot(0.25, 0.35, 0.2, 0.2,
            -1);  // slot 3 lies under slot 0's bottom-right corner
  f.State.SelectedSlots = {0};
  f.State.SelectedSlotIndex = 0;
  // Ten pixels beyond slot 0's bottom-right corner, the active slot's handle takes the press even
  // though slot 3 lies under the point.
  const QPoint corner = f.At(0.25, 0.4) + QPoint(10, 10);  // outside slot 0, over slot 3
  f.Press(corner);
  ASSERT_TRUE(f.State.ResizingSlot);
  EXPECT_EQ(f.Cursor, crSizeNWSE);
  // Fifty pixels on the 1000-px-wide page is 0.05 of the spread, so the width goes from 0.15 to
  // 0.2 and the height scales by the same ratio, from 0.3 to 0.4.
  f.MoveTo(corner + QPoint(50, 0));
  f.Release(corner + QPoint(50, 0));
  EXPECT_NEAR(f.Slot(0).Width, 0.2, 1e-12);  // proportional: 0.15 -> 0.2
  EXPECT_NEAR(f.Slot(0).Height, 0.4, 1e-12);
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0}));
  EXPECT_EQ(f.Undo.UndoStack().size(), 1u);

  // rotated by 0.05 degrees: the same press selects slot 3 and moves it
  f.Slot(0).RotationDeg = 0.05;
  // This point lies inside slot 3 (0.25..0.45 by 0.35..0.55), so slot 3 is selected and dragged
  // instead of slot 0 being resized.
  f.Press(f.At(0.25 + 0.05, 0.4 + 0.1) + QPoint(5, 5));
  EXPECT_FALSE(f.State.ResizingSlot);
  EXPECT_TRUE(f.State.DraggingSlot);
  EXPECT_EQ(f.State.SelectedSlotIndex, 3);
}

TEST(CanvasGestures, GroupCornerResizesEverySelectedSlot) {
  Fixture f;
  f.State.SelectedSlots = {0, 1};
  f.State.SelectedSlotIndex = 1;
  // group box 0.1..0.45 across; its bottom-right corner dragged outwards
  f.Press(f.At(0.45, 0.4));
  ASSERT_TRUE(f.State.GroupResizing);
  EXPECT_EQ(f.Cursor, crSizeNWSE);
  f.MoveTo(f.At(0.52, 0.4));  // 0.245 from the centre 0.275: a scale of 1.4
  f.Release(f.At(0.52, 0.4));
  // The group's centre is (0.1 + 0.45) / 2 = 0.275, and the corner moves from 0.175 to 0.245 away
  // from it, a scale of 1.4. Slot 0's x becomes 0.275 - 0.175 * 1.4 = 0.03, and slot 1's size
  // becomes 0.15 * 1.4 by 0.3 * 1.4.
  EXPECT_NEAR(f.Slot(0).X, 0.03, 1e-6);
  EXPECT_NEAR(f.Slot(1).Width, 0.21, 1e-6);
  EXPECT_NEAR(f.Slot(1).Height, 0.42, 1e-6);
  EXPECT_DOUBLE_EQ(f.Slot(2).Width, 0.2);
  EXPECT_EQ(f.Undo.UndoStack().size(), 1u);
}

TEST(CanvasGestures, ProtectedSpreadOnlySelects) {
  Fixture f;
  // With Editable off, a press still selects and cancels swap mode, but nothing moves, no marquee
  // starts and nothing is recorded.
  f.G.Editable = false;
  f.State.SwapSourceSlot = 0;
  f.Drag(f.At(0.35, 0.2), f.At(0.5, 0.5));
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({1}));
  EXPECT_EQ(f.State.SwapSourceSlot, -1);
  EXPECT_DOUBLE_EQ(f.Slot(1).X, 0.3);
  f.Press(f.At(0.05, 0.05));
  EXPECT_FALSE(f.State.MarqueeSelecting);
  EXPECT_TRUE(f.Undo.UndoStack().empty());
  EXPECT_FALSE(f.Project->Modified());
}

TEST(CanvasGestures, SwapModeExchangesPhotosAsOneStep) {
  Fixture f;
  f.Slot(2).PhotoZoom = 1.5;
  f.Slot(2).PhotoStraightenDeg = 3;
  f.Slot(2).PhotoRotationDeg = 90;
  f.State.SwapSourceSlot = 2;
  f.Press(f.At(0.5, 0.05));  // empty area: swap mode stays
  EXPECT_EQ(f.State.SwapSourceSlot, 2);
  // The press on slot 0 completes the swap on the press itself: the photo, zoom and straighten
  // move to slot 0, and no drag follows.
  f.Press(f.At(0.15, 0.2));
  EXPECT_EQ(f.State.SwapSourceSlot, -1);
  EXPECT_EQ(f.Slot(0).PhotoIndex, 0);
  EXPECT_EQ(f.Slot(2).PhotoIndex, -1);
  EXPECT_DOUBLE_EQ(f.Slot(0).PhotoZoom, 1.5);
  EXPECT_DOUBLE_EQ(f.Slot(0).PhotoStraightenDeg, 3);
  EXPECT_EQ(f.Slot(0).PhotoRotationDeg,
            0);  // the quarter turn stays with its slot
  EXPECT_EQ(f.Slot(2).PhotoRotationDeg, 90);
  EXPECT_DOUBLE_EQ(f.Slot(0).X, 0.1);
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0}));
  ASSERT_EQ(f.Undo.UndoStack().size(), 1u);
  // The single undo step names both slots, the source first.
  EXPECT_EQ(f.Undo.UndoStack()[0]->Indices, TIntArray({2, 0}));
  EXPECT_EQ(f.Rebuilds, 1);
  EXPECT_FALSE(f.State.DraggingSlot);
  // a press on the source cancels
  f.State.SwapSourceSlot = 1;
  f.Press(f.At(0.35, 0.2));
  EXPECT_EQ(f.State.SwapSourceSlot, -1);
  EXPECT_EQ(f.Undo.UndoStack().size(), 1u);
}

TEST(CanvasGestures, GuidedFilledSlotArmsADragAfterSixPixels) {
  for (const int travel : {5, 6}) {
    SCOPED_TRACE(travel);
    Fixture f;
    f.G.GuidedMode = true;
    const QPoint p = f.At(0.7, 0.3);
    f.Press(p);
    EXPECT_TRUE(f.State.SlotDragArmed);
    EXPECT_EQ(f.State.SlotDragArm.SlotIndex, 2);
    EXPECT_EQ(f.State.SlotDragArm.PhotoIndex, 0);
    EXPECT_FALSE(f.State.DraggingSlot);
    // The move (5, -4) is longer than 6 px in a straight line, yet only a travel of 6 starts the
    // guided drag.
    f.MoveTo(p + QPoint(travel, -travel + 1));
    f.Release(p + QPoint(travel, 0));
    EXPECT_EQ(f.Drags, travel == 6 ? 1 : 0);
    EXPECT_FALSE(f.State.SlotDragArmed);
    EXPECT_DOUBLE_EQ(f.Slot(2).X, 0.6);
    EXPECT_EQ(f.State.SelectedSlots, TIntArray({2}));
    f.Press(p);  // the hint comes with the first arming only
    EXPECT_EQ(f.GuidedHints, 1);
    // an empty slot still moves in guided mode
    f.Release(p);
    // Slot 0 has no photo, so even in guided mode it is dragged directly, moving by the 0.05 of
    // the drag.
    f.Drag(f.At(0.15, 0.2), f.At(0.2, 0.2));
    EXPECT_NEAR(f.Slot(0).X, 0.15, 1e-12);
  }
}

// The photo follows the pointer across and down, repainted at each report.
TEST(CanvasGestures, PhotoEditModePansThePhoto) {
  // Each case drags from the centre of slot 2 (0.6..0.8 by 0.2..0.6) and gives the photo offset
  // expected afterwards.
  const struct {
    const char* name;
    double toX, toY;  // where the drag from (0.7, 0.3) ends
    double offsetX, offsetY;
  } cases[] = {
      {"across, half the 0.2-wide slot", 0.8, 0.3, -1.0, 0.0},
      {"straight down, a quarter of the 0.4-high slot", 0.7, 0.4, 0.0, -0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.G.PhotoEditMode = true;
    const QPoint from = f.At(0.7, 0.3), to = f.At(c.toX, c.toY);
    f.Press(from);
    const int repaints = f.Repaints;
    f.MoveTo((from + to) / 2);
    f.MoveTo(to);
    EXPECT_EQ(f.Repaints - repaints, 2) << "a repaint at each report";
    f.Release(to);
    // The offsets match -2 * travel / slot size. Across: -2 * 0.1 / 0.2 = -1. Down: -2 * 0.1 / 0.4
    // = -0.5.
    EXPECT_NEAR(f.Slot(2).PhotoOffsetX, c.offsetX, 1e-12);
    EXPECT_NEAR(f.Slot(2).PhotoOffsetY, c.offsetY, 1e-12);
    EXPECT_DOUBLE_EQ(f.Slot(2).X, 0.6);
    EXPECT_EQ(f.Undo.UndoStack().size(), 1u);
    EXPECT_TRUE(f.Project->Modified());
  }
}

// A side handle moves its one edge: the frame's width comes out of the
// pixels bit for bit as it was, only the height follows the pointer.
TEST(CanvasGestures, ABottomHandleChangesTheHeightAtEveryReport) {
  Fixture f;
  f.AddSlot(0.5, 0.65, 0.25, 0.2, -1);
  f.State.SelectedSlots = {3};
  f.State.SelectedSlotIndex = 3;
  const QPoint handle = f.At(0.625, 0.85);
  f.Press(handle);
  ASSERT_TRUE(f.State.ResizingSlot);
  int repaints = f.Repaints;
  // Reports 12 and 25 px below the bottom-middle handle; 25 px of the 500-px height is 0.05, which
  // takes the height from 0.2 to 0.25.
  for (const QPoint p : {handle + QPoint(0, 12), handle + QPoint(0, 25)}) {
    f.MoveTo(p);
    EXPECT_EQ(f.Repaints, ++repaints) << "a repaint at each report";
  }
  f.Release(handle + QPoint(0, 25));
  EXPECT_NEAR(f.Slot(3).Height, 0.25, 1e-12);
  // Exact equality: the width must not be recomputed from pixels and pick up rounding error.
  EXPECT_EQ(f.Slot(3).Width, 0.25);
  EXPECT_EQ(f.Slot(3).X, 0.5);
  EXPECT_TRUE(f.Project->Modified());
  EXPECT_EQ(f.Undo.UndoStack().size(), 1u);
}

// An image object at (0.1, 0.7), 0.2 x 0.2, selected.
void SelectedObject(Fixture& f) {
  auto object = std::make_unique<TSpreadObject>();
  object->X = 0.1;
  object->Y = 0.7;
  object->W = object->H = 0.2;
  f.Project->Spreads()[0]->Objects().push_back(std::move(object));
  // Any point at or below y 0.6 hits object 0. Nothing above that line is an object.
  f.G.Host.ObjectAt = [&f](QPoint p) { return p.y() >= f.At(0, 0.6).y() ? 0 : -1; };
  // SelectedGradient marks the selected object, as the object test below reads back after dragging
  // one.
  f.State.SelectedGradient = 0;
}

// A press, a move report on the pressed pixel (as a mouse sends one) and a
// release change nothing, bit for bit, record nothing and mark nothing
// modified. Slot 2's right edge (0.6 + 0.2) less its left is not 0.2 in
// doubles, nor the object's (0.1 + 0.2 - 0.2) 0.1; the group's corner is
// pressed 5 pixels inside it.
TEST(CanvasGestures, AClickThatMovesNothingMarksNothingModified) {
  const struct {
    const char* name;
    bool photoEdit;
    TIntArray selected;
    // A function rather than a point, because At needs the fixture built inside the loop.
    QPoint (*at)(const Fixture&);
    void (*setup)(Fixture&) = nullptr;
  } cases[] = {
      {"the photo in photo-edit mode", true, {2}, [](const Fixture& f) { return f.At(0.7, 0.3); }},
      {"a frame", false, {}, [](const Fixture& f) { return f.At(0.15, 0.2); }},
      {"a frame's corner handle", false, {2}, [](const Fixture& f) { return f.At(0.8, 0.6); }},
      {"a frame's side handle", false, {2}, [](const Fixture& f) { return f.At(0.8, 0.4); }},
      {"the selection's corner handle", false, {0, 1}, [](const Fixture& f) { return f.At(0.45, 0.4) - QPoint(5, 5); }},
      {"an object's corner handle", false, {}, [](const Fixture& f) { return f.At(0.1, 0.9); }, SelectedObject},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.G.PhotoEditMode = c.photoEdit;
    f.State.SelectedSlots = c.selected;
    f.State.SelectedSlotIndex = c.selected.empty() ? -1 : c.selected.back();
    if (c.setup) c.setup(f);
    const std::vector<TSlotGeom> before = SnapshotAllSlots(*f.Project->Spreads()[0]);
    const QPoint p = c.at(f);
    f.Press(p);
    // The press must have started some gesture, or the checks below would prove nothing.
    ASSERT_TRUE(f.State.DraggingPhoto || f.State.DraggingSlot || f.State.ResizingSlot || f.State.GradDragKind == 2);
    // A move report on the pressed pixel, as a mouse sends one, must leave every value untouched.
    f.MoveTo(p);
    f.Release(p);
    EXPECT_FALSE(f.Project->Modified());
    EXPECT_TRUE(f.Undo.UndoStack().empty());
    for (const auto& o : f.Project->Spreads()[0]->Objects()) {
      EXPECT_EQ(o->X, 0.1);
      EXPECT_EQ(o->Y, 0.7);
      EXPECT_EQ(o->W, 0.2);
      EXPECT_EQ(o->H, 0.2);
    }
    const std::vector<TSlotGeom> after = SnapshotAllSlots(*f.Project->Spreads()[0]);
    // Compared with EXPECT_EQ, not a tolerance, so even a last-bit change from recomputing
    // geometry fails.
    for (size_t i = 0; i < after.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(after[i].X, before[i].X);
      EXPECT_EQ(after[i].Y, before[i].Y);
      EXPECT_EQ(after[i].Width, before[i].Width);
      EXPECT_EQ(after[i].Height, before[i].Height);
      EXPECT_EQ(after[i].PhotoOffsetX, before[i].PhotoOffsetX);
      EXPECT_EQ(after[i].PhotoOffsetY, before[i].PhotoOffsetY);
    }
  }
}

TEST(CanvasGestures, RightPressSelectsAndComputesTheMenu) {
  Fixture f;
  f.Project->Spreads()[0]->RightBackgroundColor = 0x00FF00;
  f.G.GuidedMode = true;
  // A right press selects the slot and opens the menu for it, without starting a drag.
  f.Press(f.At(0.15, 0.2), Qt::RightButton);
  EXPECT_EQ(f.MenuHit, 0);
  EXPECT_EQ(f.State.SelectedSlots, TIntArray({0}));
  EXPECT_FALSE(f.State.DraggingSlot);

  // x = 250 lies on the left half of the page (100..1100), so the background scope is 0. Slot 0
  // has no photo, so the photo items are disabled.
  TSlotMenuState m = ComputeSlotMenuState(f.Project.get(), 0, 0, f.At(0.15, 0.2).x(), f.G.Page, true, true);
  EXPECT_EQ(m.BackgroundScope, 0);
  EXPECT_TRUE(m.SlotItemsVisible);
  EXPECT_TRUE(m.FillItemsVisible);
  EXPECT_FALSE(m.ClearEnabled || m.SwapEnabled || m.EditEnabled || m.ToBackgroundEnabled || m.ViewRealEnabled ||
               m.FillEnabled);
  EXPECT_FALSE(m.RemoveColorEnabled);  // the left page is white, the right is not

  // x = 800 lies on the right half, giving scope 1 and the right page's green background that can
  // be removed.
  m = ComputeSlotMenuState(f.Project.get(), 0, 2, f.At(0.7, 0.3).x(), f.G.Page, true, false);
  EXPECT_EQ(m.BackgroundScope, 1);
  EXPECT_FALSE(m.FillItemsVisible);
  EXPECT_TRUE(m.ClearEnabled && m.SwapEnabled && m.EditEnabled && m.ViewRealEnabled);
  EXPECT_TRUE(m.RemoveColorEnabled);
  EXPECT_FALSE(m.RemoveImageEnabled);

  m = ComputeSlotMenuState(f.Project.get(), 0, 2, f.At(0.7, 0.3).x(), f.G.Page, false, false);
  EXPECT_FALSE(m.ClearEnabled || m.EditEnabled || m.RemoveColorEnabled);
  EXPECT_TRUE(m.ViewRealEnabled);
  // Index 5 is past the one-photo list: the frame can still be cleared, but there is no photo to
  // edit or view.
  f.Slot(2).PhotoIndex = 5;  // beyond the photo list
  m = ComputeSlotMenuState(f.Project.get(), 0, 2, 0, f.G.Page, true, false);
  EXPECT_TRUE(m.ClearEnabled);
  EXPECT_FALSE(m.EditEnabled || m.ViewRealEnabled);
}

TEST(CanvasGestures, ObjectsMoveAndResizeThroughTheHost) {
  Fixture f;
  auto object = std::make_unique<TSpreadObject>();
  object->X = 0.5;
  object->Y = 0.7;
  object->W = 0.2;
  object->H = 0.2;
  f.Project->Spreads()[0]->Objects().push_back(std::move(object));
  int begins = 0, commits = 0;
  f.G.Host.ObjectAt = [&](QPoint p) { return p.y() >= f.At(0, 0.6).y() ? 0 : -1; };
  f.G.Host.BeginObjectEdit = [&] { ++begins; };
  f.G.Host.CommitObjectEdit = [&] { ++commits; };
  // The object moves by the drag's 0.05, from x 0.5 to 0.55, inside a single begin and commit pair
  // of host calls.
  f.Drag(f.At(0.6, 0.8), f.At(0.65, 0.8));
  const TSpreadObject& o = *f.Project->Spreads()[0]->Objects()[0];
  EXPECT_EQ(f.State.SelectedGradient, 0);
  EXPECT_NEAR(o.X, 0.55, 1e-12);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(commits, 1);
  // its bottom-right handle: proportional resize
  f.Drag(f.At(0.75, 0.9), f.At(0.85, 0.9));
  EXPECT_NEAR(o.W, 0.3, 1e-12);
  EXPECT_NEAR(o.H, 0.3, 1e-12);
  EXPECT_EQ(f.State.GradDragKind, 0);
  // the active slot's handle wins over an object beneath it
  f.State.SelectedGradient = -1;
  f.State.SelectedSlots = {2};
  f.State.SelectedSlotIndex = 2;
  // Five pixels below slot 2's bottom-middle handle, which sits over the object region: the slot
  // grows from 0.4 to 0.5 high, and the object is neither resized nor selected.
  f.Drag(f.At(0.7, 0.6) + QPoint(0, 5), f.At(0.7, 0.7) + QPoint(0, 5));
  EXPECT_NEAR(f.Slot(2).Height, 0.5, 1e-12);
  EXPECT_NEAR(o.W, 0.3, 1e-12);
  EXPECT_EQ(f.State.SelectedGradient, -1);
}

TEST(CanvasGestures, HoverCursors) {
  Fixture f;
  f.State.SelectedSlots = {0};
  f.State.SelectedSlotIndex = 0;
  // (0.25, 0.25) is the middle of slot 0's right edge, and (0.175, 0.1) the middle of its top
  // edge.
  f.MoveTo(f.At(0.25, 0.25), Qt::NoButton);
  EXPECT_EQ(f.Cursor, crSizeWE);
  f.MoveTo(f.At(0.175, 0.1), Qt::NoButton);
  EXPECT_EQ(f.Cursor, crSizeNS);
  f.MoveTo(f.At(0.5, 0.8), Qt::NoButton);
  EXPECT_EQ(f.Cursor, crDefault);
  f.State.SelectedSlots = {0, 1};
  // With two slots selected, the group box runs 0.1..0.45 by 0.1..0.4, so this is its top-right
  // corner.
  f.MoveTo(f.At(0.45, 0.1), Qt::NoButton);  // the group box's top-right corner
  EXPECT_EQ(f.Cursor, crSizeNESW);
}

TEST(CanvasGestures, GuidedDragPayloadRoundTrip) {
  const TSlotDragOrigin origin = DecodeSlotDragOrigin(EncodeSlotDragOrigin({3, 1, 12}));
  EXPECT_EQ(origin.SpreadIndex, 3);
  EXPECT_EQ(origin.SlotIndex, 1);
  EXPECT_EQ(origin.PhotoIndex, 12);
  // An empty string, two fields, a non-number or four fields each decode to SpreadIndex -1.
  for (const char* bad : {"", "1;2", "1;x;3", "1;2;3;4"}) EXPECT_EQ(DecodeSlotDragOrigin(bad).SpreadIndex, -1) << bad;
}

TEST(CanvasGestures, MagnetismPullsAMovedSlotOntoTheSafeLine) {
  for (const int mode : {0, 1, 2}) {  // on, Alt held, "Magnetismo" off
    SCOPED_TRACE(mode);
    const bool snaps = mode == 0;
    Fixture f;
    // Thirty mm of the 600-mm spread width is 0.05, which is 50 px on the page.
    f.Project->SetSafeMarginMm(30);  // safe line at 0.05 = 50 px from the left
    f.Project->SetPhotoGapMm(0);
    f.State.ShowSnap = mode != 2;
    f.G.Magnet = MakeSlotMagnet(f.Project.get(), &f.State, f.G.Page);
    const Qt::KeyboardModifiers mods = mode == 1 ? Qt::AltModifier : Qt::KeyboardModifiers();
    f.Press(f.At(0.15, 0.2), Qt::LeftButton, mods);
    // The drag moves slot 0 by -0.045, from 0.1 to 0.055, 5 px right of the line. It snaps to 0.05
    // only when Alt is up and snapping is shown.
    f.MoveTo(f.At(0.105, 0.2), Qt::LeftButton, mods);  // left edge 5 px right of the line
    EXPECT_NEAR(f.Slot(0).X, snaps ? 0.05 : 0.055, 1e-12);
    EXPECT_NEAR(f.State.SnapGuideX, snaps ? 0.05 : -1, 1e-12);
    f.Release(f.At(0.105, 0.2));
    EXPECT_NEAR(f.Slot(0).X, snaps ? 0.05 : 0.055, 1e-12);
    EXPECT_EQ(f.Undo.UndoStack().size(), 1u);
    // The guide shown during the drag is cleared on release, while the snapped position stays.
    EXPECT_EQ(f.State.SnapGuideX, -1);
  }
}
