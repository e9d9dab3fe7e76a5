#include <gtest/gtest.h>

#include <QImage>

#include "ThumbJpegs.h"
#include "photos/UVYXPhotoThumbsDecode.h"
#include "support/HostilePictures.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

using namespace thumbjpegs;

namespace {

const QColor kThumbRed(220, 30, 30);
const QColor kMainBlue(30, 30, 220);
const QColor kGreen(30, 200, 30);

bool Reddish(QRgb c) { return qRed(c) > 150 && qBlue(c) < 90 && qGreen(c) < 90; }
bool Bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 90; }
bool Greenish(QRgb c) { return qGreen(c) > 150 && qRed(c) < 90; }
QRgb Centre(const QImage& img) { return img.pixel(img.width() / 2, img.height() / 2); }

// A thumbnail of w x h: red, letterboxed by black bands of `band` rows at the
// top and `band + 1` at the bottom.
QByteArray LetterboxedThumb(int w, int h, int band) {
  return Picture(w, h, [&](int, int y) { return y < band || y >= h - band - 1 ? QColor(0, 0, 0) : kThumbRed; });
}

// Left half red, right half green: shows which way a picture was turned.
QByteArray TwoTone(int w, int h) {
  return Picture(w, h, [w](int x, int) { return x < w / 2 ? kThumbRed : kGreen; });
}

struct TDecodeCase {
  const char* Name;
  QByteArray File;
  int ExpectW, ExpectH;        // the picture the loader hands to the resize
  TThumbSource ExpectSource;
  int BoxW, BoxH;              // the final thumbnail (0 = not checked)
};

}  // namespace

TEST(ThumbDecode, ChoosesTheCheapestFaithfulRoute) {
  TestEnv env;
  const QByteArray blue1500 = Solid(1500, 1000, kMainBlue);
  const QByteArray blue1600 = Solid(1600, 1200, kMainBlue);
  const std::vector<TDecodeCase> cases = {
      // Letterboxed 160 x 120 of a 3:2 photo: the bands go, the 3:2 picture stays.
      {"letterboxed", WithExif(HeaderOnly(6000, 4000), {0, LetterboxedThumb(160, 120, 6)}), 160, 107, tsExifThumb,
       128, 86},
      {"same shape", WithExif(HeaderOnly(4000, 3000), {0, Solid(160, 120, kThumbRed)}), 160, 120, tsExifThumb, 128, 96},
      // Too small for the box: the main image at 1/8 (188 x 125).
      {"small thumbnail", WithExif(blue1500, {0, Solid(120, 90, kThumbRed)}), 188, 125, tsMainImage, 128, 85},
      // A thumbnail of another shape than the photo is stale: the main image.
      {"stale", WithExif(blue1600, {0, Solid(160, 160, kThumbRed)}), 200, 150, tsMainImage, 128, 96},
      // An oversized stated length is held to the bytes present.
      {"oversized length", WithExif(HeaderOnly(4000, 3000), {0, Solid(160, 120, kThumbRed), 0, 0x7FFFFFF0u}), 160,
       120, tsExifThumb, 0, 0},
      {"no thumbnail", blue1500, 188, 125, tsMainImage, 128, 85},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = env.Path(QStringLiteral("%1.jpg").arg(QString::fromLatin1(c.Name)));
    ASSERT_TRUE(WriteTestFile(path, c.File));
    TThumbSource source = tsNone;
    bool unsupported = true;
    const QImage img = LoadIntfImageThreadSafe(path, 128, 128, &unsupported, &source);
    ASSERT_FALSE(img.isNull());
    EXPECT_FALSE(unsupported);
    EXPECT_EQ(source, c.ExpectSource);
    // The bands' edge rows may keep a row of the picture or lose one.
    const int tolerance = QByteArray(c.Name) == "letterboxed" ? 1 : 0;
    EXPECT_EQ(img.width(), c.ExpectW);
    EXPECT_NEAR(img.height(), c.ExpectH, tolerance);
    EXPECT_TRUE(c.ExpectSource == tsExifThumb ? Reddish(Centre(img)) : Bluish(Centre(img)));
    if (c.BoxW > 0) {
      const QImage thumb = ResizeToThumbBox(img, 128, 128);
      EXPECT_EQ(thumb.width(), c.BoxW);
      EXPECT_NEAR(thumb.height(), c.BoxH, 1);
    }
  }
}

