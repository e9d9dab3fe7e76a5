// Text objects are checked through relations that hold for any font (ink
// inside the box, alignment, line spacing, outline width, shadow direction),
// never through one font's pixels. DejaVu Sans is requested by name; a
// missing font is drawn with its one substitute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QPainter>

#include "RenderCanvas.h"
#include "model/UAlbumCover.h"
#include "platform/InstalledFonts.h"
#include "render/UExportRendererCover.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectText.h"

namespace {

const QString kFont = QStringLiteral("DejaVu Sans");

// A board 2.54 cm wide drawn 72 px wide: the pixel height equals the size in points.
constexpr double kUnitCm = 2.54;
constexpr int kDestPx = 72;

constexpr TColor kInk = RGBToColor(200, 30, 60);
constexpr TColor kOutline = RGBToColor(10, 220, 90);

TRGBALayer Text(int ow, int oh, const QString& text, int align = 0, double pt = 24, int stroke = 0) {
  return RenderTextRGBA(ow, oh, text, kFont, pt, kInk, false, false, align, kUnitCm, kDestPx, stroke, kOutline);
}

// Bounding box of the pixels whose alpha is not 0.
QRect InkBox(const QRgb* layer, int w, int h) {
  QRect box;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (qAlpha(layer[y * w + x])) box |= QRect(x, y, 1, 1);
  return box;
}

// First row of each run of rows that hold ink.
std::vector<int> InkRunTops(const QRgb* layer, int w, int h) {
  std::vector<int> tops;
  bool prev = false;
  for (int y = 0; y < h; ++y) {
    bool ink = false;
    for (int x = 0; x < w && !ink; ++x) ink = qAlpha(layer[y * w + x]) != 0;
    if (ink && !prev) tops.push_back(y);
    prev = ink;
  }
  return tops;
}

bool SameLayer(const TRGBALayer& a, const TRGBALayer& b, int w, int h) {
  return a && b && std::equal(a.get(), a.get() + w * h, b.get());
}

}  // namespace

TEST(TextObject, PixelHeightLinesAndBlankInput) {
  gradient_object::TTextBlock block;
  // 10 pt on a 30 cm board drawn 1,000 px wide.
  ASSERT_TRUE(gradient_object::PrepareText("Kelvora", kFont, 10, false, false, 0, 30, 1000, block));
  EXPECT_EQ(block.Hpx, 12);
  EXPECT_EQ(block.Font.pixelSize(), 12);
  ASSERT_TRUE(gradient_object::PrepareText("a\r\nb\rc\n\n", kFont, 10, false, false, 0, 30, 1000, block));
  EXPECT_EQ(block.Lines, QStringList({"a", "b", "c", ""}));
  ASSERT_TRUE(gradient_object::PrepareText("x", kFont, 0.01, false, false, 0, 30, 1000, block));
  EXPECT_EQ(block.Hpx, 1);  // at least one pixel

  struct Blank {
    const char* why;
    int ow, oh;
    QString text;
    double pt, unitCm;
    int destPx;
  };
  const Blank blanks[] = {
      {"empty", 100, 40, "", 24, kUnitCm, kDestPx},
      {"breaks and blanks", 100, 40, " \r\n\t\n \r ", 24, kUnitCm, kDestPx},
      {"size 0", 100, 40, "A", 0, kUnitCm, kDestPx},
      {"negative size", 100, 40, "A", -3, kUnitCm, kDestPx},
      {"board width 0", 100, 40, "A", 24, 0, kDestPx},
      {"destination width 0", 100, 40, "A", 24, kUnitCm, 0},
      {"layer width 0", 0, 40, "A", 24, kUnitCm, kDestPx},
      {"absurd size", 100, 40, "A", 1e9, kUnitCm, kDestPx},
      {"layer beyond the ceiling", 1 << 15, 1 << 15, "A", 24, kUnitCm, kDestPx},
  };
  for (const Blank& b : blanks)
    EXPECT_FALSE(RenderTextRGBA(b.ow, b.oh, b.text, kFont, b.pt, kInk, false, false, 0, b.unitCm, b.destPx, 3,
                                kOutline))
        << b.why;

  // A blank text draws nothing, even with shadow and glow.
  const TVYXObjFx fx = VYXResolveObjFx(true, 0, 255, 0, 5, 2, 2, true, clWhite, 255, 4, 2, 1);
  QImage canvas = Canvas(80, 40, qRgb(9, 9, 9));
  PaintObjectTextFx(canvas, QRect(10, 10, 60, 20), canvas.rect(), 0, " \n ", kFont, 24, kInk, false, false, 0,
                    kUnitCm, kDestPx, 255, mbmNormal, fx, nullptr, 0, 0, 4, kOutline);
  PaintObjectTextFx(canvas, QRect(10, 10, 60, 20), canvas.rect(), 0, "A", kFont, 1e9, kInk, false, false, 0,
                    kUnitCm, kDestPx, 255, mbmNormal, VYX_OBJ_NO_FX, nullptr, 0, 0, 0, kOutline);
  EXPECT_EQ(canvas, Canvas(80, 40, qRgb(9, 9, 9)));
}

