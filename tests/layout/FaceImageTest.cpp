/*
 * Checks the image helpers beneath the face detector one at a time, using small hand-made inputs.
 * These cover reading a JPEG's size from its header, turning stored pixels upright by EXIF
 * orientation, bilinear resizing, box overlap and non-maximum suppression, model input padding,
 * and decoding files into RGB buffers with their errors and size limits. Test images number their
 * pixels through the red channel, so any reordering can be read off directly. JPEGs are written
 * into a temporary environment, or built in memory and then cut or edited, to show which
 * incomplete or oversized files are refused.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include "FaceTestPaths.h"
#include "FaceTestPhotos.h"
#include "layout/UFaceDetection.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// Turns integer literals into bytes, each truncated to a char, so marker sequences can be written
// in hex.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b.append(char(v));
  return b;
}

// A stored-pixel image whose red channel numbers the pixels 1, 2, 3, ...
TRGBImage Numbered(int w, int h) {
  TRGBImage img;
  EXPECT_TRUE(RGBAlloc(img, w, h));
  // Only red is set: pixel i holds i + 1, so 0 marks no pixel. Values wrap above 255, which
  // matters only for the larger images used as scratch buffers.
  for (int i = 0; i < w * h; ++i) img.Data[std::size_t(i) * 3] = std::uint8_t(i + 1);
  return img;
}

// Reads red in row-major order, the same order in which Numbered writes it.
std::vector<int> Reds(const TRGBImage& img) {
  std::vector<int> r;
  for (int i = 0; i < img.W * img.H; ++i) r.push_back(img.Data[std::size_t(i) * 3]);
  return r;
}

// Builds a raw candidate in pixel units. Only position, size and score are set.
TRawFace Box(double x, double y, double w, double h, double score) {
  TRawFace f;
  f.x = x;
  f.y = y;
  f.w = w;
  f.h = h;
  f.score = score;
  return f;
}

}  // namespace

TEST(FaceImage, ReadJpegSizeWalksTheHeader) {
  // SOF0 (C0) of a 0x0120 x 0x00F0 image: FF C0, length 17, precision 8, height, width.
  const QByteArray sof0 = Bytes({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0xF0, 0x01, 0x20, 0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const QByteArray app0 = Bytes({0xFF, 0xE0, 0x00, 0x04, 0xAA, 0xBB});
  const QByteArray dht = Bytes({0xFF, 0xC4, 0x00, 0x05, 0x00, 0x02, 0x03});   // looks like a SOF, is not
  const QByteArray dac = Bytes({0xFF, 0xCC, 0x00, 0x07, 0x00, 0x09, 0x00, 0x09, 0x00});
  const QByteArray jpg = Bytes({0xFF, 0xC8, 0x00, 0x07, 0x00, 0x09, 0x00, 0x09, 0x00});
  const QByteArray soi = Bytes({0xFF, 0xD8});
  const QByteArray rst = Bytes({0xFF, 0xD3});
  struct Case {
    const char* name;
    QByteArray bytes;
    bool ok;
    int w, h;
  };
  // The second case puts a restart marker, which has no length field, and segments marked C4, CC
  // and C8 before the frame. Those three lie in the frame-marker range but are not frames, so the
  // walk must skip them. Each failing case breaks one rule of the walk.
  const Case cases[] = {
      {"plain", soi + sof0, true, 0x120, 0xF0},
      {"after other segments", soi + app0 + rst + dht + dac + jpg + sof0, true, 0x120, 0xF0},
      {"no SOI", Bytes({0xFF, 0xD9}) + sof0, false, 0, 0},
      {"too short", Bytes({0xFF}), false, 0, 0},
      {"stops before the last 8 bytes", soi + app0 + sof0.left(7), false, 0, 0},
      {"not a marker", soi + Bytes({0x00, 0xC0}) + sof0, false, 0, 0},
      {"length below 2", soi + Bytes({0xFF, 0xE1, 0x00, 0x01, 0, 0, 0, 0}) + sof0, false, 0, 0},
      {"zero width", soi + Bytes({0xFF, 0xC2, 0x00, 0x11, 0x08, 0x00, 0xF0, 0x00, 0x00, 0x03, 0, 0, 0, 0}), false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = -1, h = -1;
    // w and h start at -1 and are compared only on success.
    EXPECT_EQ(ReadJpegSizeFromBytes(c.bytes, w, h), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.name;
      EXPECT_EQ(h, c.h) << c.name;
    }
  }

  TestEnv env;
  const QString file = env.Path("cabeçalho.jpg");
  ASSERT_TRUE(WriteTestJpeg(file, 300, 200, 0));
  int w = 0, h = 0;
  EXPECT_TRUE(ReadJpegSize(file, w, h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // A file that does not exist is reported as a failure.
  EXPECT_FALSE(ReadJpegSize(env.Path("ausente.jpg"), w, h));
}

TEST(FaceImage, ApplyExifOrientationTurnsAStoredImageUpright) {
  // Stored 2 x 3:  1 2 / 3 4 / 5 6
  struct Case {
    int orientation, w, h;
    std::vector<int> upright;
  };
  // Orientations 0 and 9 lie outside 1 to 8 and leave the stored order. Orientations 5 to 8 swap
  // width and height. For example, 6 reads each stored column from bottom to top, giving 5 3 1 / 6
  // 4 2.
  const Case cases[] = {
      {1, 2, 3, {1, 2, 3, 4, 5, 6}}, {0, 2, 3, {1, 2, 3, 4, 5, 6}}, {9, 2, 3, {1, 2, 3, 4, 5, 6}},
      {2, 2, 3, {2, 1, 4, 3, 6, 5}}, {3, 2, 3, {6, 5, 4, 3, 2, 1}}, {4, 2, 3, {5, 6, 3, 4, 1, 2}},
      {5, 3, 2, {1, 3, 5, 2, 4, 6}}, {6, 3, 2, {5, 3, 1, 6, 4, 2}}, {7, 3, 2, {6, 4, 2, 5, 3, 1}},
      {8, 3, 2, {2, 4, 6, 1, 3, 5}},
  };
  for (const Case& c : cases) {
    TRGBImage img = Numbered(2, 3);
    ApplyExifOrientation(img, c.orientation);
    EXPECT_EQ(img.W, c.w) << c.orientation;
    EXPECT_EQ(img.H, c.h) << c.orientation;
    EXPECT_EQ(Reds(img), c.upright) << c.orientation;
  }
}

TEST(FaceImage, ResizeIsBilinearWithHalfPixelCentres) {
  TRGBImage src;
  ASSERT_TRUE(RGBAlloc(src, 2, 1));
  src.Data = {0, 10, 20, 100, 110, 120};
  // Half-pixel centres, going from 2 pixels to 4: output 1 samples source x = 1.5 x 2/4 - 0.5 =
  // 0.25, which gives 25. Output 0 would sample -0.25, which clamps to the first pixel.
  const TRGBImage up = ResizeRGB(src, 4, 1);
  ASSERT_EQ(up.W, 4);
  EXPECT_EQ(Reds(up), (std::vector<int>{0, 25, 75, 100}));
  EXPECT_EQ(up.Data[4], 35);  // green of the second pixel: 10 + 0.25 x 100

  TRGBImage row;
  ASSERT_TRUE(RGBAlloc(row, 4, 1));
  row.Data = {0, 0, 0, 100, 0, 0, 200, 0, 0, 255, 0, 0};
  // Going from 4 pixels to 2 samples x = 0.5 and x = 2.5: halfway between 0 and 100, then halfway
  // between 200 and 255.
  EXPECT_EQ(Reds(ResizeRGB(row, 2, 1)), (std::vector<int>{50, 228}));  // 227.5 rounds to even

  // Resizing to the same size must return identical bytes.
  const TRGBImage same = ResizeRGB(row, 4, 1);
  EXPECT_EQ(same.Data, row.Data);

  TRGBImage grid;
  ASSERT_TRUE(RGBAlloc(grid, 2, 2));
  grid.Data = {0, 0, 0, 100, 0, 0, 100, 0, 0, 200, 0, 0};
  const TRGBImage grown = ResizeRGB(grid, 4, 4);
  EXPECT_EQ(grown.Data[(1 * 4 + 1) * 3], 50);  // 0.1875 x 100 twice + 0.0625 x 200
  // Output pixel 3,3 samples past the last source centre and clamps to the corner value 200.
  EXPECT_EQ(grown.Data[(3 * 4 + 3) * 3], 200);
}

TEST(FaceImage, IoUAndNonMaximumSuppression) {
  const TRawFace big = Box(0, 0, 10, 10, 0.9);
  // The 3 x 10 box lies inside the 10 x 10 box: intersection 30 over union 100 gives 0.3. Two
  // boxes of zero area give 0.
  EXPECT_DOUBLE_EQ(IoU(big, Box(0, 0, 3, 10, 0)), 0.3);
  EXPECT_DOUBLE_EQ(IoU(big, Box(10, 0, 5, 5, 0)), 0);  // touching edges
  EXPECT_DOUBLE_EQ(IoU(Box(0, 0, 0, 0, 0), Box(0, 0, 0, 0, 0)), 0);

  TRawFaceArr faces{Box(0, 0, 3, 10, 0.8), big};
  NmsSort(faces, 0.3, 5000);
  ASSERT_EQ(faces.size(), 2u);  // IoU exactly at the threshold survives
  EXPECT_EQ(faces[0].score, 0.9);

  // A width of 3.1 gives an IoU of 31/100, just above the threshold, so the weaker box is dropped
  // and the survivor is the 0.9 box.
  faces = {Box(0, 0, 3.1, 10, 0.8), big};
  NmsSort(faces, 0.3, 5000);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0].score, 0.9);

  // Equal scores keep their order; a suppressed candidate suppresses nothing.
  faces = {Box(100, 0, 10, 10, 0.5), Box(200, 0, 10, 10, 0.5), big, Box(5, 0, 10, 10, 0.8), Box(9, 0, 10, 10, 0.7)};
  // The 0.8 box at x 5 overlaps the 0.9 box by 50/150 and is dropped. The 0.7 box at x 9 overlaps
  // the 0.9 box by only 10/190; it overlaps the dropped box by 60/140, but that box can no longer
  // suppress it. A limit of 0 keeps every survivor.
  NmsSort(faces, 0.3, 0);
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(faces[0].x, 0);
  EXPECT_EQ(faces[1].x, 9);
  EXPECT_EQ(faces[2].x, 100);
  EXPECT_EQ(faces[3].x, 200);

  faces = {Box(100, 0, 10, 10, 0.5), Box(200, 0, 10, 10, 0.6), big};
  // Survivors come out sorted by score, 0.9 then 0.6 then 0.5, and a limit of 2 keeps the first
  // two.
  NmsSort(faces, 0.3, 2);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[1].x, 200);
}

TEST(FaceImage, FreeModelInputPadsToMultiplesOf32) {
  struct Case { int w, h, maxSide, inW, inH, padW, padH; };
  // Each side is rounded up to a multiple of 32, and a side of 1 still pads to 32. With maxSide
  // set, the longer side is scaled down to it first: 750 x 2000 at 1000 becomes 375 x 1000, which
  // pads to 384 x 1024, and 3000 x 1 keeps a height of 1.
  const Case cases[] = {
      {1000, 750, 0, 1000, 750, 1024, 768}, {1001, 750, 0, 1001, 750, 1024, 768},
      {1025, 750, 0, 1025, 750, 1056, 768}, {32, 1, 0, 32, 1, 32, 32},
      {2000, 1500, 1000, 1000, 750, 1024, 768}, {750, 2000, 1000, 375, 1000, 384, 1024},
      {3000, 1, 1000, 1000, 1, 1024, 32},
  };
  for (const Case& c : cases) {
    const TModelInputSize s = FreeModelInputSize(c.w, c.h, c.maxSide);
    EXPECT_EQ(s.InW, c.inW) << c.w << "x" << c.h;
    EXPECT_EQ(s.InH, c.inH) << c.w << "x" << c.h;
    EXPECT_EQ(s.PadW, c.padW) << c.w << "x" << c.h;
    EXPECT_EQ(s.PadH, c.padH) << c.w << "x" << c.h;
  }
}

TEST(FaceImage, PreviewDecodingScalesJpegsNearTheTarget) {
  TestEnv env;
  struct Case { int w, h, denom, decodedW, decodedH; };
  // These figures fit the largest scale among 1/1, 1/2, 1/4 and 1/8 that keeps the longer side at
  // least 1280. 6000/4 = 1500 while 6000/8 = 750; 2000/2 = 1000 falls short, so the scale stays 1;
  // and 10300/8 = 1287.5 comes out as 1288.
  const Case cases[] = {
      {6000, 4000, 4, 1500, 1000},
      {2000, 1500, 1, 2000, 1500},
      {2600, 1000, 2, 1300, 500},
      {1000, 10300, 8, 125, 1288},
  };
  for (const Case& c : cases) {
    const QString file = env.Path(QStringLiteral("grande %1.jpg").arg(c.w));
    ASSERT_TRUE(WriteTestJpeg(file, c.w, c.h, 0));
    TRGBImage img;
    int orientation = 0, denom = 0, sw = 0, sh = 0;
    QString error;
    ASSERT_TRUE(DecodeImageRGB(file, img, orientation, denom, sw, sh, fdmPreview, 1280, error)) << error.toStdString();
    EXPECT_EQ(denom, c.denom) << c.w;
    EXPECT_EQ(img.W, c.decodedW) << c.w;
    EXPECT_EQ(img.H, c.decodedH) << c.w;
    // sw and sh report the stored size, not the decoded one.
    EXPECT_EQ(sw, c.w);
    EXPECT_EQ(sh, c.h);
    EXPECT_EQ(orientation, 1);
    // Full mode ignores the target.
    ASSERT_TRUE(DecodeImageRGB(file, img, orientation, denom, sw, sh, fdmFull, 1280, error));
    EXPECT_EQ(denom, 1);
    EXPECT_EQ(img.W, c.w);
  }
}

TEST(FaceImage, DecodeReportsOrientationAndRefusesWhatItCannotRead) {
  TestEnv env;
  TRGBImage img;
  int orientation = 0, denom = 0, sw = 0, sh = 0;
  QString error;

  // Orientation 6 on 40 x 30 stored pixels: upright 30 x 40.
  const QString turned = env.Path("girada.JPG");
  ASSERT_TRUE(WriteTestJpeg(turned, 40, 30, 6));
  // Decoding reports the orientation but returns the stored pixels. Turning them upright is left
  // to ApplyExifOrientation.
  ASSERT_TRUE(DecodeImageRGB(turned, img, orientation, denom, sw, sh, fdmFull, 1280, error)) << error.toStdString();
  EXPECT_EQ(orientation, 6);
  EXPECT_EQ(img.W, 40);
  EXPECT_EQ(img.H, 30);
  ApplyExifOrientation(img, orientation);
  EXPECT_EQ(img.W, 30);
  EXPECT_EQ(img.H, 40);
  // The colour survives decoding (within JPEG loss).
  EXPECT_NEAR(img.Data[0], 200, 6);
  EXPECT_NEAR(img.Data[1], 60, 6);
  EXPECT_NEAR(img.Data[2], 30, 6);

  // PNG: full size, orientation 1, stored size = decoded size.
  const QString png = env.Path("foto.png");
  QImage small(7, 5, QImage::Format_ARGB32);
  small.fill(QColor(10, 20, 30, 128));
  ASSERT_TRUE(small.save(png));
  // A target of 2 shows that PNGs are never scaled in preview mode; the denominator stays 1.
  ASSERT_TRUE(DecodeImageRGB(png, img, orientation, denom, sw, sh, fdmPreview, 2, error));
  EXPECT_EQ(orientation, 1);
  EXPECT_EQ(denom, 1);
  EXPECT_EQ(sw, 7);
  EXPECT_EQ(sh, 5);
  EXPECT_EQ(img.W, 7);

  struct Case {
    QString file;
    QString error;  // exact, or a prefix when it ends with ": "
  };
  const QString garbage = env.Path("lixo.jpeg");
  ASSERT_TRUE(WriteTestFile(garbage, QByteArray(300, 'x')));
  const QString badPng = env.Path("lixo.png");
  ASSERT_TRUE(WriteTestFile(badPng, "\x89PNG\r\n\x1a\n broken"));
  const QString bmp = env.Path("foto.bmp");
  ASSERT_TRUE(WriteTestFile(bmp, "BM"));
  const QString bare = env.Path("semextensao");
  ASSERT_TRUE(WriteTestFile(bare, QByteArray()));
  // The unsupported-format message carries the file's extension, which is empty for a file without
  // one.
  const Case cases[] = {
      {env.Path("ausente.jpg"), QStringLiteral("arquivo não encontrado")},
      {bmp, QStringLiteral("formato não suportado: .bmp")},
      {bare, QStringLiteral("formato não suportado: ")},
      {garbage, QStringLiteral("falha ao decodificar: ")},
      {badPng, QStringLiteral("falha ao decodificar: ")},
  };
  for (const Case& c : cases) {
    // W is set to 9 before each call, so the later check for 0 proves that a failed decode clears
    // the image. The orientation must also come back as 1.
    img.W = 9;
    EXPECT_FALSE(DecodeImageRGB(c.file, img, orientation, denom, sw, sh, fdmFull, 1280, error)) << c.file.toStdString();
    if (c.error.endsWith(QStringLiteral(": ")))
      EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    else
      EXPECT_EQ(error, c.error);
    EXPECT_EQ(img.W, 0);
    EXPECT_EQ(orientation, 1);
  }

  REQUIRE_SHARED_FILE(truncated, "photos/truncated.jpg");
  EXPECT_FALSE(DecodeImageRGB(truncated, img, orientation, denom, sw, sh, fdmFull, 1280, error));
  EXPECT_EQ(error, QStringLiteral("falha ao decodificar: arquivo JPEG incompleto"));
}

namespace {

// A photo-like JPEG (a gradient with texture), baseline or progressive.
QByteArray TexturedJpeg(int w, int h, bool progressive) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, (x * y) % 251));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(progressive);
  EXPECT_TRUE(writer.write(img));
  return bytes;
}

// Offset of the first segment with this marker, -1 when none.
qsizetype FindMarker(const QByteArray& jpeg, std::uint8_t marker) {
  // Starts at 2 to step over the start-of-image marker.
  for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
    if (std::uint8_t(jpeg[i]) == 0xFF && std::uint8_t(jpeg[i + 1]) == marker) return i;
  return -1;
}

// The JPEG's headers up to its first scan, with the frame size set to w x h
// and no image data at all.
QByteArray HeaderOnlyJpeg(int w, int h) {
  QByteArray jpeg = TexturedJpeg(16, 16, false);
  const qsizetype sof = FindMarker(jpeg, 0xC0), sos = FindMarker(jpeg, 0xDA);
  EXPECT_GT(sof, 0);
  EXPECT_GT(sos, sof);
  // A baseline frame header stores height then width, big-endian, after the 2-byte marker, the
  // 2-byte length and the 1-byte precision; hence offsets 5 to 8 from the marker.
  jpeg[sof + 5] = char(h >> 8);
  jpeg[sof + 6] = char(h & 0xFF);
  jpeg[sof + 7] = char(w >> 8);
  jpeg[sof + 8] = char(w & 0xFF);
  // Keeps the scan header through its own length field, so the file ends exactly where the coded
  // image data would begin.
  const int sosLength = std::uint8_t(jpeg[sos + 2]) << 8 | std::uint8_t(jpeg[sos + 3]);
  return jpeg.left(sos + 2 + sosLength);
}

}  // namespace

TEST(FaceImage, CutOrOversizedJpegsAreRefusedBeforeTheyPassForPhotos) {
  TestEnv env;
  const QByteArray baseline = TexturedJpeg(320, 240, false);
  const QByteArray progressive = TexturedJpeg(320, 240, true);
  const QString incomplete = QStringLiteral("falha ao decodificar: arquivo JPEG incompleto");
  const QString tooLarge = QStringLiteral("falha ao decodificar: imagem grande demais");
  struct Case {
    const char* name;
    QByteArray bytes;
    TFaceDecodeMode mode;
    QString error;  // empty: decodes
  };
  // Dropping only the end marker or the last 40 bytes still decodes, while cutting to half or to
  // 85 percent is refused as incomplete. Files that hold only a header are refused as incomplete
  // when within the size ceiling, and as too large above it: 12000 x 10000 passes the ceiling, but
  // one more row does not.
  const Case cases[] = {
      {"inteira.jpg", baseline, fdmFull, QString()},
      {"progressiva.jpg", progressive, fdmFull, QString()},
      {"metade.jpg", baseline.left(baseline.size() / 2), fdmFull, incomplete},
      // Every pixel is there; a cut within the last row of blocks loses a few rows at most.
      {"sem marcador final.jpg", baseline.left(baseline.size() - 2), fdmFull, QString()},
      {"última fila cortada.jpg", baseline.left(baseline.size() - 40), fdmFull, QString()},
      {"sem o fim.jpg", baseline.left(baseline.size() * 85 / 100), fdmFull, incomplete},
      {"progressiva cortada.jpg", progressive.left(progressive.size() * 3 / 4), fdmPreview, incomplete},
      {"só cabeçalho.jpg", HeaderOnlyJpeg(10000, 10000), fdmPreview, incomplete},
      // The ceiling is on the stored size, whatever the decoding scale.
      {"no limite.jpg", HeaderOnlyJpeg(12000, 10000), fdmPreview, incomplete},
      {"acima do limite.jpg", HeaderOnlyJpeg(12000, 10001), fdmPreview, tooLarge},
      {"enorme.jpg", HeaderOnlyJpeg(65500, 65500), fdmPreview, tooLarge},
      {"enorme cheia.jpg", HeaderOnlyJpeg(65500, 65500), fdmFull, tooLarge},
  };
  TRGBImage img;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = env.Path(QString::fromUtf8(c.name));
    ASSERT_TRUE(WriteTestFile(file, c.bytes));
    int orientation = 0, denom = 0, sw = 0, sh = 0;
    QString error;
    const bool ok = DecodeImageRGB(file, img, orientation, denom, sw, sh, c.mode, 1280, error);
    // The error must match exactly, and success is expected only where no error is given.
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ok, c.error.isEmpty());
    // img is reused across cases, so each failure must reset W to 0, and each success must give
    // the full 320-pixel width.
    EXPECT_EQ(img.W, ok ? 320 : 0);
  }
}

TEST(FaceImage, ReusedBuffersGiveTheSameImages) {
  // Orientation and resizing into buffers that held a larger image before.
  const TRGBImage source = Numbered(5, 3);
  TRGBImage fresh = source;
  ApplyExifOrientation(fresh, 6);
  TRGBImage reused = source;
  // The scratch buffer starts as a 40 x 40 image, so any leftover bytes beyond the 3 x 5 result
  // would show in the comparison.
  TRGBImage scratch = Numbered(40, 40);
  ApplyExifOrientation(reused, 6, scratch);
  EXPECT_EQ(reused.W, 3);
  EXPECT_EQ(reused.H, 5);
  EXPECT_EQ(reused.Data, fresh.Data);

  // The destination starts larger than the 4 x 2 result, and must end with exactly the bytes of a
  // fresh resize.
  TRGBImage resized = Numbered(60, 50);
  ResizeRGBInto(source, 4, 2, resized);
  const TRGBImage expected = ResizeRGB(source, 4, 2);
  EXPECT_EQ(resized.W, 4);
  EXPECT_EQ(resized.H, 2);
  EXPECT_EQ(resized.Data, expected.Data);
}
