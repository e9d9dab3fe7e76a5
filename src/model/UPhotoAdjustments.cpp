#include "model/UPhotoAdjustments.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// --- TPhotoAdjustment ----------------------------------------------------------

void TPhotoAdjustment::Reset() {
  Enabled = true;
  Exposure = Contrast = Highlights = Shadows = Whites = Blacks = 0;
  Temperature = Tint = Saturation = Vibrance = Sharpen = 0;
  BlackAndWhite = false;
}

void TPhotoAdjustment::Assign(const TPhotoAdjustment* source) {
  if (!source) {
    Reset();
    return;
  }
  if (source != this) *this = *source;
}

namespace {

constexpr double kEpsilon = 0.000001;

bool IsSet(double v) { return std::fabs(v) >= kEpsilon; }

}  // namespace

bool TPhotoAdjustment::IsNeutral() const {
  for (double v : {Exposure, Contrast, Highlights, Shadows, Whites, Blacks, Temperature, Tint, Saturation,
                   Vibrance, Sharpen})
    if (!(std::fabs(v) < kEpsilon)) return false;
  return !BlackAndWhite;
}

bool HasActiveAdjustments(const TPhotoAdjustment* adj) { return adj && adj->Enabled && !adj->IsNeutral(); }

// --- pixel pipeline --------------------------------------------------------------

namespace {

// Nearest integer, halves to even (the default rounding mode). NaN gives 0 and
// magnitudes are bounded so that absurd adjustment values stay defined.
inline int Rnd(double x) {
  constexpr double kLimit = 1e9;
#if defined(__SSE2__)
  // Branchless: min/max keep a NaN (it is the second operand), the conversion
  // turns it into INT_MIN, which is mapped to 0.
  const __m128d v = _mm_max_sd(_mm_set_sd(-kLimit), _mm_min_sd(_mm_set_sd(kLimit), _mm_set_sd(x)));
  const int r = _mm_cvtsd_si32(v);
  return r == INT32_MIN ? 0 : r;
#else
  if (!(x == x)) return 0;
  if (x > kLimit) return int(kLimit);
  if (x < -kLimit) return -int(kLimit);
  return int(std::nearbyint(x));
#endif
}

inline int ClampByte(int v) { return std::min(std::max(v, 0), 255); }

double SrgbToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double LinearToSrgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

struct TDerived {
  double expF, cont, hi, sh, bp, wp, temp, tint, satG, vib, amt;
  bool doBW, doColor, doSharp;
};

TDerived Derive(const TPhotoAdjustment& a) {
  TDerived d;
  d.expF = std::pow(2.0, a.Exposure);
  d.cont = a.Contrast / 100;
  d.hi = a.Highlights / 100;
  d.sh = a.Shadows / 100;
  d.bp = a.Blacks / 100 * 0.25;
  d.wp = 1 - a.Whites / 100 * 0.25;
  d.temp = a.Temperature / 100;
  d.tint = a.Tint / 100;
  d.satG = a.Saturation / 100 + 1;
  d.vib = a.Vibrance / 100;
  d.amt = a.Sharpen / 100 * 0.9;
  d.doBW = a.BlackAndWhite;
  d.doColor = !d.doBW && (IsSet(d.temp) || IsSet(d.tint) || IsSet(a.Saturation) || IsSet(d.vib));
  d.doSharp = d.amt >= kEpsilon;
  return d;
}

using TByteTable = std::array<std::uint8_t, 256>;

// Exposure, contrast, highlights, shadows, whites and blacks folded into one
// table.
TByteTable ToneCurve(const TPhotoAdjustment& a, const TDerived& d) {
  TByteTable table{};
  const bool exposure = IsSet(a.Exposure);
  const bool levels = IsSet(a.Blacks) || IsSet(a.Whites);
  for (int i = 0; i < 256; ++i) {
    double v = double(float(i) / 255.0f);
    if (exposure) {
      double lin = SrgbToLinear(v) * d.expF;
      if (lin < 0) lin = 0;
      v = LinearToSrgb(lin);
    }
    if (IsSet(d.cont)) v = (1 + d.cont) * (v - 0.5) + 0.5;
    if (IsSet(d.hi)) {
      const double q = v * v;
      v = d.hi >= 0 ? v + (1 - v) * (d.hi * 0.5 * q) : v + d.hi * 0.5 * q * v;
    }
    if (IsSet(d.sh)) {
      const double q = (1 - v) * (1 - v);
      v = d.sh >= 0 ? v + (1 - v) * (d.sh * 0.5 * q) : v + d.sh * 0.5 * q * v;
    }
    if (levels) {
      double range = d.wp - d.bp;
      if (range < 0.05) range = 0.05;
      v = (v - d.bp) / range;
    }
    if (!(v > 0)) v = 0;  // also NaN
    if (v > 1) v = 1;
    table[i] = std::uint8_t(Rnd(v * 255));
  }
  return table;
}

// A per-channel factor (temperature, tint) composed with the tone curve and
// clamped, as the colour step does before it looks at the whole pixel.
TByteTable ScaledCurve(const TByteTable& tone, bool apply, double factor) {
  if (!apply) return tone;
  TByteTable t{};
  for (int i = 0; i < 256; ++i) t[i] = std::uint8_t(ClampByte(Rnd(factor * tone[i])));
  return t;
}

// Channel access of the supported layouts.
struct TPixel32 {
  static constexpr int kStride = 4;
  static constexpr int kColourBytes[3] = {Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 0 : 1, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 1 : 2,
                                          Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 2 : 3};
  // 0xAARRGGBB in native byte order.
  static void Load(const uchar* p, int& r, int& g, int& b) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    r = (v >> 16) & 0xFF;
    g = (v >> 8) & 0xFF;
    b = v & 0xFF;
  }
  static void Store(uchar* p, int r, int g, int b) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    v = (v & 0xFF000000u) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
    std::memcpy(p, &v, 4);
  }
};