TEST(ThumbDecode, UndeclaredThumbnailTooSmallFallsBackToTheMainImage) {
  TestEnv env;
  const QString path = env.Path("nodecl.jpg");
  ASSERT_TRUE(WriteTestFile(path, WithExif(Solid(1600, 1200, kMainBlue), {0, Solid(100, 75, kThumbRed)})));
  TImageParams params;
  ASSERT_TRUE(ReadImageParamsFromAuthority(path, params));
  EXPECT_GT(params.ThumbOffset, 0);
  params.ThumbWidth = params.ThumbHeight = 0;  // a header that does not declare it
  TThumbSource source = tsNone;
  const QImage img = LoadJpegForThumb(path, params, 128, 128, &source);
  EXPECT_EQ(source, tsMainImage);
  EXPECT_EQ(img.size(), QSize(200, 150));
  // Declared but undecodable bytes are no thumbnail either.
  ASSERT_TRUE(WriteTestFile(path, WithExif(Solid(1600, 1200, kMainBlue), {0, QByteArray(400, '\x11')})));
  ASSERT_TRUE(ReadImageParamsFromAuthority(path, params));
  EXPECT_EQ(LoadJpegForThumb(path, params, 128, 128, &source).size(), QSize(200, 150));
  EXPECT_EQ(source, tsMainImage);
}

TEST(ThumbDecode, PortraitPhotosGetUprightThumbnails) {
  TestEnv env;
  // Stored landscape, shown portrait (orientation 6); the thumbnail stored
  // landscape is turned with the photo, one already portrait is kept.
  const QString turned = env.Path("o6.jpg");
  ASSERT_TRUE(WriteTestFile(turned, WithExif(HeaderOnly(4000, 3000), {6, TwoTone(160, 120)})));
  QImage img = LoadIntfImageThreadSafe(turned, 128, 128);
  ASSERT_EQ(img.size(), QSize(120, 160));
  EXPECT_TRUE(Reddish(img.pixel(60, 10)));  // the stored left half ends on top
  EXPECT_TRUE(Greenish(img.pixel(60, 150)));

  const QString kept = env.Path("o6p.jpg");
  ASSERT_TRUE(WriteTestFile(kept, WithExif(HeaderOnly(4000, 3000), {6, TwoTone(120, 160)})));
  img = LoadIntfImageThreadSafe(kept, 128, 128);
  ASSERT_EQ(img.size(), QSize(120, 160));
  EXPECT_TRUE(Reddish(img.pixel(10, 80)));
  EXPECT_TRUE(Greenish(img.pixel(110, 80)));

  // The main image itself is turned by its tag: 1500 x 1000 stored, 125 x 188 shown.
  const QString main = env.Path("o6main.jpg");
  ASSERT_TRUE(WriteTestFile(main, WithExif(TwoTone(1504, 1000), {6, {}})));
  img = LoadIntfImageThreadSafe(main, 128, 128);
  ASSERT_EQ(img.size(), QSize(125, 188));
  EXPECT_TRUE(Reddish(img.pixel(60, 20)));
}

