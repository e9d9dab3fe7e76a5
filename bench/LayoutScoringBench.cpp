// Photo-to-slot assignment and slot choice, the searches the planner runs for
// every candidate layout of every spread (on the main thread).

#include <benchmark/benchmark.h>

#include <random>

#include "layout/UEditorialLayout.h"

namespace {

TDblMatrix RandomMatrix(int k, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> score(0.02, 1.0);
  TDblMatrix m(static_cast<size_t>(k), std::vector<double>(static_cast<size_t>(k)));
  for (auto& row : m)
    for (double& v : row) v = score(rng);
  return m;
}

double Factorial(int k) { return k <= 1 ? 1.0 : k * Factorial(k - 1); }

double Binomial(int n, int k) {
  double c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

// k <= 8 visits all k! permutations; k = 9 takes the greedy path.
void BM_BestAssignment(benchmark::State& state) {
  const int k = int(state.range(0));
  const TDblMatrix m = RandomMatrix(k, 7u + unsigned(k));
  TIntArr perm;
  double sum = 0;
  for (auto _ : state) {
    BestAssignment(k, m, perm, sum);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["permutations"] = k <= MAX_PERM_SLOTS ? Factorial(k) : 0;
}
BENCHMARK(BM_BestAssignment)->DenseRange(2, 9)->Unit(benchmark::kMicrosecond);

// Every k-combination of n slots is visited: C(n, k) grows fastest at k = n / 2.
void BM_SelectBestSlots(benchmark::State& state) {
  const int n = int(state.range(0)), k = int(state.range(1));
  std::mt19937 rng(11u + unsigned(n));
  std::uniform_real_distribution<double> ratio(0.5, 2.0), prominence(0.3, 2.5);
  std::vector<double> photos(static_cast<size_t>(k)), slotRatios(static_cast<size_t>(n)),
      proms(static_cast<size_t>(n));
  for (double& r : photos) r = ratio(rng);
  for (double& r : slotRatios) r = ratio(rng);
  for (double& p : proms) p = prominence(rng);
  for (auto _ : state) {
    TIntArr chosen = SelectBestSlotsForPhotos(photos, slotRatios, proms, k);
    benchmark::DoNotOptimize(chosen.data());
  }
  state.counters["combinations"] = Binomial(n, k);
}
BENCHMARK(BM_SelectBestSlots)
    ->Args({8, 4})
    ->Args({12, 6})
    ->Args({16, 8})
    ->Args({20, 5})
    ->Args({20, 10})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
