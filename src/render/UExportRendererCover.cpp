// The cover surface: the one painter of a cover board for every destination.

#include "platform/InstalledFonts.h"
#include "platform/PascalText.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"
#include "render/UExportRendererRotation.h"
#include "render/UGradientObject.h"
#include "render/UGradientObjectText.h"
#include "render/UVisibleText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double kMinTurnDeg = 0.05;

bool Turned(double ADeg) { return std::fabs(ADeg) > kMinTurnDeg; }

// Pixel values beyond any canvas are held here before rounding to int.
double HeldForRounding(double v) { return std::clamp(v, -1e9, 1e9); }

bool BlankText(const QString& AText) {
  QString s = AText;
  s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  return Trim(s).isEmpty();
}

// A grey box with a white caption where a picture is missing.
void Placeholder(QPainter& p, const QRect& R, const QString& ACaption) {
  p.save();
  p.fillRect(R, QColor(0x56, 0x56, 0x56));
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(R.adjusted(0, 0, -1, -1));
  p.setPen(Qt::white);
  const QFontMetrics fm = p.fontMetrics();
  p.drawText(QPoint(R.left() + 4, R.top() + 3 + fm.ascent()), ACaption);
  p.restore();
}

// The outline of a photo or image box, the pen centred on the box edge.
void DrawObjBorder(QPainter& p, const QRect& od, const TCoverObject& O, double ABoardWidthCm, int dw) {
  if (O.Kind != cokPhoto && O.Kind != cokImage) return;
  if (!(O.BorderWidthMm > 0)) return;
  const int pw = ABoardWidthCm > 0
                     ? std::max(1, RoundToInt(HeldForRounding(dw * (O.BorderWidthMm / 10) / ABoardWidthCm)))
                     : 1;
  const TRotState rot = Turned(O.RotationDeg) ? PushRotation(&p, od, O.RotationDeg) : TRotState();
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(ToQColor(O.BorderColor), pw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // The edge pixels are the outer rows and columns of the box; the pen is
  // centred on the line through their middles.
  p.drawRect(QRectF(od.left() + 0.5, od.top() + 0.5, od.width() - 1, od.height() - 1));
  p.restore();
  PopRotation(rot);
}

// A picture reduced by area averaging to at most ASize; the picture itself
// when it is not larger.
QImage Reduced(const QImage& AImg, const QSize& ASize) {
  if (AImg.width() <= ASize.width() && AImg.height() <= ASize.height()) return AImg;
  return SmoothlyResized(AImg, QSize(std::min(AImg.width(), ASize.width()), std::min(AImg.height(), ASize.height())));
}

// A photo or image through the compositor.
void PaintPictureFx(QImage& ACanvas, const QRect& ADest, const QRect& od, const TCoverObject& O, const QImage* g,
                    const TCoverFxLiveBuffers& live, const TVYXObjFx& fx, bool AHighQuality) {
  if (live.RGBA && live.RGBAW > 0 && live.RGBAH > 0) {
    PaintObjectImageBufFx(ACanvas, od, ADest, O.RotationDeg, false, false, live.RGBA, live.RGBAW, live.RGBAH,
                          O.Opacity, mbmNormal, fx, live.Mask, live.MaskW, live.MaskH);
    return;
  }
  if (!g || g->width() < 1 || g->height() < 1) {
    QPainter p(&ACanvas);
    p.setClipRect(ADest);
    Placeholder(p, od, O.Kind == cokImage ? QStringLiteral("Imagem ausente") : QStringLiteral("Foto ausente"));
    return;
  }
  const QRect src = O.Kind == cokPhoto
                        ? SlotSourceCrop(g->width(), g->height(), od.width(), od.height(), O.Zoom, O.OffsetX, O.OffsetY)
                        : QRect();
  int lw = 0, lh = 0;
  TRGBALayer layer;
  if (AHighQuality) {
    // A full-size picture is first reduced to the box so that the
    // compositor's bilinear sampling does not alias it.
    const QImage part = src.isEmpty() ? *g : g->copy(src);
    layer = VYXGraphicToRGBA(Reduced(part, od.size()), QRect(), lw, lh);
  } else {
    layer = VYXGraphicToRGBA(*g, src, lw, lh);
  }
  if (!layer) return;
  PaintObjectImageBufFx(ACanvas, od, ADest, O.RotationDeg, false, false, layer.get(), lw, lh, O.Opacity, mbmNormal,
                        fx, live.Mask, live.MaskW, live.MaskH);
}

// The object's shadow and glow on a board shown ADestWidthPx wide: their sizes
// are stored in pixels at the template's resolution.
TVYXObjFx CoverObjectFx(const TCoverObject& O, const TCoverTemplate& tpl, int ADestWidthPx) {
  const double refDpi = tpl.ReferenceDpiX <= 1 ? 300.0 : tpl.ReferenceDpiX;
  double refPxW = tpl.BoardWidthCm / 2.54 * refDpi;
  if (!(refPxW >= 1)) refPxW = ADestWidthPx;
  return VYXResolveObjFx(O.ShadowEnabled, O.ShadowColor, O.ShadowOpacity, O.ShadowAngleDeg, O.ShadowDistancePx,
                         O.ShadowSizePx, O.ShadowBlurPx, O.GlowEnabled, O.GlowColor, O.GlowOpacity, O.GlowSizePx,
                         O.GlowBlurPx, ADestWidthPx / refPxW);
}

// The outline a text's layer is given, in pixels; 0 without one. The layer
// builder caps it; only the rounding is held in range here.
int CoverLayerOutlinePx(const TCoverObject& O, double ABoardWidthCm, int ADestWidthPx) {
  if (!O.TextStrokeEnabled || !(O.TextStrokeWidthPt > 0)) return 0;
  return std::max(1, RoundToInt(std::min(CoverPtToPx(O.TextStrokeWidthPt, ABoardWidthCm, ADestWidthPx), 1e6)));
}

void PaintObjectWithFx(QImage& ACanvas, const QRect& ADest, const QRect& od, const TCoverObject& O,
                       const TCoverTemplate& tpl, const TCoverProxyEvent& AResolveProxy,
                       const TCoverFxLiveEvent& AResolveLive, bool AHighQuality, int ATextLayoutWidth) {
  const int dw = ADest.width();
  TVYXObjFx fx = CoverObjectFx(O, tpl, dw);
  // The fast form is the screen's.
  fx.ReducedBlur = !AHighQuality;
  TCoverFxLiveBuffers live;
  TMaskPlane ownMask;
  if (!(AResolveLive && AResolveLive(O, live))) {
    live = TCoverFxLiveBuffers();
    if (O.Kind != cokGradient && !O.MaskPng.isEmpty()) {
      ownMask = VYXDecodeMask(O.MaskPng, live.MaskW, live.MaskH);
      live.Mask = ownMask.get();
    }
  }
  switch (O.Kind) {
    case cokGradient:
      PaintLinearGradientFx(ACanvas, od, ADest, O.RotationDeg, O.GradAngleDeg, O.GradColor0, O.GradAlpha0,
                            O.GradColor1, O.GradAlpha1, O.Opacity, fx);
      return;  // gradients carry no border
    case cokText: {
      // In pixels of the text's layout.
      const int stroke =
          CoverLayerOutlinePx(O, tpl.BoardWidthCm, gradient_object::TextLayoutWidth(dw, ATextLayoutWidth));
      const TColor strokeColor = stroke > 0 ? O.TextStrokeColor & 0xFFFFFFu : 0;
      PaintObjectTextFx(ACanvas, od, ADest, O.RotationDeg, O.Text, O.FontName, O.FontSizePt, O.FontColor, O.Bold,
                        O.Italic, O.Alignment, tpl.BoardWidthCm, dw, O.Opacity, mbmNormal, fx, live.Mask,
                        live.MaskW, live.MaskH, stroke, strokeColor, ATextLayoutWidth);
      return;
    }
    case cokPhoto:
    case cokImage: {
      PaintPictureFx(ACanvas, ADest, od, O, AResolveProxy ? AResolveProxy(O.FilePath) : nullptr, live, fx,
                     AHighQuality);
      QPainter p(&ACanvas);
      p.setClipRect(ADest);
      DrawObjBorder(p, od, O, tpl.BoardWidthCm, dw);
      return;
    }
  }
}

void PaintObjectDirect(QImage& ACanvas, const QRect& ADest, const QRect& od, const TCoverObject& O,
                       const TCoverTemplate& tpl, const TCoverProxyEvent& AResolveProxy, bool AHighQuality,
                       int ATextLayoutWidth) {
  const int dw = ADest.width();
  if (O.Kind == cokGradient) {
    // Rotates by itself.
    PaintLinearGradient(ACanvas, od, ADest, O.RotationDeg, O.GradAngleDeg, O.GradColor0, O.GradAlpha0, O.GradColor1,
                        O.GradAlpha1, 255);
    return;
  }
  QPainter p(&ACanvas);
  if (!p.isActive()) return;
  p.setClipRect(ADest);
  const TRotState rot = Turned(O.RotationDeg) ? PushRotation(&p, od, O.RotationDeg) : TRotState();
  const QImage* g = O.Kind == cokText || !AResolveProxy ? nullptr : AResolveProxy(O.FilePath);
  const bool usable = g && g->width() >= 1 && g->height() >= 1;
  switch (O.Kind) {
    case cokText:
      DrawCoverText(&p, od, O, tpl.BoardWidthCm, dw, ATextLayoutWidth);
      break;
    case cokImage:
      if (usable) {
        // The whole picture, its transparency kept.
        p.setRenderHint(QPainter::SmoothPixmapTransform, AHighQuality);
        p.drawImage(od, AHighQuality ? Reduced(*g, od.size()) : *g);
      } else {
        Placeholder(p, od, QStringLiteral("Imagem ausente"));
      }
      break;
    case cokPhoto:
      if (usable) {
        const QRect src =
            SlotSourceCrop(g->width(), g->height(), od.width(), od.height(), O.Zoom, O.OffsetX, O.OffsetY);
        PaintStraightenedBitmap(&p, od, *g, src, false, false, 0, AHighQuality);
      } else {
        Placeholder(p, od, QStringLiteral("Foto ausente"));
      }
      break;
    case cokGradient:
      break;
  }
  PopRotation(rot);
  DrawObjBorder(p, od, O, tpl.BoardWidthCm, dw);
}

}  // namespace

