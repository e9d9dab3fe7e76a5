// The face stage of the automatic layout: the photos whose planned frame would
// crop a noticeable part away are analysed for faces by the face observer
// thread, behind the progress window, and the album is recomposed with
// face-safe framing, in passes until no new photo is at risk.
#include <QFileInfo>
#include <QTimer>

#include "app/UFaceAnalysisProgress.h"
#include "app/UMain.h"
#include "canvas/UFaceCropRisk.h"
#include "layout/UFaceObserver.h"
#include "panels/UPhotoColumn.h"
#include "ui/UVYXDialogs.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Restores the busy overlay when the passes end, whichever way they end.
struct TFacePassCleanup {
  TFrmMain& W;
  ~TFacePassCleanup() {
    W.StopFaceObserver();
    W.ShowBusyOverlay(QStringLiteral("Montando álbum..."));
  }
};

// The photo column's thumbnail loaders wait while a batch is analysed, so
// that they do not take the processors from it.
struct TThumbnailLoadersPaused {
  TPhotoColumn* Column;
  explicit TThumbnailLoadersPaused(TPhotoColumn* AColumn) : Column(AColumn) {
    if (Column) Column->PauseLoaders();
  }
  ~TThumbnailLoadersPaused() {
    if (Column) Column->ResumeLoaders();
  }
  TThumbnailLoadersPaused(const TThumbnailLoadersPaused&) = delete;
  TThumbnailLoadersPaused& operator=(const TThumbnailLoadersPaused&) = delete;
};

// The batch's counters on the progress window.
void ShowBatchProgress(TFaceAnalysisProgressForm& AForm, const TFaceBatch& ABatch) {
  AForm.UpdateProgress(ABatch.Done, ABatch.Faces, ABatch.Failed);
}

}  // namespace

void TFrmMain::SetFaceModelPaths(const QString& AModel, const QString& ARuntime) {
  FSession.FaceBatch().ModelPath = AModel;
  FSession.FaceBatch().RuntimePath = ARuntime;
}

void TFrmMain::StopFaceObserver() {
  FFaceProgress.reset();
  if (FFaceObserver) {
    // No result after this point: the handler goes first, then the thread
    // stops and is joined; results still queued go with the object.
    FFaceObserver->SetOnResult(nullptr);
    FFaceObserver.reset();
  }
}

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

