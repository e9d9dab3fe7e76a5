/*
 * Paints the spread editor's canvas: the workspace, the spread's stack (PaintStack, or its kept
 * picture when the key matches), then the straighten grid, overlays, selection frames, snap
 * guides, rulers and the mask brush ring, in that order, so later marks sit on top. CanvasPaint
 * wraps PaintSpread, flags State while it runs, and logs its time and any exception. An object is
 * painted either from a kept per-object layer blitted straight into an image canvas or through a
 * temporary sheet. Both paths draw with PaintSpreadObjectPixels, and a layer's key records every
 * property and pixel source that affects its look.
 */
#include "canvas/USpreadPainter.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "canvas/UFramePictureCache.h"
#include "canvas/UGuideImage.h"
#include "canvas/URulerTicks.h"
#include "canvas/USpreadBackground.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadObjectCache.h"
#include "canvas/USpreadPainterKeptCanvas.h"
#include "model/UAlbumProject.h"
#include "platform/Colors.h"
#include "platform/InstalledFonts.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"
#include "render/UObjectLayer.h"
#include "render/USpreadObjectPaint.h"

namespace {

constexpr TColor WorkspaceColor = 0x1D1B1B;
constexpr TColor PageFrameColor = 0xC0C0C0;
constexpr TColor SafeAreaColor = 0x4646DC;
constexpr TColor CutLineColor = 0xFF00FF;
constexpr TColor SelectionColor = 0xFF8800;
constexpr TColor PhotoEditColor = 0x50C878;  // also the drop target
constexpr TColor SwapSourceColor = 0x2396FF;
constexpr TColor HandleBorderColor = 0xFFFFFF;
constexpr TColor EmptySlotFill = 0x555555;
constexpr TColor EmptySlotOutline = 0x808080;
constexpr TColor MaskEraseRingColor = 0x3C3CFF;
constexpr TColor MaskRestoreRingColor = 0x64C864;
constexpr TColor GridCentreColor = 0xE8E8E8;
constexpr TColor GridLineColor = 0xB8B8B8;
constexpr TColor SnapGuideColor = 0xEBAA23;
constexpr TColor MissingImageColor = 0x808080;

// Angles under 0.05 degrees count as none, so near-zero rotations keep the axis-aligned frame and
// its handles.
bool Unrotated(double ADeg) { return std::fabs(ADeg) < 0.05; }

// Each call replaces the whole pen, so a call without width or style sets a 1 px solid pen;
// drawings with a dash or a wider pen call it again afterwards to leave that plain pen.
void SetPen(QPainter& p, TColor AColor, int AWidth = 1, Qt::PenStyle AStyle = Qt::SolidLine) {
  QPen pen(ToQColor(AColor));
  pen.setWidth(AWidth);
  pen.setStyle(AStyle);
  p.setPen(pen);
}

void LeaveSolidBrush(QPainter& p) { p.setBrush(QBrush(p.brush().color(), Qt::SolidPattern)); }

// Outlines L..R-1 x T..B-1 with the current pen and no fill.
void OutlineRect(QPainter& p, int L, int T, int R, int B) {
  p.setBrush(Qt::NoBrush);
  // drawRect strokes a QRect at left and left + width, so width R - L - 1 puts the stroke on L and
  // R - 1; e.g. L 10, R 20 outlines columns 10 and 19.
  p.drawRect(QRect(L, T, R - L - 1, B - T - 1));
}

void OutlineRect(QPainter& p, const TCanvasRect& r) { OutlineRect(p, r.Left, r.Top, r.Right, r.Bottom); }

// An axis-aligned line from (X0, Y0) that stops one pixel before (X1, Y1).
void DrawLineTo(QPainter& p, int X0, int Y0, int X1, int Y1) {
  // dx and dy are the signs of the step, -1, 0 or 1; e.g. (5, 3) to (5, 10) draws down to (5, 9),
  // and a zero-length line draws nothing.
  const int dx = (X1 > X0) - (X1 < X0), dy = (Y1 > Y0) - (Y1 < Y0);
  if (dx == 0 && dy == 0) return;
  p.drawLine(X0, Y0, X1 - dx, Y1 - dy);
}

TCanvasRect Shrunk(const TCanvasRect& r, int ADX, int ADY) {
  return {r.Left + ADX, r.Top + ADY, r.Right - ADX, r.Bottom - ADY};
}

// A slot or object handle at (X, Y): X-6..X+5, filled, with a white border
// drawn by a pen of ABorderWidth.
void DrawHandle(QPainter& p, int X, int Y, int ABorderWidth) {
  // An 11 x 11 square from X - 6, covering the same pixels as the outline drawn over it.
  p.fillRect(QRect(X - 6, Y - 6, 11, 11), ToQColor(SelectionColor));
  SetPen(p, HandleBorderColor, ABorderWidth);
  OutlineRect(p, X - 6, Y - 6, X + 5, Y + 5);
}

// The outline of an active slot or the selected object: a turned polygon
// (no handles) when rotated, else the rectangle and, when asked, its eight
// handles (corners and middles clockwise from the top left).
void DrawSelectionFrame(QPainter& p, const TCanvasRect& SR, double ADeg, TColor AColor, bool AHandles,
                        int AHandleBorderWidth) {
  SetPen(p, AColor, 2);
  if (!Unrotated(ADeg)) {
    // The corners turn about the rect's centre by the object's or slot's angle, so the outline
    // follows the painted shape.
    const QPoint c((SR.Left + SR.Right) / 2, (SR.Top + SR.Bottom) / 2);
    QPolygon poly;
    for (const QPoint corner :
         {QPoint(SR.Left, SR.Top), QPoint(SR.Right, SR.Top), QPoint(SR.Right, SR.Bottom), QPoint(SR.Left, SR.Bottom)})
      poly << RotatePt(corner, c, ADeg);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(poly);
    SetPen(p, AColor);
    return;
  }
  OutlineRect(p, SR);
  if (AHandles) {
    const int mx = (SR.Left + SR.Right) / 2, my = (SR.Top + SR.Bottom) / 2;
    const QPoint handles[] = {{SR.Left, SR.Top},     {mx, SR.Top},    {SR.Right, SR.Top},   {SR.Right, my},
                              {SR.Right, SR.Bottom}, {mx, SR.Bottom}, {SR.Left, SR.Bottom}, {SR.Left, my}};
    for (const QPoint h : handles) DrawHandle(p, h.x(), h.y(), AHandleBorderWidth);
  }
  SetPen(p, AColor);
}

// Undoes a slot's rotation and leaves the brush solid when the scope ends,
// also by an exception.
class TRotationScope {
 public:
  // PushRotation runs in the initializer, so the rotation is in place before the body; copying is
  // deleted, so each push is popped exactly once.
  TRotationScope(QPainter& p, const QRect& R, double ADeg) : FPainter(p), FState(PushRotation(&p, R, ADeg)) {}
  ~TRotationScope() {
    PopRotation(FState);
    LeaveSolidBrush(FPainter);
  }
  TRotationScope(const TRotationScope&) = delete;
  TRotationScope& operator=(const TRotationScope&) = delete;

