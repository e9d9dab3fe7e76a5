// The editing session's commands on photos: framing the active frame's photo
// (zoom, straighten, resets, the photo editor's result), the spread
// background (colours, picture, framing run, removals) and the frame's photo
// (a dropped photo, swap mode, clearing it, moving it to the background).
// In guided mode a change of the spread's photos is handed back as the photos
// to recompose the spread with.
#include <QFileInfo>

#include <algorithm>

#include "canvas/UEditSession.h"
#include "canvas/UGuidedSpread.h"
#include "canvas/UPhotoDrop.h"
#include "canvas/UPhotoFraming.h"
#include "canvas/UPhotoUsage.h"
#include "canvas/USlotHandles.h"
#include "canvas/USlotEdits.h"
#include "model/UImageHeader.h"
#include "model/UProjectCaps.h"
#include "model/UPhotoAdjustments.h"
#include "platform/FileIdentity.h"

namespace {

// The canvas painted again, nothing else.
TEditRefresh Repaint() { return {}; }

// A framing change of the spread's frame: the thumbnail dropped, a repaint.
TEditRefresh Framing(int ASpread) {
  // Only Spread is set; every other refresh field keeps its default.
  TEditRefresh r;
  r.Spread = ASpread;
  return r;
}

// Zoom 1 with zero offsets is the unframed state; the picture file and its scope are not touched.
void UnframeBackground(TAlbumSpread& ASpread) {
  ASpread.BackgroundImageZoom = 1;
  ASpread.BackgroundImageOffsetX = ASpread.BackgroundImageOffsetY = 0;
}

// A newly placed picture always starts unframed, whatever framing the previous picture had.
void PlaceBackgroundImage(TAlbumSpread& ASpread, const QString& AFile, int AScope) {
  ASpread.BackgroundImageFile = AFile;
  ASpread.BackgroundImageScope = AScope;
  UnframeBackground(ASpread);
}

}  // namespace

// --- framing the active frame's photo ------------------------------------------------

TPhotoSlot* TEditSession::FramedSlot() const {
  // Null with no current spread, or when the selected frame index is negative or past the spread's
  // frames.
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  const int active = FEdit.SelectedSlotIndex;
  if (!spread || active < 0 || active >= int(spread->Slots().size())) return nullptr;
  return spread->Slots()[size_t(active)].get();
}

TEditRefresh TEditSession::PhotoEditModeChanged() const {
  // No refresh while properties are being updated or when no project is open.
  return FEdit.UpdatingProperties || !FProject ? TEditRefresh::None() : Repaint();
}

namespace {

// A framing slider's value written to the active frame's photo inside the open
// frame edit (opened by the first change of a run).
TEditRefresh SetFramedPhotoValue(TEditSession& ASession, double TPhotoSlot::*AField, double AValue) {
  // While properties are being updated, slider moves write nothing. The pending slot edit is
  // opened only if none is open, so a whole run of moves ends up as the single step that a later
  // commit closes.
  TPhotoSlot* slot = ASession.Edit().UpdatingProperties ? nullptr : ASession.FramedSlot();
  if (!slot) return TEditRefresh::None();
  if (!ASession.Undo().PendingSlotEditOpen()) ASession.BeginPendingSlotEdit();
  // For example, ZoomFramedPhoto passes &TPhotoSlot::PhotoZoom, so the converted slider value
  // lands in the frame's zoom.
  slot->*AField = AValue;
  return Framing(ASession.Edit().CurrentSpread);
}

}  // namespace

TEditRefresh TEditSession::ZoomFramedPhoto(int APosition) {
  return SetFramedPhotoValue(*this, &TPhotoSlot::PhotoZoom, ZoomOfSliderPosition(APosition));
}

TEditRefresh TEditSession::StraightenFramedPhoto(int APosition) {
  return SetFramedPhotoValue(*this, &TPhotoSlot::PhotoStraightenDeg, StraightenOfSliderPosition(APosition));
}

