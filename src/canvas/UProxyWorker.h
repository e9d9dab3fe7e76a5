#pragma once
// The background decoder of the main window: threads that decode photo files
// taken first in, first out, so the window never waits for a decoder. Two
// kinds of job share it: canvas proxies (kind 0, a JPEG at a quarter of its
// size) and organizer thumbnails (kind 1, a JPEG at an eighth); other pictures
// decode at full size, flattened onto white. Each result travels to the main
// thread by a queued call bound to a receiver object, stamped with the project
// generation of its request; the receiver drops results of an older project.
// With one thread results arrive in request order; with more, the first jobs
// decode side by side and may arrive in any order.

#include <QImage>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QObject;

enum TProxyJobKind : int { pjkCanvasProxy = 0, pjkOrganizerThumb = 1 };

struct TProxyJob {
  int Index = -1;
  int Generation = 0;
  int Kind = pjkCanvasProxy;
  QString FileName;
};

// The job queue, oldest first. At most one pending job per generation, photo
// index and kind: a repeated request is dropped, while a request of the other
// kind for the same photo is kept (the organizer asks for each thumbnail once,
// so dropping it behind a canvas proxy would leave the photo without one).
// Not synchronised: the worker guards it.
class TProxyJobQueue {
 public:
  // True when the job was queued.
  bool Enqueue(int AIndex, int AGeneration, const QString& AFileName, int AKind);
  // Takes the oldest job. False when the queue is empty or the job cannot be
  // decoded (negative index, missing file): that job is consumed.
  bool PopJob(TProxyJob& AJob);
  int Count() const { return int(FPending.size()); }
  bool Empty() const { return FPending.empty(); }

 private:
  std::deque<TProxyJob> FPending;
};

// Decodes a job's file: a JPEG (by extension, any letter case) through the
// program's decoder at 1/8 for kind 1 and 1/4 otherwise, in its fastest mode;
// any other picture at full size, drawn onto white. False (null image) for a
// missing, unreadable, undecodable, oversized or unsupported file.
bool DecodeProxyJob(const QString& AFileName, int AKind, QImage& AImage);

// The receiver's side of a result, run on the receiver's thread.
using TProxyDelivery = std::function<void(int AIndex, int AGeneration, int AKind, const QImage& AImage)>;

class TProxyWorker : public QThread {
  Q_OBJECT
 public:
  // Starts the decoding threads (this one with a 4 MiB stack, AThreads - 1
  // helpers; at least one). Results go to ADeliver through queued calls
  // bound to AReceiver: none arrives once AReceiver is gone or the worker is
  // destroyed. AOnIdle, when set, is called the same way each time the
  // queue has run empty and no job is being decoded, after the results of
  // those jobs. With AThreads 0 no thread starts: Enqueue decodes the job on
  // the caller's thread before it returns (tests that need the decoder run
  // dry at a given moment); results and notices arrive as before.
  TProxyWorker(QObject* AReceiver, TProxyDelivery ADeliver, int AThreads = 1, std::function<void()> AOnIdle = {});
  // Stops the threads: sets the flag, wakes them and waits for the jobs being
  // decoded to end. Results still in flight are dropped on arrival.
  ~TProxyWorker() override;

  // Queues a job (see TProxyJobQueue). Callable at any time from any thread.
  void Enqueue(int AIndex, int AGeneration, const QString& AFileName, int AKind);
  // Jobs waiting, not counting those being decoded.
  int PendingCount() const;
  // Jobs waiting or being decoded.
  int BusyCount() const;
  int ThreadCount() const { return FOnCallersThread ? 0 : int(FHelpers.size()) + 1; }

 protected:
  void run() override;

 private:
  void Work();
  bool PopJob(TProxyJob& AJob);
  void JobDone();
  void Deliver(const TProxyJob& AJob, const QImage& AImage);
  void Post(std::function<void()> ACall);

  QObject* FReceiver;
  TProxyDelivery FDeliver;
  std::function<void()> FOnIdle;
  TProxyJobQueue FPending;
  const bool FOnCallersThread;
  int FDecoding = 0;  // jobs taken and not finished
  mutable std::mutex FLock;
  std::condition_variable FWake;
  std::vector<std::thread> FHelpers;
  // Shared with the calls in flight, which may outlive the worker.
  std::shared_ptr<std::atomic<bool>> FStopping = std::make_shared<std::atomic<bool>>(false);
};
