/*
 * Checks how the export renderer turns an album project into spread bitmaps, covering file names,
 * pixel geometry, photo cropping and turning, borders, backgrounds, objects, colour handling,
 * errors and memory planning. The helpers build a one-spread project of 200 x 100 pixels at 10 dpi
 * and place frames and objects by pixel position. Most photos are PNGs of four coloured quadrants,
 * so the colour of one rendered pixel shows which part of the photo a frame displayed. Each test
 * calls RenderSpread and compares pixels, error texts or colour notes. Some tests pass one
 * TRenderBuffers to several renders to check that reused buffers give the same bitmap as fresh
 * ones.
 */
#include "LcmsTestKit.h"
#include "layout/FaceTestPhotos.h"
#include "RenderCanvas.h"
#include "model/JpegBytes.h"
#include "model/UAlbumProject.h"
#include "platform/Rounding.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"
#include "support/HostilePictures.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

#include <climits>

#include <memory>

#include <sys/stat.h>

namespace {

// Opaque ARGB values that match QImage::pixel on RGB32 images exactly, so a rendered pixel can be
// compared with a quadrant colour directly.
constexpr QRgb kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00;

// A photo of four coloured quadrants: red top left, green top right, blue
// bottom left, yellow bottom right.
QImage Quadrants(int w, int h) {
  // RGB32 is the format of rendered spreads, so a copied region of a render can be compared with
  // this image using ==.
  QImage img(w, h, QImage::Format_RGB32);
  // The halves are split at w / 2 and h / 2 by integer division, so with an odd size the extra
  // column goes to the right half and the extra row to the bottom half (w = 5: columns 0 and 1 are
  // left).
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow));
  return img;
}

// The quadrant photo saved as a PNG in the test folder; its path, or empty
// when it could not be written.
QString QuadrantsFile(const TestEnv& env, const QString& name, int w, int h) {
  const QString path = env.Path(name);
  // A failed save returns an empty string, and the callers assert that the result is not empty
  // before they use it.
  return Quadrants(w, h).save(path, "PNG") ? path : QString();
}

// A project of one spread 50.8 x 25.4 cm: 200 x 100 pixels at 10 dpi.
std::unique_ptr<TAlbumProject> Project(const QStringList& photos = {}) {
  // 50.8 cm / 2.54 * 10 dpi = 200 pixels and 25.4 cm gives 100, so every pixel position in these
  // tests holds only at the project's own 10 dpi.
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(1);
  p->SetSpreadWidthCm(50.8);
  p->SetSpreadHeightCm(25.4);
  p->SetDpi(10);
  // Set explicitly, because one test compares this mode with iomLegacyRaw.
  p->SetImageOrientationMode(iomExifCanonical);
  // Frame PhotoIndex values count into this list: index 0 is the first file and any index outside
  // it means the frame has no valid photo.
  p->PhotoFiles() = photos;
  return p;
}

// Needs at least one spread; Project creates exactly one.
TAlbumSpread& Spread(TAlbumProject& p) { return *p.Spreads()[0]; }

// A frame at pixel position (x, y) and size w x h of the 200 x 100 spread.
TPhotoSlot& AddSlot(TAlbumProject& p, int photo, int x, int y, int w, int h) {
  auto slot = std::make_unique<TPhotoSlot>();
  // Geometry is stored as fractions of the spread. For example, AddSlot(p, 0, 40, 30, 20, 20)
  // gives X 0.2, Y 0.3, Width 0.1, Height 0.2.
  slot->X = x / 200.0, slot->Y = y / 100.0, slot->Width = w / 200.0, slot->Height = h / 100.0;
  slot->PhotoIndex = photo;
  Spread(p).Slots().push_back(std::move(slot));
  return *Spread(p).Slots().back();
}

// Adds an object of the given kind with the same pixel-to-fraction mapping as AddSlot, using the W
// and H fields.
TSpreadObject& AddObject(TAlbumProject& p, TSpreadObjectKind kind, int x, int y, int w, int h) {
  auto obj = std::make_unique<TSpreadObject>();
  obj->Kind = kind;
  obj->X = x / 200.0, obj->Y = y / 100.0, obj->W = w / 200.0, obj->H = h / 100.0;
  // With Z order 100 an object draws above the frames by default; the draw-order test lowers it to
  // -1 to put it below a frame.
  obj->ZOrder = 100;
  Spread(p).Objects().push_back(std::move(obj));
  return *Spread(p).Objects().back();
}

// The CRC of a PNG chunk.
quint32 Crc32(const QByteArray& bytes) {
  // The standard reflected CRC-32 with polynomial 0xEDB88320: the register starts as all ones and
  // the result is inverted, which is the checksum a PNG chunk carries over its type and data.
  quint32 c = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    c ^= quint8(ch);
    // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only for set bits, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

}  // namespace

// Spread index i names pages 2i + 1 and 2i + 2, and TwoDigits pads only to a width of two. Index 0
// gives 01-02, 4 gives 09-10, and 49 gives 99-100 without a third padding digit.
TEST(ExportRenderer, FileNamesAndPageNumbers) {
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(10), "10");
  EXPECT_EQ(TwoDigits(123), "123");
  EXPECT_EQ(SpreadFileName("Album", 0, ".jpg"), "Album 01-02.jpg");
  EXPECT_EQ(SpreadFileName("Album", 4, ".jpg"), "Album 09-10.jpg");
  EXPECT_EQ(SpreadFileName("Album", 49, ".jpg"), "Album 99-100.jpg");
  EXPECT_EQ(PageFileName("Album", 3, ".jpg"), "Album Página 03.jpg");
  EXPECT_EQ(PageFileName("Album", 100, ".jpg"), "Album Página 100.jpg");
  EXPECT_EQ(CoverFileName("Album", ".jpg"), "Album 00 Capa.jpg");
  int first = 0, last = 0;
  // Page numbers come back through the two out parameters, in the same 2i + 1, 2i + 2 pattern as
  // the file names.
  SpreadPageNumbers(49, first, last);
  EXPECT_EQ(first, 99);
  EXPECT_EQ(last, 100);
}

TEST(ExportRenderer, CentimetresToPixels) {
  // 60 cm / 2.54 * 300 = 7086.6, rounded to 7087; 30 cm gives 3543.3, rounded to 3543.
  EXPECT_EQ(CmToPx(60, 300), 7087);
  EXPECT_EQ(CmToPx(30, 300), 3543);
  EXPECT_EQ(CmToPx(2.54, 72), 72);
  EXPECT_EQ(CmToPx(0, 300), 0);
  // A negative length, like a zero length or a zero resolution, gives 0 pixels and never a
  // negative size.
  EXPECT_EQ(CmToPx(-5, 300), 0);
  EXPECT_EQ(CmToPx(60, 0), 0);
}

