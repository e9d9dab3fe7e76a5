#include "render/UAreaReduce.h"

#include "model/UImageOrientation.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// In units of 1/D source pixel an output pixel of an axis of S source and D
// output pixels is S long and a source pixel D long, so every overlap is a
// whole number and the weights of one output pixel add up to S. Output pixel
// o spans [o S, (o + 1) S), source pixel i spans [i D, (i + 1) D); a source
// pixel falls into one output pixel or across the border of two.
//
// The sum of an output pixel's channel, below 255 S_x S_y < 2^44, is divided
// by d = S_x S_y < 2^36 with rounding to nearest (halves up) in double
// precision: m = sum + d div 2 and m / d stay below 2^45 and 256, so m is
// exact and m times the rounded inverse errs by less than 2^-43. A quotient
// that is not whole lies at least 1 / d (above 2^-36) from the next integer,
// so adding 2^-40 before truncating lifts whole quotients that came out just
// below without carrying any other past its integer.

namespace {

constexpr double kLift = 0x1p-40;

// ACount channel sums set to (AFirst) or increased by AWeight times the
// source bytes.
void AddWeighted(std::uint32_t* __restrict ASums, const std::uint8_t* __restrict ASrc, std::size_t ACount,
                 std::uint32_t AWeight, bool AFirst) {
  std::size_t k = 0;
#if defined(__SSE2__)
  // Bytes widened to 32-bit lanes, whose low halves the signed 16-bit
  // multiply-add takes times the weight (both fit: bytes and weights below
  // 2^15).
  if (AWeight < 0x8000) {
    const __m128i zero = _mm_setzero_si128(), w = _mm_set1_epi32(int(AWeight));
    const auto add = [AFirst, zero](__m128i* at, __m128i product) {
      _mm_storeu_si128(at, _mm_add_epi32(AFirst ? zero : _mm_loadu_si128(at), product));
    };
    for (; k + 16 <= ACount; k += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ASrc + k));
      const __m128i lo = _mm_unpacklo_epi8(bytes, zero), hi = _mm_unpackhi_epi8(bytes, zero);
      auto* at = reinterpret_cast<__m128i*>(ASums + k);
      add(at, _mm_madd_epi16(_mm_unpacklo_epi16(lo, zero), w));
      add(at + 1, _mm_madd_epi16(_mm_unpackhi_epi16(lo, zero), w));
      add(at + 2, _mm_madd_epi16(_mm_unpacklo_epi16(hi, zero), w));
      add(at + 3, _mm_madd_epi16(_mm_unpackhi_epi16(hi, zero), w));
    }
  }
#endif
  for (; k < ACount; ++k) ASums[k] = (AFirst ? 0 : ASums[k]) + AWeight * ASrc[k];
}

}  // namespace

bool CanAreaReduce(const QSize& ASrc, const QSize& ASize) {
  return ASize.width() >= 1 && ASize.height() >= 1 && ASize.width() <= ASrc.width() &&
         ASize.height() <= ASrc.height() && std::int64_t(ASrc.width()) * ASrc.height() < (std::int64_t(1) << 36);
}

bool CanAreaReduce(const QImage& AImg, const QSize& ASize) {
  const QImage::Format f = AImg.format();
  return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) && CanAreaReduce(AImg.size(), ASize);
}

TAreaReducer::TAreaReducer(const QSize& ASrc, QImage& AOut, int AOrientation)
    : FSrcW(ASrc.width()), FSrcH(ASrc.height()), FRowEnd(ASrc.height()) {
  // The reduction is made as stored; each pixel goes where the turn puts it.
  const bool swap = ExifOrientationSwapsAxes(AOrientation);
  FDstW = swap ? AOut.height() : AOut.width();
  FDstH = swap ? AOut.width() : AOut.height();
  const TOrientationMapping m = OrientationMapping(AOrientation, FDstW, FDstH);
  const qptrdiff row = AOut.bytesPerLine();
  FOrigin = AOut.bits() + qptrdiff(m.Y0) * row + qptrdiff(m.X0) * 4;
  FStepX = m.XfromX * 4 + m.YfromX * row;
  FStepY = m.XfromY * 4 + m.YfromY * row;
  const std::uint64_t d = std::uint64_t(FSrcW) * std::uint64_t(FSrcH);
  FHalf = d / 2;
  FInverse = 1.0 / double(d);
  FSpans.resize(size_t(FDstW));
  for (int o = 0; o < FDstW; ++o) {
    const std::int64_t from = std::int64_t(o) * FSrcW, to = from + FSrcW;
    TSpan& span = FSpans[size_t(o)];
    span.First = int(from / FDstW);
    span.Count = 0;
    for (std::int64_t i = span.First; i * FDstW < to; ++i, ++span.Count) {
      const std::int64_t lo = std::max(from, i * FDstW), hi = std::min(to, (i + 1) * FDstW);
      FWeights.insert(FWeights.end(), 2, std::uint64_t(hi - lo));
    }
  }
  const size_t channels = size_t(FSrcW) * 4;
  FCur.assign(channels, 0);
  FNext.assign(channels, 0);
}

