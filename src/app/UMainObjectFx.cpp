// The main window's side of the selected object's shadow and outer glow: the
// rows' coupling, a run of changes applied live and folded into one objects
// undo step by the one-shot effects timer, the colours, and which rows show.
// The value rules are canvas/UObjectFxValues; the rows are the object panel's.
#include <QScopedValueRollback>
#include <QTimer>
#include <functional>

#include "app/UMain.h"
#include "canvas/UObjectFxValues.h"
#include "panels/UObjectPanel.h"
#include "platform/Rounding.h"
#include "ui/UVYXColorDialog.h"

void TFrmMain::WireObjectFx() {
  TObjectPanel& p = *FGradientPanel;
  const auto on = [this](void (TFrmMain::*AHandler)()) {
    return [this, AHandler](QWidget&) { Guarded([this, AHandler] { (this->*AHandler)(); }); };
  };
  p.OnFxChanged = [this](const TFxBoxValues& AValues) { Guarded([&] { ObjFxChange(AValues); }); };
  p.OnFxSliderMoved = [this](int ARow, int APosition) { Guarded([&] { FxSliderChange(ARow, APosition); }); };
  p.OnShadowDialChanged = [this](int AAngle) { Guarded([&] { ShDialChange(AAngle); }); };
  p.OnShColorClick = on(&TFrmMain::ShColorClick);
  p.OnGlColorClick = on(&TFrmMain::GlColorClick);
  p.OnMaskEditClick = on(&TFrmMain::MaskEditClick);
  p.OnMaskClearClick = on(&TFrmMain::MaskClearClick);
  p.OnMaskBrushChanged = [this](int ARadiusPx, int AHardnessPct) {
    Guarded([&] { MaskBrushChange(ARadiusPx, AHardnessPct); });
  };
  p.OnMaskModeClick = on(&TFrmMain::MaskModeClick);
}

void TFrmMain::FxSliderChange(int ARow, int APosition) {
  if (FSession.Edit().UpdatingProperties || !FGradientPanel) return;
  // The spin edit's own handler applies the value.
  FGradientPanel->SetFxRowValue(ARow, APosition);
}

void TFrmMain::ShDialChange(int AAngle) {
  if (FSession.Edit().UpdatingProperties || !FGradientPanel) return;
  FGradientPanel->SetShadowAngle(AAngle);
}

double TFrmMain::SpreadRefShadowAngle(int ASpread, const TSpreadObject* ASkip) const {
  if (!FSession.Project() || ASpread < 0 || ASpread >= int(FSession.Project()->Spreads().size())) return -1;
  return ::SpreadRefShadowAngle(FSession.Project()->Spreads()[size_t(ASpread)].get(), ASkip);
}

void TFrmMain::ObjFxChange(const TFxBoxValues& AValues) {
  TSpreadObject* o = SelObj();
  if (FSession.Edit().UpdatingProperties || !o || !FGradientPanel) return;
  TObjectPanel& p = *FGradientPanel;
  if (!FSession.ObjectRuns().IsOpen(oerFx)) {
    BeginGradientUndo();
    FSession.ObjectRuns().Open(oerFx);
  }
  const bool shadowWasOn = o->ShadowEnabled;
  o->ShadowEnabled = AValues.ShadowOn;
  o->ShadowOpacity = FxOpacityFromBox(AValues.ShadowOpacityPct, o->ShadowOpacity);
  o->ShadowAngleDeg = AValues.ShadowAngle;
  o->ShadowDistancePx = AValues.ShadowDistance;
  o->ShadowSizePx = AValues.ShadowSize;
  o->ShadowBlurPx = AValues.ShadowSoftness;
  // The shadows of a spread start with one light direction.
  if (o->ShadowEnabled && !shadowWasOn) {
    const double shared = SpreadRefShadowAngle(FSession.Edit().CurrentSpread, o);
    if (shared >= 0) {
      o->ShadowAngleDeg = shared;
      const QScopedValueRollback<bool> filling(FSession.Edit().UpdatingProperties, true);
      p.SetShadowAngle(RoundToInt(shared));
    }
  }
  o->GlowEnabled = AValues.GlowOn;
  o->GlowOpacity = FxOpacityFromBox(AValues.GlowOpacityPct, o->GlowOpacity);
  o->GlowSizePx = AValues.GlowSize;
  o->GlowBlurPx = AValues.GlowSoftness;
  {
    const QScopedValueRollback<bool> filling(FSession.Edit().UpdatingProperties, true);
    p.SyncFxSliders();
  }
  FSession.Project()->SetModified(true);
  RebuildSpreadObjectImages();
  UpdateFxPanelVisibility(*o);
  if (FCanvas) FCanvas->update();
  FFxTimer->stop();
  FFxTimer->start();
}

void TFrmMain::FxCommitTick() {
  FFxTimer->stop();
  if (!FSession.ObjectRuns().Close(oerFx)) return;
  CommitGradientUndo();
  if (FSession.Project()) RedrawObjectSpread();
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
  PickEffectColor(*this, SelObj(), &TObjectEffects::ShadowColor, QStringLiteral("Cor da sombra"),
                  [this](const std::function<void()>& AChange) { EditSelectedObject(AChange); });
}

void TFrmMain::GlColorClick() {
  PickEffectColor(*this, SelObj(), &TObjectEffects::GlowColor, QStringLiteral("Cor do brilho externo"),
                  [this](const std::function<void()>& AChange) { EditSelectedObject(AChange); });
}

void TFrmMain::FillFxSection(const TSpreadObject& AObject) {
  FGradientPanel->FillEffects(AObject, FSession.Mask().Brush.RadiusPx, FSession.Mask().Brush.HardnessPct);
}

void TFrmMain::UpdateFxPanelVisibility(const TSpreadObject& AObject) {
  if (!FGradientPanel) return;
  TFxSectionState state;
  state.ShadowOn = AObject.ShadowEnabled;
  state.GlowOn = AObject.GlowEnabled;
  state.Maskable = AObject.Kind == sokImage || AObject.Kind == sokText;
  state.HasMask = !AObject.MaskPng.isEmpty();
  state.Editing = EditingSelectedMask();
  state.Erase = FSession.Mask().Brush.Erase;
  FGradientPanel->ShowFxState(state);
}
