#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FaceTestFaces.h"
#include "layout/UFaceAssign.h"
#include "layout/USafeCrop.h"
#include "model/UImageOrientation.h"

namespace {

TPhotoFaceInfo Photo(double ratio, TFaceInfoArray faces) {
  TPhotoFaceInfo p;
  p.OrientedRatio = ratio;
  p.ExifOrient = 1;
  p.Faces = std::move(faces);
  return p;
}

TFaceAssignConfig NoFloor() {
  TFaceAssignConfig c = DefaultFaceAssignConfig();
  c.Floor = 0;
  return c;
}

}  // namespace

TEST(FaceRecords, DefaultPhotoReadsAsNotAnalysed) {
  const TPhotoFaceInfo p;
  EXPECT_EQ(p.OrientedRatio, 0);
  EXPECT_TRUE(p.Faces.empty());
  EXPECT_EQ(p.ExifOrient, 0);
  const TSafeCropResult r;
  EXPECT_FALSE(r.HasFaces);
  EXPECT_EQ(r.CropNorm.R, 0);
  EXPECT_EQ(r.QualityScore, 0);
}

TEST(FaceAssign, BboxKeptIsTheFractionOfTheBoxInsideTheCrop) {
  EXPECT_DOUBLE_EQ(BboxKept({0.2, 0.2, 0.4, 0.4}, {0, 0, 1, 1}), 1);
  EXPECT_DOUBLE_EQ(BboxKept({0.2, 0.2, 0.4, 0.4}, {0.3, 0, 1, 1}), 0.5);
  EXPECT_DOUBLE_EQ(BboxKept({0.2, 0.2, 0.4, 0.4}, {0.4, 0, 1, 1}), 0);  // touching only
  EXPECT_DOUBLE_EQ(BboxKept({0.2, 0.2, 0.2, 0.4}, {0.5, 0.5, 1, 1}), 1);  // no area
}

TEST(FaceAssign, NeutralWithoutFacesOrWithNothingToProtect) {
  TSafeCropResult crop;
  crop.HasFaces = true;
  crop.CropNorm.R = 0.7;
  QString why = QStringLiteral("old");
  EXPECT_EQ(FaceAssignFactor(Photo(1.5, {}), 0.8, DefaultFaceAssignConfig(), crop, why), 1);
  EXPECT_EQ(why, QStringLiteral("sem faces -> 1.00"));
  EXPECT_FALSE(crop.HasFaces);
  EXPECT_EQ(crop.CropNorm.R, 0);
  EXPECT_EQ(crop.AreaKept, 0);

  // A face with non-finite values carries no information.
  TFaceInfo broken = Face(0.4, 0.4, 0.2, 0.2);
  broken.Y = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(FaceAssignFactor(Photo(1.5, {broken}), 0.8, DefaultFaceAssignConfig(), crop, why), 1);
  EXPECT_EQ(why, QStringLiteral("fallback (só faces weak / sem info útil) -> 1.00"));
  EXPECT_TRUE(crop.FallbackUsed);
}

TEST(FaceAssign, ImageWidthRoundsTheRatioHalfToEven) {
  TSafeCropResult crop;
  QString why;
  FaceAssignFactor(Photo(1.03125, {Face(0.4, 0.4, 0.1, 0.1)}), 1.0, DefaultFaceAssignConfig(), crop, why);
  EXPECT_EQ(crop.BaselineCrop.L, BaselineCrop(10312, 10000, 1.0).L);
  EXPECT_NE(crop.BaselineCrop.L, BaselineCrop(10313, 10000, 1.0).L);
}

TEST(FaceAssign, UntouchedFacesGiveOne) {
  TSafeCropResult crop;
  QString why;
  EXPECT_EQ(FaceAssignFactor(Photo(1.5, {Face(0.45, 0.3, 0.1, 0.15)}), 1.0, DefaultFaceAssignConfig(), crop, why), 1);
  EXPECT_EQ(why, QStringLiteral("primHurt=0 secHurt=0 marginSac=N ctrShift=0.000 -> 1.000"));
  EXPECT_TRUE(crop.BaselineWasSafe);
}

