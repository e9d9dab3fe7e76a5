// The undo step of a command that lays new frames on a spread (a template
// click, a new suggestion, guide detection): a spread of 12 frames and 40 text
// objects, 20 between the frames and 20 above them, takes a template of 12
// frames (the objects keep their Z: the step holds the frames) or of 16
// frames (the objects above are raised: the step holds their Z too). Each
// iteration applies the template as one step, undoes it, redoes it and undoes
// it again, back to where it started.
// The guided steps on the same spread: its recomposition without one of its
// photos (one layout step), and the move of one of its photos to a second
// spread of four frames (one step over both spreads). And the add step of an
// empty frame, which raises the 20 objects above every frame over it.
// Counters, against a floor in the same run, a plain copy of the spread's
// data (its frames and its objects as values):
//   step_bytes / floor_bytes = x_bytes: what the step holds over the copy;
//   x_floor: an iteration's time over the copy's (for the guided steps
//   mostly the layout engine's composition).
// Run: build/bin/bench_frame_step

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "canvas/UEditSession.h"

namespace {

constexpr int kFrames = 12;
constexpr int kObjects = 40;

// A grid template of ACount frames, ACols across.
std::unique_ptr<TAlbumTemplate> Grid(int ACount, int ACols) {
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = tpl->Name = QStringLiteral("grade %1").arg(ACount);
  const int rows = (ACount + ACols - 1) / ACols;
  for (int k = 0; k < ACount; ++k)
    tpl->AddSlot(0.02 + (k % ACols) * 0.96 / ACols, 0.03 + (k / ACols) * 0.94 / rows, 0.9 / ACols, 0.88 / rows);
  return tpl;
}

// A session on one spread of kFrames filled frames and kObjects texts, and a
// second spread of four frames holding the next photos; template 0 has 12
// frames, template 1 has 16.
std::unique_ptr<TEditSession> Session() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(2);
  p->SetSpreadWidthCm(60);
  p->SetSpreadHeightCm(30);
  for (int i = 0; i < kFrames + 4; ++i) p->PhotoFiles() << QStringLiteral("/fotos/IMG_%1.jpg").arg(i);
  for (int k = 0; k < 4; ++k) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = 0.02 + k * 0.245;
    slot->Y = 0.1;
    slot->Width = 0.22;
    slot->Height = 0.8;
    slot->PhotoIndex = kFrames + k;
    p->Spreads()[1]->Slots().push_back(std::move(slot));
  }
  TAlbumSpread& spread = *p->Spreads()[0];
  for (int k = 0; k < kFrames; ++k) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = 0.02 + (k % 4) * 0.24;
    slot->Y = 0.05 + (k / 4) * 0.31;
    slot->Width = 0.22;
    slot->Height = 0.29;
    slot->PhotoIndex = k;
    slot->PhotoZoom = 1.2;
    spread.Slots().push_back(std::move(slot));
  }
  for (int i = 0; i < kObjects; ++i) {
    auto text = std::make_unique<TSpreadObject>();
    text->Kind = sokText;
    text->Text = QStringLiteral("Legenda da foto %1 do casamento").arg(i);
    text->DisplayName = QStringLiteral("Texto %1").arg(i);
    // Between frames i and i + 1, or on and above the last frame.
    text->ZOrder = i < kObjects / 2 ? 0.5 + i * 0.5 : kFrames - 1 + (i - kObjects / 2) * 0.1;
    spread.Objects().push_back(std::move(text));
  }
  auto session = std::make_unique<TEditSession>();
  session->SetProject(std::move(p));
  for (int n = 1; n <= 16; ++n) session->Templates().Items.push_back(Grid(n, 4));
  std::swap(session->Templates().Items[0], session->Templates().Items[11]);  // 12 frames first
  std::swap(session->Templates().Items[1], session->Templates().Items[15]);  // then 16
  session->Edit().CurrentSpread = 0;
  return session;
}

// What a plain copy of the spread's frames and objects takes.
double CopyBytes(const TAlbumSpread& ASpread) {
  double bytes = double(ASpread.Slots().size() * sizeof(TSlotGeom));
  for (const auto& o : ASpread.Objects())
    bytes += double(sizeof(TSpreadObject)) +
             double(o->Text.size() + o->DisplayName.size() + o->FontName.size() + o->FilePath.size() +
                    o->MaskPng.size()) *
                 sizeof(QChar);
  return bytes;
}