TEST(ThumbDecode, OtherFormatsAndBadFiles) {
  TestEnv env;
  const auto savePng = [&](const QString& name, int w, int h) {
    QImage png(w, h, QImage::Format_ARGB32);
    png.fill(QColor(0, 0, 0, 0));
    png.setPixelColor(w / 2, h / 2, kGreen);
    EXPECT_TRUE(png.save(env.Path(name), "PNG"));
    return env.Path(name);
  };
  TThumbSource source = tsNone;
  const QImage wide = LoadIntfImageThreadSafe(savePng("wide.png", 200, 100), 128, 128, nullptr, &source);
  EXPECT_EQ(source, tsOtherFormat);
  EXPECT_EQ(ResizeToThumbBox(wide, 128, 128).size(), QSize(128, 64));
  const QImage small = LoadIntfImageThreadSafe(savePng("small.png", 50, 40), 128, 128);
  EXPECT_EQ(ResizeToThumbBox(small, 128, 128).size(), QSize(50, 40));

  // A PNG under a JPEG name: no reader here takes it, the fallback decoder
  // does, and shows its transparency as white.
  const QString disguised = env.Path("png.jpg");
  ASSERT_TRUE(WriteTestFile(disguised, ReadTestFile(env.Path("small.png"))));
  bool unsupported = false;
  EXPECT_TRUE(LoadIntfImageThreadSafe(disguised, 128, 128, &unsupported).isNull());
  EXPECT_TRUE(unsupported);
  const QImage fallback = LoadGraphicAsBitmap(disguised);
  ASSERT_EQ(fallback.size(), QSize(50, 40));
  EXPECT_EQ(fallback.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(fallback.pixel(25, 20), kGreen.rgb());

  // A damaged JPEG with a readable header is a decoding failure, not a case
  // for the fallback; a file nothing can read fails both ways.
  const QString broken = env.Path("broken.jpg");
  ASSERT_TRUE(WriteTestFile(broken, HeaderOnly(640, 480)));
  EXPECT_TRUE(LoadIntfImageThreadSafe(broken, 128, 128, &unsupported).isNull());
  EXPECT_FALSE(unsupported);
  const QString junk = env.Path("junk.xyz");
  ASSERT_TRUE(WriteTestFile(junk, QByteArray(64, 'x')));
  EXPECT_TRUE(LoadIntfImageThreadSafe(junk, 128, 128, &unsupported).isNull());
  EXPECT_TRUE(unsupported);
  EXPECT_TRUE(LoadGraphicAsBitmap(junk).isNull());
  EXPECT_TRUE(LoadGraphicAsBitmap(env.Path("absent.png")).isNull());
}

TEST(ThumbDecode, CmykJpegLoads) {
  TestEnv env;
  // Full magenta and yellow ink make red; libjpeg marks CMYK files the Adobe
  // way, so the samples are stored inverted.
  std::vector<unsigned char> s(64 * 48 * 4);
  for (std::size_t i = 0; i < s.size(); i += 4) s[i] = 255, s[i + 1] = 0, s[i + 2] = 0, s[i + 3] = 255;
  const QString path = env.Path("cmyk.jpg");
  ASSERT_TRUE(WriteTestFile(path, Encode(64, 48, 4, s)));
  const QImage img = LoadIntfImageThreadSafe(path, 128, 128);
  ASSERT_EQ(img.size(), QSize(64, 48));
  EXPECT_TRUE(Reddish(Centre(img)));
}

TEST(ThumbDecode, PickJpegScaleThresholds) {
  struct {
    int W, H, MaxW, MaxH;
    TJPEGScale Expect;
  } const cases[] = {
      {1500, 1000, 128, 128, jsEighth},   // ratio 11.7
      {1024, 100, 128, 128, jsEighth},    // exactly 8
      {1023, 100, 128, 128, jsQuarter},
      {512, 512, 128, 128, jsQuarter},    // exactly 4
      {511, 100, 128, 128, jsHalf},
      {100, 256, 128, 128, jsHalf},       // the height limits
      {255, 255, 128, 128, jsFullSize},
      {6000, 4000, 0, 128, jsFullSize},
      {0, 4000, 128, 128, jsFullSize},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PickJpegScale(c.W, c.H, c.MaxW, c.MaxH), c.Expect) << c.W << "x" << c.H << " in " << c.MaxW;
}

TEST(ThumbDecode, BilinearResizeSamplesCornerAligned) {
  // 2 x 2 source: black, white / red-ish, blue-ish.
  QImage src(2, 2, QImage::Format_RGB32);
  src.setPixel(0, 0, qRgb(0, 0, 0));
  src.setPixel(1, 0, qRgb(255, 255, 255));
  src.setPixel(0, 1, qRgb(200, 10, 0));
  src.setPixel(1, 1, qRgb(0, 10, 200));
  const QImage out = BilinearResize(src, 3, 3);
  ASSERT_EQ(out.size(), QSize(3, 3));
  EXPECT_EQ(out.format(), QImage::Format_RGB32);
  // The corners are the source's corners exactly.
  EXPECT_EQ(out.pixel(0, 0), src.pixel(0, 0));
  EXPECT_EQ(out.pixel(2, 0), src.pixel(1, 0));
  EXPECT_EQ(out.pixel(0, 2), src.pixel(0, 1));
  EXPECT_EQ(out.pixel(2, 2), src.pixel(1, 1));
  // Midpoints at 16 bits: 0 and 65535 give 32768 (ties to even), high byte 128.
  EXPECT_EQ(out.pixel(1, 0), qRgb(128, 128, 128));
  // The centre: top 32768 per channel, bottom (100*257, 10*257, 100*257).
  const QRgb centre = out.pixel(1, 1);
  EXPECT_EQ(qRed(centre), (32768 + 25700) / 2 >> 8);
  EXPECT_EQ(qGreen(centre), (32768 + 2570) / 2 >> 8);

  // One target column samples the source's first column; a 0 side is unfilled.
  const QImage column = BilinearResize(src, 1, 2);
  EXPECT_EQ(column.pixel(0, 1), src.pixel(0, 1));
  EXPECT_TRUE(BilinearResize(src, 0, 5).isNull());
  EXPECT_EQ(BilinearResize(QImage(), 4, 4).size(), QSize(4, 4));
  // Alpha is a channel like the others.
  QImage alpha(2, 1, QImage::Format_ARGB32);
  alpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
  alpha.setPixel(1, 0, qRgba(0, 0, 0, 255));
  EXPECT_EQ(qAlpha(BilinearResize(alpha, 3, 1).pixel(1, 0)), 128);
}

TEST(ThumbDecode, ThumbSizeFitsTheBoxWithoutEnlarging) {
  int w = 0, h = 0;
  ASSERT_TRUE(ThumbSizeInBox(750, 500, 128, 128, w, h));
  EXPECT_EQ(QSize(w, h), QSize(128, 85));
  ASSERT_TRUE(ThumbSizeInBox(5000, 2, 128, 128, w, h));
  EXPECT_EQ(QSize(w, h), QSize(128, 1));
  ASSERT_TRUE(ThumbSizeInBox(50, 40, 128, 128, w, h));
  EXPECT_EQ(QSize(w, h), QSize(50, 40));
  EXPECT_FALSE(ThumbSizeInBox(0, 40, 128, 128, w, h));
}

TEST(ThumbDecode, DarkBandsAreTrimmedOnlyAtTheEdges) {
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(qRgb(0, 0, 0));
  EXPECT_EQ((TrimDarkBands(img), img.size()), QSize(20, 10));  // dark all over stays
  for (int y = 2; y < 8; ++y)
    for (int x = 3; x < 20; ++x) img.setPixel(x, y, qRgb(200, 200, 200));
  img.setPixel(10, 5, qRgb(0, 0, 0));  // a dark pixel inside is picture
  TrimDarkBands(img);
  EXPECT_EQ(img.size(), QSize(17, 6));
  EXPECT_EQ(img.pixel(7, 3), qRgb(0, 0, 0));
}

// The thumbnail's decoders refuse the files that ask for gigabytes.
TEST(ThumbDecode, HostileFilesGiveNoThumbnail) {
  using namespace hostile;
  TestEnv env;
  for (const auto& f : Files()) {
    const QString path = env.Path(QString::fromUtf8(f.Name));
    ASSERT_TRUE(WriteTestFile(path, f.Bytes));
    EXPECT_TRUE(LoadIntfImageThreadSafe(path, 128, 128).isNull()) << f.Name;
    if (path.endsWith(QLatin1String(".png"))) EXPECT_TRUE(LoadGraphicAsBitmap(path).isNull()) << f.Name;
  }
}
