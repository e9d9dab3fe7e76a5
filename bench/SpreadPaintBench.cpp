// One canvas paint of a 12-frame spread at 1600 x 900 from 1500-pixel proxies
// of the shared photos, run by hand:  build/bin/bench_spread_paint
// - fast mode (during a gesture) against the floor of QPainter::drawImage of
//   the same twelve proxies into their frames, unsmoothed;
// - high quality with the frames' reduced pictures kept (a repaint of an
//   unchanged spread), against the floor of QPainter::drawImage of those
//   twelve pictures into their frames;
// - high quality after a gesture changed one frame's size (one reduction,
//   eleven kept pictures), against the same floor;
// - high quality reducing every frame again (no kept pictures), against the
//   floor of drawImage of the twelve proxies with smooth resampling.
// Counters: ms per paint, floor_ms, ratio = paint over floor, and budget = the
// paint's share of one 60 Hz frame (16.7 ms).
// - one mouse-move step of a group resize of the twelve frames including its
//   fast repaint, against one fast paint of the same spread: ratio = step over
//   paint, budget = the step's share of one 125 Hz mouse report (8 ms).
// - the magnetism of one moved frame among 40 unselected ones (29 empty
//   frames added, so the candidate lists fill up), against one fast paint of
//   the same spread: ratio = magnetism over paint.
// - a spread of 500 objects (gradients and texts, each with a shadow and a
//   glow of the argument's blur in print pixels) repainted with the objects'
//   layers and the painted canvas kept: with nothing changed (the canvas
//   blitted), and after one object moved (one layer made again, the others
//   laid), against the floor of laying the 500 kept layers on the canvas; and
//   repainted with nothing kept (every layer made again, the paint before
//   layers were kept). Counters: ms, floor_ms, ratio = paint over floor,
//   budget = ms over 16.7 (nothing changed) or 50 (one object changed).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <functional>
#include <map>

#include "BenchTiming.h"
#include "canvas/UCanvasGestures.h"
#include "canvas/UFramePictureCache.h"
#include "canvas/USlotHandles.h"
#include "canvas/USlotMagnetism.h"
#include "canvas/USpreadObjectCache.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadPainter.h"
#include "model/UAlbumProject.h"
#include "render/UExportRenderer.h"
#include "render/UObjectLayer.h"
#include "render/USpreadObjectPaint.h"

namespace {

constexpr QSize CanvasSize(1600, 900);

struct TSpreadScene {
  TAlbumProject Project;
  TSpreadEditState State;
  std::map<int, QImage> Proxies;
  std::vector<QRect> Frames;
  bool Ok = false;

  TSpreadScene() {
    const QDir dir(QStringLiteral(KELVORA_SHARED_DATA_DIR "/photos"));
    const QStringList names = {"astronaut.jpg", "grace_hopper.jpg", "rocket.jpg",
                               "two_faces.jpg", "coffee.png",       "camera.png"};
    Project.SetSpreadWidthCm(50);
    Project.SetSpreadHeightCm(25);
    Project.SetSpreadCount(1);
    for (int k = 0; k < 12; ++k) {
      const QString file = dir.filePath(names[k % names.size()]);
      const QImage photo = QImage(file).convertToFormat(QImage::Format_RGB32);
      if (photo.isNull()) return;
      // Each frame its own 1500-pixel proxy (its own pixels, as decoded proxies are).
      Proxies[k] = photo.scaled(1500, 1500, Qt::KeepAspectRatio, Qt::SmoothTransformation).copy();
      Project.PhotoFiles().append(file);
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.02 + 0.245 * (k % 4);
      slot->Y = 0.03 + 0.325 * (k / 4);
      slot->Width = 0.225;
      slot->Height = 0.3;
      slot->PhotoIndex = k;
      Frames.push_back(SlotCanvasRect(CanvasPageRect(&Project, CanvasSize), *slot).ToQRect());
      Project.Spreads()[0]->Slots().push_back(std::move(slot));
    }
    Ok = true;
  }

