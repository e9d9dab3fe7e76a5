// The slot inspector's logic without a window: what a typed geometry value
// does, the quarter turns, the order target, the border scope, what the
// inspector shows, and the turned-proxy cache.
#include <gtest/gtest.h>

#include <QPainter>

#include "canvas/UPageThumbnails.h"
#include "canvas/UPhotoProxyCache.h"
#include "canvas/USlotInspectorState.h"
#include "model/UAlbumProject.h"

namespace {

// A project of one spread of AWidthCm x AHeightCm with frames at these boxes.
std::unique_ptr<TAlbumProject> Album(double AWidthCm, double AHeightCm, std::initializer_list<QRectF> AFrames) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(1);
  p->SetSpreadWidthCm(AWidthCm);
  p->SetSpreadHeightCm(AHeightCm);
  for (const QRectF& r : AFrames) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
    p->Spreads()[0]->Slots().push_back(std::move(slot));
  }
  return p;
}

// The four floats are left, top, right and bottom as fractions of the spread.
TSlotBounds Box(float L, float T, float R, float B) { return {L, T, R, B}; }

}  // namespace

TEST(SlotInspectorState, GeometryFieldAcceptanceRules) {
  struct TCase {
    const char* Name;
    TSlotBounds B;
    int Field;
    double Value;
    bool Lock;
    TGeometryEditKind Kind;
    double A, Bv;  // DX, DY for a move; SX, SY for a scale
  };
  // 0.4 of a 50 cm width is 20 cm, and 0.4 of a 25 cm height is 10 cm.
  const TSlotBounds group = Box(0.1f, 0.2f, 0.5f, 0.6f);  // 20 x 10 cm of a 50 x 25 cm spread
  const TCase cases[] = {
      {"zero width", group, gfWidth, 0, true, gekRefused, 0, 0},
      {"negative width", group, gfWidth, -5, true, gekRefused, 0, 0},
      {"negative height", group, gfHeight, -0.01, false, gekRefused, 0, 0},
      {"width 12.5 locked", group, gfWidth, 12.5, true, gekScale, 0.625, 0.625},
      {"width 12.5 free", group, gfWidth, 12.5, false, gekScale, 0.625, 1},
      {"height 5 locked", group, gfHeight, 5, true, gekScale, 0.5, 0.5},
      {"width to the spread's width", group, gfWidth, 50 * 0.6, false, gekScale, 1.5, 1},
      {"width past the spread's edge", group, gfWidth, 50 * 0.61, false, gekRefused, 0, 0},
      {"X to the right edge", group, gfX, 30, false, gekMove, 0.5, 0},
      {"X past the right edge", group, gfX, 30.01, false, gekRefused, 0, 0},
      {"X before the left edge", group, gfX, -0.01, false, gekRefused, 0, 0},
      {"Y down to the bottom", group, gfY, 15, false, gekMove, 0, 0.4},
      {"Y past the bottom", group, gfY, 15.01, false, gekRefused, 0, 0},
      {"within 0.0001 of X", group, gfX, 5.00009, false, gekUnchanged, 0, 0},
      {"within 0.0001 of the width", group, gfWidth, 20.00009, true, gekUnchanged, 0, 0},
      // A group centred at 0.9 of the width may not grow to 1.8 of it.
      {"group centred at 0.9 to 1.8", Box(0.85f, 0.2f, 0.95f, 0.6f), gfWidth, 50 * 1.8, false, gekRefused, 0, 0},
      {"group centred at 0.9 to 0.2", Box(0.85f, 0.2f, 0.95f, 0.6f), gfWidth, 50 * 0.2, false, gekScale, 2, 1},
      // A damaged frame of zero width is never scaled (no division by zero).
      {"zero-width group, height", Box(0.3f, 0.2f, 0.3f, 0.6f), gfHeight, 5, true, gekRefused, 0, 0},
      {"zero-width group, width", Box(0.3f, 0.2f, 0.3f, 0.6f), gfWidth, 5, false, gekRefused, 0, 0},
      {"zero-height group, width", Box(0.1f, 0.4f, 0.5f, 0.4f), gfWidth, 10, true, gekRefused, 0, 0},
      {"zero-width group still moves", Box(0.3f, 0.2f, 0.3f, 0.6f), gfX, 25, false, gekMove, 0.2, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TGeometryEdit e = GeometryFieldEdit(c.B, c.Field, c.Value, 50, 25, c.Lock);
    ASSERT_EQ(e.Kind, c.Kind);
    if (c.Kind == gekMove) {
      EXPECT_NEAR(e.DX, c.A, 1e-6);
      EXPECT_NEAR(e.DY, c.Bv, 1e-6);
    } else if (c.Kind == gekScale) {
      EXPECT_NEAR(e.SX, c.A, 1e-6);
      EXPECT_NEAR(e.SY, c.Bv, 1e-6);
    }
  }
}

TEST(SlotInspectorState, QuarterTurnsRotationAndOrderTargets) {
  // Quarter turns wrap within 0..270, and a frame's rotation is clamped to ±360.
  EXPECT_EQ(TurnPhotoRotation(TurnPhotoRotation(0, -1), -1), 180);
  EXPECT_EQ(TurnPhotoRotation(0, -1), 270);
  EXPECT_EQ(TurnPhotoRotation(270, 1), 0);
  EXPECT_EQ(TurnPhotoRotation(90, 1), 180);
  EXPECT_EQ(ClampSlotRotation(400), 360);
  EXPECT_EQ(ClampSlotRotation(-400), -360);
  EXPECT_EQ(ClampSlotRotation(12.5), 12.5);

  struct TCase {
    int Cur, Count, Step;
    bool ToEnd;
    int Target;
  } cases[] = {{2, 5, -1, true, 0}, {2, 5, 1, true, 4}, {2, 5, -1, false, 1}, {2, 5, 1, false, 3},
               {4, 5, 1, false, 4}, {0, 5, -1, false, 0}, {4, 5, 1, true, 4}};
  for (const TCase& c : cases)
    EXPECT_EQ(SlotZOrderTarget(c.Cur, c.Count, c.Step, c.ToEnd), c.Target) << c.Cur << " " << c.Step << " " << c.ToEnd;
}

TEST(SlotInspectorState, EditedSlotsBoundsAndCapture) {
  auto p = Album(60, 30, {{0.1, 0.1, 0.2, 0.3}, {0.5, 0.2, 0.3, 0.5}, {0.0, 0.0, 0.1, 0.1}});
  TSpreadEditState s;
  // Index 7 is beyond the three frames and is dropped; the rest come out ascending.
  s.SelectedSlots = {1, 0, 7};  // a stale index is left out
  s.SelectedSlotIndex = 0;
  EXPECT_EQ(EditedSlots(p.get(), s), (TIntArray{0, 1}));
  TSlotBounds b;
  // The box is the union of frames 0 and 1: x 0.1..0.8, y 0.1..0.7.
  ASSERT_TRUE(CaptureSelectedGeometry(p.get(), s, b));
  EXPECT_FLOAT_EQ(b.Left, 0.1f);
  EXPECT_FLOAT_EQ(b.Top, 0.1f);
  EXPECT_FLOAT_EQ(b.Right, 0.8f);
  EXPECT_FLOAT_EQ(b.Bottom, 0.7f);
  // Every frame in the spread has its original geometry recorded, not only the selected ones.
  ASSERT_EQ(s.GroupOriginalW.size(), 3u) << "every frame's geometry is recorded";
  EXPECT_DOUBLE_EQ(s.GroupOriginalX[2], 0.0);

  s.SelectedSlots.clear();
  // With the list empty, the active frame alone is edited.
  s.SelectedSlotIndex = 2;
  EXPECT_EQ(EditedSlots(p.get(), s), (TIntArray{2}));
  s.SelectedSlotIndex = -1;
  // With nothing selected, capture fails and leaves the box inverted: left 1, right 0.
  EXPECT_FALSE(CaptureSelectedGeometry(p.get(), s, b));
  EXPECT_FLOAT_EQ(b.Left, 1.0f);
  EXPECT_FLOAT_EQ(b.Right, 0.0f);
}

TEST(SlotInspectorState, BorderScopeSlots) {
  auto p = Album(60, 30, {{0, 0, 0.1, 0.1}, {0.2, 0, 0.1, 0.1}, {0.4, 0, 0.1, 0.1}});
  TSpreadEditState s;
  s.SelectedSlots = {2, 0};
  s.SelectedSlotIndex = 0;
  // With the whole-spread flag set, every frame is affected regardless of the selection.
  EXPECT_EQ(BorderAffectedSlots(p.get(), s, true), (TIntArray{0, 1, 2}));
  EXPECT_EQ(BorderAffectedSlots(p.get(), s, false), (TIntArray{0, 2})) << "ascending";
  s.SelectedSlots.clear();
  s.SelectedSlotIndex = 1;
  // An empty selection falls back to the active frame, without writing it into the list.
  EXPECT_EQ(BorderAffectedSlots(p.get(), s, false), (TIntArray{1}));
  EXPECT_TRUE(s.SelectedSlots.empty());
  EXPECT_EQ(BorderTargetSlots(p.get(), s, true), (TIntArray{0, 1, 2}));
  EXPECT_TRUE(s.SelectedSlots.empty()) << "the whole spread leaves the selection alone";
  // Unlike `BorderAffectedSlots`, this call writes the active frame into the empty selection.
  EXPECT_EQ(BorderTargetSlots(p.get(), s, false), (TIntArray{1}));
  EXPECT_EQ(s.SelectedSlots, (TIntArray{1})) << "the active frame joins the empty list";
  // A spread index past the end gives an empty list.
  s.CurrentSpread = 3;
  EXPECT_TRUE(BorderAffectedSlots(p.get(), s, true).empty());
}

TEST(SlotInspectorState, ViewOfTheSelection) {
  auto p = Album(60, 30, {{0.1, 0.2, 0.2, 0.3}, {0.5, 0.1, 0.3, 0.5}});
  p->Spreads()[0]->Slots()[1]->BorderWidthMm = 1.5;
  p->Spreads()[0]->Slots()[1]->PhotoZoom = 1.26;
  p->Spreads()[0]->Slots()[1]->PhotoIndex = 0;
  p->Spreads()[0]->Slots()[1]->RotationDeg = 12.5;
  TSpreadEditState s;
  s.SelectedSlots = {0, 1};
  s.SelectedSlotIndex = 1;
  // The union spans x 0.1..0.8 and y 0.1..0.6 of a 60 x 30 cm spread: X 6, W 42, Y 3, H 15 cm.
  TSlotInspectorView v = ComputeSlotInspectorView(p.get(), s, false);
  EXPECT_TRUE(v.Selected && v.Group && v.CanAlign);
  EXPECT_FALSE(v.Single) << "a group has no rotation, flips or order";
  EXPECT_NEAR(v.X, 6, 1e-5);
  EXPECT_NEAR(v.Y, 3, 1e-5);
  EXPECT_NEAR(v.W, 42, 1e-5);
  EXPECT_NEAR(v.H, 15, 1e-5);
  EXPECT_TRUE(v.HasPhoto);
  // Zoom 1.26 is shown as 26 and a 1.5 mm border as 15.
  EXPECT_EQ(v.ZoomPosition, 26);
  EXPECT_EQ(v.BorderPosition, 15);

  s.SelectedSlots = {1};
  v = ComputeSlotInspectorView(p.get(), s, false);
  EXPECT_TRUE(v.Single && v.CanReorder && !v.Group && !v.CanAlign);
  EXPECT_EQ(v.RotationDeg, 12.5);

  // Nothing selected: the borders show the first frame and apply only to the whole spread.
  s.ClearSlotSelection();
  v = ComputeSlotInspectorView(p.get(), s, false);
  EXPECT_FALSE(v.Selected || v.HasSlot || v.BorderCanApply);
  EXPECT_TRUE(v.BorderScopeEnabled && v.HasBorderSlot);
  EXPECT_EQ(v.BorderWidthMm, 0);
  // The third argument is the whole-spread border scope: with it, borders can be applied with
  // nothing selected.
  v = ComputeSlotInspectorView(p.get(), s, true);
  EXPECT_TRUE(v.BorderCanApply);

  // A spread marked `Ready` shows as protected.
  p->Spreads()[0]->Ready = true;
  EXPECT_TRUE(ComputeSlotInspectorView(p.get(), s, true).Protected);
  EXPECT_FALSE(ComputeSlotInspectorView(nullptr, s, true).HasProject);
}

TEST(SlotInspectorState, TurnedProxiesAreMadeOnceAndDropped) {
  TPhotoProxyCache cache;
  QImage proxy(4, 2, QImage::Format_RGB32);
  proxy.fill(Qt::red);
  proxy.setPixel(0, 0, qRgb(0, 0, 255));
  // No turn returns the proxy itself, and a null proxy stays null.
  EXPECT_EQ(cache.RotatedProxyForSlot(&proxy, 3, 0), &proxy);
  EXPECT_EQ(cache.RotatedProxyForSlot(nullptr, 3, 1), nullptr);
  // The cache key is photo × 4 + turns; here 3 × 4 + 1 = 13.
  const QImage* turned = cache.RotatedProxyForSlot(&proxy, 3, 1);
  ASSERT_NE(turned, nullptr);
  // A clockwise quarter turn of 4 x 2 gives 2 x 4, with the pixel from (0, 0) at (1, 0).
  EXPECT_EQ(turned->size(), QSize(2, 4));
  EXPECT_EQ(turned->pixel(1, 0), qRgb(0, 0, 255)) << "clockwise: the top-left corner goes to the top right";
  EXPECT_EQ(cache.RotatedPhotoCache().count(3 * 4 + 1), 1u);
  // Changing the source does not refresh the cached turn: it keeps the first result.
  proxy.fill(Qt::green);
  EXPECT_EQ(cache.RotatedProxyForSlot(&proxy, 3, 1)->pixel(1, 0), qRgb(0, 0, 255)) << "made once, kept until dropped";
  cache.RotatedProxyForSlot(&proxy, 3, 2);
  // Drops every turned copy of photo 3, both 1 and 2 turns here.
  cache.InvalidateRotated(3);
  EXPECT_TRUE(cache.RotatedPhotoCache().empty());
}

TEST(SlotInspectorState, PagePreviewDrawsTurnedPhotosFromTheCache) {
  auto p = Album(60, 30, {{0, 0, 1, 1}});
  p->PhotoFiles() << QStringLiteral("a.png");
  TPhotoSlot& slot = *p->Spreads()[0]->Slots()[0];
  slot.PhotoIndex = 0;
  // 270° is three quarter turns, so the preview asks the cache for key 0 × 4 + 3.
  slot.PhotoRotationDeg = 270;
  QImage proxy(120, 58, QImage::Format_RGB32);
  proxy.fill(Qt::red);
  TPhotoProxyCache cache;
  TPageThumbnailCache thumbnails;
  // The thumbnail cache gets its turned images through this callback instead of turning them
  // itself.
  thumbnails.SetTurnedSource([&](const QImage* AProxy, int APhoto, int ATurns) {
    return cache.RotatedProxyForSlot(AProxy, APhoto, ATurns);
  });
  ASSERT_TRUE(thumbnails.TryBuild(p.get(), 0, [&](int) { return &proxy; }));
  EXPECT_EQ(cache.RotatedPhotoCache().count(0 * 4 + 3), 1u);
}
