/*
 * Paints reduced previews of spreads and caches them by spread index. DrawSpreadPreview paints the
 * background, then walks the draw order, handing objects to the object painter and drawing frames
 * itself; TryBuild uses it only once CanBuild finds every frame's photo decoded. Load fills the
 * map from PNG files, Remap follows spreads that moved, and WriteFiles makes the files match the
 * map.
 */
#include "canvas/UPageThumbnails.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

#include "canvas/UCanvasGeometry.h"
#include "canvas/USpreadBackground.h"
#include "canvas/UWorkPhotoFiles.h"
#include "model/UAlbumProject.h"
#include "platform/AtomicFile.h"
#include "platform/Colors.h"
#include "platform/PictureFile.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"

namespace {

constexpr TColor PreviewSlotFill = 0x555555;
constexpr TColor PreviewEmptyOutline = 0x808080;
constexpr TColor PreviewFold = 0xC0C0C0;

bool ValidSpread(const TAlbumProject* AProject, int AIndex) {
  return AProject && AIndex >= 0 && AIndex < int(AProject->Spreads().size());
}

// The centred crop of a W x H bitmap with the aspect of a SW x SH frame.
QRect CentreCrop(int W, int H, int SW, int SH) {
  // The relatively wider shape keeps full height and loses width, otherwise it keeps full width.
  // Example: a 400 x 200 bitmap for a square frame crops 200 wide at x 100. Callers pass a
  // non-null picture and a non-empty frame, so no side is zero.
  if (double(W) / H > double(SW) / SH) {
    const int crop = RoundToInt(double(H) * SW / SH);
    return QRect((W - crop) / 2, 0, crop, H);
  }
  const int crop = RoundToInt(double(W) * SH / SW);
  return QRect(0, (H - crop) / 2, W, crop);
}

void DrawPreviewPhoto(QPainter& ACanvas, const QRect& SR, const QImage& ABitmap, const TPhotoSlot& S) {
  const QRect crop = CentreCrop(ABitmap.width(), ABitmap.height(), SR.width(), SR.height());
  // A flip swaps the crop's edges: the picture is mirrored into the frame.
  QImage part = ABitmap.copy(crop);
  if (S.FlipH || S.FlipV) part = part.mirrored(S.FlipH, S.FlipV);
  // Save and restore keep the smoothing hint from reaching later drawing.
  ACanvas.save();
  ACanvas.setRenderHint(QPainter::SmoothPixmapTransform, true);
  ACanvas.drawImage(SR, part);
  ACanvas.restore();
}

}  // namespace

QString PageThumbnailFolder(const QString& AProjectFile) {
  return ProjectCacheFolder(AProjectFile) + QStringLiteral("/ThumbsLaminas");
}

QString PageThumbnailFile(const QString& AProjectFile, int AIndex) {
  if (AProjectFile.isEmpty()) return {};
  // Example: index 7 gives Lamina_0007.png; 12345 gets five digits, which the cleanup pattern in
  // WriteFiles also matches.
  return PageThumbnailFolder(AProjectFile) + QStringLiteral("/Lamina_%1.png").arg(AIndex, 4, 10, QChar(u'0'));
}

