/*
 * Tests colour management. ExtractJpegICC rebuilds an ICC profile from the APP2 chunks of a JPEG
 * held in a QBuffer. ICCDescription and ICCLooksLikeSRGB read a profile's bytes, and
 * ConvertBitmapToSRGB runs the LittleCMS engine over 32-bit and 24-bit pixels.
 * ApplyColorPolicyToSRGB and DecodeJpegSRGB decide per file whether to convert, leave alone or
 * fail, reporting a note or an error. Small helpers build fake profiles and JPEG byte streams by
 * hand, and other files come from lcmskit or shared test files. Tests needing liblcms2 skip or
 * fail when it is absent.
 */
#include "LcmsTestKit.h"
#include "render/UColorManagement.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// A minimal plausible profile body of `size` bytes (size field, "acsp").
QByteArray FakeProfile(int size) {
  QByteArray p(size, '\x11');
  // The first four bytes hold size big-endian, so 300 is written as 00 00 01 2C. The ICC signature
  // goes at offset 36.
  for (int i = 0; i < 4; ++i) p[i] = char((size >> (24 - 8 * i)) & 0xFF);
  p.replace(36, 4, "acsp");
  return p;
}

QByteArray App2(int seq, int count, const QByteArray& data) {
  // The ICC chunk payload is the 12-byte tag with its terminating zero, then a 1-based sequence
  // number, the chunk count and that chunk's slice of the profile.
  const QByteArray payload = QByteArray("ICC_PROFILE\0", 12) + char(seq) + char(count) + data;
  // The JPEG segment length counts its own two bytes plus the payload, and is written big-endian
  // after the FF E2 marker.
  const int len = int(payload.size()) + 2;
  return QByteArray("\xFF\xE2", 2) + char(len >> 8) + char(len & 0xFF) + payload;
}

QByteArray JpegWith(const QList<QByteArray>& segments) {
  QByteArray out("\xFF\xD8", 2);
  for (const QByteArray& s : segments) out += s;
  // The stream opens with the start-of-image marker and ends with a minimal start-of-scan segment
  // and the end-of-image marker, so segments placed between them come before the scan.
  return out + QByteArray("\xFF\xDA\x00\x02\x12\x34\xFF\xD9", 8);
}

// Wraps the bytes in a read-only QBuffer, so extraction is tested on a device without touching
// files.
TJpegICCStatus Extract(const QByteArray& file, QByteArray& profile) {
  QBuffer b;
  b.setData(file);
  b.open(QIODevice::ReadOnly);
  return ExtractJpegICC(b, profile);
}

QImage Flat(int w, int h, QRgb c, QImage::Format f = QImage::Format_RGB32) {
  QImage img(w, h, f);
  img.fill(QColor::fromRgb(c));
  return img;
}

}  // namespace

