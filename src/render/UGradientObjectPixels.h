#pragma once
// Pixel arithmetic shared by the object painters of UGradientObject: layer
// allocation, canvas access and the two ways a pixel reaches the canvas.

#include <QImage>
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
QRgb OverStraight(QRgb ADst, QRgb ARgb, int Aa);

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

}  // namespace gradient_object
