#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "ExactOver.h"
#include "RenderCanvas.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"

namespace {

using Plane = std::vector<std::uint8_t>;

Plane RandomPlane(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Plane p(size_t(w * h));
  // Mostly empty with scattered peaks, like a silhouette's edge.
  for (auto& v : p) v = rng() % 4 == 0 ? std::uint8_t(rng()) : 0;
  return p;
}

Plane NaiveDilate(const Plane& in, int w, int h, int r) {
  r = std::min(r, 96);
  Plane out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int m = 0;
      for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
        for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx) m = std::max(m, int(in[size_t(yy * w + xx)]));
      out[size_t(y * w + x)] = std::uint8_t(m);
    }
  return out;
}

// Centred average over the clipped window, (sum + count div 2) div count.
Plane NaiveBoxPass(const Plane& in, int w, int h, int r, bool horizontal) {
  Plane out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sum = 0, count = 0;
      for (int d = -r; d <= r; ++d) {
        const int xx = horizontal ? x + d : x, yy = horizontal ? y : y + d;
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
        sum += in[size_t(yy * w + xx)];
        ++count;
      }
      out[size_t(y * w + x)] = std::uint8_t((sum + count / 2) / count);
    }
  return out;
}

// A 10 x 10 opaque red object at (10, 10) of a white 40 x 30 canvas.
QImage DrawObject(const TVYXObjFx& fx) {
  QImage canvas = Canvas(40, 30, qRgb(255, 255, 255));
  const QRgb red = qRgb(255, 0, 0);
  ComposeObjectLayer(canvas, QRect(10, 10, 10, 10), canvas.rect(), 0, false, false, &red, 1, 1, nullptr, 0, 0,
                     255, mbmNormal, fx);
  return canvas;
}

TVYXObjFx Shadow(double dist, double angle, double grow, double blur, TColor colour = 0, int opacity = 255) {
  return VYXResolveObjFx(true, colour, std::uint8_t(opacity), angle, dist, grow, blur, false, 0, 0, 0, 0, 1);
}

}  // namespace

TEST(EffectFilters, MatchTheNaiveFilters) {
  struct Size {
    int w, h;
  };
  for (Size s : {Size{1, 1}, Size{2, 2}, Size{7, 5}, Size{40, 23}, Size{3, 60}, Size{70, 50}})
    for (int r : {0, 1, 2, 5, 30, 120}) {
      Plane in = RandomPlane(s.w, s.h, unsigned(s.w * 100 + r));
      // The widest plane holds its values in one small patch off the centre,
      // saturated at its heart, as an object's silhouette on its effect canvas.
      if (s.w == 70)
        for (int y = 0; y < s.h; ++y)
          for (int x = 0; x < s.w; ++x)
            in[size_t(y * s.w + x)] = x < 38 || x > 44 || y < 20 || y > 24 ? 0 : x > 39 && x < 43 ? 255 : in[size_t(y * s.w + x)];
      Plane dil = in;
      DilateByte(dil.data(), s.w, s.h, r);
      EXPECT_EQ(dil, r < 1 ? in : NaiveDilate(in, s.w, s.h, r)) << s.w << "x" << s.h << " r " << r;

      Plane blur = in;
      BoxBlurByte(blur.data(), s.w, s.h, r);
      Plane want = in;
      const int rr = std::min({r, s.w, s.h});
      if (r >= 1 && s.w >= 2 && s.h >= 2)
        for (int pass = 0; pass < 3; ++pass)
          want = NaiveBoxPass(NaiveBoxPass(want, s.w, s.h, rr, true), s.w, s.h, rr, false);
      EXPECT_EQ(blur, want) << s.w << "x" << s.h << " r " << r;
    }
}

