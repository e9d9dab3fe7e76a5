// Rendering and saving a 60 x 30 cm spread at 300 dpi with six 24-megapixel
// photos, as an export worker does from its second spread on (its buffers
// kept), beside a floor measured in the same run: libjpeg decoding the six
// files whole at full size into one kept buffer and encoding the rendered
// spread at the same quality into a synced file. Run by hand:
//   build/bin/bench_export_render
// Arg 0: upright photos; arg 1: the same photos stored turned, with EXIF
// orientation 6 (most camera portraits), which must cost what upright ones do.
// Counters: project_ms, floor_ms, ratio (wall clock) and the same in processor
// time (cpu_ratio, the target's measure: at most 1.3); x_upright = the
// processor time over the upright spread's (at most 1.1); peak_MB = the
// resident size the render and save add.
#include <benchmark/benchmark.h>

#include "model/UAlbumProject.h"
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

#include <memory>

namespace {

constexpr int kPhotoW = 6000, kPhotoH = 4000, kQuality = 95;
constexpr double kSpreadWcm = 60, kSpreadHcm = 30;
constexpr int kDpi = 300;

struct Fixture {
  QTemporaryDir Dir;
  QStringList Photos;
  std::unique_ptr<TAlbumProject> Project;
  std::unique_ptr<TAlbumProject> Turned;  // the same photos stored turned, with EXIF orientation 6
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
    return fx;
  }();
  return *f;
}

// Per run.
TSpent gFloor, gUpright;

void BM_Floor_DecodeSixEncodeSpread(benchmark::State& state) {
  Fixture& d = Data();
  const QString out = d.Dir.filePath(QStringLiteral("plain.jpg"));
  // The page the program renders, so the encoder gets the same pixels to compress.
  const TSpreadRender page = RenderSpread(d.Project.get(), 0, kDpi);
  if (!page.Ok) {
    state.SkipWithError(qPrintable(page.ErrorMsg));
    return;
  }
  TPlainBuffer buffer;
  DecodePhotosEncodeOne(d.Photos, page.Bitmap, out, SRGBProfileBytes(), buffer, kQuality);  // buffers made
  TSpent spent;
  for (auto _ : state)
    spent += Spent([&] { DecodePhotosEncodeOne(d.Photos, page.Bitmap, out, SRGBProfileBytes(), buffer, kQuality); });
  gFloor = PerRun(spent, int(state.iterations()));
  ReportAgainstFloor(state, gFloor, gFloor);
}

void BM_RenderAndSaveSpread(benchmark::State& state) {
  Fixture& d = Data();
  const bool turned = state.range(0) == 1;
  const TAlbumProject* project = turned ? d.Turned.get() : d.Project.get();
  const QString out = d.Dir.filePath(SpreadFileName(QStringLiteral("Album"), 0, QStringLiteral(".jpg")));
  TRenderBuffers buffers;
  const auto renderAndSave = [&] {
    const TSpreadRender r = RenderSpread(project, 0, kDpi, &buffers);
    if (!r.Ok || !SaveBitmapAsJpeg(r.Bitmap, out, kQuality, kDpi))
      state.SkipWithError(r.ErrorMsg.isEmpty() ? "saving failed" : qPrintable(r.ErrorMsg));
  };
  const bool peakKnown = ResetPeak();
  const double before = PeakResidentBytes();
  renderAndSave();  // the buffers grow to the spread, as on a worker's first spread
  TSpent spent;
  for (auto _ : state) spent += Spent(renderAndSave);
  const TSpent per = PerRun(spent, int(state.iterations()));
  if (turned && gUpright.Cpu > 0) state.counters["x_upright"] = per.Cpu / gUpright.Cpu;
  if (!turned) gUpright = per;
  ReportAgainstFloor(state, per, gFloor);
  if (peakKnown) state.counters["peak_MB"] = (PeakResidentBytes() - before) / (1 << 20);
}

}  // namespace

BENCHMARK(BM_Floor_DecodeSixEncodeSpread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderAndSaveSpread)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
