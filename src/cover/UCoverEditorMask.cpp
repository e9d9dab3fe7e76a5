// The cover designer's mask brush: a live 8-bit mask (and, for a photo or
// image, its picture layer) that the stage paints while the brush is on, the
// dabs and strokes of the shared brush on it, one history step per stroke,
// erase and restore, radius, hardness and clearing.
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "cover/UCoverBoard.h"
#include "cover/UCoverEditor.h"
#include "cover/UCoverMask.h"
#include "model/UAlbumProject.h"
#include "platform/FlagScope.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXWindowLook.h"

namespace {
// Ring colours of the brush cursor in DrawMaskCursor: the first in erase mode, the second in
// restore mode.
constexpr TColor MaskEraseRingColor = 0x3C3CFF;
constexpr TColor MaskRestoreRingColor = 0x64C864;
}  // namespace

// Both buffers and their sizes are reset together, so a null FMaskBuf is the sign, checked by the
// painting routines, that no mask is live.
void TCoverEditorForm::FreeMaskBuffers() {
  FMaskBuf.reset();
  FMaskBufW = FMaskBufH = 0;
  FMaskRGBA.reset();
  FMaskRGBAW = FMaskRGBAH = 0;
}

bool TCoverEditorForm::EnsureMaskBuf(const TCoverObject* AObject) {
  // Freeing first means a failed call never leaves the previous object's buffers behind.
  FreeMaskBuffers();
  if (!AObject) return false;
  const TCoverObject& o = *AObject;
  if (!o.MaskPng.isEmpty()) {
    int w = 0, h = 0;
    TMaskPlane stored = VYXDecodeMask(o.MaskPng, w, h);
    // A stored mask is used only when it decodes to a plane with a size; otherwise the new mask
    // below replaces it.
    if (stored && w > 0 && h > 0) {
      FMaskBuf = std::move(stored);
      FMaskBufW = w;
      FMaskBufH = h;
    }
  }
  if (!FMaskBuf) {
    // No mask, or one that does not decode: everything shown.
    const QSize size = CoverNewMaskSize(FWorking->Template(), o);
    // The size is computed in size_t so width times height cannot overflow int.
    const std::size_t n = std::size_t(size.width()) * std::size_t(size.height());
    FMaskBuf = std::make_unique<std::uint8_t[]>(n);
    std::memset(FMaskBuf.get(), 255, n);
    FMaskBufW = size.width();
    FMaskBufH = size.height();
  }
  if (o.Kind == cokPhoto || o.Kind == cokImage) {
    // The picture as the stage shows it, cut once so that every dab only
    // composes the mask over ready pixels.
    const QImage* g = ResolveObjProxy(o.FilePath);
    if (g && g->width() > 0 && g->height() > 0) {
      QRect src;  // empty: the whole picture
      if (o.Kind == cokPhoto) {
        const TCoverPxRect r = ObjRectPx(o);
        // max(1, ...) keeps a collapsed box from giving a zero slot size to the crop.
        src = SlotSourceCrop(g->width(), g->height(), std::max(1, r.Right - r.Left), std::max(1, r.Bottom - r.Top),
                             o.Zoom, o.OffsetX, o.OffsetY);
      }
      FMaskRGBA = VYXGraphicToRGBA(*g, src, FMaskRGBAW, FMaskRGBAH);
    }
  }
  // Returns true whenever there is an object, even when no picture layer could be made (FMaskRGBA
  // then stays null).
  return true;
}

bool TCoverEditorForm::ObjMaskLive(const TCoverObject& AObject, TCoverFxLiveBuffers& ABuffers) const {
  // Cleared first so a false return hands the stage empty buffers. Only the selected object in
  // mask editing gets the live ones.
  ABuffers = TCoverFxLiveBuffers();
  if (!FMaskEdit || !FMaskBuf || SelObj() != &AObject) return false;
  ABuffers.Mask = FMaskBuf.get();
  ABuffers.MaskW = FMaskBufW;
  ABuffers.MaskH = FMaskBufH;
  ABuffers.RGBA = FMaskRGBA.get();
  ABuffers.RGBAW = FMaskRGBAW;
  ABuffers.RGBAH = FMaskRGBAH;
  return true;
}

double TCoverEditorForm::MaskBrushCanvasRadius(const TCoverObject* AObject) const {
  // With no object the radius falls back to 6.
  if (!AObject) return 6;
  return CoverMaskCanvasRadius(FMaskBrushPx, ObjRectPx(*AObject), FWorking->Template(), *AObject);
}

void TCoverEditorForm::MaskPaintAt(const TCoverObject& AObject, QPoint AP) {
  if (!FMaskBuf) return;
  ::MaskPaintAt(FMaskBuf.get(), FMaskBufW, FMaskBufH, CoverMaskBox(ObjRectPx(AObject), AObject),
                CoverObjPrintPx(FWorking->Template(), AObject), {FMaskBrushPx, FMaskHardPct, FMaskErase}, AP);
}