double CoverPtToPx(double APt, double ABoardWidthCm, int ADestWidthPx) {
  if (!(ABoardWidthCm > 0) || ADestWidthPx < 1) return 0;
  return ADestWidthPx * (APt / 72 * 2.54 / ABoardWidthCm);
}

int CoverFontPx(double AFontSizePt, double ABoardWidthCm, int ADestWidthPx) {
  if (!(AFontSizePt > 0)) return 1;
  return std::max(1, RoundToInt(HeldForRounding(CoverPtToPx(AFontSizePt, ABoardWidthCm, ADestWidthPx))));
}

QFont CoverTextFont(const TCoverObject& O, double ABoardWidthCm, int ADestWidthPx) {
  QFont font(DrawnFontFamily(O.FontName));
  font.setPixelSize(std::min(CoverFontPx(O.FontSizePt, ABoardWidthCm, ADestWidthPx), kMaxTextPixelHeight));
  font.setWeight(O.Bold ? QFont::Bold : QFont::Normal);
  font.setItalic(O.Italic);
  return font;
}

void SetCoverTextFont(QPainter* ACanvas, const TCoverObject& O, double ABoardWidthCm, int ADestWidthPx) {
  if (!ACanvas) return;
  ACanvas->setFont(CoverTextFont(O, ABoardWidthCm, ADestWidthPx));
  ACanvas->setPen(ToQColor(O.FontColor));
}

