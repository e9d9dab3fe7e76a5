#include "cover/UCoverProxies.h"

#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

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
  return APath.isEmpty() ? nullptr : FObj.Find(APath);
}

namespace {

// The picture of an object's file as the screens show it: a photo upright
// with the project's adjustment, an image keeping a PNG's transparency. Null
// when it cannot be decoded.
QImage DecodeObjectPicture(const TCoverObject& O, const TAlbumProject* AProject) {
  QImage img;
  QString err;
  bool ok;
  if (O.Kind == cokPhoto) {
    ok = DecodeProxyDisplayed(O.FilePath, OrientationOf(AProject), img, err);
    if (ok && AProject) ApplyPhotoAdjustments(&img, AProject->AdjustmentOf(O.FilePath));
  } else if (IsJpegFileName(O.FilePath)) {
    ok = DecodeProxyDisplayed(O.FilePath, OrientationOf(AProject), img, err);
  } else {
    ok = DecodeCoverAssetProxy(O.FilePath, img, err);
  }
  return ok ? img : QImage();
}

}  // namespace

bool TCoverProxies::Missing(const TCoverObject* O) {
  if (!O || O->FilePath.isEmpty() || O->Kind == cokText || O->Kind == cokGradient) return false;
  return QFileInfo::exists(O->FilePath) && !FObj.Knows(O->FilePath);
}

void TCoverProxies::Ensure(const TCoverObject* O, const TAlbumProject* AProject) {
  if (!Missing(O)) return;
  QImage img = DecodeObjectPicture(*O, AProject);
  if (!img.isNull()) FObj.Put(O->FilePath, std::move(img));
}

void TCoverProxies::Refresh(const QString& APath, const TAlbumCover& ACover, const TAlbumProject* AProject) {
  if (APath.isEmpty()) return;
  FObj.Erase(APath);
  for (const auto& o : ACover.Objects())
    if (SamePath(o->FilePath, APath)) Ensure(o.get(), AProject);
}

void TCoverProxies::SyncBackground(const TAlbumCover& ACover, const TAlbumProject* AProject) {
  const TImageOrientationMode mode = OrientationOf(AProject);
  SyncBoardPicture(ACover.Background().ImagePath, FBg, FBgPath, [mode](const QString& p, QImage& img, QString& err) {
    return DecodeProxyDisplayed(p, mode, img, err);
  });
}

void TCoverProxies::SyncForCard(const TAlbumCover& ACover, const TAlbumProject* AProject, const TWorkRunner& ARunner) {
  // The pictures to decode (the first object of each file decides how), made
  // apart from the cache, which only changes afterwards.
  std::set<QString> wanted, listed;
  std::vector<const TCoverObject*> missing;
  for (const auto& o : ACover.Objects()) {
    if (o->FilePath.isEmpty()) continue;
    wanted.insert(o->FilePath);
    if (Missing(o.get()) && listed.insert(FObj.Identity(o->FilePath)).second) missing.push_back(o.get());
  }
  const QString bgPath = ACover.Background().ImagePath;
  const bool bgWanted = !bgPath.isEmpty() && !(bgPath == FBgPath && FBg) && QFileInfo::exists(bgPath);
  std::vector<QImage> pictures(missing.size());
  QImage bg;
  RunWith(ARunner, [&] {
    QString err;
    if (bgWanted && !DecodeProxyDisplayed(bgPath, OrientationOf(AProject), bg, err)) bg = QImage();
    for (size_t i = 0; i < missing.size(); ++i) pictures[i] = DecodeObjectPicture(*missing[i], AProject);
  });
  if (bgWanted) {
    FBg = bg.isNull() ? nullptr : std::make_unique<QImage>(std::move(bg));
    FBgPath = FBg ? bgPath : QString();
  } else {
    SyncBackground(ACover, AProject);  // unchanged, or gone
  }
  for (size_t i = 0; i < missing.size(); ++i)
    if (!pictures[i].isNull()) FObj.Put(missing[i]->FilePath, std::move(pictures[i]));
  FObj.KeepOnly(wanted);
}

void TCoverProxies::Rebuild(const TAlbumCover& ACover, const TAlbumProject* AProject) {
  SyncBackground(ACover, AProject);
  SyncBoardPicture(ACover.Template().GuideImagePath, FGuide, FGuidePath, DecodeGuideProxy);
  for (const auto& o : ACover.Objects()) Ensure(o.get(), AProject);
  for (const auto& r : ACover.Background().Regions()) {
    if (r->FilePath.isEmpty() || !QFileInfo::exists(r->FilePath) || FObj.Knows(r->FilePath)) continue;
    QImage img;
    QString err;
    if (DecodeCoverAssetProxy(r->FilePath, img, err)) FObj.Put(r->FilePath, std::move(img));
  }
}

void TCoverProxies::Clear() {
  FObj.Clear();
  FBg.reset();
  FBgPath.clear();
  FGuide.reset();
  FGuidePath.clear();
}
