/*
 * Decodes photos and decorative assets into sRGB screen pictures capped at ProxyMaxSide.
 * DecodeProxySRGB checks the path first. It then sends JPEGs to the JPEG decoder at half scale,
 * with their ICC profile extracted, and other formats through DecodePictureOnWhite. Finally it
 * reduces the result and applies the colour policy. DecodeAsset keeps a PNG's alpha and sizes it
 * through a callback, which DecodeCoverAssetProxy fills with the screen cap and DecodeAssetWithin
 * with a print bound. DecodeProxyDisplayed adds EXIF rotation on top of DecodeProxySRGB.
 */
#include "render/UProxyDecode.h"

#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "model/UPictureProbe.h"
#include "platform/JpegDecoder.h"
#include "platform/PascalText.h"
#include "platform/PictureFile.h"
#include "platform/RegularFile.h"
#include "platform/Rounding.h"
#include "render/UColorManagement.h"
#include "render/UExportRendererRotation.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace {

QString LowerExtension(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  // Empty when the name has no suffix, so a file without a dot never matches an extension.
  return suffix.isEmpty() ? QString() : u'.' + LowerCase(suffix);
}

// The decoder's own prefix is replaced by the proxy's wording.
QString DecodeFailure(const QString& decoderError, const QString& path) {
  static const QString prefix = QStringLiteral("falha ao decodificar: ");
  // For example "falha ao decodificar: X" becomes "Falha ao decodificar: X"; any other decoder
  // text is replaced by the unreadable-image message with the path.
  if (decoderError.startsWith(prefix)) return QStringLiteral("Falha ao decodificar: ") + decoderError.mid(prefix.size());
  return QStringLiteral("Imagem ilegível: ") + path;
}

}  // namespace

bool DecodePictureOnWhite(const QString& path, QImage& out, QByteArray& profile, QString& err, bool* tooLarge) {
  out = QImage();
  profile.clear();
  if (tooLarge) *tooLarge = false;
  const auto refuseSize = [&] {
    if (tooLarge) *tooLarge = true;
    err = QStringLiteral("Falha ao decodificar: imagem grande demais");
    return false;
  };
  TPictureReader picture;
  QString why;
  if (!picture.Open(path, {}, &why)) {
    err = QStringLiteral("Falha ao decodificar: ") + why;
    return false;
  }
  QImageReader& reader = picture.Reader();
  const QSize size = reader.size();
  // The size from the header is checked before decoding, so an oversized file is refused without a
  // pixel buffer; an unknown size goes on to read().
  if (size.isValid() && std::int64_t(size.width()) * size.height() > MaxRGBImagePixels) return refuseSize();
  QImage image = reader.read();
  if (image.isNull()) {
    err = QStringLiteral("Falha ao decodificar: ") + PictureReadErrorText(reader);
    return false;
  }
  profile = image.colorSpace().iccProfile();
  // Laid onto white in place (a second picture of the same size would double
  // the cost of a large file): premultiplied, each channel gains white's
  // share 255 - alpha, exactly as a painter lays it over white.
  image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // A null image after the conversion is reported as too large.
  if (image.isNull()) return refuseSize();
  if (image.format() == QImage::Format_ARGB32_Premultiplied) {
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = line[x];
        const int white = 255 - qAlpha(p);
        // Premultiplied channels never exceed alpha, so each sum stays within 255; e.g. alpha 128
        // and red 100 give white 127 and red 227.
        line[x] = qRgb(qRed(p) + white, qGreen(p) + white, qBlue(p) + white);
      }
    }
    // Alpha is now 255 everywhere, so the same bytes can be read as RGB32 without another copy.
    image.reinterpretAsFormat(QImage::Format_RGB32);
  }
  out = std::move(image);
  return true;
}

bool IsJpegFileName(const QString& path) {
  const QString ext = LowerExtension(path);
  return ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg") || ext == QLatin1String(".jpe");
}

namespace {

// True when a picture can be read at `path`; else false with the reason: the
// path leads nowhere, or to a folder, FIFO or device.
bool IsPictureFilePath(const QString& path, QString& err) {
  switch (PhotoPathKind(path)) {
    case pprOk: return true;
    case pprNotRegular: err = QStringLiteral("Não é um arquivo de foto: ") + path; return false;
    default: err = QStringLiteral("Arquivo não encontrado: ") + path; return false;
  }
}

}  // namespace

