#include "platform/ParallelFor.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// One call's indices, taken one by one by the caller and the helpers that
// join it. AWork is used only while one of its indices is not done, so the
// caller, which waits for all of them, outlives every use; a helper that
// comes late finds nothing left and never touches it.
class TParallelJob {
 public:
  TParallelJob(int ACount, const std::function<void(int AIndex)>& AWork) : FCount(ACount), FWork(&AWork) {}

  void Take() {
    for (int i = FNext++; i < FCount; i = FNext++) {
      (*FWork)(i);
      if (++FDone == FCount) {
        const std::lock_guard<std::mutex> guard(FLock);
        FFinished.notify_all();
      }
    }
  }

  void WaitDone() {
    std::unique_lock<std::mutex> guard(FLock);
    FFinished.wait(guard, [this] { return FDone.load() == FCount; });
  }

 private:
  const int FCount;
  const std::function<void(int AIndex)>* FWork;
  std::atomic<int> FNext{0};
  std::atomic<int> FDone{0};
  std::mutex FLock;
  std::condition_variable FFinished;
};

// Helper threads started at the first call and kept while the process runs:
// starting and ending threads for every call costs the caller more than the
// short work it shares out. Never destroyed, so that a call made while the
// program shuts down still finds them; a helper that is missing (not started,
// or absent from a forked child) only leaves its share to the caller.
class THelpers {
 public:
  explicit THelpers(int ACount) {
    for (int k = 0; k < ACount; ++k) {
      try {
        std::thread(&THelpers::Serve, this).detach();
        ++FCount;
      } catch (const std::system_error&) {
        break;
      }
    }
  }

  int Count() const { return FCount; }

  // Up to AHelpers helpers join the job as they become free.
  void Offer(const std::shared_ptr<TParallelJob>& AJob, int AHelpers) {
    if (AHelpers <= 0) return;
    {
      const std::lock_guard<std::mutex> guard(FLock);
      for (int k = 0; k < AHelpers; ++k) FQueue.push_back(AJob);
    }
    FWake.notify_all();
  }

 private:
  [[noreturn]] void Serve() {
    for (;;) {
      std::shared_ptr<TParallelJob> job;
      {
        std::unique_lock<std::mutex> guard(FLock);
        FWake.wait(guard, [this] { return !FQueue.empty(); });
        job = std::move(FQueue.front());
        FQueue.pop_front();
      }
      job->Take();
    }
  }

  std::mutex FLock;
  std::condition_variable FWake;
  std::deque<std::shared_ptr<TParallelJob>> FQueue;
  int FCount = 0;
};

THelpers& Helpers() {
  static THelpers* const helpers = new THelpers(std::max(1, QThread::idealThreadCount()) - 1);
  return *helpers;
}

}  // namespace

void ParallelFor(int ACount, const std::function<void(int AIndex)>& AWork) {
  if (ACount <= 0) return;
  const auto job = std::make_shared<TParallelJob>(ACount, AWork);
  THelpers& helpers = Helpers();
  helpers.Offer(job, std::min(ACount - 1, helpers.Count()));
  job->Take();
  job->WaitDone();
}
