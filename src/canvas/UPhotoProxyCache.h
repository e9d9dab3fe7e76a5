#pragma once
// The decoded photos the canvas and the page thumbnails draw from, keyed by
// the photo's index in the project's photo list: work proxies as they arrive
// from the background decoder (in display orientation and sRGB), adjusted
// proxies of photos with an active adjustment, and proxies turned by a slot's
// photo rotation. The work and adjusted caches are bounded first in, first
// out; a result of another project generation is dropped.

#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "canvas/USpreadBackground.h"
#include "canvas/USpreadObjectCache.h"

class TAlbumProject;

class TPhotoProxyCache {
 public:
  // Queues the decode of one photo's file under a generation.
  using TRequest = std::function<void(int AIndex, int AGeneration, const QString& AFile)>;

  // Requests the missing work proxies of the spread's photos (a work photo
  // from the cache folder in the legacy orientation mode when it exists, else
  // the photo file) and refreshes the adjusted proxies of those decoded.
  // Nothing without a project or for a spread outside the list.
  void PrepareSpreadProxies(const TAlbumProject* AProject, int ASpread, int AGeneration, const TRequest& ARequest);

  // Stores a decoded image as the photo's work proxy: turned into display
  // orientation, converted to sRGB once, evicting the oldest entries first,
  // then builds its adjusted proxy. False, with nothing changed, for another
  // generation, a null image, a photo already cached or no project.
  bool ProxyReady(const TAlbumProject* AProject, int AIndex, int AGeneration, int ACurrentGeneration,
                  const QImage& AImage);

  // Builds, replaces or drops the photo's adjusted proxy to match its
  // adjustment. Without a usable colour conversion no adjusted proxy exists.
  void EnsureAdjustedProxy(const TAlbumProject* AProject, int AIndex);

  // The work proxy, or null.
  const QImage* CachedWorkBitmapOnly(int AIndex) const;
  // What to draw for the photo: its adjusted proxy when its adjustment is
  // active (null until built), else its work proxy; null without a project or
  // for an index outside the photo list.
  const QImage* AdjustedOrRawProxy(const TAlbumProject* AProject, int AIndex) const;

  void RemoveFromAdjustedOrder(int AIndex);
  // The caches' part of a photo whose adjustment changed: its adjusted and
  // turned proxies dropped and the adjusted proxy built again.
  void InvalidatePhoto(const TAlbumProject* AProject, int AIndex);
  // Drops the photo's turned proxies.
  void InvalidateRotated(int AIndex);
  // AProxy, the picture of photo AIndex, turned clockwise by AQuarterTurns:
  // AProxy itself without a turn or a picture; else made once with
  // RotateBitmapCW and kept until the photo's turned proxies are dropped (a
  // change of AProxy itself goes unnoticed until then).
  const QImage* RotatedProxyForSlot(const QImage* AProxy, int AIndex, int AQuarterTurns);
  // Turned proxies: photo index x 4 + quarter turns (1..3) -> bitmap.
  std::map<int, QImage>& RotatedPhotoCache() { return FRotatedPhotoCache; }
  const std::map<int, QImage>& RotatedPhotoCache() const { return FRotatedPhotoCache; }

  // The spreads' background pictures, keyed by path: Clear leaves them (a
  // reordered photo list changes no path); the project refresh empties them.
  TBackgroundBitmapCache& Backgrounds() { return FBackgrounds; }
  const TBackgroundBitmapCache& Backgrounds() const { return FBackgrounds; }
  // The spread objects' pictures, layers and masks: Clear leaves them too.
  TSpreadObjectCache& SpreadObjects() { return FSpreadObjects; }
  const TSpreadObjectCache& SpreadObjects() const { return FSpreadObjects; }

  // Empties every cache keyed by photo index.
  void Clear();
  bool Empty() const;

  // Keys in insertion order, oldest first.
  const std::vector<int>& WorkCacheOrder() const { return FWorkCacheOrder; }
  const std::vector<int>& AdjustedOrder() const { return FAdjustedOrder; }
  const QImage* AdjustedBitmap(int AIndex) const;

 private:
  void DropAdjusted(int AIndex);

  std::map<int, QImage> FWorkBitmaps;
  std::vector<int> FWorkCacheOrder;
  // Work proxies whose colour conversion failed: shown as decoded, never adjusted.
  std::set<int> FUnconverted;
  std::map<int, QImage> FAdjustedBitmaps;
  std::vector<int> FAdjustedOrder;
  std::map<int, QImage> FRotatedPhotoCache;
  TBackgroundBitmapCache FBackgrounds;
  TSpreadObjectCache FSpreadObjects;
};
