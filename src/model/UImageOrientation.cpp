/*
 * Scans a JPEG's segments for the main image size and, in APP1 Exif payloads, the orientation tags
 * of IFD0 and IFD1 and the embedded thumbnail's place and size. It then settles which orientation
 * to apply. ReadJpegOrientationInfo fills a scratch record through ReadHeader, which passes each
 * Exif payload to ParseExif. ParseExif walks its directories with ReadIfd, and
 * ResolveEffectiveOrientation sets the result. The caller's record is replaced only when all of
 * this succeeds. The remaining helpers normalise tags and express orientations 1..8 as integer
 * affine maps of pixel coordinates.
 */
#include "model/UImageOrientation.h"

#include "model/UJpegSegments.h"
#include "platform/RegularFile.h"

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <functional>

namespace {

constexpr std::uint16_t kTagOrientation = 0x0112;
constexpr std::uint16_t kTagImageWidth = 0x0100;
constexpr std::uint16_t kTagImageLength = 0x0101;
constexpr std::uint16_t kTagThumbnailOffset = 0x0201;
constexpr std::uint16_t kTagThumbnailLength = 0x0202;
// TIFF offsets inside the payload count from this position, so a stored offset of 8 means payload
// position 14.
constexpr qint64 kTiffStart = 6;  // after "Exif\0\0"

// Reads the directory at payload position dirPos and hands every single-valued
// SHORT or LONG entry to `use`. Returns the payload position of the next
// directory, or 0 when there is none or the directory is unusable.
qint64 ReadIfd(const TExifBytes& bytes, qint64 dirPos,
               const std::function<void(std::uint32_t tag, std::uint32_t value)>& use) {
  std::uint32_t count = 0;
  // A directory is a 2-byte entry count, that many 12-byte entries, then a 4-byte next offset. The
  // whole entry array must lie inside the payload.
  if (!bytes.U16(dirPos, count) || !bytes.Inside(dirPos + 2, qint64(count) * 12)) return 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const qint64 entry = dirPos + 2 + qint64(i) * 12;
    std::uint32_t tag = 0, type = 0, n = 0, value = 0;
    // Each entry holds tag, type and value count, then a 4-byte value field. An unreadable entry
    // ends the directory but keeps the entries already passed.
    if (!bytes.U16(entry, tag) || !bytes.U16(entry + 2, type) || !bytes.U32(entry + 4, n)) break;
    // Arrays and multi-valued entries are skipped, since their value field may be an offset
    // instead of the value.
    if (n != 1) continue;
    // Type 3 is SHORT, held in the first two bytes of the value field, and type 4 is LONG. Every
    // other type is skipped.
    if (type == 3) {
      if (!bytes.U16(entry + 8, value)) break;
    } else if (type == 4) {
      if (!bytes.U32(entry + 8, value)) break;
    } else {
      continue;
    }
    use(tag, value);
  }
  std::uint32_t next = 0;
  // A zero next offset, or one that cannot be read, means there is no further directory.
  if (!bytes.U32(dirPos + 2 + qint64(count) * 12, next) || next == 0) return 0;
  return kTiffStart + next;
}

void TakeOrientation(std::uint32_t value, std::int32_t& orientation, bool& has) {
  // An out-of-range value clears the flag and resets the orientation to 1. A later entry with the
  // same tag overrides an earlier one.
  has = value >= 1 && value <= 8;
  orientation = has ? std::int32_t(value) : 1;
}

// Pixel size from the first SOFn of the thumbnail JPEG that starts at `start`
// inside the payload.
bool ReadThumbnailSize(const QByteArray& payload, qint64 start, qint64 length, std::int32_t& width,
                       std::int32_t& height) {
  const char* d = payload.constData();
  const qint64 size = payload.size();
  if (start < 0 || start + 2 > size || std::uint8_t(d[start]) != 0xFF || std::uint8_t(d[start + 1]) != 0xD8)
    return false;
  // The stated length is used only when it fits in the payload. Otherwise the scan runs to the
  // payload's end.
  const qint64 end = (length > 0 && start + length <= size) ? start + length : size;
  qint64 pos = start + 2;
  while (pos + 4 <= end) {
    while (pos < end && std::uint8_t(d[pos]) != 0xFF) ++pos;
    while (pos < end && std::uint8_t(d[pos]) == 0xFF) ++pos;
    if (pos >= end) return false;
    const std::uint8_t marker = std::uint8_t(d[pos++]);
    // Reaching EOI means the thumbnail had no SOF.
    if (marker == 0xD9) return false;
    // Stuffed zeros, TEM, the restart markers and SOI carry no length field, so scanning resumes
    // after them.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (pos + 2 > end) return false;
    // pos now points at the length field, and the length counts its own two bytes.
    const qint64 segment = BigEndian16(d + pos);
    if (segment < 2 || pos + segment > end) return false;
    if (IsJpegSofMarker(marker)) {
      // Length, precision, height and width take 7 bytes, so height sits at pos + 3 and width at
      // pos + 5.
      if (segment < 7) return false;
      height = BigEndian16(d + pos + 3);
      width = BigEndian16(d + pos + 5);
      return width > 0 && height > 0;
    }
    pos += segment;
  }
  return false;
}