struct TPixelRGB888 {
  static constexpr int kStride = 3;
  static constexpr int kColourBytes[3] = {0, 1, 2};
  static void Load(const uchar* p, int& r, int& g, int& b) { r = p[0], g = p[1], b = p[2]; }
  static void Store(uchar* p, int r, int g, int b) { p[0] = uchar(r), p[1] = uchar(g), p[2] = uchar(b); }
};

struct TPixelBGR888 {
  static constexpr int kStride = 3;
  static constexpr int kColourBytes[3] = {0, 1, 2};
  static void Load(const uchar* p, int& r, int& g, int& b) { b = p[0], g = p[1], r = p[2]; }
  static void Store(uchar* p, int r, int g, int b) { p[0] = uchar(b), p[1] = uchar(g), p[2] = uchar(r); }
};

constexpr double kLumaR = 0.2126, kLumaG = 0.7152, kLumaB = 0.0722;

// Everything the per-pixel colour step needs, computed once per call.
struct TColourStep {
  TByteTable r, g, b;  // tone curve, then temperature and tint, clamped
  bool doBW, sat, vib;
  double satG, vibAmount;

  // Nothing to do per pixel (an adjustment that only sharpens).
  bool IsIdentity() const {
    for (int i = 0; i < 256; ++i)
      if (r[i] != i || g[i] != i || b[i] != i) return false;
    return !doBW && !sat && !vib;
  }
};

TColourStep MakeColourStep(const TPhotoAdjustment& a, const TDerived& d) {
  const TByteTable tone = ToneCurve(a, d);
  TColourStep c;
  const bool tempSet = d.doColor && IsSet(d.temp);
  const bool tintSet = d.doColor && IsSet(d.tint);
  c.r = ScaledCurve(tone, tempSet, 1 + d.temp * 0.2);
  c.g = ScaledCurve(tone, tintSet, 1 - d.tint * 0.15);
  c.b = ScaledCurve(tone, tempSet, 1 - d.temp * 0.2);
  c.doBW = d.doBW;
  c.sat = d.doColor && IsSet(a.Saturation);
  c.vib = d.doColor && IsSet(d.vib);
  c.satG = d.satG;
  c.vibAmount = d.vib;
  return c;
}

// The pixels of the image being edited; threads write through it without
// touching the QImage itself.
struct TRaster {
  uchar* bits;
  qsizetype stride;
  int width, height;
  uchar* Row(int y) const { return bits + stride * y; }
};

// Saturation and vibrance of one pixel whose channels went through the curves.
inline void SaturationAndVibrance(const TColourStep& c, int& r, int& g, int& b) {
  const double luma = kLumaR * r + kLumaG * g + kLumaB * b;
  if (c.sat) {
    r = Rnd((r - luma) * c.satG + luma);
    g = Rnd((g - luma) * c.satG + luma);
    b = Rnd((b - luma) * c.satG + luma);
  }
  if (c.vib) {
    // Saturation may have pushed the channels outside 0..255; vibrance
    // measures the pixel as it stands.
    const int cmax = std::max(r, std::max(g, b)), cmin = std::min(r, std::min(g, b));
    const double s = cmax > 0 ? double(cmax - cmin) / cmax : 0;
    const double k = (1 - s) * c.vibAmount + 1;
    r = Rnd((r - luma) * k + luma);
    g = Rnd((g - luma) * k + luma);
    b = Rnd((b - luma) * k + luma);
  }
}