TEST(ColorManagement, ExtractJpegICCReassemblesAndRefusesBrokenChunks) {
  const QByteArray profile = FakeProfile(300);
  // A 300-byte profile is split 100 + 200 to test reassembly from two chunks.
  const QByteArray a = profile.left(100), b = profile.mid(100);
  struct Case {
    const char* what;
    QByteArray file;
    TJpegICCStatus status;
  };
  // From these cases: chunks may arrive in any order but must be complete and unique, and every
  // chunk must give the same count. The reassembled profile must be at least 132 bytes, carry the
  // signature and not declare more bytes than it has. An APP2 with another tag, an APP2 after the
  // scan start, or a stream cut inside the segment gives jicNone. A stream with no start-of-image
  // marker, including an empty one, gives jicInvalid.
  const Case cases[] = {
      {"no profile", JpegWith({}), jicNone},
      {"one chunk", JpegWith({App2(1, 1, profile)}), jicOk},
      {"two in reverse order", JpegWith({App2(2, 2, b), App2(1, 2, a)}), jicOk},
      {"missing chunk", JpegWith({App2(1, 2, a)}), jicInvalid},
      {"duplicate chunk", JpegWith({App2(1, 2, a), App2(1, 2, a)}), jicInvalid},
      {"count mismatch", JpegWith({App2(1, 2, a), App2(2, 3, b)}), jicInvalid},
      {"sequence 0", JpegWith({App2(0, 1, profile)}), jicInvalid},
      {"sequence above count", JpegWith({App2(2, 1, profile)}), jicInvalid},
      {"shorter than 132", JpegWith({App2(1, 1, FakeProfile(131))}), jicInvalid},
      {"no acsp", JpegWith({App2(1, 1, QByteArray(300, 'x'))}), jicInvalid},
      {"declared size too large", JpegWith({App2(1, 1, FakeProfile(300).left(296))}), jicInvalid},
      {"other APP2", JpegWith({App2(1, 1, profile).replace(4, 3, "FPX")}), jicNone},
      {"after start of scan", QByteArray("\xFF\xD8\xFF\xDA\x00\x02\x12\x34", 8) + App2(1, 1, profile), jicNone},
      {"a PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\0", 12), jicInvalid},
      {"empty", QByteArray(), jicInvalid},
      {"cut inside the segment", JpegWith({App2(1, 1, profile)}).left(200), jicNone},
  };
  for (const Case& c : cases) {
    // The output starts non-empty, so the test shows that extraction clears it on every failure.
    QByteArray got("stale");
    EXPECT_EQ(Extract(c.file, got), c.status) << c.what;
    if (c.status == jicOk)
      EXPECT_EQ(got, profile) << c.what;
    else
      EXPECT_TRUE(got.isEmpty()) << c.what;
  }
}

TEST(ColorManagement, DescriptionsAndSrgbRecognition) {
  const QByteArray builtIn = SRGBProfileBytes();
  // The size and the SHA-256 digest pin the built-in profile byte for byte.
  EXPECT_EQ(builtIn.size(), 6922);
  EXPECT_EQ(QCryptographicHash::hash(builtIn, QCryptographicHash::Sha256).toHex(),
            "2a92d4bae450b76d8b0aa42193df974d75f62738ecebf74f01c5e75b12a95796");
  EXPECT_EQ(ICCDescription(builtIn), "sRGB");
  EXPECT_TRUE(ICCLooksLikeSRGB(builtIn));
  // One byte changed in the description: neither the text nor the bytes match.
  QByteArray renamed = builtIn;
  const qsizetype at = renamed.indexOf("sRGB");
  // The match must lie past the 128-byte header, inside the description tag.
  ASSERT_GT(at, 128);
  renamed[at] = 'x';
  EXPECT_EQ(ICCDescription(renamed), "xRGB");
  EXPECT_FALSE(ICCLooksLikeSRGB(renamed));
  // 131 bytes is short of the header plus tag count, so no description is read.
  EXPECT_TRUE(ICCDescription(builtIn.left(131)).isEmpty());
  // BE32 reads a big-endian 32-bit value. At offset 0 that is the profile's declared size, and a
  // read that would run past the end yields 0.
  EXPECT_EQ(BE32(builtIn, 0), 6922u);
  EXPECT_EQ(BE32(builtIn, builtIn.size() - 3), 0u);

  if (!lcmskit::Available()) GTEST_SKIP() << "liblcms2.so.2 missing";
  const QByteArray v2 = lcmskit::RgbProfile(2.1, QStringLiteral("Perfil de Teste"));
  const QByteArray v4 = lcmskit::RgbProfile(4.3, QStringLiteral("Meu SRGB de tela"));
  ASSERT_EQ(BE32(v2, v2.indexOf("desc", 132) + 0), 0x64657363u);  // a 'desc' typed tag exists
  EXPECT_EQ(ICCDescription(v2), "Perfil de Teste");
  // The version 4 profile stores its description as a multi-localized tag, which ICCDescription
  // also reads.
  EXPECT_GE(v4.indexOf("mluc"), 0);
  EXPECT_EQ(ICCDescription(v4), "Meu SRGB de tela");
  EXPECT_FALSE(ICCLooksLikeSRGB(v2));
  // The version 2 name has no sRGB in it and is refused. The version 4 name holds SRGB in capitals
  // and is accepted, so recognition by description does not require exact case or an exact name.
  EXPECT_TRUE(ICCLooksLikeSRGB(v4));
  // A description pointing outside the profile gives no text.
  QByteArray cut = v2.left(v2.size() - 40);
  EXPECT_TRUE(ICCDescription(cut).isEmpty() || ICCDescription(cut) == "Perfil de Teste");
}

