// Rotated placement of object pixels and the compositing of RGBA layers onto
// a canvas.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "platform/Rounding.h"
#include "render/UExportRendererRotation.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"

using namespace gradient_object;

gradient_object::TCanvasFormat::TCanvasFormat(QImage& ACanvas) : FCanvas(ACanvas), FOriginal(ACanvas.format()) {
  if (FOriginal == QImage::Format_RGB32 || FOriginal == QImage::Format_ARGB32_Premultiplied ||
      ACanvas.isNull())
    return;
  FCanvas.convertTo(ACanvas.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                              : QImage::Format_RGB32);
  FConverted = true;
}

gradient_object::TCanvasFormat::~TCanvasFormat() {
  if (FConverted) FCanvas.convertTo(FOriginal);
}

bool TRotatedPlacement::Place(const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg) {
  FOw = ADestRectPx.width();
  FOh = ADestRectPx.height();
  if (FOw < 1 || FOh < 1) return false;
  FRotated = std::fabs(ARotationDeg) > 0.05;
  if (FRotated) {
    const double t = ReducedDegrees(ARotationDeg) * std::numbers::pi / 180.0;
    FCos = std::cos(t);
    FSin = std::sin(t);
    const double hw = FOw / 2.0, hh = FOh / 2.0;
    const double cx[4] = {-hw, hw, hw, -hw}, cy[4] = {-hh, -hh, hh, hh};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
      const double x = cx[i] * FCos - cy[i] * FSin, y = cx[i] * FSin + cy[i] * FCos;
      minX = i ? std::min(minX, x) : x;
      maxX = i ? std::max(maxX, x) : x;
      minY = i ? std::min(minY, y) : y;
      maxY = i ? std::max(maxY, y) : y;
    }
    // The tolerance keeps rounding noise of the sine and cosine (a right angle
    // gives a cosine of 6e-17, not 0) from growing the box by a pixel.
    constexpr double kNoise = 1e-9;
    FBbW = int(std::ceil(maxX - minX - kNoise));
    FBbH = int(std::ceil(maxY - minY - kNoise));
    FBoxLeft = ADestRectPx.left() + (FOw - FBbW) / 2;
    FBoxTop = ADestRectPx.top() + (FOh - FBbH) / 2;
  } else {
    FCos = 1;
    FSin = 0;
    FBbW = FOw;
    FBbH = FOh;
    FBoxLeft = ADestRectPx.left();
    FBoxTop = ADestRectPx.top();
  }
  if (FBbW < 1 || FBbH < 1) return false;
  FClip = QRect(FBoxLeft, FBoxTop, FBbW, FBbH).intersected(AClipPx);
  return !FClip.isEmpty();
}

bool TRotatedPlacement::ToObject(int bx, int by, double& lx, double& ly) const {
  if (!FRotated) {
    lx = bx;
    ly = by;
    return true;
  }
  // A turned pixel is mapped through its centre, so that right angles and
  // mirror-symmetric turns land on whole pixels.
  const double dx = bx + 0.5 - FBbW / 2.0, dy = by + 0.5 - FBbH / 2.0;
  lx = dx * FCos + dy * FSin + FOw / 2.0;
  ly = -dx * FSin + dy * FCos + FOh / 2.0;
  return lx >= 0 && ly >= 0 && lx <= FOw && ly <= FOh;
}

std::vector<int> gradient_object::StretchedIndices(int ASource, int ABox) {
  std::vector<int> index(size_t(std::max(ABox, 0)));
  for (int i = 0; i < ABox; ++i) index[size_t(i)] = int(std::int64_t(ASource) * i / ABox);
  return index;
}

