#pragma once
// Rasterising of the decorative objects of spreads and covers: the painters of
// gradient, image and text objects, the compositing core (blend modes, rotated
// placement, layer compositing), shadow and glow, masks and the conversion of
// pictures into RGBA layers.
//
// Pixel buffers:
// - RGBA layer: width x height QRgb words, row-major, top row first, no
//   padding; alpha in bits 24..31, then red, green, blue. Colours are straight
//   (not multiplied by alpha). Routines returning one hand it to the caller.
// - Mask plane: width x height bytes, 255 = visible, 0 = hidden; sampled in
//   normalised coordinates, so its size is independent of the layer it masks.
//
// Painters draw into a QImage canvas. RGB32 and ARGB32_Premultiplied canvases
// are written in place; any other format is converted for the call and back.
// Rectangles are QRects read as left, top, width, height with exclusive right
// and bottom edges, in canvas pixels.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/Colors.h"

enum TVYXBlendMode : std::uint8_t {
  mbmNormal = 0,
  mbmMultiply = 1,
  mbmScreen = 2,
  mbmOverlay = 3,
  mbmSoftLight = 4,
};

using TRGBALayer = std::unique_ptr<QRgb[]>;
using TMaskPlane = std::unique_ptr<std::uint8_t[]>;

// Blend table: 65,536 bytes indexed by backdrop value * 256 + object value.
using PBlendLUT = const std::uint8_t*;

// Largest layer, mask or effect canvas the module allocates (1 GiB of RGBA
// words); larger requests draw nothing or give no layer.
constexpr std::int64_t kMaxLayerPixels = std::int64_t(1) << 28;

// Drop shadow and outer glow of an object in destination pixels.
struct TVYXObjFx {
  bool ShadowOn = false;
  TColor ShadowColor = 0;  // plain RGB, red in the low byte
  std::uint8_t ShadowOpacity = 0;
  double ShadowOffX = 0;  // right positive
  double ShadowOffY = 0;  // down positive
  double ShadowGrow = 0;
  double ShadowBlur = 0;
  bool GlowOn = false;
  TColor GlowColor = 0;
  std::uint8_t GlowOpacity = 0;
  double GlowGrow = 0;
  double GlowBlur = 0;
  // Set for the screen only: a blur whose reach is large against the object
  // is made at a reduced resolution and scaled up, within a level or two of
  // the full one, at a cost that follows the canvas pixels it covers. The
  // print leaves it unset and keeps every effect at full resolution.
  bool ReducedBlur = false;
};

// Both effects off, every other field 0.
inline constexpr TVYXObjFx VYX_OBJ_NO_FX{};

// Resolves stored effect settings (pixels at a reference size, light angle in
// degrees) into destination pixels; AScale <= 0 counts as 1, negative sizes as 0.
TVYXObjFx VYXResolveObjFx(bool ASoOn, TColor ASoColor, std::uint8_t ASoOpacity, double ASoAngleDeg,
                          double ASoDistPx, double ASoSizePx, double ASoBlurPx, bool AGlOn, TColor AGlColor,
                          std::uint8_t AGlOpacity, double AGlSizePx, double AGlBlurPx, double AScale);

// Grey-scale dilation in place with a (2r + 1)^2 square window clipped at the
// edges; r is limited to 96, nothing happens below 1.
void DilateByte(std::uint8_t* a, int w, int h, int r);

// Three passes of a centred box average of radius r in place (horizontal then
// vertical each time), the window shrinking at the edges; r is limited to the
// plane's sides; nothing happens for r < 1 or a side below 2.
void BoxBlurByte(std::uint8_t* a, int w, int h, int r);

// Qt draws alpha-blended pixels itself: always true.
bool EnsureAlphaBlend();

// One blended channel (ABase = backdrop, ABlend = object, both 0..1), clamped to 0..1.
double BlendChannelF(double ABase, double ABlend, TVYXBlendMode AMode);

// The blend table of a mode, built on first use and kept for the run.
PBlendLUT BlendLUT(TVYXBlendMode AMode);

// Bilinear sample of a layer at (fx, fy), coordinates clamped into it; each
// channel interpolated on straight values. 0 for a null or empty layer.
QRgb SampleBilin(const QRgb* ALayer, int w, int h, double fx, double fy);

// Bilinear sample of a mask plane; 255 when there is no mask.
int SampleMaskBilin(const std::uint8_t* AMask, int w, int h, double fx, double fy);

// Where an object's pixels land: the box on the canvas that holds the object
// turned about its centre, clipped, and the map from box pixels back into the
// object's own coordinates.
class TRotatedPlacement {
 public:
  // False when nothing is to be drawn (empty object or box, box outside the clip).
  bool Place(const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg);

  int BoxLeft() const { return FBoxLeft; }
  int BoxTop() const { return FBoxTop; }
  int BoxWidth() const { return FBbW; }
  int BoxHeight() const { return FBbH; }
  bool Rotated() const { return FRotated; }
  // The canvas pixels to touch: the box intersected with the clip.
  const QRect& Clip() const { return FClip; }