TEST(FaceAssign, HurtFacesMultiplyDownToTheFloor) {
  TSafeCropResult crop;
  QString why;
  // One face twice as wide as a quarter-width slot: half of it is kept.
  EXPECT_NEAR(FaceAssignFactor(Photo(1.0, {Face(0.3, 0.3, 0.5, 0.3)}), 0.25, DefaultFaceAssignConfig(), crop, why),
              0.45 + 0.55 * 0.5, 1e-12);
  EXPECT_EQ(why, QStringLiteral("primHurt=1 secHurt=0 marginSac=N ctrShift=0.050 -> 0.725"));
  EXPECT_TRUE(crop.PartialFaceLoss);

  // Two grouped primary faces at the edges of a narrow slot: both lost.
  const TPhotoFaceInfo pair = Photo(1.0, {Face(0.1, 0.3, 0.1, 0.3), Face(0.8, 0.3, 0.1, 0.3)});
  EXPECT_NEAR(FaceAssignFactor(pair, 0.2, NoFloor(), crop, why), 0.2 * 0.2, 1e-12);
  EXPECT_EQ(why, QStringLiteral("primHurt=2 secHurt=0 marginSac=N ctrShift=0.000 -> 0.040"));
  EXPECT_DOUBLE_EQ(FaceAssignFactor(pair, 0.2, DefaultFaceAssignConfig(), crop, why), 0.35);
  EXPECT_EQ(why, QStringLiteral("primHurt=2 secHurt=0 marginSac=N ctrShift=0.000 -> 0.350"));

  // Two separate faces: the second one is secondary and lost as well.
  const TPhotoFaceInfo apart = Photo(1.0, {Face(0.0, 0.4, 0.1, 0.1), Face(0.9, 0.4, 0.1, 0.1)});
  EXPECT_NEAR(FaceAssignFactor(apart, 0.2, NoFloor(), crop, why), 0.2 * 0.68, 1e-12);
  EXPECT_EQ(why, QStringLiteral("primHurt=1 secHurt=1 marginSac=N ctrShift=0.000 -> 0.136"));

  // A large face at the left edge holds the crop there; the smaller face on
  // the right (a group of its own, too big to be weak) keeps 0.05 of its 0.12.
  const TPhotoFaceInfo partial = Photo(1.0, {Face(0.0, 0.3, 0.3, 0.3, 1.0), Face(0.75, 0.3, 0.12, 0.12, 0.5)});
  EXPECT_NEAR(FaceAssignFactor(partial, 0.8, DefaultFaceAssignConfig(), crop, why), 0.85 + 0.15 * (0.05 / 0.12),
              1e-12);
  EXPECT_TRUE(why.startsWith(QStringLiteral("primHurt=0 secHurt=1 marginSac=N ctrShift=0.100 -> 0.91")))
      << why.toStdString();
}

TEST(FaceAssign, MarginAndCentreShiftMultipliers) {
  TSafeCropResult crop;
  QString why;
  // A portrait photo in a landscape slot, the face near the top: the crop moves
  // by more than 0.15 but keeps the face with its margins.
  EXPECT_NEAR(FaceAssignFactor(Photo(1000.0 / 1500, {Face(0.4, 0.1, 0.2, 0.1)}), 1.5, DefaultFaceAssignConfig(),
                               crop, why),
              0.95, 1e-12);
  EXPECT_EQ(why, QStringLiteral("primHurt=0 secHurt=0 marginSac=N ctrShift=0.218 -> 0.950"));

  // A face too tall for its margins.
  const double f = FaceAssignFactor(Photo(1000.0 / 1500, {Face(0.3, 0.05, 0.4, 0.4)}), 1.5,
                                    DefaultFaceAssignConfig(), crop, why);
  EXPECT_TRUE(crop.SafeMarginSacrificed);
  EXPECT_NEAR(f, 0.93 * 0.95, 1e-12);
  EXPECT_TRUE(why.startsWith(QStringLiteral("primHurt=0 secHurt=0 marginSac=S ctrShift=0.228 -> 0.88")))
      << why.toStdString();
}

TEST(FaceAssign, SafeCropToSlotOffset) {
  struct Case {
    TCropRectF crop;
    double ratio, aspect;
    int orientation;
    bool ok;
    double zoom, ox, oy;
  };
  const Case cases[] = {
      {{0.25, 0, 0.75, 1}, 1.0, 0.5, 1, true, 1, 0, 0},          // centred
      {{0, 0, 0.5, 1}, 1.0, 0.5, 0, true, 1, -1, 0},             // left edge
      {{0.5, 0, 1, 1}, 1.0, 0.5, 1, true, 1, 1, 0},              // right edge
      {{0, 0.2, 1, 0.6}, 1.0, 2.5, 1, true, 1, 0, -1.0 / 3},     // full width: no horizontal offset
      {{0.5, 0.5, 0.25, 0.25}, 1.0, 1.0, 1, true, 4, -1.0 / 3, -1.0 / 3},  // corners in either order
      {{0.375, 0, 0.625, 1}, 1.0, 0.5, 1, true, 2, 0, 0},        // narrower than the slot window: zoom
      {{0.25, 0, 0.75, 1}, 1.0, 0.5, 6, false, 1, 0, 0},         // turned photos are not mapped
      {{0.25, 0, 0.75, 1}, 1.0, 0.5, 3, false, 1, 0, 0},
      {{0.3, 0, 0.30005, 1}, 1.0, 0.5, 1, false, 1, 0, 0},       // degenerate crop
      {{0.25, 0, 0.75, 1}, 0.0, 0.5, 1, false, 1, 0, 0},         // no ratio
      {{0.25, 0, 0.75, 1}, 1.0, -1, 1, false, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.crop.L << "," << c.crop.T << "," << c.crop.R << "," << c.crop.B << " o"
                                    << c.orientation);
    double zoom = -5, ox = -5, oy = -5;
    EXPECT_EQ(SafeCropToSlotOffset(c.crop, c.ratio, c.aspect, c.orientation, zoom, ox, oy), c.ok);
    EXPECT_NEAR(zoom, c.zoom, 1e-12);
    EXPECT_NEAR(ox, c.ox, 1e-12);
    EXPECT_NEAR(oy, c.oy, 1e-12);
  }
}

