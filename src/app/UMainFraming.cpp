// Photo framing: the inspector's photo-edit mode, zoom and straighten sliders
// (a drag is one undo step, a keyboard change folds into one open step) and
// resets; the framing window a double click on a frame opens, whose sliders
// drive the inspector's; and the photo editor's result as one undo step.
#include <QGuiApplication>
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
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"

void TFrmMain::WireFramingSection() {
  TSlotInspector& si = *FSlotInspector;
  si.OnEditPhotoChanged = [this](bool) { Guarded([this] { EditPhotoCheckClick(); }); };
  si.OnZoomChanged = [this](int APosition) { Guarded([this, APosition] { ZoomTrackChange(APosition); }); };
  si.OnZoomTrackMouseDown = [this](QWidget&) { Guarded([this] { ZoomTrackMouseDown(); }); };
  si.OnZoomTrackMouseUp = [this](QWidget&) { Guarded([this] { ZoomTrackMouseUp(); }); };
  si.OnStraightenChanged = [this](int APosition) { Guarded([this, APosition] { StraightenTrackChange(APosition); }); };
  si.OnStraightenTrackMouseDown = [this](QWidget&) { Guarded([this] { StraightenTrackMouseDown(); }); };
  si.OnStraightenTrackMouseUp = [this](QWidget&) { Guarded([this] { StraightenTrackMouseUp(); }); };
  si.OnResetStraightenClick = [this](QWidget&) { Guarded([this] { ResetStraightenClick(); }); };
  si.OnResetPhotoCropClick = [this](QWidget&) { Guarded([this] { ResetPhotoCropClick(); }); };
}

TPhotoSlot* TFrmMain::FramedSlot() {
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit());
  const int active = FSession.Edit().SelectedSlotIndex;
  if (!spread || active < 0 || active >= int(spread->Slots().size())) return nullptr;
  return spread->Slots()[size_t(active)].get();
}

void TFrmMain::FramingChanged() {
  FSession.Project()->SetModified(true);
  InvalidatePageThumbnail(FSession.Edit().CurrentSpread);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::FramingDragEnded() {
  FSession.Edit().InteractiveRendering = false;
  if (!FSession.Project()) return;
  FSession.CommitPendingSlotEdit(false);
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FSession.Edit().CurrentSpread);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::EditPhotoCheckClick() {
  if (!FSession.Edit().UpdatingProperties && FCanvas) FCanvas->update();
}

void TFrmMain::ZoomTrackChange(int APosition) {
  if (FSession.Edit().UpdatingProperties) return;
  TPhotoSlot* slot = FramedSlot();
  if (!slot) return;
  if (!PendingSlotEditOpen()) FSession.BeginPendingSlotEdit();
  slot->PhotoZoom = ZoomOfSliderPosition(APosition);
  RefreshFramingPopup();
  FramingChanged();
}

void TFrmMain::ZoomTrackMouseDown() {
  if (!FSession.Project()) return;
  FSession.Edit().InteractiveRendering = true;
  FSession.BeginPendingSlotEdit();
}

void TFrmMain::ZoomTrackMouseUp() { FramingDragEnded(); }

void TFrmMain::StraightenTrackChange(int APosition) {
  if (FSession.Edit().UpdatingProperties) return;
  TPhotoSlot* slot = FramedSlot();
  if (!slot) return;
  if (!PendingSlotEditOpen()) FSession.BeginPendingSlotEdit();
  // Straightening shows the grid: photo-edit mode comes on.
  if (FSlotInspector->EditPhotoEnabled() && !FSlotInspector->EditPhoto()) FSlotInspector->SetEditPhoto(true);
  slot->PhotoStraightenDeg = StraightenOfSliderPosition(APosition);
  FSlotInspector->ShowStraightenAngle(slot->PhotoStraightenDeg);
  if (FFramingPopup) {
    FFramingPopup->ShowStraightenAngle(slot->PhotoStraightenDeg);
    if (FFramingPopup->Straighten() != APosition) {
      const TFlagScope updating(FSession.Edit().UpdatingProperties);
      FFramingPopup->SetStraighten(APosition);
    }
  }
  FramingChanged();
}

void TFrmMain::StraightenTrackMouseDown() {
  if (!FSession.Project()) return;
  if (FSlotInspector->EditPhotoEnabled()) FSlotInspector->SetEditPhoto(true);
  FSession.Edit().InteractiveRendering = true;
  FSession.BeginPendingSlotEdit();
  if (FCanvas) FCanvas->update();
}

void TFrmMain::StraightenTrackMouseUp() { FramingDragEnded(); }

void TFrmMain::ResetStraightenClick() {
  TPhotoSlot* slot = FramedSlot();
  if (!slot || slot->PhotoIndex < 0) return;
  FSession.BeginPendingSlotEdit();
  slot->PhotoStraightenDeg = 0;
  {
    const TFlagScope updating(FSession.Edit().UpdatingProperties);
    FSlotInspector->SetStraighten(0);
    FSlotInspector->ShowStraightenAngle(0);
    if (FFramingPopup) {
      FFramingPopup->SetStraighten(0);
      FFramingPopup->ShowStraightenAngle(0);
    }
  }
  FSession.Project()->SetModified(true);
  InvalidatePageThumbnail(FSession.Edit().CurrentSpread);
  FSession.CommitPendingSlotEdit(false);
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FSession.Edit().CurrentSpread);
  if (FCanvas) FCanvas->update();
}

