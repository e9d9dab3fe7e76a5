// The cover card's picture and the canvas's cover preview.
#include <gtest/gtest.h>

#include "canvas/UCoverCard.h"
#include "model/UAlbumCover.h"

namespace {

// Masks off the alpha byte so pixels compare as plain RGB; an opaque 0xFF404040 compares equal to
// 0x404040.
QRgb Px(const QImage& AImage, int x, int y) { return AImage.pixel(x, y) & 0xFFFFFF; }

bool HasColour(const QImage& AImage, QRgb AColour) {
  for (int y = 0; y < AImage.height(); ++y)
    for (int x = 0; x < AImage.width(); ++x)
      if (Px(AImage, x, y) == AColour) return true;
  return false;
}

void MakeCover(TAlbumCover& ACover, double AW, double AH) {
  ACover.Enabled = true;
  ACover.Template().BoardWidthCm = AW;
  ACover.Template().BoardHeightCm = AH;
  ACover.Background().BaseColor = 0x0000FF;  // red
}

// A 60 x 30 board has aspect 2, wider than 110:48 allows only if height binds, so it is 48 high
// and 96 wide; centred in 120 x 58 it starts at ((120-96)/2, (58-48)/2) = (12, 5) and its
// inclusive corner is (12+96-1, 5+48-1) = (107, 52).
TEST(CoverCard, FitRectKeepsTheBoardInProportionAndCentred) {
  struct Case {
    double bw, bh;
    int boxW, boxH, areaW, areaH;
    QRect expected;
  };
  const Case cases[] = {
      {60, 30, 110, 48, 120, 58, QRect(QPoint(12, 5), QPoint(107, 52))},   // narrower than 110:48: height 48
      {100, 10, 110, 48, 120, 58, QRect(QPoint(5, 24), QPoint(114, 33))},  // wide: width 110
      {42.5, 30, 140, 60, 240, 160, QRect(QPoint(78, 50), QPoint(161, 109))},
  };
  for (const Case& c : cases) EXPECT_EQ(CoverFitRect(c.bw, c.bh, c.boxW, c.boxH, c.areaW, c.areaH), c.expected) << c.bw;
}

// The card keeps its 120 x 58 size in every case; (12, 30) sits on the left edge of the fit
// rectangle that the first case above computes for the same 60 x 30 board.
TEST(CoverCard, ThumbnailShowsTheCoverFramedOrTheCreateHint) {
  TAlbumCover cover;
  MakeCover(cover, 60, 30);
  const QImage card = BuildCoverThumbnail(&cover, nullptr, {});
  ASSERT_EQ(card.size(), QSize(120, 58));
  EXPECT_EQ(Px(card, 1, 1), 0x404040u);
  EXPECT_EQ(Px(card, 12, 30), 0x909090u);  // frame on the left edge
  EXPECT_EQ(Px(card, 60, 30), 0xFF0000u);  // the cover's base colour inside
  // No cover, or an enabled cover with a 0 x 0 board: the hint texts only.
  TAlbumCover none;
  TAlbumCover empty;
  MakeCover(empty, 0, 0);
  const TAlbumCover* covers[] = {nullptr, &none, &empty};
  for (const TAlbumCover* c : covers) {
    const QImage hint = BuildCoverThumbnail(c, nullptr, {});
    ASSERT_EQ(hint.size(), QSize(120, 58));
    EXPECT_NE(Px(hint, 12, 30), 0x909090u);
    EXPECT_EQ(Px(hint, 60, 30), 0x404040u);
  }
}

// The smaller request is raised to the 240 x 160 floor. In the larger one, a 50-pixel margin on
// each side leaves the room the expected pixels check: x 50 and x 749 are the frame's left and
// right columns, and y 75 is its top row.
TEST(CoverCard, PreviewIsAtLeast240By160AndFramesTheCover) {
  TAlbumCover cover;
  MakeCover(cover, 40, 20);
  const QImage small = BuildCoverPreview(&cover, nullptr, {}, 100, 50);
  EXPECT_EQ(small.size(), QSize(240, 160));
  const QImage big = BuildCoverPreview(&cover, nullptr, {}, 800, 500);
  ASSERT_EQ(big.size(), QSize(800, 500));
  EXPECT_EQ(Px(big, 2, 2), 0x1B1B1Du);
  // 700 x 400 of room, aspect 2: 700 x 350 centred at (50, 75).
  EXPECT_EQ(Px(big, 50, 250), 0x808080u);
  EXPECT_EQ(Px(big, 749, 250), 0x808080u);
  EXPECT_EQ(Px(big, 400, 75), 0x808080u);
  EXPECT_EQ(Px(big, 400, 250), 0xFF0000u);
  TAlbumCover none;
  const QImage hint = BuildCoverPreview(&none, nullptr, {}, 800, 500);
  // Without a cover, the frame's position keeps the background, and so does a point near the
  // bottom.
  EXPECT_NE(Px(hint, 50, 250), 0x808080u);
  EXPECT_EQ(Px(hint, 400, 480), 0x1B1B1Du);
}

}  // namespace
