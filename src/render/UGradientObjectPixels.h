#pragma once
// Pixel arithmetic shared by the object painters of UGradientObject: layer
// allocation, canvas access and the two ways a pixel reaches the canvas.

#include <QImage>
#include <algorithm>
#include <new>
#include <vector>

#include "render/UGradientObject.h"

namespace gradient_object {

// A w x h buffer, or null when a side is below 1, the size passes
// kMaxLayerPixels or memory runs out.
template <class T>
std::unique_ptr<T[]> AllocPlane(std::int64_t w, std::int64_t h) {
  if (w < 1 || h < 1 || w * h > kMaxLayerPixels) return nullptr;
  return std::unique_ptr<T[]>(new (std::nothrow) T[size_t(w * h)]);
}

// Holds a canvas in a 32-bit format that the painters write directly (RGB32,
// or premultiplied ARGB32 for canvases with alpha) and restores the caller's
// format afterwards.
class TCanvasFormat {
 public:
  explicit TCanvasFormat(QImage& ACanvas);
  ~TCanvasFormat();
  TCanvasFormat(const TCanvasFormat&) = delete;
  TCanvasFormat& operator=(const TCanvasFormat&) = delete;

 private:
  QImage& FCanvas;
  QImage::Format FOriginal;
  bool FConverted = false;
};

// One axis of a bilinear sample: the position clamped into 0..n - 1 (NaN
// counts as 0), the two neighbouring indices and the weight of the upper one.
struct TBilinAxis {
  TBilinAxis() = default;
  TBilinAxis(double f, int n);
  int i0 = 0, i1 = 0;
  double t = 0;
};

// Bilinear samples of a layer (each channel on straight values) and of a mask
// plane, rounded half to even; rows are w entries long.
QRgb BilinAt(const QRgb* ALayer, int w, const TBilinAxis& ax, const TBilinAxis& ay);
int MaskBilinAt(const std::uint8_t* AMask, int w, const TBilinAxis& ax, const TBilinAxis& ay);

// Margins of the effect canvas around an object; false when they are too
// large to build (the object is then not drawn).
bool ObjFxMargins(const TVYXObjFx& AFx, int& mx, int& my);

// The factor (at most 1) by which the layers of an ow x oh object are made
// smaller than its box when the box is far larger than the clip it is drawn
// into (a damaged file's size): its layers then take at most 16 times the
// clip's pixels (4 Mpx at least) and are stretched over the box, so drawing
// costs what can show. 1 for every box up to that size.
double LayerScale(int ow, int oh, const QRect& AClip);
// A side of ALength pixels at that factor (at least 1).
int ScaledSide(int ALength, double AScale);
// The effects at that factor.
TVYXObjFx ScaledFx(const TVYXObjFx& AFx, double AScale);

// The silhouette of one effect on an ew x eh effect canvas: the object's
// alpha placed at (ox, oy), grown by Round(AGrow) when AGrow >= 1 and blurred
// by Round(ABlur) when ABlur >= 0.5 (DilateByte, BoxBlurByte); null when
// memory runs out.
TMaskPlane PlacedSilhouette(const QRgb* AObj, int ow, int oh, int ox, int oy, int ew, int eh, double AGrow,
                            double ABlur);

// The factor by which the blur of an ow x oh object grown by AGrow is made
// smaller on screen: 2 or more when the blur's reach (three radii) is at
// least the grown object's longer side and the radius is large enough to be
// made at half the resolution or less; 1 (full resolution) otherwise.
constexpr int kReducedBlurRadius = 8;
double ReducedBlurFactor(double AGrow, double ABlur, int ow, int oh);

// A silhouette (see PlacedSilhouette) read pixel by pixel. Made at full
// resolution, or, at a ReducedBlurFactor f above 1, at 1/f of it: the grown
// object is averaged over cells of f x f canvas pixels, blurred there by
// kReducedBlurRadius (f is chosen so that the blur's spread matches the full
// one's) without rounding, and read back bilinearly.
class TEffectSilhouette {
 public:
  // False when memory runs out.
  bool Build(const QRgb* AObj, int ow, int oh, int ox, int oy, int ew, int eh, double AGrow, double ABlur,
             double AFactor);
  // The silhouette at canvas pixel (x, y) inside the canvas, 0..255.
  int At(int x, int y) const {
    if (FPlane) return FPlane[std::int64_t(y) * FW + x];
    const TTap& cx = FCols[size_t(x)];
    const TTap& cy = FRows[size_t(y)];
    const float* p = FCells.data() + std::int64_t(cy.I) * FW + cx.I;
    const float top = p[0] + (p[1] - p[0]) * cx.W;
    const float bottom = p[FW] + (p[FW + 1] - p[FW]) * cx.W;
    return int(top + (bottom - top) * cy.W + 0.5f);
  }
  // The canvas pixels outside which the silhouette, laid at AOpacity (the
  // effect's alpha is silhouette * AOpacity div 255), adds nothing.
  QRect Reach(int AOpacity) const;

