#pragma once
// Floors of the benchmarks that decode or write JPEG files: libjpeg used
// directly, the least work the program's decoder and writer can do. Like the
// program, a floor keeps its buffer between pictures: a fresh 96 MB image per
// decode would cost more than the decode itself on a machine whose freed
// memory goes back to its host, and the program would "beat" its floor.

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include "platform/PixelBlock.h"

#include <cstdio>
#include <unistd.h>

#include <jpeglib.h>

// A whole file's bytes; empty when it cannot be read.
inline QByteArray FileBytes(const QString& fileName) {
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// How the floor decodes: libjpeg's defaults (accurate DCT, smooth chroma
// upsampling), or its fastest settings (fast DCT, plain upsampling) as the
// program's fast decodes use.
enum TPlainQuality { pqBest, pqFastest };

// Where a floor decodes: one block kept from picture to picture (on huge
// pages, like the program's own), grown for a larger one whatever its shape,
// and the image of the last decode laid over it.
struct TPlainBuffer {
  TPixelBlock Block;
  QImage Image;
};

namespace jpeg_floor_detail {

inline void Decode(jpeg_decompress_struct& cinfo, int denom, TPlainQuality quality, TPlainBuffer& into) {
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_denom = denom;
  cinfo.out_color_space = JCS_EXT_BGRA;
  if (quality == pqFastest) {
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
  }
  jpeg_start_decompress(&cinfo);
  into.Image = into.Block.Image(int(cinfo.output_width), int(cinfo.output_height));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = into.Image.scanLine(int(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_decompress(&cinfo);
}

}  // namespace jpeg_floor_detail

// libjpeg's decode of JPEG bytes at 1/denom, every row straight into `into`.
inline const QImage& PlainDecode(const QByteArray& bytes, int denom, TPlainBuffer& into,
                                 TPlainQuality quality = pqBest) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
  jpeg_floor_detail::Decode(cinfo, denom, quality, into);
  jpeg_destroy_decompress(&cinfo);
  return into.Image;
}

// The same from the file, read through stdio in small pieces as djpeg reads
// it (no whole-file buffer).
inline const QImage& PlainDecodeFile(const QString& file, int denom, TPlainBuffer& into,
                                     TPlainQuality quality = pqBest) {
  FILE* f = std::fopen(QFile::encodeName(file).constData(), "rb");
  if (!f) {
    into.Image = QImage();
    return into.Image;
  }
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, f);
  jpeg_floor_detail::Decode(cinfo, denom, quality, into);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(f);
  return into.Image;
}

// libjpeg's own encode of the same pixels into the same bytes (quality,
// density, profile) written to a file in the same folder and synced, as the
// writer does. Encoding into a growing memory block instead measured the
// block's reallocations, not the writer's work.
inline bool PlainEncodeToFile(const QImage& img, const QString& fileName, const QByteArray& icc, int quality = 95,
                              int dpi = 300) {
  FILE* f = std::fopen(QFile::encodeName(fileName).constData(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = img.width();
  cinfo.image_height = img.height();
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = 1;
  cinfo.X_density = UINT16(dpi);
  cinfo.Y_density = UINT16(dpi);
  jpeg_start_compress(&cinfo, TRUE);
  jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(icc.constData()), unsigned(icc.size()));
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = const_cast<uchar*>(img.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const bool ok = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
  return std::fclose(f) == 0 && ok;
}

// The floor of one exported page: libjpeg decodes each photo placed on it
// whole, at full size, into one kept buffer, then encodes the finished page
// at the export's quality to a file.
inline void DecodePhotosEncodeOne(const QStringList& photos, const QImage& page, const QString& out,
                                  const QByteArray& icc, TPlainBuffer& decodeBuffer, int quality = 95) {
  for (const QString& photo : photos) benchmark::DoNotOptimize(PlainDecodeFile(photo, 1, decodeBuffer).constBits());
  PlainEncodeToFile(page, out, icc, quality);
}
