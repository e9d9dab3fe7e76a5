// The cover surface and the cover export. Covers are built in memory and their
// assets written by the tests; text is checked through relations that hold for
// any font (ink position and outline width), never through one font's pixels.
#include "RenderCanvas.h"
#include "model/UAlbumProject.h"
#include "render/UExportRenderer.h"
#include "support/HostilePictures.h"
#include "support/PathSpellings.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/TestImages.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace {

constexpr TColor kRedC = RGBToColor(255, 0, 0), kGreenC = RGBToColor(0, 255, 0), kBlueC = RGBToColor(0, 0, 255);

TCoverObject& AddObject(TAlbumCover& c, TCoverObjectKind kind, double x, double y, double w, double h) {
  auto o = std::make_unique<TCoverObject>();
  o->Kind = kind;
  o->X = x, o->Y = y, o->W = w, o->H = h;
  c.Objects().push_back(std::move(o));
  return *c.Objects().back();
}

// An opaque gradient of one colour: a solid box.
TCoverObject& AddSolid(TAlbumCover& c, TColor color, double x, double y, double w, double h, int z = 0) {
  TCoverObject& o = AddObject(c, cokGradient, x, y, w, h);
  o.GradColor0 = o.GradColor1 = color;
  o.GradAlpha0 = o.GradAlpha1 = 255;
  o.ZOrder = z;
  return o;
}

// A cover on a board of the given size, white background.
std::unique_ptr<TAlbumCover> Cover(double wCm = 2.54, double hCm = 2.54, double refDpi = 0) {
  auto c = std::make_unique<TAlbumCover>();
  c->Enabled = true;
  c->Template().BoardWidthCm = wCm;
  c->Template().BoardHeightCm = hCm;
  c->Template().ReferenceDpiX = refDpi;
  return c;
}

QImage Paint(const TAlbumCover& c, int w, int h, const TCoverProxyEvent& proxy = {}, const QImage* bg = nullptr,
             const TCoverFxLiveEvent& live = {}) {
  QImage img = Canvas(w, h);
  PaintCoverSurface(img, img.rect(), &c, bg, proxy, live);
  return img;
}

// Bounding box of the pixels of one colour.
QRect ColourBox(const QImage& img, QRgb AColour) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) == AColour) box |= QRect(x, y, 1, 1);
  return box;
}

// A photo of one-pixel black and white columns.
QImage Stripes(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
  return img;
}

// A project whose cover is enabled, board 100 x 50 px at 10 dpi.
std::unique_ptr<TAlbumProject> CoverProject() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetImageOrientationMode(iomExifCanonical);
  TAlbumCover& c = p->Cover();
  c.Enabled = true;
  c.Template().BoardWidthCm = 25.4;
  c.Template().BoardHeightCm = 12.7;
  return p;
}

}  // namespace

TEST(CoverUnits, PointsAndFontPixels) {
  EXPECT_DOUBLE_EQ(CoverPtToPx(72, 2.54, 100), 100.0);
  EXPECT_EQ(CoverPtToPx(10, 0, 1000), 0.0);
  EXPECT_EQ(CoverPtToPx(10, 30, 0), 0.0);
  struct Row {
    double pt, boardCm;
    int dest, px;
  };
  for (const Row& r : {Row{0, 30, 1000, 1}, Row{-3, 30, 1000, 1}, Row{10, 30, 1000, 12}, Row{0.1, 30, 1000, 1},
                       Row{10, 0, 1000, 1}, Row{72, 2.54, 100, 100}, Row{1e12, 0.001, 100000, 1000000000}})
    EXPECT_EQ(CoverFontPx(r.pt, r.boardCm, r.dest), r.px) << r.pt << " pt, " << r.boardCm << " cm, " << r.dest;
}