  TSpreadPainter Painter() {
    TSpreadPainter p;
    p.Project = &Project;
    p.State = &State;
    // Every frame's proxy is decoded.
    p.Proxy = [this](int AIndex) { return &Proxies.at(AIndex); };
    return p;
  }
};

// Seconds of one canvas paint into ACanvas.
double TimedPaint(const TSpreadPainter& APainter, QImage& ACanvas) {
  const double seconds = SecondsPer(1, [&] {
    QPainter p(&ACanvas);
    APainter.CanvasPaint(p, CanvasSize);
  });
  benchmark::DoNotOptimize(ACanvas.constBits());
  return seconds;
}

// Paints of APainter timed against the floor of drawing AFloor's twelve
// pictures into the frames (smoothly for ASmooth); ABeforePaint(run) comes
// before each paint.
void PaintsAgainstFloor(benchmark::State& s, const TSpreadScene& AScene, const TSpreadPainter& APainter,
                        const std::vector<QImage>& AFloor, bool ASmooth,
                        const std::function<void(int ARun)>& ABeforePaint = {}) {
  QImage canvas(CanvasSize, QImage::Format_RGB32);
  TimedPaint(APainter, canvas);
  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(1, [&] {
      QPainter p(&canvas);
      p.setRenderHint(QPainter::SmoothPixmapTransform, ASmooth);
      for (int k = 0; k < 12; ++k) p.drawImage(AScene.Frames[size_t(k)], AFloor[size_t(k)]);
    });
    if (ABeforePaint) ABeforePaint(runs);
    mine += TimedPaint(APainter, canvas);
    ++runs;
  }
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["floor_ms"] = floor / runs * 1e3;
  s.counters["ratio"] = mine / floor;
  s.counters["budget"] = mine / runs * 1e3 / 16.7;
}

// Without kept pictures, against drawImage of the twelve proxies.
void ProxiesAgainstFloor(benchmark::State& s, bool AHighQuality) {
  TSpreadScene scene;
  if (!scene.Ok) return s.SkipWithError("shared photos not found (KELVORA_SHARED_DATA)");
  scene.State.InteractiveRendering = !AHighQuality;
  std::vector<QImage> proxies;
  for (int k = 0; k < 12; ++k) proxies.push_back(scene.Proxies[k]);
  PaintsAgainstFloor(s, scene, scene.Painter(), proxies, AHighQuality);
}

// High quality with kept frame pictures, against drawImage of those
// pictures; with AResizeOne, every paint follows a change of the first
// frame's width (it alternates between two sizes).
void KeptPicturesAgainstFloor(benchmark::State& s, bool AResizeOne) {
  TSpreadScene scene;
  if (!scene.Ok) return s.SkipWithError("shared photos not found (KELVORA_SHARED_DATA)");
  TFramePictureCache frames;
  TSpreadPainter painter = scene.Painter();
  painter.Frames = &frames;
  std::vector<QImage> pictures;
  for (int k = 0; k < 12; ++k) {
    const QImage& proxy = scene.Proxies[k];
    const QRect frame = scene.Frames[size_t(k)];
    const QRect src = SlotSourceCrop(proxy.width(), proxy.height(), frame.width(), frame.height(), 1, 0, 0);
    pictures.push_back(StraightenedPicture(proxy, src, frame.size(), false, false, 0));
  }
  TPhotoSlot& first = *scene.Project.Spreads()[0]->Slots()[0];
  const double width = first.Width;
  int paints = 0;
  PaintsAgainstFloor(s, scene, painter, pictures, true, [&](int ARun) {
    if (AResizeOne) first.Width = ARun % 2 ? width : width - 0.01;
    ++paints;
  });
  s.counters["reduced_per_paint"] = double(frames.Made() - 12) / paints;
}

