#pragma once
// Floors of the benchmarks that decode or write JPEG files: libjpeg used
// directly, the least work the program's decoder and writer can do.

#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <chrono>

#include <cstdio>
#include <unistd.h>

#include <jpeglib.h>

// A whole file's bytes; empty when it cannot be read.
inline QByteArray FileBytes(const QString& fileName) {
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// libjpeg's own decode with its default (accurate) settings, as djpeg and the
// library's benchmark tool do it: every row straight into a whole RGB32 image
// allocated for the call, as the decoder must return one. Decoding into one
// reused row would skip faulting in and filling the 96 MB result, which on a
// machine that hands freed memory back to its host costs several times the
// decode itself.
inline QImage PlainDecode(const QByteArray& bytes, int denom) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  cinfo.scale_denom = denom;
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  QImage out(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = out.scanLine(int(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

// libjpeg's own encode of the same pixels into the same bytes (quality,
// density, profile) written to a file in the same folder and synced, as the
// writer does. Encoding into a growing memory block instead measured the
// block's reallocations, not the writer's work.
inline bool PlainEncodeToFile(const QImage& img, const QString& fileName, const QByteArray& icc) {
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
  jpeg_set_quality(&cinfo, 95, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = 1;
  cinfo.X_density = 300;
  cinfo.Y_density = 300;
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

// Seconds of the floor of one rendered page: libjpeg decodes each photo whole,
// then encodes an output of the page's size to a file.
inline double DecodePhotosEncodeOneSeconds(const QStringList& photos, const QImage& page, const QString& out,
                                           const QByteArray& icc) {
  const auto t0 = std::chrono::steady_clock::now();
  for (const QString& photo : photos) {
    const QImage img = PlainDecode(FileBytes(photo), 1);
    benchmark::DoNotOptimize(img.constBits());
  }
  PlainEncodeToFile(page, out, icc);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
