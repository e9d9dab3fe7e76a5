#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FaceTestFaces.h"
#include "layout/USafeCrop.h"

using namespace SafeCrop;

namespace {

TSafeCropRequest Request(int w, int h, double aspect, TFaceInfoArray faces) {
  TSafeCropRequest r;
  r.ImageW = w;
  r.ImageH = h;
  r.TargetAspect = aspect;
  r.Faces = std::move(faces);
  return r;
}

void ExpectRect(const TCropRectF& r, double l, double t, double rr, double b, double tol = 1e-9) {
  EXPECT_NEAR(r.L, l, tol);
  EXPECT_NEAR(r.T, t, tol);
  EXPECT_NEAR(r.R, rr, tol);
  EXPECT_NEAR(r.B, b, tol);
}

}  // namespace

TEST(SafeCropRects, BaselineCropIsTheLargestCentredRectangle) {
  struct Case { int w, h; double aspect; TCropRectF expected; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {1000, 500, 1.0, {0.25, 0, 0.75, 1}},        // landscape photo, square slot
      {500, 1000, 1.0, {0, 0.25, 1, 0.75}},        // portrait photo, square slot
      {1000, 1500, 1.5, {0, 5.0 / 18, 1, 13.0 / 18}},
      {1500, 1000, 1.5, {0, 0, 1, 1}},             // same aspect
      {0, 100, 1.5, {0, 0, 1, 1}},                 // degenerate sizes and aspects
      {100, -1, 1.5, {0, 0, 1, 1}},
      {100, 100, 0, {0, 0, 1, 1}},
      {100, 100, -2, {0, 0, 1, 1}},
      {100, 100, nan, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " @" << c.aspect);
    ExpectRect(BaselineCrop(c.w, c.h, c.aspect), c.expected.L, c.expected.T, c.expected.R, c.expected.B);
  }
}

TEST(SafeCropRects, SafeBoundsClampAndContainment) {
  const TSafeCropConfig cfg = DefaultSafeCropConfig();
  ExpectRect(FaceSafeBounds(Face(0.4, 0.4, 0.2, 0.1), cfg), 0.35, 0.36, 0.65, 0.525);
  ExpectRect(FaceSafeBounds(Face(0.02, 0.9, 0.2, 0.2), cfg), 0, 0.82, 0.27, 1);
  // A face of no size still gets margins from a 1e-4 floor.
  ExpectRect(FaceSafeBounds(Face(0.5, 0.5, 0, 0), cfg), 0.5 - 0.25e-4, 0.5 - 0.4e-4, 0.5 + 0.25e-4, 0.5 + 0.25e-4,
             1e-12);

  ExpectRect(ClampRect({-0.2, 0.5, 1.3, 0.3}), 0, 0.5, 1, 0.5);
  ExpectRect(ClampRect({0.8, 0, 0.2, 1}), 0.8, 0, 0.8, 1);
  ExpectRect(RectUnion({0.1, 0.5, 0.3, 0.6}, {0.2, 0.1, 0.9, 0.55}), 0.1, 0.1, 0.9, 0.6);

  const TCropRectF outer{0.2, 0.2, 0.8, 0.8};
  EXPECT_TRUE(RectContains(outer, {0.2 - 0.5e-6, 0.2, 0.8, 0.8 + 0.5e-6}));
  EXPECT_FALSE(RectContains(outer, {0.2 - 2e-6, 0.2, 0.8, 0.8}));
  EXPECT_FALSE(RectContains(outer, {0.2, 0.2 - 2e-6, 0.8, 0.8}));
  EXPECT_FALSE(RectContains(outer, {0.2, 0.2, 0.8 + 2e-6, 0.8}));
  EXPECT_FALSE(RectContains(outer, {0.2, 0.2, 0.8, 0.8 + 2e-6}));
}

TEST(SafeCrop, NoFacesKeepsTheBaselineWithFullQuality) {
  TFaceEvalArray evals{TFaceEval{}};
  const TSafeCropResult r = ComputeSafeCropEx(Request(1000, 1000, 1.5, {}), DefaultSafeCropConfig(), evals);
  EXPECT_TRUE(evals.empty());
  EXPECT_FALSE(r.HasFaces);
  EXPECT_TRUE(r.FallbackUsed);
  EXPECT_TRUE(r.BaselineWasSafe);
  EXPECT_EQ(r.ProtectedFaceCount, 0);
  EXPECT_EQ(r.IgnoredFaceCount, 0);
  ExpectRect(r.CropNorm, 0, 1.0 / 6, 1, 5.0 / 6);
  EXPECT_NEAR(r.AreaKept, 2.0 / 3, 1e-12);
  EXPECT_NEAR(r.QualityScore, 1.0, 1e-12);
}

