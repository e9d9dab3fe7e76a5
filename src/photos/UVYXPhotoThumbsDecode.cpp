/*
 * Decodes picture files into small images for thumbnails. For a JPEG-suffixed file,
 * ReadImageParamsFromAuthority first reads the header into a TImageParams. LoadJpegForThumb then
 * tries the embedded thumbnail: it is read, turned, trimmed of dark bands, matched to the main
 * image's orientation, and kept only when its shape matches the photo and it reaches the box.
 * Otherwise the main image is decoded at a reduced DCT scale. Other suffixes go through Qt's
 * readers at full size, and ResizeToThumbBox fits any result into the box with a 16-bit bilinear
 * resample.
 */
#include "photos/UVYXPhotoThumbsDecode.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "platform/JpegDecoder.h"
#include "platform/PictureFile.h"
#include "platform/RegularFile.h"
#include "platform/Rounding.h"

namespace {

// The most one APP1 segment can carry after its length field.
constexpr std::int64_t kMaxApp1Payload = 65533;
// An embedded thumbnail is used only when its shape is the photo's within this.
constexpr double kAspectTolerance = 0.02;
// Brightest channel value that still counts as part of a black band.
constexpr int kDarkBandLevel = 40;

// Only the suffix decides; a misnamed non-JPEG takes the JPEG path and is reported unsupported
// when its header cannot be read.
bool IsJpegExtension(const QString& AFileName) {
  const QString ext = QFileInfo(AFileName).suffix().toLower();
  return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jpe");
}

// Alpha is ignored; all three colour channels must be at most kDarkBandLevel.
bool IsDark(QRgb c) { return qRed(c) <= kDarkBandLevel && qGreen(c) <= kDarkBandLevel && qBlue(c) <= kDarkBandLevel; }

bool RowDark(const QImage& img, int y) {
  // Reads the scan line as QRgb, so the image must already be 32-bit (TrimDarkBands converts it
  // first).
  const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
  return std::all_of(line, line + img.width(), IsDark);
}

// Only rows top..bottom are checked, so bands already trimmed off the top and bottom don't keep a
// column from counting as dark.
bool ColumnDark(const QImage& img, int x, int top, int bottom) {
  for (int y = top; y < bottom; ++y)
    if (!IsDark(reinterpret_cast<const QRgb*>(img.constScanLine(y))[x])) return false;
  return true;
}

// A 32-bit image (RGB32, or ARGB32 when the picture has alpha).
QImage To32Bit(const QImage& img) {
  // Other formats, ARGB32_Premultiplied included, are converted.
  if (img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32) return img;
  return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// The embedded thumbnail's bytes; the length the file states is held to the
// bytes present and to one APP1 segment.
QByteArray ReadThumbBytes(const QString& AFileName, const TImageParams& AParams) {
  QFile f;
  if (OpenRegularFile(AFileName, f) != ofrOk) return {};
  const std::int64_t present = f.size() - AParams.ThumbOffset;
  // Example: ThumbSize 80000 with 70000 bytes after the offset gives min(80000, 70000, 65533) =
  // 65533. An offset past the end makes present negative, so nothing is read.
  const std::int64_t len = std::min({AParams.ThumbSize, present, kMaxApp1Payload});
  if (len <= 0 || !f.seek(AParams.ThumbOffset)) return {};
  return f.read(len);
}

bool AspectMatches(int w, int h, int mainW, int mainH) {
  if (w <= 0 || h <= 0 || mainW <= 0 || mainH <= 0) return false;
  // Ratio of the two aspect ratios. 160x120 against 4000x3000 gives 1.0 and matches; against
  // 6000x4000 it gives 0.889 and is rejected.
  const double ratio = (double(w) / h) / (double(mainW) / mainH);
  return std::abs(ratio - 1.0) <= kAspectTolerance;
}

}  // namespace

bool ReadImageParamsFromAuthority(const QString& AFileName, TImageParams& AParams) {
  AParams = TImageParams{};
  // Orientation stays 0 when the header cannot be read.
  AParams.Orientation = 0;
  AParams.ThumbOrientation = 0;
  TJpegOrientationInfo info;
  InitOrientationInfo(info);
  if (!ReadJpegOrientationInfo(AFileName, info)) return false;
  AParams.Width = info.RawWidth;
  AParams.Height = info.RawHeight;
  AParams.Orientation = info.EffectiveOrientation;
  AParams.ThumbWidth = info.ThumbnailWidth;
  AParams.ThumbHeight = info.ThumbnailHeight;
  // A thumbnail without its own orientation is taken as upright (1).
  AParams.ThumbOrientation = info.HasThumbnailOrientation ? info.ThumbnailOrientation : 1;
  AParams.ThumbOffset = info.ThumbnailOffset;
  AParams.ThumbSize = info.ThumbnailSize;
  return true;
}

TJPEGScale PickJpegScale(int W, int H, int AMaxW, int AMaxH) {
  if (W <= 0 || H <= 0 || AMaxW <= 0 || AMaxH <= 0) return jsFullSize;
  // Example: 4000x3000 into 300x200 gives max(13.3, 15) = 15, so eighth scale (500x375). 1000x800
  // into 300x300 gives 3.33, so half scale (500x400), which still covers the box.
  const double ratio = std::max(double(W) / AMaxW, double(H) / AMaxH);
  if (ratio >= 8) return jsEighth;
  if (ratio >= 4) return jsQuarter;
  if (ratio >= 2) return jsHalf;
  return jsFullSize;
}

void RotateImage(QImage& AImg, int AOrientation) {
  if (AOrientation <= 1 || AOrientation > 8 || AImg.isNull()) return;
  AImg = OrientBitmapByExif(AImg, AOrientation);
}

void NormalizeThumbnailToMainVisual(QImage& AImg, const TImageParams& AParams) {
  if (AImg.isNull() || AImg.width() == 0 || AImg.height() == 0) return;
  const int o = NormalizeExifOrientation(AParams.Orientation);
  // Orientations that swap axes make the main image show Height x Width, so the classes are
  // compared on that visual size.
  const bool swap = ExifOrientationSwapsAxes(o);
  const int mainClass = swap ? AspectClass(AParams.Height, AParams.Width) : AspectClass(AParams.Width, AParams.Height);
  const int thumbClass = AspectClass(AImg.width(), AImg.height());
  // A class of 0 on either side leaves the thumbnail untouched.
  if (mainClass == 0 || thumbClass == 0) return;
  // A mismatch without an axis swap is left alone here; AspectMatches rejects it later.
  if (thumbClass != mainClass && swap) RotateImage(AImg, o);
}

void TrimDarkBands(QImage& AImg) {
  if (AImg.isNull()) return;
  // The image stays converted even when nothing is trimmed.
  AImg = To32Bit(AImg);
  int top = 0, bottom = AImg.height();
  while (top < bottom && RowDark(AImg, top)) ++top;
  // The bottom scan only runs once a light row exists, so it cannot cross top.
  if (top == bottom) return;  // dark all over: no bands to speak of
  while (bottom > top && RowDark(AImg, bottom - 1)) --bottom;
  int left = 0, right = AImg.width();
  while (left < right && ColumnDark(AImg, left, top, bottom)) ++left;
  while (right > left && ColumnDark(AImg, right - 1, top, bottom)) --right;
  // Copies only when at least one edge moved.
  if (top > 0 || left > 0 || bottom < AImg.height() || right < AImg.width())
    AImg = AImg.copy(left, top, right - left, bottom - top);
}

QImage BilinearResize(const QImage& ASrc, int ANewW, int ANewH) {
  const QImage src = ASrc.isNull() ? ASrc : To32Bit(ASrc);
  // A null source still yields an RGB32 target.
  const QImage::Format fmt = src.isNull() ? QImage::Format_RGB32 : src.format();
  QImage out(std::max(0, ANewW), std::max(0, ANewH), fmt);
  const int sw = src.width(), sh = src.height();
  if (sw == 0 || sh == 0 || ANewW <= 0 || ANewH <= 0 || out.isNull()) return out;

  struct TTap {
    int I0, I1;
    double F;
  };
  const auto taps = [](int srcLen, int newLen) {
    std::vector<TTap> t(static_cast<std::size_t>(newLen));
    for (int i = 0; i < newLen; ++i) {
      // Corner-aligned: the first and last targets hit the first and last source pixels. srcLen 4,
      // newLen 3, i 1 gives g 1.5, so taps 1 and 2 at F 0.5. A single target takes pixel 0.
      const double g = newLen < 2 ? 0.0 : double(srcLen - 1) * i / (newLen - 1);
      const int i0 = int(g);
      t[std::size_t(i)] = {i0, std::min(i0 + 1, srcLen - 1), g - i0};
    }
    return t;
  };
  const std::vector<TTap> xs = taps(sw, ANewW), ys = taps(sh, ANewH);
  // Channel c (0 blue .. 3 alpha) of a pixel at 16 bits.
  const auto ch = [](QRgb p, int c) { return double(((p >> (8 * c)) & 0xFF) * 257); };
  for (int y = 0; y < ANewH; ++y) {
    const TTap& ty = ys[std::size_t(y)];
    const auto* row0 = reinterpret_cast<const QRgb*>(src.constScanLine(ty.I0));
    const auto* row1 = reinterpret_cast<const QRgb*>(src.constScanLine(ty.I1));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < ANewW; ++x) {
      const TTap& tx = xs[std::size_t(x)];
      const QRgb p00 = row0[tx.I0], p10 = row0[tx.I1], p01 = row1[tx.I0], p11 = row1[tx.I1];
      QRgb result = 0;
      for (int c = 0; c < 4; ++c) {
        // Each row is interpolated and rounded on its own, then the two are blended vertically.
        // Example: 0 and 255 at F 0.5 gives 32767.5, which rounds half-even to 32768, and >> 8
        // gives 128.
        const double top = double(RoundHalfEven(ch(p00, c) + (ch(p10, c) - ch(p00, c)) * tx.F));
        const double bottom = double(RoundHalfEven(ch(p01, c) + (ch(p11, c) - ch(p01, c)) * tx.F));
        const std::int64_t v16 = RoundHalfEven(top + (bottom - top) * ty.F);
        result |= QRgb(std::clamp<std::int64_t>(v16, 0, 65535) >> 8) << (8 * c);
      }
      dst[x] = result;
    }
  }
  return out;
}