TEST(CoverSurface, ShadowScalesFromTheReferenceResolution) {
  // A shadow 10 px to the right at the reference resolution; no reference
  // (0 or 1) means 300 dpi, so 600 dpi output doubles it.
  struct Row {
    double refDpi;
    int dw, shift;
  };
  for (const Row& r : {Row{0, 300, 10}, Row{0, 600, 20}, Row{1, 600, 20}, Row{600, 600, 10}}) {
    auto c = Cover(2.54, 2.54, r.refDpi);
    TCoverObject& o = AddSolid(*c, kRedC, 0.25, 0.25, 0.25, 0.25);
    o.ShadowEnabled = true;
    o.ShadowColor = kBlueC;
    o.ShadowOpacity = 255;
    o.ShadowAngleDeg = 180;  // light from the left
    o.ShadowDistancePx = 10;
    o.ShadowSizePx = 0;
    o.ShadowBlurPx = 0;
    const QImage img = Paint(*c, r.dw, r.dw);
    const QRect red = ColourBox(img, 0xFFFF0000u), blue = ColourBox(img, 0xFF0000FFu);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_EQ(blue.right() - red.right(), r.shift) << "reference " << r.refDpi << ", width " << r.dw;
  }
}

TEST(CoverSurface, ZOrderIsStableAndLowerPaintsFirst) {
  auto c = Cover();
  AddSolid(*c, kRedC, 0.2, 0.2, 0.4, 0.4, 1);
  AddSolid(*c, kGreenC, 0.2, 0.2, 0.4, 0.4, 1);  // same order, later: on top of red
  AddSolid(*c, kBlueC, 0.0, 0.0, 1.0, 1.0, 0);   // last in the list, lowest: under both
  const QImage img = Paint(*c, 100, 100);
  EXPECT_EQ(img.pixel(30, 30), 0xFF00FF00u);
  EXPECT_EQ(img.pixel(80, 80), 0xFF0000FFu);
  EXPECT_TRUE(ColourBox(img, 0xFFFF0000u).isEmpty());
}

TEST(CoverSurface, InvisibleAndEmptyObjectsAreSkipped) {
  // A photo without a picture and with a border would leave a placeholder
  // and an outline; skipped objects leave the background untouched.
  struct Row {
    const char* what;
    bool visible;
    double w;
    bool drawn;
  };
  for (const Row& r : {Row{"visible", true, 0.5, true}, Row{"invisible", false, 0.5, false},
                       Row{"rounds to zero width", true, 0.004, false}}) {
    auto c = Cover();
    c->Background().BaseColor = RGBToColor(255, 255, 255);
    TCoverObject& o = AddObject(*c, cokPhoto, 0.2, 0.2, r.w, 0.5);
    o.Visible = r.visible;
    o.BorderWidthMm = 1;
    const QImage img = Paint(*c, 100, 100);
    EXPECT_EQ(ChangedBox(img, 0xFFFFFFFFu).isEmpty(), !r.drawn) << r.what;
  }
}

TEST(CoverSurface, PlaceholderAndBorderOfAMissingPicture) {
  auto c = Cover(10, 10);
  TCoverObject& o = AddObject(*c, cokImage, 0.2, 0.2, 0.6, 0.6);  // 20..79
  o.BorderWidthMm = 3;  // 3 px on a 10 cm board 100 px wide, centred on the edge
  o.BorderColor = kRedC;
  const QImage img = Paint(*c, 100, 100);
  EXPECT_EQ(img.pixel(18, 50), 0xFFFFFFFFu);
  for (int x : {19, 20, 21, 78, 79, 80}) EXPECT_EQ(img.pixel(x, 50), 0xFFFF0000u) << x;
  EXPECT_EQ(img.pixel(22, 60), 0xFF565656u);  // grey fill (the caption sits at the top)
  EXPECT_EQ(img.pixel(81, 50), 0xFFFFFFFFu);
}

