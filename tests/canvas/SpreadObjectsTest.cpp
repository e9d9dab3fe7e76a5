// Spread objects in the editor: the object-list text, hit tests, the effect
// scale, the caches, and painting on the canvas as the print renders them.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "canvas/UCanvasGeometry.h"
#include "canvas/USpreadObjectCache.h"
#include "canvas/USpreadObjectList.h"
#include "canvas/UPageThumbnails.h"
#include "canvas/USpreadPainter.h"
#include "model/UAlbumProject.h"
#include "platform/Colors.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"
#include "render/UObjectLayer.h"
#include "render/USpreadObjectPaint.h"
#include "support/TestEnv.h"
#include "support/TestImages.h"
#include "support/TextInk.h"

namespace {

TSpreadObject& AddObject(TAlbumSpread& ASpread, TSpreadObjectKind AKind, double X, double Y, double W, double H,
                         double Z) {
  auto object = std::make_unique<TSpreadObject>();
  object->Kind = AKind;
  object->X = X;
  object->Y = Y;
  object->W = W;
  object->H = H;
  object->ZOrder = Z;
  ASpread.Objects().push_back(std::move(object));
  return *ASpread.Objects().back();
}

// Frames paint at their index in the draw order.
TPhotoSlot& AddSlot(TAlbumSpread& ASpread, double X, double Y, double W, double H) {
  auto slot = std::make_unique<TPhotoSlot>();
  slot->X = X;
  slot->Y = Y;
  slot->Width = W;
  slot->Height = H;
  ASpread.Slots().push_back(std::move(slot));
  return *ASpread.Slots().back();
}

// A 40 x 30 PNG whose alpha and colour run across it.
QString WriteAlphaPng(const QString& APath) {
  QImage image(40, 30, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgba(x * 6, 200 - y * 5, 90, 60 + x * 4));
  EXPECT_TRUE(image.save(APath, "PNG"));
  return APath;
}

// A 16 x 16 mask hiding its left quarter and half showing a square.
QString HoleMask() {
  std::vector<std::uint8_t> plane(16 * 16, 255);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 4; ++x) plane[size_t(y * 16 + x)] = 0;
  for (int y = 8; y < 12; ++y)
    for (int x = 8; x < 12; ++x) plane[size_t(y * 16 + x)] = 128;
  return VYXEncodeMask(plane.data(), 16, 16);
}

// The project's one 20 x 10 cm spread, printed at 60 dpi, in pale grey.
TAlbumSpread& PaleSpread(TAlbumProject& AProject) {
  AProject.SetSpreadWidthCm(20);
  AProject.SetSpreadHeightCm(10);
  AProject.SetTrimWidthCm(20);
  AProject.SetTrimHeightCm(10);
  AProject.SetDpi(60);
  AProject.SetSpreadCount(1);
  TAlbumSpread& spread = *AProject.Spreads()[0];
  spread.LeftBackgroundColor = 0xF0F0F0;
  spread.RightBackgroundColor = 0xF0F0F0;
  return spread;
}

}  // namespace

TEST(SpreadObjectList, RoundTripsByteForByteAndSkipsBlankLines) {
  TAlbumSpread spread;
  EXPECT_EQ(SerializeSpreadObjects(spread), QString());
  TSpreadObject& text = AddObject(spread, sokText, 0.1, 0.2, 0.3, 0.1, 4);
  text.Text = QStringLiteral("Linha 1\r\nAção | = 2");
  text.MaskPng = HoleMask();
  AddObject(spread, sokImage, 0.5, 0.5, 0.25, 0.25, 1).FilePath = QStringLiteral("/elementos/flor.png");
  const QString serialized = SerializeSpreadObjects(spread);
  EXPECT_EQ(serialized, text.ToLine() + "\r\n" + spread.Objects()[1]->ToLine() + "\r\n");

  TAlbumSpread copy;
  AddObject(copy, sokGradient, 0, 0, 1, 1, 0);
  ApplySpreadObjects(copy, serialized + "\r\n  \r\n");  // blank lines add nothing
  ASSERT_EQ(copy.Objects().size(), 2u);
  EXPECT_EQ(copy.Objects()[0]->Text, text.Text);
  EXPECT_EQ(copy.Objects()[1]->Kind, sokImage);
  EXPECT_EQ(SerializeSpreadObjects(copy), serialized);

  ApplySpreadObjects(copy, QString());
  EXPECT_TRUE(copy.Objects().empty());
}

