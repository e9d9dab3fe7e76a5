#include "render/UObjectLayer.h"

#include <algorithm>
#include <bit>

#include "render/UGradientObjectPixels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace gradient_object;

namespace {

// The layer being recorded on this thread, if any.
thread_local TObjectLayer* tRecording = nullptr;

// The piece cut down to the smallest rectangle that holds every pixel it
// lays; false when it lays none.
bool Trimmed(TPlacedPiece& APiece) {
  const int w = APiece.Area.width(), h = APiece.Area.height();
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    const QRgb* row = APiece.Pixels.data() + std::int64_t(y) * w;
    for (int x = 0; x < w; ++x)
      if (qAlpha(row[x]) > 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
  }
  if (right < 0) return false;
  if (left == 0 && top == 0 && right == w - 1 && bottom == h - 1) return true;
  const int tw = right - left + 1, th = bottom - top + 1;
  std::vector<QRgb> kept(size_t(tw) * size_t(th));
  for (int y = 0; y < th; ++y)
    std::copy_n(APiece.Pixels.data() + std::int64_t(top + y) * w + left, tw, kept.data() + std::int64_t(y) * tw);
  APiece.Pixels = std::move(kept);
  APiece.Area = QRect(APiece.Area.left() + left, APiece.Area.top() + top, tw, th);
  return true;
}

}  // namespace

