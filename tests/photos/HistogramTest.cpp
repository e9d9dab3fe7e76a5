#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <numeric>

#include "photos/UHistogram.h"

namespace {

QImage Filled(int w, int h, QColor c, QImage::Format format = QImage::Format_RGB32) {
  QImage img(w, h, format);
  img.fill(c);
  return img;
}

std::uint64_t Total(const THistogramBins& bins) { return std::accumulate(bins.begin(), bins.end(), std::uint64_t{0}); }

// The histogram painted on a canvas of exactly ARect's size.
QImage Painted(const THistogram& h, int w, int ht) {
  QImage img(w, ht, QImage::Format_RGB32);
  img.fill(Qt::magenta);
  QPainter p(&img);
  PaintHistogram(p, QRect(0, 0, w, ht), h);
  p.end();
  return img;
}

QRgb Rgb(TColor c) { return ToQColor(c).rgb(); }

}  // namespace

TEST(Histogram, BlackImageFillsBinZeroWithScaleOne) {
  const THistogram h = ComputeHistogram(Filled(10, 10, Qt::black), 1);
  for (const THistogramBins* bins : {&h.R, &h.G, &h.B, &h.L}) {
    EXPECT_EQ((*bins)[0], 100u);
    EXPECT_EQ(Total(*bins), 100u);
  }
  EXPECT_EQ(h.Max, 1u);
}

TEST(Histogram, StepSamplesEveryStepthPixelOfEveryStepthRow) {
  // Grey 100 where x and y are both even, white elsewhere: step 2 must see only grey.
  QImage img = Filled(200, 100, Qt::white);
  for (int y = 0; y < 100; y += 2)
    for (int x = 0; x < 200; x += 2) img.setPixel(x, y, qRgb(100, 100, 100));
  const THistogram h = ComputeHistogram(img, 2);
  EXPECT_EQ(h.L[100], 100u * 50u);
  EXPECT_EQ(h.L[255], 0u);
  EXPECT_EQ(h.Max, 5000u);
  // A step below 1 counts as 1: every pixel.
  EXPECT_EQ(Total(ComputeHistogram(img, 0).L), 20000u);
  EXPECT_EQ(Total(ComputeHistogram(img, 3).L), 67u * 34u);
}

TEST(Histogram, ScaleIgnoresTheExtremeBins) {
  QImage img = Filled(10, 10, Qt::black);
  for (int x = 0; x < 10; ++x) img.setPixel(x, 0, qRgb(255, 255, 255));
  for (int x = 0; x < 3; ++x) img.setPixel(x, 1, qRgb(10, 200, 30));
  const THistogram h = ComputeHistogram(img, 1);
  EXPECT_EQ(h.R[0], 87u);
  EXPECT_EQ(h.R[255], 10u);
  EXPECT_EQ(h.Max, 3u);
}

TEST(Histogram, LuminanceRoundsHalfToEven) {
  // 0.2126 R + 0.7152 G + 0.0722 B is exactly 32.5 and 63.5 for these.
  QImage img(2, 1, QImage::Format_RGB32);
  img.setPixel(0, 0, qRgb(0, 41, 44));
  img.setPixel(1, 0, qRgb(0, 69, 196));
  const THistogram h = ComputeHistogram(img, 1);
  EXPECT_EQ(h.L[32], 1u);
  EXPECT_EQ(h.L[64], 1u);
  EXPECT_EQ(h.L[33] + h.L[63], 0u);
}

TEST(Histogram, ChannelsOfEachCountedFormatAndNothingForOthers) {
  const QColor colour(200, 120, 40);  // luminance 131.232 -> 131
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                QImage::Format_RGB888, QImage::Format_BGR888}) {
    SCOPED_TRACE(format);
    const THistogram h = ComputeHistogram(Filled(4, 3, colour, format), 1);
    EXPECT_EQ(h.R[200], 12u);
    EXPECT_EQ(h.G[120], 12u);
    EXPECT_EQ(h.B[40], 12u);
    EXPECT_EQ(h.L[131], 12u);
    EXPECT_EQ(h.Max, 12u);
  }
  for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_RGB16,
                                QImage::Format_RGBA64, QImage::Format_RGB666}) {
    SCOPED_TRACE(format);
    QImage img(4, 3, format);
    if (format == QImage::Format_Indexed8) img.setColorTable({qRgb(200, 120, 40)});
    img.fill(0);
    const THistogram h = ComputeHistogram(img, 1);
    EXPECT_EQ(h.Max, 0u);
    EXPECT_EQ(Total(h.R) + Total(h.G) + Total(h.B) + Total(h.L), 0u);
  }
  EXPECT_EQ(ComputeHistogram(QImage(), 1).Max, 0u);
}

TEST(Histogram, EmptyHistogramPaintsBackgroundAndBaselineOnly) {
  const QImage img = Painted(THistogram{}, 256, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 256; ++x)
      ASSERT_EQ(img.pixel(x, y), Rgb(y == 19 ? 0x404040 : 0x202020)) << x << "," << y;
}

TEST(Histogram, CurvesInOrderAndCountsAboveScaleAtFullHeight) {
  // Pure red: R[255], G[0], B[0] and L[54] hold everything; Max = L[54]'s count,
  // so the extreme bins (above Max) are drawn at full height, row 1 of 20.
  const THistogram h = ComputeHistogram(Filled(8, 8, Qt::red), 1);
  ASSERT_EQ(h.L[54], 64u);
  ASSERT_EQ(h.Max, 64u);
  const QImage img = Painted(h, 256, 20);
  EXPECT_EQ(img.pixel(255, 1), Rgb(0x3030D0));  // red curve at bin 255
  EXPECT_EQ(img.pixel(0, 1), Rgb(0xD08030));    // blue drawn over green at bin 0
  EXPECT_EQ(img.pixel(54, 1), Rgb(0xC8C8C8));   // luminance last
  EXPECT_EQ(img.pixel(128, 19), Rgb(0xC8C8C8)); // empty bins lie on the last row
  for (int x = 0; x < 256; ++x) ASSERT_EQ(img.pixel(x, 0), Rgb(0x202020)) << x;
}

TEST(Histogram, TwoPixelBoxUsesHeightOne) {
  THistogramBins bins{};
  bins[0] = 5;  // above the scale
  QImage img(256, 2, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  DrawChannel(p, QRect(0, 0, 256, 2), bins, 1, 0xFFFFFF);
  p.end();
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));  // bottom - 1 - Round(1 * 1)
  EXPECT_EQ(img.pixel(255, 1), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(255, 0), qRgb(0, 0, 0));
}
