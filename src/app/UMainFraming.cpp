// Photo framing: the inspector's photo-edit mode, zoom and straighten sliders
// (a drag is one undo step, a keyboard change folds into one open step) and
// resets; the framing window a double click on a frame opens, whose sliders
// drive the inspector's; and the photo editor's result as one undo step.
#include <QTimer>

#include "app/UInitialAssembly.h"
#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/UPhotoFraming.h"
#include "canvas/USlotInspectorState.h"
#include "panels/UFramingWindow.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "photos/UPhotoEditor.h"
#include "platform/FlagScope.h"
#include "platform/Monitors.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsHint.h"
#include "ui/UVYXScreenFit.h"

void TMainWindowBuilder::WireFramingSection(TFrmMain& W) {
  TSlotInspector& si = *W.FRightParts.Inspector;
  si.OnEditPhotoChanged = [&W](bool) { W.Guarded([&W] { W.EditPhotoCheckClick(); }); };
  si.OnZoomChanged = [&W](int APosition) { W.Guarded([&W, APosition] { W.ZoomTrackChange(APosition); }); };
  si.OnZoomTrackMouseDown = [&W](QWidget&) { W.Guarded([&W] { W.ZoomTrackMouseDown(); }); };
  si.OnZoomTrackMouseUp = [&W](QWidget&) { W.Guarded([&W] { W.ZoomTrackMouseUp(); }); };
  si.OnStraightenChanged = [&W](int APosition) { W.Guarded([&W, APosition] { W.StraightenTrackChange(APosition); }); };
  si.OnStraightenTrackMouseDown = [&W](QWidget&) { W.Guarded([&W] { W.StraightenTrackMouseDown(); }); };
  si.OnStraightenTrackMouseUp = [&W](QWidget&) { W.Guarded([&W] { W.StraightenTrackMouseUp(); }); };
  si.OnResetStraightenClick = [&W](QWidget&) { W.Guarded([&W] { W.ResetStraightenClick(); }); };
  si.OnResetPhotoCropClick = [&W](QWidget&) { W.Guarded([&W] { W.ResetPhotoCropClick(); }); };
}

void TFrmMain::EditPhotoCheckClick() { ApplyRefresh(FSession.PhotoEditModeChanged()); }

void TFrmMain::ZoomTrackChange(int APosition) {
  const TEditRefresh refresh = FSession.ZoomFramedPhoto(APosition);
  if (refresh.Spread >= 0) RefreshFramingPopup();
  ApplyRefresh(refresh);
}

void TFrmMain::ZoomTrackMouseDown() { FSession.BeginFramingDrag(); }

void TFrmMain::ZoomTrackMouseUp() { ApplyRefresh(FSession.EndFramingDrag()); }

void TFrmMain::StraightenTrackChange(int APosition) {
  const TEditRefresh refresh = FSession.StraightenFramedPhoto(APosition);
  if (refresh.Spread >= 0) {
    // Straightening shows the grid: photo-edit mode comes on.
    if (FRightParts.Inspector->EditPhotoEnabled() && !FRightParts.Inspector->EditPhoto())
      FRightParts.Inspector->SetEditPhoto(true);
    const double angle = FSession.FramedSlot()->PhotoStraightenDeg;
    FRightParts.Inspector->ShowStraightenAngle(angle);
    if (FFramingPopup) {
      FFramingPopup->ShowStraightenAngle(angle);
      if (FFramingPopup->Straighten() != APosition) {
        const TFlagScope updating(FSession.Edit().UpdatingProperties);
        FFramingPopup->SetStraighten(APosition);
      }
    }
  }
  ApplyRefresh(refresh);
}

