#pragma once
// The page thumbnails of the pages strip: 120 x 58 previews of the spreads,
// cached in memory by spread index and kept as PNG files in the project's
// cache folder ("<project>.thumbs/ThumbsLaminas/Lamina_0000.png", ...). The
// files change only when the project is saved (WriteFiles); every other
// change (a build after an edit, an invalidation, a remap after spreads were
// inserted, removed or reordered) touches the memory only, so a project that
// is not saved afterwards keeps files that match its saved spreads.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "canvas/USpreadPainter.h"

class QPainter;
class TAlbumProject;
class TBackgroundBitmapCache;

inline constexpr int PageThumbWidth = 120;
inline constexpr int PageThumbHeight = 58;

// "<project>.thumbs/ThumbsLaminas".
QString PageThumbnailFolder(const QString& AProjectFile);
// The file of spread AIndex in that folder; empty for an unsaved project.
QString PageThumbnailFile(const QString& AProjectFile, int AIndex);

// The reduced spread in R: page colours and the background picture when
// ABackgrounds holds it, frames in draw order (grey fill, the
// photo centre-cropped to the frame's aspect with its quarter turns and flips,
// an outline for a frame without its picture, the border) and the fold. Zoom, offsets,
// straightening and the frame's rotation are not shown. Objects are painted
// at their place in the draw order by AObjects, when given. Nothing without a
// project or for an index outside the spreads.
void DrawSpreadPreview(QPainter& ACanvas, const QRect& R, const TAlbumProject* AProject, int ASpread,
                       const TProxySource& AProxy, const TTurnedProxySource& ATurned = {},
                       const TBackgroundBitmapCache* ABackgrounds = nullptr, const TSpreadObjectPainter& AObjects = {});

class TPageThumbnailCache {
 public:
  // The thumbnail of a spread, or null.
  const QImage* Find(int AIndex) const;
  // A copy of it (a null image when none).
  QImage Thumbnail(int AIndex) const {
    const QImage* found = Find(AIndex);
    return found ? *found : QImage();
  }
  bool Has(int AIndex) const { return FItems.count(AIndex) != 0; }
  int Count() const { return int(FItems.size()); }
  void Set(int AIndex, const QImage& ABitmap) { FItems[AIndex] = ABitmap; }
  // Drops a spread's thumbnail from memory (its file stays until the next
  // save).
  void Invalidate(int AIndex) { FItems.erase(AIndex); }
  void Clear() { FItems.clear(); }
  // Where the previews take turned photos from (a turned copy each time when unset).
  void SetTurnedSource(TTurnedProxySource ATurned) { FTurned = std::move(ATurned); }
  // What paints the spreads' objects into the thumbnails (none when unset).
  void SetObjectPainter(TSpreadObjectPainter AObjects) { FObjects = std::move(AObjects); }

  // Builds the thumbnail of a spread that has none when every photo of its
  // frames has a picture to draw; true when one was built. A spread with a
  // photo not decoded yet, or with a photo index outside the list, gets none.
  // Whether TryBuild would build the spread's thumbnail now.
  bool CanBuild(const TAlbumProject* AProject, int ASpread, const TProxySource& AProxy) const;
  bool TryBuild(const TAlbumProject* AProject, int ASpread, const TProxySource& AProxy,
                const TBackgroundBitmapCache* ABackgrounds = nullptr);

  // Moves the thumbnails to new indices: AOld[k] is the old index of new
  // spread k (-1 for a new one). Thumbnails of old indices 0..AOldCount-1
  // that no new index takes are dropped; the files are left to the next save.
  void Remap(int AOldCount, const std::vector<int>& AOld);

  // Reads the files of spreads 0..ASpreadCount-1. A file that cannot be read,
  // or that is not 120 x 58, is skipped (the thumbnail is built again).
  void Load(const QString& AProjectFile, int ASpreadCount);

  // The save's part: writes every cached thumbnail of spreads
  // 0..ASpreadCount-1 to its file (each atomically), deletes the files of
  // spreads without one and of indices beyond the spread count. A failure
  // leaves the thumbnail in memory and is returned as a line of the result;
  // AProgress(done, count) follows the spreads.
  QStringList WriteFiles(const QString& AProjectFile, int ASpreadCount,
                         const std::function<void(int ADone, int ACount)>& AProgress = {}) const;

 private:
  std::map<int, QImage> FItems;
  TTurnedProxySource FTurned;
  TSpreadObjectPainter FObjects;
};