 private:
  QPainter& FPainter;
  TRotState FState;
};

// The sign test comes first, so a negative index is never cast to a huge size_t.
bool ValidIndex(int AIndex, size_t ACount) { return AIndex >= 0 && size_t(AIndex) < ACount; }

// Runs APaint on the canvas pixels inside R while the canvas's own painter
// stays active: on a copy of them that then replaces them, or, on a device
// whose pixels cannot be read back, on a transparent sheet laid over it.
// APaint receives the sheet and R in the sheet's coordinates.
void PaintThroughSheet(QPainter& ACanvas, const QRect& R, const std::function<void(QImage&, const QRect&)>& APaint) {
  const QPaintDevice* device = ACanvas.device();
  // Pixels are read back only from a QImage device drawn without a transform, where painter and
  // pixel coordinates match; devType Image is what makes the static_casts below valid.
  const bool readable =
      device && device->devType() == QInternal::Image && ACanvas.deviceTransform().isIdentity();
  // Clipped to the image so the copy holds only real pixels; an area wholly off the canvas paints
  // nothing.
  const QRect area = readable ? R.intersected(static_cast<const QImage*>(device)->rect()) : R;
  if (area.isEmpty()) return;
  QImage sheet;
  if (readable) {
    sheet = static_cast<const QImage*>(device)->copy(area);
  } else {
    sheet = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
  }
  if (sheet.isNull()) return;
  // The sheet's origin is the clipped area's top left, so R is shifted by it; R may still reach
  // past the sheet when it was clipped.
  APaint(sheet, R.translated(-area.topLeft()));
  ACanvas.save();
  // A copied sheet already holds the canvas beneath it, so Source replaces those pixels; a
  // transparent sheet is blended over instead, and blend modes inside it act against transparency,
  // not the canvas. save and restore keep the mode from reaching later drawing.
  ACanvas.setCompositionMode(readable ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
  ACanvas.drawImage(area.topLeft(), sheet);
  ACanvas.restore();
}

}  // namespace

bool TSpreadPainter::ObjectPixels(const TSpreadObject& O, int APageWidth, TSpreadObjectPixels& APixels) const {
  if (O.Kind == sokImage) {
    // An image object cannot paint until Rebuild has decoded its file; false makes the caller draw
    // the missing-picture outline.
    APixels.Picture = Objects ? Objects->Image(O.FilePath) : nullptr;
    if (!APixels.Picture) return false;
  }
  if (O.Kind != sokGradient) {
    // A set ObjectMask callback wins over the cache; gradients get no mask at all.
    if (ObjectMask)
      APixels.Mask = ObjectMask(O, APixels.MaskW, APixels.MaskH);
    else if (Objects)
      APixels.Mask = Objects->MaskBuf(&O, APixels.MaskW, APixels.MaskH);
  }
  if (O.Kind == sokImage && Objects) {
    // Plain pictures are painted straight from the decoded image; only
    // effects and masks need its RGBA layer.
    const TVYXObjFx fx = SpreadObjectFx(O, APageWidth, Project->SpreadWidthCm(), Project->Dpi());
    // Only images with a shadow, a glow or a mask fetch the RGBA layer, so its conversion happens
    // only for those.
    if (fx.ShadowOn || fx.GlowOn || APixels.Mask)
      APixels.Layer = Objects->RGBABuf(O.FilePath, APixels.LayerW, APixels.LayerH);
  }
  return true;
}

void TSpreadPainter::PaintSpreadObject(QPainter& ACanvas, const TCanvasRect& P, const TSpreadObject* O) const {
  if (!O || !O->Visible || !Project || P.Width() < 1 || P.Height() < 1) return;
  TSpreadObjectPixels pixels;
  if (!ObjectPixels(*O, P.Width(), pixels)) {
    SetPen(ACanvas, MissingImageColor, 1, Qt::DashLine);
    OutlineRect(ACanvas, GradientCanvasRect(P, *O));
    SetPen(ACanvas, MissingImageColor);
    LeaveSolidBrush(ACanvas);
    return;
  }
  if (Layers && PaintKeptLayer(ACanvas, P, *O, pixels)) return;
  // Only the part of the page the object can touch goes through the sheet.
  const QRect page = P.ToQRect();
  const QRect area = SpreadObjectArea(page, *O, pixels, Project->SpreadWidthCm(), Project->Dpi(), true);
  PaintThroughSheet(ACanvas, area, [&](QImage& ASheet, const QRect& AArea) {
    // In the lambda, area is the unclipped rect, so the shift equals minus the sheet's origin;
    // e.g. a page at (100, 50) and a sheet at (300, 200) paint the page at (-200, -150).
    PaintSpreadObjectPixels(ASheet, page.translated(AArea.topLeft() - area.topLeft()), *O, pixels,
                            Project->SpreadWidthCm(), Project->Dpi(), true);
  });
}

// Lays the object's kept layer onto the canvas, made first when none is kept
// for it; false, with nothing painted, when its pixels cannot be kept apart
// from the canvas: a text the canvas's text drawing paints, a live mask, a
// canvas whose pixels are not written directly, a page not wholly on it.
bool TSpreadPainter::PaintKeptLayer(QPainter& ACanvas, const TCanvasRect& P, const TSpreadObject& O,
                                    const TSpreadObjectPixels& APixels) const {
  QPaintDevice* device = ACanvas.device();
  // The layer is blitted into the canvas's bytes, so only an untransformed QImage can take it.
  if (!device || device->devType() != QInternal::Image || !ACanvas.deviceTransform().isIdentity()) return false;
  auto* canvas = static_cast<QImage*>(device);
  const QImage::Format format = canvas->format();
  const QRect page = P.ToQRect();
  // Only the two 32-bit formats qualify; the canvas's buffer must not be shared (isDetached) and
  // must hold the whole page for the blit.
  if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || !canvas->isDetached() ||
      !canvas->rect().contains(page))
    return false;
  if (!SpreadObjectComposed(O, APixels, page.width(), Project->SpreadWidthCm(), Project->Dpi())) return false;
  const QByteArray key = ObjectKey(O, page.size(), APixels);
  if (key.isEmpty()) return false;
  const TObjectLayer* layer = Layers->Find(key);
  TObjectLayer made;
  if (!layer) {
    // Made on a sheet of the page's size, as a paint through a sheet would be.
    QImage sheet(page.size(), format);
    RecordObjectLayer(
        [&] {
          PaintSpreadObjectPixels(sheet, sheet.rect(), O, APixels, Project->SpreadWidthCm(), Project->Dpi(), true);
        },
        made);
    layer = Layers->Keep(key, std::move(made));
    if (!layer) layer = &made;  // beyond the budget: laid once, not kept
  }
  BlitObjectLayer(*canvas, page.topLeft(), *layer);
  return true;
}

