// The automatic layout of a whole album: every spread compares the library
// templates that can take its photos, may consult the synthesiser, and assigns
// the photos. Run on the main thread when the user asks for the layout.

#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <chrono>
#include <memory>
#include <random>

#include "layout/UEditorialLayout.h"
#include "layout/ULayoutSynth.h"
#include "model/UTemplateLibrary.h"

namespace {

constexpr double kSpreadW = 60, kSpreadH = 30;

// Ten templates per slot count 1..12: cells in one to three rows with a seeded
// margin and first-row height.
std::unique_ptr<TTemplateLibrary> GeneratedLibrary() {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<double> margin(0.02, 0.06), share(0.3, 0.7);
  auto lib = std::make_unique<TTemplateLibrary>();
  for (int n = 1; n <= 12; ++n)
    for (int variant = 0; variant < 10; ++variant) {
      auto tpl = std::make_unique<TAlbumTemplate>();
      tpl->Name = QStringLiteral("gen %1-%2").arg(n).arg(variant);
      const int rows = std::min(n, 1 + int(rng() % 3));
      const double m = margin(rng), gap = 0.01;
      // The first row takes a seeded share; the others split the rest.
      const double usable = 1 - 2 * m - gap * (rows - 1);
      std::vector<double> heights;
      heights.push_back(rows == 1 ? usable : usable * share(rng));
      for (int r = 1; r < rows; ++r) heights.push_back((usable - heights[0]) / (rows - 1));
      double y = m;
      int placed = 0;
      for (int r = 0; r < rows; ++r) {
        const int cells = (n - placed) / (rows - r);
        const double w = (1 - 2 * m - gap * (cells - 1)) / cells;
        for (int c = 0; c < cells; ++c) tpl->AddSlot(m + c * (w + gap), y, w, heights[size_t(r)]);
        placed += cells;
        y += heights[size_t(r)] + gap;
      }
      lib->Items.push_back(std::move(tpl));
    }
  return lib;
}

TComposeRequest Request(const TTemplateLibrary* lib, int photos, int spreads, bool withFaces) {
  std::mt19937 rng(77u + unsigned(photos));
  std::uniform_int_distribution<int> shape(0, 9), stars(0, 3);
  std::uniform_real_distribution<double> pos(0.05, 0.7);
  TComposeRequest r;
  r.Templates = lib;
  r.SpreadCount = spreads;
  r.SpreadWidthCm = kSpreadW;
  r.SpreadHeightCm = kSpreadH;
  r.MixTags = true;
  for (int i = 0; i < photos; ++i) {
    TEditorialItem item;
    item.PhotoIndex = i;
    item.Score = stars(rng);
    r.Seq.push_back(item);
    const int s = shape(rng);
    const double ratio = s < 5 ? 1.5 : (s < 9 ? 2.0 / 3.0 : 1.0);
    r.PhotoRatios.push_back(ratio);
    if (withFaces) {
      TPhotoFaceInfo info;
      info.OrientedRatio = ratio;
      info.ExifOrient = 1;
      TFaceInfo face;
      face.X = pos(rng);
      face.Y = pos(rng);
      face.W = 0.12;
      face.H = 0.16;
      face.Confidence = 0.9;
      info.Faces.push_back(face);
      r.PhotoFaces.push_back(info);
    }
  }
  return r;
}

double Binomial(int n, int k) {
  double c = 1;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return c;
}

// Size of the assignment search for k photos: the full permutation tree up to
// MAX_PERM_SLOTS (which the pruned search visits a small part of), else the
// greedy pass (k x k) plus one swap pass.
double AssignmentNodes(int k) {
  if (k > MAX_PERM_SLOTS) return double(k) * k + double(k) * (k - 1) / 2;
  double nodes = 1, level = 1;
  for (int i = 0; i < k; ++i) {
    level *= (k - i);
    nodes += level;
  }
  return nodes;
}

// Work counters read from one diagnostic run (outside the timing).
void SetCounters(benchmark::State& state, const TComposeRequest& request) {
  LayoutSynth::ClearSynthCache();
  QStringList diag;
  const TLayoutPlan plan = ComposeLayout(request, &diag);
  static const QRegularExpression cand(QStringLiteral("^  cand .* slots=(\\d+) k=(\\d+) "));
  double templates = 0, combinations = 0, nodes = 0, lost = 0;
  for (const QString& line : diag) {
    const QRegularExpressionMatch m = cand.match(line);
    if (m.hasMatch()) {
      const int slotCount = m.captured(1).toInt(), k = m.captured(2).toInt();
      templates += 1;
      combinations += Binomial(slotCount, k);
      nodes += AssignmentNodes(k);
    }
    if (line.contains(QStringLiteral("não compete")) || line.contains(QStringLiteral("não superou"))) lost += 1;
  }
  state.counters["templates_considered"] = templates;
  state.counters["slot_combinations"] = combinations;
  state.counters["assignment_nodes"] = nodes;
  state.counters["synth_targets_computed"] = LayoutSynth::SynthCacheCount();
  state.counters["synth_challenges_lost"] = lost;
  state.counters["photos_placed"] = PlanPlacedCount(plan);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The third argument, when 1, also times one layout with the assignment
// search walking every permutation: exhaustive_ms and its ratio to this run.
void RunCompose(benchmark::State& state, bool withFaces) {
  static const auto lib = GeneratedLibrary();
  const TComposeRequest request = Request(lib.get(), int(state.range(0)), int(state.range(1)), withFaces);
  TFaceSwitchesGuard faces(withFaces, withFaces);
  SetCounters(state, request);
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    benchmark::DoNotOptimize(plan.data());
    total += Seconds(t0);
  }
  if (state.range(2) == 1) {
    ExhaustiveAssignmentSearch = true;
    const auto t0 = std::chrono::steady_clock::now();
    const TLayoutPlan plan = ComposeLayout(request, nullptr);
    const double exhaustive = Seconds(t0);
    ExhaustiveAssignmentSearch = false;
    benchmark::DoNotOptimize(plan.data());
    state.counters["exhaustive_ms"] = exhaustive * 1e3;
    state.counters["exhaustive_x"] = exhaustive / (total / double(state.iterations()));
  }
}

void BM_ComposeLayout(benchmark::State& state) { RunCompose(state, false); }
void BM_ComposeLayoutFaces(benchmark::State& state) { RunCompose(state, true); }

}  // namespace

// Photos, spreads, and whether to time the exhaustive search too. The 600-photo
// cases run at 1, 2, 3, 4, 5, 6, 7, 7.5, 8, 10 and 12 photos per spread.
BENCHMARK(BM_ComposeLayout)
    ->Args({60, 20, 0})
    ->Args({300, 40, 0})
    ->Args({600, 600, 0})
    ->Args({600, 300, 0})
    ->Args({600, 200, 0})
    ->Args({600, 150, 0})
    ->Args({600, 120, 0})
    ->Args({600, 100, 0})
    ->Args({600, 86, 0})
    ->Args({600, 80, 0})
    ->Args({600, 75, 1})
    ->Args({600, 60, 0})
    ->Args({600, 50, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeLayoutFaces)->Args({300, 40, 0})->Args({600, 75, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
