// The automatic layout: every spread of the album laid out in one command,
// committed as one transaction (every photo in a frame, or the album exactly
// as it was).
#include <exception>

#include "app/UMain.h"
#include "canvas/UAutoLayoutCommit.h"
#include "layout/UEditorialProfile.h"
#include "panels/UPagesStrip.h"
#include "platform/InstalledFonts.h"
#include "platform/ParallelFor.h"
#include "ui/UVYXDialogs.h"

#include <QLabel>

namespace {

const QString CRLF = QStringLiteral("\r\n");

}  // namespace

// --- the command -------------------------------------------------------------------

void TFrmMain::AutoLayoutClick() {
  if (!FSession.Project() || Busy()) return;
  FSession.Edit().ViewingCover = false;
  if (FSession.Project()->PhotoFiles().isEmpty()) {
    VYXInfo(QStringLiteral("Importe as fotos antes de iniciar a montagem automática."), QStringLiteral("Informação"));
    return;
  }
  if (FSession.Templates().Count() == 0) {
    VYXWarning(QStringLiteral("Nenhum template foi encontrado na biblioteca."), QStringLiteral("Aviso"));
    return;
  }
  for (const auto& spread : FSession.Project()->Spreads())
    if (spread->Ready || spread->InReview) {
      VYXInfo(QStringLiteral("Este álbum possui lâminas marcadas como Prontas ou Em revisão.") + CRLF + CRLF +
                  QStringLiteral("Para evitar alterações em uma diagramação já revisada, a Montagem Automática "
                                 "não pode ser executada. Desmarque essas lâminas antes de fazer uma nova "
                                 "montagem automática."),
              QStringLiteral("Montagem automática indisponível"));
      return;
    }
  if (FSession.ProjectHasDiagramming() &&
      VYXConfirm(QStringLiteral("Este álbum já possui uma montagem.") + CRLF + CRLF +
                     QStringLiteral("Uma nova montagem automática substituirá a diagramação atual de todas as "
                                    "lâminas e os ajustes manuais feitos nelas.") +
                     CRLF + CRLF + QStringLiteral("Deseja montar novamente?"),
                 QStringLiteral("Nova montagem automática")) != vyxrYes)
    return;

  ShowBusyOverlay(QStringLiteral("Montando álbum..."));
  // No error leaves the command; the overlay goes in every case.
  Guarded([this] { EditorialAutoLayout(); });
  HideBusyOverlay();
}

void TFrmMain::EditorialAutoLayout() {
  if (!FSession.Project()) return;
  // Each photo's time is read once; the sequence and the commit sort by it.
  TChronologyKeys times(FSession.Project()->PhotoFiles());
  TComposeRequest req;
  req.Seq = BuildEditorialSequence(FSession.Project(), umTrailingChronological, times);
  if (req.Seq.empty()) return;
  const TEditorialSequence& seq = req.Seq;
  const int expected = int(seq.size());

  // The photos' headers are read side by side.
  TDblArray ratios(seq.size(), 1.0);
  ParallelFor(int(seq.size()), [&](int i) {
    int w = 0, h = 0;
    if (FSession.ReadImageEffectiveDimensions(seq[size_t(i)].PhotoFile, w, h) && h > 0)
      ratios[size_t(i)] = double(w) / h;
  });
  req.PhotoRatios = ratios;
  req.Templates = &FSession.Templates();
  req.SpreadCount = int(FSession.Project()->Spreads().size());
  req.SpreadWidthCm = FSession.Project()->SpreadWidthCm();
  req.SpreadHeightCm = FSession.Project()->SpreadHeightCm();
  req.MaxPerSpread = FSession.Project()->EditorialMaxPerSpread();
  req.MixTags = FSession.Project()->EditorialMixTags();
  const int maxPhysicalSlots = LargestTemplateSlotCount(&FSession.Templates());

  TLayoutPlan plan;
  {
    // The first composition ignores faces, whatever the switches say.
    const TFaceSwitchesGuard noFaces(false, false);
    plan = ComposeLayout(req, nullptr);
  }
  if (!PlanCoversExactly(plan, expected)) {
    WarnIncomplete(plan, seq, expected, maxPhysicalSlots);
    return;
  }

  // With the project's face analysis on, the face passes refine the plan (or
  // end the run) before anything is committed.
  if (!RunFacePasses(req, plan, ratios, maxPhysicalSlots)) return;

  TIntArray seqScores(seq.size());
  for (size_t i = 0; i < seq.size(); ++i) seqScores[i] = seq[i].Score;

  int placed = 0;
  if (!CommitAutoLayoutPlan(seq, plan, ratios, placed, times)) return;

  if (EditorialProfileEnabled) {
    // Learning only observes: its errors never undo the committed layout.
    try {
      EditorialProfileResetSession();
      const int spreads = int(FSession.Project()->Spreads().size());
      for (int s = 0; s < int(plan.size()) && s < spreads; ++s)
        EditorialProfileStageSuggestion(s, plan[size_t(s)], FSession.Project()->SpreadWidthCm(),
                                        FSession.Project()->SpreadHeightCm(),
                                        &FSession.Project()->Spreads()[size_t(s)]->Slots(), ratios, seqScores);
    } catch (...) {
    }
    // Diagnostics only: an error leaves the committed layout as it is.
    try {
      ShadowEvaluateAutoLayout(plan, ratios, seqScores);
    } catch (...) {
    }
  }
}

