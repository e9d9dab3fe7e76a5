// The session's side of the selected object's effects and mask, and of going
// to a spread or a frame from the objects tree.
#include <QFile>

#include "canvas/UEditSession.h"
#include "canvas/UMaskBrush.h"
#include "canvas/UObjectFxValues.h"
#include "model/UElementsLibrary.h"
#include "model/UProjectCaps.h"
#include "model/UProjectFile.h"

namespace {

// Only image and text objects can carry a mask; a null object is not maskable.
bool Maskable(const TSpreadObject* AObject) {
  return AObject && (AObject->Kind == sokImage || AObject->Kind == sokText);
}

}  // namespace

bool TEditSession::IsSpread(int AIndex) const {
  return FProject && AIndex >= 0 && AIndex < int(FProject->Spreads().size());
}

// An index that is not a spread changes nothing and returns false. Otherwise the cover view is
// left, the frame selection and swap state are cleared, and the object selection (SelectedGradient
// -1) and GradDragKind are reset.
bool TEditSession::ShowSpread(int ASpread) {
  if (!IsSpread(ASpread)) return false;
  FEdit.ViewingCover = false;
  FEdit.CurrentSpread = ASpread;
  FEdit.ClearSlotSelectionAndSwap();
  FEdit.SelectedGradient = -1;
  FEdit.GradDragKind = 0;
  return true;
}

// Selects exactly one frame on the current spread, and drops the object selection and any pending
// swap source. A slot out of range leaves the state untouched.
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
  // -1 marks "no spread". Callers treat a negative angle as "no shared angle", as SetObjectFx
  // does.
  if (!IsSpread(ASpread)) return -1;
  return ::SpreadRefShadowAngle(FProject->Spreads()[size_t(ASpread)].get(), ASkip);
}

