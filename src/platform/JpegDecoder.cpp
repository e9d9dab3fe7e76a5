#include "platform/JpegDecoder.h"

#include <QFile>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <unistd.h>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/JpegErrorManager.h"
#include "platform/PixelBlock.h"
#include "platform/RegularFile.h"

namespace {

// What the warning handler needs to judge a premature end of data; reached
// through the decompressor's client_data.
struct TEndOfDataWatch {
  bool SingleScan = false;   // the file's rows are decoded as they are read
  bool AllRowsRead = false;  // only the end marker is still to come
  bool Truncated = false;
};

// Warnings are ignored, except that the image data ended early, either with
// the file or at a marker (a cut file with an end marker put back): libjpeg
// would go on with grey filler for every missing row, so a cut file (or a
// header with no image data at all) would pass for a whole photo. It stops the
// decode unless the data ends within the last row of blocks of a single-scan
// file: a file that lacks only its end marker keeps every pixel (the decoder
// reads ahead into where the marker should be), and a cut there costs a few
// rows at most. A progressive file missing any part is refused: its last scan
// may be absent.
void JpegWarning(j_common_ptr cinfo, int level) {
  auto* watch = static_cast<TEndOfDataWatch*>(cinfo->client_data);
  const int code = cinfo->err->msg_code;
  if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER) || watch->AllRowsRead) return;
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (watch->SingleScan && d->total_iMCU_rows > 0 && d->input_iMCU_row + 1 >= d->total_iMCU_rows) return;
  watch->Truncated = true;
  JpegErrorExit(cinfo);
}

// A progressive file whose scans stopped before every coefficient of every
// component was refined to its last bit: scans are missing even though the
// file ends properly. Valid after jpeg_start_decompress, which reads all scans.
bool ProgressiveScansMissing(const jpeg_decompress_struct& cinfo) {
  if (!cinfo.progressive_mode || !cinfo.coef_bits) return false;
  for (int c = 0; c < cinfo.num_components; ++c)
    for (int k = 0; k < DCTSIZE2; ++k)
      if (cinfo.coef_bits[c][k] != 0) return true;
  return false;
}

// Every block of every component costs at least one bit of Huffman-coded data
// (its DC code), so data shorter than that cannot hold the picture the header
// claims: refused before anything is allocated for it. Arithmetic coding has
// no such floor.
bool ImageDataTooShort(const jpeg_decompress_struct& cinfo) {
  if (cinfo.arith_code) return false;
  std::uint64_t blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c)
    blocks += std::uint64_t(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
  return std::uint64_t(cinfo.src->bytes_in_buffer) * 8 < blocks;
}

