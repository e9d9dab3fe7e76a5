#include "cover/UCoverProxies.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <set>

#include "model/UAlbumCover.h"
#include "model/UAlbumProject.h"
#include "model/UPhotoAdjustments.h"
#include "render/UProxyDecode.h"

namespace {
TImageOrientationMode OrientationOf(const TAlbumProject* AProject) {
  return AProject ? AProject->ImageOrientationMode() : iomExifCanonical;
}

// A whole-board picture (background or guide) kept up to date with APath:
// decoded again only when the path changed or the last decode failed.
void SyncBoardPicture(const QString& APath, std::unique_ptr<QImage>& AProxy, QString& AProxyPath,
                      const std::function<bool(const QString&, QImage&, QString&)>& ADecode) {
  if (APath.isEmpty()) {
    AProxy.reset();
    AProxyPath.clear();
    return;
  }
  if (APath == AProxyPath && AProxy) return;
  AProxy.reset();
  AProxyPath.clear();
  if (!QFileInfo::exists(APath)) return;
  QImage img;
  QString err;
  if (!ADecode(APath, img, err)) return;
  AProxy = std::make_unique<QImage>(std::move(img));
  AProxyPath = APath;
}
// The template's guide picture at most a proxy's size: a PNG keeps its
// transparency, any other picture is decoded as a photo proxy.
bool DecodeGuideProxy(const QString& APath, QImage& AImage, QString& AError) {
  if (!DecodeCoverAssetProxy(APath, AImage, AError)) return false;
  if (std::max(AImage.width(), AImage.height()) > ProxyMaxSide)
    AImage = AImage.scaled(ProxyMaxSide, ProxyMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return !AImage.isNull();
}
}  // namespace

const QImage* TCoverProxies::Resolve(const QString& APath) const {
  if (APath.isEmpty()) return nullptr;
  const auto it = FObj.find(APath);
  return it == FObj.end() ? nullptr : &it->second;
}

void TCoverProxies::Ensure(const TCoverObject* O, const TAlbumProject* AProject) {
  if (!O || O->FilePath.isEmpty() || FObj.count(O->FilePath) || !QFileInfo::exists(O->FilePath)) return;
  if (O->Kind == cokText || O->Kind == cokGradient) return;
  QImage img;
  QString err;
  bool ok;
  if (O->Kind == cokPhoto) {
    ok = DecodeProxyDisplayed(O->FilePath, OrientationOf(AProject), img, err);
    if (ok && AProject) ApplyPhotoAdjustments(&img, AProject->AdjustmentOf(O->FilePath));
  } else if (IsJpegFileName(O->FilePath)) {
    ok = DecodeProxyDisplayed(O->FilePath, OrientationOf(AProject), img, err);
  } else {
    ok = DecodeCoverAssetProxy(O->FilePath, img, err);
  }
  if (ok) FObj.emplace(O->FilePath, std::move(img));
}

void TCoverProxies::Refresh(const QString& APath, const TAlbumCover& ACover, const TAlbumProject* AProject) {
  if (APath.isEmpty()) return;
  FObj.erase(APath);
  for (const auto& o : ACover.Objects())
    if (o->FilePath == APath) Ensure(o.get(), AProject);
}

void TCoverProxies::SyncBackground(const TAlbumCover& ACover, const TAlbumProject* AProject) {
  const TImageOrientationMode mode = OrientationOf(AProject);
  SyncBoardPicture(ACover.Background().ImagePath, FBg, FBgPath, [mode](const QString& p, QImage& img, QString& err) {
    return DecodeProxyDisplayed(p, mode, img, err);
  });
}

void TCoverProxies::SyncForCard(const TAlbumCover& ACover, const TAlbumProject* AProject) {
  SyncBackground(ACover, AProject);
  std::set<QString> wanted;
  for (const auto& o : ACover.Objects()) {
    if (o->FilePath.isEmpty()) continue;
    wanted.insert(o->FilePath);
    Ensure(o.get(), AProject);
  }
  std::erase_if(FObj, [&wanted](const auto& AEntry) { return !wanted.count(AEntry.first); });
}

void TCoverProxies::Rebuild(const TAlbumCover& ACover, const TAlbumProject* AProject) {
  SyncBackground(ACover, AProject);
  SyncBoardPicture(ACover.Template().GuideImagePath, FGuide, FGuidePath, DecodeGuideProxy);
  for (const auto& o : ACover.Objects()) Ensure(o.get(), AProject);
  for (const auto& r : ACover.Background().Regions()) {
    if (r->FilePath.isEmpty() || FObj.count(r->FilePath) || !QFileInfo::exists(r->FilePath)) continue;
    QImage img;
    QString err;
    if (DecodeCoverAssetProxy(r->FilePath, img, err)) FObj.emplace(r->FilePath, std::move(img));
  }
}

void TCoverProxies::Clear() {
  FObj.clear();
  FBg.reset();
  FBgPath.clear();
  FGuide.reset();
  FGuidePath.clear();
}