// The key of an object's layer (SpreadObjectLayerKey); empty while it shows
// a mask that is not a kept one (a live brush buffer).
QByteArray TSpreadPainter::ObjectKey(const TSpreadObject& O, QSize APage, const TSpreadObjectPixels& APixels) const {
  std::uint64_t maskSerial = 0;
  // A mask the cache does not recognise, such as a callback's buffer, has serial 0 and gets no
  // key; without a mask the serial stays 0 and the key is made.
  if (APixels.Mask && !(Objects && (maskSerial = Objects->MaskSerial(&O, APixels.Mask)))) return {};
  return SpreadObjectLayerKey(O, APage, APixels, maskSerial, Project->SpreadWidthCm(), Project->Dpi());
}

QByteArray SpreadObjectLayerKey(const TSpreadObject& O, QSize APage, const TSpreadObjectPixels& APixels,
                                std::uint64_t AMaskSerial, double ASpreadWidthCm, int ADpi) {
  TLayerKey key;
  // The print resolution scales the effects and lays texts out.
  const bool printed = O.ShadowEnabled || O.GlowEnabled || O.Kind == sokText;
  key.Add(APage.width()).Add(APage.height()).Add(ASpreadWidthCm).Add(printed ? ADpi : 0);
  key.Add(int(O.Kind)).Add(O.X).Add(O.Y).Add(O.W).Add(O.H).Add(O.RotationDeg).Add(O.FlipH).Add(O.FlipV);
  key.Add(O.Opacity).Add(O.BlendMode);
  key.Add(O.Color0).Add(O.Alpha0).Add(O.Color1).Add(O.Alpha1).Add(O.GradientAngleDeg);
  key.Add(O.Text).Add(O.FontName).Add(DrawnFontFamily(O.FontName)).Add(O.FontSizePt).Add(O.FontColor);
  key.Add(O.Bold).Add(O.Italic).Add(O.TextAlign);
  key.Add(O.ShadowEnabled).Add(O.ShadowColor).Add(O.ShadowOpacity).Add(O.ShadowAngleDeg).Add(O.ShadowDistancePx);
  key.Add(O.ShadowSizePx).Add(O.ShadowBlurPx);
  key.Add(O.GlowEnabled).Add(O.GlowColor).Add(O.GlowOpacity).Add(O.GlowSizePx).Add(O.GlowBlurPx);
  // The pictures by identity: a new decode or another file is another key.
  key.Add(std::int64_t(APixels.Picture ? APixels.Picture->cacheKey() : 0));
  // The RGBA layer is keyed by its address and size, the mask by its decode serial and size.
  key.Add(std::int64_t(reinterpret_cast<std::intptr_t>(APixels.Layer))).Add(APixels.LayerW).Add(APixels.LayerH);
  key.Add(std::int64_t(AMaskSerial)).Add(APixels.MaskW).Add(APixels.MaskH);
  return key.Bytes();
}