TEST(CoverSurface, EffectsPathIsChosenByShadowGlowMaskOrOpacity) {
  TCoverObject plain;
  EXPECT_FALSE(CoverObjHasFx(plain));
  const auto with = [](auto change) {
    TCoverObject o;
    change(o);
    return CoverObjHasFx(o);
  };
  EXPECT_TRUE(with([](TCoverObject& o) { o.Opacity = 254; }));
  EXPECT_TRUE(with([](TCoverObject& o) { o.ShadowEnabled = true; }));
  EXPECT_TRUE(with([](TCoverObject& o) { o.GlowEnabled = true; }));
  EXPECT_TRUE(with([](TCoverObject& o) { o.MaskPng = QStringLiteral("iVBO"); }));

  // A turned photo without a picture: the direct path turns its placeholder,
  // the effects path draws it upright, so the box's corner is grey only there.
  for (const int opacity : {255, 254}) {
    auto c = Cover();
    TCoverObject& o = AddObject(*c, cokPhoto, 0.2, 0.2, 0.6, 0.6);
    o.RotationDeg = 45;
    o.Opacity = std::uint8_t(opacity);
    const QImage img = Paint(*c, 100, 100);
    EXPECT_EQ(img.pixel(78, 78) == 0xFF565656u, opacity == 254) << opacity;
  }
}

TEST(CoverSurface, PicturesFromProxiesAndLiveBuffers) {
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(0xFFFF0000u);
  const TCoverProxyEvent proxy = [&](const QString& path) { return path == "a.png" ? &red : nullptr; };
  const QRgb green = 0xFF00FF00u;
  int liveCalls = 0;
  const TCoverFxLiveEvent live = [&](const TCoverObject& o, TCoverFxLiveBuffers& b) {
    ++liveCalls;
    if (o.Id != "live") return false;
    b.RGBA = &green, b.RGBAW = 1, b.RGBAH = 1;
    return true;
  };
  auto c = Cover();
  AddObject(*c, cokPhoto, 0.0, 0.0, 0.5, 0.5).FilePath = "a.png";  // direct path, from the proxy
  TCoverObject& fx = AddObject(*c, cokPhoto, 0.5, 0.0, 0.5, 0.5);   // effects path, from the proxy
  fx.FilePath = "a.png";
  fx.Opacity = 254;
  // The editor's layer wins, also for an object without effects or a stored mask.
  TCoverObject& edited = AddObject(*c, cokImage, 0.0, 0.5, 0.5, 0.5);
  edited.FilePath = "a.png";
  edited.Id = "live";
  const QImage img = Paint(*c, 100, 100, proxy, nullptr, live);
  EXPECT_EQ(img.pixel(25, 25), 0xFFFF0000u);
  EXPECT_GE(qRed(img.pixel(75, 25)), 250);
  EXPECT_LE(qGreen(img.pixel(75, 25)), 5);
  EXPECT_GE(qGreen(img.pixel(25, 75)), 250);
  EXPECT_LE(qRed(img.pixel(25, 75)), 5);
  EXPECT_EQ(liveCalls, 4);  // once per object, again for the one it serves
}

TEST(CoverText, BlankTextDrawsNothingAndTallBlocksStartAboveTheBox) {
  QImage img = Canvas(200, 200);
  TCoverObject o;
  o.Kind = cokText;
  o.FontName = QStringLiteral("DejaVu Sans");
  o.FontSizePt = 20;  // 20 px: a board 2.54 cm wide drawn 72 px wide
  o.FontColor = RGBToColor(255, 255, 255);
  {
    QPainter p(&img);
    o.Text = QStringLiteral("\n  \r\n\t\n");
    DrawCoverText(&p, QRect(10, 90, 180, 20), o, 2.54, 72);
  }
  EXPECT_TRUE(ChangedBox(img, kMarker).isEmpty());
  {
    QPainter p(&img);
    o.Text = QStringLiteral("Um\nDois\nTrês\n");
    DrawCoverText(&p, QRect(10, 95, 180, 10), o, 2.54, 72);
  }
  const QRect ink = ChangedBox(img, kMarker);
  EXPECT_LT(ink.top(), 95 - 15);     // three lines of about 20 px around a 10 px box
  EXPECT_GT(ink.bottom(), 105 + 15);  // and not clipped below it either
}

