// The photo column's usage refresh: the index is built and then asked, as the
// strip does, for the usage count and the score of every photo by its file.
//
// BM_PhotoUsageRefresh: 1,000 photos over 60 spreads, beside the per-photo
// linear look-up through the project (find the file, then count over every
// spread); "x_linear" is the index's time over it.
//
// BM_PhotoUsageRefreshOnDisk: 600 and 5,000 photos that exist, four folders
// deep, two of three scored, the keys taken from the session's identity cache
// as every refresh does (warm: the disk is not asked). Beside it in the same
// run the floor, the same refresh with lexical keys (the absolute, cleaned
// path, what the index compared by before it followed links): "x_lexical" is
// the refresh's time over it. "cold_ms" is the first build after the
// identities were dropped (one look at the disk per path), "looks" the disk
// looks per warm refresh.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <map>

#include "BenchTiming.h"
#include "canvas/UPhotoUsage.h"
#include "platform/FileIdentity.h"

namespace {

// APhotos photos in AFolder over 6 spreads per 100 photos: 12 frames on each
// spread over the first photos, a background on every third from the last
// tenth; every photo scored when AScoreAll, else two of three.
std::unique_ptr<TAlbumProject> Album(int APhotos, const QString& AFolder, bool AScoreAll) {
  auto p = std::make_unique<TAlbumProject>();
  const int spreads = APhotos * 6 / 100;
  p->SetSpreadCount(spreads);
  TPhotoTag* tag = p->AddTag(QStringLiteral("Cerimônia"));
  for (int i = 0; i < APhotos; ++i) {
    p->PhotoFiles() << AFolder + QStringLiteral("/IMG_%1.JPG").arg(i, 5, 10, QChar(u'0'));
    if (AScoreAll || i % 3 != 2) p->SetPhotoClassification(p->PhotoFiles().last(), tag, 1 + i % 3);
  }
  int photo = 0;
  for (int s = 0; s < spreads; ++s) {
    auto& spread = *p->Spreads()[std::size_t(s)];
    for (int k = 0; k < 12; ++k) {
      spread.Slots().push_back(std::make_unique<TPhotoSlot>());
      spread.Slots().back()->PhotoIndex = photo++;
    }
    if (s % 3 == 0) spread.BackgroundImageFile = p->PhotoFiles()[APhotos * 9 / 10 + s / 3];
  }
  return p;
}

int IndexedPass(const TAlbumProject& p, TPhotoUsageIndex& index, const TPhotoKeyOf& AKeyOf) {
  index.Build(p, AKeyOf);
  int sum = 0;
  for (const QString& file : p.PhotoFiles()) sum += index.UsageOf(file) + index.ScoreOf(file);
  return sum;
}

int LinearPass(const TAlbumProject& p) {
  int sum = 0;
  for (const QString& file : p.PhotoFiles()) {
    sum += p.PhotoUsageCountInAlbum(p.IndexOfPhotoFile(file));
    if (const TPhotoClassification* c = p.ClassificationOf(file)) sum += c->Score;
  }
  return sum;
}

QString LexicalKey(const QString& APath) { return QDir::cleanPath(QFileInfo(APath).absoluteFilePath()); }

void BM_PhotoUsageRefresh(benchmark::State& state) {
  const auto p = Album(1000, QStringLiteral("/home/estudio/casamentos/2026/Ana e Rui"), true);
  TFileIdentityCache identities;
  const TPhotoKeyOf keys = CachedPhotoPathKey(identities);
  TPhotoUsageIndex index;
  const int expected = LinearPass(*p);
  if (IndexedPass(*p, index, keys) != expected) state.SkipWithError("index and project disagree");
  const double linear = SecondsPer(3, [&] { benchmark::DoNotOptimize(LinearPass(*p)); });
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(IndexedPass(*p, index, keys));
  const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  state.counters["x_linear"] = own / linear;
  state.counters["linear_ms"] = linear * 1e3;
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PhotoUsageRefresh)->Unit(benchmark::kMicrosecond);

// The photos of an album written as empty files under a folder four deep.
struct TDiskAlbum {
  QTemporaryDir Dir;
  std::unique_ptr<TAlbumProject> Project;
};

TDiskAlbum* DiskAlbum(int APhotos) {
  static std::map<int, std::unique_ptr<TDiskAlbum>> made;
  auto& album = made[APhotos];
  if (album) return album.get();
  album = std::make_unique<TDiskAlbum>();
  const QString folder = album->Dir.filePath(QStringLiteral("estudio/casamentos/2026/Ana e Rui"));
  if (!QDir().mkpath(folder)) return nullptr;
  album->Project = Album(APhotos, folder, false);
  for (const QString& file : album->Project->PhotoFiles())
    if (QFile f(file); !f.open(QIODevice::WriteOnly)) return nullptr;
  return album.get();
}

void BM_PhotoUsageRefreshOnDisk(benchmark::State& state) {
  const int photos = int(state.range(0));
  const TDiskAlbum* album = DiskAlbum(photos);
  if (!album) {
    state.SkipWithError("the photo files could not be written");
    return;
  }
  const TAlbumProject& p = *album->Project;
  TFileIdentityCache identities;
  const TPhotoKeyOf keys = CachedPhotoPathKey(identities);
  TPhotoUsageIndex index;
  const int expected = LinearPass(p);
  if (IndexedPass(p, index, keys) != expected || IndexedPass(p, index, LexicalKey) != expected) {
    state.SkipWithError("index and project disagree");
    return;
  }
  const int looks = identities.Looks();
  double mine = 0, floor = 0;
  for (auto _ : state) {
    mine += SecondsPer(1, [&] { benchmark::DoNotOptimize(IndexedPass(p, index, keys)); });
    floor += SecondsPer(1, [&] { benchmark::DoNotOptimize(IndexedPass(p, index, LexicalKey)); });
  }
  const double n = double(state.iterations());
  state.counters["looks"] = (identities.Looks() - looks) / n;
  const double cold = SecondsPer(3, [&] {
    identities.Clear();
    benchmark::DoNotOptimize(IndexedPass(p, index, keys));
  });
  state.counters["ms"] = mine / n * 1e3;
  state.counters["floor_ms"] = floor / n * 1e3;
  state.counters["x_lexical"] = mine / floor;
  state.counters["cold_ms"] = cold * 1e3;
}
BENCHMARK(BM_PhotoUsageRefreshOnDisk)->Arg(600)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
