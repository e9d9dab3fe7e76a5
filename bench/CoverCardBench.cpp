// The cover's screen pictures, each beside a floor measured in the same run,
// run by hand:  build/bin/bench_cover_card
// - rebuilding the proxies of a cover of ten 24-megapixel photos (what the
//   designer does when it opens) against decoding the same files at the same
//   reduction with libjpeg directly;
// - the canvas's cover preview at 1600 x 900 (it is built again at every
//   resize step) from decoded proxies, against filling the same image and
//   drawing the background proxy into the board's rectangle.
// The ratio counter is the measured time over its floor's.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QTemporaryDir>

#include "BenchTiming.h"
#include "GeneratedPhotos.h"
#include "JpegFloors.h"
#include "canvas/UCoverCard.h"
#include "cover/UCoverProxies.h"
#include "model/UAlbumProject.h"

namespace {

void Report(benchmark::State& s, double mine, double floor, int runs) {
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["floor_ms"] = floor / runs * 1e3;
  s.counters["ratio"] = mine / floor;
}

// Ten 6000 x 4000 photos on a 60 x 30 cm cover, the first also its background.
struct TCoverPhotos {
  QTemporaryDir Dir;
  QStringList Files;
  TAlbumProject Project;
  TCoverPhotos() {
    TAlbumCover& c = Project.Cover();
    c.Enabled = true;
    c.Template().BoardWidthCm = 60;
    c.Template().BoardHeightCm = 30;
    for (int i = 0; i < 10; ++i) {
      Files << WriteGeneratedPhoto(Dir.path(), i, 6000, 4000);
      auto o = std::make_unique<TCoverObject>();
      o->Kind = cokPhoto;
      o->FilePath = Files.back();
      o->X = 0.02 + (i % 5) * 0.195;
      o->Y = i < 5 ? 0.1 : 0.55;
      o->W = 0.18;
      o->H = 0.35;
      o->ZOrder = i;
      c.Objects().push_back(std::move(o));
    }
    c.Background().ImagePath = Files[0];
  }
};

TCoverPhotos& Photos() {
  static TCoverPhotos* p = new TCoverPhotos;
  return *p;
}

void BM_RebuildCoverProxies(benchmark::State& s) {
  TCoverPhotos& d = Photos();
  double mine = 0, floor = 0;
  int runs = 0;
  TPlainBuffer buffer;
  for (auto _ : s) {
    floor += SecondsPer(1, [&] {
      // The background's file is decoded twice by the cache too (picture and object).
      for (const QString& file : d.Files) benchmark::DoNotOptimize(PlainDecodeFile(file, 2, buffer).constBits());
      benchmark::DoNotOptimize(PlainDecodeFile(d.Files[0], 2, buffer).constBits());
    });
    mine += SecondsPer(1, [&] {
      TCoverProxies proxies;
      proxies.Rebuild(d.Project.Cover(), &d.Project);
      if (proxies.Count() != 10 || !proxies.Background()) s.SkipWithError("a proxy is missing");
    });
    ++runs;
  }
  Report(s, mine, floor, runs);
}
BENCHMARK(BM_RebuildCoverProxies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CoverPreview1600x900(benchmark::State& s) {
  TCoverPhotos& d = Photos();
  TCoverProxies proxies;
  proxies.SyncForCard(d.Project.Cover(), &d.Project);
  const TCoverProxyEvent resolve = [&proxies](const QString& APath) { return proxies.Resolve(APath); };
  const QRect board = CoverFitRect(60, 30, 1500, 800, 1600, 900);
  constexpr int reps = 5;
  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(reps, [&] {
      QImage img(1600, 900, QImage::Format_RGB32);
      img.fill(QColor(0x1B, 0x1B, 0x1D));
      QPainter p(&img);
      p.drawImage(board, *proxies.Background());
      p.end();
      benchmark::DoNotOptimize(img.constBits());
    });
    mine += SecondsPer(reps, [&] {
      const QImage img = BuildCoverPreview(&d.Project.Cover(), proxies.Background(), resolve, 1600, 900);
      benchmark::DoNotOptimize(img.constBits());
    });
    ++runs;
  }
  Report(s, mine, floor, runs);
}
BENCHMARK(BM_CoverPreview1600x900)->Unit(benchmark::kMillisecond);

}  // namespace
