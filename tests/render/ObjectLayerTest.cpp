// Kept object layers: a recorded layer laid on any backdrop gives the pixels
// the painters give there, and the cache keeps its bytes within its budget.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "render/UGradientObjectPixels.h"
#include "render/UObjectLayer.h"
#include "support/TestImages.h"

namespace {

// Every painter that lays through the compositor, each on a canvas of its own.
const struct {
  const char* Name;
  std::function<void(QImage&)> Paint;
} kPainters[] = {
    {"gradient turned, half opaque",
     [](QImage& c) {
       PaintLinearGradient(c, QRect(40, 30, 120, 80), c.rect(), 17, 30, 0x2040E0, 40, 0x10C020, 230, 180);
     }},
    {"gradient with shadow and glow",
     [](QImage& c) {
       TVYXObjFx fx = VYXResolveObjFx(true, 0x000080, 160, 135, 12, 2, 6, true, 0x00FFFF, 200, 3, 9, 1);
       PaintLinearGradientFx(c, QRect(60, 50, 90, 70), c.rect(), -8, 90, 0xFFFFFF, 255, 0x0000FF, 120, 255, fx);
     }},
    {"picture flipped, multiply",
     [](QImage& c) {
       PaintObjectImage(c, QRect(20, 20, 150, 110), c.rect(), 0, true, false, DetailedPattern(64, 48, 2), 230,
                        mbmMultiply);
     }},
    {"picture masked, soft light, clipped",
     [](QImage& c) {
       int w = 0, h = 0;
       TMaskPlane mask(new std::uint8_t[16 * 16]);
       for (int i = 0; i < 256; ++i) mask[size_t(i)] = std::uint8_t(i);
       w = h = 16;
       PaintObjectImageFx(c, QRect(-30, 40, 200, 120), QRect(0, 0, 150, 140), 25, false, true,
                          DetailedPattern(80, 60, 5), 255, mbmSoftLight, VYX_OBJ_NO_FX, mask.get(), w, h);
     }},
    {"text with glow, screen",
     [](QImage& c) {
       TVYXObjFx fx = VYXResolveObjFx(false, 0, 0, 0, 0, 0, 0, true, 0xFF8000, 220, 2, 5, 1);
       PaintObjectTextFx(c, QRect(30, 60, 160, 60), c.rect(), 5, QStringLiteral("Capa\nÁlbum"),
                         QStringLiteral("DejaVu Sans"), 20, 0x202020, true, false, 1, 10, 200, 255, mbmScreen, fx,
                         nullptr, 0, 0, 0, 0);
     }},
};

}  // namespace

TEST(ObjectLayer, ARecordedLayerLaysThePaintersPixelsOnAnyBackdrop) {
  for (const auto& painter : kPainters) {
    SCOPED_TRACE(painter.Name);
    TObjectLayer layer;
    QImage sheet = DetailedPattern(220, 160, 1).convertToFormat(QImage::Format_RGB32);
    const QImage untouched = sheet;
    RecordObjectLayer([&] { painter.Paint(sheet); }, layer);
    EXPECT_EQ(sheet, untouched) << "recording lays nothing on the canvas";
    ASSERT_FALSE(layer.Pieces.empty());
    // Laid on other backdrops, also moved on a larger canvas.
    for (int seed : {3, 4}) {
      QImage painted = DetailedPattern(220, 160, seed).convertToFormat(QImage::Format_RGB32);
      QImage laid = painted;
      painter.Paint(painted);
      BlitObjectLayer(laid, QPoint(0, 0), layer);
      EXPECT_EQ(laid, painted);
      QImage wide(300, 200, QImage::Format_RGB32);
      wide.fill(Qt::darkGray);
      QImage wideLaid = wide;
      {
        QImage inner = wide.copy(40, 25, 220, 160);
        painter.Paint(inner);
        for (int y = 0; y < 160; ++y)
          std::copy_n(reinterpret_cast<const QRgb*>(inner.constScanLine(y)), 220,
                      reinterpret_cast<QRgb*>(wide.scanLine(y + 25)) + 40);
      }
      BlitObjectLayer(wideLaid, QPoint(40, 25), layer);
      EXPECT_EQ(wideLaid, wide);
    }
  }
}

TEST(ObjectLayer, ARowLaidBySourceOverGivesEveryWordTheSingleWordFormula) {
  // Every source channel, canvas channel and alpha, each channel of the words
  // running through all its values in its own order; rows of 259 words so
  // that the last ones are laid one by one.
  std::vector<QRgb> line(259), src(259);
  for (int a = 0; a < 256; ++a)
    for (int sc = 0; sc < 256; ++sc) {
      for (int i = 0; i < 259; ++i) {
        const int dc = i & 255;
        line[size_t(i)] = qRgba(dc, 255 - dc, dc ^ 0x5A, (dc * 7) & 255);
        src[size_t(i)] = qRgba(sc, 255 - sc, sc ^ 0xA5, a);
      }
      const std::vector<QRgb> before = line;
      SourceOverRow(line.data(), src.data(), 259);
      for (int i = 0; i < 259; ++i) {
        const QRgb want = a ? gradient_object::SourceOver(before[size_t(i)], src[size_t(i)], a) : before[size_t(i)];
        if (line[size_t(i)] != want)
          FAIL() << "alpha " << a << " source " << sc << " word " << i << ": " << std::hex << line[size_t(i)]
                 << " instead of " << want;
      }
    }
}

