#pragma once
// Writing an exported image as a baseline JPEG that records the print
// resolution in its JFIF header and carries an ICC profile in APP2 markers.

#include <QByteArray>
#include <QImage>
#include <QString>

// Largest profile piece in one APP2 "ICC_PROFILE" marker.
constexpr int JpegICCChunkBytes = 65519;

// Writes `bitmap` (RGB32, ARGB32, RGBX/RGBA8888, RGB888 or BGR888; the alpha
// byte is ignored) to `fileName` at `quality` (clamped to 1..100) with `dpi`
// (below 1 → 72, above 65,535 → 65,535) and the profile `icc` (may be empty).
// The file is replaced in one step: a failed write leaves any earlier file of
// that name as it was and no partial file behind; a link at that name is
// replaced, not written through. True when the file was
// written; otherwise `cause`, when given, gets why the file could not be
// written ("disco cheio", ...; empty for a picture that cannot be encoded).
bool WriteJpegWithICC(const QImage& bitmap, const QString& fileName, int quality, int dpi, const QByteArray& icc,
                      QString* cause = nullptr);
