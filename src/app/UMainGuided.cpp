// Guided mode: the mode switch and its bar, recomposing a spread from its
// photo set, filling one page with one photo, moving a photo between spreads
// and the cycle of alternative layouts of the same photos. The layout engine
// does the arranging; these commands add the guards, each frame's quarter
// turn, the undo steps, the messages and the refreshes.
#include <QAction>
#include <QLabel>
#include <QScrollArea>

#include "app/UMain.h"
#include "canvas/UGuidedSpread.h"
#include "panels/UGuidedBar.h"
#include "layout/UEditorialProfile.h"
#include "layout/UGuidedLocalOps.h"
#include "panels/UPagesStrip.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

const QString WarningTitle = QStringLiteral("Aviso");
const QString InfoTitle = QStringLiteral("Informação");

// Most alternative layouts one suggestion cycle offers.
constexpr int GuidedMaxAlternatives = 8;

// Preference learning only observes: its errors never undo a layout.
template <typename F>
void Observe(F AObservation) {
  if (!EditorialProfileEnabled) return;
  try {
    AObservation();
  } catch (...) {
  }
}

}  // namespace

// --- the mode ------------------------------------------------------------------

void TFrmMain::GuidedModeToggle() { SetGuidedMode(FMenu.Guided->isChecked()); }

void TFrmMain::GuidedToggleChange(bool AOn) {
  if (AOn != FSession.Edit().GuidedMode) SetGuidedMode(AOn);
}

void TFrmMain::SetGuidedMode(bool AValue) {
  FSession.Edit().GuidedMode = AValue;
  if (FMenu.Guided && FMenu.Guided->isChecked() != AValue) FMenu.Guided->setChecked(AValue);
  if (FGuidedBar) FGuidedBar->SetGuided(AValue);
  if (FPagesStrip)
    FPagesStrip->SetStatusText(AValue ? QStringLiteral("Montagem Guiada LIGADA — adicionar/remover foto recompõe a lâmina")
                            : QStringLiteral("Montagem Guiada desligada"));
  InvalidateGuidedAltSession();
}

// --- reading the spread -------------------------------------------------------------

TIntArray TFrmMain::CurrentSpreadPhotoIndices() const {
  return ::CurrentSpreadPhotoIndices(FSession.Project(), FSession.Edit().CurrentSpread);
}

void TFrmMain::GuidedRatiosScoresFor(int ASpreadIndex, std::span<const int> APhotos, TDblArray& ARatios,
                                     TIntArray& AScores) const {
  ::GuidedRatiosScoresFor(FSession.Project(), ASpreadIndex, APhotos, ARatios, AScores);
}

void TFrmMain::RestoreGuidedInstanceRotations(int ASpreadIndex, const TSlotGeomArray& ASnapshot) {
  ::RestoreGuidedInstanceRotations(FSession.Project(), ASpreadIndex, ASnapshot);
}

void TFrmMain::GuidedPhotoMeta(int APhotoIndex, double& ARatio, int& AScore) const {
  ::GuidedPhotoMeta(FSession.Project(), APhotoIndex, ARatio, AScore);
}

QString TFrmMain::GuidedPhotoSetFingerprint(std::span<const int> APhotos) const {
  return ::GuidedPhotoSetFingerprint(FSession.Project(), APhotos);
}

void TFrmMain::RefreshAfterGuidedChange(int ASpreadIndex) {
  FSession.Edit().ClearSlotSelection();
  ApplyRefresh(TEditRefresh::Guided(ASpreadIndex, ASpreadIndex == FSession.Edit().CurrentSpread));
}

// --- recomposing a spread -------------------------------------------------------------

bool TFrmMain::TryRecomposeGuidedSpread(const TIntArray& APhotos) {
  return TryRecomposeGuidedSpread(FSession.Edit().CurrentSpread, APhotos);
}

