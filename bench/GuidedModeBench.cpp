// Guided recomposition of a spread of 16 photos through the window against
// the layout engine's guided composition of the same photos called directly,
// timed in the same run: "x_engine" is the window's time over the engine's
// (the window adds the photo headers, the quarter turns, the snapshots and
// the refreshes).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "GeneratedPhotos.h"
#include "app/UMain.h"
#include "canvas/UGuidedSpread.h"
#include "layout/UGuidedLocalOps.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Columns of 1 to 4 frames and grids of 3 x 3 and 4 x 4.
void LoadTemplates(TTemplateLibrary& ALibrary) {
  for (int n = 1; n <= 4; ++n) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Name = QStringLiteral("colunas %1").arg(n);
    for (int c = 0; c < n; ++c) tpl->AddSlot(0.05 + c * 0.9 / n, 0.05, 0.9 / n * 0.95, 0.9);
    ALibrary.Items.push_back(std::move(tpl));
  }
  for (int side : {3, 4}) {
    auto grid = std::make_unique<TAlbumTemplate>();
    grid->Name = QStringLiteral("grade %1").arg(side);
    const double cell = 0.9 / side;
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c) grid->AddSlot(0.05 + c * cell, 0.05 + r * cell, cell * 0.9, cell * 0.9);
    ALibrary.Items.push_back(std::move(grid));
  }
}

void BM_GuidedRecompose16(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("LOCALAPPDATA", dir.path().toUtf8());
  qputenv("TMPDIR", dir.path().toUtf8());
  auto project = std::make_unique<TAlbumProject>();
  project->SetSpreadCount(2);
  project->SetSpreadWidthCm(60);
  project->SetSpreadHeightCm(30);
  TIntArray photos;
  for (int i = 0; i < 16; ++i) {
    project->PhotoFiles() << (i % 3 ? WriteGeneratedPhoto(dir.path(), i, 300, 200)
                                    : WriteGeneratedPhoto(dir.path(), i, 200, 300));
    photos.push_back(i);
  }

  TFrmMain w;
  LoadTemplates(w.Session().Templates());
  w.SetProject(std::move(project));
  w.SetGuidedMode(true);
  // The engine's input, read once: its time is the composition alone.
  TDblArray ratios;
  TIntArray scores;
  GuidedRatiosScoresFor(w.Project(), 1, photos, ratios, scores);

  double windowS = 0, engineS = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    if (!w.TryRecomposeGuidedSpread(0, photos)) state.SkipWithError("window recomposition failed");
    windowS += Seconds(start);
    start = Clock::now();
    TSpreadPlan winner;
    if (!GuidedComposeSpreadInPlace(w.Project(), &w.Session().Templates(), 1, photos, ratios, scores, winner, nullptr))
      state.SkipWithError("engine composition failed");
    engineS += Seconds(start);
  }
  const double n = double(state.iterations());
  state.counters["window_ms"] = windowS / n * 1e3;
  state.counters["engine_ms"] = engineS / n * 1e3;
  state.counters["x_engine"] = windowS / engineS;
}
BENCHMARK(BM_GuidedRecompose16)->Unit(benchmark::kMillisecond);

}  // namespace
