// Commands on the frames of a spread: adding, duplicating, deleting and
// clearing, re-spacing with the photo gap, aligning on an edge, the frame
// order and object edits reported by the objects tree, and the slot
// inspector's fields, flips, quarter turns, order buttons and borders. The
// frame logic lives in canvas/USlotEdits, canvas/USlotSpacing and
// canvas/USlotInspectorState; these methods add the guards, the undo steps,
// the messages and the refreshes.
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "app/UMain.h"
#include "canvas/UDragGeometry.h"
#include "canvas/USlotEdits.h"
#include "canvas/USlotSpacing.h"
#include "panels/UFramingWindow.h"
#include "panels/UGuidedBar.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "platform/FlagScope.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

// Object order values closer than this are the same.
constexpr double ZOrderTolerance = 0.000001;

// The gap as the status line shows it: at most one decimal.
QString GapText(double AGapMm) { return VYXFormatOneDecimal(AGapMm, DecimalSeparator()); }

}  // namespace

TAlbumSpread* TFrmMain::EditableCurrentSpread() {
  TAlbumSpread* spread = FEdit.CurrentSpreadOf(FProject.get());
  if (spread && !CanEditSpread(FEdit.CurrentSpread)) {
    WarnSpreadProtected();
    return nullptr;
  }
  return spread;
}

void TFrmMain::RefreshAfterSlotEdit(int ASpreadIndex, bool ATemplates, bool AUsage) {
  FProject->SetModified(true);
  InvalidatePageThumbnail(ASpreadIndex);
  if (ATemplates) BuildTemplates();
  if (AUsage) RefreshPhotoUsage();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
  UpdateSelectedSlotProperties();
}

// --- adding, duplicating, deleting, clearing ---------------------------------------------

void TFrmMain::AppendSlotStep(TAlbumSpread& ASpread, int ASource) {
  CommitPendingSlotEdit(false);
  TIntArray selBefore;
  int activeBefore = -1;
  CopySelection(selBefore, activeBefore);
  const int added = ASource < 0 ? AppendEmptySlot(ASpread) : AppendDuplicateSlot(ASpread, ASource);
  FEdit.SelectedSlotIndex = added;
  FEdit.SelectedSlots = {added};
  PushAddStep(FEdit.CurrentSpread, added, *ASpread.Slots()[size_t(added)], selBefore, activeBefore);
  FEdit.SwapSourceSlot = -1;
  // Only a copy can hold a photo.
  RefreshAfterSlotEdit(FEdit.CurrentSpread, false, ASource >= 0);
}

void TFrmMain::AddEmptySlotClick() {
  if (TAlbumSpread* spread = EditableCurrentSpread()) AppendSlotStep(*spread, -1);
}

void TFrmMain::DuplicateSlotClick() {
  TAlbumSpread* spread = EditableCurrentSpread();
  if (spread && FEdit.SelectedSlotIndex >= 0 && FEdit.SelectedSlotIndex < int(spread->Slots().size()))
    AppendSlotStep(*spread, FEdit.SelectedSlotIndex);
}

void TFrmMain::DeleteSelectedSlots() {
  TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread) return;
  if (FEdit.SelectedSlots.empty() && FEdit.SelectedSlotIndex >= 0) FEdit.SelectedSlots.push_back(FEdit.SelectedSlotIndex);
  const TIntArray positions = SelectedSlotPositions(*spread, FEdit.SelectedSlots);
  if (positions.empty()) return;
  CommitPendingSlotEdit(false);

  if (FGuidedMode) {
    const TIntArray kept = GuidedPhotosAfterRemoval(*spread, positions, int(FProject->PhotoFiles().size()));
    FEdit.ClearSlotSelectionAndSwap();
    TryRecomposeGuidedSpread(kept);
    return;
  }

  TIntArray selBefore;
  int activeBefore = -1;
  CopySelection(selBefore, activeBefore);
  const int countBefore = int(spread->Slots().size());
  const TSlotGeomArray removed = RemoveSlots(*spread, positions);
  const bool usageChanged =
      std::any_of(removed.begin(), removed.end(), [](const TSlotGeom& g) { return g.PhotoIndex >= 0; });
  FEdit.ClearSlotSelectionAndSwap();
  PushDeleteStep(FEdit.CurrentSpread, positions, removed, selBefore, activeBefore, countBefore, usageChanged);
  RefreshAfterSlotEdit(FEdit.CurrentSpread, true, true);
}

