// The cover designer's history and hit test. A snapshot of a cover with 20
// objects, 5 of them masked, reports "x_clone", its time over a bare clone of
// the same cover in the same run, and "history_MB", the heap held by a full history
// of 101 snapshots, each after an edit of one object's place
// (the mask texts stay shared). The hit test over 200 objects at 1000 points
// reports "x_one", its time over the same points tested on one object.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include <malloc.h>

#include "cover/UCoverGeometry.h"
#include "cover/UCoverHistory.h"

namespace {

// A cover of AObjects objects spread over the board; the first AMasked carry
// a mask text of 200 k characters.
std::unique_ptr<TAlbumCover> Cover(int AObjects, int AMasked) {
  auto cover = std::make_unique<TAlbumCover>();
  cover->Template().BoardWidthCm = 60;
  cover->Template().BoardHeightCm = 30;
  for (int i = 0; i < AObjects; ++i) {
    auto o = std::make_unique<TCoverObject>();
    o->Id = TAlbumCover::NewObjectId();
    o->Kind = TCoverObjectKind(i % 4);
    o->X = (i % 10) * 0.09;
    o->Y = ((i / 10) % 10) * 0.09;
    o->W = o->H = 0.12;
    o->RotationDeg = (i * 37) % 360;
    o->ZOrder = i;
    o->Text = QStringLiteral("Objeto %1").arg(i);
    if (i < AMasked) o->MaskPng = QString(200 * 1024, QChar(u'A' + i));
    cover->Objects().push_back(std::move(o));
  }
  return cover;
}

template <class Body>
double SecondsPer(int AReps, Body&& ABody) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < AReps; ++i) ABody();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / AReps;
}

void BM_CoverPushHistory(benchmark::State& state) {
  auto cover = Cover(20, 5);
  const double clone = SecondsPer(2000, [&] {
    auto copy = cover->Clone();
    benchmark::DoNotOptimize(copy.get());
  });
  TCoverHistory history;
  history.Reset(*cover);
  const double before = double(mallinfo2().uordblks);
  for (int i = 0; i < TCoverHistory::MaxSnapshots; ++i) {
    cover->Objects()[std::size_t(i % 20)]->X += 0.001;
    history.Push(*cover);
  }
  state.counters["history_MB"] = (double(mallinfo2().uordblks) - before) / (1024.0 * 1024.0);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    cover->Objects()[0]->X += 0.001;
    history.Push(*cover);
  }
  const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  state.counters["x_clone"] = own / clone;
  if (history.Count() != TCoverHistory::MaxSnapshots) state.SkipWithError("the history is not capped");
}
BENCHMARK(BM_CoverPushHistory)->Unit(benchmark::kMicrosecond);

void BM_CoverObjectHit(benchmark::State& state) {
  const auto many = Cover(200, 0);
  const auto one = Cover(1, 0);
  const TCoverView view{1000, 600, 1, 0, 0};
  const TCoverPxRect board = CoverBoardRect(*many, view);
  std::vector<QPoint> points;
  for (int i = 0; i < 1000; ++i) points.emplace_back((i * 7919) % 1000, (i * 104729) % 600);
  const double floor = SecondsPer(200, [&] {
    for (const QPoint& p : points) benchmark::DoNotOptimize(CoverObjectHit(*one, board, p.x(), p.y()));
  });
  long hits = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state)
    for (const QPoint& p : points) hits += CoverObjectHit(*many, board, p.x(), p.y()) >= 0;
  const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  state.counters["x_one"] = own / floor;
  state.SetItemsProcessed(state.iterations() * long(points.size()));
  if (hits == 0) state.SkipWithError("no point hit an object");
}
BENCHMARK(BM_CoverObjectHit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
