#pragma once
// The background threads of the program's network services: each lives for one
// job, may be asked to stop, and hands results to the main thread only by a
// non-blocking queued call. At shutdown the program asks them all to stop and
// waits for them a short while; a thread that does not end in time can no
// longer post anything.

#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>

class QObject;

// What a service thread's job is handed.
class TServiceThreadToken {
 public:
  explicit TServiceThreadToken(std::shared_ptr<std::atomic<bool>> AStop) : FStop(std::move(AStop)) {}
  bool StopRequested() const { return FStop->load(); }
  // The flag to hand to HttpsExchange.
  const std::atomic<bool>* StopFlag() const { return FStop.get(); }
  // Queues AWork for the main thread and returns at once. It runs there only
  // while AContext (made on the main thread) still lives, and nothing is
  // queued once this thread was asked to stop.
  void PostToMainThread(const QPointer<QObject>& AContext, std::function<void()> AWork) const;

 private:
  std::shared_ptr<std::atomic<bool>> FStop;
};

// Runs AJob on a new thread with a 4 MiB stack. Nothing escapes the job: an
// exception ends it quietly. Call from the main thread.
void StartServiceThread(std::function<void(const TServiceThreadToken& AToken)> AJob);

// Waits up to AMs for every started thread to end and releases those that
// did; true when none is left running. Call from the main thread.
bool WaitServiceThreads(int AMs);

// Asks every running thread to stop (their exchanges are aborted, they post
// nothing more), then waits up to AMs as WaitServiceThreads. Threads started
// later run normally.
bool StopServiceThreads(int AMs);