TSpreadObjectPainter TSpreadPainter::ObjectPainter() const {
  // The callable holds its own copy with Layers and Stack cleared, so the objects it paints always
  // go through a sheet and leave the kept layers and stack alone; later changes to this painter do
  // not reach it.
  TSpreadPainter painter = *this;
  painter.Layers = nullptr;
  painter.Stack = nullptr;
  return [painter](QPainter& ACanvas, const TCanvasRect& APage, const TSpreadObject& AObject) {
    painter.PaintSpreadObject(ACanvas, APage, &AObject);
  };
}

void TSpreadPainter::DrawSpreadBackground(QPainter& ACanvas, const QRect& R, const TAlbumSpread& ASpread) const {
  PaintSpreadBackground(ACanvas, R, ASpread, Backgrounds ? Backgrounds->Find(ASpread.BackgroundImageFile) : nullptr);
}

void TSpreadPainter::WriteLog(const QString& ALine) const {
  if (Log) Log(ALine);
}

void TSpreadPainter::CanvasPaint(QPainter& ACanvas, QSize ASize) const {
  QElapsedTimer clock;
  clock.start();
  const int spread = State ? State->CurrentSpread : -1;
  // The flag stays set for the whole paint; the paint and the closing log each have their own try,
  // so an exception in either is logged or swallowed and the flag is still cleared.
  if (State) State->InCanvasPaint = true;
  try {
    WriteLog(QStringLiteral("CanvasPaint início | lâmina %1").arg(spread));
    PaintSpread(ACanvas, ASize);
  } catch (const std::exception& e) {
    WriteLog(QStringLiteral("CanvasPaint erro: %1").arg(QString::fromLocal8Bit(e.what())));
  } catch (...) {
    WriteLog(QStringLiteral("CanvasPaint erro"));
  }
  try {
    WriteLog(QStringLiteral("CanvasPaint fim: %1 ms | lâmina %2").arg(clock.elapsed()).arg(spread));
  } catch (...) {
  }
  if (State) State->InCanvasPaint = false;
}