void DrawSpreadPreview(QPainter& ACanvas, const QRect& R, const TAlbumProject* AProject, int ASpread,
                       const TProxySource& AProxy, const TTurnedProxySource& ATurned,
                       const TBackgroundBitmapCache* ABackgrounds, const TSpreadObjectPainter& AObjects) {
  if (!ValidSpread(AProject, ASpread)) return;
  const TAlbumSpread& spread = *AProject->Spreads()[size_t(ASpread)];
  const int mid = R.left() + R.width() / 2;
  PaintSpreadBackground(ACanvas, R, spread, ABackgrounds ? ABackgrounds->Find(spread.BackgroundImageFile) : nullptr);

  const TCanvasRect page{R.left(), R.top(), R.left() + R.width(), R.top() + R.height()};
  for (const TSpreadDrawItem& item : BuildSpreadDrawOrder(&spread)) {
    if (item.IsObject) {
      // Without an object painter objects are left out; frames still paint in order.
      if (AObjects) AObjects(ACanvas, page, *spread.Objects()[size_t(item.Index)]);
      continue;
    }
    const TPhotoSlot& S = *spread.Slots()[size_t(item.Index)];
    const QRect SR = SlotCanvasRect(page, S).ToQRect();
    ACanvas.fillRect(SR, ToQColor(PreviewSlotFill));
    bool drawn = false;
    if (S.PhotoIndex >= 0 && !SR.isEmpty() && AProxy) {
      // An index past the photo list yields no proxy, so the frame is outlined instead.
      const QImage* proxy = S.PhotoIndex < AProject->PhotoFiles().size() ? AProxy(S.PhotoIndex) : nullptr;
      QImage hold;
      const QImage* picture = TurnedPhotoPicture(proxy, S.PhotoIndex, S.PhotoRotationDeg, ATurned, hold);
      drawn = picture && !picture->isNull();
      if (drawn) DrawPreviewPhoto(ACanvas, SR, *picture, S);
    }
    // A frame without its picture (empty, or its photo not decoded yet) is
    // outlined: frames less than a pixel apart would otherwise merge into
    // one grey block.
    if (!drawn) {
      ACanvas.setPen(ToQColor(PreviewEmptyOutline));
      ACanvas.setBrush(Qt::NoBrush);
      ACanvas.drawRect(SR.adjusted(0, 0, -1, -1));
    }
    if (S.BorderWidthMm > 0) {
      // Millimetres to pixels by R's width over the spread width in mm. Example: R 120 wide, a 60
      // cm spread and a 3 mm border give 0.6, rounded to 1.
      const int px = std::max(1, RoundToInt(R.width() * S.BorderWidthMm / (AProject->SpreadWidthCm() * 10)));
      DrawSlotFrame(&ACanvas, SR, px, S.BorderColor);
    }
  }
  // Drawn last, the fold lies over frames and objects.
  ACanvas.setPen(ToQColor(PreviewFold));
  ACanvas.drawLine(mid, R.top(), mid, R.top() + R.height() - 1);
}

// The pointer lasts until Invalidate, Clear or Remap erases the entry.
const QImage* TPageThumbnailCache::Find(int AIndex) const {
  const auto it = FItems.find(AIndex);
  return it == FItems.end() ? nullptr : &it->second;
}

// Empty frames are ignored, so a spread without photos builds at once; one undecoded or
// out-of-range photo blocks it.
bool TPageThumbnailCache::CanBuild(const TAlbumProject* AProject, int ASpread, const TProxySource& AProxy) const {
  if (!ValidSpread(AProject, ASpread) || Has(ASpread) || !AProxy) return false;
  const TAlbumSpread& spread = *AProject->Spreads()[size_t(ASpread)];
  for (const auto& slot : spread.Slots()) {
    if (slot->PhotoIndex < 0) continue;
    if (slot->PhotoIndex >= AProject->PhotoFiles().size()) return false;
    const QImage* proxy = AProxy(slot->PhotoIndex);
    if (!proxy || proxy->isNull()) return false;
  }
  return true;
}

bool TPageThumbnailCache::TryBuild(const TAlbumProject* AProject, int ASpread, const TProxySource& AProxy,
                                   const TBackgroundBitmapCache* ABackgrounds) {
  if (!CanBuild(AProject, ASpread, AProxy)) return false;
  QImage bitmap(PageThumbWidth, PageThumbHeight, QImage::Format_RGB32);
  bitmap.fill(Qt::white);
  {
    // The painter ends with its block, before the bitmap is copied into the map.
    QPainter painter(&bitmap);
    DrawSpreadPreview(painter, bitmap.rect(), AProject, ASpread, AProxy, FTurned, ABackgrounds, FObjects);
  }
  FItems[ASpread] = bitmap;
  return true;
}

