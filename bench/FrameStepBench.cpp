// The undo step of a command that lays new frames on a spread (a template
// click, a new suggestion, guide detection): a spread of 12 frames and 40 text
// objects, 20 between the frames and 20 above them, takes a template of 12
// frames (the objects keep their Z: the step holds the frames) or of 16
// frames (the objects above are raised: the step holds their Z too). Each
// iteration applies the template as one step, undoes it, redoes it and undoes
// it again, back to where it started.
// Counters, against a floor in the same run, a plain copy of the spread's
// data (its frames and its objects as values):
//   step_bytes / floor_bytes = x_bytes: what the step holds over the copy;
//   x_floor: an iteration's time over the copy's.
// Run: build/bin/bench_frame_step

#include <benchmark/benchmark.h>

#include <chrono>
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

// A session on one spread of kFrames filled frames and kObjects texts;
// template 0 has 12 frames, template 1 has 16.
std::unique_ptr<TEditSession> Session() {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(1);
  for (int i = 0; i < kFrames; ++i) p->PhotoFiles() << QStringLiteral("/fotos/IMG_%1.jpg").arg(i);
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
  session->Templates().Items.push_back(Grid(12, 4));
  session->Templates().Items.push_back(Grid(16, 4));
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
         z(AStep.ZAfter) + double((AStep.SelBefore.capacity() + AStep.SelAfter.capacity()) * sizeof(int));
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

void BM_TemplateStep(benchmark::State& state) {
  const int templateIndex = int(state.range(0));
  const auto session = Session();
  const TAlbumSpread& spread = *session->Project()->Spreads()[0];
  const double floorBytes = CopyBytes(spread);
  const double floor = FloorSeconds(spread);
  TIntArray photos;
  std::vector<double> angles;
  session->CurrentSpreadPhotos(photos, angles);
  double stepBytes = 0;
  bool ok = true;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    session->ApplyTemplateKeepingPhotos(templateIndex, photos, angles, {});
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
BENCHMARK(BM_TemplateStep)->Arg(0)->Arg(1)->ArgName("template")->Unit(benchmark::kMicrosecond);

}  // namespace