void TSpreadPainter::PaintSpread(QPainter& ACanvas, QSize ASize) const {
  // The workspace fill comes first, so every early return still shows the workspace colour.
  ACanvas.fillRect(QRect(QPoint(0, 0), ASize), ToQColor(WorkspaceColor));
  if (!Project || !State) return;
  if (State->ViewingCover) {
    // The cover view shows only the preview, stretched to the whole canvas, or just the workspace
    // when there is none.
    if (const QImage* preview = CoverPreview ? CoverPreview() : nullptr)
      ACanvas.drawImage(QRect(QPoint(0, 0), ASize), *preview);
    return;
  }
  if (!ValidIndex(State->CurrentSpread, Project->Spreads().size())) return;
  const TCanvasRect R = ::CanvasPageRect(Project, ASize);
  const TAlbumSpread& spread = *Project->Spreads()[size_t(State->CurrentSpread)];

  // A selection past the end of the object list (e.g. the list shrank) is dropped here and
  // reported through OnObjectSelectionReset before anything draws it.
  if (State->SelectedGradient >= int(spread.Objects().size())) {
    State->SelectedGradient = -1;
    if (OnObjectSelectionReset) OnObjectSelectionReset();
  }

  const TStackKey stackKey = Stack ? StackKey(ACanvas, ASize, R, spread) : TStackKey();
  // An empty key never counts as a match, so without Stack the stack is always painted; a match
  // lays the kept picture and counts the reuse in Blits.
  if (!stackKey.Bytes.isEmpty() && stackKey.Bytes == Stack->Key) {
    LayCanvas(ACanvas, Stack->Picture);
    ++Stack->Blits;
  } else {
    PaintStack(ACanvas, R, spread, stackKey);
  }

  const auto& frames = spread.Slots();
  const bool single = State->SelectedSlots.size() <= 1;
  // The straighten grid shows only in photo edit mode, for a single selected slot that holds a
  // photo.
  if (PhotoEditMode && single && ValidIndex(State->SelectedSlotIndex, frames.size())) {
    const TPhotoSlot& slot = *frames[size_t(State->SelectedSlotIndex)];
    if (slot.PhotoIndex >= 0) DrawStraightenGrid(ACanvas, SlotCanvasRect(R, slot).ToQRect(), slot.RotationDeg);
  }

  PaintOverlays(ACanvas, R);
  PaintSelection(ACanvas, R);
  DrawSnapGuides(ACanvas, R);
  DrawRulers(ACanvas, R);
  DrawMaskCursor(ACanvas);
  LeaveSolidBrush(ACanvas);
}