TEST(FaceAssign, ComputedCropMapsToUnitZoomAndItsOwnPosition) {
  const TPhotoFaceInfo photo = Photo(1.5, {Face(0.05, 0.3, 0.1, 0.15)});
  TSafeCropResult crop;
  QString why;
  FaceAssignFactor(photo, 0.8, DefaultFaceAssignConfig(), crop, why);
  ASSERT_FALSE(crop.FallbackUsed);
  ASSERT_FALSE(crop.BaselineWasSafe);
  double zoom, ox, oy;
  ASSERT_TRUE(SafeCropToSlotOffset(crop.CropNorm, photo.OrientedRatio, 0.8, photo.ExifOrient, zoom, ox, oy));
  EXPECT_NEAR(zoom, 1, 1e-4);
  // The slot window starts where the crop starts.
  const double cw = crop.CropNorm.R - crop.CropNorm.L;
  EXPECT_NEAR((1 - cw) * (ox + 1) / 2, crop.CropNorm.L, 1e-12);
  EXPECT_LT(ox, 0);
  EXPECT_EQ(oy, 0);
}

TEST(FaceAssign, ExifMappingsInvertTheDisplayTransform) {
  // Each stored pixel's upright place, as the photo re-orientation computes it,
  // maps back to that pixel.
  const int w = 3, h = 2;
  for (int o = 1; o <= 8; ++o) {
    const bool swaps = o >= 5;
    const int ow = swaps ? h : w, oh = swaps ? w : h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int ox, oy;
        ASSERT_TRUE(RawPixelToOriented(x, y, w, h, o, ox, oy));
        double xr, yr;
        ExifDisplayPointToRaw((ox + 0.5) / ow, (oy + 0.5) / oh, o, xr, yr);
        EXPECT_NEAR(xr, (x + 0.5) / w, 1e-12) << "orientation " << o << " pixel " << x << "," << y;
        EXPECT_NEAR(yr, (y + 0.5) / h, 1e-12) << "orientation " << o << " pixel " << x << "," << y;
      }
    EXPECT_DOUBLE_EQ(ExifRawRatio(1.5, o), swaps ? 1 / 1.5 : 1.5);
  }
  double xr, yr;
  ExifDisplayPointToRaw(0.2, 0.7, 9, xr, yr);
  EXPECT_EQ(xr, 0.2);
  EXPECT_EQ(yr, 0.7);
  EXPECT_DOUBLE_EQ(ExifRawRatio(0, 6), 1e6);

  // A crop maps to the bounding box of its corners.
  const TCropRectF raw = ExifCropOrientedToRaw({0.1, 0.2, 0.4, 0.9}, 6);
  EXPECT_DOUBLE_EQ(raw.L, 0.2);
  EXPECT_DOUBLE_EQ(raw.T, 0.6);
  EXPECT_DOUBLE_EQ(raw.R, 0.9);
  EXPECT_DOUBLE_EQ(raw.B, 0.9);
}