  // Object coordinates (0..ow, 0..oh) of box pixel (bx, by); false when the
  // pixel lies outside the object (edges count as inside).
  bool ToObject(int bx, int by, double& lx, double& ly) const;

 private:
  int FOw = 0, FOh = 0;
  int FBoxLeft = 0, FBoxTop = 0, FBbW = 0, FBbH = 0;
  bool FRotated = false;
  double FCos = 1, FSin = 0;
  QRect FClip;
};

// Draws an RGBA layer stretched (nearest pixel) onto ADestRectPx, turned by
// ARotationDeg about its centre, at AOpacity, with a blend mode; only pixels
// inside AClipPx and the canvas are touched.
void TransformComposeBuf(QImage& ADest, const QRgb* srcBuf, int sw, int sh, const QRect& ADestRectPx,
                         const QRect& AClipPx, double ARotationDeg, std::uint8_t AOpacity,
                         TVYXBlendMode ABlend);

// Draws an object layer resampled bilinearly to its box, with flips, an
// optional mask (which follows the flips), shadow and glow, then placed as
// TransformComposeBuf: opacity, blend mode and rotation apply to the object and
// its effects together.
void ComposeObjectLayer(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx,
                        double ARotationDeg, bool AFlipH, bool AFlipV, const QRgb* ALayer,
                        int ALayerW, int ALayerH, const std::uint8_t* AMask, int AMaskW, int AMaskH,
                        std::uint8_t AOpacity, TVYXBlendMode ABlend, const TVYXObjFx& AFx);

// Mask text: Base64 (no line breaks) of a grey PNG of the plane. Empty for a
// null plane or a side below 1.
QString VYXEncodeMask(const std::uint8_t* AMask, int AW, int AH);

// The plane of a mask text, or null with AW = AH = 0 for an empty or invalid
// text, a picture that is not PNG, a PNG that fails PngChunksSound, or one
// wider or taller than 8192 pixels.
TMaskPlane VYXDecodeMask(const QString& ABase64Png, int& AW, int& AH);

// An RGBA layer of ASrcRect of a picture (the whole picture when the rectangle
// has a side below 1); pixels outside the picture repeat its edges; alpha 255
// for pictures without an alpha channel. Null with AW = AH = 0 on failure.
TRGBALayer VYXGraphicToRGBA(const QImage& AGraphic, const QRect& ASrcRect, int& AW, int& AH);

// Object painters. Each kind has a direct painter that draws straight into the
// canvas and a layer builder for the compositor; the Fx entry points choose
// between them. ARotationDeg turns the object about the centre of ADestRectPx;
// AClipPx limits the canvas pixels touched. Colours are plain RGB values (red
// in the low byte). Invalid sizes, empty pictures and blank texts draw nothing.

// Linear gradient from AColor0/AAlpha0 to AColor1/AAlpha1 running along
// AGradientAngleDeg (0 = left to right, 90 = top to bottom), at AOpacity.
// With shadow or glow the gradient is composed as a layer, else drawn directly.
void PaintLinearGradientFx(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double AObjRotationDeg,
                           double AGradientAngleDeg, TColor AColor0, std::uint8_t AAlpha0, TColor AColor1,
                           std::uint8_t AAlpha1, std::uint8_t AOpacity, const TVYXObjFx& AFx);
void PaintLinearGradient(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double AObjRotationDeg,
                         double AGradientAngleDeg, TColor AColor0, std::uint8_t AAlpha0, TColor AColor1,
                         std::uint8_t AAlpha1, std::uint8_t AOpacity);

// An ow x oh layer of the gradient (no opacity); null for a side below 1 or
// a layer beyond kMaxLayerPixels.
TRGBALayer BuildGradientRGBA(int ow, int oh, double AGradAngleDeg, TColor AColor0, std::uint8_t AAlpha0,
                             TColor AColor1, std::uint8_t AAlpha1);

// An image object. With shadow, glow or a mask the picture becomes a layer
// that the compositor resamples bilinearly; otherwise PaintObjectImage draws
// it with the nearest pixel. 16-bit pictures contribute their high bytes.
void PaintObjectImageFx(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg,
                        bool AFlipH, bool AFlipV, const QImage& ASrc, std::uint8_t AOpacity, TVYXBlendMode ABlend,
                        const TVYXObjFx& AFx, const std::uint8_t* AMask, int AMaskW, int AMaskH);
// The same with a ready RGBA layer, always through the compositor.
void PaintObjectImageBufFx(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg,
                           bool AFlipH, bool AFlipV, const QRgb* ALayer, int ALayerW, int ALayerH,
                           std::uint8_t AOpacity, TVYXBlendMode ABlend, const TVYXObjFx& AFx,
                           const std::uint8_t* AMask, int AMaskW, int AMaskH);
void PaintObjectImage(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg,
                      bool AFlipH, bool AFlipV, const QImage& ASrc, std::uint8_t AOpacity, TVYXBlendMode ABlend);

