// The session's pages and guided-mode commands: spreads added, removed,
// moved and marked, and the guided recompositions of a spread from its photo
// set. Each leaves the model, the selection and the history as the command
// wants them and says what the window shows again.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "canvas/UAutoLayoutCommit.h"
#include "canvas/UEditSession.h"
#include "canvas/UGuidedSpread.h"
#include "canvas/USpreadStruct.h"
#include "layout/UEditorialProfile.h"
#include "layout/UEditorialLayoutPlan.h"
#include "layout/UGuidedLocalOps.h"
#include "model/UImageHeader.h"
#include "model/UProjectCaps.h"

namespace {

using TGuidedResult = TEditSession::TGuidedResult;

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

// A guided command refused on a spread marked ready.
TGuidedResult Refused() {
  TGuidedResult r;
  r.Refresh = TEditRefresh::Protected();
  return r;
}

// A spread changed by a guided command: no frame stays selected.
TGuidedResult Changed(TSpreadEditState& AEdit, int ASpreadIndex, const QString& AStatus) {
  AEdit.ClearSlotSelection();
  TGuidedResult r;
  r.Refresh = TEditRefresh::Guided(ASpreadIndex, ASpreadIndex == AEdit.CurrentSpread);
  r.Done = true;
  r.Status = AStatus;
  return r;
}

// A new layout ends the cycle of suggestions.
void EndCycle(TGuidedAltSession& ACycle, TGuidedResult& AResult) {
  ACycle.Clear();
  AResult.SuggestAvailability = true;
}

// A recomposition that took the album past one of its limits is taken back:
// the spreads' frames as they were and the limit as the warning. True then.
bool UndonePastLimits(TAlbumProject& AProject,
                      std::initializer_list<std::pair<TAlbumSpread*, const TSpreadLayoutCopy*>> ASpreads,
                      TGuidedResult& AResult) {
  const QString refusal = AlbumContentRefusal(AProject);
  if (refusal.isEmpty()) return false;
  for (const auto& [spread, before] : ASpreads) RestoreSpreadLayout(*spread, *before);
  AResult.Warning = refusal;
  return true;
}

// The spread list changed: the project is modified, the strip built again
// and the (new) current spread shown.
TEditRefresh SpreadListChanged(TAlbumProject& AProject, bool AProxies) {
  AProject.SetModified(true);
  TEditRefresh r;
  r.Inspector = true;
  r.Pages = true;
  r.PagesProxies = AProxies;
  return r;
}

}  // namespace

void TEditSession::DiscardUndoHistory() {
  FUndo.DiscardUndoHistory();
  FFramingDrags.CloseBgRun();  // a run of framing changes is not recorded either
  // Nor an open effects run: closing it later would pair its spread's old
  // objects with whatever spread is current by then.
  FObjectRuns.Close(oerFx);
}

int TEditSession::SpreadStatus(const TAlbumSpread& ASpread) { return ASpread.Ready ? 1 : ASpread.InReview ? 2 : 0; }

// --- the spread list ---------------------------------------------------------------

int TEditSession::SpreadStructInsertBlank(int AAt) {
  return ::SpreadStructInsertBlank(*FProject, FPageThumbnails, AAt);
}

int TEditSession::SpreadStructReinsert(int AAt, std::unique_ptr<TAlbumSpread> ASpread) {
  return ::SpreadStructReinsert(*FProject, FPageThumbnails, AAt, std::move(ASpread));
}

std::unique_ptr<TAlbumSpread> TEditSession::SpreadStructRemove(int AIdx) {
  return ::SpreadStructRemove(*FProject, FPageThumbnails, AIdx);
}

TEditRefresh TEditSession::AddPage() {
  if (!FProject) return TEditRefresh::None();
  if (const QString refusal = NewSpreadsRefusal(*FProject, 1); !refusal.isEmpty())
    return TEditRefresh::Refused(refusal);
  FEdit.ViewingCover = false;
  CommitPendingSlotEdit(false);
  DiscardUndoHistory();
  FEdit.CurrentSpread = SpreadStructInsertBlank(FEdit.CurrentSpread + 1);
  PushSpreadInsertStep(FEdit.CurrentSpread);
  FEdit.ClearSlotSelectionAndSwap();
  TEditRefresh r = SpreadListChanged(*FProject, false);
  r.Templates = true;
  r.Usage = true;
  return r;
}