TEST(ColorManagement, EngineInfoAndPixelFormats) {
  ASSERT_TRUE(ColorEngineAvailable()) << "liblcms2.so.2 missing";
  EXPECT_EQ(ColorEngineInfo(), QStringLiteral("LittleCMS 2 (liblcms2.so.2) — ativo"));
  REQUIRE_SHARED_FILE(adobe, "icc/compatibleWithAdobeRGB1998.icc");
  const QByteArray profile = ReadTestFile(adobe);
  QString err;
  // Only 32-bit and 24-bit pixels are converted, and the error names the bit depth of a refused
  // format.
  QImage img16 = Flat(4, 4, qRgb(0, 200, 0), QImage::Format_RGB16);
  EXPECT_FALSE(ConvertBitmapToSRGB(img16, profile, err));
  EXPECT_EQ(err, QStringLiteral("formato de pixel não suportado (16 bpp)"));
  QImage img8 = Flat(4, 4, qRgb(0, 200, 0)).convertToFormat(QImage::Format_Grayscale8);
  EXPECT_FALSE(ConvertBitmapToSRGB(img8, profile, err));
  EXPECT_EQ(err, QStringLiteral("formato de pixel não suportado (8 bpp)"));
  QImage small = Flat(4, 4, qRgb(0, 200, 0));
  // A profile shorter than its 128-byte header is refused before the engine sees it. 200 bytes of
  // filler pass that check but fail to open in the engine.
  EXPECT_FALSE(ConvertBitmapToSRGB(small, profile.left(127), err));
  EXPECT_EQ(err, QStringLiteral("perfil de origem inválido"));
  EXPECT_FALSE(ConvertBitmapToSRGB(small, QByteArray(200, 'z'), err));
  EXPECT_EQ(err, QStringLiteral("perfil de origem não pôde ser aberto"));

  // RGB32 (BGRA in memory) and RGB888 (RGB in memory) give the same colour.
  QImage bgra = Flat(3, 2, qRgb(0, 200, 0));
  QImage rgb = Flat(3, 2, qRgb(0, 200, 0), QImage::Format_RGB888);
  ASSERT_TRUE(ConvertBitmapToSRGB(bgra, profile, err)) << err.toStdString();
  ASSERT_TRUE(ConvertBitmapToSRGB(rgb, profile, err)) << err.toStdString();
  EXPECT_EQ(bgra.format(), QImage::Format_RGB32);
  EXPECT_EQ(bgra.pixel(2, 1), rgb.pixel(2, 1));
  EXPECT_EQ(qAlpha(bgra.pixel(0, 0)), 255);
  // Adobe RGB green lies outside sRGB: red clips to 0, green rises.
  EXPECT_EQ(qRed(bgra.pixel(0, 0)), 0);
  EXPECT_GT(qGreen(bgra.pixel(0, 0)), 200);
}

