// Mask text (Base64 of a grey PNG) and the conversion of pictures into RGBA layers.
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRgba64>
#include <algorithm>
#include <cstring>

#include "platform/PictureFile.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"

using namespace gradient_object;

namespace {

// Largest side of a mask picture that is decoded.
constexpr int kMaxMaskSide = 8192;

}  // namespace

// Pictures with more than 8 bits a sample are read as RGBA64, all others as
// straight ARGB32 (an 8-bit sample v widens to v * 257, whose high byte is v).
QImage gradient_object::WithReadablePixels(const QImage& AImg) {
  // Pictures deeper than 32 bits, and 16-bit grey, become RGBA64, so that HighBytes can take the
  // high byte of each 16-bit sample; for example 0xABCD gives 0xAB.
  if (AImg.depth() > 32 || AImg.format() == QImage::Format_Grayscale16)
    return AImg.convertToFormat(QImage::Format_RGBA64);
  // ARGB32 and RGB32 are returned as they are. Every other format becomes ARGB32, so the result is
  // always in one of the three formats that HighBytes reads.
  if (AImg.format() == QImage::Format_ARGB32 || AImg.format() == QImage::Format_RGB32) return AImg;
  return AImg.convertToFormat(QImage::Format_ARGB32);
}

// Expects a picture from WithReadablePixels and returns pixel (x, y) as 8-bit ARGB; x and y must
// lie inside the picture.
QRgb gradient_object::HighBytes(const QImage& AImg, int x, int y) {
  if (AImg.format() == QImage::Format_RGBA64) {
    const QRgba64 p = reinterpret_cast<const QRgba64*>(AImg.constScanLine(y))[x];
    return qRgba(p.red() >> 8, p.green() >> 8, p.blue() >> 8, p.alpha() >> 8);
  }
  const QRgb p = reinterpret_cast<const QRgb*>(AImg.constScanLine(y))[x];
  // A picture without an alpha channel is given full alpha, whatever its top byte holds.
  return AImg.hasAlphaChannel() ? p : (p | 0xFF000000u);
}

// Returns an empty string on a null mask, a side below 1, or a failed PNG write.
QString VYXEncodeMask(const std::uint8_t* AMask, int AW, int AH) {
  if (!AMask || AW < 1 || AH < 1) return QString();
  QImage img(AW, AH, QImage::Format_Grayscale8);
  if (img.isNull()) return QString();
  // Rows are copied one at a time because a Grayscale8 scan line can be longer than AW; for
  // example AW = 3 gives 4-byte lines.
  for (int y = 0; y < AH; ++y) std::memcpy(img.scanLine(y), AMask + std::int64_t(y) * AW, size_t(AW));
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  QImageWriter writer(&buf, "png");
  if (!writer.write(img)) return QString();
  return QString::fromLatin1(png.toBase64());
}

TMaskPlane VYXDecodeMask(const QString& ABase64Png, int& AW, int& AH) {
  // AW and AH stay 0 on every failure path, where the result is null.
  AW = AH = 0;
  if (ABase64Png.isEmpty()) return nullptr;
  // Characters outside the Base64 alphabet (line breaks, blanks) are skipped.
  QByteArray text;
  text.reserve(ABase64Png.size());
  for (QChar ch : ABase64Png) {
    const char16_t c = ch.unicode();
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
        c == '/' || c == '=')
      text.append(char(c));
  }
  // With AbortOnBase64DecodingErrors, malformed text makes the result test false, and no partial
  // bytes are used.
  const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.isEmpty()) return nullptr;

  QByteArray bytes = decoded.decoded;
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  if (!PngChunksSound(buf)) return nullptr;
  QImageReader reader(&buf, "png");
  // The stream is decoded as PNG whatever its content claims.
  reader.setDecideFormatFromContent(false);
  reader.setAllocationLimit(PictureAllocationLimitMb());
  if (!reader.canRead()) return nullptr;
  // The declared size is checked before anything is decoded.
  const QSize declared = reader.size();
  // A mask side must lie between 1 and kMaxMaskSide.
  if (declared.width() < 1 || declared.height() < 1 || declared.width() > kMaxMaskSide ||
      declared.height() > kMaxMaskSide)
    return nullptr;
  QImage img;
  if (!reader.read(&img) || img.width() < 1 || img.height() < 1) return nullptr;
  const QImage px = WithReadablePixels(img);
  TMaskPlane plane = AllocPlane<std::uint8_t>(px.width(), px.height());
  if (px.isNull() || !plane) return nullptr;
  for (int y = 0; y < px.height(); ++y)
    for (int x = 0; x < px.width(); ++x)
      plane[std::int64_t(y) * px.width() + x] = std::uint8_t(qRed(HighBytes(px, x, y)));
  AW = px.width();
  AH = px.height();
  return plane;
}

TRGBALayer VYXGraphicToRGBA(const QImage& AGraphic, const QRect& ASrcRect, int& AW, int& AH) {
  AW = AH = 0;
  if (AGraphic.isNull() || AGraphic.width() < 1 || AGraphic.height() < 1) return nullptr;
  QRect r = ASrcRect;
  // A source rectangle with no area means the whole picture.
  if (r.width() < 1 || r.height() < 1) r = AGraphic.rect();
  const QImage px = WithReadablePixels(AGraphic);
  TRGBALayer layer = AllocPlane<QRgb>(r.width(), r.height());
  if (px.isNull() || !layer) return nullptr;
  const int gw = px.width(), gh = px.height();
  for (int y = 0; y < r.height(); ++y) {
    // Rows and columns outside the picture read its nearest edge pixel; for example a top of -2
    // reads row 0 twice.
    const int sy = std::clamp(r.top() + y, 0, gh - 1);
    QRgb* out = layer.get() + std::int64_t(y) * r.width();
    for (int x = 0; x < r.width(); ++x) {
      out[x] = HighBytes(px, std::clamp(r.left() + x, 0, gw - 1), sy);
    }
  }
  AW = r.width();
  AH = r.height();
  return layer;
}