void TFrmMain::ClearSpreadClick() {
  TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread || spread->Slots().empty()) return;
  if (VYXConfirm(QStringLiteral("Remover todos os quadros desta lâmina?"), QStringLiteral("Confirmação")) != vyxrYes)
    return;
  DiscardUndoHistory();  // clearing a spread cannot be undone
  spread->Slots().clear();
  FEdit.ClearSlotSelectionAndSwap();
  RefreshAfterSlotEdit(FEdit.CurrentSpread, true, true);
}

// --- spacing -------------------------------------------------------------------------------

void TFrmMain::SpacerBtnClick() {
  if (!FProject || FEdit.ViewingCover) return;
  const bool current = FEdit.HasCurrentSpread(FProject.get());
  const bool hasSlots = current && !FProject->Spreads()[size_t(FEdit.CurrentSpread)]->Slots().empty();
  double gap = FProject->PhotoGapMm();
  int scope = 0;
  if (!VYXSpacingPrompt(this, gap, scope, hasSlots)) return;
  if (scope == 1 && !CanEditSpread(FEdit.CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  CommitPendingSlotEdit(false);
  FProject->SetPhotoGapMm(gap);
  FProject->SetModified(true);

  if (scope == 0) {
    FPagesStrip->SetStatusText(QStringLiteral("Espaço entre fotos definido: %1 mm.").arg(GapText(gap)));
    return;
  }
  const TIntArray sel = FEdit.SelectedSlots.size() > 1 ? FEdit.SelectedSlots : TIntArray();
  int changed = 0;
  if (scope == 1) {
    if (ReflowSpreadGaps(FEdit.CurrentSpread, sel)) ++changed;
  } else {
    for (int i = 0; i < int(FProject->Spreads().size()); ++i)
      if (ReflowSpreadGaps(i, i == FEdit.CurrentSpread ? sel : TIntArray())) ++changed;
  }

  FEdit.ClearSlotSelectionAndSwap();
  for (int i = 0; i < int(FProject->Spreads().size()); ++i) InvalidatePageThumbnail(i);
  BuildTemplates();
  RefreshPhotoUsage();
  RefreshPagePreviews();
  UpdateSelectedSlotProperties();
  if (FCanvas) FCanvas->update();
  FPagesStrip->SetStatusText(gap <= 0 ? QStringLiteral("Quadros encostados na área segura em %1 lâmina(s).").arg(changed)
                            : QStringLiteral("Espaçamento de %1 mm aplicado a %2 lâmina(s).")
                                  .arg(GapText(gap))
                                  .arg(changed));
}

bool TFrmMain::ReflowSpreadGaps(int ASpreadIndex, const TIntArray& AOnlyIdx) {
  if (!FProject || ASpreadIndex < 0 || ASpreadIndex >= int(FProject->Spreads().size())) return false;
  if (!CanEditSpread(ASpreadIndex)) return false;  // skipped without a notice
  TAlbumSpread& spread = *FProject->Spreads()[size_t(ASpreadIndex)];
  double gapX = 0, gapY = 0;
  PhotoGapFractions(*FProject, gapX, gapY);
  auto step = BeginLayoutStep(ASpreadIndex);
  if (!::ReflowSpreadGaps(spread, AOnlyIdx, gapX, gapY)) return false;
  CommitLayoutStep(std::move(step));
  FProject->SetModified(true);
  return true;
}

// --- aligning ------------------------------------------------------------------------------

void TFrmMain::SlotAlignClick(QWidget& Sender) { AlignSelectedSlots(Sender.property("Tag").toInt()); }

void TFrmMain::AlignSelectedSlots(int AEdge) {
  if (FEdit.ViewingCover) return;
  TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread) return;
  const TIntArray idx =
      SelectedSlotPositions(*spread, FEdit.SelectedSlots.empty() ? TIntArray{FEdit.SelectedSlotIndex} : FEdit.SelectedSlots);
  if (idx.size() < 2) {
    FPagesStrip->SetStatusText(QStringLiteral("Selecione 2 ou mais quadros para alinhar."));
    return;
  }
  CommitPendingSlotEdit(false);
  auto step = BeginLayoutStep(FEdit.CurrentSpread);
  AlignSlots(*spread, idx, AEdge);
  CommitLayoutStep(std::move(step));
  RefreshAfterSlotEdit(FEdit.CurrentSpread, false, false);
  RefreshTemplateMatch(false);
  FPagesStrip->SetStatusText(QStringLiteral("Quadros alinhados."));
}

// --- frame order and the objects tree --------------------------------------------------------

void TFrmMain::MoveSlotInSpread(int ASpread, int ACur, int ATarget) {
  // The order of frames is no protected content: protection is not consulted.
  if (!FProject || ASpread < 0 || ASpread >= int(FProject->Spreads().size())) return;
  TAlbumSpread& spread = *FProject->Spreads()[size_t(ASpread)];
  const int count = int(spread.Slots().size());
  if (ACur < 0 || ACur >= count || ATarget < 0 || ATarget >= count || ACur == ATarget) return;
  CommitPendingSlotEdit(false);
  TIntArray selBefore;
  int activeBefore = -1;
  CopySelection(selBefore, activeBefore);
  MoveSlotInOrder(spread, ACur, ATarget);
  if (ASpread == FEdit.CurrentSpread) {
    FEdit.SelectedSlotIndex = ATarget;
    FEdit.SelectedSlots = {ATarget};
    FEdit.SwapSourceSlot = -1;
  }
  PushSlotMoveStep(ASpread, ACur, ATarget, selBefore, activeBefore);
  RefreshAfterSlotEdit(ASpread, false, false);
}

void TFrmMain::ObjTreeMoveSlot(int ASpread, int AFrom, int ATo) { MoveSlotInSpread(ASpread, AFrom, ATo); }

void TFrmMain::ObjTreeMoveObject(int ASpread, int AIndex, double ANewZ) {
  if (ASpread != FEdit.CurrentSpread || !FEdit.HasCurrentSpread(FProject.get())) return;
  auto& objects = FProject->Spreads()[size_t(ASpread)]->Objects();
  if (AIndex < 0 || AIndex >= int(objects.size())) return;
  TSpreadObject& object = *objects[size_t(AIndex)];
  if (std::abs(object.ZOrder - ANewZ) < ZOrderTolerance) return;
  BeginGradientUndo();
  object.ZOrder = ANewZ;
  CommitGradientUndo();
  FEdit.SelectedGradient = AIndex;
  GradientChanged();
}

void TFrmMain::ObjTreeRenameObject(int ASpread, int AIndex, const QString& AName) {
  if (!FProject) return;
  if (ASpread == -1) {
    // Cover objects are renamed without an undo step.
    auto& objects = FProject->Cover().Objects();
    if (AIndex < 0 || AIndex >= int(objects.size()) || objects[size_t(AIndex)]->DisplayName == AName) return;
    objects[size_t(AIndex)]->DisplayName = AName;
    FProject->SetModified(true);
    return;
  }
  if (ASpread != FEdit.CurrentSpread || !FEdit.HasCurrentSpread(FProject.get())) return;
  auto& objects = FProject->Spreads()[size_t(ASpread)]->Objects();
  if (AIndex < 0 || AIndex >= int(objects.size()) || objects[size_t(AIndex)]->DisplayName == AName) return;
  BeginGradientUndo();
  objects[size_t(AIndex)]->DisplayName = AName;
  CommitGradientUndo();
  FEdit.SelectedGradient = AIndex;
  FProject->SetModified(true);
}

// --- the slot inspector ----------------------------------------------------------------------

void TFrmMain::WireSlotInspector() {
  TSlotInspector& si = *FSlotInspector;
  // A field losing the focus while the window closes finishes its editing too.
  si.OnGeometryEditDone = [this](int ATag, const QString& AText) {
    if (!FDestroying) Guarded([&] { GeometryEditDone(ATag, AText); });
  };
  si.OnGeometryEditKeyPress = [this](int ATag, const QString& AText, int& AKey) {
    Guarded([&] { GeometryEditKeyPress(ATag, AText, AKey); });
  };
  si.OnFlipChanged = [this](bool AH, bool AV) { Guarded([=, this] { SlotFlipClick(AH, AV); }); };
  si.OnSlotZBackClick = [this](QWidget&) { Guarded([this] { SlotZOrder(-1, true); }); };
  si.OnSlotZBwdClick = [this](QWidget&) { Guarded([this] { SlotZOrder(-1, false); }); };
  si.OnSlotZFwdClick = [this](QWidget&) { Guarded([this] { SlotZOrder(1, false); }); };
  si.OnSlotZFrontClick = [this](QWidget&) { Guarded([this] { SlotZOrder(1, true); }); };
  si.OnBorderTrackMouseDown = [this](QWidget&) { Guarded([this] { BorderTrackMouseDown(); }); };
  si.OnBorderChanged = [this](int APosition) { Guarded([this, APosition] { BorderTrackChange(APosition); }); };
  si.OnBorderTrackMouseUp = [this](QWidget&) { Guarded([this] { BorderTrackMouseUp(); }); };
  si.OnBorderColorClick = [this](QWidget&) { Guarded([this] { BorderColorClick(); }); };
  si.OnBorderScopeChanged = [this](bool) { Guarded([this] { BorderScopeChange(); }); };
  WireFramingSection();
  FPageThumbnails.SetTurnedSource([this](const QImage* ABitmap, int APhoto, int ATurns) {
    return RotatedProxyForSlot(ABitmap, APhoto, ATurns);
  });
  FPageThumbnails.SetObjectPainter([this](QPainter& ACanvas, const TCanvasRect& APage, const TSpreadObject& AObject) {
    PaintSpreadObject(ACanvas, APage, &AObject);
  });
}

void TFrmMain::UpdateSelectedSlotProperties() {
  if (FSlotInspector) {
    const TFlagScope updating(FEdit.UpdatingProperties);
    // The framing window belongs to one frame: another active frame closes it.
    if (FFramingPopup && FFramingPopup->isVisible() && FFramingDrags.Slot() != FEdit.SelectedSlotIndex) HideFramingPopup();
    RefreshFramingPopup();
    const TSlotInspectorView view =
        ComputeSlotInspectorView(FProject.get(), FEdit, FSlotInspector->WholeSpreadBorders());
    if (view.HasSlot || FEdit.SelectedGradient >= 0)
      ClearSelectedPhoto();
    else
      FSlotInspector->RevealPhotoInfo();
    // Photo-edit mode ends when another frame becomes active.
    if (FEdit.SelectedSlotIndex != FEdit.LastPropsSlot && FSlotInspector->EditPhoto())
      FSlotInspector->SetEditPhoto(false);
    FEdit.LastPropsSlot = FEdit.SelectedSlotIndex;
    FSlotInspector->Refresh(view);
    if (FGuidedBar) FGuidedBar->SetFillEnabled(FGuidedMode && view.HasPhoto && !view.Protected);
  }
  UpdateContextBar();
}

void TFrmMain::UpdateGeometryFields() {
  if (!FSlotInspector) return;
  const TFlagScope updating(FEdit.UpdatingProperties);
  FSlotInspector->RefreshGeometry(
      ComputeSlotInspectorView(FProject.get(), FEdit, FSlotInspector->WholeSpreadBorders()));
}

bool TFrmMain::CaptureSelectedGeometry(TSlotBounds& ABounds) {
  return ::CaptureSelectedGeometry(FProject.get(), FEdit, ABounds);
}

void TFrmMain::ApplyCapturedSelectionScale(const TSlotBounds& AB, double ASX, double ASY) {
  if (!FProject || !CurrentSpreadOf(FProject.get(), FEdit)) return;
  ::ApplyCapturedSelectionScale(FEdit, AB, ASX, ASY, *FProject->Spreads()[size_t(FEdit.CurrentSpread)]);
}

void TFrmMain::GeometryChanged() {
  if (!FProject) return;
  FProject->SetModified(true);
  InvalidatePageThumbnail(FEdit.CurrentSpread);
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  RefreshTemplateMatch(false);
  UpdateGeometryFields();
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FEdit.CurrentSpread);
  if (FCanvas) FCanvas->update();
}

