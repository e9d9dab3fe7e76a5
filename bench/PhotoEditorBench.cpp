// One recomputation of the photo editor (copy of the screen proxy, the
// adjustment, the histogram at step 2) on a 1,500 x 1,000 proxy, beside a plain
// copy of the same pixels measured in the same run. Run by hand:
//   build/bin/bench_photo_editor
// Counters: "ratio" = time over the copy's; "budget" = time over the 100 ms
// pause after which the editor recomputes.
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cstring>
#include <vector>

#include "photos/UPhotoEditorPreview.h"

namespace {

QImage Proxy() {
  QImage img(1500, 1000, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
  }
  return img;
}

TPhotoAdjustment EveryField() {
  TPhotoAdjustment a;
  a.Exposure = 0.35;
  a.Contrast = 15;
  a.Highlights = -20;
  a.Shadows = 25;
  a.Whites = 5;
  a.Blacks = -5;
  a.Temperature = 12;
  a.Tint = -5;
  a.Saturation = 10;
  a.Vibrance = 20;
  a.Sharpen = 40;
  return a;
}

void BM_PlainCopyFloor(benchmark::State& state) {
  const QImage source = Proxy();
  std::vector<uchar> target(source.sizeInBytes());
  for (auto _ : state) {
    std::memcpy(target.data(), source.constBits(), target.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}

void BM_EditorRecompute(benchmark::State& state) {
  const QImage base = Proxy();
  TPhotoAdjustment adj = EveryField();
  adj.BlackAndWhite = state.range(0) != 0;
  THistogram hist;
  for (auto _ : state) {
    QImage after = AdjustedPreview(base, adj, hist);
    benchmark::DoNotOptimize(after.constBits());
    benchmark::DoNotOptimize(hist.Max);
  }
}

// Seconds per iteration from the manual clock, so the ratio can be reported.
template <typename F>
double SecondsPerRun(F&& body, int runs) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
}

void BM_EditorRecomputeVsFloor(benchmark::State& state) {
  const QImage base = Proxy();
  const TPhotoAdjustment adj = EveryField();
  std::vector<uchar> target(base.sizeInBytes());
  THistogram hist;
  double recompute = 0, floor = 0;
  for (auto _ : state) {
    floor = SecondsPerRun([&] {
      std::memcpy(target.data(), base.constBits(), target.size());
      benchmark::DoNotOptimize(target.data());
    }, 20);
    recompute = SecondsPerRun([&] {
      QImage after = AdjustedPreview(base, adj, hist);
      benchmark::DoNotOptimize(after.constBits());
    }, 3);
  }
  state.counters["ratio"] = recompute / floor;
  state.counters["budget"] = recompute / 0.100;
}

}  // namespace

BENCHMARK(BM_PlainCopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorRecompute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorRecomputeVsFloor)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
