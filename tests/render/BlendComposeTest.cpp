/*
 * Tests the layer compositor, where TransformComposeBuf and ComposeObjectLayer blend a QRgb layer
 * buffer into a canvas. They take a destination rectangle, a clip, a turn in degrees, an opacity
 * and a blend mode. The blend modes are checked against double-precision reference formulas, and
 * the lookup tables and branch points are checked directly. The bilinear layer and mask samplers
 * are tried on tiny arrays. Placement is checked at right angles, near zero angles and inside a
 * clip with guard bytes around the canvas memory. Flips with masks, resampling, opacity, bad
 * input, transparency under blend modes and non-RGB32 canvases each get a test.
 */
#include <gtest/gtest.h>

#include <QTransform>
#include <cmath>
#include <random>
#include <vector>

#include "RenderCanvas.h"
#include "render/UGradientObject.h"

namespace {

// The separable blend functions, written out from the compositing formulas.
double ReferenceBlend(int mode, double cb, double cs) {
  // cb is the backdrop channel and cs the source channel, both in [0, 1], and the result is the
  // blended channel before alpha is applied. Any other mode, Normal included, returns the source
  // unchanged.
  switch (mode) {
    case mbmMultiply:
      return cb * cs;
    case mbmScreen:
      return cb + cs - cb * cs;
    case mbmOverlay:  // hard light with the layers exchanged
      return cb <= 0.5 ? cs * 2 * cb : 1 - 2 * (1 - cb) * (1 - cs);
    case mbmSoftLight: {
      if (cs <= 0.5) return cb - (1 - 2 * cs) * cb * (1 - cb);
      // For soft light this is the backdrop term: a cubic below 0.25 and a square root above it.
      const double d = cb <= 0.25 ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
      return cb + (2 * cs - 1) * (d - cb);
    }
    default:
      return cs;
  }
}

// An asymmetric layer: every pixel has its own colour, all opaque.
std::vector<QRgb> Numbered(int w, int h) {
  std::vector<QRgb> v(size_t(w * h));
  for (int i = 0; i < w * h; ++i) v[size_t(i)] = qRgb(10 + 20 * i, 255 - 15 * i, 7 * i);
  return v;
}

QImage AsImage(const std::vector<QRgb>& v, int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, v[size_t(y * w + x)]);
  return img;
}

}  // namespace

TEST(BlendModes, CompositeWithinOneOfTheExactFormula) {
  const int backdrops[] = {0, 1, 37, 63, 64, 127, 128, 129, 191, 200, 254, 255};
  const int sources[] = {0, 1, 50, 64, 127, 128, 200, 254, 255};
  const int alphas[] = {1, 64, 128, 191, 254, 255};  // 64 and 128 are the quarter and half steps
  // 12 backdrops x 9 sources x 6 alphas gives 648 combinations, one canvas pixel each.
  const int n = int(std::size(backdrops) * std::size(sources) * std::size(alphas));
  // Every mode value from Normal to SoftLight is tried in turn.
  for (int mode = mbmNormal; mode <= mbmSoftLight; ++mode) {
    // One canvas pixel and one layer pixel per combination; the layer covers
    // the canvas one to one.
    QImage canvas(n, 1, QImage::Format_RGB32);
    std::vector<QRgb> layer;
    int i = 0;
    for (int d : backdrops)
      for (int s : sources)
        for (int a : alphas) {
          // Each channel gets a different function of d, so one pixel tests three backdrop values
          // at once. The layer colour is varied the same way from s.
          canvas.setPixel(i++, 0, qRgb(d, 255 - d, d / 2));
          layer.push_back(qRgba(s, s / 3, 255 - s, a));
        }
    // The layer is composited one to one with no turn at full opacity, so only the mode and the
    // per-pixel alpha shape the result.
    TransformComposeBuf(canvas, layer.data(), n, 1, QRect(0, 0, n, 1), QRect(0, 0, n, 1), 0, 255,
                        TVYXBlendMode(mode));
    i = 0;
    for (int d : backdrops)
      for (int s : sources)
        for (int a : alphas) {
          const QRgb got = canvas.pixel(i, 0);
          const int dc[3] = {d, 255 - d, d / 2}, sc[3] = {s, s / 3, 255 - s};
          const int gc[3] = {qRed(got), qGreen(got), qBlue(got)};
          for (int k = 0; k < 3; ++k) {
            double want;
            if (mode == mbmNormal) {
              // Normal is a plain straight-alpha mix of source and backdrop.
              want = (a * sc[k] + (255 - a) * dc[k]) / 255.0;
            } else {
              const double as = a / 255.0, cb = dc[k] / 255.0, cs = sc[k] / 255.0;
              // The backdrop is opaque, so the result is the backdrop weighted by 1 - alpha plus
              // the blended colour weighted by alpha, scaled back to 0..255.
              want = 255 * ((1 - as) * cb + as * ReferenceBlend(mode, cb, cs));
            }
            // One level of tolerance allows for the integer tables and rounding in the compositor.
            ASSERT_LE(std::fabs(gc[k] - want), 1.0)
                << "mode " << mode << " d " << dc[k] << " s " << sc[k] << " a " << a;
          }
          ++i;
        }
  }
}

