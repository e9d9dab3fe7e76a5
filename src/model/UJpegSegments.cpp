/*
 * Walks the marker segments at the start of a JPEG on a QIODevice and hands each one that carries
 * a length to a visitor, as marker, payload position and payload length. The loop finds an FF,
 * skips fill FFs, passes over markers without a length, and stops at SOS, EOI, a bad length or the
 * end of the device. The visitor shares the device position, which is why the walk seeks past each
 * payload afterwards.
 */
#include "model/UJpegSegments.h"

namespace {

bool ReadByte(QIODevice& device, std::uint8_t& b) {
  char c;
  if (!device.getChar(&c)) return false;
  b = std::uint8_t(c);
  return true;
}

}  // namespace

bool WalkJpegSegments(QIODevice& device, const TJpegSegmentVisitor& visit) {
  if (!device.seek(0)) return false;
  char soi[2];
  if (device.read(soi, 2) != 2 || std::uint8_t(soi[0]) != 0xFF || std::uint8_t(soi[1]) != 0xD8)
    return false;
  const qint64 size = device.size();
  for (;;) {
    std::uint8_t b = 0;
    do {
      // Running out of bytes between segments ends the walk normally, with true.
      if (!ReadByte(device, b)) return true;
    } while (b != 0xFF);
    std::uint8_t marker = 0xFF;
    // Repeated FF bytes are fill. The first non-FF byte after them is the marker.
    while (marker == 0xFF)
      if (!ReadByte(device, marker)) return true;
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
    if (marker == 0xD9 || marker == 0xDA) return true;
    char len[2];
    if (device.read(len, 2) != 2) return true;
    const qint64 length = BigEndian16(len);
    // The length counts its own two bytes. For example, 16 means a 14-byte payload; a value below
    // 2 is malformed.
    if (length < 2) return true;
    const qint64 payloadPos = device.pos();
    const qint64 payloadLen = length - 2;
    // A payload that would run past the device's size stops the walk before the visitor sees it.
    if (payloadPos + payloadLen > size) return true;
    if (!visit(marker, payloadPos, payloadLen)) return true;
    if (!device.seek(payloadPos + payloadLen)) return true;
  }
}