// SlotSourceCrop chooses the source rectangle that fills the frame's aspect ratio. Zoom shrinks
// the crop around its centre, and offsets from -1 to 1 slide it across the slack from one edge to
// the other.
TEST(ExportRenderer, SlotSourceCropCoverFitsWithZoomAndOffsets) {
  struct Case {
    int sw, sh, dw, dh;
    double zoom, ox, oy;
    QRect expected;
  };
  // For example, 400 x 200 in a square frame gives a 200 x 200 crop with 200 pixels of slack:
  // offset 0 puts x at 100, +1 at 200 and -1 at 0. Zoom 2 halves the crop to 100 x 100, centred at
  // (150, 50). For the tall 200 x 400 source in a 2:1 frame, the crop is 200 x 100 with 300 pixels
  // of vertical slack, so +1 gives y = 300. In the last case the 1:1000 frame would want a crop
  // 0.003 pixels wide; it is raised to 1 and centred at x = (3 - 1) / 2 = 1.
  const Case cases[] = {
      {400, 200, 100, 100, 1, 0, 0, QRect(100, 0, 200, 200)},   // wide source in a square: centred
      {400, 200, 100, 100, 0.5, 0, 0, QRect(100, 0, 200, 200)}, // zoom below 1 counts as 1
      {400, 200, 100, 100, 1, 1, 0, QRect(200, 0, 200, 200)},   // +1 shows the right edge
      {400, 200, 100, 100, 1, 2, 0, QRect(200, 0, 200, 200)},   // offsets beyond 1 count as 1
      {400, 200, 100, 100, 1, -1, 0, QRect(0, 0, 200, 200)},    // -1 shows the left edge
      {400, 200, 100, 100, 2, 0, 0, QRect(150, 50, 100, 100)},  // zoom 2 halves the crop
      {400, 200, 100, 100, 2, -1, 1, QRect(0, 100, 100, 100)},  // zoomed into the bottom-left corner
      {200, 400, 200, 100, 1, 0, 1, QRect(0, 300, 200, 100)},   // tall source, bottom edge
      {200, 400, 200, 100, 1, 0, -1, QRect(0, 0, 200, 100)},    // tall source, top edge
      {400, 200, 0, 0, 1, 0, 0, QRect(0, 0, 400, 200)},         // empty frame: whole source
      {0, 0, 100, 100, 1, 0, 0, QRect(0, 0, 1, 1)},
      {3, 1, 1, 1000, 1, 0, 0, QRect(1, 0, 1, 1)},              // crop never below one pixel
  };
  // The message names the case, because the loop keeps running after a mismatch.
  for (const Case& c : cases)
    EXPECT_EQ(SlotSourceCrop(c.sw, c.sh, c.dw, c.dh, c.zoom, c.ox, c.oy), c.expected)
        << c.sw << "x" << c.sh << " in " << c.dw << "x" << c.dh << " zoom " << c.zoom << " offsets " << c.ox << ","
        << c.oy;
}

// Each quarter turn is checked pixel by pixel on a 3 x 2 image with a different value in every
// pixel, so a wrong mapping or a transposed result cannot pass.
TEST(ExportRenderer, RotateBitmapCWMovesEveryPixel) {
  QImage src(3, 2, QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.setPixel(x, y, qRgb(10 * x, 100 + y, 7));
  const int w = 3, h = 2;
  struct Case {
    int turns;       // argument
    int effective;   // quarter turns clockwise
  };
  // The turn count is reduced modulo 4 with negative values wrapped: -1 becomes 3, 450 / 90 = 5
  // becomes 1, and -6 becomes 2.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{-1, 3}, Case{450 / 90, 1}, Case{-90 / 90, 3},
                       Case{-6, 2}}) {
    const QImage out = RotateBitmapCW(src, c.turns);
    ASSERT_EQ(out.size(), c.effective == 2 ? QSize(w, h) : QSize(h, w)) << c.turns;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // One clockwise quarter turn of a w x h image sends (x, y) to (h - 1 - y, x). Two turns
        // send it to (w - 1 - x, h - 1 - y), and three send it to (y, w - 1 - x).
        const QPoint to = c.effective == 1   ? QPoint(h - 1 - y, x)
                          : c.effective == 2 ? QPoint(w - 1 - x, h - 1 - y)
                                             : QPoint(y, w - 1 - x);
        EXPECT_EQ(out.pixel(to), src.pixel(x, y)) << c.turns << " at " << x << "," << y;
      }
  }
  // Four turns return an image equal to the source, and a null image stays null.
  EXPECT_EQ(RotateBitmapCW(src, 4), src);
  EXPECT_TRUE(RotateBitmapCW(QImage(), 1).isNull());
}

TEST(ExportRenderer, SlotFrameLiesInsideAndNarrowsToHalfTheSmallerSide) {
  // The frame is 10 x 7, so any band wider than 7 / 2 = 3 is narrowed to 3. INT_MAX must narrow
  // the same way without overflowing.
  for (const int width : {5, INT_MAX}) {  // 7 high: narrowed to 3
    QImage canvas = Canvas(12, 9);
    {
      QPainter p(&canvas);
      DrawSlotFrame(&p, QRect(1, 1, 10, 7), width, clBlack);
    }
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool inside = x >= 1 && x < 11 && y >= 1 && y < 8;
        // The band lies inside the 10 x 7 rectangle (x 1 to 10, y 1 to 7). With width 3 the only
        // uncovered pixels are row 4, columns 4 to 7, and everything outside the rectangle keeps
        // kMarker.
        const bool band = inside && (y < 4 || y >= 5 || x < 4 || x >= 8);
        EXPECT_EQ(canvas.pixel(x, y), band ? qRgb(0, 0, 0) : kMarker) << x << "," << y << " width " << width;
      }
  }
  // A zero width must leave the canvas identical to an untouched one.
  QImage untouched = Canvas(4, 4);
  {
    QPainter p(&untouched);
    DrawSlotFrame(&p, QRect(0, 0, 4, 4), 0, clBlack);
  }
  EXPECT_EQ(untouched, Canvas(4, 4));
}

// The fold is at width / 2, rounded down, so a spread 5 pixels wide gives a left page of 2 columns
// and a right page of 3.
TEST(ExportRenderer, PagesSplitAtTheFoldWithTheOddColumnOnTheRight) {
  QImage spread(5, 2, QImage::Format_RGB32);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 2; ++y) spread.setPixel(x, y, qRgb(x * 40, y, 0));
  // false asks for the left page and true for the right page.
  const QImage left = ExtractPageBitmap(spread, false), right = ExtractPageBitmap(spread, true);
  ASSERT_EQ(left.size(), QSize(2, 2));
  ASSERT_EQ(right.size(), QSize(3, 2));
  EXPECT_EQ(left, spread.copy(0, 0, 2, 2));
  EXPECT_EQ(right, spread.copy(2, 0, 3, 2));
  EXPECT_TRUE(ExtractPageBitmap(QImage(), true).isNull());
}