bool TFrmMain::TryRecomposeGuidedSpread(int ASpreadIndex, const TIntArray& APhotos) {
  if (!FSession.Project() || ASpreadIndex < 0 || ASpreadIndex >= int(FSession.Project()->Spreads().size())) return false;
  if (!CanEditSpread(ASpreadIndex)) {
    WarnSpreadProtected();
    return false;
  }
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(ASpreadIndex)];
  const int n = int(APhotos.size());

  if (n == 0) {
    if (ASpreadIndex != FSession.Edit().CurrentSpread) {
      DiscardUndoHistory();
      spread.Slots().clear();
    } else if (!spread.Slots().empty()) {
      // Emptying the current spread is one step that undo puts back.
      FSession.CommitPendingSlotEdit(false);
      TIntArray selBefore, positions;
      int activeBefore = -1;
      FSession.CopySelection(selBefore, activeBefore);
      const TSlotGeomArray removed = SnapshotAllSlots(spread);
      for (int i = 0; i < int(removed.size()); ++i) positions.push_back(i);
      spread.Slots().clear();
      FSession.Edit().ClearSlotSelection();
      FSession.PushDeleteStep(ASpreadIndex, positions, removed, selBefore, activeBefore, int(removed.size()), true);
    }
    RefreshAfterGuidedChange(ASpreadIndex);
    FPagesStrip->SetStatusText(QStringLiteral("Montagem guiada: lâmina vazia"));
    return true;
  }
  if (n > GuidedMaxPhotosPerSpread) {
    VYXWarning(QStringLiteral("%1 fotos não cabem numa única lâmina. Nada foi alterado.").arg(n), WarningTitle);
    return false;
  }
  if (FSession.Templates().Count() == 0) return false;

  const TSlotGeomArray before = SnapshotAllSlots(spread);
  TDblArray ratios;
  TIntArray scores;
  GuidedRatiosScoresFor(ASpreadIndex, APhotos, ratios, scores);
  TSpreadPlan winner;
  QStringList diag;
  if (!GuidedComposeSpreadInPlace(FSession.Project(), &FSession.Templates(), ASpreadIndex, APhotos, ratios, scores, winner,
                                  &diag)) {
    VYXWarning(QStringLiteral("A montagem guiada não conseguiu acomodar as %1 fotos numa única lâmina. "
                              "Nada foi alterado.")
                   .arg(n),
               WarningTitle);
    return false;
  }
  RestoreGuidedInstanceRotations(ASpreadIndex, before);
  DiscardUndoHistory();
  Observe([&] {
    EditorialProfileStageSuggestion(ASpreadIndex, winner, FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm(),
                                    &spread.Slots(), ratios, scores);
  });
  RefreshAfterGuidedChange(ASpreadIndex);
  FPagesStrip->SetStatusText(QStringLiteral("PÁGINAS  •  montagem guiada: %1 fotos diagramadas").arg(n));
  InvalidateGuidedAltSession();
  return true;
}

// --- fill page ----------------------------------------------------------------------

