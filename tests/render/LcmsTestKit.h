#pragma once
// Profiles made with LittleCMS for the tests (the library is loaded at run
// time here too), and JPEG files written with libjpeg carrying them.

#include <QByteArray>
#include <QImage>
#include <QLibrary>
#include <QString>
#include <functional>

namespace lcmskit {

// True when liblcms2.so.2 could be loaded for the tests.
bool Available();

// sRGB made by the engine, saved as ICC v2 (a 'desc' description) or v4
// ('mluc'), with `description` written in place of the engine's own.
QByteArray RgbProfile(double version, const QString& description);
// A grey profile with a linear tone curve (gamma 1.0).
QByteArray LinearGrayProfile();
// A CMYK input profile whose colours are the plain CMYK-to-RGB conversion
// with red and blue exchanged (so a conversion through it is recognisable).
QByteArray SwappedCmykProfile();

// A JPEG of the given components (1 grey, 3 RGB, 4 CMYK with an Adobe marker),
// the samples of each pixel from `pixel`, with `icc` split into APP2 chunks of
// at most `chunkBytes`; progressive when asked.
QByteArray WriteJpeg(int w, int h, int components, const std::function<void(int x, int y, unsigned char* out)>& pixel,
                     const QByteArray& icc = {}, int chunkBytes = 65519, int quality = 95, bool progressive = false);

}  // namespace lcmskit