void TAreaReducer::AddRow(const std::uint8_t* ARow) {
  if (Done()) return;
  // Source row i spans [i FDstH, (i + 1) FDstH) and output row y [y FSrcH,
  // (y + 1) FSrcH).
  const std::int64_t lo = std::int64_t(FRow) * FDstH, hi = lo + FDstH;
  const size_t channels = FCur.size();
  if (hi <= FRowEnd) {
    AddWeighted(FCur.data(), ARow, channels, std::uint32_t(FDstH), FCurEmpty);
  } else {
    const std::uint32_t wCur = std::uint32_t(FRowEnd - lo);
    AddWeighted(FCur.data(), ARow, channels, wCur, FCurEmpty);
    AddWeighted(FNext.data(), ARow, channels, std::uint32_t(FDstH) - wCur, true);
    FNextEmpty = false;
  }
  FCurEmpty = false;
  ++FRow;
  if (hi >= FRowEnd) {
    FinishRow();
    FRowEnd += FSrcH;
    FCur.swap(FNext);
    FCurEmpty = FNextEmpty;
    FNextEmpty = true;
  }
}

void TAreaReducer::FinishRow() {
  if (FOutRow >= FDstH) return;
  std::uint8_t* dst = FOrigin + qptrdiff(FOutRow++) * FStepY;
  const qptrdiff step = FStepX;
  const std::uint32_t* cur = FCur.data();
  const std::uint64_t* w = FWeights.data();
#if defined(__SSE2__)
  // Channels 0 and 2, and 1 and 3, summed in 64-bit lanes; the sums (below
  // 2^52) become doubles by laying them into the mantissa of 2^52.
  const __m128i magicBits = _mm_set1_epi64x(0x4330000000000000);
  const __m128d magic = _mm_set1_pd(0x1p52), half = _mm_set1_pd(double(FHalf)), inverse = _mm_set1_pd(FInverse),
                lift = _mm_set1_pd(kLift);
  const auto quotients = [&](__m128i sums) {
    const __m128d m = _mm_add_pd(_mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(sums, magicBits)), magic), half);
    return _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(m, inverse), lift));
  };
  for (const TSpan& span : FSpans) {
    const std::uint32_t* src = cur + size_t(span.First) * 4;
    __m128i even = _mm_setzero_si128(), odd = _mm_setzero_si128();
    for (int k = span.Count; k > 0; --k, src += 4, w += 2) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
      const __m128i wk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
      even = _mm_add_epi64(even, _mm_mul_epu32(v, wk));
      odd = _mm_add_epi64(odd, _mm_mul_epu32(_mm_srli_epi64(v, 32), wk));
    }
    // Channels in order, narrowed to bytes (each quotient is 0..255).
    const __m128i q = _mm_unpacklo_epi32(quotients(even), quotients(odd));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q, q), q);
    const int pixel = _mm_cvtsi128_si32(bytes);
    std::memcpy(dst, &pixel, 4);
    dst += step;
  }
#else
  const double half = double(FHalf);
  for (const TSpan& span : FSpans) {
    const std::uint32_t* src = cur + size_t(span.First) * 4;
    std::uint64_t s[4] = {0, 0, 0, 0};
    for (int k = span.Count; k > 0; --k, src += 4, w += 2)
      for (int c = 0; c < 4; ++c) s[c] += *w * src[c];
    for (int c = 0; c < 4; ++c) dst[c] = std::uint8_t((double(s[c]) + half) * FInverse + kLift);
    dst += step;
  }
#endif
}

QImage AreaReduce(const QImage& AImg, const QSize& ASize) {
  if (!CanAreaReduce(AImg, ASize)) return QImage();
  QImage out(ASize, AImg.format());
  if (out.isNull()) return out;
  TAreaReducer reducer(AImg.size(), out);
  for (int y = 0; y < AImg.height(); ++y) reducer.AddRow(AImg.constScanLine(y));
  return out;
}