TEST(SafeCrop, NonFiniteFacesCountAsAbsent) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TFaceInfo bad = Face(0.1, 0.1, 0.2, 0.2);
  bad.W = nan;
  TFaceInfo badLandmark = Face(0.6, 0.1, 0.2, 0.2);
  badLandmark.Landmarks[2].X = std::numeric_limits<double>::infinity();

  TFaceEvalArray evals;
  TSafeCropResult r = ComputeSafeCropEx(Request(1000, 1000, 1.5, {bad, badLandmark}), DefaultSafeCropConfig(), evals);
  EXPECT_FALSE(r.HasFaces);
  EXPECT_TRUE(r.FallbackUsed);
  EXPECT_TRUE(evals.empty());

  // A finite face next to a broken one is evaluated alone, at index 0.
  r = ComputeSafeCropEx(Request(1000, 1000, 1.5, {bad, Face(0.4, 0.4, 0.2, 0.2)}), DefaultSafeCropConfig(), evals);
  ASSERT_EQ(evals.size(), 1u);
  EXPECT_EQ(evals[0].Index, 0);
  EXPECT_NEAR(evals[0].Bbox.L, 0.4, 1e-12);
  EXPECT_EQ(r.ProtectedFaceCount, 1);
}

TEST(SafeCrop, SameAspectAsThePhotoIsSafeWithoutShift) {
  TFaceEvalArray evals;
  const TSafeCropResult r =
      ComputeSafeCropEx(Request(1500, 1000, 1.5, {Face(0.02, 0.05, 0.15, 0.2)}), DefaultSafeCropConfig(), evals);
  EXPECT_TRUE(r.HasFaces);
  EXPECT_FALSE(r.FallbackUsed);
  EXPECT_TRUE(r.BaselineWasSafe);
  ExpectRect(r.CropNorm, 0, 0, 1, 1);
  EXPECT_EQ(r.CenterShift, 0);
  EXPECT_EQ(r.ProtectedFaceCount, 1);
}

TEST(SafeCrop, SingleFaceIsPrimaryWithRaisedScore) {
  TFaceEvalArray evals;
  // Low confidence, small and off centre: its own score would stay far below 0.8.
  ComputeSafeCropEx(Request(1000, 1000, 1.0, {Face(0.02, 0.05, 0.1, 0.1, 0.5)}), DefaultSafeCropConfig(), evals);
  ASSERT_EQ(evals.size(), 1u);
  EXPECT_EQ(evals[0].GroupAffinity, 0);
  EXPECT_DOUBLE_EQ(evals[0].Score, 0.8);
  EXPECT_TRUE(evals[0].InPrimaryGroup);
  EXPECT_EQ(evals[0].Importance, fimPrimary);
  EXPECT_TRUE(evals[0].Peripheral);
  EXPECT_DOUBLE_EQ(evals[0].SizeDominance, 1);
}

TEST(SafeCrop, PrimaryGroupIsTheLargestFirstOnEqualArea) {
  const TSafeCropConfig cfg = DefaultSafeCropConfig();
  TFaceEvalArray evals;
  // Two equal faces far apart: two groups, face 0's wins the tie.
  ComputeSafeCropEx(Request(1000, 1000, 1.0, {Face(0.1, 0.4, 0.1, 0.1), Face(0.8, 0.4, 0.1, 0.1)}), cfg, evals);
  ASSERT_EQ(evals.size(), 2u);
  EXPECT_TRUE(evals[0].InPrimaryGroup);
  EXPECT_FALSE(evals[1].InPrimaryGroup);
  EXPECT_EQ(evals[0].Importance, fimPrimary);
  EXPECT_EQ(evals[1].Importance, fimSecondary);  // as tall as the tallest: never weak
  EXPECT_NEAR(evals[0].GroupAffinity, 1 / (1 + 0.6 * 7), 1e-12);

  // A strictly larger second face takes the primary group.
  ComputeSafeCropEx(Request(1000, 1000, 1.0, {Face(0.1, 0.4, 0.1, 0.1), Face(0.8, 0.4, 0.11, 0.11)}), cfg, evals);
  EXPECT_FALSE(evals[0].InPrimaryGroup);
  EXPECT_TRUE(evals[1].InPrimaryGroup);
  EXPECT_EQ(evals[0].Importance, fimSecondary);

  // Faces 0 and 2 stand together and outweigh the larger face 1 on its own.
  ComputeSafeCropEx(
      Request(1000, 1000, 1.0, {Face(0.1, 0.1, 0.1, 0.1), Face(0.6, 0.6, 0.12, 0.12), Face(0.22, 0.1, 0.1, 0.1)}),
      cfg, evals);
  EXPECT_TRUE(evals[0].InPrimaryGroup);
  EXPECT_FALSE(evals[1].InPrimaryGroup);
  EXPECT_TRUE(evals[2].InPrimaryGroup);
}

