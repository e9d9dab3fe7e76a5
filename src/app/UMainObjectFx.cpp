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
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsToggles.h"

void TFrmMain::WireObjectFx() {
  TObjectPanel& p = *FGradientPanel;
  const auto on = [this](void (TFrmMain::*AHandler)()) {
    return [this, AHandler](QWidget&) { Guarded([this, AHandler] { (this->*AHandler)(); }); };
  };
  p.OnObjFxChange = on(&TFrmMain::ObjFxChange);
  p.OnFxSliderChange = [this](QWidget& ASender) { Guarded([&] { FxSliderChange(ASender); }); };
  p.OnShDialChange = on(&TFrmMain::ShDialChange);
  p.OnShColorClick = on(&TFrmMain::ShColorClick);
  p.OnGlColorClick = on(&TFrmMain::GlColorClick);
  p.OnMaskEditClick = on(&TFrmMain::MaskEditClick);
  p.OnMaskClearClick = on(&TFrmMain::MaskClearClick);
  p.OnMaskBrushChange = on(&TFrmMain::MaskBrushChange);
  p.OnMaskModeClick = on(&TFrmMain::MaskModeClick);
}

void TFrmMain::SyncFxSliders() {
  if (FGradientPanel) FGradientPanel->SyncFxSliders();
}

void TFrmMain::FxSliderChange(QWidget& Sender) {
  if (FEdit.UpdatingProperties || !FGradientPanel) return;
  auto* slider = qobject_cast<TVYXSlider*>(&Sender);
  TVYXSpinEdit* spin = FGradientPanel->FxSpinOf(&Sender);
  // The spin edit's own handler applies the value.
  if (slider && spin) spin->SetValue(slider->Position());
}

void TFrmMain::ShDialChange() {
  if (FEdit.UpdatingProperties || !FGradientPanel) return;
  FGradientPanel->ShAngle()->SetValue(FGradientPanel->ShDial()->Angle());
}

double TFrmMain::SpreadRefShadowAngle(int ASpread, const TSpreadObject* ASkip) const {
  if (!FProject || ASpread < 0 || ASpread >= int(FProject->Spreads().size())) return -1;
  return ::SpreadRefShadowAngle(FProject->Spreads()[size_t(ASpread)].get(), ASkip);
}

void TFrmMain::ObjFxChange() {
  TSpreadObject* o = SelObj();
  if (FEdit.UpdatingProperties || !o || !FGradientPanel) return;
  TObjectPanel& p = *FGradientPanel;
  if (!FObjectRuns.IsOpen(oerFx)) {
    BeginGradientUndo();
    FObjectRuns.Open(oerFx);
  }
  const bool shadowWasOn = o->ShadowEnabled;
  o->ShadowEnabled = p.ShOn()->Checked();
  o->ShadowOpacity = FxOpacityFromBox(p.ShOpacity().Spin->Value(), o->ShadowOpacity);
  o->ShadowAngleDeg = p.ShAngle()->Value();
  o->ShadowDistancePx = p.ShDistance().Spin->Value();
  o->ShadowSizePx = p.ShSize().Spin->Value();
  o->ShadowBlurPx = p.ShSoftness().Spin->Value();
  // The shadows of a spread start with one light direction.
  if (o->ShadowEnabled && !shadowWasOn) {
    const double shared = SpreadRefShadowAngle(FEdit.CurrentSpread, o);
    if (shared >= 0) {
      o->ShadowAngleDeg = shared;
      const QScopedValueRollback<bool> filling(FEdit.UpdatingProperties, true);
      p.ShAngle()->SetValue(RoundToInt(shared));
    }
  }
  o->GlowEnabled = p.GlOn()->Checked();
  o->GlowOpacity = FxOpacityFromBox(p.GlOpacity().Spin->Value(), o->GlowOpacity);
  o->GlowSizePx = p.GlSize().Spin->Value();
  o->GlowBlurPx = p.GlSoftness().Spin->Value();
  {
    const QScopedValueRollback<bool> filling(FEdit.UpdatingProperties, true);
    SyncFxSliders();
  }
  FProject->SetModified(true);
  RebuildSpreadObjectImages();
  UpdateFxPanelVisibility(*o);
  if (FCanvas) FCanvas->update();
  FFxTimer->stop();
  FFxTimer->start();
}

void TFrmMain::FxCommitTick() {
  FFxTimer->stop();
  if (!FObjectRuns.Close(oerFx)) return;
  CommitGradientUndo();
  if (FProject) RedrawObjectSpread();
}

void TFrmMain::FlushFxUndo() {
  if (FObjectRuns.IsOpen(oerFx)) FxCommitTick();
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
  FGradientPanel->FillEffects(AObject, FMask.Brush.RadiusPx, FMask.Brush.HardnessPct);
}

void TFrmMain::UpdateFxPanelVisibility(const TSpreadObject& AObject) {
  if (!FGradientPanel) return;
  TFxSectionState state;
  state.ShadowOn = AObject.ShadowEnabled;
  state.GlowOn = AObject.GlowEnabled;
  state.Maskable = AObject.Kind == sokImage || AObject.Kind == sokText;
  state.HasMask = !AObject.MaskPng.isEmpty();
  state.Editing = EditingSelectedMask();
  state.Erase = FMask.Brush.Erase;
  FGradientPanel->ShowFxState(state);
}
