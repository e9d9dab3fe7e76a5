// Drop shadow and outer glow: resolution of the stored settings, the two 8-bit
// filters and the margins of the effect canvas.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/Rounding.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"

using namespace gradient_object;

TVYXObjFx VYXResolveObjFx(bool ASoOn, TColor ASoColor, std::uint8_t ASoOpacity, double ASoAngleDeg,
                          double ASoDistPx, double ASoSizePx, double ASoBlurPx, bool AGlOn, TColor AGlColor,
                          std::uint8_t AGlOpacity, double AGlSizePx, double AGlBlurPx, double AScale) {
  TVYXObjFx fx = VYX_OBJ_NO_FX;
  const double scale = AScale <= 0 ? 1.0 : AScale;
  fx.ShadowOn = ASoOn;
  fx.ShadowColor = FromQColor(ToQColor(ASoColor));
  fx.ShadowOpacity = ASoOpacity;
  // The shadow falls opposite the light; y points down.
  const double a = (ASoAngleDeg + 180) * std::numbers::pi / 180;
  fx.ShadowOffX = std::cos(a) * ASoDistPx * scale;
  fx.ShadowOffY = std::sin(a) * ASoDistPx * scale;
  fx.ShadowGrow = std::max(0.0, ASoSizePx) * scale;
  fx.ShadowBlur = std::max(0.0, ASoBlurPx) * scale;
  fx.GlowOn = AGlOn;
  fx.GlowColor = FromQColor(ToQColor(AGlColor));
  fx.GlowOpacity = AGlOpacity;
  fx.GlowGrow = std::max(0.0, AGlSizePx) * scale;
  fx.GlowBlur = std::max(0.0, AGlBlurPx) * scale;
  return fx;
}

bool gradient_object::ObjFxMargins(const TVYXObjFx& AFx, int& mx, int& my) {
  mx = my = 0;
  if (!AFx.ShadowOn && !AFx.GlowOn) return true;
  // Margins beyond this cannot fit any layer below kMaxLayerPixels.
  constexpr double kMaxMargin = double(kMaxLayerPixels);
  auto reach = [](double blur, double grow) { return std::ceil(std::max(0.0, blur) * 3 + std::max(0.0, grow)) + 2; };
  const double g = AFx.GlowOn ? reach(AFx.GlowBlur, AFx.GlowGrow) : 0;
  const double s = AFx.ShadowOn ? reach(AFx.ShadowBlur, AFx.ShadowGrow) : 0;
  const double sx = AFx.ShadowOn ? s + std::ceil(std::fabs(AFx.ShadowOffX)) : 0;
  const double sy = AFx.ShadowOn ? s + std::ceil(std::fabs(AFx.ShadowOffY)) : 0;
  const double x = std::max(g, sx), y = std::max(g, sy);
  if (!(x <= kMaxMargin) || !(y <= kMaxMargin)) return false;
  mx = int(x);
  my = int(y);
  return true;
}

double gradient_object::LayerScale(int ow, int oh, const QRect& AClip) {
  const double box = double(ow) * oh;
  const double budget = std::max(16.0 * double(AClip.width()) * AClip.height(), 4.0e6);
  return box <= budget ? 1.0 : std::sqrt(budget / box);
}

int gradient_object::ScaledSide(int ALength, double AScale) {
  return AScale >= 1 ? ALength : std::max(1, int(std::ceil(ALength * AScale)));
}

TVYXObjFx gradient_object::ScaledFx(const TVYXObjFx& AFx, double AScale) {
  if (AScale >= 1) return AFx;
  TVYXObjFx fx = AFx;
  fx.ShadowOffX *= AScale;
  fx.ShadowOffY *= AScale;
  fx.ShadowGrow *= AScale;
  fx.ShadowBlur *= AScale;
  fx.GlowGrow *= AScale;
  fx.GlowBlur *= AScale;
  return fx;
}

