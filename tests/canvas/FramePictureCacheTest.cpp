// The canvas's kept frame pictures: a high-quality paint that blits them
// gives the pixels of a paint that reduces every frame again, and every
// change of what shapes a frame's picture shows at the next paint.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTemporaryDir>
#include <functional>

#include "canvas/UFramePictureCache.h"
#include "canvas/UPhotoProxyCache.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadBackground.h"
#include "canvas/USpreadPainter.h"
#include "model/UAlbumProject.h"
#include "model/UPhotoAdjustments.h"
#include "support/SpreadFrames.h"
#include "support/TestImages.h"

namespace {

constexpr QSize CanvasSize(1300, 700);

// A 50 x 25 cm spread with five frames of four photos (one photo shown
// twice), decoded into a proxy cache: a plain frame, a straightened one, a
// mirrored one, a turned frame and a frame larger than its photo's proxy.
struct TScene {
  TAlbumProject Project;
  TSpreadEditState State;
  TPhotoProxyCache Proxies;
  TFramePictureCache Frames;
  TSpreadPainter::TKeptStack Stack;  // the kept canvas, blitted when nothing changed
  TBackgroundBitmapCache Backgrounds;
  const QImage* Guide = nullptr;

  TScene() {
    Project.SetSpreadWidthCm(50);
    Project.SetSpreadHeightCm(25);
    Project.SetSpreadCount(1);
    for (int k = 0; k < 4; ++k) Project.PhotoFiles().append(QStringLiteral("/fotos/p%1").arg(k));
    AddFrame(0.02, 0.05, 0.2, 0.4, 0);
    AddFrame(0.25, 0.05, 0.2, 0.4, 1).PhotoStraightenDeg = 7;
    AddFrame(0.5, 0.05, 0.2, 0.4, 2).FlipH = true;
    AddFrame(0.75, 0.05, 0.18, 0.4, 0).RotationDeg = 10;
    AddFrame(0.1, 0.5, 0.8, 0.45, 3);
    Decode();
  }
  // The proxies of the photos as listed: the last one smaller than its frame.
  void Decode() {
    for (int k = 0; k < 4; ++k) {
      const int seed = Project.PhotoFiles().at(k).back().digitValue();
      const QImage proxy = seed == 3 ? DetailedPattern(300, 200, 3) : DetailedPattern(900 + 100 * seed, 700, seed);
      EXPECT_TRUE(Proxies.ProxyReady(&Project, k, 1, 1, proxy));
    }
  }
  // The photo list in another order: indices name other files, whose
  // proxies are decoded again.
  void ReorderPhotos() {
    Project.PhotoFiles().swapItemsAt(0, 1);
    Proxies.Clear();
    Decode();
  }
  TPhotoSlot& AddFrame(double X, double Y, double W, double H, int APhoto) {
    return ::AddFrame(*Project.Spreads()[0], X, Y, W, H, APhoto);
  }
  TPhotoSlot& Frame(int AIndex) { return *Project.Spreads()[0]->Slots()[size_t(AIndex)]; }

  QImage Paint(bool AKept) {
    TSpreadPainter p;
    p.Project = &Project;
    p.State = &State;
    p.Proxy = [this](int AIndex) { return Proxies.AdjustedOrRawProxy(&Project, AIndex); };
    p.Turned = [this](const QImage* AProxy, int APhoto, int ATurns) {
      return Proxies.RotatedProxyForSlot(AProxy, APhoto, ATurns);
    };
    p.Backgrounds = &Backgrounds;
    p.Guide = Guide;
    if (AKept) p.Frames = &Frames, p.Stack = &Stack;
    QImage img(CanvasSize, QImage::Format_RGB32);
    QPainter painter(&img);
    p.CanvasPaint(painter, CanvasSize);
    return img;
  }
};

}  // namespace

