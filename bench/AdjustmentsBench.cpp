// ApplyPhotoAdjustments throughput on export-sized and proxy-sized photos.
// Run: build/bin/bench_adjustments

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <random>

#include "model/UPhotoAdjustments.h"

namespace {

// The modes are cumulative and Adjustment tests them with >=, so each mode must keep a higher
// value than the one it extends.
enum Mode { kTone, kToneColour, kToneColourSharpen };

// Smooth colour gradients with a little grain, so that neighbouring pixels
// are alike as in a photograph.
QImage PhotoLike(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  // A fixed seed gives the same image and grain on every run, so results can be compared between
  // runs.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> grain(-6, 6);
  // Truncates the gradient value, adds grain of -6 to 6 and clamps: a base of 250.4 becomes 250,
  // and grain +6 would give 256, clamped to 255.
  auto channel = [&](double v) { return std::clamp(int(v) + grain(rng), 0, 255); };
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double u = double(x) / w, v = double(y) / h;
      // Red runs from 40 to 220 across, green from 60 to 210 down, and blue from 200 at the top
      // left to 80 at the bottom right.
      line[x] = qRgb(channel(40 + 180 * u), channel(60 + 150 * v), channel(200 - 120 * u * v));
    }
  }
  return img;
}

// The tone settings are always set; colour is added from kToneColour upward and sharpening only
// for kToneColourSharpen.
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
  const QImage source = PhotoLike(w, h);
  for (auto _ : state) {
    // The copy is taken with the timer paused, so every timed run starts from the same untouched
    // source pixels.
    state.PauseTiming();
    QImage img = source.copy();
    state.ResumeTiming();
    ApplyPhotoAdjustments(&img, &adj);
    benchmark::DoNotOptimize(img.constBits());
  }
  // The counter holds the pixels processed over all iterations and is reported per second: 24 Mpx
  // at 6000 x 4000 over 10 iterations in 2 s gives 120 Mpx/s.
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
