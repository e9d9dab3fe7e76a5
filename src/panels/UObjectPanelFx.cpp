// The object panel's shadow, glow and mask rows: their values, which of them
// are enabled and shown, and the captions of the mask buttons.
#include <QLabel>

#include "canvas/UObjectFxValues.h"
#include "panels/UObjectPanel.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXWindowLook.h"

// The fixed order gives the row numbers used by OnFxSliderMoved and SetFxRowValue. Rows 0 to 3 are
// shadow opacity, distance, size and softness; rows 4 to 6 are glow opacity, size and softness;
// row 7 is the brush radius and row 8 the hardness.
std::array<const TFxRow*, 9> TObjectPanel::FxRows() const {
  return {&FShOpa, &FShDist, &FShSize, &FShBlur, &FGlOpa, &FGlSize, &FGlBlur, &FMkBrush, &FMkHard};
}

// Searches by pointer; any widget that is no row's slider, such as the dial, gives -1.
int TObjectPanel::FxRowOf(const QWidget* ASlider) const {
  const auto rows = FxRows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]->Slider == ASlider) return int(i);
  return -1;
}

// A row number outside 0 to 8 is ignored.
void TObjectPanel::SetFxRowValue(int ARow, int AValue) {
  const auto rows = FxRows();
  if (ARow >= 0 && size_t(ARow) < rows.size()) rows[size_t(ARow)]->Spin->SetValue(AValue);
}

void TObjectPanel::SetShadowAngle(int AAngle) { FShAngle->SetValue(AAngle); }

// Unlike SetFxRowValue, this moves the slider as well as the box.
void TObjectPanel::SetMaskBrushRadius(int ARadiusPx) {
  FMkBrush.Spin->SetValue(ARadiusPx);
  FMkBrush.Slider->SetPosition(ARadiusPx);
}

void TObjectPanel::SyncMaskBrushSliders() {
  FMkBrush.Slider->SetPosition(FMkBrush.Spin->Value());
  FMkHard.Slider->SetPosition(FMkHard.Spin->Value());
}

// Values come from the spin edits, never from the sliders.
TFxBoxValues TObjectPanel::FxValues() const {
  TFxBoxValues v;
  v.ShadowOn = FShOn->Checked();
  v.ShadowOpacityPct = FShOpa.Spin->Value();
  v.ShadowAngle = FShAngle->Value();
  v.ShadowDistance = FShDist.Spin->Value();
  v.ShadowSize = FShSize.Spin->Value();
  v.ShadowSoftness = FShBlur.Spin->Value();
  v.GlowOn = FGlOn->Checked();
  v.GlowOpacityPct = FGlOpa.Spin->Value();
  v.GlowSize = FGlSize.Spin->Value();
  v.GlowSoftness = FGlBlur.Spin->Value();
  return v;
}

void TObjectPanel::SyncFxSliders() {
  for (const TFxRow* row : FxRows()) row->Slider->SetPosition(row->Spin->Value());
  FShDial->SetAngle(FShAngle->Value());
}

// Opacity arrives as a byte and is shown as a percentage. Each effect value is clamped to its
// row's range, so an out-of-range value shows at the range edge. The brush values are set as
// given.
void TObjectPanel::FillEffects(const TObjectEffects& AFx, int ABrushPx, int AHardnessPct) {
  FShOn->SetChecked(AFx.ShadowEnabled);
  FGlOn->SetChecked(AFx.GlowEnabled);
  // These swatches are found by object name, so they keep the names given in BuildEffects.
  VYXSetBackground(*findChild<QWidget*>(QStringLiteral("FShSwatch")), AFx.ShadowColor);
  VYXSetBackground(*findChild<QWidget*>(QStringLiteral("FGlSwatch")), AFx.GlowColor);
  FShOpa.Spin->SetValue(FxBoxValue(ByteToPercent(AFx.ShadowOpacity), 0, 100));
  FShAngle->SetValue(FxBoxValue(AFx.ShadowAngleDeg, 0, 360));
  FShDist.Spin->SetValue(FxBoxValue(AFx.ShadowDistancePx, 0, 600));
  FShSize.Spin->SetValue(FxBoxValue(AFx.ShadowSizePx, 0, 200));
  FShBlur.Spin->SetValue(FxBoxValue(AFx.ShadowBlurPx, 0, 400));
  FGlOpa.Spin->SetValue(FxBoxValue(ByteToPercent(AFx.GlowOpacity), 0, 100));
  FGlSize.Spin->SetValue(FxBoxValue(AFx.GlowSizePx, 0, 300));
  FGlBlur.Spin->SetValue(FxBoxValue(AFx.GlowBlurPx, 0, 400));
  FMkBrush.Spin->SetValue(ABrushPx);
  FMkHard.Spin->SetValue(AHardnessPct);
  SyncFxSliders();
}

