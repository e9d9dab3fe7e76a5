#pragma once
// A spread's background: the decoded background pictures, where the picture
// lies on the page for its scope, and the framing sliders' positions. The
// pictures are screen proxies (at most 1,500 pixels, colour-managed, upright as
// the project shows photos), so the canvas shows the region the export prints.

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

#include "model/UAlbumProject.h"
#include "platform/FileIdentity.h"
#include "platform/RunAside.h"

// The decoded background pictures by file (every spelling of one file shares
// its picture); entries, and the file each spelling named, stay until Clear.
class TBackgroundBitmapCache {
 public:
  // The cached picture of the file, or null; never decodes nor touches the disk.
  const QImage* Find(const QString& APath) const;
  // The cached picture (for a spelling met before, without a look at the
  // disk), else the file decoded and cached. Null for an empty path or a
  // missing file (AError empty), or when the file cannot be decoded (AError
  // holds the reason; nothing is cached).
  const QImage* Load(const QString& APath, TImageOrientationMode AMode, QString& AError);
  // Load for each of APaths, the decoding run by ARunner (it touches nothing
  // the cache holds); the reason of each file that could not be decoded.
  QStringList LoadAll(const QStringList& APaths, TImageOrientationMode AMode, const TWorkRunner& ARunner);
  void Clear() { FBitmaps.Clear(); }
  int Count() const { return FBitmaps.Count(); }
  // How many files were decoded since the cache was made.
  int DecodeCount() const { return FDecodes; }

 private:
  TFileKeyedMap<QImage> FBitmaps;
  int FDecodes = 0;
};

// Where the picture goes inside the spread rectangle R: the left page for
// scope 0, the right page for scope 1, the whole spread otherwise. The fold
// lies at R.left + R.width div 2.
QRect BackgroundTargetRect(const QRect& R, int AScope);

// Paints the page colours into R and, when APicture is given, the picture
// cover-fitted into its target with the spread's zoom and offsets.
void PaintSpreadBackground(QPainter& ACanvas, const QRect& R, const TAlbumSpread& ASpread,
                           const QImage* APicture);

// The framing sliders: zoom 0..300 for 1.00..4.00, offsets -100..100.
struct TBgFramingPositions {
  int Zoom = 0, OffsetX = 0, OffsetY = 0;
  bool operator==(const TBgFramingPositions&) const = default;
};
TBgFramingPositions BgFramingPositions(const TAlbumSpread& ASpread);
void ApplyBgFramingPositions(TAlbumSpread& ASpread, const TBgFramingPositions& APositions);
