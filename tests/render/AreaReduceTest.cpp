/*
 * Tests the area-averaging reducer from several sides. A flat colour must survive any reduction,
 * partly covered source pixels count by their share, and the result must equal a brute-force area
 * mean rounded half up. Only 32-bit formats and shrinking sizes are accepted, and reducing must
 * commute with the eight EXIF orientations. The streaming TAreaReducer is fed source rows one at a
 * time and must write the same pixels as AreaReduce, turning them as it writes.
 * PaintStraightenedBitmap, the export's drawing call, is checked on a uniform grey.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <cstdint>
#include <random>

#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "render/UAreaReduce.h"
#include "render/UExportRendererRotation.h"

namespace {

QImage Flat(int w, int h, QRgb colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  return img;
}

// Green values of one row.
std::vector<int> Greens(const QImage& img, int y) {
  std::vector<int> v;
  for (int x = 0; x < img.width(); ++x) v.push_back(qGreen(img.pixel(x, y)));
  return v;
}

}  // namespace

TEST(AreaReduce, FlatColourKeepsItsValueAtAnyRatio) {
  // The list mixes ratios: exact halves, uneven 97 x 41, a single pixel, and the unchanged 300 x
  // 150 size.
  for (const QSize size : {QSize(100, 50), QSize(97, 41), QSize(1, 1), QSize(300, 150)}) {
    const QImage out = AreaReduce(Flat(300, 150, qRgb(100, 37, 254)), size);
    ASSERT_EQ(out.size(), size);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) ASSERT_EQ(out.pixel(x, y), qRgb(100, 37, 254)) << x << "," << y;
  }
  // The export's own path: a grey photo drawn into a frame a third of its size.
  QImage canvas = Flat(100, 60, qRgb(0, 0, 0));
  {
    QPainter p(&canvas);
    const QImage grey = Flat(300, 180, qRgb(100, 100, 100));
    // 300 x 180 drawn into 100 x 60 is an exact third on both axes, so both the centre and the
    // corner pixel must stay the grey, with none of the black canvas mixed in at the edge.
    PaintStraightenedBitmap(&p, canvas.rect(), grey, grey.rect(), false, false, 0, true);
  }
  EXPECT_EQ(canvas.pixel(50, 30), qRgb(100, 100, 100));
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(100, 100, 100));
}

TEST(AreaReduce, PartlyCoveredPixelsWeighByTheirShareAndHalvesRoundUp) {
  QImage three(3, 1, QImage::Format_RGB32);
  for (int x = 0; x < 3; ++x) three.setPixel(x, 0, qRgb(0, 90 * x, 0));
  // Each output pixel covers 1.5 source pixels of green 0, 90 and 180. The first gives (0 + 90 *
  // 0.5) / 1.5 = 30 and the second gives (90 * 0.5 + 180) / 1.5 = 150.
  EXPECT_EQ(Greens(AreaReduce(three, QSize(2, 1)), 0), (std::vector<int>{30, 150}));

  QImage two(2, 1, QImage::Format_RGB32);
  two.setPixel(0, 0, qRgb(0, 0, 0));
  two.setPixel(1, 0, qRgb(0, 255, 0));
  // The mean of 0 and 255 is 127.5, and the expected 128 shows that halves round up.
  EXPECT_EQ(Greens(AreaReduce(two, QSize(1, 1)), 0), (std::vector<int>{128}));

  // Against the area mean taken pixel by pixel over the whole source.
  std::mt19937 rng(5);
  QImage src(37, 23, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const int a = int(rng() % 256);
      // Colour values are drawn no higher than alpha, so the source stays valid premultiplied
      // data.
      src.setPixel(x, y, qRgba(int(rng() % (a + 1)), int(rng() % (a + 1)), int(rng() % (a + 1)), a));
    }
  const int dw = 10, dh = 7;
  const QImage out = AreaReduce(src, QSize(dw, dh));
  ASSERT_EQ(out.format(), QImage::Format_ARGB32_Premultiplied);
  // Coordinates are scaled so an output pixel o spans [o*S, (o+1)*S) and a source pixel s spans
  // [s*D, (s+1)*D). Their intersection is the share of s inside o, and the x weights for one
  // output pixel add up to S.
  const auto overlap = [](int o, int s, int S, int D) {  // in 1/D source pixels
    const std::int64_t lo = std::max<std::int64_t>(std::int64_t(o) * S, std::int64_t(s) * D);
    const std::int64_t hi = std::min<std::int64_t>(std::int64_t(o + 1) * S, std::int64_t(s + 1) * D);
    return std::max<std::int64_t>(0, hi - lo);
  };
  for (int oy = 0; oy < dh; ++oy)
    for (int ox = 0; ox < dw; ++ox)
      for (int c = 0; c < 4; ++c) {
        std::uint64_t sum = 0;
        for (int y = 0; y < src.height(); ++y)
          for (int x = 0; x < src.width(); ++x)
            sum += std::uint64_t(overlap(ox, x, src.width(), dw) * overlap(oy, y, src.height(), dh)) *
                   src.constScanLine(y)[4 * x + c];
        // The weight products over one output pixel add up to width times height, so dividing by
        // den gives the mean, and adding den / 2 rounds it half up.
        const std::uint64_t den = std::uint64_t(src.width()) * std::uint64_t(src.height());
        // Raw bytes are compared, so the check holds for every channel whatever its byte order.
        ASSERT_EQ(out.constScanLine(oy)[4 * ox + c], (sum + den / 2) / den) << ox << "," << oy << " " << c;
      }
}

TEST(AreaReduce, OnlyReducesThirtyTwoBitPictures) {
  const QImage img = Flat(10, 10, qRgb(1, 2, 3));
  EXPECT_TRUE(CanAreaReduce(img, QSize(10, 4)));
  // The checks show the rules: an 11-wide target enlarges the source and is refused, a zero size
  // is refused, and plain ARGB32 and RGB888 are refused while RGB32 is accepted.
  EXPECT_FALSE(CanAreaReduce(img, QSize(11, 4)));
  EXPECT_FALSE(CanAreaReduce(img, QSize(0, 4)));
  EXPECT_FALSE(CanAreaReduce(img.convertToFormat(QImage::Format_ARGB32), QSize(5, 5)));
  EXPECT_FALSE(CanAreaReduce(img.convertToFormat(QImage::Format_RGB888), QSize(5, 5)));
  EXPECT_TRUE(AreaReduce(img, QSize(12, 12)).isNull());
  // Enlarging still works through the smooth path.
  EXPECT_EQ(SmoothlyResized(img, QSize(20, 15)).size(), QSize(20, 15));
}

// The reduction is exact, so reducing a turned or mirrored picture gives the
// turned or mirrored reduction, whatever the sizes: the export reduces a
// photo's stored part and writes it turned. Fed row by row, the reducer
// writes the same pixels.
TEST(AreaReduce, CommutesWithTurningAndMirroringAndTakesRowsOneByOne) {
  std::mt19937 rng(11);
  // The size pairs cover uneven ratios, one axis left unchanged, very thin sources, a 1000 x 600
  // picture reduced to 999 x 1, and an 81 to 80 shrink.
  const QSize sizes[][2] = {{{97, 61}, {40, 23}}, {{64, 64}, {64, 17}}, {{300, 7}, {13, 7}},
                            {{5, 500}, {2, 33}},  {{1000, 600}, {999, 1}}, {{81, 81}, {80, 80}}};
  for (const auto& s : sizes) {
    QImage src(s[0], QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
      auto* row = src.scanLine(y);
      // Every fourth byte is set to 0xFF so the RGB32 pixels stay opaque, and all other bytes are
      // random.
      for (int x = 0; x < 4 * src.width(); ++x) row[x] = x % 4 == 3 ? 0xFF : std::uint8_t(rng());
    }
    const QImage reduced = AreaReduce(src, s[1]);
    for (int o = 1; o <= 8; ++o) {
      const QImage turned = OrientBitmapByExif(src, o);
      // Orientations that swap axes need the target size transposed.
      const QSize size = ExifOrientationSwapsAxes(o) ? s[1].transposed() : s[1];
      const QImage expected = OrientBitmapByExif(reduced, o);
      EXPECT_EQ(AreaReduce(turned, size), expected) << s[0].width() << "x" << s[0].height() << " orientation " << o;
      // The reducer turns as it writes.
      QImage written(size, QImage::Format_RGB32);
      // Given the orientation, the reducer takes rows in source order and writes them already
      // turned into the target.
      TAreaReducer reducer(src.size(), written, o);
      for (int y = 0; y < src.height(); ++y) reducer.AddRow(src.constScanLine(y));
      EXPECT_EQ(written, expected) << s[0].width() << "x" << s[0].height() << " orientation " << o;
    }
    QImage rows(s[1], QImage::Format_RGB32);
    TAreaReducer reducer(src.size(), rows);
    for (int y = 0; y < src.height(); ++y) {
      // Done stays false until the last source row has been added.
      EXPECT_FALSE(reducer.Done());
      reducer.AddRow(src.constScanLine(y));
    }
    EXPECT_TRUE(reducer.Done());
    EXPECT_EQ(rows, reduced);
  }
}
