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
  TAlbumSpread* spread = FSession.Edit().CurrentSpreadOf(FSession.Project());
  if (spread && !CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return nullptr;
  }
  return spread;
}

void TFrmMain::RefreshAfterSlotEdit(int ASpreadIndex, bool ATemplates, bool AUsage) {
  ApplyRefresh(TEditRefresh::SlotEdit(ASpreadIndex, ATemplates, AUsage));
}

// --- adding, duplicating, deleting, clearing ---------------------------------------------

void TFrmMain::AppendSlotStep(TAlbumSpread& ASpread, int ASource) {
  FSession.CommitPendingSlotEdit(false);
  TIntArray selBefore;
  int activeBefore = -1;
  FSession.CopySelection(selBefore, activeBefore);
  const int added = ASource < 0 ? AppendEmptySlot(ASpread) : AppendDuplicateSlot(ASpread, ASource);
  FSession.Edit().SelectedSlotIndex = added;
  FSession.Edit().SelectedSlots = {added};
  FSession.PushAddStep(FSession.Edit().CurrentSpread, added, *ASpread.Slots()[size_t(added)], selBefore, activeBefore);
  FSession.Edit().SwapSourceSlot = -1;
  // Only a copy can hold a photo.
  RefreshAfterSlotEdit(FSession.Edit().CurrentSpread, false, ASource >= 0);
}

void TFrmMain::AddEmptySlotClick() {
  if (TAlbumSpread* spread = EditableCurrentSpread()) AppendSlotStep(*spread, -1);
}

void TFrmMain::DuplicateSlotClick() {
  TAlbumSpread* spread = EditableCurrentSpread();
  if (spread && FSession.Edit().SelectedSlotIndex >= 0 && FSession.Edit().SelectedSlotIndex < int(spread->Slots().size()))
    AppendSlotStep(*spread, FSession.Edit().SelectedSlotIndex);
}

void TFrmMain::DeleteSelectedSlots() {
  TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread) return;
  if (FSession.Edit().SelectedSlots.empty() && FSession.Edit().SelectedSlotIndex >= 0) FSession.Edit().SelectedSlots.push_back(FSession.Edit().SelectedSlotIndex);
  const TIntArray positions = SelectedSlotPositions(*spread, FSession.Edit().SelectedSlots);
  if (positions.empty()) return;
  FSession.CommitPendingSlotEdit(false);

  if (FSession.Edit().GuidedMode) {
    const TIntArray kept = GuidedPhotosAfterRemoval(*spread, positions, int(FSession.Project()->PhotoFiles().size()));
    FSession.Edit().ClearSlotSelectionAndSwap();
    TryRecomposeGuidedSpread(kept);
    return;
  }

  TIntArray selBefore;
  int activeBefore = -1;
  FSession.CopySelection(selBefore, activeBefore);
  const int countBefore = int(spread->Slots().size());
  const TSlotGeomArray removed = RemoveSlots(*spread, positions);
  const bool usageChanged =
      std::any_of(removed.begin(), removed.end(), [](const TSlotGeom& g) { return g.PhotoIndex >= 0; });
  FSession.Edit().ClearSlotSelectionAndSwap();
  FSession.PushDeleteStep(FSession.Edit().CurrentSpread, positions, removed, selBefore, activeBefore, countBefore, usageChanged);
  RefreshAfterSlotEdit(FSession.Edit().CurrentSpread, true, true);
}

void TFrmMain::ClearSpreadClick() {
  TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread || spread->Slots().empty()) return;
  if (VYXConfirm(QStringLiteral("Remover todos os quadros desta lâmina?"), QStringLiteral("Confirmação")) != vyxrYes)
    return;
  DiscardUndoHistory();  // clearing a spread cannot be undone
  spread->Slots().clear();
  FSession.Edit().ClearSlotSelectionAndSwap();
  RefreshAfterSlotEdit(FSession.Edit().CurrentSpread, true, true);
}

// --- spacing -------------------------------------------------------------------------------