#if defined(__SSE2__)
// The same arithmetic on two pixels at once, one per lane: every operation is
// the scalar one in IEEE double, so the results are identical.
[[gnu::always_inline]] inline __m128d RndPd(__m128d x) {
  const __m128d limit = _mm_set1_pd(1e9);
  const __m128d bounded = _mm_max_pd(_mm_sub_pd(_mm_setzero_pd(), limit), _mm_min_pd(limit, x));
  __m128i i = _mm_cvtpd_epi32(bounded);  // halves to even; NaN -> INT32_MIN
  i = _mm_andnot_si128(_mm_cmpeq_epi32(i, _mm_set1_epi32(INT32_MIN)), i);
  return _mm_cvtepi32_pd(i);
}

// r, g, b hold two pixels each (lanes 0 and 1) and are replaced by the result.
[[gnu::always_inline]] inline void SaturationAndVibrance2(const TColourStep& c, __m128d& R, __m128d& G, __m128d& B) {
  const __m128d luma = _mm_add_pd(_mm_add_pd(_mm_mul_pd(_mm_set1_pd(kLumaR), R), _mm_mul_pd(_mm_set1_pd(kLumaG), G)),
                                  _mm_mul_pd(_mm_set1_pd(kLumaB), B));
  auto toward = [&](__m128d v, __m128d k) { return RndPd(_mm_add_pd(_mm_mul_pd(_mm_sub_pd(v, luma), k), luma)); };
  if (c.sat) {
    const __m128d k = _mm_set1_pd(c.satG);
    R = toward(R, k), G = toward(G, k), B = toward(B, k);
  }
  if (c.vib) {
    const __m128d cmax = _mm_max_pd(R, _mm_max_pd(G, B)), cmin = _mm_min_pd(R, _mm_min_pd(G, B));
    const __m128d positive = _mm_cmpgt_pd(cmax, _mm_setzero_pd());
    const __m128d s = _mm_and_pd(positive, _mm_div_pd(_mm_sub_pd(cmax, cmin), cmax));
    const __m128d one = _mm_set1_pd(1);
    const __m128d k = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(one, s), _mm_set1_pd(c.vibAmount)), one);
    R = toward(R, k), G = toward(G, k), B = toward(B, k);
  }
}

// Clamped bytes of the two lanes of an integral vector.
[[gnu::always_inline]] inline void ToBytes(__m128d v, int& lane0, int& lane1) {
  const __m128i i = _mm_cvtpd_epi32(v);
  lane0 = ClampByte(_mm_cvtsi128_si32(i));
  lane1 = ClampByte(_mm_cvtsi128_si32(_mm_srli_si128(i, 4)));
}
#endif

template <typename Px>
void ToneAndColourRows(const TRaster& img, const TColourStep& c, int yBegin, int yEnd) {
  const bool mixes = !c.doBW && (c.sat || c.vib);
  for (int y = yBegin; y < yEnd; ++y) {
    uchar* p = img.Row(y);
    int x = 0;
#if defined(__SSE2__)
    if (mixes) {
      for (; x + 1 < img.width; x += 2, p += 2 * Px::kStride) {
        int r0, g0, b0, r1, g1, b1;
        Px::Load(p, r0, g0, b0);
        Px::Load(p + Px::kStride, r1, g1, b1);
        __m128d R = _mm_set_pd(c.r[r1], c.r[r0]);
        __m128d G = _mm_set_pd(c.g[g1], c.g[g0]);
        __m128d B = _mm_set_pd(c.b[b1], c.b[b0]);
        SaturationAndVibrance2(c, R, G, B);
        ToBytes(R, r0, r1);
        ToBytes(G, g0, g1);
        ToBytes(B, b0, b1);
        Px::Store(p, r0, g0, b0);
        Px::Store(p + Px::kStride, r1, g1, b1);
      }
    }
#endif
    for (; x < img.width; ++x, p += Px::kStride) {
      int r, g, b;
      Px::Load(p, r, g, b);
      r = c.r[r], g = c.g[g], b = c.b[b];
      if (c.doBW)
        r = g = b = Rnd(kLumaR * r + kLumaG * g + kLumaB * b);
      else if (mixes)
        SaturationAndVibrance(c, r, g, b);
      Px::Store(p, ClampByte(r), ClampByte(g), ClampByte(b));
    }
  }
}

