#pragma once
// Walking the marker segments of a JPEG header and reading its EXIF data,
// without decoding the image.

#include <QByteArray>
#include <QIODevice>
#include <cstdint>
#include <functional>

// Called for each segment that carries a length; the payload starts at
// payloadPos and is payloadLen bytes long (it lies inside the device). The
// callback may read from the device; the walk then seeks past the payload.
// Returning false ends the walk.
using TJpegSegmentVisitor =
    std::function<bool(std::uint8_t marker, qint64 payloadPos, qint64 payloadLen)>;

// Walks from the SOI at the device's start up to the first SOS or EOI, a
// truncated or malformed segment, or the end of the device. Markers without a
// length (stuffed 00, SOI, RSTn, TEM) are passed over. Returns false when the
// device does not start with FF D8.
bool WalkJpegSegments(QIODevice& device, const TJpegSegmentVisitor& visit);

// True for the start-of-frame markers that carry the image size
// (C0..CF except DHT C4, JPG C8 and DAC CC).
constexpr bool IsJpegSofMarker(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Big-endian reads from a byte buffer; the caller checks the bounds.
inline std::uint16_t BigEndian16(const char* p) {
  return std::uint16_t((std::uint8_t(p[0]) << 8) | std::uint8_t(p[1]));
}
inline std::uint32_t BigEndian32(const char* p) {
  return (std::uint32_t(std::uint8_t(p[0])) << 24) | (std::uint32_t(std::uint8_t(p[1])) << 16) |
         (std::uint32_t(std::uint8_t(p[2])) << 8) | std::uint32_t(std::uint8_t(p[3]));
}

// Bounds-checked reads inside an EXIF (TIFF) payload in its byte order; every
// read fails instead of leaving the buffer.
class TExifBytes {
 public:
  TExifBytes(const QByteArray& payload, bool bigEndian) : FData(payload), FBigEndian(bigEndian) {}

  qint64 Size() const { return FData.size(); }
  bool Inside(qint64 pos, qint64 len) const { return pos >= 0 && len >= 0 && pos <= Size() - len; }

  bool U16(qint64 pos, std::uint32_t& v) const {
    if (!Inside(pos, 2)) return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(FData.constData() + pos);
    v = FBigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
    return true;
  }
  bool U32(qint64 pos, std::uint32_t& v) const {
    if (!Inside(pos, 4)) return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(FData.constData() + pos);
    v = FBigEndian ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3])
                   : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
    return true;
  }

 private:
  const QByteArray& FData;
  bool FBigEndian;
};
