// ApplyPhotoAdjustments throughput on export-sized and proxy-sized photos.
// Run: build/bin/bench_adjustments

#include <benchmark/benchmark.h>

#include <QImage>
#include <random>

#include "model/UPhotoAdjustments.h"

namespace {

enum Mode { kTone, kToneColour, kToneColourSharpen };

QImage NoisyPhoto(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  std::mt19937 rng(7);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) line[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
  }
  return img;
}

TPhotoAdjustment Adjustment(Mode mode) {
  TPhotoAdjustment a;
  a.Exposure = 0.4;
  a.Contrast = 15;
  a.Highlights = -20;
  a.Shadows = 25;
  a.Whites = 5;
  a.Blacks = 5;
  if (mode >= kToneColour) {
    a.Temperature = 12;
    a.Tint = -5;
    a.Saturation = 10;
    a.Vibrance = 20;
  }
  if (mode >= kToneColourSharpen) a.Sharpen = 40;
  return a;
}

void BM_ApplyPhotoAdjustments(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const TPhotoAdjustment adj = Adjustment(Mode(state.range(2)));
  const QImage source = NoisyPhoto(w, h);
  for (auto _ : state) {
    state.PauseTiming();
    QImage img = source.copy();
    state.ResumeTiming();
    ApplyPhotoAdjustments(&img, &adj);
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["Mpx/s"] =
      benchmark::Counter(double(w) * h / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// Arguments: width, height, mode (0 tone, 1 tone + colour, 2 tone + colour + sharpen).
BENCHMARK(BM_ApplyPhotoAdjustments)
    ->ArgNames({"w", "h", "mode"})
    ->Args({6000, 4000, kTone})
    ->Args({6000, 4000, kToneColour})
    ->Args({6000, 4000, kToneColourSharpen})
    ->Args({1500, 1000, kTone})
    ->Args({1500, 1000, kToneColour})
    ->Args({1500, 1000, kToneColourSharpen})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
