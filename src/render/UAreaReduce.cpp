#include "render/UAreaReduce.h"

#include <cstdint>
#include <vector>

namespace {

// How the S source pixels of one axis fall into its D output pixels (D <= S).
// In units of 1/D source pixel an output pixel is S long and a source pixel D
// long, so every overlap is a whole number and the weights of one output
// pixel add up to S.
struct TAxisSpan {
  int First;              // first source pixel of each output pixel
  std::vector<int> W;     // weights from First on
};

std::vector<TAxisSpan> AxisSpans(int S, int D) {
  std::vector<TAxisSpan> spans(static_cast<size_t>(D));
  for (int o = 0; o < D; ++o) {
    const std::int64_t from = std::int64_t(o) * S, to = from + S;
    TAxisSpan& span = spans[size_t(o)];
    span.First = int(from / D);
    for (std::int64_t i = span.First; i * D < to; ++i) {
      const std::int64_t lo = std::max(from, i * D), hi = std::min(to, (i + 1) * D);
      span.W.push_back(int(hi - lo));
    }
  }
  return spans;
}

// Divides by a fixed divisor d below 2^36 with rounding to nearest (halves
// up), for dividends below 256 d: multiplying by ceil(2^80 / d) and shifting
// errs by less than 256 d / 2^80, below 1 / d, the least distance of a
// fraction x / d short of the next integer.
class TRoundedDivider {
 public:
  explicit TRoundedDivider(std::uint64_t d)
      : FHalf(d / 2), FMul(((unsigned __int128)1 << 80) / d + 1) {}
  std::uint32_t operator()(std::uint64_t n) const {
    return std::uint32_t(((n + FHalf) * FMul) >> 80);
  }

 private:
  std::uint64_t FHalf;
  unsigned __int128 FMul;
};

}  // namespace

bool CanAreaReduce(const QImage& AImg, const QSize& ASize) {
  const QImage::Format f = AImg.format();
  return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) && ASize.width() >= 1 &&
         ASize.height() >= 1 && ASize.width() <= AImg.width() && ASize.height() <= AImg.height() &&
         std::int64_t(AImg.width()) * AImg.height() < (std::int64_t(1) << 36);
}

QImage AreaReduce(const QImage& AImg, const QSize& ASize) {
  if (!CanAreaReduce(AImg, ASize)) return QImage();
  const int sw = AImg.width(), sh = AImg.height(), dw = ASize.width(), dh = ASize.height();
  QImage out(dw, dh, AImg.format());
  if (out.isNull()) return out;
  const std::vector<TAxisSpan> cols = AxisSpans(sw, dw);
  const size_t channels = size_t(sw) * 4;
  // Columns of the source rows that fall into the output row being made:
  // `whole` sums the rows lying entirely inside it (weight dh each, applied
  // at the end), `cur` the weighted rows across its borders, `next` the
  // shares of those rows that go to the following output row. Each stays
  // below 255 * (sh + dh).
  std::vector<std::uint32_t> whole(channels, 0), cur(channels, 0), next(channels, 0);
  const TRoundedDivider divide(std::uint64_t(sw) * std::uint64_t(sh));

  const auto finishRow = [&](int y) {
    auto* dst = reinterpret_cast<std::uint8_t*>(out.scanLine(y));
    for (size_t k = 0; k < channels; ++k) cur[k] += whole[k] * std::uint32_t(dh);
    for (int x = 0; x < dw; ++x) {
      const TAxisSpan& span = cols[size_t(x)];
      std::uint64_t sum[4] = {0, 0, 0, 0};
      const std::uint32_t* src = cur.data() + size_t(span.First) * 4;
      for (const int w : span.W) {
        for (int c = 0; c < 4; ++c) sum[c] += std::uint64_t(w) * src[c];
        src += 4;
      }
      for (int c = 0; c < 4; ++c) dst[c] = std::uint8_t(divide(sum[c]));
      dst += 4;
    }
  };

  // Source row i spans [i*dh, (i+1)*dh) and output row y [y*sh, (y+1)*sh):
  // a source row falls into one output row or across the border of two.
  int y = 0;
  std::int64_t rowEnd = sh;  // end of output row y, in 1/dh source rows
  for (int i = 0; i < sh; ++i) {
    const std::int64_t lo = std::int64_t(i) * dh, hi = lo + dh;
    const std::uint8_t* src = AImg.constScanLine(i);
    if (hi <= rowEnd) {
      for (size_t k = 0; k < channels; ++k) whole[k] += src[k];
    } else {
      const std::uint32_t wCur = std::uint32_t(rowEnd - lo), wNext = std::uint32_t(dh) - wCur;
      for (size_t k = 0; k < channels; ++k) {
        cur[k] += wCur * src[k];
        next[k] += wNext * src[k];
      }
    }
    if (hi >= rowEnd) {
      finishRow(y);
      ++y;
      rowEnd += sh;
      cur.swap(next);
      std::fill(next.begin(), next.end(), 0u);
      std::fill(whole.begin(), whole.end(), 0u);
    }
  }
  return out;
}