// Parses an APP1 Exif payload found at file offset fileOffset. Returns true
// once IFD0 was found, whatever the directories held.
bool ParseExif(const QByteArray& payload, qint64 fileOffset, TJpegOrientationInfo& info) {
  // The 6-byte Exif header plus the 8-byte TIFF header must be present before anything is read.
  if (payload.size() < 14) return false;
  const char* order = payload.constData() + kTiffStart;
  bool bigEndian;
  if (order[0] == 'I' && order[1] == 'I')
    bigEndian = false;
  else if (order[0] == 'M' && order[1] == 'M')
    bigEndian = true;
  else
    return false;
  const TExifBytes bytes(payload, bigEndian);
  std::uint32_t magic = 0, ifd0 = 0;
  // The TIFF header holds the byte order, the constant 42, and the offset of IFD0 from the TIFF
  // start.
  if (!bytes.U16(kTiffStart + 2, magic) || magic != 42 || !bytes.U32(kTiffStart + 4, ifd0)) return false;
  const qint64 ifd0Pos = kTiffStart + qint64(ifd0);
  if (!bytes.Inside(ifd0Pos, 2)) return false;

  // ReadIfd's return value is IFD1's position, or 0 when IFD0 has no next directory.
  const qint64 ifd1Pos = ReadIfd(bytes, ifd0Pos, [&](std::uint32_t tag, std::uint32_t value) {
    if (tag == kTagOrientation) TakeOrientation(value, info.ExifOrientation, info.HasExifOrientation);
  });

  std::uint32_t thumbOffset = 0, thumbLength = 0;
  if (ifd1Pos > 0 && bytes.Inside(ifd1Pos, 2)) {
    ReadIfd(bytes, ifd1Pos, [&](std::uint32_t tag, std::uint32_t value) {
      switch (tag) {
        // IFD1 sizes stand only when the thumbnail's own SOF cannot be read below.
        case kTagImageWidth: info.ThumbnailWidth = std::int32_t(value); break;
        case kTagImageLength: info.ThumbnailHeight = std::int32_t(value); break;
        case kTagOrientation:
          TakeOrientation(value, info.ThumbnailOrientation, info.HasThumbnailOrientation);
          break;
        case kTagThumbnailOffset: thumbOffset = value; break;
        case kTagThumbnailLength: thumbLength = value; break;
        default: break;
      }
    });
  }
  const qint64 thumbStart = kTiffStart + qint64(thumbOffset);
  if (thumbOffset > 0 && thumbLength > 0 && bytes.Inside(thumbStart, 2)) {
    // The position inside the payload becomes absolute by adding the payload's file offset.
    info.ThumbnailOffset = fileOffset + thumbStart;
    info.ThumbnailSize = thumbLength;
    info.HasEmbeddedThumbnail = true;
    std::int32_t w = 0, h = 0;
    // A size read from the thumbnail's SOF replaces the IFD1 width and length.
    if (ReadThumbnailSize(payload, thumbStart, thumbLength, w, h)) {
      info.ThumbnailWidth = w;
      info.ThumbnailHeight = h;
    }
  }
  return true;
}

bool ReadHeader(QFile& file, TJpegOrientationInfo& info) {
  bool exifParsed = false;
  // Returning false from the callback stops the segment walk.
  const bool isJpeg = WalkJpegSegments(file, [&](std::uint8_t marker, qint64 pos, qint64 len) {
    if (IsJpegSofMarker(marker)) {
      char sof[5];
      if (len >= 5) {
        // A short read of the SOF fields stops the walk.
        if (file.read(sof, 5) != 5) return false;
        info.RawHeight = BigEndian16(sof + 1);
        info.RawWidth = BigEndian16(sof + 3);
      }
    } else if (marker == 0xE1) {
      // The whole APP1 payload is read, and a short read stops the walk.
      const QByteArray payload = file.read(len);
      if (payload.size() != len) return false;
      if (payload.size() >= 6 && std::memcmp(payload.constData(), "Exif\0\0", 6) == 0)
        exifParsed = ParseExif(payload, pos, info) || exifParsed;
    }
    // Walking continues until both a size and an Exif block are found. Until then, every SOF
    // overwrites the raw size.
    return !(info.RawWidth > 0 && info.RawHeight > 0 && exifParsed);
  });
  // Exif is optional, but a positive stored size is required.
  return isJpeg && info.RawWidth > 0 && info.RawHeight > 0;
}

}  // namespace

