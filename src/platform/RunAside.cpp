#include "platform/RunAside.h"

#include <chrono>
#include <exception>
#include <future>

void RunAside(const std::function<void()>& AWork, const std::function<void()>& APump, int AIntervalMs) {
  // The worker never waits for this thread, so pumping cannot deadlock it.
  std::future<void> done = std::async(std::launch::async, AWork);
  while (done.wait_for(std::chrono::milliseconds(AIntervalMs)) != std::future_status::ready)
    if (APump) APump();
  done.get();  // raises what the work raised
}