TEST(CoverText, OutlineWidthInBothPaths) {
  // The outline is the glyphs repeated around themselves, so the ink starts
  // exactly the outline width further left. 1 pt = 1 px on this board.
  struct Row {
    double pt;
    bool effects;
    int px;
  };
  for (const Row& r : {Row{0.1, false, 1}, Row{5, false, 5}, Row{20, false, 10}, Row{20, true, 20}}) {
    const auto render = [&](bool stroke) {
      auto c = Cover(2.54 * 300 / 72, 2.54);  // 1 pt = 1 px on a 300 px canvas
      TCoverObject& o = AddObject(*c, cokText, 0.3, 0.1, 0.6, 0.8);
      o.Text = QStringLiteral("Ij");
      o.FontName = QStringLiteral("DejaVu Sans");
      o.FontSizePt = 40;
      o.Alignment = ctaCenter;  // room for the outline inside the box on every side
      o.TextStrokeEnabled = stroke;
      o.TextStrokeColor = kRedC;
      o.TextStrokeWidthPt = r.pt;
      if (r.effects) o.Opacity = 254;
      return ChangedBox(Paint(*c, 300, 100), 0xFFFFFFFFu);  // black text on the white board
    };
    const QRect plain = render(false), stroked = render(true);
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_EQ(plain.left() - stroked.left(), r.px) << r.pt << " pt, effects " << r.effects;
  }
}

TEST(CoverText, AlignmentPlacesTheInkInTheBox) {
  // Side bearings of a few pixels at most, whatever the font: the ink of
  // centred text has equal margins, right-aligned ink ends at the right edge.
  const QRect box(40, 30, 220, 40);
  for (TCoverTextAlign align : {ctaCenter, ctaRight}) {
    QImage img = Canvas(300, 100);
    TCoverObject o;
    o.Kind = cokText;
    o.Text = QStringLiteral("HIH");
    o.FontName = QStringLiteral("DejaVu Sans");
    o.FontSizePt = 20;  // 20 px: a board 2.54 cm wide drawn 72 px wide
    o.Alignment = align;
    {
      QPainter p(&img);
      DrawCoverText(&p, box, o, 2.54, 72);
    }
    const QRect ink = ChangedBox(img, kMarker);
    ASSERT_FALSE(ink.isEmpty()) << int(align);
    const int left = ink.left() - box.left(), right = box.right() - ink.right();
    EXPECT_GE(std::min(left, right), 0) << int(align);
    if (align == ctaCenter) EXPECT_LE(std::abs(left - right), 3) << left << " / " << right;
    if (align == ctaRight) EXPECT_LE(right, 4) << right;
  }
}

TEST(CoverAssets, BagKeepsTheFirstPictureAndMatchesPathsExactly) {
  TCoverAssetBag bag;
  QImage a(2, 2, QImage::Format_RGB32), b(3, 3, QImage::Format_RGB32);
  bag.Put("/fotos/A.jpg", a);
  bag.Put("/fotos/A.jpg", b);
  ASSERT_NE(bag.Resolve("/fotos/A.jpg"), nullptr);
  EXPECT_EQ(bag.Resolve("/fotos/A.jpg")->width(), 2);
  EXPECT_EQ(bag.Resolve("/fotos/a.jpg"), nullptr);
  EXPECT_EQ(bag.Resolver()("/fotos/A.jpg"), bag.Resolve("/fotos/A.jpg"));
}