TEST(BlendModes, TablesAndBranchPoints) {
  // Each table is 256 x 256, indexed as first * 256 + second. Multiply of 255 and 128 gives 128,
  // and Screen over a zero row gives the other value unchanged.
  EXPECT_EQ(BlendLUT(mbmMultiply)[255 * 256 + 128], 128);
  for (int s = 0; s < 256; ++s) EXPECT_EQ(BlendLUT(mbmScreen)[0 * 256 + s], s);
  // Two calls return the same pointer, so the table is built once and kept.
  EXPECT_EQ(BlendLUT(mbmMultiply), BlendLUT(mbmMultiply));  // built once, kept
  for (double x : {0.0, 0.2, 0.5, 0.9, 1.0}) {
    // Both branches meet at the switch points.
    EXPECT_DOUBLE_EQ(BlendChannelF(0.5, x, mbmOverlay), x);
    EXPECT_DOUBLE_EQ(BlendChannelF(x, 0.5, mbmSoftLight), x);
  }
  EXPECT_TRUE(EnsureAlphaBlend());
}

TEST(Samplers, BilinearOnStraightChannelsAndMissingMask) {
  const QRgb layer[2] = {qRgba(0, 100, 200, 0), qRgba(255, 0, 50, 255)};
  // Halfway: every channel, alpha included, is the plain average rounded half to even.
  EXPECT_EQ(SampleBilin(layer, 2, 1, 0.5, 0), qRgba(128, 50, 125, 128));
  // Coordinates outside the layer clamp to the nearest edge pixel.
  EXPECT_EQ(SampleBilin(layer, 2, 1, -3, 9), layer[0]);  // clamped into the layer
  EXPECT_EQ(SampleBilin(layer, 2, 1, 7, -1), layer[1]);
  const std::uint8_t mask[4] = {0, 255, 255, 255};
  // At the centre of a 2 x 2 mask the four values are averaged: (0 + 255 * 3) / 4 = 191.25, which
  // rounds to 191.
  EXPECT_EQ(SampleMaskBilin(mask, 2, 2, 0.5, 0.5), 191);
  // A null mask, or a mask with zero width, samples as fully visible.
  EXPECT_EQ(SampleMaskBilin(nullptr, 2, 2, 0.5, 0.5), 255);
  EXPECT_EQ(SampleMaskBilin(mask, 0, 2, 0.5, 0.5), 255);
}

TEST(Placement, RightAnglesLandPixelExactClockwise) {
  const int w = 4, h = 2;
  const std::vector<QRgb> layer = Numbered(w, h);
  for (int deg : {90, 180, 270, -90}) {
    // Canvas pixels the layer does not touch keep kMarker, as the loop below expects.
    QImage canvas = Canvas(20, 20);
    const QRect dest(8, 9, w, h);
    TransformComposeBuf(canvas, layer.data(), w, h, dest, canvas.rect(), deg, 255, mbmNormal);
    // Qt turns positive angles clockwise on a y-down image, exactly at right angles.
    const QImage want = AsImage(layer, w, h).transformed(QTransform().rotate(deg));
    // The turned box is centred on the rectangle.
    const QRect box(dest.left() + (w - want.width()) / 2, dest.top() + (h - want.height()) / 2, want.width(),
                    want.height());
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb expect = box.contains(x, y) ? want.pixel(x - box.left(), y - box.top()) : kMarker;
        ASSERT_EQ(canvas.pixel(x, y), expect) << deg << " at " << x << "," << y;
      }
  }
}

TEST(Placement, TinyAnglesStayUnrotated) {
  const std::vector<QRgb> layer = Numbered(8, 4);
  auto draw = [&](double deg) {
    QImage c = Canvas(40, 30);
    TransformComposeBuf(c, layer.data(), 8, 4, QRect(5, 5, 24, 12), c.rect(), deg, 255, mbmNormal);
    return c;
  };
  const QImage straight = draw(0);
  // Turns of up to 0.05 degrees either way draw exactly like no turn, and 0.0501 already turns the
  // layer.
  EXPECT_EQ(draw(0.05), straight);
  EXPECT_EQ(draw(-0.05), straight);
  EXPECT_NE(draw(0.0501), straight);
  // Unrotated: nearest-pixel stretch, pixel-aligned to the rectangle.
  EXPECT_EQ(straight.pixel(5, 5), layer[0]);
  EXPECT_EQ(straight.pixel(28, 16), layer[31]);
  EXPECT_EQ(straight.pixel(29, 16), kMarker);
  EXPECT_EQ(straight.pixel(4, 5), kMarker);
}