bool ThumbSizeInBox(int ASrcW, int ASrcH, int ABoxW, int ABoxH, int& ANewW, int& ANewH) {
  if (ASrcW <= 0 || ASrcH <= 0) return false;
  // The cap of 1.0 means no enlarging. 4000x3000 in a 160x120 box gives 0.04, so 160x120; 100x50
  // stays 100x50. A box side of 0 or less still yields at least 1 x 1.
  const double scale = std::min({double(ABoxH) / ASrcH, double(ABoxW) / ASrcW, 1.0});
  ANewW = int(std::max<std::int64_t>(1, RoundHalfEven(ASrcW * scale)));
  ANewH = int(std::max<std::int64_t>(1, RoundHalfEven(ASrcH * scale)));
  return true;
}

QImage ResizeToThumbBox(const QImage& ASrc, int ABoxW, int ABoxH) {
  int w = 0, h = 0;
  if (ASrc.isNull() || !ThumbSizeInBox(ASrc.width(), ASrc.height(), ABoxW, ABoxH, w, h)) return {};
  return BilinearResize(ASrc, w, h);
}

QImage LoadJpegForThumb(const QString& AFileName, const TImageParams& AParams, int AMaxW, int AMaxH,
                        TThumbSource* ASource) {
  // Reset first so every early return reports tsNone.
  if (ASource) *ASource = tsNone;
  TJpegDecodeOptions options;
  options.Quality = jdqFastest;
  QString error;
  // The thumbnail is tried when its size is undeclared, or when the declared size reaches the box
  // in at least one direction.
  const bool declared = AParams.ThumbWidth > 0 || AParams.ThumbHeight > 0;
  if (AParams.ThumbOffset > 0 && AParams.ThumbSize > 0 &&
      (!declared || AParams.ThumbWidth >= AMaxW || AParams.ThumbHeight >= AMaxH)) {
    QImage thumb;
    const QByteArray bytes = ReadThumbBytes(AFileName, AParams);
    if (!bytes.isEmpty() && DecodeJpegImage(bytes, options, thumb, error)) {
      RotateImage(thumb, AParams.ThumbOrientation);
      // Cameras letterbox the photo into a fixed thumbnail shape: only the
      // picture inside the bands counts, and only when it is the photo's shape.
      TrimDarkBands(thumb);
      NormalizeThumbnailToMainVisual(thumb, AParams);
      // The main image's visual size after its orientation, to compare the thumbnail against.
      const bool swap = ExifOrientationSwapsAxes(NormalizeExifOrientation(AParams.Orientation));
      const int mainW = swap ? AParams.Height : AParams.Width;
      const int mainH = swap ? AParams.Width : AParams.Height;
      // A thumbnail that fails here falls through to the main-image decode, keeping the fastest
      // quality.
      if (AspectMatches(thumb.width(), thumb.height(), mainW, mainH) &&
          (thumb.width() >= AMaxW || thumb.height() >= AMaxH)) {
        if (ASource) *ASource = tsExifThumb;
        return thumb;
      }
    }
  }
  // The scale is picked from the stored Width and Height.
  options.ScaleDenom = PickJpegScale(AParams.Width, AParams.Height, AMaxW, AMaxH);
  QImage img;
  if (!DecodeJpegFileImage(AFileName, options, img, error)) return {};
  // The decoder returns the stored orientation, so it is turned afterwards.
  RotateImage(img, AParams.Orientation);
  if (!img.isNull() && ASource) *ASource = tsMainImage;
  return img;
}