// Every spelling of a file finds the picture first put under any of them. A
// paint asks the disk nothing: after the link they go through was pointed at
// a folder without the file, the spellings met keep their picture, while one
// not met yet finds the file the link names now (none).
TEST(CoverAssets, EverySpellingFindsItsFilesPictureAndAPaintAsksTheDiskNothing) {
  TestEnv env;
  const TPathSpellings spellings(env.Root(), QStringLiteral("capa.jpg"));
  ASSERT_TRUE(spellings.Ok);
  ASSERT_TRUE(WriteTestFile(spellings.File(), "x"));
  const QStringList all = QStringList{spellings.File()} + spellings.Others();
  TCoverAssetBag bag;
  bag.Put(spellings.Others()[5], QImage(2, 2, QImage::Format_RGB32));
  bag.Put(spellings.File(), QImage(3, 3, QImage::Format_RGB32));
  const auto width = [&bag](const QString& path) { return bag.Resolve(path) ? bag.Resolve(path)->width() : 0; };
  for (const QString& path : all) EXPECT_EQ(width(path), 2) << path.toStdString();
  EXPECT_EQ(width(spellings.LexicalTwin()), 0);

  const QString link = env.Path(QStringLiteral("outra/atalho"));
  ASSERT_TRUE(QDir().mkpath(env.Path(QStringLiteral("novas"))));
  ASSERT_TRUE(QFile::remove(link) && QFile::link(env.Path(QStringLiteral("novas")), link));
  for (const QString& path : all) EXPECT_EQ(width(path), 2) << path.toStdString();
  EXPECT_EQ(width(env.Path(QStringLiteral("outra/atalho/./capa.jpg"))), 0);
}

TEST(CoverAssets, FullSizeLoading) {
  TestEnv env;
  QImage clear(6, 4, QImage::Format_ARGB32);
  clear.fill(qRgba(255, 0, 0, 0));
  const QString png = env.Path("Selo transparente.png");
  ASSERT_TRUE(clear.save(png, "PNG"));
  const QString broken = env.Path("quebrado.png");
  ASSERT_TRUE(WriteTestFile(broken, QByteArray("\x89PNG\r\n\x1a\n garbage", 17)));

  QImage g;
  QString note, err;
  ASSERT_TRUE(LoadCoverAssetFull(png, nullptr, true, iomExifCanonical, g, note, err)) << err.toStdString();
  EXPECT_EQ(qAlpha(g.pixel(1, 1)), 0);
  EXPECT_EQ(note, QStringLiteral("Selo transparente.png: PNG — alpha preservado (assumido sRGB)"));

  // Without alpha the picture loads as a photo: on white.
  ASSERT_TRUE(LoadCoverAssetFull(png, nullptr, false, iomExifCanonical, g, note, err));
  EXPECT_EQ(g.pixel(1, 1), 0xFFFFFFFFu);

  EXPECT_FALSE(LoadCoverAssetFull(env.Path("nada.png"), nullptr, true, iomExifCanonical, g, note, err));
  EXPECT_EQ(err, "arquivo não encontrado: " + env.Path("nada.png"));
  EXPECT_TRUE(g.isNull());
  const QString folder = env.Path("pasta.png");
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_FALSE(LoadCoverAssetFull(folder, nullptr, true, iomExifCanonical, g, note, err));
  EXPECT_EQ(err, "não é um arquivo de foto: " + folder);
  EXPECT_FALSE(LoadCoverAssetFull(broken, nullptr, true, iomExifCanonical, g, note, err));
  EXPECT_TRUE(err.startsWith(QStringLiteral("falha ao decodificar PNG: "))) << err.toStdString();
  EXPECT_TRUE(g.isNull());
}

