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

void TransformComposeBuf(QImage& ADest, const QRgb* srcBuf, int sw, int sh, const QRect& ADestRectPx,
                         const QRect& AClipPx, double ARotationDeg, std::uint8_t AOpacity,
                         TVYXBlendMode ABlend) {
  if (ADest.isNull() || !srcBuf || sw < 1 || sh < 1 || AOpacity == 0) return;
  TRotatedPlacement place;
  if (!place.Place(ADestRectPx, AClipPx, ARotationDeg)) return;
  const int ow = ADestRectPx.width(), oh = ADestRectPx.height();
  // Unturned boxes map whole pixels, whose layer indices sw * lx / ow are
  // exact integer quotients and are looked up.
  std::vector<int> colIdx, rowIdx;
  if (!place.Rotated()) {
    colIdx.resize(size_t(ow));
    rowIdx.resize(size_t(oh));
    for (int i = 0; i < ow; ++i) colIdx[size_t(i)] = int(std::int64_t(sw) * i / ow);
    for (int i = 0; i < oh; ++i) rowIdx[size_t(i)] = int(std::int64_t(sh) * i / oh);
  }
  DrawPlaced(ADest, place, ABlend, [&](double lx, double ly) {
    int sx, sy;
    if (colIdx.empty()) {
      sx = std::clamp(int(sw * lx / ow), 0, sw - 1);
      sy = std::clamp(int(sh * ly / oh), 0, sh - 1);
    } else {
      sx = colIdx[size_t(lx)];
      sy = rowIdx[size_t(ly)];
    }
    const QRgb p = srcBuf[std::int64_t(sy) * sw + sx];
    int a = qAlpha(p);
    if (AOpacity < 255) a = a * AOpacity / 255;
    return (p & 0x00FFFFFFu) | (QRgb(a) << 24);
  });
}

QRgb gradient_object::OverStraight(QRgb ADst, QRgb ARgb, int Aa) {
  if (Aa <= 0) return ADst;
  const int da = qAlpha(ADst);
  if (Aa >= 255 || da == 0) return (ARgb & 0x00FFFFFFu) | (QRgb(std::min(Aa, 255)) << 24);
  const int k = 255 - Aa;
  const int oa = Aa + da * k / 255;
  auto ch = [&](int c, int dc) { return (c * Aa + dc * da * k / 255) / oa; };
  return qRgba(ch(qRed(ARgb), qRed(ADst)), ch(qGreen(ARgb), qGreen(ADst)), ch(qBlue(ARgb), qBlue(ADst)),
               oa);
}

namespace {

// Builds one effect from the object's alpha placed at (ox, oy) of the effect
// canvas, grown and blurred, and lays it over the canvas in its colour.
void LayEffect(QRgb* AFxCanvas, int ew, int eh, const QRgb* AObj, int ow, int oh, int ox, int oy,
               double AGrow, double ABlur, TColor AColor, int AOpacity) {
  TMaskPlane sil = AllocPlane<std::uint8_t>(ew, eh);
  if (!sil) return;
  std::fill_n(sil.get(), std::int64_t(ew) * eh, std::uint8_t(0));
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x)
      sil[std::int64_t(y + oy) * ew + x + ox] = std::uint8_t(qAlpha(AObj[std::int64_t(y) * ow + x]));
  if (AGrow >= 1) DilateByte(sil.get(), ew, eh, RoundToInt(AGrow));
  if (ABlur >= 0.5) BoxBlurByte(sil.get(), ew, eh, RoundToInt(ABlur));
  const QRgb colour = PlainRgb(AColor);
  for (std::int64_t i = 0, n = std::int64_t(ew) * eh; i < n; ++i) {
    const int a = sil[i] * AOpacity / 255;
    if (a > 0) AFxCanvas[i] = OverStraight(AFxCanvas[i], colour, a);
  }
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
