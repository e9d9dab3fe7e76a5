// Pixel sizes from PNG, BMP and JPEG headers, and the project's orientation
// mode applied to sizes and decoded photos.
#include <gtest/gtest.h>

#include "FixtureFiles.h"
#include "JpegBytes.h"
#include "model/UAlbumProject.h"
#include "model/UImageHeader.h"
#include "model/UImageOrientationLCL.h"

#include <QDir>
#include <QImageReader>

using namespace jpegbytes;

namespace {

// The value is cast to unsigned before shifting, so negative values come out as two's complement.
// For example, -600 becomes 0xFFFFFDA8, written as A8 FD FF FF.
QByteArray LittleEndian32(std::int64_t v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char((std::uint64_t(v) >> (8 * i)) & 0xFF);
  return b;
}

// The first 24 bytes of a PNG (signature, IHDR length, type, width, height),
// then the rest of the IHDR chunk.
QByteArray PngHeader(std::uint32_t width, std::uint32_t height) {
  // The header is 33 bytes, with width at offset 16 and height at offset 20, both big-endian.
  // "short.png" cuts it to 23 bytes, which ends inside the height.
  return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + U32(width) + U32(height) +
         QByteArray("\x08\x02\x00\x00\x00\x12\x34\x56\x78", 9);
}

// A BMP file header and the start of a BITMAPINFOHEADER.
QByteArray BmpHeader(std::int64_t width, std::int64_t height) {
  // The header is 30 bytes, with the little-endian width at offset 18 and height at offset 22.
  // "short.bmp" keeps 25 bytes, which cuts into the height.
  return QByteArray("BM", 2) + LittleEndian32(70) + QByteArray(8, 0) + LittleEndian32(40) +
         LittleEndian32(width) + LittleEndian32(height) + QByteArray("\x01\x00\x18\x00", 4);
}

// The EXIF directory holds one SHORT entry (type 3) carrying the orientation, followed by a
// baseline SOF.
QByteArray JpegWithOrientation(int width, int height, int orientation) {
  return Jpeg({App1(ExifPayload({{0x0112, 3, 1, std::uint32_t(orientation)}})), Sof(width, height)});
}

}  // namespace

// "png inside.bmp" example: the PNG bytes at offsets 18–21 are 02 80 00 00, which read as 0x8002.
// Bytes 22–25 are 01 E0 08 02, which read as 0x0208E001. A negative BMP height (top-down) gives a
// positive size. A width of 0x80000000, a height of -2^31, a negative width and any zero size all
// fail.
TEST(ImageHeader, ReadsTheStoredSizeByExtension) {
  TestEnv env;
  const QByteArray png = PngHeader(640, 480);
  struct Case {
    const char* name;
    QByteArray bytes;
    bool ok;
    int w, h;
  } cases[] = {
      {"ihdr.png", png, true, 640, 480},
      {"short.png", png.left(23), false, 0, 0},
      {"wide.png", PngHeader(0x80000000u, 10), false, 0, 0},
      {"zero.png", PngHeader(0, 480), false, 0, 0},
      {"topdown.bmp", BmpHeader(800, -600), true, 800, 600},
      {"bottomup.BMP", BmpHeader(800, 600), true, 800, 600},
      {"minheight.bmp", BmpHeader(800, -2147483648LL), false, 0, 0},
      {"negwidth.bmp", BmpHeader(-800, 600), false, 0, 0},
      {"short.bmp", BmpHeader(800, 600).left(25), false, 0, 0},
      // The extension decides: IHDR bytes read as BITMAPINFOHEADER fields.
      {"png inside.bmp", png, true, 0x8002, 0x0208E001},
      {"exif first.jpg", Jpeg({App1(QByteArray(30000, 'x')), Sof(4000, 3000)}), true, 4000, 3000},
      {"progressive.jpg", Jpeg({Sof(1024, 768, 0xC2)}), true, 1024, 768},
      {"lossless.jpeg", Jpeg({Sof(300, 200, 0xC3)}), true, 300, 200},
      {"upper.JPG", Jpeg({Sof(64, 48)}), true, 64, 48},
      {"fill bytes.jpg", QByteArray("\xFF\xD8\xFF\xFF\xFF", 5) + Sof(64, 48).mid(1), true, 64, 48},
      {"dht before sof.jpg", Jpeg({Segment(0xC4, QByteArray(20, 0)), Sof(10, 20, 0xC1)}), true, 10, 20},
      {"no sof.jpg", Jpeg({App1(QByteArray(100, 'x'))}), false, 0, 0},
      {"zero height.jpg", Jpeg({Sof(640, 0)}), false, 0, 0},
      {"cut in app1.jpg", Jpeg({App1(QByteArray(500, 'x')), Sof(64, 48)}).left(300), false, 0, 0},
      {"cut in sof.jpg", QByteArray("\xFF\xD8", 2) + Sof(64, 48).left(6), false, 0, 0},
      {"not a jpeg.jpg", png, false, 0, 0},
      {"extension.jpe", Jpeg({Sof(64, 48)}), false, 0, 0},
      {"other.gif", png, false, 0, 0},
      {"no extension", png, false, 0, 0},
  };
  // Each case is written under its own name because the extension picks the reader. Starting w and
  // h at -1 shows that a failed read also sets them to 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteFile(env, QString::fromUtf8(c.name), c.bytes);
    int w = -1, h = -1;
    EXPECT_EQ(ReadImageDimensions(path, w, h), c.ok);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }

  // A missing file, a folder with an image name and an empty path all fail; w + h == 0 checks that
  // both outputs were cleared.
  int w = -1, h = -1;
  EXPECT_FALSE(ReadImageDimensions(env.Path(QStringLiteral("missing.png")), w, h));
  EXPECT_EQ(w + h, 0);
  ASSERT_TRUE(QDir().mkpath(env.Path(QStringLiteral("folder.png"))));
  EXPECT_FALSE(ReadImageDimensions(env.Path(QStringLiteral("folder.png")), w, h));
  EXPECT_FALSE(ReadImageDimensions(QString(), w, h));
}