TPhotoSlot* TFrmMain::SingleEditableSlot() {
  const TAlbumSpread* spread = CurrentSpreadOf(FProject.get(), FEdit);
  const int active = FEdit.SelectedSlotIndex;
  if (!spread || FEdit.SelectedSlots.size() > 1 || active < 0 || active >= int(spread->Slots().size()) ||
      !CanEditSpread(FEdit.CurrentSpread))
    return nullptr;
  return spread->Slots()[size_t(active)].get();
}

void TFrmMain::GeometryEditDone(int ATag, const QString& AText) {
  if (FEdit.UpdatingProperties || !FProject) return;
  double value = 0;
  if (ATag == setRotation) {
    TPhotoSlot* slot = SingleEditableSlot();
    if (slot && TryMeasureValue(AText, value)) {
      value = ClampSlotRotation(value);
      if (std::abs(slot->RotationDeg - value) > 0.0001) {
        BeginPendingSlotEdit();
        slot->RotationDeg = value;
        CommitPendingSlotEdit(false);
        GeometryChanged();
      }
    }
    UpdateGeometryFields();  // an unreadable text shows the value again
    return;
  }
  TSlotBounds bounds;
  if (!CanEditSpread(FEdit.CurrentSpread) || !CaptureSelectedGeometry(bounds)) {
    UpdateGeometryFields();
    return;
  }
  // Tabbing onto the aspect lock leaves the typed value unapplied.
  const bool toLock = FSlotInspector->AspectLockFocused();
  const TGeometryEdit change =
      toLock || !TryMeasureValue(AText, value)
          ? TGeometryEdit()
          : GeometryFieldEdit(bounds, ATag, value, FProject->SpreadWidthCm(), FProject->SpreadHeightCm(),
                              FSlotInspector->AspectLocked());
  if (change.Kind != gekMove && change.Kind != gekScale) {
    UpdateGeometryFields();
    return;
  }
  BeginPendingSlotEdit();
  if (change.Kind == gekScale) {
    ApplyCapturedSelectionScale(bounds, change.SX, change.SY);
  } else {
    auto& frames = FProject->Spreads()[size_t(FEdit.CurrentSpread)]->Slots();
    for (int i : EditedSlots(FProject.get(), FEdit)) {
      frames[size_t(i)]->X = FEdit.GroupOriginalX[size_t(i)] + change.DX;
      frames[size_t(i)]->Y = FEdit.GroupOriginalY[size_t(i)] + change.DY;
    }
  }
  CommitPendingSlotEdit(false);
  GeometryChanged();
}

