#pragma once
// The canvas's high-quality pictures of its photo frames: each frame's crop
// of its photo, mirrored, straightened and reduced to the frame's size in
// pixels, kept while nothing that shapes it changes, so that a repaint after
// a gesture reduces only the frames the gesture changed and blits the others.
// A picture is found by everything that shapes it: the source picture (its
// pixels' identity, which differs for another photo, another quarter turn and
// every new adjusted proxy), the crop in it, the frame's size, the flips and
// the straightening. Pictures not used by a paint are dropped at its end.

#include <QImage>
#include <QRect>
#include <QSize>
#include <map>
#include <tuple>

class TFramePictureCache {
 public:
  // The picture StraightenedPicture makes of these, made on the first call
  // and kept; null when nothing is drawn.
  const QImage& Picture(const QImage& ASource, const QRect& ACrop, QSize ASize, bool AFlipH, bool AFlipV,
                        double AStraightenDeg);
  // Marks the picture made of these, when one is kept, as used by this paint
  // (which lays it without drawing it).
  void MarkUsed(const QImage& ASource, const QRect& ACrop, QSize ASize, bool AFlipH, bool AFlipV,
                double AStraightenDeg);
  // The end of a paint: drops the pictures it did not use.
  void DropUnused();
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }
  // Pictures made since the cache was created.
  int Made() const { return FMade; }

 private:
  // The straightening by its bits, so that any value (NaN too) keys exactly.
  using TKey = std::tuple<qint64, int, int, int, int, int, int, bool, bool, quint64>;
  static TKey KeyOf(const QImage& ASource, const QRect& ACrop, QSize ASize, bool AFlipH, bool AFlipV,
                    double AStraightenDeg);
  struct TItem {
    QImage Picture;
    bool Used = false;
  };
  std::map<TKey, TItem> FItems;
  int FMade = 0;
};
