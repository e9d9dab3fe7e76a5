// The main window's side of the mask brush: entering and leaving mask editing
// for the selected image or text, the live buffer the canvas strokes paint
// into, one objects undo step per stroke, erase and restore, the brush size
// (also by the canvas wheel) and clearing a mask. The brush itself is
// canvas/UMaskBrush.
#include <QLabel>
#include <QScopedValueRollback>
#include <QWheelEvent>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"
#include "render/UGradientObject.h"
#include "ui/UVYXControls.h"

namespace {

bool Maskable(const TSpreadObject* AObject) {
  return AObject && (AObject->Kind == sokImage || AObject->Kind == sokText);
}

}  // namespace

std::uint8_t* TFrmMain::LiveMask(int& AW, int& AH) const {
  AW = FMaskBuf ? FMaskBufW : 0;
  AH = FMaskBuf ? FMaskBufH : 0;
  return FMaskBuf.get();
}

void TFrmMain::FreeMaskBuf() {
  FMaskBuf.reset();
  FMaskBufW = FMaskBufH = 0;
}

bool TFrmMain::EnsureMaskBuf(const TSpreadObject* AObject) {
  FreeMaskBuf();
  if (!AObject || !FProject) return false;
  if (!AObject->MaskPng.isEmpty()) {
    // An undecodable or oversized mask starts from a blank one.
    int w = 0, h = 0;
    TMaskPlane plane = VYXDecodeMask(AObject->MaskPng, w, h);
    if (plane && w > 0 && h > 0) {
      FMaskBuf = std::move(plane);
      FMaskBufW = w;
      FMaskBufH = h;
      return true;
    }
  }
  const QSize size = NewMaskSize(AObject->W * FProject->SpreadWidthCm(), AObject->H * FProject->SpreadHeightCm());
  FMaskBufW = size.width();
  FMaskBufH = size.height();
  FMaskBuf = std::make_unique<std::uint8_t[]>(std::size_t(FMaskBufW) * FMaskBufH);
  std::fill_n(FMaskBuf.get(), std::size_t(FMaskBufW) * FMaskBufH, std::uint8_t(255));
  return true;
}

TMaskBoxOnCanvas TFrmMain::MaskBoxOnCanvas(const TSpreadObject& AObject) const {
  const TCanvasRect r = GradientCanvasRect(AObject);
  return {r.Left, r.Top, r.Right, r.Bottom, AObject.RotationDeg, AObject.FlipH, AObject.FlipV};
}

double TFrmMain::MaskObjectPrintPx(const TSpreadObject& AObject) const {
  return FProject ? FProject->Dpi() * (AObject.W * FProject->SpreadWidthCm() / 2.54) : 0;
}

void TFrmMain::MaskPaintAt(const TSpreadObject* AObject, QPoint APt) {
  if (!AObject || !FMaskBuf) return;
  ::MaskPaintAt(FMaskBuf.get(), FMaskBufW, FMaskBufH, MaskBoxOnCanvas(*AObject), MaskObjectPrintPx(*AObject),
                {FMaskBrushPx, FMaskHardPct, FMaskErase}, APt);
}

double TFrmMain::MaskBrushCanvasRadius(const TSpreadObject* AObject) const {
  if (!AObject || !FProject) return 6;
  return MaskCanvasRadius(FMaskBrushPx, GradientCanvasRect(*AObject).Width(), MaskObjectPrintPx(*AObject));
}

void TFrmMain::MaskStrokeSegment(const TSpreadObject* AObject, QPoint AA, QPoint AB) {
  if (!AObject || !FMaskBuf) return;
  ::MaskStrokeSegment(FMaskBuf.get(), FMaskBufW, FMaskBufH, MaskBoxOnCanvas(*AObject), MaskObjectPrintPx(*AObject),
                      {FMaskBrushPx, FMaskHardPct, FMaskErase}, AA, AB);
}

void TFrmMain::CommitMaskStroke(TSpreadObject* AObject) {
  if (!AObject || !FMaskBuf || !FProject) return;
  AObject->MaskPng = VYXEncodeMask(FMaskBuf.get(), FMaskBufW, FMaskBufH);
  FProxies.SpreadObjects().ForgetMask(AObject);
  CommitGradientUndo();
  RedrawObjectSpread();
}