namespace {

// Whether DrawCoverText draws anything of the text.
bool CoverTextDrawn(const TCoverObject& O, double ABoardWidthCm, int ADestWidthPx) {
  // Sizes beyond any canvas draw nothing, as for the other text painters.
  return !BlankText(O.Text) && CoverPtToPx(O.FontSizePt, ABoardWidthCm, ADestWidthPx) <= kMaxTextPixelHeight;
}

// How DrawCoverText sets a text in a box with the font of AMetrics: its lines,
// their pitch, the top of the block (centred, and which may start above a
// short box) and the width of the outline (0 without one).
struct TCoverTextSetting {
  QStringList Lines;
  int Pitch = 0, Top = 0, Outline = 0;
};

TCoverTextSetting CoverTextSetting(const QFontMetrics& AMetrics, const QRect& ABox, const TCoverObject& O,
                                   double ABoardWidthCm, int ADestWidthPx) {
  TCoverTextSetting s;
  s.Lines = gradient_object::TextLines(O.Text);
  s.Pitch = AMetrics.size(Qt::TextSingleLine, QStringLiteral("Ágp")).height();
  s.Top = ABox.top() + int((ABox.height() - std::int64_t(s.Pitch) * s.Lines.size()) / 2);
  if (O.TextStrokeEnabled && O.TextStrokeWidthPt > 0)
    s.Outline = std::clamp(
        RoundToInt(HeldForRounding(CoverPtToPx(O.TextStrokeWidthPt, ABoardWidthCm, ADestWidthPx))), 1, 10);
  return s;
}

// The left end of a line's baseline in the box; AAdvance receives the line's
// advance, or -1 for a left-aligned line, which is not measured (measuring
// shapes it as drawing does).
int CoverLineLeft(const QFontMetrics& AMetrics, const QRect& ABox, TCoverTextAlign AAlign, const QString& ALine,
                  int& AAdvance) {
  AAdvance = -1;
  if (AAlign != ctaCenter && AAlign != ctaRight) return ABox.left();
  AAdvance = AMetrics.horizontalAdvance(ALine);
  return ABox.left() + (AAlign == ctaCenter ? (ABox.width() - AAdvance) / 2 : ABox.width() - AAdvance);
}

// Where the letters DrawCoverText draws reach, unturned, outline included.
QRect DrawnCoverTextInk(const QRect& ABox, const TCoverObject& O, double ABoardWidthCm, int ADestWidthPx) {
  if (!CoverTextDrawn(O, ABoardWidthCm, ADestWidthPx)) return {};
  // Measured on an image, as the painter measures.
  const QImage probe(1, 1, QImage::Format_RGB32);
  const QFontMetrics fm(CoverTextFont(O, ABoardWidthCm, ADestWidthPx), &probe);
  const TCoverTextSetting s = CoverTextSetting(fm, ABox, O, ABoardWidthCm, ADestWidthPx);
  QRect ink;
  for (qsizetype i = 0; i < s.Lines.size(); ++i) {
    const QString& line = s.Lines[i];
    if (line.isEmpty()) continue;
    int advance = 0;
    const int x = CoverLineLeft(fm, ABox, O.Alignment, line, advance);
    ink |= fm.tightBoundingRect(line).translated(x, s.Top + int(i) * s.Pitch + fm.ascent());
  }
  return ink.isEmpty() ? ink : ink.adjusted(-s.Outline, -s.Outline, s.Outline, s.Outline);
}

}  // namespace

