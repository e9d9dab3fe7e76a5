#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ParallelFor.h"

namespace {

// Work long enough for the helpers to be busy with it when the caller runs
// out of indices of its own.
int SlowSquare(int AIndex) {
  volatile int spin = 0;
  for (int k = 0; k < 20000; ++k) spin = spin + k % 7;
  return AIndex * AIndex + spin * 0;
}

// Every index of 0..ACount-1 done exactly once, all of it before the call returns.
void ExpectEachIndexOnce(int ACount) {
  std::vector<std::atomic<int>> visits(size_t(std::max(ACount, 0)));
  std::vector<int> results(visits.size(), -1);
  ParallelFor(ACount, [&](int i) {
    results[size_t(i)] = SlowSquare(i);
    ++visits[size_t(i)];
  });
  for (int i = 0; i < ACount; ++i) {
    EXPECT_EQ(visits[size_t(i)].load(), 1) << "index " << i << " of " << ACount;
    EXPECT_EQ(results[size_t(i)], i * i) << "index " << i << " of " << ACount;
  }
}

}  // namespace

TEST(ParallelFor, EveryIndexOnceBeforeTheCallReturns) {
  for (const int count : {0, -3, 1, 2, 7, 64, 500}) ExpectEachIndexOnce(count);
  // The helpers are kept between calls: many short calls in a row.
  for (int round = 0; round < 200; ++round) ExpectEachIndexOnce(1 + round % 9);
}

TEST(ParallelFor, CallsFromSeveralThreadsAndFromInsideTheWork) {
  std::vector<std::thread> callers;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&failures] {
      for (int round = 0; round < 20; ++round) {
        std::atomic<int> inner{0};
        // Each outer index runs a call of its own.
        ParallelFor(6, [&](int) { ParallelFor(10, [&](int i) { inner += SlowSquare(i) >= 0; }); });
        if (inner.load() != 60) ++failures;
      }
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(failures.load(), 0);
}