QImage LoadIntfImageThreadSafe(const QString& AFileName, int AMaxW, int AMaxH, bool* AUnsupported,
                               TThumbSource* ASource) {
  // Both outputs are reset before any return, the catch included.
  if (AUnsupported) *AUnsupported = false;
  if (ASource) *ASource = tsNone;
  try {
    if (IsJpegExtension(AFileName)) {
      TImageParams params;
      if (!ReadImageParamsFromAuthority(AFileName, params)) {
        // A header that cannot be read counts as no reader handling the file, so the caller may
        // try LoadGraphicAsBitmap.
        if (AUnsupported) *AUnsupported = true;
        return {};
      }
      return LoadJpegForThumb(AFileName, params, AMaxW, AMaxH, ASource);
    }
    const QByteArray ext = QFileInfo(AFileName).suffix().toLower().toLatin1();
    // An empty suffix, or one Qt lists no reader for, is unsupported rather than a failure.
    if (ext.isEmpty() || !QImageReader::supportedImageFormats().contains(ext)) {
      if (AUnsupported) *AUnsupported = true;
      return {};
    }
    TPictureReader picture;
    // A failed open is a reader failure: AUnsupported stays false.
    if (!picture.Open(AFileName, ext)) return {};
    QImageReader& reader = picture.Reader();
    // Qt's own orientation handling is off; the image comes back as stored.
    reader.setAutoTransform(false);
    const QImage img = reader.read();
    if (img.isNull()) return {};
    if (ASource) *ASource = tsOtherFormat;
    return To32Bit(img);
  } catch (...) {
    return {};
  }
}

QImage LoadGraphicAsBitmap(const QString& AFileName) {
  try {
    TPictureReader picture;
    if (!picture.Open(AFileName, {})) return {};
    QImageReader& reader = picture.Reader();
    // The format comes from the bytes, not the suffix.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QImage img = reader.read();
    if (img.isNull() || img.width() <= 0 || img.height() <= 0) return {};
    QImage out(img.size(), QImage::Format_RGB32);
    if (out.isNull()) return {};
    // Filled white first, so transparent areas come out white in the RGB32 result.
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    p.end();
    return out;
  } catch (...) {
    return {};
  }
}