// Records no step of its own: an open pending edit takes the reset in.
void TFrmMain::ResetPhotoCropClick() {
  TPhotoSlot* slot = FramedSlot();
  if (!slot || slot->PhotoIndex < 0) return;
  slot->PhotoZoom = 1;
  slot->PhotoOffsetX = 0;
  slot->PhotoOffsetY = 0;
  FSession.Project()->SetModified(true);
  InvalidatePageThumbnail(FSession.Edit().CurrentSpread);
  UpdateSelectedSlotProperties();
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FSession.Edit().CurrentSpread);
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
  if (!FSession.Project() || FSession.Edit().ViewingCover) return;
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit());
  if (!spread) return;
  // A double click on an object or on the selected object's handles is not a frame's.
  const TCanvasRect page = CanvasPageRect();
  if (SpreadObjectAt(APt) >= 0 || SelectedObjectHandleAt(FSession.Project(), FSession.Edit(), page, APt.x(), APt.y())) return;
  const int hit = FramingSlotAt(*spread, page, APt);
  if (hit < 0) return;
  const int photo = spread->Slots()[size_t(hit)]->PhotoIndex;
  if (photo < 0 || photo >= FSession.Project()->PhotoFiles().size()) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  FSession.Edit().DraggingPhoto = FSession.Edit().DraggingSlot = FSession.Edit().ResizingSlot = FSession.Edit().GroupResizing = false;
  FSession.Edit().InteractiveRendering = false;
  SetCanvasCursor(crDefault);
  FSession.CommitPendingSlotEdit(false);
  FSession.Edit().SelectedSlots = {hit};
  FSession.Edit().SelectedSlotIndex = hit;
  UpdateSelectedSlotProperties();
  FSlotInspector->SetEditPhoto(true);
  FCanvas->update();
  ShowFramingPopup(hit);
}

void TFrmMain::BuildFramingPopup() {
  FFramingPopup = new TFramingWindow(this);
  TFramingWindow& f = *FFramingPopup;
  f.OnZoomChanged = [this](int APosition) { Guarded([this, APosition] { FramingZoomChange(APosition); }); };
  f.OnZoomMouseDown = [this](QWidget&) { Guarded([this] { ZoomTrackMouseDown(); }); };
  f.OnZoomMouseUp = [this](QWidget&) { Guarded([this] { ZoomTrackMouseUp(); }); };
  f.OnStraightenChanged = [this](int APosition) {
    Guarded([this, APosition] { FramingStraightenChange(APosition); });
  };
  f.OnStraightenMouseDown = [this](QWidget&) { Guarded([this] { StraightenTrackMouseDown(); }); };
  f.OnStraightenMouseUp = [this](QWidget&) { Guarded([this] { StraightenTrackMouseUp(); }); };
  f.OnClose = [this](QWidget&) { Guarded([this] { FramingPopupClose(); }); };
}

void TFrmMain::ShowFramingPopup(int ASlot) {
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit());
  if (!spread || ASlot < 0 || ASlot >= int(spread->Slots().size())) return;
  const TPhotoSlot& slot = *spread->Slots()[size_t(ASlot)];
  FSession.FramingDrags().SetSlot(ASlot);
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
  const TFlagScope updating(FSession.Edit().UpdatingProperties);
  FFramingPopup->Fill(FramingViewOf(ASlot));
}

// Keeps the shown window's sliders on its frame's values whatever changed them (panel zoom, crop reset, undo).
void TFrmMain::RefreshFramingPopup() {
  if (!FFramingPopup || !FFramingPopup->isVisible() || FSession.FramingDrags().Slot() != FSession.Edit().SelectedSlotIndex) return;
  if (const TPhotoSlot* slot = FramedSlot()) FillFramingPopup(*slot);
}

void TFrmMain::HideFramingPopup() {
  FSession.FramingDrags().SetSlot(-1);
  if (FFramingPopup && FFramingPopup->isVisible()) FFramingPopup->close();
}

void TFrmMain::FramingZoomChange(int APosition) {
  if (FSession.Edit().UpdatingProperties || !FSession.FramingDrags().SlotValid(FSession.Project(), FSession.Edit())) return;
  FSlotInspector->SetZoom(APosition);
}

void TFrmMain::FramingStraightenChange(int APosition) {
  if (FSession.Edit().UpdatingProperties || !FSession.FramingDrags().SlotValid(FSession.Project(), FSession.Edit())) return;
  FSlotInspector->SetStraighten(APosition);
}

// The window is hidden, not freed: the next double click shows it again.
void TFrmMain::FramingPopupClose() {
  if (FSession.Project()) FSession.CommitPendingSlotEdit(false);
  FSession.FramingDrags().SetSlot(-1);
  if (!FSession.Edit().UpdatingProperties && FSlotInspector) FSlotInspector->SetEditPhoto(false);
  if (FCanvas) FCanvas->update();
}

// --- the photo editor ------------------------------------------------------------

void TFrmMain::EditPhotoClick() {
  const TPhotoSlot* slot = FramedSlot();
  if (!slot) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  const int photo = slot->PhotoIndex;
  if (photo < 0 || photo >= FSession.Project()->PhotoFiles().size()) return;
  const QString file = FSession.Project()->PhotoFiles()[photo];
  auto before = std::make_unique<TPhotoAdjustment>();
  before->Assign(FSession.Project()->AdjustmentOf(file));  // neutral when the photo has none
  const auto lightbox = ShowLightbox(this);
  std::unique_ptr<TPhotoAdjustment> edited;
  if (!TPhotoEditorForm::Edit(this, *FSession.Project(), photo, FSession.Edit().CurrentSpread, edited) || !edited) return;
  auto after = std::make_unique<TPhotoAdjustment>();
  after->Assign(edited.get());
  FSession.Project()->SetPhotoAdjustment(file, after.get());  // a neutral adjustment removes the photo's entry
  FSession.Project()->SetModified(true);
  FSession.PushAdjustStep(file, std::move(before), std::move(after));
  InvalidatePhotoCaches(photo, file);
}
