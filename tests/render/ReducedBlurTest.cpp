// Large blurs on screen: made at a reduced resolution, they stay within the
// two levels by which the canvas may differ from the print; blurs that are
// small against their object keep the full-resolution bytes, and the print
// (spread and cover) never takes the reduced path.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "RenderCanvas.h"
#include "model/UAlbumProject.h"
#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"
#include "render/USpreadObjectPaint.h"
#include "support/TestImages.h"

namespace {

// An 8 x 6 layer of orange whose alpha is speckled like the edge of a glyph
// (ASpeckled), or opaque.
std::vector<QRgb> Layer(bool ASpeckled) {
  std::mt19937 rng(11);
  std::vector<QRgb> layer(48);
  for (QRgb& p : layer) p = qRgba(240, 130, 20, ASpeckled ? int(rng() % 3 == 0 ? 255 : rng() % 90) : 255);
  return layer;
}

struct TBlurCase {
  const char* Name;
  QRect Box;
  double ShadowBlur, GlowBlur, Grow;
  double RotationDeg = 0;
  QRect Clip = QRect(0, 0, 480, 360);
  std::uint8_t Opacity = 255;
  TVYXBlendMode Blend = mbmNormal;
  bool Speckled = false;
  double ShadowDistance = 30;
};

// The case's object with a dark shadow thrown up and right and a
// teal glow, composed onto a pale 480 x 360 canvas. (The over rule wraps a
// channel past 255 where a shadow alpha of 1 lies under a faint glow whose
// channel and the shadow's add up to more than 255: in print and on screen
// alike, but not at the same pixels; these colours stay clear of it.)
QImage Compose(const TBlurCase& c, bool AReduced) {
  TVYXObjFx fx = VYXResolveObjFx(c.ShadowBlur > 0, RGBToColor(20, 10, 60), 210, 135, c.ShadowDistance, c.Grow, c.ShadowBlur,
                                 c.GlowBlur > 0, RGBToColor(0, 190, 190), 255, c.Grow, c.GlowBlur, 1);
  fx.ReducedBlur = AReduced;
  QImage canvas = Canvas(480, 360, qRgb(235, 240, 245));
  const std::vector<QRgb> layer = Layer(c.Speckled);
  ComposeObjectLayer(canvas, c.Box, c.Clip, c.RotationDeg, false, false, layer.data(), 8, 6, nullptr, 0, 0,
                     c.Opacity, c.Blend, fx);
  return canvas;
}

}  // namespace

TEST(ReducedBlur, StaysWithinTwoLevelsOfTheFullBlurWhereItIsTaken) {
  const TBlurCase cases[] = {
      {"shadow and glow of a small box", QRect(200, 150, 24, 18), 40, 40, 3},
      {"speckled alpha, long blurs, grown", QRect(150, 120, 60, 40), 100, 60, 10, 0, QRect(0, 0, 480, 360), 255,
       mbmNormal, true},
      {"turned, clipped, translucent, multiplied", QRect(190, 160, 50, 30), 70, 45, 0, 30, QRect(100, 50, 200, 150),
       200, mbmMultiply},
      {"radius 17 for an object 51 long: just reduced", QRect(210, 170, 51, 10), 17, 17, 0},
      {"a blur far wider than the canvas", QRect(210, 150, 60, 60), 200, 0, 0},
      {"glow reduced, sharp shadow at full resolution", QRect(200, 150, 30, 20), 0.4, 50, 2},
      {"a shadow thrown far from a turned object", QRect(200, 160, 40, 8), 20, 0, 0, 50, QRect(0, 0, 480, 360), 255,
       mbmNormal, false, 120},
  };
  for (const TBlurCase& c : cases) {
    const QImage full = Compose(c, false), reduced = Compose(c, true);
    EXPECT_LE(LargestChannelDifference(reduced, full), 2) << c.Name;
    EXPECT_TRUE(reduced != full) << c.Name << ": the reduced path was not taken";
  }
}

TEST(ReducedBlur, BlursSmallAgainstTheirObjectKeepTheFullResolutionBytes) {
  const TBlurCase cases[] = {
      {"radius 15: too small to reduce", QRect(200, 150, 20, 20), 15, 15, 0},
      {"object longer than three radii", QRect(60, 150, 200, 20), 40, 40, 0},
      {"grown object longer than three radii", QRect(200, 150, 90, 20), 32, 32, 8},
      {"no blur at all", QRect(200, 150, 20, 20), 0, 0, 12},
  };
  for (const TBlurCase& c : cases) EXPECT_TRUE(Compose(c, true) == Compose(c, false)) << c.Name;
}

// A spread object and a cover object with a 90-pixel glow about a 30-pixel
// box: the print paints them at full resolution, the screen reduces them.
TEST(ReducedBlur, ThePrintNeverTakesTheReducedPath) {
  TSpreadObject spreadObject;
  spreadObject.Kind = sokGradient;
  spreadObject.X = 0.45, spreadObject.Y = 0.45, spreadObject.W = 0.1, spreadObject.H = 0.1;
  spreadObject.Color0 = 0x2040F0;
  spreadObject.GlowEnabled = true;
  spreadObject.GlowColor = 0x10C0C0;
  spreadObject.GlowSizePx = 4;
  spreadObject.GlowBlurPx = 90;
  // A 300 x 300 page of a 2.54 cm spread at 300 dpi: screen pixels are print pixels.
  const QRect page(0, 0, 300, 300);
  QImage print = Canvas(300, 300, qRgb(250, 250, 250)), full = print, screen = print;
  ASSERT_TRUE(RenderSpreadObject(print, page, &spreadObject, 2.54, 300));
  PaintSpreadObjectPixels(full, page, spreadObject, {}, 2.54, 300, false);
  PaintSpreadObjectPixels(screen, page, spreadObject, {}, 2.54, 300, true);
  EXPECT_TRUE(print == full) << "the print made its blur at reduced resolution";
  EXPECT_TRUE(screen != print) << "the screen made its blur at full resolution";
  EXPECT_LE(LargestChannelDifference(screen, print), 2);

  TAlbumCover cover;
  cover.Template().BoardWidthCm = 2.54;
  cover.Template().BoardHeightCm = 2.54;
  cover.Template().ReferenceDpiX = 300;
  auto o = std::make_unique<TCoverObject>();
  o->Kind = cokGradient;
  o->X = 0.45, o->Y = 0.45, o->W = 0.1, o->H = 0.1;
  o->GradAlpha0 = o->GradAlpha1 = 255;
  o->GlowEnabled = true;
  o->GlowColor = 0x10C0C0;
  o->GlowOpacity = 255;
  o->GlowBlurPx = 90;
  cover.Objects().push_back(std::move(o));
  // Gradients paint alike in both forms but for the blur.
  QImage exported = Canvas(300, 300, qRgb(250, 250, 250)), shown = exported;
  PaintCoverObject(exported, page, cover, *cover.Objects()[0], {}, {}, true);
  PaintCoverObject(shown, page, cover, *cover.Objects()[0], {}, {}, false);
  EXPECT_TRUE(shown != exported) << "the cover on screen made its blur at full resolution";
  EXPECT_LE(LargestChannelDifference(shown, exported), 2);
}
