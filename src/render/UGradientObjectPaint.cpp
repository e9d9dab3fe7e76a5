// Painters of gradient and image objects: direct drawing into the canvas and
// the layers handed to the compositor when effects or a mask need one.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Rounding.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"

using namespace gradient_object;

namespace {

// Colour and alpha of a two-colour linear gradient at object point (lx, ly).
class TLinearGradient {
 public:
  // Builds a unit direction (FGx, FGy) from the angle. FSpan is the length of the box's projection
  // onto that direction, at least 1. The start corner is the box corner where that projection is
  // smallest. For example, at 180 degrees with ow = 200, FGx = -1, FSpan = 200 and FStartX = 200,
  // so colour 0 sits on the right edge.
  TLinearGradient(int ow, int oh, double AAngleDeg, TColor AColor0, int AAlpha0, TColor AColor1, int AAlpha1)
      : FC0(PlainRgb(AColor0)), FC1(PlainRgb(AColor1)), FA0(AAlpha0), FA1(AAlpha1) {
    const double a = AAngleDeg * std::numbers::pi / 180;
    // Right angles leave a cosine or sine of about 1e-16 instead of 0; it is
    // dropped so that they run exactly along an axis.
    auto clean = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
    FGx = clean(std::cos(a));
    FGy = clean(std::sin(a));
    FSpan = std::max(1.0, std::fabs(ow * FGx) + std::fabs(oh * FGy));
    FStartX = FGx < 0 ? ow : 0;
    FStartY = FGy < 0 ? oh : 0;
  }

  // Straight colour with its alpha.
  QRgb At(double lx, double ly) const {
    // t is the distance travelled from the start corner along the direction, as a share of the
    // span. At 0 degrees with ow = 200, lx = 50 gives t = 0.25. Points past either end keep the
    // end colour.
    const double t = std::clamp(((lx - FStartX) * FGx + (ly - FStartY) * FGy) / FSpan, 0.0, 1.0);
    // Each channel and the alpha are mixed separately on straight values, rounded and held in
    // 0..255.
    auto mix = [t](int c0, int c1) { return std::clamp(RoundToInt(c0 * (1 - t) + c1 * t), 0, 255); };
    return qRgba(mix(qRed(FC0), qRed(FC1)), mix(qGreen(FC0), qGreen(FC1)), mix(qBlue(FC0), qBlue(FC1)),
                 mix(FA0, FA1));
  }

 private:
  // Both colours are stored opaque; their alphas are kept apart in FA0 and FA1 and blended by At
  // like the channels.
  QRgb FC0, FC1;
  int FA0, FA1;
  double FGx = 1, FGy = 0, FSpan = 1, FStartX = 0, FStartY = 0;
};

// Only shadow and glow count as effects; a mask is tested on its own by the image painter.
bool HasEffects(const TVYXObjFx& AFx) { return AFx.ShadowOn || AFx.GlowOn; }

}  // namespace

// Null when AllocPlane refuses the size or memory runs out. Pixels are sampled at whole positions,
// so the first row and column get t = 0 where the gradient starts there.
TRGBALayer BuildGradientRGBA(int ow, int oh, double AGradAngleDeg, TColor AColor0, std::uint8_t AAlpha0,
                             TColor AColor1, std::uint8_t AAlpha1) {
  TRGBALayer layer = AllocPlane<QRgb>(ow, oh);
  if (!layer) return nullptr;
  const TLinearGradient grad(ow, oh, AGradAngleDeg, AColor0, AAlpha0, AColor1, AAlpha1);
  for (int y = 0; y < oh; ++y) {
    // The row offset is taken in 64 bits so that large layers cannot overflow int.
    QRgb* row = layer.get() + std::int64_t(y) * ow;
    for (int x = 0; x < ow; ++x) row[x] = grad.At(x, y);
  }
  return layer;
}

void PaintLinearGradient(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double AObjRotationDeg,
                         double AGradientAngleDeg, TColor AColor0, std::uint8_t AAlpha0, TColor AColor1,
                         std::uint8_t AAlpha1, std::uint8_t AOpacity) {
  // A null canvas or zero opacity draws nothing. A false Place means no part of the box falls in
  // the clip.
  if (ADest.isNull() || AOpacity == 0) return;
  TRotatedPlacement place;
  if (!place.Place(ADestRectPx, AClipPx, AObjRotationDeg)) return;
  // The gradient spans the full unscaled box, in the object coordinates DrawPlaced passes.
  const TLinearGradient grad(ADestRectPx.width(), ADestRectPx.height(), AGradientAngleDeg, AColor0, AAlpha0,
                             AColor1, AAlpha1);
  DrawPlaced(ADest, place, mbmNormal, [&](double lx, double ly) { return WithOpacity(grad.At(lx, ly), AOpacity); });
}

