// Save and load of a large album: 500 photos and 60 spreads of 8 frames and 10
// objects each at scale 1; the argument multiplies photos and spreads to show
// how the cost grows. The load of a file of about 20 MB is measured against
// reading its bytes into memory (BM_LoadLargeProject).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

#include "BenchTiming.h"
#include "model/UProjectFile.h"
#include "platform/FileRead.h"

namespace {

std::unique_ptr<TAlbumProject> BigProject(int scale, int objectsPerSpread = 10) {
  auto p = std::make_unique<TAlbumProject>();
  const int photos = 500 * scale;
  for (int i = 0; i < photos; ++i)
    p->PhotoFiles() << QStringLiteral("/home/fotógrafo/Casamento/IMG_%1.jpg").arg(i, 5, 10, QChar(u'0'));
  p->SetSpreadCount(60 * scale);
  int photo = 0;
  for (auto& spread : p->Spreads()) {
    for (int k = 0; k < 8; ++k) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.02 + k * 0.121;
      slot->Width = 0.1173;
      slot->PhotoIndex = photo++ % photos;
      slot->PhotoZoom = 1.137;
      spread->Slots().push_back(std::move(slot));
    }
    for (int k = 0; k < objectsPerSpread; ++k) {
      auto obj = std::make_unique<TSpreadObject>();
      obj->Kind = TSpreadObjectKind(k % 3);
      obj->X = k / 13.0;
      obj->ZOrder = k + 0.5;
      obj->Text = QStringLiteral("Texto %1\nsegunda linha").arg(k);
      obj->ShadowEnabled = k % 2 == 0;
      spread->Objects().push_back(std::move(obj));
    }
  }
  for (int i = 0; i < photos; i += 5) {
    TPhotoAdjustment adj;
    adj.Exposure = 0.25;
    p->SetPhotoAdjustment(p->PhotoFiles()[i], &adj);
  }
  return p;
}

void BM_SaveProject(benchmark::State& state) {
  QTemporaryDir dir;
  auto p = BigProject(int(state.range(0)));
  const QString path = dir.filePath("bench.vyxa");
  for (auto _ : state) {
    QFile::remove(path);
    p->SaveToFile(path);
  }
  state.counters["bytes"] = double(QFileInfo(path).size());
}

// Saving over the project's own earlier file, as every save after the first
// does: the existing document is read and merged into.
void BM_ResaveProject(benchmark::State& state) {
  QTemporaryDir dir;
  auto p = BigProject(int(state.range(0)));
  const QString path = dir.filePath("bench.vyxa");
  p->SaveToFile(path);
  for (auto _ : state) p->SaveToFile(path);
  state.counters["bytes"] = double(QFileInfo(path).size());
}

void BM_LoadProject(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.vyxa");
  BigProject(int(state.range(0)))->SaveToFile(path);
  for (auto _ : state) benchmark::DoNotOptimize(TAlbumProject::LoadFromFile(path));
}

// Reading a project of about 20 MB against the floor of reading the same
// bytes into memory: "MB_per_s" of each, and "x_floor", the load's time over
// the floor's (its fastest of ten reads, timed first in the same run).
double ReadFloorSeconds(const QString& APath) {
  double fastest = 1e9;
  for (int i = 0; i < 10; ++i)
    fastest = std::min(fastest, SecondsPer(1, [&] {
                         QByteArray bytes;
                         ReadFileUpTo(APath, kMaxProjectFileBytes, bytes);
                         benchmark::DoNotOptimize(bytes.data());
                       }));
  return fastest;
}

void BM_LoadLargeProject(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("grande.vyxa");
  BigProject(3, 230)->SaveToFile(path);  // 180 spreads of 8 frames and 230 objects
  const double mb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
  const bool floor = state.range(0) == 0;
  const double floorSeconds = floor ? 0 : ReadFloorSeconds(path);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (floor) {
      QByteArray bytes;
      ReadFileUpTo(path, kMaxProjectFileBytes, bytes);
      benchmark::DoNotOptimize(bytes.data());
    } else {
      benchmark::DoNotOptimize(TAlbumProject::LoadFromFile(path));
    }
  }
  const double perRun =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
  state.counters["file_MB"] = mb;
  state.counters["MB_per_s"] = mb / perRun;
  if (!floor) state.counters["x_floor"] = perRun / floorSeconds;
}

}  // namespace

BENCHMARK(BM_SaveProject)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResaveProject)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
// Argument 0: the floor (the bytes read into memory); 1: the whole load.
BENCHMARK(BM_LoadLargeProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
