#pragma once
// The decoded pixels the editor paints spread objects from: the screen proxy
// of every image object's file (one per file, whatever spelling of its path
// the objects use), its RGBA
// layer made on first demand for objects with effects or a mask, and the
// decoded mask of every object (keyed by the object's identity, checked
// against the mask text it was decoded from). Pictures are decoded only by
// Rebuild, never while painting.

#include <QImage>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <map>

#include "platform/FileIdentity.h"
#include "platform/RunAside.h"
#include "render/UGradientObject.h"

class TAlbumProject;
class TSpreadObject;

// An RGBA layer of a picture (UGradientObject.h's layout).
struct TSpreadObjRGBA {
  int W = 0, H = 0;
  TRGBALayer Data;
};

// A decoded mask and the mask text it came from; Data is null (W = H = 0)
// when the text could not be decoded.
struct TMaskCacheEntry {
  QString Src;
  int W = 0, H = 0;
  TMaskPlane Data;
  std::uint64_t Serial = 0;  // new for every decode
};

class TSpreadObjectCache {
 public:
  // The decoded picture of a path, or null (empty path, not decoded yet).
  const QImage* Image(const QString& APath) const;
  // The RGBA layer of a path's picture, made and kept on first demand; null
  // (W = H = 0) without a picture.
  const QRgb* RGBABuf(const QString& APath, int& AW, int& AH);
  // The decoded mask of an object, decoded again only when its mask text
  // changed; null (W = H = 0) for no object, no mask text or a text that
  // cannot be decoded (tried once per text).
  const std::uint8_t* MaskBuf(const TSpreadObject* AObject, int& AW, int& AH);

  // Decodes the file of every image object of the spread ASpread (of every
  // spread when ASpread is -1) that is not cached yet; a file that is missing
  // or cannot be decoded is tried again at the next rebuild. The decoding
  // runs by ARunner (it touches nothing the cache holds). Pictures already
  // decoded cost no look at the disk.
  void Rebuild(const TAlbumProject* AProject, const TWorkRunner& ARunner = {}, int ASpread = -1);

  // The decode serial of the mask AData of an object, unique for every
  // decode while the program runs; 0 when AData is not its kept mask (a live
  // brush buffer, say).
  std::uint64_t MaskSerial(const TSpreadObject* AObject, const std::uint8_t* AData) const;

  // Drops every mask (their keys are objects about to be freed).
  void ClearMasks() { FMasks.clear(); }
  // Drops one object's mask.
  void ForgetMask(const TSpreadObject* AObject) { FMasks.erase(AObject); }
  void Clear();

  int ImageCount() const { return FImages.Count(); }
  int LayerCount() const { return FRGBA.Count(); }
  int MaskCount() const { return int(FMasks.size()); }
  // How many mask texts were decoded since the cache was made.
  int MaskDecodeCount() const { return FMaskDecodes; }

 private:
  TFileKeyedMap<QImage> FImages;
  TFileKeyedMap<TSpreadObjRGBA> FRGBA;
  std::map<const TSpreadObject*, TMaskCacheEntry> FMasks;
  int FMaskDecodes = 0;
};
