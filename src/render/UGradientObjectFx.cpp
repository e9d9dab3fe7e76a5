// Drop shadow and outer glow: resolution of the stored settings, the two 8-bit
// filters, the margins of the effect canvas and the effects' silhouettes, at
// full or (on screen) reduced resolution.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/Rounding.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"
#include "render/URunningBox.h"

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

// DilateByte's largest radius.
constexpr int kMaxGrow = 96;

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

// One centred box average of radius r over a line of n values, the window
// shrinking at the ends: (sum + count div 2) div count. AWhole divides by the
// whole window's count, min(2r + 1, n), when it is at hand.
void BoxLine(const std::uint8_t* in, int n, int r, std::uint8_t* out, const TByteQuotient* AWhole) {
  int sum = 0;
  const int whole = std::min(2 * r + 1, n);
  SlideBoxWindow(
      n, r, [&sum, in](int i) { sum += in[i]; }, [&sum, in](int i) { sum -= in[i]; },
      [&sum, out, AWhole, whole](int x, int count) {
        const int rounded = sum + count / 2;
        out[x] = std::uint8_t(AWhole && count == whole ? AWhole->Of(rounded) : rounded / count);
      });
}

// BoxLine down w columns of an h-row plane (rows AStride apart) at once,
// from AIn into AOut, a row at a time.
void BoxColumns(const std::uint8_t* AIn, std::ptrdiff_t AStride, int w, int h, int r, std::uint8_t* AOut,
                std::vector<int>& ASums) {
  ASums.assign(size_t(w), 0);
  int* sums = ASums.data();
  SlideBoxWindow(
      h, r,
      [=](int y) {
        const std::uint8_t* in = AIn + y * AStride;
        for (int x = 0; x < w; ++x) sums[x] += in[x];
      },
      [=](int y) {
        const std::uint8_t* in = AIn + y * AStride;
        for (int x = 0; x < w; ++x) sums[x] -= in[x];
      },
      [=](int y, int count) {
        std::uint8_t* out = AOut + y * AStride;
        if (count <= TByteQuotient::kMaxDivisor) {
          const TByteQuotient q(count);
          for (int x = 0; x < w; ++x) out[x] = std::uint8_t(q.Of(sums[x] + count / 2));
        } else {
          for (int x = 0; x < w; ++x) out[x] = std::uint8_t((sums[x] + count / 2) / count);
        }
      });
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
  r = std::min(r, kMaxGrow);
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
  std::vector<std::uint8_t> tmp(static_cast<size_t>(w) * h);
  std::vector<int> sums;
  const int whole = std::min(2 * r + 1, w);
  const TByteQuotient byWhole(std::min(whole, TByteQuotient::kMaxDivisor));
  const TByteQuotient* rowWhole = whole <= TByteQuotient::kMaxDivisor ? &byWhole : nullptr;
  // The box of the values above 0: outside it a window sums to 0 and
  // averages to 0, and each pass widens it by r each way.
  int x0 = w, x1 = -1, y0 = h, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a[std::int64_t(y) * w + x]) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
  if (x1 < 0) return;
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      std::uint8_t* out = tmp.data() + std::int64_t(y) * w;
      if (y < y0 || y > y1)
        std::fill_n(out, w, std::uint8_t(0));
      else
        BoxLine(a + std::int64_t(y) * w, w, r, out, rowWhole);
    }
    x0 = std::max(0, x0 - r), x1 = std::min(w - 1, x1 + r);
    BoxColumns(tmp.data() + x0, w, x1 - x0 + 1, h, r, a + x0, sums);
    y0 = std::max(0, y0 - r), y1 = std::min(h - 1, y1 + r);
  }
}

TMaskPlane gradient_object::PlacedSilhouette(const QRgb* AObj, int ow, int oh, int ox, int oy, int ew, int eh,
                                             double AGrow, double ABlur) {
  TMaskPlane sil = AllocPlane<std::uint8_t>(ew, eh);
  if (!sil) return nullptr;
  std::fill_n(sil.get(), std::int64_t(ew) * eh, std::uint8_t(0));
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x)
      sil[std::int64_t(y + oy) * ew + x + ox] = std::uint8_t(qAlpha(AObj[std::int64_t(y) * ow + x]));
  if (AGrow >= 1) DilateByte(sil.get(), ew, eh, RoundToInt(AGrow));
  if (ABlur >= 0.5) BoxBlurByte(sil.get(), ew, eh, RoundToInt(ABlur));
  return sil;
}

