#include <gtest/gtest.h>

#include <QRgba64>
#include <cmath>
#include <functional>

#include "RenderCanvas.h"
#include "render/UGradientObject.h"

namespace {

int Round(double v) { return int(std::nearbyint(v)); }

// Colours chosen so that no channel of the expected mixes falls on a tie.
constexpr TColor kFrom = RGBToColor(0, 200, 10);
constexpr TColor kTo = RGBToColor(250, 0, 40);

QRgb Mix(double t, int a0, int a1) {
  return qRgba(Round(250 * t), Round(200 * (1 - t)), Round(10 + 30 * t), Round(a0 * (1 - t) + a1 * t));
}

// Pixels outside ARect that differ from the marker.
int ChangedOutside(const QImage& img, const QRect& ARect) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!ARect.contains(x, y) && img.pixel(x, y) != kMarker) ++n;
  return n;
}

}  // namespace

TEST(Gradient, LayerPixelsExactAlongEachDirection) {
  constexpr int ow = 10, oh = 5;
  struct Case {
    double angle;
    std::function<double(int, int)> t;
  };
  const Case cases[] = {
      {0, [](int x, int) { return x / 10.0; }},
      {90, [](int, int y) { return y / 5.0; }},
      {180, [](int x, int) { return (10 - x) / 10.0; }},  // starts at the right edge
      {270, [](int, int y) { return (5 - y) / 5.0; }},    // starts at the bottom
      {45, [](int x, int y) { return (x + y) / 15.0; }},
      {-90, [](int, int y) { return (5 - y) / 5.0; }},
  };
  for (const Case& c : cases) {
    const TRGBALayer layer = BuildGradientRGBA(ow, oh, c.angle, kFrom, 0, kTo, 250);
    ASSERT_TRUE(layer);
    for (int y = 0; y < oh; ++y)
      for (int x = 0; x < ow; ++x)
        ASSERT_EQ(layer[size_t(y * ow + x)], Mix(c.t(x, y), 0, 250)) << "angle " << c.angle << " at " << x << "," << y;
  }
  EXPECT_FALSE(BuildGradientRGBA(0, 5, 0, kFrom, 255, kTo, 255));
  EXPECT_FALSE(BuildGradientRGBA(1 << 15, 1 << 15, 0, kFrom, 255, kTo, 255));  // beyond the layer ceiling
}

TEST(Gradient, DirectPainterMatchesTheLayerAndAppliesOpacity) {
  // Opaque: the canvas shows the layer's colours exactly, only inside the box.
  QImage canvas = Canvas(20, 12);
  const QRect box(3, 2, 10, 5);
  PaintLinearGradient(canvas, box, canvas.rect(), 0, 180, kFrom, 255, kTo, 255, 255);
  const TRGBALayer layer = BuildGradientRGBA(10, 5, 180, kFrom, 255, kTo, 255);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(canvas.pixel(x + 3, y + 2), layer[size_t(y * 10 + x)]);
  EXPECT_EQ(ChangedOutside(canvas, box), 0);

  // Transparent to opaque at opacity 128 on a transparent canvas: the first
  // column stays empty, the opaque end reaches alpha 128.
  QImage clear(600, 1, QImage::Format_ARGB32_Premultiplied);
  clear.fill(0);
  PaintLinearGradient(clear, clear.rect(), clear.rect(), 0, 0, RGBToColor(255, 0, 0), 0, RGBToColor(255, 0, 0), 255, 128);
  EXPECT_EQ(clear.pixel(0, 0), 0u);
  EXPECT_EQ(qAlpha(clear.pixel(599, 0)), 128);
  EXPECT_EQ(qAlpha(clear.pixel(300, 0)), 128 * 128 / 255);  // 127.5 rounds to even 128

  // Nothing for an empty box or zero opacity.
  QImage untouched = Canvas(8, 8);
  PaintLinearGradient(untouched, QRect(1, 1, 0, 4), untouched.rect(), 0, 0, kFrom, 255, kTo, 255, 255);
  PaintLinearGradient(untouched, QRect(1, 1, 4, 4), untouched.rect(), 0, 0, kFrom, 255, kTo, 255, 0);
  EXPECT_EQ(untouched, Canvas(8, 8));
}

TEST(Gradient, EffectsGoThroughTheCompositor) {
  const QRect box(10, 10, 8, 8);
  QImage plain = Canvas(40, 40), shadowed = Canvas(40, 40);
  PaintLinearGradientFx(plain, box, plain.rect(), 0, 0, kFrom, 255, kTo, 255, 255, VYX_OBJ_NO_FX);
  EXPECT_EQ(ChangedOutside(plain, box), 0);
  // Light from the left (0 degrees) throws the shadow to the right.
  const TVYXObjFx fx = VYXResolveObjFx(true, clBlack, 255, 180, 5, 0, 0, false, 0, 0, 0, 0, 1);
  PaintLinearGradientFx(shadowed, box, shadowed.rect(), 0, 0, kFrom, 255, kTo, 255, 255, fx);
  EXPECT_EQ(shadowed.pixel(20, 14), qRgb(0, 0, 0));
  EXPECT_EQ(shadowed.pixel(8, 14), kMarker);
  for (int y = 0; y < 8; ++y)  // the opaque gradient covers its shadow
    for (int x = 0; x < 8; ++x) ASSERT_EQ(shadowed.pixel(10 + x, 10 + y), plain.pixel(10 + x, 10 + y));
}

