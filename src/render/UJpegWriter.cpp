#include "render/UJpegWriter.h"

#include "platform/AtomicFile.h"

#include <QFileInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/JpegErrorManager.h"

namespace {

constexpr std::size_t OutputBufferBytes = 65536;

// Library warnings are neither shown nor logged.
void EncOutputMessage(j_common_ptr) {}

// libjpeg destination that streams through the atomic writer.
struct TAtomicDestination {
  jpeg_destination_mgr Mgr;
  TAtomicFileWriter* Writer;
  JOCTET Buffer[OutputBufferBytes];
};

void DestInit(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<TAtomicDestination*>(cinfo->dest);
  d->Mgr.next_output_byte = d->Buffer;
  d->Mgr.free_in_buffer = OutputBufferBytes;
}

boolean DestEmpty(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<TAtomicDestination*>(cinfo->dest);
  // libjpeg asks for the whole buffer to be written, whatever free_in_buffer says.
  if (!d->Writer->Write(reinterpret_cast<const char*>(d->Buffer), qint64(OutputBufferBytes)))
    ERREXIT(cinfo, JERR_FILE_WRITE);
  d->Mgr.next_output_byte = d->Buffer;
  d->Mgr.free_in_buffer = OutputBufferBytes;
  return TRUE;
}

void DestTerm(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<TAtomicDestination*>(cinfo->dest);
  const qint64 used = qint64(OutputBufferBytes - d->Mgr.free_in_buffer);
  if (used > 0 && !d->Writer->Write(reinterpret_cast<const char*>(d->Buffer), used)) ERREXIT(cinfo, JERR_FILE_WRITE);
}

// How libjpeg reads a row of the picture as it lies in memory: colour space
// (order of the bytes) and bytes per pixel.
struct TPixelLayout {
  J_COLOR_SPACE Space;
  int Bytes;
};

bool LayoutOf(QImage::Format f, TPixelLayout& l) {
  constexpr bool little = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
  switch (f) {
    case QImage::Format_RGB32:  // 0xffRRGGBB words
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: l = {little ? JCS_EXT_BGRX : JCS_EXT_XRGB, 4}; return true;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied: l = {JCS_EXT_RGBX, 4}; return true;
    case QImage::Format_RGB888: l = {JCS_RGB, 3}; return true;
    case QImage::Format_BGR888: l = {JCS_EXT_BGR, 3}; return true;
    default: return false;
  }
}

// Compresses into the writer. The destination is allocated before setjmp and
// its pointer never changes after it, so it is freed on both paths, a longjmp
// out of libjpeg included.
bool Encode(const QImage& bitmap, const TPixelLayout& layout, int quality, int dpi, const QByteArray& icc,
            TAtomicFileWriter* writer) {
  const int w = bitmap.width(), h = bitmap.height();
  const std::unique_ptr<TAtomicDestination> dest(new TAtomicDestination);
  jpeg_compress_struct cinfo;
  TJpegError jerr;
  cinfo.err = jpeg_std_error(&jerr.Mgr);
  jerr.Mgr.error_exit = JpegErrorExit;
  jerr.Mgr.output_message = EncOutputMessage;
  if (setjmp(jerr.Jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  dest->Writer = writer;
  dest->Mgr.init_destination = DestInit;
  dest->Mgr.empty_output_buffer = DestEmpty;
  dest->Mgr.term_destination = DestTerm;
  cinfo.dest = &dest->Mgr;

  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = layout.Bytes;
  cinfo.in_color_space = layout.Space;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.density_unit = 1;
  cinfo.X_density = UINT16(dpi);
  cinfo.Y_density = UINT16(dpi);
  jpeg_start_compress(&cinfo, TRUE);

  // After SOI and APP0, before the tables and the frame.
  const qsizetype total = icc.size();
  const int chunks = int((total + JpegICCChunkBytes - 1) / JpegICCChunkBytes);
  for (int k = 1; k <= chunks; ++k) {
    const qsizetype from = qsizetype(k - 1) * JpegICCChunkBytes;
    const unsigned n = unsigned(std::min<qsizetype>(JpegICCChunkBytes, total - from));
    jpeg_write_m_header(&cinfo, JPEG_APP0 + 2, n + 14);
    for (const char c : {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', '\0'}) jpeg_write_m_byte(&cinfo, c);
    jpeg_write_m_byte(&cinfo, k);
    jpeg_write_m_byte(&cinfo, chunks);
    const auto* p = reinterpret_cast<const std::uint8_t*>(icc.constData() + from);
    for (unsigned i = 0; i < n; ++i) jpeg_write_m_byte(&cinfo, p[i]);
  }

  // The rows go to libjpeg as they are; it reads the pixels in their own order.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW in = const_cast<JSAMPLE*>(bitmap.constScanLine(int(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &in, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool WriteJpegWithICC(const QImage& bitmap, const QString& fileName, int quality, int dpi, const QByteArray& icc,
                      QString* cause) {
  if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) return false;
  TPixelLayout layout;
  if (!LayoutOf(bitmap.format(), layout)) return false;  // "formato de pixel não suportado"
  quality = std::clamp(quality, 1, 100);
  if (dpi < 1) dpi = 72;
  dpi = std::min(dpi, 65535);
  // An exported file lands at its name: a link there is replaced.
  TAtomicFileWriter writer(fileName, {}, lrReplaceLink);
  // The writer drops its temporary file on every failure.
  if (writer.Open() && Encode(bitmap, layout, quality, dpi, icc, &writer) && writer.Commit())
    return QFileInfo::exists(fileName);
  if (cause) *cause = writer.Cause();
  return false;
}