namespace {

// Reduced cells kept around the canvas, so that neither the blur's shrinking
// windows at the plane's edges nor a bilinear read leave the plane.
constexpr int kReducedPad = 2;

int GrowRadius(double AGrow) { return AGrow >= 1 ? std::min(RoundToInt(AGrow), kMaxGrow) : 0; }

// One centred box average of radius r over n values at stride s, the window
// shrinking at the ends (BoxLine without rounding), in place through ATmp.
void BoxLineFloat(float* a, std::ptrdiff_t s, int n, int r, std::vector<double>& ATmp) {
  double sum = 0;
  double* tmp = ATmp.data();
  SlideBoxWindow(
      n, r, [&sum, a, s](int i) { sum += a[i * s]; }, [&sum, a, s](int i) { sum -= a[i * s]; },
      [&sum, tmp](int x, int count) { tmp[x] = sum / count; });
  for (int x = 0; x < n; ++x) a[x * s] = float(tmp[x]);
}

// BoxLineFloat down columns x0..x0 + n - 1 of a w x h plane at once, a row
// at a time.
void BoxColumnsFloat(float* a, int w, int h, int x0, int n, int r, std::vector<double>& ASums,
                     std::vector<float>& AOut) {
  ASums.assign(size_t(n), 0.0);
  AOut.resize(size_t(n) * size_t(h));
  double* sums = ASums.data();
  float* outs = AOut.data();
  const auto row = [=](int y) { return a + std::int64_t(y) * w + x0; };
  SlideBoxWindow(
      h, r,
      [=](int y) {
        const float* in = row(y);
        for (int x = 0; x < n; ++x) sums[x] += in[x];
      },
      [=](int y) {
        const float* in = row(y);
        for (int x = 0; x < n; ++x) sums[x] -= in[x];
      },
      [=](int y, int count) {
        float* out = outs + std::int64_t(y) * n;
        for (int x = 0; x < n; ++x) out[x] = float(sums[x] / count);
      });
  for (int y = 0; y < h; ++y) std::copy_n(outs + std::int64_t(y) * n, n, row(y));
}

}  // namespace

// A line of zeros averages to zeros, so the lines holding nothing are left
// as they are.
void gradient_object::BoxBlurFloat(float* a, int w, int h, int r) {
  std::vector<double> tmp(size_t(std::max(w, h)));
  std::vector<float> out;
  for (int pass = 0; pass < 3; ++pass) {
    int x0 = w, x1 = -1;
    for (int y = 0; y < h; ++y) {
      float* row = a + std::int64_t(y) * w;
      const auto first = std::find_if(row, row + w, [](float v) { return v != 0; });
      if (first == row + w) continue;
      BoxLineFloat(row, 1, w, r, tmp);
      for (int x = 0; x < w; ++x)
        if (row[x] != 0) x0 = std::min(x0, x), x1 = std::max(x1, x);
    }
    if (x1 < 0) return;
    BoxColumnsFloat(a, w, h, x0, x1 - x0 + 1, r, tmp, out);
  }
}

double gradient_object::ReducedBlurFactor(double AGrow, double ABlur, int ow, int oh) {
  if (!(ABlur >= 0.5)) return 1;
  const double r = RoundToInt(ABlur);
  // Three box passes of radius r spread a point by r(r + 1) squared pixels
  // on each axis; averaging into cells of side f and the bilinear read back
  // add f^2 / 12 and f^2 / 6 to the f^2 k(k + 1) of the reduced blur.
  constexpr double k = kReducedBlurRadius;
  const double f = std::sqrt(r * (r + 1) / (k * (k + 1) + 0.25));
  const double longest = std::max(ow, oh) + 2.0 * GrowRadius(AGrow);
  return f >= 2 && 3 * r >= longest ? f : 1;
}

bool TEffectSilhouette::Build(const QRgb* AObj, int ow, int oh, int ox, int oy, int ew, int eh, double AGrow,
                              double ABlur, double AFactor) {
  FPlane.reset();
  FCells.clear();
  FReadCell = -1;
  FEw = ew;
  FEh = eh;
  FFactor = AFactor;
  if (AFactor > 1 && BuildReduced(AObj, ow, oh, ox, oy, ew, eh, AGrow, AFactor)) return true;
  FCells.clear();
  FFactor = 1;
  FW = ew;
  FPlane = PlacedSilhouette(AObj, ow, oh, ox, oy, ew, eh, AGrow, ABlur);
  return bool(FPlane);
}

void TEffectSilhouette::ReadRow(int y, int x0, int n, int* AOut) const {
  if (FPlane) {
    std::copy_n(FPlane.get() + std::int64_t(y) * FW + x0, n, AOut);
    return;
  }
  const TTap& cy = FRows[size_t(y)];
  if (cy.I != FReadCell || x0 != FReadX0 || FTop.size() != size_t(n)) {
    FTop.resize(size_t(n));
    FBottom.resize(size_t(n));
    const float* cells = FCells.data() + std::int64_t(cy.I) * FW;
    for (int i = 0; i < n; ++i) {
      const TTap& cx = FCols[size_t(x0 + i)];
      const float* p = cells + cx.I;
      FTop[size_t(i)] = Lerp(p[0], p[1], cx.W);
      FBottom[size_t(i)] = Lerp(p[FW], p[FW + 1], cx.W);
    }
    FReadCell = cy.I;
    FReadX0 = x0;
  }
  for (int i = 0; i < n; ++i) AOut[i] = Rounded(Lerp(FTop[size_t(i)], FBottom[size_t(i)], cy.W));
}

