// How the mask brush measures a cover object: the size of a new mask from the
// board, the print width from the reference resolution and the radius on the
// stage.
#include <gtest/gtest.h>

#include <cmath>

#include "cover/CoverTestObjects.h"
#include "cover/UCoverMask.h"

namespace {

TEST(CoverMask, ANewMaskFollowsTheObjectsShapeOnTheBoard) {
  TAlbumCover cover;
  cover.Template().BoardWidthCm = 40;
  cover.Template().BoardHeightCm = 20;
  // Equal fractions of a board twice as wide make an object twice as wide.
  EXPECT_EQ(CoverNewMaskSize(cover.Template(), AddCoverObject(cover, cokPhoto, 0, 0, 0.5, 0.5)), QSize(1536, 768));
  EXPECT_EQ(CoverNewMaskSize(cover.Template(), AddCoverObject(cover, cokText, 0, 0, 0.1, 0.8)), QSize(384, 1536));
}

TEST(CoverMask, TheBrushIsMeasuredAgainstTheReferenceResolution) {
  TAlbumCover cover;
  cover.Template().BoardWidthCm = 40;
  const TCoverObject& o = AddCoverObject(cover, cokImage, 0, 0, 0.25, 0.5);  // 10 cm wide
  const TCoverPxRect shown{100, 50, 350, 200};                                  // 250 stage pixels wide
  // 254 dpi gives 1000 print pixels: a 40-px brush is 10 stage pixels.
  cover.Template().ReferenceDpiX = 254;
  EXPECT_NEAR(CoverObjPrintPx(cover.Template(), o), 1000, 1e-9);
  EXPECT_NEAR(CoverMaskCanvasRadius(40, shown, cover.Template(), o), 10, 1e-9);
  // Dabs of that brush lie 0.35 x 10 = 3.5 stage pixels apart.
  const std::vector<QPoint> dabs = MaskStrokeDabs(QPoint(0, 0), QPoint(0, 35), 10);
  ASSERT_EQ(dabs.size(), 11u);
  EXPECT_EQ(dabs[2], QPoint(0, 7));
  EXPECT_EQ(dabs.back(), QPoint(0, 35));
  // A template without a usable resolution counts as 300 dpi.
  for (double dpi : {1.0, 0.0, -5.0}) {
    cover.Template().ReferenceDpiX = dpi;
    EXPECT_NEAR(CoverObjPrintPx(cover.Template(), o), 300 * 10 / 2.54, 1e-9) << dpi;
    EXPECT_NEAR(CoverMaskCanvasRadius(40, shown, cover.Template(), o), 40 * 250 / (300 * 10 / 2.54), 1e-9) << dpi;
  }
}

}  // namespace
