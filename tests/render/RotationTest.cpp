#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "render/UExportRendererRotation.h"
#include "render/UGradientObject.h"

namespace {

constexpr QRgb kMarker = 0xFFFF00FF;

// A picture with a constant green of 200 and varying red and blue: any share
// of black background that reaches a frame pulls its green down.
QImage GreenPicture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 7) % 256, 200, (y * 13) % 256));
  return img;
}

QImage Canvas(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(kMarker);
  return img;
}

}  // namespace

TEST(Rotation, PushInstallsATurnAboutTheCentreAndPopRestores) {
  QImage img = Canvas(200, 200);
  QPainter p(&img);
  const QTransform before = QTransform::fromTranslate(5, 7);
  p.setWorldTransform(before);
  const QRect r(10, 20, 100, 60);  // centre (60, 50)
  struct Case {
    double deg;
    bool applied;
    QPointF from, to;  // a point 10 px right of the centre and where it lands
  };
  const double c30 = 10 * std::cos(M_PI / 6), s30 = 10 * std::sin(M_PI / 6);
  const Case cases[] = {
      {0.049, false, {}, {}},
      {-0.049, false, {}, {}},
      {0.05, true, {70, 50}, {70, 50 + 10 * std::sin(0.05 * M_PI / 180)}},
      {90, true, {70, 50}, {60, 60}},  // clockwise with y pointing down
      {-30, true, {70, 50}, {60 + c30, 50 - s30}},
      {360, true, {70, 50}, {70, 50}},
  };
  for (const Case& c : cases) {
    const TRotState st = PushRotation(&p, r, c.deg);
    EXPECT_EQ(st.Applied, c.applied) << c.deg;
    if (c.applied) {
      // The rotation replaces the earlier transform instead of composing with it.
      const QPointF got = p.worldTransform().map(c.from);
      EXPECT_NEAR(got.x(), c.to.x(), 1e-4) << c.deg;
      EXPECT_NEAR(got.y(), c.to.y(), 1e-4) << c.deg;
      EXPECT_NEAR(p.worldTransform().map(QPointF(60, 50)).x(), 60, 1e-4) << c.deg;
    } else {
      EXPECT_EQ(p.worldTransform(), before) << c.deg;
    }
    PopRotation(st);
    EXPECT_EQ(p.worldTransform(), before) << c.deg;
  }
  // Without a painter nothing is installed and popping is harmless.
  const TRotState none = PushRotation(nullptr, r, 45);
  EXPECT_FALSE(none.Applied);
  PopRotation(none);
}

TEST(Rotation, StraightenSafetyScale) {
  struct Case {
    int w, h;
    double deg, want, tol;
  };
  const Case cases[] = {
      {300, 200, 5, 1.1269, 5e-5},       {200, 300, -5, 1.1269, 5e-5},
      {100, 100, 45, std::sqrt(2.0), 1e-12}, {300, 200, 0.00005, 1, 0},
      {300, 200, 0, 1, 0},               {0, 200, 10, 1, 0},
      {300, -1, 10, 1, 0},               {100, 100, 90, 1, 1e-12},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(StraightenSafetyScale(c.w, c.h, c.deg), c.want, c.tol) << c.w << "x" << c.h << " " << c.deg;
}

TEST(Rotation, TurnsAreReducedModuloAFullTurnBeforeUse) {
  EXPECT_EQ(ReducedDegrees(725), 5);
  EXPECT_EQ(ReducedDegrees(-725), -5);
  EXPECT_EQ(ReducedDegrees(HUGE_VAL), 0);
  EXPECT_EQ(ReducedDegrees(std::nan("")), 0);
  // Angles far beyond a turn, as a damaged file may hold them, draw as their remainder.
  for (const double huge : {1e308, -1e308, 3.5e10}) {
    const double rest = std::fmod(huge, 360.0);
    QImage turned = Canvas(40, 40), reduced = Canvas(40, 40);
    PaintLinearGradient(turned, QRect(10, 12, 20, 12), turned.rect(), huge, 30, RGBToColor(0, 200, 10), 255,
                        RGBToColor(250, 0, 40), 255, 255);
    PaintLinearGradient(reduced, QRect(10, 12, 20, 12), reduced.rect(), rest, 30, RGBToColor(0, 200, 10), 255,
                        RGBToColor(250, 0, 40), 255, 255);
    EXPECT_NE(turned, Canvas(40, 40)) << huge;
    EXPECT_EQ(turned, reduced) << huge;
    EXPECT_EQ(StraightenSafetyScale(300, 200, huge), StraightenSafetyScale(300, 200, rest)) << huge;
  }
}

TEST(Rotation, StraightenedPhotoCoversItsFrame) {
  const QSize frames[] = {{300, 200}, {50, 400}, {17, 9}, {1, 1}};
  const double angles[] = {-7, 3, 10, 45};
  for (bool hq : {true, false})
    for (QSize f : frames)
      for (double deg : angles) {
        QImage canvas = Canvas(f.width() + 20, f.height() + 20);
        const QImage src = GreenPicture(f.width() * 2, f.height() * 2);
        const QRect dest(10, 10, f.width(), f.height());
        {
          QPainter p(&canvas);
          PaintStraightenedBitmap(&p, dest, src, src.rect(), false, false, deg, hq);
        }
        int dark = 0, outside = 0;
        for (int y = 0; y < canvas.height(); ++y)
          for (int x = 0; x < canvas.width(); ++x) {
            const QRgb px = canvas.pixel(x, y);
            if (dest.contains(x, y))
              dark += qGreen(px) < 196;
            else
              outside += px != kMarker;
          }
        EXPECT_EQ(dark, 0) << f.width() << "x" << f.height() << " at " << deg << " hq " << hq;
        EXPECT_EQ(outside, 0) << f.width() << "x" << f.height() << " at " << deg << " hq " << hq;
      }
}

TEST(Rotation, StraightenMirrorsBeforeTurning) {
  // Below 0.05 degrees: a plain mirrored stretch.
  QImage src(2, 1, QImage::Format_RGB32);
  src.setPixel(0, 0, qRgb(255, 0, 0));
  src.setPixel(1, 0, qRgb(0, 0, 255));
  QImage canvas = Canvas(4, 1);
  {
    QPainter p(&canvas);
    PaintStraightenedBitmap(&p, QRect(0, 0, 4, 1), src, src.rect(), true, false, 0.04, false);
  }
  EXPECT_EQ(canvas.pixel(0, 0), qRgb(0, 0, 255));
  EXPECT_EQ(canvas.pixel(1, 0), qRgb(0, 0, 255));
  EXPECT_EQ(canvas.pixel(2, 0), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(3, 0), qRgb(255, 0, 0));

  // With a turn, the mirrored crop turned by +3 degrees is the mirror image of
  // the plain crop turned by -3 degrees (up to the half pixel by which the
  // enlarged rectangle may sit off centre, hence a smooth picture).
  QImage photo(240, 160, QImage::Format_RGB32);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) photo.setPixel(x, y, qRgb(x, 100, y));
  auto draw = [&](bool flip, double deg) {
    QImage c = Canvas(120, 80);
    QPainter p(&c);
    PaintStraightenedBitmap(&p, c.rect(), photo, QRect(20, 10, 180, 120), flip, false, deg, true);
    return c;
  };
  const QImage flipped = draw(true, 3), reference = draw(false, -3).mirrored(true, false);
  const QImage unflipped = draw(false, 3);
  auto meanDiff = [](const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) sum += std::abs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y)));
    return sum / (a.width() * a.height());
  };
  EXPECT_LT(meanDiff(flipped, reference), 3.0);
  EXPECT_GT(meanDiff(unflipped, reference), 20.0);
}

