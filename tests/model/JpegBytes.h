#pragma once
// Hand-built JPEG and EXIF bytes for header-reader tests.

#include <QByteArray>
#include <QList>
#include <cstdint>

namespace jpegbytes {

inline QByteArray U16(std::uint32_t v, bool bigEndian = true) {
  QByteArray b(2, 0);
  b[bigEndian ? 0 : 1] = char((v >> 8) & 0xFF);
  b[bigEndian ? 1 : 0] = char(v & 0xFF);
  return b;
}
inline QByteArray U32(std::uint32_t v, bool bigEndian = true) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[bigEndian ? i : 3 - i] = char((v >> (24 - 8 * i)) & 0xFF);
  return b;
}

// A marker segment: FF, marker, length, payload.
inline QByteArray Segment(std::uint8_t marker, const QByteArray& payload) {
  return QByteArray("\xFF", 1) + char(marker) + U16(std::uint32_t(payload.size() + 2)) + payload;
}

inline QByteArray Sof(int width, int height, std::uint8_t marker = 0xC0) {
  return Segment(marker, QByteArray(1, 8) + U16(height) + U16(width) + QByteArray("\x01\x01\x11\x00", 4));
}

// SOI, the segments, a start of scan with a few data bytes, EOI.
inline QByteArray Jpeg(const QList<QByteArray>& segments, const QByteArray& afterScan = {}) {
  QByteArray out("\xFF\xD8", 2);
  for (const QByteArray& s : segments) out += s;
  out += Segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6)) + QByteArray("\x12\x34\x56", 3);
  out += afterScan;
  out += QByteArray("\xFF\xD9", 2);
  return out;
}

struct TIfdEntry {
  std::uint16_t Tag;
  std::uint16_t Type;
  std::uint32_t Count;
  std::uint32_t Value;  // SHORT values are left-justified in the value field
};

// An APP1 "Exif" payload: IFD0 with `ifd0`, then IFD1 with `ifd1` when that is
// not empty or a thumbnail is given; the thumbnail's offset and length entries
// are appended to IFD1 and its bytes follow the directory.
inline QByteArray ExifPayload(const QList<TIfdEntry>& ifd0, const QList<TIfdEntry>& ifd1 = {},
                              const QByteArray& thumbnail = {}, bool bigEndian = true) {
  auto dirSize = [](qsizetype n) { return 2 + 12 * n + 4; };
  QList<TIfdEntry> thumbDir = ifd1;
  const bool hasIfd1 = !ifd1.isEmpty() || !thumbnail.isEmpty();
  const std::uint32_t ifd1Offset = std::uint32_t(8 + dirSize(ifd0.size()));
  if (!thumbnail.isEmpty()) {
    const std::uint32_t thumbOffset = std::uint32_t(ifd1Offset + dirSize(thumbDir.size() + 2));
    thumbDir.append({0x0201, 4, 1, thumbOffset});
    thumbDir.append({0x0202, 4, 1, std::uint32_t(thumbnail.size())});
  }
  auto dir = [&](const QList<TIfdEntry>& entries, std::uint32_t next) {
    QByteArray d = U16(std::uint32_t(entries.size()), bigEndian);
    for (const TIfdEntry& e : entries) {
      d += U16(e.Tag, bigEndian) + U16(e.Type, bigEndian) + U32(e.Count, bigEndian);
      d += e.Type == 3 ? U16(e.Value, bigEndian) + QByteArray(2, 0) : U32(e.Value, bigEndian);
    }
    return d + U32(next, bigEndian);
  };
  QByteArray tiff = QByteArray(bigEndian ? "MM" : "II") + U16(42, bigEndian) + U32(8, bigEndian);
  tiff += dir(ifd0, hasIfd1 ? ifd1Offset : 0);
  if (hasIfd1) tiff += dir(thumbDir, 0) + thumbnail;
  return QByteArray("Exif\0\0", 6) + tiff;
}

inline QByteArray App1(const QByteArray& payload) { return Segment(0xE1, payload); }

// A thumbnail that only carries its size: SOI, SOF0, EOI.
inline QByteArray ThumbnailStub(int width, int height) {
  return QByteArray("\xFF\xD8", 2) + Sof(width, height) + QByteArray("\xFF\xD9", 2);
}

}  // namespace jpegbytes
