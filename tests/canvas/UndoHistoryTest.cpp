/*
 * Tests the undo history of frame and spread edits: a bounded undo stack whose pushes clear redo,
 * value snapshots of a frame's fifteen fields and of a spread background compared within 1e-9, and
 * the recorders that turn one edit into one step. Each test builds an album with Album, changes
 * it, then hands a recorder a TUndoContext of project, current spread and selection; the step's
 * After side is read from the project and SelAfter from that context when the step is pushed, so
 * old values must be captured before the change. Two-part recorders (layout, background, pending
 * slot edit) are opened before the edit and committed after it, and record nothing when nothing
 * changed or the spread is gone. EditorialProfileEnabled and its session are global, so the tests
 * that switch learning on turn it off and reset the session afterwards. A removed spread is owned
 * by its step until it is moved back into an album.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "canvas/UUndoHistory.h"
#include "layout/UEditorialProfile.h"

namespace {

// A project of `spreads` spreads with `frames` frames each; frame k of every
// spread sits at X = 0.1 * k and shows photo k.
std::unique_ptr<TAlbumProject> Album(int spreads, int frames) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(spreads);
  for (auto& spread : p->Spreads())
    for (int k = 0; k < frames; ++k) {
      auto slot = std::make_unique<TPhotoSlot>();
      // Frames differ only in X and photo; the Y of 0.1 and Width of 0.35 the tests expect are
      // what a default frame already holds.
      slot->X = 0.1 * k;
      slot->PhotoIndex = k;
      spread->Slots().push_back(std::move(slot));
    }
  return p;
}

// Indexes without bounds checks; callers pass positions that exist.
TPhotoSlot& SlotOf(TAlbumProject& p, int spread, int slot) { return *p.Spreads()[size_t(spread)]->Slots()[size_t(slot)]; }

// A frame whose fifteen fields all differ from their defaults and from each other.
TPhotoSlot DistinctSlot() {
  TPhotoSlot s;
  s.X = 0.11, s.Y = 0.12, s.Width = 0.13, s.Height = 0.14;
  s.PhotoIndex = 15;
  s.PhotoZoom = 1.16, s.PhotoOffsetX = 0.17, s.PhotoOffsetY = -0.18;
  s.BorderWidthMm = 1.9;
  s.BorderColor = 0x203040;
  s.RotationDeg = 21.5;
  s.FlipH = true, s.FlipV = true;
  s.PhotoRotationDeg = 270;
  s.PhotoStraightenDeg = -2.25;
  return s;
}

}  // namespace

TEST(UndoHistory, PushEmptiesRedoAndKeepsTheNewestHundred) {
  std::vector<std::unique_ptr<TUndoStep>> undo, redo;
  // A stale redo step that the first push must drop.
  redo.push_back(std::make_unique<TUndoStep>());
  for (int i = 0; i < MaxUndoSteps + 5; ++i) {
    auto step = std::make_unique<TUndoStep>();
    // MoveDelta serves only as a tag of push order.
    step->MoveDelta = i;
    PushUndoStep(undo, redo, std::move(step));
  }
  EXPECT_TRUE(redo.empty());
  ASSERT_EQ(undo.size(), size_t(MaxUndoSteps));
  // The five oldest (tags 0 to 4) left from the front, so the newest MaxUndoSteps remain in order.
  EXPECT_EQ(undo.front()->MoveDelta, 5);
  EXPECT_EQ(undo.back()->MoveDelta, MaxUndoSteps + 4);
  PushUndoStep(undo, redo, nullptr);  // nothing to register
  EXPECT_EQ(undo.size(), size_t(MaxUndoSteps));
}

TEST(UndoHistory, StepKindsKeepTheirStoredNumbers) {
  // The kind takes one byte and each enumerator keeps a fixed number, so an enum that is reordered
  // or widened fails here.
  static_assert(sizeof(TUndoStepKind) == 1);
  const std::pair<TUndoStepKind, int> kinds[] = {
      {uskModify, 0},        {uskAdd, 1},          {uskDelete, 2},          {uskAdjust, 3},
      {uskSpreadObjects, 4}, {uskSlotMove, 5},     {uskPasteLamina, 6},     {uskSpreadInsert, 7},
      {uskSpreadRemove, 8},  {uskGuidedLocalMove, 9}};
  for (const auto& [kind, number] : kinds) EXPECT_EQ(int(kind), number);
}

TEST(UndoHistory, ValueCopiesCarryEveryField) {
  const TPhotoSlot source = DistinctSlot();
  TPhotoSlot copy;
  // Round trip from frame to snapshot to another frame, then compared field by field.
  WriteSlotGeom(copy, SnapshotSlot(source));
  EXPECT_TRUE(GeomEqual(SnapshotSlot(copy), SnapshotSlot(source)));
  // A default frame must differ, so GeomEqual cannot pass by returning true for anything.
  EXPECT_FALSE(GeomEqual(SnapshotSlot(TPhotoSlot()), SnapshotSlot(source)));
  EXPECT_EQ(copy.PhotoIndex, 15);
  EXPECT_EQ(copy.BorderColor, TColor(0x203040));
  EXPECT_TRUE(copy.FlipH && copy.FlipV);
  EXPECT_EQ(copy.PhotoRotationDeg, 270);
  EXPECT_DOUBLE_EQ(copy.PhotoStraightenDeg, -2.25);

  TAlbumSpread from, to;
  from.LeftBackgroundColor = 0x010203;
  from.RightBackgroundColor = 0x040506;
  // A path with spaces and non-ASCII letters must be copied intact.
  from.BackgroundImageFile = QStringLiteral("/fotos/fundo ção.jpg");
  from.BackgroundImageScope = 2;
  from.BackgroundImageZoom = 1.5;
  from.BackgroundImageOffsetX = -0.25;
  from.BackgroundImageOffsetY = 0.75;
  WriteSpreadBg(to, SnapshotSpreadBg(from));
  EXPECT_EQ(to.LeftBackgroundColor, from.LeftBackgroundColor);
  EXPECT_EQ(to.RightBackgroundColor, from.RightBackgroundColor);
  EXPECT_EQ(to.BackgroundImageFile, from.BackgroundImageFile);
  EXPECT_EQ(to.BackgroundImageScope, 2);
  EXPECT_EQ(to.BackgroundImageZoom, 1.5);
  EXPECT_EQ(to.BackgroundImageOffsetX, -0.25);
  EXPECT_EQ(to.BackgroundImageOffsetY, 0.75);
}

// Every field takes part in the comparison: reals within 1e-9, the rest exactly.
TEST(UndoHistory, GeomEqualComparesEveryField) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(TSlotGeom&)> change;
    bool equal;
  };
  // Reals compare within 1e-9: 4e-10 and 9e-10 pass, 2e-9 fails, and 0.00025 (a quarter pixel of a
  // 1000-px page, 0.25 / 1000) counts as a change; integers, colours and flips compare exactly, so
  // one colour unit is enough.
  const Case cases[] = {
      {"nothing", [](TSlotGeom&) {}, true},
      {"X within 1e-9", [](TSlotGeom& g) { g.X += 4e-10; }, true},
      {"angle within 1e-9", [](TSlotGeom& g) { g.RotationDeg -= 9e-10; }, true},
      {"X by a quarter pixel of a 1000-px page", [](TSlotGeom& g) { g.X += 0.00025; }, false},
      {"X by 2e-9", [](TSlotGeom& g) { g.X += 2e-9; }, false},
      {"Y", [](TSlotGeom& g) { g.Y += 1e-6; }, false},
      {"Width", [](TSlotGeom& g) { g.Width += 1e-6; }, false},
      {"Height", [](TSlotGeom& g) { g.Height -= 1e-6; }, false},
      {"PhotoIndex", [](TSlotGeom& g) { g.PhotoIndex = 16; }, false},
      {"PhotoZoom", [](TSlotGeom& g) { g.PhotoZoom += 1e-6; }, false},
      {"PhotoOffsetX", [](TSlotGeom& g) { g.PhotoOffsetX += 1e-6; }, false},
      {"PhotoOffsetY", [](TSlotGeom& g) { g.PhotoOffsetY += 1e-6; }, false},
      {"BorderWidthMm", [](TSlotGeom& g) { g.BorderWidthMm += 1e-6; }, false},
      {"BorderColor by one unit", [](TSlotGeom& g) { g.BorderColor += 1; }, false},
      {"RotationDeg", [](TSlotGeom& g) { g.RotationDeg += 1e-6; }, false},
      {"FlipH", [](TSlotGeom& g) { g.FlipH = false; }, false},
      {"FlipV", [](TSlotGeom& g) { g.FlipV = false; }, false},
      {"PhotoRotationDeg", [](TSlotGeom& g) { g.PhotoRotationDeg = 0; }, false},
      {"PhotoStraightenDeg", [](TSlotGeom& g) { g.PhotoStraightenDeg += 1e-6; }, false},
      {"NaN zoom", [nan](TSlotGeom& g) { g.PhotoZoom = nan; }, false},
  };
  const TSlotGeom base = SnapshotSlot(DistinctSlot());
  for (const Case& c : cases) {
    // Each case changes one field of a copy of the distinct frame.
    TSlotGeom changed = base;
    c.change(changed);
    EXPECT_EQ(GeomEqual(base, changed), c.equal) << c.name;
    // Both argument orders are checked, so the comparison has to be symmetric.
    EXPECT_EQ(GeomEqual(changed, base), c.equal) << c.name;
  }
  // NaN compares unequal even to itself, so a NaN field makes a step be recorded rather than
  // skipped.
  TSlotGeom withNan = base;
  withNan.X = nan;
  EXPECT_FALSE(GeomEqual(withNan, withNan)) << "a NaN is recorded, never taken as unchanged";
}

// --- recorders ------------------------------------------------------------------

namespace {

// One recorder scenario: record changes the album and calls one Push method, check inspects the
// single step it leaves.
struct RecorderCase {
  const char* name;
  // Edits the album (spread 1 of three, five frames each) and records.
  std::function<void(TUndoHistory&, TAlbumProject&, const TUndoContext&)> record;
  std::function<void(const TUndoStep&)> check;
};

}  // namespace

TEST(UndoHistory, RecordersFillTheirSteps) {
  // The selection before the edit, passed to each recorder; the selection after comes from the
  // context.
  const TIntArray selBefore{2, 0};
  TPhotoAdjustment* adjBefore = nullptr;
  TPhotoAdjustment* adjAfter = nullptr;
  const RecorderCase cases[] = {
      {"modify with two frames",
       [&](TUndoHistory& h, TAlbumProject& p, const TUndoContext& ctx) {
         // Old values are captured before the change, because the step's After side is read from
         // the project when it is pushed.
         const TSlotGeomArray before{SnapshotSlot(SlotOf(p, 1, 0)), SnapshotSlot(SlotOf(p, 1, 3))};
         SlotOf(p, 1, 0).Y = 0.5;
         SlotOf(p, 1, 3).BorderColor = 0xFF;
         // The final true is stored as UsageChanged.
         h.PushGeomStep(ctx, 1, {0, 3}, before, selBefore, 2, true);
       },
       [](const TUndoStep& s) {
         EXPECT_EQ(s.Kind, uskModify);
         // SlotCount is the spread's frame count, five.
         EXPECT_EQ(s.SlotCount, 5);
         EXPECT_EQ(s.Indices, TIntArray({0, 3}));
         ASSERT_EQ(s.Before.size(), 2u);
         ASSERT_EQ(s.After.size(), 2u);
         EXPECT_DOUBLE_EQ(s.Before[0].Y, 0.1);
         EXPECT_DOUBLE_EQ(s.After[0].Y, 0.5);
         EXPECT_EQ(s.Before[1].BorderColor, TColor(0));
         EXPECT_EQ(s.After[1].BorderColor, TColor(0xFF));
         EXPECT_TRUE(s.UsageChanged);
       }},
      {"add of a frame with a photo",
       [&](TUndoHistory& h, TAlbumProject& p, const TUndoContext& ctx) {
         // A frame showing photo 15; the reference stays valid after the unique_ptr moves into the
         // spread, since the object itself does not move.
         auto slot = std::make_unique<TPhotoSlot>(DistinctSlot());
         const TPhotoSlot& added = *slot;
         p.Spreads()[1]->Slots().push_back(std::move(slot));
         // Position 5 is the appended frame; SlotCount is expected to be 5 although the spread now
         // holds six.
         h.PushAddStep(ctx, 1, 5, added, selBefore, 2);
       },
       [](const TUndoStep& s) {
         EXPECT_EQ(s.Kind, uskAdd);
         EXPECT_EQ(s.SlotCount, 5);
         EXPECT_EQ(s.Indices, TIntArray({5}));
         EXPECT_TRUE(GeomEqual(s.AddGeom, SnapshotSlot(DistinctSlot())));
         EXPECT_TRUE(s.UsageChanged);
       }},
      {"add of an empty frame",
       [&](TUndoHistory& h, TAlbumProject& p, const TUndoContext& ctx) {
         p.Spreads()[1]->Slots().push_back(std::make_unique<TPhotoSlot>());
         h.PushAddStep(ctx, 1, 5, *p.Spreads()[1]->Slots().back(), selBefore, 2);
       },
       [](const TUndoStep& s) {
         EXPECT_EQ(s.Kind, uskAdd);
         // A frame without a photo changes no photo's use, so UsageChanged is false.
         EXPECT_FALSE(s.UsageChanged);
       }},
      {"delete of frames 1 and 3 of five",
       [&](TUndoHistory& h, TAlbumProject& p, const TUndoContext& ctx) {
         auto& frames = p.Spreads()[1]->Slots();
         const TSlotGeomArray removed{SnapshotSlot(*frames[1]), SnapshotSlot(*frames[3])};
         // The higher index goes first so index 1 still names the original frame; the other order
         // would erase old frame 4 instead of 3.
         frames.erase(frames.begin() + 3);
         frames.erase(frames.begin() + 1);
         // The removed frames' snapshots, their old positions {1, 3} and the count before removal,
         // 5, are all passed in.
         h.PushDeleteStep(ctx, 1, {1, 3}, removed, selBefore, 2, 5, true);
       },
       [](const TUndoStep& s) {
         EXPECT_EQ(s.Kind, uskDelete);
         EXPECT_EQ(s.SlotCount, 5);
         EXPECT_EQ(s.Indices, TIntArray({1, 3}));
         ASSERT_EQ(s.Before.size(), 2u);
         // PhotoIndex equals each frame's original position, as Album set it.
         EXPECT_EQ(s.Before[0].PhotoIndex, 1);
         EXPECT_EQ(s.Before[1].PhotoIndex, 3);
         EXPECT_TRUE(s.UsageChanged);
       }},
      {"frame moved from 0 to 4",
       [&](TUndoHistory& h, TAlbumProject& p, const TUndoContext& ctx) {
         auto& frames = p.Spreads()[1]->Slots();
         // Rotating left by one carries frame 0 to position 4 and shifts the rest down.
         std::rotate(frames.begin(), frames.begin() + 1, frames.end());
         h.PushSlotMoveStep(ctx, 1, 0, 4, selBefore, 2);
       },
       [](const TUndoStep& s) {
         EXPECT_EQ(s.Kind, uskSlotMove);
         EXPECT_EQ(s.SlotCount, 5);
         // Indices hold the from and to positions.
         EXPECT_EQ(s.Indices, TIntArray({0, 4}));
         EXPECT_FALSE(s.UsageChanged);
       }},
  };
  for (const RecorderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh album of three spreads with five frames each for every case.
    auto p = Album(3, 5);
    TUndoHistory h;
    // A pending redo step that recording must clear.
    h.RedoStack().push_back(std::make_unique<TUndoStep>());
    // Context after the edit: current spread 1, selection {4, 1} with frame 1 active.
    const TUndoContext ctx{p.get(), 1, {{4, 1}, 1}};
    c.record(h, *p, ctx);
    ASSERT_EQ(h.UndoStack().size(), 1u);
    EXPECT_TRUE(h.RedoStack().empty());
    const TUndoStep& s = *h.UndoStack().back();
    EXPECT_EQ(s.SpreadIndex, 1);
    EXPECT_EQ(s.SelBefore, selBefore);
    EXPECT_EQ(s.ActiveBefore, 2);
    EXPECT_EQ(s.SelAfter, TIntArray({4, 1}));
    EXPECT_EQ(s.ActiveAfter, 1);
    c.check(s);
  }

  TUndoHistory h;
  auto before = std::make_unique<TPhotoAdjustment>();
  auto after = std::make_unique<TPhotoAdjustment>();
  after->Exposure = 0.5;
  adjBefore = before.get();
  adjAfter = after.get();
  // An adjustment step is tied to a photo file, not a spread, hence SpreadIndex -1.
  h.PushAdjustStep(QStringLiteral("/fotos/IMG 1.jpg"), std::move(before), std::move(after));
  ASSERT_EQ(h.UndoStack().size(), 1u);
  const TUndoStep& s = *h.UndoStack().back();
  EXPECT_EQ(s.Kind, uskAdjust);
  EXPECT_EQ(s.SpreadIndex, -1);
  EXPECT_EQ(s.AdjPhotoFile, QStringLiteral("/fotos/IMG 1.jpg"));
  EXPECT_EQ(s.AdjBefore.get(), adjBefore) << "the step keeps the objects it was given";
  EXPECT_EQ(s.AdjAfter.get(), adjAfter);
}

TEST(UndoHistory, RecordersIgnoreWhatDoesNotExist) {
  auto p = Album(2, 3);
  const TSlotGeomArray one{SnapshotSlot(SlotOf(*p, 0, 0))};
  SlotOf(*p, 0, 0).X = 0.9;  // a real change, so only the arguments stop the recording
  // A context without a project.
  const TUndoContext none{nullptr, 0, {}};
  const TUndoContext ctx{p.get(), 0, {}};
  // Each call fails one check: no project, a spread outside 0..1, an empty index list, a frame
  // past the three frames, or a move whose source equals its target.
  const std::pair<const char*, std::function<void(TUndoHistory&)>> calls[] = {
      {"modify without a project", [&](TUndoHistory& h) { h.PushGeomStep(none, 0, {0}, one, {}, -1, false); }},
      {"modify of spread 2 of two", [&](TUndoHistory& h) { h.PushGeomStep(ctx, 2, {0}, one, {}, -1, false); }},
      {"modify of spread -1", [&](TUndoHistory& h) { h.PushGeomStep(ctx, -1, {0}, one, {}, -1, false); }},
      {"modify of no frames", [&](TUndoHistory& h) { h.PushGeomStep(ctx, 0, {}, {}, {}, -1, false); }},
      {"modify with a frame gone", [&](TUndoHistory& h) { h.PushGeomStep(ctx, 0, {7}, one, {}, -1, false); }},
      {"add without a project", [&](TUndoHistory& h) { h.PushAddStep(none, 0, 3, TPhotoSlot(), {}, -1); }},
      {"add to spread 5", [&](TUndoHistory& h) { h.PushAddStep(ctx, 5, 3, TPhotoSlot(), {}, -1); }},
      {"delete of no frames", [&](TUndoHistory& h) { h.PushDeleteStep(ctx, 0, {}, {}, {}, -1, 3, false); }},
      {"delete in spread 2", [&](TUndoHistory& h) { h.PushDeleteStep(ctx, 2, {0}, one, {}, -1, 3, false); }},
      {"move to the same place", [&](TUndoHistory& h) { h.PushSlotMoveStep(ctx, 0, 1, 1, {}, -1); }},
      {"move without a project", [&](TUndoHistory& h) { h.PushSlotMoveStep(none, 0, 0, 1, {}, -1); }},
  };
  for (const auto& [name, call] : calls) {
    // A fresh history per call, so one wrong push cannot hide another.
    TUndoHistory h;
    call(h);
    EXPECT_TRUE(h.UndoStack().empty()) << name;
  }
}

TEST(UndoHistory, WholeSpreadStepsRecordBeforeAndAfter) {
  auto p = Album(3, 2);
  TUndoHistory h;
  // Selections of spread 1 before and after.
  const TUndoContext before{p.get(), 1, {{0, 1}, 1}};
  const TUndoContext after{p.get(), 1, {{1}, 1}};

  // Layout of the current spread: both layouts and both selections.
  auto layout = h.BeginLayoutStep(before, 1);
  ASSERT_TRUE(layout);
  p->Spreads()[1]->Slots().pop_back();
  h.CommitLayoutStep(after, std::move(layout));
  // Layout of another spread: no selection of the current one.
  auto other = h.BeginLayoutStep(before, 2);
  SlotOf(*p, 2, 0).X = 0.7;
  h.CommitLayoutStep(after, std::move(other));
  ASSERT_EQ(h.UndoStack().size(), 2u);
  const TUndoStep& s = *h.UndoStack()[0];
  // Layout steps are stored as uskPasteLamina with only PasteLayout set.
  EXPECT_EQ(s.Kind, uskPasteLamina);
  EXPECT_TRUE(s.PasteLayout);
  EXPECT_FALSE(s.PasteBg);
  EXPECT_EQ(s.Before.size(), 2u);
  EXPECT_EQ(s.After.size(), 1u);
  EXPECT_EQ(s.SelBefore, TIntArray({0, 1}));
  EXPECT_EQ(s.SelAfter, TIntArray({1}));
  const TUndoStep& o = *h.UndoStack()[1];
  EXPECT_EQ(o.SpreadIndex, 2);
  EXPECT_DOUBLE_EQ(o.After[0].X, 0.7);
  EXPECT_TRUE(o.SelBefore.empty());
  EXPECT_EQ(o.ActiveBefore, -1);
  EXPECT_TRUE(o.SelAfter.empty());

  // A background left as it was records nothing, unless the step covers the layout.
  TAlbumSpread& spread = *p->Spreads()[1];
  const TSpreadBgSnapshot bg = SnapshotSpreadBg(spread);
  h.CommitBackgroundStep(after, h.BeginBackgroundStep(before, 1, bg));
  EXPECT_EQ(h.UndoStack().size(), 2u);
  h.CommitBackgroundStep(after, h.BeginBackgroundStep(before, 1, bg, true));
  EXPECT_EQ(h.UndoStack().size(), 3u);
  // A changed picture file is recorded with the empty old file in BgBefore.
  auto step = h.BeginBackgroundStep(before, 1, bg);
  spread.BackgroundImageFile = QStringLiteral("/fundo.jpg");
  h.CommitBackgroundStep(after, std::move(step));
  ASSERT_EQ(h.UndoStack().size(), 4u);
  const TUndoStep& b = *h.UndoStack().back();
  EXPECT_TRUE(b.PasteBg);
  EXPECT_FALSE(b.PasteLayout);
  EXPECT_TRUE(b.BgBefore.ImageFile.isEmpty());
  EXPECT_EQ(b.BgAfter.ImageFile, QStringLiteral("/fundo.jpg"));
  EXPECT_EQ(b.SelBefore, TIntArray({0, 1}));

  // A photo moved between spreads 0 and 2.
  const TSpreadLayoutCopy source = CopySpreadLayout(*p->Spreads()[0]);
  const TSpreadLayoutCopy target = CopySpreadLayout(*p->Spreads()[2]);
  // The unique_ptr moves out, leaving a null at the back of spread 0 that pop_back removes.
  p->Spreads()[2]->Slots().push_back(std::move(p->Spreads()[0]->Slots().back()));
  p->Spreads()[0]->Slots().pop_back();
  h.PushGuidedLocalMoveStep(after, 0, source, 2, target);
  ASSERT_EQ(h.UndoStack().size(), 5u);
  const TUndoStep& m = *h.UndoStack().back();
  EXPECT_EQ(m.Kind, uskGuidedLocalMove);
  EXPECT_EQ(m.SpreadIndex, 0);
  EXPECT_EQ(m.SpreadIndex2, 2);
  // Spread 0 goes from two frames to one and spread 2 from two to three.
  EXPECT_EQ(m.Before.size(), 2u);
  EXPECT_EQ(m.After.size(), 1u);
  EXPECT_EQ(m.Before2.size(), 2u);
  EXPECT_EQ(m.After2.size(), 3u);

  // Insert and remove steps take only a spread index; the remove step keeps the very spread it is
  // handed.
  h.PushSpreadInsertStep(3);
  EXPECT_EQ(h.UndoStack().back()->Kind, uskSpreadInsert);
  EXPECT_EQ(h.UndoStack().back()->SpreadIndex, 3);
  auto removed = std::make_unique<TAlbumSpread>();
  const TAlbumSpread* removedSpread = removed.get();
  h.PushSpreadRemoveStep(2, std::move(removed));
  EXPECT_EQ(h.UndoStack().back()->Kind, uskSpreadRemove);
  EXPECT_EQ(h.UndoStack().back()->RemovedSpread.get(), removedSpread);

  // Spreads that do not exist give no step.
  EXPECT_FALSE(h.BeginLayoutStep(before, 3));
  EXPECT_FALSE(h.BeginBackgroundStep(before, -1, bg));
  EXPECT_FALSE(h.BeginLayoutStep({nullptr, 0, {}}, 0));
  // A layout step begun on spread 2, which is removed before the commit; that commit records
  // nothing, and neither do a null step or a guided move to the missing spread.
  auto gone = h.BeginLayoutStep(before, 2);
  p->Spreads().pop_back();
  h.CommitLayoutStep(after, std::move(gone));
  h.CommitBackgroundStep(after, nullptr);
  h.PushGuidedLocalMoveStep(after, 0, source, 2, target);
  // Seven: the five steps recorded above plus the insert and remove steps.
  EXPECT_EQ(h.UndoStack().size(), 7u);
}

TEST(UndoHistory, OnlyModifyStepsNoteTheEditForPreferenceLearning) {
  auto p = Album(2, 2);
  const TUndoContext ctx{p.get(), 1, {}};
  // Learning is switched on and the session cleared, so only this test's notes count.
  EditorialProfileEnabled = true;
  EditorialProfileResetSession();
  TUndoHistory h;
  const TSlotGeomArray before{SnapshotSlot(SlotOf(*p, 1, 0))};
  SlotOf(*p, 1, 0).X = 0.7;
  h.PushGeomStep(ctx, 1, {0}, before, {}, -1, false);
  h.PushSlotMoveStep(ctx, 1, 0, 1, {}, -1);
  // A move and an add follow the modify, yet only the modify is noted.
  h.PushAddStep(ctx, 1, 1, SlotOf(*p, 1, 1), {}, -1);
  const TSpreadObs* obs = EditorialProfileObservation(1);
  ASSERT_NE(obs, nullptr);
  EXPECT_EQ(obs->EditGestures, 1);
  EXPECT_EQ(obs->EditKinds, QStringList{QStringLiteral("modify")});

  // With learning off the step is still recorded, the fourth on the stack, but nothing is noted;
  // the flag ends off for later tests.
  EditorialProfileEnabled = false;
  EditorialProfileResetSession();
  SlotOf(*p, 1, 0).X = 0.2;
  h.PushGeomStep(ctx, 1, {0}, before, {}, -1, false);
  EXPECT_EQ(EditorialProfileObservation(1), nullptr) << "nothing is noted while learning is off";
  EXPECT_EQ(h.UndoStack().size(), 4u);
}

// --- pending slot edit ---------------------------------------------------------------

TEST(UndoHistory, PendingEditKeepsTheValidFramesInOrder) {
  auto p = Album(2, 3);
  TUndoHistory h;
  const TUndoContext ctx{p.get(), 1, {{0, 2}, 2}};
  // Of {2, -1, 0, 7, 2} on a three-frame spread, -1 and 7 are dropped; order and the repeated 2
  // are kept, giving {2, 0, 2}.
  h.BeginPendingSlotEditSet(ctx, {2, -1, 0, 7, 2});
  ASSERT_TRUE(h.PendingSlotEditOpen());
  EXPECT_EQ(h.PendingSlotIndices(), TIntArray({2, 0, 2}));

  SlotOf(*p, 1, 0).Width = 0.3;
  const TUndoContext later{p.get(), 1, {{0}, 0}};
  // The selection before comes from the context given at Begin, the one after from this commit's;
  // the true is stored as UsageChanged.
  h.CommitPendingSlotEdit(later, true);
  EXPECT_FALSE(h.PendingSlotEditOpen());
  ASSERT_EQ(h.UndoStack().size(), 1u);
  const TUndoStep& s = *h.UndoStack().back();
  EXPECT_EQ(s.Indices, TIntArray({2, 0, 2}));
  // Entry 1 of the step is frame 0, whose default width of 0.35 became 0.3.
  EXPECT_DOUBLE_EQ(s.Before[1].Width, 0.35);
  EXPECT_DOUBLE_EQ(s.After[1].Width, 0.3);
  EXPECT_EQ(s.SelBefore, TIntArray({0, 2}));
  EXPECT_EQ(s.ActiveBefore, 2);
  EXPECT_EQ(s.SelAfter, TIntArray({0}));
  EXPECT_EQ(s.ActiveAfter, 0);
  EXPECT_TRUE(s.UsageChanged);

  // No valid frame, no project, or no current spread: nothing opens.
  const std::pair<TUndoContext, TIntArray> closed[] = {
      {ctx, {3, -2}}, {{nullptr, 1, {}}, {0}}, {{p.get(), 2, {}}, {0}}, {{p.get(), -1, {}}, {0}}};
  for (const auto& [c, indices] : closed) {
    // An edit on frame 1 is opened first, so each invalid Begin is seen to close it; frame 1 is
    // unchanged, so that closing records no step.
    h.BeginPendingSlotEditSet(ctx, {1});
    h.BeginPendingSlotEditSet(c, indices);
    EXPECT_FALSE(h.PendingSlotEditOpen());
  }
  EXPECT_EQ(h.UndoStack().size(), 1u);
}

TEST(UndoHistory, PendingEditBecomesOneStepOrNone) {
  auto p = Album(1, 3);
  const TUndoContext ctx{p.get(), 0, {{1}, 1}};
  TPhotoSlot& slot = SlotOf(*p, 0, 1);

  {
    SCOPED_TRACE("a quarter-pixel nudge is one step");
    TUndoHistory h;
    h.BeginPendingSlotEdit(ctx);
    // Four changes of 0.0000625 add up to 0.00025, far above the 1e-9 tolerance, and become one
    // step of that size.
    for (int i = 0; i < 4; ++i) slot.X += 0.00025 / 4;  // a run of changes folds into one
    h.CommitPendingSlotEdit(ctx, false);
    ASSERT_EQ(h.UndoStack().size(), 1u);
    EXPECT_EQ(h.UndoStack()[0]->Indices, TIntArray({1}));
    EXPECT_NEAR(h.UndoStack()[0]->After[0].X - h.UndoStack()[0]->Before[0].X, 0.00025, 1e-12);
    h.CommitPendingSlotEdit(ctx, false);  // already closed
    EXPECT_EQ(h.UndoStack().size(), 1u);
  }
  {
    SCOPED_TRACE("a gesture that ends where it started records nothing");
    TUndoHistory h;
    h.BeginPendingSlotEdit(ctx);
    const double x = slot.X;
    // X and FlipH change and return to their start, so Commit finds no difference.
    slot.X = 0.8;
    slot.FlipH = true;
    slot.X = x;
    slot.FlipH = false;
    h.CommitPendingSlotEdit(ctx, false);
    EXPECT_TRUE(h.UndoStack().empty());
  }
  {
    SCOPED_TRACE("opening while open records the open edit first");
    TUndoHistory h;
    h.BeginPendingSlotEdit(ctx);
    slot.BorderColor = 0x00FF00;
    // Begin while an edit is open commits that edit first (frame 1's colour change), then opens on
    // frame 2.
    h.BeginPendingSlotEditSet(ctx, {2});
    ASSERT_EQ(h.UndoStack().size(), 1u);
    EXPECT_EQ(h.UndoStack()[0]->Indices, TIntArray({1}));
    EXPECT_EQ(h.PendingSlotIndices(), TIntArray({2}));
    EXPECT_TRUE(h.PendingSlotEditOpen());
  }
  {
    SCOPED_TRACE("discarding drops an open edit without recording it");
    TUndoHistory h;
    h.BeginPendingSlotEdit(ctx);
    slot.Y = 0.6;
    h.RedoStack().push_back(std::make_unique<TUndoStep>());
    // Discarding clears both stacks and the open edit, so the following Commit has nothing to
    // record.
    h.DiscardUndoHistory();
    EXPECT_FALSE(h.PendingSlotEditOpen());
    h.CommitPendingSlotEdit(ctx, false);
    EXPECT_TRUE(h.UndoStack().empty());
    EXPECT_TRUE(h.RedoStack().empty());
  }
  {
    SCOPED_TRACE("frames removed before the commit count as unchanged");
    TUndoHistory h;
    h.BeginPendingSlotEditSet(ctx, {0, 2});
    // Frame 2 is removed while the edit is open and frame 0 is untouched, so no step results.
    p->Spreads()[0]->Slots().pop_back();
    h.CommitPendingSlotEdit(ctx, false);
    EXPECT_TRUE(h.UndoStack().empty());
    h.BeginPendingSlotEditSet(ctx, {0, 1});
    SlotOf(*p, 0, 0).PhotoZoom = 2;
    // Frame 1 is removed after frame 0 was zoomed: the step is recorded, SlotCount is the one
    // remaining frame, and the missing frame's After equals its Before.
    p->Spreads()[0]->Slots().pop_back();
    h.CommitPendingSlotEdit(ctx, false);
    ASSERT_EQ(h.UndoStack().size(), 1u);
    const TUndoStep& s = *h.UndoStack()[0];
    EXPECT_EQ(s.SlotCount, 1);
    EXPECT_DOUBLE_EQ(s.After[0].PhotoZoom, 2);
    EXPECT_TRUE(GeomEqual(s.After[1], s.Before[1]));
  }
}

TEST(UndoHistory, PendingEditOpensOverTheSelectionElseTheActiveFrame) {
  auto p = Album(1, 4);
  const struct {
    TSlotSelection selection;
    TIntArray expected;
  } cases[] = {{{{3, 1}, 1}, {3, 1}}, {{{}, 2}, {2}}, {{{}, -1}, {}}};
  for (const auto& c : cases) {
    TUndoHistory h;
    h.BeginPendingSlotEdit({p.get(), 0, c.selection});
    EXPECT_EQ(h.PendingSlotEditOpen(), !c.expected.empty());
    EXPECT_EQ(h.PendingSlotIndices(), c.expected);
  }
}

// --- whole-album snapshot and selection -------------------------------------------------

TEST(UndoHistory, RestoreAllSpreadSlotsLeavesSpreadsBeyondTheSnapshot) {
  auto p = Album(3, 2);
  // One snapshot per spread; the last is dropped, so the restore covers spreads 0 and 1 only.
  TSpreadSlotSnapshotArray snapshot = SnapshotAllSpreadSlots(p.get());
  ASSERT_EQ(snapshot.size(), 3u);
  snapshot.pop_back();
  // Every spread is changed: spread 0's frame replaced, spread 1 emptied, spread 2's frame moved
  // and a third frame added.
  SlotOf(*p, 0, 1) = DistinctSlot();
  p->Spreads()[1]->Slots().clear();
  SlotOf(*p, 2, 0).X = 0.9;
  p->Spreads()[2]->Slots().push_back(std::make_unique<TPhotoSlot>());

  RestoreAllSpreadSlots(p.get(), snapshot);
  // Spreads 0 and 1 get back their two frames with the snapshot's values, including the frames of
  // the emptied spread.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(p->Spreads()[size_t(i)]->Slots().size(), 2u) << i;
    for (int k = 0; k < 2; ++k) EXPECT_TRUE(GeomEqual(SnapshotSlot(SlotOf(*p, i, k)), snapshot[size_t(i)][size_t(k)]));
  }
  // Spread 2 lies past the snapshot and keeps its three frames and X 0.9.
  EXPECT_EQ(p->Spreads()[2]->Slots().size(), 3u);
  EXPECT_DOUBLE_EQ(SlotOf(*p, 2, 0).X, 0.9);

  // No project gives an empty snapshot.
  EXPECT_TRUE(SnapshotAllSpreadSlots(nullptr).empty());
  RestoreAllSpreadSlots(nullptr, snapshot);  // no project: nothing to restore, no crash
}

TEST(UndoHistory, RestoreSelectionSnapshotKeepsTheValidMembers) {
  auto p = Album(2, 3);
  // Members outside 0..2 are dropped; an invalid active (7) falls back to the last valid member,
  // 2; a valid active (0) stays even when it is not in the list; a missing spread (5) empties the
  // selection.
  const struct {
    const char* name;
    int currentSpread;
    TIntArray list;
    int active;
    TIntArray frames;
    int expectedActive;
  } cases[] = {
      {"invalid members dropped, last valid one active", 0, {4, 1, 9, -1, 2}, 7, {1, 2}, 2},
      {"a valid active index is kept", 0, {1, 2}, 0, {1, 2}, 0},
      {"empty list and no active frame", 0, {}, -1, {}, -1},
      {"no current spread", 5, {0, 1}, 1, {}, -1},
  };
  // Each case starts from a full selection with frame 1 active, so the result must replace it
  // rather than merge.
  for (const auto& c : cases) {
    TSlotSelection selection{{0, 1, 2}, 1};
    RestoreSelectionSnapshot(p.get(), c.currentSpread, c.list, c.active, selection);
    EXPECT_EQ(selection.Slots, c.frames) << c.name;
    EXPECT_EQ(selection.Active, c.expectedActive) << c.name;
  }
}

// --- ownership ------------------------------------------------------------------------------

namespace {

// Counts live CountedSpread objects, so the test can see when the history frees one.
int LiveSpreads = 0;

struct CountedSpread : TAlbumSpread {
  CountedSpread() { ++LiveSpreads; }
  // override compiles only because TAlbumSpread's destructor is virtual, so deleting through the
  // base pointer the step holds runs this counter.
  ~CountedSpread() override { --LiveSpreads; }
};

// A remove step for spread 0 that owns a counted spread.
std::unique_ptr<TUndoStep> RemoveStep() {
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskSpreadRemove;
  step->SpreadIndex = 0;
  step->RemovedSpread = std::make_unique<CountedSpread>();
  return step;
}

}  // namespace

TEST(UndoHistory, AStepFreedWhileItOwnsItsSpreadFreesTheSpread) {
  {
    TUndoHistory h;
    h.RegisterUndoStep(RemoveStep());
    // The step owns its spread until the spread is moved out.
    EXPECT_TRUE(h.UndoStack().back()->RemovedOwned());
    h.RedoStack().push_back(RemoveStep());
    EXPECT_EQ(LiveSpreads, 2);
    h.RegisterUndoStep(std::make_unique<TUndoStep>());  // empties the redo stack
    // The redo step's spread was freed with it.
    EXPECT_EQ(LiveSpreads, 1);
    h.DiscardUndoHistory();
    EXPECT_EQ(LiveSpreads, 0);
  }
  {
    TUndoHistory h;
    h.RegisterUndoStep(RemoveStep());
    // The remove step is the oldest, and MaxUndoSteps more pushes drop it while the history still
    // exists.
    for (int i = 0; i < MaxUndoSteps; ++i) h.RegisterUndoStep(std::make_unique<TUndoStep>());
    EXPECT_EQ(LiveSpreads, 0) << "dropping the oldest step frees its spread";
  }
  // A spread given back to the album belongs to the album.
  TAlbumProject album;
  {
    TUndoHistory h;
    h.RegisterUndoStep(RemoveStep());
    // Moving the spread into the album leaves the step without one, so RemovedOwned is false and
    // destroying the history at the end of the block leaves the spread alive.
    album.Spreads().push_back(std::move(h.UndoStack().back()->RemovedSpread));
    EXPECT_FALSE(h.UndoStack().back()->RemovedOwned());
  }
  EXPECT_EQ(LiveSpreads, 1);
  // The album now frees it.
  album.Spreads().clear();
  EXPECT_EQ(LiveSpreads, 0);
}

// A background step is recorded when any field of the background changed,
// and only then.
TEST(UndoHistory, ABackgroundStepIsRecordedForAChangeOfAnyOfItsFields) {
  const struct {
    const char* Name;
    std::function<void(TAlbumSpread&)> Change;
  } changes[] = {
      {"left page colour", [](TAlbumSpread& S) { S.LeftBackgroundColor = 0x102030; }},
      {"right page colour", [](TAlbumSpread& S) { S.RightBackgroundColor = 0x302010; }},
      {"picture", [](TAlbumSpread& S) { S.BackgroundImageFile = QStringLiteral("/fundo.jpg"); }},
      {"scope", [](TAlbumSpread& S) { S.BackgroundImageScope = 2; }},
      {"zoom", [](TAlbumSpread& S) { S.BackgroundImageZoom = 1.5; }},
      {"horizontal pan", [](TAlbumSpread& S) { S.BackgroundImageOffsetX = 0.3; }},
      {"vertical pan", [](TAlbumSpread& S) { S.BackgroundImageOffsetY = 0.3; }},
  };
  // Each case changes a single field between Begin and Commit, so the one recorded step shows that
  // field alone is enough.
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    auto p = Album(1, 1);
    const TUndoContext ctx{p.get(), 0, {}};
    TUndoHistory h;
    TAlbumSpread& spread = *p->Spreads()[0];
    auto step = h.BeginBackgroundStep(ctx, 0, SnapshotSpreadBg(spread));
    c.Change(spread);
    h.CommitBackgroundStep(ctx, std::move(step));
    EXPECT_EQ(h.UndoStack().size(), 1u);
  }
}