TEST(RenderCover, FailuresNameTheirCause) {
  TestEnv env;
  const QString good = env.Path("boa.png");
  ASSERT_TRUE(Stripes(4, 4).save(good, "PNG"));
  const QString missing = env.Path("sumiu.jpg");
  const QString nf = QStringLiteral("arquivo não encontrado: ") + missing;

  EXPECT_EQ(RenderCover(nullptr, 10).ErrorMsg, "Projeto inválido.");
  struct Row {
    const char* what;
    std::function<void(TAlbumProject&)> setUp;
    QString error;
  };
  const std::vector<Row> rows = {
      {"no cover", [](TAlbumProject& p) { p.Cover().Enabled = false; },
       QStringLiteral("O projeto não possui capa configurada.")},
      {"no board", [](TAlbumProject& p) { p.Cover().Template().BoardHeightCm = 0; },
       QStringLiteral("Dimensões físicas / DPI inválidos para a capa.")},
      {"background",
       [&](TAlbumProject& p) {
         AddObject(p.Cover(), cokPhoto, 0, 0, 0.5, 0.5).FilePath = good;
         p.Cover().Background().ImagePath = missing;
       },
       QStringLiteral("Capa — imagem de fundo: ") + nf},
      {"photo", [&](TAlbumProject& p) { AddObject(p.Cover(), cokPhoto, 0, 0, 0.5, 0.5).FilePath = missing; },
       QStringLiteral("Capa — foto: ") + nf},
      {"image", [&](TAlbumProject& p) { AddObject(p.Cover(), cokImage, 0, 0, 0.5, 0.5).FilePath = missing; },
       QStringLiteral("Capa — imagem: ") + nf},
      {"frame too large",
       [&](TAlbumProject& p) { AddObject(p.Cover(), cokPhoto, 0, 0, 1e6, 1e6).FilePath = good; },
       QStringLiteral("Dimensões físicas / DPI inválidos para a capa.")},
      {"mask",
       [&](TAlbumProject& p) {
         AddObject(p.Cover(), cokText, 0, 0, 0.5, 0.5).MaskPng =
             QString::fromLatin1(hostile::PngHugeTextChunk(true).toBase64());
       },
       QStringLiteral("Capa — objeto: máscara ilegível")},
  };
  for (const Row& r : rows) {
    auto p = CoverProject();
    r.setUp(*p);
    const TSpreadRender out = RenderCover(p.get(), 10);
    EXPECT_FALSE(out.Ok) << r.what;
    EXPECT_TRUE(out.Bitmap.isNull()) << r.what;
    EXPECT_EQ(out.ErrorMsg, r.error) << r.what;
  }
  // Invisible objects and text need no file.
  auto p = CoverProject();
  TCoverObject& hidden = AddObject(p->Cover(), cokPhoto, 0, 0, 0.5, 0.5);
  hidden.FilePath = missing;
  hidden.Visible = false;
  AddObject(p->Cover(), cokText, 0, 0, 0.5, 0.5).FilePath = missing;
  const TSpreadRender out = RenderCover(p.get(), 10);
  EXPECT_TRUE(out.Ok) << out.ErrorMsg.toStdString();
  EXPECT_EQ(out.Bitmap.size(), QSize(100, 50));
}