void TFrmMain::StraightenTrackMouseDown() {
  if (!FSession.BeginFramingDrag()) return;
  if (FRightParts.Inspector->EditPhotoEnabled()) FRightParts.Inspector->SetEditPhoto(true);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::StraightenTrackMouseUp() { ApplyRefresh(FSession.EndFramingDrag()); }

void TFrmMain::ResetStraightenClick() {
  const TEditRefresh refresh = FSession.ResetFramedStraighten();
  if (refresh.Spread >= 0) {
    const TFlagScope updating(FSession.Edit().UpdatingProperties);
    FRightParts.Inspector->SetStraighten(0);
    FRightParts.Inspector->ShowStraightenAngle(0);
    if (FFramingPopup) {
      FFramingPopup->SetStraighten(0);
      FFramingPopup->ShowStraightenAngle(0);
    }
  }
  ApplyRefresh(refresh);
}

// Records no step of its own: an open pending edit takes the reset in.
void TFrmMain::ResetPhotoCropClick() { ApplyRefresh(FSession.ResetFramedCrop()); }

// --- the framing window ----------------------------------------------------------

// A double click on the canvas at APt: a frame holding a photo becomes the
// only selection in photo-edit mode and the framing window opens beside it.
void TFrmMain::CanvasDblClick(QPoint APt) {
  FPointer.HideHint();
  const auto objectAt = [this](QPoint AAt) { return FSession.TopmostObjectAt(CanvasPageRect(), AAt.x(), AAt.y()); };
  int frame = -1;
  const TEditRefresh refresh = FSession.SelectFrameForFraming(CanvasPageRect(), APt, objectAt, frame);
  if (frame >= 0) FPointer.SetCursor(crDefault);
  ApplyRefresh(refresh);
  if (frame < 0) return;
  FRightParts.Inspector->SetEditPhoto(true);
  ShowFramingPopup(frame);
}

void TMainWindowBuilder::BuildFramingPopup(TFrmMain& W) {
  W.FFramingPopup = new TFramingWindow(&W);
  TFramingWindow& f = *W.FFramingPopup;
  f.OnZoomChanged = [&W](int APosition) { W.Guarded([&W, APosition] { W.FramingZoomChange(APosition); }); };
  f.OnZoomMouseDown = [&W](QWidget&) { W.Guarded([&W] { W.ZoomTrackMouseDown(); }); };
  f.OnZoomMouseUp = [&W](QWidget&) { W.Guarded([&W] { W.ZoomTrackMouseUp(); }); };
  f.OnStraightenChanged = [&W](int APosition) {
    W.Guarded([&W, APosition] { W.FramingStraightenChange(APosition); });
  };
  f.OnStraightenMouseDown = [&W](QWidget&) { W.Guarded([&W] { W.StraightenTrackMouseDown(); }); };
  f.OnStraightenMouseUp = [&W](QWidget&) { W.Guarded([&W] { W.StraightenTrackMouseUp(); }); };
  f.OnClose = [&W](QWidget&) { W.Guarded([&W] { W.FramingPopupClose(); }); };
}

// The framing window for frame ASlot of the current spread: created on first
// use, filled from the frame and placed, frame included, below it (above near
// the work area's bottom), inside the work area.
void TFrmMain::ShowFramingPopup(int ASlot) {
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit());
  if (!spread || ASlot < 0 || ASlot >= int(spread->Slots().size())) return;
  const TPhotoSlot& slot = *spread->Slots()[size_t(ASlot)];
  FSession.FramingDrags().SetSlot(ASlot);
  if (!FFramingPopup) TMainWindowBuilder::BuildFramingPopup(*this);
  FillFramingPopup(slot);
  const TCanvasRect r = SlotCanvasRect(CanvasPageRect(), slot);
  const QPoint bottomCentre = FCanvas->mapToGlobal(QPoint((r.Left + r.Right) / 2, r.Bottom));
  const int top = FCanvas->mapToGlobal(QPoint(0, r.Top)).y();
  VYXPlaceWithFrame(*FFramingPopup, [&](const QSize& AWhole) {
    return FramingWindowPos(bottomCentre, top, AWhole, WorkAreaNearest(bottomCentre));
  });
  FFramingPopup->show();
}

void TFrmMain::FillFramingPopup(const TPhotoSlot& ASlot) {
  const TFlagScope updating(FSession.Edit().UpdatingProperties);
  FFramingPopup->Fill(FramingViewOf(ASlot));
}

// Keeps the shown window's sliders on its frame's values whatever changed them (panel zoom, crop reset, undo).
void TFrmMain::RefreshFramingPopup() {
  if (!FFramingPopup || !FFramingPopup->isVisible()) return;
  if (FSession.FramingDrags().Slot() != FSession.Edit().SelectedSlotIndex) return;
  if (const TPhotoSlot* slot = FSession.FramedSlot()) FillFramingPopup(*slot);
}

// Forgets the window's frame and closes the window when it is shown.
void TFrmMain::HideFramingPopup() {
  FSession.FramingDrags().SetSlot(-1);
  if (FFramingPopup && FFramingPopup->isVisible()) FFramingPopup->close();
}

// The framing window's sliders (zoom here, straighten below) move the
// inspector's, whose handlers edit the frame.
void TFrmMain::FramingZoomChange(int APosition) {
  if (FSession.FramingWindowLive()) FRightParts.Inspector->SetZoom(APosition);
}

void TFrmMain::FramingStraightenChange(int APosition) {
  if (FSession.FramingWindowLive()) FRightParts.Inspector->SetStraighten(APosition);
}

// The window is hidden, not freed: the next double click shows it again.
void TFrmMain::FramingPopupClose() {
  FSession.FramingWindowClosed();
  if (!FSession.Edit().UpdatingProperties && FRightParts.Inspector) FRightParts.Inspector->SetEditPhoto(false);
  if (FCanvas) FCanvas->update();
}

// --- the photo editor ------------------------------------------------------------

// "Editar foto...": the photo editor for the active frame's photo over the
// dimmed window; a confirmed result becomes the photo's adjustment as one step.
void TFrmMain::EditPhotoClick() {
  int photo = -1;
  const TEditRefresh refusal = FSession.FramedPhotoForEditor(photo);
  if (photo < 0) {
    ApplyRefresh(refusal);
    return;
  }
  const auto lightbox = ShowLightbox(this);
  std::unique_ptr<TPhotoAdjustment> edited;
  const int spread = FSession.Edit().CurrentSpread;
  if (!TPhotoEditorForm::Edit(this, *FSession.Project(), photo, spread, edited) || !edited) return;
  FSession.CommitPhotoAdjustment(photo, *edited);
  InvalidatePhotoCaches(photo, FSession.Project()->PhotoFiles()[photo]);
}