TEditRefresh TEditSession::RemovePage(int AIndex) {
  const int count = FProject ? int(FProject->Spreads().size()) : 0;
  if (count <= 1 || AIndex < 0 || AIndex >= count) return TEditRefresh::None();
  FEdit.ViewingCover = false;
  CommitPendingSlotEdit(false);
  DiscardUndoHistory();
  PushSpreadRemoveStep(AIndex, SpreadStructRemove(AIndex));
  FEdit.CurrentSpread = std::min(AIndex, count - 2);
  FEdit.ClearSlotSelectionAndSwap();
  TEditRefresh r = SpreadListChanged(*FProject, true);
  r.Templates = true;
  r.Usage = true;
  return r;
}

TEditRefresh TEditSession::SetSpreadStatus(int AIndex, int AStatus) {
  if (!FProject || AIndex < 0 || AIndex >= int(FProject->Spreads().size())) return TEditRefresh::None();
  TAlbumSpread& spread = *FProject->Spreads()[size_t(AIndex)];
  if (SpreadStatus(spread) == AStatus) return TEditRefresh::None();
  spread.Ready = AStatus == 1;
  spread.InReview = AStatus == 2;
  FProject->SetModified(true);
  TEditRefresh r = TEditRefresh::None();
  r.StatusMark = AIndex;
  r.Inspector = AIndex == FEdit.CurrentSpread;
  return r;
}

TEditRefresh TEditSession::CompletePageReorder(int S, int T) {
  if (!FProject || !SpreadStructMove(*FProject, FPageThumbnails, S, T)) return TEditRefresh::None();
  FEdit.ViewingCover = false;
  DiscardUndoHistory();
  FEdit.CurrentSpread = T;
  FEdit.ClearSlotSelectionAndSwap();
  return SpreadListChanged(*FProject, true);
}

// --- guided mode ---------------------------------------------------------------

TIntArray TEditSession::CurrentSpreadPhotoIndices() const {
  return ::CurrentSpreadPhotoIndices(FProject.get(), FEdit.CurrentSpread);
}

bool TEditSession::GuidedSuggestAvailable() const {
  return FEdit.GuidedMode && FEdit.HasCurrentSpread(FProject.get()) && !CurrentSpreadPhotoIndices().empty() &&
         CanEditSpread(FEdit.CurrentSpread) && !FGuidedAlt.SingleLayoutFor(FEdit.CurrentSpread);
}

TGuidedResult TEditSession::RecomposeGuidedSpread(int ASpreadIndex, const TIntArray& APhotos) {
  TGuidedResult r;
  if (!FProject || ASpreadIndex < 0 || ASpreadIndex >= int(FProject->Spreads().size())) return r;
  if (!CanEditSpread(ASpreadIndex)) return Refused();
  TAlbumSpread& spread = *FProject->Spreads()[size_t(ASpreadIndex)];
  const int n = int(APhotos.size());

  if (n == 0) {
    if (ASpreadIndex != FEdit.CurrentSpread) {
      RunAsLayoutStep(ASpreadIndex, [&] {
        ReplaceSpreadFrames(spread, {});
        return true;
      });
    } else if (!spread.Slots().empty()) {
      // Emptying the current spread is one step that undo puts back.
      CommitPendingSlotEdit(false);
      TIntArray selBefore, positions;
      int activeBefore = -1;
      CopySelection(selBefore, activeBefore);
      const TSlotGeomArray removed = SnapshotAllSlots(spread);
      for (int i = 0; i < int(removed.size()); ++i) positions.push_back(i);
      ReplaceSpreadFrames(spread, {});
      FEdit.ClearSlotSelection();
      PushDeleteStep(ASpreadIndex, positions, removed, selBefore, activeBefore, int(removed.size()), true);
    }
    return Changed(FEdit, ASpreadIndex, QStringLiteral("Montagem guiada: lâmina vazia"));
  }
  if (n > GuidedMaxPhotosPerSpread) {
    r.Warning = QStringLiteral("%1 fotos não cabem numa única lâmina. Nada foi alterado.").arg(n);
    return r;
  }
  if (FTemplates.Count() == 0) return r;

  const TSpreadLayoutCopy before = CopySpreadLayout(spread);
  std::vector<double> ratios;
  TIntArray scores;
  GuidedRatiosScoresFor(FProject.get(), ASpreadIndex, APhotos, ratios, scores);
  TSpreadPlan winner;
  const bool composed = RunAsLayoutStep(ASpreadIndex, [&] {
    QStringList diag;
    if (!GuidedComposeSpreadInPlace(FProject.get(), &FTemplates, ASpreadIndex, APhotos, ratios, scores, winner,
                                    &diag)) {
      r.Warning = QStringLiteral("A montagem guiada não conseguiu acomodar as %1 fotos numa única lâmina. "
                                 "Nada foi alterado.")
                      .arg(n);
      return false;
    }
    if (UndonePastLimits(*FProject, {{&spread, &before}}, r)) return false;
    RestoreGuidedInstanceRotations(FProject.get(), ASpreadIndex, before.Frames);
    // The step ends with the selection the command leaves, none.
    FEdit.ClearSlotSelection();
    return true;
  });
  if (!composed) return r;  // with the warning
  Observe([&] {
    EditorialProfileStageSuggestion(ASpreadIndex, winner, FProject->SpreadWidthCm(), FProject->SpreadHeightCm(),
                                    &spread.Slots(), ratios, scores);
  });
  r = Changed(FEdit, ASpreadIndex, QStringLiteral("PÁGINAS  •  montagem guiada: %1 fotos diagramadas").arg(n));
  EndCycle(FGuidedAlt, r);
  return r;
}

