// Exporting an album of 60 x 30 cm spreads at 300 dpi into JPEG files, seven
// or eight 24-megapixel photos per spread (a quarter of them stored turned,
// with EXIF orientation 6), beside a floor measured in the same run: for each
// spread, libjpeg decoding its photos whole at full size into one kept buffer
// and encoding the rendered spread at the same quality, on one core. Run by
// hand:  build/bin/bench_album_export
// Arg 20: twenty spreads with the workers the export chooses; ratio = its wall
// clock (the least of three runs) over the floor's sum (the target: at most
// 0.35 on eight cores).
// Arg 80: the 600-photo album with its PDF; peak_MB = the highest resident
// size during the run above the size before it (the target: at most 1 GB),
// ratio against the floor of 80 spreads as measured on the first twenty.
// workers = how many the export chose (it says so in the diagnostic log).
#include <benchmark/benchmark.h>

#include "model/UAlbumProject.h"
#include "render/UAlbumExport.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"

#include "BenchTiming.h"
#include "GeneratedPhotos.h"
#include "JpegFloors.h"
#include "PeakMemory.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

constexpr int kPhotoW = 6000, kPhotoH = 4000, kUpright = 6, kTurned = 2, kQuality = 95;
constexpr double kSpreadWcm = 60, kSpreadHcm = 30;
constexpr int kDpi = 300;

struct Fixture {
  QTemporaryDir Dir;
  QStringList Photos;
};

Fixture& Data() {
  static Fixture* f = [] {
    auto* fx = new Fixture;
    for (int i = 0; i < kUpright; ++i) fx->Photos << WriteGeneratedPhoto(fx->Dir.path(), i, kPhotoW, kPhotoH);
    for (int i = 0; i < kTurned; ++i)
      fx->Photos << WriteTurnedCopy(fx->Dir.path(), fx->Photos[i], QStringLiteral("virada %1.jpg").arg(i));
    return fx;
  }();
  return *f;
}

// Frames of spread AS: seven on even spreads, eight on odd ones (600 in 80).
int FramesOf(int AS) { return AS % 2 == 0 ? 7 : 8; }

int PhotoOf(int ASpread, int AFrame) { return (ASpread * 8 + AFrame * 3) % (kUpright + kTurned); }

std::unique_ptr<TAlbumProject> Album(int ASpreads) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(QStringLiteral("Álbum"));
  p->SetImageOrientationMode(iomExifCanonical);
  p->SetSpreadCount(ASpreads);
  p->SetSpreadWidthCm(kSpreadWcm);
  p->SetSpreadHeightCm(kSpreadHcm);
  p->SetDpi(kDpi);
  p->PhotoFiles() = Data().Photos;
  for (int s = 0; s < ASpreads; ++s) {
    const int n = FramesOf(s), columns = (n + 1) / 2;
    for (int i = 0; i < n; ++i) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->Width = 0.96 / columns - 0.02;
      slot->Height = 0.45;
      slot->X = 0.02 + (i % columns) * (0.96 / columns);
      slot->Y = 0.03 + (i / columns) * 0.49;
      slot->PhotoIndex = PhotoOf(s, i);
      slot->BorderWidthMm = i == 0 ? 1 : 0;
      p->Spreads()[s]->Slots().push_back(std::move(slot));
    }
  }
  return p;
}

TSpent gFloorPerSpread;

void BM_Floor_DecodeEncodeSpreads(benchmark::State& state) {
  Fixture& d = Data();
  const int count = int(state.range(0));
  const QString out = d.Dir.filePath(QStringLiteral("plain.jpg"));
  const std::unique_ptr<TAlbumProject> album = Album(count);
  TPlainBuffer buffer;
  TSpent total;
  int spreads = 0;
  for (auto _ : state) {
    for (int s = 0; s < count; ++s) {
      // The page the program renders (outside the floor's own timing), so the
      // encoder gets the same pixels to compress.
      const TSpreadRender page = RenderSpread(album.get(), s, kDpi);
      if (!page.Ok) {
        state.SkipWithError(qPrintable(page.ErrorMsg));
        return;
      }
      QStringList photos;
      for (int i = 0; i < FramesOf(s); ++i) photos << d.Photos[PhotoOf(s, i)];
      total += Spent([&] { DecodePhotosEncodeOne(photos, page.Bitmap, out, SRGBProfileBytes(), buffer, kQuality); });
      ++spreads;
    }
  }
  gFloorPerSpread = PerRun(total, spreads);
  const TSpent floor = PerRun(total, int(state.iterations()));
  ReportAgainstFloor(state, floor, floor);
}

void BM_ExportAlbum(benchmark::State& state) {
  const int count = int(state.range(0));
  const std::unique_ptr<TAlbumProject> album = Album(count);
  TExportOptions opts;
  opts.Folder = Data().Dir.filePath(QStringLiteral("saída %1").arg(count));
  QDir().mkpath(opts.Folder);
  opts.BaseName = QStringLiteral("Álbum");
  opts.Dpi = kDpi;
  opts.Quality = kQuality;
  opts.MakePdf = count >= 80;
  for (int s = 0; s < count; ++s) opts.Spreads.append(s);
  int workers = 0;
  TAlbumExportEvents events;
  events.Log = [&workers](const QString& line) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Exportação: (\\d+) ")).match(line);
    if (m.hasMatch()) workers = m.captured(1).toInt();
  };
  const bool peakKnown = ResetPeak();
  const double before = PeakResidentBytes();
  TSpent least{1e9, 1e9};
  for (auto _ : state) {
    TAlbumExportOutcome r;
    const TSpent s = Spent([&] { r = RunAlbumExport(*album, opts, events); });
    least = {std::min(least.Wall, s.Wall), std::min(least.Cpu, s.Cpu)};
    if (!r.Fail.isEmpty() || r.Done != count + (opts.MakePdf ? 1 : 0)) {
      state.SkipWithError(r.Fail.isEmpty() ? "files missing" : qPrintable(r.Fail));
      return;
    }
  }
  ReportAgainstFloor(state, least, {gFloorPerSpread.Wall * count, gFloorPerSpread.Cpu * count});
  state.counters["workers"] = workers;
  if (peakKnown) {
    state.counters["peak_MB"] = (PeakResidentBytes() - before) / (1 << 20);
    state.counters["resident_peak_MB"] = PeakResidentBytes() / (1 << 20);
  }
}

}  // namespace

BENCHMARK(BM_Floor_DecodeEncodeSpreads)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportAlbum)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportAlbum)->Arg(80)->Unit(benchmark::kMillisecond)->Iterations(1);
