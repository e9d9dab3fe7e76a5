// The pages strip, run by hand:  build/bin/bench_pages_strip
// - BM_StripRepaintLivePreviews: one repaint of a strip of 60 spreads of 8
//   photos whose thumbnails are not cached (every preview drawn live from the
//   proxies), against the floor of 60 spread paints of the canvas painter at
//   thumbnail size (a page of 116 x 58, fast mode) over the same spreads and
//   proxies;
// - BM_ProxyReadyBurst: 40 spreads x 8 photos arriving one by one from the
//   decoder, each arrival followed by an attempt at every spread's thumbnail,
//   against the floor of the same arrivals without the thumbnail step.
// Counters: ms per run, floor_ms and ratio = run over floor.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <map>

#include "BenchTiming.h"
#include "canvas/UPageThumbnails.h"
#include "canvas/UPhotoProxyCache.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadPainter.h"
#include "model/UAlbumProject.h"
#include "panels/UPagesStrip.h"

namespace {

constexpr int PhotosPerSpread = 8;

// N spreads of 8 frames, one photo each, cycling over the shared photos; the
// decoded pictures are those photos scaled to 1000 pixels, each its own copy.
struct TStripScene {
  TAlbumProject Project;
  std::vector<QImage> Decoded;  // by photo index
  bool Ok = false;

  explicit TStripScene(int N) {
    const QDir dir(QStringLiteral(KELVORA_SHARED_DATA_DIR "/photos"));
    const QStringList names = {"astronaut.jpg", "grace_hopper.jpg", "rocket.jpg", "coffee.png", "camera.png"};
    std::vector<QImage> sources;
    for (const QString& name : names) {
      const QImage photo = QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
      if (photo.isNull()) return;
      sources.push_back(photo.scaled(1000, 1000, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    Project.SetSpreadWidthCm(50);
    Project.SetSpreadHeightCm(25);
    Project.SetSpreadCount(N);
    for (int s = 0; s < N; ++s)
      for (int k = 0; k < PhotosPerSpread; ++k) {
        const int index = int(Project.PhotoFiles().size());
        Project.PhotoFiles().append(dir.filePath(names[index % names.size()]));
        Decoded.push_back(sources[size_t(index) % sources.size()].copy());
        auto slot = std::make_unique<TPhotoSlot>();
        slot->X = 0.02 + 0.245 * (k % 4);
        slot->Y = 0.04 + 0.48 * (k / 4);
        slot->Width = 0.225;
        slot->Height = 0.44;
        slot->PhotoIndex = index;
        Project.Spreads()[size_t(s)]->Slots().push_back(std::move(slot));
      }
    Ok = true;
  }
  TProxySource Proxy() const {
    return [this](int AIndex) { return &Decoded[size_t(AIndex)]; };
  }
};

void BM_StripRepaintLivePreviews(benchmark::State& s) {
  TStripScene scene(60);
  if (!scene.Ok) {
    s.SkipWithError("shared photos not found (KELVORA_SHARED_DATA)");
    return;
  }
  const TProxySource proxy = scene.Proxy();
  TPagesStrip strip(nullptr);
  strip.resize(148 + 138 * 60 + 145, 110);
  strip.OnPreviewPaint = [&](int spread, QPainter& canvas, const QRect& R) {
    DrawSpreadPreview(canvas, R, &scene.Project, spread, proxy);
  };
  TPagesStripModel model;
  model.Status.assign(60, 0);
  strip.Refresh(model);
  QWidget* cards = strip.Box()->widget();
  QImage stripImage(cards->size(), QImage::Format_RGB32);

  TSpreadEditState state;
  state.InteractiveRendering = true;
  TSpreadPainter painter;
  painter.Project = &scene.Project;
  painter.State = &state;
  painter.Proxy = proxy;
  // The canvas whose page rectangle is the thumbnail's size (116 x 58: the
  // painter keeps a 50-pixel margin round the page).
  QImage small(PageThumbWidth + 100, PageThumbHeight + 100, QImage::Format_RGB32);

  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(1, [&] {
      for (int i = 0; i < 60; ++i) {
        state.CurrentSpread = i;
        QPainter p(&small);
        painter.CanvasPaint(p, small.size());
      }
    });
    mine += SecondsPer(1, [&] { cards->render(&stripImage); });
    benchmark::DoNotOptimize(stripImage.constBits());
    ++runs;
  }
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["floor_ms"] = floor / runs * 1e3;
  s.counters["ratio"] = mine / floor;
}

void BM_ProxyReadyBurst(benchmark::State& s) {
  TStripScene scene(40);
  if (!scene.Ok) {
    s.SkipWithError("shared photos not found (KELVORA_SHARED_DATA)");
    return;
  }
  const int photos = int(scene.Decoded.size());
  const int spreads = int(scene.Project.Spreads().size());
  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(1, [&] {
      TPhotoProxyCache proxies;
      for (int i = 0; i < photos; ++i) proxies.ProxyReady(&scene.Project, i, 1, 1, scene.Decoded[size_t(i)]);
    });
    mine += SecondsPer(1, [&] {
      TPhotoProxyCache proxies;
      TPageThumbnailCache thumbs;
      const TProxySource proxy = [&](int AIndex) { return proxies.AdjustedOrRawProxy(&scene.Project, AIndex); };
      for (int i = 0; i < photos; ++i) {
        proxies.ProxyReady(&scene.Project, i, 1, 1, scene.Decoded[size_t(i)]);
        for (int k = 0; k < spreads; ++k) thumbs.TryBuild(&scene.Project, k, proxy);
      }
      benchmark::DoNotOptimize(thumbs.Count());
    });
    ++runs;
  }
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["floor_ms"] = floor / runs * 1e3;
  s.counters["ratio"] = mine / floor;
}

BENCHMARK(BM_StripRepaintLivePreviews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProxyReadyBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