TEST(SpreadObjectHits, FramesAboveHideObjectsAndInvisibleOnesArePassedOver) {
  // The page is 1000 x 500 at the origin: object 0 covers 100..499 x 50..249.
  const TCanvasRect page{0, 0, 1000, 500};
  TAlbumSpread spread;
  AddObject(spread, sokGradient, 0.1, 0.1, 0.4, 0.4, -1);
  AddSlot(spread, 0.4, 0, 0.2, 1);                                    // frame 0, over the object's right part
  AddObject(spread, sokImage, 0.7, 0.1, 0.2, 0.4, -2);                // object 1, under object 2
  AddObject(spread, sokText, 0.7, 0.1, 0.2, 0.4, 3).Visible = false;  // object 2
  struct Case {
    int X, Y, Hit;
  } cases[] = {
      {150, 100, 0},  {450, 100, -1},                 // under the frame
      {100, 50, 0},   {99, 100, -1},   {399, 249, 0},  // left and top edges are in
      {200, 250, -1}, {800, 200, 1},   {950, 200, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(TopmostSpreadObjectAt(&spread, page, c.X, c.Y), c.Hit) << c.X << "," << c.Y;
  EXPECT_EQ(TopmostSpreadObjectAt(nullptr, page, 150, 100), -1);
}

TEST(SpreadObjectHits, RotationCountsFromAHundredthOfADegreeOnward) {
  // A long thin box: 0..99999 x 50000..59999, turned about (50000, 55000).
  const TCanvasRect page{0, 0, 100000, 100000};
  TSpreadObject object;
  object.X = 0;
  object.Y = 0.5;
  object.W = 1;
  object.H = 0.1;
  const auto both = [&] { return PointInGradient(page, object, 1, 50001) && PointInGradient(page, object, 99998, 50001); };
  object.RotationDeg = 0.04;
  EXPECT_TRUE(both()) << "below 0.05 degrees the box is tested unturned";
  object.RotationDeg = 0.05;
  EXPECT_FALSE(both()) << "one end of the turned box leaves the corner behind";

  object.RotationDeg = 90;
  EXPECT_TRUE(PointInGradient(page, object, 54000, 95000));
  EXPECT_FALSE(PointInGradient(page, object, 90000, 55000));
}

TEST(SpreadObjectFx, ScalesEffectsByPageOverPrintWidth) {
  TSpreadObject object;
  object.ShadowEnabled = true;
  object.ShadowAngleDeg = 180;  // the shadow falls to the right
  object.ShadowDistancePx = 100;
  // 60 cm at 300 dpi prints 7086.6 pixels wide; the page shows 1200 of them.
  EXPECT_NEAR(SpreadObjectFx(object, 1200, 60, 300).ShadowOffX, 100 * 1200 / (300 * 60 / 2.54), 1e-9);
  // Below a pixel of print the effects keep their stored size.
  EXPECT_NEAR(SpreadObjectFx(object, 1200, 1, 1).ShadowOffX, 100, 1e-9);
  object.ShadowEnabled = false;
  EXPECT_FALSE(SpreadObjectFx(object, 1200, 60, 300).ShadowOn);
}

TEST(SpreadObjectCache, SharesPicturesByPathRetriesMissingFilesAndDecodesAMaskOnce) {
  TestEnv env;
  const QString png = WriteAlphaPng(env.Path("flor.png"));
  const QString later = env.Path("depois.png");
  TAlbumProject project;
  project.SetSpreadCount(2);
  AddObject(*project.Spreads()[0], sokImage, 0, 0, 1, 1, 0).FilePath = png;
  AddObject(*project.Spreads()[1], sokImage, 0, 0, 1, 1, 0).FilePath = png;
  TSpreadObject& missing = AddObject(*project.Spreads()[1], sokImage, 0, 0, 1, 1, 0);
  missing.FilePath = later;
  // Other spellings of the same file, a link to it included, share its picture.
  const QString dotted = env.Path("./flor.png"), linked = env.Path("ligação.png");
  ASSERT_TRUE(QFile::link(png, linked));
  AddObject(*project.Spreads()[0], sokImage, 0, 0, 1, 1, 0).FilePath = dotted;
  AddObject(*project.Spreads()[1], sokImage, 0, 0, 1, 1, 0).FilePath = linked;
  TSpreadObjectCache cache;
  cache.Rebuild(&project);
  EXPECT_EQ(cache.ImageCount(), 1);
  ASSERT_NE(cache.Image(png), nullptr);
  EXPECT_EQ(cache.Image(dotted), cache.Image(png));
  EXPECT_EQ(cache.Image(linked), cache.Image(png));
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  EXPECT_EQ(cache.RGBABuf(png, w1, h1), cache.RGBABuf(linked, w2, h2));
  EXPECT_EQ(cache.LayerCount(), 1);
  EXPECT_EQ(QSize(w1, h1), QSize(40, 30));
  EXPECT_EQ(cache.RGBABuf(later, w1, h1), nullptr);

  WriteAlphaPng(later);
  cache.Rebuild(&project);
  EXPECT_EQ(cache.ImageCount(), 2) << "a file missing before is decoded at the next rebuild";

  missing.MaskPng = QStringLiteral("bm90IGEgcG5n");  // "not a png"
  int mw = -1, mh = -1;
  EXPECT_EQ(cache.MaskBuf(&missing, mw, mh), nullptr);
  EXPECT_EQ(cache.MaskBuf(&missing, mw, mh), nullptr);
  EXPECT_EQ(cache.MaskDecodeCount(), 1) << "an undecodable text is tried once";
  missing.MaskPng = HoleMask();
  EXPECT_NE(cache.MaskBuf(&missing, mw, mh), nullptr);
  EXPECT_EQ(QSize(mw, mh), QSize(16, 16));
}

TEST(SpreadObjectPaint, CanvasMatchesThePrintOfAMaskedPictureWithEffects) {
  TestEnv env;
  TAlbumProject project;
  TAlbumSpread& spread = PaleSpread(project);
  AddObject(spread, sokGradient, 0.05, 0.6, 0.5, 0.3, 0);
  TSpreadObject& image = AddObject(spread, sokImage, 0.2, 0.15, 0.4, 0.6, 1);
  image.FilePath = WriteAlphaPng(env.Path("flor.png"));
  image.RotationDeg = 8;
  image.BlendMode = 1;
  image.Opacity = 230;
  image.MaskPng = HoleMask();
  image.ShadowEnabled = true;
  image.ShadowDistancePx = 40;
  image.ShadowSizePx = 6;
  image.ShadowBlurPx = 20;
  image.ShadowOpacity = 180;
  image.GlowEnabled = true;
  image.GlowColor = 0x00FFFF;
  image.GlowOpacity = 200;
  image.GlowSizePx = 10;
  image.GlowBlurPx = 16;
  TSpreadObject& text = AddObject(spread, sokText, 0.55, 0.2, 0.4, 0.3, 2);
  text.FontName = QStringLiteral("DejaVu Sans");
  text.GlowEnabled = true;
  text.GlowOpacity = 255;
  text.GlowSizePx = 8;

  const TSpreadRender print = RenderSpread(&project, 0, project.Dpi());
  ASSERT_TRUE(print.Ok) << print.ErrorMsg.toStdString();

  // The canvas: the same page at the same width, with a margin around it and
  // the canvas's painter active, as in the editor.
  TSpreadObjectCache cache;
  cache.Rebuild(&project);
  TSpreadPainter painter;
  painter.Project = &project;
  painter.Objects = &cache;
  const QSize size = print.Bitmap.size();
  const TCanvasRect page{50, 40, 50 + size.width(), 40 + size.height()};
  QImage canvas(size + QSize(100, 80), QImage::Format_RGB32);
  canvas.fill(Qt::black);
  {
    QPainter p(&canvas);
    p.fillRect(page.ToQRect(), ToQColor(0xF0F0F0));
    for (const TSpreadDrawItem& item : BuildSpreadDrawOrder(&spread))
      painter.PaintSpreadObject(p, page, spread.Objects()[size_t(item.Index)].get());
  }
  EXPECT_LE(LargestChannelDifference(canvas.copy(page.ToQRect()), print.Bitmap.convertToFormat(QImage::Format_RGB32)), 2);
  EXPECT_EQ(canvas.pixel(10, 10), qRgb(0, 0, 0)) << "nothing outside the page";
}

// Glows and shadows blurred far beyond their small objects are made at a
// reduced resolution on the canvas (so the canvas differs from the print) and
// stay within the canvas's tolerance, with both effects on: dark under a
// coloured glow, and light laid over light (a white shadow under a glow, new
// white gradients fading in under their white glow), where an over that
// wrapped past 255 printed dark spots the canvas placed elsewhere. Each object
// is drawn alone: where the far tails of two objects overlap, their
// differences add up.
TEST(SpreadObjectPaint, CanvasKeepsToThePrintWithBlursFarLargerThanTheObjects) {
  struct TScene {
    const char* Name;
    TColor Object, Shadow, Glow;
    std::uint8_t ObjectAlpha0, ShadowOpacity, GlowOpacity;
  };
  for (const TScene& scene : {TScene{"blue, black shadow, cyan glow", 0x2040F0, 0, 0x10C0C0, 255, 200, 255},
                              TScene{"dark blue, white shadow, yellow glow", 0x701E14, 0xFFFFFF, 0x00FFFF, 255, 140, 60},
                              TScene{"new white gradient, white shadow and glow", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 200,
                                     180}})
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << scene.Name << ", object " << k);
      TAlbumProject project;
      TAlbumSpread& spread = PaleSpread(project);
      TSpreadObject& o = AddObject(spread, sokGradient, 0.2 + 0.25 * k, 0.4, 0.06, 0.1, k);
      o.Color0 = o.Color1 = scene.Object;
      o.Alpha0 = scene.ObjectAlpha0;
      o.RotationDeg = 20.0 * k;
      o.ShadowEnabled = true;
      o.ShadowColor = scene.Shadow;
      o.ShadowOpacity = scene.ShadowOpacity;
      o.ShadowDistancePx = 20;
      o.ShadowBlurPx = 60 + 30 * k;
      o.GlowEnabled = true;
      o.GlowColor = scene.Glow;
      o.GlowOpacity = scene.GlowOpacity;
      o.GlowSizePx = 4;
      o.GlowBlurPx = 40;
      const TSpreadRender print = RenderSpread(&project, 0, project.Dpi());
      ASSERT_TRUE(print.Ok) << print.ErrorMsg.toStdString();
      TSpreadPainter painter;
      painter.Project = &project;
      const QSize size = print.Bitmap.size();
      QImage canvas(size, QImage::Format_RGB32);
      canvas.fill(ToQColor(0xF0F0F0));
      {
        QPainter p(&canvas);
        painter.PaintSpreadObject(p, TCanvasRect{0, 0, size.width(), size.height()}, &o);
      }
      const QImage printed = print.Bitmap.convertToFormat(QImage::Format_RGB32);
      EXPECT_TRUE(canvas != printed) << "the canvas made its blurs at full resolution";
      EXPECT_LE(LargestChannelDifference(canvas, printed), 2);
    }
}