void TFrmMain::SpacerBtnClick() {
  if (!FSession.Project() || FSession.Edit().ViewingCover) return;
  const bool current = FSession.Edit().HasCurrentSpread(FSession.Project());
  const bool hasSlots = current && !FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)]->Slots().empty();
  double gap = FSession.Project()->PhotoGapMm();
  int scope = 0;
  if (!VYXSpacingPrompt(this, gap, scope, hasSlots)) return;
  if (scope == 1 && !CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  FSession.CommitPendingSlotEdit(false);
  FSession.Project()->SetPhotoGapMm(gap);
  FSession.Project()->SetModified(true);

  if (scope == 0) {
    FPagesStrip->SetStatusText(QStringLiteral("Espaço entre fotos definido: %1 mm.").arg(GapText(gap)));
    return;
  }
  const TIntArray sel = FSession.Edit().SelectedSlots.size() > 1 ? FSession.Edit().SelectedSlots : TIntArray();
  int changed = 0;
  if (scope == 1) {
    if (ReflowSpreadGaps(FSession.Edit().CurrentSpread, sel)) ++changed;
  } else {
    for (int i = 0; i < int(FSession.Project()->Spreads().size()); ++i)
      if (ReflowSpreadGaps(i, i == FSession.Edit().CurrentSpread ? sel : TIntArray())) ++changed;
  }

  FSession.Edit().ClearSlotSelectionAndSwap();
  for (int i = 0; i < int(FSession.Project()->Spreads().size()); ++i) InvalidatePageThumbnail(i);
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
  if (!FSession.Project() || ASpreadIndex < 0 || ASpreadIndex >= int(FSession.Project()->Spreads().size())) return false;
  if (!CanEditSpread(ASpreadIndex)) return false;  // skipped without a notice
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(ASpreadIndex)];
  double gapX = 0, gapY = 0;
  PhotoGapFractions(*FSession.Project(), gapX, gapY);
  auto step = FSession.BeginLayoutStep(ASpreadIndex);
  if (!::ReflowSpreadGaps(spread, AOnlyIdx, gapX, gapY)) return false;
  FSession.CommitLayoutStep(std::move(step));
  FSession.Project()->SetModified(true);
  return true;
}

// --- aligning ------------------------------------------------------------------------------

void TFrmMain::SlotAlignClick(QWidget& Sender) { AlignSelectedSlots(Sender.property("Tag").toInt()); }

void TFrmMain::AlignSelectedSlots(int AEdge) {
  if (FSession.Edit().ViewingCover) return;
  TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread) return;
  const TIntArray idx =
      SelectedSlotPositions(*spread, FSession.Edit().SelectedSlots.empty() ? TIntArray{FSession.Edit().SelectedSlotIndex} : FSession.Edit().SelectedSlots);
  if (idx.size() < 2) {
    FPagesStrip->SetStatusText(QStringLiteral("Selecione 2 ou mais quadros para alinhar."));
    return;
  }
  FSession.CommitPendingSlotEdit(false);
  auto step = FSession.BeginLayoutStep(FSession.Edit().CurrentSpread);
  AlignSlots(*spread, idx, AEdge);
  FSession.CommitLayoutStep(std::move(step));
  RefreshAfterSlotEdit(FSession.Edit().CurrentSpread, false, false);
  RefreshTemplateMatch(false);
  FPagesStrip->SetStatusText(QStringLiteral("Quadros alinhados."));
}

// --- frame order and the objects tree --------------------------------------------------------

void TFrmMain::MoveSlotInSpread(int ASpread, int ACur, int ATarget) {
  // The order of frames is no protected content: protection is not consulted.
  if (!FSession.Project() || ASpread < 0 || ASpread >= int(FSession.Project()->Spreads().size())) return;
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(ASpread)];
  const int count = int(spread.Slots().size());
  if (ACur < 0 || ACur >= count || ATarget < 0 || ATarget >= count || ACur == ATarget) return;
  FSession.CommitPendingSlotEdit(false);
  TIntArray selBefore;
  int activeBefore = -1;
  FSession.CopySelection(selBefore, activeBefore);
  MoveSlotInOrder(spread, ACur, ATarget);
  if (ASpread == FSession.Edit().CurrentSpread) {
    FSession.Edit().SelectedSlotIndex = ATarget;
    FSession.Edit().SelectedSlots = {ATarget};
    FSession.Edit().SwapSourceSlot = -1;
  }
  FSession.PushSlotMoveStep(ASpread, ACur, ATarget, selBefore, activeBefore);
  RefreshAfterSlotEdit(ASpread, false, false);
}