TEST(FramePictures, KeptPicturesPaintTheExactReductionAndEveryChangeShows) {
  TScene s;
  const QImage first = s.Paint(true);
  EXPECT_EQ(first, s.Paint(false));
  EXPECT_EQ(s.Frames.Made(), 5);
  EXPECT_EQ(s.Paint(true), first);
  EXPECT_EQ(s.Frames.Made(), 5) << "an unchanged spread reduces nothing again";
  EXPECT_EQ(s.Stack.Blits, 1) << "and is blitted whole";

  const auto exposure = [&](int APhoto, double AEv) {
    TPhotoAdjustment adj;
    adj.Exposure = AEv;
    s.Project.SetPhotoAdjustment(s.Project.PhotoFiles().at(APhoto), &adj);
    s.Proxies.InvalidatePhoto(&s.Project, APhoto);
  };
  double zoomBefore = 1;
  // Each change and the frames whose pictures it makes again.
  const struct {
    const char* Name;
    std::function<void()> Change;
    int Remade;
  } changes[] = {
      {"an edit of the zoom", [&] { s.Frame(0).PhotoZoom = 1.6; }, 1},
      {"an edit of the offset", [&] { s.Frame(0).PhotoOffsetX = 0.7; }, 1},
      {"its undo", [&] { s.Frame(0).PhotoZoom = zoomBefore, s.Frame(0).PhotoOffsetX = 0; }, 1},
      {"a resized frame", [&] { s.Frame(2).Width = 0.22; }, 1},
      // A square frame shows the same square of its photo at any size.
      {"a frame scaled", [&] { s.Frame(0).Width = 0.19, s.Frame(0).Height = 0.38; }, 1},
      {"a flip", [&] { s.Frame(2).FlipV = true; }, 1},
      {"a straightening", [&] { s.Frame(1).PhotoStraightenDeg = -4; }, 1},
      {"a quarter turn of the photo", [&] { s.Frame(4).PhotoRotationDeg = 90; }, 1},
      {"an adjustment of a photo shown twice", [&] { exposure(0, 1); }, 2},
      {"a new adjustment of it", [&] { exposure(0, -0.5); }, 2},
      {"the adjustment switched off", [&] { exposure(0, 0); }, 2},
      {"photos swapped between frames", [&] { std::swap(s.Frame(1).PhotoIndex, s.Frame(2).PhotoIndex); }, 2},
      {"the photo list reordered", [&] { s.ReorderPhotos(); }, 5},
  };
  QImage before = first;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    const int made = s.Frames.Made();
    c.Change();
    const QImage now = s.Paint(true);
    EXPECT_NE(now, before) << "the change shows";
    EXPECT_EQ(now, s.Paint(false)) << "the kept pictures are the exact reduction";
    EXPECT_EQ(s.Frames.Made() - made, c.Remade);
    EXPECT_EQ(s.Frames.Count(), 5) << "pictures no frame shows are dropped";
    before = now;
  }
}

TEST(FramePictures, GesturesPaintFastAndLeaveThePicturesForTheRepaintAfterThem) {
  TScene s;
  const QImage still = s.Paint(true);
  s.State.InteractiveRendering = true;
  s.Frame(0).X = 0.03;
  const QImage moving = s.Paint(true);
  EXPECT_EQ(moving, s.Paint(false)) << "the fast path during a gesture";
  EXPECT_EQ(s.Frames.Made(), 5);
  EXPECT_EQ(s.Frames.Count(), 5);
  s.State.InteractiveRendering = false;
  EXPECT_EQ(s.Paint(true), s.Paint(false));
  EXPECT_EQ(s.Frames.Made(), 5) << "a moved frame keeps its picture";
  EXPECT_NE(s.Paint(true), still);
}