void SourceOverRow(QRgb* ALine, const QRgb* ASrc, int ACount) {
  int i = 0;
#if defined(__SSE2__)
  // SourceOver per channel c, with the source's alpha a and k = 255 - a:
  // s_c a / 255 + (d_c k + 254) / 255, and for the alpha a + (d_a k + 254) / 255,
  // which is the colour formula with 255 in place of the source's alpha
  // byte. Every product stays below 2^16, so four words are worked in 16-bit
  // lanes, two at a time, and x / 255 is (x + 1 + (x >> 8)) >> 8, exact for
  // every x below 65535.
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), bias = _mm_set1_epi16(254);
  const __m128i full = _mm_set1_epi16(255), opaque = _mm_set1_epi32(int(0xFF000000u));
  const auto div255 = [one](__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  // Two words in 16-bit lanes: s (its alpha lanes read), s with alpha 255, d.
  const auto lay = [&](__m128i s, __m128i sOpaque, __m128i d) {
    __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i k = _mm_sub_epi16(full, a);
    return _mm_add_epi16(div255(_mm_mullo_epi16(sOpaque, a)),
                         div255(_mm_add_epi16(_mm_mullo_epi16(d, k), bias)));
  };
  for (; i + 4 <= ACount; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ASrc + i));
    auto* at = reinterpret_cast<__m128i*>(ALine + i);
    const __m128i d = _mm_loadu_si128(at);
    const __m128i so = _mm_or_si128(s, opaque);
    const __m128i lo = lay(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(so, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = lay(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(so, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
  }
#endif
  // An alpha of 0 gives the canvas word back.
  for (; i < ACount; ++i) ALine[i] = SourceOver(ALine[i], ASrc[i], qAlpha(ASrc[i]));
}

std::vector<QRgb>* gradient_object::RecordedPiece(const QRect& AArea, TVYXBlendMode ABlend) {
  if (!tRecording) return nullptr;
  TPlacedPiece& piece = tRecording->Pieces.emplace_back();
  piece.Area = AArea;
  piece.Blend = ABlend;
  piece.Pixels.assign(size_t(AArea.width()) * size_t(AArea.height()), QRgb(0));
  return &piece.Pixels;
}

std::int64_t TObjectLayer::Bytes() const {
  std::int64_t bytes = sizeof(TObjectLayer);
  for (const TPlacedPiece& piece : Pieces)
    bytes += std::int64_t(sizeof(TPlacedPiece)) + std::int64_t(piece.Pixels.size() * sizeof(QRgb));
  return bytes;
}

void RecordObjectLayer(const std::function<void()>& APaint, TObjectLayer& ALayer) {
  TObjectLayer* outer = tRecording;
  tRecording = &ALayer;
  try {
    APaint();
  } catch (...) {
    tRecording = outer;
    throw;
  }
  tRecording = outer;
  // Only what a piece lays is kept.
  std::erase_if(ALayer.Pieces, [](TPlacedPiece& APiece) { return !Trimmed(APiece); });
}

void BlitObjectLayer(QImage& ACanvas, QPoint AOffset, const TObjectLayer& ALayer) {
  if (ACanvas.isNull() || ALayer.Pieces.empty()) return;
  TCanvasFormat format(ACanvas);
  for (const TPlacedPiece& piece : ALayer.Pieces) {
    const QRect placed = piece.Area.translated(AOffset);
    const QRect area = placed.intersected(ACanvas.rect());
    if (area.isEmpty()) continue;
    const PBlendLUT lut = piece.Blend == mbmNormal ? nullptr : BlendLUT(piece.Blend);
    const int w = piece.Area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const QRgb* src = piece.Pixels.data() + std::int64_t(y - placed.top()) * w + (area.left() - placed.left());
      QRgb* line = reinterpret_cast<QRgb*>(ACanvas.scanLine(y)) + area.left();
      if (!lut) {
        SourceOverRow(line, src, area.width());
        continue;
      }
      for (int x = 0; x < area.width(); ++x)
        if (qAlpha(src[x]) > 0) line[x] = LayPixel(line[x], src[x], lut);
    }
  }
}

// ---- keys ----

TLayerKey& TLayerKey::Add(double AValue) { return Add(std::bit_cast<std::int64_t>(AValue)); }

TLayerKey& TLayerKey::Add(std::int64_t AValue) {
  FBytes.append(reinterpret_cast<const char*>(&AValue), sizeof(AValue));
  return *this;
}

TLayerKey& TLayerKey::Add(const QString& AValue) {
  Add(std::int64_t(AValue.size()));
  FBytes.append(reinterpret_cast<const char*>(AValue.constData()), AValue.size() * qsizetype(sizeof(QChar)));
  return *this;
}

TLayerKey& TLayerKey::Add(const QRect& AValue) {
  return Add(AValue.left()).Add(AValue.top()).Add(AValue.width()).Add(AValue.height());
}

// ---- the cache ----

const TObjectLayer* TObjectLayerCache::Find(const QByteArray& AKey) {
  const auto it = FItems.find(AKey);
  if (it == FItems.end()) return nullptr;
  it->second.Paint = FPaint;
  FRecent.splice(FRecent.begin(), FRecent, it->second.Recent);
  return &it->second.Layer;
}

void TObjectLayerCache::Erase(std::map<QByteArray, TItem>::iterator AIt) {
  FBytes -= AIt->second.Bytes;
  FRecent.erase(AIt->second.Recent);
  FItems.erase(AIt);
}

const TObjectLayer* TObjectLayerCache::Keep(const QByteArray& AKey, TObjectLayer&& ALayer) {
  ++FMade;
  if (const auto old = FItems.find(AKey); old != FItems.end()) Erase(old);
  const std::int64_t bytes = ALayer.Bytes() + AKey.size();
  // The least recently laid go first; those this paint laid (the most recent)
  // stay. Nothing goes when that would not make room.
  std::int64_t freed = 0;
  for (auto it = FRecent.rbegin(); FBytes - freed + bytes > FBudget && it != FRecent.rend(); ++it) {
    const TItem& item = FItems.find(*it)->second;
    if (item.Paint == FPaint) break;
    freed += item.Bytes;
  }
  if (FBytes - freed + bytes > FBudget) return nullptr;
  while (FBytes + bytes > FBudget) Erase(FItems.find(FRecent.back()));
  FRecent.push_front(AKey);
  TItem& item = FItems[AKey];
  item.Layer = std::move(ALayer);
  item.Bytes = bytes;
  item.Paint = FPaint;
  item.Recent = FRecent.begin();
  FBytes += bytes;
  return &item.Layer;
}

void TObjectLayerCache::DropUnused() {
  for (auto it = FItems.begin(); it != FItems.end();) {
    const auto next = std::next(it);
    if (it->second.Paint != FPaint) Erase(it);
    it = next;
  }
  ++FPaint;
}

void TObjectLayerCache::Clear() {
  FItems.clear();
  FRecent.clear();
  FBytes = 0;
}