TEST(Placement, OnlyTheClipInsideTheCanvasIsTouched) {
  std::mt19937 rng(5);
  std::vector<QRgb> layer(30 * 20);
  for (QRgb& p : layer) p = rng() | 0x80000000u;
  // The rectangle hangs past the canvas on the left, so clipping at the canvas edge is also
  // exercised.
  const QRect dest(-6, 4, 50, 30);
  for (TVYXBlendMode mode : {mbmNormal, mbmOverlay}) {
    // The canvas rows lie inside a larger buffer whose guard bytes must survive.
    const int w = 40, h = 32, stride = (w + 8) * 4;
    std::vector<uchar> memory(size_t(stride * (h + 4)), 0xAB);
    QImage canvas(memory.data() + 2 * stride + 16, w, h, stride, QImage::Format_RGB32);
    canvas.fill(kMarker);
    QImage full = Canvas(w, h);
    // The reference render uses a clip far larger than the canvas, so it is limited only by the
    // canvas itself.
    TransformComposeBuf(full, layer.data(), 30, 20, dest, QRect(-100, -100, 400, 400), 30, 200, mode);
    const QRect clip(3, 2, 20, 15);
    TransformComposeBuf(canvas, layer.data(), 30, 20, dest, clip, 30, 200, mode);
    // This clip reaches rows 28 to 31 only after it is cut to the canvas. Pixels inside either
    // clip must match the reference, and all others must keep kMarker.
    TransformComposeBuf(canvas, layer.data(), 30, 20, dest, QRect(-100, 28, 400, 400), 30, 200, mode);
    const QRect bottom(0, 28, w, h - 28);
    int changed = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool in = clip.contains(x, y) || bottom.contains(x, y);
        ASSERT_EQ(canvas.pixel(x, y), in ? full.pixel(x, y) : kMarker) << x << "," << y;
        changed += full.pixel(x, y) != kMarker;
      }
    // More than 400 changed pixels make sure the turned layer really covers enough of both clips
    // for the comparison to count.
    EXPECT_GT(changed, 400);
    for (int y = 0; y < h + 4; ++y)
      for (int b = 0; b < stride; ++b) {
        const bool row = y >= 2 && y < h + 2, inLine = b >= 16 && b < 16 + w * 4;
        if (!(row && inLine)) {
          ASSERT_EQ(memory[size_t(y * stride + b)], 0xAB) << y << "/" << b;
        }
      }
  }
}

TEST(Compose, FlipsCarryTheMask) {
  // Left half red, right half blue; the mask hides the layer's left half.
  const QRgb layer[2] = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
  const std::uint8_t mask[2] = {0, 255};
  struct Case {
    bool flip;
    QRgb left, right;
  };
  // Without a flip the masked red half on the left stays kMarker. Mirrored, blue moves left and
  // the hidden red moves right with its mask.
  const Case cases[] = {{false, kMarker, qRgb(0, 0, 255)}, {true, qRgb(0, 0, 255), kMarker}};
  for (const Case& c : cases) {
    QImage canvas = Canvas(40, 10);
    ComposeObjectLayer(canvas, canvas.rect(), canvas.rect(), 0, c.flip, false, layer, 2, 1, mask, 2, 1, 255,
                       mbmNormal, VYX_OBJ_NO_FX);
    EXPECT_EQ(canvas.pixel(2, 5), c.left) << c.flip;
    EXPECT_EQ(canvas.pixel(37, 5), c.right) << c.flip;
  }
  // Vertical flip with a mask plane of another size than the layer.
  const QRgb column[2] = {qRgb(0, 255, 0), qRgb(255, 255, 0)};
  // The 1 x 3 mask is stretched over the 1 x 2 layer, so its last value hides the bottom third of
  // the drawn column.
  const std::uint8_t tall[3] = {255, 255, 0};
  QImage canvas = Canvas(10, 30);
  ComposeObjectLayer(canvas, canvas.rect(), canvas.rect(), 0, false, true, column, 1, 2, tall, 1, 3, 255,
                     mbmNormal, VYX_OBJ_NO_FX);
  EXPECT_EQ(canvas.pixel(5, 1), kMarker);           // the layer's hidden bottom, now on top
  EXPECT_EQ(canvas.pixel(5, 28), qRgb(0, 255, 0));  // its visible top, now at the bottom
}

