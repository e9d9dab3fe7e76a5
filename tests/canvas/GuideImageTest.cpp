// Reducing a guide image and finding its boxes.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>

#include "canvas/UGuideImage.h"

namespace {

// A white (or black) page of W x H with the given boxes filled in the
// opposite colour.
QImage Page(int W, int H, const std::vector<QRect>& boxes, bool darkBoxes = true) {
  // Format_RGB32 keeps every pixel opaque, so the boxes are exactly black or exactly white and
  // detection sees only two values.
  QImage img(W, H, QImage::Format_RGB32);
  img.fill(darkBoxes ? Qt::white : Qt::black);
  QPainter p(&img);
  for (const QRect& r : boxes) p.fillRect(r, darkBoxes ? Qt::black : Qt::white);
  return img;
}

}  // namespace

// The long side is scaled to 1200 and the short side by the same factor. For 4000 x 3000 the
// factor is 0.3, giving 900. For 12000 x 5 it is 0.1, and the 0.5 row that results is expected as
// 1, not 0. An 800 x 600 image is already under the limit and keeps its size.
TEST(GuideImage, StoredSizeShrinksTheLongSideTo1200AndNeverEnlarges) {
  EXPECT_EQ(GuideStoredSize({4000, 3000}), QSize(1200, 900));
  EXPECT_EQ(GuideStoredSize({3000, 4000}), QSize(900, 1200));
  EXPECT_EQ(GuideStoredSize({800, 600}), QSize(800, 600));
  EXPECT_EQ(GuideStoredSize({12000, 5}), QSize(1200, 1));
}

// The temporary directory and its files are removed when `dir` goes out of scope, so each run
// starts without leftovers.
TEST(GuideImage, LoadingReducesAveragesAndRejectsBadFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Alternating black and white columns average to grey when halved.
  QImage stripes(2400, 10, QImage::Format_RGB32);
  // The image is 2400 x 10, so halving gives 1200 x 5. Each reduced pixel covers one black and one
  // white column, averaging (0 + 255) / 2 ≈ 127.5; hence 128 with a tolerance of 2.
  for (int x = 0; x < stripes.width(); ++x)
    for (int y = 0; y < stripes.height(); ++y) stripes.setPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
  const QString path = dir.filePath("g.png");
  ASSERT_TRUE(stripes.save(path));
  QString error;
  const QImage guide = LoadGuideImage(path, error);
  // The error text is streamed into the failure message, so a failed load reports why.
  ASSERT_EQ(guide.size(), QSize(1200, 5)) << error.toStdString();
  EXPECT_NEAR(qRed(guide.pixel(600, 2)), 128, 2);

  // The file has an image name but holds plain text, so decoding it must fail with a null image
  // and a filled error.
  const QString bad = dir.filePath("bad.png");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  EXPECT_TRUE(LoadGuideImage(bad, error).isNull());
  EXPECT_FALSE(error.isEmpty());
  // The error is cleared first, so the next check proves the missing-file case sets its own
  // message.
  error.clear();
  EXPECT_TRUE(LoadGuideImage(dir.filePath("missing.png"), error).isNull());
  EXPECT_FALSE(error.isEmpty());
}

// Regions come back normalised to the page. The box at x = 20 on a 400-wide page gives 0.05. They
// are ordered strictly by top edge: 20, 30, 159, 160. The left box at 159 therefore comes before
// the right one at 160, although they sit side by side.
TEST(GuideImage, FourBlackBoxesBecomeFramesInOrderOfTheirTopEdges) {
  // Given out of order; the lower-left box starts one row above the lower-right one.
  const QImage img = Page(400, 300, {{220, 160, 150, 100}, {20, 20, 150, 100}, {20, 159, 150, 100}, {220, 30, 150, 100}});
  const auto regions = DetectGuideRegions(img, true);
  ASSERT_EQ(regions.size(), 4u);
  const QRectF expected[] = {{20 / 400.0, 20 / 300.0, 150 / 400.0, 100 / 300.0},
                             {220 / 400.0, 30 / 300.0, 150 / 400.0, 100 / 300.0},
                             {20 / 400.0, 159 / 300.0, 150 / 400.0, 100 / 300.0},
                             {220 / 400.0, 160 / 300.0, 150 / 400.0, 100 / 300.0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // The 1e-12 tolerance means each edge must land on the exact pixel boundary of the painted
    // box.
    EXPECT_NEAR(regions[i].x(), expected[i].x(), 1e-12);
    EXPECT_NEAR(regions[i].y(), expected[i].y(), 1e-12);
    EXPECT_NEAR(regions[i].width(), expected[i].width(), 1e-12);
    EXPECT_NEAR(regions[i].height(), expected[i].height(), 1e-12);
  }
  // The same page in light mode: only the white background is a target, and it is rejected.
  EXPECT_TRUE(DetectGuideRegions(img, false).empty());
}

TEST(GuideImage, RegionsFailingTheAcceptanceTestsAreRejected) {
  struct Case {
    const char* name;
    std::vector<QRect> boxes;
    bool darkBoxes;
    bool dark;
    size_t count;
  };
  // 500 x 400: thinness limits W div 50 = 10, H div 50 = 8; smallest area 400.
  const Case cases[] = {
      {"light mode: a white box on black is found", {{50, 50, 100, 80}}, false, false, 1},
      {"light mode: a white page over nine tenths is background", {{0, 0, 500, 380}}, false, false, 0},
      {"light mode: a white line 9 rows high (span 8) is thin", {{20, 100, 400, 9}}, false, false, 0},
      {"light mode: a white line 10 rows high (span 9) passes", {{20, 100, 400, 10}}, false, false, 1},
      {"dark: a column 11 wide (span 10) is thin", {{100, 20, 11, 300}}, true, true, 0},
      {"dark: a box below the smallest area", {{100, 100, 19, 20}}, true, true, 0},
      {"dark: a box of exactly the smallest area", {{100, 100, 20, 20}}, true, true, 1},
      {"dark: a ring", {{50, 50, 200, 10}, {50, 240, 200, 10}, {50, 50, 10, 200}, {240, 50, 10, 200}}, true, true, 0},
      {"dark: an L shape", {{50, 50, 30, 200}, {50, 220, 200, 30}}, true, true, 0},
      {"dark: touching boxes make one frame", {{50, 50, 100, 100}, {150, 50, 100, 100}}, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectGuideRegions(Page(500, 400, c.boxes, c.darkBoxes), c.dark).size(), c.count);
  }
  const auto joined = DetectGuideRegions(Page(500, 400, {{50, 50, 100, 100}, {150, 50, 100, 100}}), true);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_NEAR(joined[0].width(), 200 / 500.0, 1e-12);
  EXPECT_TRUE(DetectGuideRegions(QImage(), true).empty());
}
