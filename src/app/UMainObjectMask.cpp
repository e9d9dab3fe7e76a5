// The main window's side of the mask brush: entering and leaving mask editing
// for the selected image or text, the live buffer the canvas strokes paint
// into, one objects undo step per stroke, erase and restore, the brush size
// (also by the canvas wheel) and clearing a mask. The brush, the live buffer
// and the stroke are the mask session's (canvas/UMaskBrushSession).
#include <QLabel>
#include <QScopedValueRollback>
#include <QWheelEvent>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"

namespace {

bool Maskable(const TSpreadObject* AObject) {
  return AObject && (AObject->Kind == sokImage || AObject->Kind == sokText);
}

}  // namespace

const std::uint8_t* TFrmMain::LiveMask(int& AW, int& AH) const {
  AW = FSession.Mask().BufW();
  AH = FSession.Mask().BufH();
  return FSession.Mask().Buf();
}

bool TFrmMain::EnsureMaskBuf(const TSpreadObject* AObject) {
  if (!AObject || !FSession.Project()) {
    FSession.Mask().FreeBuffers();
    return false;
  }
  // An undecodable or oversized mask starts from a blank one.
  FSession.Mask().Load(AObject->MaskPng,
             NewMaskSize(AObject->W * FSession.Project()->SpreadWidthCm(), AObject->H * FSession.Project()->SpreadHeightCm()));
  return true;
}

TMaskBoxOnCanvas TFrmMain::MaskBoxOnCanvas(const TSpreadObject& AObject) const {
  const TCanvasRect r = GradientCanvasRect(AObject);
  return {r.Left, r.Top, r.Right, r.Bottom, AObject.RotationDeg, AObject.FlipH, AObject.FlipV};
}

double TFrmMain::MaskObjectPrintPx(const TSpreadObject& AObject) const {
  return FSession.Project() ? FSession.Project()->Dpi() * (AObject.W * FSession.Project()->SpreadWidthCm() / 2.54) : 0;
}

double TFrmMain::MaskBrushCanvasRadius(const TSpreadObject* AObject) const {
  if (!AObject || !FSession.Project()) return 6;
  return FSession.Mask().CanvasRadius(MaskBoxOnCanvas(*AObject), MaskObjectPrintPx(*AObject));
}

void TFrmMain::CommitMaskStroke(TSpreadObject* AObject) {
  if (!AObject || !FSession.Mask().Buf() || !FSession.Project()) return;
  AObject->MaskPng = FSession.Mask().Encoded();
  FSession.Proxies().SpreadObjects().ForgetMask(AObject);
  CommitGradientUndo();
  RedrawObjectSpread();
}

bool TFrmMain::EditingSelectedMask() const {
  return FSession.Mask().Editing() && FSession.Mask().Target() == FSession.Edit().SelectedGradient;
}

void TFrmMain::MaskEditClick() {
  const TSpreadObject* o = SelObj();
  if (!Maskable(o)) return;
  if (EditingSelectedMask()) {
    ExitMaskEdit();
    return;
  }
  ExitMaskEdit();
  if (!EnsureMaskBuf(o)) return;
  FSession.Mask().Start(FSession.Edit().SelectedGradient);
  FSession.Edit().InteractiveRendering = true;
  UpdateGradientPanel();
  FPagesStrip->SetStatusText(QStringLiteral("Editando máscara — pinte sobre o objeto (Esc ou \"Concluir\" para sair)."));
  if (FCanvas) FCanvas->update();
}

void TFrmMain::ExitMaskEdit() {
  if (!FSession.Mask().Editing()) return;
  FSession.Mask().Stop();
  FSession.Edit().InteractiveRendering = false;
  if (FGradientPanel && FGradientPanel->isVisible()) UpdateGradientPanel();
  if (FCanvas) FCanvas->update();
}

void TFrmMain::MaskModeClick() {
  FSession.Mask().ToggleErase();
  if (FGradientPanel) FGradientPanel->ShowMaskMode(FSession.Mask().Brush.Erase);
}

void TFrmMain::MaskBrushChange(int ARadiusPx, int AHardnessPct) {
  if (FSession.Edit().UpdatingProperties || !FGradientPanel) return;
  FSession.Mask().SetBrush(ARadiusPx, AHardnessPct);
  {
    const QScopedValueRollback<bool> filling(FSession.Edit().UpdatingProperties, true);
    FGradientPanel->SyncMaskBrushSliders();
  }
  if (FSession.Mask().Editing() && FCanvas) FCanvas->update();
}

void TFrmMain::MaskClearClick() {
  TSpreadObject* o = SelObj();
  if (!o) return;
  const bool editingThis = EditingSelectedMask();
  if (o->MaskPng.isEmpty() && !editingThis) return;
  BeginGradientUndo();
  o->MaskPng.clear();
  FSession.Proxies().SpreadObjects().ForgetMask(o);
  if (editingThis) FSession.Mask().Clear();
  CommitGradientUndo();
  GradientChanged();
}

void TFrmMain::CanvasMouseWheel(const QWheelEvent& AEvent, bool& AHandled) {
  if (!FSession.Mask().Editing()) return;
  AHandled = true;
  // Whole notches only: a touchpad's small steps add up to one.
  const int notches = FMaskWheel.Notches(AEvent);
  if (notches == 0) return;
  FSession.Mask().WheelRadius(notches);
  if (FGradientPanel) {
    const QScopedValueRollback<bool> filling(FSession.Edit().UpdatingProperties, true);
    FGradientPanel->SetMaskBrushRadius(FSession.Mask().Brush.RadiusPx);
  }
  if (FCanvas) FCanvas->update();
}

bool TFrmMain::MaskCanvasPress(Qt::MouseButton AButton, QPoint APt) {
  const TSpreadObject* o = SelObj();
  if (!FSession.Mask().Editing() || !o || AButton != Qt::LeftButton) return false;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) return true;
  BeginGradientUndo();
  FSession.Mask().Press(MaskBoxOnCanvas(*o), MaskObjectPrintPx(*o), APt);
  if (FCanvas) FCanvas->update();
  return true;
}

bool TFrmMain::MaskCanvasMove(Qt::MouseButtons AButtons, QPoint APt) {
  const TSpreadObject* o = SelObj();
  if (!FSession.Mask().Editing() || !o) return false;
  FSession.Mask().Move(MaskBoxOnCanvas(*o), MaskObjectPrintPx(*o), APt, AButtons & Qt::LeftButton);
  if (FCanvas) FCanvas->update();
  return true;
}

bool TFrmMain::MaskCanvasRelease() {
  if (!FSession.Mask().Editing() || !SelObj()) return false;
  if (FSession.Mask().Release()) CommitMaskStroke(SelObj());
  return true;
}
