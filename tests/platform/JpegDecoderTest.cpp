#include "platform/JpegDecoder.h"
#include "platform/PixelBlock.h"
#include "support/HostilePictures.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray EncodedJpeg(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x / 50) % 2 ? 230 : 30, y % 256, 90));
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "JPEG", 90);
  return bytes;
}

}  // namespace

TEST(JpegDecoder, FileAndBufferAgreeAtEveryScaleAndQuality) {
  TestEnv env;
  const QByteArray bytes = EncodedJpeg(4000, 3000);
  const QString file = env.Path("foto grande.jpg");
  ASSERT_TRUE(WriteTestFile(file, bytes));
  struct Case {
    int denom, w, h;
  };
  for (const Case& c : {Case{1, 4000, 3000}, Case{2, 2000, 1500}, Case{4, 1000, 750}, Case{8, 500, 375}}) {
    for (const TJpegDecodeQuality q : {jdqBest, jdqFastest}) {
      TJpegDecodeOptions o;
      o.ScaleDenom = c.denom;
      o.Quality = q;
      QImage fromFile, fromBuffer;
      QString err;
      TJpegDecodeInfo info;
      ASSERT_TRUE(DecodeJpegFileImage(file, o, fromFile, err, &info)) << err.toStdString();
      ASSERT_TRUE(DecodeJpegImage(bytes, o, fromBuffer, err)) << err.toStdString();
      EXPECT_EQ(fromFile.size(), QSize(c.w, c.h)) << c.denom;
      EXPECT_EQ(fromFile.format(), QImage::Format_RGB32);
      EXPECT_EQ(fromFile, fromBuffer) << c.denom << " " << int(q);
      EXPECT_EQ(info.StoredW, 4000);
      EXPECT_EQ(info.Components, 3);
      // The packed RGB form holds the same pixels.
      TRGBImage rgb;
      ASSERT_TRUE(DecodeJpegRGB(bytes, o, rgb, err));
      ASSERT_EQ(rgb.W, c.w);
      const QRgb p = fromFile.pixel(c.w - 1, c.h / 2);
      const std::uint8_t* q3 = rgb.Data.data() + (std::size_t(c.h / 2) * c.w + (c.w - 1)) * 3;
      EXPECT_EQ(qRed(p), q3[0]);
      EXPECT_EQ(qGreen(p), q3[1]);
      EXPECT_EQ(qBlue(p), q3[2]);
      EXPECT_EQ(qAlpha(p), 255);
    }
  }
}

TEST(JpegDecoder, BrokenInputFailsCleanly) {
  TestEnv env;
  const QByteArray good = EncodedJpeg(64, 48);
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {{"empty", {}},
                        {"garbage", QByteArray(300, 'x')},
                        {"header only", good.left(200)},
                        {"cut in the image data", good.left(good.size() * 2 / 3)}};
  for (const Case& c : cases) {
    QImage img(3, 3, QImage::Format_RGB32);
    TRGBImage rgb;
    rgb.W = 9;
    QString err;
    EXPECT_FALSE(DecodeJpegImage(c.bytes, {}, img, err)) << c.what;
    EXPECT_TRUE(err.startsWith(QStringLiteral("falha ao decodificar: "))) << c.what << err.toStdString();
    EXPECT_TRUE(img.isNull()) << c.what;
    EXPECT_FALSE(DecodeJpegRGB(c.bytes, {}, rgb, err)) << c.what;
    EXPECT_EQ(rgb.W, 0) << c.what;
  }
  QImage img;
  QString err;
  EXPECT_FALSE(DecodeJpegFileImage(env.Path("ausente.jpg"), {}, img, err));
  EXPECT_TRUE(err.startsWith(QStringLiteral("falha ao decodificar: ")));
  REQUIRE_SHARED_FILE(truncated, "photos/truncated.jpg");
  EXPECT_FALSE(DecodeJpegFileImage(truncated, {}, img, err));
  EXPECT_TRUE(err.startsWith(QStringLiteral("falha ao decodificar: "))) << err.toStdString();
}

TEST(JpegDecoder, EndOfDataRulesHoldForBothResultForms) {
  const QByteArray whole = EncodedJpeg(320, 240);
  QImage full;
  QString err;
  ASSERT_TRUE(DecodeJpegImage(whole, {}, full, err));
  // Only the end marker missing: every pixel is there.
  const QByteArray noEnd = whole.left(whole.size() - 2);
  QImage image;
  TRGBImage rgb;
  EXPECT_TRUE(DecodeJpegImage(noEnd, {}, image, err)) << err.toStdString();
  EXPECT_EQ(image, full);
  EXPECT_TRUE(DecodeJpegRGB(noEnd, {}, rgb, err)) << err.toStdString();
  EXPECT_EQ(rgb.W, 320);
  // Cut in the middle: refused with its own text, nothing kept.
  const QByteArray half = whole.left(whole.size() / 2);
  EXPECT_FALSE(DecodeJpegImage(half, {}, image, err));
  EXPECT_EQ(err, JpegIncompleteError());
  EXPECT_TRUE(image.isNull());
  EXPECT_FALSE(DecodeJpegRGB(half, {}, rgb, err));
  EXPECT_EQ(err, JpegIncompleteError());
  EXPECT_EQ(rgb.W, 0);
  EXPECT_TRUE(rgb.Data.empty());
}

