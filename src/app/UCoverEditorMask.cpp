// The cover designer's mask brush: a live 8-bit mask (and, for a photo or
// image, its picture layer) that the stage paints while the brush is on, the
// strokes of the shared mask session on it, one history step per stroke,
// erase and restore, radius, hardness and clearing.
#include <QPainter>
#include <algorithm>

#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "cover/UCoverMask.h"
#include "model/UAlbumProject.h"
#include "model/UProjectFile.h"
#include "platform/FlagScope.h"
#include "platform/Rounding.h"
#include "render/UExportRenderer.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXWindowLook.h"

namespace {
constexpr TColor MaskEraseRingColor = 0x3C3CFF;
constexpr TColor MaskRestoreRingColor = 0x64C864;
}  // namespace

// With no object the session's buffers are freed and false is returned; otherwise the mask is
// loaded from the stored PNG at the template's size, and true is returned even when no picture
// could be resolved.
bool TCoverEditorForm::EnsureMaskBuf(const TCoverObject* AObject) {
  if (!AObject) {
    FMask.FreeBuffers();
    return false;
  }
  const TCoverObject& o = *AObject;
  FMask.Load(o.MaskPng, CoverNewMaskSize(FWorking->Template(), o));
  if (o.Kind == cokPhoto || o.Kind == cokImage) {
    // The picture as the stage shows it, cut once so that every dab only
    // composes the mask over ready pixels.
    const QImage* g = ResolveObjProxy(o.FilePath);
    if (g && g->width() > 0 && g->height() > 0) {
      QRect src;  // empty: the whole picture
      // A photo is cut the way its slot shows it, from its zoom, offsets and on-stage size;
      // std::max(1, ...) keeps a collapsed rect from passing a zero size to the crop.
      if (o.Kind == cokPhoto) {
        const TCoverPxRect r = ObjRectPx(o);
        src = SlotSourceCrop(g->width(), g->height(), std::max(1, r.Right - r.Left), std::max(1, r.Bottom - r.Top),
                             o.Zoom, o.OffsetX, o.OffsetY);
      }
      int w = 0, h = 0;
      TRGBALayer picture = VYXGraphicToRGBA(*g, src, w, h);
      FMask.SetPicture(std::move(picture), w, h);
    }
  }
  return true;
}

// The buffers are reset first, so on false the caller holds empty buffers; live buffers are given
// only for the selected object while mask editing is on.
bool TCoverEditorForm::ObjMaskLive(const TCoverObject& AObject, TCoverFxLiveBuffers& ABuffers) const {
  ABuffers = TCoverFxLiveBuffers();
  if (!FMask.Editing() || !FMask.Buf() || SelObj() != &AObject) return false;
  ABuffers.Mask = FMask.Buf();
  ABuffers.MaskW = FMask.BufW();
  ABuffers.MaskH = FMask.BufH();
  ABuffers.RGBA = FMask.Picture();
  ABuffers.RGBAW = FMask.PictureW();
  ABuffers.RGBAH = FMask.PictureH();
  return true;
}

double TCoverEditorForm::MaskBrushCanvasRadius(const TCoverObject* AObject) const {
  // With no object a fixed radius of 6 stage pixels is used.
  if (!AObject) return 6;
  return CoverMaskCanvasRadius(FMask.Brush.RadiusPx, ObjRectPx(*AObject), FWorking->Template(), *AObject);
}

TMaskBoxOnCanvas TCoverEditorForm::MaskBoxOnCanvas(const TCoverObject& AObject) const {
  return CoverMaskBox(ObjRectPx(AObject), AObject);
}

double TCoverEditorForm::MaskObjectPrintPx(const TCoverObject& AObject) const {
  return CoverObjPrintPx(FWorking->Template(), AObject);
}

void TCoverEditorForm::MaskPaintAt(const TCoverObject& AObject, QPoint AP) {
  FMask.PaintAt(MaskBoxOnCanvas(AObject), MaskObjectPrintPx(AObject), AP);
}

void TCoverEditorForm::MaskStrokeSegment(const TCoverObject& AObject, QPoint AA, QPoint AB) {
  FMask.PaintSegment(MaskBoxOnCanvas(AObject), MaskObjectPrintPx(AObject), AA, AB);
}

