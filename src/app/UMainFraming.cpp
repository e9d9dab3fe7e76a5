// Photo framing: the inspector's photo-edit mode, zoom and straighten sliders
// (a drag is one undo step, a keyboard change folds into one open step) and
// resets; the framing window a double click on a frame opens, whose sliders
// drive the inspector's; and the photo editor's result as one undo step.
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "app/UInitialAssembly.h"
#include "app/UMain.h"
#include "canvas/UPhotoFraming.h"
#include "canvas/USlotHandles.h"
#include "canvas/USlotInspectorState.h"
#include "panels/UFramingWindow.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "photos/UPhotoEditor.h"
#include "platform/FlagScope.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"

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
  RefreshFramingPopup();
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
  const int position = FSlotInspector->StraightenTrack()->Position();
  slot->PhotoStraightenDeg = StraightenOfSliderPosition(position);
  const QString label = StraightenLabelText(slot->PhotoStraightenDeg, DecimalSeparator());
  FSlotInspector->StraightenLabel()->setText(label);
  if (FFramingPopup) {
    FFramingPopup->StraightenLabel()->setText(label);
    if (FFramingPopup->StraightenTrack()->Position() != position) {
      const TFlagScope updating(FEdit.UpdatingProperties);
      FFramingPopup->StraightenTrack()->SetPosition(position);
    }
  }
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
    const QString label = StraightenLabelText(0, DecimalSeparator());
    FSlotInspector->StraightenTrack()->SetPosition(0);
    FSlotInspector->StraightenLabel()->setText(label);
    if (FFramingPopup) {
      FFramingPopup->StraightenTrack()->SetPosition(0);
      FFramingPopup->StraightenLabel()->setText(label);
    }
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

// --- the framing window ----------------------------------------------------------

int TFrmMain::SpreadObjectAt(QPoint APt) {
  const TCanvasGestures gestures = CanvasGestures();
  return gestures.Host.ObjectAt ? gestures.Host.ObjectAt(APt) : -1;
}

