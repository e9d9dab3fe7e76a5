#pragma once
// Timing of a piece of work, for benchmarks that time their own floor next to
// the code they measure, and the counters they print.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include <time.h>

// Mean seconds of one run of `body` over `reps` runs.
inline double SecondsPer(int reps, const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

// Processor seconds of the whole process so far, every thread counted.
inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall-clock and processor time of some runs. On a shared machine the
// processor time is the steadier of the two; waits (a file synced to disk)
// show only in the wall-clock time.
struct TSpent {
  double Wall = 0, Cpu = 0;
  TSpent& operator+=(const TSpent& AOther) {
    Wall += AOther.Wall;
    Cpu += AOther.Cpu;
    return *this;
  }
};

// The time one run of `body` takes.
inline TSpent Spent(const std::function<void()>& body) {
  const auto wall = std::chrono::steady_clock::now();
  const double cpu = ProcessCpuSeconds();
  body();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), ProcessCpuSeconds() - cpu};
}

// A total spread over its runs.
inline TSpent PerRun(const TSpent& total, int runs) {
  const double n = runs > 0 ? runs : 1;
  return {total.Wall / n, total.Cpu / n};
}

// The counters of a benchmark against its floor measured in the same run,
// both per run: project_ms and floor_ms (wall clock) with their ratio, and
// project_cpu_ms and floor_cpu_ms with cpu_ratio.
inline void ReportAgainstFloor(benchmark::State& state, const TSpent& project, const TSpent& floor) {
  state.counters["project_ms"] = 1e3 * project.Wall;
  state.counters["floor_ms"] = 1e3 * floor.Wall;
  state.counters["project_cpu_ms"] = 1e3 * project.Cpu;
  state.counters["floor_cpu_ms"] = 1e3 * floor.Cpu;
  if (floor.Wall > 0) state.counters["ratio"] = project.Wall / floor.Wall;
  if (floor.Cpu > 0) state.counters["cpu_ratio"] = project.Cpu / floor.Cpu;
}
