/*
 * Tests the canvas geometry helpers and the spread editing state without a window. It covers how a
 * spread's page is fitted into the canvas, how slot fractions become pixel rectangles, and how
 * points rotate and are hit-tested against turned slots. It also covers how the selection state
 * starts, clears and is restored against a project. Last, it checks that no file under the canvas
 * and panels sources includes the main window's header. Album builds a one-spread project with
 * blank frames and Slot builds a frame from fractions, so each case states only its numbers.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include "canvas/UCanvasGeometry.h"
#include "canvas/USpreadEditState.h"
#include "model/UAlbumProject.h"

namespace {

// Builds a project with one spread of the given size in centimetres, holding that many default
// frames.
std::unique_ptr<TAlbumProject> Album(double widthCm, double heightCm, int frames = 0) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadWidthCm(widthCm);
  p->SetSpreadHeightCm(heightCm);
  p->SetSpreadCount(1);
  for (int k = 0; k < frames; ++k) p->Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
  return p;
}

TPhotoSlot Slot(double x, double y, double w, double h, double deg = 0) {
  TPhotoSlot s;
  s.X = x, s.Y = y, s.Width = w, s.Height = h, s.RotationDeg = deg;
  return s;
}

}  // namespace

TEST(CanvasGeometry, PageRectangle) {
  // expected is {Left, Top, Right, Bottom}. In a 1300 x 700 canvas the 2:1 page is 1200 x 600 with
  // 50 px left around it. When a height of 500 binds, the page is 800 x 400, centred from 250.
  struct Case {
    const char* what;
    double widthCm, heightCm;
    int cw, ch;
    TCanvasRect expected;
  } cases[] = {
      {"wide window", 60, 30, 1300, 700, {50, 50, 1250, 650}},
      {"height limits", 60, 30, 1300, 500, {250, 50, 1050, 450}},
      {"narrow canvas: 1-px page", 60, 30, 80, 700, {39, 350, 40, 350}},
      {"low canvas: 1-px high page nearest(ratio) wide", 60, 30, 1300, 90, {649, 44, 651, 45}},
      {"page height 150.5 rounds to even", 60, 30, 401, 700, {50, 275, 351, 425}},
  };
  for (const Case& c : cases) {
    const auto project = Album(c.widthCm, c.heightCm);
    EXPECT_EQ(CanvasPageRect(project.get(), QSize(c.cw, c.ch)), c.expected) << c.what;
  }
  // Without a project the page is the empty rectangle.
  EXPECT_EQ(CanvasPageRect(nullptr, QSize(1300, 700)), TCanvasRect{}) << "no project";
}

TEST(CanvasGeometry, SlotRectangleFromSummedFractions) {
  const TCanvasRect page{50, 50, 1250, 650};
  // Each edge is the page position plus summed fractions times the page size: left 50 + 0.1 x 1200
  // = 170, right 50 + (0.1 + 0.3) x 1200 = 530, bottom 50 + 0.6 x 600 = 410.
  EXPECT_EQ(SlotCanvasRect(page, Slot(0.1, 0.2, 0.3, 0.4)), (TCanvasRect{170, 170, 530, 410}));
  // 2.5 -> 2 and 5 -> 5: not Left plus a rounded width (4), not halves away from zero (3).
  EXPECT_EQ(SlotCanvasRect({0, 0, 10, 10}, Slot(0.25, 0.25, 0.25, 0.25)), (TCanvasRect{2, 2, 5, 5}));
}

TEST(CanvasGeometry, RotatePointClockwiseOnScreen) {
  // With y growing downwards a positive angle turns clockwise on screen, so (10, 0) at 90 degrees
  // goes to (0, 10).
  EXPECT_EQ(RotatePt({10, 0}, {0, 0}, 90), QPoint(0, 10));
  EXPECT_EQ(RotatePt({110, 100}, {100, 100}, -90), QPoint(100, 90));
  EXPECT_EQ(RotatePt({7, 3}, {2, 2}, 0), QPoint(7, 3));
}

TEST(CanvasGeometry, PointInSlot) {
  const TCanvasRect page{0, 0, 1000, 1000};
  const TPhotoSlot square = Slot(0.1, 0.1, 0.2, 0.2);  // (100, 100, 300, 300)
  // The right and bottom edges lie outside the slot, and a turn under 0.05 degrees either way is
  // treated as no turn.
  struct Case {
    const char* what;
    TPhotoSlot slot;
    int x, y;
    bool inside;
  } cases[] = {
      {"top-left corner", square, 100, 100, true},
      {"last pixel", square, 299, 299, true},
      {"right edge", square, 300, 150, false},
      {"bottom edge", square, 150, 300, false},
      {"45 degrees: corner of the unrotated box", Slot(0.1, 0.1, 0.2, 0.2, 45), 105, 105, false},
      {"45 degrees: inside the turned square", Slot(0.1, 0.1, 0.2, 0.2, 45), 200, 65, true},
      // On a 4000-px slot 0.05 degrees moves the top-right pixel two pixels up.
      {"0.04 degrees counts as unrotated", Slot(0, 0, 4, 4, 0.04), 3999, 0, true},
      {"-0.04 degrees counts as unrotated", Slot(0, 0, 4, 4, -0.04), 3999, 0, true},
      {"0.05 degrees is rotated", Slot(0, 0, 4, 4, 0.05), 3999, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInSlot(page, c.slot, c.x, c.y), c.inside) << c.what;
}

TEST(SpreadEditState, InitialValuesAndObjectSelectionClearsSlots) {
  // Indices and guides start at -1, meaning none.
  TSpreadEditState s;
  EXPECT_EQ(s.CurrentSpread, 0);
  EXPECT_EQ(s.SelectedSlotIndex, -1);
  EXPECT_EQ(s.SelectedGradient, -1);
  EXPECT_EQ(s.SnapGuideX, -1.0);
  EXPECT_EQ(s.SnapGuideY, -1.0);
  s.SelectedSlots = {0, 2};
  s.SelectedSlotIndex = 2;
  s.SwapSourceSlot = 1;
  EXPECT_TRUE(s.IsSlotSelected(2));
  EXPECT_FALSE(s.IsSlotSelected(1));
  // Selecting an object clears the slot selection, the active slot and the swap source.
  s.SelectObject(3);
  EXPECT_EQ(s.SelectedGradient, 3);
  EXPECT_TRUE(s.SelectedSlots.empty());
  EXPECT_EQ(s.SelectedSlotIndex, -1);
  EXPECT_EQ(s.SwapSourceSlot, -1);
  EXPECT_FALSE(s.IsSlotSelected(2));
}

TEST(SpreadEditState, RestoreSelectionKeepsTheActiveSlotAMember) {
  const auto project = Album(60, 30, 3);
  TSpreadEditState s;
  // With three frames, 7 is not a member, so the last restored member, 1, becomes active.
  s.RestoreSelection(project.get(), {0, 1}, 7);
  EXPECT_EQ(s.SelectedSlots, (TIntArray{0, 1}));
  EXPECT_EQ(s.SelectedSlotIndex, 1) << "active out of range: the last member";
  // Index 5 is past the three frames and is dropped, while the remaining members keep their given
  // order.
  s.RestoreSelection(project.get(), {2, 5, 0}, 2);
  EXPECT_EQ(s.SelectedSlots, (TIntArray{2, 0})) << "frames that do not exist leave";
  EXPECT_EQ(s.SelectedSlotIndex, 2);
  s.RestoreSelection(project.get(), {}, -1);
  EXPECT_EQ(s.SelectedSlotIndex, -1);
}

TEST(SpreadEditState, CurrentSpreadOnlyWhenInRange) {
  const auto project = Album(60, 30);
  project->SetSpreadCount(2);
  struct Case {
    const char* what;
    TAlbumProject* project;
    int current;
    bool valid;
  } cases[] = {
      {"no project", nullptr, 0, false}, {"first", project.get(), 0, true}, {"last", project.get(), 1, true},
      {"past the end", project.get(), 2, false}, {"negative", project.get(), -1, false},
  };
  for (const Case& c : cases) {
    TSpreadEditState s;
    s.CurrentSpread = c.current;
    // A spread is current only for a project where 0 <= CurrentSpread < spread count; otherwise
    // CurrentSpreadOf gives null.
    EXPECT_EQ(s.HasCurrentSpread(c.project), c.valid) << c.what;
    EXPECT_EQ(s.CurrentSpreadOf(c.project), c.valid ? c.project->Spreads()[size_t(c.current)].get() : nullptr)
        << c.what;
  }
  TSpreadEditState s;
  s.SelectedSlots = {0, 1};
  s.SelectedSlotIndex = 1;
  s.SwapSourceSlot = 0;
  s.ClearSlotSelectionAndSwap();
  EXPECT_TRUE(s.SelectedSlots.empty());
  EXPECT_EQ(s.SelectedSlotIndex, -1);
  EXPECT_EQ(s.SwapSourceSlot, -1);
}

// The editing rooms stay below the window: nothing under src/canvas or
// src/panels includes the main window's header.
TEST(CanvasRoom, NoEditingFileIncludesTheMainWindow) {
  // Counting the files makes a wrong source path that finds nothing fail instead of passing.
  int files = 0;
  for (const char* room : {"canvas", "panels"}) {
    QDirIterator it(QStringLiteral(KELVORA_SOURCE_DIR "/src/") + QLatin1String(room), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
      ++files;
      // This is a plain search of each file's bytes, so even a mention in a comment fails.
      EXPECT_FALSE(f.readAll().contains("app/UMain.h")) << f.fileName().toStdString();
    }
  }
  EXPECT_GT(files, 0);
}