TEST(Rotation, HighQualityAveragesWhenReducing) {
  QImage checker(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  for (bool hq : {true, false}) {
    QImage canvas = Canvas(4, 4);
    {
      QPainter p(&canvas);
      PaintStraightenedBitmap(&p, canvas.rect(), checker, checker.rect(), false, false, 0, hq);
    }
    const int v = qGreen(canvas.pixel(1, 1));
    if (hq) {
      EXPECT_EQ(v, 128);  // 127.5 rounds up
    } else {
      EXPECT_TRUE(v == 0 || v == 255) << v;
    }
  }
}

TEST(Rotation, NothingDrawnForEmptyInput) {
  const QImage src = GreenPicture(10, 10);
  struct Case {
    QRect dest, srcRect;
    bool nullSrc;
  };
  const Case cases[] = {
      {QRect(0, 0, 0, 5), QRect(0, 0, 10, 10), false},
      {QRect(0, 0, 5, 5), QRect(0, 0, 10, 0), false},
      {QRect(0, 0, 5, 5), QRect(0, 0, 10, 10), true},
  };
  for (const Case& c : cases) {
    QImage canvas = Canvas(10, 10);
    {
      QPainter p(&canvas);
      PaintStraightenedBitmap(&p, c.dest, c.nullSrc ? QImage() : src, c.srcRect, false, false, 5, true);
    }
    EXPECT_EQ(canvas, Canvas(10, 10));
  }
  PaintStraightenedBitmap(nullptr, QRect(0, 0, 5, 5), src, src.rect(), false, false, 5, true);
}

// A frame thousands of times larger than the device (a damaged file's size):
// only what the device shows is made, and it is the right part of the photo.
// Made whole, the frame alone would take terabytes.
TEST(Rotation, AFrameFarLargerThanTheDeviceIsMadeOnlyWhereItShows) {
  QImage halves(2, 1, QImage::Format_RGB32);
  halves.setPixel(0, 0, qRgb(255, 0, 0));
  halves.setPixel(1, 0, qRgb(0, 0, 255));
  constexpr int kW = 1200000, kH = 600000;
  struct TCase {
    QRect Frame;
    QPoint Inside, Outside;
    QRgb Colour;  // the end of the photo the device shows
  };
  const TCase cases[] = {
      {QRect(50, 50 - kH / 2, kW, kH), {100, 50}, {10, 50}, 0xFF0000u},       // its left end
      {QRect(150 - kW, 50 - kH / 2, kW, kH), {100, 50}, {190, 50}, 0x0000FFu},  // its right end
  };
  for (const TCase& c : cases)
    for (bool hq : {true, false})
      for (double deg : {0.0, 10.0}) {
        QImage canvas = Canvas(200, 100);
        {
          QPainter p(&canvas);
          PaintStraightenedBitmap(&p, c.Frame, halves, halves.rect(), false, false, deg, hq);
        }
        EXPECT_EQ(canvas.pixel(c.Inside) & 0xFFFFFF, c.Colour) << "hq " << hq << " at " << deg;
        EXPECT_EQ(canvas.pixel(c.Outside), kMarker) << "hq " << hq << " at " << deg;
      }
}