namespace {

// A framing of a photo in a frame, judged against a line across the frame
// from first principles: where the shown part lies, what of each face it
// shows, and how far that lies from the line (fractions of the frame's width).
struct TLineCase {
  const char* What;
  double Ratio, Aspect, Zoom, OffY, At;
  TFaceInfoArray Faces;
  double Start;  // the framing's offset before
  bool MayShift;
  bool Clears;  // some framing keeps the faces off the line
};

constexpr double kClearance = 0.02 / 0.95;  // 0.02 of a spread, for a band 0.95 of it wide

struct TShown {
  double L, T, W, H;
};

TShown ShownAt(const TLineCase& c, double offX) {
  const double w = std::min(1.0, c.Aspect / c.Ratio) / c.Zoom, h = std::min(1.0, c.Ratio / c.Aspect) / c.Zoom;
  return {(1 - w) / 2 * (1 + offX), (1 - h) / 2 * (1 + c.OffY), w, h};
}

bool ShownWhole(const TFaceInfo& f, const TShown& s) { return f.X >= s.L - 1e-9 && f.X + f.W <= s.L + s.W + 1e-9; }

// No shown part of a face within the clearance of the line, and every face
// shown whole at `fromX` still shown whole.
bool ClearAt(const TLineCase& c, double fromX, double offX) {
  const TShown from = ShownAt(c, fromX), s = ShownAt(c, offX);
  for (const TFaceInfo& f : c.Faces) {
    if (!std::isfinite(f.X)) continue;
    const bool rowsShown = f.Y < s.T + s.H && f.Y + f.H > s.T;
    if (rowsShown && ShownWhole(f, from) && !ShownWhole(f, s)) return false;
    const double a = (std::max(f.X, s.L) - s.L) / s.W, b = (std::min(f.X + f.W, s.L + s.W) - s.L) / s.W;
    if (!rowsShown || a >= b) continue;
    const double gap = a < c.At && b > c.At ? 0 : std::min(std::abs(a - c.At), std::abs(b - c.At));
    if (gap < kClearance - 1e-9) return false;
  }
  return true;
}

}  // namespace

// The framing moves sideways the least that keeps every face it shows off
// the line, and keeps whole the faces it showed whole; where no framing does,
// or it may not move, it stays. Judged against every offset on a fine grid.
TEST(FaceAssign, FacesKeptOffALineAcrossTheFrame) {
  const TFaceInfo middle = Face(0.485, 0.3, 0.03, 0.2);
  const TLineCase cases[] = {
      {"a face on the line, room to move", 5, 4, 1, 0, 0.5, {middle}, 0, true, true},
      {"a face on the line, the framing moved", 5, 4, 1, 0, 0.5, {middle}, 0.3, true, true},
      {"faces either side of the line", 5, 4, 1, 0, 0.5, {Face(0.46, 0.3, 0.03, 0.2), Face(0.51, 0.3, 0.03, 0.2)}, 0,
       true, true},
      {"a face already clear", 5, 4, 1, 0, 0.5, {Face(0.3, 0.3, 0.03, 0.2)}, -0.2, true, true},
      {"a line off the frame's middle", 5, 4, 1, 0, 0.3, {Face(0.33, 0.3, 0.03, 0.2)}, 0, true, true},
      {"a zoomed framing of a photo the frame shows whole", 3, 4.6, 1.2, 0.5, 0.5, {middle}, 0, true, true},
      {"a face whole at the left edge holds the photo", 5, 4, 1, 0, 0.5,
       {Face(0.48, 0.3, 0.03, 0.2), Face(0.1, 0.3, 0.03, 0.2)}, 0, true, true},
      {"faces whole at both edges", 5, 4, 1, 0, 0.5, {middle, Face(0.1, 0.3, 0.03, 0.2), Face(0.87, 0.3, 0.03, 0.2)},
       0, true, false},
      {"the frame shows the photo's whole width", 3, 4.6, 1, 0, 0.5, {middle}, 0, true, false},
      {"a face on the line cropped out above", 3, 4.6, 1, 0, 0.5, {Face(0.485, 0.02, 0.03, 0.1)}, 0, true, true},
      {"moving not allowed", 5, 4, 1, 0, 0.5, {middle}, 0, false, false},
  };
  for (const TLineCase& c : cases) {
    SCOPED_TRACE(c.What);
    double offX = c.Start;
    const bool clears = KeepFacesOffLine(c.Faces, c.Ratio, c.Aspect, c.Zoom, c.OffY, c.At, kClearance, c.MayShift, offX);
    EXPECT_EQ(clears, c.Clears);
    if (!clears || !c.MayShift || ClearAt(c, c.Start, c.Start)) {
      EXPECT_EQ(offX, c.Start);
    }
    if (clears) {
      EXPECT_TRUE(ClearAt(c, c.Start, offX)) << offX;
    }
    // No framing that the move passed over, or that a refusal missed, keeps the faces off.
    const double startL = ShownAt(c, c.Start).L, movedBy = std::abs(ShownAt(c, offX).L - startL);
    for (int i = -2000; i <= 2000 && c.MayShift; ++i) {
      const double other = i / 2000.0;
      if (!clears || std::abs(ShownAt(c, other).L - startL) < movedBy - 1e-9) {
        ASSERT_FALSE(ClearAt(c, c.Start, other)) << other;
      }
    }
  }
}
