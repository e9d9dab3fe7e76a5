#pragma once
// Real JPEG files for the thumbnail tests: solid or two-coloured pictures
// encoded by the colour tests' JPEG writer, with an EXIF block (orientation, embedded thumbnail)
// put in front of them.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <vector>

#include "../model/JpegBytes.h"
#include "../render/LcmsTestKit.h"

namespace thumbjpegs {

// Encodes `components` (3 RGB, 4 CMYK, stored the Adobe way) samples per
// pixel, rows from the top.
inline QByteArray Encode(int w, int h, int components, const std::vector<unsigned char>& samples, int quality = 92) {
  const auto pixel = [&](int x, int y, unsigned char* out) {
    const std::size_t at = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(components);
    std::copy_n(samples.begin() + std::ptrdiff_t(at), components, out);
  };
  return lcmskit::WriteJpeg(w, h, components, pixel, {}, 65519, quality);
}

// An RGB picture whose pixel (x, y) has colour f(x, y).
template <typename F>
QByteArray Picture(int w, int h, F f) {
  std::vector<unsigned char> s(std::size_t(w) * std::size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QColor c = f(x, y);
      unsigned char* p = &s[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
      p[0] = std::uint8_t(c.red()), p[1] = std::uint8_t(c.green()), p[2] = std::uint8_t(c.blue());
    }
  return Encode(w, h, 3, s);
}

inline QByteArray Solid(int w, int h, QColor c) {
  return Picture(w, h, [c](int, int) { return c; });
}

// The EXIF block of a photo: IFD0 orientation (0 = no tag), and the embedded
// thumbnail with its own orientation (0 = no tag).
struct TExif {
  int Orientation = 0;
  QByteArray Thumbnail;
  int ThumbOrientation = 0;
  // When set, the thumbnail length entry states this instead of the real length.
  std::uint32_t StatedLength = 0;
};

// `main` (a whole JPEG) with the EXIF block as APP1 right after its SOI.
inline QByteArray WithExif(const QByteArray& main, const TExif& exif) {
  using namespace jpegbytes;
  QList<TIfdEntry> ifd0, ifd1;
  if (exif.Orientation > 0) ifd0.append({0x0112, 3, 1, std::uint32_t(exif.Orientation)});
  if (exif.ThumbOrientation > 0) ifd1.append({0x0112, 3, 1, std::uint32_t(exif.ThumbOrientation)});
  QByteArray payload = ExifPayload(ifd0, ifd1, exif.Thumbnail);
  if (exif.StatedLength != 0) {
    const QByteArray entry = U16(0x0202) + U16(4) + U32(1);
    const qsizetype at = payload.indexOf(entry);
    if (at >= 0) payload.replace(at + entry.size(), 4, U32(exif.StatedLength));
  }
  return main.left(2) + App1(payload) + main.mid(2);
}

// A JPEG that only has a header: SOI, SOF, a few scan bytes, EOI. It cannot be
// decoded, so a thumbnail made from such a file proves the main image was not.
inline QByteArray HeaderOnly(int w, int h) { return jpegbytes::Jpeg({jpegbytes::Sof(w, h)}); }

}  // namespace thumbjpegs
