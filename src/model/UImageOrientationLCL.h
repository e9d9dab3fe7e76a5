#pragma once
// Turning or mirroring a decoded image by one of the eight EXIF orientations.

#include <QImage>

// A new image holding `source` turned or mirrored by `orientation` (1..8; any
// other value counts as 1 and gives a plain copy). The result keeps the
// source's pixel format; 5..8 swap width and height. A null or empty source,
// or a result too large to allocate, gives a null image.
QImage OrientBitmapByExif(const QImage& source, int orientation);
// The same into `result`, whose own pixels are written over when they already
// have the turned size and the source's format and are shared with no other
// image (a caller turning picture after picture keeps one buffer); false with
// a null result when the source is empty or no result can be allocated.
bool OrientBitmapByExifInto(const QImage& source, int orientation, QImage& result);