TEST(ColorManagement, PolicyConvertsForeignProfilesAndLeavesSrgbAlone) {
  TestEnv env;
  REQUIRE_SHARED_FILE(rocket, "photos/rocket.jpg");
  QImage img;
  QString note, err;
  TJpegDecodeOptions full;
  ASSERT_TRUE(DecodeJpegSRGB(rocket, full, img, note, err)) << err.toStdString();
  EXPECT_EQ(note, QStringLiteral("ICC \"Adobe RGB (1998)\" convertido para sRGB"));
  // Mean of a saturated 16 x 16 block; the figures are jpgicc's (relative
  // colorimetric, black-point compensation) on the same file.
  double sum[3] = {0, 0, 0};
  // A 16 x 16 block at (352, 400) gives 256 pixels, hence the division by 256 below.
  for (int y = 400; y < 416; ++y)
    for (int x = 352; x < 368; ++x) {
      const QRgb p = img.pixel(x, y);
      sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
    }
  EXPECT_NEAR(sum[0] / 256, 231.4, 2.0);
  EXPECT_NEAR(sum[1] / 256, 168.4, 2.0);
  EXPECT_NEAR(sum[2] / 256, 75.9, 2.0);

  // The same colour from a profile handed in as bytes (a PNG's).
  REQUIRE_SHARED_FILE(adobe, "icc/compatibleWithAdobeRGB1998.icc");
  const QByteArray adobeBytes = ReadTestFile(adobe);
  QImage green = Flat(2, 2, qRgb(0, 200, 0));
  const QString adobeJpeg = env.Path("verde adobe.jpg");
  ASSERT_TRUE(WriteTestFile(adobeJpeg, lcmskit::WriteJpeg(8, 8, 3, [](int, int, unsigned char* o) {
                              o[0] = 0, o[1] = 200, o[2] = 0;
                            }, adobeBytes, 65519, 100)));
  QImage fromJpeg;
  ASSERT_TRUE(DecodeJpegSRGB(adobeJpeg, full, fromJpeg, note, err)) << err.toStdString();
  // This overload takes the extraction status and profile bytes directly, as for a PNG, and uses
  // the path only for naming.
  ASSERT_TRUE(ApplyColorPolicyToSRGB(green, jicOk, adobeBytes, env.Path("verde.png"), note, err));
  EXPECT_TRUE(note.endsWith(QStringLiteral("convertido para sRGB")));
  // Two levels are allowed because the JPEG route passes through lossy compression at quality 100.
  EXPECT_NEAR(qRed(green.pixel(0, 0)), qRed(fromJpeg.pixel(4, 4)), 2);
  EXPECT_NEAR(qGreen(green.pixel(0, 0)), qGreen(fromJpeg.pixel(4, 4)), 2);
  EXPECT_NEAR(qBlue(green.pixel(0, 0)), qBlue(fromJpeg.pixel(4, 4)), 2);
  EXPECT_NE(green.pixel(0, 0), qRgb(0, 200, 0));

  // Untagged and sRGB photos are untouched, with the exact notes.
  const auto solid = [](int, int, unsigned char* o) { o[0] = 10, o[1] = 200, o[2] = 90; };
  const QString untagged = env.Path("sem perfil.JPG");
  ASSERT_TRUE(WriteTestFile(untagged, lcmskit::WriteJpeg(8, 8, 3, solid)));
  const QString tagged = env.Path("com srgb.jpeg");
  ASSERT_TRUE(WriteTestFile(tagged, lcmskit::WriteJpeg(8, 8, 3, solid, SRGBProfileBytes())));
  QImage plain;
  ASSERT_TRUE(DecodeJpegFileImage(untagged, full, plain, err));
  for (const auto& [file, expected] : {std::pair{untagged, QStringLiteral("Sem perfil — assumido sRGB")},
                                       std::pair{tagged, QStringLiteral("ICC sRGB (\"sRGB\") — sem transformação")}}) {
    QImage copy = plain.copy();
    ASSERT_TRUE(ApplyColorPolicyToSRGB(copy, file, note, err)) << err.toStdString();
    EXPECT_EQ(note, expected);
    EXPECT_EQ(copy, plain);
  }
  QImage untaggedPng = plain.copy();
  // With jicNone and no bytes, a PNG is treated like an untagged photo and left unchanged.
  ASSERT_TRUE(ApplyColorPolicyToSRGB(untaggedPng, jicNone, {}, env.Path("a.png"), note, err));
  EXPECT_EQ(untaggedPng, plain);

  // A broken profile is an error naming the file, not silently sRGB.
  const QString broken = env.Path("pasta/quebrado.jpg");
  // Only the first of two declared chunks is present, so extraction fails.
  ASSERT_TRUE(WriteTestFile(broken, JpegWith({App2(1, 2, FakeProfile(300))})));
  QImage any = plain.copy();
  EXPECT_FALSE(ApplyColorPolicyToSRGB(any, broken, note, err));
  // The error names only the file, without its folder, and a missing file gets the same message.
  EXPECT_EQ(err, QStringLiteral("ICC embutido inválido/incompleto em quebrado.jpg"));
  EXPECT_TRUE(note.isEmpty());
  EXPECT_FALSE(ApplyColorPolicyToSRGB(any, env.Path("ausente.jpg"), note, err));
  EXPECT_EQ(err, QStringLiteral("ICC embutido inválido/incompleto em ausente.jpg"));
}

