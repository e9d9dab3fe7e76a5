#pragma once
// Reduction of a picture by exact area averaging: every output pixel is the
// mean of the source area it covers (partly covered pixels weigh by the part
// covered), computed on integer sums and rounded to nearest, so a flat colour
// keeps its exact value at any ratio.

#include <QImage>
#include <QSize>

// Whether AreaReduce takes this picture to that size: a 32-bit picture
// (RGB32 or premultiplied ARGB32) that is not enlarged on either axis.
bool CanAreaReduce(const QImage& AImg, const QSize& ASize);

// The picture reduced to ASize, in its own format; null when CanAreaReduce
// is false or the result cannot be allocated.
QImage AreaReduce(const QImage& AImg, const QSize& ASize);
