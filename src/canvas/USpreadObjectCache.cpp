#include "canvas/USpreadObjectCache.h"

#include <QFileInfo>

#include "model/UAlbumProject.h"
#include "render/UProxyDecode.h"

const QImage* TSpreadObjectCache::Image(const QString& APath) const {
  if (APath.isEmpty()) return nullptr;
  const auto it = FImages.find(APath);
  return it == FImages.end() ? nullptr : &it->second;
}

const QRgb* TSpreadObjectCache::RGBABuf(const QString& APath, int& AW, int& AH) {
  AW = AH = 0;
  if (APath.isEmpty()) return nullptr;
  auto it = FRGBA.find(APath);
  if (it == FRGBA.end()) {
    const QImage* image = Image(APath);
    if (!image || image->width() < 1 || image->height() < 1) return nullptr;
    TSpreadObjRGBA layer;
    layer.Data = VYXGraphicToRGBA(*image, QRect(), layer.W, layer.H);
    if (!layer.Data) return nullptr;
    it = FRGBA.emplace(APath, std::move(layer)).first;
  }
  AW = it->second.W;
  AH = it->second.H;
  return it->second.Data.get();
}

const std::uint8_t* TSpreadObjectCache::MaskBuf(const TSpreadObject* AObject, int& AW, int& AH) {
  AW = AH = 0;
  if (!AObject || AObject->MaskPng.isEmpty()) return nullptr;
  auto it = FMasks.find(AObject);
  if (it == FMasks.end() || it->second.Src != AObject->MaskPng) {
    TMaskCacheEntry entry;
    entry.Src = AObject->MaskPng;
    entry.Data = VYXDecodeMask(entry.Src, entry.W, entry.H);
    ++FMaskDecodes;
    it = FMasks.insert_or_assign(AObject, std::move(entry)).first;
  }
  if (!it->second.Data) return nullptr;
  AW = it->second.W;
  AH = it->second.H;
  return it->second.Data.get();
}

void TSpreadObjectCache::Rebuild(const TAlbumProject* AProject) {
  if (!AProject) return;
  for (const auto& spread : AProject->Spreads())
    for (const auto& object : spread->Objects()) {
      const QString& path = object->FilePath;
      if (object->Kind != sokImage || path.isEmpty() || FImages.count(path) || !QFileInfo(path).isFile()) continue;
      QImage graphic;
      QString error;
      if (DecodeCoverAssetProxy(path, graphic, error) && !graphic.isNull()) FImages.emplace(path, std::move(graphic));
    }
}

void TSpreadObjectCache::Clear() {
  FImages.clear();
  FRGBA.clear();
  FMasks.clear();
}
