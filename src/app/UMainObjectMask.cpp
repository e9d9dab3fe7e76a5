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
  AW = FMask.BufW();
  AH = FMask.BufH();
  return FMask.Buf();
}

bool TFrmMain::EnsureMaskBuf(const TSpreadObject* AObject) {
  if (!AObject || !FProject) {
    FMask.FreeBuffers();
    return false;
  }
  // An undecodable or oversized mask starts from a blank one.
  FMask.Load(AObject->MaskPng,
             NewMaskSize(AObject->W * FProject->SpreadWidthCm(), AObject->H * FProject->SpreadHeightCm()));
  return true;
}

TMaskBoxOnCanvas TFrmMain::MaskBoxOnCanvas(const TSpreadObject& AObject) const {
  const TCanvasRect r = GradientCanvasRect(AObject);
  return {r.Left, r.Top, r.Right, r.Bottom, AObject.RotationDeg, AObject.FlipH, AObject.FlipV};
}

double TFrmMain::MaskObjectPrintPx(const TSpreadObject& AObject) const {
  return FProject ? FProject->Dpi() * (AObject.W * FProject->SpreadWidthCm() / 2.54) : 0;
}

double TFrmMain::MaskBrushCanvasRadius(const TSpreadObject* AObject) const {
  if (!AObject || !FProject) return 6;
  return FMask.CanvasRadius(MaskBoxOnCanvas(*AObject), MaskObjectPrintPx(*AObject));
}

void TFrmMain::CommitMaskStroke(TSpreadObject* AObject) {
  if (!AObject || !FMask.Buf() || !FProject) return;
  AObject->MaskPng = FMask.Encoded();
  FProxies.SpreadObjects().ForgetMask(AObject);
  CommitGradientUndo();
  RedrawObjectSpread();
}

bool TFrmMain::EditingSelectedMask() const {
  return FMask.Editing() && FMask.Target() == FEdit.SelectedGradient;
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
  FMask.Start(FEdit.SelectedGradient);
  FEdit.InteractiveRendering = true;
  UpdateGradientPanel();
  FPagesStrip->SetStatusText(QStringLiteral("Editando máscara — pinte sobre o objeto (Esc ou \"Concluir\" para sair)."));
  if (FCanvas) FCanvas->update();
}

void TFrmMain::ExitMaskEdit() {
  if (!FMask.Editing()) return;
  FMask.Stop();
  FEdit.InteractiveRendering = false;
  if (FGradientPanel && FGradientPanel->isVisible()) UpdateGradientPanel();
  if (FCanvas) FCanvas->update();
}

void TFrmMain::MaskModeClick() {
  FMask.ToggleErase();
  if (FGradientPanel) FGradientPanel->ShowMaskMode(FMask.Brush.Erase);
}

void TFrmMain::MaskBrushChange(int ARadiusPx, int AHardnessPct) {
  if (FEdit.UpdatingProperties || !FGradientPanel) return;
  FMask.SetBrush(ARadiusPx, AHardnessPct);
  {
    const QScopedValueRollback<bool> filling(FEdit.UpdatingProperties, true);
    FGradientPanel->SyncMaskBrushSliders();
  }
  if (FMask.Editing() && FCanvas) FCanvas->update();
}

void TFrmMain::MaskClearClick() {
  TSpreadObject* o = SelObj();
  if (!o) return;
  const bool editingThis = EditingSelectedMask();
  if (o->MaskPng.isEmpty() && !editingThis) return;
  BeginGradientUndo();
  o->MaskPng.clear();
  FProxies.SpreadObjects().ForgetMask(o);
  if (editingThis) FMask.Clear();
  CommitGradientUndo();
  GradientChanged();
}

void TFrmMain::CanvasMouseWheel(const QWheelEvent& AEvent, bool& AHandled) {
  if (!FMask.Editing()) return;
  AHandled = true;
  // Whole notches only: a touchpad's small steps add up to one.
  const int notches = FMaskWheel.Notches(AEvent);
  if (notches == 0) return;
  FMask.WheelRadius(notches);
  if (FGradientPanel) {
    const QScopedValueRollback<bool> filling(FEdit.UpdatingProperties, true);
    FGradientPanel->SetMaskBrushRadius(FMask.Brush.RadiusPx);
  }
  if (FCanvas) FCanvas->update();
}

bool TFrmMain::MaskCanvasPress(Qt::MouseButton AButton, QPoint APt) {
  const TSpreadObject* o = SelObj();
  if (!FMask.Editing() || !o || AButton != Qt::LeftButton) return false;
  if (!CanEditSpread(FEdit.CurrentSpread)) return true;
  BeginGradientUndo();
  FMask.Press(MaskBoxOnCanvas(*o), MaskObjectPrintPx(*o), APt);
  if (FCanvas) FCanvas->update();
  return true;
}

bool TFrmMain::MaskCanvasMove(Qt::MouseButtons AButtons, QPoint APt) {
  const TSpreadObject* o = SelObj();
  if (!FMask.Editing() || !o) return false;
  FMask.Move(MaskBoxOnCanvas(*o), MaskObjectPrintPx(*o), APt, AButtons & Qt::LeftButton);
  if (FCanvas) FCanvas->update();
  return true;
}

bool TFrmMain::MaskCanvasRelease() {
  if (!FMask.Editing() || !SelObj()) return false;
  if (FMask.Release()) CommitMaskStroke(SelObj());
  return true;
}
