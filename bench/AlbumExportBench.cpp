// Exporting an album of 60 x 30 cm spreads at 300 dpi into JPEG files, six
// generated 24-megapixel photos per spread in the spread-rendering benchmark's
// layout, beside a floor measured in the same run: for each spread, decoding
// its six photos and encoding the rendered spread's pixels with libjpeg directly.
// Run by hand:
//   build/bin/bench_album_export
// Counters: per_spread_ms; ratio = time per spread over the floor's;
// peak_MB = the highest resident size during the run above the size before
// it; peak_over_spread_buffers = that peak over one output bitmap plus one
// decoded photo. The 5- and 20-spread runs must show the same peak.
#include <benchmark/benchmark.h>

#include "model/UAlbumProject.h"
#include "render/UAlbumExport.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"

#include "GeneratedPhotos.h"
#include "JpegFloors.h"
#include "PeakMemory.h"

#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

constexpr int kPhotoW = 6000, kPhotoH = 4000, kPhotos = 6, kPerSpread = 6;
constexpr double kSpreadWcm = 60, kSpreadHcm = 30;
constexpr int kDpi = 300;

struct Fixture {
  QTemporaryDir Dir;
  QStringList Photos;
};

Fixture& Data() {
  static Fixture* f = [] {
    auto* fx = new Fixture;
    for (int i = 0; i < kPhotos; ++i) fx->Photos << WriteGeneratedPhoto(fx->Dir.path(), i, kPhotoW, kPhotoH);
    return fx;
  }();
  return *f;
}

// Photo of frame AFrame on spread ASpread.
int PhotoOf(int ASpread, int AFrame) { return (ASpread * kPerSpread + AFrame) % kPhotos; }

std::unique_ptr<TAlbumProject> Album(int ASpreads) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(QStringLiteral("Álbum"));
  p->SetSpreadCount(ASpreads);
  p->SetSpreadWidthCm(kSpreadWcm);
  p->SetSpreadHeightCm(kSpreadHcm);
  p->SetDpi(kDpi);
  p->PhotoFiles() = Data().Photos;
  for (int s = 0; s < ASpreads; ++s)
    for (int i = 0; i < kPerSpread; ++i) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.02 + (i % 3) * 0.33, slot->Y = 0.03 + (i / 3) * 0.49, slot->Width = 0.3, slot->Height = 0.45;
      slot->PhotoIndex = PhotoOf(s, i);
      p->Spreads()[s]->Slots().push_back(std::move(slot));
    }
  return p;
}

double FloorPerSpread = 0;

void BM_Floor_DecodeSixEncodeSpread(benchmark::State& state) {
  Fixture& d = Data();
  const QString out = d.Dir.filePath(QStringLiteral("plain.jpg"));
  // The pages the program renders, so the encoder gets the same pixels to compress.
  const std::unique_ptr<TAlbumProject> album = Album(int(state.range(0)));
  double total = 0;
  int spreads = 0;
  for (auto _ : state) {
    for (int s = 0; s < int(state.range(0)); ++s) {
      const TSpreadRender page = RenderSpread(album.get(), s, kDpi);  // outside the floor's own timing
      if (!page.Ok) {
        state.SkipWithError(qPrintable(page.ErrorMsg));
        return;
      }
      QStringList photos;
      for (int i = 0; i < kPerSpread; ++i) photos << d.Photos[PhotoOf(s, i)];
      total += DecodePhotosEncodeOneSeconds(photos, page.Bitmap, out, SRGBProfileBytes());
      ++spreads;
    }
  }
  FloorPerSpread = total / spreads;
  state.counters["per_spread_ms"] = 1000 * FloorPerSpread;
}

void BM_ExportAlbum(benchmark::State& state) {
  const int count = int(state.range(0));
  const std::unique_ptr<TAlbumProject> album = Album(count);
  TExportOptions opts;
  opts.Folder = Data().Dir.filePath(QStringLiteral("saída %1").arg(count));
  QDir().mkpath(opts.Folder);
  opts.BaseName = QStringLiteral("Álbum");
  opts.Dpi = kDpi;
  for (int s = 0; s < count; ++s) opts.Spreads.append(s);
  const bool peakKnown = ResetPeak();
  const double before = PeakResidentBytes();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const TAlbumExportOutcome r = RunAlbumExport(*album, opts, {});
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r.Fail.isEmpty() || r.Done != count) {
      state.SkipWithError(r.Fail.isEmpty() ? "files missing" : qPrintable(r.Fail));
      return;
    }
  }
  const double per = total / double(state.iterations()) / count;
  state.counters["per_spread_ms"] = 1000 * per;
  if (FloorPerSpread > 0) state.counters["ratio"] = per / FloorPerSpread;
  if (peakKnown) {
    const double peak = PeakResidentBytes() - before;
    const double buffers = 4.0 * CmToPx(kSpreadWcm, kDpi) * CmToPx(kSpreadHcm, kDpi) + 4.0 * kPhotoW * kPhotoH;
    state.counters["peak_MB"] = peak / (1 << 20);
    state.counters["peak_over_spread_buffers"] = peak / buffers;
  }
}

}  // namespace

BENCHMARK(BM_Floor_DecodeSixEncodeSpread)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportAlbum)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);