void TSpreadPainter::DrawMaskCursor(QPainter& ACanvas) const {
  if (!MaskCursor.Show) return;
  // The ring is at least 2 px in radius; e.g. a radius of 10.4 gives k 10 and a 20 px ring, with a
  // white ring one pixel wider around it.
  const int k = std::max(2, RoundToInt(MaskCursor.Radius));
  ACanvas.setBrush(Qt::NoBrush);
  const QPoint c = MaskCursor.Pt;
  SetPen(ACanvas, MaskCursor.Erase ? MaskEraseRingColor : MaskRestoreRingColor);
  ACanvas.drawEllipse(QRect(c.x() - k, c.y() - k, 2 * k, 2 * k));
  SetPen(ACanvas, 0xFFFFFF);
  ACanvas.drawEllipse(QRect(c.x() - k - 1, c.y() - k - 1, 2 * k + 2, 2 * k + 2));
}

void TSpreadPainter::PaintOverlays(QPainter& ACanvas, const TCanvasRect& R) const {
  const int W = R.Width(), H = R.Height(), Mid = (R.Left + R.Right) / 2;
  SetPen(ACanvas, PageFrameColor);
  OutlineRect(ACanvas, R);
  if (State->ShowFold) DrawLineTo(ACanvas, Mid, R.Top, Mid, R.Bottom);

  if (State->ShowSafeArea) {
    // Margin mm / 10 is cm, and over the spread size it becomes a fraction; e.g. 5 mm on a 60 cm
    // spread with a 1200 px page is 10 px, at least 1.
    const double safeX = Project->SafeMarginMm() / 10 / Project->SpreadWidthCm();
    const double safeY = Project->SafeMarginMm() / 10 / Project->SpreadHeightCm();
    const int DX = std::max(1, RoundToInt(W * safeX)), DY = std::max(1, RoundToInt(H * safeY));
    const TCanvasRect safe = Shrunk(R, DX, DY);
    SetPen(ACanvas, SafeAreaColor, 1, Qt::DashLine);
    OutlineRect(ACanvas, safe);
    // The safe area also runs on both sides of the fold, DX from the middle.
    DrawLineTo(ACanvas, Mid - DX, safe.Top, Mid - DX, safe.Bottom);
    DrawLineTo(ACanvas, Mid + DX, safe.Top, Mid + DX, safe.Bottom);
    SetPen(ACanvas, SafeAreaColor);
  }

  // Only the width difference decides whether the cut frame is drawn.
  const double trimW = Project->SpreadWidthCm() - Project->TrimWidthCm();
  if (State->ShowCutLine && trimW > 0.001) {
    // Half the bleed on each side, in page pixels; e.g. a 61 cm spread trimmed to 60 cm on a 1220
    // px page gives BX = 10.
    const int BX = std::max(0, RoundToInt(trimW * 0.5 * W / Project->SpreadWidthCm()));
    const int BY = std::max(
        0, RoundToInt((Project->SpreadHeightCm() - Project->TrimHeightCm()) * 0.5 * H / Project->SpreadHeightCm()));
    SetPen(ACanvas, CutLineColor);
    OutlineRect(ACanvas, Shrunk(R, BX, BY));
  }
}

