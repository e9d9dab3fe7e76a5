/*
 * These tests check how photo and slot aspect ratios are compared. A ratio is classed as
 * landscape, portrait or square by the size of its logarithm, and a set of ratios is counted into
 * a landscape, portrait and square signature. The tests also cover the distance between two
 * signatures, a compatibility score from the log-aspect distance and an orientation penalty, and
 * slot aspect measured in centimetres of the spread.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "layout/UGeometryMatch.h"

// The square band ends between ln 1.12 and ln 1.13 on both sides, and ratios of zero or below
// count as square.
TEST(GeometryMatch, OrientationClassesAtTheSquareBoundary) {
  struct Case { double ratio; TOrientation expected; };
  const Case cases[] = {
      {1.12, goSquare},      // ln 1.12 ~ 0.113
      {1.13, goLandscape},   // ln 1.13 ~ 0.122
      {1 / 1.12, goSquare},
      {1 / 1.13, goPortrait},
      {0, goSquare},
      {-2, goSquare},
      {1.5, goLandscape},
      {0.667, goPortrait},
  };
  for (const Case& c : cases) EXPECT_EQ(OrientationOfRatio(c.ratio), c.expected) << c.ratio;

  const std::vector<double> ratios{1.5, 0.5, 1.0, 0.7, 0, 2.0, 1.05};
  // Here 1.5 and 2.0 are landscape, 0.5 and 0.7 portrait, and 1.0, 0 and 1.05 square, giving {2,
  // 2, 3} in that order.
  EXPECT_EQ(SignatureOfRatios(ratios), (TSetSignature{2, 2, 3}));
}

TEST(GeometryMatch, SignatureLabelListsNonZeroCountsInHVQOrder) {
  EXPECT_EQ(SignatureLabel({0, 0, 0}), QStringLiteral("0"));
  EXPECT_EQ(SignatureLabel({0, 2, 1}), QStringLiteral("2V+1Q"));
  EXPECT_EQ(SignatureLabel({3, 2, 0}), QStringLiteral("3H+2V"));
  EXPECT_EQ(SignatureLabel({12, 0, 0}), QStringLiteral("12H"));
}

TEST(GeometryMatch, SignatureDistanceCostsSubstitutionsAndMissingSlots) {
  struct Case { TSetSignature photoSig, slotSig; int expected; };
  const Case cases[] = {
      {{2, 0, 0}, {0, 2, 0}, 4},  // landscape into portrait, 2 each
      {{2, 0, 0}, {1, 0, 5}, 1},  // one exact, one into a square
      {{3, 0, 0}, {1, 0, 0}, 4},  // two photos without a slot
      {{1, 0, 0}, {3, 0, 0}, 0},  // spare slots are free
      {{0, 0, 2}, {0, 1, 0}, 3},  // square into portrait 1, one left over 2
      // Squares take landscape slots before the landscape photos can.
      {{0, 1, 1}, {1, 0, 0}, 3},
      {{0, 0, 0}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SignatureDistance(c.photoSig, c.slotSig), c.expected)
        << SignatureLabel(c.photoSig).toStdString() << " into " << SignatureLabel(c.slotSig).toStdString();
}

TEST(GeometryMatch, CompatibilityAndDistances) {
  EXPECT_DOUBLE_EQ(CompatibilityScore(1.5, 1.5), 1.0);
  // The penalty is 0.55 and d = ln(1.5 / 0.667) ≈ 0.810, so 0.55 / (1 + (0.810 / 0.62)²) ≈ 0.2031.
  EXPECT_NEAR(CompatibilityScore(1.5, 0.667), 0.2031, 5e-5);
  // Square against landscape keeps 0.85 of the aspect term.
  const double d = std::log(1.5);
  EXPECT_DOUBLE_EQ(CompatibilityScore(1.0, 1.5), 0.85 / (1 + (d / 0.62) * (d / 0.62)));
  // A hopeless fit is floored at 0.02.
  EXPECT_DOUBLE_EQ(CompatibilityScore(20, 0.05), 0.02);

  // A zero ratio gives the finite distance ln 100, not an infinite one.
  EXPECT_DOUBLE_EQ(AspectLnDistance(0, 1), std::log(100.0));
  EXPECT_DOUBLE_EQ(AspectLnDistance(2, 0.5), std::log(4.0));

  // The penalty is 1.0 for the same orientation, 0.85 for square against a rectangle and 0.55 for
  // portrait against landscape.
  EXPECT_DOUBLE_EQ(OrientationPenalty(1.5, 1.6), 1.0);
  EXPECT_DOUBLE_EQ(OrientationPenalty(1.0, 0.6), 0.85);
  EXPECT_DOUBLE_EQ(OrientationPenalty(0.6, 1.6), 0.55);
}

TEST(GeometryMatch, SlotAspectIsTakenInCentimetres) {
  // The slot is 0.5 × 60 = 30 cm wide and 1.0 × 30 = 30 cm high, so its aspect is 1. A zero width
  // or a zero spread dimension also yields 1, as does a negative ratio in AspectRatio.
  EXPECT_DOUBLE_EQ(SlotAspectRatio(0.5, 1.0, 60, 30), 1.0);
  EXPECT_DOUBLE_EQ(SlotAspectRatio(0.25, 0.5, 60, 30), 1.0);
  EXPECT_DOUBLE_EQ(SlotAspectRatio(0.5, 0.5, 60, 30), 2.0);
  EXPECT_DOUBLE_EQ(SlotAspectRatio(0, 0.5, 60, 30), 1.0);
  EXPECT_DOUBLE_EQ(SlotAspectRatio(0.5, 0.5, 60, 0), 1.0);
  EXPECT_DOUBLE_EQ(AspectRatio(-1, 2), 1.0);
}