TEST(TextObject, AlignmentAndLineLayout) {
  constexpr int ow = 300, oh = 80;
  QRect boxes[3];
  for (int align = 0; align < 3; ++align) {
    const TRGBALayer layer = Text(ow, oh, "Kelvora", align);
    ASSERT_TRUE(layer);
    boxes[align] = InkBox(layer.get(), ow, oh);
    ASSERT_FALSE(boxes[align].isEmpty());
    // One line is centred vertically: its ink lies well inside the layer.
    EXPECT_GT(boxes[align].top(), 0);
    EXPECT_LT(boxes[align].bottom(), oh - 1);
    // Ink colour: plain RGB with red from the low byte.
    EXPECT_EQ(layer[boxes[align].top() * ow + boxes[align].left()] & 0xFFFFFFu, 0xC81E3Cu);
  }
  EXPECT_LE(boxes[0].left(), 3);
  EXPECT_GE(boxes[2].right(), ow - 5);
  EXPECT_LE(std::abs(boxes[1].left() - (ow - 1 - boxes[1].right())), 4);
  EXPECT_EQ(boxes[1].width(), boxes[0].width());
  EXPECT_EQ(boxes[2].width(), boxes[0].width());
  EXPECT_EQ(boxes[1].top(), boxes[0].top());
  // Unknown alignments count as left.
  EXPECT_TRUE(SameLayer(Text(ow, oh, "Kelvora", 7), Text(ow, oh, "Kelvora", 0), ow, oh));

  // Line breaks of any kind are the same; a final break adds no line; an
  // empty line in between keeps its height.
  EXPECT_TRUE(SameLayer(Text(ow, oh, "H\r\nH"), Text(ow, oh, "H\nH"), ow, oh));
  EXPECT_TRUE(SameLayer(Text(ow, oh, "H\rH"), Text(ow, oh, "H\nH"), ow, oh));
  EXPECT_TRUE(SameLayer(Text(ow, oh, "H\n"), Text(ow, oh, "H"), ow, oh));
  const TRGBALayer two = Text(ow, 200, "H\nH"), three = Text(ow, 200, "H\n\nH");
  const std::vector<int> t2 = InkRunTops(two.get(), ow, 200), t3 = InkRunTops(three.get(), ow, 200);
  ASSERT_EQ(t2.size(), 2u);
  ASSERT_EQ(t3.size(), 2u);
  EXPECT_EQ(t3[1] - t3[0], 2 * (t2[1] - t2[0]));
}

