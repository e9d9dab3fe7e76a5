// JPEG orientation reader and the bitmap transform.
#include <gtest/gtest.h>

#include "FixtureFiles.h"
#include "JpegBytes.h"
#include "model/UImageOrientation.h"
#include "model/UImageOrientationLCL.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QImageReader>

using namespace jpegbytes;

namespace {

// Writes the bytes to a file in the test directory under a name with a non-ASCII letter, so the
// reader must open such paths, and returns the record it filled. When ok is given, it receives the
// reader's return value.
TJpegOrientationInfo ReadBytes(const TestEnv& env, const QByteArray& bytes, bool* ok = nullptr) {
  TJpegOrientationInfo info;
  const bool result = ReadJpegOrientationInfo(WriteFile(env, "photo ã.jpg", bytes), info);
  if (ok) *ok = result;
  return info;
}

// The values a record holds before any read. A failed read must leave the record like this, with
// orientation 1 and jorNoExif, not half filled.
void ExpectInitial(const TJpegOrientationInfo& info) {
  EXPECT_EQ(info.RawWidth, 0);
  EXPECT_EQ(info.RawHeight, 0);
  EXPECT_EQ(info.ExifOrientation, 1);
  EXPECT_FALSE(info.HasExifOrientation);
  EXPECT_EQ(info.ThumbnailWidth, 0);
  EXPECT_EQ(info.ThumbnailHeight, 0);
  EXPECT_EQ(info.ThumbnailOrientation, 1);
  EXPECT_FALSE(info.HasThumbnailOrientation);
  EXPECT_EQ(info.ThumbnailOffset, 0);
  EXPECT_EQ(info.ThumbnailSize, 0);
  EXPECT_FALSE(info.HasEmbeddedThumbnail);
  EXPECT_EQ(info.EffectiveOrientation, 1);
  EXPECT_EQ(info.Resolution, jorNoExif);
}

// Auto-transform is off so Qt does not apply the orientation tag itself. The tests turn the pixels
// with OrientBitmapByExif and would otherwise turn them twice.
QImage DecodeStored(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  return reader.read();
}

}  // namespace

// ---- reading files made by real tools -------------------------------------

TEST(JpegOrientation, ReadsToolMadeFiles) {
  // Tags 5 to 8 swap the axes, so those files store a 16 x 32 raster for the 32 x 16 upright
  // picture. None of these fixtures has an embedded thumbnail.
  struct Case {
    const char* file;
    int rawW, rawH;
    bool hasExif;
    int effective;
    TJpegOrientationResolution resolution;
  } cases[] = {
      {"upright.jpg", 32, 16, false, 1, jorNoExif},
      {"o2.jpg", 32, 16, true, 2, jorExifApplied},
      {"o3.jpg", 32, 16, true, 3, jorExifApplied},
      {"o4.jpg", 32, 16, true, 4, jorExifApplied},
      {"o5.jpg", 16, 32, true, 5, jorExifApplied},
      {"o6.jpg", 16, 32, true, 6, jorExifApplied},
      {"o6_le.jpg", 16, 32, true, 6, jorExifApplied},
      {"o7.jpg", 16, 32, true, 7, jorExifApplied},
      {"o8.jpg", 16, 32, true, 8, jorExifApplied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TJpegOrientationInfo info;
    ASSERT_TRUE(ReadJpegOrientationInfo(Fixture(c.file), info));
    EXPECT_EQ(info.RawWidth, c.rawW);
    EXPECT_EQ(info.RawHeight, c.rawH);
    EXPECT_EQ(info.HasExifOrientation, c.hasExif);
    EXPECT_EQ(info.EffectiveOrientation, c.effective);
    EXPECT_EQ(info.Resolution, c.resolution);
    EXPECT_FALSE(info.HasEmbeddedThumbnail);
    // The short form must give the same orientation as the full record.
    EXPECT_EQ(ReadJpegEffectiveOrientation(Fixture(c.file)), c.effective);
  }
}

// Every orientation, decoded as stored and turned by the tag, shows the
// upright picture: red top-left, green top-right, blue bottom-left, yellow bottom-right.
TEST(JpegOrientation, TurnedPixelsComeOutUpright) {
  const QImage upright = DecodeStored(Fixture("upright.jpg"));
  ASSERT_EQ(upright.size(), QSize(32, 16));
  // One probe sits inside each colour quarter of the 32 x 16 picture.
  const QPoint probes[] = {{4, 4}, {27, 4}, {4, 11}, {27, 11}};
  for (int n = 2; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // Builds the fixture names o2.jpg to o8.jpg.
    const QString file = Fixture(QStringLiteral("o%1.jpg").arg(n).toLatin1().constData());
    const QImage stored = DecodeStored(file);
    ASSERT_FALSE(stored.isNull());
    const QImage turned = OrientBitmapByExif(stored, ReadJpegEffectiveOrientation(file));
    ASSERT_EQ(turned.size(), upright.size());
    for (const QPoint& p : probes) {
      const QColor want = upright.pixelColor(p), got = turned.pixelColor(p);
      // The summed channel difference at a probe may reach 24, which allows for JPEG loss.
      EXPECT_LE(std::abs(want.red() - got.red()) + std::abs(want.green() - got.green()) +
                    std::abs(want.blue() - got.blue()),
                24)
          << "at " << p.x() << "," << p.y();
    }
  }
}

// The shared photos turned losslessly with tags 3, 6 and 8 come out as the upright original.
TEST(JpegOrientation, SharedPhotosComeOutUpright) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  // Both images go to RGB32 so their pixel values compare as plain RGB.
  const QImage want = DecodeStored(upright).convertToFormat(QImage::Format_RGB32);
  for (const char* name : {"photos/astronaut_o3.jpg", "photos/astronaut_o6.jpg", "photos/astronaut_o8.jpg"}) {
    SCOPED_TRACE(name);
    REQUIRE_SHARED_FILE(file, name);
    TJpegOrientationInfo info;
    ASSERT_TRUE(ReadJpegOrientationInfo(file, info));
    EXPECT_EQ(info.Resolution, jorExifApplied);
    const QImage got =
        OrientBitmapByExif(DecodeStored(file), info.EffectiveOrientation).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(got.size(), want.size());
    double diff = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) {
        const QRgb a = want.pixel(x, y), b = got.pixel(x, y);
        diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
      }
    // The mean difference per channel and pixel must stay under 3 of 255 levels.
    EXPECT_LT(diff / (3.0 * want.width() * want.height()), 3.0);
  }
}