bool TEditSession::BeginFramingDrag() {
  // Opens the pending edit that EndFramingDrag commits. EndFramingDrag clears interactive
  // rendering even without a project.
  if (!FProject) return false;
  FEdit.InteractiveRendering = true;
  BeginPendingSlotEdit();
  return true;
}

TEditRefresh TEditSession::EndFramingDrag() {
  FEdit.InteractiveRendering = false;
  if (!FProject) return TEditRefresh::None();
  CommitPendingSlotEdit(false);
  TEditRefresh r;
  r.SettledSpread = FEdit.CurrentSpread;
  return r;
}

TEditRefresh TEditSession::ResetFramedStraighten() {
  // Requires a photo in the frame. The reset opens and commits its own edit, so it forms a step of
  // its own.
  TPhotoSlot* slot = FramedSlot();
  if (!slot || slot->PhotoIndex < 0) return TEditRefresh::None();
  BeginPendingSlotEdit();
  slot->PhotoStraightenDeg = 0;
  CommitPendingSlotEdit(false);
  TEditRefresh r = Framing(FEdit.CurrentSpread);
  r.RebuildThumbnail = true;
  return r;
}

TEditRefresh TEditSession::ResetFramedCrop() {
  // Needs a photo in the frame. Besides repainting the spread, the refresh asks for the thumbnail
  // and the inspector to be rebuilt.
  TPhotoSlot* slot = FramedSlot();
  if (!slot || slot->PhotoIndex < 0) return TEditRefresh::None();
  slot->PhotoZoom = 1;
  slot->PhotoOffsetX = 0;
  slot->PhotoOffsetY = 0;
  TEditRefresh r = Framing(FEdit.CurrentSpread);
  r.RebuildThumbnail = true;
  r.Inspector = true;
  return r;
}

bool TEditSession::FramingWindowLive() const {
  // Live only while properties are not being updated and the drag helper still finds its frame
  // valid in the current project.
  return !FEdit.UpdatingProperties && FFramingDrags.SlotValid(FProject.get(), FEdit);
}

TEditRefresh TEditSession::FramedPhotoForEditor(int& APhoto) const {
  // APhoto stays -1 when there is no frame, when the spread is protected (reported as Protected)
  // or when the frame's photo index is outside the photo list.
  APhoto = -1;
  const TPhotoSlot* slot = FramedSlot();
  if (!slot) return TEditRefresh::None();
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  if (slot->PhotoIndex >= 0 && slot->PhotoIndex < FProject->PhotoFiles().size()) APhoto = slot->PhotoIndex;
  return TEditRefresh::None();
}

void TEditSession::CommitPhotoAdjustment(int APhoto, const TPhotoAdjustment& AEdited) {
  // APhoto is used to index the list unchecked, so it must be inside it. Before and after are
  // assigned into objects of their own, so the undo step does not depend on the project's entry,
  // which a neutral result removes.
  const QString file = FProject->PhotoFiles()[APhoto];
  auto before = std::make_unique<TPhotoAdjustment>();
  before->Assign(FProject->AdjustmentOf(file));  // neutral when the photo has none
  auto after = std::make_unique<TPhotoAdjustment>();
  after->Assign(&AEdited);
  FProject->SetPhotoAdjustment(file, after.get());  // a neutral adjustment removes the photo's entry
  FProject->SetModified(true);
  PushAdjustStep(file, std::move(before), std::move(after));
}

// --- the framing window ------------------------------------------------------------------