QRect TEffectSilhouette::Reach(int AOpacity) const {
  if (AOpacity <= 0) return QRect();
  if (FPlane) return QRect(0, 0, FEw, FEh);
  // A pixel adds something when its rounded read s gives s * AOpacity >= 255;
  // it reads below s - 0.5 where its four cells do.
  const float least = float((255 + AOpacity - 1) / AOpacity) - 0.5f;
  const int rw = FW, rh = int(FCells.size() / size_t(FW));
  int i0 = rw, i1 = -1, j0 = rh, j1 = -1;
  for (int j = 0; j < rh; ++j)
    for (int i = 0; i < rw; ++i)
      if (FCells[size_t(j) * size_t(rw) + size_t(i)] >= least) {
        i0 = std::min(i0, i), i1 = std::max(i1, i);
        j0 = std::min(j0, j), j1 = std::max(j1, j);
      }
  if (i1 < 0) return QRect();
  // Canvas pixel x reads cells floor(u) and floor(u) + 1 at u = (x + 0.5) / f - 0.5 + pad.
  const double f = FFactor;
  const auto lo = [f](int cell) { return int(std::floor((cell - 1 - kReducedPad) * f)) - 1; };
  const auto hi = [f](int cell) { return int(std::ceil((cell + 2 - kReducedPad) * f)) + 1; };
  return QRect(QPoint(lo(i0), lo(j0)), QPoint(hi(i1), hi(j1))).intersected(QRect(0, 0, FEw, FEh));
}

bool TEffectSilhouette::BuildReduced(const QRgb* AObj, int ow, int oh, int ox, int oy, int ew, int eh,
                                     double AGrow, double AFactor) {
  const double f = AFactor;
  constexpr int P = kReducedPad;
  // The grown object, on a plane of its own at canvas pixel (lx0, ly0).
  const int g = GrowRadius(AGrow);
  const int lw = ow + 2 * g, lh = oh + 2 * g, lx0 = ox - g, ly0 = oy - g;
  if (lx0 < 0 || ly0 < 0 || lx0 + lw > ew || ly0 + lh > eh) return false;
  const TMaskPlane local = PlacedSilhouette(AObj, ow, oh, g, g, lw, lh, AGrow, 0);
  if (!local) return false;

  const int rw = int(std::ceil(ew / f)) + 2 * P, rh = int(std::ceil(eh / f)) + 2 * P;
  if (std::int64_t(rw) * rh > kMaxLayerPixels) return false;
  FW = rw;
  FCells.assign(size_t(rw) * size_t(rh), 0.0f);
  // Canvas pixel x covers [x / f, (x + 1) / f) of the reduced axis (shifted
  // by the pad): it adds to the one or two cells that span overlaps.
  struct TSpan {
    int Cell;
    double Lower, Upper;  // the shares of Cell and Cell + 1
  };
  const auto span = [f](int x) {
    const double a = x / f + P, b = (x + 1) / f + P;
    const int i = int(a);
    return b <= i + 1 ? TSpan{i, b - a, 0} : TSpan{i, i + 1 - a, b - (i + 1)};
  };
  const int c0 = int(lx0 / f) + P, cn = int((lx0 + lw) / f) + P - c0 + 1;
  std::vector<double> rows(size_t(cn) * size_t(lh), 0.0);
  for (int y = 0; y < lh; ++y) {
    const std::uint8_t* in = local.get() + std::int64_t(y) * lw;
    double* out = rows.data() + size_t(y) * size_t(cn) - c0;
    for (int x = 0; x < lw; ++x) {
      if (!in[x]) continue;
      const TSpan s = span(lx0 + x);
      out[s.Cell] += in[x] * s.Lower;
      if (s.Upper > 0) out[s.Cell + 1] += in[x] * s.Upper;
    }
  }
  for (int y = 0; y < lh; ++y) {
    const TSpan s = span(ly0 + y);
    const double* in = rows.data() + size_t(y) * size_t(cn);
    float* lower = FCells.data() + std::int64_t(s.Cell) * rw + c0;
    for (int i = 0; i < cn; ++i) {
      if (in[i] == 0) continue;
      lower[i] += float(in[i] * s.Lower);
      if (s.Upper > 0) lower[rw + i] += float(in[i] * s.Upper);
    }
  }
  BoxBlurFloat(FCells.data(), rw, rh, kReducedBlurRadius);

  // Canvas pixel x reads cells floor(u) and floor(u) + 1 at u = (x + 0.5) / f - 0.5 + P.
  const auto taps = [f](int n, std::vector<TTap>& AOut) {
    AOut.resize(size_t(n));
    for (int x = 0; x < n; ++x) {
      const double u = (x + 0.5) / f - 0.5 + P;
      const int i = int(std::floor(u));
      AOut[size_t(x)] = {i, float(u - i)};
    }
  };
  taps(ew, FCols);
  taps(eh, FRows);
  return true;
}