TEST(JpegDecoder, PackedBufferKeepsItsCapacityFromImageToImage) {
  TRGBImage rgb;
  QString err;
  ASSERT_TRUE(DecodeJpegRGB(EncodedJpeg(640, 480), {}, rgb, err));
  const std::uint8_t* block = rgb.Data.data();
  const std::size_t capacity = rgb.Data.capacity();
  EXPECT_FALSE(DecodeJpegRGB(QByteArray(300, 'x'), {}, rgb, err));
  EXPECT_EQ(rgb.Data.capacity(), capacity);
  ASSERT_TRUE(DecodeJpegRGB(EncodedJpeg(320, 240), {}, rgb, err));
  EXPECT_EQ(rgb.W, 320);
  EXPECT_EQ(rgb.Data.size(), std::size_t(320) * 240 * 3);
  EXPECT_EQ(rgb.Data.data(), block);
}

// Files that claim far more than they hold are refused at every scale, before
// the decoder allocates for what they claim.
TEST(JpegDecoder, HostileHeadersAndCutsAreRefusedAtEveryScale) {
  using namespace hostile;
  const QByteArray baseline = Jpeg(320, 240, false);
  const QByteArray progressive = Jpeg(64, 64, true);
  const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
  // A megabyte of zero bytes (valid image data) before the end marker.
  const auto padded = [](const QByteArray& jpeg) {
    const QByteArray body = jpeg.left(jpeg.size() - 2) + QByteArray(1 << 20, 0);
    return CutWithEnd(body, body.size());
  };
  const struct {
    const char* What;
    QByteArray Bytes;
    QString Error;
  } cases[] = {
      // Above the pixel ceiling: refused even where a reduced decode would fit.
      {"progressive CMYK claiming 14000 x 14000", WithFrameSize(Jpeg(64, 64, true, true), 14000, 14000),
       ImageTooLargeError()},
      // Under the pixel ceiling and long enough to be taken at its word, but
      // its coefficients would pass the memory cap.
      {"progressive CMYK claiming 10900 x 10900", WithFrameSize(padded(Jpeg(64, 64, true, true)), 10900, 10900),
       ImageTooLargeError()},
      {"progressive RGB claiming 10000 x 10000", WithFrameSize(progressive, 10000, 10000), JpegIncompleteError()},
      {"progressive without its last scan", CutWithEnd(progressive, lastScan), JpegIncompleteError()},
      {"header only, claiming 10950 x 10950", WithFrameSize(CutWithEnd(baseline, ScanDataStart(baseline)), 10950, 10950),
       JpegIncompleteError()},
      {"baseline claiming 10950 x 10950", WithFrameSize(baseline, 10950, 10950), JpegIncompleteError()},
      {"90 % of the data missing, end marker put back", CutWithEnd(baseline, baseline.size() / 10),
       JpegIncompleteError()},
  };
  for (const auto& c : cases) {
    for (const int denom : {1, 2, 8}) {
      TJpegDecodeOptions o;
      o.ScaleDenom = denom;
      QImage img;
      TRGBImage rgb;
      QString err;
      EXPECT_FALSE(DecodeJpegImage(c.Bytes, o, img, err)) << c.What << " 1/" << denom;
      EXPECT_EQ(err, c.Error) << c.What << " 1/" << denom;
      EXPECT_TRUE(img.isNull());
      EXPECT_FALSE(DecodeJpegRGB(c.Bytes, o, rgb, err)) << c.What;
      EXPECT_EQ(err, c.Error) << c.What << " 1/" << denom;
    }
  }
  // Cut inside the last row of blocks with the end marker put back: the
  // earlier rule stands, the picture decodes.
  QImage img;
  QString err;
  EXPECT_TRUE(DecodeJpegImage(CutWithEnd(baseline, baseline.size() - 40), {}, img, err)) << err.toStdString();
  EXPECT_EQ(img.size(), QSize(320, 240));
  EXPECT_TRUE(DecodeJpegImage(progressive, {}, img, err)) << err.toStdString();
}

