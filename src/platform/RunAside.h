#pragma once
// Long work done beside a thread that must keep serving: the work runs on a
// thread of its own while the caller's thread is handed back every few
// milliseconds (to paint a window and show progress).

#include <functional>

// Runs AWork on a new thread and calls APump on the calling thread every
// AIntervalMs until AWork has ended; an exception AWork raises is raised again
// here once it has ended. AWork must touch nothing that APump reads or changes.
void RunAside(const std::function<void()>& AWork, const std::function<void()>& APump, int AIntervalMs = 25);

// How a piece of work is run: straight away (no runner) or by a runner such as
// one that calls RunAside.
using TWorkRunner = std::function<void(const std::function<void()>& AWork)>;

// Runs AWork with ARunner, or straight away when there is none.
inline void RunWith(const TWorkRunner& ARunner, const std::function<void()>& AWork) {
  if (ARunner)
    ARunner(AWork);
  else
    AWork();
}
