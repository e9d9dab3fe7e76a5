#pragma once
// Real JPEG files for the thumbnail tests: solid or two-coloured pictures
// encoded with libjpeg, with an EXIF block (orientation, embedded thumbnail)
// put in front of them.

#include <jpeglib.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "../model/JpegBytes.h"

namespace thumbjpegs {

// Encodes `components` (3 RGB, 4 CMYK) samples per pixel, rows from the top.
inline QByteArray Encode(int w, int h, int components, const std::vector<unsigned char>& samples, int quality = 92) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = components;
  c.in_color_space = components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    auto* row = const_cast<unsigned char*>(samples.data() + std::size_t(c.next_scanline) * std::size_t(w * components));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  QByteArray out(reinterpret_cast<const char*>(mem), qsizetype(size));
  std::free(mem);
  return out;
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