void BM_CanvasPaintFast(benchmark::State& s) { ProxiesAgainstFloor(s, false); }
void BM_CanvasPaintHighQualityUncached(benchmark::State& s) { ProxiesAgainstFloor(s, true); }
void BM_CanvasPaintHighQuality(benchmark::State& s) { KeptPicturesAgainstFloor(s, false); }
void BM_CanvasPaintHighQualityAfterGesture(benchmark::State& s) { KeptPicturesAgainstFloor(s, true); }
// The gesture's press on the group box's bottom-right corner, then moves that
// alternate between two sizes so each step changes every frame.
void BM_GroupResizeMoveStep(benchmark::State& s) {
  TSpreadScene scene;
  if (!scene.Ok) {
    s.SkipWithError("shared photos not found (KELVORA_SHARED_DATA)");
    return;
  }
  for (int k = 0; k < 12; ++k) scene.State.SelectedSlots.push_back(k);
  scene.State.SelectedSlotIndex = 11;
  const TSpreadPainter painter = scene.Painter();
  QImage canvas(CanvasSize, QImage::Format_RGB32);
  TCanvasGestures g;
  g.Project = &scene.Project;
  g.State = &scene.State;
  g.Page = CanvasPageRect(&scene.Project, CanvasSize);
  g.Editable = true;
  g.Host.Repaint = [&] {
    QPainter p(&canvas);
    painter.CanvasPaint(p, CanvasSize);
  };
  const TCanvasRect box = GroupSelectionCanvasRect(&scene.Project, scene.State, g.Page);
  const QPoint corner(box.Right, box.Bottom);
  g.Press({corner, Qt::LeftButton, Qt::LeftButton, {}});
  if (!scene.State.GroupResizing) {
    s.SkipWithError("the press did not start a group resize");
    return;
  }
  double step = 0, paint = 0;
  int runs = 0;
  for (auto _ : s) {
    const QPoint to = corner - QPoint(runs % 2 ? 40 : 80, runs % 2 ? 20 : 40);
    step += SecondsPer(1, [&] { g.Move({to, Qt::NoButton, Qt::LeftButton, {}}); });
    paint += SecondsPer(1, [&] { g.Host.Repaint(); });
    benchmark::DoNotOptimize(canvas.constBits());
    ++runs;
  }
  s.counters["ms"] = step / runs * 1e3;
  s.counters["paint_ms"] = paint / runs * 1e3;
  s.counters["ratio"] = step / paint;
  s.counters["budget"] = step / runs * 1e3 / 8.0;
}

void BM_SlotMagnetismStep(benchmark::State& s) {
  TSpreadScene scene;
  if (!scene.Ok) {
    s.SkipWithError("shared photos not found (KELVORA_SHARED_DATA)");
    return;
  }
  scene.Project.SetPhotoGapMm(3);
  for (int k = 0; k < 29; ++k) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = 0.01 + 0.033 * k;
    slot->Y = 0.9 - 0.004 * k;
    slot->Width = 0.03;
    slot->Height = 0.08;
    scene.Project.Spreads()[0]->Slots().push_back(std::move(slot));
  }
  scene.State.InteractiveRendering = true;
  scene.State.ShowSnap = true;
  scene.State.SelectedSlots = {0};
  scene.State.SelectedSlotIndex = 0;
  const TSpreadPainter painter = scene.Painter();
  QImage canvas(CanvasSize, QImage::Format_RGB32);
  const TSlotMagnet magnet = MakeSlotMagnet(&scene.Project, &scene.State, CanvasPageRect(&scene.Project, CanvasSize));
  const TPhotoSlot& moving = *scene.Project.Spreads()[0]->Slots()[0];
  double snap = 0, paint = 0;
  int runs = 0;
  for (auto _ : s) {
    double x = 0.3 + 0.001 * (runs % 50), y = 0.4;
    snap += SecondsPer(1, [&] { magnet(moving, x, y); });
    benchmark::DoNotOptimize(x);
    paint += TimedPaint(painter, canvas);
    ++runs;
  }
  s.counters["us"] = snap / runs * 1e6;
  s.counters["paint_ms"] = paint / runs * 1e3;
  s.counters["ratio"] = snap / paint;
}

// 500 effect objects on a spread, a 25 x 20 grid of gradients and texts.
struct TEffectScene {
  TAlbumProject Project;
  TSpreadEditState State;
  TSpreadObjectCache Objects;
  TObjectLayerCache Layers;
  TSpreadPainter::TKeptStack Stack;

