#include "platform/ServiceThreads.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <vector>

namespace {

struct TServiceThread {
  std::unique_ptr<QThread> Thread;
  std::shared_ptr<std::atomic<bool>> Stop;
};

// Never destroyed: a thread that outlived the wait at shutdown may still look
// at the lock while static objects are torn down.
struct TRegistry {
  QMutex Lock;  // guards the stop flags against posting
  std::vector<TServiceThread> Threads;  // touched on the main thread only
};
TRegistry& Registry() {
  static auto* registry = new TRegistry;
  return *registry;
}

constexpr uint kStackBytes = 4u * 1024u * 1024u;

}  // namespace

void TServiceThreadToken::PostToMainThread(const QPointer<QObject>& AContext, std::function<void()> AWork) const {
  QMutexLocker lock(&Registry().Lock);
  QCoreApplication* app = QCoreApplication::instance();
  if (FStop->load() || !app) return;
  QMetaObject::invokeMethod(
      app,
      [AContext, work = std::move(AWork)] {
        if (AContext) work();
      },
      Qt::QueuedConnection);
}

void StartServiceThread(std::function<void(const TServiceThreadToken& AToken)> AJob) {
  auto stop = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<QThread> thread(QThread::create([job = std::move(AJob), stop] {
    try {
      job(TServiceThreadToken(stop));
    } catch (...) {
    }
  }));
  thread->setStackSize(kStackBytes);
  thread->start();
  Registry().Threads.push_back({std::move(thread), stop});
}

bool WaitServiceThreads(int AMs) {
  std::vector<TServiceThread>& threads = Registry().Threads;
  const QDeadlineTimer deadline(AMs);
  for (TServiceThread& t : threads) t.Thread->wait(deadline);
  std::erase_if(threads, [](const TServiceThread& t) { return t.Thread->isFinished(); });
  return threads.empty();
}

bool StopServiceThreads(int AMs) {
  {
    QMutexLocker lock(&Registry().Lock);
    for (TServiceThread& t : Registry().Threads) t.Stop->store(true);
  }
  // Those still running stay in the registry, which is never destroyed, so
  // their QThread objects are not destroyed while they run.
  return WaitServiceThreads(AMs);
}