void DrawCoverText(QPainter* ACanvas, const QRect& ADest, const TCoverObject& O, double ABoardWidthCm,
                   int ADestWidthPx, int ALayoutWidthPx) {
  const int layoutWidth = gradient_object::TextLayoutWidth(ADestWidthPx, ALayoutWidthPx);
  if (!ACanvas || !ACanvas->isActive() || !CoverTextDrawn(O, ABoardWidthCm, layoutWidth)) return;
  ACanvas->save();
  // The lines are laid out in the layout's pixels and drawn scaled.
  const double scale = gradient_object::TextLayoutScale(ADestWidthPx, ALayoutWidthPx);
  const gradient_object::TTextFrame frame = gradient_object::TextFrame(scale, ADest);
  const QTransform outer = ACanvas->worldTransform();
  if (!frame.ToDest.isIdentity()) ACanvas->setWorldTransform(frame.ToDest * outer);
  const QRect& box = frame.Box;
  SetCoverTextFont(ACanvas, O, ABoardWidthCm, layoutWidth);
  ACanvas->setBrush(Qt::NoBrush);
  const QFontMetrics fm = ACanvas->fontMetrics();
  const TCoverTextSetting s = CoverTextSetting(fm, box, O, ABoardWidthCm, layoutWidth);
  // The outline is as wide as the layout's, scaled (at least a pixel): the
  // glyphs repeated at whole pixels of the destination around their place.
  const int sw = scale == 1 || s.Outline <= 0 ? s.Outline : std::max(1, RoundToInt(s.Outline * scale));
  const std::vector<QPoint> offsets = sw > 0 ? gradient_object::StrokeOffsets(sw) : std::vector<QPoint>();
  const QColor fill = ToQColor(O.FontColor), outline = ToQColor(O.TextStrokeColor);
  // Each line is drawn only as far as it can show, at every outline offset
  // (in the layout's pixels, as far as sw pixels of the destination reach).
  TVisibleText visible(*ACanvas, sw > 0 ? int(std::ceil(sw / scale)) : 0);
  for (qsizetype i = 0; i < s.Lines.size(); ++i) {
    const QString& line = s.Lines[i];
    const int baseline = s.Top + int(i) * s.Pitch + fm.ascent();
    if (line.isEmpty() || !visible.RowShows(line, baseline)) continue;
    int advance = -1;
    const int x = CoverLineLeft(fm, box, O.Alignment, line, advance);
    if (!visible.Lay(line, QPoint(x, baseline), advance)) continue;
    if (sw > 0) {
      ACanvas->setPen(outline);
      for (const QPoint& d : offsets) {
        if (d.isNull()) continue;
        if (scale == 1) {
          visible.Draw(*ACanvas, QPoint(x + d.x(), baseline + d.y()));
          continue;
        }
        // Shifted on the destination, where the glyphs' places are rounded.
        ACanvas->setWorldTransform(frame.ToDest * QTransform::fromTranslate(d.x(), d.y()) * outer);
        visible.Draw(*ACanvas, QPoint(x, baseline));
      }
      if (scale != 1) ACanvas->setWorldTransform(frame.ToDest * outer);
    }
    ACanvas->setPen(fill);
    visible.Draw(*ACanvas, QPoint(x, baseline));
  }
  ACanvas->restore();
}