void TFrmMain::GeometryEditKeyPress(int ATag, const QString& AText, int& AKey) {
  if (AKey != Qt::Key_Return && AKey != Qt::Key_Enter) return;
  AKey = 0;
  GeometryEditDone(ATag, AText);
}

void TFrmMain::SlotFlipClick(bool AH, bool AV) {
  if (FEdit.UpdatingProperties) return;
  TPhotoSlot* slot = SingleEditableSlot();
  if (!slot) return;
  if (slot->FlipH == AH && slot->FlipV == AV) return;
  BeginPendingSlotEdit();
  slot->FlipH = AH;
  slot->FlipV = AV;
  CommitPendingSlotEdit(false);
  GeometryChanged();
}

void TFrmMain::RotateSlotPhoto(int AQuarterTurns) {
  TPhotoSlot* slot = SingleEditableSlot();
  if (!slot || slot->PhotoIndex < 0) return;
  BeginPendingSlotEdit();
  slot->PhotoRotationDeg = TurnPhotoRotation(slot->PhotoRotationDeg, AQuarterTurns);
  CommitPendingSlotEdit(false);
  GeometryChanged();
}

void TFrmMain::RotateSlotPhotoLeftClick() { RotateSlotPhoto(-1); }

void TFrmMain::RotateSlotPhotoRightClick() { RotateSlotPhoto(1); }

