// Rendering and saving a 60 x 30 cm spread at 300 dpi with six 24-megapixel
// photos, as an export worker does from its second spread on (its buffers
// kept), beside a floor measured in the same run: libjpeg decoding the six
// files whole at full size into one kept buffer and encoding the rendered
// spread at the same quality into a synced file. Run by hand:
//   build/bin/bench_export_render
// The spread is rendered from upright photos, from the same photos stored
// turned, with EXIF orientation 6 (as cameras store portraits), and with four
// of the six turned; turned photos must cost what upright ones do. Each
// figure is the least of five runs.
// Counters: project_ms, floor_ms, ratio (wall clock) and the same in processor
// time (cpu_ratio, the target's measure: at most 1.3) for the upright spread;
// turned_cpu_ratio for the turned one and four_turned_cpu_ratio for the one
// with four turned; x_upright = the turned spread's processor time over the
// upright spread's (at most 1.1); peak_MB = the resident size the first render
// and save add.
#include <benchmark/benchmark.h>

#include "model/UAlbumProject.h"
#include "platform/SystemMemory.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"

#include "BenchTiming.h"
#include "GeneratedPhotos.h"
#include "JpegFloors.h"
#include "PeakMemory.h"

#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kPhotoW = 6000, kPhotoH = 4000, kQuality = 95;
constexpr double kSpreadWcm = 60, kSpreadHcm = 30;
constexpr int kDpi = 300;

struct Fixture {
  QTemporaryDir Dir;
  QStringList Photos;
  std::unique_ptr<TAlbumProject> Project;
  std::unique_ptr<TAlbumProject> Turned;  // the same photos stored turned, with EXIF orientation 6
  std::unique_ptr<TAlbumProject> FourTurned;  // the first four of them turned, the last two upright
};

// A spread of six frames showing APhotos.
std::unique_ptr<TAlbumProject> SixFrames(const QStringList& APhotos) {
  auto project = std::make_unique<TAlbumProject>();
  TAlbumProject& p = *project;
  p.SetImageOrientationMode(iomExifCanonical);
  p.SetSpreadCount(1);
  p.SetSpreadWidthCm(kSpreadWcm);
  p.SetSpreadHeightCm(kSpreadHcm);
  p.SetDpi(kDpi);
  p.PhotoFiles() = APhotos;
  for (int i = 0; i < 6; ++i) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = 0.02 + (i % 3) * 0.33;
    slot->Y = 0.03 + (i / 3) * 0.49;
    slot->Width = 0.3;
    slot->Height = 0.45;
    slot->PhotoIndex = i;
    slot->BorderWidthMm = 1;
    p.Spreads()[0]->Slots().push_back(std::move(slot));
  }
  return project;
}

// Six generated photos (each a different pattern) and a spread of six frames.
Fixture& Data() {
  static Fixture* f = [] {
    auto* fx = new Fixture;
    for (int i = 0; i < 6; ++i) fx->Photos << WriteGeneratedPhoto(fx->Dir.path(), i, kPhotoW, kPhotoH);
    fx->Project = SixFrames(fx->Photos);
    QStringList turned;
    for (int i = 0; i < 6; ++i)
      turned << WriteTurnedCopy(fx->Dir.path(), fx->Photos[i], QStringLiteral("turned %1.jpg").arg(i));
    fx->Turned = SixFrames(turned);
    fx->FourTurned = SixFrames(turned.mid(0, 4) + fx->Photos.mid(4));
    return fx;
  }();
  return *f;
}

// The least time of the runs: on a shared machine the run that others
// disturbed least.
TSpent Least(const std::vector<TSpent>& ARuns) {
  TSpent least = ARuns.empty() ? TSpent{} : ARuns.front();
  for (const TSpent& r : ARuns) {
    least.Wall = std::min(least.Wall, r.Wall);
    least.Cpu = std::min(least.Cpu, r.Cpu);
  }
  return least;
}

// Each iteration runs the floor, the upright spread and the turned spreads one
// after the other, so that all meet the same load.
void BM_RenderAndSaveSpread(benchmark::State& state) {
  Fixture& d = Data();
  const QString out = d.Dir.filePath(SpreadFileName(QStringLiteral("Album"), 0, QStringLiteral(".jpg")));
  const QString plain = d.Dir.filePath(QStringLiteral("plain.jpg"));
  KeepFreedMemoryForReuse();  // as the program does for itself
  // The page the program renders, so the floor's encoder gets the same pixels.
  const QImage page = RenderSpread(d.Project.get(), 0, kDpi).Bitmap;
  TRenderBuffers buffers;
  const auto renderAndSave = [&](const TAlbumProject* project) {
    const TSpreadRender r = RenderSpread(project, 0, kDpi, &buffers);
    if (!r.Ok || !SaveBitmapAsJpeg(r.Bitmap, out, kQuality, kDpi))
      state.SkipWithError(r.ErrorMsg.isEmpty() ? "saving failed" : qPrintable(r.ErrorMsg));
  };
  TPlainBuffer decoded;
  const auto floor = [&] { DecodePhotosEncodeOne(d.Photos, page, plain, SRGBProfileBytes(), decoded, kQuality); };
  const bool peakKnown = ResetPeak();
  const double before = PeakResidentBytes();
  renderAndSave(d.Project.get());  // the buffers grow to the spread, as on a worker's first spread
  const double peak = PeakResidentBytes() - before;
  floor();
  std::vector<TSpent> floors, uprights, turned, fourTurned;
  for (auto _ : state) {
    floors.push_back(Spent(floor));
    uprights.push_back(Spent([&] { renderAndSave(d.Project.get()); }));
    turned.push_back(Spent([&] { renderAndSave(d.Turned.get()); }));
    fourTurned.push_back(Spent([&] { renderAndSave(d.FourTurned.get()); }));
  }
  const TSpent f = Least(floors), u = Least(uprights), t = Least(turned);
  ReportAgainstFloor(state, u, f);
  state.counters["turned_cpu_ratio"] = t.Cpu / f.Cpu;
  state.counters["four_turned_cpu_ratio"] = Least(fourTurned).Cpu / f.Cpu;
  state.counters["x_upright"] = t.Cpu / u.Cpu;
  if (peakKnown) state.counters["peak_MB"] = peak / (1 << 20);
}

}  // namespace

BENCHMARK(BM_RenderAndSaveSpread)->Unit(benchmark::kMillisecond)->Iterations(5);
