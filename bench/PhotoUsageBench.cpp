// The photo column's usage refresh on 1,000 photos over 60 spreads: the
// index is built once and then asked, as the strip does, for the usage count
// and the score of every photo by its file. The same run times the
// per-photo linear look-up through the project (find the file, then count
// over every spread) and reports "x_linear", the index's time over it.

#include <benchmark/benchmark.h>

#include <chrono>

#include "canvas/UPhotoUsage.h"

namespace {

constexpr int Photos = 1000;
constexpr int Spreads = 60;

std::unique_ptr<TAlbumProject> Album() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(Spreads);
  TPhotoTag* tag = p->AddTag(QStringLiteral("Cerimônia"));
  for (int i = 0; i < Photos; ++i) {
    p->PhotoFiles() << QStringLiteral("/home/estudio/casamentos/2026/Ana e Rui/IMG_%1.JPG").arg(i, 5, 10, QChar(u'0'));
    p->SetPhotoClassification(p->PhotoFiles().last(), tag, 1 + i % 3);
  }
  // 12 frames on each spread over the first 720 photos, a background on every third.
  int photo = 0;
  for (int s = 0; s < Spreads; ++s) {
    auto& spread = *p->Spreads()[std::size_t(s)];
    for (int k = 0; k < 12; ++k) {
      spread.Slots().push_back(std::make_unique<TPhotoSlot>());
      spread.Slots().back()->PhotoIndex = photo++;
    }
    if (s % 3 == 0) spread.BackgroundImageFile = p->PhotoFiles()[900 + s / 3];
  }
  return p;
}

int IndexedPass(const TAlbumProject& p, TPhotoUsageIndex& index) {
  index.Build(p);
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

double SecondsPer(int reps, const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

void BM_PhotoUsageRefresh(benchmark::State& state) {
  const auto p = Album();
  TPhotoUsageIndex index;
  const int expected = LinearPass(*p);
  if (IndexedPass(*p, index) != expected) state.SkipWithError("index and project disagree");
  const double linear = SecondsPer(3, [&] { benchmark::DoNotOptimize(LinearPass(*p)); });
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(IndexedPass(*p, index));
  const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  state.counters["x_linear"] = own / linear;
  state.counters["linear_ms"] = linear * 1e3;
  state.SetItemsProcessed(state.iterations() * Photos);
}
BENCHMARK(BM_PhotoUsageRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