// The canvas, drawing a text straight or laying its kept layer, and the page
// cards show a text's lines as the print lays them out, scaled: on a 60.6 cm
// spread printed at 300 dpi, a title across the spread and a see-through
// block of lines, each in its half of the spread.
TEST(SpreadObjectPaint, CanvasAndPageCardsShowTextsAsThePrintLaysThemOut) {
  TAlbumProject project;
  TAlbumSpread& spread = PaleSpread(project);
  project.SetSpreadWidthCm(60.6);
  project.SetSpreadHeightCm(12);
  project.SetDpi(300);
  spread.LeftBackgroundColor = spread.RightBackgroundColor = 0xFFFFFF;
  TSpreadObject& title = AddObject(spread, sokText, 0, 0.05, 1, 0.4, 0);
  title.Text = QStringLiteral("Ana & Pedro  12 de outubro de 2026 — Jardim das Flores");
  title.FontName = QStringLiteral("DejaVu Sans");
  title.FontSizePt = 36;
  title.TextAlign = 1;
  title.FontColor = 0x0000FF;  // red
  TSpreadObject& lines = AddObject(spread, sokText, 0.1, 0.55, 0.8, 0.4, 1);
  lines.Text = QStringLiteral("Ana & Pedro\n12 de outubro de 2026");
  lines.FontName = QStringLiteral("Liberation Sans");
  lines.FontSizePt = 28;
  lines.TextAlign = 2;
  lines.FontColor = 0x0000FF;
  lines.Opacity = 200;  // through its layer

  const TSpreadRender print = RenderSpread(&project, 0, project.Dpi());
  ASSERT_TRUE(print.Ok) << print.ErrorMsg.toStdString();
  const int printW = print.Bitmap.width();
  const auto [printTop, printBottom] = BoardHalves(print.Bitmap.rect());
  const QRect printInk[] = {InkBoxWhere(print.Bitmap, printTop, RedInk),
                            InkBoxWhere(print.Bitmap, printBottom, RedInk)};

  TSpreadObjectCache cache;
  cache.Rebuild(&project);
  TObjectLayerCache layers;
  TSpreadPainter painter;
  painter.Project = &project;
  painter.Objects = &cache;
  painter.Layers = &layers;
  // Canvases of several widths, then a page card.
  for (const int width : {1007, 1400, 2003, 124}) {
    SCOPED_TRACE(testing::Message() << "spread " << width << " pixels wide");
    const QSize size(width, RoundToInt(width * 12 / 60.6));
    const QRect page(QPoint(30, 20), size);
    QImage canvas(size + QSize(60, 40), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
      QPainter p(&canvas);
      if (width < 200) {
        DrawSpreadPreview(p, page, &project, 0, {}, {}, nullptr, painter.ObjectPainter());
      } else {
        p.fillRect(page, Qt::white);
        const TCanvasRect at{page.left(), page.top(), page.left() + size.width(), page.top() + size.height()};
        for (const auto& o : spread.Objects()) painter.PaintSpreadObject(p, at, o.get());
      }
    }
    const auto [top, bottom] = BoardHalves(page);
    const double s = double(width) / printW;
    ExpectInkFollowsPrint(InkBoxWhere(canvas, top, RedInk).translated(-page.topLeft()), printInk[0], s);
    ExpectInkFollowsPrint(InkBoxWhere(canvas, bottom, RedInk).translated(-page.topLeft()), printInk[1], s);
  }
  EXPECT_GT(layers.Made(), 0) << "the see-through text was laid from its kept layer";
}