// Everything in 0..AOldCount-1 is moved out first, so writing new index k cannot overwrite an old
// entry not read yet. Entries are copied, so an old index listed twice serves both new spreads;
// one nobody lists is dropped with taken. Example: AOld {1, 0} swaps spreads 0 and 1.
void TPageThumbnailCache::Remap(int AOldCount, const std::vector<int>& AOld) {
  std::map<int, QImage> taken;
  for (auto it = FItems.begin(); it != FItems.end();) {
    if (it->first >= 0 && it->first < AOldCount) {
      taken.emplace(it->first, std::move(it->second));
      it = FItems.erase(it);
    } else {
      ++it;
    }
  }
  for (int k = 0; k < int(AOld.size()); ++k) {
    const auto it = taken.find(AOld[size_t(k)]);
    if (it != taken.end()) FItems[k] = it->second;
  }
}

void TPageThumbnailCache::Load(const QString& AProjectFile, int ASpreadCount) {
  if (AProjectFile.isEmpty()) return;
  for (int i = 0; i < ASpreadCount; ++i) {
    const QString file = PageThumbnailFile(AProjectFile, i);
    if (!QFileInfo::exists(file)) continue;
    TPictureReader picture;
    QImage image;
    // The header size is checked before decoding, so a wrong-sized file is skipped unread, and
    // again after the read.
    if (!picture.Open(file, {}) || picture.Reader().size() != QSize(PageThumbWidth, PageThumbHeight)) continue;
    if (!picture.Reader().read(&image) || image.size() != QSize(PageThumbWidth, PageThumbHeight)) continue;
    FItems[i] = image.convertToFormat(QImage::Format_RGB32);
  }
}

QStringList TPageThumbnailCache::WriteFiles(const QString& AProjectFile, int ASpreadCount,
                                            const std::function<void(int, int)>& AProgress) const {
  QStringList problems;
  if (AProjectFile.isEmpty()) return problems;
  for (int i = 0; i < ASpreadCount; ++i) {
    const QString file = PageThumbnailFile(AProjectFile, i);
    // Encoding to memory first leaves the old file as it was when the PNG cannot be made; a spread
    // with no cached thumbnail loses its file, so Load cannot bring back an outdated one.
    if (const QImage* bitmap = Find(i)) {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QString error;
      if (!bitmap->save(&buffer, "PNG"))
        problems << QStringLiteral("Miniatura %1: não foi possível codificar o PNG").arg(i);
      else if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !WriteFileAtomically(file, bytes, &error))
        problems << QStringLiteral("Miniatura %1: %2").arg(i).arg(error.isEmpty() ? file : error);
    } else if (QFileInfo::exists(file) && !QFile::remove(file)) {
      problems << QStringLiteral("Miniatura %1: não foi possível apagar %2").arg(i).arg(file);
    }
    if (AProgress) AProgress(i + 1, ASpreadCount);
  }
  // Files of spreads that no longer exist.
  static const QRegularExpression name(QStringLiteral("^Lamina_(\\d{4,})\\.png$"));
  const QDir folder(PageThumbnailFolder(AProjectFile));
  for (const QString& entry : folder.entryList({QStringLiteral("Lamina_*.png")}, QDir::Files)) {
    const QRegularExpressionMatch match = name.match(entry);
    bool ok = false;
    // An index too large for int fails toInt and its file stays; indices below the count were
    // handled by the loop above.
    const int index = match.hasMatch() ? match.captured(1).toInt(&ok) : -1;
    if (ok && index >= ASpreadCount && !QFile::remove(folder.filePath(entry)))
      problems << QStringLiteral("Miniatura %1: não foi possível apagar %2").arg(index).arg(folder.filePath(entry));
  }
  return problems;
}
