// A canvas repaint of a spread holding 500 small gradient objects, each with a
// shadow and a glow blurred by 600 print pixels (the editors' largest blur)
// or 2000 (the largest a project file may hold), on a 60 x 30 cm spread at
// 300 dpi shown 1200 pixels wide, run by hand:  build/bin/bench_spread_blur
// The floor, timed in the same run: drawing, for every object, a ready
// premultiplied sheet the size of the page pixels its effects may cover
// (QPainter::drawImage), i.e. what showing finished effect layers costs.
// Counters: ms per repaint, floor_ms, ratio = repaint over floor.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <vector>

#include "BenchTiming.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadPainter.h"
#include "model/UAlbumProject.h"
#include "render/UGradientObjectPixels.h"
#include "render/USpreadObjectPaint.h"

namespace {

constexpr QSize CanvasSize(1300, 700);
constexpr int kColumns = 25, kRows = 20;

struct TBlurScene {
  TAlbumProject Project;
  TSpreadEditState State;
  std::vector<QImage> FloorSheets;
  std::vector<QPoint> FloorAt;

  explicit TBlurScene(double ABlurPx) {
    Project.SetSpreadWidthCm(60);
    Project.SetSpreadHeightCm(30);
    Project.SetDpi(300);
    Project.SetSpreadCount(1);
    TAlbumSpread& spread = *Project.Spreads()[0];
    for (int k = 0; k < kColumns * kRows; ++k) {
      auto o = std::make_unique<TSpreadObject>();
      o->Kind = sokGradient;
      o->X = 0.01 + 0.04 * (k % kColumns);
      o->Y = 0.02 + 0.049 * (k / kColumns);
      o->W = 0.025;
      o->H = 0.035;
      o->ZOrder = k;
      o->Color0 = 0x3060C0;
      o->Color1 = 0xC06030;
      o->ShadowEnabled = true;
      o->ShadowDistancePx = 40;
      o->ShadowSizePx = 20;
      o->ShadowBlurPx = ABlurPx;
      o->GlowEnabled = true;
      o->GlowColor = 0x00FFFF;
      o->GlowSizePx = 20;
      o->GlowBlurPx = ABlurPx;
      spread.Objects().push_back(std::move(o));
    }
    const TCanvasRect page = CanvasPageRect(&Project, CanvasSize);
    for (const auto& o : spread.Objects()) {
      const TVYXObjFx fx = SpreadObjectFx(*o, page.Width(), 60, 300);
      int mx = 0, my = 0;
      gradient_object::ObjFxMargins(fx, mx, my);
      const QRect covered =
          GradientCanvasRect(page, *o).ToQRect().adjusted(-mx, -my, mx, my).intersected(page.ToQRect());
      QImage sheet(covered.size(), QImage::Format_ARGB32_Premultiplied);
      sheet.fill(qRgba(20, 40, 60, 90));
      FloorSheets.push_back(sheet);
      FloorAt.push_back(covered.topLeft());
    }
  }

  TSpreadPainter Painter() {
    TSpreadPainter p;
    p.Project = &Project;
    p.State = &State;
    return p;
  }
};

void RepaintAgainstFloor(benchmark::State& s, double ABlurPx) {
  TBlurScene scene(ABlurPx);
  const TSpreadPainter painter = scene.Painter();
  QImage canvas(CanvasSize, QImage::Format_RGB32);
  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(1, [&] {
      QPainter p(&canvas);
      for (size_t k = 0; k < scene.FloorSheets.size(); ++k) p.drawImage(scene.FloorAt[k], scene.FloorSheets[k]);
    });
    mine += SecondsPer(1, [&] {
      QPainter p(&canvas);
      painter.CanvasPaint(p, CanvasSize);
    });
    benchmark::DoNotOptimize(canvas.constBits());
    ++runs;
  }
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["floor_ms"] = floor / runs * 1e3;
  s.counters["ratio"] = mine / floor;
}

void BM_Repaint500EffectObjectsBlur600(benchmark::State& s) { RepaintAgainstFloor(s, 600); }
void BM_Repaint500EffectObjectsBlur2000(benchmark::State& s) { RepaintAgainstFloor(s, 2000); }

BENCHMARK(BM_Repaint500EffectObjectsBlur600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint500EffectObjectsBlur2000)->Unit(benchmark::kMillisecond);

}  // namespace
