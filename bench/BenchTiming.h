#pragma once
// Wall-clock timing of a piece of work, for benchmarks that time their own
// floor next to the code they measure.
#include <chrono>
#include <functional>

// Mean seconds of one run of `body` over `reps` runs.
inline double SecondsPer(int reps, const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}