TEST(EffectSettings, ResolveAndMargins) {
  const TVYXObjFx left = Shadow(10, 0, 0, 0);
  EXPECT_NEAR(left.ShadowOffX, -10, 1e-9);
  EXPECT_NEAR(left.ShadowOffY, 0, 1e-9);
  const TVYXObjFx up = Shadow(10, 90, 0, 0);
  EXPECT_NEAR(up.ShadowOffX, 0, 1e-9);
  EXPECT_NEAR(up.ShadowOffY, -10, 1e-9);

  const TVYXObjFx one = VYXResolveObjFx(true, 0x20FF8040, 90, 45, 4, 3, 2, true, 0x123456, 70, 5, 6, 0);
  const TVYXObjFx two = VYXResolveObjFx(true, 0x20FF8040, 90, 45, 4, 3, 2, true, 0x123456, 70, 5, 6, 2);
  EXPECT_EQ(one.ShadowColor, 0xFF8040);  // plain RGB
  EXPECT_EQ(one.GlowColor, 0x123456);
  EXPECT_EQ(one.ShadowOpacity, 90);
  EXPECT_EQ(one.GlowOpacity, 70);
  EXPECT_DOUBLE_EQ(two.ShadowOffX, 2 * one.ShadowOffX);
  EXPECT_DOUBLE_EQ(two.ShadowOffY, 2 * one.ShadowOffY);
  EXPECT_DOUBLE_EQ(two.ShadowGrow, 6);
  EXPECT_DOUBLE_EQ(two.ShadowBlur, 4);
  EXPECT_DOUBLE_EQ(two.GlowGrow, 10);
  EXPECT_DOUBLE_EQ(two.GlowBlur, 12);
  const TVYXObjFx negative = VYXResolveObjFx(false, 0, 0, 0, 0, -3, -2, false, 0, 0, -5, -1, 1);
  EXPECT_EQ(negative.ShadowGrow + negative.ShadowBlur + negative.GlowGrow + negative.GlowBlur, 0);

  int mx = -1, my = -1;
  TVYXObjFx fx = VYX_OBJ_NO_FX;
  fx.ShadowOn = true;
  fx.ShadowOffX = 10.4;
  fx.ShadowOffY = -3;
  fx.ShadowBlur = 2;
  ASSERT_TRUE(gradient_object::ObjFxMargins(fx, mx, my));
  EXPECT_EQ(mx, 19);
  EXPECT_EQ(my, 11);
  ASSERT_TRUE(gradient_object::ObjFxMargins(VYX_OBJ_NO_FX, mx, my));
  EXPECT_EQ(mx + my, 0);
  fx.ShadowBlur = 1e15;
  EXPECT_FALSE(gradient_object::ObjFxMargins(fx, mx, my));
}

TEST(EffectStage, ShadowAndGlowUnderTheObject) {
  const QImage plain = DrawObject(VYX_OBJ_NO_FX);
  // A shadow without distance, grow or blur hides under the opaque object.
  EXPECT_EQ(DrawObject(Shadow(0, 0, 0, 0)), plain);
  // Light from the left: the shadow falls to the right.
  const QImage shadowed = DrawObject(Shadow(4, 180, 0, 0));
  EXPECT_EQ(shadowed.pixel(15, 15), qRgb(255, 0, 0));
  EXPECT_EQ(shadowed.pixel(22, 15), qRgb(0, 0, 0));
  EXPECT_EQ(shadowed.pixel(24, 15), qRgb(255, 255, 255));
  EXPECT_EQ(shadowed.pixel(8, 15), qRgb(255, 255, 255));

  // Glow lies over the shadow; each is laid with the straight-alpha over rule.
  TVYXObjFx fx = Shadow(6, 180, 0, 0, RGBToColor(0, 0, 255), 128);
  fx.GlowOn = true;
  fx.GlowColor = RGBToColor(0, 255, 0);
  fx.GlowOpacity = 100;
  fx.GlowGrow = 3;
  const QImage both = DrawObject(fx);
  // Shadow (alpha 128, blue) under glow (alpha 100, green): the weights are
  // 100*255 = 25500 and 128*155 = 19840, together 45340; alpha 45340 / 255 =
  // 177.8 -> 178, green 255*25500 / 45340 = 143.4 -> 143, blue 255*19840 /
  // 45340 = 111.6 -> 112; then laid source-over on white: 0 + 77, 99 + 77, 78 + 77.
  EXPECT_EQ(both.pixel(21, 15), qRgb(77, 176, 155));
  // Glow alone (left of the object): alpha 100 green over white.
  EXPECT_EQ(both.pixel(8, 15), qRgb(155, 255, 155));
  // Shadow alone (beyond the glow's reach): alpha 128 blue over white.
  EXPECT_EQ(both.pixel(25, 15), qRgb(127, 127, 255));
  EXPECT_EQ(both.pixel(15, 15), qRgb(255, 0, 0));
}