 private:
  // The lower cell of a bilinear read and the upper cell's weight.
  struct TTap {
    int I = 0;
    float W = 0;
  };
  bool BuildReduced(const QRgb* AObj, int ow, int oh, int ox, int oy, int ew, int eh, double AGrow,
                    double AFactor);
  double FFactor = 1;
  int FW = 0, FEw = 0, FEh = 0;
  TMaskPlane FPlane;          // full resolution
  std::vector<float> FCells;  // reduced
  std::vector<TTap> FCols, FRows;
};

// A colour as an opaque QRgb (red moves to bits 16..23).
inline QRgb PlainRgb(TColor c) { return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

// A picture in a format whose pixels give the high bytes of 16-bit samples
// directly (RGBA64 for deep pictures, else straight ARGB32 or RGB32), and
// pixel (x, y) of such a picture as a QRgb of those high bytes (alpha 255
// for pictures without alpha).
QImage WithReadablePixels(const QImage& AImg);
QRgb HighBytes(const QImage& AImg, int x, int y);

// Straight-alpha "over" of colour ARgb (its alpha ignored) with alpha Aa onto
// a layer word ADst.
inline QRgb OverStraight(QRgb ADst, QRgb ARgb, int Aa) {
  if (Aa <= 0) return ADst;
  const int da = qAlpha(ADst);
  if (Aa >= 255 || da == 0) return (ARgb & 0x00FFFFFFu) | (QRgb(std::min(Aa, 255)) << 24);
  const int k = 255 - Aa;
  const int oa = Aa + da * k / 255;
  auto ch = [&](int c, int dc) { return (c * Aa + dc * da * k / 255) / oa; };
  return qRgba(ch(qRed(ARgb), qRed(ADst)), ch(qGreen(ARgb), qGreen(ADst)), ch(qBlue(ARgb), qBlue(ADst)), oa);
}

// Source-over of a straight colour with alpha a (1..255) onto a canvas word.
// The source is premultiplied by truncation; the canvas share is rounded up so
// that the pixel stays within one level of the exact mix and a colour laid
// over itself is unchanged.
inline QRgb SourceOver(QRgb d, QRgb s, int a) {
  const int k = 255 - a;
  auto mix = [&](int sc, int dc) { return sc * a / 255 + (dc * k + 254) / 255; };
  return qRgba(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)),
               a + (qAlpha(d) * k + 254) / 255);
}

// Blend-mode mix of a straight colour with alpha a (1..255) onto a canvas
// word through the mode's table: (d*(255 - a) + T[d, s]*a) / 255, rounded
// (x / 255 never ties, so +127 is the half-to-even rounding). The canvas alpha
// is kept.
inline QRgb BlendOver(QRgb d, QRgb s, int a, PBlendLUT T) {
  const int k = 255 - a;
  auto mix = [&](int sc, int dc) { return (dc * k + int(T[dc * 256 + sc]) * a + 127) / 255; };
  return qRgba(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d)), qAlpha(d));
}

// A canvas word with a straight colour and its alpha (1..255) laid over it,
// by source-over or through a blend mode's table.
inline QRgb LayPixel(QRgb d, QRgb s, PBlendLUT ALut) {
  const int a = qAlpha(s);
  return ALut ? BlendOver(d, s, a, ALut) : SourceOver(d, s, a);
}

// While an object layer is recorded (UObjectLayer.h): a new piece of AArea
// laid with ABlend, its pixels cleared, to take what would be laid on the
// canvas; null when nothing is recorded.
std::vector<QRgb>* RecordedPiece(const QRect& AArea, TVYXBlendMode ABlend);

// Draws the placed box: APixel(lx, ly) gives the straight colour and final
// alpha of an inside pixel (object coordinates); pixels with alpha 0 leave the
// canvas as it is. Only the clip part inside the canvas is touched. While a
// layer is recorded the pixels go to it instead of the canvas.
template <class F>
void DrawPlaced(QImage& ACanvas, const TRotatedPlacement& APlace, TVYXBlendMode ABlend, F&& APixel) {
  const QRect area = APlace.Clip().intersected(ACanvas.rect());
  if (area.isEmpty()) return;
  // ARow(y) starts each row, ALay(x, s) takes each pixel to lay.
  const auto each = [&](auto&& ARow, auto&& ALay) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      ARow(y);
      const int by = y - APlace.BoxTop();
      for (int x = area.left(); x <= area.right(); ++x) {
        double lx, ly;
        if (!APlace.ToObject(x - APlace.BoxLeft(), by, lx, ly)) continue;
        const QRgb s = APixel(lx, ly);
        if (qAlpha(s) > 0) ALay(x, s);
      }
    }
  };
  QRgb* line = nullptr;
  if (std::vector<QRgb>* piece = RecordedPiece(area, ABlend)) {
    each([&](int y) { line = piece->data() + std::int64_t(y - area.top()) * area.width(); },
         [&](int x, QRgb s) { line[x - area.left()] = s; });
    return;
  }
  TCanvasFormat format(ACanvas);
  const PBlendLUT lut = ABlend == mbmNormal ? nullptr : BlendLUT(ABlend);
  each([&](int y) { line = reinterpret_cast<QRgb*>(ACanvas.scanLine(y)); },
       [&](int x, QRgb s) { line[x] = LayPixel(line[x], s, lut); });
}

// Draws an sw x sh source stretched (nearest pixel) onto ADestRectPx, turned
// by ARotationDeg about its centre, at AOpacity, with a blend mode:
// APixelAt(sx, sy) gives the straight word of source pixel (sx, sy). Only
// pixels inside AClipPx and the canvas are touched.
template <class F>
void ComposeStretched(QImage& ADest, int sw, int sh, const QRect& ADestRectPx, const QRect& AClipPx,
                      double ARotationDeg, std::uint8_t AOpacity, TVYXBlendMode ABlend, F&& APixelAt) {
  TRotatedPlacement place;
  if (!place.Place(ADestRectPx, AClipPx, ARotationDeg)) return;
  const int ow = ADestRectPx.width(), oh = ADestRectPx.height();
  // Unturned boxes map whole pixels, whose source indices sw * lx / ow are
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
    const QRgb p = APixelAt(sx, sy);
    int a = qAlpha(p);
    if (AOpacity < 255) a = a * AOpacity / 255;
    return (p & 0x00FFFFFFu) | (QRgb(a) << 24);
  });
}

}  // namespace gradient_object