TEST(SafeCrop, SmallDistantFaceIsWeakAndIgnored) {
  TFaceEvalArray evals;
  const TSafeCropResult r = ComputeSafeCropEx(
      Request(1000, 1000, 1.0, {Face(0.4, 0.3, 0.2, 0.3), Face(0.9, 0.9, 0.05, 0.05)}), DefaultSafeCropConfig(), evals);
  ASSERT_EQ(evals.size(), 2u);
  EXPECT_EQ(evals[0].Importance, fimPrimary);
  EXPECT_EQ(evals[1].Importance, fimWeak);
  EXPECT_EQ(r.ProtectedFaceCount, 1);
  EXPECT_EQ(r.IgnoredFaceCount, 1);
  EXPECT_TRUE(r.BaselineWasSafe);
  EXPECT_FALSE(r.PartialFaceLoss);
}

TEST(SafeCrop, FaceNearTheTopOfAPortraitInALandscapeSlot) {
  const TSafeCropConfig cfg = DefaultSafeCropConfig();
  TFaceEvalArray evals;
  // The crop (44% of the height) moves up just enough to keep 0.4 of the face
  // height above the face.
  TSafeCropResult r = ComputeSafeCropEx(Request(1000, 1500, 1.5, {Face(0.4, 0.1, 0.2, 0.1)}), cfg, evals);
  const double ch = (1000.0 / 1500) / 1.5;
  EXPECT_FALSE(r.BaselineWasSafe);
  EXPECT_FALSE(r.SafeMarginSacrificed);
  EXPECT_FALSE(r.PartialFaceLoss);
  ExpectRect(r.CropNorm, 0, 0.06, 1, 0.06 + ch);
  EXPECT_NEAR(r.CenterShiftY, 0.06 - (1 - ch) / 2, 1e-12);
  EXPECT_EQ(r.CenterShiftX, 0);
  EXPECT_NEAR(r.CenterShift, std::fabs(r.CenterShiftY), 1e-15);
  EXPECT_EQ(r.ProtectedFaceCount, 1);
  EXPECT_NEAR(r.AreaKept, ch, 1e-12);
  EXPECT_NEAR(r.QualityScore, 0.55 + 0.25 + 0.2 * (1 - 4 * std::fabs(r.CenterShiftY)), 1e-12);

  // A face too tall for its margins: the box is kept at the place closest to
  // the baseline's, the margins are given up.
  r = ComputeSafeCropEx(Request(1000, 1500, 1.5, {Face(0.3, 0.05, 0.4, 0.4)}), cfg, evals);
  EXPECT_TRUE(r.SafeMarginSacrificed);
  EXPECT_FALSE(r.PartialFaceLoss);
  ExpectRect(r.CropNorm, 0, 0.05, 1, 0.05 + ch);
  EXPECT_EQ(r.ProtectedFaceCount, 1);
  // The safe margin above the face is cut: protection 1 - 0.2.
  EXPECT_NEAR(r.QualityScore, 0.55 * 0.8 + 0.25 + 0.2 * (1 - 4 * std::fabs(r.CenterShiftY)), 1e-12);

  // Low in the frame, the box ends at the image's bottom edge.
  r = ComputeSafeCropEx(Request(1000, 1500, 1.5, {Face(0.3, 0.58, 0.4, 0.42)}), cfg, evals);
  EXPECT_TRUE(r.SafeMarginSacrificed);
  ExpectRect(r.CropNorm, 0, 1 - ch, 1, 1);
}