// Every failure returns Ok false, a null bitmap and the fixed text of its kind.
TEST(ExportRenderer, InvalidSpreadsAndSizesGiveTheirTexts) {
  auto p = Project();
  const QString invalid = QStringLiteral("Lâmina inválida.");
  const QString badSize = QStringLiteral("Dimensões físicas/DPI inválidos para a lâmina.");
  struct Case {
    const TAlbumProject* project;
    int spread, dpi;
    QString error;
  };
  // A null project and spread indices -1 and 1 in a one-spread project give the invalid-spread
  // text. A dpi of 0 gives the size text, and so do 2,000,000 dpi (50.8 cm would be 40,000,000
  // pixels wide) and 2,000,000,000 dpi (about 4e10 pixels, past the int range).
  for (const Case& c : {Case{nullptr, 0, 10, invalid}, Case{p.get(), -1, 10, invalid}, Case{p.get(), 1, 10, invalid},
                        Case{p.get(), 0, 0, badSize}, Case{p.get(), 0, 2'000'000, badSize},
                        Case{p.get(), 0, 2'000'000'000, badSize}}) {
    const TSpreadRender r = RenderSpread(c.project, c.spread, c.dpi);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Bitmap.isNull());
    EXPECT_EQ(r.ErrorMsg, c.error) << c.spread << " at " << c.dpi;
  }
}

TEST(ExportRenderer, PageColoursSplitAtTheFold) {
  auto p = Project();
  // 50.8 + 0.254 cm is 20.1 inches, which is 201 pixels at 10 dpi. The left colour covers columns
  // 0 to 99 and the right colour covers 100 to 200, the same split as ExtractPageBitmap.
  p->SetSpreadWidthCm(50.8 + 0.254);  // 201 pixels: the extra column is the right page's
  Spread(*p).LeftBackgroundColor = RGBToColor(200, 10, 20);
  Spread(*p).RightBackgroundColor = RGBToColor(5, 6, 250);
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
  ASSERT_EQ(r.Bitmap.size(), QSize(201, 100));
  EXPECT_EQ(r.Bitmap.format(), QImage::Format_RGB32);
  EXPECT_EQ(r.Bitmap.pixel(0, 0), qRgb(200, 10, 20));
  EXPECT_EQ(r.Bitmap.pixel(99, 99), qRgb(200, 10, 20));
  EXPECT_EQ(r.Bitmap.pixel(100, 0), qRgb(5, 6, 250));
  EXPECT_EQ(r.Bitmap.pixel(200, 99), qRgb(5, 6, 250));
  EXPECT_TRUE(r.ErrorMsg.isEmpty());
  EXPECT_TRUE(r.ColorNotes.isEmpty());
}

// The 20 x 20 frame at (40, 30) has its middle at (50, 40). With zoom 2 the crop is one quarter of
// the 40 x 40 photo, and offsets of ±1 choose which quadrant it shows.
TEST(ExportRenderer, SlotShowsTheQuadrantForOffsetsTurnsAndFlips) {
  TestEnv env;
  const QString photo = QuadrantsFile(env, "Quadrantes.PNG", 40, 40);
  ASSERT_FALSE(photo.isEmpty());
  struct Case {
    int photoTurnDeg;
    double frameDeg;
    bool flipH;
    double zoom, ox, oy;
    QRgb expected;  // seen in the middle of the 20 x 20 frame
  };
  // How each colour follows: (50, 40) is in the frame's bottom-right quarter, so mirroring shows
  // the photo's bottom left, which is blue. A 90° clockwise turn moves red to the top right. 450°
  // acts as 90°. -90° brings yellow from the bottom right up to the top right. 180° puts yellow in
  // the top left.
  const Case cases[] = {
      {0, 0, false, 2, -1, -1, kRed},   {0, 0, false, 2, 1, -1, kGreen},  {0, 0, false, 2, -1, 1, kBlue},
      {0, 0, false, 2, 1, 1, kYellow},  {0, 0, true, 1, 0, 0, kBlue},  // mirrored: bottom right shows bottom left
      {90, 0, false, 2, 1, -1, kRed},   // top left turned to the top right
      {450, 0, false, 2, 1, -1, kRed},  {-90, 0, false, 2, 1, -1, kYellow},  // bottom right turned up
      {180, 0, false, 2, -1, -1, kYellow},
      {0, 90, false, 2, -1, -1, kRed},  // a turned frame turns the crop with it: middle stays in the crop
  };
  // A new project for each case, so one case's slot settings cannot leak into the next.
  for (const Case& c : cases) {
    auto p = Project({photo});
    TPhotoSlot& slot = AddSlot(*p, 0, 40, 30, 20, 20);
    slot.PhotoRotationDeg = c.photoTurnDeg;
    slot.RotationDeg = c.frameDeg;
    slot.FlipH = c.flipH;
    slot.PhotoZoom = c.zoom, slot.PhotoOffsetX = c.ox, slot.PhotoOffsetY = c.oy;
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
    EXPECT_EQ(r.Bitmap.pixel(50, 40), c.expected)
        << "turn " << c.photoTurnDeg << " frame " << c.frameDeg << " offsets " << c.ox << "," << c.oy;
    // The page around the frame stays white: no page colour is set in these cases.
    EXPECT_EQ(r.Bitmap.pixel(39, 40), qRgb(255, 255, 255));  // outside the frame
  }
  // Unzoomed, the frame shows the four quadrants in place.
  auto p = Project({photo});
  AddSlot(*p, 0, 40, 30, 20, 20);
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(r.Ok);
  // With zoom 1 the 40 x 40 photo is halved into the 20 x 20 frame. The quadrants are solid
  // colours, so the reduced copy must match Quadrants(20, 20) exactly.
  EXPECT_EQ(r.Bitmap.copy(40, 30, 20, 20), Quadrants(20, 20));
}

TEST(ExportRenderer, FrameTurnThresholdAndBorders) {
  TestEnv env;
  const QString photo = QuadrantsFile(env, "q.png", 40, 40);
  ASSERT_FALSE(photo.isEmpty());
  // 0.05 degrees is drawn unturned; just above it the frame turns.
  for (const double deg : {0.05, 0.0501}) {
    auto p = Project({photo});
    AddSlot(*p, 0, 0, 0, 200, 100).RotationDeg = deg;
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    ASSERT_TRUE(r.Ok);
    auto straight = Project({photo});
    AddSlot(*straight, 0, 0, 0, 200, 100);
    const QImage reference = RenderSpread(straight.get(), 0, 10).Bitmap;
    if (deg == 0.05)
      EXPECT_EQ(r.Bitmap, reference);
    else
      EXPECT_NE(r.Bitmap, reference);
  }

  // A frame without a valid photo keeps the page and draws its border.
  for (const int index : {-1, 1, 7}) {
    // -1 is negative, and 1 and 7 are beyond the one-photo list, so every case is a frame without
    // a valid photo.
    auto p = Project({photo});
    Spread(*p).LeftBackgroundColor = RGBToColor(0, 128, 0);
    TPhotoSlot& slot = AddSlot(*p, index, 10, 10, 40, 40);
    // 5.08 mm is 0.2 inch, which is 2 pixels at 10 dpi.
    slot.BorderWidthMm = 5.08;  // 2 pixels
    slot.BorderColor = RGBToColor(0, 0, 255);
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    ASSERT_TRUE(r.Ok) << index;
    // The frame covers x and y from 10 to 49. The border takes columns 10 and 11, so 11 is blue
    // and 12 is already the green page. (49, 49) is the last frame pixel and (50, 50) lies outside
    // it.
    EXPECT_EQ(r.Bitmap.pixel(30, 30), qRgb(0, 128, 0)) << index;
    EXPECT_EQ(r.Bitmap.pixel(11, 30), qRgb(0, 0, 255)) << index;
    EXPECT_EQ(r.Bitmap.pixel(12, 30), qRgb(0, 128, 0)) << index;
    EXPECT_EQ(r.Bitmap.pixel(49, 49), qRgb(0, 0, 255)) << index;
    EXPECT_EQ(r.Bitmap.pixel(50, 50), qRgb(0, 128, 0)) << index;
  }
}

// A border far thinner than a pixel must still draw as exactly one pixel and no more.
TEST(ExportRenderer, TinyBorderOnThirtyCentimetresAtPrintResolutionIsOnePixel) {
  auto p = Project();
  p->SetSpreadWidthCm(30);
  p->SetSpreadHeightCm(2);
  TPhotoSlot& slot = *Spread(*p).Slots().emplace_back(std::make_unique<TPhotoSlot>());
  slot.X = 0.5, slot.Y = 0.25, slot.Width = 0.25, slot.Height = 0.5;
  // 0.01 mm at 300 dpi is about 0.12 pixel.
  slot.BorderWidthMm = 0.01;
  slot.BorderColor = clBlack;
  const TSpreadRender r = RenderSpread(p.get(), 0, 300);
  ASSERT_TRUE(r.Ok);
  // 30 cm at 300 dpi is 3543 pixels, as in CentimetresToPixels.
  ASSERT_EQ(r.Bitmap.width(), 3543);
  // The frame's left and top edges are computed with the same RoundToInt, so the test does not
  // depend on how the renderer rounds the halves.
  const int left = RoundToInt(3543 * 0.5), top = RoundToInt(r.Bitmap.height() * 0.25);
  const int y = r.Bitmap.height() / 2;
  // One black column at the left edge and white just inside it: the frame has no photo, so its
  // interior shows the white page.
  EXPECT_EQ(r.Bitmap.pixel(left, y), qRgb(0, 0, 0));
  EXPECT_EQ(r.Bitmap.pixel(left + 1, y), qRgb(255, 255, 255));
  EXPECT_EQ(r.Bitmap.pixel(left + 10, top), qRgb(0, 0, 0));
  EXPECT_EQ(r.Bitmap.pixel(left + 10, top + 1), qRgb(255, 255, 255));
}

TEST(ExportRenderer, ExifOrientationFollowsTheProjectMode) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  REQUIRE_SHARED_FILE(turned, "photos/astronaut_o6.jpg");
  const auto render = [](const QString& file, TImageOrientationMode mode) {
    auto p = Project({file});
    p->SetImageOrientationMode(mode);
    AddSlot(*p, 0, 0, 0, 100, 100);
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    EXPECT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
    return r.Bitmap.copy(0, 0, 100, 100);
  };
  // The reference is the upright file rendered with EXIF orientation honoured.
  const QImage reference = render(upright, iomExifCanonical);
  EXPECT_LT(MeanAbsDiff(render(turned, iomExifCanonical), reference), 2.0);
  // In legacy raw mode the orientation tag is ignored, so the render differs strongly from the
  // reference.
  const QImage raw = render(turned, iomLegacyRaw);
  EXPECT_GT(MeanAbsDiff(raw, reference), 20.0);
  // As stored: the upright picture turned a quarter counter-clockwise.
  EXPECT_LT(MeanAbsDiff(raw, RotateBitmapCW(reference, -1)), 2.0);
}

