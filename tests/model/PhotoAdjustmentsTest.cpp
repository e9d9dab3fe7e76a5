/*
 * Checks that ApplyPhotoAdjustments rewrites a QImage in place from a TPhotoAdjustment's settings.
 * The helpers build filled images, read one pixel as an "r,g,b" string and build an adjustment
 * from a setter lambda, so most tests are tables of cases run through the same fill, apply and
 * compare steps. The tests pin exact channel values for tone, colour and sharpen settings. They
 * also check which formats change and which stay untouched, that alpha survives and that extreme
 * or NaN settings give defined results. Finally, pixel pairing and row banding must give the same
 * output as lone pixels and strips.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <random>

#include "model/UPhotoAdjustments.h"

namespace {

// Every pixel gets the same colour, so whichever pixel a test reads shows the per-pixel result;
// the format defaults to RGB32, the one most tests use.
QImage Filled(int w, int h, QColor c, QImage::Format format = QImage::Format_RGB32) {
  QImage img(w, h, format);
  img.fill(c);
  return img;
}

QColor Pixel(const QImage& img, int x = 0, int y = 0) { return img.pixelColor(x, y); }

// Comparing these strings instead of QColor values leaves alpha out of the comparison and prints
// readable channels when an expectation fails.
std::string Rgb(QColor c) {
  return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

// Starts from a default-constructed adjustment, which the first test shows is enabled and neutral,
// so each case names only the settings it changes.
TPhotoAdjustment Adj(const std::function<void(TPhotoAdjustment&)>& set) {
  TPhotoAdjustment a;
  set(a);
  return a;
}

}  // namespace

TEST(PhotoAdjustment, ResetAssignAndNeutrality) {
  TPhotoAdjustment a;
  EXPECT_TRUE(a.Enabled);
  EXPECT_TRUE(a.IsNeutral());

  struct Case { double exposure; bool neutral; };
  // The four exposures bracket the neutrality threshold: magnitudes below 0.000001 count as
  // neutral on either sign, while 0.000001 itself and -0.5 do not.
  for (const Case c : {Case{0.0000009, true}, Case{0.000001, false}, Case{-0.0000009, true}, Case{-0.5, false}}) {
    a.Exposure = c.exposure;
    EXPECT_EQ(a.IsNeutral(), c.neutral) << c.exposure;
  }
  // Reset between checks so that only the one setting under test decides neutrality.
  a.Reset();
  a.Sharpen = 0.01;
  EXPECT_FALSE(a.IsNeutral());
  a.Reset();
  a.BlackAndWhite = true;
  EXPECT_FALSE(a.IsNeutral());
  a.Enabled = false;
  EXPECT_FALSE(a.IsNeutral());  // Enabled is not part of neutrality...
  EXPECT_FALSE(HasActiveAdjustments(&a));  // ...but a disabled one is not active
  EXPECT_FALSE(HasActiveAdjustments(nullptr));

  TPhotoAdjustment b;
  // Assign copies Enabled along with the adjustment values, and Assign(nullptr) below returns b to
  // the default state.
  b.Assign(&a);
  EXPECT_FALSE(b.Enabled);
  EXPECT_TRUE(b.BlackAndWhite);
  b.Assign(nullptr);
  EXPECT_TRUE(b.Enabled);
  EXPECT_TRUE(b.IsNeutral());
}

// Grey input, one adjustment, expected grey output (all three channels).
TEST(PhotoAdjustment, ToneCurveOnGrey) {
  struct Case {
    const char* name;
    std::function<void(TPhotoAdjustment&)> set;
    int in, out;
  };
  // Exposure +1 maps 128 to 176 and -1 maps it to 92, not a doubling or halving, and white stays
  // 255. Blacks and Whites at 200 map 128 to 10 and 127 to 0.
  const Case cases[] = {
      {"exposure +1", [](auto& a) { a.Exposure = 1; }, 128, 176},
      {"exposure -1", [](auto& a) { a.Exposure = -1; }, 128, 92},
      {"exposure +1 white", [](auto& a) { a.Exposure = 1; }, 255, 255},
      {"contrast 100 low", [](auto& a) { a.Contrast = 100; }, 63, 0},
      {"contrast 100 high", [](auto& a) { a.Contrast = 100; }, 192, 255},
      {"highlights +100", [](auto& a) { a.Highlights = 100; }, 128, 144},
      {"highlights -100", [](auto& a) { a.Highlights = -100; }, 128, 112},
      {"shadows +100", [](auto& a) { a.Shadows = 100; }, 128, 144},
      {"shadows -100", [](auto& a) { a.Shadows = -100; }, 128, 112},
      {"levels 100 low", [](auto& a) { a.Blacks = 100, a.Whites = 100; }, 63, 0},
      {"levels 100 high", [](auto& a) { a.Blacks = 100, a.Whites = 100; }, 192, 255},
      {"levels 200 range floor", [](auto& a) { a.Blacks = 200, a.Whites = 200; }, 128, 10},
      {"levels 200 below", [](auto& a) { a.Blacks = 200, a.Whites = 200; }, 127, 0},
  };
  for (const Case& c : cases) {
    // Reading pixel 1,1 of a 2 x 2 image checks a pixel past the first, so processing must reach
    // the whole image.
    QImage img = Filled(2, 2, QColor(c.in, c.in, c.in));
    const TPhotoAdjustment a = Adj(c.set);
    ApplyPhotoAdjustments(&img, &a);
    EXPECT_EQ(Rgb(Pixel(img, 1, 1)), Rgb(QColor(c.out, c.out, c.out))) << c.name;
  }
}

TEST(PhotoAdjustment, ColourOperations) {
  struct Case {
    const char* name;
    std::function<void(TPhotoAdjustment&)> set;
    QColor in, out;
  };
  // Black and white turns pure red into 54, about 0.21 of full red, and it overrides Temperature.
  // Temperature 100 moves grey 128 to 154 red and 102 blue, Tint 100 lowers green to 109, and
  // vibrance leaves black black.
  const Case cases[] = {
      {"black and white of pure red", [](auto& a) { a.BlackAndWhite = true; }, QColor(255, 0, 0), QColor(54, 54, 54)},
      {"black and white wins over colour", [](auto& a) { a.BlackAndWhite = true, a.Temperature = 100; },
       QColor(255, 0, 0), QColor(54, 54, 54)},
      {"temperature on grey", [](auto& a) { a.Temperature = 100; }, QColor(128, 128, 128), QColor(154, 128, 102)},
      {"tint on grey", [](auto& a) { a.Tint = 100; }, QColor(128, 128, 128), QColor(128, 109, 128)},
      {"saturation 100", [](auto& a) { a.Saturation = 100; }, QColor(100, 150, 200), QColor(57, 157, 255)},
      {"saturation -100 greys", [](auto& a) { a.Saturation = -100; }, QColor(100, 150, 200), QColor(143, 143, 143)},
      {"vibrance 100", [](auto& a) { a.Vibrance = 100; }, QColor(100, 150, 200), QColor(79, 154, 229)},
      {"vibrance on black", [](auto& a) { a.Vibrance = 100; }, QColor(0, 0, 0), QColor(0, 0, 0)},
  };
  for (const Case& c : cases) {
    // With three pixels, the last one read here is left over after a pair, so the one-at-a-time
    // path is the one checked.
    QImage img = Filled(3, 1, c.in);
    const TPhotoAdjustment a = Adj(c.set);
    ApplyPhotoAdjustments(&img, &a);
    EXPECT_EQ(Rgb(Pixel(img, 2)), Rgb(c.out)) << c.name;
  }
}

TEST(PhotoAdjustment, ChannelOrderOfEverySupportedFormat) {
  // These five formats are the ones the adjustment changes; the next test shows that other formats
  // are left alone.
  const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32,
                                    QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
                                    QImage::Format_BGR888};
  TPhotoAdjustment warm;
  warm.Temperature = 50;  // red x1.1, blue x0.9
  // The same expected colour in every format shows each byte order is read correctly: RGB888 and
  // BGR888 keep red and blue in opposite byte positions, so mixing them up would swap 110 and 180.
  for (QImage::Format f : formats) {
    QImage img = Filled(2, 3, QColor(100, 150, 200), f);
    ApplyPhotoAdjustments(&img, &warm);
    EXPECT_EQ(img.format(), f);
    EXPECT_EQ(Rgb(Pixel(img, 1, 2)), Rgb(QColor(110, 150, 180))) << int(f);
  }
}

TEST(PhotoAdjustment, AlphaIsKept) {
  QImage img(4, 1, QImage::Format_ARGB32);
  // Alpha steps 10, 70, 130, 190 across the row. Exposure +1 raises grey 128 to 176 as on opaque
  // pixels, and sharpening a uniform row adds nothing, so red 176 and the original alpha are both
  // expected.
  for (int x = 0; x < 4; ++x) img.setPixel(x, 0, qRgba(128, 128, 128, x * 60 + 10));
  TPhotoAdjustment a;
  a.Exposure = 1;
  a.Sharpen = 80;
  ApplyPhotoAdjustments(&img, &a);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(qAlpha(img.pixel(x, 0)), x * 60 + 10);
    EXPECT_EQ(qRed(img.pixel(x, 0)), 176);
  }
}

TEST(PhotoAdjustment, NothingChangesWithoutAnActiveAdjustmentOrASupportedFormat) {
  // Every pixel differs from its neighbours, so a change anywhere makes the comparison fail.
  QImage ramp(16, 3, QImage::Format_RGB32);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 3; ++y) ramp.setPixel(x, y, qRgb(x * 16, 255 - x * 16, y * 100));

  TPhotoAdjustment disabled;
  disabled.Exposure = 1;
  disabled.Enabled = false;
  TPhotoAdjustment negativeSharpen;
  negativeSharpen.Sharpen = -50;
  const TPhotoAdjustment neutral;
  // Neutral, disabled, negative-Sharpen and null adjustments must each leave the image identical,
  // so a negative Sharpen means no sharpening.
  for (const TPhotoAdjustment* a : std::initializer_list<const TPhotoAdjustment*>{&neutral, &disabled, &negativeSharpen, nullptr}) {
    QImage img = ramp.copy();
    ApplyPhotoAdjustments(&img, a);
    EXPECT_EQ(img, ramp);
  }

  TPhotoAdjustment strong;
  strong.Exposure = 1;
  strong.Saturation = 50;
  // Grayscale8, RGB16 and RGBA8888 are outside the supported list, so even a strong adjustment
  // leaves them as they were.
  for (QImage::Format f : {QImage::Format_Grayscale8, QImage::Format_RGB16, QImage::Format_RGBA8888}) {
    const QImage original = ramp.convertToFormat(f);
    QImage img = original.copy();
    ApplyPhotoAdjustments(&img, &strong);
    EXPECT_EQ(img, original) << int(f);
  }
  // A null image and a null image pointer must both return without touching anything.
  QImage empty;
  ApplyPhotoAdjustments(&empty, &strong);
  EXPECT_TRUE(empty.isNull());
  ApplyPhotoAdjustments(nullptr, &strong);
}

TEST(PhotoAdjustment, SharpenReadsTheUnsharpenedNeighbourhood) {
  // Grey 100 with one pixel of 190, Sharpen 100 (amount 0.9). A pixel that
  // sees the bright one once in its 3 x 3 neighbourhood averages 110 and goes
  // to 100 - 9 = 91; the bright one goes to 262 -> 255. At a corner the edge
  // repeats: the bright pixel counts 4 times in its own sum (avg 140 -> 235)
  // and twice for its edge neighbours (avg 120 -> 82). A blur that read
  // already-sharpened pixels would change the later neighbours.
  struct Case { int w, h, bx, by; };
  // The bright pixel sits in the middle of a 3 x 3, inside a wider image, and in the bottom-right
  // corner of a 21 x 4 image, the one case where the edge repeats.
  const Case cases[] = {{3, 3, 1, 1}, {20, 5, 10, 2}, {21, 4, 20, 3}};
  // BGR888 has three bytes per pixel against four for RGB32, so the neighbourhood reads are
  // checked for both strides.
  for (const QImage::Format f : {QImage::Format_RGB32, QImage::Format_BGR888}) {
    for (const Case& c : cases) {
      QImage img = Filled(c.w, c.h, QColor(100, 100, 100), f);
      img.setPixelColor(c.bx, c.by, QColor(190, 190, 190));
      TPhotoAdjustment a;
      a.Sharpen = 100;
      ApplyPhotoAdjustments(&img, &a);
      const bool corner = (c.bx == 0 || c.bx == c.w - 1) && (c.by == 0 || c.by == c.h - 1);
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          const int dx = std::abs(x - c.bx), dy = std::abs(y - c.by);
          int expected = 100;
          if (dx == 0 && dy == 0)
            expected = corner ? 235 : 255;
          else if (dx <= 1 && dy <= 1)
            expected = corner && dx + dy == 1 ? 82 : 91;
          ASSERT_EQ(Rgb(Pixel(img, x, y)), Rgb(QColor(expected, expected, expected)))
              << c.w << "x" << c.h << " at " << x << "," << y << " format " << int(f);
        }
    }
  }

  // In a uniform image the 3 x 3 average equals each pixel, so sharpening must change nothing,
  // edges included.
  QImage uniform = Filled(5, 4, QColor(30, 140, 220));
  const QImage before = uniform.copy();
  TPhotoAdjustment a;
  a.Sharpen = 100;
  ApplyPhotoAdjustments(&uniform, &a);
  EXPECT_EQ(uniform, before);
}

TEST(PhotoAdjustment, SharpenOnOnePixelWideAndOnePixelHighImages) {
  // Column 0, 90, 0: the neighbours left and right are the pixel itself.
  QImage column = Filled(1, 3, QColor(0, 0, 0));
  column.setPixelColor(0, 1, QColor(90, 90, 90));
  TPhotoAdjustment a;
  a.Sharpen = 100;
  ApplyPhotoAdjustments(&column, &a);
  EXPECT_EQ(Pixel(column, 0, 0).green(), 0);   // (0 - 30) * 0.9 -> clamped
  EXPECT_EQ(Pixel(column, 0, 1).green(), 144); // (90 - 30) * 0.9 + 90
  EXPECT_EQ(Pixel(column, 0, 2).green(), 0);

  // The same check runs along a row, in RGB888 and on blue only, where the neighbours above and
  // below are the pixel itself.
  QImage row = Filled(3, 1, QColor(0, 0, 0), QImage::Format_RGB888);
  row.setPixelColor(1, 0, QColor(0, 0, 90));
  ApplyPhotoAdjustments(&row, &a);
  EXPECT_EQ(Rgb(Pixel(row, 1, 0)), Rgb(QColor(0, 0, 144)));

  // In a 1 x 1 image every neighbour is the pixel itself, so the average equals it and the colour
  // stays.
  QImage single = Filled(1, 1, QColor(10, 20, 30));
  ApplyPhotoAdjustments(&single, &a);
  EXPECT_EQ(Rgb(Pixel(single)), Rgb(QColor(10, 20, 30)));
}

TEST(PhotoAdjustment, AbsurdValuesStayDefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(TPhotoAdjustment&)> set;
    QColor in, out;
  };
  // NaN exposure and NaN vibrance must act as if unset, while huge finite values push channels to
  // 0 or 255. The vibrance case adds Tint 10 so the adjustment stays active, and green drops from
  // 150 to 148 from the tint alone.
  const Case cases[] = {
      {"exposure NaN is inert", [&](auto& a) { a.Exposure = nan; }, QColor(128, 200, 30), QColor(128, 200, 30)},
      {"exposure huge", [](auto& a) { a.Exposure = 1e6; }, QColor(128, 0, 30), QColor(255, 0, 255)},
      {"contrast huge", [](auto& a) { a.Contrast = 1e300; }, QColor(100, 200, 128), QColor(0, 255, 255)},
      {"saturation huge", [](auto& a) { a.Saturation = 1e300; }, QColor(100, 150, 200), QColor(0, 255, 255)},
      {"temperature -huge", [](auto& a) { a.Temperature = -1e300; }, QColor(100, 150, 200), QColor(0, 150, 255)},
      {"vibrance huge", [](auto& a) { a.Vibrance = 1e300; }, QColor(100, 150, 200), QColor(0, 255, 255)},
      {"vibrance NaN is inert", [&](auto& a) { a.Vibrance = nan, a.Tint = 10; }, QColor(100, 150, 200),
       QColor(100, 148, 200)},
  };
  for (const Case& c : cases) {
    QImage img = Filled(2, 2, c.in);
    const TPhotoAdjustment a = Adj(c.set);
    ApplyPhotoAdjustments(&img, &a);
    EXPECT_EQ(Rgb(Pixel(img, 1, 0)), Rgb(c.out)) << c.name;
  }
}

namespace {

// The seeded mt19937 gives the same image on every run; alpha is forced opaque and only the low 24
// bits of each draw are used.
QImage RandomImage(int w, int h, unsigned seed) {
  QImage img(w, h, QImage::Format_RGB32);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
  return img;
}

}  // namespace

// Pixels are processed two at a time where possible; a lone pixel takes the
// one-at-a-time path. Both must agree, also when saturation leaves channels
// outside 0..255 before vibrance.
TEST(PhotoAdjustment, EveryPixelGetsTheSameResultAloneOrInARow) {
  const QImage source = RandomImage(64, 64, 11);
  // Saturation 200 in the second case pushes channels outside 0..255 before vibrance, as the
  // heading comment requires.
  const TPhotoAdjustment cases[] = {
      Adj([](auto& a) { a.Saturation = 35, a.Vibrance = 40, a.Temperature = -20, a.Exposure = 0.3; }),
      Adj([](auto& a) { a.Saturation = 200, a.Vibrance = -80, a.Tint = 30; }),
      Adj([](auto& a) { a.Vibrance = 100; }),
  };
  for (const TPhotoAdjustment& a : cases) {
    QImage whole = source.copy();
    ApplyPhotoAdjustments(&whole, &a);
    int mismatches = 0;
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) {
        // Each 1 x 1 copy takes the lone-pixel path, and its result must equal the same pixel from
        // the whole 64-wide image.
        QImage one = source.copy(x, y, 1, 1);
        ApplyPhotoAdjustments(&one, &a);
        if (one.pixel(0, 0) != whole.pixel(x, y)) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << a.Saturation << " " << a.Vibrance;
  }
}

// Large images are worked in bands of rows in parallel; every row must come
// out as it does when its three-row neighbourhood is worked alone.
TEST(PhotoAdjustment, LargeImagesMatchRowByRowResults) {
  // The image is large so that it is worked in bands, and Sharpen makes each row depend on its
  // neighbours across band boundaries.
  const QImage source = RandomImage(1100, 1000, 5);
  const TPhotoAdjustment a = Adj([](auto& a) { a.Contrast = 20, a.Saturation = 30, a.Sharpen = 70; });
  QImage whole = source.copy();
  ApplyPhotoAdjustments(&whole, &a);
  const int h = source.height();
  int badRows = 0;
  for (int y = 0; y < h; ++y) {
    // The strip holds the row and its neighbours above and below, clamped at the ends: y = 0 gives
    // rows 0..1 and y = 999 gives rows 998..999. Sharpening in the strip therefore sees the same
    // neighbourhood as in the whole image.
    const int top = std::max(y - 1, 0);
    QImage strip = source.copy(0, top, source.width(), std::min(y + 1, h - 1) - top + 1);
    ApplyPhotoAdjustments(&strip, &a);
    // Row y sits at index y - top in the strip, and width times 4 bytes covers a whole RGB32 row.
    if (memcmp(strip.constScanLine(y - top), whole.constScanLine(y), size_t(source.width()) * 4) != 0) ++badRows;
  }
  EXPECT_EQ(badRows, 0);
}
