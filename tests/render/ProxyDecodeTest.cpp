/*
 * Checks the decoders that turn photos and cover assets into small proxies. It covers their sizes
 * and pixel formats and sRGB conversion driven by the JPEG extension or a PNG's embedded profile.
 * It also covers error messages that leave no image, the EXIF orientation modes, and compositing
 * translucent pictures onto white. Hostile files that claim huge dimensions are refused on every
 * decoding path, and the memory that refusal costs is measured in a child run. The helpers write a
 * three-component JPEG, with a profile if one is given, and a flat-coloured PNG.
 */
#include "LcmsTestKit.h"
#include "platform/JpegDecoder.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererCover.h"
#include "render/UGradientObject.h"
#include "render/UProxyDecode.h"
#include "support/HostilePictures.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// Each pixel has red 20 and green 180, and blue is the column number mod 256.
QByteArray Jpeg(int w, int h, const QByteArray& icc = {}) {
  return lcmskit::WriteJpeg(w, h, 3, [](int x, int, unsigned char* o) { o[0] = 20, o[1] = 180, o[2] = x % 256; },
                            icc, 65519, 90);
}

bool SavePng(const QString& path, int w, int h, QColor colour) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(colour);
  return img.save(path, "PNG");
}

}  // namespace

TEST(ProxyDecode, SizesOfPhotoAndAssetProxies) {
  TestEnv env;
  ASSERT_TRUE(WriteTestFile(env.Path("grande.jpg"), Jpeg(6000, 4000)));
  ASSERT_TRUE(WriteTestFile(env.Path("faixa.jpeg"), Jpeg(2800, 1000)));
  ASSERT_TRUE(SavePng(env.Path("quadrada.png"), 1600, 1600, QColor(0, 0, 255, 100)));
  ASSERT_TRUE(SavePng(env.Path("linha.png"), 3001, 1, Qt::red));
  struct Case {
    const char* file;
    int w, h;
  };
  // The 6000 x 4000 JPEG comes out at a quarter and the 2800 x 1000 one at half. The PNGs are
  // brought to a long side of 1500, and the 3001 x 1 line keeps its single row.
  for (const Case& c : {Case{"grande.jpg", 1500, 1000}, Case{"faixa.jpeg", 1400, 500}, Case{"quadrada.png", 1500, 1500},
                        Case{"linha.png", 1500, 1}}) {
    QImage img;
    QString err;
    ASSERT_TRUE(DecodeProxySRGB(env.Path(c.file), img, err)) << c.file << " " << err.toStdString();
    EXPECT_EQ(img.size(), QSize(c.w, c.h)) << c.file;
    EXPECT_EQ(img.format(), QImage::Format_RGB32) << c.file;
  }
  // The translucent blue PNG is drawn onto white for the photo proxy...
  QImage img;
  QString err;
  ASSERT_TRUE(DecodeProxySRGB(env.Path("quadrada.png"), img, err));
  // Alpha 100 over white gives 255 x (255 - 100) / 255 = 155 in red and green, while blue stays
  // 255.
  EXPECT_EQ(img.pixel(10, 10), qRgb(155, 155, 255));
  // ...and keeps its alpha as an asset, reduced like a photo proxy for the
  // screen, and for print only where it is larger than its box.
  ASSERT_TRUE(DecodeCoverAssetProxy(env.Path("quadrada.png"), img, err));
  // As an asset the PNG keeps ARGB32 and its alpha but is reduced to 1500 like a photo proxy.
  EXPECT_EQ(img.size(), QSize(1500, 1500));
  EXPECT_EQ(img.format(), QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(img.pixel(5, 5)), 100);
  ASSERT_TRUE(DecodeCoverAssetProxy(env.Path("linha.png"), img, err));
  EXPECT_EQ(img.size(), QSize(1500, 1));
  // Each side is limited on its own: the width of 1600 exceeds 400 and becomes 400, while the
  // height of 1600 fits within 3000 and stays.
  ASSERT_TRUE(DecodeAssetWithin(env.Path("quadrada.png"), QSize(400, 3000), img, err));
  EXPECT_EQ(img.size(), QSize(400, 1600));
  EXPECT_EQ(qAlpha(img.pixel(5, 5)), 100);
  // A box larger than the picture never enlarges it.
  ASSERT_TRUE(DecodeAssetWithin(env.Path("quadrada.png"), QSize(5000, 5000), img, err));
  EXPECT_EQ(img.size(), QSize(1600, 1600));
  ASSERT_TRUE(DecodeCoverAssetProxy(env.Path("grande.jpg"), img, err));
  EXPECT_EQ(img.size(), QSize(1500, 1000));
}