TEST(ObjectLayer, LayingALayerGivesThePixelsOfLayingItWordByWord) {
  // Random pieces of every kind of pixel (transparent runs included), normal
  // and blended, partly off the canvas, on both canvas formats.
  std::mt19937 random(7);
  const auto word = [&] {
    const std::uint32_t w = random();
    return (w & 3) == 0 ? (w & 0x00FFFFFFu) : (w & 3) == 1 ? (w | 0xFF000000u) : w;
  };
  TObjectLayer layer;
  const TVYXBlendMode blends[] = {mbmNormal, mbmMultiply, mbmNormal, mbmScreen, mbmNormal};
  for (int p = 0; p < 12; ++p) {
    const QRect area(int(random() % 120) - 30, int(random() % 90) - 20, 1 + int(random() % 70),
                     1 + int(random() % 50));
    TPlacedPiece& piece = layer.Pieces.emplace_back();
    piece.Area = area;
    piece.Blend = blends[p % 5];
    for (int i = 0; i < area.width() * area.height(); ++i) piece.Pixels.push_back(word());
  }
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    QImage canvas = DetailedPattern(100, 80, 2).convertToFormat(format);
    QImage expected = canvas;
    for (const TPlacedPiece& piece : layer.Pieces) {
      const PBlendLUT lut = piece.Blend == mbmNormal ? nullptr : BlendLUT(piece.Blend);
      for (int y = 0; y < piece.Area.height(); ++y)
        for (int x = 0; x < piece.Area.width(); ++x) {
          const QPoint at = piece.Area.topLeft() + QPoint(x, y) + QPoint(5, 3);
          const QRgb s = piece.Pixels[size_t(y * piece.Area.width() + x)];
          if (!expected.rect().contains(at) || qAlpha(s) == 0) continue;
          QRgb& d = reinterpret_cast<QRgb*>(expected.scanLine(at.y()))[at.x()];
          d = gradient_object::LayPixel(d, s, lut);
        }
    }
    BlitObjectLayer(canvas, QPoint(5, 3), layer);
    EXPECT_EQ(canvas, expected) << int(format);
  }
}

TEST(ObjectLayer, TheCacheKeepsItsBytesWithinTheBudgetDroppingTheLeastRecentlyLaid) {
  // A layer of one 100 x 100 piece; the budget holds three of them.
  const auto layer = [] {
    TObjectLayer l;
    l.Pieces.push_back({QRect(0, 0, 100, 100), mbmNormal, std::vector<QRgb>(10000, 0xFF000000u)});
    return l;
  };
  const std::int64_t one = layer().Bytes() + 1;
  TObjectLayerCache cache(3 * one + 10);
  const auto keep = [&](char AKey) { return cache.Keep(QByteArray(1, AKey), layer()) != nullptr; };
  const auto has = [&](char AKey) { return cache.Find(QByteArray(1, AKey)) != nullptr; };

  // A paint that makes a, b and c, then d: the layers it laid stay, so d is
  // laid once and not kept.
  EXPECT_TRUE(keep('a'));
  EXPECT_TRUE(keep('b'));
  EXPECT_TRUE(keep('c'));
  EXPECT_FALSE(keep('d'));
  EXPECT_EQ(cache.Count(), 3);
  cache.DropUnused();
  EXPECT_EQ(cache.Count(), 3);
  // A paint that lays c and makes d: a, laid least recently, goes.
  EXPECT_TRUE(has('c'));
  EXPECT_TRUE(keep('d'));
  EXPECT_FALSE(has('a'));
  EXPECT_TRUE(has('b'));
  EXPECT_EQ(cache.Bytes(), 3 * one);
  cache.DropUnused();
  // A paint that lays only b: the others are dropped at its end.
  EXPECT_TRUE(has('b'));
  cache.DropUnused();
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Bytes(), one);

  TObjectLayer big;
  big.Pieces.push_back({QRect(0, 0, 400, 400), mbmNormal, std::vector<QRgb>(160000, 0)});
  EXPECT_EQ(cache.Keep("e", std::move(big)), nullptr) << "a layer beyond the budget is not kept";
  EXPECT_EQ(big.Pieces.size(), 1u) << "and is left to the caller";
  EXPECT_EQ(cache.Count(), 1);
  cache.Clear();
  EXPECT_EQ(cache.Bytes(), 0);
}