void TSpreadPainter::PaintSelection(QPainter& ACanvas, const TCanvasRect& R) const {
  // CurrentSpread was range-checked by PaintSpread before this runs.
  const TAlbumSpread& spread = *Project->Spreads()[size_t(State->CurrentSpread)];
  const auto& frames = spread.Slots();
  const auto slotRect = [&](int AIndex) { return SlotCanvasRect(R, *frames[size_t(AIndex)]); };

  // Secondary selection: axis-aligned, also for rotated frames.
  SetPen(ACanvas, SelectionColor, 2);
  for (int s : State->SelectedSlots)
    if (s != State->SelectedSlotIndex && ValidIndex(s, frames.size())) OutlineRect(ACanvas, slotRect(s));

  if (State->SelectedSlots.size() > 1) {
    bool any = false;
    TCanvasRect G;
    for (int s : State->SelectedSlots) {
      if (!ValidIndex(s, frames.size())) continue;
      const TCanvasRect r = slotRect(s);
      // G grows to the union of the valid selected slots' rects; the first one seeds it.
      G = any ? TCanvasRect{std::min(G.Left, r.Left), std::min(G.Top, r.Top), std::max(G.Right, r.Right),
                            std::max(G.Bottom, r.Bottom)}
              : r;
      any = true;
    }
    if (any) {
      SetPen(ACanvas, SelectionColor, 2, Qt::DashLine);
      OutlineRect(ACanvas, G);
      for (const QPoint h :
           {QPoint(G.Left, G.Top), QPoint(G.Right, G.Top), QPoint(G.Right, G.Bottom), QPoint(G.Left, G.Bottom)})
        ACanvas.fillRect(QRect(h.x() - 5, h.y() - 5, 11, 11), ToQColor(SelectionColor));
    }
  }

  const int active = State->SelectedSlotIndex;
  // The active slot's frame is skipped while it is the swap source or part of a multi-selection;
  // in photo edit mode it takes the edit colour and has no handles.
  if (ValidIndex(active, frames.size()) && active != State->SwapSourceSlot && State->SelectedSlots.size() <= 1) {
    const TPhotoSlot& slot = *frames[size_t(active)];
    DrawSelectionFrame(ACanvas, slotRect(active), slot.RotationDeg, PhotoEditMode ? PhotoEditColor : SelectionColor,
                       !PhotoEditMode, 1);
  }

  if (ValidIndex(State->SelectedGradient, spread.Objects().size())) {
    const TSpreadObject& object = *spread.Objects()[size_t(State->SelectedGradient)];
    // The selected object's handles get a 2 px border, against 1 px for a slot.
    DrawSelectionFrame(ACanvas, GradientCanvasRect(R, object), object.RotationDeg, SelectionColor, true, 2);
  }

  if (ValidIndex(State->SwapSourceSlot, frames.size())) {
    SetPen(ACanvas, SwapSourceColor, 1, Qt::DotLine);
    OutlineRect(ACanvas, Shrunk(slotRect(State->SwapSourceSlot), 2, 2));
  }
  if (ValidIndex(State->DragHoverSlot, frames.size())) {
    SetPen(ACanvas, PhotoEditColor, 4);
    OutlineRect(ACanvas, Shrunk(slotRect(State->DragHoverSlot), 2, 2));
  }

  if (State->MarqueeSelecting) {
    const QPoint a = State->MarqueeStart, b = State->MarqueeCurrent;
    SetPen(ACanvas, SelectionColor, 1, Qt::DashLine);
    // The marquee's two corners are ordered, so a drag in any direction draws the same rect.
    OutlineRect(ACanvas, std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                std::max(a.y(), b.y()));
  }
  SetPen(ACanvas, SelectionColor);
}

const QImage* TurnedPhotoPicture(const QImage* AProxy, int APhotoIndex, int APhotoRotationDeg,
                                 const TTurnedProxySource& ATurned, QImage& AHold) {
  // Whole quarter turns of the photo: e.g. 450 gives 1 and -90 gives -1; a count of 0 returns the
  // proxy itself.
  const int turns = (APhotoRotationDeg / 90) % 4;
  if (!AProxy || turns == 0) return AProxy;
  // The Turned source gets the count as 0..3, so -1 arrives as 3; otherwise the copy is made into
  // AHold, which must outlive the returned pointer.
  if (ATurned) return ATurned(AProxy, APhotoIndex, (turns + 4) % 4);
  AHold = RotateBitmapCW(*AProxy, turns);
  return &AHold;
}

// The picture slot S shows: its photo's proxy turned by its quarter turns
// (a turned copy made into AHold when Turned is unset); null when none.
const QImage* TSpreadPainter::SlotBitmap(const TPhotoSlot& S, QImage& AHold) const {
  // A null Proxy, a slot without a photo or an index past the photo list gives no picture.
  if (!Project || S.PhotoIndex < 0 || S.PhotoIndex >= Project->PhotoFiles().size() || !Proxy) return nullptr;
  return TurnedPhotoPicture(Proxy(S.PhotoIndex), S.PhotoIndex, S.PhotoRotationDeg, Turned, AHold);
}