bool CoverObjHasFx(const TCoverObject& O) {
  return O.ShadowEnabled || O.GlowEnabled || !O.MaskPng.isEmpty() || O.Opacity != 255;
}

bool CoverObjectComposed(const TCoverObject& O, const QImage* APicture) {
  switch (O.Kind) {
    case cokGradient:
      return true;
    case cokText:
      // A mask alone leaves a text whose mask cannot be decoded to the text drawing.
      return O.ShadowEnabled || O.GlowEnabled || O.Opacity != 255;
    case cokPhoto:
    case cokImage:
      return CoverObjHasFx(O) && !(O.BorderWidthMm > 0) && APicture && APicture->width() >= 1 &&
             APicture->height() >= 1;
  }
  return false;
}

bool PaintCoverBackground(QImage& ACanvas, const QRect& ADest, const TAlbumCover& ACover, const QImage* ABgProxy,
                          bool AHighQuality) {
  const int dw = ADest.width(), dh = ADest.height();
  if (dw < 1 || dh < 1 || ACanvas.isNull()) return false;
  const TCoverBackground& bg = ACover.Background();
  QPainter p(&ACanvas);
  if (!p.isActive()) return false;
  p.fillRect(ADest, ToQColor(bg.BaseColor));
  if (ABgProxy && ABgProxy->width() >= 1 && ABgProxy->height() >= 1 && !bg.ImagePath.isEmpty()) {
    const QRect src =
        SlotSourceCrop(ABgProxy->width(), ABgProxy->height(), dw, dh, bg.ImageZoom, bg.ImageOffsetX, bg.ImageOffsetY);
    PaintStraightenedBitmap(&p, ADest, *ABgProxy, src, false, false, 0, AHighQuality);
  }
  return true;
}