// Explains why a plan that does not place every photo was not applied.
void TFrmMain::WarnIncomplete(const TLayoutPlan& APlan, const TEditorialSequence& ASeq, int AExpected,
                              int AMaxPhysicalSlots) {
  const int placed = PlanPlacedCount(APlan);
  const int needed = EditorialSpreadsNeeded(ASeq, FSession.Project()->EditorialMaxPerSpread(),
                                            FSession.Project()->EditorialMixTags(), AMaxPhysicalSlots);
  FPagesStrip->SetStatusText(
      QStringLiteral("Montagem não aplicada · %1 de %2 fotos teriam destino").arg(placed).arg(AExpected));
  const QString untouched = QStringLiteral("Nenhuma foto ou lâmina foi alterada.");
  if (int(FSession.Project()->Spreads().size()) < needed)
    VYXWarning(QStringLiteral("A montagem automática não foi aplicada porque %1 de %2 fotos teriam destino com as "
                              "regras atuais.")
                       .arg(placed)
                       .arg(AExpected) +
                   CRLF + CRLF +
                   QStringLiteral("São necessárias pelo menos %1 lâminas para este conjunto.").arg(needed) + CRLF +
                   untouched,
               QStringLiteral("Aviso"));
  else
    VYXWarning(QStringLiteral("A montagem automática não foi aplicada porque o plano ficou incompleto (%1 de %2 "
                              "fotos).")
                       .arg(placed)
                       .arg(AExpected) +
                   CRLF + CRLF +
                   QStringLiteral("A capacidade calculada era suficiente, portanto o motor recusou o plano em vez "
                                  "de deixar fotos órfãs.") +
                   CRLF + untouched,
               QStringLiteral("Aviso"));
}

void TFrmMain::SortPhotosByDate() {
  if (!FSession.Project()) return;
  TChronologyKeys times(FSession.Project()->PhotoFiles());
  ::SortPhotosByDate(FSession.Project(), times.Source());
}

// Commits a plan that places every photo of the sequence as one
// transaction: on any error the album is rolled back and the error shown
// (false). APlaced is the number of photos placed. The photo list is
// sorted by the times in ATimes (each file read once per command).
bool TFrmMain::CommitAutoLayoutPlan(const TEditorialSequence& ASeq, const TLayoutPlan& APlan,
                                    const TDblArray& ARatios, int& APlaced, TChronologyKeys& ATimes) {
  APlaced = 0;
  if (!FSession.Project()) return false;
  TSlotSelection selection{FSession.Edit().SelectedSlots, FSession.Edit().SelectedSlotIndex};
  const TLayoutCommitSnapshot snapshot = SnapshotForLayoutCommit(FSession.Project(), selection);

  QString error;
  bool failed = false;
  try {
    APlaced = CommitLayoutPlan(FSession.Project(), &FSession.Templates(), ASeq, APlan, ARatios, ATimes.Source(),
                               selection, [this](int s) { InvalidatePageThumbnail(s); });
  } catch (const std::exception& e) {
    failed = true;
    error = QString::fromUtf8(e.what());
  } catch (...) {
    failed = true;
    error = QStringLiteral("Erro inesperado.");
  }
  FSession.Edit().SelectedSlots = selection.Slots;
  FSession.Edit().SelectedSlotIndex = selection.Active;

  if (failed) {
    APlaced = 0;
    RollbackLayoutCommit(FSession.Project(), FSession.Edit().CurrentSpread, snapshot, selection);
    FSession.Edit().SelectedSlots = std::move(selection.Slots);
    FSession.Edit().SelectedSlotIndex = selection.Active;
    // The album is whole again; a failing refresh must not hide that.
    try {
      for (int s = 0; s < int(FSession.Project()->Spreads().size()); ++s) InvalidatePageThumbnail(s);
      RefreshProject();
    } catch (...) {
    }
    VYXError(QStringLiteral("A montagem automática encontrou um erro e foi revertida por completo.") + CRLF + CRLF +
                 error,
             QStringLiteral("Erro"));
    return false;
  }

  if (FSession.Project()->PhotoFiles() != snapshot.PhotoFiles) {
    // Photo indices now name other files: nothing computed for an old index
    // may be shown or saved again, nor a late decoder result accepted.
    ++FSession.Edit().ProjectGeneration;
    FSession.ForgetPhotoIndexCaches();
  }
  DiscardUndoHistory();
  FSession.Project()->SetModified(true);
  RefreshProject();
  FinishAutoLayout(APlaced, int(FSession.Project()->PhotoFiles().size()));
  return true;
}
