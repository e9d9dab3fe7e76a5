/*
 * Decodes photo proxies in the background and hands each result to the receiver's thread. Enqueue
 * adds a job to a shared first-in first-out queue under FLock, skipping repeats, and wakes a
 * worker; each worker loops in Work, popping a job, decoding it and posting the delivery as a
 * queued call on FReceiver. With zero threads Work runs on the caller's thread inside Enqueue
 * instead. FDecoding counts jobs taken but not finished, so JobDone can post the idle callback
 * once queue and decoders are empty, and the shared stop flag makes calls that run after
 * destruction do nothing.
 */
#include "canvas/UProxyWorker.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <system_error>

#include "platform/JpegDecoder.h"
#include "render/UProxyDecode.h"

bool TProxyJobQueue::Enqueue(int AIndex, int AGeneration, const QString& AFileName, int AKind) {
  for (const TProxyJob& job : FPending)
    if (job.Generation == AGeneration && job.Index == AIndex && job.Kind == AKind) return false;
  FPending.push_back({AIndex, AGeneration, AKind, AFileName});
  return true;
}

bool TProxyJobQueue::PopJob(TProxyJob& AJob) {
  if (FPending.empty()) return false;
  AJob = std::move(FPending.front());
  FPending.pop_front();
  // The job is removed even when the check fails, so an index below 0 or a missing file is
  // consumed without decoding.
  return AJob.Index >= 0 && QFileInfo(AJob.FileName).isFile();
}

bool DecodeProxyJob(const QString& AFileName, int AKind, QImage& AImage) {
  AImage = QImage();
  QString error;
  if (IsJpegFileName(AFileName)) {
    TJpegDecodeOptions options;
    // Organizer thumbnails decode at 1/8 scale, other kinds at 1/4, both at the fastest quality.
    options.ScaleDenom = AKind == pjkOrganizerThumb ? 8 : 4;
    options.Quality = jdqFastest;
    if (!DecodeJpegFileImage(AFileName, options, AImage, error)) AImage = QImage();
  } else {
    QByteArray profile;
    if (!DecodePictureOnWhite(AFileName, AImage, profile, error)) AImage = QImage();
  }
  // A decoder that reports success with an empty image still counts as failure.
  return !AImage.isNull() && AImage.width() > 0 && AImage.height() > 0;
}

TProxyWorker::TProxyWorker(QObject* AReceiver, TProxyDelivery ADeliver, int AThreads, std::function<void()> AOnIdle)
    : FReceiver(AReceiver),
      FDeliver(std::move(ADeliver)),
      FOnIdle(std::move(AOnIdle)),
      FOnCallersThread(AThreads == 0) {
  // No thread starts; each Enqueue runs the queue itself.
  if (FOnCallersThread) return;
  setStackSize(4 * 1024 * 1024);
  start();
  // A helper that cannot be started leaves the work to the others.
  for (int i = 1; i < AThreads; ++i) {
    try {
      FHelpers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

TProxyWorker::~TProxyWorker() {
  {
    // Setting the flag under the lock means a worker between its predicate check and its wait
    // cannot miss the wake-up.
    std::lock_guard<std::mutex> lock(FLock);
    FStopping->store(true);
  }
  FWake.notify_all();
  wait();
  for (std::thread& helper : FHelpers) helper.join();
}

void TProxyWorker::Enqueue(int AIndex, int AGeneration, const QString& AFileName, int AKind) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    if (!FPending.Enqueue(AIndex, AGeneration, AFileName, AKind)) return;
  }
  // On the caller's thread Work drains the whole queue before Enqueue returns.
  if (FOnCallersThread)
    Work();
  else
    FWake.notify_one();
}

int TProxyWorker::PendingCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FPending.Count();
}

int TProxyWorker::BusyCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  // Jobs being decoded count too, so BusyCount stays above zero until the last JobDone.
  return FPending.Count() + FDecoding;
}

bool TProxyWorker::PopJob(TProxyJob& AJob) {
  std::unique_lock<std::mutex> lock(FLock);
  // On the caller's thread the predicate is always true, so the wait never blocks and an empty
  // queue ends the loop.
  FWake.wait(lock, [this] { return FStopping->load() || !FPending.Empty() || FOnCallersThread; });
  if (FStopping->load() || FPending.Empty()) return false;
  // Raised for every popped job, failed or not, so each true return is matched by one JobDone in
  // Work.
  ++FDecoding;
  // A job that cannot be decoded is consumed; the caller looks again.
  if (!FPending.PopJob(AJob)) AJob.Index = -1;
  return true;
}

void TProxyWorker::JobDone() {
  bool idle = false;
  {
    std::lock_guard<std::mutex> lock(FLock);
    // Idle only when this was the last running decode and no job waits.
    idle = --FDecoding == 0 && FPending.Empty();
  }
  if (idle && FOnIdle) Post(FOnIdle);
}

void TProxyWorker::run() { Work(); }

void TProxyWorker::Work() {
  TProxyJob job;
  while (PopJob(job)) {
    QImage image;
    // No error leaves the thread: a failed job delivers nothing.
    try {
      if (job.Index >= 0 && DecodeProxyJob(job.FileName, job.Kind, image)) Deliver(job, image);
    } catch (...) {
    }
    JobDone();
  }
}

void TProxyWorker::Deliver(const TProxyJob& AJob, const QImage& AImage) {
  if (!FDeliver) return;
  Post([deliver = FDeliver, index = AJob.Index, generation = AJob.Generation, kind = AJob.Kind, image = AImage] {
    deliver(index, generation, kind, image);
  });
}

void TProxyWorker::Post(std::function<void()> ACall) {
  // Nothing is posted once stopping has begun.
  if (FStopping->load() || !FReceiver) return;
  // The call carries its own copies: the worker may be gone when it runs.
  QMetaObject::invokeMethod(
      FReceiver, [stopping = FStopping, call = std::move(ACall)] {
        // The shared flag is read again when the call runs, so a call queued before destruction is
        // skipped afterwards.
        if (!stopping->load()) call();
      },
      Qt::QueuedConnection);
}