void TFrmMain::CanvasDblClick(QPoint APt) {
  if (FSlotHintTimer) FSlotHintTimer->stop();
  VYXHideHint();
  if (!FProject || FEdit.ViewingCover) return;
  const TAlbumSpread* spread = CurrentSpreadOf(FProject.get(), FEdit);
  if (!spread) return;
  // A double click on an object or on the selected object's handles is not a frame's.
  const TCanvasRect page = CanvasPageRect();
  if (SpreadObjectAt(APt) >= 0 || SelectedObjectHandleAt(FProject.get(), FEdit, page, APt.x(), APt.y())) return;
  const int hit = FramingSlotAt(*spread, page, APt);
  if (hit < 0) return;
  const int photo = spread->Slots()[size_t(hit)]->PhotoIndex;
  if (photo < 0 || photo >= FProject->PhotoFiles().size()) return;
  if (!CanEditSpread(FEdit.CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  FEdit.DraggingPhoto = FEdit.DraggingSlot = FEdit.ResizingSlot = FEdit.GroupResizing = false;
  FEdit.InteractiveRendering = false;
  SetCanvasCursor(crDefault);
  CommitPendingSlotEdit(false);
  FEdit.SelectedSlots = {hit};
  FEdit.SelectedSlotIndex = hit;
  UpdateSelectedSlotProperties();
  FSlotInspector->EditPhotoCheck()->SetChecked(true);
  FCanvas->update();
  ShowFramingPopup(hit);
}

void TFrmMain::BuildFramingPopup() {
  FFramingPopup = new TFramingWindow(this);
  TFramingWindow& f = *FFramingPopup;
  f.OnZoomChange = [this](QWidget&) { Guarded([this] { FramingZoomChange(); }); };
  f.OnZoomMouseDown = [this](QWidget&) { Guarded([this] { ZoomTrackMouseDown(); }); };
  f.OnZoomMouseUp = [this](QWidget&) { Guarded([this] { ZoomTrackMouseUp(); }); };
  f.OnStraightenChange = [this](QWidget&) { Guarded([this] { FramingStraightenChange(); }); };
  f.OnStraightenMouseDown = [this](QWidget&) { Guarded([this] { StraightenTrackMouseDown(); }); };
  f.OnStraightenMouseUp = [this](QWidget&) { Guarded([this] { StraightenTrackMouseUp(); }); };
  f.OnClose = [this](QWidget&) { Guarded([this] { FramingPopupClose(); }); };
}

void TFrmMain::ShowFramingPopup(int ASlot) {
  const TAlbumSpread* spread = CurrentSpreadOf(FProject.get(), FEdit);
  if (!spread || ASlot < 0 || ASlot >= int(spread->Slots().size())) return;
  const TPhotoSlot& slot = *spread->Slots()[size_t(ASlot)];
  FFramingDrags.SetSlot(ASlot);
  if (!FFramingPopup) BuildFramingPopup();
  FillFramingPopup(slot);
  const TCanvasRect r = SlotCanvasRect(CanvasPageRect(), slot);
  const QPoint bottomCentre = FCanvas->mapToGlobal(QPoint((r.Left + r.Right) / 2, r.Bottom));
  const int top = FCanvas->mapToGlobal(QPoint(0, r.Top)).y();
  const QScreen* screen = QGuiApplication::screenAt(bottomCentre);
  if (!screen) screen = FCanvas->screen();
  FFramingPopup->move(
      FramingWindowPos(bottomCentre, top, FFramingPopup->frameGeometry().size(), screen->availableGeometry()));
  FFramingPopup->show();
}

void TFrmMain::FillFramingPopup(const TPhotoSlot& ASlot) {
  const TFlagScope updating(FEdit.UpdatingProperties);
  FFramingPopup->ZoomTrack()->SetPosition(ZoomSliderPosition(ASlot.PhotoZoom));
  FFramingPopup->StraightenTrack()->SetPosition(StraightenSliderPosition(ASlot.PhotoStraightenDeg));
  FFramingPopup->StraightenLabel()->setText(StraightenLabelText(ASlot.PhotoStraightenDeg, DecimalSeparator()));
}

// Keeps the shown window's sliders on its frame's values whatever changed them (panel zoom, crop reset, undo).
void TFrmMain::RefreshFramingPopup() {
  if (!FFramingPopup || !FFramingPopup->isVisible() || FFramingDrags.Slot() != FEdit.SelectedSlotIndex) return;
  if (const TPhotoSlot* slot = FramedSlot()) FillFramingPopup(*slot);
}

void TFrmMain::HideFramingPopup() {
  FFramingDrags.SetSlot(-1);
  if (FFramingPopup && FFramingPopup->isVisible()) FFramingPopup->close();
}

void TFrmMain::FramingZoomChange() {
  if (FEdit.UpdatingProperties || !FFramingDrags.SlotValid(FProject.get(), FEdit)) return;
  FSlotInspector->ZoomTrack()->SetPosition(FFramingPopup->ZoomTrack()->Position());
}

void TFrmMain::FramingStraightenChange() {
  if (FEdit.UpdatingProperties || !FFramingDrags.SlotValid(FProject.get(), FEdit)) return;
  FSlotInspector->StraightenTrack()->SetPosition(FFramingPopup->StraightenTrack()->Position());
}

// The window is hidden, not freed: the next double click shows it again.
void TFrmMain::FramingPopupClose() {
  if (FProject) CommitPendingSlotEdit(false);
  FFramingDrags.SetSlot(-1);
  if (!FEdit.UpdatingProperties && FSlotInspector) FSlotInspector->EditPhotoCheck()->SetChecked(false);
  if (FCanvas) FCanvas->update();
}

// --- the photo editor ------------------------------------------------------------

void TFrmMain::EditPhotoClick() {
  const TPhotoSlot* slot = FramedSlot();
  if (!slot) return;
  if (!CanEditSpread(FEdit.CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  const int photo = slot->PhotoIndex;
  if (photo < 0 || photo >= FProject->PhotoFiles().size()) return;
  const QString file = FProject->PhotoFiles()[photo];
  auto before = std::make_unique<TPhotoAdjustment>();
  before->Assign(FProject->AdjustmentOf(file));  // neutral when the photo has none
  const auto lightbox = ShowLightbox(this);
  std::unique_ptr<TPhotoAdjustment> edited;
  if (!TPhotoEditorForm::Edit(this, *FProject, photo, FEdit.CurrentSpread, edited) || !edited) return;
  auto after = std::make_unique<TPhotoAdjustment>();
  after->Assign(edited.get());
  FProject->SetPhotoAdjustment(file, after.get());  // a neutral adjustment removes the photo's entry
  FProject->SetModified(true);
  PushAdjustStep(file, std::move(before), std::move(after));
  InvalidatePhotoCaches(photo, file);
}
