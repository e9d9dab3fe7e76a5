// Commands on the frames of a spread: adding, duplicating, deleting and
// clearing, re-spacing with the photo gap, aligning on an edge, and the frame
// order and object edits reported by the objects tree. The frame logic lives
// in canvas/USlotEdits and canvas/USlotSpacing; these methods add the guards,
// the undo steps, the messages and the refreshes.
#include <QLabel>
#include <QScrollArea>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "app/UMain.h"
#include "canvas/USlotEdits.h"
#include "canvas/USlotSpacing.h"
#include "platform/LocaleFormat.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

// Object order values closer than this are the same.
constexpr double ZOrderTolerance = 0.000001;

// The gap as the status line shows it: at most one decimal.
QString GapText(double AGapMm) { return VYXFormatOneDecimal(AGapMm, DecimalSeparator()); }

}  // namespace

TAlbumSpread* TFrmMain::EditableCurrentSpread() {
  if (!FProject || FEdit.CurrentSpread < 0 || FEdit.CurrentSpread >= int(FProject->Spreads().size())) return nullptr;
  if (!CanEditSpread(FEdit.CurrentSpread)) {
    WarnSpreadProtected();
    return nullptr;
  }
  return FProject->Spreads()[size_t(FEdit.CurrentSpread)].get();
}

void TFrmMain::RefreshAfterSlotEdit(int ASpreadIndex, bool ATemplates, bool AUsage) {
  FProject->SetModified(true);
  InvalidatePageThumbnail(ASpreadIndex);
  if (ATemplates) BuildTemplates();
  if (AUsage) RefreshPhotoUsage();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
  UpdateContextBar();
}

std::unique_ptr<TUndoStep> TFrmMain::BeginLayoutStep(int ASpreadIndex) const {
  auto step = std::make_unique<TUndoStep>();
  step->Kind = uskPasteLamina;
  step->SpreadIndex = ASpreadIndex;
  step->PasteLayout = true;
  step->PasteBg = false;
  step->Before = SnapshotAllSlots(*FProject->Spreads()[size_t(ASpreadIndex)]);
  if (ASpreadIndex == FEdit.CurrentSpread) CopySelection(step->SelBefore, step->ActiveBefore);
  return step;
}

void TFrmMain::CommitLayoutStep(std::unique_ptr<TUndoStep> AStep) {
  AStep->After = SnapshotAllSlots(*FProject->Spreads()[size_t(AStep->SpreadIndex)]);
  if (AStep->SpreadIndex == FEdit.CurrentSpread) CopySelection(AStep->SelAfter, AStep->ActiveAfter);
  RegisterUndoStep(std::move(AStep));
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
    FEdit.SelectedSlots.clear();
    FEdit.SelectedSlotIndex = -1;
    FEdit.SwapSourceSlot = -1;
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
  FEdit.SelectedSlots.clear();
  FEdit.SelectedSlotIndex = -1;
  FEdit.SwapSourceSlot = -1;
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
  FEdit.SelectedSlots.clear();
  FEdit.SelectedSlotIndex = -1;
  FEdit.SwapSourceSlot = -1;
  RefreshAfterSlotEdit(FEdit.CurrentSpread, true, true);
}

// --- spacing -------------------------------------------------------------------------------

void TFrmMain::SpacerBtnClick() {
  if (!FProject || FEdit.ViewingCover) return;
  const bool current = FEdit.CurrentSpread >= 0 && FEdit.CurrentSpread < int(FProject->Spreads().size());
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
    FStatus->setText(QStringLiteral("Espaço entre fotos definido: %1 mm.").arg(GapText(gap)));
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

  FEdit.SelectedSlots.clear();
  FEdit.SelectedSlotIndex = -1;
  FEdit.SwapSourceSlot = -1;
  for (int i = 0; i < int(FProject->Spreads().size()); ++i) InvalidatePageThumbnail(i);
  BuildTemplates();
  RefreshPhotoUsage();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
  FStatus->setText(gap <= 0 ? QStringLiteral("Quadros encostados na área segura em %1 lâmina(s).").arg(changed)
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
    FStatus->setText(QStringLiteral("Selecione 2 ou mais quadros para alinhar."));
    return;
  }
  CommitPendingSlotEdit(false);
  auto step = BeginLayoutStep(FEdit.CurrentSpread);
  AlignSlots(*spread, idx, AEdge);
  CommitLayoutStep(std::move(step));
  RefreshAfterSlotEdit(FEdit.CurrentSpread, false, false);
  RefreshTemplateMatch(false);
  FStatus->setText(QStringLiteral("Quadros alinhados."));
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
  if (!FProject || ASpread != FEdit.CurrentSpread || ASpread < 0 || ASpread >= int(FProject->Spreads().size())) return;
  auto& objects = FProject->Spreads()[size_t(ASpread)]->Objects();
  if (AIndex < 0 || AIndex >= int(objects.size())) return;
  TSpreadObject& object = *objects[size_t(AIndex)];
  if (std::abs(object.ZOrder - ANewZ) < ZOrderTolerance) return;
  object.ZOrder = ANewZ;
  FEdit.SelectedGradient = AIndex;
  FProject->SetModified(true);
  if (FCanvas) FCanvas->update();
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
  if (ASpread != FEdit.CurrentSpread || ASpread < 0 || ASpread >= int(FProject->Spreads().size())) return;
  auto& objects = FProject->Spreads()[size_t(ASpread)]->Objects();
  if (AIndex < 0 || AIndex >= int(objects.size()) || objects[size_t(AIndex)]->DisplayName == AName) return;
  objects[size_t(AIndex)]->DisplayName = AName;
  FEdit.SelectedGradient = AIndex;
  FProject->SetModified(true);
}
