// The session's spread objects: the selection, the decoded pictures and
// masks, the hit test, and the object edits, each at most one objects undo
// step recorded from the object-list text before and after it.
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>

#include "canvas/UEditSession.h"
#include "canvas/USpreadObjectEdits.h"
#include "canvas/USpreadObjectList.h"
#include "canvas/UObjectFxValues.h"
#include "model/UProjectCaps.h"
#include "model/UProjectFile.h"
#include "platform/Rounding.h"

namespace {

// The object a panel edit may change: selected, with the panel not being
// filled, of one of the kinds given (all when none).
bool PanelEditable(const TSpreadEditState& AEdit, const TSpreadObject* AObject,
                   std::initializer_list<TSpreadObjectKind> AKinds = {}) {
  if (AEdit.UpdatingProperties || !AObject) return false;
  return AKinds.size() == 0 || std::find(AKinds.begin(), AKinds.end(), AObject->Kind) != AKinds.end();
}

}  // namespace

TSpreadObject* TEditSession::SelectedObject() const { return SelectedSpreadObject(FProject.get(), FEdit); }

// Objects go only on interior spreads. Null comes back while the cover is viewed, or when there is
// no project or current spread.
TAlbumSpread* TEditSession::ObjectInsertSpread() const {
  if (!FProject || FEdit.ViewingCover) return nullptr;
  return FEdit.CurrentSpreadOf(FProject.get());
}

void TEditSession::RebuildObjectImages(const TWorkRunner& ARunner, int ASpread) {
  // A negative ASpread means the current spread. Nothing is rebuilt when there is no current
  // spread either.
  const int spread = ASpread >= 0 ? ASpread : FEdit.CurrentSpread;
  if (spread >= 0) FProxies.SpreadObjects().Rebuild(FProject.get(), ARunner, spread);
}

const std::uint8_t* TEditSession::ObjectMaskBuf(const TSpreadObject* AObject, int& AW, int& AH) {
  // While the selected object's mask is being painted, the live brush buffer is returned so
  // strokes show before they are committed. Any other object gets its cached decoded mask.
  if (FMask.Editing() && FMask.Buf() && AObject && AObject == SelectedObject()) return LiveMask(AW, AH);
  return FProxies.SpreadObjects().MaskBuf(AObject, AW, AH);
}

int TEditSession::TopmostObjectAt(const TCanvasRect& APage, int X, int Y) const {
  return ::TopmostSpreadObjectAt(FEdit.CurrentSpreadOf(FProject.get()), APage, X, Y);
}

// The hook runs first, if set; then the current spread's object-list text is kept as the "before"
// side (empty without a spread). Each call overwrites the previous snapshot, so a Begin must be
// committed before the next Begin.
void TEditSession::BeginObjectsEdit() {
  if (FObjectsEditOpening) FObjectsEditOpening();
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  FObjectRuns.Before = spread ? SerializeSpreadObjects(*spread) : QString();
}

bool TEditSession::CommitObjectsEdit() {
  // Returns false without a spread. Otherwise it returns the result of pushing one step from the
  // saved text to the current text.
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (!spread) return false;
  return FUndo.PushSpreadObjectsStep(FEdit.CurrentSpread, FObjectRuns.Before, SerializeSpreadObjects(*spread));
}

bool TEditSession::CloseObjectTextRun() {
  // A pending text run is committed only if one is open. Edits call this before their own
  // BeginObjectsEdit so the run is recorded as its own step before its snapshot is overwritten.
  if (!FObjectRuns.Close(oerText)) return false;
  CommitObjectsEdit();
  return true;
}

TEditRefresh TEditSession::SelectObject(int AIndex) {
  CloseObjectTextRun();
  // A mask edit stops only when another object (or none) is selected; reselecting the mask's
  // target keeps it. The panel is revealed only for an index >= 0.
  if (FMask.Editing() && FMask.Target() != AIndex) {
    FMask.Stop();
    FEdit.InteractiveRendering = false;
  }
  FEdit.SelectObject(AIndex);
  TEditRefresh r;
  r.Inspector = true;
  r.ObjectPanel = true;
  r.RevealObjectPanel = AIndex >= 0;
  return r;
}

namespace {

// After an object was added and selected: its objects and the inspector.
TEditRefresh ObjectAdded(int ASpread) {
  TEditRefresh r = TEditRefresh::Objects(ASpread);
  r.Inspector = true;
  r.RevealObjectPanel = true;
  return r;
}

}  // namespace