TEST(TextObject, OutlineWidensTheGlyphsUnderTheFill) {
  constexpr int ow = 200, oh = 90;
  const TRGBALayer plain = Text(ow, oh, "H", 1, 40);
  const QRect ink = InkBox(plain.get(), ow, oh);
  ASSERT_FALSE(ink.isEmpty());
  for (int stroke : {3, 8}) {
    const TRGBALayer outlined = Text(ow, oh, "H", 1, 40, stroke);
    const QRect box = InkBox(outlined.get(), ow, oh);
    EXPECT_NEAR(ink.left() - box.left(), stroke, 1) << stroke;
    EXPECT_NEAR(box.right() - ink.right(), stroke, 1) << stroke;
    EXPECT_NEAR(ink.top() - box.top(), stroke, 1) << stroke;
    EXPECT_NEAR(box.bottom() - ink.bottom(), stroke, 1) << stroke;
    // Fully covered glyph pixels keep the ink colour; just outside the glyph
    // the outline shows in its own colour, opaque.
    const int y = ink.center().y();
    int stem = ink.left();
    while (qAlpha(plain[y * ow + stem]) != 255) ++stem;
    EXPECT_EQ(outlined[y * ow + stem], plain[y * ow + stem]);
    EXPECT_EQ(outlined[y * ow + ink.left() - stroke + 1], 0xFF0ADC5Au);
  }
  // The outline stops growing at 24 pixels.
  constexpr int bw = 240, bh = 160;
  EXPECT_TRUE(SameLayer(Text(bw, bh, "H", 1, 40, 40), Text(bw, bh, "H", 1, 40, 24), bw, bh));
  EXPECT_FALSE(SameLayer(Text(bw, bh, "H", 1, 40, 23), Text(bw, bh, "H", 1, 40, 24), bw, bh));
}

// The outline is anti-aliased as the glyphs are: each pixel of the layer has
// the coverage of the glyphs laid over that of the text drawn at every
// outline offset, so the outline's edge is partly covered, not opaque.
TEST(TextObject, OutlineEdgesKeepTheirPartialCoverage) {
  using namespace gradient_object;
  constexpr int ow = 260, oh = 90;
  for (const int sw : {1, 4}) {
    SCOPED_TRACE(sw);
    const TRGBALayer layer = Text(ow, oh, "Kelvora", 1, 40, sw);
    ASSERT_TRUE(layer);
    TTextBlock block;
    ASSERT_TRUE(PrepareText("Kelvora", kFont, 40, false, false, 1, kUnitCm, kDestPx, block));
    TTextRaster raster(block, ow, oh);
    std::vector<std::uint8_t> fill(size_t(ow * oh)), outline(fill.size());
    raster.Draw(0, 0);
    raster.ReadCoverage(fill.data());
    raster.Clear();
    for (const QPoint o : StrokeOffsets(sw)) raster.Draw(o.x(), o.y());
    raster.ReadCoverage(outline.data());
    int edge = 0, worst = 0;
    for (size_t i = 0; i < fill.size(); ++i) {
      const int f = fill[i], s = outline[i];
      edge += f == 0 && s > 0 && s < 255;
      worst = std::max(worst, std::abs(qAlpha(layer[i]) - (f * 255 + s * (255 - f) + 127) / 255));
    }
    EXPECT_GT(edge, 100);
    EXPECT_LE(worst, 1);
  }
}

TEST(TextObject, OutlineMatchesDrawingTheTextAtEveryOffset) {
  using namespace gradient_object;
  // Small sizes come from the glyph cache, large ones are filled as paths.
  for (double pt : {18.0, 90.0})
    for (int sw : {2, 5}) {
      TTextBlock block;
      ASSERT_TRUE(PrepareText("Ág 7", kFont, pt, true, false, 1, kUnitCm, kDestPx, block));
      const int w = 260, h = 140;
      TTextRaster raster(block, w, h);
      ASSERT_FALSE(raster.IsNull());
      std::vector<std::uint8_t> fill(size_t(w * h)), drawn(fill.size()), shifted(fill.size());
      raster.Draw(0, 0);
      raster.ReadCoverage(fill.data());
      raster.Clear();
      for (const QPoint o : StrokeOffsets(sw)) raster.Draw(o.x(), o.y());
      raster.ReadCoverage(drawn.data());
      AccumulateStroke(fill.data(), w, h, sw, shifted.data());
      int worst = 0;
      for (size_t i = 0; i < fill.size(); ++i) worst = std::max(worst, std::abs(drawn[i] - shifted[i]));
      EXPECT_LE(worst, 1) << pt << " pt, outline " << sw;
      EXPECT_GT(*std::max_element(drawn.begin(), drawn.end()), 0);
    }
  EXPECT_EQ(StrokeOffsets(24).size(), 1885u);
}