TEditRefresh TEditSession::SelectFrameForFraming(const TCanvasRect& APage, QPoint APt,
                                                 const std::function<int(QPoint)>& AObjectAt, int& AFrame) {
  // Checks run in this order: cover view, current spread, objects, object handles and then frames,
  // so objects and handles win over frames. Protection is reported only after a frame holding a
  // valid photo was hit.
  AFrame = -1;
  if (!FProject || FEdit.ViewingCover) return TEditRefresh::None();
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (!spread) return TEditRefresh::None();
  // A double click on an object (as the canvas gestures see it, also while they
  // take no objects) or on the selected object's handles is not a frame's.
  if (AObjectAt && AObjectAt(APt) >= 0) return TEditRefresh::None();
  if (SelectedObjectHandleAt(FProject.get(), FEdit, APage, APt.x(), APt.y())) return TEditRefresh::None();
  const int hit = FramingSlotAt(*spread, APage, APt);
  if (hit < 0) return TEditRefresh::None();
  const int photo = spread->Slots()[size_t(hit)]->PhotoIndex;
  if (photo < 0 || photo >= FProject->PhotoFiles().size()) return TEditRefresh::None();
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  // Every gesture flag is cleared and the pending edit committed, so no drag carries on into the
  // framing window; the hit frame then becomes the only selection.
  FEdit.DraggingPhoto = FEdit.DraggingSlot = FEdit.ResizingSlot = FEdit.GroupResizing = false;
  FEdit.InteractiveRendering = false;
  CommitPendingSlotEdit(false);
  FEdit.SelectedSlots = {hit};
  FEdit.SelectedSlotIndex = hit;
  AFrame = hit;
  TEditRefresh r;
  r.Inspector = true;
  return r;
}

void TEditSession::FramingWindowClosed() {
  // The pending framing edit is committed only while a project is open, but the framed slot is
  // always forgotten.
  if (FProject) CommitPendingSlotEdit(false);
  FFramingDrags.SetSlot(-1);
}

// --- the spread background -------------------------------------------------------------

const QImage* TEditSession::BackgroundBitmap(const QString& APath, QString& AError) {
  // Without a project, the exif-canonical mode is used.
  const TImageOrientationMode mode = FProject ? FProject->ImageOrientationMode() : iomExifCanonical;
  return FProxies.Backgrounds().Load(APath, mode, AError);
}

std::unique_ptr<TUndoStep> TEditSession::BeginCurrentBackgroundStep(bool AWithLayout) {
  // The open background framing run and the pending slot edit are committed first, as their own
  // steps, before this step snapshots the spread. The result is null with no current spread.
  FlushBgFramingStep();
  CommitPendingSlotEdit(false);
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (!spread) return nullptr;
  return BeginBackgroundStep(FEdit.CurrentSpread, SnapshotSpreadBg(*spread), AWithLayout);
}

void TEditSession::FlushBgFramingStep() {
  // CloseBgRun gives the spread whose run was open. The step begun from BgBefore, the snapshot
  // taken when that run opened, is committed at once.
  const int index = FFramingDrags.CloseBgRun();
  CommitBackgroundStep(BeginBackgroundStep(index, FFramingDrags.BgBefore()));
}

TEditRefresh TEditSession::EditCurrentBackground(const std::function<void(TAlbumSpread&)>& AEdit) {
  // Every background command follows this path: snapshot, edit, commit, Background refresh.
  // Protected is returned before anything changes.
  TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (!spread) return TEditRefresh::None();
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  auto step = BeginCurrentBackgroundStep();
  AEdit(*spread);
  CommitBackgroundStep(std::move(step));
  return TEditRefresh::Background(FEdit.CurrentSpread);
}

TEditRefresh TEditSession::SetBackgroundColor(int ATag, TColor AColor) {
  return EditCurrentBackground([ATag, AColor](TAlbumSpread& ASpread) {
    // ATag 0 sets only the left colour, 1 only the right, and any other value both; for example,
    // ATag 2 paints both sides.
    if (ATag != 1) ASpread.LeftBackgroundColor = AColor;
    if (ATag != 0) ASpread.RightBackgroundColor = AColor;
  });
}

TEditRefresh TEditSession::SetBackgroundImage(const QString& AFile, int AScope) {
  return EditCurrentBackground(
      [&AFile, AScope](TAlbumSpread& ASpread) { PlaceBackgroundImage(ASpread, AFile, AScope); });
}