// The kept canvas is found by every field the painter reads of the spread's
// background and of its frames, and by the pictures they show: a change of
// any of them is a new key, never a blit of the canvas before it.
TEST(FramePictures, TheKeptCanvasKeyChangesWithEveryFieldThatShapesIt) {
  TScene s;
  QTemporaryDir dir;
  QString error;
  for (int seed : {5, 6}) {
    const QString file = dir.filePath(QStringLiteral("fundo%1.png").arg(seed));
    ASSERT_TRUE(DetailedPattern(300, 200, seed).save(file, "PNG"));
    ASSERT_NE(s.Backgrounds.Load(file, iomExifCanonical, error), nullptr) << error.toStdString();
  }
  TAlbumSpread& spread = *s.Project.Spreads()[0];
  spread.BackgroundImageFile = dir.filePath(QStringLiteral("fundo5.png"));
  const QImage guide = DetailedPattern(40, 20, 7);
  TPhotoSlot& frame = s.Frame(0);
  const struct {
    const char* Name;
    std::function<void()> Change;
  } changes[] = {
      {"frame moved", [&] { frame.X = 0.03; }},
      {"frame moved down", [&] { frame.Y = 0.06; }},
      {"frame widened", [&] { frame.Width = 0.21; }},
      {"frame heightened", [&] { frame.Height = 0.41; }},
      {"another photo", [&] { frame.PhotoIndex = 1; }},
      {"zoom", [&] { frame.PhotoZoom = 1.4; }},
      {"horizontal pan", [&] { frame.PhotoOffsetX = 0.3; }},
      {"vertical pan", [&] { frame.PhotoOffsetY = 0.3; }},
      {"border width", [&] { frame.BorderWidthMm = 2; }},
      {"border colour", [&] { frame.BorderColor = 0xFF0000; }},
      {"frame turned", [&] { frame.RotationDeg = 5; }},
      {"mirrored", [&] { frame.FlipH = true; }},
      {"upside down", [&] { frame.FlipV = true; }},
      {"photo's quarter turn", [&] { frame.PhotoRotationDeg = 90; }},
      {"straightening", [&] { frame.PhotoStraightenDeg = 3; }},
      {"left page colour", [&] { spread.LeftBackgroundColor = 0x102030; }},
      {"right page colour", [&] { spread.RightBackgroundColor = 0x302010; }},
      {"background picture", [&] { spread.BackgroundImageFile = dir.filePath(QStringLiteral("fundo6.png")); }},
      {"background scope", [&] { spread.BackgroundImageScope = 2; }},
      {"background zoom", [&] { spread.BackgroundImageZoom = 1.5; }},
      {"background horizontal pan", [&] { spread.BackgroundImageOffsetX = 0.4; }},
      {"background vertical pan", [&] { spread.BackgroundImageOffsetY = 0.4; }},
      {"guide shown", [&] { s.Guide = &guide; }},
      {"spread width", [&] { s.Project.SetSpreadWidthCm(52); }},
      {"fast paint", [&] { s.State.InteractiveRendering = true; }},
  };
  s.Paint(true);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    const QByteArray key = s.Stack.Key;
    ASSERT_FALSE(key.isEmpty());
    c.Change();
    s.Paint(true);
    EXPECT_NE(s.Stack.Key, key);
  }
}

// A kept frame picture is found by every input of its reduction: a change of
// any of them makes a new picture.
TEST(FramePictures, APictureIsMadeAgainForEveryInputThatShapesIt) {
  const QImage photo = DetailedPattern(200, 150, 1), copy = photo.copy();
  struct TInputs {
    const QImage* Source;
    QRect Crop;
    QSize Size;
    bool FlipH, FlipV;
    double Straighten;
  };
  const TInputs base{&photo, QRect(10, 10, 100, 80), QSize(50, 40), false, false, 0};
  const struct {
    const char* Name;
    std::function<void(TInputs&)> Change;
  } changes[] = {
      {"another picture of the same pixels", [&](TInputs& I) { I.Source = &copy; }},
      {"crop moved", [](TInputs& I) { I.Crop.moveLeft(12); }},
      {"crop moved down (a vertical pan)", [](TInputs& I) { I.Crop.moveTop(12); }},
      {"crop widened", [](TInputs& I) { I.Crop.setWidth(104); }},
      {"crop heightened", [](TInputs& I) { I.Crop.setHeight(84); }},
      {"wider frame", [](TInputs& I) { I.Size.setWidth(52); }},
      {"higher frame", [](TInputs& I) { I.Size.setHeight(42); }},
      {"mirrored", [](TInputs& I) { I.FlipH = true; }},
      {"upside down", [](TInputs& I) { I.FlipV = true; }},
      {"straightened", [](TInputs& I) { I.Straighten = 2; }},
  };
  TFramePictureCache cache;
  const auto picture = [&](const TInputs& I) {
    return cache.Picture(*I.Source, I.Crop, I.Size, I.FlipH, I.FlipV, I.Straighten);
  };
  picture(base);
  ASSERT_EQ(cache.Made(), 1);
  for (const auto& c : changes) {
    SCOPED_TRACE(c.Name);
    TInputs changed = base;
    c.Change(changed);
    const int made = cache.Made();
    picture(changed);
    EXPECT_EQ(cache.Made(), made + 1);
  }
  picture(base);
  EXPECT_EQ(cache.Made(), 1 + int(std::size(changes))) << "the first one is still kept";
}