// Only the shown part of an EXIF-turned photo is turned, together with the
// frame's own quarter turns; the spread must come out exactly as when the
// whole photo is turned first, also when the canvas and photo buffers of
// earlier renders are reused.
TEST(ExportRenderer, ExifTurnedPhotosRenderLikeThePhotoTurnedWhole) {
  // The pattern varies in every pixel and the width of 181 is odd, so an off-by-one in a turned
  // crop changes the result.
  TestEnv env;
  // A 181 x 120 source, so quarter turns change the aspect ratio that the frames crop from.
  QImage stored(181, 120, QImage::Format_RGB32);
  for (int y = 0; y < stored.height(); ++y)
    for (int x = 0; x < stored.width(); ++x) stored.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, (x * y) % 256));
  QByteArray jpeg;
  {
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && stored.save(&buffer, "JPG", 95));
  }
  struct Case {
    int photoTurnDeg;
    bool flipH;
    double zoom, ox, oy, straightenDeg;
  };
  const Case cases[] = {{0, false, 1, 0, 0, 0},      {0, true, 1.4, 0.5, -0.3, 0},   {90, false, 1.7, -0.8, 0.6, 0},
                        {270, true, 1.2, 1, 1, 0},   {180, false, 1.3, -1, 0.2, 7.5}};
  TRenderBuffers buffers;
  const uchar* canvasPixels = nullptr;
  // All eight EXIF orientation values are covered, including the mirrored ones.
  for (int orientation = 1; orientation <= 8; ++orientation) {
    QByteArray tagged = jpeg;
    // The tag is written into the JPEG bytes, so each file holds the same pixels and differs only
    // in orientation.
    InsertExifOrientation(tagged, orientation);
    const QString file = env.Path(QStringLiteral("o%1.jpg").arg(orientation));
    ASSERT_TRUE(WriteTestFile(file, tagged));
    // The reference: the photo decoded upright as a whole.
    QImage upright;
    QString note, err;
    // LoadOriginalBitmap decodes the whole photo upright; that result is the reference the cropped
    // path must reproduce.
    ASSERT_TRUE(LoadOriginalBitmap(file, nullptr, iomExifCanonical, upright, note, err)) << err.toStdString();
    for (const Case& c : cases) {
      const QString reference = env.Path(QStringLiteral("o%1_%2.png").arg(orientation).arg(c.photoTurnDeg));
      // The turned reference is saved as PNG, which is lossless, so rendering it decodes exactly
      // those pixels.
      ASSERT_TRUE(RotateBitmapCW(upright, c.photoTurnDeg / 90).save(reference, "PNG"));
      const auto render = [&c, orientation](const QString& photo, int photoTurnDeg, TRenderBuffers* reuse) {
        auto p = Project({photo});
        // The page colour changes with the orientation, so a canvas that keeps the previous
        // render's pixels would show up as a mismatch.
        Spread(*p).LeftBackgroundColor = TColor(0x101010 * orientation);
        TPhotoSlot& slot = AddSlot(*p, 0, 30, 10, 50, 70);
        slot.PhotoRotationDeg = photoTurnDeg;
        slot.FlipH = c.flipH;
        slot.PhotoZoom = c.zoom, slot.PhotoOffsetX = c.ox, slot.PhotoOffsetY = c.oy;
        slot.PhotoStraightenDeg = c.straightenDeg;
        // A second frame with its own size and no zoom, flip or straightening, so two crops of one
        // photo are drawn on the same spread.
        AddSlot(*p, 0, 120, 20, 60, 40).PhotoRotationDeg = photoTurnDeg;
        TSpreadRender r = RenderSpread(p.get(), 0, 10, reuse);
        EXPECT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
        return r.Bitmap;
      };
      // The expectation renders the pre-turned PNG with no turn and no buffer reuse.
      const QImage expected = render(reference, 0, nullptr);
      SCOPED_TRACE(testing::Message() << "orientation " << orientation << " turn " << c.photoTurnDeg);
      EXPECT_EQ(render(file, c.photoTurnDeg, nullptr), expected);
      // buffers is shared by all forty renders, so the photo and canvas buffers from earlier cases
      // are reused.
      QImage reused = render(file, c.photoTurnDeg, &buffers);
      EXPECT_EQ(reused, expected);
      // From the second render on, the returned bitmap must point to the same pixel memory as
      // before, which shows the canvas buffer was kept and handed out rather than allocated again.
      if (canvasPixels) {
        EXPECT_EQ(reused.constBits(), canvasPixels);  // the canvas was kept, not allocated again
      }
      canvasPixels = reused.constBits();
    }
  }
}

TEST(ExportRenderer, ColourNotesOnePerFrame) {
  TestEnv env;
  const QString plain = QuadrantsFile(env, "Quadrantes.PNG", 40, 40);
  ASSERT_FALSE(plain.isEmpty());
  auto p = Project({plain});
  AddSlot(*p, 0, 0, 0, 20, 20);
  AddSlot(*p, 0, 100, 0, 20, 20);  // the same photo again: decoded again, noted again
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(r.Ok);
  const QString note = QStringLiteral("Quadrantes.PNG: .png — sem gestão de cor (assumido sRGB)");
  // Each frame gets its own line, ending in CRLF, with a label giving the spread and frame numbers
  // counted from one.
  EXPECT_EQ(r.ColorNotes, "  L1/Q1  " + note + "\r\n  L1/Q2  " + note + "\r\n");
}