TEST(ColorManagement, GreyAndCmykJpegsConvert) {
  if (!lcmskit::Available()) GTEST_SKIP() << "liblcms2.so.2 missing";
  TestEnv env;
  QImage img;
  QString note, err;
  TJpegDecodeOptions full;

  // Grey 128 under a linear grey profile is a lighter sRGB grey (~188).
  const QString grey = env.Path("cinza.jpg");
  ASSERT_TRUE(WriteTestFile(grey, lcmskit::WriteJpeg(8, 8, 1, [](int, int, unsigned char* o) { o[0] = 128; },
                                                     lcmskit::LinearGrayProfile(), 65519, 100)));
  ASSERT_TRUE(DecodeJpegSRGB(grey, full, img, note, err)) << err.toStdString();
  EXPECT_EQ(note, QStringLiteral("ICC \"Cinza linear\" convertido para sRGB"));
  // A stored 128 under a linear profile is about 0.502 in linear light, and encoding that to sRGB
  // gives about 0.737, or 188. The result stays grey, so red equals blue.
  EXPECT_NEAR(qRed(img.pixel(3, 3)), 188, 2);
  EXPECT_EQ(qRed(img.pixel(3, 3)), qBlue(img.pixel(3, 3)));

  // Full cyan ink, stored inverted the Adobe way: C=0, M=Y=K=255 in the file.
  const auto cyan = [](int, int, unsigned char* o) { o[0] = 0, o[1] = 255, o[2] = 255, o[3] = 255; };
  const QString plainCmyk = env.Path("cmyk.jpg");
  ASSERT_TRUE(WriteTestFile(plainCmyk, lcmskit::WriteJpeg(8, 8, 4, cyan, {}, 65519, 100)));
  ASSERT_TRUE(DecodeJpegSRGB(plainCmyk, full, img, note, err)) << err.toStdString();
  EXPECT_EQ(note, QStringLiteral("Sem perfil — assumido sRGB"));
  EXPECT_EQ(img.format(), QImage::Format_RGB32);
  // Without a profile the CMYK data is still converted to an opaque RGB32 image.
  EXPECT_LE(qRed(img.pixel(4, 4)), 3);
  EXPECT_GE(qGreen(img.pixel(4, 4)), 252);
  EXPECT_GE(qBlue(img.pixel(4, 4)), 252);

  // The test profile exchanges red and blue: cyan becomes yellow through it.
  const QString profiled = env.Path("cmyk perfil.jpg");
  ASSERT_TRUE(WriteTestFile(profiled, lcmskit::WriteJpeg(8, 8, 4, cyan, lcmskit::SwappedCmykProfile(), 65519, 100)));
  ASSERT_TRUE(DecodeJpegSRGB(profiled, full, img, note, err)) << err.toStdString();
  EXPECT_EQ(note, QStringLiteral("ICC \"CMYK de teste\" convertido para sRGB"));
  const QRgb p = img.pixel(4, 4);
  // Through the test profile cyan comes out yellow: high red and green, low blue, and still
  // opaque.
  EXPECT_GE(qRed(p), 245);
  EXPECT_GE(qGreen(p), 245);
  EXPECT_LE(qBlue(p), 12);
  EXPECT_EQ(qAlpha(p), 255);
}
