// The photo proxy caches, each beside a floor measured in the same run, run
// by hand:  build/bin/bench_photo_proxies
// - a 1000 x 750 proxy of a JPEG with an Adobe RGB profile arriving
//   (orientation, colour policy, storage) against the colour policy alone on
//   the same proxy;
// - preparing a 12-frame spread of a 2000-photo album whose proxies are all
//   cached (the cost of each navigation) against one map look-up per frame.
// The ratio counter is the measured time over its floor's.
#include <benchmark/benchmark.h>

#include <map>

#include "BenchTiming.h"
#include "canvas/UPhotoProxyCache.h"
#include "model/UAlbumProject.h"
#include "render/UColorManagement.h"

namespace {

void Report(benchmark::State& s, double mine, double floor, int runs) {
  s.counters["ms"] = mine / runs * 1e3;
  s.counters["floor_ms"] = floor / runs * 1e3;
  s.counters["ratio"] = mine / floor;
}

void BM_ProxyReadyWithColourPolicy(benchmark::State& s) {
  const QString photo = QStringLiteral(KELVORA_SHARED_DATA_DIR "/photos/rocket.jpg");
  TAlbumProject project;
  project.PhotoFiles().append(photo);
  // The photo's own pixels at proxy size.
  const QImage proxy = QImage(photo).scaled(1000, 750).convertToFormat(QImage::Format_RGB32);
  if (proxy.isNull()) s.SkipWithError("rocket.jpg not found");
  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(1, [&] {
      QImage img = proxy;
      QString note, err;
      if (!ApplyColorPolicyToSRGB(img, photo, note, err)) s.SkipWithError("colour policy failed");
      benchmark::DoNotOptimize(img.constBits());
    });
    mine += SecondsPer(1, [&] {
      TPhotoProxyCache cache;
      if (!cache.ProxyReady(&project, 0, 0, 0, proxy)) s.SkipWithError("proxy refused");
      benchmark::DoNotOptimize(cache.CachedWorkBitmapOnly(0));
    });
    ++runs;
  }
  Report(s, mine, floor, runs);
}
BENCHMARK(BM_ProxyReadyWithColourPolicy)->Unit(benchmark::kMillisecond);

void BM_PrepareCachedSpread(benchmark::State& s) {
  TAlbumProject project;
  project.SetSpreadCount(1);
  for (int k = 0; k < 2000; ++k) project.PhotoFiles().append(QStringLiteral("/fotos/foto%1.png").arg(k));
  TPhotoProxyCache cache;
  std::map<int, QImage> floorMap;
  QImage tiny(4, 3, QImage::Format_RGB32);
  tiny.fill(Qt::gray);
  for (int f = 0; f < 12; ++f) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->PhotoIndex = 150 * f + 7;
    project.Spreads()[0]->Slots().push_back(std::move(slot));
    cache.ProxyReady(&project, 150 * f + 7, 0, 0, tiny);
  }
  for (int k = 0; k < 2000; ++k) floorMap[k] = tiny;
  int requests = 0;
  const TPhotoProxyCache::TRequest request = [&](int, int, const QString&) { ++requests; };
  constexpr int reps = 1000;
  double mine = 0, floor = 0;
  int runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(reps, [&] {
      for (const auto& slot : project.Spreads()[0]->Slots())
        benchmark::DoNotOptimize(floorMap.find(slot->PhotoIndex));
    });
    mine += SecondsPer(reps, [&] { cache.PrepareSpreadProxies(&project, 0, 0, request); });
    ++runs;
  }
  if (requests) s.SkipWithError("a cached proxy was requested");
  Report(s, mine, floor, runs);
}
BENCHMARK(BM_PrepareCachedSpread)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