TEST(SpreadObjectPaint, AMissingPictureShowsTheDashedOutlineOfItsBox) {
  TAlbumProject project;
  project.SetSpreadCount(1);
  TSpreadObject& image = AddObject(*project.Spreads()[0], sokImage, 0.1, 0.2, 0.5, 0.4, 0);
  image.FilePath = QStringLiteral("/nao/existe.png");
  TSpreadObjectCache cache;
  cache.Rebuild(&project);
  TSpreadPainter painter;
  painter.Project = &project;
  painter.Objects = &cache;
  const TCanvasRect page{0, 0, 400, 200};
  QImage canvas(400, 200, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    painter.PaintSpreadObject(p, page, &image);
  }
  const TCanvasRect box = GradientCanvasRect(page, image);  // 40..239 x 40..119
  int grey = 0, white = 0;
  for (int x = box.Left; x < box.Right; ++x) {
    const TColor c = FromQColor(canvas.pixelColor(x, box.Top));
    grey += c == 0x808080;
    white += c == 0xFFFFFF;
  }
  EXPECT_GT(grey, 40);
  EXPECT_GT(white, 20) << "the outline is dashed";
  EXPECT_EQ(FromQColor(canvas.pixelColor(box.Left, box.Bottom - 1)), 0x808080u);
  EXPECT_EQ(FromQColor(canvas.pixelColor(box.Right - 1, box.Top)), 0x808080u);
  EXPECT_EQ(FromQColor(canvas.pixelColor(100, 80)), 0xFFFFFFu) << "the box stays empty";
  EXPECT_EQ(FromQColor(canvas.pixelColor(box.Right, box.Top)), 0xFFFFFFu);
}
