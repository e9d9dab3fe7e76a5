#pragma once
// Orientation facts of a JPEG file read from its header: stored size, the EXIF
// orientation of the main image and of the embedded thumbnail, and where that
// thumbnail lies in the file. Keeps no state; safe on any thread.

#include <QString>
#include <cstdint>

enum TJpegOrientationResolution : std::uint8_t {
  jorNoExif = 0,                   // no usable orientation tag: effective 1
  jorExifIdentity = 1,             // the tag is 1
  jorExifApplied = 2,              // the tag (2..8) is applied
  jorExifStalePhysicalRotate = 3,  // kept for stored values; no longer produced
  jorExifAmbiguous = 4,            // tag 5..8 on a square image or a side of 0: the tag is applied
};

struct TJpegOrientationInfo {
  std::int32_t RawWidth;   // from the main image's SOFn
  std::int32_t RawHeight;
  std::int32_t ExifOrientation;  // IFD0 tag, 1..8; 1 when absent or out of range
  bool HasExifOrientation;
  std::int32_t ThumbnailWidth;   // IFD1 ImageWidth, or the thumbnail's own SOFn width
  std::int32_t ThumbnailHeight;
  std::int32_t ThumbnailOrientation;  // IFD1 tag, 1..8; 1 when absent or out of range
  bool HasThumbnailOrientation;
  std::int64_t ThumbnailOffset;  // absolute file offset of the thumbnail's FF D8
  std::int64_t ThumbnailSize;
  bool HasEmbeddedThumbnail;
  std::int32_t EffectiveOrientation;  // 1..8, to apply to the decoded main image
  TJpegOrientationResolution Resolution;
};

void InitOrientationInfo(TJpegOrientationInfo& info);

// Sets EffectiveOrientation and Resolution from the other fields. The main
// image's tag always decides: cameras store their EXIF thumbnail unturned like
// the main image, so the thumbnail's shape says nothing about whether the
// pixels were turned; it only qualifies the resolution.
void ResolveEffectiveOrientation(TJpegOrientationInfo& info);

// True when the file starts with a JPEG SOI and a pixel size was found; on
// false the record is in its initial state. Never throws.
bool ReadJpegOrientationInfo(const QString& fileName, TJpegOrientationInfo& info);

// EffectiveOrientation of the file, 1 when it cannot be read.
int ReadJpegEffectiveOrientation(const QString& fileName);

// A value outside 1..8 becomes 1.
int NormalizeExifOrientation(int orientation);
// True for 5..8, whose oriented image is H x W.
bool ExifOrientationSwapsAxes(int orientation);
// 1 landscape, -1 portrait, 0 when a side is 0 or less or both are equal.
int AspectClass(int width, int height);
// The orientation as an affine map of stored to oriented pixel coordinates:
// OX = X0 + XfromX * x + XfromY * y, OY = Y0 + YfromX * x + YfromY * y.
struct TOrientationMapping {
  int X0, XfromX, XfromY;
  int Y0, YfromX, YfromY;
};
TOrientationMapping OrientationMapping(int orientation, int width, int height);

// Where the stored pixel (x, y) of a width x height image lands after the
// orientation; false for a pixel outside the image.
bool RawPixelToOriented(int x, int y, int width, int height, int orientation, int& ox, int& oy);