bool TFrmMain::AnalyzeFacesForIndices(const TEditorialSequence& ASeq, const TIntArray& AIndices,
                                      TPhotoFaceInfoArray& AFaces) {
  if (AIndices.empty()) return true;
  if (AFaces.size() != ASeq.size()) {
    TPhotoFaceInfo none;
    none.OrientedRatio = 1.0;
    none.ExifOrient = 1;
    AFaces.assign(ASeq.size(), none);
  }
  if (!FFaceObserver) {
    FFaceObserver = std::make_unique<TFaceObserver>(FSession.FaceBatch().ModelPath, FSession.FaceBatch().RuntimePath);
    FFaceObserver->SetOnResult([this](TFaceObserver& sender, const QString& file, std::int32_t generation,
                                      bool success, std::int32_t faceCount, const QString& error) {
      FaceObserverResult(sender, file, generation, success, faceCount, error);
    });
  }

  const TThumbnailLoadersPaused paused(FPhotoColumn);
  FSession.FaceBatch().Begin(int(AIndices.size()));
  FFaceProgress.reset();
  FFaceProgress = std::make_unique<TFaceAnalysisProgressForm>(this);
  FFaceProgress->BeginAnalysis(FSession.FaceBatch().Total);
  DiagnosticLog(QString::asprintf("RX-6B-LAZY lote facial | fotos de risco=%d", FSession.FaceBatch().Total));

  const auto valid = [&](int i) { return i >= 0 && i < int(ASeq.size()); };
  for (int i : AIndices) {
    if (!valid(i)) {
      FSession.FaceBatch().NoteFailed();
      continue;
    }
    const QString& file = ASeq[size_t(i)].PhotoFile;
    TPhotoFaceInfo cached;
    if (QFileInfo(file).isFile() && TFaceObserver::SupportedImage(file)) {
      if (FFaceObserver->TryGet(file, cached)) {
        // The observer queues nothing for a photo it already knows, so no
        // result would ever arrive for it: it is done now.
        FSession.FaceBatch().NoteKnown(int(cached.Faces.size()));
        ShowBatchProgress(*FFaceProgress, FSession.FaceBatch());
      } else {
        FFaceObserver->Enqueue(file, FSession.Edit().ProjectGeneration);
      }
    } else {
      FSession.FaceBatch().NoteFailed();
      DiagnosticLog(QStringLiteral("RX-6B-LAZY | formato/arquivo não suportado | ") + file);
      ShowBatchProgress(*FFaceProgress, FSession.FaceBatch());
    }
  }

  bool completed = true;
  if (!FSession.FaceBatch().Finished()) {
    // The results of photos finished before the loop starts were counted while
    // nothing could close the window (a modal run starts with no result).
    TFaceAnalysisProgressForm* form = FFaceProgress.get();
    QTimer::singleShot(0, form, [this, form] {
      if (FFaceProgress.get() == form && FSession.FaceBatch().Finished()) form->done(QDialog::Accepted);
    });
    const int outcome = VYXExecModal(*form);
    completed = outcome == QDialog::Accepted && !form->Cancelled();
  }
  if (!completed) {
    if (FFaceObserver) FFaceObserver->Clear();
    DiagnosticLog(QStringLiteral("RX-6B-LAZY análise cancelada pelo usuário"));
    ClearStatusLine();  // no earlier command's result stays on show
    FFaceProgress.reset();
    return false;
  }

  for (int i : AIndices) {
    if (!valid(i)) continue;
    TPhotoFaceInfo result;
    if (FFaceObserver && FFaceObserver->TryGet(ASeq[size_t(i)].PhotoFile, result)) {
      // Faces are found on the upright photo and the photo's ratio already
      // includes its orientation: the framing needs no further turn.
      if (FSession.Project() && FSession.Project()->ImageOrientationMode() == iomExifCanonical) result.ExifOrient = 1;
      AFaces[size_t(i)] = std::move(result);
    }
  }
  DiagnosticLog(QString::asprintf("RX-6B-LAZY lote concluído | analisadas=%d | faces=%d | falhas=%d", FSession.FaceBatch().Done,
                                  FSession.FaceBatch().Faces, FSession.FaceBatch().Failed));
  FFaceProgress.reset();
  if (FSession.FaceBatch().Failed > 0) {
    if (FSession.FaceBatch().AllFailed())
      DiagnosticLog(QStringLiteral("RX-6B-LAZY | lote sem resultados faciais; fallback geométrico mantido"));
    else
      DiagnosticLog(
          QString::asprintf("RX-6B-LAZY | %d foto(s) do lote sem análise; fallback geométrico", FSession.FaceBatch().Failed));
  }
  return true;
}

void TFrmMain::FaceObserverResult(TFaceObserver& ASender, const QString& AFileName, std::int32_t AGeneration,
                                  bool ASuccess, std::int32_t AFaceCount, const QString& AError) {
  // Only the running command's observer, for the open project, while a batch runs.
  if (&ASender != FFaceObserver.get() || AGeneration != FSession.Edit().ProjectGeneration ||
      !FSession.FaceBatch().NoteResult(ASuccess, AFaceCount))
    return;
  if (!ASuccess) {
    DiagnosticLog(QStringLiteral("RX-6B face analysis | falha | ") + QFileInfo(AFileName).fileName() +
                  QStringLiteral(" | ") + AError);
  }
  if (FFaceProgress) {
    ShowBatchProgress(*FFaceProgress, FSession.FaceBatch());
    if (FSession.FaceBatch().Finished()) FFaceProgress->done(QDialog::Accepted);
  }
}