void TFrmMain::ObjTreeMoveSlot(int ASpread, int AFrom, int ATo) { MoveSlotInSpread(ASpread, AFrom, ATo); }

void TFrmMain::ObjTreeMoveObject(int ASpread, int AIndex, double ANewZ) {
  if (ASpread != FSession.Edit().CurrentSpread || !FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  auto& objects = FSession.Project()->Spreads()[size_t(ASpread)]->Objects();
  if (AIndex < 0 || AIndex >= int(objects.size())) return;
  TSpreadObject& object = *objects[size_t(AIndex)];
  if (std::abs(object.ZOrder - ANewZ) < ZOrderTolerance) return;
  BeginGradientUndo();
  object.ZOrder = ANewZ;
  CommitGradientUndo();
  FSession.Edit().SelectedGradient = AIndex;
  GradientChanged();
}

void TFrmMain::ObjTreeRenameObject(int ASpread, int AIndex, const QString& AName) {
  if (!FSession.Project()) return;
  if (ASpread == -1) {
    // Cover objects are renamed without an undo step.
    auto& objects = FSession.Project()->Cover().Objects();
    if (AIndex < 0 || AIndex >= int(objects.size()) || objects[size_t(AIndex)]->DisplayName == AName) return;
    objects[size_t(AIndex)]->DisplayName = AName;
    FSession.Project()->SetModified(true);
    return;
  }
  if (ASpread != FSession.Edit().CurrentSpread || !FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  auto& objects = FSession.Project()->Spreads()[size_t(ASpread)]->Objects();
  if (AIndex < 0 || AIndex >= int(objects.size()) || objects[size_t(AIndex)]->DisplayName == AName) return;
  BeginGradientUndo();
  objects[size_t(AIndex)]->DisplayName = AName;
  CommitGradientUndo();
  FSession.Edit().SelectedGradient = AIndex;
  FSession.Project()->SetModified(true);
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
  FSession.PageThumbnails().SetTurnedSource([this](const QImage* ABitmap, int APhoto, int ATurns) {
    return RotatedProxyForSlot(ABitmap, APhoto, ATurns);
  });
  FSession.PageThumbnails().SetObjectPainter([this](QPainter& ACanvas, const TCanvasRect& APage, const TSpreadObject& AObject) {
    PaintSpreadObject(ACanvas, APage, &AObject);
  });
}

void TFrmMain::UpdateSelectedSlotProperties() {
  if (FSlotInspector) {
    const TFlagScope updating(FSession.Edit().UpdatingProperties);
    // The framing window belongs to one frame: another active frame closes it.
    if (FFramingPopup && FFramingPopup->isVisible() && FSession.FramingDrags().Slot() != FSession.Edit().SelectedSlotIndex) HideFramingPopup();
    RefreshFramingPopup();
    const TSlotInspectorView view =
        ComputeSlotInspectorView(FSession.Project(), FSession.Edit(), FSlotInspector->WholeSpreadBorders());
    if (view.HasSlot || FSession.Edit().SelectedGradient >= 0)
      ClearSelectedPhoto();
    else
      FSlotInspector->RevealPhotoInfo();
    // Photo-edit mode ends when another frame becomes active.
    if (FSession.Edit().SelectedSlotIndex != FSession.Edit().LastPropsSlot && FSlotInspector->EditPhoto())
      FSlotInspector->SetEditPhoto(false);
    FSession.Edit().LastPropsSlot = FSession.Edit().SelectedSlotIndex;
    FSlotInspector->Refresh(view);
    if (FGuidedBar) FGuidedBar->SetFillEnabled(FSession.Edit().GuidedMode && view.HasPhoto && !view.Protected);
  }
  UpdateContextBar();
}

void TFrmMain::UpdateGeometryFields() {
  if (!FSlotInspector) return;
  const TFlagScope updating(FSession.Edit().UpdatingProperties);
  FSlotInspector->RefreshGeometry(
      ComputeSlotInspectorView(FSession.Project(), FSession.Edit(), FSlotInspector->WholeSpreadBorders()));
}

bool TFrmMain::CaptureSelectedGeometry(TSlotBounds& ABounds) {
  return ::CaptureSelectedGeometry(FSession.Project(), FSession.Edit(), ABounds);
}

void TFrmMain::ApplyCapturedSelectionScale(const TSlotBounds& AB, double ASX, double ASY) {
  if (!FSession.Project() || !CurrentSpreadOf(FSession.Project(), FSession.Edit())) return;
  ::ApplyCapturedSelectionScale(FSession.Edit(), AB, ASX, ASY, *FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)]);
}