TEST(EffectStage, RadiusRounding) {
  const QImage sharp = DrawObject(Shadow(3, 135, 0, 0));
  EXPECT_EQ(DrawObject(Shadow(3, 135, 0, 0.5)), sharp);
  const QImage soft = DrawObject(Shadow(3, 135, 0, 1.5));
  EXPECT_NE(soft, sharp);
  EXPECT_EQ(DrawObject(Shadow(3, 135, 0, 2.5)), soft);
  EXPECT_EQ(DrawObject(Shadow(3, 135, 0.9, 0)), sharp);
  const QImage grown = DrawObject(Shadow(3, 135, 1.5, 0));
  EXPECT_NE(grown, sharp);
  EXPECT_EQ(DrawObject(Shadow(3, 135, 2, 0)), grown);
  // An absurd blur draws nothing rather than failing to allocate.
  EXPECT_EQ(DrawObject(Shadow(3, 135, 0, 1e12)), Canvas(40, 30, qRgb(255, 255, 255)));
}

// An object whose box is thousands of times the canvas (a damaged file's
// size) with a shadow and a glow is made at a reduced size: the painters'
// layers stay within a few megapixels, the colours where it shows are right,
// and an object of ordinary size is made as it always was.
TEST(EffectStage, ABoxFarLargerThanTheClipIsMadeSmallAndStretched) {
  EXPECT_EQ(gradient_object::LayerScale(4000, 1000, QRect(0, 0, 1000, 500)), 1.0);  // 8 canvases: as usual
  const double scale = gradient_object::LayerScale(200000, 100000, QRect(0, 0, 200, 100));
  EXPECT_LT(200000 * scale * 100000 * scale, 4.1e6);

  TVYXObjFx fx = Shadow(30, 135, 5, 10);
  fx.GlowOn = true;
  fx.GlowColor = 0xFFFFFF;
  fx.GlowOpacity = 255;
  fx.GlowGrow = 20;
  fx.GlowBlur = 40;
  const QRgb red = qRgb(255, 0, 0);
  const QRect box(-100000, -50000, 200000, 100000);  // centred on the canvas's (0, 0)
  QImage canvas = Canvas(200, 100, qRgb(255, 255, 255));
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  ComposeObjectLayer(canvas, box, canvas.rect(), 0, false, false, &red, 1, 1, nullptr, 0, 0, 255, mbmNormal, fx);
  const QRect turned(100 - 100000, 50 - 50000, 200000, 100000);
  PaintLinearGradientFx(canvas, turned, QRect(100, 0, 100, 100), 30, 0, 0x00FF00, 255, 0x00FF00, 255, 255, fx);
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(canvas.pixel(50, 50), red);                 // inside the red box
  EXPECT_EQ(canvas.pixel(150, 50), qRgb(0, 255, 0));    // inside the turned green one
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << "KB grown";  // made whole: gigabytes
#endif
}

// The blur's reciprocal division against the plain one: every numerator of
// the small divisors, and the top numerators of the largest, where the
// rounding of the reciprocal weighs most.
TEST(EffectFilters, ByteQuotientIsExactOverItsRange) {
  for (int d = 1; d <= 600; ++d) {
    const gradient_object::TByteQuotient q(d);
    for (int n = 0; n < 256 * d; ++n)
      if (q.Of(n) != n / d) FAIL() << n << " / " << d << " gave " << q.Of(n);
  }
  for (int d : {gradient_object::TByteQuotient::kMaxDivisor, gradient_object::TByteQuotient::kMaxDivisor - 2, 40001, 32769, 4097}) {
    const gradient_object::TByteQuotient q(d);
    for (int n = 256 * d - 1; n >= std::max(0, 256 * d - (1 << 20)); --n)
      if (q.Of(n) != n / d) FAIL() << n << " / " << d << " gave " << q.Of(n);
  }
}