void TObjectPanel::ShowFxState(const TFxSectionState& AState) {
  const auto enable = [](const QList<QWidget*>& AControls, bool AOn) {
    for (QWidget* control : AControls) control->setEnabled(AOn);
  };
  const auto rowOf = [](const TFxRow& ARow) { return QList<QWidget*>{ARow.Label, ARow.Slider, ARow.Spin}; };
  const auto named = [this](const char* AName) { return findChild<QWidget*>(QLatin1String(AName)); };
  // The shadow's controls, dial and direction included, are enabled only while the shadow is on.
  // The switches themselves are never disabled here, so an effect can always be turned back on.
  enable(QList<QWidget*>{named("FShColorBtn"), named("FShSwatch"), named("FShAngLbl"), FShDial, FShAngle} +
             rowOf(FShOpa) + rowOf(FShDist) + rowOf(FShSize) + rowOf(FShBlur),
         AState.ShadowOn);
  enable(QList<QWidget*>{named("FGlColorBtn"), named("FGlSwatch")} + rowOf(FGlOpa) + rowOf(FGlSize) + rowOf(FGlBlur),
         AState.GlowOn);

  auto* editBtn = findChild<TVYXButton*>(QStringLiteral("FMkEditBtn"));
  auto* info = findChild<QLabel*>(QStringLiteral("FMkInfoLbl"));
  // The header, edit button and hint show only for maskable objects. The clear button shows only
  // when a mask exists, and the brush rows and mode button only while a maskable object is being
  // edited.
  for (QWidget* control : {named("FMkHdr"), static_cast<QWidget*>(editBtn), static_cast<QWidget*>(info)})
    control->setVisible(AState.Maskable);
  named("FMkClearBtn")->setVisible(AState.Maskable && AState.HasMask);
  const bool editing = AState.Maskable && AState.Editing;
  for (QWidget* control : rowOf(FMkBrush) + rowOf(FMkHard) + QList<QWidget*>{FMkModeBtn}) control->setVisible(editing);
  editBtn->SetCaption(editing ? QStringLiteral("Concluir máscara") : QStringLiteral("Editar máscara"));
  if (editing)
    info->setText(QStringLiteral("Pinte sobre o objeto para esconder (Apagar) ou trazer de volta (Restaurar)."));
  else if (AState.Maskable && AState.HasMask)
    info->setText(QStringLiteral("Máscara ativa. \"Editar máscara\" para ajustar."));
  else
    info->clear();
  // Comes after the visibility changes, because ShowMaskMode updates the caption only when the
  // button would be visible.
  ShowMaskMode(AState.Erase);
}

void TObjectPanel::ShowMaskMode(bool AErase) {
  // isVisibleTo(this) ignores whether the panel itself is shown, so a hidden panel still gets the
  // caption. While the brush rows are hidden, the old caption stays.
  if (FMkModeBtn->isVisibleTo(this))
    FMkModeBtn->SetCaption(AErase ? QStringLiteral("Modo: Apagar") : QStringLiteral("Modo: Restaurar"));
}
