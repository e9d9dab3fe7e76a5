/*
 * Keeps straightened frame pictures under a key made of everything that shapes them. Each picture
 * has a used flag, which Picture or MarkUsed sets during a paint and DropUnused clears. A picture
 * not touched between two DropUnused calls is erased.
 */
#include "canvas/UFramePictureCache.h"

#include <bit>

#include "render/UExportRendererRotation.h"

TFramePictureCache::TKey TFramePictureCache::KeyOf(const QImage& ASource, const QRect& ACrop, QSize ASize, bool AFlipH,
                                                   bool AFlipV, double AStraightenDeg) {
  // cacheKey stands for the source's pixel data, so a different image gets its own key even when
  // the crop and size are equal.
  return {ASource.cacheKey(), ACrop.x(),      ACrop.y(), ACrop.width(), ACrop.height(),
          ASize.width(),      ASize.height(), AFlipH,    AFlipV,        std::bit_cast<quint64>(AStraightenDeg)};
}

void TFramePictureCache::MarkUsed(const QImage& ASource, const QRect& ACrop, QSize ASize, bool AFlipH, bool AFlipV,
                                  double AStraightenDeg) {
  const auto it = FItems.find(KeyOf(ASource, ACrop, ASize, AFlipH, AFlipV, AStraightenDeg));
  if (it != FItems.end()) it->second.Used = true;
}

const QImage& TFramePictureCache::Picture(const QImage& ASource, const QRect& ACrop, QSize ASize, bool AFlipH,
                                          bool AFlipV, double AStraightenDeg) {
  const TKey key = KeyOf(ASource, ACrop, ASize, AFlipH, AFlipV, AStraightenDeg);
  auto it = FItems.find(key);
  if (it == FItems.end()) {
    it = FItems.emplace(key, TItem{StraightenedPicture(ASource, ACrop, ASize, AFlipH, AFlipV, AStraightenDeg)}).first;
    // FMade counts only real builds, not cache hits.
    ++FMade;
  }
  it->second.Used = true;
  return it->second.Picture;
}

void TFramePictureCache::DropUnused() {
  for (auto it = FItems.begin(); it != FItems.end();) {
    if (!it->second.Used) {
      it = FItems.erase(it);
    } else {
      // Survivors are reset, so the next paint must use them again for them to stay.
      it->second.Used = false;
      ++it;
    }
  }
}