// Text objects. AFontSizePt is the size at the printed size of a board
// AUnitWidthCm wide that the canvas shows ADestWidthPx wide; the font's em
// height is Round(ADestWidthPx * AFontSizePt / 72 * 2.54 / AUnitWidthCm) pixels,
// at most kMaxTextPixelHeight (larger sizes draw nothing). Lines break at
// CR LF, CR or LF; the block is centred vertically and each line aligned by
// AAlign (0 left, 1 centre, 2 right, other values left). A font that is not
// installed is drawn with DrawnFontFamily's substitute.
// With ALayoutWidthPx > 0 a text is laid out as on the board drawn that many
// pixels wide (its em height, line breaks, advances, line pitch and
// alignment there) and drawn scaled by ADestWidthPx / ALayoutWidthPx: a
// screen given the print's width shows the print's layout at its own size,
// whatever rounding and hinting its smaller em would bring. At 0 (or the
// destination's own width) the text is laid out at the destination's size.
constexpr int kMaxTextPixelHeight = 32768;
// Largest outline of a text layer, in pixels on each side of the glyphs.
constexpr int kMaxTextStrokePx = 24;

// The size in cm of a box that holds a text block wherever the text painters
// draw it centred, at print resolution and on screen down to a 10-pixel em:
// the widest line's advance and the lines' pitch, each widened on both sides
// by the furthest a glyph reaches beyond them, then by a twentieth for the
// rounding of the font's pixel height, then by a margin of 0.08 of the font
// size on every side; measured at 300 pixels per inch. A blank text measures
// as one space. False for a size <= 0 or one the painters do not draw.
bool MeasureTextBlockCm(const QString& AText, const QString& AFontName, double AFontSizePt, bool ABold, bool AItalic,
                        double& AWidthCm, double& AHeightCm);

// Whether PaintObjectTextFx draws a text with the canvas's own text drawing:
// no shadow, glow, mask or stroke, opaque, in normal mode.
bool TextPaintedDirectly(const TVYXObjFx& AFx, bool AMasked, std::uint8_t AOpacity, TVYXBlendMode ABlend,
                         int AStrokePx);

// Draws directly when TextPaintedDirectly; otherwise builds the text layer and
// composes it. AStrokePx is in pixels of the layout.
void PaintObjectTextFx(QImage& ADest, const QRect& ADestRectPx, const QRect& AClipPx, double ARotationDeg,
                       const QString& AText, const QString& AFontName, double AFontSizePt, TColor AFontColor,
                       bool ABold, bool AItalic, int AAlign, double AUnitWidthCm, int ADestWidthPx,
                       std::uint8_t AOpacity, TVYXBlendMode ABlend, const TVYXObjFx& AFx,
                       const std::uint8_t* AMask, int AMaskW, int AMaskH, int AStrokePx, TColor AStrokeColor,
                       int ALayoutWidthPx = 0);
// Draws the text with the canvas's own text drawing (no clip, opacity or
// stroke); the line height is that of "Ag".
void PaintObjectText(QImage& ADest, const QRect& ADestRectPx, double ARotationDeg, const QString& AText,
                     const QString& AFontName, double AFontSizePt, TColor AFontColor, bool ABold, bool AItalic,
                     int AAlign, double AUnitWidthCm, int ADestWidthPx, int ALayoutWidthPx = 0);
// Where the letters of a text laid unturned into ADestRectPx reach (their
// ink, not their cells), as PaintObjectText lays them or, with AComposed, as
// the layer of PaintObjectTextFx does; empty when it draws nothing.
QRect ObjectTextInk(const QRect& ADestRectPx, const QString& AText, const QString& AFontName, double AFontSizePt,
                    bool ABold, bool AItalic, int AAlign, double AUnitWidthCm, int ADestWidthPx, bool AComposed,
                    int ALayoutWidthPx = 0);
// The rows of AArea that PaintObjectText can touch drawing the text unturned
// into ADestRectPx: the cells of its lines widened by several em; empty when
// it draws nothing.
QRect ObjectTextRows(const QRect& AArea, const QRect& ADestRectPx, const QString& AText, const QString& AFontName,
                     double AFontSizePt, bool ABold, bool AItalic, double AUnitWidthCm, int ADestWidthPx,
                     int ALayoutWidthPx = 0);
// An ow x oh layer of the text in AFontColor with anti-aliased alpha; with
// AStrokePx > 0 an outline of min(AStrokePx, kMaxTextStrokePx) pixels of the
// layout (scaled with it, at least 1) in AStrokeColor lies under the glyphs.
// The line height is the font's height plus its leading. Null for a blank
// text, invalid sizes or a layer beyond kMaxLayerPixels.
TRGBALayer RenderTextRGBA(int ow, int oh, const QString& AText, const QString& AFontName, double AFontSizePt,
                          TColor AFontColor, bool ABold, bool AItalic, int AAlign, double AUnitWidthCm,
                          int ADestWidthPx, int AStrokePx, TColor AStrokeColor, int ALayoutWidthPx = 0);
