// The main window's side of the selected object's shadow and outer glow: the
// rows' coupling, the one-shot effects timer that closes the session's run of
// changes as one objects step, the colours, and which rows show. The run and
// the value rules are the session's (canvas/UEditSessionObjectFx,
// canvas/UObjectFxValues); the rows are the object panel's.
#include <QScopedValueRollback>
#include <QTimer>
#include <functional>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/UObjectFxValues.h"
#include "panels/UObjectPanel.h"
#include "platform/Rounding.h"
#include "ui/UVYXColorDialog.h"

void TMainWindowBuilder::WireObjectFx(TFrmMain& W) {
  TObjectPanel& p = *W.FRightParts.ObjectPanel;
  const auto on = [&W](void (TFrmMain::*AHandler)()) {
    return [&W, AHandler](QWidget&) { W.Guarded([&W, AHandler] { (&W->*AHandler)(); }); };
  };
  p.OnFxChanged = [&W](const TFxBoxValues& AValues) { W.Guarded([&] { W.ObjFxChange(AValues); }); };
  p.OnFxSliderMoved = [&W](int ARow, int APosition) { W.Guarded([&] { W.FxSliderChange(ARow, APosition); }); };
  p.OnShadowDialChanged = [&W](int AAngle) { W.Guarded([&] { W.ShDialChange(AAngle); }); };
  p.OnShColorClick = on(&TFrmMain::ShColorClick);
  p.OnGlColorClick = on(&TFrmMain::GlColorClick);
  p.OnMaskEditClick = on(&TFrmMain::MaskEditClick);
  p.OnMaskClearClick = on(&TFrmMain::MaskClearClick);
  p.OnMaskBrushChanged = [&W](int ARadiusPx, int AHardnessPct) {
    W.Guarded([&] { W.MaskBrushChange(ARadiusPx, AHardnessPct); });
  };
  p.OnMaskModeClick = on(&TFrmMain::MaskModeClick);
}

// An effect or brush row's slider moved: its box follows.
void TFrmMain::FxSliderChange(int ARow, int APosition) {
  if (FSession.Edit().UpdatingProperties || !FRightParts.ObjectPanel) return;
  // The spin edit's own handler applies the value.
  FRightParts.ObjectPanel->SetFxRowValue(ARow, APosition);
}

void TFrmMain::ShDialChange(int AAngle) {
  if (FSession.Edit().UpdatingProperties || !FRightParts.ObjectPanel) return;
  FRightParts.ObjectPanel->SetShadowAngle(AAngle);
}

void TFrmMain::ObjFxChange(const TFxBoxValues& AValues) {
  if (!FRightParts.ObjectPanel || !FSession.SetObjectFx(AValues)) return;
  const TSpreadObject& o = *FSession.SelectedObject();
  {
    const QScopedValueRollback<bool> filling(FSession.Edit().UpdatingProperties, true);
    // A shadow switched on may have taken over the spread's light.
    const int angle = RoundToInt(o.ShadowAngleDeg);
    if (angle != AValues.ShadowAngle) FRightParts.ObjectPanel->SetShadowAngle(angle);
    FRightParts.ObjectPanel->SyncFxSliders();
  }
  FSession.RebuildObjectImages();
  UpdateFxPanelVisibility(o);
  if (FCanvas) FCanvas->update();
  FFxTimer->stop();
  FFxTimer->start();
}

void TFrmMain::FxCommitTick() {
  FFxTimer->stop();
  ApplyRefresh(FSession.CloseFxRun());
}

void TFrmMain::FlushFxUndo() {
  if (FSession.ObjectRuns().IsOpen(oerFx)) FxCommitTick();
}

namespace {

// A colour of the selected object's effects, picked as its own objects step.
void PickEffectColor(TFrmMain& AWindow, TSpreadObject* AObject, TColor TObjectEffects::*AField, const QString& ATitle,
                     const std::function<void(const std::function<void()>&)>& AEdit) {
  if (!AObject) return;
  TColor color = AObject->*AField;
  if (!VYXPickColor(&AWindow, color, ATitle, &AWindow.Project()->Colors())) return;
  AEdit([&] { AObject->*AField = color; });
}

}  // namespace

void TFrmMain::ShColorClick() {
  PickEffectColor(*this, FSession.SelectedObject(), &TObjectEffects::ShadowColor, QStringLiteral("Cor da sombra"),
                  [this](const std::function<void()>& AChange) { EditSelectedObject(AChange); });
}

void TFrmMain::GlColorClick() {
  PickEffectColor(*this, FSession.SelectedObject(), &TObjectEffects::GlowColor, QStringLiteral("Cor do brilho externo"),
                  [this](const std::function<void()>& AChange) { EditSelectedObject(AChange); });
}

// Fills the shadow, glow and brush rows for the object (the panel being filled).
void TFrmMain::FillFxSection(const TSpreadObject& AObject) {
  FRightParts.ObjectPanel->FillEffects(AObject, FSession.Mask().Brush.RadiusPx, FSession.Mask().Brush.HardnessPct);
}

// Shadow and glow rows enabled with their effect; the mask section for images
// and texts, its brush rows while editing this object.
void TFrmMain::UpdateFxPanelVisibility(const TSpreadObject& AObject) {
  if (!FRightParts.ObjectPanel) return;
  TFxSectionState state;
  state.ShadowOn = AObject.ShadowEnabled;
  state.GlowOn = AObject.GlowEnabled;
  state.Maskable = AObject.Kind == sokImage || AObject.Kind == sokText;
  state.HasMask = !AObject.MaskPng.isEmpty();
  state.Editing = FSession.EditingSelectedMask();
  state.Erase = FSession.Mask().Brush.Erase;
  FRightParts.ObjectPanel->ShowFxState(state);
}
