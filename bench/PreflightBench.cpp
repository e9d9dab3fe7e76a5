// The album preflight over 500 placed JPEG photos on 40 spreads, beside a
// floor that only reads each file's markers up to its start of scan. Counters:
// the time ratio to the floor and the bytes each reads (from /proc/self/io).
// Run by hand:  build/bin/bench_preflight
#include <benchmark/benchmark.h>

#include "model/UImageHeader.h"
#include "render/UAlbumPreflight.h"
#include "render/UJpegWriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <string>

namespace {

constexpr int Photos = 500;
constexpr int Spreads = 40;

std::int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

struct Album {
  QTemporaryDir Dir;
  TAlbumProject Project;
  Album() {
    QImage img(1200, 800, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255));
    Project.SetSpreadCount(Spreads);
    for (int i = 0; i < Photos; ++i) {
      const QString path = Dir.filePath(QString::asprintf("photo %03d.jpg", i));
      WriteJpegWithICC(img, path, 90, 300, {});
      Project.PhotoFiles().append(path);
    }
    for (int i = 0; i < Photos; ++i) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.02 + 0.075 * (i % 13);
      slot->Width = 0.07;
      slot->PhotoIndex = i;
      Project.Spreads()[i % Spreads]->Slots().push_back(std::move(slot));
    }
  }
};

Album& TheAlbum() {
  static Album a;
  return a;
}

// Reads the markers of a JPEG up to its start of scan; the bytes seen.
std::int64_t ReadToStartOfScan(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.read(2) != "\xFF\xD8") return 0;
  for (;;) {
    const QByteArray m = f.read(4);
    if (m.size() < 4 || quint8(m[0]) != 0xFF || quint8(m[1]) == 0xDA) break;
    const int len = (quint8(m[2]) << 8) | quint8(m[3]);
    if (f.read(len - 2).size() < len - 2) break;
  }
  return f.pos();
}

double& FloorSeconds() {
  static double s = 0;
  return s;
}

template <typename F>
void Measure(benchmark::State& state, bool isFloor, F&& body) {
  body();  // warm-up: the files are in the page cache for both
  double total = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const std::int64_t b0 = BytesRead();
    const auto t0 = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    bytes += BytesRead() - b0;
  }
  const double perIter = total / double(state.iterations());
  if (isFloor) FloorSeconds() = perIter;
  state.counters["bytes_read"] = double(bytes) / double(state.iterations());
  if (!isFloor && FloorSeconds() > 0) state.counters["ratio"] = perIter / FloorSeconds();
}

void BM_FloorHeadersToStartOfScan(benchmark::State& state) {
  Album& a = TheAlbum();
  Measure(state, true, [&] {
    std::int64_t n = 0;
    for (const QString& p : a.Project.PhotoFiles()) n += ReadToStartOfScan(p);
    benchmark::DoNotOptimize(n);
  });
}

void BM_Preflight(benchmark::State& state) {
  Album& a = TheAlbum();
  QVector<int> scope;
  for (int i = 0; i < Spreads; ++i) scope.append(i);
  const TReadDimsFunc dims = [&](const QString& p, int& w, int& h) {
    return ReadImageEffectiveDimensions(&a.Project, p, w, h);
  };
  Measure(state, false, [&] {
    const auto r = RunAlbumPreflight(&a.Project, 300, dims, scope, false, nullptr);
    if (r->Usage.Used != Photos) state.SkipWithError("not every photo was examined");
    benchmark::DoNotOptimize(r->ItemCount());
  });
}

}  // namespace

BENCHMARK(BM_FloorHeadersToStartOfScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preflight)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
