/*
 * Checks the geometry behind dragging on the canvas: moving and resizing free objects, resizing
 * one frame or a selected group, moving a selection, panning a photo inside its frame, and finding
 * resize handles. Each test fills a TSpreadEditState the way a press would, with the press point
 * and the geometry at the press, then passes a later pointer position and the page rectangle. It
 * compares the box or scale returned, in fractions of the spread. The page is 1000 x 500 pixels,
 * so a fractional offset becomes dx*1000 and dy*500 pixels. A page or box of no size gives an
 * empty result.
 */
#include <gtest/gtest.h>

#include <QRectF>
#include <cmath>

#include "canvas/UDragGeometry.h"
#include "canvas/USlotHandles.h"
#include "model/UAlbumProject.h"

namespace {

// A 1000 x 500 page at (100, 100): one pixel is 0.001 across, 0.002 down.
const TCanvasRect Page{100, 100, 1100, 600};

// Rounds page fractions to whole pixels; At(0.5, 0.5) is (100+500, 100+250) = (600, 350).
QPoint At(double AFracX, double AFracY) {
  return {Page.Left + int(std::lround(AFracX * Page.Width())), Page.Top + int(std::lround(AFracY * Page.Height()))};
}

// AKind is 1 for the move cases and 2 for the resize cases in the table below. AHX and AHY pick
// the handle as -1, 0 or 1 per axis. The press is always at the page centre, with the object's box
// as it was then.
TSpreadEditState ObjectPress(int AKind, int AHX, int AHY, double AX, double AY, double AW, double AH) {
  TSpreadEditState s;
  s.GradDragKind = AKind;
  s.GradDragHX = AHX;
  s.GradDragHY = AHY;
  s.GradDragStart = At(0.5, 0.5);
  s.GradD0X = AX;
  s.GradD0Y = AY;
  s.GradD0W = AW;
  s.GradD0H = AH;
  return s;
}

// A frame-resize press: the handle direction per axis, the press at the page centre, and the
// frame's box at the press.
TSpreadEditState SlotPress(int AHX, int AHY, double AX, double AY, double AW, double AH) {
  TSpreadEditState s;
  s.ResizingSlot = true;
  s.SlotRzHX = AHX;
  s.SlotRzHY = AHY;
  s.DragStartPoint = At(0.5, 0.5);
  s.DragStartSlotX = AX;
  s.DragStartSlotY = AY;
  s.DragStartSlotW = AW;
  s.DragStartSlotH = AH;
  return s;
}

// Appends one frame per box (fractions of the spread).
void AddFrames(TAlbumSpread& ASpread, const QList<QRectF>& ABoxes) {
  for (const QRectF& r : ABoxes) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
    ASpread.Slots().push_back(std::move(slot));
  }
}

}  // namespace