void PaintLinearGradientFx(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double AObjRotationDeg,
                           double AGradientAngleDeg, TColor AColor0, std::uint8_t AAlpha0, TColor AColor1,
                           std::uint8_t AAlpha1, std::uint8_t AOpacity, const TVYXObjFx& AFx) {
  if (!HasEffects(AFx)) {
    PaintLinearGradient(ADest, ADestRectPx, AClipPx, AObjRotationDeg, AGradientAngleDeg, AColor0, AAlpha0, AColor1,
                        AAlpha1, AOpacity);
    return;
  }
  // Made no larger than the compositor makes the object (see LayerScale).
  const double scale = LayerScale(ADestRectPx.width(), ADestRectPx.height(), AClipPx);
  // The layer is built at the reduced size so that its gradient stretches over the box exactly as
  // the compositor stretches it.
  const int ow = ScaledSide(ADestRectPx.width(), scale), oh = ScaledSide(ADestRectPx.height(), scale);
  const TRGBALayer layer = BuildGradientRGBA(ow, oh, AGradientAngleDeg, AColor0, AAlpha0, AColor1, AAlpha1);
  if (!layer) return;
  // A gradient is never flipped and never masked here.
  ComposeObjectLayer(ADest, ADestRectPx, AClipPx, AObjRotationDeg, false, false, layer.get(), ow, oh, nullptr, 0, 0,
                     AOpacity, mbmNormal, AFx);
}

void PaintObjectImage(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg,
                      bool AFlipH, bool AFlipV, const QImage& ASrc, std::uint8_t AOpacity, TVYXBlendMode ABlend) {
  // An empty source, null canvas or zero opacity leaves the canvas unchanged.
  if (ADest.isNull() || ASrc.isNull() || ASrc.width() < 1 || ASrc.height() < 1 || AOpacity == 0) return;
  TRotatedPlacement place;
  if (!place.Place(ADestRectPx, AClipPx, ARotationDeg)) return;
  const QImage px = WithReadablePixels(ASrc);
  if (px.isNull()) return;
  const int ow = ADestRectPx.width(), oh = ADestRectPx.height(), sw = px.width(), sh = px.height();
  // A turned box gives continuous object coordinates, mirrored about the
  // object's size; an unturned one gives whole pixels, mirrored pixel for
  // pixel, so that a flipped picture keeps its first column and row.
  const double edge = place.Rotated() ? 0 : 1;
  DrawPlaced(ADest, place, ABlend, [&](double lx, double ly) {
    const double sx = AFlipH ? ow - edge - lx : lx, sy = AFlipV ? oh - edge - ly : ly;
    // Nearest-pixel stretch of the source over the box, clamped so that edge positions stay inside
    // the picture.
    const int ix = std::clamp(int(sw * sx / ow), 0, sw - 1), iy = std::clamp(int(sh * sy / oh), 0, sh - 1);
    return WithOpacity(HighBytes(px, ix, iy), AOpacity);
  });
}

void PaintObjectImageBufFx(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg,
                           bool AFlipH, bool AFlipV, const QRgb* ALayer, int ALayerW, int ALayerH,
                           std::uint8_t AOpacity, TVYXBlendMode ABlend, const TVYXObjFx& AFx,
                           const std::uint8_t* AMask, int AMaskW, int AMaskH) {
  // A null layer, as when the conversion fails, or an empty size draws nothing.
  if (!ALayer || ALayerW < 1 || ALayerH < 1) return;
  ComposeObjectLayer(ADest, ADestRectPx, AClipPx, ARotationDeg, AFlipH, AFlipV, ALayer, ALayerW, ALayerH, AMask,
                     AMaskW, AMaskH, AOpacity, ABlend, AFx);
}

void PaintObjectImageFx(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg,
                        bool AFlipH, bool AFlipV, const QImage& ASrc, std::uint8_t AOpacity, TVYXBlendMode ABlend,
                        const TVYXObjFx& AFx, const std::uint8_t* AMask, int AMaskW, int AMaskH) {
  // The direct path is taken only when there are no effects and no mask to compose.
  if (!HasEffects(AFx) && !AMask) {
    PaintObjectImage(ADest, ADestRectPx, AClipPx, ARotationDeg, AFlipH, AFlipV, ASrc, AOpacity, ABlend);
    return;
  }
  int w, h;
  // VYXGraphicToRGBA sets w and h; a null result is caught by the check in PaintObjectImageBufFx
  // before they are used.
  const TRGBALayer layer = VYXGraphicToRGBA(ASrc, QRect(), w, h);
  PaintObjectImageBufFx(ADest, ADestRectPx, AClipPx, ARotationDeg, AFlipH, AFlipV, layer.get(), w, h, AOpacity,
                        ABlend, AFx, AMask, AMaskW, AMaskH);
}
