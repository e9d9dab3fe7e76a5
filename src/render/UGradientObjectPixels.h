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

// n / d for 0 <= n < 256 d, exact for every divisor up to kMaxDivisor:
// n times the reciprocal rounded up to 40 bits, m = ceil(2^40 / d), is
// n / d + n (m d - 2^40) / (2^40 d), and n (m d - 2^40) < 256 d^2 < 2^40
// keeps the excess below 1 / d, under the next whole quotient.
class TByteQuotient {
 public:
  static constexpr int kMaxDivisor = 65535;
  explicit TByteQuotient(int d) : FReciprocal(((std::uint64_t(1) << 40) + std::uint64_t(d) - 1) / std::uint64_t(d)) {}
  int Of(int n) const { return int((std::uint64_t(n) * FReciprocal) >> 40); }

 private:
  std::uint64_t FReciprocal;
};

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

// BoxBlurByte's three passes of radius r on a w x h plane of floats, summed
// in doubles, without rounding.
void BoxBlurFloat(float* a, int w, int h, int r);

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
    return Rounded(Lerp(Lerp(p[0], p[1], cx.W), Lerp(p[FW], p[FW + 1], cx.W), cy.W));
  }
  // At(x0 + i, y) for i in 0..n - 1, into AOut. The horizontal reads of a
  // row of cells are kept for the next row that reads the same cells.
  void ReadRow(int y, int x0, int n, int* AOut) const;
  // The canvas pixels outside which the silhouette, laid at AOpacity (the
  // effect's alpha is silhouette * AOpacity div 255), adds nothing.
  QRect Reach(int AOpacity) const;

 private:
  // The lower cell of a bilinear read and the upper cell's weight.
  struct TTap {
    int I = 0;
    float W = 0;
  };
  static float Lerp(float a, float b, float w) { return a + (b - a) * w; }
  static int Rounded(float v) { return int(v + 0.5f); }
  bool BuildReduced(const QRgb* AObj, int ow, int oh, int ox, int oy, int ew, int eh, double AGrow,
                    double AFactor);
  double FFactor = 1;
  int FW = 0, FEw = 0, FEh = 0;
  TMaskPlane FPlane;          // full resolution
  std::vector<float> FCells;  // reduced
  std::vector<TTap> FCols, FRows;
  // ReadRow's horizontal reads: columns FReadX0.. of cell rows FReadCell and FReadCell + 1.
  mutable std::vector<float> FTop, FBottom;
  mutable int FReadCell = -1, FReadX0 = 0;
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
// a layer word ADst: each channel is the average of the two colours weighted
// by their shares of the combined alpha, kept whole in 255ths of a level,
// w = Aa * 255 + da * (255 - Aa). The channel is that weighted sum divided by
// the same w, rounded half up, so it lies between the two colours; the alpha
// is w / 255 rounded (a quotient by 255 never ties).
inline QRgb OverStraight(QRgb ADst, QRgb ARgb, int Aa) {
  if (Aa <= 0) return ADst;
  const int da = qAlpha(ADst);
  if (Aa >= 255 || da == 0) return (ARgb & 0x00FFFFFFu) | (QRgb(std::min(Aa, 255)) << 24);
  const int ws = Aa * 255, wd = da * (255 - Aa), w = ws + wd;
  // A weighted sum plus w / 2 stays below 256 w, and w below 65025.
  const TByteQuotient byW(w);
  auto ch = [&](int c, int dc) { return byW.Of(c * ws + dc * wd + w / 2); };
  return qRgba(ch(qRed(ARgb), qRed(ADst)), ch(qGreen(ARgb), qGreen(ADst)), ch(qBlue(ARgb), qBlue(ADst)),
               (w + 127) / 255);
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

// Lays the pixels AWalk gives within AArea (the placed box's clip on the
// canvas): AWalk(ARow, ALay) calls ARow(y) to start each canvas row and
// ALay(x, s) for each pixel s (straight colour and final alpha, above 0) to
// lay there. While a layer is recorded the pixels go to it instead.
template <class W>
void LayPlaced(QImage& ACanvas, const QRect& AArea, TVYXBlendMode ABlend, W&& AWalk) {
  QRgb* line = nullptr;
  if (std::vector<QRgb>* piece = RecordedPiece(AArea, ABlend)) {
    AWalk([&](int y) { line = piece->data() + std::int64_t(y - AArea.top()) * AArea.width(); },
          [&](int x, QRgb s) { line[x - AArea.left()] = s; });
    return;
  }
  TCanvasFormat format(ACanvas);
  const PBlendLUT lut = ABlend == mbmNormal ? nullptr : BlendLUT(ABlend);
  AWalk([&](int y) { line = reinterpret_cast<QRgb*>(ACanvas.scanLine(y)); },
        [&](int x, QRgb s) { line[x] = LayPixel(line[x], s, lut); });
}

// Draws the placed box: APixel(lx, ly) gives the straight colour and final
// alpha of an inside pixel (object coordinates); pixels with alpha 0 leave the
// canvas as it is. Only the clip part inside the canvas is touched. While a
// layer is recorded the pixels go to it instead of the canvas.
template <class F>
void DrawPlaced(QImage& ACanvas, const TRotatedPlacement& APlace, TVYXBlendMode ABlend, F&& APixel) {
  const QRect area = APlace.Clip().intersected(ACanvas.rect());
  if (area.isEmpty()) return;
  LayPlaced(ACanvas, area, ABlend, [&](auto&& ARow, auto&& ALay) {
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
  });
}

// DrawPlaced for a box that is not turned, a row at a time: ARow(by, bx0, n,
// out) fills out[0..n) with the pixels of box columns bx0.. of box row by.
template <class F>
void DrawPlacedRows(QImage& ACanvas, const TRotatedPlacement& APlace, TVYXBlendMode ABlend, F&& ARow) {
  const QRect area = APlace.Clip().intersected(ACanvas.rect());
  if (area.isEmpty() || APlace.Rotated()) return;
  std::vector<QRgb> row(size_t(area.width()));
  LayPlaced(ACanvas, area, ABlend, [&](auto&& AStartRow, auto&& ALay) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
      AStartRow(y);
      ARow(y - APlace.BoxTop(), area.left() - APlace.BoxLeft(), area.width(), row.data());
      for (int i = 0; i < area.width(); ++i)
        if (qAlpha(row[size_t(i)]) > 0) ALay(area.left() + i, row[size_t(i)]);
    }
  });
}

