// The mask brush. One stroke segment of 100 canvas pixels on a 1536 x 1024
// mask at a radius of 40 and of 400 print pixels, against a plain write of
// the same dab squares (the memory floor) in the same run; the budget is one
// move of a 125 Hz mouse, 8 ms. And storing a stroke: the grey PNG and Base64
// of a 1536 x 1024 mask, against QImage::save of the same buffer as PNG.
// Run: build/bin/bench_mask_brush

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchTiming.h"
#include "canvas/UMaskBrush.h"
#include "render/UGradientObject.h"

namespace {

constexpr int kW = 1536, kH = 1024;
// A 30 x 20 cm object at 300 dpi shown 600 canvas pixels wide.
const TMaskBoxOnCanvas kBox{100, 100, 700, 500};
const double kObjPx = 300 * 30 / 2.54;
const QPoint kFrom(250, 300), kTo(350, 300);

std::vector<std::uint8_t> Blank() { return std::vector<std::uint8_t>(size_t(kW) * kH, 255); }

// The stroke's dab squares written with a constant: what the dabs cannot beat.
void WriteDabSquares(std::vector<std::uint8_t>& ABuf, int ARadiusPx) {
  const double rad = MaskDabRadius(ARadiusPx, kW, kObjPx);
  const int rc = int(std::ceil(rad));
  for (const QPoint& p : MaskStrokeDabs(kFrom, kTo, MaskCanvasRadius(ARadiusPx, kBox.Right - kBox.Left, kObjPx))) {
    double mx = 0, my = 0;
    if (!MaskPointAt(kBox, p, kW, kH, mx, my)) continue;
    const int x0 = std::max(0, int(mx) - rc), x1 = std::min(kW - 1, int(mx) + rc);
    for (int y = std::max(0, int(my) - rc); y <= std::min(kH - 1, int(my) + rc); ++y)
      std::fill(ABuf.begin() + y * kW + x0, ABuf.begin() + y * kW + x1 + 1, std::uint8_t(128));
  }
}

void BM_StrokeSegment(benchmark::State& state) {
  const int radius = int(state.range(0));
  std::vector<std::uint8_t> buf = Blank();
  const TMaskBrushSettings brush{radius, 60, true};
  for (auto _ : state) {
    // Restore mode every other run, so each run changes the pixels.
    TMaskBrushSettings b = brush;
    b.Erase = (state.iterations() & 1) == 0;
    MaskStrokeSegment(buf.data(), kW, kH, kBox, kObjPx, b, kFrom, kTo);
    benchmark::DoNotOptimize(buf.data());
  }
  std::vector<std::uint8_t> floorBuf = Blank();
  const double floorS = SecondsPer(20, [&] { WriteDabSquares(floorBuf, radius); });
  const double strokeS = SecondsPer(20, [&] {
    MaskStrokeSegment(buf.data(), kW, kH, kBox, kObjPx, brush, kFrom, kTo);
  });
  state.counters["dabs"] = double(MaskStrokeDabs(kFrom, kTo, MaskCanvasRadius(radius, 600, kObjPx)).size());
  state.counters["x_write_floor"] = strokeS / floorS;
  state.counters["x_8ms_budget"] = strokeS / 0.008;
}

// A mask after a few strokes: mostly shown, some soft holes.
std::vector<std::uint8_t> PaintedMask() {
  std::vector<std::uint8_t> buf = Blank();
  for (int k = 0; k < 5; ++k)
    MaskStrokeSegment(buf.data(), kW, kH, kBox, kObjPx, {120, 30, true}, {150 + 80 * k, 150}, {200 + 80 * k, 450});
  return buf;
}

void BM_EncodeMaskStroke(benchmark::State& state) {
  const std::vector<std::uint8_t> buf = PaintedMask();
  QString text;
  for (auto _ : state) {
    text = VYXEncodeMask(buf.data(), kW, kH);
    benchmark::DoNotOptimize(text.constData());
  }
  const QImage grey(buf.data(), kW, kH, kW, QImage::Format_Grayscale8);
  const double floorS = SecondsPer(3, [&] {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    grey.save(&out, "PNG");
    benchmark::DoNotOptimize(bytes.constData());
  });
  const double encodeS = SecondsPer(3, [&] { text = VYXEncodeMask(buf.data(), kW, kH); });
  state.counters["x_qimage_png"] = encodeS / floorS;
  state.counters["text_KiB"] = double(text.size()) * sizeof(QChar) / 1024;
}

}  // namespace

BENCHMARK(BM_StrokeSegment)->Arg(40)->Arg(400)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeMaskStroke)->Unit(benchmark::kMillisecond)->UseRealTime();
