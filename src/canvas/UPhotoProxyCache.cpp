/*
 * Keeps image caches keyed by photo index in step. ProxyReady stores a decoded work proxy and
 * derives its adjusted proxy, EnsureAdjustedProxy keeps that adjusted proxy in line with the
 * photo's adjustment, and RotatedProxyForSlot derives turned copies that are dropped whenever the
 * adjusted proxy changes. The work and adjusted maps each have an order vector whose front is
 * evicted first. PrepareSpreadProxies only asks for decodes through the caller's request function;
 * the images come back later through ProxyReady with the generation they were asked under.
 */
#include "canvas/UPhotoProxyCache.h"

#include <QFileInfo>
#include <algorithm>

#include "canvas/UWorkPhotoFiles.h"
#include "model/UAlbumProject.h"
#include "model/UImageHeader.h"
#include "model/UPhotoAdjustments.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"
#include "render/UProxyDecode.h"

namespace {

bool ValidPhoto(const TAlbumProject* AProject, int AIndex) {
  return AProject && AIndex >= 0 && AIndex < AProject->PhotoFiles().size();
}

const TPhotoAdjustment* ActiveAdjustment(const TAlbumProject& AProject, int AIndex) {
  const TPhotoAdjustment* adj = AProject.AdjustmentOf(AProject.PhotoFiles().at(AIndex));
  // A photo whose adjustment record is not active counts as unadjusted, so its work proxy is
  // drawn.
  return HasActiveAdjustments(adj) ? adj : nullptr;
}

// Removes the oldest keys until fewer than ALimit remain.
void Evict(std::map<int, QImage>& ABitmaps, std::vector<int>& AOrder, int ALimit,
           const std::function<void(int)>& AAlso = {}) {
  // With ALimit 18 and 18 keys one key goes, leaving 17, so the caller's insert that follows
  // brings the count back to at most ALimit.
  while (!AOrder.empty() && int(AOrder.size()) >= ALimit) {
    const int oldest = AOrder.front();
    AOrder.erase(AOrder.begin());
    ABitmaps.erase(oldest);
    // AAlso lets the caller drop state tied to the evicted key, such as its unconverted mark or
    // its turned proxies.
    if (AAlso) AAlso(oldest);
  }
}

void RemoveKey(std::vector<int>& AOrder, int AIndex) {
  AOrder.erase(std::remove(AOrder.begin(), AOrder.end(), AIndex), AOrder.end());
}

// Formats the colour conversion takes as they are.
bool ConvertibleFormat(QImage::Format AFormat) {
  return AFormat == QImage::Format_RGB32 || AFormat == QImage::Format_ARGB32 ||
         AFormat == QImage::Format_ARGB32_Premultiplied || AFormat == QImage::Format_RGB888;
}

}  // namespace

void TPhotoProxyCache::PrepareSpreadProxies(const TAlbumProject* AProject, int ASpread, int AGeneration,
                                            const TRequest& ARequest) {
  if (!AProject || ASpread < 0 || ASpread >= int(AProject->Spreads().size())) return;
  const bool workPhotos = AProject->ImageOrientationMode() != iomExifCanonical;
  for (const auto& slot : AProject->Spreads()[ASpread]->Slots()) {
    const int p = slot->PhotoIndex;
    if (!ValidPhoto(AProject, p)) continue;
    // A decoded photo needs no new request, but its adjustment may have changed since, so its
    // adjusted proxy is checked again.
    if (FWorkBitmaps.count(p)) {
      EnsureAdjustedProxy(AProject, p);
      continue;
    }
    QString file = workPhotos ? WorkPhotoFile(AProject, p) : QString();
    // Falls back to the photo's own file, so every valid photo without a work proxy gets a request
    // when ARequest is set.
    if (file.isEmpty() || !QFileInfo::exists(file)) file = AProject->PhotoFiles().at(p);
    if (ARequest) ARequest(p, AGeneration, file);
  }
}

bool TPhotoProxyCache::ProxyReady(const TAlbumProject* AProject, int AIndex, int AGeneration, int ACurrentGeneration,
                                  const QImage& AImage) {
  // All checks come before eviction, so a rejected image evicts nothing.
  if (AGeneration != ACurrentGeneration || AImage.isNull() || !ValidPhoto(AProject, AIndex) ||
      FWorkBitmaps.count(AIndex))
    return false;
  // The limit grows with the project: with 40 photos up to 40 work proxies are kept, with 5 photos
  // still 18.
  Evict(FWorkBitmaps, FWorkCacheOrder, std::max<int>(AProject->PhotoFiles().size(), 18),
        [this](int AOld) { FUnconverted.erase(AOld); });
  // Other formats become RGB32 before orientation and colour conversion.
  QImage proxy = ConvertibleFormat(AImage.format()) ? AImage : AImage.convertToFormat(QImage::Format_RGB32);
  ApplyProjectOrientationToPhotoBitmap(AProject, AIndex, proxy);
  // Converted once here, so that a photo keeps its colours when an adjustment
  // is switched on. The policy reads a JPEG's embedded profile; other pictures
  // count as sRGB. A failed policy leaves the pixels as decoded.
  const QString& file = AProject->PhotoFiles().at(AIndex);
  QString note, err;
  // A non-JPEG skips the policy and never enters FUnconverted, so it can still get an adjusted
  // proxy.
  if (IsJpegFileName(file) && !ApplyColorPolicyToSRGB(proxy, file, note, err)) FUnconverted.insert(AIndex);
  FWorkBitmaps[AIndex] = std::move(proxy);
  FWorkCacheOrder.push_back(AIndex);
  // Built at once, so AdjustedOrRawProxy has an image for an adjusted photo as soon as its work
  // proxy exists.
  EnsureAdjustedProxy(AProject, AIndex);
  return true;
}