bool TEffectCanvas::Build(const QRgb* AObj, int ow, int oh, int mx, int my, int ew, int eh, const TVYXObjFx& AFx,
                          double AShadowFactor, double AGlowFactor) {
  FFx = AFx;
  FObj = AObj;
  FOw = ow, FOh = oh, FMx = mx, FMy = my;
  FShadowColour = PlainRgb(AFx.ShadowColor);
  FGlowColour = PlainRgb(AFx.GlowColor);
  FReach = QRect(mx, my, ow, oh);
  if (AFx.ShadowOn) {
    if (!FShadow.Build(AObj, ow, oh, mx + RoundToInt(AFx.ShadowOffX), my + RoundToInt(AFx.ShadowOffY), ew, eh,
                       AFx.ShadowGrow, AFx.ShadowBlur, AShadowFactor))
      return false;
    FReach |= FShadow.Reach(AFx.ShadowOpacity);
  }
  if (AFx.GlowOn) {
    if (!FGlow.Build(AObj, ow, oh, mx, my, ew, eh, AFx.GlowGrow, AFx.GlowBlur, AGlowFactor)) return false;
    FReach |= FGlow.Reach(AFx.GlowOpacity);
  }
  return true;
}

void TEffectCanvas::ReadRow(int y, int x0, int n, QRgb* AOut) const {
  FShadowRow.resize(size_t(n));
  FGlowRow.resize(size_t(n));
  if (FFx.ShadowOn)
    FShadow.ReadRow(y, x0, n, FShadowRow.data());
  else
    std::fill(FShadowRow.begin(), FShadowRow.end(), 0);
  if (FFx.GlowOn)
    FGlow.ReadRow(y, x0, n, FGlowRow.data());
  else
    std::fill(FGlowRow.begin(), FGlowRow.end(), 0);
  // Outside the object a pixel follows from its two silhouettes alone, and
  // neighbours mostly read the same ones.
  int lastShadow = -1, lastGlow = -1;
  QRgb last = 0;
  for (int i = 0; i < n; ++i) {
    const int x = x0 + i, s = FShadowRow[size_t(i)], g = FGlowRow[size_t(i)];
    if (Inside(x, y)) {
      AOut[i] = Mixed(s, g, x, y);
      continue;
    }
    if (s != lastShadow || g != lastGlow) last = Mixed(s, g, x, y), lastShadow = s, lastGlow = g;
    AOut[i] = last;
  }
}

void TransformComposeBuf(QImage& ADest, const QRgb* srcBuf, int sw, int sh, const QRect& ADestRectPx,
                         const QRect& AClipPx, double ARotationDeg, std::uint8_t AOpacity,
                         TVYXBlendMode ABlend) {
  if (ADest.isNull() || !srcBuf || sw < 1 || sh < 1 || AOpacity == 0) return;
  ComposeStretched(ADest, sw, sh, ADestRectPx, AClipPx, ARotationDeg, AOpacity, ABlend,
                   [&](int sx, int sy) { return srcBuf[std::int64_t(sy) * sw + sx]; });
}

namespace {

// Builds one effect from the object's alpha placed at (ox, oy) of the effect
// canvas, grown and blurred, and lays it over the canvas in its colour.
void LayEffect(QRgb* AFxCanvas, int ew, int eh, const QRgb* AObj, int ow, int oh, int ox, int oy,
               double AGrow, double ABlur, TColor AColor, int AOpacity) {
  const TMaskPlane sil = PlacedSilhouette(AObj, ow, oh, ox, oy, ew, eh, AGrow, ABlur);
  if (!sil) return;
  const QRgb colour = PlainRgb(AColor);
  for (std::int64_t i = 0, n = std::int64_t(ew) * eh; i < n; ++i) {
    const int a = sil[i] * AOpacity / 255;
    if (a > 0) AFxCanvas[i] = OverStraight(AFxCanvas[i], colour, a);
  }
}

// The canvas pixels that may show the window AWindow of an sw x sh source
// stretched over ABox and turned by ARotationDeg about its centre: the turned
// window's bounding box, widened by 2 pixels for the rounding of the mapping.
QRect ShownBounds(const QRect& AWindow, int sw, int sh, const QRect& ABox, double ARotationDeg) {
  const double kx = double(ABox.width()) / sw, ky = double(ABox.height()) / sh;
  const double hw = ABox.width() / 2.0, hh = ABox.height() / 2.0;
  const double xs[2] = {AWindow.left() * kx - hw, (AWindow.right() + 1) * kx - hw};
  const double ys[2] = {AWindow.top() * ky - hh, (AWindow.bottom() + 1) * ky - hh};
  const double t = std::fabs(ARotationDeg) > 0.05 ? ReducedDegrees(ARotationDeg) * std::numbers::pi / 180.0 : 0;
  const double c = std::cos(t), s = std::sin(t);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const double x : xs)
    for (const double y : ys) {
      minX = std::min(minX, x * c - y * s), maxX = std::max(maxX, x * c - y * s);
      minY = std::min(minY, x * s + y * c), maxY = std::max(maxY, x * s + y * c);
    }
  const auto held = [](double v) { return int(std::clamp(v, -1e9, 1e9)); };
  return QRect(QPoint(held(std::floor(ABox.left() + hw + minX) - 2), held(std::floor(ABox.top() + hh + minY) - 2)),
               QPoint(held(std::ceil(ABox.left() + hw + maxX) + 2), held(std::ceil(ABox.top() + hh + maxY) + 2)));
}