void TFrmMain::FillPageClick(int ATag) {
  if (!FSession.Edit().GuidedMode) {
    VYXInfo(QStringLiteral("Ative a Montagem Guiada para usar \"Preencher página\"."), InfoTitle);
    return;
  }
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)];
  if (FSession.Edit().SelectedSlotIndex < 0 || FSession.Edit().SelectedSlotIndex >= int(spread.Slots().size())) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  const int photo = spread.Slots()[size_t(FSession.Edit().SelectedSlotIndex)]->PhotoIndex;
  if (photo < 0) {
    VYXInfo(QStringLiteral("Selecione um quadro com foto."), InfoTitle);
    return;
  }
  const bool right = ATag == 1;
  double ratio = 1.0;
  int w = 0, h = 0;
  if (photo < FSession.Project()->PhotoFiles().size() && FSession.ReadImageEffectiveDimensions(FSession.Project()->PhotoFiles()[photo], w, h) &&
      h > 0)
    ratio = double(w) / h;

  FSession.CommitPendingSlotEdit(false);
  auto step = FSession.BeginLayoutStep(FSession.Edit().CurrentSpread);

  switch (GuidedFillPage(FSession.Project(), FSession.Edit().CurrentSpread, right, photo, ratio)) {
    case fprOk: break;
    case fprRefusedSpanning:
      VYXWarning(QStringLiteral("Há um quadro cruzando a lombada. Ajuste-o antes de preencher esta página — o VYX "
                                "não corta quadros automaticamente."),
                 WarningTitle);
      return;
    default:
      VYXInfo(QStringLiteral("Não foi possível preencher a página."), InfoTitle);
      return;
  }

  // The old frame indices mean nothing in the new layout: the step ends with
  // the selection the command leaves, none.
  FSession.Edit().ClearSlotSelectionAndSwap();
  FSession.CommitLayoutStep(std::move(step));
  BuildTemplates();
  RefreshAfterGuidedChange(FSession.Edit().CurrentSpread);
  InvalidateGuidedAltSession();
  FPagesStrip->SetStatusText(right ? QStringLiteral("PÁGINAS  •  página direita preenchida (hero)")
                         : QStringLiteral("PÁGINAS  •  página esquerda preenchida (hero)"));
}

// --- moving a photo to another spread ---------------------------------------------------------

bool TFrmMain::DoGuidedMovePhoto(int ASourceSpread, int ATargetSpread, int ASourceSlot, int APhotoIndex) {
  const int spreads = FSession.Project() ? int(FSession.Project()->Spreads().size()) : 0;
  if (ASourceSpread < 0 || ASourceSpread >= spreads || ATargetSpread < 0 || ATargetSpread >= spreads ||
      ASourceSpread == ATargetSpread)
    return false;
  if (!CanEditSpread(ASourceSpread) || !CanEditSpread(ATargetSpread)) {
    WarnSpreadProtected();
    return false;
  }
  TAlbumSpread& source = *FSession.Project()->Spreads()[size_t(ASourceSpread)];
  TAlbumSpread& target = *FSession.Project()->Spreads()[size_t(ATargetSpread)];
  const TSlotGeomArray sourceBefore = SnapshotAllSlots(source);
  const TSlotGeomArray targetBefore = SnapshotAllSlots(target);
  // The moved photo takes its quarter turn along to the target.
  TSlotGeomArray keep = targetBefore;
  if (ASourceSlot >= 0 && ASourceSlot < int(sourceBefore.size())) keep.push_back(sourceBefore[size_t(ASourceSlot)]);

  const TPhotoMetaProc meta = [this](std::int32_t photo, double& ratio, std::int32_t& score) {
    GuidedPhotoMeta(photo, ratio, score);
  };
  if (!GuidedMovePhotoBetweenSpreads(FSession.Project(), &FSession.Templates(), ASourceSpread, ATargetSpread, ASourceSlot,
                                     APhotoIndex, meta)) {
    VYXWarning(QStringLiteral("A montagem guiada não conseguiu acomodar as fotos. Nada foi alterado."), WarningTitle);
    return false;
  }
  RestoreGuidedInstanceRotations(ASourceSpread, sourceBefore);
  RestoreGuidedInstanceRotations(ATargetSpread, keep);

  DiscardUndoHistory();
  FSession.PushGuidedLocalMoveStep(ASourceSpread, sourceBefore, ATargetSpread, targetBefore);

  if (!FSession.Project()->PhotoUsedInAlbum(APhotoIndex))
    DiagnosticLog(QStringLiteral("[G4] foto %1 agora sem uso no álbum").arg(APhotoIndex));
  FSession.Edit().SwapSourceSlot = -1;
  InvalidatePageThumbnail(ASourceSpread);
  // The window follows the photo to its new spread (the template strip is rebuilt for it).
  NavigateToSpread(ATargetSpread);
  RefreshAfterGuidedChange(ATargetSpread);
  InvalidateGuidedAltSession();
  FPagesStrip->SetStatusText(
      QStringLiteral("PÁGINAS  •  foto movida da lâmina %1 para a %2").arg(ASourceSpread + 1).arg(ATargetSpread + 1));
  return true;
}