TEST(ExportRenderer, ProfilesOfPngAndJpegPhotosAreConverted) {
  // Both conversions in this test need the lcms2 library at run time.
  if (!lcmskit::Available()) GTEST_SKIP() << "liblcms2.so.2 missing";
  TestEnv env;
  REQUIRE_SHARED_FILE(adobeFile, "icc/compatibleWithAdobeRGB1998.icc");
  REQUIRE_SHARED_FILE(rocket, "photos/rocket.jpg");
  const QByteArray adobe = ReadTestFile(adobeFile);
  QImage png(8, 8, QImage::Format_RGB32);
  png.fill(qRgb(0, 200, 0));
  // The PNG carries an ICC profile, so the renderer has to convert it instead of assuming sRGB.
  png.setColorSpace(QColorSpace::fromIccProfile(adobe));
  const QString tagged = env.Path("adobe.png");
  ASSERT_TRUE(png.save(tagged));

  auto p = Project({tagged, rocket});
  AddSlot(*p, 0, 0, 0, 20, 20);
  AddSlot(*p, 1, 100, 0, 30, 20);
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
  // The notes end with CRLF, so splitting gives the two frame lines followed by an empty string.
  const QStringList lines = r.ColorNotes.split("\r\n");
  ASSERT_EQ(lines.size(), 3) << r.ColorNotes.toStdString();
  EXPECT_TRUE(lines[0].startsWith("  L1/Q1  ICC ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[0].endsWith(" convertido para sRGB")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("  L1/Q2  ICC ")) << lines[1].toStdString();
  EXPECT_TRUE(lines[1].endsWith(" convertido para sRGB")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].isEmpty());

  QImage green(1, 1, QImage::Format_RGB32);
  green.fill(qRgb(0, 200, 0));
  QString err;
  // The same conversion applied to one pixel shows the expected output colour: it differs from the
  // stored green, and the rendered pixel inside the frame must equal it.
  ASSERT_TRUE(ConvertBitmapToSRGB(green, adobe, err));
  EXPECT_NE(green.pixel(0, 0), qRgb(0, 200, 0));
  EXPECT_EQ(r.Bitmap.pixel(10, 10), green.pixel(0, 0));
}

TEST(ExportRenderer, AdjustmentsApplyToThePhoto) {
  TestEnv env;
  const QString photo = QuadrantsFile(env, "q.png", 40, 40);
  ASSERT_FALSE(photo.isEmpty());
  auto p = Project({photo});
  TPhotoAdjustment adj;
  adj.BlackAndWhite = true;
  // Adjustments are registered by photo path, and every frame that shows that photo takes them.
  p->SetPhotoAdjustment(photo, &adj);
  AddSlot(*p, 0, 0, 0, 20, 20);
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(r.Ok);
  QImage expected = Quadrants(20, 20);
  // The expected image is the reduced photo with the same adjustment applied, so the test checks
  // that adjusting happens after the reduction to frame size and gives identical pixels.
  ApplyPhotoAdjustments(&expected, &adj);
  EXPECT_EQ(r.Bitmap.copy(0, 0, 20, 20), expected);
  const QRgb px = r.Bitmap.pixel(2, 2);
  EXPECT_TRUE(qRed(px) == qGreen(px) && qGreen(px) == qBlue(px));
}

TEST(ExportRenderer, FailingPhotosEndTheRenderWithTheirTexts) {
  TestEnv env;
  const QString good = QuadrantsFile(env, "q.png", 40, 40);
  ASSERT_FALSE(good.isEmpty());
  const QString missing = env.Path("ausente.jpg");
  const QString garbage = env.Path("lixo.jpg");
  ASSERT_TRUE(WriteTestFile(garbage, "not a picture at all"));
  // A header claiming 65,500 x 65,500 pixels.
  const QString hugeJpeg = env.Path("enorme.jpg");
  // A JPEG whose SOF header declares 65,500 x 65,500 pixels.
  ASSERT_TRUE(WriteTestFile(hugeJpeg, jpegbytes::Jpeg({jpegbytes::Sof(65500, 65500)})));
  // The 1 x 1 PNG is written first, so its bytes are valid and only the dimensions are changed
  // afterwards.
  QImage hugeHeader(1, 1, QImage::Format_RGB32);  // a real PNG whose header is then rewritten
  hugeHeader.fill(Qt::red);
  QByteArray hugePngBytes;
  {
    QBuffer buffer(&hugePngBytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(hugeHeader.save(&buffer, "PNG"));
  }
  // Encodes a value as the four big-endian bytes PNG uses.
  const auto be32 = [](quint32 v) {
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[i] = char(v >> (24 - 8 * i));
    return b;
  };
  // In a PNG, the 8-byte signature and the 4-byte chunk length put the IHDR type at byte 12 and
  // its data at 16. Width and height are therefore bytes 16 to 23.
  hugePngBytes.replace(16, 8, be32(65500) + be32(65500));
  // The IHDR CRC covers the 4 type bytes and the 13 data bytes (bytes 12 to 28) and is stored at
  // byte 29. Recomputing it keeps the header consistent, so the decoder sees valid oversized
  // dimensions.
  hugePngBytes.replace(29, 4, be32(Crc32(hugePngBytes.mid(12, 17))));
  const QString hugePng = env.Path("enorme.png");
  ASSERT_TRUE(WriteTestFile(hugePng, hugePngBytes));

  struct Case {
    QString file;
    QString error;  // after "Lâmina 1, quadro 2: "; a trailing "…" matches any rest
  };
  // A folder and a named pipe, both with a .jpg name, must be rejected as not being photo files.
  const QString folder = env.Path("pasta.jpg"), fifo = env.Path("fila.jpg");
  ASSERT_TRUE(QDir().mkpath(folder));
  // mkfifo is POSIX, so this test runs only where sys/stat.h provides it.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const Case cases[] = {
      {missing, "Foto original não encontrada: " + missing},
      {folder, "Foto original não é um arquivo de foto: " + folder},
      {fifo, "Foto original não é um arquivo de foto: " + fifo},
      {garbage, "Falha ao ler a foto original " + garbage + ": …"},
      {hugeJpeg, "Foto original ilegível/vazia: " + hugeJpeg},
      {hugePng, "Foto original ilegível/vazia: " + hugePng},
  };
  // In every case the failing photo is in frame 2, after a good frame 1, so the message must name
  // frame 2.
  for (const Case& c : cases) {
    auto p = Project({good, c.file});
    AddSlot(*p, 0, 0, 0, 20, 20);
    AddSlot(*p, 1, 100, 0, 20, 20);
    // A third frame with an out-of-range index. The render stops at frame 2's failure, so this
    // frame never changes the message.
    AddSlot(*p, 1, 150, 0, 20, 20).PhotoIndex = 5;  // never reached
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Bitmap.isNull());
    const QString expected = QStringLiteral("Lâmina 1, quadro 2: ") + c.error;
    // Decoder error texts vary, so a trailing "…" in a case compares only the part before it.
    if (expected.endsWith(u'…'))
      EXPECT_TRUE(r.ErrorMsg.startsWith(expected.chopped(1))) << r.ErrorMsg.toStdString();
    else
      EXPECT_EQ(r.ErrorMsg, expected);
  }
}

TEST(ExportRenderer, BackgroundImageFillsItsScope) {
  TestEnv env;
  const QString image = QuadrantsFile(env, "fundo.png", 40, 20);
  ASSERT_FALSE(image.isEmpty());
  struct Case {
    int scope;
    QRect target;
  };
  // Scope 0 fills the left page, 1 the right page, and 2 the whole spread; 7, an unknown value,
  // also fills the whole spread.
  for (const Case& c : {Case{0, QRect(0, 0, 100, 100)}, Case{1, QRect(100, 0, 100, 100)},
                        Case{2, QRect(0, 0, 200, 100)}, Case{7, QRect(0, 0, 200, 100)}}) {
    auto p = Project();
    TAlbumSpread& s = Spread(*p);
    s.LeftBackgroundColor = s.RightBackgroundColor = clBlack;
    s.BackgroundImageFile = image;
    s.BackgroundImageScope = c.scope;
    // For a 100 x 100 page, the 40 x 20 picture gives a 20 x 20 crop. Zoom 2 halves it to 10 x 10,
    // and offsets (1, 1) push it to the bottom-right corner (x 30 to 39, y 10 to 19), which is all
    // yellow. For the 200 x 100 spread, the 20 x 10 crop sits at (20, 10), which is also yellow.
    s.BackgroundImageZoom = 2;
    s.BackgroundImageOffsetX = 1;  // the right half of the picture's top or bottom
    s.BackgroundImageOffsetY = 1;
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
    EXPECT_TRUE(r.ColorNotes.isEmpty());  // the background's note is not listed
    const QRect& t = c.target;
    EXPECT_EQ(r.Bitmap.pixel(t.center()), kYellow) << c.scope;
    EXPECT_EQ(r.Bitmap.pixel(t.left() + 2, t.top() + 2), kYellow) << c.scope;
    // When the scope is a single page, the other page keeps its black colour.
    if (t.width() < 200) {
      EXPECT_EQ(r.Bitmap.pixel(t.left() == 0 ? 150 : 50, 50), qRgb(0, 0, 0)) << c.scope;
    }
  }

  // A missing background fails the spread with the load error alone.
  auto p = Project();
  // The error has no spread-and-frame prefix, unlike the frame-photo failures.
  Spread(*p).BackgroundImageFile = env.Path("sumiu.png");
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.ErrorMsg, QStringLiteral("Foto original não encontrada: ") + env.Path("sumiu.png"));
}

