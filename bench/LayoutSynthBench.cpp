// Candidate synthesis speed: a cold call runs every family and the ranking,
// a warm call only turns the cached ranking into template objects.
#include <benchmark/benchmark.h>

#include "layout/ULayoutSynth.h"

namespace {

const TSetSignature Targets[] = {{3, 2, 0}, {2, 2, 1}, {6, 4, 2}};

void SetLabel(benchmark::State& state, const TSetSignature& target) {
  state.SetLabel(SignatureLabel(target).toStdString());
}

void BM_GenerateLayoutCandidatesCold(benchmark::State& state) {
  const TSetSignature target = Targets[state.range(0)];
  const TLayoutSynthConfig config = DefaultLayoutSynthConfig();
  for (auto _ : state) {
    LayoutSynth::ClearSynthCache();
    TSynthCandidateArray cands = GenerateLayoutCandidates(target, 60, 30, config);
    benchmark::DoNotOptimize(cands.data());
  }
  // Trial layouts the families produced (valid ones pushed to the work list).
  LayoutSynth::TWorkArr work;
  LayoutSynth::FamMixedColumnsRows(work, target.H, target.V, 60, 30, config);
  LayoutSynth::FamBand(work, target.H, target.V, 60, 30, config);
  LayoutSynth::FamMixedQ(work, target, 60, 30, config);
  LayoutSynth::FamGrid(work, target, 60, 30, config);
  LayoutSynth::FamHeroEdge(work, target, 60, 30, config);
  state.counters["pushed"] = double(work.size());
  SetLabel(state, target);
}

void BM_GenerateLayoutCandidatesWarm(benchmark::State& state) {
  const TSetSignature target = Targets[state.range(0)];
  const TLayoutSynthConfig config = DefaultLayoutSynthConfig();
  LayoutSynth::ClearSynthCache();
  GenerateLayoutCandidates(target, 60, 30, config);
  for (auto _ : state) {
    TSynthCandidateArray cands = GenerateLayoutCandidates(target, 60, 30, config);
    benchmark::DoNotOptimize(cands.data());
  }
  SetLabel(state, target);
}

}  // namespace

BENCHMARK(BM_GenerateLayoutCandidatesCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateLayoutCandidatesWarm)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
