/*
 * Builds the bytes of the hostile picture files: PNGs come from Qt or are written chunk by chunk
 * with zlib, and JPEGs come from lcmskit::WriteJpeg and are then patched or cut. Chunk and Insert
 * splice extra chunks into a real PNG. FrameHeader and ScanDataStart find the offsets that
 * WithFrameSize and CutWithEnd change. Files puts one case of each kind together.
 */
#include "support/HostilePictures.h"

#include <QBuffer>
#include <QImage>
#include <zlib.h>

#include "render/LcmsTestKit.h"

namespace hostile {

namespace {

// Most significant byte first, as PNG lengths and sizes are stored: 0x01020304 gives 01 02 03 04.
QByteArray BigEndian32(quint32 v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
  return b;
}

// A chunk with its CRC; `declared` replaces the length field when given.
QByteArray Chunk(const QByteArray& type, const QByteArray& data, qint64 declared = -1) {
  // The CRC covers the type and the data but not the length, so a false declared length still
  // leaves a chunk whose CRC checks.
  const QByteArray body = type + data;
  const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
  // For Chunk("IEND", {}) this is 4 + 4 + 4 = 12 bytes, the tail that Insert steps over.
  return BigEndian32(quint32(declared >= 0 ? declared : data.size())) + body + BigEndian32(crc);
}

// Inserts a chunk after IHDR (8 + 25 bytes) or before IEND (the last 12).
QByteArray Insert(QByteArray png, const QByteArray& chunk, bool afterImageData) {
  // 33 is the 8-byte signature plus the 4 + 4 + 13 + 4 bytes of the IHDR chunk.
  png.insert(afterImageData ? png.size() - 12 : 33, chunk);
  return png;
}

qsizetype FrameHeader(const QByteArray& jpeg) {
  // The search starts past the FF D8 start marker, and C0 and C2 are the baseline and progressive
  // frame markers; -1 means neither was found.
  for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
    if (quint8(jpeg[i]) == 0xFF && (quint8(jpeg[i + 1]) == 0xC0 || quint8(jpeg[i + 1]) == 0xC2)) return i;
  return -1;
}

}  // namespace

QByteArray Png(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::red);
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return bytes;
}

QByteArray FlatPng(int w, int h, QRgb colour) {
  // The rows are deflated one at a time: no picture of w x h is ever held.
  QByteArray row(1 + 4 * qsizetype(w), 0);  // filter byte 0, then RGBA
  for (int x = 0; x < w; ++x) {
    char* p = row.data() + 1 + 4 * qsizetype(x);
    p[0] = char(qRed(colour)), p[1] = char(qGreen(colour)), p[2] = char(qBlue(colour)), p[3] = char(qAlpha(colour));
  }
  z_stream zs{};
  deflateInit(&zs, 9);
  QByteArray idat;
  char out[1 << 16];
  for (int y = 0; y < h; ++y) {
    zs.next_in = reinterpret_cast<Bytef*>(row.data());
    zs.avail_in = uInt(row.size());
    // Only the last row finishes the stream; the earlier rows may stay buffered inside zlib.
    const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
    // Drains again while the 64 KiB buffer came back full, since deflate may hold more output.
    // Identical rows compress to little, so idat stays small.
    do {
      zs.next_out = reinterpret_cast<Bytef*>(out);
      zs.avail_out = sizeof out;
      deflate(&zs, flush);
      idat.append(out, qsizetype(sizeof out - zs.avail_out));
    } while (zs.avail_out == 0 || (flush == Z_FINISH && zs.avail_in > 0));
  }
  deflateEnd(&zs);
  // Width, height, 8 bits, colour type 6 (RGBA), no interlace.
  const QByteArray header = BigEndian32(quint32(w)) + BigEndian32(quint32(h)) + QByteArray("\x08\x06\x00\x00\x00", 5);
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", idat) + Chunk("IEND", {});
}

QByteArray PngHugeTextChunk(bool afterImageData) {
  // The text chunk carries only its 7 real bytes while its length field claims far more; the CRC
  // matches those real bytes.
  return Insert(Png(4, 4), Chunk("tEXt", "Comment", 0x6B000000), afterImageData);
}

QByteArray PngOversizedTextChunk() {
  // The keyword, a null separator, then 8 MiB plus one byte of text, placed right after the
  // header.
  return Insert(Png(4, 4), Chunk("tEXt", QByteArray("Comment\0", 8) + QByteArray((8 << 20) + 1, 'a')), false);
}

QByteArray Jpeg(int w, int h, bool progressive, bool cmyk) {
  const int components = cmyk ? 4 : 3;
  const auto pixel = [&](int x, int y, unsigned char* out) {
    // Each component of each pixel gets its own value, shifted by 50 per component, so the encoder
    // has real detail to code.
    for (int c = 0; c < components; ++c) out[c] = (unsigned char)((x * 7 + y * 13 + c * 50) & 0xFF);
  };
  return lcmskit::WriteJpeg(w, h, components, pixel, {}, 65519, 90, progressive);
}

QByteArray WithFrameSize(const QByteArray& jpeg, int w, int h) {
  QByteArray out = jpeg;
  const qsizetype at = FrameHeader(out);
  // An empty array when no frame header was found.
  if (at < 0) return {};
  // FF Cn, length (2), precision (1), height (2), width (2).
  out[at + 5] = char(h >> 8), out[at + 6] = char(h & 0xFF);
  out[at + 7] = char(w >> 8), out[at + 8] = char(w & 0xFF);
  return out;
}

QByteArray CutWithEnd(const QByteArray& jpeg, qsizetype keep) { return jpeg.left(keep) + QByteArray("\xFF\xD9", 2); }

qsizetype ScanDataStart(const QByteArray& jpeg) {
  // The two bytes after FF DA give the scan header's length, itself included, so i + 2 + length is
  // the first byte of coded data; -1 when no start of scan is found.
  for (qsizetype i = 2; i + 3 < jpeg.size(); ++i)
    if (quint8(jpeg[i]) == 0xFF && quint8(jpeg[i + 1]) == 0xDA)
      return i + 2 + ((quint8(jpeg[i + 2]) << 8) | quint8(jpeg[i + 3]));
  return -1;
}

std::vector<THostileFile> Files() {
  // This one baseline 320 x 240 encoding feeds both cut files: one keeps its headers up to the
  // coded data, the other keeps a tenth of its bytes.
  const QByteArray baseline = Jpeg(320, 240, false);
  return {
      {"texto antes.png", PngHugeTextChunk(false)},
      {"texto depois.png", PngHugeTextChunk(true)},
      {"texto longo.png", PngOversizedTextChunk()},
      {"cmyk.jpg", WithFrameSize(Jpeg(64, 64, true, true), 14000, 14000)},
      {"cabecalho.jpg", WithFrameSize(CutWithEnd(baseline, ScanDataStart(baseline)), 10950, 10950)},
      {"cortada.jpg", CutWithEnd(baseline, baseline.size() / 10)},
  };
}

}  // namespace hostile
