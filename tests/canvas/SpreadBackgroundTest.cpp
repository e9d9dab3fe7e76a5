// A spread's background without a window: the picture cache (decoded once,
// bounded, upright, errors not cached), where the picture goes for its scope,
// the crop the print renderer makes, and the framing sliders' positions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <cmath>
#include <limits>

#include "canvas/USpreadBackground.h"
#include "platform/Colors.h"
#include "render/UExportRenderer.h"
#include "render/UProxyDecode.h"
#include "support/PathSpellings.h"
#include "support/TestEnv.h"

namespace {

// A smooth picture whose colour tells where a pixel came from: red grows to
// the right, green downwards.
QString SaveGradient(const TestEnv& AEnv, const QString& AName, int W, int H) {
  QImage img(W, H, QImage::Format_RGB32);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) img.setPixel(x, y, qRgb(255 * x / (W - 1), 255 * y / (H - 1), 128));
  const QString path = AEnv.Path(AName);
  EXPECT_TRUE(img.save(path, "PNG"));
  return path;
}

QImage Paint(const QSize& ASize, const QRect& R, const TAlbumSpread& ASpread, const QImage* APicture) {
  QImage img(ASize, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  PaintSpreadBackground(p, R, ASpread, APicture);
  return img;
}

int ChannelDiff(QRgb A, QRgb B) {
  return std::max({std::abs(qRed(A) - qRed(B)), std::abs(qGreen(A) - qGreen(B)), std::abs(qBlue(A) - qBlue(B))});
}

}  // namespace

