/*
 * Keeps decoded pixels for painting spread objects in three stores: pictures by file, RGBA layers
 * by file, and decoded masks by object. Rebuild alone reads files: it lists the image files of one
 * or all spreads not yet held, decodes them through the runner, then stores the results. Image and
 * RGBABuf read only what Rebuild stored, and RGBABuf converts a picture on first request. MaskBuf
 * decodes per object and stamps each decode with a serial that MaskSerial matches against a data
 * pointer.
 */
#include "canvas/USpreadObjectCache.h"

#include <QFileInfo>
#include <atomic>
#include <set>
#include <vector>

#include "model/UAlbumProject.h"
#include "render/UProxyDecode.h"

const QImage* TSpreadObjectCache::Image(const QString& APath) const {
  return APath.isEmpty() ? nullptr : FImages.Find(APath);
}

const QRgb* TSpreadObjectCache::RGBABuf(const QString& APath, int& AW, int& AH) {
  AW = AH = 0;
  if (APath.isEmpty()) return nullptr;
  // A layer is converted once per path and kept; when conversion yields no data nothing is stored,
  // so the next call tries again.
  const TSpreadObjRGBA* found = FRGBA.Knows(APath) ? FRGBA.Find(APath) : nullptr;
  if (!found) {
    const QImage* image = Image(APath);
    if (!image || image->width() < 1 || image->height() < 1) return nullptr;
    TSpreadObjRGBA layer;
    layer.Data = VYXGraphicToRGBA(*image, QRect(), layer.W, layer.H);
    if (!layer.Data) return nullptr;
    found = &FRGBA.Put(APath, std::move(layer));
  }
  AW = found->W;
  AH = found->H;
  return found->Data.get();
}

const std::uint8_t* TSpreadObjectCache::MaskBuf(const TSpreadObject* AObject, int& AW, int& AH) {
  AW = AH = 0;
  if (!AObject || AObject->MaskPng.isEmpty()) return nullptr;
  auto it = FMasks.find(AObject);
  // A failed decode is kept too, with null Data, so an unchanged text is not decoded again.
  if (it == FMasks.end() || it->second.Src != AObject->MaskPng) {
    TMaskCacheEntry entry;
    entry.Src = AObject->MaskPng;
    entry.Data = VYXDecodeMask(entry.Src, entry.W, entry.H);
    // Shared by every cache instance and counting from 1, so kept serials differ from MaskSerial's
    // 0.
    static std::atomic<std::uint64_t> serials{0};
    entry.Serial = ++serials;
    ++FMaskDecodes;
    it = FMasks.insert_or_assign(AObject, std::move(entry)).first;
  }
  if (!it->second.Data) return nullptr;
  AW = it->second.W;
  AH = it->second.H;
  return it->second.Data.get();
}

std::uint64_t TSpreadObjectCache::MaskSerial(const TSpreadObject* AObject, const std::uint8_t* AData) const {
  const auto it = FMasks.find(AObject);
  return it != FMasks.end() && AData && it->second.Data.get() == AData ? it->second.Serial : 0;
}

void TSpreadObjectCache::Rebuild(const TAlbumProject* AProject, const TWorkRunner& ARunner, int ASpread) {
  if (!AProject) return;
  const auto& spreads = AProject->Spreads();
  if (ASpread >= int(spreads.size())) return;
  // The files to decode, one spelling of each; decoded apart from the cache,
  // which only changes afterwards.
  std::vector<QString> paths;
  std::set<QString> listed;
  for (size_t s = ASpread < 0 ? 0 : size_t(ASpread), end = ASpread < 0 ? spreads.size() : s + 1; s < end; ++s)
    for (const auto& object : spreads[s]->Objects()) {
      const QString& path = object->FilePath;
      if (object->Kind != sokImage || path.isEmpty() || FImages.Find(path) || !QFileInfo(path).isFile() ||
          FImages.Knows(path))
        continue;
      if (listed.insert(FImages.Identity(path)).second) paths.push_back(path);
    }
  // Each path has its own slot; null results are not stored, so those files are listed again at
  // the next Rebuild.
  std::vector<QImage> pictures(paths.size());
  RunWith(ARunner, [&] {
    QString error;
    for (size_t i = 0; i < paths.size(); ++i) DecodeCoverAssetProxy(paths[i], pictures[i], error);
  });
  for (size_t i = 0; i < paths.size(); ++i)
    if (!pictures[i].isNull()) FImages.Put(paths[i], std::move(pictures[i]));
}

void TSpreadObjectCache::Clear() {
  FImages.Clear();
  FRGBA.Clear();
  FMasks.clear();
}