// A camera stores its thumbnail unturned, like the main image: the tag still
// applies. The reported offset and length locate the thumbnail in the file.
TEST(JpegOrientation, CameraThumbnailDoesNotCancelTheTag) {
  TJpegOrientationInfo info;
  ASSERT_TRUE(ReadJpegOrientationInfo(Fixture("camera_portrait.jpg"), info));
  // The raw raster is landscape (48 x 32), and so is the thumbnail (24 x 16), which has no tag of
  // its own; the main tag 6 still decides.
  EXPECT_EQ(info.RawWidth, 48);
  EXPECT_EQ(info.RawHeight, 32);
  EXPECT_EQ(info.ExifOrientation, 6);
  ASSERT_TRUE(info.HasEmbeddedThumbnail);
  EXPECT_EQ(info.ThumbnailWidth, 24);
  EXPECT_EQ(info.ThumbnailHeight, 16);
  EXPECT_FALSE(info.HasThumbnailOrientation);
  EXPECT_EQ(info.EffectiveOrientation, 6);
  EXPECT_EQ(info.Resolution, jorExifApplied);

  // The reported offset and size cut out bytes that start with the JPEG SOI marker FF D8 and
  // decode to the thumbnail's size.
  QFile f(Fixture("camera_portrait.jpg"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  ASSERT_TRUE(f.seek(info.ThumbnailOffset));
  const QByteArray thumb = f.read(info.ThumbnailSize);
  ASSERT_EQ(thumb.size(), info.ThumbnailSize);
  EXPECT_EQ(thumb.left(2), QByteArray("\xFF\xD8", 2));
  EXPECT_EQ(QImage::fromData(thumb).size(), QSize(24, 16));

  // The same record is read into again. A portrait thumbnail (16 x 24) with its own tag 6 agrees
  // with the main tag.
  ASSERT_TRUE(ReadJpegOrientationInfo(Fixture("portrait_thumb.jpg"), info));
  EXPECT_EQ(info.ThumbnailWidth, 16);
  EXPECT_EQ(info.ThumbnailHeight, 24);
  EXPECT_TRUE(info.HasThumbnailOrientation);
  EXPECT_EQ(info.ThumbnailOrientation, 6);
  EXPECT_EQ(info.EffectiveOrientation, 6);
  EXPECT_EQ(info.Resolution, jorExifApplied);
}

// ---- hand-built headers ------------------------------------------------------

TEST(JpegOrientation, MissingOrBrokenFileGivesInitialRecord) {
  TestEnv env;
  TJpegOrientationInfo info;
  // A missing file returns false and leaves the initial record; the short form falls back to 1.
  EXPECT_FALSE(ReadJpegOrientationInfo(env.Path("missing.jpg"), info));
  ExpectInitial(info);
  EXPECT_EQ(ReadJpegEffectiveOrientation(env.Path("missing.jpg")), 1);

  // One Exif segment is reused by each broken file below, so every failure comes from the file
  // around it.
  const QByteArray exif = App1(ExifPayload({{0x0112, 3, 1, 6}}));
  bool ok = true;
  // Not a JPEG: the same bytes without the SOI.
  info = ReadBytes(env, Jpeg({exif, Sof(40, 30)}).mid(2), &ok);
  EXPECT_FALSE(ok);
  ExpectInitial(info);
  // No frame header before the scan: no size.
  info = ReadBytes(env, Jpeg({exif}), &ok);
  EXPECT_FALSE(ok);
  ExpectInitial(info);
  // Cut inside the frame header.
  info = ReadBytes(env, Jpeg({exif, Sof(40, 30)}).left(2 + exif.size() + 6), &ok);
  EXPECT_FALSE(ok);
  // Each failure leaves the initial record even though the Exif segment could be read, so nothing
  // from it survives a failed read.
  ExpectInitial(info);
}

TEST(JpegOrientation, UnusableOrientationEntriesCountAsAbsent) {
  TestEnv env;
  struct Case {
    const char* what;
    TIfdEntry entry;
    bool has;
    int orientation;
  } cases[] = {
      {"SHORT 6", {0x0112, 3, 1, 6}, true, 6},
      {"LONG 8", {0x0112, 4, 1, 8}, true, 8},
      {"value 0", {0x0112, 3, 1, 0}, false, 1},
      {"value 9", {0x0112, 3, 1, 9}, false, 1},
      {"count 2", {0x0112, 3, 2, 6}, false, 1},
      {"RATIONAL", {0x0112, 5, 1, 6}, false, 1},
  };
  // Each case runs in big-endian (MM) and little-endian (II) byte order.
  for (const bool bigEndian : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (bigEndian ? " MM" : " II"));
      bool ok = false;
      // An extra entry comes before the one under test, so the reader has to walk past it. The
      // cases vary the type, count or value of the entry under test.
      const TJpegOrientationInfo info =
          ReadBytes(env, Jpeg({App1(ExifPayload({{0x0110, 2, 4, 0}, c.entry}, {}, {}, bigEndian)), Sof(40, 30)}),
                    &ok);
      // The read succeeds and the size comes from the frame header even when the entry is
      // unusable. An unusable entry acts as no tag: orientation 1 and jorNoExif.
      ASSERT_TRUE(ok);
      EXPECT_EQ(info.RawWidth, 40);
      EXPECT_EQ(info.RawHeight, 30);
      EXPECT_EQ(info.HasExifOrientation, c.has);
      EXPECT_EQ(info.ExifOrientation, c.orientation);
      EXPECT_EQ(info.EffectiveOrientation, c.orientation);
      EXPECT_EQ(info.Resolution, c.has ? jorExifApplied : jorNoExif);
    }
  }
}

