#include "platform/ParallelFor.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void ParallelFor(int ACount, const std::function<void(int AIndex)>& AWork) {
  if (ACount <= 0) return;
  std::atomic<int> next{0};
  const auto take = [&] {
    for (int i = next++; i < ACount; i = next++) AWork(i);
  };
  const int helpers = std::min(ACount, std::max(1, QThread::idealThreadCount())) - 1;
  std::vector<std::thread> threads;
  for (int k = 0; k < helpers; ++k) {
    try {
      threads.emplace_back(take);
    } catch (const std::system_error&) {
      break;
    }
  }
  take();
  for (std::thread& t : threads) t.join();
}
