/*
 * Tests the JPEG writer by writing generated pictures and inspecting the bytes. The checks cover
 * the segment order before the scan, the JFIF density fields, how an ICC profile is split across
 * APP2 segments, the clamping of quality and resolution, and pixel fidelity. Segments walks a
 * written file through WalkJpegSegments and collects each marker with its payload. Picture gives a
 * deterministic gradient, so repeated writes can be compared byte for byte. Failure cases check
 * that a rejected or interrupted write leaves an earlier file unchanged and no extra files in its
 * folder, and a last check reads the metadata back through exiftool.
 */
#include "model/UJpegSegments.h"
#include "platform/JpegDecoder.h"
#include "render/UColorManagement.h"
#include "render/UJpegWriter.h"
#include "support/FileSizeLimit.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Marker is the byte that follows 0xFF, for example 0xE0 for APP0.
struct TSegment {
  int Marker;
  QByteArray Payload;
};

// The segments before the start of scan, in file order.
std::vector<TSegment> Segments(const QByteArray& file) {
  // Payload is read from the buffer's position at the moment the walker reports a segment. The
  // JFIF and ICC checks below expect it to start right after the two length bytes.
  std::vector<TSegment> out;
  QBuffer b;
  b.setData(file);
  b.open(QIODevice::ReadOnly);
  WalkJpegSegments(b, [&](std::uint8_t marker, qint64, qint64 len) {
    out.push_back({marker, b.read(len)});
    return true;
  });
  return out;
}

// A photograph-like picture: smooth gradients with some detail.
QImage Picture(int w, int h) {
  // Red ramps across x and green down y towards 255 (x = 39 of 40 gives 39 * 255 / 40 = 248), and
  // blue swings 128 ± 60, so every channel stays within 0..255 and each call gives the same
  // picture.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, int(128 + 60 * std::sin(x / 7.0) * std::cos(y / 11.0))));
  return img;
}

// Hidden files are listed too, so a leftover temporary file from a failed write would show up.
QStringList FilesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

TEST(JpegWriter, MarkersDensityAndProfileChunks) {
  TestEnv env;
  const QImage img = Picture(40, 30);
  const QString file = env.Path("saída/lâmina 01.jpg");
  ASSERT_TRUE(WriteJpegWithICC(img, file, 90, 300, SRGBProfileBytes()));
  const QByteArray bytes = ReadTestFile(file);
  ASSERT_TRUE(bytes.startsWith("\xFF\xD8"));
  const auto segs = Segments(bytes);
  ASSERT_GE(segs.size(), 4u);
  std::vector<int> order;
  for (const auto& s : segs) order.push_back(s.Marker);
  // The expected order is the JFIF APP0 first, then the single ICC APP2, then the quantization
  // tables (DQT), which must come before the baseline frame header SOF0.
  EXPECT_EQ(order[0], 0xE0);
  EXPECT_EQ(order[1], 0xE2);
  EXPECT_EQ(order[2], 0xDB);
  EXPECT_EQ(std::count(order.begin(), order.end(), 0xE2), 1);
  EXPECT_LT(std::find(order.begin(), order.end(), 0xDB) - order.begin(),
            std::find(order.begin(), order.end(), 0xC0) - order.begin());
  EXPECT_EQ(std::count(order.begin(), order.end(), 0xC2), 0);  // baseline, not progressive
  // JFIF: units = dots per inch, both densities = 300.
  const QByteArray& jfif = segs[0].Payload;
  ASSERT_TRUE(jfif.startsWith(QByteArray("JFIF\0", 5)));
  // After the five identifier bytes come two version bytes, so offset 7 is the density unit, and
  // offsets 8 and 10 hold the big-endian X and Y densities.
  EXPECT_EQ(int(jfif[7]), 1);
  EXPECT_EQ(BigEndian16(jfif.constData() + 8), 300);
  EXPECT_EQ(BigEndian16(jfif.constData() + 10), 300);
  // One APP2 of 6,936 bytes: identifier, 1 of 1, the whole profile.
  EXPECT_EQ(segs[1].Payload.size(), 6936);
  EXPECT_EQ(segs[1].Payload.left(14), QByteArray("ICC_PROFILE\0\x01\x01", 14));
  EXPECT_EQ(segs[1].Payload.mid(14), SRGBProfileBytes());
  QByteArray back;
  EXPECT_EQ(ExtractJpegICC(file, back), jicOk);
  EXPECT_EQ(back, SRGBProfileBytes());

  struct Case {
    int size;
    std::vector<int> chunks;
  };
  // A JPEG segment length of at most 65535 includes its own 2 bytes. That leaves 65533 - 14 =
  // 65519 profile bytes per APP2. An empty profile writes no APP2, and 65520 bytes spill one byte
  // into a second chunk.
  for (const Case& c : {Case{0, {}}, Case{65519, {65519}}, Case{65520, {65519, 1}}}) {
    QByteArray profile(c.size, 'p');
    ASSERT_TRUE(WriteJpegWithICC(img, file, 90, 300, profile));
    std::vector<int> sizes;
    int k = 0;
    for (const auto& s : Segments(ReadTestFile(file)))
      if (s.Marker == 0xE2) {
        ++k;
        sizes.push_back(int(s.Payload.size()) - 14);
        // Chunks are numbered from 1 in file order, and each chunk carries the total chunk count.
        EXPECT_EQ(int(s.Payload[12]), k);
        EXPECT_EQ(int(s.Payload[13]), int(c.chunks.size()));
      }
    EXPECT_EQ(sizes, c.chunks) << c.size;
  }
}

