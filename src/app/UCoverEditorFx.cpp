// The cover designer's effects group: shadow and glow of the selected object.
// A change reaches the working copy at once and stays pending in the history
// until the next commit point (a slider's release, a gesture, a colour pick),
// so a slider drag is one step. Every change marks the project modified, as
// its colour list and effects may have changed whatever the designer's end.
#include <QLabel>

#include "canvas/UObjectFxValues.h"
#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "platform/FlagScope.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXWindowLook.h"

// Each row pairs a slider with its spin box; SyncFxSliders and FxSliderChange walk this list, so a
// row left out here stops mirroring between its two controls.
std::vector<TFxRow*> TCoverEditorForm::FxRows() {
  return {&FShOpa, &FShDist, &FShSize, &FShBlur, &FGlOpa, &FGlSize, &FGlBlur, &FMkBrush, &FMkHard};
}

// Copies the spin values to the sliders and the angle to the dial; both callers hold FSyncing, so
// the slider events this raises return early in FxSliderChange.
void TCoverEditorForm::SyncFxSliders() {
  for (TFxRow* row : FxRows()) row->Slider->SetPosition(row->Spin->Value());
  FShDial->SetAngle(FShAngle->Value());
}

// The spin box holds the value; a slider only writes into the row whose slider sent the event.
void TCoverEditorForm::FxSliderChange(QWidget& ASender) {
  if (FSyncing) return;
  for (TFxRow* row : FxRows())
    if (row->Slider == &ASender) row->Spin->SetValue(row->Slider->Position());
}

void TCoverEditorForm::ShDialChange() {
  if (!FSyncing) FShAngle->SetValue(FShDial->Angle());
}

void TCoverEditorForm::ObjFxChange() {
  if (FSyncing) return;
  TCoverObject* o = SelObj();
  if (!o) return;
  // Read before the checkbox is applied, so the switch from off to on can be detected below.
  const bool wasOn = o->ShadowEnabled;
  o->ShadowEnabled = FShOn->Checked();
  o->ShadowOpacity = PercentToByte(FShOpa.Spin->Value());
  o->ShadowAngleDeg = FShAngle->Value();
  o->ShadowDistancePx = FShDist.Spin->Value();
  o->ShadowSizePx = FShSize.Spin->Value();
  o->ShadowBlurPx = FShBlur.Spin->Value();
  // Lives to the end of the method, so the angle box and slider updates below return early instead
  // of re-entering this handler.
  TFlagScope syncing(FSyncing);
  if (o->ShadowEnabled && !wasOn) {
    // A new shadow takes the light of the cover's other shadows.
    const double a = FirstShadowAngle(FWorking->Objects(), o);
    // A negative result counts as no other shadow found, and the angle typed in the box stays.
    if (a >= 0) {
      o->ShadowAngleDeg = a;
      FShAngle->SetValue(FxWrappedAngle(a));
    }
  }
  o->GlowEnabled = FGlOn->Checked();
  o->GlowOpacity = PercentToByte(FGlOpa.Spin->Value());
  o->GlowSizePx = FGlSize.Spin->Value();
  o->GlowBlurPx = FGlBlur.Spin->Value();
  SyncFxSliders();
  // The project is marked modified even if no value changed; MarkPending leaves the undo snapshot
  // to the next commit point.
  if (FProject) FProject->SetModified(true);
  if (FCanvas) FCanvas->update();
  MarkPending();
}

void TCoverEditorForm::FxShColorClick() {
  if (TCoverObject* o = SelObj()) PickCoverColor(o->ShadowColor, QStringLiteral("Cor da sombra"), FShSwatch);
}

void TCoverEditorForm::FxGlColorClick() {
  if (TCoverObject* o = SelObj()) PickCoverColor(o->GlowColor, QStringLiteral("Cor do brilho externo"), FGlSwatch);
}

void TCoverEditorForm::UpdateFxPanel(TCoverObject* AObject) {
  if (!AObject) {
    FFxGrp->setVisible(false);
    return;
  }
  const TCoverObject& o = *AObject;
  // Gradients get no mask controls; every other kind does.
  const bool maskable = o.Kind != cokGradient;
  // The group goes below whichever of the text or gradient group is shown, with a 6 px gap, and
  // text wins if both are; e.g. FSubPanelY 100 and a text group 80 high give top 186.
  int top = FSubPanelY;
  if (!FTxtGrp->isHidden())
    top += FTxtGrp->height() + 6;
  else if (!FGradGrp->isHidden())
    top += FGradGrp->height() + 6;
  FFxGrp->move(0, top);
  {
    TFlagScope syncing(FSyncing);
    FShOn->SetChecked(o.ShadowEnabled);
    FGlOn->SetChecked(o.GlowEnabled);
    // Only the low 24 bits are kept for the swatch, so any bits above the colour are ignored.
    VYXSetBackground(*FShSwatch, o.ShadowColor & 0xFFFFFF);
    VYXSetBackground(*FGlSwatch, o.GlowColor & 0xFFFFFF);
    FShOpa.Spin->SetValue(ByteToPercent(o.ShadowOpacity));
    FGlOpa.Spin->SetValue(ByteToPercent(o.GlowOpacity));
    FShAngle->SetValue(FxWrappedAngle(o.ShadowAngleDeg));
    // Stored values are fitted into each box's range before display, for example 0 to 200 for
    // shadow distance and 2 to 400 for the mask brush.
    FShDist.Spin->SetValue(FxBoxValue(o.ShadowDistancePx, 0, 200));
    FShSize.Spin->SetValue(FxBoxValue(o.ShadowSizePx, 0, 100));
    FShBlur.Spin->SetValue(FxBoxValue(o.ShadowBlurPx, 0, 100));
    FGlSize.Spin->SetValue(FxBoxValue(o.GlowSizePx, 0, 100));
    FGlBlur.Spin->SetValue(FxBoxValue(o.GlowBlurPx, 0, 100));
    FMkBrush.Spin->SetValue(FxBoxValue(FMask.Brush.RadiusPx, 2, 400));
    FMkHard.Spin->SetValue(FxBoxValue(FMask.Brush.HardnessPct, 0, 100));
    SyncFxSliders();
  }
  for (QWidget* c : {static_cast<QWidget*>(FMkHdr), static_cast<QWidget*>(FMkEditBtn),
                     static_cast<QWidget*>(FMkClearBtn)})
    c->setVisible(maskable);
  // The brush tools and info label appear only while the mask is being edited, and never for
  // gradients.
  for (QWidget* c : {static_cast<QWidget*>(FMkModeBtn), static_cast<QWidget*>(FMkBrush.Label),
                     static_cast<QWidget*>(FMkBrush.Slider), static_cast<QWidget*>(FMkBrush.Spin),
                     static_cast<QWidget*>(FMkHard.Label), static_cast<QWidget*>(FMkHard.Slider),
                     static_cast<QWidget*>(FMkHard.Spin), static_cast<QWidget*>(FMkInfoLbl)})
    c->setVisible(maskable && FMask.Editing());
  FMkEditBtn->SetCaption(FMask.Editing() ? QStringLiteral("Concluir máscara") : QStringLiteral("Editar máscara"));
  FMkModeBtn->SetCaption(FMask.Brush.Erase ? QStringLiteral("Modo: Apagar") : QStringLiteral("Modo: Restaurar"));
  FFxGrp->setVisible(true);
}