const QImage* TFrmMain::RotatedProxyForSlot(const QImage* ABitmap, int APhotoIndex, int AQuarterTurns) {
  return FProxies.RotatedProxyForSlot(ABitmap, APhotoIndex, AQuarterTurns);
}

void TFrmMain::InvalidateRotatedPhotoCache(int APhotoIndex) { FProxies.InvalidateRotated(APhotoIndex); }

void TFrmMain::EditMenuPopup() {
  const TContextBarState st = ComputeContextBarState();
  const bool enabled = st.Kind == cbkSlot && st.CanEdit && st.SlotHasPhoto;
  FMenu.RotateLeft->setEnabled(enabled);
  FMenu.RotateRight->setEnabled(enabled);
}

void TFrmMain::SlotZOrder(int AStep, bool AToEnd) {
  const TAlbumSpread* spread = CurrentSpreadOf(FProject.get(), FEdit);
  if (!spread) return;
  if (!CanEditSpread(FEdit.CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  const int count = int(spread->Slots().size()), active = FEdit.SelectedSlotIndex;
  if (FEdit.SelectedSlots.size() > 1 || active < 0 || active >= count || count < 2) return;
  MoveSlotInSpread(FEdit.CurrentSpread, active, SlotZOrderTarget(active, count, AStep, AToEnd));
}

TIntArray TFrmMain::BorderAffectedSlots() const {
  return ::BorderAffectedSlots(FProject.get(), FEdit, FSlotInspector && FSlotInspector->WholeSpreadBorders());
}

void TFrmMain::ApplyToBorderSlots(const std::function<void(TPhotoSlot&)>& AWrite) {
  auto& frames = FProject->Spreads()[size_t(FEdit.CurrentSpread)]->Slots();
  for (int i : BorderTargetSlots(FProject.get(), FEdit, FSlotInspector->WholeSpreadBorders()))
    AWrite(*frames[size_t(i)]);
}

void TFrmMain::BorderTrackMouseDown() {
  if (FProject) BeginPendingSlotEditSet(BorderAffectedSlots());
}

void TFrmMain::BorderTrackChange(int APosition) {
  if (FEdit.UpdatingProperties || !CurrentSpreadOf(FProject.get(), FEdit)) return;
  // A keyboard change opens an edit that stays open until the next commit.
  if (!PendingSlotEditOpen()) BeginPendingSlotEditSet(BorderAffectedSlots());
  const double width = APosition / 10.0;
  ApplyToBorderSlots([width](TPhotoSlot& ASlot) { ASlot.BorderWidthMm = width; });
  FSlotInspector->ShowBorderWidth(width);
  FProject->SetModified(true);
  InvalidatePageThumbnail(FEdit.CurrentSpread);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::BorderTrackMouseUp() {
  if (!FProject) return;
  CommitPendingSlotEdit(false);
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FEdit.CurrentSpread);
}

void TFrmMain::BorderColorClick() {
  const TAlbumSpread* spread = CurrentSpreadOf(FProject.get(), FEdit);
  if (!spread) return;
  const bool whole = FSlotInspector->WholeSpreadBorders();
  const int active = FEdit.SelectedSlotIndex;
  if (!whole && FEdit.SelectedSlots.empty() && active < 0) return;
  TColor color = 0xFFFFFF;
  if (!whole && active >= 0 && active < int(spread->Slots().size())) color = spread->Slots()[size_t(active)]->BorderColor;
  if (!VYXPickColor(this, color, QStringLiteral("Cor da borda"), &FProject->Colors())) return;
  BeginPendingSlotEditSet(BorderAffectedSlots());
  ApplyToBorderSlots([color](TPhotoSlot& ASlot) { ASlot.BorderColor = color; });
  CommitPendingSlotEdit(false);
  FProject->SetModified(true);
  InvalidatePageThumbnail(FEdit.CurrentSpread);
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FEdit.CurrentSpread);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::BorderScopeChange() { UpdateSelectedSlotProperties(); }
