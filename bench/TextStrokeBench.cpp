// The outline of a text layer at its largest width (24 px, 1,885 offsets) on
// a 3,000 x 800 layer: drawing the text once per offset, as a painter would,
// against laying the coverage of one pass at every offset. Reports the time
// of each, their ratio and the largest difference between their coverages.
// Run: build/bin/bench_text_stroke

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "render/UGradientObjectText.h"

namespace {

using namespace gradient_object;

constexpr int kW = 3000, kH = 800, kStroke = kMaxTextStrokePx;

struct TSetup {
  TTextBlock Block;
  std::vector<std::uint8_t> Fill = std::vector<std::uint8_t>(size_t(kW) * kH);
};

// A 300-px line filling most of the layer.
const TSetup& Setup() {
  static const TSetup setup = [] {
    TSetup s;
    PrepareText(QStringLiteral("Álbum Kelvora 26"), QStringLiteral("DejaVu Sans"), 300, true, false, 1, 2.54, 72,
                s.Block);
    TTextRaster raster(s.Block, kW, kH);
    raster.Draw(0, 0);
    raster.ReadCoverage(s.Fill.data());
    return s;
  }();
  return setup;
}

std::vector<std::uint8_t> ByTextDraws() {
  TTextRaster raster(Setup().Block, kW, kH);
  for (const QPoint o : StrokeOffsets(kStroke)) raster.Draw(o.x(), o.y());
  std::vector<std::uint8_t> out(size_t(kW) * kH);
  raster.ReadCoverage(out.data());
  return out;
}

std::vector<std::uint8_t> ByShiftedCoverage() {
  std::vector<std::uint8_t> out(size_t(kW) * kH);
  AccumulateStroke(Setup().Fill.data(), kW, kH, kStroke, out.data());
  return out;
}

// Milliseconds of the text-draw version, measured once per run.
double TextDrawMs() {
  static const double ms = [] {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ByTextDraws().data());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }();
  return ms;
}

template <class F>
void RunAndReport(benchmark::State& state, F&& body) {
  std::vector<std::uint8_t> result;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    result = body();
    benchmark::DoNotOptimize(result.data());
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                    double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  static const std::vector<std::uint8_t> reference = ByTextDraws();
  int worst = 0;
  for (size_t i = 0; i < result.size(); ++i) worst = std::max(worst, std::abs(int(result[i]) - int(reference[i])));
  state.counters["ms"] = ms;
  state.counters["x_faster_than_text_draws"] = TextDrawMs() / ms;
  state.counters["max_diff"] = worst;
  state.counters["ink_Mpx"] =
      double(std::count_if(result.begin(), result.end(), [](std::uint8_t v) { return v != 0; })) / 1e6;
}

void BM_StrokeByTextDraws(benchmark::State& state) { RunAndReport(state, ByTextDraws); }
void BM_StrokeByShiftedCoverage(benchmark::State& state) { RunAndReport(state, ByShiftedCoverage); }

}  // namespace

BENCHMARK(BM_StrokeByTextDraws)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StrokeByShiftedCoverage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