// Only the canonical mode applies EXIF orientation 6, which swaps 4000x3000 to 3000x4000. The
// legacy mode and a null project keep the stored size. Orientation 2 only mirrors, so the size
// stays. The PNG has no EXIF, and a .jpe file is not read in either mode.
TEST(ImageHeader, EffectiveSizeFollowsTheProjectsOrientationMode) {
  TestEnv env;
  const QString turned = WriteFile(env, QStringLiteral("turned ã.jpg"), JpegWithOrientation(4000, 3000, 6));
  const QString mirrored = WriteFile(env, QStringLiteral("mirrored.jpeg"), JpegWithOrientation(4000, 3000, 2));
  const QString jpe = WriteFile(env, QStringLiteral("turned.jpe"), JpegWithOrientation(4000, 3000, 6));
  const QString png = WriteFile(env, QStringLiteral("plain.png"), PngHeader(4000, 3000));
  TAlbumProject canonical, legacy;
  canonical.SetImageOrientationMode(iomExifCanonical);
  legacy.SetImageOrientationMode(iomLegacyRaw);

  struct Case {
    const TAlbumProject* project;
    QString file;
    bool ok;
    int w, h;
  } cases[] = {
      {&canonical, turned, true, 3000, 4000}, {&legacy, turned, true, 4000, 3000},
      {nullptr, turned, true, 4000, 3000},    {&canonical, mirrored, true, 4000, 3000},
      {&canonical, png, true, 4000, 3000},    {&canonical, jpe, false, 0, 0},
      {&legacy, jpe, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString() + (c.project == &canonical ? " canonical" : " legacy/none"));
    int w = -1, h = -1;
    EXPECT_EQ(ReadImageEffectiveDimensions(c.project, c.file, w, h), c.ok);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

// A real camera-style file whose pixels are stored turned, with orientation 6.
TEST(ImageHeader, TurnsDecodedPhotosOnlyInTheCanonicalMode) {
  REQUIRE_SHARED_FILE(turned, QStringLiteral("photos/astronaut_o6.jpg"));
  REQUIRE_SHARED_FILE(png, QStringLiteral("photos/astronaut.png"));
  QImageReader reader(turned);
  // Turning off auto-transform keeps the pixels as stored, so Qt does not turn them before the
  // project code does.
  reader.setAutoTransform(false);
  const QImage stored = reader.read();
  ASSERT_FALSE(stored.isNull());
  const QImage upright = OrientBitmapByExif(stored, 6);
  // If turning changed nothing, the bitmap checks below could not tell the two modes apart.
  ASSERT_NE(upright, stored);

  TAlbumProject project;
  project.PhotoFiles() = {png, turned};
  for (const TImageOrientationMode mode : {iomExifCanonical, iomLegacyRaw}) {
    SCOPED_TRACE(int(mode));
    project.SetImageOrientationMode(mode);
    int w = 0, h = 0;
    // The photo is 512x512, so the size is the same in both modes and only the bitmap comparison
    // shows the mode.
    EXPECT_TRUE(ReadImageEffectiveDimensions(&project, turned, w, h));
    EXPECT_EQ(QSize(w, h), QSize(512, 512));

    QImage bitmap = stored;
    // Index 1 is the JPEG in the photo list.
    ApplyProjectOrientationToPhotoBitmap(&project, 1, bitmap);
    EXPECT_EQ(bitmap, mode == iomExifCanonical ? upright : stored);
    // Only a JPEG of the photo list is turned.
    for (int index : {0, 2, -1}) {
      QImage other = stored;
      ApplyProjectOrientationToPhotoBitmap(&project, index, other);
      EXPECT_EQ(other, stored) << index;
    }
  }
  QImage none;
  // A null bitmap stays null instead of being turned.
  ApplyProjectOrientationToPhotoBitmap(&project, 1, none);
  EXPECT_TRUE(none.isNull());
}
