// The session's commands on the frames of a spread: adding, duplicating,
// deleting and clearing, the photo gap, aligning, the frame order, the
// objects tree's object edits, the slot inspector's fields, flips, quarter
// turns and borders, and the arrow-key nudge. The frame logic itself lives in
// USlotEdits, USlotSpacing, USlotInspectorState and UKeyCommands; these add
// the guards, the selection and the undo steps.
#include <algorithm>
#include <cmath>

#include "canvas/UEditSession.h"
#include "canvas/UDragGeometry.h"
#include "canvas/UKeyCommands.h"
#include "canvas/USlotEdits.h"
#include "canvas/USlotInspectorState.h"
#include "canvas/USlotSpacing.h"
#include "model/UProjectCaps.h"
#include "platform/FixedText.h"
#include "platform/LocaleFormat.h"

namespace {

// Object order values closer than this are the same.
constexpr double ZOrderTolerance = 0.000001;

// The gap as the status line shows it: at most one decimal.
QString GapText(double AGapMm) { return VYXFormatOneDecimal(AGapMm, DecimalSeparator()); }

// Appends an empty frame (ASource -1) or a copy of frame ASource to the
// current spread as one add step, the objects it raised above the new frame
// included; the new frame is selected alone.
TEditRefresh AppendSlotStep(TEditSession& ASession, TAlbumSpread& ASpread, int ASource) {
  // Checked before anything changes, so a refused add leaves the open frame edit, the selection
  // and the history as they were; the refusal text comes back to the caller unchanged.
  const QString refusal = SpreadGrowthRefusal(*ASession.Project(), ASession.Edit().CurrentSpread, 1, 0);
  if (!refusal.isEmpty()) return TEditRefresh::Refused(refusal);
  // Committing the open frame edit first makes it its own undo step, so the add step holds only
  // the new frame.
  ASession.CommitPendingSlotEdit(false);
  TIntArray selBefore;
  int activeBefore = -1;
  // The selection before the add is kept with the step, so undo can put it back as it was.
  ASession.CopySelection(selBefore, activeBefore);
  // Taken before the append because the append may raise objects above the new frame; the step
  // keeps the old orders so undo can restore them.
  const TObjectZArray zBefore = ObjectZOrders(ASpread);
  // Either helper returns the index of the new frame, which is used below for the selection and
  // the step.
  const int added = ASource < 0 ? AppendEmptySlot(ASpread) : AppendDuplicateSlot(ASpread, ASource);
  TSpreadEditState& edit = ASession.Edit();
  edit.SelectedSlotIndex = added;
  edit.SelectedSlots = {added};
  // The step records the new frame as it is after the append, along with the selection and object
  // orders from before it.
  ASession.PushAddStep(edit.CurrentSpread, added, *ASpread.Slots()[size_t(added)], selBefore, activeBefore, zBefore);
  // A swap source from the old selection is dropped together with that selection.
  edit.SwapSourceSlot = -1;
  // Only a copy can hold a photo.
  return TEditRefresh::SlotEdit(edit.CurrentSpread, false, ASource >= 0);
}

// Re-spaces one spread with the project's gap (AOnlyIdx: the frames taking
// part, empty for all) as one layout step; true when a frame moved. A ready
// spread is skipped without a notice.
bool ReflowSpreadGaps(TEditSession& ASession, int ASpreadIndex, const TIntArray& AOnlyIdx) {
  TAlbumProject* project = ASession.Project();
  // Out-of-range indices and a missing project give false without a step, so callers may pass any
  // index.
  if (!project || ASpreadIndex < 0 || ASpreadIndex >= int(project->Spreads().size())) return false;
  // A protected spread counts as unchanged, so the caller's count of changed spreads leaves it
  // out.
  if (!ASession.CanEditSpread(ASpreadIndex)) return false;
  TAlbumSpread& spread = *project->Spreads()[size_t(ASpreadIndex)];
  double gapX = 0, gapY = 0;
  // The project's gap in millimetres comes back as a fraction of the spread on each axis, which is
  // what the spread-level reflow takes.
  PhotoGapFractions(*project, gapX, gapY);
  // The step is begun before the reflow so it holds the layout from before; when nothing moved it
  // is never committed and no undo entry appears.
  auto step = ASession.BeginLayoutStep(ASpreadIndex);
  // This is the spread-level overload of the same name, not a recursive call.
  if (!ReflowSpreadGaps(spread, AOnlyIdx, gapX, gapY)) return false;
  ASession.CommitLayoutStep(std::move(step));
  project->SetModified(true);
  return true;
}

// The object AIndex of the current spread when it is spread ASpread, else null.
TSpreadObject* CurrentSpreadObject(TEditSession& ASession, int ASpread, int AIndex) {
  // Only the current spread's objects are edited here; any other spread, or no valid current
  // spread, gives null and the caller does nothing.
  if (ASpread != ASession.Edit().CurrentSpread || !ASession.Edit().HasCurrentSpread(ASession.Project())) return nullptr;
  auto& objects = ASession.Project()->Spreads()[size_t(ASpread)]->Objects();
  return AIndex >= 0 && AIndex < int(objects.size()) ? objects[size_t(AIndex)].get() : nullptr;
}

// Shows the geometry fields again, nothing else.
TEditRefresh FieldsAgain() {
  TEditRefresh refresh = TEditRefresh::None();
  refresh.GeometryFields = true;
  return refresh;
}

}  // namespace

