#pragma once
// Screen proxies: photos and decorative assets decoded to at most 1,500 pixels
// on the long side, in sRGB. EXIF orientation is not applied here (see
// DecodeProxyDisplayed).

#include "model/UAlbumProject.h"

#include <QImage>
#include <QString>

constexpr int ProxyMaxSide = 1500;

// A photo file into an RGB32 proxy: JPEG (by extension) decoded at 1/2 and
// colour-managed, any other picture at full size drawn onto white (a PNG's
// embedded profile goes through the same policy as a JPEG's); then reduced by
// a plain stretch when the long side exceeds 1,500. False with `err` and a
// null image on failure.
bool DecodeProxySRGB(const QString& path, QImage& bmp, QString& err);

// A decorative asset for the screen: a PNG with its alpha (ARGB32), not
// colour-managed, reduced smoothly to at most 1,500 pixels on the long side
// (like a photo proxy) right after decoding; any other file through
// DecodeProxySRGB.
bool DecodeCoverAssetProxy(const QString& path, QImage& graphic, QString& err);

// The same for print: a PNG reduced only where it is larger than `bound` (each
// side on its own: the size the page shows it at), so a picture far larger
// than its box is not held at full size beyond its decoding.
bool DecodeAssetWithin(const QString& path, const QSize& bound, QImage& graphic, QString& err);

// DecodeProxySRGB, then, in a project that applies EXIF orientation, a JPEG is
// turned upright by its main image's tag: what the screens show matches what
// the export renders.
bool DecodeProxyDisplayed(const QString& path, TImageOrientationMode mode, QImage& bmp, QString& err);

// A picture that is not a JPEG (PNG, BMP and what else Qt reads) at full size
// in RGB32, drawn onto white; its embedded ICC profile, when Qt reports one, in
// `profile`. A picture above MaxRGBImagePixels is refused before it is decoded
// and sets `tooLarge`. Errors begin with "Falha ao decodificar: ".
bool DecodePictureOnWhite(const QString& path, QImage& out, QByteArray& profile, QString& err,
                          bool* tooLarge = nullptr);

// True for the extensions ".jpg", ".jpeg" and ".jpe" in any letter case.
bool IsJpegFileName(const QString& path);