// What one step holds.
double StepBytes(const TUndoStep& AStep) {
  const auto frames = [](const TSlotGeomArray& A) { return double(A.capacity() * sizeof(TSlotGeom)); };
  const auto z = [](const TObjectZArray& A) { return double(A.capacity() * sizeof(double)); };
  return double(sizeof(TUndoStep)) + frames(AStep.Before) + frames(AStep.After) + z(AStep.ZBefore) +
         z(AStep.ZAfter) + frames(AStep.Before2) + frames(AStep.After2) + z(AStep.ZBefore2) + z(AStep.ZAfter2) +
         double((AStep.SelBefore.capacity() + AStep.SelAfter.capacity() + AStep.Indices.capacity()) * sizeof(int));
}

// Seconds per plain copy of the spread's frames and objects as values.
double FloorSeconds(const TAlbumSpread& ASpread) {
  constexpr int reps = 20000;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reps; ++i) {
    TSlotGeomArray frames = SnapshotAllSlots(ASpread);
    std::vector<TSpreadObject> objects;
    objects.reserve(ASpread.Objects().size());
    for (const auto& o : ASpread.Objects()) objects.push_back(*o);
    benchmark::DoNotOptimize(frames.data());
    benchmark::DoNotOptimize(objects.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / reps;
}

// Runs ACommand as one step on a fresh session, then undo, redo and undo,
// each iteration; the counters as above.
void RunStepBench(benchmark::State& state, const std::function<void(TEditSession&)>& ACommand) {
  const auto session = Session();
  const TAlbumSpread& spread = *session->Project()->Spreads()[0];
  const double floorBytes = CopyBytes(spread);
  const double floor = FloorSeconds(spread);
  double stepBytes = 0;
  bool ok = true;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    session->Edit().CurrentSpread = 0;
    ACommand(*session);
    ok = ok && session->Undo().UndoStack().size() == 1;
    if (ok) stepBytes = StepBytes(*session->Undo().UndoStack().back());
    TUndoRestoreRefresh refresh;
    ok = session->UndoRedo(true, refresh) && session->UndoRedo(false, refresh) && session->UndoRedo(true, refresh) &&
         ok;
    session->Undo().DiscardUndoHistory();  // its redo stack
  }
  const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                     double(state.iterations());
  state.counters["step_bytes"] = stepBytes;
  state.counters["floor_bytes"] = floorBytes;
  state.counters["x_bytes"] = stepBytes / floorBytes;
  state.counters["x_floor"] = own / floor;
  if (!ok) state.SkipWithError("a step was not recorded or not restored");
}

void BM_TemplateStep(benchmark::State& state) {
  const int templateIndex = int(state.range(0));
  RunStepBench(state, [templateIndex](TEditSession& S) {
    TIntArray photos;
    std::vector<double> angles;
    S.CurrentSpreadPhotos(photos, angles);
    S.ApplyTemplateKeepingPhotos(templateIndex, photos, angles, {});
  });
}
BENCHMARK(BM_TemplateStep)->Arg(0)->Arg(1)->ArgName("template")->Unit(benchmark::kMicrosecond);

// 0: the spread recomposed without its last photo; 1: its photo 0 moved to
// the second spread.
void BM_GuidedStep(benchmark::State& state) {
  const bool move = state.range(0) == 1;
  RunStepBench(state, [move](TEditSession& S) {
    if (move) {
      S.GuidedMovePhoto(0, 1, 0, 0);
    } else {
      TIntArray photos = S.CurrentSpreadPhotoIndices();
      photos.pop_back();
      S.RecomposeGuidedSpread(0, photos);
    }
  });
}
BENCHMARK(BM_GuidedStep)->Arg(0)->Arg(1)->ArgName("move")->Unit(benchmark::kMicrosecond);

// An empty frame added on top: the 20 objects above every frame are raised over it.
void BM_AddFrameStep(benchmark::State& state) {
  RunStepBench(state, [](TEditSession& S) { S.AddEmptyFrame(); });
}
BENCHMARK(BM_AddFrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
