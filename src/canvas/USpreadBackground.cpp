/*
 * Caches decoded background pictures per file, paints a spread's page colours and background
 * picture, and converts framing values to slider positions and back. Load and LoadAll first look
 * up the path in FBitmaps, then check the disk, then ask whether the map already knows the path,
 * and only then decode through DecodeBackground. Successful decodes are stored with Put, and
 * Load's returned pointer refers into the map. PaintSpreadBackground takes such a picture and
 * places it with BackgroundTargetRect.
 */
#include "canvas/USpreadBackground.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Colors.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererRotation.h"
#include "render/UProxyDecode.h"

const QImage* TBackgroundBitmapCache::Find(const QString& APath) const {
  return APath.isEmpty() ? nullptr : FBitmaps.Find(APath);
}

namespace {

// A background picture decoded; false with the reason.
bool DecodeBackground(const QString& APath, TImageOrientationMode AMode, QImage& APicture, QString& AError) {
  if (DecodeProxyDisplayed(APath, AMode, APicture, AError) && !APicture.isNull()) return true;
  // Supplies a reason when the decoder gave none. The picture is reset so that a failure never
  // leaves a partial image.
  if (AError.isEmpty()) AError = QStringLiteral("formato de imagem não reconhecido");
  APicture = QImage();
  return false;
}

}  // namespace

const QImage* TBackgroundBitmapCache::Load(const QString& APath, TImageOrientationMode AMode, QString& AError) {
  AError.clear();
  if (APath.isEmpty()) return nullptr;
  // A spelling met before is answered without the disk (refreshes ask again
  // for the pictures they show).
  if (const QImage* cached = FBitmaps.Find(APath)) return cached;
  if (!QFileInfo(APath).isFile()) return nullptr;
  // A path the map already knows is answered from the map and is not decoded again.
  if (FBitmaps.Knows(APath)) return FBitmaps.Find(APath);
  QImage picture;
  // Counted before decoding, so failed attempts count as well.
  ++FDecodes;
  if (!DecodeBackground(APath, AMode, picture, AError)) return nullptr;
  return &FBitmaps.Put(APath, std::move(picture));
}

QStringList TBackgroundBitmapCache::LoadAll(const QStringList& APaths, TImageOrientationMode AMode,
                                            const TWorkRunner& ARunner) {
  // One path of each file not yet decoded, decoded as it is spelled.
  QStringList keys, files;
  for (const QString& path : APaths) {
    if (path.isEmpty() || FBitmaps.Find(path) || !QFileInfo(path).isFile() || FBitmaps.Knows(path)) continue;
    const QString file = FBitmaps.Identity(path);
    // Spellings that share one file identity are decoded once, keyed by the first spelling seen.
    if (files.contains(file)) continue;
    files.append(file);
    keys.append(path);
  }
  std::vector<QImage> pictures(size_t(keys.size()));
  QStringList errors(keys.size());
  // The decoding writes only the local vectors. The cache itself is filled after RunWith returns.
  RunWith(ARunner, [&] {
    for (qsizetype i = 0; i < keys.size(); ++i) DecodeBackground(keys[i], AMode, pictures[size_t(i)], errors[i]);
  });
  FDecodes += int(keys.size());
  QStringList failures;
  for (qsizetype i = 0; i < keys.size(); ++i)
    if (pictures[size_t(i)].isNull())
      failures.append(errors[i]);
    else
      FBitmaps.Put(keys[i], std::move(pictures[size_t(i)]));
  return failures;
}

QRect BackgroundTargetRect(const QRect& R, int AScope) {
  // The fold is at mid. For left 0 and width 801, mid is 400, so the left page is 400 wide and the
  // right page 401.
  const int mid = R.left() + R.width() / 2;
  switch (AScope) {
    case 0: return QRect(R.left(), R.top(), mid - R.left(), R.height());
    case 1: return QRect(mid, R.top(), R.left() + R.width() - mid, R.height());
    default: return R;
  }
}

void PaintSpreadBackground(QPainter& ACanvas, const QRect& R, const TAlbumSpread& ASpread, const QImage* APicture) {
  const QRect left = BackgroundTargetRect(R, 0), right = BackgroundTargetRect(R, 1);
  ACanvas.fillRect(left, ToQColor(ASpread.LeftBackgroundColor));
  ACanvas.fillRect(right, ToQColor(ASpread.RightBackgroundColor));
  // Both page colours are always painted. The picture is drawn only when it has a size.
  if (!APicture || APicture->width() < 1 || APicture->height() < 1) return;
  const QRect T = BackgroundTargetRect(R, ASpread.BackgroundImageScope);
  if (T.width() < 1 || T.height() < 1) return;
  // The source region comes from the picture size, the target size and the spread's zoom and
  // offsets.
  const QRect src = SlotSourceCrop(APicture->width(), APicture->height(), T.width(), T.height(),
                                   ASpread.BackgroundImageZoom, ASpread.BackgroundImageOffsetX,
                                   ASpread.BackgroundImageOffsetY);
  PaintStraightenedBitmap(&ACanvas, T, *APicture, src, false, false, 0, true);
}

TBgFramingPositions BgFramingPositions(const TAlbumSpread& ASpread) {
  const auto pos = [](double v, int lo, int hi) {
    // Non-finite values become 0, and the result is clamped to the slider range. For example, zoom
    // 1.5 gives 50 and offset -0.3 gives -30.
    return std::clamp(std::isfinite(v) ? RoundToInt(v * 100) : 0, lo, hi);
  };
  return {pos(ASpread.BackgroundImageZoom - 1, 0, 300), pos(ASpread.BackgroundImageOffsetX, -100, 100),
          pos(ASpread.BackgroundImageOffsetY, -100, 100)};
}

void ApplyBgFramingPositions(TAlbumSpread& ASpread, const TBgFramingPositions& APositions) {
  // The inverse of BgFramingPositions: zoom position 50 gives 1.5, and offset -30 gives -0.3.
  ASpread.BackgroundImageZoom = APositions.Zoom / 100.0 + 1;
  ASpread.BackgroundImageOffsetX = APositions.OffsetX / 100.0;
  ASpread.BackgroundImageOffsetY = APositions.OffsetY / 100.0;
}