std::uint8_t Clamp255(int v) { return std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Plain K-weighted CMYK to RGB. Adobe files store the channels inverted, so
// each stored channel times K gives the colour directly.
inline void CmykToRgb(const std::uint8_t* in, bool inverted, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  if (inverted) {
    const int k = in[3];
    r = Clamp255(in[0] * k / 255);
    g = Clamp255(in[1] * k / 255);
    b = Clamp255(in[2] * k / 255);
  } else {
    const int k = 255 - in[3];
    r = Clamp255((255 - in[0]) * k / 255);
    g = Clamp255((255 - in[1]) * k / 255);
    b = Clamp255((255 - in[2]) * k / 255);
  }
}

// What libjpeg's error `code` says of the file, in Portuguese (libjpeg's own
// text is English).
QString JpegFaultCause(int code) {
  switch (code) {
    case JERR_NO_SOI: return QStringLiteral("não é um arquivo JPEG");
    case JERR_INPUT_EMPTY: return QStringLiteral("arquivo vazio");
    case JERR_ARITH_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CCIR601_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOTIMPL: return QStringLiteral("tipo de JPEG não suportado");
    default: return QStringLiteral("dados JPEG inválidos");
  }
}

int ValidDenom(int denom) { return denom == 2 || denom == 4 || denom == 8 ? denom : 1; }

// Where the decoded rows go: the packed RGB buffer, a QImage (in a block when
// one is given) or a row sink.
struct TDecodeTarget {
  TRGBImage* Rgb = nullptr;
  QImage* Image = nullptr;
  bool KeepCmyk = false;
  TPixelBlock* Pixels = nullptr;
  const TJpegRowSink* Rows = nullptr;
};

// Decodes `bytes` into the target. Nothing with automatic storage that has a
// destructor lives in this frame between setjmp and the libjpeg calls.
bool DecodeInto(const QByteArray& bytes, const TJpegDecodeOptions& options, const TDecodeTarget& target,
                QString& error, TJpegDecodeInfo& info) {
  jpeg_decompress_struct cinfo;
  TJpegError jerr;
  TEndOfDataWatch watch;
  cinfo.err = jpeg_std_error(&jerr.Mgr);
  jerr.Mgr.error_exit = JpegErrorExit;
  jerr.Mgr.emit_message = JpegWarning;
  jerr.Message[0] = 0;
  // Set after setjmp and freed after a longjmp, so they must not live in a register.
  std::uint8_t* volatile cmykRow = nullptr;
  std::uint8_t* volatile sinkRow = nullptr;

  if (setjmp(jerr.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    delete[] cmykRow;
    delete[] sinkRow;
    if (target.Rgb) ClearRGB(*target.Rgb);
    if (target.Image) *target.Image = QImage();
    const int code = jerr.Mgr.msg_code;
    if (watch.Truncated)
      error = JpegIncompleteError();
    else if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
      error = ImageTooLargeError();  // above the decoder's memory cap
    else
      error = QStringLiteral("falha ao decodificar: ") + JpegFaultCause(code);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.client_data = &watch;
  // Whole-image buffers (a progressive file's coefficients at full size,
  // whatever the output scale) beyond the cap fail the decode instead of
  // being allocated.
  cinfo.mem->max_memory_to_use = long(MaxJpegDecoderBytes);
  // An empty source is refused by libjpeg through the error manager.
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (std::uint64_t(cinfo.image_width) * cinfo.image_height > std::uint64_t(MaxRGBImagePixels)) {
    jpeg_destroy_decompress(&cinfo);
    error = ImageTooLargeError();
    return false;
  }
  if (ImageDataTooShort(cinfo)) {
    jpeg_destroy_decompress(&cinfo);
    error = JpegIncompleteError();
    return false;
  }
  watch.SingleScan = !jpeg_has_multiple_scans(&cinfo);
  info.StoredW = std::int32_t(std::min<JDIMENSION>(cinfo.image_width, INT32_MAX));
  info.StoredH = std::int32_t(std::min<JDIMENSION>(cinfo.image_height, INT32_MAX));
  info.Components = cinfo.num_components;
  info.Cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  info.AdobeInverted = info.Cmyk && cinfo.saw_Adobe_marker;
  info.CmykSamples = info.Cmyk && target.Image && target.KeepCmyk;
  if (info.Cmyk)
    cinfo.out_color_space = JCS_CMYK;
  else
    cinfo.out_color_space = target.Rgb ? JCS_RGB : JCS_EXT_BGRA;
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(ValidDenom(options.ScaleDenom));
  const bool fastest = options.Quality == jdqFastest;
  cinfo.dct_method = fastest ? JDCT_IFAST : JDCT_ISLOW;
  cinfo.do_fancy_upsampling = fastest ? FALSE : TRUE;
  cinfo.do_block_smoothing = fastest ? FALSE : TRUE;
  jpeg_calc_output_dimensions(&cinfo);

  const std::int64_t outW = cinfo.output_width, outH = cinfo.output_height;
  if (outW < 1 || outH < 1 || outW * outH > MaxRGBImagePixels) {
    jpeg_destroy_decompress(&cinfo);
    error = outW > 0 && outH > 0 ? ImageTooLargeError() : QStringLiteral("imagem vazia");
    return false;
  }
  // A file of several scans is read whole here (within the memory cap), so a
  // refused one costs no output buffer.
  jpeg_start_decompress(&cinfo);
  if (ProgressiveScansMissing(cinfo)) {
    watch.Truncated = true;
    JpegErrorExit(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  if (target.Rgb) {
    RGBAlloc(*target.Rgb, std::int32_t(outW), std::int32_t(outH));
  } else if (target.Rows) {
    if (target.Rows->Begin && !target.Rows->Begin(int(outW), int(outH))) {
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
    sinkRow = new std::uint8_t[std::size_t(outW) * 4];
  } else {
    QImage& img = *target.Image;
    img = QImage();  // the old buffer goes before the new one is taken
    img = target.Pixels ? target.Pixels->Image(int(outW), int(outH))
                        : QImage(int(outW), int(outH), QImage::Format_RGB32);
    if (img.isNull()) {
      jpeg_destroy_decompress(&cinfo);
      error = ImageTooLargeError();
      return false;
    }
  }
  const bool convertCmyk = info.Cmyk && !info.CmykSamples;
  if (convertCmyk) cmykRow = new std::uint8_t[std::size_t(outW) * 4];
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = int(cinfo.output_scanline);
    std::uint8_t* out = target.Rgb    ? target.Rgb->Data.data() + std::size_t(y) * std::size_t(outW) * 3
                        : target.Rows ? sinkRow
                                      : target.Image->scanLine(y);
    JSAMPROW row = convertCmyk ? cmykRow : out;
    jpeg_read_scanlines(&cinfo, &row, 1);
    if (convertCmyk) {
      const std::uint8_t* in = cmykRow;
      const int step = target.Rgb ? 3 : 4;
      // Output bytes: R, G, B for the packed buffer; B, G, R, FF for RGB32.
      const int ri = target.Rgb ? 0 : 2, bi = target.Rgb ? 2 : 0;
      std::uint8_t* px = out;
      for (std::int64_t x = 0; x < outW; ++x, in += 4, px += step) {
        CmykToRgb(in, info.AdobeInverted, px[ri], px[1], px[bi]);
        if (step == 4) px[3] = 0xFF;
      }
    }
    if (target.Rows) target.Rows->Row(y, out);
  }
  watch.AllRowsRead = true;
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  delete[] cmykRow;
  delete[] sinkRow;
  return true;
}

}  // namespace

QString ImageTooLargeError() { return QStringLiteral("falha ao decodificar: imagem grande demais"); }

QString JpegIncompleteError() { return QStringLiteral("falha ao decodificar: arquivo JPEG incompleto"); }

void ClearRGB(TRGBImage& img) {
  img.W = 0;
  img.H = 0;
  img.Data.clear();  // the capacity stays for the next image
}

bool RGBAlloc(TRGBImage& img, std::int32_t w, std::int32_t h) {
  ClearRGB(img);
  if (w < 1 || h < 1 || std::int64_t(w) * std::int64_t(h) > MaxRGBImagePixels) return false;
  img.W = w;
  img.H = h;
  img.Data.assign(std::size_t(w) * std::size_t(h) * 3, 0);
  return true;
}

bool DecodeJpegRGB(const QByteArray& bytes, const TJpegDecodeOptions& options, TRGBImage& img, QString& error,
                   TJpegDecodeInfo* info) {
  ClearRGB(img);
  error.clear();
  TJpegDecodeInfo seen;
  const bool ok = DecodeInto(bytes, options, {&img, nullptr, false}, error, seen);
  if (info) *info = seen;
  return ok;
}

bool DecodeJpegImage(const QByteArray& bytes, const TJpegDecodeOptions& options, QImage& img, QString& error,
                     TJpegDecodeInfo* info) {
  img = QImage();
  error.clear();
  TJpegDecodeInfo seen;
  TDecodeTarget target;
  target.Image = &img;
  target.KeepCmyk = options.KeepCmyk;
  target.Pixels = options.Pixels;
  const bool ok = DecodeInto(bytes, options, target, error, seen);
  if (info) *info = seen;
  return ok;
}

bool DecodeJpegRows(const QByteArray& bytes, const TJpegDecodeOptions& options, const TJpegRowSink& sink,
                    QString& error, TJpegDecodeInfo* info) {
  error.clear();
  TJpegDecodeInfo seen;
  TDecodeTarget target;
  target.Rows = &sink;
  const bool ok = DecodeInto(bytes, options, target, error, seen);
  if (info) *info = seen;
  return ok;
}

QByteArray ReadJpegFileBytes(QFile& f, const TJpegDecodeOptions& options) {
  return options.FileBytes ? options.FileBytes->ReadAll(f) : f.readAll();
}

bool DecodeJpegFileImage(const QString& fileName, const TJpegDecodeOptions& options, QImage& img, QString& error,
                         TJpegDecodeInfo* info) {
  img = QImage();
  QFile f;
  QString why;
  const TOpenFileResult opened = OpenRegularFile(fileName, f, &why);
  if (opened != ofrOk) {
    error = QStringLiteral("falha ao decodificar: ") + OpenFileFailureText(opened, why);
    if (info) *info = TJpegDecodeInfo{};
    return false;
  }
  return DecodeJpegImage(ReadJpegFileBytes(f, options), options, img, error, info);
}

namespace {

// Reads the header from the open file; nothing with a destructor lives in this
// frame between setjmp and the libjpeg calls.
std::int64_t WorkingBytes(std::FILE* file) {
  jpeg_decompress_struct cinfo;
  TJpegError jerr;
  cinfo.err = jpeg_std_error(&jerr.Mgr);
  jerr.Mgr.error_exit = JpegErrorExit;
  jerr.Mgr.emit_message = [](j_common_ptr, int) {};
  if (setjmp(jerr.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    return -1;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  const bool wholeImage = jpeg_has_multiple_scans(&cinfo);
  std::int64_t bytes = 0;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& comp = cinfo.comp_info[c];
    const auto roundUp = [](std::int64_t n, int to) { return to > 0 ? (n + to - 1) / to * to : n; };
    const std::int64_t columns = roundUp(comp.width_in_blocks, comp.h_samp_factor);
    // A whole image of blocks, or the rows of blocks of a few rows of MCUs
    // with their samples.
    bytes += wholeImage ? columns * roundUp(comp.height_in_blocks, comp.v_samp_factor) * std::int64_t(sizeof(JBLOCK))
                        : columns * DCTSIZE * comp.v_samp_factor * DCTSIZE * 3;
  }
  bytes += std::int64_t(cinfo.image_width) * 4 * cinfo.max_v_samp_factor * DCTSIZE;  // colour rows
  jpeg_destroy_decompress(&cinfo);
  return bytes;
}

}  // namespace

std::int64_t JpegDecodeWorkingBytes(const QString& fileName) {
  QFile f;
  if (OpenRegularFile(fileName, f) != ofrOk) return -1;
  std::FILE* file = ::fdopen(::dup(f.handle()), "rb");
  if (!file) return -1;
  const std::int64_t bytes = WorkingBytes(file);
  std::fclose(file);
  return bytes;
}

void CmykSamplesToRGB32(QImage& img, bool adobeInverted) {
  if (img.format() != QImage::Format_RGB32) return;
  for (int y = 0; y < img.height(); ++y) {
    std::uint8_t* p = img.scanLine(y);
    for (int x = 0; x < img.width(); ++x, p += 4) {
      std::uint8_t r, g, b;
      CmykToRgb(p, adobeInverted, r, g, b);
      p[0] = b;
      p[1] = g;
      p[2] = r;
      p[3] = 0xFF;
    }
  }
}