void InitOrientationInfo(TJpegOrientationInfo& info) {
  // Value-initialising clears every field to zero or false before the orientations are set to 1.
  info = TJpegOrientationInfo{};
  info.ExifOrientation = 1;
  info.ThumbnailOrientation = 1;
  info.EffectiveOrientation = 1;
  info.Resolution = jorNoExif;
}

void ResolveEffectiveOrientation(TJpegOrientationInfo& info) {
  if (!info.HasExifOrientation) {
    info.EffectiveOrientation = 1;
    info.Resolution = jorNoExif;
    return;
  }
  // Normalising makes any later check of the tag see 1..8 only.
  info.ExifOrientation = NormalizeExifOrientation(info.ExifOrientation);
  if (info.ExifOrientation == 1) {
    info.EffectiveOrientation = 1;
    info.Resolution = jorExifIdentity;
    return;
  }
  info.EffectiveOrientation = info.ExifOrientation;
  info.Resolution = jorExifApplied;
  // The thumbnail's shape is examined only for tags 5..8 when both stored and thumbnail sizes are
  // known.
  if (!ExifOrientationSwapsAxes(info.ExifOrientation) || info.RawWidth <= 0 || info.RawHeight <= 0 ||
      info.ThumbnailWidth <= 0 || info.ThumbnailHeight <= 0)
    return;
  // A thumbnail has either the stored or the turned shape (cameras store it
  // unturned, some editors turn it); either way the tag stands. Only a square
  // shape leaves the evidence inconclusive.
  const bool thumbSwapped = info.HasThumbnailOrientation && ExifOrientationSwapsAxes(info.ThumbnailOrientation);
  const int stored = AspectClass(info.RawWidth, info.RawHeight);
  const int thumb = thumbSwapped ? AspectClass(info.ThumbnailHeight, info.ThumbnailWidth)
                                 : AspectClass(info.ThumbnailWidth, info.ThumbnailHeight);
  // For example, stored 4000x3000 with a 160x120 thumbnail stays jorExifApplied, while a 120x120
  // thumbnail makes it jorExifAmbiguous.
  if (stored == 0 || thumb == 0) info.Resolution = jorExifAmbiguous;
}

bool ReadJpegOrientationInfo(const QString& fileName, TJpegOrientationInfo& info) {
  // Initialising first ensures an early return leaves the record in its initial state.
  InitOrientationInfo(info);
  try {
    QFile file;
    if (OpenRegularFile(fileName, file) != ofrOk) return false;
    // Filling a scratch record keeps partly read fields out of the caller's record.
    TJpegOrientationInfo found;
    InitOrientationInfo(found);
    if (!ReadHeader(file, found)) return false;
    ResolveEffectiveOrientation(found);
    info = found;
    return true;
  } catch (...) {
    // An exception also leaves the record in its initial state.
    InitOrientationInfo(info);
    return false;
  }
}

int ReadJpegEffectiveOrientation(const QString& fileName) {
  TJpegOrientationInfo info;
  return ReadJpegOrientationInfo(fileName, info) ? info.EffectiveOrientation : 1;
}

int NormalizeExifOrientation(int orientation) {
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

bool ExifOrientationSwapsAxes(int orientation) { return orientation >= 5 && orientation <= 8; }

int AspectClass(int width, int height) {
  if (width <= 0 || height <= 0 || width == height) return 0;
  return width > height ? 1 : -1;
}

TOrientationMapping OrientationMapping(int orientation, int width, int height) {
  // w1 and h1 are the largest stored coordinates, which the mirrored axes count back from.
  const int w1 = width - 1, h1 = height - 1;
  switch (NormalizeExifOrientation(orientation)) {
    case 2: return {w1, -1, 0, 0, 0, 1};
    case 3: return {w1, -1, 0, h1, 0, -1};
    case 4: return {0, 1, 0, h1, 0, -1};
    case 5: return {0, 0, 1, 0, 1, 0};
    // For example, on a 4x3 image, orientation 6 sends stored (0, 0) to oriented (2, 0) and stored
    // (3, 2) to (0, 3) in the 3x4 result.
    case 6: return {h1, 0, -1, 0, 1, 0};
    case 7: return {h1, 0, -1, w1, -1, 0};
    case 8: return {0, 0, 1, w1, -1, 0};
    // Orientation 1 and any out-of-range value map each pixel to itself.
    default: return {0, 1, 0, 0, 0, 1};
  }
}

bool RawPixelToOriented(int x, int y, int width, int height, int orientation, int& ox, int& oy) {
  // The bounds check leaves ox and oy unset for a pixel outside the image.
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  const TOrientationMapping m = OrientationMapping(orientation, width, height);
  ox = m.X0 + m.XfromX * x + m.XfromY * y;
  oy = m.Y0 + m.YfromX * x + m.YfromY * y;
  return true;
}