TEditRefresh TEditSession::RemoveBackgroundImage() {
  // scope, zoom and offsets stay
  return EditCurrentBackground([](TAlbumSpread& ASpread) { ASpread.BackgroundImageFile.clear(); });
}

TEditRefresh TEditSession::RemoveBackground() {
  // Clears the picture and paints both sides white; the picture's scope, zoom and offsets stay.
  return EditCurrentBackground([](TAlbumSpread& ASpread) {
    ASpread.BackgroundImageFile.clear();
    ASpread.LeftBackgroundColor = ASpread.RightBackgroundColor = 0xFFFFFF;
  });
}

TEditRefresh TEditSession::RemoveBackgroundColor(int AScope) {
  // AScope is passed as the colour tag, so 0, 1 and other values map to left, right and both.
  return SetBackgroundColor(AScope, 0xFFFFFF);
}

TEditRefresh TEditSession::ResetBackgroundFraming() {
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (!spread) return TEditRefresh::None();
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  // Without a picture there is nothing to reset, so None is returned and no undo step is recorded.
  if (spread->BackgroundImageFile.isEmpty()) return TEditRefresh::None();
  return EditCurrentBackground(UnframeBackground);
}

TEditRefresh TEditSession::ChangeBackgroundFraming(const TBgFramingPositions& APositions) {
  // No change while properties are being updated, on a protected spread or without a picture.
  TAlbumSpread* spread = FEdit.UpdatingProperties ? nullptr : FEdit.CurrentSpreadOf(FProject.get());
  const int current = FEdit.CurrentSpread;
  if (!spread || !CanEditSpread(current) || spread->BackgroundImageFile.isEmpty()) return TEditRefresh::None();
  // The first change of a run on this spread commits any other run and pending edit, then
  // snapshots the spread. Later changes only write positions until CommitBackgroundFraming or the
  // next flush records the step.
  if (!FFramingDrags.BgRunOn(current)) {
    FlushBgFramingStep();
    CommitPendingSlotEdit(false);
    FFramingDrags.OpenBgRun(current, SnapshotSpreadBg(*spread));
  }
  ApplyBgFramingPositions(*spread, APositions);
  TEditRefresh r;
  r.Modified = true;
  return r;
}

TEditRefresh TEditSession::CommitBackgroundFraming() {
  if (!FProject) return TEditRefresh::None();
  FlushBgFramingStep();
  return TEditRefresh::Background(FEdit.CurrentSpread);
}

std::optional<TBgFramingPositions> TEditSession::CurrentBackgroundFraming() const {
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  // Gives nothing when there is no picture or the spread is protected.
  if (!spread || spread->BackgroundImageFile.isEmpty() || !CanEditSpread(FEdit.CurrentSpread)) return std::nullopt;
  return BgFramingPositions(*spread);
}

// --- the frame's photo -------------------------------------------------------------------

bool TEditSession::PhotoDragOver(int APayloadPhoto, bool AGuidedSlot, bool ALeave, const TCanvasRect& APage,
                                 QPoint APt) {
  // A guided slot's payload is accepted only in guided mode and not on leave. Otherwise a project
  // and either an active internal drag or a payload photo are needed.
  if (FEdit.ViewingCover) return false;
  if (AGuidedSlot) return FEdit.GuidedMode && !ALeave;
  bool accept = FProject && (FPhotoDrag.Active() || APayloadPhoto >= 0);
  int hit = -1;
  const TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (accept && !ALeave && spread) hit = DropSlotAt(*spread, APage, APt);
  // In guided mode any point on the canvas is accepted; otherwise a frame must lie under the
  // point. The hover slot is -1 on leave.
  accept = accept && (FEdit.GuidedMode ? !ALeave : hit >= 0);
  if (accept) FPhotoDrag.NoteValidPoint(APt);
  FEdit.DragHoverSlot = hit;
  return accept;
}