TEST(ExportRenderer, TransparentPhotoAndBackgroundShowWhite) {
  TestEnv env;
  const QString clear = env.Path("transparente.png");
  QImage img(16, 16, QImage::Format_ARGB32);
  // Fully transparent pixels; the red in them must not show.
  img.fill(QColor(255, 0, 0, 0));
  ASSERT_TRUE(img.save(clear, "PNG"));
  auto p = Project({clear});
  TAlbumSpread& s = Spread(*p);
  s.LeftBackgroundColor = s.RightBackgroundColor = clBlack;
  s.BackgroundImageFile = clear;
  s.BackgroundImageScope = 0;
  AddSlot(*p, 0, 120, 10, 40, 40);
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
  // Transparency is resolved against white, not against the black page colour beneath it.
  EXPECT_EQ(r.Bitmap.pixel(50, 50), qRgb(255, 255, 255));   // background on the left page
  EXPECT_EQ(r.Bitmap.pixel(140, 30), qRgb(255, 255, 255));  // the photo
  EXPECT_EQ(r.Bitmap.pixel(140, 80), qRgb(0, 0, 0));        // the right page around it
}

TEST(ExportRenderer, ObjectsPaintInDrawOrderAndImageObjectsWithoutFileAreLeftOut) {
  TestEnv env;
  const QString photo = QuadrantsFile(env, "q.png", 40, 40);
  ASSERT_FALSE(photo.isEmpty());
  // The gradient is drawn below the frame at Z -1 and above it at Z 100.
  for (const double z : {-1.0, 100.0}) {
    auto p = Project({photo});
    AddSlot(*p, 0, 0, 0, 40, 40);
    TSpreadObject& grad = AddObject(*p, sokGradient, 20, 20, 40, 40);
    grad.Color0 = grad.Color1 = RGBToColor(0, 0, 0);
    grad.Alpha0 = grad.Alpha1 = 255;
    grad.ZOrder = z;
    // An image object covering the whole spread but with no file is skipped, and the render still
    // succeeds.
    AddObject(*p, sokImage, 0, 0, 200, 100);  // no file at all
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
    // Below the frame (Z -1) the photo covers the overlap; above it, the gradient.
    EXPECT_EQ(r.Bitmap.pixel(30, 30), z < 0 ? kYellow : qRgb(0, 0, 0)) << z;
    // (50, 50) is gradient only, outside the frame, so it is black at either Z.
    EXPECT_EQ(r.Bitmap.pixel(50, 50), qRgb(0, 0, 0)) << z;
    // (100, 80) is covered by neither frame nor gradient, so it shows the white page.
    EXPECT_EQ(r.Bitmap.pixel(100, 80), qRgb(255, 255, 255)) << z;
  }
}

// Consecutive image objects of one file share a decode only at one box size:
// a small and a large copy of the same PNG, in either order, each print as on
// a spread that holds it alone.
TEST(ExportRenderer, ImageObjectsOfOneFileAtTwoSizesPrintAsEachAlone) {
  TestEnv env;
  const QString picture = env.Path("detalhe.png");
  ASSERT_TRUE(DetailedPattern(160, 160, 2).save(picture, "PNG"));
  // The boxes are 20 and 80 pixels wide, sizes at which one shared decode of the 160 x 160 picture
  // could not serve both exactly.
  const QRect small(10, 10, 20, 20), large(100, 10, 80, 80);
  for (const bool smallFirst : {true, false}) {
    SCOPED_TRACE(smallFirst ? "small first" : "large first");
    const auto render = [&](const QList<QRect>& boxes) {
      auto p = Project();
      for (const QRect& box : boxes)
        AddObject(*p, sokImage, box.x(), box.y(), box.width(), box.height()).FilePath = picture;
      const TSpreadRender r = RenderSpread(p.get(), 0, 10);
      EXPECT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
      return r.Bitmap;
    };
    // Both orders are tried, so reuse in either direction would be caught.
    const QImage both = render(smallFirst ? QList<QRect>{small, large} : QList<QRect>{large, small});
    ASSERT_FALSE(both.isNull());
    // Each box's pixels must equal those of a spread that holds only that box.
    for (const QRect& box : {small, large})
      EXPECT_EQ(both.copy(box), render({box}).copy(box)) << box.width();
  }
}

// An image object or a mask that cannot be loaded fails the render with its
// reason instead of leaving a hole in the print; a large valid PNG renders.
TEST(ExportRenderer, ImageObjectsThatCannotBeLoadedFailTheRender) {
  TestEnv env;
  // 6000 * 6000 * 4 bytes = 144,000,000 bytes decoded. The render must still succeed at this size.
  const QString big = env.Path("grande.png");  // 6000 x 6000 RGBA: 144 MB decoded
  {
    QImage img(6000, 6000, QImage::Format_ARGB32);
    img.fill(QColor(0, 0, 255, 255));
    ASSERT_TRUE(img.save(big, "PNG", 100));
  }
  const QString folder = env.Path("pasta.png"), fifo = env.Path("fila.png"), hostilePng = env.Path("texto.png");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(WriteTestFile(hostilePng, hostile::PngHugeTextChunk(false)));
  // The mask is the Base64 text of the PNG from hostile::PngHugeTextChunk(true), stored in
  // MaskPng.
  const QString hostileMask = QString::fromLatin1(hostile::PngHugeTextChunk(true).toBase64());

  // The object is named as the objects card names it: by its name there,
  // else by its file.
  const struct {
    QString File, Mask, Error;  // Error after "Lâmina 1, imagem "…": "; empty when the render succeeds
    QString Name;
  } cases[] = {
      {big, {}, {}},
      {env.Path("ausente.png"), {}, "Arquivo não encontrado: " + env.Path("ausente.png")},
      {env.Path("ausente.png"), {}, "Arquivo não encontrado: " + env.Path("ausente.png"), "Logo do estúdio"},
      {folder, {}, "Não é um arquivo de foto: " + folder},
      {fifo, {}, "Não é um arquivo de foto: " + fifo},
      {hostilePng, {}, "Falha ao decodificar PNG: estrutura PNG inválida"},
      {big, hostileMask, "máscara ilegível"},
  };
  // The gradient added first means the failing image is not the spread's only object, yet the
  // error still names the image.
  for (const auto& c : cases) {
    auto p = Project();
    AddObject(*p, sokGradient, 0, 0, 20, 20);
    TSpreadObject& obj = AddObject(*p, sokImage, 0, 0, 200, 100);
    obj.FilePath = c.File;
    obj.MaskPng = c.Mask;
    obj.DisplayName = c.Name;
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    EXPECT_EQ(r.Ok, c.Error.isEmpty()) << c.File.toStdString();
    // The name in the message is the object's DisplayName when set, otherwise the file name
    // without its folder.
    const QString named = c.Name.isEmpty() ? QFileInfo(c.File).fileName() : c.Name;
    EXPECT_EQ(r.ErrorMsg,
              c.Error.isEmpty() ? QString() : QStringLiteral("Lâmina 1, imagem \"%1\": ").arg(named) + c.Error);
    if (r.Ok) EXPECT_EQ(r.Bitmap.pixel(100, 50), qRgb(0, 0, 255));
  }
}