std::vector<std::size_t> CoverPaintOrder(const TAlbumCover& ACover) {
  // Stable order by ZOrder: equal values keep list order.
  const auto& objects = ACover.Objects();
  std::vector<std::size_t> order(objects.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return objects[a]->ZOrder < objects[b]->ZOrder; });
  return order;
}

int CoverTextLayoutWidth(const TCoverTemplate& ATemplate, int APrintDpi) {
  return APrintDpi > 0 ? CmToPx(ATemplate.BoardWidthCm, APrintDpi) : 0;
}

void PaintCoverObject(QImage& ACanvas, const QRect& ADest, const TAlbumCover& ACover, const TCoverObject& O,
                      const TCoverProxyEvent& AResolveProxy, const TCoverFxLiveEvent& AResolveLive,
                      bool AHighQuality, int APrintDpi) {
  const int dw = ADest.width();
  if (!O.Visible || dw < 1 || ADest.height() < 1 || ACanvas.isNull()) return;
  const QRect od = FractionRect(ADest, O.X, O.Y, O.W, O.H);
  if (od.width() < 1 || od.height() < 1) return;
  const TCoverTemplate& tpl = ACover.Template();
  // An object an editor is masking live goes through the compositor even
  // before it has a stored mask.
  TCoverFxLiveBuffers live;
  const int layoutWidth = CoverTextLayoutWidth(tpl, APrintDpi);
  if (CoverObjHasFx(O) || (AResolveLive && AResolveLive(O, live)))
    PaintObjectWithFx(ACanvas, ADest, od, O, tpl, AResolveProxy, AResolveLive, AHighQuality, layoutWidth);
  else
    PaintObjectDirect(ACanvas, ADest, od, O, tpl, AResolveProxy, AHighQuality, layoutWidth);
}

QRect CoverTextInk(const QRect& ABoard, const TAlbumCover& ACover, const TCoverObject& O) {
  const int dw = ABoard.width();
  if (!O.Visible || O.Kind != cokText || dw < 1 || ABoard.height() < 1) return {};
  const QRect od = FractionRect(ABoard, O.X, O.Y, O.W, O.H);
  if (od.width() < 1 || od.height() < 1) return {};
  const TCoverTemplate& tpl = ACover.Template();
  QRect ink;
  if (!CoverObjHasFx(O)) {
    ink = DrawnCoverTextInk(od, O, tpl.BoardWidthCm, dw);
  } else {
    // As PaintObjectTextFx lays it: straight onto the board, or through a
    // layer of the box's size whose outline lies around the glyphs.
    const int outline = CoverLayerOutlinePx(O, tpl.BoardWidthCm, dw);
    const bool layered = !TextPaintedDirectly(CoverObjectFx(O, tpl, dw), !O.MaskPng.isEmpty(), O.Opacity, mbmNormal,
                                              outline);
    ink = ObjectTextInk(od, O.Text, O.FontName, O.FontSizePt, O.Bold, O.Italic, O.Alignment, tpl.BoardWidthCm, dw,
                        layered);
    if (layered && !ink.isEmpty()) {
      const int reach = std::min(outline, kMaxTextStrokePx);
      ink = ink.adjusted(-reach, -reach, reach, reach).intersected(od);
    }
  }
  return ink.isEmpty() ? ink : TurnedBounds(ink, od, O.RotationDeg);
}

void PaintCoverSurface(QImage& ACanvas, const QRect& ADest, const TAlbumCover* ACover, const QImage* ABgProxy,
                       const TCoverProxyEvent& AResolveProxy, const TCoverFxLiveEvent& AResolveLive,
                       bool AHighQuality, int APrintDpi) {
  if (!ACover || !PaintCoverBackground(ACanvas, ADest, *ACover, ABgProxy, AHighQuality)) return;
  for (const std::size_t index : CoverPaintOrder(*ACover))
    PaintCoverObject(ACanvas, ADest, *ACover, *ACover->Objects()[index], AResolveProxy, AResolveLive, AHighQuality,
                     APrintDpi);
}