// Returns null in two cases the caller can tell apart through ARefusal: no current spread gives
// None, and a protected spread gives Protected. Callers pass ARefusal back unchanged.
TAlbumSpread* TEditSession::EditableCurrentSpread(TEditRefresh& ARefusal) {
  TAlbumSpread* spread = FEdit.CurrentSpreadOf(Project());
  ARefusal = TEditRefresh::None();
  if (spread && !CanEditSpread(FEdit.CurrentSpread)) {
    ARefusal = TEditRefresh::Protected();
    return nullptr;
  }
  return spread;
}

// Null unless exactly one frame is in play: more than one selected frame, no active index, an
// index past the frame count, or a protected spread all give null. An empty SelectedSlots with a
// valid active index still passes.
TPhotoSlot* TEditSession::SingleEditableSlot() {
  const TAlbumSpread* spread = CurrentSpreadOf(Project(), FEdit);
  const int active = FEdit.SelectedSlotIndex;
  if (!spread || FEdit.SelectedSlots.size() > 1 || active < 0 || active >= int(spread->Slots().size()) ||
      !CanEditSpread(FEdit.CurrentSpread))
    return nullptr;
  return spread->Slots()[size_t(active)].get();
}

// --- adding, duplicating, deleting, clearing ---------------------------------------------

TEditRefresh TEditSession::AddEmptyFrame() {
  TEditRefresh refusal;
  TAlbumSpread* spread = EditableCurrentSpread(refusal);
  // A source of -1 makes AppendSlotStep add an empty frame rather than a copy.
  return spread ? AppendSlotStep(*this, *spread, -1) : refusal;
}

TEditRefresh TEditSession::DuplicateActiveFrame() {
  TEditRefresh refusal;
  TAlbumSpread* spread = EditableCurrentSpread(refusal);
  if (!spread) return refusal;
  const int active = FEdit.SelectedSlotIndex;
  // Without a valid active frame there is nothing to copy; this is a silent no-op, not a refusal.
  if (active < 0 || active >= int(spread->Slots().size())) return TEditRefresh::None();
  return AppendSlotStep(*this, *spread, active);
}