TEST(ObjectImage, DirectPainterTakesTheNearestPixelWithFlips) {
  // A 2 x 1 picture, black | white, stretched over 8 x 1.
  QImage pic(2, 1, QImage::Format_RGB32);
  pic.setPixel(0, 0, qRgb(0, 0, 0));
  pic.setPixel(1, 0, qRgb(255, 255, 255));
  const QRect box(0, 0, 8, 1);
  for (bool flip : {false, true}) {
    QImage canvas = Canvas(8, 1);
    PaintObjectImageFx(canvas, box, canvas.rect(), 0, flip, false, pic, 255, mbmNormal, VYX_OBJ_NO_FX, nullptr, 0,
                       0);
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(canvas.pixel(x, 0), ((x < 4) != flip) ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << " flip " << flip;
  }
  // At its own size a flipped picture is its exact mirror: no column or row
  // is lost or doubled.
  QImage numbered(5, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) numbered.setPixel(x, y, qRgb(40 * x, 100 * y, 7));
  for (bool h : {false, true})
    for (bool v : {false, true}) {
      QImage canvas = Canvas(5, 3);
      PaintObjectImage(canvas, canvas.rect(), canvas.rect(), 0, h, v, numbered, 255, mbmNormal);
      EXPECT_EQ(canvas, numbered.mirrored(h, v)) << h << v;
    }
  // With a mask (fully visible here) the compositor resamples bilinearly.
  const std::uint8_t visible = 255;
  QImage masked = Canvas(8, 1);
  PaintObjectImageFx(masked, box, masked.rect(), 0, false, false, pic, 255, mbmNormal, VYX_OBJ_NO_FX, &visible, 1, 1);
  EXPECT_EQ(masked.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(masked.pixel(7, 0), qRgb(255, 255, 255));
  const int mid = qRed(masked.pixel(3, 0));
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 255);
}

TEST(ObjectImage, OpacityBlendModesAndDeepPictures) {
  // A 16-bit picture contributes the high bytes of its samples.
  QImage deep(1, 1, QImage::Format_RGBA64);
  deep.setPixelColor(0, 0, QColor::fromRgba64(QRgba64::fromRgba64(0x12FF, 0x3400, 0xFFFF, 0xFFFF)));
  QImage canvas = Canvas(2, 2, qRgb(0, 0, 0));
  PaintObjectImage(canvas, QRect(0, 0, 2, 2), canvas.rect(), 0, false, false, deep, 255, mbmNormal);
  EXPECT_EQ(canvas.pixel(1, 1), qRgb(0x12, 0x34, 0xFF));

  // Multiplying white keeps the canvas; half opacity mixes half.
  QImage white(1, 1, QImage::Format_RGB32);
  white.fill(qRgb(255, 255, 255));
  QImage grey = Canvas(2, 2, qRgb(100, 100, 100));
  PaintObjectImage(grey, QRect(0, 0, 2, 2), grey.rect(), 0, false, false, white, 255, mbmMultiply);
  EXPECT_EQ(grey.pixel(0, 0), qRgb(100, 100, 100));
  PaintObjectImage(grey, QRect(0, 0, 2, 2), grey.rect(), 0, false, false, white, 128, mbmNormal);
  EXPECT_NEAR(qRed(grey.pixel(0, 0)), 100 + (255 - 100) * 128 / 255, 1);

  // Missing pictures and layers draw nothing, with or without effects.
  const TVYXObjFx glow = VYXResolveObjFx(false, 0, 0, 0, 0, 0, 0, true, clWhite, 255, 3, 1, 1);
  QImage untouched = Canvas(10, 10);
  PaintObjectImageFx(untouched, QRect(2, 2, 4, 4), untouched.rect(), 0, false, false, QImage(), 255, mbmNormal, glow,
                     nullptr, 0, 0);
  PaintObjectImageFx(untouched, QRect(2, 2, 4, 4), untouched.rect(), 0, false, false, QImage(), 255, mbmNormal,
                     VYX_OBJ_NO_FX, nullptr, 0, 0);
  PaintObjectImageBufFx(untouched, QRect(2, 2, 4, 4), untouched.rect(), 0, false, false, nullptr, 4, 4, 255,
                        mbmNormal, glow, nullptr, 0, 0);
  EXPECT_EQ(untouched, Canvas(10, 10));
}