  explicit TEffectScene(double ABlurPx) {
    Project.SetSpreadWidthCm(50);
    Project.SetSpreadHeightCm(25);
    Project.SetSpreadCount(1);
    for (int k = 0; k < 500; ++k) {
      auto o = std::make_unique<TSpreadObject>();
      o->Kind = k % 2 ? sokText : sokGradient;
      o->X = 0.01 + 0.0395 * (k % 25);
      o->Y = 0.01 + 0.049 * (k / 25);
      o->W = 0.03;
      o->H = 0.04;
      o->Color0 = 0x3050C0;
      o->Alpha0 = 255;
      o->Text = QStringLiteral("Kel %1").arg(k);
      o->FontName = QStringLiteral("DejaVu Sans");
      o->FontSizePt = 14;
      o->ShadowEnabled = o->GlowEnabled = true;
      o->ShadowBlurPx = ABlurPx;
      o->GlowBlurPx = ABlurPx;
      Project.Spreads()[0]->Objects().push_back(std::move(o));
    }
  }

  TSpreadPainter Painter(bool AKept) {
    TSpreadPainter p;
    p.Project = &Project;
    p.State = &State;
    p.Objects = &Objects;
    if (AKept) p.Layers = &Layers, p.Stack = &Stack;
    return p;
  }

  // The layers of every object, made as the painter makes them.
  std::vector<TObjectLayer> MadeLayers() const {
    const QRect page = CanvasPageRect(&Project, CanvasSize).ToQRect();
    QImage sheet(page.size(), QImage::Format_RGB32);
    std::vector<TObjectLayer> layers;
    for (const auto& o : Project.Spreads()[0]->Objects()) {
      layers.emplace_back();
      RecordObjectLayer([&] { PaintSpreadObjectPixels(sheet, sheet.rect(), *o, {}, 50, Project.Dpi()); },
                        layers.back());
    }
    return layers;
  }
};

// Repaints with kept layers against the floor of laying them; with AChangeOne
// every paint follows a move of one object (it alternates between two places).
void EffectObjectsKept(benchmark::State& s, bool AChangeOne) {
  TEffectScene scene(double(s.range(0)));
  const TSpreadPainter painter = scene.Painter(true);
  const std::vector<TObjectLayer> layers = scene.MadeLayers();
  const QPoint origin = CanvasPageRect(&scene.Project, CanvasSize).ToQRect().topLeft();
  QImage canvas(CanvasSize, QImage::Format_RGB32);
  TimedPaint(painter, canvas);
  TSpreadObject& moved = *scene.Project.Spreads()[0]->Objects()[250];
  const double x = moved.X;
  const int made = scene.Layers.Made();
  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(1, [&] {
      canvas.fill(Qt::white);
      for (const TObjectLayer& layer : layers) BlitObjectLayer(canvas, origin, layer);
    });
    if (AChangeOne) moved.X = runs % 2 ? x : x + 0.002;
    mine += TimedPaint(painter, canvas);
    ++runs;
  }
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["floor_ms"] = floor / runs * 1e3;
  s.counters["ratio"] = mine / floor;
  s.counters["budget"] = mine / runs * 1e3 / (AChangeOne ? 50 : 16.7);
  s.counters["made_per_paint"] = double(scene.Layers.Made() - made) / runs;
  s.counters["kept_mb"] = double(scene.Layers.Bytes()) / (1 << 20);
  s.counters["blits"] = double(scene.Stack.Blits) / runs;
  s.counters["resumes"] = double(scene.Stack.Resumes) / runs;
}

void BM_EffectObjectsRepaint(benchmark::State& s) { EffectObjectsKept(s, false); }
void BM_EffectObjectsRepaintAfterOneChange(benchmark::State& s) { EffectObjectsKept(s, true); }
// Every layer made again at every paint.
void BM_EffectObjectsRepaintUnkept(benchmark::State& s) {
  TEffectScene scene(double(s.range(0)));
  const TSpreadPainter painter = scene.Painter(false);
  QImage canvas(CanvasSize, QImage::Format_RGB32);
  double mine = 0;
  int runs = 0;
  for (auto _ : s) {
    mine += TimedPaint(painter, canvas);
    ++runs;
  }
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["budget"] = mine / runs * 1e3 / 16.7;
}

BENCHMARK(BM_EffectObjectsRepaint)->Arg(20)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectObjectsRepaintAfterOneChange)->Arg(20)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectObjectsRepaintUnkept)->Arg(20)->Arg(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPaintFast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupResizeMoveStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPaintHighQuality)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPaintHighQualityAfterGesture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasPaintHighQualityUncached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlotMagnetismStep)->Unit(benchmark::kMicrosecond);

}  // namespace