TEST(ProxyDecode, ColourPolicyFollowsTheExtensionAndThePngProfile) {
  if (!lcmskit::Available()) GTEST_SKIP() << "liblcms2.so.2 missing";
  TestEnv env;
  REQUIRE_SHARED_FILE(adobeFile, "icc/compatibleWithAdobeRGB1998.icc");
  const QByteArray adobe = ReadTestFile(adobeFile);
  const QByteArray tagged = Jpeg(64, 48, adobe);
  ASSERT_TRUE(WriteTestFile(env.Path("photo.JPG"), tagged));
  QImage raw, proxy;
  QString err;
  TJpegDecodeOptions half;
  // A half-scale decode of the same bytes, without conversion, gives the reference for the 32 x 24
  // proxy.
  half.ScaleDenom = 2;
  ASSERT_TRUE(DecodeJpegImage(tagged, half, raw, err));
  ASSERT_TRUE(DecodeProxySRGB(env.Path("photo.JPG"), proxy, err)) << err.toStdString();
  EXPECT_EQ(proxy.size(), QSize(32, 24));
  EXPECT_GT(MeanAbsDiff(raw, proxy), 5.0);  // converted
  QImage expected = raw.copy();
  QString note;
  // The proxy must equal that half-scale decode converted with the same profile, pixel for pixel.
  ASSERT_TRUE(ConvertBitmapToSRGB(expected, adobe, err));
  EXPECT_EQ(proxy, expected);

  // A PNG carrying the same profile is converted the same way; an untagged one is not.
  QImage png(8, 8, QImage::Format_RGB32);
  png.fill(qRgb(0, 200, 0));
  const QString plainPng = env.Path("sem perfil.png");
  ASSERT_TRUE(png.save(plainPng));
  png.setColorSpace(QColorSpace::fromIccProfile(adobe));
  ASSERT_TRUE(png.colorSpace().isValid());
  const QString taggedPng = env.Path("adobe.png");
  ASSERT_TRUE(png.save(taggedPng));
  // The untagged PNG passes through unchanged.
  ASSERT_TRUE(DecodeProxySRGB(plainPng, proxy, err));
  EXPECT_EQ(proxy.pixel(1, 1), qRgb(0, 200, 0));
  ASSERT_TRUE(DecodeProxySRGB(taggedPng, proxy, err)) << err.toStdString();
  QImage green(1, 1, QImage::Format_RGB32);
  green.fill(qRgb(0, 200, 0));
  ASSERT_TRUE(ConvertBitmapToSRGB(green, adobe, err));
  EXPECT_EQ(proxy.pixel(1, 1), green.pixel(0, 0));
  EXPECT_NE(proxy.pixel(1, 1), qRgb(0, 200, 0));
}

TEST(ProxyDecode, ErrorsGiveNoProxy) {
  TestEnv env;
  QImage img;
  QString err;
  const QString missing = env.Path("ausente.jpg");
  EXPECT_FALSE(DecodeProxySRGB(missing, img, err));
  EXPECT_EQ(err, QStringLiteral("Arquivo não encontrado: ") + missing);
  EXPECT_FALSE(DecodeCoverAssetProxy(env.Path("ausente.png"), img, err));
  EXPECT_EQ(err, QStringLiteral("Arquivo não encontrado: ") + env.Path("ausente.png"));

  // A valid PNG signature followed by junk makes the decoder fail instead of the file lookup.
  ASSERT_TRUE(WriteTestFile(env.Path("lixo.png"), "\x89PNG\r\n\x1a\n broken"));
  EXPECT_FALSE(DecodeCoverAssetProxy(env.Path("lixo.png"), img, err));
  EXPECT_TRUE(err.startsWith(QStringLiteral("Falha ao decodificar PNG: "))) << err.toStdString();
  EXPECT_TRUE(img.isNull());

  // A JPEG whose profile the policy refuses.
  QByteArray broken = Jpeg(16, 16, SRGBProfileBytes());
  // "ICC_PROFILE" has 11 letters plus a terminating zero, then comes the sequence byte, so +13 is
  // the total chunk count.
  broken[broken.indexOf("ICC_PROFILE") + 13] = 2;  // says 1 of 2, and 2 never comes
  ASSERT_TRUE(WriteTestFile(env.Path("quebrada.jpg"), broken));
  EXPECT_FALSE(DecodeProxySRGB(env.Path("quebrada.jpg"), img, err));
  EXPECT_EQ(err, QStringLiteral("ICC embutido inválido/incompleto em quebrada.jpg"));
  EXPECT_TRUE(img.isNull());

  REQUIRE_SHARED_FILE(truncated, "photos/truncated.jpg");
  EXPECT_FALSE(DecodeProxySRGB(truncated, img, err));
  EXPECT_TRUE(err.startsWith(QStringLiteral("Falha ao decodificar: "))) << err.toStdString();
  EXPECT_TRUE(img.isNull());
}