void TFrmMain::MaskEditClick() {
  const TSpreadObject* o = SelObj();
  if (!Maskable(o)) return;
  if (FMaskEditGrad >= 0 && FMaskEditGrad == FEdit.SelectedGradient) {
    ExitMaskEdit();
    return;
  }
  ExitMaskEdit();
  if (!EnsureMaskBuf(o)) return;
  FMaskEditGrad = FEdit.SelectedGradient;
  FEdit.InteractiveRendering = true;
  FMaskCursorShow = false;
  UpdateGradientPanel();
  FStatus->setText(QStringLiteral("Editando máscara — pinte sobre o objeto (Esc ou \"Concluir\" para sair)."));
  if (FCanvas) FCanvas->update();
}

void TFrmMain::ExitMaskEdit() {
  if (FMaskEditGrad < 0) return;
  FMaskEditGrad = -1;
  FMaskPainting = false;
  FMaskCursorShow = false;
  FEdit.InteractiveRendering = false;
  FreeMaskBuf();
  if (FGradientPanel && FGradientPanel->isVisible()) UpdateGradientPanel();
  if (FCanvas) FCanvas->update();
}

void TFrmMain::MaskModeClick() {
  FMaskErase = !FMaskErase;
  if (FGradientPanel) FGradientPanel->ShowMaskMode(FMaskErase);
}

void TFrmMain::MaskBrushChange() {
  if (FEdit.UpdatingProperties || !FGradientPanel) return;
  const TFxRow& radius = FGradientPanel->MaskBrush();
  FMaskBrushPx = std::clamp(radius.Spin->Value(), 2, radius.Spin->MaxValue());
  FMaskHardPct = std::clamp(FGradientPanel->MaskHardness().Spin->Value(), 0, 100);
  {
    const QScopedValueRollback<bool> filling(FEdit.UpdatingProperties, true);
    radius.Slider->SetPosition(radius.Spin->Value());
    FGradientPanel->MaskHardness().Slider->SetPosition(FGradientPanel->MaskHardness().Spin->Value());
  }
  if (FMaskEditGrad >= 0 && FCanvas) FCanvas->update();
}

void TFrmMain::MaskClearClick() {
  TSpreadObject* o = SelObj();
  if (!o) return;
  const bool editingThis = FMaskEditGrad >= 0 && FMaskEditGrad == FEdit.SelectedGradient;
  if (o->MaskPng.isEmpty() && !editingThis) return;
  BeginGradientUndo();
  o->MaskPng.clear();
  FProxies.SpreadObjects().ForgetMask(o);
  if (editingThis && FMaskBuf) std::fill_n(FMaskBuf.get(), std::size_t(FMaskBufW) * FMaskBufH, std::uint8_t(255));
  CommitGradientUndo();
  GradientChanged();
}

void TFrmMain::CanvasMouseWheel(const QWheelEvent& AEvent, bool& AHandled) {
  if (FMaskEditGrad < 0) return;
  AHandled = true;
  // Whole notches only: a touchpad's small steps add up to one.
  const int notches = FMaskWheel.Notches(AEvent);
  if (notches == 0) return;
  FMaskBrushPx = MaskWheelRadius(FMaskBrushPx, notches);
  if (FGradientPanel) {
    const QScopedValueRollback<bool> filling(FEdit.UpdatingProperties, true);
    FGradientPanel->MaskBrush().Spin->SetValue(FMaskBrushPx);
    FGradientPanel->MaskBrush().Slider->SetPosition(FMaskBrushPx);
  }
  if (FCanvas) FCanvas->update();
}

bool TFrmMain::MaskCanvasPress(Qt::MouseButton AButton, QPoint APt) {
  if (FMaskEditGrad < 0 || !SelObj() || AButton != Qt::LeftButton) return false;
  if (!CanEditSpread(FEdit.CurrentSpread)) return true;
  FMaskPainting = true;
  FMaskLastPt = FMaskCursorPt = APt;
  FMaskCursorShow = true;
  BeginGradientUndo();
  MaskPaintAt(SelObj(), APt);
  if (FCanvas) FCanvas->update();
  return true;
}

bool TFrmMain::MaskCanvasMove(Qt::MouseButtons AButtons, QPoint APt) {
  if (FMaskEditGrad < 0 || !SelObj()) return false;
  FMaskCursorPt = APt;
  FMaskCursorShow = true;
  if (FMaskPainting && (AButtons & Qt::LeftButton)) {
    MaskStrokeSegment(SelObj(), FMaskLastPt, APt);
    FMaskLastPt = APt;
  }
  if (FCanvas) FCanvas->update();
  return true;
}

bool TFrmMain::MaskCanvasRelease() {
  if (FMaskEditGrad < 0 || !SelObj()) return false;
  if (FMaskPainting) {
    FMaskPainting = false;
    CommitMaskStroke(SelObj());
  }
  return true;
}