// --- the suggestion cycle ---------------------------------------------------------------

void TFrmMain::InvalidateGuidedAltSession() {
  FSession.GuidedAlt().Clear();
  UpdateGuidedSuggestAvailability();
}

void TFrmMain::UpdateGuidedSuggestAvailability() {
  if (!FMenu.GuidedSuggest) return;
  bool available = FSession.Edit().GuidedMode && FSession.Edit().HasCurrentSpread(FSession.Project()) && !CurrentSpreadPhotoIndices().empty() &&
                   CanEditSpread(FSession.Edit().CurrentSpread);
  if (FSession.GuidedAlt().SingleLayoutFor(FSession.Edit().CurrentSpread)) available = false;
  FMenu.GuidedSuggest->setEnabled(available);
  if (FGuidedBar) FGuidedBar->SetSuggestEnabled(available);
}

void TFrmMain::GuidedNewSuggestionClick() {
  if (!FSession.Edit().GuidedMode || !FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  const TIntArray photos = CurrentSpreadPhotoIndices();
  if (photos.empty()) {
    FPagesStrip->SetStatusText(QStringLiteral("Nova sugestão: a lâmina não tem fotos"));
    return;
  }
  const double widthCm = FSession.Project()->SpreadWidthCm(), heightCm = FSession.Project()->SpreadHeightCm();
  const QString fingerprint = GuidedPhotoSetFingerprint(photos);
  const bool newCycle = FSession.GuidedAlt().NeedsNewCycle(FSession.Edit().CurrentSpread, fingerprint);
  TIntArray scores;
  if (newCycle) {
    TDblArray ratios;
    GuidedRatiosScoresFor(FSession.Edit().CurrentSpread, photos, ratios, scores);
    QStringList diag;
    TLayoutPlan plans =
        ComposeGuidedAlternatives(ratios, scores, &FSession.Templates(), widthCm, heightCm, GuidedMaxAlternatives, &diag);
    FSession.GuidedAlt().Start(FSession.Edit().CurrentSpread, fingerprint, photos, std::move(ratios), std::move(plans));
  }
  // A set with a single layout stays as it is, on the first request and on any later one.
  if (!FSession.GuidedAlt().HasAlternatives()) {
    FPagesStrip->SetStatusText(QStringLiteral("Não há outra sugestão para este conjunto de fotos"));
    UpdateGuidedSuggestAvailability();
    return;
  }
  const int planCount = int(FSession.GuidedAlt().Plans().size());
  if (newCycle) {
    Observe([&] {
      EditorialProfileStageSuggestion(FSession.Edit().CurrentSpread, FSession.GuidedAlt().Plans().front(), widthCm, heightCm, nullptr,
                                      FSession.GuidedAlt().Ratios(), scores);
      EditorialProfileStageAlternatives(FSession.Edit().CurrentSpread, FSession.GuidedAlt().Plans(), &FSession.Templates());
    });
  }
  // A new cycle shows the first alternative after the engine's winner.
  const int index = FSession.GuidedAlt().Next();
  Observe([&] { EditorialProfileNoteAltCycled(FSession.Edit().CurrentSpread, index); });

  const TSlotGeomArray before = SnapshotAllSlots(*FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)]);
  DiscardUndoHistory();
  MaterializeSpreadFromPlan(FSession.Edit().CurrentSpread, FSession.GuidedAlt().Current(), FSession.GuidedAlt().Photos(), FSession.GuidedAlt().Ratios());
  RestoreGuidedInstanceRotations(FSession.Edit().CurrentSpread, before);
  RefreshAfterGuidedChange(FSession.Edit().CurrentSpread);
  FPagesStrip->SetStatusText(QStringLiteral("PÁGINAS  •  sugestão %1 de %2 (mesmo conjunto de %3 fotos)")
                       .arg(index + 1)
                       .arg(planCount)
                       .arg(int(photos.size())));
}
