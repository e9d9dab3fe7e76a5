// Spread objects in the editor. Painting a 2000 x 2000 PNG with shadow, glow
// and a mask into a canvas-sized page through the editor's painter (cached
// layer and mask, the page copied out and back around the compositor),
// against ComposeObjectLayer of the same layer and mask into the same box as
// the floor measured in the same run. And the object-list snapshots of an
// objects undo step: serialising and applying five masked objects, with the
// memory that 100 such steps hold.
// Run: build/bin/bench_spread_objects

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "canvas/USpreadObjectCache.h"
#include "canvas/USpreadObjectList.h"
#include "canvas/USpreadPainter.h"
#include "canvas/UUndoHistory.h"
#include "model/UAlbumProject.h"
#include "render/USpreadObjectPaint.h"

namespace {

// The editor's canvas for a 60 x 30 cm spread at 300 dpi: the page is
// 1200 x 600 with the canvas's 50-pixel margin.
const TCanvasRect kPage{50, 50, 1250, 650};

// A mask of the size a new one gets (1536 on its longer side): shown
// everywhere but a soft-edged round hole erased by the brush.
QString NewMask(unsigned ASeed) {
  constexpr int kSide = 1536;
  std::vector<std::uint8_t> plane(size_t(kSide) * kSide);
  const int cx = 300 + int(ASeed) * 150, cy = 700;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      plane[size_t(y) * kSide + x] = std::uint8_t(std::clamp((d - 250) * 2.55, 0.0, 255.0));
    }
  return VYXEncodeMask(plane.data(), kSide, kSide);
}

struct TScene {
  QTemporaryDir Dir;
  TAlbumProject Project;
  TSpreadObjectCache Cache;
  TSpreadObject* Object = nullptr;
  QImage Canvas;

  TScene() {
    Project.SetSpreadWidthCm(60);
    Project.SetSpreadHeightCm(30);
    Project.SetDpi(300);
    Project.SetSpreadCount(1);
    QImage png(2000, 2000, QImage::Format_ARGB32);
    std::mt19937 rng(5);
    for (int y = 0; y < png.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(png.scanLine(y));
      for (int x = 0; x < png.width(); ++x) line[x] = qRgba(x / 8, y / 8, int(rng() & 255), 128 + (x + y) / 32);
    }
    const QString path = QDir(Dir.path()).filePath(QStringLiteral("elemento.png"));
    png.save(path, "PNG", 100);
    auto object = std::make_unique<TSpreadObject>();
    object->Kind = sokImage;
    object->FilePath = path;
    object->X = 0.1;
    object->Y = 0.1;
    object->W = 0.4;
    object->H = 0.8;
    object->ShadowEnabled = true;
    object->ShadowDistancePx = 60;
    object->ShadowSizePx = 10;
    object->ShadowBlurPx = 40;
    object->GlowEnabled = true;
    object->GlowSizePx = 30;
    object->GlowBlurPx = 40;
    object->MaskPng = NewMask(7);
    Object = object.get();
    Project.Spreads()[0]->Objects().push_back(std::move(object));
    Cache.Rebuild(&Project);
    Canvas = QImage(1300, 700, QImage::Format_RGB32);
    Canvas.fill(qRgb(40, 40, 40));
  }
};

TScene& Scene() {
  static TScene scene;
  return scene;
}

// ComposeObjectLayer of the object's cached layer and mask into its box on
// the page: the compositing that the painter's call ends in.
void ComposeOnce(TScene& s) {
  int lw = 0, lh = 0, mw = 0, mh = 0;
  const QRgb* layer = s.Cache.RGBABuf(s.Object->FilePath, lw, lh);
  const std::uint8_t* mask = s.Cache.MaskBuf(s.Object, mw, mh);
  const QRect page = kPage.ToQRect();
  const TVYXObjFx fx = SpreadObjectFx(*s.Object, page.width(), 60, 300);
  ComposeObjectLayer(s.Canvas, GradientCanvasRect(kPage, *s.Object).ToQRect(), page, 0, false, false, layer, lw, lh,
                     mask, mw, mh, 255, mbmNormal, fx);
}

// Milliseconds of ComposeOnce, best of five.
double ComposeFloorMs() {
  static const double ms = [] {
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      ComposeOnce(Scene());
      const auto t1 = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return best;
  }();
  return ms;
}

void BM_ComposeObjectLayerFloor(benchmark::State& state) {
  ComposeFloorMs();  // the layer and the mask are made before the timing
  for (auto _ : state) {
    ComposeOnce(Scene());
    benchmark::DoNotOptimize(Scene().Canvas.constBits());
  }
}

void BM_PaintSpreadObject(benchmark::State& state) {
  TScene& s = Scene();
  TSpreadPainter painter;
  painter.Project = &s.Project;
  painter.Objects = &s.Cache;
  const double floor = ComposeFloorMs();
  QPainter canvas(&s.Canvas);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    painter.PaintSpreadObject(canvas, kPage, s.Object);
    benchmark::DoNotOptimize(s.Canvas.constBits());
  }
  const auto t1 = std::chrono::steady_clock::now();
  const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count() /
                    double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["x_compose"] = ms / floor;
}

// Five masked objects: serialising the spread and applying the text back,
// the two halves of an objects step's restore.
void BM_ObjectListSnapshot(benchmark::State& state) {
  TAlbumSpread spread;
  for (unsigned k = 0; k < 5; ++k) {
    auto object = std::make_unique<TSpreadObject>();
    object->Kind = k % 2 ? sokText : sokImage;
    object->FilePath = QStringLiteral("/elementos/flor%1.png").arg(k);
    object->MaskPng = NewMask(k);
    spread.Objects().push_back(std::move(object));
  }
  QString text;
  for (auto _ : state) {
    text = SerializeSpreadObjects(spread);
    ApplySpreadObjects(spread, text);
    benchmark::DoNotOptimize(text.constData());
  }
  // A step keeps the texts before and after; the history keeps 100 steps.
  const double stepBytes = 2.0 * double(text.size()) * sizeof(QChar);
  state.counters["text_KiB"] = double(text.size()) * sizeof(QChar) / 1024;
  state.counters["MiB_100_steps"] = stepBytes * MaxUndoSteps / (1024.0 * 1024.0);
}

}  // namespace

BENCHMARK(BM_ComposeObjectLayerFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PaintSpreadObject)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjectListSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();