TEST(ProxyDecode, DisplayedProxyFollowsTheOrientationMode) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  REQUIRE_SHARED_FILE(turned, "photos/astronaut_o6.jpg");
  QImage reference, canonical, legacy, stored;
  QString err;
  ASSERT_TRUE(DecodeProxySRGB(upright, reference, err)) << err.toStdString();
  ASSERT_TRUE(DecodeProxyDisplayed(turned, iomExifCanonical, canonical, err)) << err.toStdString();
  ASSERT_TRUE(DecodeProxyDisplayed(turned, iomLegacyRaw, legacy, err));
  ASSERT_TRUE(DecodeProxySRGB(turned, stored, err));
  ASSERT_EQ(canonical.size(), reference.size());
  // Canonical mode matches the upright file within a mean difference of 4. Legacy mode stays far
  // from it and equals the plain proxy of the stored file.
  EXPECT_LT(MeanAbsDiff(canonical, reference), 4.0);
  EXPECT_GT(MeanAbsDiff(legacy, reference), 20.0);
  EXPECT_EQ(legacy, stored);
}

// Small files that ask the decoders for gigabytes are refused on every path
// that decodes a photo or an asset, at screen size and for print alike.
TEST(ProxyDecode, HostileFilesAreRefusedOnEveryDecodingPath) {
  using namespace hostile;
  TestEnv env;
  for (const auto& f : Files()) {
    const QString path = env.Path(QString::fromUtf8(f.Name));
    ASSERT_TRUE(WriteTestFile(path, f.Bytes));
    QImage img;
    QString err, note;
    QByteArray profile;
    EXPECT_FALSE(DecodeProxySRGB(path, img, err)) << f.Name;
    EXPECT_FALSE(DecodeCoverAssetProxy(path, img, err)) << f.Name;
    EXPECT_FALSE(LoadOriginalBitmap(path, nullptr, iomExifCanonical, img, note, err)) << f.Name;
    EXPECT_FALSE(LoadCoverAssetFull(path, nullptr, true, iomExifCanonical, img, note, err)) << f.Name;
    // Files whose names are not JPEG names also go through DecodePictureOnWhite and VYXDecodeMask.
    // The mask receives the file's bytes as base64.
    if (!IsJpegFileName(path)) {
      EXPECT_FALSE(DecodePictureOnWhite(path, img, profile, err)) << f.Name;
      EXPECT_EQ(err, QStringLiteral("Falha ao decodificar: estrutura PNG inválida"));
      int w = 0, h = 0;
      EXPECT_FALSE(VYXDecodeMask(QString::fromLatin1(f.Bytes.toBase64()), w, h)) << f.Name;
    }
    // No path may leave a decoded image behind.
    EXPECT_TRUE(img.isNull());
  }
}

// The hostile files above claim gigabytes; refusing them costs next to
// nothing. Measured as the peak memory of a process that runs only that test
// (the test binary itself, started again).
TEST(ProxyDecode, HostileFilesCostLittleMemory) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer's shadow memory and quarantine swamp the decoder's own peak";
#endif
  QProcess child;
  // Reruns this same test binary, limited to the hostile-file test, so the child's peak memory
  // reflects only that test.
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=ProxyDecode.HostileFilesAreRefusedOnEveryDecodingPath")});
  ASSERT_TRUE(child.waitForFinished(120000));
  // A failure in the child shows here as a non-zero exit, with its output attached.
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
  rusage usage{};
  // RUSAGE_CHILDREN reports on children that have been waited for, which waitForFinished provides.
  // The limit of 100 x 1024 KB is 100 MB.
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 100 * 1024) << "peak KB";  // ru_maxrss is in kilobytes
}

// A translucent picture laid onto white in place gives exactly what a painter
// gives laying it over white, for every alpha.
TEST(ProxyDecode, PictureOnWhiteMatchesAPainterOverWhite) {
  TestEnv env;
  QImage picture(256, 64, QImage::Format_ARGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) picture.setPixel(x, y, qRgba((x * 37 + y) % 256, (y * 91) % 256, (x * y) % 256, x));
  const QString path = env.Path("translúcida.png");
  ASSERT_TRUE(picture.save(path, "PNG"));
  QImage expected(picture.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  // The reference is the saved PNG read back and painted by QPainter over white.
  QPainter(&expected).drawImage(0, 0, QImage(path));
  QImage out;
  QByteArray profile;
  QString err;
  ASSERT_TRUE(DecodePictureOnWhite(path, out, profile, err)) << err.toStdString();
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  // The output must match the painter bit for bit, not just within a tolerance.
  EXPECT_EQ(out, expected);
}