TEST(JpegOrientation, DamagedExifIsIgnoredPieceByPiece) {
  TestEnv env;
  // One valid payload with value 3. Each copy below damages one place in it, named by its case.
  const QByteArray good = ExifPayload({{0x0112, 3, 1, 3}});
  QByteArray badOrder = good;
  badOrder[6] = 'X';
  QByteArray badMagic = good;
  badMagic[9] = 43;
  QByteArray ifd0Outside = good;
  ifd0Outside.replace(10, 4, U32(5000));
  QByteArray entriesOutside = good;
  entriesOutside.replace(14, 2, U16(40));
  struct Case {
    const char* what;
    QByteArray segments;
  } cases[] = {
      {"byte order", App1(badOrder)},
      {"magic", App1(badMagic)},
      {"IFD0 outside", App1(ifd0Outside)},
      {"entries outside", App1(entriesOutside)},
      {"short payload", App1(good.left(12))},
      {"not Exif", App1(QByteArray("Exig\0\0", 6) + good.mid(6))},
      {"after the scan", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty case passes the good segment as Jpeg's second argument, which the case name places
    // after the scan; the reader must not use it there.
    const QByteArray file = c.segments.isEmpty() ? Jpeg({Sof(40, 30)}, App1(good)) : Jpeg({c.segments, Sof(40, 30)});
    bool ok = false;
    const TJpegOrientationInfo info = ReadBytes(env, file, &ok);
    // Damaged Exif never fails the read: the size is still found, and the orientation falls back
    // to 1 with jorNoExif.
    ASSERT_TRUE(ok);
    EXPECT_EQ(info.RawWidth, 40);
    EXPECT_FALSE(info.HasExifOrientation);
    EXPECT_EQ(info.EffectiveOrientation, 1);
    EXPECT_EQ(info.Resolution, jorNoExif);
  }
  // The same payload intact is read (the cases above differ only by the damage).
  EXPECT_EQ(ReadBytes(env, Jpeg({App1(good), Sof(40, 30)})).EffectiveOrientation, 3);
}

TEST(JpegOrientation, ThumbnailSizeComesFromItsOwnFrameHeader) {
  TestEnv env;
  // A small thumbnail with its own 160 x 120 frame header.
  const QByteArray stub = ThumbnailStub(160, 120);
  // IFD1 says nothing about the size: the thumbnail's SOF gives it.
  TJpegOrientationInfo info =
      ReadBytes(env, Jpeg({App1(ExifPayload({{0x0112, 3, 1, 6}}, {{0x0103, 3, 1, 6}}, stub)), Sof(4000, 3000)}));
  ASSERT_TRUE(info.HasEmbeddedThumbnail);
  EXPECT_EQ(info.ThumbnailWidth, 160);
  EXPECT_EQ(info.ThumbnailHeight, 120);
  EXPECT_EQ(info.ThumbnailSize, stub.size());
  // Offset: SOI (2) + APP1 marker and length (4) + the payload up to the thumbnail.
  const QByteArray payload = ExifPayload({{0x0112, 3, 1, 6}}, {{0x0103, 3, 1, 6}}, stub);
  EXPECT_EQ(info.ThumbnailOffset, 2 + 4 + payload.indexOf(stub));

  // IFD1 sizes that disagree with the SOF lose; with a broken SOF they stay.
  info = ReadBytes(env, Jpeg({App1(ExifPayload({{0x0112, 3, 1, 6}}, {{0x0100, 4, 1, 90}, {0x0101, 4, 1, 70}}, stub)),
                              Sof(4000, 3000)}));
  EXPECT_EQ(info.ThumbnailWidth, 160);
  EXPECT_EQ(info.ThumbnailHeight, 120);
  QByteArray broken = stub;
  broken[3] = char(0xD9);  // an EOI where the SOF marker was
  info = ReadBytes(env, Jpeg({App1(ExifPayload({{0x0112, 3, 1, 6}}, {{0x0100, 4, 1, 90}, {0x0101, 4, 1, 70}}, broken)),
                              Sof(4000, 3000)}));
  // With the broken SOF the thumbnail still counts, and its size comes from IFD1's 90 x 70.
  EXPECT_TRUE(info.HasEmbeddedThumbnail);
  EXPECT_EQ(info.ThumbnailWidth, 90);
  EXPECT_EQ(info.ThumbnailHeight, 70);

  // A thumbnail offset outside the payload is no thumbnail.
  info = ReadBytes(env, Jpeg({App1(ExifPayload({{0x0112, 3, 1, 6}}, {{0x0201, 4, 1, 9000}, {0x0202, 4, 1, 10}})),
                              Sof(4000, 3000)}));
  EXPECT_FALSE(info.HasEmbeddedThumbnail);
  // The offset stays 0, as in the initial record, rather than the 9000 written in IFD1.
  EXPECT_EQ(info.ThumbnailOffset, 0);
}

// ---- effective orientation ---------------------------------------------------

TEST(JpegOrientation, EffectiveOrientationFollowsTheMainTag) {
  // The record is filled by hand, so ResolveEffectiveOrientation alone decides. The main tag gives
  // the result whatever the thumbnail's shape or tag. No tag means 1 with jorNoExif, and tag 1
  // means jorExifIdentity. A square main image or thumbnail keeps the tag but marks it
  // jorExifAmbiguous. A tag outside 1 to 8 with the flag set becomes 1 and counts as identity.
  struct Case {
    const char* what;
    int tag;
    bool hasTag;
    int rawW, rawH, thumbW, thumbH, thumbTag;
    int effective;
    TJpegOrientationResolution resolution;
  } cases[] = {
      {"no tag", 6, false, 4000, 3000, 160, 120, 0, 1, jorNoExif},
      {"tag 1", 1, true, 4000, 3000, 160, 120, 0, 1, jorExifIdentity},
      {"tag 3, any thumbnail", 3, true, 4000, 3000, 120, 160, 0, 3, jorExifApplied},
      {"camera portrait: unturned thumbnail", 6, true, 4000, 3000, 160, 120, 0, 6, jorExifApplied},
      {"turned thumbnail", 6, true, 4000, 3000, 120, 160, 0, 6, jorExifApplied},
      {"thumbnail with its own tag 8", 8, true, 4000, 3000, 160, 120, 8, 8, jorExifApplied},
      {"square image", 6, true, 3000, 3000, 160, 120, 0, 6, jorExifAmbiguous},
      {"square thumbnail", 5, true, 4000, 3000, 120, 120, 0, 5, jorExifAmbiguous},
      {"no thumbnail", 6, true, 4000, 3000, 0, 0, 0, 6, jorExifApplied},
      {"tag out of range with the flag set", 12, true, 4000, 3000, 160, 120, 0, 1, jorExifIdentity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TJpegOrientationInfo info;
    // Starts from the initial record, so the fields a case does not set hold their defaults.
    InitOrientationInfo(info);
    info.ExifOrientation = c.tag;
    info.HasExifOrientation = c.hasTag;
    info.RawWidth = c.rawW;
    info.RawHeight = c.rawH;
    info.ThumbnailWidth = c.thumbW;
    info.ThumbnailHeight = c.thumbH;
    info.HasThumbnailOrientation = c.thumbTag != 0;
    // An absent thumbnail tag is stored as 1, its initial value.
    info.ThumbnailOrientation = c.thumbTag != 0 ? c.thumbTag : 1;
    ResolveEffectiveOrientation(info);
    EXPECT_EQ(info.EffectiveOrientation, c.effective);
    EXPECT_EQ(info.Resolution, c.resolution);
  }
}

TEST(JpegOrientation, SmallHelpers) {
  // Values outside 1 to 8 become 1. Of 4, 5 and 9, only 5 swaps the axes.
  EXPECT_EQ(NormalizeExifOrientation(0), 1);
  EXPECT_EQ(NormalizeExifOrientation(9), 1);
  EXPECT_EQ(NormalizeExifOrientation(7), 7);
  EXPECT_FALSE(ExifOrientationSwapsAxes(4));
  EXPECT_TRUE(ExifOrientationSwapsAxes(5));
  EXPECT_FALSE(ExifOrientationSwapsAxes(9));
  // AspectClass gives 1 for landscape, -1 for portrait, and 0 for a square or a zero side.
  EXPECT_EQ(AspectClass(4, 3), 1);
  EXPECT_EQ(AspectClass(3, 4), -1);
  EXPECT_EQ(AspectClass(3, 3), 0);
  EXPECT_EQ(AspectClass(0, 4), 0);
  int ox = -1, oy = -1;
  // Pixels outside the 4 x 2 raster, such as x = 4 or y = -1, are refused.
  EXPECT_FALSE(RawPixelToOriented(4, 0, 4, 2, 6, ox, oy));
  EXPECT_FALSE(RawPixelToOriented(0, -1, 4, 2, 6, ox, oy));
}

// ---- the bitmap transform ----------------------------------------------------

namespace {

// A 3 x 2 image whose pixels carry the values 1..6 in row order.
QImage Numbered3x2() {
  // Pixel number n = 1 + x + 3y is stored as red 40n (40 to 240), which Numbers divides back;
  // green and blue are fixed.
  QImage img(3, 2, QImage::Format_ARGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.setPixel(x, y, qRgba(40 * (1 + x + 3 * y), 7, 9, 255));
  return img;
}

QList<int> Numbers(const QImage& img) {
  QList<int> out;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) out.append(qRed(img.pixel(x, y)) / 40);
  return out;
}

}  // namespace

// Each list reads the output row by row. Tag 6 gives a 2 x 3 image with rows 4 1, 5 2, 6 3: the
// stored picture turned clockwise. Tags 0 and 9 leave it as stored.
TEST(OrientBitmap, EveryOrientationMovesPixelsWhereTheTagSays) {
  // Stored:  1 2 3
  //          4 5 6
  const struct {
    int orientation;
    QSize size;
    QList<int> numbers;
  } cases[] = {
      {1, {3, 2}, {1, 2, 3, 4, 5, 6}}, {2, {3, 2}, {3, 2, 1, 6, 5, 4}}, {3, {3, 2}, {6, 5, 4, 3, 2, 1}},
      {4, {3, 2}, {4, 5, 6, 1, 2, 3}}, {5, {2, 3}, {1, 4, 2, 5, 3, 6}}, {6, {2, 3}, {4, 1, 5, 2, 6, 3}},
      {7, {2, 3}, {6, 3, 5, 2, 4, 1}}, {8, {2, 3}, {3, 6, 2, 5, 1, 4}}, {0, {3, 2}, {1, 2, 3, 4, 5, 6}},
      {9, {3, 2}, {1, 2, 3, 4, 5, 6}},
  };
  const QImage source = Numbered3x2();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    const QImage out = OrientBitmapByExif(source, c.orientation);
    EXPECT_EQ(out.size(), c.size);
    EXPECT_EQ(out.format(), source.format());
    EXPECT_EQ(Numbers(out), c.numbers);
    // RawPixelToOriented agrees with the bitmap.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        int ox = -1, oy = -1;
        ASSERT_TRUE(RawPixelToOriented(x, y, 3, 2, c.orientation, ox, oy));
        EXPECT_EQ(out.pixel(ox, oy), source.pixel(x, y));
      }
  }
  EXPECT_EQ(Numbers(source), (QList<int>{1, 2, 3, 4, 5, 6}));  // source untouched
}