// The float blur against its plain form, each line slid on its own in
// doubles: bit for bit, on planes with empty rows and columns and with values
// far apart in size, whose sums leave remainders where the window has passed.
TEST(EffectFilters, FloatBlurMatchesTheLineByLineBlur) {
  const auto slide = [](float* a, std::ptrdiff_t s, int n, int r) {
    std::vector<double> out(static_cast<size_t>(n));
    double sum = 0;
    int count = 0;
    for (int i = 0; i <= std::min(r, n - 1); ++i) sum += a[i * s], ++count;
    for (int x = 0; x < n; ++x) {
      out[size_t(x)] = sum / count;
      if (x + 1 + r <= n - 1) sum += a[(x + 1 + r) * s], ++count;
      if (x - r >= 0) sum -= a[(x - r) * s], --count;
    }
    for (int x = 0; x < n; ++x) a[x * s] = float(out[size_t(x)]);
  };
  struct TCase {
    int w, h, r;
    QRect Filled;  // the values' box; the rest is 0
  };
  for (const TCase& c : {TCase{59, 58, 8, QRect(27, 26, 4, 3)}, TCase{40, 31, 8, QRect(0, 0, 40, 31)},
                         TCase{7, 5, 8, QRect(2, 1, 2, 2)}, TCase{33, 20, 3, QRect(30, 18, 3, 2)},
                         TCase{12, 12, 2, QRect()}}) {
    std::mt19937 rng(unsigned(c.w * 7 + c.h));
    std::vector<float> plane(size_t(c.w * c.h), 0.0f);
    for (int y = c.Filled.top(); y <= c.Filled.bottom(); ++y)
      for (int x = c.Filled.left(); x <= c.Filled.right(); ++x)
        plane[size_t(y * c.w + x)] = rng() % 5 == 0 ? 0.0f : float(rng() % 3 ? (rng() % 25500) / 100.0 : (rng() % 100) * 1e-7);
    std::vector<float> want = plane;
    for (int pass = 0; pass < 3; ++pass) {
      for (int y = 0; y < c.h; ++y) slide(want.data() + y * c.w, 1, c.w, c.r);
      for (int x = 0; x < c.w; ++x) slide(want.data() + x, c.w, c.h, c.r);
    }
    gradient_object::BoxBlurFloat(plane.data(), c.w, c.h, c.r);
    EXPECT_EQ(0, std::memcmp(plane.data(), want.data(), plane.size() * sizeof(float)))
        << c.w << "x" << c.h << " r " << c.r;
  }
}

// The over of the effect canvas is a weighted average, rounded once: every
// alpha pair with the extreme colours (white over white wrapped to black),
// and a table of random words, against the over in real numbers.
TEST(EffectStage, StraightOverIsTheRoundedWeightedAverage) {
  int faults = 0;
  const auto check = [&faults](int c, int Aa, int dc, int da) {
    const QRgb got = gradient_object::OverStraight(qRgba(dc, 255 - dc, dc / 3, da), qRgba(c, 255 - c, c / 3, 77), Aa);
    const TExactPixel want =
        ExactOver({double(da), double(dc), double(255 - dc), double(dc / 3)}, qRgb(c, 255 - c, c / 3), Aa);
    const auto near = [](int v, double exact, int lo, int hi) {
      return std::abs(v - exact) <= 0.5 + 1e-9 && v >= std::min(lo, hi) && v <= std::max(lo, hi);
    };
    const bool ok = near(qAlpha(got), want.A, 0, 255) && near(qRed(got), want.R, c, dc) &&
                    near(qGreen(got), want.G, 255 - c, 255 - dc) && near(qBlue(got), want.B, c / 3, dc / 3);
    if (!ok && ++faults <= 5)
      ADD_FAILURE() << "colour " << c << " at " << Aa << " over " << dc << " at " << da << " gave (" << qRed(got)
                    << ", " << qGreen(got) << ", " << qBlue(got) << ") at " << qAlpha(got) << ", not (" << want.R
                    << ", " << want.G << ", " << want.B << ") at " << want.A;
  };
  for (int Aa = 0; Aa < 256; ++Aa)
    for (int da = 0; da < 256; ++da)
      for (const int c : {0, 255})
        for (const int dc : {0, 255}) check(c, Aa, dc, da);
  std::mt19937 rng(107);
  for (int i = 0; i < 200000; ++i) check(int(rng() % 256), int(rng() % 256), int(rng() % 256), int(rng() % 256));
  EXPECT_EQ(faults, 0);
}