TEST(TextObject, DirectPainterAndEffects) {
  const QRgb black = qRgb(0, 0, 0);
  const QRect box(20, 20, 200, 60);
  auto direct = [&](double deg, int align) {
    QImage canvas = Canvas(240, 100, black);
    PaintObjectText(canvas, box, deg, "Kelvora", kFont, 24, clWhite, false, false, align, kUnitCm, kDestPx);
    return canvas;
  };
  // Horizontal placement as in the layer; the ink stays inside the box.
  for (int align : {0, 2}) {
    const QRect ink = ChangedBox(direct(0, align), black);
    const TRGBALayer layer = Text(box.width(), box.height(), "Kelvora", align);
    const QRect layerInk = InkBox(layer.get(), box.width(), box.height()).translated(box.topLeft());
    EXPECT_TRUE(box.contains(ink)) << align;
    EXPECT_NEAR(ink.left(), layerInk.left(), 1) << align;
    EXPECT_NEAR(ink.right(), layerInk.right(), 1) << align;
  }
  // Turned half-way about the box's centre, the ink is mirrored through it.
  const QRect upright = ChangedBox(direct(0, 0), black), turned = ChangedBox(direct(180, 0), black);
  const int sumX = box.left() + box.right(), sumY = box.top() + box.bottom();
  EXPECT_NEAR(turned.left(), sumX - upright.right(), 2);
  EXPECT_NEAR(turned.top(), sumY - upright.bottom(), 2);
  // The entry point draws directly when nothing asks for a layer.
  QImage viaFx = Canvas(240, 100, black);
  PaintObjectTextFx(viaFx, box, viaFx.rect(), 0, "Kelvora", kFont, 24, clWhite, false, false, 0, kUnitCm, kDestPx,
                    255, mbmNormal, VYX_OBJ_NO_FX, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(viaFx, direct(0, 0));

  // White text on white: only the black shadow shows, thrown away from the light.
  const QRgb white = qRgb(255, 255, 255);
  const TRGBALayer layer = Text(box.width(), box.height(), "Kelvora", 1);
  const QRect ink = InkBox(layer.get(), box.width(), box.height()).translated(box.topLeft());
  struct Light {
    double angle;
    int dx, dy;
  };
  for (const Light l : {Light{0, -8, 0}, Light{90, 0, -8}}) {
    QImage canvas = Canvas(240, 100, white);
    const TVYXObjFx fx = VYXResolveObjFx(true, clBlack, 255, l.angle, 8, 0, 0, false, 0, 0, 0, 0, 1);
    PaintObjectTextFx(canvas, box, canvas.rect(), 0, "Kelvora", kFont, 24, clWhite, false, false, 1, kUnitCm, kDestPx,
                      255, mbmNormal, fx, nullptr, 0, 0, 0, 0);
    const QRect shadow = ChangedBox(canvas, white);
    EXPECT_EQ(shadow.left(), ink.left() + l.dx) << l.angle;
    EXPECT_EQ(shadow.top(), ink.top() + l.dy) << l.angle;
  }
}

namespace {

constexpr QRgb kPaper = 0xFFFFFFFF;
// A 60 cm spread drawn on a 1,920 px screen, and at 300 dpi.
constexpr double kSpreadCm = 60;
constexpr int kScreenPx = 1400, kPrintPx = 7087;

}  // namespace

// A box of the measured size holds the whole text drawn centred in it, at a
// screen's scale and at print resolution, directly, as a layer (which would
// cut what reaches past it) and by the cover's painter — whatever font this
// machine has.
TEST(TextObject, AMeasuredBoxHoldsTheWholeTextAtEveryScale) {
  struct Case {
    QString Text;
    bool Bold, Italic;
    double Pt;
  };
  const Case cases[] = {{QStringLiteral("Texto"), false, false, 48},
                        {QStringLiteral("Casamento de Ana e João\nÁgua — 2026"), true, false, 60},
                        {QStringLiteral("fj Tfy\n\nVAW"), false, true, 24}};
  for (const QString& font : {PreferredTextFont(), QStringLiteral("Kelvora Família Inexistente")})
    for (const Case& c : cases) {
      double wcm = 0, hcm = 0;
      ASSERT_TRUE(MeasureTextBlockCm(c.Text, font, c.Pt, c.Bold, c.Italic, wcm, hcm));
      for (const int dest : {kScreenPx / 2, kScreenPx, kPrintPx}) {
        const double px = dest / kSpreadCm;
        const QRect box(30, 30, int(wcm * px), int(hcm * px));
        QImage canvas = Canvas(box.right() + 31, box.bottom() + 31, kPaper);
        PaintObjectText(canvas, box, 0, c.Text, font, c.Pt, clBlack, c.Bold, c.Italic, 1, kSpreadCm, dest);
        const QRect ink = ChangedBox(canvas, kPaper);
        const std::string what = (font + u' ' + c.Text).toStdString() + " at " + std::to_string(dest);
        ASSERT_FALSE(ink.isEmpty()) << what;
        EXPECT_TRUE(box.contains(ink)) << what;
        const TRGBALayer layer = RenderTextRGBA(box.width(), box.height(), c.Text, font, c.Pt, clBlack, c.Bold,
                                                c.Italic, 1, kSpreadCm, dest, 0, 0);
        ASSERT_TRUE(layer) << what;
        EXPECT_TRUE(QRect(1, 1, box.width() - 2, box.height() - 2)
                        .contains(InkBox(layer.get(), box.width(), box.height())))
            << what;
        TCoverObject cover;
        cover.Kind = cokText;
        cover.Text = c.Text, cover.FontName = font, cover.FontSizePt = c.Pt;
        cover.Bold = c.Bold, cover.Italic = c.Italic, cover.Alignment = ctaCenter;
        QImage board = Canvas(box.right() + 31, box.bottom() + 31, kPaper);
        QPainter p(&board);
        DrawCoverText(&p, box, cover, kSpreadCm, dest);
        p.end();
        EXPECT_TRUE(box.contains(ChangedBox(board, kPaper))) << "cover: " << what;
      }
    }
  // Nothing to measure: no size, or one no painter draws.
  double w = 0, h = 0;
  EXPECT_FALSE(MeasureTextBlockCm(QStringLiteral("Texto"), kFont, 0, false, false, w, h));
  EXPECT_FALSE(MeasureTextBlockCm(QStringLiteral("Texto"), kFont, 1e9, false, false, w, h));
  // A blank text keeps the room of one line.
  ASSERT_TRUE(MeasureTextBlockCm(QStringLiteral(" \r\n"), kFont, 24, false, false, w, h));
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 24 / 72.0 * 2.54);
}

