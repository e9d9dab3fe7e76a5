// Photo framing from the inspector: photo-edit mode, the zoom and straighten
// sliders (a drag is one undo step, a keyboard change folds into one open
// step), the straighten reset and the crop reset.
#include <QLabel>

#include "app/UMain.h"
#include "canvas/UPhotoFraming.h"
#include "canvas/USlotInspectorState.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "platform/FlagScope.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXControls.h"

void TFrmMain::WireFramingSection() {
  TSlotInspector& si = *FSlotInspector;
  si.OnEditPhotoCheckClick = [this](QWidget&) { Guarded([this] { EditPhotoCheckClick(); }); };
  si.OnZoomTrackChange = [this](QWidget&) { Guarded([this] { ZoomTrackChange(); }); };
  si.OnZoomTrackMouseDown = [this](QWidget&) { Guarded([this] { ZoomTrackMouseDown(); }); };
  si.OnZoomTrackMouseUp = [this](QWidget&) { Guarded([this] { ZoomTrackMouseUp(); }); };
  si.OnStraightenTrackChange = [this](QWidget&) { Guarded([this] { StraightenTrackChange(); }); };
  si.OnStraightenTrackMouseDown = [this](QWidget&) { Guarded([this] { StraightenTrackMouseDown(); }); };
  si.OnStraightenTrackMouseUp = [this](QWidget&) { Guarded([this] { StraightenTrackMouseUp(); }); };
  si.OnResetStraightenClick = [this](QWidget&) { Guarded([this] { ResetStraightenClick(); }); };
  si.OnResetPhotoCropClick = [this](QWidget&) { Guarded([this] { ResetPhotoCropClick(); }); };
}

TPhotoSlot* TFrmMain::FramedSlot() {
  const TAlbumSpread* spread = CurrentSpreadOf(FProject.get(), FEdit);
  const int active = FEdit.SelectedSlotIndex;
  if (!spread || active < 0 || active >= int(spread->Slots().size())) return nullptr;
  return spread->Slots()[size_t(active)].get();
}

void TFrmMain::FramingChanged() {
  FProject->SetModified(true);
  InvalidatePageThumbnail(FEdit.CurrentSpread);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::FramingDragEnded() {
  FEdit.InteractiveRendering = false;
  if (!FProject) return;
  CommitPendingSlotEdit(false);
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FEdit.CurrentSpread);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::EditPhotoCheckClick() {
  if (!FEdit.UpdatingProperties && FCanvas) FCanvas->update();
}

void TFrmMain::ZoomTrackChange() {
  if (FEdit.UpdatingProperties) return;
  TPhotoSlot* slot = FramedSlot();
  if (!slot) return;
  if (!PendingSlotEditOpen()) BeginPendingSlotEdit();
  slot->PhotoZoom = ZoomOfSliderPosition(FSlotInspector->ZoomTrack()->Position());
  FramingChanged();
}

void TFrmMain::ZoomTrackMouseDown() {
  if (!FProject) return;
  FEdit.InteractiveRendering = true;
  BeginPendingSlotEdit();
}

void TFrmMain::ZoomTrackMouseUp() { FramingDragEnded(); }

void TFrmMain::StraightenTrackChange() {
  if (FEdit.UpdatingProperties) return;
  TPhotoSlot* slot = FramedSlot();
  if (!slot) return;
  if (!PendingSlotEditOpen()) BeginPendingSlotEdit();
  // Straightening shows the grid: photo-edit mode comes on.
  TVYXCheckBox* editPhoto = FSlotInspector->EditPhotoCheck();
  if (editPhoto->isEnabled() && !editPhoto->Checked()) editPhoto->SetChecked(true);
  slot->PhotoStraightenDeg = StraightenOfSliderPosition(FSlotInspector->StraightenTrack()->Position());
  FSlotInspector->StraightenLabel()->setText(StraightenLabelText(slot->PhotoStraightenDeg, DecimalSeparator()));
  FramingChanged();
}

void TFrmMain::StraightenTrackMouseDown() {
  if (!FProject) return;
  TVYXCheckBox* editPhoto = FSlotInspector->EditPhotoCheck();
  if (editPhoto->isEnabled()) editPhoto->SetChecked(true);
  FEdit.InteractiveRendering = true;
  BeginPendingSlotEdit();
  if (FCanvas) FCanvas->update();
}

void TFrmMain::StraightenTrackMouseUp() { FramingDragEnded(); }

void TFrmMain::ResetStraightenClick() {
  TPhotoSlot* slot = FramedSlot();
  if (!slot || slot->PhotoIndex < 0) return;
  BeginPendingSlotEdit();
  slot->PhotoStraightenDeg = 0;
  {
    const TFlagScope updating(FEdit.UpdatingProperties);
    FSlotInspector->StraightenTrack()->SetPosition(0);
    FSlotInspector->StraightenLabel()->setText(StraightenLabelText(0, DecimalSeparator()));
  }
  FProject->SetModified(true);
  InvalidatePageThumbnail(FEdit.CurrentSpread);
  CommitPendingSlotEdit(false);
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FEdit.CurrentSpread);
  if (FCanvas) FCanvas->update();
}

// Records no step of its own: an open pending edit takes the reset in.
void TFrmMain::ResetPhotoCropClick() {
  TPhotoSlot* slot = FramedSlot();
  if (!slot || slot->PhotoIndex < 0) return;
  slot->PhotoZoom = 1;
  slot->PhotoOffsetX = 0;
  slot->PhotoOffsetY = 0;
  FProject->SetModified(true);
  InvalidatePageThumbnail(FEdit.CurrentSpread);
  UpdateSelectedSlotProperties();
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FEdit.CurrentSpread);
  if (FCanvas) FCanvas->update();
}
