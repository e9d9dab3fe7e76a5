// Compositing of a full-page object layer at print resolution (a 60 x 31 cm
// spread at 300 dpi, about 26 Mpx), per blend mode, and of a full-page text
// object with shadow and glow at the largest radius, against a plain copy of
// a buffer of the same size as the memory-bandwidth floor; and the
// straight-alpha over of the effect canvas on its own, a page of layer words
// each laid over by a colour at an alpha of its own.
// Run: build/bin/bench_render_compose

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "render/UGradientObject.h"
#include "render/UGradientObjectPixels.h"

namespace {

constexpr int kW = 7087, kH = 3661;

std::vector<QRgb> PageLayer() {
  std::vector<QRgb> v(size_t(kW) * kH);
  std::mt19937 rng(3);
  for (QRgb& p : v) p = rng() | 0x20000000u;  // partly transparent everywhere
  return v;
}

QImage PageCanvas() {
  QImage img(kW, kH, QImage::Format_RGB32);
  img.fill(qRgb(200, 180, 160));
  return img;
}

// Nanoseconds per pixel of a plain copy of the layer, best of five.
double CopyNsPerPixel() {
  static const double ns = [] {
    const std::vector<QRgb> src = PageLayer();
    std::vector<QRgb> dst(src.size());
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      std::memcpy(dst.data(), src.data(), src.size() * sizeof(QRgb));
      benchmark::DoNotOptimize(dst.data());
      const auto t1 = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return best / double(src.size());
  }();
  return ns;
}

// Times the loop body around the benchmark loop and reports nanoseconds per
// page pixel and the ratio to the plain copy measured in the same run.
template <class F>
void RunAndReport(benchmark::State& state, F&& body) {
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const auto t1 = std::chrono::steady_clock::now();
  const double px = double(kW) * kH * double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double ns = std::chrono::duration<double, std::nano>(t1 - t0).count() / px;
  state.counters["ns/px"] = ns;
  state.counters["Mpx/s"] = 1000 / ns;
  state.counters["x_copy"] = ns / CopyNsPerPixel();
}

void BM_PlainCopy(benchmark::State& state) {
  const std::vector<QRgb> src = PageLayer();
  std::vector<QRgb> dst(src.size());
  RunAndReport(state, [&] {
    std::memcpy(dst.data(), src.data(), src.size() * sizeof(QRgb));
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  });
}

void BM_TransformComposeBuf(benchmark::State& state) {
  const std::vector<QRgb> layer = PageLayer();
  QImage canvas = PageCanvas();
  const TVYXBlendMode mode = TVYXBlendMode(state.range(0));
  const double deg = double(state.range(1));
  RunAndReport(state, [&] {
    TransformComposeBuf(canvas, layer.data(), kW, kH, canvas.rect(), canvas.rect(), deg, 255, mode);
    benchmark::DoNotOptimize(canvas.constBits());
  });
}

void BM_ComposeObjectLayer(benchmark::State& state) {
  // A layer of half the page's resolution, resampled bilinearly to the page.
  std::vector<QRgb> layer(size_t(kW / 2) * (kH / 2));
  std::mt19937 rng(4);
  for (QRgb& p : layer) p = rng() | 0x20000000u;
  QImage canvas = PageCanvas();
  const TVYXBlendMode mode = TVYXBlendMode(state.range(0));
  RunAndReport(state, [&] {
    ComposeObjectLayer(canvas, canvas.rect(), canvas.rect(), 0, false, false, layer.data(), kW / 2, kH / 2,
                       nullptr, 0, 0, 255, mode, VYX_OBJ_NO_FX);
    benchmark::DoNotOptimize(canvas.constBits());
  });
}

void BM_ComposeTextWithEffects(benchmark::State& state) {
  // A 200-pt title on the 60 cm spread, drawn as its text layer with a shadow
  // and a glow grown and blurred by 96 pixels.
  const TRGBALayer layer = RenderTextRGBA(kW, kH, QStringLiteral("Kelvora\nÁlbum 2026"), QStringLiteral("DejaVu Sans"),
                                          200, RGBToColor(240, 230, 200), true, false, 1, 60, kW, 0, 0);
  if (!layer) {
    state.SkipWithError("no text layer");
    return;
  }
  const TVYXObjFx fx = VYXResolveObjFx(true, RGBToColor(0, 0, 0), 160, 45, 30, 96, 96, true,
                                       RGBToColor(255, 240, 200), 120, 96, 96, 1);
  QImage canvas = PageCanvas();
  RunAndReport(state, [&] {
    ComposeObjectLayer(canvas, canvas.rect(), canvas.rect(), 0, false, false, layer.get(), kW, kH, nullptr, 0, 0,
                       255, mbmNormal, fx);
    benchmark::DoNotOptimize(canvas.constBits());
  });
}

void BM_OverStraight(benchmark::State& state) {
  const std::vector<QRgb> under = PageLayer();
  std::vector<std::uint8_t> alpha(under.size());
  std::mt19937 rng(5);
  for (std::uint8_t& a : alpha) a = std::uint8_t(rng());
  std::vector<QRgb> out(under.size());
  const QRgb colour = qRgb(250, 240, 200);
  RunAndReport(state, [&] {
    for (size_t i = 0; i < out.size(); ++i) out[i] = gradient_object::OverStraight(under[i], colour, alpha[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  });
}

}  // namespace

BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
// Arguments: blend mode (0 normal .. 4 soft light), rotation in degrees.
BENCHMARK(BM_TransformComposeBuf)
    ->ArgNames({"mode", "deg"})
    ->Args({mbmNormal, 0})
    ->Args({mbmMultiply, 0})
    ->Args({mbmSoftLight, 0})
    ->Args({mbmMultiply, 7})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ComposeObjectLayer)
    ->ArgNames({"mode"})
    ->Arg(mbmNormal)
    ->Arg(mbmMultiply)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_OverStraight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ComposeTextWithEffects)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