namespace {

// Maximum over the centred window of radius r of each of n contiguous values,
// the window clipped at the ends; van Herk/Gil-Werman running maxima over
// blocks of 2r + 1 on the line padded with r zeros at each end (values are
// never negative, so the zeros change nothing). The three buffers hold
// n + 2r entries.
struct TMaxLineBuffers {
  explicit TMaxLineBuffers(size_t n) : pad(n), fwd(n), bwd(n) {}
  std::vector<std::uint8_t> pad, fwd, bwd;
};

void MaxLine(const std::uint8_t* in, int n, int r, std::uint8_t* out, TMaxLineBuffers& b) {
  const int k = 2 * r + 1, m = n + 2 * r;
  std::uint8_t* p = b.pad.data();
  std::fill_n(p, r, std::uint8_t(0));
  std::copy_n(in, n, p + r);
  std::fill_n(p + r + n, r, std::uint8_t(0));
  std::uint8_t* g = b.fwd.data();
  std::uint8_t* h = b.bwd.data();
  for (int start = 0; start < m; start += k) {
    const int end = std::min(start + k, m);
    std::uint8_t acc = 0;
    for (int i = start; i < end; ++i) g[i] = acc = std::max(acc, p[i]);
    acc = 0;
    for (int i = end - 1; i >= start; --i) h[i] = acc = std::max(acc, p[i]);
  }
  // The window of output x covers padded indices x .. x + 2r.
  for (int x = 0; x < n; ++x) out[x] = std::max(h[x], g[x + k - 1]);
}

// One centred box average of radius r over a line, the window shrinking at
// the ends: (sum + count div 2) div count.
void BoxLine(const std::uint8_t* in, std::ptrdiff_t stride, int n, int r, std::uint8_t* out,
             std::ptrdiff_t outStride) {
  int sum = 0, count = 0;
  for (int i = 0; i <= std::min(r, n - 1); ++i) {
    sum += in[i * stride];
    ++count;
  }
  for (int x = 0; x < n; ++x) {
    out[x * outStride] = std::uint8_t((sum + count / 2) / count);
    if (x + 1 + r <= n - 1) {
      sum += in[(x + 1 + r) * stride];
      ++count;
    }
    if (x - r >= 0) {
      sum -= in[(x - r) * stride];
      --count;
    }
  }
}

// AOut (h x w) becomes the transpose of AIn (w x h), in cache-sized tiles.
void Transpose(const std::uint8_t* AIn, int w, int h, std::uint8_t* AOut) {
  constexpr int kTile = 64;
  for (int y0 = 0; y0 < h; y0 += kTile)
    for (int x0 = 0; x0 < w; x0 += kTile) {
      const int y1 = std::min(y0 + kTile, h), x1 = std::min(x0 + kTile, w);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) AOut[std::int64_t(x) * h + y] = AIn[std::int64_t(y) * w + x];
    }
}

}  // namespace

void DilateByte(std::uint8_t* a, int w, int h, int r) {
  if (!a || w < 1 || h < 1 || r < 1) return;
  r = std::min(r, 96);
  std::vector<std::uint8_t> tmp(size_t(w) * size_t(h)), turned(tmp.size());
  TMaxLineBuffers buffers(size_t(std::max(w, h) + 2 * r));
  for (int y = 0; y < h; ++y) MaxLine(a + std::int64_t(y) * w, w, r, tmp.data() + std::int64_t(y) * w, buffers);
  // The columns are filtered as rows of the transposed plane.
  Transpose(tmp.data(), w, h, turned.data());
  for (int x = 0; x < w; ++x)
    MaxLine(turned.data() + std::int64_t(x) * h, h, r, tmp.data() + std::int64_t(x) * h, buffers);
  Transpose(tmp.data(), h, w, a);
}

void BoxBlurByte(std::uint8_t* a, int w, int h, int r) {
  if (!a || r < 1 || w < 2 || h < 2) return;
  r = std::min({r, w, h});
  std::vector<std::uint8_t> tmp(static_cast<size_t>(w) * h), turned(tmp.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) BoxLine(a + std::int64_t(y) * w, 1, w, r, tmp.data() + std::int64_t(y) * w, 1);
    // The columns are averaged as rows of the transposed plane.
    Transpose(tmp.data(), w, h, turned.data());
    for (int x = 0; x < w; ++x)
      BoxLine(turned.data() + std::int64_t(x) * h, 1, h, r, tmp.data() + std::int64_t(x) * h, 1);
    Transpose(tmp.data(), h, w, a);
  }
}