void TPhotoProxyCache::EnsureAdjustedProxy(const TAlbumProject* AProject, int AIndex) {
  if (!ValidPhoto(AProject, AIndex)) return;
  const TPhotoAdjustment* adj = ActiveAdjustment(*AProject, AIndex);
  if (!adj) {
    // Switching an adjustment off drops the adjusted proxy and, through DropAdjusted, its turned
    // proxies.
    if (FAdjustedBitmaps.count(AIndex)) DropAdjusted(AIndex);
    return;
  }
  const auto work = FWorkBitmaps.find(AIndex);
  // Without a work proxy there is nothing to adjust yet; ProxyReady calls back here once it
  // arrives.
  if (work == FWorkBitmaps.end()) return;
  if (FUnconverted.count(AIndex)) {
    // No sRGB source: the photo stays without an adjusted proxy.
    if (FAdjustedBitmaps.count(AIndex)) DropAdjusted(AIndex);
    return;
  }
  // The adjustment works on an RGB888 copy, leaving the stored work proxy as it is.
  QImage copy = work->second.convertToFormat(QImage::Format_RGB888);
  ApplyPhotoAdjustments(&copy, adj);
  // Evicted photos also lose their turned proxies, which may have been cut from the adjusted
  // image.
  Evict(FAdjustedBitmaps, FAdjustedOrder, std::max<int>(AProject->PhotoFiles().size(), 12),
        [this](int AOld) { InvalidateRotated(AOld); });
  // Removing the old entry first keeps each index at most once in FAdjustedOrder.
  if (FAdjustedBitmaps.count(AIndex)) DropAdjusted(AIndex);
  FAdjustedBitmaps[AIndex] = std::move(copy);
  FAdjustedOrder.push_back(AIndex);
  // Turned proxies may have been cut from the work proxy or the old adjusted image; either way
  // they no longer match this photo.
  InvalidateRotated(AIndex);
}

const QImage* TPhotoProxyCache::CachedWorkBitmapOnly(int AIndex) const {
  const auto it = FWorkBitmaps.find(AIndex);
  return it == FWorkBitmaps.end() ? nullptr : &it->second;
}

const QImage* TPhotoProxyCache::AdjustedBitmap(int AIndex) const {
  const auto it = FAdjustedBitmaps.find(AIndex);
  return it == FAdjustedBitmaps.end() ? nullptr : &it->second;
}

const QImage* TPhotoProxyCache::AdjustedOrRawProxy(const TAlbumProject* AProject, int AIndex) const {
  if (!ValidPhoto(AProject, AIndex)) return nullptr;
  return ActiveAdjustment(*AProject, AIndex) ? AdjustedBitmap(AIndex) : CachedWorkBitmapOnly(AIndex);
}

void TPhotoProxyCache::RemoveFromAdjustedOrder(int AIndex) { RemoveKey(FAdjustedOrder, AIndex); }

void TPhotoProxyCache::DropAdjusted(int AIndex) {
  FAdjustedBitmaps.erase(AIndex);
  RemoveFromAdjustedOrder(AIndex);
  InvalidateRotated(AIndex);
}

void TPhotoProxyCache::InvalidatePhoto(const TAlbumProject* AProject, int AIndex) {
  // Only the sign is checked here; EnsureAdjustedProxy checks the upper bound against the photo
  // list.
  if (!AProject || AIndex < 0) return;
  DropAdjusted(AIndex);
  EnsureAdjustedProxy(AProject, AIndex);
}

const QImage* TPhotoProxyCache::RotatedProxyForSlot(const QImage* AProxy, int AIndex, int AQuarterTurns) {
  if (AQuarterTurns == 0 || !AProxy) return AProxy;
  // Photo 5 turned twice is 5 * 4 + 2 = 22; with turns 1..3 keys of different photos never
  // collide.
  const int key = AIndex * 4 + AQuarterTurns;
  auto it = FRotatedPhotoCache.find(key);
  if (it == FRotatedPhotoCache.end()) it = FRotatedPhotoCache.emplace(key, RotateBitmapCW(*AProxy, AQuarterTurns)).first;
  return &it->second;
}

void TPhotoProxyCache::InvalidateRotated(int AIndex) {
  // Turn 0 is never stored, since RotatedProxyForSlot returns the unturned proxy itself.
  for (int turns = 1; turns <= 3; ++turns) FRotatedPhotoCache.erase(AIndex * 4 + turns);
}

void TPhotoProxyCache::Clear() {
  FWorkBitmaps.clear();
  FWorkCacheOrder.clear();
  FUnconverted.clear();
  FAdjustedBitmaps.clear();
  FAdjustedOrder.clear();
  FRotatedPhotoCache.clear();
}

bool TPhotoProxyCache::Empty() const {
  return FWorkBitmaps.empty() && FWorkCacheOrder.empty() && FAdjustedBitmaps.empty() && FAdjustedOrder.empty() &&
         FRotatedPhotoCache.empty();
}