TGuidedResult TEditSession::FillPage(bool ARight) {
  TGuidedResult r;
  if (!FEdit.GuidedMode) {
    r.Info = QStringLiteral("Ative a Montagem Guiada para usar \"Preencher página\".");
    return r;
  }
  if (!FEdit.HasCurrentSpread(FProject.get())) return r;
  const int current = FEdit.CurrentSpread;
  TAlbumSpread& spread = *FProject->Spreads()[size_t(current)];
  if (FEdit.SelectedSlotIndex < 0 || FEdit.SelectedSlotIndex >= int(spread.Slots().size())) return r;
  if (!CanEditSpread(current)) return Refused();
  const int photo = spread.Slots()[size_t(FEdit.SelectedSlotIndex)]->PhotoIndex;
  if (photo < 0) {
    r.Info = QStringLiteral("Selecione um quadro com foto.");
    return r;
  }
  double ratio = 1.0;
  int w = 0, h = 0;
  if (photo < FProject->PhotoFiles().size() &&
      ReadImageEffectiveDimensions(FProject->PhotoFiles()[photo], w, h) && h > 0)
    ratio = double(w) / h;

  CommitPendingSlotEdit(false);
  auto step = BeginLayoutStep(current);
  const TSpreadLayoutCopy before = CopySpreadLayout(spread);
  switch (GuidedFillPage(FProject.get(), current, ARight, photo, ratio)) {
    case fprOk: break;
    case fprRefusedSpanning:
      r.Warning = QStringLiteral("Há um quadro cruzando a lombada. Ajuste-o antes de preencher esta página — o VYX "
                                 "não corta quadros automaticamente.");
      return r;
    default:
      r.Info = QStringLiteral("Não foi possível preencher a página.");
      return r;
  }
  if (UndonePastLimits(*FProject, {{&spread, &before}}, r)) return r;
  // The old frame indices mean nothing in the new layout: the step ends with
  // the selection the command leaves, none.
  FEdit.ClearSlotSelectionAndSwap();
  CommitLayoutStep(std::move(step));
  r = Changed(FEdit, current, ARight ? QStringLiteral("PÁGINAS  •  página direita preenchida (hero)")
                                    : QStringLiteral("PÁGINAS  •  página esquerda preenchida (hero)"));
  r.Refresh.Templates = true;
  EndCycle(FGuidedAlt, r);
  return r;
}

TGuidedResult TEditSession::GuidedMovePhoto(int ASourceSpread, int ATargetSpread, int ASourceSlot,
                                                          int APhotoIndex) {
  TGuidedResult r;
  const int spreads = FProject ? int(FProject->Spreads().size()) : 0;
  if (ASourceSpread < 0 || ASourceSpread >= spreads || ATargetSpread < 0 || ATargetSpread >= spreads ||
      ASourceSpread == ATargetSpread)
    return r;
  if (!CanEditSpread(ASourceSpread) || !CanEditSpread(ATargetSpread)) return Refused();
  TAlbumSpread& source = *FProject->Spreads()[size_t(ASourceSpread)];
  TAlbumSpread& target = *FProject->Spreads()[size_t(ATargetSpread)];
  // An open frame edit is its own step, before the move's.
  CommitPendingSlotEdit(false);
  const TSpreadLayoutCopy sourceBefore = CopySpreadLayout(source);
  const TSpreadLayoutCopy targetBefore = CopySpreadLayout(target);
  // The moved photo takes its quarter turn along to the target.
  TSlotGeomArray keep = targetBefore.Frames;
  if (ASourceSlot >= 0 && ASourceSlot < int(sourceBefore.Frames.size()))
    keep.push_back(sourceBefore.Frames[size_t(ASourceSlot)]);

  const TPhotoMetaProc meta = [this](std::int32_t photo, double& ratio, std::int32_t& score) {
    GuidedPhotoMeta(FProject.get(), photo, ratio, score);
  };
  if (!GuidedMovePhotoBetweenSpreads(FProject.get(), &FTemplates, ASourceSpread, ATargetSpread, ASourceSlot,
                                     APhotoIndex, meta)) {
    r.Warning = QStringLiteral("A montagem guiada não conseguiu acomodar as fotos. Nada foi alterado.");
    return r;
  }
  if (UndonePastLimits(*FProject, {{&source, &sourceBefore}, {&target, &targetBefore}}, r)) return r;
  RestoreGuidedInstanceRotations(FProject.get(), ASourceSpread, sourceBefore.Frames);
  RestoreGuidedInstanceRotations(FProject.get(), ATargetSpread, keep);
  PushGuidedLocalMoveStep(ASourceSpread, sourceBefore, ATargetSpread, targetBefore);
  FEdit.SwapSourceSlot = -1;
  FPageThumbnails.Invalidate(ASourceSpread);
  r = Changed(FEdit, ATargetSpread, QStringLiteral("PÁGINAS  •  foto movida da lâmina %1 para a %2")
                                       .arg(ASourceSpread + 1)
                                       .arg(ATargetSpread + 1));
  // The window goes to the target spread before it shows the change.
  r.Refresh = TEditRefresh::Guided(ATargetSpread, true);
  EndCycle(FGuidedAlt, r);
  return r;
}

