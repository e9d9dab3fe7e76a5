// The pages strip, run by hand:  build/bin/bench_pages_strip
// - BM_StripRepaint80Spreads: one repaint of a strip of 80 spreads of 8
//   photos whose thumbnails are not built (the previews drawn live once and
//   kept by the strip), every card visible, against the floor of drawImage of
//   the 80 preview pictures where the cards show them; budget = the share of
//   one 60 Hz frame (16.7 ms);
// - BM_StripRepaint80SpreadsOneChanged: the same with one spread changed
//   before each repaint (its preview painted again, as the turn after a
//   repaint that asks for it does: BuildPendingPreviews);
// - BM_ProxyReadyBurst: 40 spreads x 8 photos arriving one by one from the
//   decoder, each arrival followed by an attempt at every spread's thumbnail,
//   against the floor of the same arrivals without the thumbnail step.
// - BM_StatusMessageOverTheCards: a message given to the status line of a
//   1366 px strip of 20 spreads (no room beside the cards: its short form
//   goes over them), two messages in turn, against the floor of a label of
//   the line's font measuring the message and taking it as its text; also
//   short_us, the short form alone.
// Counters: ms per run, floor_ms and ratio = run over floor (the status
// line's in microseconds a message).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <map>

#include "BenchTiming.h"
#include "canvas/UStatusLine.h"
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

// A strip of 80 spreads whose previews are painted live (no thumbnail built:
// their photos are not all decoded, as after opening an album).
struct TStrip {
  static constexpr int Spreads = 80;
  TStripScene Scene{Spreads};
  TPagesStrip Strip{nullptr};
  QWidget* Cards = nullptr;
  QImage Picture;
  int PreviewsPainted = 0;

  TStrip() {
    if (!Scene.Ok) return;
    const TProxySource proxy = Scene.Proxy();
    Strip.resize(148 + 138 * Spreads + 145, 110);
    Strip.OnPreviewPaint = [this, proxy](int spread, QPainter& canvas, const QRect& R) {
      DrawSpreadPreview(canvas, R, &Scene.Project, spread, proxy);
      ++PreviewsPainted;
    };
    TPagesStripModel model;
    model.Status.assign(Spreads, 0);
    model.Status[3] = 1;
    Strip.Refresh(model);
    Strip.BuildPendingPreviews();
    Cards = Strip.findChild<QScrollArea*>(QStringLiteral("FPages"))->widget();
    Picture = QImage(Cards->size(), QImage::Format_RGB32);
  }
  void Render() {
    Cards->render(&Picture);
    benchmark::DoNotOptimize(Picture.constBits());
  }
};

// The floor: the 80 preview pictures drawn where the cards show them.
double BlitFloor(const std::vector<QImage>& APreviews, QImage& ACanvas) {
  return SecondsPer(1, [&] {
    QPainter p(&ACanvas);
    for (size_t i = 0; i < APreviews.size(); ++i) p.drawImage(QPoint(148 + 138 * int(i) + 4, 14), APreviews[i]);
  });
}

// A repaint of the whole strip (every card visible) with its previews kept;
// with AChangeOne, one spread changed before each repaint (its preview is
// painted again).
void StripRepaint(benchmark::State& s, bool AChangeOne) {
  TStrip strip;
  if (!strip.Scene.Ok) {
    s.SkipWithError("shared photos not found (KELVORA_SHARED_DATA)");
    return;
  }
  strip.Render();
  std::vector<QImage> previews(TStrip::Spreads, QImage(PageThumbWidth, PageThumbHeight, QImage::Format_RGB32));
  for (int i = 0; i < TStrip::Spreads; ++i) {
    QPainter p(&previews[size_t(i)]);
    DrawSpreadPreview(p, previews[size_t(i)].rect(), &strip.Scene.Project, i, strip.Scene.Proxy());
  }
  QImage floorCanvas(strip.Picture.size(), QImage::Format_RGB32);
  const int painted = strip.PreviewsPainted;
  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += BlitFloor(previews, floorCanvas);
    if (AChangeOne) strip.Strip.InvalidatePagePreview(runs % TStrip::Spreads);
    mine += SecondsPer(1, [&] {
      strip.Strip.BuildPendingPreviews();
      strip.Render();
    });
    ++runs;
  }
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["floor_ms"] = floor / runs * 1e3;
  s.counters["ratio"] = mine / floor;
  s.counters["budget"] = mine / runs * 1e3 / 16.7;
  s.counters["previews_per_repaint"] = double(strip.PreviewsPainted - painted) / runs;
}

void BM_StripRepaint80Spreads(benchmark::State& s) { StripRepaint(s, false); }
void BM_StripRepaint80SpreadsOneChanged(benchmark::State& s) { StripRepaint(s, true); }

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

void BM_StatusMessageOverTheCards(benchmark::State& s) {
  TPagesStrip strip(nullptr);
  strip.resize(1366, 110);
  TPagesStripModel model;
  model.Status.assign(20, 0);
  strip.Refresh(model);
  auto* line = strip.findChild<QLabel*>(QStringLiteral("FStatus"));
  if (!line) {
    s.SkipWithError("the status line's label not found");
    return;
  }
  const QString messages[] = {
      QStringLiteral("Exportação concluída: 40 arquivo(s) em /home/fotografo/Clientes 2026/Ana e Pedro"),
      QStringLiteral("PÁGINAS  •  sugestão 2 de 8 (mesmo conjunto de 5 fotos)")};
  QLabel floorLabel;
  floorLabel.setFont(line->font());
  const QFontMetricsF metrics(line->font());
  constexpr int Reps = 200;
  double mine = 0, floor = 0, brief = 0;
  int runs = 0;
  for (auto _ : s) {
    int k = 0;
    floor += SecondsPer(Reps, [&] {
      const QString& text = messages[k++ % 2];
      benchmark::DoNotOptimize(metrics.horizontalAdvance(text));
      floorLabel.setText(text);
    });
    mine += SecondsPer(Reps, [&] { strip.SetStatusText(messages[k++ % 2]); });
    brief += SecondsPer(Reps, [&] { benchmark::DoNotOptimize(ShortStatusText(messages[k++ % 2])); });
    ++runs;
  }
  if (strip.StatusText() != messages[0] && strip.StatusText() != messages[1]) s.SkipWithError("message not kept");
  s.counters["us"] = mine / runs * 1e6;
  s.counters["floor_us"] = floor / runs * 1e6;
  s.counters["ratio"] = mine / floor;
  s.counters["short_us"] = brief / runs * 1e6;
}

BENCHMARK(BM_StatusMessageOverTheCards)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripRepaint80Spreads)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StripRepaint80SpreadsOneChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProxyReadyBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
