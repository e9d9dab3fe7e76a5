/*
 * Turns or mirrors a QImage by an EXIF orientation code, reusing the caller's result buffer when
 * it can. OrientBitmapByExifInto rejects empty sources and deep-copies code 1. For other codes it
 * prepares a result of the oriented size and copies over the colour table, colour space and
 * resolution. It then takes from OrientationMapping an affine map that sends source pixel (x, y)
 * to result (X0 + XfromX*x + XfromY*y, Y0 + YfromX*x + YfromY*y). Whole-byte formats turn that map
 * into byte steps and copy in tiles, specialised by pixel size; sub-byte formats are copied one
 * pixel index at a time.
 */
#include "model/UImageOrientationLCL.h"

#include "model/UImageOrientation.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>

namespace {

// Destination of the stored pixel (x, y) is origin + x * stepX + y * stepY.
struct TByteWalk {
  uchar* Origin;
  qptrdiff StepX;
  qptrdiff StepY;
};

TByteWalk MakeByteWalk(QImage& result, const TOrientationMapping& m, int pixelBytes) {
  const qptrdiff row = result.bytesPerLine();
  // The origin is where source pixel (0, 0) lands: row Y0, column X0. For example, X0 = 3 and Y0 =
  // 0 with 4-byte pixels gives bits + 12.
  uchar* origin = result.bits() + qptrdiff(m.Y0) * row + qptrdiff(m.X0) * pixelBytes;
  // One source step right moves XfromX columns and YfromX rows in the result, so its byte step is
  // XfromX*pixelBytes + YfromX*row. The same holds for StepY with the *FromY terms. With XfromX =
  // 0 and YfromX = 1, StepX is exactly one result row.
  return {origin, m.XfromX * pixelBytes + m.YfromX * row, m.XfromY * pixelBytes + m.YfromY * row};
}

// Moves whole pixels of N bytes (0 = the runtime size `bytes`), in tiles so that
// turned writes stay within a few cache lines.
template <int N>
void MovePixels(const QImage& source, const TByteWalk& walk, int bytes) {
  constexpr int kTile = 64;
  const int w = source.width(), h = source.height();
  const qsizetype srcRow = source.bytesPerLine();
  const uchar* src = source.constBits();
  const int size = N > 0 ? N : bytes;
  // Edge tiles are cut by std::min. For example, w = 100 gives column tiles 0..63 and 64..99.
  for (int ty = 0; ty < h; ty += kTile) {
    const int yEnd = std::min(ty + kTile, h);
    for (int tx = 0; tx < w; tx += kTile) {
      const int xEnd = std::min(tx + kTile, w);
      for (int y = ty; y < yEnd; ++y) {
        const uchar* s = src + y * srcRow + qptrdiff(tx) * size;
        // The destination of the tile row's first pixel (tx, y) comes from the walk alone. Every
        // later pixel in that row then only adds StepX.
        uchar* d = walk.Origin + y * walk.StepY + tx * walk.StepX;
        // When N > 0 the memcpy size is a compile-time constant, so each copy is a fixed-width
        // move. N = 0 uses the runtime size.
        for (int x = tx; x < xEnd; ++x, s += size, d += walk.StepX) std::memcpy(d, s, N > 0 ? N : size);
      }
    }
  }
}

void MoveWholePixels(const QImage& source, QImage& result, const TOrientationMapping& m) {
  // Only reached for depths that are multiples of 8. For example, depth 24 gives 3 bytes and depth
  // 64 gives 8.
  const int bytes = source.depth() / 8;
  const TByteWalk walk = MakeByteWalk(result, m, bytes);
  switch (bytes) {
    case 1: MovePixels<1>(source, walk, bytes); break;
    case 2: MovePixels<2>(source, walk, bytes); break;
    case 3: MovePixels<3>(source, walk, bytes); break;
    case 4: MovePixels<4>(source, walk, bytes); break;
    case 8: MovePixels<8>(source, walk, bytes); break;
    // Whole-byte sizes without a specialisation, such as 6 bytes for depth 48, fall through to the
    // runtime-size copy.
    default: MovePixels<0>(source, walk, bytes); break;
  }
}

// Formats below a byte per pixel (the 1-bit ones) are indexed: copy the indices.
void CopyPixelIndices(const QImage& source, QImage& result, const TOrientationMapping& m) {
  // setPixel and pixelIndex handle the bit packing of 1-bit formats, so no byte walk is needed
  // here.
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      result.setPixel(m.X0 + m.XfromX * x + m.XfromY * y, m.Y0 + m.YfromX * x + m.YfromY * y,
                      uint(source.pixelIndex(x, y)));
}

}  // namespace

QImage OrientBitmapByExif(const QImage& source, int orientation) {
  QImage result;
  OrientBitmapByExifInto(source, orientation, result);
  return result;
}

bool OrientBitmapByExifInto(const QImage& source, int orientation, QImage& result) {
  // A null or zero-sized source also clears the result, so a reused result never keeps pixels from
  // an earlier call.
  if (source.isNull() || source.width() <= 0 || source.height() <= 0) {
    result = QImage();
    return false;
  }
  // After normalisation, code 1 needs no remapping and gets a deep copy. copy() yields a null
  // image when allocation fails, which is why the result is checked.
  orientation = NormalizeExifOrientation(orientation);
  if (orientation == 1) {
    result = source.copy();
    return !result.isNull();
  }

  // Axis-swapping codes transpose the size. For example, a 400 x 300 source gives a 300 x 400
  // result.
  const bool swap = ExifOrientationSwapsAxes(orientation);
  const QSize size = swap ? source.size().transposed() : source.size();
  // A buffer shared with another QImage would be detached (copied) on the first write through
  // bits(). So a shared buffer is replaced instead of being reused.
  if (result.size() != size || result.format() != source.format() || !result.isDetached()) {
    result = QImage();  // the old buffer goes before the new one is taken
    result = QImage(size, source.format());
    if (result.isNull()) return false;
  }
  // Indexed pixels are copied as raw indices, so the colour table must come along. The resolution
  // is swapped together with the axes so that the physical size stays the same.
  result.setColorTable(source.colorTable());
  result.setColorSpace(source.colorSpace());
  result.setDotsPerMeterX(swap ? source.dotsPerMeterY() : source.dotsPerMeterX());
  result.setDotsPerMeterY(swap ? source.dotsPerMeterX() : source.dotsPerMeterY());

  const TOrientationMapping m = OrientationMapping(orientation, source.width(), source.height());
  // Depths below 8, or not a multiple of 8, take the per-index path.
  if (source.depth() >= 8 && source.depth() % 8 == 0)
    MoveWholePixels(source, result, m);
  else
    CopyPixelIndices(source, result, m);
  return true;
}