TEST(JpegWriter, ClampsQualityAndResolutionAndKeepsDetail) {
  TestEnv env;
  const QImage img = Picture(64, 48);
  const auto written = [&](int quality, int dpi) {
    const QString f = env.Path("q.jpg");
    EXPECT_TRUE(WriteJpegWithICC(img, f, quality, dpi, {}));
    return ReadTestFile(f);
  };
  // Quality is expected to be clamped to 1..100, so 0 and 150 give the same bytes as the bounds.
  // Qualities 1 and 100 must differ, which shows that quality is really applied.
  EXPECT_EQ(written(0, 300), written(1, 300));
  EXPECT_EQ(written(150, 300), written(100, 300));
  EXPECT_NE(written(1, 300), written(100, 300));
  const auto density = [&](int dpi) { return BigEndian16(Segments(written(90, dpi))[0].Payload.constData() + 8); };
  // The JFIF density field is 16 bits wide. Zero or negative dpi falls back to 72, and anything
  // larger is capped at 65535.
  EXPECT_EQ(density(0), 72);
  EXPECT_EQ(density(-5), 72);
  EXPECT_EQ(density(100000), 65535);

  // Every input layout gives the same file as packed RGB rows; PSNR at quality 95.
  const QImage big = Picture(401, 299);
  const QString file = env.Path("psnr.jpg");
  // Packed RGB888 rows are the reference. Every other layout, with or without alpha, must turn
  // into exactly the same rows and so into a byte-identical file.
  ASSERT_TRUE(WriteJpegWithICC(big.convertToFormat(QImage::Format_RGB888), file, 95, 300, {}));
  const QByteArray packed = ReadTestFile(file);
  for (const QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
                                 QImage::Format_BGR888, QImage::Format_RGBX8888, QImage::Format_RGBA8888}) {
    ASSERT_TRUE(WriteJpegWithICC(big.convertToFormat(f), file, 95, 300, {})) << f;
    EXPECT_EQ(ReadTestFile(file), packed) << f;
  }
  QImage reference;
  QString err;
  // The last write came from RGBA8888 and matched the packed file, so decoding it checks the
  // output shared by all layouts.
  ASSERT_TRUE(DecodeJpegFileImage(file, {}, reference, err)) << err.toStdString();
  double se = 0;
  for (int y = 0; y < big.height(); ++y)
    for (int x = 0; x < big.width(); ++x) {
      const QRgb a = big.pixel(x, y), b = reference.pixel(x, y);
      se += std::pow(qRed(a) - qRed(b), 2) + std::pow(qGreen(a) - qGreen(b), 2) + std::pow(qBlue(a) - qBlue(b), 2);
    }
  const double mse = se / (3.0 * big.width() * big.height());
  // 40 dB means an MSE of at most 255² / 10^4 = 6.5025 per channel sample. An exact decode gives
  // an MSE of 0, an infinite PSNR, and passes.
  EXPECT_GE(10 * std::log10(255.0 * 255.0 / mse), 40.0);
}