// The source index of each of ABox pixels over which ASource pixels are
// stretched (nearest pixel): exact integer quotients.
std::vector<int> StretchedIndices(int ASource, int ABox);

// Scales the alpha of a straight colour by an opacity (0..255).
inline QRgb WithOpacity(QRgb p, int AOpacity) {
  if (AOpacity >= 255) return p;
  return (p & 0x00FFFFFFu) | (QRgb(qAlpha(p) * AOpacity / 255) << 24);
}

// The effect canvas of an object whose blurs are made at reduced resolution
// (see ComposeObjectLayer): its shadow and glow silhouettes laid in their
// colours, the glow over the shadow, and the object over both, worked out
// only for the pixels asked for. The object (ow x oh) sits at (mx, my) of the
// ew x eh effect canvas.
class TEffectCanvas {
 public:
  // False when memory runs out.
  bool Build(const QRgb* AObj, int ow, int oh, int mx, int my, int ew, int eh, const TVYXObjFx& AFx,
             double AShadowFactor, double AGlowFactor);
  // The effect canvas pixels outside which nothing is laid.
  QRect Reach() const { return FReach; }
  // The straight word of effect canvas pixel (x, y).
  QRgb At(int x, int y) const {
    return Mixed(FFx.ShadowOn ? FShadow.At(x, y) : 0, FFx.GlowOn ? FGlow.At(x, y) : 0, x, y);
  }
  // At(x0 + i, y) for i in 0..n - 1, into AOut.
  void ReadRow(int y, int x0, int n, QRgb* AOut) const;

 private:
  // The pixel (x, y) whose shadow and glow silhouettes read AShadow and AGlow.
  QRgb Mixed(int AShadow, int AGlow, int x, int y) const {
    QRgb d = 0;
    if (FFx.ShadowOn) d = OverStraight(d, FShadowColour, AShadow * FFx.ShadowOpacity / 255);
    // The glow comes after the shadow and covers it.
    if (FFx.GlowOn) d = OverStraight(d, FGlowColour, AGlow * FFx.GlowOpacity / 255);
    if (Inside(x, y)) {
      const QRgb o = FObj[std::int64_t(y - FMy) * FOw + x - FMx];
      d = OverStraight(d, o, qAlpha(o));
    }
    return d;
  }
  bool Inside(int x, int y) const { return x >= FMx && y >= FMy && x - FMx < FOw && y - FMy < FOh; }

  TVYXObjFx FFx;
  const QRgb* FObj = nullptr;
  int FOw = 0, FOh = 0, FMx = 0, FMy = 0;
  QRgb FShadowColour = 0, FGlowColour = 0;
  TEffectSilhouette FShadow, FGlow;
  QRect FReach;
  mutable std::vector<int> FShadowRow, FGlowRow;
};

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
    colIdx = StretchedIndices(sw, ow);
    rowIdx = StretchedIndices(sh, oh);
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
    return WithOpacity(APixelAt(sx, sy), AOpacity);
  });
}

// ComposeStretched that reads the source a row at a time where the box is
// not turned: ASourceRow(sy, sx0, n, out) fills out[0..n) with the straight
// words of source pixels sx0.. of row sy, as APixelAt would give them one by
// one; turned boxes are read through APixelAt.
template <class F, class R>
void ComposeStretchedRows(QImage& ADest, int sw, int sh, const QRect& ADestRectPx, const QRect& AClipPx,
                          double ARotationDeg, std::uint8_t AOpacity, TVYXBlendMode ABlend, F&& APixelAt,
                          R&& ASourceRow) {
  TRotatedPlacement place;
  if (!place.Place(ADestRectPx, AClipPx, ARotationDeg)) return;
  if (place.Rotated()) {
    ComposeStretched(ADest, sw, sh, ADestRectPx, AClipPx, ARotationDeg, AOpacity, ABlend, APixelAt);
    return;
  }
  const std::vector<int> colIdx = StretchedIndices(sw, ADestRectPx.width());
  const std::vector<int> rowIdx = StretchedIndices(sh, ADestRectPx.height());
  std::vector<QRgb> source;
  DrawPlacedRows(ADest, place, ABlend, [&](int by, int bx0, int n, QRgb* AOut) {
    const int* cols = colIdx.data() + bx0;
    const int sx0 = cols[0], sn = cols[n - 1] - sx0 + 1;
    // A source as wide as the box is read straight into the row.
    if (sw == ADestRectPx.width()) {
      ASourceRow(rowIdx[size_t(by)], sx0, n, AOut);
      if (AOpacity < 255)
        for (int i = 0; i < n; ++i) AOut[i] = WithOpacity(AOut[i], AOpacity);
      return;
    }
    source.resize(size_t(sn));
    ASourceRow(rowIdx[size_t(by)], sx0, sn, source.data());
    for (int i = 0; i < n; ++i) AOut[i] = WithOpacity(source[size_t(cols[i] - sx0)], AOpacity);
  });
}

}  // namespace gradient_object
