/*
 * Tests the mask text codec and the picture-to-RGBA conversion. Encoded masks must decode back to
 * the same bytes and size, and any picture decodes to the high byte of its red samples. Invalid or
 * oversized text must give no mask, with both sizes set to zero. For RGBA, a rectangle is cut from
 * a picture, with edge pixels repeated where it lies outside. The helpers build Base64 PNG text
 * either from a QImage or byte by byte.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <random>
#include <vector>

#include "render/UGradientObject.h"

namespace {

// Writes the image as PNG into memory and returns it as Base64, the form VYXDecodeMask reads.
QString PngText(const QImage& img) {
  QByteArray png;
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(QImageWriter(&buf, "png").write(img));
  return QString::fromLatin1(png.toBase64());
}

// Reflected CRC-32 as PNG chunks use it: it starts from all ones and is inverted at the end. 0u -
// (c & 1u) is all ones when the low bit is set, so the polynomial is XORed in only then, with no
// branch.
std::uint32_t Crc32(const QByteArray& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) {
    c ^= std::uint8_t(ch);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A PNG signature and a well-formed header chunk declaring w x h grey pixels,
// with no image data behind it.
QString DeclaredOnlyPng(std::uint32_t w, std::uint32_t h) {
  QByteArray chunk("IHDR");
  char dims[8];
  qToBigEndian(w, dims);
  qToBigEndian(h, dims + 4);
  chunk.append(dims, 8);
  chunk.append("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  char be[4];
  // The length field counts only the 13 data bytes (8 of size, 5 of settings), while the CRC
  // covers the type name as well.
  qToBigEndian(std::uint32_t(13), be);
  png.append(be, 4);
  png.append(chunk);
  qToBigEndian(Crc32(chunk), be);
  png.append(be, 4);
  return QString::fromLatin1(png.toBase64());
}

}  // namespace

TEST(Masks, RoundTrip) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{1, 1}, Case{37, 23}}) {
    // Seeded by the width, so each case gets its own fixed pattern.
    std::mt19937 rng(unsigned(c.w));
    std::vector<std::uint8_t> plane(size_t(c.w * c.h));
    for (auto& v : plane) v = std::uint8_t(rng());
    const QString text = VYXEncodeMask(plane.data(), c.w, c.h);
    EXPECT_FALSE(text.contains('\n'));
    int w = -1, h = -1;
    const TMaskPlane back = VYXDecodeMask(text, w, h);
    ASSERT_TRUE(back) << c.w;
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), back.get())) << c.w;

    // Line breaks and blanks in the text are skipped.
    QString wrapped;
    for (int i = 0; i < text.size(); i += 10) wrapped += text.mid(i, 10) + "\r\n ";
    const TMaskPlane again = VYXDecodeMask(wrapped, w, h);
    ASSERT_TRUE(again);
    EXPECT_TRUE(std::equal(plane.begin(), plane.end(), again.get()));
  }
  const std::uint8_t one = 7;
  int w = 0, h = 0;
  // A null plane or a zero width encodes to empty text, while a 1 x 1 plane still round-trips.
  EXPECT_TRUE(VYXEncodeMask(nullptr, 3, 3).isEmpty());
  EXPECT_TRUE(VYXEncodeMask(&one, 0, 1).isEmpty());
  EXPECT_EQ(VYXDecodeMask(VYXEncodeMask(&one, 1, 1), w, h)[0], 7);
}

TEST(Masks, OtherPicturesDecodeFromTheirRedHighByte) {
  QImage colour(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) colour.setPixel(x, y, qRgba(40 * x + 100 * y, 9, 250, 30));
  int w = 0, h = 0;
  TMaskPlane plane = VYXDecodeMask(PngText(colour), w, h);
  ASSERT_TRUE(plane);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Row-major index y * w + x: plane[1] is pixel (1, 0), whose red is 40 * 1 = 40. plane[5] is
  // pixel (2, 1), whose red is 40 * 2 + 100 = 180.
  EXPECT_EQ(plane[1], 40);  // alpha ignored
  EXPECT_EQ(plane[5], 180);

  // 0x12FE would round to 0x13 as an 8-bit value; the high byte is 0x12.
  QImage deep(2, 1, QImage::Format_Grayscale16);
  reinterpret_cast<quint16*>(deep.scanLine(0))[0] = 0x12FE;
  reinterpret_cast<quint16*>(deep.scanLine(0))[1] = 0xFFFF;
  plane = VYXDecodeMask(PngText(deep), w, h);
  ASSERT_TRUE(plane);
  EXPECT_EQ(plane[0], 0x12);
  EXPECT_EQ(plane[1], 0xFF);
}

TEST(Masks, InvalidTextGivesNoMask) {
  struct Case {
    const char* what;
    QString text;
  };
  // The truncated case keeps the first 40 characters of a valid 8 x 8 encoding. The two 8193 cases
  // are each one over the largest side, 8192, which the end of the test shows still decodes.
  const Case cases[] = {
      {"empty", QString()},
      {"only blanks", "  \r\n"},
      {"broken Base64", "iVBORw0KGgo=A"},
      {"not a picture", QString::fromLatin1(QByteArray("hello, mask").toBase64())},
      {"a JPEG-like start", QString::fromLatin1(QByteArray("\xFF\xD8\xFF\xE0 data").toBase64())},
      {"truncated PNG", VYXEncodeMask(std::vector<std::uint8_t>(64, 9).data(), 8, 8).left(40)},
      {"huge declared size", DeclaredOnlyPng(100000, 100000)},
      {"one column too wide", PngText(QImage(8193, 1, QImage::Format_Grayscale8))},
      {"one row too tall", PngText(QImage(1, 8193, QImage::Format_Grayscale8))},
  };
  for (const Case& c : cases) {
    // Starting at -1 shows that the decoder writes 0 to both sizes when it fails.
    int w = -1, h = -1;
    EXPECT_FALSE(VYXDecodeMask(c.text, w, h)) << c.what;
    EXPECT_EQ(w, 0) << c.what;
    EXPECT_EQ(h, 0) << c.what;
  }
  // The largest side allowed still decodes.
  QImage edge(8192, 1, QImage::Format_Grayscale8);
  edge.fill(200);
  int w = 0, h = 0;
  const TMaskPlane plane = VYXDecodeMask(PngText(edge), w, h);
  ASSERT_TRUE(plane);
  EXPECT_EQ(w, 8192);
  EXPECT_EQ(plane[8191], 200);
}

TEST(GraphicToRGBA, RectangleEdgesAndAlpha) {
  QImage rgb(3, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) rgb.setPixel(x, y, qRgb(x * 50, y * 70, 5));
  int w = 0, h = 0;

  // An empty rectangle takes the whole picture; no alpha channel gives 255.
  TRGBALayer all = VYXGraphicToRGBA(rgb, QRect(), w, h);
  ASSERT_TRUE(all);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // An RGB32 pixel already carries alpha 255, so equality with pixel() checks the colour and the
  // alpha together.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(all[i], rgb.pixel(i % 3, i / 3));

  // Half outside to the right and below: the last column and row repeat.
  TRGBALayer part = VYXGraphicToRGBA(rgb, QRect(2, 1, 2, 2), w, h);
  ASSERT_TRUE(part);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(part[i], rgb.pixel(2, 1)) << i;
  // And to the left and above: the first ones repeat.
  TRGBALayer before = VYXGraphicToRGBA(rgb, QRect(-1, -1, 2, 2), w, h);
  ASSERT_TRUE(before);
  EXPECT_EQ(before[0], rgb.pixel(0, 0));
  EXPECT_EQ(before[1], rgb.pixel(0, 0));
  EXPECT_EQ(before[3], rgb.pixel(0, 0));

  // With alpha: straight colours and the alpha byte; 16-bit samples give their high byte.
  QImage premul(1, 1, QImage::Format_ARGB32_Premultiplied);
  premul.setPixel(0, 0, qPremultiply(qRgba(200, 100, 50, 128)));
  TRGBALayer a = VYXGraphicToRGBA(premul, QRect(), w, h);
  ASSERT_TRUE(a);
  EXPECT_EQ(qAlpha(a[0]), 128);
  // Undoing premultiplication at alpha 128 loses precision, hence the tolerance of 1.
  EXPECT_NEAR(qRed(a[0]), 200, 1);
  EXPECT_NEAR(qBlue(a[0]), 50, 1);
  QImage deep(1, 1, QImage::Format_RGBA64);
  reinterpret_cast<QRgba64*>(deep.scanLine(0))[0] = QRgba64::fromRgba64(0x12FE, 0x34FF, 0xFFFF, 0x80FF);
  TRGBALayer d = VYXGraphicToRGBA(deep, QRect(), w, h);
  ASSERT_TRUE(d);
  EXPECT_EQ(d[0], qRgba(0x12, 0x34, 0xFF, 0x80));

  EXPECT_FALSE(VYXGraphicToRGBA(QImage(), QRect(), w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}