// A font that is not installed keeps its name and is drawn with one
// substitute, the same on screen and in print, by the spread's painters and
// the cover's alike.
TEST(TextObject, AMissingFontIsDrawnWithOneSubstituteOnScreenAndInPrint) {
  const QString missing = QStringLiteral("Kelvora Família Inexistente");
  const QString substitute = DrawnFontFamily(missing);
  EXPECT_TRUE(FontInstalled(substitute)) << substitute.toStdString();
  EXPECT_EQ(DrawnFontFamily(missing), substitute);
  EXPECT_EQ(DrawnFontFamily(PreferredTextFont()), PreferredTextFont());
  const QString text = QStringLiteral("Ana & João");
  for (const int dest : {kScreenPx, kPrintPx}) {
    const QRect area(10, 10, dest / 5, dest / 30);
    const auto spread = [&](const QString& font) {
      QImage canvas = Canvas(area.right() + 11, area.bottom() + 11, kPaper);
      PaintObjectText(canvas, area, 0, text, font, 24, clBlack, true, false, 1, kSpreadCm, dest);
      return canvas;
    };
    const auto layer = [&](const QString& font) {
      return RenderTextRGBA(area.width(), area.height(), text, font, 24, clBlack, false, true, 0, kSpreadCm, dest, 0, 0);
    };
    const auto cover = [&](const QString& font) {
      TCoverObject o;
      o.Kind = cokText;
      o.Text = text;
      o.FontName = font;
      o.FontSizePt = 24;
      QImage canvas = Canvas(area.right() + 11, area.bottom() + 11, kPaper);
      QPainter p(&canvas);
      DrawCoverText(&p, area, o, kSpreadCm, dest);
      p.end();
      return canvas;
    };
    EXPECT_EQ(spread(missing), spread(substitute)) << dest;
    EXPECT_TRUE(SameLayer(layer(missing), layer(substitute), area.width(), area.height())) << dest;
    EXPECT_EQ(cover(missing), cover(substitute)) << dest;
  }
}