TEST(OrientBitmap, FourByTwoTurnedClockwise) {
  QImage img(4, 2, QImage::Format_RGB32);
  img.fill(Qt::black);
  // The red pixel at the top-left must end at the top-right of the 2 x 4 result after the
  // clockwise turn of tag 6.
  img.setPixel(0, 0, qRgb(255, 0, 0));
  const QImage out = OrientBitmapByExif(img, 6);
  ASSERT_EQ(out.size(), QSize(2, 4));
  EXPECT_EQ(out.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_EQ(out.pixel(0, 0), qRgb(0, 0, 0));
}

// Each pixel size (1, 8, 16, 24, 32 and 64 bits) gives what the 32-bit path gives.
TEST(OrientBitmap, EveryPixelFormatKeepsItsFormat) {
  QImage source(5, 3, QImage::Format_ARGB32);  // odd width: padded rows for 8, 16 and 24 bits
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      source.setPixel(x, y, (x + y) % 2 ? qRgba(250, 240, 230, 255) : qRgba(20 * x, 60 * y, 90, 255));
  const QImage::Format formats[] = {QImage::Format_Mono,       QImage::Format_Indexed8,  QImage::Format_Grayscale8,
                                    QImage::Format_RGB16,      QImage::Format_RGB888,    QImage::Format_RGB32,
                                    QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA64};
  for (const QImage::Format format : formats) {
    // Each format is compared with the ARGB32 path on the already converted image, so colours lost
    // in the Mono or Indexed8 conversion do not count. The result must keep the source format.
    const QImage converted = source.convertToFormat(format);
    const QImage asArgb = converted.convertToFormat(QImage::Format_ARGB32);
    for (int o = 2; o <= 8; ++o) {
      SCOPED_TRACE(testing::Message() << "format " << format << " orientation " << o);
      const QImage out = OrientBitmapByExif(converted, o);
      ASSERT_EQ(out.format(), format);
      EXPECT_EQ(out.convertToFormat(QImage::Format_ARGB32), OrientBitmapByExif(asArgb, o));
    }
  }
}

TEST(OrientBitmap, EmptySourceGivesEmptyResult) {
  // A null image and a zero-width image both give a null result, even for tag 1.
  EXPECT_TRUE(OrientBitmapByExif(QImage(), 6).isNull());
  EXPECT_TRUE(OrientBitmapByExif(QImage(0, 5, QImage::Format_RGB32), 1).isNull());
}