TEST(BackgroundBitmapCache, DecodesEachFileOnceAndCachesNoFailure) {
  TestEnv env;
  const QString file = SaveGradient(env, QStringLiteral("fundo.png"), 40, 30);
  TBackgroundBitmapCache cache;
  QString error;
  EXPECT_EQ(cache.Find(file), nullptr);  // a look-up never decodes
  EXPECT_EQ(cache.DecodeCount(), 0);
  const QImage* first = cache.Load(file, iomExifCanonical, error);
  ASSERT_NE(first, nullptr);
  // the same file by another spelling of its path (a second spread)
  const QString other = env.Path(QStringLiteral("x/../fundo.png"));
  QDir().mkpath(env.Path(QStringLiteral("x")));
  EXPECT_EQ(cache.Load(other, iomExifCanonical, error), first);
  EXPECT_EQ(cache.Find(other), first);
  EXPECT_EQ(cache.DecodeCount(), 1);
  EXPECT_EQ(cache.Count(), 1);

  // missing: null without an error; unreadable: null with the reason, not cached
  EXPECT_EQ(cache.Load(env.Path(QStringLiteral("nada.png")), iomExifCanonical, error), nullptr);
  EXPECT_TRUE(error.isEmpty());
  QFile junk(env.Path(QStringLiteral("ruim.jpg")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("isto não é uma imagem");
  junk.close();
  EXPECT_EQ(cache.Load(junk.fileName(), iomExifCanonical, error), nullptr);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(cache.Load(junk.fileName(), iomExifCanonical, error), nullptr);
  EXPECT_EQ(cache.DecodeCount(), 3);  // tried again: a failure is not remembered
  EXPECT_EQ(cache.Count(), 1);
  cache.Clear();
  EXPECT_EQ(cache.Find(file), nullptr);
}

// Every spelling of one background, "link/.." too, is the file it names:
// decoded once, from that file.
TEST(BackgroundBitmapCache, EverySpellingOfABackgroundIsItsFile) {
  TestEnv env;
  const TPathSpellings spellings(env.Root(), QStringLiteral("fundo.png"));
  ASSERT_TRUE(spellings.Ok);
  ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(spellings.File(), "PNG"));
  TBackgroundBitmapCache cache;
  EXPECT_EQ(cache.LoadAll(spellings.Others(), iomExifCanonical, {}), QStringList());
  EXPECT_EQ(cache.DecodeCount(), 1);
  QString error;
  const QImage* picture = cache.Load(spellings.File(), iomExifCanonical, error);
  ASSERT_NE(picture, nullptr);
  for (const QString& other : spellings.Others()) EXPECT_EQ(cache.Find(other), picture) << other.toStdString();
  EXPECT_EQ(cache.DecodeCount(), 1);
}

// A spelling met before is answered from the cache without the disk (the
// refreshes after an undo or a paste ask again): its picture stays after its
// link was pointed at a folder without the file, and at another picture.
// Cleared (an import, an opening), the cache sees the file the link names now.
TEST(BackgroundBitmapCache, ASpellingMetBeforeIsAnsweredWithoutTheDisk) {
  TestEnv env;
  for (const char* folder : {"fotos", "outras"}) ASSERT_TRUE(QDir().mkpath(env.Path(QLatin1String(folder))));
  SaveGradient(env, QStringLiteral("fotos/fundo.png"), 40, 30);
  const QString link = env.Path(QStringLiteral("atalho"));
  ASSERT_TRUE(QFile::link(env.Path(QStringLiteral("fotos")), link));
  const QString linked = env.Path(QStringLiteral("atalho/fundo.png"));
  TBackgroundBitmapCache cache;
  QString error;
  const QImage* picture = cache.Load(linked, iomExifCanonical, error);
  ASSERT_NE(picture, nullptr) << error.toStdString();

  ASSERT_TRUE(QFile::remove(link) && QFile::link(env.Path(QStringLiteral("outras")), link));
  EXPECT_EQ(cache.Load(linked, iomExifCanonical, error), picture);
  SaveGradient(env, QStringLiteral("outras/fundo.png"), 20, 10);
  EXPECT_EQ(cache.Load(linked, iomExifCanonical, error), picture);
  EXPECT_EQ(cache.Find(linked), picture);
  EXPECT_EQ(picture->size(), QSize(40, 30));
  EXPECT_EQ(cache.DecodeCount(), 1);

  cache.Clear();
  picture = cache.Load(linked, iomExifCanonical, error);
  ASSERT_NE(picture, nullptr) << error.toStdString();
  EXPECT_EQ(picture->size(), QSize(20, 10));
  EXPECT_EQ(cache.DecodeCount(), 2);
}

TEST(BackgroundBitmapCache, PicturesAreBoundedAndUpright) {
  TestEnv env;
  TBackgroundBitmapCache cache;
  QString error;
  const QString big = SaveGradient(env, QStringLiteral("grande.png"), 3000, 1000);
  const QImage* picture = cache.Load(big, iomExifCanonical, error);
  ASSERT_NE(picture, nullptr) << error.toStdString();
  EXPECT_EQ(picture->size(), QSize(1500, 500));

  REQUIRE_SHARED_FILE(turned, "photos/astronaut_o6.jpg");
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  QImage reference;
  ASSERT_TRUE(DecodeProxySRGB(upright, reference, error));
  const QImage* shown = cache.Load(turned, iomExifCanonical, error);
  ASSERT_NE(shown, nullptr) << error.toStdString();
  ASSERT_EQ(shown->size(), reference.size());
  // the same picture, pixel for pixel within JPEG noise
  double sum = 0;
  const QImage a = shown->scaled(32, 32), b = reference.scaled(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) sum += ChannelDiff(a.pixel(x, y), b.pixel(x, y));
  EXPECT_LT(sum / (32 * 32), 12);
}

TEST(SpreadBackground, ScopePlacesThePictureOnItsPages) {
  const QImage red = [] {
    QImage i(50, 50, QImage::Format_RGB32);
    i.fill(Qt::red);
    return i;
  }();
  TAlbumSpread spread;
  spread.LeftBackgroundColor = 0xFF0000;   // blue
  spread.RightBackgroundColor = 0x00FF00;  // green
  const QRect R(10, 10, 201, 100);          // odd width: the right page has the extra column
  struct Case {
    int Scope;
    QRgb Left, Right;
  };
  for (const Case& c : {Case{0, qRgb(255, 0, 0), qRgb(0, 255, 0)}, Case{1, qRgb(0, 0, 255), qRgb(255, 0, 0)},
                        Case{2, qRgb(255, 0, 0), qRgb(255, 0, 0)}, Case{7, qRgb(255, 0, 0), qRgb(255, 0, 0)},
                        Case{-1, qRgb(255, 0, 0), qRgb(255, 0, 0)}}) {
    spread.BackgroundImageScope = c.Scope;
    const QImage img = Paint(QSize(230, 130), R, spread, &red);
    EXPECT_EQ(img.pixel(11, 50), c.Left) << c.Scope;
    EXPECT_EQ(img.pixel(109, 50), c.Left) << c.Scope;
    EXPECT_EQ(img.pixel(110, 50), c.Right) << c.Scope;
    EXPECT_EQ(img.pixel(210, 109), c.Right) << c.Scope;
    EXPECT_EQ(img.pixel(211, 50), qRgb(0, 0, 0)) << c.Scope;
  }
  // no picture: the colours alone
  const QImage plain = Paint(QSize(230, 130), R, spread, nullptr);
  EXPECT_EQ(plain.pixel(50, 50), qRgb(0, 0, 255));
  EXPECT_EQ(plain.pixel(150, 50), qRgb(0, 255, 0));
  EXPECT_EQ(BackgroundTargetRect(R, 0), QRect(10, 10, 100, 100));
  EXPECT_EQ(BackgroundTargetRect(R, 1), QRect(110, 10, 101, 100));
}

// The canvas shows the region the print renderer crops: the export's spread
// scaled to the canvas page against the canvas's own painting.
TEST(SpreadBackground, CanvasCropsAsThePrintRenderer) {
  TestEnv env;
  const QString file = SaveGradient(env, QStringLiteral("fundo.png"), 1000, 800);
  TBackgroundBitmapCache cache;
  QString error;
  const QImage* picture = cache.Load(file, iomExifCanonical, error);
  ASSERT_NE(picture, nullptr);
  struct Case {
    double Zoom, X, Y;
    int Scope;
  };
  for (const Case& c : {Case{1.5, 0.3, -0.2, 2}, Case{1, 0, 0, 2}, Case{2.2, -1, 1, 1}}) {
    TAlbumSpread spread;
    spread.BackgroundImageFile = file;
    spread.BackgroundImageScope = c.Scope;
    spread.BackgroundImageZoom = c.Zoom;
    spread.BackgroundImageOffsetX = c.X;
    spread.BackgroundImageOffsetY = c.Y;
    QImage print(1200, 400, QImage::Format_RGB32);
    print.fill(Qt::white);
    ASSERT_TRUE(RenderBackgroundImage(print, spread, 1200, 400, 600, iomExifCanonical, error));
    const QImage expected = print.scaled(600, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage canvas = Paint(QSize(600, 200), QRect(0, 0, 600, 200), spread, picture);
    int worst = 0;
    for (int y = 4; y < 196; y += 3)
      for (int x = 4; x < 596; x += 3) {
        if (c.Scope == 1 && x < 304) continue;  // the left page holds the colour
        worst = std::max(worst, ChannelDiff(canvas.pixel(x, y), expected.pixel(x, y)));
      }
    EXPECT_LE(worst, 2) << c.Zoom;
  }
}

TEST(SpreadBackground, FramingSliderPositions) {
  struct Case {
    double Zoom, X, Y;
    TBgFramingPositions Expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const Case& c : {Case{1.5, 0.3, -0.2, {50, 30, -20}}, Case{1, 0.305, -0.125, {0, 30, -12}},
                        Case{4.2, 1.5, -3, {300, 100, -100}}, Case{0.5, nan, 0.999, {0, 0, 100}}}) {
    TAlbumSpread spread;
    spread.BackgroundImageZoom = c.Zoom;
    spread.BackgroundImageOffsetX = c.X;
    spread.BackgroundImageOffsetY = c.Y;
    EXPECT_EQ(BgFramingPositions(spread), c.Expected) << c.Zoom << " " << c.X;
  }
  TAlbumSpread spread;
  ApplyBgFramingPositions(spread, {150, -40, 75});
  EXPECT_DOUBLE_EQ(spread.BackgroundImageZoom, 2.5);
  EXPECT_DOUBLE_EQ(spread.BackgroundImageOffsetX, -0.4);
  EXPECT_DOUBLE_EQ(spread.BackgroundImageOffsetY, 0.75);
}