TEditSession::TFramesOutcome TEditSession::DeleteSelectedFrames() {
  TFramesOutcome outcome;
  TAlbumSpread* spread = EditableCurrentSpread(outcome.Refresh);
  if (!spread) return outcome;
  // A lone active frame with an empty selection set is put into the set, so Delete removes the
  // frame the user is looking at.
  if (FEdit.SelectedSlots.empty() && FEdit.SelectedSlotIndex >= 0)
    FEdit.SelectedSlots.push_back(FEdit.SelectedSlotIndex);
  // When none of the selected indices give a frame position on this spread, nothing is deleted and
  // the refresh stays None.
  const TIntArray positions = SelectedSlotPositions(*spread, FEdit.SelectedSlots);
  if (positions.empty()) return outcome;
  CommitPendingSlotEdit(false);

  // In guided mode the frames are not removed here. The outcome asks for a recomposition from the
  // photos left once those positions are gone, counted against the project's photo list.
  if (FEdit.GuidedMode) {
    outcome.Recompose = true;
    outcome.RecomposePhotos = GuidedPhotosAfterRemoval(*spread, positions, int(FProject->PhotoFiles().size()));
    FEdit.ClearSlotSelectionAndSwap();
    return outcome;
  }

  TIntArray selBefore;
  int activeBefore = -1;
  CopySelection(selBefore, activeBefore);
  // The frame count from before the removal goes into the step so undo can rebuild the original
  // indices.
  const int countBefore = int(spread->Slots().size());
  const TSlotGeomArray removed = RemoveSlots(*spread, positions);
  // True when any removed frame held a photo; it is stored with the step as a change in photo
  // usage.
  const bool usageChanged =
      std::any_of(removed.begin(), removed.end(), [](const TSlotGeom& g) { return g.PhotoIndex >= 0; });
  FEdit.ClearSlotSelectionAndSwap();
  PushDeleteStep(FEdit.CurrentSpread, positions, removed, selBefore, activeBefore, countBefore, usageChanged);
  outcome.Refresh = TEditRefresh::SlotEdit(FEdit.CurrentSpread, true, true);
  return outcome;
}

// Returns the None refusal when the spread is already empty, so clearing an empty spread refreshes
// nothing.
TEditRefresh TEditSession::ClearCurrentSpread() {
  TEditRefresh refusal;
  TAlbumSpread* spread = EditableCurrentSpread(refusal);
  if (!spread || spread->Slots().empty()) return refusal;
  spread->Slots().clear();
  // Every selected index is gone with the frames, so the selection and swap source are dropped.
  FEdit.ClearSlotSelectionAndSwap();
  return TEditRefresh::SlotEdit(FEdit.CurrentSpread, true, true);
}

// --- spacing and aligning ------------------------------------------------------------------

TEditSession::TFramesOutcome TEditSession::SetPhotoGap(double AGapMm, int AScope) {
  TFramesOutcome outcome;
  if (!FProject) return outcome;
  // AScope 0 only stores the gap, AScope 1 reflows the current spread, and any other value reflows
  // every spread. Only scope 1 is refused up front; for all spreads, each protected spread is
  // skipped inside ReflowSpreadGaps.
  if (AScope == 1 && !CanEditSpread(FEdit.CurrentSpread)) {
    outcome.Refresh = TEditRefresh::Protected();
    return outcome;
  }
  CommitPendingSlotEdit(false);
  // The gap is stored before any reflow because ReflowSpreadGaps reads it back through
  // PhotoGapFractions.
  FProject->SetPhotoGapMm(AGapMm);
  FProject->SetModified(true);
  if (AScope == 0) {
    outcome.Status = QStringLiteral("Espaço entre fotos definido: %1 mm.").arg(GapText(AGapMm));
    return outcome;
  }

  // Only a multi-selection limits the current spread's reflow to those frames; with one or no
  // selected frame, every frame takes part.
  const TIntArray sel = FEdit.SelectedSlots.size() > 1 ? FEdit.SelectedSlots : TIntArray();
  const int spreadCount = int(FProject->Spreads().size());
  int changed = 0;
  if (AScope == 1) {
    if (ReflowSpreadGaps(*this, FEdit.CurrentSpread, sel)) ++changed;
  } else {
    // The selection limit applies only to the current spread, and other spreads reflow in full.
    // For example, two selected frames on spread 3 with a global scope reflow just those two there
    // and all frames elsewhere.
    for (int i = 0; i < spreadCount; ++i)
      if (ReflowSpreadGaps(*this, i, i == FEdit.CurrentSpread ? sel : TIntArray())) ++changed;
  }
  FEdit.ClearSlotSelectionAndSwap();
  // Every thumbnail is built again with the previews.
  for (int i = 0; i < spreadCount; ++i) FPageThumbnails.Invalidate(i);
  outcome.Refresh = TEditRefresh::SlotEdit(-1, true, true);
  // changed counts spreads where a frame moved. A 3 mm gap over five spreads, two of which moved,
  // gives "Espaçamento de 3 mm aplicado a 2 lâmina(s)."; a gap of zero or less uses the safe-area
  // message.
  outcome.Status = AGapMm <= 0 ? QStringLiteral("Quadros encostados na área segura em %1 lâmina(s).").arg(changed)
                               : QStringLiteral("Espaçamento de %1 mm aplicado a %2 lâmina(s).")
                                     .arg(GapText(AGapMm))
                                     .arg(changed);
  return outcome;
}

