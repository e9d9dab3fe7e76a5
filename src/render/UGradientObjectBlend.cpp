// Blend formulas, their tables and the bilinear samplers.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Rounding.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"

using namespace gradient_object;

bool EnsureAlphaBlend() { return true; }

// Any mode other than the four named ones, mbmNormal included, gives the object value unchanged.
double BlendChannelF(double ABase, double ABlend, TVYXBlendMode AMode) {
  const double b = ABase, s = ABlend;
  double r;
  switch (AMode) {
    case mbmMultiply:
      r = b * s;
      break;
    case mbmScreen:
      r = 1 - (1 - s) * (1 - b);
      break;
    case mbmOverlay:
      r = b < 0.5 ? 2 * b * s : 1 - 2 * (1 - b) * (1 - s);
      break;
    case mbmSoftLight:
      if (s <= 0.5) {
        r = b - (1 - 2 * s) * b * (1 - b);
      } else {
        // For soft light over 0.5 the backdrop term d is a cubic up to 0.25 and a square root
        // above; both give 0.5 at b = 0.25, so the curve has no step there.
        const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
        r = b + (2 * s - 1) * (d - b);
      }
      break;
    default:
      r = s;
      break;
  }
  return std::clamp(r, 0.0, 1.0);
}

PBlendLUT BlendLUT(TVYXBlendMode AMode) {
  using Table = std::array<std::uint8_t, 65536>;
  // All five tables are built on the first request and live for the run.
  static const std::unique_ptr<std::array<Table, 5>> tables = [] {
    auto t = std::make_unique<std::array<Table, 5>>();
    for (int m = 0; m < 5; ++m)
      for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; ++j)
          (*t)[size_t(m)][size_t(i * 256 + j)] =
              std::uint8_t(RoundToInt(BlendChannelF(i / 255.0, j / 255.0, TVYXBlendMode(m)) * 255));
    return t;
  }();
  // Values beyond the five modes read the normal table.
  return (*tables)[AMode < 5 ? AMode : mbmNormal].data();
}

// The negated test also sends NaN to 0; f is held in 0..n-1, so i1 equals i0 at the last sample.
// For f = 1.25, n = 4: i0 = 1, i1 = 2, t = 0.25.
gradient_object::TBilinAxis::TBilinAxis(double f, int n) {
  if (!(f >= 0)) f = 0;
  if (f > n - 1) f = n - 1;
  i0 = int(f);
  i1 = std::min(i0 + 1, n - 1);
  t = f - i0;
}

namespace {

// Interpolates along x on both rows, then along y; the clamp keeps the rounded result a byte.
int Lerp2(int c00, int c10, int c01, int c11, double tx, double ty) {
  const double v = ((1 - tx) * c00 + tx * c10) * (1 - ty) + ((1 - tx) * c01 + tx * c11) * ty;
  return std::clamp(RoundToInt(v), 0, 255);
}

}  // namespace

QRgb gradient_object::BilinAt(const QRgb* ALayer, int w, const TBilinAxis& ax, const TBilinAxis& ay) {
  // The row offset is widened to 64 bits so tall, wide layers do not overflow int.
  const QRgb* r0 = ALayer + std::int64_t(ay.i0) * w;
  const QRgb* r1 = ALayer + std::int64_t(ay.i1) * w;
  const QRgb p00 = r0[ax.i0], p10 = r0[ax.i1], p01 = r1[ax.i0], p11 = r1[ax.i1];
  auto ch = [&](int shift) {
    auto c = [shift](QRgb p) { return int((p >> shift) & 0xFF); };
    return Lerp2(c(p00), c(p10), c(p01), c(p11), ax.t, ay.t);
  };
  return qRgba(ch(16), ch(8), ch(0), ch(24));
}

int gradient_object::MaskBilinAt(const std::uint8_t* AMask, int w, const TBilinAxis& ax,
                                 const TBilinAxis& ay) {
  const std::uint8_t* r0 = AMask + std::int64_t(ay.i0) * w;
  const std::uint8_t* r1 = AMask + std::int64_t(ay.i1) * w;
  return Lerp2(r0[ax.i0], r0[ax.i1], r1[ax.i0], r1[ax.i1], ax.t, ay.t);
}

QRgb SampleBilin(const QRgb* ALayer, int w, int h, double fx, double fy) {
  // A missing layer samples as fully transparent black.
  if (!ALayer || w < 1 || h < 1) return 0;
  return BilinAt(ALayer, w, TBilinAxis(fx, w), TBilinAxis(fy, h));
}

int SampleMaskBilin(const std::uint8_t* AMask, int w, int h, double fx, double fy) {
  if (!AMask || w < 1 || h < 1) return 255;
  return MaskBilinAt(AMask, w, TBilinAxis(fx, w), TBilinAxis(fy, h));
}