TEST(Compose, BilinearResampleAndOpacity) {
  const QRgb layer[2] = {qRgb(0, 0, 0), qRgb(200, 100, 50)};
  QImage canvas = Canvas(4, 1, qRgb(0, 0, 0));
  ComposeObjectLayer(canvas, canvas.rect(), canvas.rect(), 0, false, false, layer, 2, 1, nullptr, 0, 0, 255,
                     mbmNormal, VYX_OBJ_NO_FX);
  // Output centres at u = 1/8, 3/8, 5/8, 7/8 sample the layer at -0.25, 0.25, 0.75, 1.25.
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(canvas.pixel(1, 0), qRgb(50, 25, 12));
  EXPECT_EQ(canvas.pixel(2, 0), qRgb(150, 75, 38));
  EXPECT_EQ(canvas.pixel(3, 0), qRgb(200, 100, 50));
  // Opacity 128 over white: half way.
  QImage white = Canvas(2, 1, qRgb(255, 255, 255));
  ComposeObjectLayer(white, white.rect(), white.rect(), 0, false, false, layer, 2, 1, nullptr, 0, 0, 128,
                     mbmNormal, VYX_OBJ_NO_FX);
  // Opacity 128 weighs the layer by 128/255 and the white canvas by 127/255.
  EXPECT_NEAR(qRed(white.pixel(1, 0)), (128 * 200 + 127 * 255) / 255.0, 1.0);
  EXPECT_NEAR(qBlue(white.pixel(1, 0)), (128 * 50 + 127 * 255) / 255.0, 1.0);
}

TEST(Compose, BadInputDrawsNothing) {
  const std::vector<QRgb> layer = Numbered(3, 3);
  struct Case {
    const char* what;
    const QRgb* buf;
    int w, h;
    QRect dest, clip;
    std::uint8_t opacity;
  };
  const QRect all(0, 0, 10, 10);
  const Case cases[] = {
      {"null layer", nullptr, 3, 3, QRect(1, 1, 5, 5), all, 255},
      {"empty layer", layer.data(), 0, 3, QRect(1, 1, 5, 5), all, 255},
      {"zero-size rectangle", layer.data(), 3, 3, QRect(1, 1, 0, 5), all, 255},
      {"inverted rectangle", layer.data(), 3, 3, QRect(QPoint(6, 6), QPoint(1, 1)), all, 255},
      {"opacity 0", layer.data(), 3, 3, QRect(1, 1, 5, 5), all, 0},
      {"clip outside the canvas", layer.data(), 3, 3, QRect(1, 1, 5, 5), QRect(50, 50, 10, 10), 255},
      {"empty clip", layer.data(), 3, 3, QRect(1, 1, 5, 5), QRect(2, 2, 0, 0), 255},
  };
  // Every case is run at 0 and 33 degrees through both entry points, and must leave the canvas
  // equal to a fresh one.
  for (const Case& c : cases)
    for (double deg : {0.0, 33.0}) {
      QImage a = Canvas(10, 10), b = Canvas(10, 10);
      TransformComposeBuf(a, c.buf, c.w, c.h, c.dest, c.clip, deg, c.opacity, mbmScreen);
      ComposeObjectLayer(b, c.dest, c.clip, deg, true, false, c.buf, c.w, c.h, nullptr, 0, 0, c.opacity,
                         mbmNormal, VYX_OBJ_NO_FX);
      EXPECT_EQ(a, Canvas(10, 10)) << c.what;
      EXPECT_EQ(b, Canvas(10, 10)) << c.what;
    }
}

TEST(Compose, BlendModesKeepTheCanvasUnderTransparentPixels) {
  const QRgb layer[2] = {qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 255)};
  QImage canvas = Canvas(2, 1, qRgb(120, 130, 140));
  // Under Multiply the fully transparent white pixel must leave the canvas colour as it was. The
  // opaque black pixel multiplies it to black.
  TransformComposeBuf(canvas, layer, 2, 1, canvas.rect(), canvas.rect(), 0, 255, mbmMultiply);
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(120, 130, 140));
  EXPECT_EQ(canvas.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(Compose, OtherCanvasFormatsAreKept) {
  const QRgb layer[1] = {qRgba(255, 0, 0, 255)};
  QImage canvas(3, 3, QImage::Format_RGB888);
  canvas.fill(QColor(0, 0, 255));
  // The canvas is an RGB888 image, not RGB32. It must keep its format while the covered pixel
  // takes the layer colour and the rest stay blue.
  TransformComposeBuf(canvas, layer, 1, 1, QRect(1, 1, 1, 1), canvas.rect(), 0, 255, mbmNormal);
  EXPECT_EQ(canvas.format(), QImage::Format_RGB888);
  EXPECT_EQ(canvas.pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 255));
}