TEditRefresh TEditSession::AddObject(TSpreadObjectKind AKind) {
  TAlbumSpread* spread = ObjectInsertSpread();
  if (!spread) return TEditRefresh::None();
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  auto object = NewSpreadObjectDefault(AKind, *spread);
  // The refusal is checked before the snapshot is taken, so a refused object leaves no undo
  // record. The text box is fitted before the commit so the recorded "after" text already has the
  // fitted size.
  if (const QString refusal = NewSpreadObjectRefusal(*FProject, FEdit.CurrentSpread, *object); !refusal.isEmpty())
    return TEditRefresh::Refused(refusal);
  BeginObjectsEdit();
  spread->Objects().push_back(std::move(object));
  FitTextObjectBox(*spread->Objects().back(), FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  // The new object was pushed last, so its index is the last one.
  FEdit.SelectedGradient = int(spread->Objects().size()) - 1;
  CommitObjectsEdit();
  SelectObject(FEdit.SelectedGradient);
  return ObjectAdded(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::AddImageObject(const QString& APath, const QString& ADisplayName) {
  TAlbumSpread* spread = ObjectInsertSpread();
  if (!spread || APath.isEmpty() || !QFileInfo::exists(APath)) return TEditRefresh::None();
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  auto object = NewSpreadObjectDefault(sokImage, *spread);
  object->FilePath = APath;
  object->DisplayName = ADisplayName;
  if (const QString refusal = NewSpreadObjectRefusal(*FProject, FEdit.CurrentSpread, *object); !refusal.isEmpty())
    return TEditRefresh::Refused(refusal);
  BeginObjectsEdit();
  // The reference is taken before the move: moving the unique_ptr into the list leaves the object
  // at the same address, so o still refers to it.
  TSpreadObject& o = *object;
  spread->Objects().push_back(std::move(object));
  FEdit.SelectedGradient = int(spread->Objects().size()) - 1;
  // The picture is decoded here so the box can be fitted to its pixel size. If no image comes
  // back, the object keeps its default box.
  RebuildObjectImages();
  if (const QImage* picture = FProxies.SpreadObjects().Image(APath))
    FitImageObjectBox(o, picture->width(), picture->height(), FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  CommitObjectsEdit();
  SelectObject(FEdit.SelectedGradient);
  return ObjectAdded(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::RemoveSelectedObject() {
  TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  const int index = FEdit.SelectedGradient;
  if (!spread || index < 0 || index >= int(spread->Objects().size())) return TEditRefresh::None();
  // The Delete key and the context bar reach here with the panel disabled.
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  // The text run and the mask edit both refer to the selected object, so they are closed before it
  // is erased.
  CloseObjectTextRun();
  if (FMask.Editing()) {
    FMask.Stop();
    FEdit.InteractiveRendering = false;
  }
  BeginObjectsEdit();
  spread->Objects().erase(spread->Objects().begin() + index);
  FEdit.SelectedGradient = -1;
  CommitObjectsEdit();
  TEditRefresh r = TEditRefresh::ObjectsRedrawn(FEdit.CurrentSpread);
  r.ObjectPanel = true;  // hidden: nothing is selected
  r.ContextBar = true;
  return r;
}

TEditRefresh TEditSession::MoveSelectedObjectZ(int ADelta, bool AToEnd) {
  TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  TSpreadObject* o = SelectedObject();
  if (!spread || !o) return TEditRefresh::None();
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  double z = 0;
  // SpreadObjectZTarget gives the new ZOrder. When it returns false, no step is recorded.
  if (!SpreadObjectZTarget(*spread, FEdit.SelectedGradient, ADelta, AToEnd, z)) return TEditRefresh::None();
  CloseObjectTextRun();
  BeginObjectsEdit();
  o->ZOrder = z;
  CommitObjectsEdit();
  return TEditRefresh::Objects(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::EditSelectedObject(const std::function<void(TSpreadObject&)>& AChange) {
  // This is the shared path for one-shot edits: a pending text run is recorded first as its own
  // step, then one step wraps AChange. PanelEditable is not checked here, so callers do that.
  TSpreadObject* o = SelectedObject();
  if (!o) return TEditRefresh::None();
  CloseObjectTextRun();
  BeginObjectsEdit();
  AChange(*o);
  CommitObjectsEdit();
  return TEditRefresh::Objects(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::SetObjectFlip(bool AFlipH, bool AFlipV) {
  if (!PanelEditable(FEdit, SelectedObject(), {sokImage})) return TEditRefresh::None();
  return EditSelectedObject([&](TSpreadObject& o) {
    o.FlipH = AFlipH;
    o.FlipV = AFlipV;
  });
}

TEditRefresh TEditSession::SetObjectFile(const QString& APath) {
  // Unlike the other setters, this does not check PanelEditable, so it also runs while the panel
  // is being filled. The path change must first pass FieldChangeRefusal.
  const TSpreadObject* o = SelectedObject();
  if (!o || o->Kind != sokImage) return TEditRefresh::None();
  if (const QString refusal = FieldChangeRefusal(*FProject, *o, &TSpreadObject::FilePath, APath); !refusal.isEmpty())
    return TEditRefresh::Refused(refusal);
  return EditSelectedObject([&](TSpreadObject& AObject) { AObject.FilePath = APath; });
}

TEditRefresh TEditSession::SetObjectBlend(int ABlendMode) {
  const TSpreadObject* o = SelectedObject();
  if (!PanelEditable(FEdit, o, {sokImage})) return TEditRefresh::None();
  // A negative mode or an unchanged one records no step. Values above 4 are clamped, so 7 is
  // stored as 4.
  if (ABlendMode < 0 || ABlendMode == o->BlendMode) return TEditRefresh::None();
  return EditSelectedObject(
      [&](TSpreadObject& AObject) { AObject.BlendMode = std::uint8_t(std::clamp(ABlendMode, 0, 4)); });
}

TEditRefresh TEditSession::SetObjectOpacity(int AOpacityPct) {
  const TSpreadObject* o = SelectedObject();
  if (!PanelEditable(FEdit, o)) return TEditRefresh::None();
  const std::uint8_t opacity = PercentToByte(AOpacityPct);
  // The comparison is made on the stored byte, so a percentage that maps to the current byte
  // records no step.
  if (opacity == o->Opacity) return TEditRefresh::None();
  return EditSelectedObject([&](TSpreadObject& AObject) { AObject.Opacity = opacity; });
}

TEditRefresh TEditSession::SetObjectFontSize(int ASizePt) {
  const TSpreadObject* o = SelectedObject();
  if (!PanelEditable(FEdit, o, {sokText})) return TEditRefresh::None();
  // The new size is compared with the stored size rounded half to even, so a stored 11.5 counts as
  // 12 and asking for 12 records nothing. The stored value is clamped to 4..400, so 500 becomes
  // 400.
  if (ASizePt == RoundHalfEven(o->FontSizePt)) return TEditRefresh::None();
  return EditSelectedObject([&](TSpreadObject& AObject) {
    AObject.FontSizePt = std::clamp(ASizePt, 4, 400);
    FitTextObjectBox(AObject, FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  });
}

TEditRefresh TEditSession::SetObjectText(const QString& AText, const QString& AFontName, bool ABold, bool AItalic,
                                         int AAlign) {
  TSpreadObject* o = SelectedObject();
  if (!PanelEditable(FEdit, o, {sokText})) return TEditRefresh::None();
  // The budget is checked on a copy carrying the new text and font, comparing content bytes before
  // and after, so a refusal changes nothing on the object. After that, the first keystroke opens
  // the text run with a snapshot, and later ones only write fields.
  TSpreadObject changed = *o;
  changed.Text = AText;
  if (!AFontName.isEmpty()) changed.FontName = AFontName;
  if (QString refusal = ObjectContentRefusal(*FProject, ObjectContentBytes(*o), ObjectContentBytes(changed));
      !refusal.isEmpty()) {
    TEditRefresh r = TEditRefresh::ObjectPanelOnly();  // the text box shows the object's text again
    r.Refusal = std::move(refusal);
    return r;
  }
  if (!FObjectRuns.IsOpen(oerText)) {
    BeginObjectsEdit();
    FObjectRuns.Open(oerText);
  }
  o->Text = AText;
  if (!AFontName.isEmpty()) o->FontName = AFontName;
  o->Bold = ABold;
  o->Italic = AItalic;
  if (AAlign >= 0) o->TextAlign = AAlign;
  FitTextObjectBox(*o, FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  // Shown at once; recorded when the run closes.
  return TEditRefresh::ObjectsRedrawn(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::CloseObjectText() {
  if (!CloseObjectTextRun()) return TEditRefresh::None();
  return TEditRefresh::Objects(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::SetObjectNumber(int ATag, bool AValid, double AValue) {
  if (!PanelEditable(FEdit, SelectedObject())) return TEditRefresh::None();
  CloseObjectTextRun();
  // An invalid value changes nothing and closes any text run; only the object panel is refreshed.
  // The two alpha tags are converted to bytes into Alpha0 or Alpha1, and every other tag goes to
  // ApplyObjectNumber with the spread size in cm.
  if (!AValid) return TEditRefresh::ObjectPanelOnly();
  return EditSelectedObject([&](TSpreadObject& o) {
    if (ATag == oetStartAlpha || ATag == oetEndAlpha)
      (ATag == oetStartAlpha ? o.Alpha0 : o.Alpha1) = PercentToByte(AValue);
    else
      ApplyObjectNumber(o, ATag, AValue, FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  });
}
