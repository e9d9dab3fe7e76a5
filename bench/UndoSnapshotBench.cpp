// The automatic layout's whole-album frame snapshot and its rollback: 60
// spreads of 12 frames. Each benchmark also times, in the same run, a floor
// that moves the same number of bytes with a plain memcpy and reports
// "x_floor", its own time over the floor's. The whole-album re-spacing of the
// same album reports "x_snapshot", its time over the whole-album snapshot's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "canvas/UPageThumbnails.h"
#include "canvas/USlotSpacing.h"
#include "canvas/USpreadEditState.h"
#include "canvas/UUndoRestore.h"
#include "canvas/UUndoHistory.h"

namespace {

constexpr int Spreads = 60;
constexpr int FramesPerSpread = 12;

std::unique_ptr<TAlbumProject> Album() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(Spreads);
  int photo = 0;
  for (auto& spread : p->Spreads())
    for (int k = 0; k < FramesPerSpread; ++k) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.02 + (k % 4) * 0.24;
      slot->Y = 0.05 + (k / 4) * 0.31;
      slot->Width = 0.22;
      slot->Height = 0.29;
      slot->PhotoIndex = photo++;
      slot->PhotoZoom = 1.137;
      spread->Slots().push_back(std::move(slot));
    }
  return p;
}

// Seconds per copy of the snapshot's bytes with memcpy.
double FloorSeconds() {
  const size_t bytes = size_t(Spreads) * FramesPerSpread * sizeof(TSlotGeom);
  std::vector<char> from(bytes, 1), to(bytes);
  constexpr int reps = 20000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

template <class Body>
void RunAgainstFloor(benchmark::State& state, Body&& body) {
  const double floor = FloorSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) body();
  const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  state.counters["x_floor"] = own / floor;
  state.SetItemsProcessed(state.iterations() * Spreads * FramesPerSpread);
}

void BM_SnapshotAllSpreadSlots(benchmark::State& state) {
  const auto p = Album();
  RunAgainstFloor(state, [&] {
    TSpreadSlotSnapshotArray snapshot = SnapshotAllSpreadSlots(p.get());
    benchmark::DoNotOptimize(snapshot.data());
  });
}
BENCHMARK(BM_SnapshotAllSpreadSlots)->Unit(benchmark::kMicrosecond);

void BM_RestoreAllSpreadSlots(benchmark::State& state) {
  const auto p = Album();
  const TSpreadSlotSnapshotArray snapshot = SnapshotAllSpreadSlots(p.get());
  RunAgainstFloor(state, [&] {
    RestoreAllSpreadSlots(p.get(), snapshot);
    benchmark::DoNotOptimize(p->Spreads().back()->Slots().data());
  });
  if (p->Spreads().back()->Slots().size() != size_t(FramesPerSpread)) state.SkipWithError("restore lost frames");
}
BENCHMARK(BM_RestoreAllSpreadSlots)->Unit(benchmark::kMicrosecond);

// Seconds per whole-album snapshot of the album.
double SnapshotSeconds(const TAlbumProject& AProject) {
  constexpr int reps = 2000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) {
    TSpreadSlotSnapshotArray snapshot = SnapshotAllSpreadSlots(&AProject);
    benchmark::DoNotOptimize(snapshot.data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

// Every spread re-spaced; the gap alternates so that every pass moves frames.
void BM_ReflowSpreadGaps(benchmark::State& state) {
  const auto p = Album();
  const double snapshot = SnapshotSeconds(*p);
  bool wide = false;
  int moved = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    wide = !wide;
    for (auto& spread : p->Spreads())
      if (ReflowSpreadGaps(*spread, {}, wide ? 0.03 : 0.01, wide ? 0.03 : 0.01)) ++moved;
  }
  const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  state.counters["x_snapshot"] = own / snapshot;
  state.SetItemsProcessed(state.iterations() * Spreads * FramesPerSpread);
  if (moved != int(state.iterations()) * Spreads) state.SkipWithError("a pass left a spread unchanged");
}
BENCHMARK(BM_ReflowSpreadGaps)->Unit(benchmark::kMicrosecond);

// Seconds per whole-album restore of the album's frames.
double RestoreAllSeconds(TAlbumProject& AProject) {
  const TSpreadSlotSnapshotArray snapshot = SnapshotAllSpreadSlots(&AProject);
  constexpr int reps = 200;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) {
    RestoreAllSpreadSlots(&AProject, snapshot);
    benchmark::DoNotOptimize(AProject.Spreads().back()->Slots().data());
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

// The undo of a whole-album layout change: one layout step per spread, all
// undone, against one whole-album restore of the same album. The window's
// refreshes after each undo are not part of it.
void BM_UndoPasteChain(benchmark::State& state) {
  const auto p = Album();
  const double restoreAll = RestoreAllSeconds(*p);
  TPageThumbnailCache thumbs;
  TSpreadEditState edit;
  TUndoHistory history;
  double own = 0;
  int undone = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int s = 0; s < Spreads; ++s) {
      auto step = std::make_unique<TUndoStep>();
      step->Kind = uskPasteLamina;
      step->SpreadIndex = s;
      step->PasteLayout = true;
      step->Before = step->After = SnapshotAllSlots(*p->Spreads()[size_t(s)]);
      history.RegisterUndoStep(std::move(step));
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    TUndoRestoreRefresh refresh;
    while (RunUndoRedo(p.get(), thumbs, edit, history, true, refresh)) ++undone;
    own += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    history.DiscardUndoHistory();
    state.ResumeTiming();
  }
  state.counters["x_restore_all"] = own / double(state.iterations()) / restoreAll;
  state.SetItemsProcessed(state.iterations() * Spreads * FramesPerSpread);
  if (undone != int(state.iterations()) * Spreads) state.SkipWithError("an undo failed");
}
BENCHMARK(BM_UndoPasteChain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