void TCoverEditorForm::MaskStrokeSegment(const TCoverObject& AObject, QPoint AA, QPoint AB) {
  if (!FMaskBuf) return;
  ::MaskStrokeSegment(FMaskBuf.get(), FMaskBufW, FMaskBufH, CoverMaskBox(ObjRectPx(AObject), AObject),
                      CoverObjPrintPx(FWorking->Template(), AObject), {FMaskBrushPx, FMaskHardPct, FMaskErase}, AA,
                      AB);
}

void TCoverEditorForm::CommitMaskStroke(TCoverObject* AObject) {
  if (!AObject || !FMaskBuf) return;
  // The whole live buffer is re-encoded into MaskPng on each commit, then marked and committed as
  // a pending change.
  AObject->MaskPng = VYXEncodeMask(FMaskBuf.get(), FMaskBufW, FMaskBufH);
  if (FProject) FProject->SetModified(true);
  MarkPending();
  CommitPending();
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::MaskEditClick() {
  TCoverObject* o = SelObj();
  // Gradients take no mask. A second click while editing leaves the mode.
  if (!o || o->Kind == cokGradient) return;
  if (FMaskEdit) {
    ExitMaskEdit();
    return;
  }
  // Mask editing is entered only when the buffers could be built.
  if (!EnsureMaskBuf(o)) return;
  FMaskEdit = true;
  FMode = imMask;
  FMaskCursorShow = false;
  UpdateFxPanel(o);
  FitPanelContent();
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::ExitMaskEdit() {
  if (!FMaskEdit) return;
  FMaskEdit = false;
  FMaskPainting = false;  // a stroke in progress is dropped
  // The mode is reset only while it is still the mask mode, so another mode set in the meantime is
  // kept.
  if (FMode == imMask) FMode = imNone;
  FreeMaskBuffers();
  if (TCoverObject* o = SelObj()) {
    UpdateFxPanel(o);
    FitPanelContent();
  }
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::MaskClearClick() {
  TCoverObject* o = SelObj();
  if (!o) return;
  const bool live = FMaskEdit && FMaskBuf;
  // Nothing to clear when there is no stored mask and no live buffer.
  if (o->MaskPng.isEmpty() && !live) return;
  // Pending work is committed before the mask is dropped, so the clear becomes its own history
  // step, pushed at the end.
  CommitPending();
  o->MaskPng.clear();
  // The live buffer is refilled with 255 (everything shown) rather than freed, so editing goes on.
  if (live) std::memset(FMaskBuf.get(), 255, std::size_t(FMaskBufW) * std::size_t(FMaskBufH));
  if (FProject) FProject->SetModified(true);
  if (FCanvas) FCanvas->update();
  PushHistory();
}

void TCoverEditorForm::MaskModeClick() {
  FMaskErase = !FMaskErase;
  FMkModeBtn->SetCaption(FMaskErase ? QStringLiteral("Modo: Apagar") : QStringLiteral("Modo: Restaurar"));
}

void TCoverEditorForm::MaskBrushChange() {
  // Returns at once while FSyncing is set, so moving the sliders below under TFlagScope cannot
  // re-enter this routine.
  if (FSyncing) return;
  // The radius is kept within 2..400 px and the hardness within 0..100 %.
  FMaskBrushPx = std::clamp(FMkBrush.Spin->Value(), 2, 400);
  FMaskHardPct = std::clamp(FMkHard.Spin->Value(), 0, 100);
  {
    TFlagScope syncing(FSyncing);
    FMkBrush.Slider->SetPosition(FMkBrush.Spin->Value());
    FMkHard.Slider->SetPosition(FMkHard.Spin->Value());
  }
  if (FMaskEdit && FCanvas) FCanvas->update();
}

void TCoverEditorForm::MaskWheel(int ANotches) {
  if (ANotches == 0) return;
  // The new radius is copied to the spin and slider under the same FSyncing guard, so they follow
  // without feeding back.
  FMaskBrushPx = MaskWheelRadius(FMaskBrushPx, ANotches);
  {
    TFlagScope syncing(FSyncing);
    FMkBrush.Spin->SetValue(FMaskBrushPx);
    FMkBrush.Slider->SetPosition(FMaskBrushPx);
  }
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::DrawMaskCursor(QPainter& ACanvas) {
  const TCoverObject* o = SelObj();
  if (!FMaskEdit || !FMaskCursorShow || !o) return;
  // The ring is at least 3 px: a canvas radius of 2.4 rounds to 2 and is raised to 3. A white ring
  // one pixel wider surrounds the coloured one.
  const int k = std::max(3, RoundToInt(MaskBrushCanvasRadius(o)));
  const QPoint c = FMaskCursorPt;
  // save/restore leaves the painter's pen and brush as the caller had them.
  ACanvas.save();
  ACanvas.setBrush(Qt::NoBrush);
  ACanvas.setPen(QPen(ToQColor(FMaskErase ? MaskEraseRingColor : MaskRestoreRingColor), 1, Qt::SolidLine));
  ACanvas.drawEllipse(c, k, k);
  ACanvas.setPen(QPen(Qt::white, 1, Qt::SolidLine));
  ACanvas.drawEllipse(c, k + 1, k + 1);
  ACanvas.restore();
}