TEST(ExportRenderer, ShadowOffsetGrowsWithTheExportResolution) {
  // The shadow's reach to the right of an opaque object, in pixels.
  const auto reach = [](int dpi) {
    // A red square from x 40 to 79, y 20 to 59 at 10 dpi, with its shadow 4 pixels to the right
    // and no size or blur.
    auto p = Project();
    TSpreadObject& obj = AddObject(*p, sokGradient, 40, 20, 40, 40);
    obj.Color0 = obj.Color1 = RGBToColor(255, 0, 0);
    obj.Alpha0 = obj.Alpha1 = 255;
    obj.ShadowEnabled = true;
    obj.ShadowColor = clBlack;
    obj.ShadowOpacity = 255;
    obj.ShadowAngleDeg = 180;  // light from the left: the shadow falls to the right
    obj.ShadowDistancePx = 4;
    obj.ShadowSizePx = 0;
    obj.ShadowBlurPx = 0;
    const TSpreadRender r = RenderSpread(p.get(), 0, dpi);
    EXPECT_TRUE(r.Ok);
    // k scales the 10 dpi positions: right is the first column past the square, and y is its
    // middle row.
    const int k = dpi / 10, y = 40 * k, right = 80 * k;
    int n = 0;
    while (right + n < r.Bitmap.width() && qRed(r.Bitmap.pixel(right + n, y)) < 128) ++n;
    // Counts dark pixels from the square's right edge. The page is white (red 255), so only shadow
    // pixels have red below 128.
    return n;
  };
  // The shadow distance is stored at 10 dpi, so rendering at 20 dpi doubles it from 4 to 8 pixels.
  EXPECT_EQ(reach(10), 4);  // at the project's own resolution, as stored
  EXPECT_EQ(reach(20), 8);
}

TEST(ExportRenderer, TextStaysInsideThePageItIsPlacedOn) {
  QImage canvas = Canvas(200, 60);
  TSpreadObject text;
  text.Kind = sokText;
  text.Text = QStringLiteral("MMMMMMMM");
  text.FontName = QStringLiteral("DejaVu Sans");
  text.FontSizePt = 40;
  text.FontColor = clWhite;
  // W is 2 page widths, so unclipped text would run past x 100 into the right half of the canvas.
  text.X = 0, text.Y = 0, text.W = 2, text.H = 1;  // twice as wide as the page: across the fold
  const QRect leftPage(0, 0, 100, 60);
  // The object is drawn with leftPage as its page rectangle, and every pixel right of the fold
  // must stay kMarker.
  RenderSpreadObject(canvas, leftPage, &text, 20, 10);
  int inkLeft = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      if (x >= 100) {
        ASSERT_EQ(canvas.pixel(x, y), kMarker) << x << "," << y;
      } else if (canvas.pixel(x, y) != kMarker) {
        ++inkLeft;
      }
    }
  EXPECT_GT(inkLeft, 0);
}

TEST(ExportRenderer, SavedPagesCarryTheSRGBProfileAndResolution) {
  TestEnv env;
  auto p = Project();
  Spread(*p).LeftBackgroundColor = RGBToColor(255, 0, 0);
  Spread(*p).RightBackgroundColor = RGBToColor(0, 0, 255);
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(r.Ok);
  // PageFileName gives the right page of spread 0 the number 2, so the file is named like a real
  // export.
  const QString file = env.Path(PageFileName("Álbum", 2, ".jpg"));
  // Saved at quality 95 and 10 dpi; the resolution is then read back from the file.
  ASSERT_TRUE(SaveBitmapAsJpeg(ExtractPageBitmap(r.Bitmap, true), file, 95, 10));
  QByteArray icc;
  EXPECT_EQ(ExtractJpegICC(file, icc), jicOk);
  EXPECT_EQ(icc, SRGBProfileBytes());
  QImage back(file);
  ASSERT_EQ(back.size(), QSize(100, 100));
  EXPECT_LT(MeanAbsDiff(back, Canvas(100, 100, qRgb(0, 0, 255))), 3.0);
  // dotsPerMeterX * 0.0254 converts back to dots per inch.
  EXPECT_EQ(RoundToInt(back.dotsPerMeterX() * 0.0254), 10);
  // A folder that is a file: the writer's failure is returned.
  ASSERT_TRUE(WriteTestFile(env.Path("arquivo"), "x"));
  // The path goes through an ordinary file, so the folder cannot exist and the save must return
  // false.
  EXPECT_FALSE(SaveBitmapAsJpeg(r.Bitmap, env.Path("arquivo/x.jpg"), 95, 10));
}

TEST(ExportRenderer, CmykAndGreyJpegsRenderThroughTheColourPolicy) {
  if (!lcmskit::Available()) GTEST_SKIP() << "liblcms2.so.2 missing";
  TestEnv env;
  // Full cyan ink, stored inverted the Adobe way, without a profile.
  const QString cmyk = env.Path("cmyk.jpg");
  // Four channels with full cyan ink stored inverted (0 = full ink, 255 = none) and no profile.
  // The result must be close to pure cyan (R ≤ 3, G and B ≥ 252).
  ASSERT_TRUE(WriteTestFile(cmyk, lcmskit::WriteJpeg(16, 16, 4, [](int, int, unsigned char* o) {
    o[0] = 0, o[1] = 255, o[2] = 255, o[3] = 255;
  }, {}, 65519, 100)));
  const QString grey = env.Path("cinza.jpg");
  // One grey channel at 128, tagged with a linear grey profile.
  ASSERT_TRUE(WriteTestFile(grey, lcmskit::WriteJpeg(16, 16, 1, [](int, int, unsigned char* o) { o[0] = 128; },
                                                     lcmskit::LinearGrayProfile(), 65519, 100)));
  auto p = Project({cmyk, grey});
  AddSlot(*p, 0, 0, 0, 16, 16);
  AddSlot(*p, 1, 100, 0, 16, 16);
  const TSpreadRender r = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
  const QRgb c = r.Bitmap.pixel(8, 8), g = r.Bitmap.pixel(108, 8);
  EXPECT_LE(qRed(c), 3);
  EXPECT_GE(qGreen(c), 252);
  EXPECT_GE(qBlue(c), 252);
  // Linear 128 / 255 ≈ 0.502. In sRGB that is 1.055 * 0.502^(1 / 2.4) - 0.055 ≈ 0.737, which is
  // about 188 out of 255.
  EXPECT_NEAR(qRed(g), 188, 2);  // linear grey 128 in sRGB
  EXPECT_EQ(qRed(g), qBlue(g));
  EXPECT_EQ(r.ColorNotes, QStringLiteral("  L1/Q1  Sem perfil — assumido sRGB\r\n"
                                         "  L1/Q2  ICC \"Cinza linear\" convertido para sRGB\r\n"));
}

TEST(ExportRenderer, AbsurdFrameGeometryNeitherOverflowsNorExhaustsMemory) {
  TestEnv env;
  const QString photo = QuadrantsFile(env, "q.png", 40, 40);
  ASSERT_FALSE(photo.isEmpty());
  for (const int index : {-1, 0}) {
    auto p = Project({photo});
    TPhotoSlot& slot = AddSlot(*p, index, 0, 0, 1, 1);
    // A frame about 3e12 spreads wide, with its edges far outside the page; positions and sizes
    // must not overflow while being converted to pixels.
    slot.X = -1e12, slot.Y = -1e12, slot.Width = 3e12, slot.Height = 3e12;
    // 1e15 mm is narrowed to half the frame's smaller side, so the band covers the whole page area
    // inside the frame.
    slot.BorderWidthMm = 1e15;
    slot.BorderColor = clBlack;
    // Index -1 means no photo, so only the border is drawn; index 0 asks for the photo.
    const TSpreadRender r = RenderSpread(p.get(), 0, 10);
    if (index < 0) {
      // A border alone is drawn where it meets the page.
      ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
      EXPECT_EQ(r.Bitmap.pixel(100, 50), qRgb(0, 0, 0));
    } else {
      // A photo would have to be reduced to the whole frame first.
      EXPECT_FALSE(r.Ok);
      EXPECT_EQ(r.ErrorMsg, QStringLiteral("Lâmina 1, quadro 1: Dimensões físicas/DPI inválidos para a lâmina."));
    }
  }
}

