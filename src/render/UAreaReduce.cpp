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

// Divides by a fixed divisor with rounding to nearest (halves up), through a
// reciprocal checked by one multiplication each way.
class TRoundedDivider {
 public:
  explicit TRoundedDivider(std::uint64_t d) : FD(d), FHalf(d / 2), FInv(1.0 / double(d)) {}
  std::uint32_t operator()(std::uint64_t n) const {
    const std::uint64_t x = n + FHalf;
    std::uint64_t q = std::uint64_t(double(x) * FInv);
    if (q * FD > x) --q;
    else if ((q + 1) * FD <= x) ++q;
    return std::uint32_t(q);
  }

 private:
  std::uint64_t FD, FHalf;
  double FInv;
};

}  // namespace

bool CanAreaReduce(const QImage& AImg, const QSize& ASize) {
  const QImage::Format f = AImg.format();
  return (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied) && ASize.width() >= 1 &&
         ASize.height() >= 1 && ASize.width() <= AImg.width() && ASize.height() <= AImg.height();
}

QImage AreaReduce(const QImage& AImg, const QSize& ASize) {
  if (!CanAreaReduce(AImg, ASize)) return QImage();
  const int sw = AImg.width(), sh = AImg.height(), dw = ASize.width(), dh = ASize.height();
  QImage out(dw, dh, AImg.format());
  if (out.isNull()) return out;
  const std::vector<TAxisSpan> cols = AxisSpans(sw, dw);
  const size_t channels = size_t(sw) * 4;
  // Columns of source rows summed with their vertical weights: at most
  // 255 * sh each; the row being finished and the next one.
  std::vector<std::uint32_t> cur(channels, 0), next(channels, 0);
  const TRoundedDivider divide(std::uint64_t(sw) * std::uint64_t(sh));

  const auto finishRow = [&](int y) {
    auto* dst = reinterpret_cast<std::uint8_t*>(out.scanLine(y));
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
    const std::uint32_t wCur = std::uint32_t(std::min(hi, rowEnd) - lo);
    const std::uint32_t wNext = std::uint32_t(dh) - wCur;
    const std::uint8_t* src = AImg.constScanLine(i);
    for (size_t k = 0; k < channels; ++k) cur[k] += wCur * src[k];
    if (wNext > 0)
      for (size_t k = 0; k < channels; ++k) next[k] += wNext * src[k];
    if (hi >= rowEnd) {
      finishRow(y);
      ++y;
      rowEnd += sh;
      cur.swap(next);
      std::fill(next.begin(), next.end(), 0u);
    }
  }
  return out;
}
