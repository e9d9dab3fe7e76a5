// A command's face analysis: the face observer thread and the progress window
// over a batch of photos, counted in the editing session's face batch.
#include "app/UFaceAnalysisRun.h"

#include <QFileInfo>
#include <QTimer>

#include "app/UFaceAnalysisProgress.h"
#include "canvas/UEditSession.h"
#include "layout/UFaceObserver.h"
#include "panels/UPhotoColumn.h"
#include "ui/UVYXDialogs.h"

namespace {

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

TFaceAnalysisRun::TFaceAnalysisRun(TEditSession& ASession, std::function<void(const QString&)> ALog)
    : FSession(ASession), FLog(std::move(ALog)) {}

TFaceAnalysisRun::~TFaceAnalysisRun() { Stop(); }

TFaceObserver* TFaceAnalysisRun::Observer() const { return FObserver.get(); }

TFaceAnalysisProgressForm* TFaceAnalysisRun::Progress() const { return FProgress.get(); }

void TFaceAnalysisRun::Stop() {
  FProgress.reset();
  if (FObserver) {
    // No result after this point: the handler goes first, then the thread
    // stops and is joined; results still queued go with the object.
    FObserver->SetOnResult(nullptr);
    FObserver.reset();
  }
}

bool TFaceAnalysisRun::Analyze(QWidget* AParent, TPhotoColumn* AColumn, const TEditorialSequence& ASeq,
                               const TIntArray& AIndices, TPhotoFaceInfoArray& AFaces) {
  if (AIndices.empty()) return true;
  if (AFaces.size() != ASeq.size()) {
    TPhotoFaceInfo none;
    none.OrientedRatio = 1.0;
    none.ExifOrient = 1;
    AFaces.assign(ASeq.size(), none);
  }
  if (!FObserver) {
    FObserver = std::make_unique<TFaceObserver>(FSession.FaceBatch().ModelPath, FSession.FaceBatch().RuntimePath);
    FObserver->SetOnResult([this](TFaceObserver& sender, const QString& file, std::int32_t generation,
                                      bool success, std::int32_t faceCount, const QString& error) {
      Result(sender, file, generation, success, faceCount, error);
    });
  }

  const TThumbnailLoadersPaused paused(AColumn);
  FSession.FaceBatch().Begin(int(AIndices.size()));
  FProgress.reset();
  FProgress = std::make_unique<TFaceAnalysisProgressForm>(AParent);
  FProgress->BeginAnalysis(FSession.FaceBatch().Total);
  FLog(QString::asprintf("RX-6B-LAZY lote facial | fotos de risco=%d", FSession.FaceBatch().Total));

  const auto valid = [&](int i) { return i >= 0 && i < int(ASeq.size()); };
  for (int i : AIndices) {
    if (!valid(i)) {
      FSession.FaceBatch().NoteFailed();
      continue;
    }
    const QString& file = ASeq[size_t(i)].PhotoFile;
    TFaceBatch& batch = FSession.FaceBatch();
    // Every spelling of one file waits for the one result delivered under
    // the file's key; a photo the observer does not queue is settled now.
    const QString key = TFaceObserver::JobKey(file);
    TPhotoFaceInfo cached;
    if (!key.isEmpty() && (batch.Waits(key) || FObserver->Enqueue(key, FSession.Edit().ProjectGeneration))) {
      batch.Wait(key);
    } else if (!key.isEmpty() && FObserver->TryGet(key, cached)) {
      batch.NoteKnown(int(cached.Faces.size()));
      ShowBatchProgress(*FProgress, batch);
    } else {
      batch.NoteFailed();
      FLog(QStringLiteral("RX-6B-LAZY | formato/arquivo não suportado | ") + file);
      ShowBatchProgress(*FProgress, batch);
    }
  }

  bool completed = true;
  if (!FSession.FaceBatch().Finished()) {
    // The results of photos finished before the loop starts were counted while
    // nothing could close the window (a modal run starts with no result).
    TFaceAnalysisProgressForm* form = FProgress.get();
    QTimer::singleShot(0, form, [this, form] {
      if (FProgress.get() == form && FSession.FaceBatch().Finished()) form->done(QDialog::Accepted);
    });
    const int outcome = VYXExecModal(*form);
    completed = outcome == QDialog::Accepted && !form->Cancelled();
  }
  if (!completed) {
    if (FObserver) FObserver->Clear();
    FLog(QStringLiteral("RX-6B-LAZY análise cancelada pelo usuário"));
    FProgress.reset();
    return false;
  }

  for (int i : AIndices) {
    if (!valid(i)) continue;
    TPhotoFaceInfo result;
    if (FObserver && FObserver->TryGet(ASeq[size_t(i)].PhotoFile, result)) {
      // Faces are found on the upright photo and the photo's ratio already
      // includes its orientation: the framing needs no further turn.
      if (FSession.Project() && FSession.Project()->ImageOrientationMode() == iomExifCanonical) result.ExifOrient = 1;
      AFaces[size_t(i)] = std::move(result);
    }
  }
  FLog(QString::asprintf("RX-6B-LAZY lote concluído | analisadas=%d | faces=%d | falhas=%d", FSession.FaceBatch().Done,
                                  FSession.FaceBatch().Faces, FSession.FaceBatch().Failed));
  FProgress.reset();
  if (FSession.FaceBatch().Failed > 0) {
    if (FSession.FaceBatch().AllFailed())
      FLog(QStringLiteral("RX-6B-LAZY | lote sem resultados faciais; fallback geométrico mantido"));
    else
      FLog(QString::asprintf("RX-6B-LAZY | %d foto(s) do lote sem análise; fallback geométrico",
                             FSession.FaceBatch().Failed));
  }
  return true;
}

void TFaceAnalysisRun::Result(TFaceObserver& ASender, const QString& AFileName, std::int32_t AGeneration,
                                  bool ASuccess, std::int32_t AFaceCount, const QString& AError) {
  // Only the running command's observer, for the open project, while a batch runs.
  if (&ASender != FObserver.get() || AGeneration != FSession.Edit().ProjectGeneration ||
      !FSession.FaceBatch().NoteResult(AFileName, ASuccess, AFaceCount))
    return;
  if (!ASuccess) {
    FLog(QStringLiteral("RX-6B face analysis | falha | ") + QFileInfo(AFileName).fileName() +
                  QStringLiteral(" | ") + AError);
  }
  if (FProgress) {
    ShowBatchProgress(*FProgress, FSession.FaceBatch());
    if (FSession.FaceBatch().Finished()) FProgress->done(QDialog::Accepted);
  }
}