TEditSession::TFramePhotoChange TEditSession::AssignDraggedPhoto(const QString& AFileName, QPoint APt,
                                                                 const TCanvasRect& APage) {
  TFramePhotoChange change;
  if (!FProject || AFileName.isEmpty()) {
    change.Log << QStringLiteral("Drop recusado: projeto ou arquivo ausente");
    return change;
  }
  const int photos = int(FProject->PhotoFiles().size());
  // Guided mode changes no frame here. It builds the photos to recompose with: the spread's photos
  // plus the drag's guided set, or else the dropped file. Invalid indices and repeats are skipped;
  // for example, {2,5} with set {5,7} gives {2,5,7}.
  if (FEdit.GuidedMode) {
    TIntArray set = CurrentSpreadPhotoIndices();
    const auto add = [&set, this](int AIndex) {
      const bool valid = AIndex >= 0 && AIndex < int(FProject->PhotoFiles().size());
      if (valid && std::find(set.begin(), set.end(), AIndex) == set.end()) set.push_back(AIndex);
    };
    for (int index : FPhotoDrag.GuidedSet()) add(index);
    if (FPhotoDrag.GuidedSet().empty()) {
      int index = FindPhotoIndex(*FProject, AFileName);
      if (index < 0 && AppendNewPhotoFiles(*FProject, {AFileName}) > 0) {
        // A new photo is appended at the end, so its index is the old count.
        index = photos;
        FProject->SetModified(true);
      }
      add(index);
    }
    FEdit.DragHoverSlot = -1;
    change.Recompose = std::move(set);
    return change;
  }
  if (!CanEditSpread(FEdit.CurrentSpread)) {
    change.Refresh = TEditRefresh::Protected();
    return change;
  }
  TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (!spread) return change;
  // Each refusal logs its line, clears the hover slot and asks for a repaint only.
  const auto refuse = [this, &change](const QString& ALine) {
    change.Log << ALine;
    FEdit.DragHoverSlot = -1;
    change.Refresh = Repaint();
    return change;
  };
  const int drop = DropSlotAt(*spread, APage, APt);
  if (drop < 0) return refuse(QStringLiteral("Drop recusado: nenhum slot em %1,%2").arg(APt.x()).arg(APt.y()));
  int photo = FindPhotoIndex(*FProject, AFileName);
  if (photo < 0) {
    // An unknown file must exist on disk before it is appended as a new photo.
    if (!QFileInfo(AFileName).isFile())
      return refuse(QStringLiteral("Drop recusado: arquivo não encontrado | ") + AFileName);
    AppendNewPhotoFiles(*FProject, {AFileName});
    photo = photos;
    FProject->SetModified(true);
    change.Log << QStringLiteral("Foto importada pelo drag: índice %1 | %2").arg(photo).arg(AFileName);
  }

  BeginPendingSlotEditSet({drop});
  TPhotoSlot& slot = *spread->Slots()[size_t(drop)];
  int w = 0, h = 0;
  // Unreadable dimensions are passed as 0 by 0.
  if (!ReadImageEffectiveDimensions(FProject->PhotoFiles()[photo], w, h)) w = h = 0;
  PlacePhotoInSlot(slot, photo, w, h, FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  slot.PhotoStraightenDeg = 0;
  CommitPendingSlotEdit(true);
  FEdit.SelectedSlots = {drop};
  FEdit.SelectedSlotIndex = drop;
  FEdit.DragHoverSlot = -1;
  change.Refresh = TEditRefresh::SlotEdit(FEdit.CurrentSpread, true, true);
  change.Refresh.Proxies = true;
  change.Applied = true;
  change.Log << QStringLiteral("Drop aplicado: foto %1 no slot %2").arg(photo).arg(drop);
  return change;
}

TEditRefresh TEditSession::EnterPhotoSwap() {
  // Needs a photo in the active frame; that frame becomes the swap source.
  const TPhotoSlot* slot = FramedSlot();
  if (!slot || slot->PhotoIndex < 0) return TEditRefresh::None();
  FEdit.SwapSourceSlot = FEdit.SelectedSlotIndex;
  return Repaint();
}

TEditSession::TFramePhotoChange TEditSession::ClearFramedPhoto() {
  TFramePhotoChange change;
  TPhotoSlot* slot = FramedSlot();
  if (!slot) return change;
  const int active = FEdit.SelectedSlotIndex;
  if (!CanEditSpread(FEdit.CurrentSpread)) {
    change.Refresh = TEditRefresh::Protected();
    return change;
  }
  if (FEdit.GuidedMode) {
    // FramedSlot returned a frame, so the current spread exists. Only the active index is cleared
    // here; the recomposition is left to the caller.
    const TAlbumSpread& spread = *FEdit.CurrentSpreadOf(FProject.get());
    change.Recompose = GuidedPhotosAfterRemoval(spread, {active}, int(FProject->PhotoFiles().size()));
    FEdit.SelectedSlotIndex = -1;
    return change;
  }
  BeginPendingSlotEditSet({active});
  // Photo -1 with zero sizes empties the frame inside a pending edit of that frame alone.
  PlacePhotoInSlot(*slot, -1, 0, 0, 0, 0);
  slot->PhotoStraightenDeg = 0;
  CommitPendingSlotEdit(true);
  FEdit.SwapSourceSlot = -1;
  change.Refresh = TEditRefresh::SlotEdit(FEdit.CurrentSpread, true, true);
  change.Applied = true;
  return change;
}

TEditRefresh TEditSession::FramedPhotoAsBackground(QString& APath) const {
  // Changes nothing; only the path of the frame's photo is handed back, after range and protection
  // checks.
  APath.clear();
  const TPhotoSlot* slot = FramedSlot();
  if (!slot || slot->PhotoIndex < 0 || slot->PhotoIndex >= FProject->PhotoFiles().size()) return TEditRefresh::None();
  if (!CanEditSpread(FEdit.CurrentSpread)) return TEditRefresh::Protected();
  APath = FProject->PhotoFiles()[slot->PhotoIndex];
  return TEditRefresh::None();
}

TEditSession::TSlotToBackgroundRun TEditSession::BeginSlotToBackground() {
  TSlotToBackgroundRun run;
  // The step opens, with the layout, before the frame goes, so undoing it brings the frame back. A
  // current spread must exist, since it is dereferenced unchecked.
  run.Step = BeginCurrentBackgroundStep(true);
  TAlbumSpread& spread = *FEdit.CurrentSpreadOf(FProject.get());
  const int active = FEdit.SelectedSlotIndex;
  FEdit.SelectedSlots = {active};
  FEdit.SwapSourceSlot = -1;
  // In guided mode the frame stays and only the photos without it are computed; otherwise it is
  // removed at once.
  if (FEdit.GuidedMode)
    run.Recompose = GuidedPhotosAfterRemoval(spread, {active}, int(FProject->PhotoFiles().size()));
  else
    RemoveSlots(spread, {active});
  FEdit.ClearSlotSelection();
  // Counted after the step was opened, so only steps pushed later, such as a recomposition's,
  // exceed StepsBefore.
  run.StepsBefore = FUndo.UndoStack().size();
  return run;
}

// A guided recomposition records no step of its own here: the background step
// reverses the frame's removal completely.
TEditRefresh TEditSession::FinishSlotToBackground(TSlotToBackgroundRun ARun, const QString& APath, int AScope) {
  // Only the newest step is removed, and only when the history grew since BeginSlotToBackground
  // and a recomposition was requested.
  if (ARun.Recompose && FUndo.UndoStack().size() > ARun.StepsBefore) FUndo.UndoStack().pop_back();
  PlaceBackgroundImage(*FEdit.CurrentSpreadOf(FProject.get()), APath, AScope);
  CommitBackgroundStep(std::move(ARun.Step));
  TEditRefresh r = TEditRefresh::Background(FEdit.CurrentSpread);
  r.Templates = true;
  r.Inspector = true;
  return r;
}

TEditRefresh TEditSession::AddSelectedPhotoToSpread(bool& APhotoListChanged) {
  APhotoListChanged = false;
  if (!FEdit.HasCurrentSpread(FProject.get())) return TEditRefresh::None();
  QStringList& photos = FProject->PhotoFiles();
  TAlbumSpread& spread = *FProject->Spreads()[size_t(FEdit.CurrentSpread)];
  auto& frames = spread.Slots();
  // An empty active frame is reused. Otherwise a new frame is appended.
  const bool reuse = FEdit.SelectedSlotIndex >= 0 && FEdit.SelectedSlotIndex < int(frames.size()) &&
                     frames[size_t(FEdit.SelectedSlotIndex)]->PhotoIndex < 0;
  // An outside photo is a selected file that is not in the list (index below 0) but exists on
  // disk.
  const bool outsidePhoto = FEdit.SelectedPhotoIndex < 0 && !FEdit.SelectedPhotoFile.isEmpty() &&
                            QFileInfo::exists(FEdit.SelectedPhotoFile);
  // A new frame past the limits is refused before the photo list changes.
  if (!reuse && (outsidePhoto || (FEdit.SelectedPhotoIndex >= 0 && FEdit.SelectedPhotoIndex < photos.size())))
    if (const QString refusal = SpreadGrowthRefusal(*FProject, FEdit.CurrentSpread, 1, 0); !refusal.isEmpty())
      return TEditRefresh::Refused(refusal);
  // The outside file joins the list with a tidied path, and the selection moves to its new last
  // index.
  if (outsidePhoto) {
    photos.append(TidyFilePath(FEdit.SelectedPhotoFile));
    FEdit.SelectedPhotoIndex = photos.size() - 1;
    FEdit.SelectedPhotoFile = photos.last();
    FProject->SetModified(true);
    APhotoListChanged = true;
  }
  // Nothing is placed without a valid selected photo.
  if (FEdit.SelectedPhotoIndex < 0 || FEdit.SelectedPhotoIndex >= photos.size()) return TEditRefresh::None();

  TIntArray selBefore;
  int activeBefore = -1;
  TObjectZArray zBefore;
  int slotIndex = FEdit.SelectedSlotIndex;
  // A reused frame gets a pending edit. A new frame first commits any open edit and captures the
  // selection and z-orders that its add step records.
  if (reuse) {
    BeginPendingSlotEditSet({slotIndex});
  } else {
    if (FUndo.PendingSlotEditOpen()) CommitPendingSlotEdit(false);
    CopySelection(selBefore, activeBefore);
    zBefore = ObjectZOrders(spread);
    AppendSpreadFrame(spread, std::make_unique<TPhotoSlot>(NewPhotoSlot(int(frames.size()))));
    slotIndex = int(frames.size()) - 1;
    FEdit.SelectedSlotIndex = slotIndex;
  }
  TPhotoSlot& slot = *frames[size_t(slotIndex)];
  int w = 0, h = 0;
  if (!ReadImageEffectiveDimensions(photos[FEdit.SelectedPhotoIndex], w, h)) w = h = 0;
  PlacePhotoInSlot(slot, FEdit.SelectedPhotoIndex, w, h, FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  // A reused frame's change commits as a slot edit; a new frame is recorded as an add step.
  if (reuse)
    CommitPendingSlotEdit(true);
  else
    PushAddStep(FEdit.CurrentSpread, slotIndex, slot, selBefore, activeBefore, zBefore);

  FEdit.SelectedSlots = {slotIndex};
  FEdit.SelectedSlotIndex = slotIndex;
  FEdit.SwapSourceSlot = -1;
  TEditRefresh refresh = TEditRefresh::SlotEdit(FEdit.CurrentSpread, true, true);
  refresh.Proxies = true;
  return refresh;
}