TGuidedResult TEditSession::GuidedNewSuggestion() {
  TGuidedResult r;
  if (!FEdit.GuidedMode || !FEdit.HasCurrentSpread(FProject.get())) return r;
  const int current = FEdit.CurrentSpread;
  if (!CanEditSpread(current)) return Refused();
  const TIntArray photos = CurrentSpreadPhotoIndices();
  if (photos.empty()) {
    r.Status = QStringLiteral("Nova sugestão: a lâmina não tem fotos");
    return r;
  }
  const double widthCm = FProject->SpreadWidthCm(), heightCm = FProject->SpreadHeightCm();
  const QString fingerprint = GuidedPhotoSetFingerprint(FProject.get(), photos);
  const bool newCycle = FGuidedAlt.NeedsNewCycle(current, fingerprint);
  TIntArray scores;
  if (newCycle) {
    std::vector<double> ratios;
    GuidedRatiosScoresFor(FProject.get(), current, photos, ratios, scores);
    QStringList diag;
    // Faces an analysis found rank the alternatives that cut them after
    // those that keep them; the frames' crops stay as guided mode lays them.
    const TPhotoFaceInfoArray faces =
        FKnownFaces.For(*FProject, photos, ratios, GuidedPhotoTurns(FProject.get(), current, photos));
    std::optional<TFaceSwitchesGuard> weighFaces;
    if (!faces.empty()) weighFaces.emplace(true, false);
    TLayoutPlan plans = ComposeGuidedAlternatives(ratios, scores, &FTemplates, widthCm, heightCm,
                                                  GuidedMaxAlternatives, &diag, faces);
    weighFaces.reset();
    FGuidedAlt.Start(current, fingerprint, photos, std::move(ratios), std::move(plans));
  }
  // A set with a single layout stays as it is, on the first request and on any later one.
  if (!FGuidedAlt.HasAlternatives()) {
    r.Status = QStringLiteral("Não há outra sugestão para este conjunto de fotos");
    r.SuggestAvailability = true;
    return r;
  }
  const int planCount = int(FGuidedAlt.Plans().size());
  if (newCycle) {
    Observe([&] {
      EditorialProfileStageSuggestion(current, FGuidedAlt.Plans().front(), widthCm, heightCm, nullptr,
                                      FGuidedAlt.Ratios(), scores);
      EditorialProfileStageAlternatives(current, FGuidedAlt.Plans(), &FTemplates);
    });
  }
  // A new cycle shows the first alternative after the engine's winner.
  const int index = FGuidedAlt.Next();
  Observe([&] { EditorialProfileNoteAltCycled(current, index); });

  TAlbumSpread& spread = *FProject->Spreads()[size_t(current)];
  const TSpreadLayoutCopy before = CopySpreadLayout(spread);
  RunAsLayoutStep(current, [&] {
    MaterializeSpreadFromPlan(FProject.get(), &FTemplates, current, FGuidedAlt.Current(), FGuidedAlt.Photos(),
                              FGuidedAlt.Ratios());
    if (UndonePastLimits(*FProject, {{&spread, &before}}, r)) return false;
    RestoreGuidedInstanceRotations(FProject.get(), current, before.Frames);
    r = Changed(FEdit, current, QStringLiteral("PÁGINAS  •  sugestão %1 de %2 (mesmo conjunto de %3 fotos)")
                                    .arg(index + 1)
                                    .arg(planCount)
                                    .arg(int(photos.size())));
    return true;
  });
  return r;  // with the limit passed as its warning when nothing changed
}