TEditSession::TFramesOutcome TEditSession::AlignSelectedFrames(int AEdge) {
  TFramesOutcome outcome;
  // Alignment is not offered on the cover view; this returns an empty outcome with no status.
  if (FEdit.ViewingCover) return outcome;
  TAlbumSpread* spread = EditableCurrentSpread(outcome.Refresh);
  if (!spread) return outcome;
  // With an empty selection set the active frame alone is taken, so the size check below refuses
  // it.
  const TIntArray idx = SelectedSlotPositions(
      *spread, FEdit.SelectedSlots.empty() ? TIntArray{FEdit.SelectedSlotIndex} : FEdit.SelectedSlots);
  if (idx.size() < 2) {
    outcome.Status = QStringLiteral("Selecione 2 ou mais quadros para alinhar.");
    return outcome;
  }
  CommitPendingSlotEdit(false);
  // The layout step brackets AlignSlots so one undo restores every aligned frame.
  auto step = BeginLayoutStep(FEdit.CurrentSpread);
  AlignSlots(*spread, idx, AEdge);
  CommitLayoutStep(std::move(step));
  outcome.Refresh = TEditRefresh::SlotEdit(FEdit.CurrentSpread, false, false);
  // Alignment changes frame geometry, so the refresh also asks for the template match to be
  // recomputed.
  outcome.Refresh.TemplateMatch = true;
  outcome.Status = QStringLiteral("Quadros alinhados.");
  return outcome;
}

// --- frame order and the objects tree --------------------------------------------------------

TEditRefresh TEditSession::MoveFrameInSpread(int ASpread, int ACur, int ATarget) {
  // The order of frames is no protected content: protection is not consulted.
  if (!FProject || ASpread < 0 || ASpread >= int(FProject->Spreads().size())) return TEditRefresh::None();
  TAlbumSpread& spread = *FProject->Spreads()[size_t(ASpread)];
  const int count = int(spread.Slots().size());
  // Equal or out-of-range positions are a no-op, which also covers a move target that ends up
  // where the frame already is.
  if (ACur < 0 || ACur >= count || ATarget < 0 || ATarget >= count || ACur == ATarget) return TEditRefresh::None();
  CommitPendingSlotEdit(false);
  TIntArray selBefore;
  int activeBefore = -1;
  CopySelection(selBefore, activeBefore);
  MoveSlotInOrder(spread, ACur, ATarget);
  // The selection follows the moved frame only on the current spread; a move on another spread
  // leaves the current selection alone.
  if (ASpread == FEdit.CurrentSpread) {
    FEdit.SelectedSlotIndex = ATarget;
    FEdit.SelectedSlots = {ATarget};
    FEdit.SwapSourceSlot = -1;
  }
  // The step keeps both positions and the selection from before, so undo can move the frame back
  // and reselect.
  PushSlotMoveStep(ASpread, ACur, ATarget, selBefore, activeBefore);
  return TEditRefresh::SlotEdit(ASpread, false, false);
}

