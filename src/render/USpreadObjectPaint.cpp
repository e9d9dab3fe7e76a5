/*
 * Paints one spread object (a gradient, an image or a text) onto a rendered page and answers the
 * questions the renderer asks about it. SpreadObjectFx scales shadow and glow settings by the
 * ratio of the page's pixel width to the spread's width at ADpi, and both SpreadObjectComposed and
 * PaintSpreadObjectPixels build on it. SpreadObjectArea returns the whole page, except for a text
 * drawn directly, for which ObjectTextRows gives the rows it covers.
 */
#include "render/USpreadObjectPaint.h"

#include <QPainter>
#include <cmath>

#include "model/UAlbumProject.h"
#include "render/UExportRenderer.h"

namespace {

TVYXBlendMode BlendModeOf(std::uint8_t AStored) {
  // Stored values above mbmSoftLight fall back to normal blending.
  return AStored <= mbmSoftLight ? TVYXBlendMode(AStored) : mbmNormal;
}

}  // namespace

TVYXObjFx SpreadObjectFx(const TSpreadObject& AObj, int APageWidth, double ASpreadWidthCm, int ADpi) {
  // Objects with neither effect skip the scale computation.
  if (!AObj.ShadowEnabled && !AObj.GlowEnabled) return VYX_OBJ_NO_FX;
  // refPx is the spread's width in pixels at ADpi: 60 cm at 300 dpi is about 7087 px, so a 1500 px
  // page scales effects by about 0.21.
  double refPx = ADpi * (ASpreadWidthCm / 2.54);
  // The negated test also catches NaN; the page width then serves as reference, which gives a
  // scale of 1.
  if (!(refPx >= 1)) refPx = APageWidth;
  // A zero page width leaves refPx at 0, and the scale falls back to 1.
  const double scale = refPx > 0 ? APageWidth / refPx : 1.0;
  return VYXResolveObjFx(AObj.ShadowEnabled, AObj.ShadowColor, AObj.ShadowOpacity, AObj.ShadowAngleDeg,
                         AObj.ShadowDistancePx, AObj.ShadowSizePx, AObj.ShadowBlurPx, AObj.GlowEnabled, AObj.GlowColor,
                         AObj.GlowOpacity, AObj.GlowSizePx, AObj.GlowBlurPx, scale);
}

bool SpreadObjectComposed(const TSpreadObject& AObj, const TSpreadObjectPixels& APixels, int APageWidth,
                          double ASpreadWidthCm, int ADpi) {
  // Images and gradients always count as composed; only a text can be painted directly.
  if (AObj.Kind != sokText) return true;
  const TVYXObjFx fx = SpreadObjectFx(AObj, APageWidth, ASpreadWidthCm, ADpi);
  return !TextPaintedDirectly(fx, APixels.Mask != nullptr, AObj.Opacity, BlendModeOf(AObj.BlendMode), 0);
}

int SpreadTextLayoutWidth(double ASpreadWidthCm, int ADpi, bool AForScreen) {
  // Print passes 0 as the layout width; only the screen lays text out against the spread's pixel
  // width.
  return AForScreen ? CmToPx(ASpreadWidthCm, ADpi) : 0;
}

QRect SpreadObjectArea(const QRect& APage, const TSpreadObject& AObj, const TSpreadObjectPixels& APixels,
                       double ASpreadWidthCm, int ADpi, bool AForScreen) {
  // PaintObjectText turns a text by more than 0.05 degrees.
  if (AObj.Kind != sokText || !AObj.Visible || std::fabs(AObj.RotationDeg) > 0.05 ||
      SpreadObjectComposed(AObj, APixels, APage.width(), ASpreadWidthCm, ADpi))
    return APage;
  return ObjectTextRows(APage, FractionRect(APage, AObj.X, AObj.Y, AObj.W, AObj.H), AObj.Text, AObj.FontName,
                        AObj.FontSizePt, AObj.Bold, AObj.Italic, ASpreadWidthCm, APage.width(),
                        SpreadTextLayoutWidth(ASpreadWidthCm, ADpi, AForScreen));
}

bool PaintSpreadObjectPixels(QImage& ABmp, const QRect& APage, const TSpreadObject& AObj,
                             const TSpreadObjectPixels& APixels, double ASpreadWidthCm, int ADpi,
                             bool AForScreen) {
  // Having nothing to paint is not a failure, so this returns true.
  if (!AObj.Visible || APage.width() < 1 || APage.height() < 1) return true;
  const int pw = APage.width();
  const QRect box = FractionRect(APage, AObj.X, AObj.Y, AObj.W, AObj.H);
  TVYXObjFx fx = SpreadObjectFx(AObj, pw, ASpreadWidthCm, ADpi);
  // Screen renders ask for the reduced blur.
  fx.ReducedBlur = AForScreen;
  const TVYXBlendMode blend = BlendModeOf(AObj.BlendMode);

  switch (AObj.Kind) {
    case sokGradient:
      // Gradients know no blend mode, flips or mask.
      PaintLinearGradientFx(ABmp, box, APage, AObj.RotationDeg, AObj.GradientAngleDeg, AObj.Color0, AObj.Alpha0,
                            AObj.Color1, AObj.Alpha1, AObj.Opacity, fx);
      return true;
    case sokImage:
      // A prepared layer buffer takes precedence over the picture.
      if (APixels.Layer && APixels.LayerW > 0 && APixels.LayerH > 0) {
        PaintObjectImageBufFx(ABmp, box, APage, AObj.RotationDeg, AObj.FlipH, AObj.FlipV, APixels.Layer,
                              APixels.LayerW, APixels.LayerH, AObj.Opacity, blend, fx, APixels.Mask, APixels.MaskW,
                              APixels.MaskH);
        return true;
      }
      // Returns false only when an image object has neither a layer nor a picture to draw.
      if (!APixels.Picture || APixels.Picture->isNull()) return false;
      PaintObjectImageFx(ABmp, box, APage, AObj.RotationDeg, AObj.FlipH, AObj.FlipV, *APixels.Picture, AObj.Opacity,
                         blend, fx, APixels.Mask, APixels.MaskW, APixels.MaskH);
      return true;
    case sokText: {
      // The point size is relative to the spread's width, so text keeps its
      // proportion at every page size; spread texts carry no outline.
      const int layoutWidth = SpreadTextLayoutWidth(ASpreadWidthCm, ADpi, AForScreen);
      const auto paint = [&](QImage& canvas, const QRect& textBox, const QRect& clip) {
        PaintObjectTextFx(canvas, textBox, clip, AObj.RotationDeg, AObj.Text, AObj.FontName, AObj.FontSizePt,
                          AObj.FontColor, AObj.Bold, AObj.Italic, AObj.TextAlign, ASpreadWidthCm, pw, AObj.Opacity,
                          blend, fx, APixels.Mask, APixels.MaskW, APixels.MaskH, 0, 0, layoutWidth);
      };
      const QRect page = APage.intersected(ABmp.rect());
      if (page == ABmp.rect()) {
        paint(ABmp, box, APage);
        return true;
      }
      // Text drawn straight onto the canvas is not clipped: it is drawn onto
      // a copy of the page, which then replaces the page.
      if (page.isEmpty()) return true;
      QImage sheet = ABmp.copy(page);
      if (sheet.isNull()) return true;
      paint(sheet, box.translated(-page.topLeft()), sheet.rect());
      QPainter painter(&ABmp);
      // Source mode copies the sheet's pixels over the page, alpha included, instead of blending
      // them a second time.
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(page.topLeft(), sheet);
      return true;
    }
  }
  return true;
}
