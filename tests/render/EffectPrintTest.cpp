// Objects with a shadow and a glow as the export prints them, against the
// same scenes worked out in real numbers from the same silhouettes and
// rounded once to whole levels.
#include "ExactOver.h"
#include "model/UAlbumProject.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"
#include "render/USpreadObjectPaint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

constexpr QRgb kPage = 0xFF808080;

// One spread of 12 x 6 cm at 100 dpi (472 x 236 pixels) on a mid-grey page
// holding one gradient object in its middle half, as a new one is made.
std::unique_ptr<TAlbumProject> OneObject() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(1);
  p->SetSpreadWidthCm(12);
  p->SetSpreadHeightCm(6);
  p->SetDpi(100);
  TAlbumSpread& s = *p->Spreads()[0];
  s.LeftBackgroundColor = s.RightBackgroundColor = kPage & 0xFFFFFFu;
  auto o = std::make_unique<TSpreadObject>();
  o->X = 0.25, o->Y = 0.25, o->W = 0.5, o->H = 0.5;
  s.Objects().push_back(std::move(o));
  return p;
}

// Page pixel (x, y) of the printed spread worked out in real numbers: the
// effect canvas laid over the page with its own alpha (opacity 255, normal
// blend, no turn), the shadow, the glow and the object each laid by the exact
// over.
class TExactPrint {
 public:
  TExactPrint(const TAlbumProject& p, const TSpreadObject& o, const QSize& ASize) {
    const QRect page(QPoint(0, 0), ASize);
    FBox = FractionRect(page, o.X, o.Y, o.W, o.H);
    FFx = SpreadObjectFx(o, page.width(), p.SpreadWidthCm(), p.Dpi());
    gradient_object::ObjFxMargins(FFx, FMx, FMy);
    FOw = FBox.width(), FOh = FBox.height(), FEw = FOw + 2 * FMx, FEh = FOh + 2 * FMy;
    FObj = BuildGradientRGBA(FOw, FOh, o.GradientAngleDeg, o.Color0, o.Alpha0, o.Color1, o.Alpha1);
    if (FFx.ShadowOn)
      FShadow = gradient_object::PlacedSilhouette(FObj.get(), FOw, FOh, FMx + RoundToInt(FFx.ShadowOffX),
                                                  FMy + RoundToInt(FFx.ShadowOffY), FEw, FEh, FFx.ShadowGrow,
                                                  FFx.ShadowBlur);
    if (FFx.GlowOn)
      FGlow = gradient_object::PlacedSilhouette(FObj.get(), FOw, FOh, FMx, FMy, FEw, FEh, FFx.GlowGrow, FFx.GlowBlur);
  }
  bool Ready() const { return FObj && (!FFx.ShadowOn || FShadow) && (!FFx.GlowOn || FGlow); }

  TExactPixel At(int x, int y) const {
    const int ex = x - FBox.left() + FMx, ey = y - FBox.top() + FMy;
    TExactPixel e;
    if (ex >= 0 && ey >= 0 && ex < FEw && ey < FEh) {
      const std::int64_t i = std::int64_t(ey) * FEw + ex;
      if (FShadow) e = ExactOver(e, gradient_object::PlainRgb(FFx.ShadowColor), FShadow[i] * FFx.ShadowOpacity / 255);
      if (FGlow) e = ExactOver(e, gradient_object::PlainRgb(FFx.GlowColor), FGlow[i] * FFx.GlowOpacity / 255);
      if (FBox.contains(x, y)) {
        const QRgb o = FObj[std::int64_t(y - FBox.top()) * FOw + x - FBox.left()];
        e = ExactOver(e, o, qAlpha(o));
      }
    }
    const double a = e.A / 255;
    return {255, e.R * a + qRed(kPage) * (1 - a), e.G * a + qGreen(kPage) * (1 - a), e.B * a + qBlue(kPage) * (1 - a)};
  }

 private:
  QRect FBox;
  TVYXObjFx FFx;
  int FMx = 0, FMy = 0, FOw = 0, FOh = 0, FEw = 0, FEh = 0;
  TRGBALayer FObj;
  TMaskPlane FShadow, FGlow;
};

}  // namespace

// A new white gradient with its glow on at the stored settings printed black
// stripes, and a dark-blue box with a white shadow and a faint yellow glow
// dark-blue contours, where light laid over light wrapped past 255. Printed,
// every pixel keeps within a level of the exact scene, and white laid over
// the grey page never darkens it.
TEST(EffectPrint, ShadowAndGlowPrintTheWeightedAverageOfTheirColours) {
  struct TScene {
    const char* Name;
    std::function<void(TSpreadObject&)> Set;
    int Darkest;  // the lowest channel the scene may print
  };
  const TScene scenes[] = {
      {"new gradient with its glow", [](TSpreadObject& o) { o.GlowEnabled = true; }, 125},
      {"dark-blue box, white shadow, yellow glow",
       [](TSpreadObject& o) {
         o.Color0 = o.Color1 = RGBToColor(20, 30, 110);
         o.Alpha0 = 255;
         o.ShadowEnabled = true;
         o.ShadowColor = 0xFFFFFF;
         o.GlowEnabled = true;
         o.GlowColor = RGBToColor(255, 255, 0);
         o.GlowOpacity = 60;
       },
       0},
  };
  for (const TScene& scene : scenes) {
    SCOPED_TRACE(scene.Name);
    const auto p = OneObject();
    TSpreadObject& o = *p->Spreads()[0]->Objects()[0];
    scene.Set(o);
    const TSpreadRender r = RenderSpread(p.get(), 0, p->Dpi());
    ASSERT_TRUE(r.Ok) << r.ErrorMsg.toStdString();
    ASSERT_EQ(r.Bitmap.size(), QSize(472, 236));
    const TExactPrint exact(*p, o, r.Bitmap.size());
    ASSERT_TRUE(exact.Ready());
    int off = 0, dark = 0, worst = 0;
    for (int y = 0; y < r.Bitmap.height(); ++y)
      for (int x = 0; x < r.Bitmap.width(); ++x) {
        const QRgb got = r.Bitmap.pixel(x, y);
        const TExactPixel want = exact.At(x, y);
        // The exact scene as a picture: each channel rounded once to a level.
        const auto diff = [](int v, double exactChannel) { return std::abs(v - int(std::lround(exactChannel))); };
        const int d = std::max({diff(qRed(got), want.R), diff(qGreen(got), want.G), diff(qBlue(got), want.B)});
        worst = std::max(worst, d);
        off += d > 1;
        dark += std::min({qRed(got), qGreen(got), qBlue(got)}) < scene.Darkest;
      }
    EXPECT_EQ(off, 0) << "pixels more than a level off, the worst by " << worst;
    EXPECT_EQ(dark, 0) << "pixels darker than the colours laid";
  }
}
