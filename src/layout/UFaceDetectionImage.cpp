// Decoding, orientation and resizing of photos for the face detector.
#include "layout/UFaceDetection.h"

#include "model/UImageOrientation.h"
#include "platform/PascalText.h"
#include "platform/PictureFile.h"
#include "platform/RegularFile.h"
#include "platform/Rounding.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <utility>

namespace {

// Only this many leading bytes are searched for the JPEG frame header.
constexpr qint64 JpegSizeScanBytes = 524288;

// Checks the header size against MaxRGBImagePixels before decoding any pixels; an unknown size
// lets decoding proceed. The image is converted to RGB888 and copied row by row because QImage
// scanlines can carry padding.
bool DecodePng(const QString& fileName, TRGBImage& img, QString& error) {
  TPictureReader picture;
  QString why;
  if (!picture.Open(fileName, "png", &why)) {
    error = QStringLiteral("falha ao decodificar: ") + why;
    return false;
  }
  QImageReader& reader = picture.Reader();
  const QSize size = reader.size();
  if (size.isValid() && std::int64_t(size.width()) * size.height() > MaxRGBImagePixels) {
    error = ImageTooLargeError();
    return false;
  }
  QImage image = reader.read();
  if (image.isNull()) {
    error = QStringLiteral("falha ao decodificar: ") + reader.errorString();
    return false;
  }
  image = image.convertToFormat(QImage::Format_RGB888);
  if (!RGBAlloc(img, image.width(), image.height())) {
    error = QStringLiteral("imagem vazia");
    return false;
  }
  const std::size_t rowBytes = std::size_t(img.W) * 3;
  for (int y = 0; y < img.H; ++y)
    std::copy_n(image.constScanLine(y), rowBytes, img.Data.data() + std::size_t(y) * rowBytes);
  return true;
}

// Uses the integer ratio of the long side to the target, rounded down to 8, 4, 2 or 1. For a
// 6000-pixel long side and a 1280 target, the ratio is 4, giving a decoded long side of 1500. A
// target of 0 or less is treated as 1.
int PreviewDenominator(std::int32_t storedW, std::int32_t storedH, std::int32_t targetLong) {
  const std::int32_t ratio = std::max(storedW, storedH) / std::max(targetLong, 1);
  if (ratio >= 8) return 8;
  if (ratio >= 4) return 4;
  if (ratio >= 2) return 2;
  return 1;
}

}  // namespace

// Walks the segments after the start marker. Standalone markers have no length and are skipped two
// bytes at a time. Any other segment's length counts its own two length bytes, so a segment at pos
// with length 16 puts the next marker at pos + 18. In a frame header, the height comes before the
// width.
bool ReadJpegSizeFromBytes(const QByteArray& head, std::int32_t& width, std::int32_t& height) {
  width = 0;
  height = 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(head.constData());
  const qint64 n = head.size();
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  const auto be16 = [p](qint64 i) { return int(p[i]) << 8 | int(p[i + 1]); };
  qint64 pos = 2;
  while (n - pos >= 8) {
    if (p[pos] != 0xFF) return false;
    const std::uint8_t marker = p[pos + 1];
    if (marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7)) {
      pos += 2;
      continue;
    }
    const int len = be16(pos + 2);
    if (len < 2) return false;
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof && n - pos >= 9) {
      height = be16(pos + 5);
      width = be16(pos + 7);
      return width > 0 && height > 0;
    }
    pos += len + 2;
  }
  return false;
}

// Opens only through OpenRegularFile and reads at most JpegSizeScanBytes.
bool ReadJpegSize(const QString& fileName, std::int32_t& width, std::int32_t& height) {
  width = 0;
  height = 0;
  QFile f;
  if (OpenRegularFile(fileName, f) != ofrOk) return false;
  return ReadJpegSizeFromBytes(f.read(JpegSizeScanBytes), width, height);
}

// All outputs are reset first, so failures leave defaults. The format is chosen from the
// lower-cased extension alone. Preview scaling applies only to JPEGs whose stored size could be
// read. When no stored size is known, as for every PNG, the decoded size is reported instead.
bool DecodeImageRGB(const QString& fileName, TRGBImage& img, std::int32_t& exifOrientation,
                    std::int32_t& scaleDenom, std::int32_t& storedW, std::int32_t& storedH, TFaceDecodeMode mode,
                    std::int32_t targetLong, QString& error) {
  ClearRGB(img);
  exifOrientation = 1;
  scaleDenom = 1;
  storedW = 0;
  storedH = 0;
  error.clear();
  const QFileInfo fi(fileName);
  if (!fi.isFile()) {
    error = QStringLiteral("arquivo não encontrado");
    return false;
  }
  const QString ext = fi.suffix().isEmpty() ? QString() : u'.' + LowerCase(fi.suffix());
  const bool jpeg = ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg") || ext == QLatin1String(".jpe");
  if (!jpeg && ext != QLatin1String(".png")) {
    error = QStringLiteral("formato não suportado: ") + ext;
    return false;
  }

  bool ok;
  if (jpeg) {
    exifOrientation = ReadJpegEffectiveOrientation(fileName);
    // A failed header read leaves storedW and storedH at 0, so the decoded size fills them later.
    ReadJpegSize(fileName, storedW, storedH);
    if (mode == fdmPreview && targetLong > 0 && storedW > 0 && storedH > 0)
      scaleDenom = PreviewDenominator(storedW, storedH, targetLong);
    QFile f;
    QString why;
    const TOpenFileResult opened = OpenRegularFile(fileName, f, &why);
    if (opened != ofrOk) {
      error = QStringLiteral("falha ao decodificar: ") + OpenFileFailureText(opened, why);
      return false;
    }
    TJpegDecodeOptions options;
    options.ScaleDenom = scaleDenom;
    options.Quality = jdqFastest;
    ok = DecodeJpegRGB(f.readAll(), options, img, error);
  } else {
    ok = DecodePng(fileName, img, error);
  }
  if (!ok) return false;
  if (img.W < 1 || img.H < 1) {
    error = QStringLiteral("imagem vazia");
    return false;
  }
  if (storedW <= 0 || storedH <= 0) {
    storedW = img.W;
    storedH = img.H;
  }
  return true;
}

