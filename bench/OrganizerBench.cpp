// The organizer's grid: building the tag-grouped model and laying it out for
// a large project, and one repaint of a full window of cached thumbnails,
// compared with drawing the same thumbnails with plain drawImage calls.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "photos/UPhotoOrganizer.h"
#include "ui/UVYXControls.h"

namespace {

constexpr int kPhotos = 2000, kTags = 20;

// Photo files are not created: their names give the chronological order.
std::unique_ptr<TAlbumProject> BigProject(const QString& folder) {
  auto project = std::make_unique<TAlbumProject>();
  for (int i = 0; i < kPhotos; ++i)
    project->PhotoFiles() << QStringLiteral("%1/foto%2.jpg").arg(folder).arg(i, 4, 10, QChar('0'));
  std::vector<TPhotoTag*> tags;
  for (int t = 0; t < kTags; ++t) tags.push_back(project->AddTag(QStringLiteral("Tag %1").arg(t)));
  for (int i = 0; i < kPhotos; ++i)
    project->SetPhotoClassification(project->PhotoFiles()[i], tags[std::size_t(i % kTags)], 1 + i % 3);
  return project;
}

std::vector<QImage> Thumbnails() {
  std::vector<QImage> thumbs;
  for (int k = 0; k < 16; ++k) {
    QImage img(360, 240, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(k * 22, 160, 200));
    thumbs.push_back(img);
  }
  return thumbs;
}

double Seconds(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

static void BM_OrganizerModelAndLayout(benchmark::State& state) {
  QTemporaryDir dir;
  const auto project = BigProject(dir.path());
  const TOrgGridGeometry geom;
  for (auto _ : state) {
    TOrgVisualArr model = BuildOrgVisualModel(project.get());
    benchmark::DoNotOptimize(LayoutOrgVisual(model, geom, OrgGridColumns(geom, 960)));
  }
}
BENCHMARK(BM_OrganizerModelAndLayout)->Unit(benchmark::kMillisecond);

// One repaint of the grid of a 1240 x 820 organizer, every thumbnail cached.
// "ratio" compares it with drawImage of the same thumbnails at the same places.
static void BM_OrganizerGridRepaint(benchmark::State& state) {
  QTemporaryDir dir;
  const auto project = BigProject(dir.path());
  const std::vector<QImage> thumbs = Thumbnails();
  const auto peek = [&](int i) -> const QImage* { return &thumbs[std::size_t(i) % thumbs.size()]; };
  TPhotoOrganizerForm form(nullptr, project.get(), peek, {}, 0);
  QImage target(form.Grid()->size(), QImage::Format_RGB32);

  // The floor: the visible thumbnails' rectangles, as the grid scales them.
  std::vector<std::pair<QRect, const QImage*>> draws;
  for (const TOrgVisualItem& it : form.Visual()) {
    if (it.Kind != ovkPhoto || it.Y > target.height()) continue;
    const QImage* img = peek(it.RealIndex);
    const double s = std::min(210.0 / img->width(), 138.0 / img->height());
    const int w = int(std::nearbyint(img->width() * s)), h = int(std::nearbyint(img->height() * s));
    draws.push_back({QRect(12 + it.Col * 222 + (210 - w) / 2, it.Y + (138 - h) / 2, w, h), img});
  }
  const auto paintGrid = [&] {
    QPainter p(&target);
    form.GridPaint(p);
  };
  const auto paintFloor = [&] {
    QPainter p(&target);
    for (const auto& [rect, img] : draws) p.drawImage(rect, *img);
  };

  for (auto _ : state) paintGrid();

  // Alternating runs, the fastest of each: robust against a busy machine.
  double floor = 1e9, grid = 1e9;
  for (int i = 0; i < 300; ++i) {
    floor = std::min(floor, Seconds(paintFloor));
    grid = std::min(grid, Seconds(paintGrid));
  }
  state.counters["thumbs"] = double(draws.size());
  state.counters["ratio"] = grid / floor;
}
BENCHMARK(BM_OrganizerGridRepaint)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitDefaultTheme();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