TEditRefresh TEditSession::MoveActiveFrameInOrder(int AStep, bool AToEnd) {
  const TAlbumSpread* spread = CurrentSpreadOf(Project(), FEdit);
  if (!spread) return TEditRefresh::None();
  // Unlike MoveFrameInSpread, this keyboard route checks protection and reports a refusal.
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  const int count = int(spread->Slots().size()), active = FEdit.SelectedSlotIndex;
  if (FEdit.SelectedSlots.size() > 1 || active < 0 || active >= count || count < 2) return TEditRefresh::None();
  // SlotZOrderTarget turns the step or the to-end flag into a target position within 0 to count-1.
  // A target equal to the active position makes MoveFrameInSpread return None.
  return MoveFrameInSpread(FEdit.CurrentSpread, active, SlotZOrderTarget(active, count, AStep, AToEnd));
}

TEditRefresh TEditSession::SetObjectOrder(int ASpread, int AIndex, double ANewZ) {
  TSpreadObject* object = CurrentSpreadObject(*this, ASpread, AIndex);
  // Orders within 0.000001 count as unchanged, so no undo step is made for them.
  if (!object || std::abs(object->ZOrder - ANewZ) < ZOrderTolerance) return TEditRefresh::None();
  // Begin and Commit bracket the change so it becomes one objects undo step.
  BeginObjectsEdit();
  object->ZOrder = ANewZ;
  CommitObjectsEdit();
  // The edited object becomes SelectedGradient, so the tree keeps it selected after the refresh.
  FEdit.SelectedGradient = AIndex;
  return TEditRefresh::Objects(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::RenameObject(int ASpread, int AIndex, const QString& AName) {
  if (!FProject) return TEditRefresh::None();
  // ASpread -1 stands for the cover, whose objects live on the project cover rather than in a
  // spread.
  if (ASpread == -1) {
    // Cover objects are renamed without an undo step.
    auto& objects = FProject->Cover().Objects();
    if (AIndex < 0 || AIndex >= int(objects.size()) || objects[size_t(AIndex)]->DisplayName == AName)
      return TEditRefresh::None();
    TCoverObject& object = *objects[size_t(AIndex)];
    // FieldChangeRefusal can veto the new name; its text is returned and the name stays as it was.
    if (const QString refusal = FieldChangeRefusal(*FProject, object, &TCoverObject::DisplayName, AName);
        !refusal.isEmpty())
      return TEditRefresh::Refused(refusal);
    object.DisplayName = AName;
    FProject->SetModified(true);
    return TEditRefresh::None();
  }
  TSpreadObject* object = CurrentSpreadObject(*this, ASpread, AIndex);
  // Renaming to the same name changes nothing and makes no step.
  if (!object || object->DisplayName == AName) return TEditRefresh::None();
  if (const QString refusal = FieldChangeRefusal(*FProject, *object, &TSpreadObject::DisplayName, AName);
      !refusal.isEmpty())
    return TEditRefresh::Refused(refusal);
  BeginObjectsEdit();
  object->DisplayName = AName;
  CommitObjectsEdit();
  FEdit.SelectedGradient = AIndex;
  FProject->SetModified(true);
  return TEditRefresh::None();
}

// --- the slot inspector ----------------------------------------------------------------------

TEditRefresh TEditSession::EditGeometryField(int ATag, bool AReadable, double AValue, bool AAspectLocked,
                                             bool AToAspectLock) {
  // While UpdatingProperties is set, changes to the fields are ignored.
  if (FEdit.UpdatingProperties || !FProject) return TEditRefresh::None();
  // Rotation applies only to one editable frame. Every other field works on the captured bounds of
  // the whole selection.
  if (ATag == gfRotation) {
    TPhotoSlot* slot = SingleEditableSlot();
    if (!slot || !AReadable) return FieldsAgain();  // an unreadable text shows the value again
    // The typed angle is clamped first, so an out-of-range entry is applied at the limit and the
    // fields then show it.
    const double value = ClampSlotRotation(AValue);
    // A change of 0.0001 degrees or less makes no step; the fields are shown again with the stored
    // value.
    if (std::abs(slot->RotationDeg - value) <= 0.0001) return FieldsAgain();
    BeginPendingSlotEdit();
    slot->RotationDeg = value;
    CommitPendingSlotEdit(false);
    return TEditRefresh::Geometry(FEdit.CurrentSpread);
  }
  TSlotBounds bounds;
  // A protected spread or a selection that gives no bounds puts back the field values without an
  // edit.
  if (!CanEditSpread(FEdit.CurrentSpread) || !CaptureSelectedGeometry(FProject.get(), FEdit, bounds))
    return FieldsAgain();
  // Tabbing onto the aspect lock leaves the typed value unapplied.
  const TGeometryEdit change = AToAspectLock || !AReadable
                                   ? TGeometryEdit()
                                   : GeometryFieldEdit(bounds, ATag, AValue, FProject->SpreadWidthCm(),
                                                       FProject->SpreadHeightCm(), AAspectLocked);
  // Only a move or a scale changes frames. A Tab onto the aspect lock, unreadable text or any
  // other kind just shows the fields again.
  if (change.Kind != gekMove && change.Kind != gekScale) return FieldsAgain();
  BeginPendingSlotEdit();
  TAlbumSpread& spread = *FProject->Spreads()[size_t(FEdit.CurrentSpread)];
  if (change.Kind == gekScale) {
    ApplyCapturedSelectionScale(FEdit, bounds, change.SX, change.SY, spread);
  } else {
    // Each frame is placed at its value in GroupOriginalX and GroupOriginalY plus the delta, not
    // at its current position plus the delta, so the offset counts once.
    for (int i : EditedSlots(FProject.get(), FEdit)) {
      spread.Slots()[size_t(i)]->X = FEdit.GroupOriginalX[size_t(i)] + change.DX;
      spread.Slots()[size_t(i)]->Y = FEdit.GroupOriginalY[size_t(i)] + change.DY;
    }
  }
  CommitPendingSlotEdit(false);
  return TEditRefresh::Geometry(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::FlipActiveFrame(bool AH, bool AV) {
  if (FEdit.UpdatingProperties) return TEditRefresh::None();
  TPhotoSlot* slot = SingleEditableSlot();
  // Both flags are set to the passed values, not toggled; when both already match there is no
  // step.
  if (!slot || (slot->FlipH == AH && slot->FlipV == AV)) return TEditRefresh::None();
  BeginPendingSlotEdit();
  slot->FlipH = AH;
  slot->FlipV = AV;
  CommitPendingSlotEdit(false);
  return TEditRefresh::Geometry(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::TurnActiveFramePhoto(int AQuarterTurns) {
  TPhotoSlot* slot = SingleEditableSlot();
  // Only a frame holding a photo can turn it; TurnPhotoRotation works out the new angle from the
  // old one and the quarter turns.
  if (!slot || slot->PhotoIndex < 0) return TEditRefresh::None();
  BeginPendingSlotEdit();
  slot->PhotoRotationDeg = TurnPhotoRotation(slot->PhotoRotationDeg, AQuarterTurns);
  CommitPendingSlotEdit(false);
  return TEditRefresh::Geometry(FEdit.CurrentSpread);
}

// --- borders ---------------------------------------------------------------------------------

void TEditSession::BeginBorderEdit(bool AWholeSpread) {
  // The pending edit covers the frames the border scope affects, so one commit makes one undo step
  // for all of them.
  if (FProject) BeginPendingSlotEditSet(BorderAffectedSlots(FProject.get(), FEdit, AWholeSpread));
}

namespace {

// Writes a border value to the frames of the border scope of the current spread.
void ApplyToBorderSlots(TEditSession& ASession, bool AWholeSpread, const std::function<void(TPhotoSlot&)>& AWrite) {
  // The current spread must exist; both callers check CurrentSpreadOf before getting here.
  auto& frames = ASession.Edit().CurrentSpreadOf(ASession.Project())->Slots();
  for (int i : BorderTargetSlots(ASession.Project(), ASession.Edit(), AWholeSpread)) AWrite(*frames[size_t(i)]);
}

// The border refresh: the spread's thumbnail dropped (and rebuilt when asked) and the canvas.
TEditRefresh BorderRefresh(int ASpread, bool ARebuildThumbnail) {
  TEditRefresh refresh;
  refresh.Spread = ASpread;
  refresh.RebuildThumbnail = ARebuildThumbnail;
  return refresh;
}

}  // namespace

TEditRefresh TEditSession::SetBorderWidth(double AWidthMm, bool AWholeSpread) {
  if (FEdit.UpdatingProperties || !CurrentSpreadOf(Project(), FEdit)) return TEditRefresh::None();
  // A keyboard change opens an edit that stays open until the next commit.
  if (!FUndo.PendingSlotEditOpen()) BeginBorderEdit(AWholeSpread);
  ApplyToBorderSlots(*this, AWholeSpread, [AWidthMm](TPhotoSlot& ASlot) { ASlot.BorderWidthMm = AWidthMm; });
  // The thumbnail is dropped but not rebuilt while the width edit stays open.
  return BorderRefresh(FEdit.CurrentSpread, false);
}

bool TEditSession::BorderColorToEdit(bool AWholeSpread, TColor& AColor) const {
  const TAlbumSpread* spread = CurrentSpreadOf(Project(), FEdit);
  if (!spread) return false;
  const int active = FEdit.SelectedSlotIndex;
  // Without a selection there is nothing to colour unless the whole spread is the scope. The whole
  // spread, or an active index past the frame count, starts from white (0xFFFFFF).
  if (!AWholeSpread && FEdit.SelectedSlots.empty() && active < 0) return false;
  AColor = 0xFFFFFF;
  if (!AWholeSpread && active >= 0 && active < int(spread->Slots().size()))
    AColor = spread->Slots()[size_t(active)]->BorderColor;
  return true;
}

TEditRefresh TEditSession::SetBorderColor(TColor AColor, bool AWholeSpread) {
  if (!CurrentSpreadOf(Project(), FEdit)) return TEditRefresh::None();
  // Unlike the width, a colour is opened, written and committed in one call, so each colour choice
  // is its own undo step.
  BeginBorderEdit(AWholeSpread);
  ApplyToBorderSlots(*this, AWholeSpread, [AColor](TPhotoSlot& ASlot) { ASlot.BorderColor = AColor; });
  CommitPendingSlotEdit(false);
  return BorderRefresh(FEdit.CurrentSpread, true);
}

// --- the arrow-key nudge -----------------------------------------------------------------------

TEditRefresh TEditSession::NudgeSelection(int ADir, double AStep, bool APhotoEdit, const TCanvasRect& APage) {
  const int current = FEdit.CurrentSpread;
  // Protection is checked before the spread is looked up, so a protected spread refuses even when
  // nothing is selected.
  if (!CanEditSpread(current)) return TEditRefresh::Protected();
  TAlbumSpread* spread = FEdit.CurrentSpreadOf(Project());
  if (!spread || FEdit.SelectedSlotIndex < 0 || FEdit.SelectedSlotIndex >= int(spread->Slots().size()))
    return TEditRefresh::None();
  TEditRefresh refresh = TEditRefresh::None();
  if (!FEdit.KeyboardEditing) {
    // Auto-repeats of a held arrow add to the edit the first press opened.
    FEdit.KeyboardEditing = true;
    // The first press also turns on InteractiveRendering and drops the spread's thumbnail for the
    // length of the keyboard edit.
    FEdit.InteractiveRendering = true;
    refresh.DroppedThumbnail = current;
    BeginPendingSlotEdit();
  }
  TPhotoSlot& active = *spread->Slots()[size_t(FEdit.SelectedSlotIndex)];
  const TNudgeDir dir = TNudgeDir(ADir);
  // With APhotoEdit and a photo in the active frame, the photo moves inside that frame; otherwise
  // the selected frames move on the page.
  const bool moved = APhotoEdit && active.PhotoIndex >= 0
                         ? NudgePhoto(active, SlotCanvasRect(APage, active), dir, AStep)
                         : NudgeSlots(FEdit, *spread, APage, dir, AStep);
  // When nothing moved, the refresh still carries the dropped thumbnail of a first press.
  if (!moved) return refresh;
  FProject->SetModified(true);
  refresh.Canvas = true;
  refresh.GeometryFields = true;
  return refresh;
}