using TRowCopy = std::vector<std::uint8_t>;  // the raw bytes of one row

template <typename Px>
void CopyRow(const TRaster& img, int y, TRowCopy& dst) {
  const uchar* row = img.Row(y);
  dst.assign(row, row + size_t(img.width) * Px::kStride);
}

// One sharpened channel value from its own value and the sum of its 3 x 3
// neighbourhood (average in single precision).
inline int SharpenedValue(int cen, int sum, double amt) {
  const float avg = float(sum) / 9.0f;
  return ClampByte(Rnd(double(float(cen) - avg) * amt + cen));
}

constexpr int kMaxSum = 9 * 255;

// Every possible result of SharpenedValue for one amount, indexed by
// cen * (kMaxSum + 1) + sum; pays off on large images only.
std::vector<std::uint8_t> SharpenTable(double amt) {
  std::vector<std::uint8_t> table(size_t(256) * (kMaxSum + 1));
  for (int cen = 0; cen < 256; ++cen)
    for (int sum = 0; sum <= kMaxSum; ++sum)
      table[size_t(cen) * (kMaxSum + 1) + sum] = uchar(SharpenedValue(cen, sum, amt));
  return table;
}

// col[i] = a[i] + b[i] + c[i] for i < n.
void ColumnSums(const std::uint8_t* a, const std::uint8_t* b, const std::uint8_t* c, std::uint16_t* col, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i vc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
    const __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(va, zero), _mm_unpacklo_epi8(vb, zero)),
                                     _mm_unpacklo_epi8(vc, zero));
    const __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(va, zero), _mm_unpackhi_epi8(vb, zero)),
                                     _mm_unpackhi_epi8(vc, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(col + i), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(col + i + 8), hi);
  }
#endif
  for (; i < n; ++i) col[i] = std::uint16_t(a[i] + b[i] + c[i]);
}

// sum[i] = col[i - d] + col[i] + col[i + d] for begin <= i < end.
void BoxSums(const std::uint16_t* col, std::uint16_t* sum, int begin, int end, int d) {
  int i = begin;
#if defined(__SSE2__)
  for (; i + 8 <= end; i += 8) {
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(col + i - d));
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(col + i));
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(col + i + d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sum + i), _mm_add_epi16(_mm_add_epi16(l, m), r));
  }
#endif
  for (; i < end; ++i) sum[i] = std::uint16_t(col[i - d] + col[i] + col[i + d]);
}

// Unsharp mask with a 3 x 3 box blur over rows yBegin..yEnd-1, channel by
// channel on the raw bytes (alpha bytes are summed but never written). The blur
// reads the values from before sharpening: three rotating row copies, of which
// the rows just outside the range come from `above` and `below` (copied before
// any row was sharpened); the image's own edges repeat the border pixels.
// `table` is a SharpenTable for amt, or empty.
template <typename Px>
void SharpenRows(const TRaster& img, double amt, const std::vector<std::uint8_t>& table, int yBegin, int yEnd,
                 const TRowCopy& above, const TRowCopy& below) {
  constexpr int bpp = Px::kStride;
  const int w = img.width;
  const int n = w * bpp;
  TRowCopy rows[3];
  TRowCopy* prev = &rows[0];
  TRowCopy* cur = &rows[1];
  TRowCopy* next = &rows[2];
  *prev = above;
  CopyRow<Px>(img, yBegin, *cur);
  if (yBegin + 1 < yEnd)
    CopyRow<Px>(img, yBegin + 1, *next);
  else
    *next = below;

  std::vector<std::uint16_t> column(n), box(n);
  const std::uint8_t* const lookup = table.empty() ? nullptr : table.data();
  for (int y = yBegin; y < yEnd; ++y) {
    const std::uint8_t* pv = prev->data();
    const std::uint8_t* cv = cur->data();
    const std::uint8_t* nv = next->data();
    std::uint16_t* col = column.data();
    std::uint16_t* sum = box.data();
    ColumnSums(pv, cv, nv, col, n);
    if (w == 1) {
      for (int i = 0; i < n; ++i) sum[i] = std::uint16_t(3 * col[i]);
    } else {
      for (int i = 0; i < bpp; ++i) sum[i] = std::uint16_t(2 * col[i] + col[i + bpp]);
      BoxSums(col, sum, bpp, n - bpp, bpp);
      for (int i = n - bpp; i < n; ++i) sum[i] = std::uint16_t(col[i - bpp] + 2 * col[i]);
    }
    uchar* out = img.Row(y);
    if (lookup) {
      for (int i = 0; i < n; i += bpp)
        for (int c : Px::kColourBytes) out[i + c] = lookup[size_t(cv[i + c]) * (kMaxSum + 1) + sum[i + c]];
    } else {
      for (int i = 0; i < n; i += bpp)
        for (int c : Px::kColourBytes) out[i + c] = uchar(SharpenedValue(cv[i + c], sum[i + c], amt));
    }
    // previous <- current <- next; the freed buffer takes the row after next.
    std::swap(prev, cur);
    std::swap(cur, next);
    if (y + 2 < yEnd)
      CopyRow<Px>(img, y + 2, *next);
    else
      *next = below;
  }
}