TEST(SafeCrop, FacesWiderThanTheCropCentreOnTheWeightedMean) {
  TFaceEvalArray evals;
  // Square photo in a slot half as wide: two separate faces at both edges.
  const TSafeCropResult r = ComputeSafeCropEx(
      Request(1000, 1000, 0.5, {Face(0.05, 0.4, 0.15, 0.15, 1.0), Face(0.8, 0.4, 0.15, 0.15, 0.5)}),
      DefaultSafeCropConfig(), evals);
  ASSERT_EQ(evals.size(), 2u);
  ASSERT_GT(evals[0].Score, evals[1].Score);
  const double centre = (evals[0].Score * 0.125 + evals[1].Score * 0.875) / (evals[0].Score + evals[1].Score);
  ASSERT_LT(centre, 0.5);
  EXPECT_TRUE(r.PartialFaceLoss);
  EXPECT_FALSE(r.SafeMarginSacrificed);
  ExpectRect(r.CropNorm, centre - 0.25, 0, centre + 0.25, 1, 1e-12);
  EXPECT_EQ(r.ProtectedFaceCount, 0);
  EXPECT_EQ(r.IgnoredFaceCount, 2);
}

TEST(SafeCrop, CropPushedPastAnEdgeSlidesBackAtFullSize) {
  TFaceEvalArray evals;
  // The heavier face at the left edge pulls the centre left of 0.25.
  const TSafeCropResult r = ComputeSafeCropEx(
      Request(1000, 1000, 0.5, {Face(0.0, 0.4, 0.1, 0.1, 1.0), Face(0.5, 0.4, 0.05, 0.05, 0.5)}),
      DefaultSafeCropConfig(), evals);
  ASSERT_EQ(evals.size(), 2u);
  const double centre = (evals[0].Score * 0.05 + evals[1].Score * 0.525) / (evals[0].Score + evals[1].Score);
  ASSERT_LT(centre, 0.25);
  ExpectRect(r.CropNorm, 0, 0, 0.5, 1);
  EXPECT_DOUBLE_EQ(r.AreaKept, 0.5);
  EXPECT_TRUE(r.PartialFaceLoss);
  EXPECT_EQ(r.ProtectedFaceCount, 1);  // the left face is whole
  EXPECT_NEAR(r.CenterShiftX, -0.25, 1e-12);
}

TEST(SafeCrop, CropScorePenalisesCutLandmarksMost) {
  const TSafeCropConfig cfg = DefaultSafeCropConfig();
  const TSafeCropRequest req = Request(1000, 1000, 1.0, {Face(0.4, 0.4, 0.2, 0.2)});
  TFaceEvalArray evals;
  ComputeSafeCropEx(req, cfg, evals);
  ASSERT_EQ(evals.size(), 1u);

  // Framing, centre stability and severity of a crop of the full width.
  const auto rest = [](const TCropRectF& c) {
    const double area = (c.R - c.L) * (c.B - c.T);
    const double dy = (c.T + c.B) / 2 - 0.5;
    return 0.25 * area + 0.2 * std::max(0.0, 1 - 4 * std::fabs(dy)) - 0.3 * (1 - area);
  };
  struct Case { TCropRectF crop; double protection; };
  const Case cases[] = {
      {{0, 0, 1, 1}, 1.0},
      {{0, 0.35, 1, 1}, 0.8},  // margin above the face (from 0.32) cut, box whole
      {{0, 0.41, 1, 1}, 0.4},  // box cut, landmarks (eyes at 0.48) whole
      {{0, 0.5, 1, 1}, 0.0},   // eyes cut
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CropScore(c.crop, req, evals, cfg), 0.55 * c.protection + rest(c.crop), 1e-12) << c.crop.T;

  // Landmarks far from their box (a bad detection) are not held against the crop.
  TSafeCropRequest stray = req;
  for (TFaceLandmark& lm : stray.Faces[0].Landmarks) lm = {0.95, 0.95};
  EXPECT_NEAR(CropScore({0, 0, 0.9, 0.9}, stray, evals, cfg), 0.55 + 0.25 * 0.81 + 0.2 * (1 - 4 * std::sqrt(0.005)) -
                                                                  0.3 * 0.19,
              1e-12);
}