void TSpreadPainter::DrawPhotoSlot(QPainter& ACanvas, const QRect& R, const TPhotoSlot& S, int APageWidth) const {
  QElapsedTimer clock;
  clock.start();
  {
    // Everything the slot draws happens inside the scope, so fill, picture, outline and border
    // share its rotation, which is undone before the time is logged.
    const TRotationScope rotation(ACanvas, R, S.RotationDeg);
    const bool guideShown = Guide && Guide->width() >= 1 && Guide->height() >= 1;
    // An empty slot is left unfilled while a guide image with pixels is set.
    if (S.PhotoIndex >= 0 || !guideShown) ACanvas.fillRect(R, ToQColor(EmptySlotFill));

    {
      QImage hold;
      const QImage* bitmap = SlotBitmap(S, hold);
      if (bitmap && bitmap->width() >= 1 && bitmap->height() >= 1) {
        // SlotSourceCrop picks the part of the picture shown, from the zoom and offsets for this
        // slot size.
        const QRect src = SlotSourceCrop(bitmap->width(), bitmap->height(), R.width(), R.height(), S.PhotoZoom,
                                         S.PhotoOffsetX, S.PhotoOffsetY);
        // While InteractiveRendering is set, the direct path draws at lower quality; otherwise the
        // frame picture cache is used when it is set and FramePictureFits allows it.
        const bool highQuality = !(State && State->InteractiveRendering);
        if (highQuality && Frames && FramePictureFits(ACanvas, R, S.PhotoStraightenDeg))
          DrawStraightenedPicture(&ACanvas, R,
                                  Frames->Picture(*bitmap, src, R.size(), S.FlipH, S.FlipV, S.PhotoStraightenDeg));
        else
          PaintStraightenedBitmap(&ACanvas, R, *bitmap, src, S.FlipH, S.FlipV, S.PhotoStraightenDeg, highQuality);
      }
    }

    if (S.PhotoIndex < 0) {
      SetPen(ACanvas, EmptySlotOutline);
      // Right and bottom are one past R, so the outline covers R exactly.
      OutlineRect(ACanvas, R.left(), R.top(), R.left() + R.width(), R.top() + R.height());
    }

    if (S.BorderWidthMm > 0 && Project) {
      // Border mm become page pixels; e.g. 2 mm on a 60 cm (600 mm) spread with a 1200 px page is
      // 4 px, at least 1.
      const int borderPx = std::max(1, RoundToInt(APageWidth * S.BorderWidthMm / (Project->SpreadWidthCm() * 10)));
      DrawSlotFrame(&ACanvas, R, borderPx, S.BorderColor);
    }
  }
  WriteLog(QStringLiteral("DrawPhotoSlot foto %1: %2 ms").arg(S.PhotoIndex).arg(clock.elapsed()));
}

void TSpreadPainter::DrawSnapGuides(QPainter& ACanvas, const TCanvasRect& P) const {
  if (!State) return;
  QPen pen = ACanvas.pen();  // the width stays as it is
  pen.setColor(ToQColor(SnapGuideColor));
  pen.setStyle(Qt::DashLine);
  ACanvas.setPen(pen);
  // A negative position means no guide; e.g. 0.5 on a page from 100 to 1300 puts the line at 700,
  // running from 18 px above the page to 8 px below it.
  if (State->SnapGuideX >= 0) {
    const int x = P.Left + RoundToInt(P.Width() * State->SnapGuideX);
    DrawLineTo(ACanvas, x, P.Top - 18, x, P.Bottom + 8);
  }
  if (State->SnapGuideY >= 0) {
    const int y = P.Top + RoundToInt(P.Height() * State->SnapGuideY);
    DrawLineTo(ACanvas, P.Left - 18, y, P.Right + 8, y);
  }
  pen.setStyle(Qt::SolidLine);
  ACanvas.setPen(pen);
}

void TSpreadPainter::DrawRulers(QPainter& ACanvas, const TCanvasRect& R) const {
  if (!Project || !State || !State->ShowRulers) return;
  DrawCmRulers(ACanvas, R, Project->SpreadWidthCm(), Project->SpreadHeightCm());
}

void DrawStraightenGrid(QPainter& ACanvas, const QRect& R, double ADeg) {
  if (R.width() < 20 || R.height() < 20) return;
  const TRotState rotation = PushRotation(&ACanvas, R, ADeg);
  const QPen saved = ACanvas.pen();
  try {
    const int L = R.left(), T = R.top(), Rt = R.left() + R.width(), B = R.top() + R.height();
    for (int i = 1; i <= 9; ++i) {
      if (i == 5)
        SetPen(ACanvas, GridCentreColor, 2);
      else
        SetPen(ACanvas, GridLineColor);
      const int x = L + RoundToInt(R.width() * i / 10.0), y = T + RoundToInt(R.height() * i / 10.0);
      DrawLineTo(ACanvas, x, T, x, B);
      DrawLineTo(ACanvas, L, y, Rt, y);
    }
  } catch (...) {
    ACanvas.setPen(saved);
    PopRotation(rotation);
    throw;
  }
  ACanvas.setPen(saved);
  PopRotation(rotation);
}