// Horizontal bands of rows, one per thread for large images. The result of
// every pixel is the same whatever the split.
std::vector<std::pair<int, int>> SplitIntoBands(int rows, std::int64_t pixels) {
  constexpr std::int64_t kPixelsPerBand = 1 << 19;
  const int threads = int(std::max(1u, std::thread::hardware_concurrency()));
  const int count = int(std::clamp<std::int64_t>(pixels / kPixelsPerBand, 1, std::min(threads, rows)));
  std::vector<std::pair<int, int>> bands;
  for (int i = 0; i < count; ++i)
    bands.emplace_back(int(std::int64_t(rows) * i / count), int(std::int64_t(rows) * (i + 1) / count));
  return bands;
}

// Runs fn(band index) for every band, the first on the calling thread, and
// waits for all of them. A band whose thread cannot be started runs on the
// calling thread.
void RunBands(size_t count, const std::function<void(size_t)>& fn) {
  std::vector<std::thread> workers;
  std::vector<size_t> inlineBands = {0};
  for (size_t i = 1; i < count; ++i) {
    try {
      workers.emplace_back(fn, i);
    } catch (const std::system_error&) {
      inlineBands.push_back(i);
    }
  }
  for (size_t i : inlineBands)
    if (i < count) fn(i);
  for (std::thread& t : workers) t.join();
}

template <typename Px>
void ApplyPipeline(QImage& image, const TPhotoAdjustment& a) {
  const TDerived d = Derive(a);
  const TColourStep colour = MakeColourStep(a, d);
  // bits() detaches once here; the threads only use the raw rows.
  const TRaster img{image.bits(), image.bytesPerLine(), image.width(), image.height()};
  const auto bands = SplitIntoBands(img.height, std::int64_t(img.width) * img.height);

  if (!colour.IsIdentity())
    RunBands(bands.size(), [&](size_t i) { ToneAndColourRows<Px>(img, colour, bands[i].first, bands[i].second); });
  if (!d.doSharp) return;

  // Each band reads the unsharpened row on either side of it: copy them before
  // any band starts writing.
  std::vector<TRowCopy> above(bands.size()), below(bands.size());
  for (size_t i = 0; i < bands.size(); ++i) {
    CopyRow<Px>(img, std::max(bands[i].first - 1, 0), above[i]);
    CopyRow<Px>(img, std::min(bands[i].second, img.height - 1), below[i]);
  }
  constexpr std::int64_t kSharpenTablePixels = 1 << 20;
  const std::vector<std::uint8_t> table =
      std::int64_t(img.width) * img.height >= kSharpenTablePixels ? SharpenTable(d.amt) : std::vector<std::uint8_t>();
  RunBands(bands.size(), [&](size_t i) {
    SharpenRows<Px>(img, d.amt, table, bands[i].first, bands[i].second, above[i], below[i]);
  });
}

}  // namespace

void ApplyPhotoAdjustments(QImage* bitmap, const TPhotoAdjustment* adj) {
  if (!HasActiveAdjustments(adj) || !bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return;
  switch (bitmap->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      ApplyPipeline<TPixel32>(*bitmap, *adj);
      break;
    case QImage::Format_RGB888:
      ApplyPipeline<TPixelRGB888>(*bitmap, *adj);
      break;
    case QImage::Format_BGR888:
      ApplyPipeline<TPixelBGR888>(*bitmap, *adj);
      break;
    default:
      break;
  }
}