TEST(RenderCover, SharedAssetLoadsOnceAsItsFirstUserNeedsIt) {
  TestEnv env;
  QImage clear(8, 8, QImage::Format_ARGB32);
  clear.fill(qRgba(0, 0, 255, 0));
  const QString path = env.Path("Compartilhada.png");
  ASSERT_TRUE(clear.save(path, "PNG"));
  auto p = CoverProject();
  p->Cover().Background().BaseColor = kRedC;
  AddObject(p->Cover(), cokPhoto, 0.0, 0.0, 0.2, 0.4).FilePath = path;  // first: loaded as a photo, on white
  AddObject(p->Cover(), cokImage, 0.5, 0.0, 0.2, 0.4).FilePath = path;
  const TSpreadRender out = RenderCover(p.get(), 10);
  ASSERT_TRUE(out.Ok) << out.ErrorMsg.toStdString();
  EXPECT_EQ(out.ColorNotes, QStringLiteral("  Capa  Compartilhada.png: .png — sem gestão de cor (assumido sRGB)\r\n"));
  // Both objects show the photo's white, not the red background through alpha.
  EXPECT_EQ(out.Bitmap.pixel(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(out.Bitmap.pixel(60, 10), 0xFFFFFFFFu);
}

TEST(RenderCover, PhotosAndBackgroundAreAreaAveraged) {
  // One-pixel stripes reduced four times: an area average gives even grey
  // where picking pixels gives black or white.
  TestEnv env;
  const QString stripes = env.Path("listras finas.png");
  ASSERT_TRUE(Stripes(400, 200).save(stripes, "PNG"));
  struct Row {
    const char* what;
    bool background;
    std::uint8_t opacity;
  };
  for (const Row& r : {Row{"background", true, 255}, Row{"photo", false, 255}, Row{"photo with effects", false, 254}}) {
    auto p = CoverProject();
    if (r.background) {
      p->Cover().Background().ImagePath = stripes;
    } else {
      TCoverObject& o = AddObject(p->Cover(), cokPhoto, 0, 0, 1, 1);
      o.FilePath = stripes;
      o.Opacity = r.opacity;
    }
    const TSpreadRender out = RenderCover(p.get(), 10);
    ASSERT_TRUE(out.Ok) << out.ErrorMsg.toStdString();
    QImage grey(out.Bitmap.size(), QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    EXPECT_LT(MeanAbsDiff(out.Bitmap, grey), 3.0) << r.what;
  }
}

TEST(RenderCover, PhotoCarriesItsAdjustment) {
  TestEnv env;
  const QString path = env.Path("vermelha.png");
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(qRgb(220, 30, 30));
  ASSERT_TRUE(red.save(path, "PNG"));
  auto p = CoverProject();
  AddObject(p->Cover(), cokPhoto, 0, 0, 1, 1).FilePath = path;
  TPhotoAdjustment bw;
  bw.BlackAndWhite = true;
  p->SetPhotoAdjustment(path, &bw);
  const TSpreadRender out = RenderCover(p.get(), 10);
  ASSERT_TRUE(out.Ok) << out.ErrorMsg.toStdString();
  const QRgb c = out.Bitmap.pixel(50, 25);
  EXPECT_EQ(qRed(c), qGreen(c));
  EXPECT_EQ(qGreen(c), qBlue(c));
  EXPECT_LT(qRed(c), 200);  // the photo's grey, not the white board
}

TEST(RenderCover, ExifOrientedPhotoIsUpright) {
  REQUIRE_SHARED_FILE(upright, "photos/astronaut.jpg");
  REQUIRE_SHARED_FILE(turned, "photos/astronaut_o6.jpg");
  const auto render = [](const QString& file, TImageOrientationMode mode) {
    auto p = CoverProject();
    p->SetImageOrientationMode(mode);
    AddObject(p->Cover(), cokPhoto, 0, 0, 0.5, 1).FilePath = file;  // 50 x 50 px
    const TSpreadRender r = RenderCover(p.get(), 10);
    EXPECT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
    return r.Bitmap.copy(0, 0, 50, 50);
  };
  const QImage reference = render(upright, iomExifCanonical);
  EXPECT_LT(MeanAbsDiff(render(turned, iomExifCanonical), reference), 2.0);
  EXPECT_GT(MeanAbsDiff(render(turned, iomLegacyRaw), reference), 20.0);
}

// The cover's assets are loaded as they are painted and given up after: one
// full-size picture is held at a time, however many the cover shows. (Four of
// 36 MB each held together would add some 144 MB.)
TEST(RenderCover, HoldsOneFullSizeAssetAtATime) {
  TestEnv env;
  auto p = CoverProject();
  for (int i = 0; i < 4; ++i) {
    const QString path = env.Path(QStringLiteral("selo %1.png").arg(i));
    ASSERT_TRUE(WriteTestFile(path, hostile::FlatPng(3000, 3000, qRgba(0, 40 * i, 200, 255))));
    AddObject(p->Cover(), cokImage, 0.15 * i, 0, 0.1, 0.5).FilePath = path;
  }
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const TSpreadRender out = RenderCover(p.get(), 10);
  getrusage(RUSAGE_SELF, &after);
  ASSERT_TRUE(out.Ok) << out.ErrorMsg.toStdString();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.Bitmap.pixel(15 * i + 5, 10), qRgb(0, 40 * i, 200)) << i;
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "KB grown";
#endif
}
