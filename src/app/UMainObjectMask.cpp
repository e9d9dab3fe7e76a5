// The main window's side of the mask brush: the buttons and rows of the
// object panel's mask section, the canvas pointer and wheel while a mask is
// painted, and what they show again. Entering and leaving, the strokes as one
// objects step each and clearing are the session's (canvas/UEditSessionObjectFx
// over canvas/UMaskBrushSession).
#include <QLabel>
#include <QScopedValueRollback>

#include "app/UMain.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"

void TFrmMain::MaskEditClick() {
  if (!FSession.SelectedObjectMaskable()) return;
  // The button ends editing the selected object's mask, else starts it.
  const bool leaving = FSession.EditingSelectedMask();
  ExitMaskEdit();
  if (leaving || !FSession.StartMaskEdit()) return;
  UpdateGradientPanel();
  FPagesStrip->SetStatusText(
      QStringLiteral("Editando máscara — pinte sobre o objeto (Esc ou \"Concluir\" para sair)."));
  if (FCanvas) FCanvas->update();
}

// Leaves mask editing; a stroke in progress is dropped.
void TFrmMain::ExitMaskEdit() {
  if (!FSession.StopMaskEdit()) return;
  if (FRightParts.ObjectPanel && FRightParts.ObjectPanel->isVisible()) UpdateGradientPanel();
  if (FCanvas) FCanvas->update();
}

void TFrmMain::MaskModeClick() {
  FSession.Mask().ToggleErase();
  if (FRightParts.ObjectPanel) FRightParts.ObjectPanel->ShowMaskMode(FSession.Mask().Brush.Erase);
}

void TFrmMain::MaskBrushChange(int ARadiusPx, int AHardnessPct) {
  if (FSession.Edit().UpdatingProperties || !FRightParts.ObjectPanel) return;
  FSession.Mask().SetBrush(ARadiusPx, AHardnessPct);
  {
    const QScopedValueRollback<bool> filling(FSession.Edit().UpdatingProperties, true);
    FRightParts.ObjectPanel->SyncMaskBrushSliders();
  }
  if (FSession.Mask().Editing() && FCanvas) FCanvas->update();
}

void TFrmMain::MaskClearClick() { ApplyRefresh(FSession.ClearSelectedMask()); }