bool DecodeProxySRGB(const QString& path, QImage& bmp, QString& err) {
  bmp = QImage();
  err.clear();
  if (!IsPictureFilePath(path, err)) return false;
  const bool jpeg = IsJpegFileName(path);
  QImage decoded;
  QByteArray profile;
  TJpegICCStatus status = jicNone;
  TJpegDecodeInfo info;
  QString note;
  if (jpeg) {
    QFile f;
    QString why;
    const TOpenFileResult opened = OpenRegularFile(path, f, &why);
    if (opened != ofrOk) {
      err = QStringLiteral("Falha ao decodificar: ") + OpenFileFailureText(opened, why);
      return false;
    }
    // Profile extraction reads through f, so the file is rewound before readAll hands all of it to
    // the decoder.
    status = ExtractJpegICC(f, profile);
    f.seek(0);
    TJpegDecodeOptions options;
    // Decoded at half size: a 6000 x 4000 JPEG yields 3000 x 2000 before the proxy reduction.
    options.ScaleDenom = 2;
    options.Quality = jdqBest;
    // A CMYK profile converts the stored samples, before any reduction.
    options.KeepCmyk = status == jicOk && ICCColorSpace(profile) == "CMYK";
    if (!DecodeJpegImage(f.readAll(), options, decoded, why, &info)) {
      err = DecodeFailure(why, path);
      return false;
    }
    // CMYK samples are converted right after decoding; every other JPEG waits until after the
    // reduction below.
    if (info.CmykSamples && !ApplyColorPolicyToSRGB(decoded, status, profile, path, note, err, &info)) return false;
  } else if (!DecodePictureOnWhite(path, decoded, profile, err)) {
    return false;
  }
  // Zero-sized results are refused even when the decoder reported success.
  if (decoded.width() < 1 || decoded.height() < 1) {
    err = QStringLiteral("Imagem ilegível: ") + path;
    return false;
  }

  const int longSide = std::max(decoded.width(), decoded.height());
  if (longSide > ProxyMaxSide) {
    const double k = double(ProxyMaxSide) / longSide;
    // Example: 3000 x 2000 gives k = 0.5 and 1500 x 1000. A 4001 x 1 strip would round its height
    // to 0, hence the floor of 1.
    const int w = std::max<int>(1, int(RoundHalfEven(decoded.width() * k)));
    const int h = std::max<int>(1, int(RoundHalfEven(decoded.height() * k)));
    decoded = decoded.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }

  if (jpeg && !info.CmykSamples) {
    if (!ApplyColorPolicyToSRGB(decoded, status, profile, path, note, err, &info)) return false;
  } else if (!jpeg && !profile.isEmpty()) {
    // A non-JPEG with an embedded profile is passed as jicOk; without a profile no policy runs.
    if (!ApplyColorPolicyToSRGB(decoded, jicOk, profile, path, note, err)) return false;
  }
  bmp = decoded;
  return true;
}

namespace {

// A decorative asset (see DecodeCoverAssetProxy), a PNG reduced right after
// decoding to the size ASizeFor gives for its decoded size when that is smaller.
bool DecodeAsset(const QString& path, const std::function<QSize(QSize)>& ASizeFor, QImage& graphic, QString& err) {
  graphic = QImage();
  err.clear();
  if (!IsPictureFilePath(path, err)) return false;
  // Non-PNG assets become ordinary photo proxies, and ASizeFor is not used for them.
  if (LowerExtension(path) != QLatin1String(".png")) return DecodeProxySRGB(path, graphic, err);
  TPictureReader picture;
  QString why;
  if (!picture.Open(path, "png", &why)) {
    err = QStringLiteral("Falha ao decodificar PNG: ") + why;
    return false;
  }
  QImageReader& reader = picture.Reader();
  const QSize size = reader.size();
  if (size.isValid() && std::int64_t(size.width()) * size.height() > MaxRGBImagePixels) {
    err = QStringLiteral("Falha ao decodificar PNG: imagem grande demais");
    return false;
  }
  QImage image = reader.read();
  if (image.isNull()) {
    err = QStringLiteral("Falha ao decodificar PNG: ") + PictureReadErrorText(reader);
    return false;
  }
  if (image.width() < 1 || image.height() < 1) {
    err = QStringLiteral("PNG ilegível: ") + path;
    return false;
  }
  // The size never grows and never drops below 1 x 1; e.g. a bound of 800 x 600 on a 1000 x 500
  // PNG gives 800 x 500.
  const QSize want = ASizeFor(image.size()).boundedTo(image.size()).expandedTo(QSize(1, 1));
  if (want != image.size()) {
    // Averaged on premultiplied pixels, converted in place: the decoded
    // picture is the only full-size one that ever exists.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image = SmoothlyResized(image, want);
  }
  // Stored as straight-alpha ARGB32 whether or not it was reduced.
  image.convertTo(QImage::Format_ARGB32);
  graphic = std::move(image);
  if (graphic.isNull()) {
    err = QStringLiteral("Falha ao decodificar PNG: imagem grande demais");
    return false;
  }
  return true;
}

}  // namespace

bool DecodeCoverAssetProxy(const QString& path, QImage& graphic, QString& err) {
  return DecodeAsset(
      path,
      [](QSize size) {
        const int longSide = std::max(size.width(), size.height());
        if (longSide <= ProxyMaxSide) return size;
        const double k = double(ProxyMaxSide) / longSide;
        // Example: 4500 x 3000 gives k = 1/3 and 1500 x 1000; DecodeAsset lifts any side that
        // rounds to 0 up to 1.
        return QSize(int(RoundHalfEven(size.width() * k)), int(RoundHalfEven(size.height() * k)));
      },
      graphic, err);
}

bool DecodeAssetWithin(const QString& path, const QSize& bound, QImage& graphic, QString& err) {
  // The bound is the same whatever the decoded size; boundedTo in DecodeAsset leaves smaller
  // pictures unchanged.
  return DecodeAsset(path, [bound](QSize) { return bound; }, graphic, err);
}

bool DecodeProxyDisplayed(const QString& path, TImageOrientationMode mode, QImage& bmp, QString& err) {
  if (!DecodeProxySRGB(path, bmp, err)) return false;
  // Only JPEGs in a project that applies EXIF orientation are turned; every other case returns the
  // proxy as decoded.
  if (mode != iomExifCanonical || !IsJpegFileName(path)) return true;
  const int orientation = ReadJpegEffectiveOrientation(path);
  // Orientation 1 means stored upright, so no turn is needed.
  if (orientation == 1) return true;
  QImage upright = OrientBitmapByExif(bmp, orientation);
  // A failed turn clears the proxy, so the caller never receives an unturned picture together with
  // a failure.
  if (upright.isNull()) {
    bmp = QImage();
    err = QStringLiteral("Falha ao decodificar: imagem grande demais");
    return false;
  }
  bmp = upright;
  return true;
}