TEST(JpegWriter, FailuresKeepTheEarlierFileAndLeaveNothingBehind) {
  TestEnv env;
  const QString dir = env.Path("export");
  const QString file = dir + QStringLiteral("/capa.jpg");
  // The earlier content is plain text, so any partial JPEG written over it would show up in the
  // comparisons below.
  ASSERT_TRUE(WriteTestFile(file, "earlier"));

  // Width 0, 8 and 16 bits per pixel: false, the earlier file untouched.
  const QImage fmts[] = {QImage(), QImage(0, 5, QImage::Format_RGB32),
                         Picture(8, 8).convertToFormat(QImage::Format_Grayscale8),
                         Picture(8, 8).convertToFormat(QImage::Format_RGB16)};
  for (const QImage& bad : fmts) {
    EXPECT_FALSE(WriteJpegWithICC(bad, file, 90, 300, {})) << bad.depth();
    EXPECT_EQ(ReadTestFile(file), "earlier");
  }
  const QString untouched = env.Path("nunca.jpg");
  // A failed write to a path that does not exist yet must not create the file.
  EXPECT_FALSE(WriteJpegWithICC(QImage(0, 3, QImage::Format_RGB32), untouched, 90, 300, {}));
  EXPECT_FALSE(QFile::exists(untouched));

  // A full disk in the middle of the image data.
  {
    FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.Active());
    // With the 6936-byte ICC segment plus 800 x 600 pixels at quality 95, the output cannot fit in
    // 4096 bytes, so the write must fail.
    EXPECT_FALSE(WriteJpegWithICC(Picture(800, 600), file, 95, 300, SRGBProfileBytes()));
  }
  // This is checked after the limit's block ends: the earlier file is intact and it is the only
  // file in the folder.
  EXPECT_EQ(ReadTestFile(file), "earlier");
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("capa.jpg")});

  // A folder that cannot be made (a file stands in its place).
  ASSERT_TRUE(WriteTestFile(env.Path("arquivo"), "x"));
  // The parent path is a regular file, so the folder cannot be created and the write must return
  // false.
  EXPECT_FALSE(WriteJpegWithICC(Picture(8, 8), env.Path("arquivo/capa.jpg"), 90, 300, {}));

  // A successful write replaces the earlier file.
  ASSERT_TRUE(WriteJpegWithICC(Picture(8, 8), file, 90, 300, {}));
  EXPECT_TRUE(ReadTestFile(file).startsWith("\xFF\xD8"));
  // The replacement leaves no temporary file beside the target.
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("capa.jpg")});
}

TEST(JpegWriter, ExiftoolReadsResolutionAndProfile) {
  REQUIRE_OUTSIDE_TOOL(exiftool, "exiftool", "libimage-exiftool-perl");
  TestEnv env;
  const QString file = env.Path("lâmina.jpg");
  ASSERT_TRUE(WriteJpegWithICC(Picture(30, 20), file, 92, 300, SRGBProfileBytes()));
  QProcess p;
  // With -s3, exiftool prints bare values one per line in the order the tags are requested, which
  // is the order compared below.
  p.start(exiftool, {QStringLiteral("-s3"), QStringLiteral("-XResolution"), QStringLiteral("-YResolution"),
                     QStringLiteral("-ResolutionUnit"), QStringLiteral("-ProfileDescription"), file});
  // Waits up to 60 seconds for the external tool to finish.
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{QStringLiteral("300"), QStringLiteral("300"), QStringLiteral("inches"), QStringLiteral("sRGB")}));
}
