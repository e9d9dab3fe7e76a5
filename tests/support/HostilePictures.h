#pragma once
// Small files that ask a decoder for far more than they hold: PNGs whose
// chunks declare huge lengths, JPEGs whose headers claim huge sizes over a few
// bytes of image data, and JPEGs cut short with their end marker put back.
// Built from real encodings, so everything but the hostile part is valid.

#include <QByteArray>
#include <QRgb>
#include <vector>

namespace hostile {

// A plain w x h PNG.
QByteArray Png(int w, int h);
// A w x h RGBA PNG of one colour, made without holding its pixels (a
// 10000 x 10000 one takes about 400 KB).
QByteArray FlatPng(int w, int h, QRgb colour);

// A 4 x 4 PNG with a text chunk declaring ~1.8 GB right after its header
// (before the image data) or right before its end (after the image data).
QByteArray PngHugeTextChunk(bool afterImageData);
// A 4 x 4 PNG carrying a real text chunk just above the ancillary limit.
QByteArray PngOversizedTextChunk();

// A real JPEG (RGB, or CMYK when `cmyk`; progressive or baseline) of w x h.
QByteArray Jpeg(int w, int h, bool progressive, bool cmyk = false);
// The JPEG with its frame header claiming w x h.
QByteArray WithFrameSize(const QByteArray& jpeg, int w, int h);
// The JPEG cut to its first `keep` bytes with the end marker put back.
QByteArray CutWithEnd(const QByteArray& jpeg, qsizetype keep);
// Offset of the first byte of image data (after the first start of scan).
qsizetype ScanDataStart(const QByteArray& jpeg);

// One of each kind above, named for the file it is saved as.
struct THostileFile {
  const char* Name;
  QByteArray Bytes;
};
std::vector<THostileFile> Files();

}  // namespace hostile