// Effect edits form a run. The first change while no fx run is open takes the objects snapshot and
// opens the run. Later changes only write fields, and CloseFxRun records the whole run as one undo
// step. Returns false while the panel is being filled.
bool TEditSession::SetObjectFx(const TFxBoxValues& AValues) {
  TSpreadObject* o = SelectedObject();
  if (FEdit.UpdatingProperties || !o) return false;
  if (!FObjectRuns.IsOpen(oerFx)) {
    BeginObjectsEdit();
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
  // With no fx run open, nothing is committed, so closing twice records a single step.
  if (!FObjectRuns.Close(oerFx)) return TEditRefresh::None();
  CommitObjectsEdit();
  return TEditRefresh::ObjectsRedrawn(FEdit.CurrentSpread);
}

bool TEditSession::EditingSelectedMask() const {
  // The mask editor's target is an object index, compared here with the selected object
  // (SelectedGradient).
  return FMask.Editing() && FMask.Target() == FEdit.SelectedGradient;
}

bool TEditSession::SelectedObjectMaskable() const {
  return Maskable(SelectedObject());
}

bool TEditSession::EnsureMaskBuf(const TSpreadObject* AObject) {
  // With no object or project, the mask buffers are freed and false is returned. Otherwise the
  // stored mask is loaded into a buffer sized by NewMaskSize from the object's W and H scaled by
  // the spread's width and height in cm.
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

// Starts only for a maskable selected object whose buffer could be set up. InteractiveRendering
// stays on until StopMaskEdit, or until a selection change or removal stops the edit.
bool TEditSession::StartMaskEdit() {
  const TSpreadObject* o = SelectedObject();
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
  // The encoded buffer is checked as growth from the stored mask's size to the new one. On
  // success, the stored mask is replaced, the cached decoded mask is dropped so it is rebuilt, and
  // the objects snapshot taken in BeginMaskStroke is committed as one step.
  if (!AObject || !FMask.Buf() || !FProject) return TEditRefresh::None();
  QString mask = FMask.Encoded();
  if (QString refusal = ObjectContentRefusal(*FProject, AObject->MaskPng.size(), mask.size()); !refusal.isEmpty()) {
    EnsureMaskBuf(AObject);  // the stroke is taken back
    TEditRefresh r;
    r.Refusal = std::move(refusal);
    return r;
  }
  AObject->MaskPng = std::move(mask);
  FProxies.SpreadObjects().ForgetMask(AObject);
  CommitObjectsEdit();
  return TEditRefresh::ObjectsRedrawn(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::ClearSelectedMask() {
  TSpreadObject* o = SelectedObject();
  if (!o) return TEditRefresh::None();
  // A selected object whose mask is being painted is cleared even when its stored mask is still
  // empty, so the live buffer is blanked too. With nothing stored and no edit, no step is
  // recorded.
  const bool editingThis = EditingSelectedMask();
  if (o->MaskPng.isEmpty() && !editingThis) return TEditRefresh::None();
  BeginObjectsEdit();
  o->MaskPng.clear();
  FProxies.SpreadObjects().ForgetMask(o);
  if (editingThis) FMask.Clear();
  CommitObjectsEdit();
  return TEditRefresh::Objects(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::BeginMaskStroke(const TCanvasRect& APage, QPoint APt) {
  const TSpreadObject* o = SelectedObject();
  // The objects snapshot is taken at the press, so the step committed at release covers the whole
  // stroke. A protected spread starts no stroke.
  if (!FMask.Editing() || !o || !CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::None();
  BeginObjectsEdit();
  FMask.Press(MaskBoxOnCanvas(APage, *o), MaskObjectPrintPx(*o), APt);
  return TEditRefresh();
}

bool TEditSession::MoveMaskBrush(const TCanvasRect& APage, QPoint APt, bool AHeld) {
  const TSpreadObject* o = SelectedObject();
  if (!FMask.Editing() || !o) return false;
  FMask.Move(MaskBoxOnCanvas(APage, *o), MaskObjectPrintPx(*o), APt, AHeld);
  return true;
}

TEditRefresh TEditSession::EndMaskStroke() {
  // A false Release means no stroke was under way, so nothing is committed.
  if (!FMask.Release()) return TEditRefresh::None();
  return CommitMaskStroke(SelectedObject());
}

TMaskBoxOnCanvas TEditSession::MaskBoxOnCanvas(const TCanvasRect& APage, const TSpreadObject& AObject) const {
  const TCanvasRect r = GradientCanvasRect(APage, AObject);
  return {r.Left, r.Top, r.Right, r.Bottom, AObject.RotationDeg, AObject.FlipH, AObject.FlipV};
}

double TEditSession::MaskObjectPrintPx(const TSpreadObject& AObject) const {
  // Gives the object's print width in pixels as W × spread width in cm ÷ 2.54 × dpi. For example,
  // W 0.5, a 60 cm spread and 300 dpi give 30 cm, about 11.81 in, about 3543 px. Returns 0 without
  // a project.
  return FProject ? FProject->Dpi() * (AObject.W * FProject->SpreadWidthCm() / 2.54) : 0;
}

double TEditSession::MaskBrushCanvasRadius(const TCanvasRect& APage, const TSpreadObject* AObject) const {
  // With no object or project, a fixed radius of 6 is returned.
  if (!AObject || !FProject) return 6;
  return FMask.CanvasRadius(MaskBoxOnCanvas(APage, *AObject), MaskObjectPrintPx(*AObject));
}

// The checks run in order. With no project, an empty result. With no spread that takes objects
// (cover or none), an Info message. Then the budget refusal, then the copy into the project, whose
// failure sets Error. The display name comes from the library entry, and an unknown id gives an
// empty name.
TEditSession::TElementInsert TEditSession::InsertElement(const QString& AId) {
  TElementInsert result;
  if (!FProject) return result;
  if (!ObjectInsertSpread()) {
    result.Info = QStringLiteral("Abra uma lâmina para inserir o elemento.");
    return result;
  }
  // Refused before the element is copied for the project.
  if (const QString refusal = SpreadGrowthRefusal(*FProject, FEdit.CurrentSpread, 0, 1);
      !refusal.isEmpty() && CanEditSpread(FEdit.CurrentSpread)) {
    result.Refresh = TEditRefresh::Refused(refusal);
    return result;
  }
  const QString copy = SnapshotElementToProject(AId);
  if (copy.isEmpty()) {
    result.Error = QStringLiteral("Não foi possível inserir o elemento.");
    return result;
  }
  const int index = ElementIndexOfId(AId);
  result.Refresh = AddImageObject(copy, index >= 0 ? ElementByIndex(index).Name : QString());
  if (!result.Refresh.Refusal.isEmpty()) QFile::remove(copy);  // refused by the budget: the copy is not kept
  return result;
}