// Allocates a fresh scratch buffer on every call.
void ApplyExifOrientation(TRGBImage& img, std::int32_t orientation) {
  TRGBImage scratch;
  ApplyExifOrientation(img, orientation, scratch);
}

// Each source pixel goes to the destination given by the linear mapping. The swap leaves the
// result in img and the old buffer in scratch for reuse. Orientation 1 or an empty image returns
// unchanged.
void ApplyExifOrientation(TRGBImage& img, std::int32_t orientation, TRGBImage& scratch) {
  const int o = NormalizeExifOrientation(orientation);
  if (o == 1 || img.W < 1 || img.H < 1) return;
  const bool swap = ExifOrientationSwapsAxes(o);
  TRGBImage& out = scratch;
  out.W = swap ? img.H : img.W;
  out.H = swap ? img.W : img.H;
  // Turning or mirroring keeps the pixel count, so the byte size is unchanged.
  out.Data.resize(img.Data.size());  // every byte is written below
  const TOrientationMapping m = OrientationMapping(o, img.W, img.H);
  const std::uint8_t* src = img.Data.data();
  for (int y = 0; y < img.H; ++y)
    for (int x = 0; x < img.W; ++x, src += 3) {
      const int ox = m.X0 + m.XfromX * x + m.XfromY * y;
      const int oy = m.Y0 + m.YfromX * x + m.YfromY * y;
      std::copy_n(src, 3, out.Data.data() + (std::size_t(oy) * std::size_t(out.W) + std::size_t(ox)) * 3);
    }
  std::swap(img, out);
}

TRGBImage ResizeRGB(const TRGBImage& src, std::int32_t newW, std::int32_t newH) {
  TRGBImage dst;
  ResizeRGBInto(src, newW, newH, dst);
  return dst;
}

// Same-size input is copied, and an empty source clears dst. The source position is (x + 0.5) *
// scale - 0.5, floored at 0, and neighbours clamp at the last column and row. For 4000 to 1280, sx
// = 3.125, so x = 0 gives gx = 1.0625, x0 = 1, x1 = 2 and fx = 0.0625. The column tables are
// computed once and reused for every row, and each channel is rounded half to even and clamped to
// 0..255.
void ResizeRGBInto(const TRGBImage& src, std::int32_t newW, std::int32_t newH, TRGBImage& dst) {
  if (newW == src.W && newH == src.H) {
    dst = src;
    return;
  }
  if (src.W < 1 || src.H < 1) {
    ClearRGB(dst);
    return;
  }
  if (!RGBAlloc(dst, newW, newH)) return;
  const double sx = double(src.W) / newW, sy = double(src.H) / newH;
  std::vector<int> x0s(newW), x1s(newW);
  std::vector<double> fxs(newW);
  for (int x = 0; x < newW; ++x) {
    const double gx = std::max(0.0, (x + 0.5) * sx - 0.5);
    x0s[x] = std::min(int(gx), src.W - 1);
    x1s[x] = std::min(x0s[x] + 1, src.W - 1);
    fxs[x] = gx - x0s[x];
  }
  const auto px = [&src](int x, int y) { return src.Data.data() + (std::size_t(y) * std::size_t(src.W) + x) * 3; };
  std::uint8_t* out = dst.Data.data();
  for (int y = 0; y < newH; ++y) {
    const double gy = std::max(0.0, (y + 0.5) * sy - 0.5);
    const int y0 = std::min(int(gy), src.H - 1), y1 = std::min(y0 + 1, src.H - 1);
    const double fy = gy - y0;
    for (int x = 0; x < newW; ++x, out += 3) {
      const double fx = fxs[x];
      const std::uint8_t *p00 = px(x0s[x], y0), *p10 = px(x1s[x], y0), *p01 = px(x0s[x], y1),
                         *p11 = px(x1s[x], y1);
      for (int c = 0; c < 3; ++c) {
        const double v = p00[c] * (1 - fx) * (1 - fy) + p10[c] * fx * (1 - fy) + p01[c] * (1 - fx) * fy +
                         p11[c] * fx * fy;
        out[c] = std::uint8_t(std::clamp<std::int64_t>(RoundHalfEven(v), 0, 255));
      }
    }
  }
}
