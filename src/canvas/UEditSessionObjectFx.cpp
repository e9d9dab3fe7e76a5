// The session's side of the selected object's effects and mask, and of going
// to a spread or a frame from the objects tree.
#include "canvas/UEditSession.h"
#include "canvas/UMaskBrush.h"
#include "canvas/UObjectFxValues.h"
#include "canvas/USpreadObjectList.h"

namespace {

bool Maskable(const TSpreadObject* AObject) {
  return AObject && (AObject->Kind == sokImage || AObject->Kind == sokText);
}

// The current spread's object list kept before an objects edit, and the edit
// recorded as one objects step against it.
void KeepObjectsBefore(TEditSession& ASession) {
  const TAlbumSpread* spread = ASession.Edit().CurrentSpreadOf(ASession.Project());
  ASession.ObjectRuns().Before = spread ? SerializeSpreadObjects(*spread) : QString();
}

void RecordObjectsStep(TEditSession& ASession) {
  const TAlbumSpread* spread = ASession.Edit().CurrentSpreadOf(ASession.Project());
  if (!spread) return;
  ASession.Undo().PushSpreadObjectsStep(ASession.Edit().CurrentSpread, ASession.ObjectRuns().Before,
                                        SerializeSpreadObjects(*spread));
}

// The spread's objects repainted: modified, its thumbnail rebuilt in memory,
// its page preview and the canvas.
TEditRefresh ObjectsRedrawn(int ASpread) {
  TEditRefresh r;
  r.Spread = ASpread;
  r.RebuildThumbnail = true;
  return r;
}

}  // namespace

bool TEditSession::IsSpread(int AIndex) const {
  return FProject && AIndex >= 0 && AIndex < int(FProject->Spreads().size());
}

bool TEditSession::ShowSpread(int ASpread) {
  if (!IsSpread(ASpread)) return false;
  FEdit.ViewingCover = false;
  FEdit.CurrentSpread = ASpread;
  FEdit.ClearSlotSelectionAndSwap();
  FEdit.SelectedGradient = -1;
  FEdit.GradDragKind = 0;
  return true;
}

bool TEditSession::SelectSlotAlone(int ASlot) {
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (!spread || ASlot < 0 || ASlot >= int(spread->Slots().size())) return false;
  FEdit.SelectedGradient = -1;
  FEdit.SelectedSlotIndex = ASlot;
  FEdit.SelectedSlots = {ASlot};
  FEdit.SwapSourceSlot = -1;
  return true;
}

double TEditSession::SpreadRefShadowAngle(int ASpread, const TSpreadObject* ASkip) const {
  if (!IsSpread(ASpread)) return -1;
  return ::SpreadRefShadowAngle(FProject->Spreads()[size_t(ASpread)].get(), ASkip);
}

bool TEditSession::SetObjectFx(const TFxBoxValues& AValues) {
  TSpreadObject* o = SelectedSpreadObject(FProject.get(), FEdit);
  if (FEdit.UpdatingProperties || !o) return false;
  if (!FObjectRuns.IsOpen(oerFx)) {
    KeepObjectsBefore(*this);
    FObjectRuns.Open(oerFx);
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
    const double shared = SpreadRefShadowAngle(FEdit.CurrentSpread, o);
    if (shared >= 0) o->ShadowAngleDeg = shared;
  }
  o->GlowEnabled = AValues.GlowOn;
  o->GlowOpacity = FxOpacityFromBox(AValues.GlowOpacityPct, o->GlowOpacity);
  o->GlowSizePx = AValues.GlowSize;
  o->GlowBlurPx = AValues.GlowSoftness;
  FProject->SetModified(true);
  return true;
}

TEditRefresh TEditSession::CloseFxRun() {
  if (!FObjectRuns.Close(oerFx)) return TEditRefresh::None();
  RecordObjectsStep(*this);
  return ObjectsRedrawn(FEdit.CurrentSpread);
}

bool TEditSession::EditingSelectedMask() const {
  return FMask.Editing() && FMask.Target() == FEdit.SelectedGradient;
}

bool TEditSession::SelectedObjectMaskable() const {
  return Maskable(SelectedSpreadObject(FProject.get(), FEdit));
}

bool TEditSession::EnsureMaskBuf(const TSpreadObject* AObject) {
  if (!AObject || !FProject) {
    FMask.FreeBuffers();
    return false;
  }
  // An undecodable or oversized mask starts from a blank one.
  FMask.Load(AObject->MaskPng,
             NewMaskSize(AObject->W * FProject->SpreadWidthCm(), AObject->H * FProject->SpreadHeightCm()));
  return true;
}

const std::uint8_t* TEditSession::LiveMask(int& AW, int& AH) const {
  AW = FMask.BufW();
  AH = FMask.BufH();
  return FMask.Buf();
}

bool TEditSession::StartMaskEdit() {
  const TSpreadObject* o = SelectedSpreadObject(FProject.get(), FEdit);
  if (!Maskable(o) || !EnsureMaskBuf(o)) return false;
  FMask.Start(FEdit.SelectedGradient);
  FEdit.InteractiveRendering = true;
  return true;
}

bool TEditSession::StopMaskEdit() {
  if (!FMask.Editing()) return false;
  FMask.Stop();
  FEdit.InteractiveRendering = false;
  return true;
}

TEditRefresh TEditSession::CommitMaskStroke(TSpreadObject* AObject) {
  if (!AObject || !FMask.Buf() || !FProject) return TEditRefresh::None();
  AObject->MaskPng = FMask.Encoded();
  FProxies.SpreadObjects().ForgetMask(AObject);
  RecordObjectsStep(*this);
  return ObjectsRedrawn(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::BeginMaskStroke(const TCanvasRect& APage, QPoint APt) {
  const TSpreadObject* o = SelectedSpreadObject(FProject.get(), FEdit);
  if (!FMask.Editing() || !o || !CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::None();
  // An open effects run is its own step, never merged into the stroke.
  TEditRefresh r = CloseFxRun();
  r.Canvas = true;
  KeepObjectsBefore(*this);
  FMask.Press(MaskBoxOnCanvas(APage, *o), MaskObjectPrintPx(*o), APt);
  return r;
}

bool TEditSession::MoveMaskBrush(const TCanvasRect& APage, QPoint APt, bool AHeld) {
  const TSpreadObject* o = SelectedSpreadObject(FProject.get(), FEdit);
  if (!FMask.Editing() || !o) return false;
  FMask.Move(MaskBoxOnCanvas(APage, *o), MaskObjectPrintPx(*o), APt, AHeld);
  return true;
}

TEditRefresh TEditSession::EndMaskStroke() {
  if (!FMask.Release()) return TEditRefresh::None();
  return CommitMaskStroke(SelectedSpreadObject(FProject.get(), FEdit));
}

TMaskBoxOnCanvas TEditSession::MaskBoxOnCanvas(const TCanvasRect& APage, const TSpreadObject& AObject) const {
  const TCanvasRect r = GradientCanvasRect(APage, AObject);
  return {r.Left, r.Top, r.Right, r.Bottom, AObject.RotationDeg, AObject.FlipH, AObject.FlipV};
}

double TEditSession::MaskObjectPrintPx(const TSpreadObject& AObject) const {
  return FProject ? FProject->Dpi() * (AObject.W * FProject->SpreadWidthCm() / 2.54) : 0;
}

double TEditSession::MaskBrushCanvasRadius(const TCanvasRect& APage, const TSpreadObject* AObject) const {
  if (!AObject || !FProject) return 6;
  return FMask.CanvasRadius(MaskBoxOnCanvas(APage, *AObject), MaskObjectPrintPx(*AObject));
}