void TFrmMain::GeometryChanged() { ApplyRefresh(TEditRefresh::Geometry(FSession.Edit().CurrentSpread)); }

TPhotoSlot* TFrmMain::SingleEditableSlot() {
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit());
  const int active = FSession.Edit().SelectedSlotIndex;
  if (!spread || FSession.Edit().SelectedSlots.size() > 1 || active < 0 || active >= int(spread->Slots().size()) ||
      !CanEditSpread(FSession.Edit().CurrentSpread))
    return nullptr;
  return spread->Slots()[size_t(active)].get();
}

void TFrmMain::GeometryEditDone(int ATag, const QString& AText) {
  if (FSession.Edit().UpdatingProperties || !FSession.Project()) return;
  double value = 0;
  if (ATag == setRotation) {
    TPhotoSlot* slot = SingleEditableSlot();
    if (slot && TryMeasureValue(AText, value)) {
      value = ClampSlotRotation(value);
      if (std::abs(slot->RotationDeg - value) > 0.0001) {
        FSession.BeginPendingSlotEdit();
        slot->RotationDeg = value;
        FSession.CommitPendingSlotEdit(false);
        GeometryChanged();
      }
    }
    UpdateGeometryFields();  // an unreadable text shows the value again
    return;
  }
  TSlotBounds bounds;
  if (!CanEditSpread(FSession.Edit().CurrentSpread) || !CaptureSelectedGeometry(bounds)) {
    UpdateGeometryFields();
    return;
  }
  // Tabbing onto the aspect lock leaves the typed value unapplied.
  const bool toLock = FSlotInspector->AspectLockFocused();
  const TGeometryEdit change =
      toLock || !TryMeasureValue(AText, value)
          ? TGeometryEdit()
          : GeometryFieldEdit(bounds, ATag, value, FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm(),
                              FSlotInspector->AspectLocked());
  if (change.Kind != gekMove && change.Kind != gekScale) {
    UpdateGeometryFields();
    return;
  }
  FSession.BeginPendingSlotEdit();
  if (change.Kind == gekScale) {
    ApplyCapturedSelectionScale(bounds, change.SX, change.SY);
  } else {
    auto& frames = FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)]->Slots();
    for (int i : EditedSlots(FSession.Project(), FSession.Edit())) {
      frames[size_t(i)]->X = FSession.Edit().GroupOriginalX[size_t(i)] + change.DX;
      frames[size_t(i)]->Y = FSession.Edit().GroupOriginalY[size_t(i)] + change.DY;
    }
  }
  FSession.CommitPendingSlotEdit(false);
  GeometryChanged();
}

void TFrmMain::GeometryEditKeyPress(int ATag, const QString& AText, int& AKey) {
  if (AKey != Qt::Key_Return && AKey != Qt::Key_Enter) return;
  AKey = 0;
  GeometryEditDone(ATag, AText);
}

void TFrmMain::SlotFlipClick(bool AH, bool AV) {
  if (FSession.Edit().UpdatingProperties) return;
  TPhotoSlot* slot = SingleEditableSlot();
  if (!slot) return;
  if (slot->FlipH == AH && slot->FlipV == AV) return;
  FSession.BeginPendingSlotEdit();
  slot->FlipH = AH;
  slot->FlipV = AV;
  FSession.CommitPendingSlotEdit(false);
  GeometryChanged();
}

void TFrmMain::RotateSlotPhoto(int AQuarterTurns) {
  TPhotoSlot* slot = SingleEditableSlot();
  if (!slot || slot->PhotoIndex < 0) return;
  FSession.BeginPendingSlotEdit();
  slot->PhotoRotationDeg = TurnPhotoRotation(slot->PhotoRotationDeg, AQuarterTurns);
  FSession.CommitPendingSlotEdit(false);
  GeometryChanged();
}

