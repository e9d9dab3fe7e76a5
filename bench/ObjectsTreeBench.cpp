// The objects tree, run by hand:  build/bin/bench_objects_tree
// An album of 60 spreads (the current one with 40 frames and 20 objects, the
// others with 6 frames and 2 objects) and a cover of 15 objects, in a tree of
// the right panel's size with the cover open. Per run:
// - Poll with nothing changed, what the window's 50 ms timer costs;
// - ForceRebuild, what a poll that sees a change costs (rows built again),
//   with only the current spread open and again after every spread was
//   visited (all open: the list a long session ends with).
// Counters: poll_us, rebuild_us and rebuild_all_us (one call each); ratio and
// ratio_all = rebuild over poll (what the signature saves on an unchanged tick).
#include <benchmark/benchmark.h>

#include "BenchTiming.h"
#include "model/UAlbumProject.h"
#include "panels/UObjectsPanel.h"

namespace {

constexpr int Spreads = 60;

void FillSpread(TAlbumSpread& ASpread, int AFrames, int AObjects) {
  for (int i = 0; i < AFrames; ++i) {
    ASpread.Slots().push_back(std::make_unique<TPhotoSlot>());
    ASpread.Slots().back()->PhotoIndex = i;
  }
  for (int i = 0; i < AObjects; ++i) {
    ASpread.Objects().push_back(std::make_unique<TSpreadObject>());
    TSpreadObject& o = *ASpread.Objects().back();
    o.Kind = TSpreadObjectKind(i % 3);
    o.ZOrder = i * 2.5 - 3;
    o.Text = QStringLiteral("Texto de legenda número %1 com acentuação").arg(i);
    o.FilePath = QStringLiteral("/albuns/elementos/arte-%1.png").arg(i);
  }
}

std::unique_ptr<TAlbumProject> Album() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(Spreads);
  for (int i = 0; i < 40; ++i) p->PhotoFiles() << QStringLiteral("/fotos/casamento/IMG_%1.jpg").arg(1000 + i);
  FillSpread(*p->Spreads()[0], 40, 20);
  for (int s = 1; s < Spreads; ++s) FillSpread(*p->Spreads()[size_t(s)], 6, 2);
  for (int i = 0; i < 15; ++i) {
    p->Cover().Objects().push_back(std::make_unique<TCoverObject>());
    TCoverObject& o = *p->Cover().Objects().back();
    o.Kind = TCoverObjectKind(i % 4);
    o.ZOrder = 15 - i;
    o.Text = QStringLiteral("Título da capa %1").arg(i);
    o.DisplayName = i % 2 ? QStringLiteral("Camada %1").arg(i) : QString();
  }
  return p;
}

void BM_ObjectsTreePollAndRebuild(benchmark::State& s) {
  const auto album = Album();
  TObjectsPanelTree tree;
  tree.resize(276, 760);
  tree.Poll(album.get(), 0, true, 3, 5);  // opens the cover
  tree.Poll(album.get(), 0, false, 3, 5);
  constexpr int PollReps = 2000;
  constexpr int RebuildReps = 200;
  TObjectsPanelTree visited;
  visited.resize(276, 760);
  for (int sp = Spreads - 1; sp >= 0; --sp) visited.Poll(album.get(), sp, false, -1, -1);
  double poll = 0, rebuild = 0, rebuildAll = 0;
  for (auto _ : s) {
    poll += SecondsPer(PollReps, [&] { tree.Poll(album.get(), 0, false, 3, 5); });
    rebuild += SecondsPer(RebuildReps, [&] { tree.ForceRebuild(); });
    rebuildAll += SecondsPer(RebuildReps, [&] { visited.ForceRebuild(); });
  }
  benchmark::DoNotOptimize(tree.Rows().size());
  const double runs = double(s.iterations());
  s.counters["rows"] = double(tree.Rows().size());
  s.counters["rows_all"] = double(visited.Rows().size());
  s.counters["poll_us"] = poll / runs * 1e6;
  s.counters["rebuild_us"] = rebuild / runs * 1e6;
  s.counters["rebuild_all_us"] = rebuildAll / runs * 1e6;
  s.counters["ratio"] = rebuild / poll;
  s.counters["ratio_all"] = rebuildAll / poll;
}

BENCHMARK(BM_ObjectsTreePollAndRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