// Rows handed one by one hold the pixels of the whole decode, for every kind
// of file the export meets (a CMYK one included); a sink that refuses the size
// stops the decode before the first row.
TEST(JpegDecoder, RowsAreThePixelsOfTheWholeDecode) {
  using namespace hostile;
  const struct {
    const char* What;
    QByteArray Bytes;
  } cases[] = {{"baseline", EncodedJpeg(333, 201)},
               {"progressive", Jpeg(96, 64, true)},
               {"CMYK", Jpeg(40, 30, false, true)}};
  for (const auto& c : cases) {
    TJpegDecodeOptions o;
    QImage whole;
    QString err;
    ASSERT_TRUE(DecodeJpegImage(c.Bytes, o, whole, err)) << c.What << err.toStdString();
    QImage rows;
    TJpegRowSink sink;
    sink.Begin = [&rows](int w, int h) {
      rows = QImage(w, h, QImage::Format_RGB32);
      return true;
    };
    int next = 0;
    sink.Row = [&](int y, const std::uint8_t* px) {
      EXPECT_EQ(y, next++) << c.What;
      std::memcpy(rows.scanLine(y), px, size_t(rows.width()) * 4);
    };
    ASSERT_TRUE(DecodeJpegRows(c.Bytes, o, sink, err)) << c.What << err.toStdString();
    EXPECT_EQ(next, whole.height()) << c.What;
    EXPECT_EQ(rows, whole) << c.What;
  }
  int rowsSeen = 0;
  TJpegRowSink refusing;
  refusing.Begin = [](int, int) { return false; };
  refusing.Row = [&rowsSeen](int, const std::uint8_t*) { ++rowsSeen; };
  QString err = QStringLiteral("antes");
  EXPECT_FALSE(DecodeJpegRows(EncodedJpeg(64, 48), {}, refusing, err));
  EXPECT_TRUE(err.isEmpty());
  EXPECT_EQ(rowsSeen, 0);
  // A cut file fails as the whole decode does.
  const QByteArray whole = EncodedJpeg(320, 240);
  TJpegRowSink counting;
  counting.Row = [&rowsSeen](int, const std::uint8_t*) { ++rowsSeen; };
  EXPECT_FALSE(DecodeJpegRows(whole.left(whole.size() / 2), {}, counting, err));
  EXPECT_EQ(err, JpegIncompleteError());
}

// Photo after photo goes into one kept block, read from files into another;
// a larger photo grows it, a smaller one keeps it.
TEST(JpegDecoder, PixelsAndBytesGoIntoKeptBlocks) {
  TestEnv env;
  TPixelBlock pixels, bytes;
  TJpegDecodeOptions o;
  o.Pixels = &pixels;
  o.FileBytes = &bytes;
  const struct {
    int W, H;
  } sizes[] = {{640, 480}, {320, 200}, {1600, 1200}, {800, 600}};
  const std::uint8_t* last = nullptr;
  std::size_t capacity = 0;
  for (const auto& s : sizes) {
    const QByteArray jpeg = EncodedJpeg(s.W, s.H);
    const QString file = env.Path(QStringLiteral("f%1.jpg").arg(s.W));
    ASSERT_TRUE(WriteTestFile(file, jpeg));
    QImage img, fresh;
    QString err;
    ASSERT_TRUE(DecodeJpegFileImage(file, o, img, err)) << err.toStdString();
    ASSERT_TRUE(DecodeJpegImage(jpeg, {}, fresh, err));
    EXPECT_EQ(img, fresh) << s.W;
    EXPECT_EQ(img.constBits(), pixels.Reserve(0)) << s.W;
    EXPECT_GE(pixels.Capacity(), std::size_t(s.W) * s.H * 4);
    EXPECT_GE(bytes.Capacity(), std::size_t(jpeg.size()));
    if (std::size_t(s.W) * s.H * 4 <= capacity) {
      EXPECT_EQ(img.constBits(), last) << s.W << ": a photo that fits reuses the block";
    }
    last = img.constBits();
    capacity = pixels.Capacity();
  }
}

// A progressive file is read whole before its first row comes: its working
// memory holds every coefficient (at least two bytes a pixel for the
// brightness alone), where a baseline file needs a few rows.
TEST(JpegDecoder, WorkingMemoryOfProgressiveFilesHoldsEveryCoefficient) {
  TestEnv env;
  const QString baseline = env.Path("base.jpg"), progressive = env.Path("prog.jpg");
  ASSERT_TRUE(WriteTestFile(baseline, hostile::Jpeg(800, 600, false)));
  ASSERT_TRUE(WriteTestFile(progressive, hostile::Jpeg(800, 600, true)));
  const std::int64_t whole = JpegDecodeWorkingBytes(progressive), rows = JpegDecodeWorkingBytes(baseline);
  EXPECT_GE(whole, std::int64_t(2) * 800 * 600);
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, std::int64_t(800) * 600 / 4);
  EXPECT_EQ(JpegDecodeWorkingBytes(env.Path("ausente.jpg")), -1);
  ASSERT_TRUE(WriteTestFile(env.Path("lixo.jpg"), QByteArray(500, 'x')));
  EXPECT_EQ(JpegDecodeWorkingBytes(env.Path("lixo.jpg")), -1);
}
