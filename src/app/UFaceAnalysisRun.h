#pragma once
// A command's face analysis: the face observer thread and the progress window
// over a batch of photos, counted in the editing session's face batch. Both
// exist only while a command analyses; after Stop no result reaches the batch.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "canvas/UUndoHistory.h"
#include "layout/UEditorialSequence.h"
#include "layout/UFaceTypes.h"

class QWidget;
class TEditSession;
class TFaceAnalysisProgressForm;
class TFaceObserver;
class TPhotoColumn;

class TFaceAnalysisRun {
 public:
  // ALog takes the analysis's lines for the diagnostic log.
  TFaceAnalysisRun(TEditSession& ASession, std::function<void(const QString&)> ALog);
  ~TFaceAnalysisRun();
  TFaceAnalysisRun(const TFaceAnalysisRun&) = delete;
  TFaceAnalysisRun& operator=(const TFaceAnalysisRun&) = delete;

  // Analyses the sequence photos AIndices behind the progress window (over
  // AParent) with the column's thumbnail loaders paused; their results replace
  // their entries of AFaces. False when the user cancelled.
  bool Analyze(QWidget* AParent, TPhotoColumn* AColumn, const TEditorialSequence& ASeq, const TIntArray& AIndices,
               TPhotoFaceInfoArray& AFaces);
  // One finished job of the observer, on the main thread: counted only for
  // this run's observer, the open project and while a batch waits.
  void Result(TFaceObserver& ASender, const QString& AFileName, std::int32_t AGeneration, bool ASuccess,
              std::int32_t AFaceCount, const QString& AError);
  // The progress window and the observer go; queued results go with it.
  void Stop();

  TFaceObserver* Observer() const;
  TFaceAnalysisProgressForm* Progress() const;

 private:
  TEditSession& FSession;
  std::function<void(const QString&)> FLog;
  std::unique_ptr<TFaceObserver> FObserver;
  std::unique_ptr<TFaceAnalysisProgressForm> FProgress;
};