// The effects and the object laid over them, as the effect canvas holds them
// in ComposeObjectLayer, worked out only for the canvas pixels that can show
// them: the silhouettes of blurs with a factor above 1 are made at reduced
// resolution (TEffectSilhouette).
void ComposeWithReducedBlur(QImage& ADest, const QRect& AGrown, const QRect& AClipPx, double ARotationDeg,
                            const QRgb* AObj, int ow, int oh, int mx, int my, int ew, int eh, const TVYXObjFx& fx,
                            double AShadowFactor, double AGlowFactor, std::uint8_t AOpacity, TVYXBlendMode ABlend) {
  TEffectCanvas effects;
  if (!effects.Build(AObj, ow, oh, mx, my, ew, eh, fx, AShadowFactor, AGlowFactor)) return;
  const QRect clip = AClipPx.intersected(ShownBounds(effects.Reach(), ew, eh, AGrown, ARotationDeg));
  if (clip.isEmpty()) return;
  ComposeStretchedRows(
      ADest, ew, eh, AGrown, clip, ARotationDeg, AOpacity, ABlend, [&](int x, int y) { return effects.At(x, y); },
      [&](int y, int x0, int n, QRgb* AOut) { effects.ReadRow(y, x0, n, AOut); });
}

}  // namespace

void ComposeObjectLayer(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx,
                        double ARotationDeg, bool AFlipH, bool AFlipV, const QRgb* ALayer,
                        int ALayerW, int ALayerH, const std::uint8_t* AMask, int AMaskW, int AMaskH,
                        std::uint8_t AOpacity, TVYXBlendMode ABlend, const TVYXObjFx& AFx) {
  const int boxW = ADestRectPx.width(), boxH = ADestRectPx.height();
  if (ADest.isNull() || boxW < 1 || boxH < 1 || !ALayer || ALayerW < 1 || ALayerH < 1 || AOpacity == 0)
    return;
  // A box far larger than the clip is made at a smaller size (with its
  // effects) and stretched over the box.
  const double scale = LayerScale(boxW, boxH, AClipPx);
  const int ow = ScaledSide(boxW, scale), oh = ScaledSide(boxH, scale);
  const TVYXObjFx fx = ScaledFx(AFx, scale);
  int mx, my;
  if (!ObjFxMargins(fx, mx, my)) return;
  const std::int64_t ew = std::int64_t(ow) + 2 * std::int64_t(mx), eh = std::int64_t(oh) + 2 * std::int64_t(my);
  const std::int64_t gmx = scale < 1 ? std::int64_t(std::ceil(mx / scale)) : mx;
  const std::int64_t gmy = scale < 1 ? std::int64_t(std::ceil(my / scale)) : my;
  const std::int64_t gw = boxW + 2 * gmx, gh = boxH + 2 * gmy;
  if (ew > INT_MAX / 2 || eh > INT_MAX / 2 || gw > INT_MAX / 2 || gh > INT_MAX / 2) return;
  const QRect grown(ADestRectPx.left() - int(gmx), ADestRectPx.top() - int(gmy), int(gw), int(gh));
  // Nothing of the object or its effects can show when the turned box misses the clip.
  if (!TRotatedPlacement().Place(grown, AClipPx, ARotationDeg)) return;
  TRGBALayer obj = AllocPlane<QRgb>(ow, oh);
  if (!obj) return;
  // Output pixel (x, y) samples the layer and the mask at u = (x + 0.5) / ow,
  // v = (y + 0.5) / oh, mirrored by the flips; the mask is sampled at the
  // flipped position, so it follows the layer. Columns are split once.
  std::vector<TBilinAxis> layerX(static_cast<size_t>(ow)), maskX(AMask ? static_cast<size_t>(ow) : 0u);
  for (int x = 0; x < ow; ++x) {
    double u = (x + 0.5) / ow;
    if (AFlipH) u = 1 - u;
    layerX[size_t(x)] = TBilinAxis(ALayerW * u - 0.5, ALayerW);
    if (AMask) maskX[size_t(x)] = TBilinAxis(AMaskW * u - 0.5, AMaskW);
  }
  const bool masked = AMask && AMaskW >= 1 && AMaskH >= 1;
  for (int y = 0; y < oh; ++y) {
    double v = (y + 0.5) / oh;
    if (AFlipV) v = 1 - v;
    const TBilinAxis layerY(ALayerH * v - 0.5, ALayerH);
    const TBilinAxis maskY = masked ? TBilinAxis(AMaskH * v - 0.5, AMaskH) : TBilinAxis();
    QRgb* row = obj.get() + std::int64_t(y) * ow;
    for (int x = 0; x < ow; ++x) {
      const QRgb c = BilinAt(ALayer, ALayerW, layerX[size_t(x)], layerY);
      int a = qAlpha(c);
      if (masked) a = a * MaskBilinAt(AMask, AMaskW, maskX[size_t(x)], maskY) / 255;
      row[x] = (c & 0x00FFFFFFu) | (QRgb(a) << 24);
    }
  }

  const bool effects = mx > 0 || my > 0;
  if (effects && fx.ReducedBlur) {
    const double shadowFactor = fx.ShadowOn ? ReducedBlurFactor(fx.ShadowGrow, fx.ShadowBlur, ow, oh) : 1;
    const double glowFactor = fx.GlowOn ? ReducedBlurFactor(fx.GlowGrow, fx.GlowBlur, ow, oh) : 1;
    // Drawn where the effect canvas could be made, like every other object.
    if ((shadowFactor > 1 || glowFactor > 1) && ew * eh <= kMaxLayerPixels) {
      ComposeWithReducedBlur(ADest, grown, AClipPx, ARotationDeg, obj.get(), ow, oh, mx, my, int(ew), int(eh), fx,
                             shadowFactor, glowFactor, AOpacity, ABlend);
      return;
    }
  }
  TRGBALayer fxCanvas = effects ? AllocPlane<QRgb>(ew, eh) : nullptr;
  if (effects && !fxCanvas) return;
  QRgb* canvas = effects ? fxCanvas.get() : obj.get();
  if (effects) {
    std::fill_n(canvas, ew * eh, QRgb(0));
    if (fx.ShadowOn)
      LayEffect(canvas, int(ew), int(eh), obj.get(), ow, oh, mx + RoundToInt(fx.ShadowOffX),
                my + RoundToInt(fx.ShadowOffY), fx.ShadowGrow, fx.ShadowBlur, fx.ShadowColor,
                fx.ShadowOpacity);
    // The glow comes after the shadow and covers it.
    if (fx.GlowOn)
      LayEffect(canvas, int(ew), int(eh), obj.get(), ow, oh, mx, my, fx.GlowGrow, fx.GlowBlur, fx.GlowColor,
                fx.GlowOpacity);
  }
  // The object is laid over its effects (over a cleared canvas when it has none).
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x) {
      const QRgb o = obj[std::int64_t(y) * ow + x];
      QRgb& d = canvas[std::int64_t(y + my) * ew + x + mx];
      d = OverStraight(effects ? d : 0, o, qAlpha(o));
    }
  TransformComposeBuf(ADest, canvas, int(ew), int(eh), grown, AClipPx, ARotationDeg, AOpacity, ABlend);
}