TEST(DragGeometry, ObjectGestureTable) {
  struct Case {
    const char* what;
    int kind, hx, hy;
    double dx, dy;
    bool shift;
    TFracBox expected;
  };
  const Case cases[] = {
      {"corner keeps the ratio, width wins", 2, 1, 1, 0.1, 0.02, false, {0.2, 0.2, 0.3, 0.3}},
      {"corner with Shift is free", 2, 1, 1, 0.1, 0.02, true, {0.2, 0.2, 0.3, 0.22}},
      {"top-left corner keeps the bottom-right corner", 2, -1, -1, -0.1, 0.0, false, {0.1, 0.1, 0.3, 0.3}},
      {"right handle stops at the minimum width", 2, 1, 0, -0.4, 0.0, false, {0.2, 0.2, 0.02, 0.2}},
      {"left handle: X follows past the minimum", 2, -1, 0, 0.3, 0.0, false, {0.5, 0.2, 0.02, 0.2}},
      {"corner shrink stops at the minimum", 2, 1, 1, -0.4, -0.4, false, {0.2, 0.2, 0.02, 0.02}},
      {"move far left stops at -2", 1, 0, 0, -0.5, 0.0, false, {-2.0, 0.2, 0.2, 0.2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSpreadEditState s = ObjectPress(c.kind, c.hx, c.hy, 0.2, 0.2, 0.2, 0.2);
    // The move case starts at -1.9, so a drag of -0.5 would reach -2.4; the result stops at -2.
    if (c.kind == 1) s.GradD0X = -1.9;
    // Converts the fractional offset to pixels at the page's 1000 x 500 scale.
    const QPoint pt = s.GradDragStart + QPoint(int(std::lround(c.dx * 1000)), int(std::lround(c.dy * 500)));
    const auto box = ObjectDragBox(s, pt, Page, c.shift);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->X, c.expected.X, 1e-9);
    EXPECT_NEAR(box->Y, c.expected.Y, 1e-9);
    EXPECT_NEAR(box->W, c.expected.W, 1e-9);
    EXPECT_NEAR(box->H, c.expected.H, 1e-9);
  }
  // equal change on both axes (1.5 and 0.5): the width's scale
  const TSpreadEditState tie = ObjectPress(2, 1, 1, 0.2, 0.2, 0.5, 0.5);
  const auto box = ObjectDragBox(tie, tie.GradDragStart + QPoint(250, -125), Page, false);
  ASSERT_TRUE(box);
  EXPECT_DOUBLE_EQ(box->W, 0.75);
  EXPECT_DOUBLE_EQ(box->H, 0.75);
  // A page of zero width yields no box at all.
  EXPECT_FALSE(ObjectDragBox(ObjectPress(1, 0, 0, 0, 0, 0.2, 0.2), {0, 0}, TCanvasRect{0, 0, 0, 300}, false));
}

// Worked corner case: right edge 0.6+0.3+0.5 = 1.4 stops at 1.0, so width 0.4 is a scale of 4/3,
// and the height follows as 0.2*4/3 = 0.8/3. The Shift top case keeps the centre 0.2+0.4/2 = 0.4,
// so a height of 0.03 starts at 0.385.
TEST(DragGeometry, SlotResizeTable) {
  struct Case {
    const char* what;
    int hx, hy;
    double x0, y0, w0, h0, dx, dy;
    bool shift;
    TFracBox expected;
  };
  const Case cases[] = {
      {"right handle left by 0.25 stops at 0.03", 1, 0, 0.1, 0.1, 0.2, 0.3, -0.25, 0, false, {0.1, 0.1, 0.03, 0.3}},
      {"left handle cannot pass the spread edge", -1, 0, 0.1, 0.1, 0.2, 0.3, -0.3, 0, false, {0.0, 0.1, 0.3, 0.3}},
      {"bottom handle cannot pass the spread edge", 0, 1, 0.1, 0.5, 0.2, 0.3, 0, 0.4, false, {0.1, 0.5, 0.2, 0.5}},
      {"Shift on the right side grows about the centre", 1, 0, 0.7, 0.1, 0.2, 0.3, 0.2, 0, true, {0.6, 0.1, 0.4, 0.3}},
      {"Shift on the top side shrinks to 0.03", 0, -1, 0.1, 0.2, 0.2, 0.4, 0, 0.3, true, {0.1, 0.385, 0.2, 0.03}},
      {"corner stops at the spread edge, opposite corner fixed",
       1,
       1,
       0.6,
       0.1,
       0.3,
       0.2,
       0.5,
       0.5,
       false,
       {0.6, 0.1, 0.4, 0.8 / 3}},
      {"top-left corner keeps the bottom-right", -1, -1, 0.4, 0.4, 0.2, 0.2, -0.1, 0, false, {0.3, 0.3, 0.3, 0.3}},
      {"corner with Shift moves both edges freely", 1, 1, 0.1, 0.1, 0.2, 0.2, 0.1, 0.02, true, {0.1, 0.1, 0.3, 0.22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TSpreadEditState s = SlotPress(c.hx, c.hy, c.x0, c.y0, c.w0, c.h0);
    const QPoint pt = s.DragStartPoint + QPoint(int(std::lround(c.dx * 1000)), int(std::lround(c.dy * 500)));
    const auto box = SlotResizeBox(s, pt, Page, c.shift);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->X, c.expected.X, 1e-9);
    EXPECT_NEAR(box->Y, c.expected.Y, 1e-9);
    EXPECT_NEAR(box->W, c.expected.W, 1e-9);
    EXPECT_NEAR(box->H, c.expected.H, 1e-9);
  }
}

// Zero width, zero height or a NaN width gives no box, for either Shift state and for a corner,
// side and top handle alike.
TEST(DragGeometry, SlotOfNoSizeIsNeverResized) {
  for (const auto& [w, h] : {std::pair{0.0, 0.3}, std::pair{0.2, 0.0}, std::pair{double(NAN), 0.3}})
    for (int shift = 0; shift < 2; ++shift)
      for (const auto& [hx, hy] : {std::pair{1, 1}, std::pair{1, 0}, std::pair{0, -1}})
        EXPECT_FALSE(SlotResizeBox(SlotPress(hx, hy, 0.1, 0.1, w, h), At(0.7, 0.7), Page, shift));
}

// The snap callback returns 0.4 whenever its second argument is false. The right edge dragged 97
// pixels lands at 0.1+0.2+0.097 = 0.397, is replaced by 0.4, and leaves a width of 0.3.
TEST(DragGeometry, EdgeSnapReplacesTheDraggedEdge) {
  const TSpreadEditState s = SlotPress(1, 0, 0.1, 0.1, 0.2, 0.3);
  const auto box = SlotResizeBox(s, s.DragStartPoint + QPoint(97, 0), Page, false,
                                 [](double v, bool vertical) { return vertical ? v : 0.4; });
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->W, 0.3, 1e-12);
}

TEST(DragGeometry, GroupResize) {
  TSpreadEditState s;
  s.GroupResizeBounds = {0.2f, 0.2f, 0.4f, 0.6f};  // centre (0.3, 0.4)
  // the corner dragged to 0.5 across and 0.1 below the centre: the larger
  // (horizontal) ratio wins and the box doubles
  auto scale = GroupResizeScale(s, At(0.5, 0.5), Page, false, {});
  ASSERT_TRUE(scale);
  EXPECT_NEAR(scale->x(), 2.0, 1e-6);
  EXPECT_NEAR(scale->y(), 2.0, 1e-6);
  // with Ctrl each axis alone
  scale = GroupResizeScale(s, At(0.5, 0.5), Page, true, {});
  EXPECT_NEAR(scale->x(), 2.0, 1e-6);
  EXPECT_NEAR(scale->y(), 0.5, 1e-6);
  // never off the spread: at most min(0.3, 0.7) / 0.1 = 3 across
  scale = GroupResizeScale(s, At(0.95, 0.4), Page, true, {});
  EXPECT_NEAR(scale->x(), 3.0, 1e-6);
  // an edge within 8 pixels of the spread's edge snaps onto it
  scale = GroupResizeScale(s, At(0.595, 0.4), Page, true, {true, false, 0, 0});
  EXPECT_NEAR(scale->x(), 3.0, 1e-6);
  scale = GroupResizeScale(s, At(0.595, 0.4), Page, true, {});
  EXPECT_NEAR(scale->x(), 2.95, 1e-6);

  // the slots scale about the box centre from their press geometry
  TAlbumSpread spread;
  spread.Slots().push_back(std::make_unique<TPhotoSlot>());
  s.SelectedSlots = {0};
  s.SelectedSlotIndex = 0;
  s.GroupOriginalX = {0.2};
  s.GroupOriginalY = {0.2};
  s.GroupOriginalW = {0.2};
  s.GroupOriginalH = {0.4};
  // Scaling by 2 about the box centre (0.3, 0.4) moves the left edge from 0.2 to 0.3-0.1*2 = 0.1
  // and the top from 0.2 to 0.4-0.2*2 = 0.0, and doubles the height to 0.8.
  ApplyCapturedSelectionScale(s, s.GroupResizeBounds, 2, 2, spread);
  const TPhotoSlot& slot = *spread.Slots()[0];
  EXPECT_NEAR(slot.X, 0.1, 1e-6);
  EXPECT_NEAR(slot.X + slot.Width, 0.5, 1e-6);
  EXPECT_NEAR(slot.Y, 0.0, 1e-6);
  EXPECT_NEAR(slot.Height, 0.8, 1e-6);

  // a box lying beside the spread (damaged file) stays at the 0.01 floor;
  // a box of no width is refused
  s.GroupResizeBounds = {1.1f, 0.2f, 1.3f, 0.6f};
  scale = GroupResizeScale(s, At(0.5, 0.5), Page, false, {});
  EXPECT_DOUBLE_EQ(scale->x(), 0.01);
  EXPECT_DOUBLE_EQ(scale->y(), 0.01);
  s.GroupResizeBounds = {0.2f, 0.2f, 0.2f, 0.6f};
  EXPECT_FALSE(GroupResizeScale(s, At(0.5, 0.5), Page, false, {}));
}

// The pointer moves -0.2 across and +0.1 down from the press. Frame 0 at 0.05 would reach -0.15,
// so the shared offset is cut to -0.05, which puts frame 1 at 0.45. The magnet is called once for
// the two selected frames.
TEST(DragGeometry, MoveSelectionAsOneNeverLeavingTheSpread) {
  TAlbumSpread spread;
  AddFrames(spread, {{0.05, 0.1, 0.2, 0.3}, {0.5, 0.1, 0.2, 0.3}, {0.3, 0.1, 0.2, 0.3}});
  TSpreadEditState s;
  s.SelectedSlots = {0, 1};
  s.SelectedSlotIndex = 1;
  s.DraggingSlot = true;
  s.DragStartPoint = At(0.6, 0.2);
  s.DragStartSlotX = 0.5;
  s.DragStartSlotY = 0.1;
  s.GroupOriginalX = {0.05, 0.5, 0.3};
  s.GroupOriginalY = {0.1, 0.1, 0.1};
  int magnetCalls = 0;
  const TSlotMagnet magnet = [&](const TPhotoSlot&, double&, double&) { ++magnetCalls; };
  ASSERT_TRUE(MoveSelectedSlots(s, At(0.4, 0.3), Page, spread, magnet));
  EXPECT_NEAR(spread.Slots()[0]->X, 0.0, 1e-12);
  EXPECT_NEAR(spread.Slots()[1]->X, 0.45, 1e-12);
  EXPECT_NEAR(spread.Slots()[0]->Y, 0.2, 1e-12);
  EXPECT_NEAR(spread.Slots()[1]->Y, 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(spread.Slots()[2]->X, 0.3);  // not selected
  EXPECT_EQ(magnetCalls, 1);
  // a rotated active slot moves without magnetism
  spread.Slots()[1]->RotationDeg = 10;
  // A +0.1 drag from the press puts frame 1 at 0.5+0.1 = 0.6, and the magnet count stays at 1.
  ASSERT_TRUE(MoveSelectedSlots(s, At(0.7, 0.2), Page, spread, magnet));
  EXPECT_EQ(magnetCalls, 1);
  EXPECT_NEAR(spread.Slots()[1]->X, 0.6, 1e-12);
  // a page under one pixel does nothing
  EXPECT_FALSE(MoveSelectedSlots(s, At(0.7, 0.2), TCanvasRect{0, 0, 300, 0}, spread));
}

// Down case: the pointer moves 0.6, but the tall member's bottom at 0.9 has only 0.1 left, so both
// frames move 0.1.
TEST(DragGeometry, AGroupStopsAtTheFarEdgesByEachMembersOwnSize) {
  // The active frame is small and far from the edges; the other member is tall
  // and narrow near the bottom, or wide and short near the right.
  struct Case {
    const char* what;
    QRectF active, other;
    QPoint to;           // the pointer, pressed at (0.3, 0.3)
    double dx, dy;       // the common offset expected
  } cases[] = {
      {"down: the tall member's bottom stops at the spread's", {0.2, 0.1, 0.1, 0.1}, {0.6, 0.5, 0.1, 0.4},
       At(0.3, 0.9), 0, 0.1},
      {"right: the wide member's right edge stops at the spread's", {0.1, 0.2, 0.1, 0.1}, {0.5, 0.6, 0.4, 0.1},
       At(0.9, 0.3), 0.1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAlbumSpread spread;
    AddFrames(spread, {c.active, c.other});
    TSpreadEditState s;
    s.SelectedSlots = {0, 1};
    s.SelectedSlotIndex = 0;
    s.DraggingSlot = true;
    s.DragStartPoint = At(0.3, 0.3);
    s.DragStartSlotX = c.active.x();
    s.DragStartSlotY = c.active.y();
    s.GroupOriginalX = {c.active.x(), c.other.x()};
    s.GroupOriginalY = {c.active.y(), c.other.y()};
    ASSERT_TRUE(MoveSelectedSlots(s, c.to, Page, spread));
    EXPECT_NEAR(spread.Slots()[0]->X, c.active.x() + c.dx, 1e-12);
    EXPECT_NEAR(spread.Slots()[0]->Y, c.active.y() + c.dy, 1e-12);
    EXPECT_NEAR(spread.Slots()[1]->X + spread.Slots()[1]->Width, c.other.right() + c.dx, 1e-12);
    EXPECT_NEAR(spread.Slots()[1]->Y + spread.Slots()[1]->Height, c.other.bottom() + c.dy, 1e-12);
  }
}

// The pointer moves 100 pixels, half the 200-pixel width, so X changes by -1 unit from 0.5.
// Vertically 100 of 400 pixels is -0.5 units. The second drag would give 0.5-2 = -1.5 across, but
// the result stops at -1.0. A slot of zero width gives nothing.
TEST(DragGeometry, PhotoPanHalfTheSlotIsOneUnit) {
  TSpreadEditState s;
  s.DragStartPoint = {200, 200};
  s.DragStartOffsetX = 0.5;
  s.DragStartOffsetY = -0.25;
  const TCanvasRect slot{100, 100, 300, 500};  // 200 x 400
  auto offsets = PhotoPanOffsets(s, {300, 300}, slot);
  ASSERT_TRUE(offsets);
  EXPECT_NEAR(offsets->x(), -0.5, 1e-12);  // half the width to the right
  EXPECT_NEAR(offsets->y(), -0.75, 1e-12);
  offsets = PhotoPanOffsets(s, {400, 0}, slot);
  EXPECT_DOUBLE_EQ(offsets->x(), -1.0);
  EXPECT_DOUBLE_EQ(offsets->y(), 0.75);
  EXPECT_FALSE(PhotoPanOffsets(s, {300, 300}, TCanvasRect{100, 100, 100, 500}));
}

// On the rectangle from (100, 100) to (300, 200), the corner handle reaches 15 pixels past each
// edge. The side handles sit at the sides' midpoints, as (200, 85) above the top and (86, 150)
// left of the left edge show.
TEST(SlotHandles, HitAreasAndCursors) {
  const TCanvasRect r{100, 100, 300, 200};
  THandleHit hit;
  EXPECT_TRUE(SlotResizeHandleAt(r, 315, 215, hit));
  EXPECT_EQ(hit.HX, 1);
  EXPECT_EQ(hit.HY, 1);
  EXPECT_FALSE(SlotResizeHandleAt(r, 316, 215, hit));
  EXPECT_FALSE(SlotResizeHandleAt(r, 315, 216, hit));
  EXPECT_TRUE(SlotResizeHandleAt(r, 200, 85, hit));
  EXPECT_EQ(hit.HX, 0);
  EXPECT_EQ(hit.HY, -1);
  EXPECT_TRUE(SlotResizeHandleAt(r, 86, 150, hit));
  EXPECT_EQ(hit.HX, -1);
  EXPECT_EQ(hit.HY, 0);
  // on a narrow rectangle the corner wins over the top side handle
  EXPECT_TRUE(SlotResizeHandleAt(TCanvasRect{100, 100, 120, 200}, 110, 100, hit));
  EXPECT_EQ(hit.HX, -1);
  EXPECT_EQ(hit.HY, -1);

  // Vertical-only handles get the north-south cursor and horizontal-only ones the west-east
  // cursor. Diagonals get the NWSE cursor when both signs match and NESW when they differ.
  EXPECT_EQ(ResizeHandleCursor(0, 1), crSizeNS);
  EXPECT_EQ(ResizeHandleCursor(-1, 0), crSizeWE);
  EXPECT_EQ(ResizeHandleCursor(1, 1), crSizeNWSE);
  EXPECT_EQ(ResizeHandleCursor(1, -1), crSizeNESW);
}