// The mask is encoded before the size check; on refusal the buffer is reloaded from the untouched
// MaskPng, the repaint shows the stroke gone, and no history step is made.
void TCoverEditorForm::CommitMaskStroke(TCoverObject* AObject) {
  if (!AObject || !FMask.Buf()) return;
  QString mask = FMask.Encoded();
  if (const QString refusal =
          FProject ? ObjectContentRefusal(*FProject, AObject->MaskPng.size(), mask.size(), FWorking.get()) : QString();
      !refusal.isEmpty()) {
    EnsureMaskBuf(AObject);  // the stroke is taken back
    if (FCanvas) FCanvas->update();
    VYXWarning(refusal, QStringLiteral("Aviso"));
    return;
  }
  AObject->MaskPng = std::move(mask);
  if (FProject) FProject->SetModified(true);
  // MarkPending followed at once by CommitPending turns the stroke into its own snapshot, so each
  // stroke is one undo step.
  MarkPending();
  CommitPending();
  if (FCanvas) FCanvas->update();
}

// A toggle: clicking while already editing leaves mask mode; gradients cannot be masked.
void TCoverEditorForm::MaskEditClick() {
  TCoverObject* o = SelObj();
  if (!o || o->Kind == cokGradient) return;
  if (FMask.Editing()) {
    ExitMaskEdit();
    return;
  }
  // If no buffer can be prepared, mask mode is not entered and the panel stays as it was.
  if (!EnsureMaskBuf(o)) return;
  FMask.Start(FSel);
  FMode = imMask;
  UpdateFxPanel(o);
  FitPanelContent();
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::ExitMaskEdit() {
  if (!FMask.Editing()) return;
  FMask.Stop();  // a stroke in progress is dropped
  // The mode is reset only if it is still the mask mode, so another mode set meanwhile is kept.
  if (FMode == imMask) FMode = imNone;
  if (TCoverObject* o = SelObj()) {
    UpdateFxPanel(o);
    FitPanelContent();
  }
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::MaskClearClick() {
  TCoverObject* o = SelObj();
  if (!o) return;
  // The live buffer can hold painting that a stored PNG lacks, so either one having content is
  // enough to clear.
  const bool live = FMask.Editing() && FMask.Buf();
  if (o->MaskPng.isEmpty() && !live) return;
  // Pending changes are committed first so the clear becomes a separate undo step.
  CommitPending();
  o->MaskPng.clear();
  if (live) FMask.Clear();
  if (FProject) FProject->SetModified(true);
  if (FCanvas) FCanvas->update();
  PushHistory();
}

void TCoverEditorForm::MaskModeClick() {
  FMask.ToggleErase();
  FMkModeBtn->SetCaption(FMask.Brush.Erase ? QStringLiteral("Modo: Apagar") : QStringLiteral("Modo: Restaurar"));
}

void TCoverEditorForm::MaskBrushChange() {
  // The spin boxes hold the values; the sliders are set under FSyncing so their change events do
  // not loop back here.
  if (FSyncing) return;
  FMask.SetBrush(FMkBrush.Spin->Value(), FMkHard.Spin->Value());
  {
    TFlagScope syncing(FSyncing);
    FMkBrush.Slider->SetPosition(FMkBrush.Spin->Value());
    FMkHard.Slider->SetPosition(FMkHard.Spin->Value());
  }
  if (FMask.Editing() && FCanvas) FCanvas->update();
}

void TCoverEditorForm::MaskWheel(int ANotches) {
  // Zero notches do nothing; otherwise the session changes the radius and both brush controls are
  // set to the result.
  if (ANotches == 0) return;
  FMask.WheelRadius(ANotches);
  {
    TFlagScope syncing(FSyncing);
    FMkBrush.Spin->SetValue(FMask.Brush.RadiusPx);
    FMkBrush.Slider->SetPosition(FMask.Brush.RadiusPx);
  }
  if (FCanvas) FCanvas->update();
}

void TCoverEditorForm::DrawMaskCursor(QPainter& ACanvas) {
  const TCoverObject* o = SelObj();
  if (!FMask.Editing() || !FMask.CursorShown() || !o) return;
  // The ring is never under 3 px: a canvas radius of 1.4 rounds to 1 and is drawn at 3.
  const int k = std::max(3, RoundToInt(MaskBrushCanvasRadius(o)));
  const QPoint c = FMask.CursorPt();
  ACanvas.save();
  ACanvas.setBrush(Qt::NoBrush);
  // The coloured ring shows erase or restore mode; the white ring 1 px outside keeps the cursor
  // visible against dark pictures.
  ACanvas.setPen(QPen(ToQColor(FMask.Brush.Erase ? MaskEraseRingColor : MaskRestoreRingColor), 1, Qt::SolidLine));
  ACanvas.drawEllipse(c, k, k);
  ACanvas.setPen(QPen(Qt::white, 1, Qt::SolidLine));
  ACanvas.drawEllipse(c, k + 1, k + 1);
  ACanvas.restore();
}
