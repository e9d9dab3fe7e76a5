// The face stage of the automatic layout: the photos whose planned frame would
// crop a noticeable part away are analysed for faces by the face observer
// thread, behind the progress window, and the album is recomposed with
// face-safe framing, in passes until no new photo is at risk.
#include "app/UMain.h"
#include "canvas/UFaceCropRisk.h"
#include "panels/UPagesStrip.h"
#include "ui/UVYXDialogs.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Restores the busy overlay when the passes end, whichever way they end.
struct TFacePassCleanup {
  TFrmMain& W;
  ~TFacePassCleanup() {
    W.FaceAnalysis().Stop();
    W.ShowBusyOverlay(QStringLiteral("Montando álbum..."));
  }
};

}  // namespace

// The face stage of a run entered with its first plan: analyses the photos at
// risk in passes and recomposes with their faces. False when the run must end
// without a commit (cancelled, or a recomposition left photos out).
bool TFrmMain::RunFacePasses(TComposeRequest& AReq, TLayoutPlan& APlan, const TDblArray& ARatios,
                             int AMaxPhysicalSlots) {
  if (!FSession.Project() || !FSession.Project()->EditorialUseFaceAI()) return true;
  if (FSession.Project()->ImageOrientationMode() != iomExifCanonical) {
    DiagnosticLog(QStringLiteral("RX-6B-LAZY | IA facial ignorada: projeto em orientação legacy/raw"));
    VYXWarning(
        QStringLiteral("A IA facial não será usada nesta remontagem porque este projeto preserva o sistema "
                       "de orientação de uma versão anterior.") +
            CRLF + CRLF +
            QStringLiteral("A montagem continuará normalmente, sem alterar a compatibilidade visual do projeto."),
        QStringLiteral("Aviso"));
    return true;
  }

  const TEditorialSequence& seq = AReq.Seq;
  const int expected = int(seq.size());
  std::vector<bool> attempted(seq.size(), false);
  const TCropRiskInput riskInput{&ARatios, &attempted, &FSession.Templates(), FSession.Project()->SpreadWidthCm(),
                                 FSession.Project()->SpreadHeightCm()};
  auto collect = [&](TIntArray& risk) {
    QString line;
    CollectCropRisk(APlan, riskInput, risk, line);
    DiagnosticLog(line);
  };

  TIntArray risk;
  collect(risk);
  if (risk.empty()) {
    DiagnosticLog(QStringLiteral("RX-6B-LAZY | IA ligada, mas nenhum crop: YuNet não foi carregado"));
    return true;
  }

  HideBusyOverlay();
  TFacePassCleanup cleanup{*this};
  TPhotoFaceInfoArray faces;
  int passNo = 0, analysedTotal = 0;
  while (!risk.empty()) {
    ++passNo;
    for (int i : risk) attempted[size_t(i)] = true;
    analysedTotal += int(risk.size());
    DiagnosticLog(QString::asprintf("RX-6B-LAZY | passagem=%d | novos riscos=%d | acumulado=%d/%d", passNo,
                                    int(risk.size()), analysedTotal, expected));
    if (!AnalyzeFacesForIndices(seq, risk, faces)) return false;

    AReq.PhotoFaces = faces;
    {
      const TFaceSwitchesGuard withFaces(true, FSession.Project()->ImageOrientationMode() == iomExifCanonical);
      APlan = ComposeLayout(AReq, nullptr);
    }
    if (!PlanCoversExactly(APlan, expected)) {
      WarnIncomplete(APlan, seq, expected, AMaxPhysicalSlots);
      return false;
    }
    collect(risk);
    if (passNo >= expected) {
      DiagnosticLog(QStringLiteral("RX-6B-LAZY | guard de convergência atingido"));
      break;
    }
  }
  DiagnosticLog(
      QString::asprintf("RX-6B-LAZY concluído | YuNet analisou %d de %d fotos", analysedTotal, expected));
  return true;
}

// Analyses the given sequence photos behind the progress window; their
// results replace their entries of AFaces and are kept for guided mode.
// False when the user cancelled.
bool TFrmMain::AnalyzeFacesForIndices(const TEditorialSequence& ASeq, const TIntArray& AIndices,
                                      TPhotoFaceInfoArray& AFaces) {
  if (FFaces.Analyze(this, FColumn.Widget, ASeq, AIndices, AFaces)) {
    // Guided mode's later suggestions weigh what was found.
    for (int i : AIndices)
      if (i >= 0 && size_t(i) < ASeq.size() && size_t(i) < AFaces.size())
        FSession.KnownFaces().Remember(ASeq[size_t(i)].PhotoFile, AFaces[size_t(i)]);
    return true;
  }
  FPagesStrip->ClearStatusText();  // no earlier command's result stays on show
  return false;
}