// The page colours are filled only where no photo is copied over the whole
// frame afterwards: a kept canvas still holding another picture renders as a
// fresh one, with objects under frames, turned and straightened frames,
// frames across the page edges, empty frames and the background image.
TEST(ExportRenderer, AKeptCanvasRendersAsAFreshOne) {
  TestEnv env;
  const QString photo = QuadrantsFile(env, "q.png", 60, 40);
  const QString background = QuadrantsFile(env, "fundo.png", 40, 40);
  ASSERT_FALSE(photo.isEmpty() || background.isEmpty());
  auto p = Project({photo});
  TAlbumSpread& s = Spread(*p);
  s.LeftBackgroundColor = RGBToColor(10, 20, 30);
  s.RightBackgroundColor = RGBToColor(200, 190, 180);
  TSpreadObject& under = AddObject(*p, sokGradient, 5, 5, 90, 60);
  // Z 0.5 puts the gradient above the first frame and below the second, in frame order.
  under.ZOrder = 0.5;  // between the first two frames
  under.Color0 = under.Color1 = RGBToColor(0, 0, 255);
  under.Alpha0 = 40, under.Alpha1 = 200;
  AddSlot(*p, 0, 10, 10, 40, 30);
  AddSlot(*p, 0, 30, 20, 50, 50);
  // The frame starts at x -20 and reaches y 120, so it is clipped at both page edges.
  AddSlot(*p, 0, -20, 70, 60, 50);           // across the left and bottom edges
  AddSlot(*p, 0, 110, 10, 40, 40).RotationDeg = 12;
  AddSlot(*p, 0, 160, 10, 30, 40).PhotoStraightenDeg = 6;
  AddSlot(*p, -1, 120, 60, 30, 30).BorderWidthMm = 5;
  const TSpreadRender fresh = RenderSpread(p.get(), 0, 10);
  ASSERT_TRUE(fresh.Ok) << fresh.ErrorMsg.toStdString();
  for (const bool withBackground : {false, true}) {
    if (withBackground) {
      s.BackgroundImageFile = background;
      s.BackgroundImageScope = 1;
    }
    const QImage expected = RenderSpread(p.get(), 0, 10).Bitmap;
    TRenderBuffers buffers;
    // Two different stale colours. A stale pixel that happened to match the expected colour in one
    // pass would not match in the other.
    for (const QRgb stale : {qRgb(255, 0, 255), qRgb(0, 255, 0)}) {
      // Fills the kept canvas at the spread's size, so the renderer reuses it with old contents
      // instead of a cleared image.
      buffers.Canvas.Image(200, 100).fill(stale);
      const TSpreadRender kept = RenderSpread(p.get(), 0, 10, &buffers);
      ASSERT_TRUE(kept.Ok);
      EXPECT_EQ(kept.Bitmap, expected) << "background " << withBackground;
      // ChangedBox is measured against the stale colour and must span the whole bitmap.
      EXPECT_EQ(ChangedBox(kept.Bitmap, stale), kept.Bitmap.rect()) << "no pixel of the old picture is left";
    }
  }
  // The bottom-right corner lies under no frame or object, so it holds the right page colour.
  EXPECT_EQ(fresh.Bitmap.pixel(199, 99), qRgb(200, 190, 180));
}

// What the export plans for a worker's buffers covers what rendering takes:
// a JPEG whose colours are used as decoded never needs the photo whole, an
// adjusted one does.
TEST(ExportRenderer, MemoryOfASpreadCoversItsBuffers) {
  TestEnv env;
  // 1800 x 1200 decoded is 1800 * 1200 * 4 = 8,640,000 bytes, the whole-photo figure expected for
  // spread 1.
  QImage upright(1800, 1200, QImage::Format_RGB32);
  for (int y = 0; y < upright.height(); ++y)
    for (int x = 0; x < upright.width(); ++x) upright.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  QByteArray turnedJpeg;
  {
    QBuffer b(&turnedJpeg);
    b.open(QIODevice::WriteOnly);
    // The picture is stored turned a quarter counter-clockwise, and orientation 6 is then added so
    // that decoding it upright gives the 1800 x 1200 image again.
    ASSERT_TRUE(upright.transformed(QTransform().rotate(-90)).save(&b, "JPG", 90));
  }
  InsertExifOrientation(turnedJpeg, 6);
  const QString turned = env.Path("virada.jpg"), adjusted = env.Path("ajustada.jpg");
  ASSERT_TRUE(WriteTestFile(turned, turnedJpeg));
  ASSERT_TRUE(upright.save(adjusted, "JPG", 90));
  auto p = Project({turned, adjusted});
  p->SetSpreadCount(2);
  // At 100 dpi, 50.8 cm is 2000 pixels and 25.4 cm is 1000, so the canvas is 2000 * 1000 * 4 =
  // 8,000,000 bytes.
  p->SetDpi(100);  // 2000 x 1000 pixels
  TPhotoAdjustment adj;
  adj.Exposure = 0.3;
  p->SetPhotoAdjustment(adjusted, &adj);
  const auto frame = [&p](int spread, int photo, double x, double w) -> TPhotoSlot& {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = x, slot->Y = 0.1, slot->Width = w, slot->Height = 0.6;
    slot->PhotoIndex = photo;
    p->Spreads()[spread]->Slots().push_back(std::move(slot));
    return *p->Spreads()[spread]->Slots().back();
  };
  frame(0, 0, 0.05, 0.35);
  frame(0, 0, 0.5, 0.3).PhotoStraightenDeg = 4;
  frame(1, 1, 0.1, 0.5);
  const auto rounded = [](std::int64_t bytes) {
    // kHuge is 2 << 20 = 2,097,152 bytes. A plan is rounded up to a multiple of it: 8,000,000
    // bytes becomes 4 * 2,097,152 = 8,388,608.
    constexpr std::int64_t kHuge = std::int64_t(2) << 20;
    return std::size_t((bytes + kHuge - 1) / kHuge * kHuge);
  };
  TRenderBuffers buffers;
  TSpreadMemory worker;
  for (int spread = 0; spread < 2; ++spread) {
    // The memory planned for one spread, computed without rendering.
    const TSpreadMemory m = SpreadRenderMemory(*p, spread, 100);
    EXPECT_EQ(m.Canvas, 2000 * 1000 * 4);
    // Spread 0 shows only the EXIF-turned JPEG with unchanged colours and plans no whole-photo
    // buffer. Spread 1 shows the adjusted JPEG and plans the full decoded size.
    EXPECT_EQ(m.Photos.Photo, spread == 0 ? 0 : 1800 * 1200 * 4) << spread;
    // The worker's plan keeps the largest figure of each spread seen so far, because one set of
    // buffers serves them all.
    worker.Max(m);
    ASSERT_TRUE(RenderSpread(p.get(), spread, 100, &buffers).Ok);
    const std::pair<const TPixelBlock&, std::int64_t> blocks[] = {
        {buffers.Canvas, worker.Canvas},     {buffers.Photo, worker.Photos.Photo},
        {buffers.FileBytes, worker.Photos.FileBytes}, {buffers.Reduced, worker.Photos.Reduced},
        {buffers.Shown, worker.Photos.Shown}, {buffers.Scratch, worker.Photos.Scratch}};
    for (size_t k = 0; k < std::size(blocks); ++k) {
      // Each buffer's capacity after the render must fit within the rounded plan.
      EXPECT_LE(blocks[k].first.Capacity(), rounded(blocks[k].second)) << spread << " block " << k;
      // A block must have capacity exactly when the plan gives it a nonzero figure, so an unused
      // block is never allocated.
      EXPECT_EQ(blocks[k].first.Capacity() > 0, blocks[k].second > 0) << spread << " block " << k;
    }
  }
}