void TFrmMain::RotateSlotPhotoLeftClick() { RotateSlotPhoto(-1); }

void TFrmMain::RotateSlotPhotoRightClick() { RotateSlotPhoto(1); }

const QImage* TFrmMain::RotatedProxyForSlot(const QImage* ABitmap, int APhotoIndex, int AQuarterTurns) {
  return FSession.Proxies().RotatedProxyForSlot(ABitmap, APhotoIndex, AQuarterTurns);
}

void TFrmMain::InvalidateRotatedPhotoCache(int APhotoIndex) { FSession.Proxies().InvalidateRotated(APhotoIndex); }

void TFrmMain::EditMenuPopup() {
  const TContextBarState st = ComputeContextBarState();
  const bool enabled = st.Kind == cbkSlot && st.CanEdit && st.SlotHasPhoto;
  FMenu.RotateLeft->setEnabled(enabled);
  FMenu.RotateRight->setEnabled(enabled);
}

void TFrmMain::SlotZOrder(int AStep, bool AToEnd) {
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit());
  if (!spread) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  const int count = int(spread->Slots().size()), active = FSession.Edit().SelectedSlotIndex;
  if (FSession.Edit().SelectedSlots.size() > 1 || active < 0 || active >= count || count < 2) return;
  MoveSlotInSpread(FSession.Edit().CurrentSpread, active, SlotZOrderTarget(active, count, AStep, AToEnd));
}

TIntArray TFrmMain::BorderAffectedSlots() const {
  return ::BorderAffectedSlots(FSession.Project(), FSession.Edit(), FSlotInspector && FSlotInspector->WholeSpreadBorders());
}

void TFrmMain::ApplyToBorderSlots(const std::function<void(TPhotoSlot&)>& AWrite) {
  auto& frames = FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)]->Slots();
  for (int i : BorderTargetSlots(FSession.Project(), FSession.Edit(), FSlotInspector->WholeSpreadBorders()))
    AWrite(*frames[size_t(i)]);
}

void TFrmMain::BorderTrackMouseDown() {
  if (FSession.Project()) FSession.BeginPendingSlotEditSet(BorderAffectedSlots());
}

void TFrmMain::BorderTrackChange(int APosition) {
  if (FSession.Edit().UpdatingProperties || !CurrentSpreadOf(FSession.Project(), FSession.Edit())) return;
  // A keyboard change opens an edit that stays open until the next commit.
  if (!PendingSlotEditOpen()) FSession.BeginPendingSlotEditSet(BorderAffectedSlots());
  const double width = APosition / 10.0;
  ApplyToBorderSlots([width](TPhotoSlot& ASlot) { ASlot.BorderWidthMm = width; });
  FSlotInspector->ShowBorderWidth(width);
  FSession.Project()->SetModified(true);
  InvalidatePageThumbnail(FSession.Edit().CurrentSpread);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::BorderTrackMouseUp() {
  if (!FSession.Project()) return;
  FSession.CommitPendingSlotEdit(false);
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FSession.Edit().CurrentSpread);
}

void TFrmMain::BorderColorClick() {
  const TAlbumSpread* spread = CurrentSpreadOf(FSession.Project(), FSession.Edit());
  if (!spread) return;
  const bool whole = FSlotInspector->WholeSpreadBorders();
  const int active = FSession.Edit().SelectedSlotIndex;
  if (!whole && FSession.Edit().SelectedSlots.empty() && active < 0) return;
  TColor color = 0xFFFFFF;
  if (!whole && active >= 0 && active < int(spread->Slots().size())) color = spread->Slots()[size_t(active)]->BorderColor;
  if (!VYXPickColor(this, color, QStringLiteral("Cor da borda"), &FSession.Project()->Colors())) return;
  FSession.BeginPendingSlotEditSet(BorderAffectedSlots());
  ApplyToBorderSlots([color](TPhotoSlot& ASlot) { ASlot.BorderColor = color; });
  FSession.CommitPendingSlotEdit(false);
  FSession.Project()->SetModified(true);
  InvalidatePageThumbnail(FSession.Edit().CurrentSpread);
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FSession.Edit().CurrentSpread);
  if (FCanvas) FCanvas->update();
}

void TFrmMain::BorderScopeChange() { UpdateSelectedSlotProperties(); }
