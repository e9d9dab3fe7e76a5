// Learning new templates at a save: an album of 60 spreads of 12 frames
// against a library of 1,000 templates of 12 slots each that share all but
// one rectangle with the spreads (so every comparison pairs eleven frames
// before it fails), against the project file write of the same album in the
// same run, the floor every save pays anyway. "x_floor" is learning's time
// over the write's.
//   BM_LearnAtASave/0: the album's layouts are known (the usual save: nothing
//     is written, every spread is compared with the whole library).
//   BM_LearnAtASave/1: none is known (the first save: 60 template files are
//     written too).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QRectF>
#include <QTemporaryDir>

#include "BenchTiming.h"
#include "canvas/UUserTemplates.h"
#include "model/UProjectFile.h"

namespace {

constexpr int kSpreads = 60, kFrames = 12, kTemplates = 1000;

// Frame k of a 4 x 3 grid; the last frame's height tells layouts apart.
QRectF GridFrame(int k, int variant) {
  const double w = 0.23, h = 0.3;
  const double height = k == kFrames - 1 ? 0.1 + variant * 0.0002 : h;
  return {0.02 + (k % 4) * 0.245, 0.02 + (k / 4) * 0.325, w, height};
}

std::unique_ptr<TAlbumProject> Album() {
  auto p = std::make_unique<TAlbumProject>();
  for (int i = 0; i < kSpreads * kFrames; ++i)
    p->PhotoFiles() << QStringLiteral("/home/fotógrafo/Casamento/IMG_%1.jpg").arg(i, 5, 10, QChar(u'0'));
  p->SetSpreadCount(kSpreads);
  int photo = 0;
  for (int s = 0; s < kSpreads; ++s)
    for (int k = 0; k < kFrames; ++k) {
      const QRectF r = GridFrame(k, kTemplates + s);
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = r.x(), slot->Y = r.y(), slot->Width = r.width(), slot->Height = r.height();
      slot->PhotoIndex = photo++;
      p->Spreads()[size_t(s)]->Slots().push_back(std::move(slot));
    }
  return p;
}

void FillLibrary(TTemplateLibrary& library) {
  library.Items.clear();
  for (int t = 0; t < kTemplates; ++t) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = QStringLiteral("template_%1").arg(t, 4, 10, QChar(u'0'));
    for (int k = 0; k < kFrames; ++k) {
      const QRectF r = GridFrame(k, t);
      tpl->AddSlot(r.x(), r.y(), r.width(), r.height());
    }
    library.Items.push_back(std::move(tpl));
  }
}

void BM_LearnAtASave(benchmark::State& state) {
  const bool firstSave = state.range(0) == 1;
  QTemporaryDir dir;
  const QString base = dir.filePath(QStringLiteral("dados"));
  const auto album = Album();
  TTemplateLibrary library;
  FillLibrary(library);
  const QDate today(2026, 3, 7);
  if (LearnNovelTemplates(*album, library, base, today, u'/').Added != kSpreads)
    state.SkipWithError("every spread should be new to the library");

  const auto learn = [&] {
    if (firstSave) {
      library.Items.resize(kTemplates);  // the learned ones go again
      QDir(UserTemplatesFolder(base)).removeRecursively();
    }
    const TLearnResult result = LearnNovelTemplates(*album, library, base, today, u'/');
    if (result.Added != (firstSave ? kSpreads : 0)) state.SkipWithError("unexpected number learned");
  };
  for (auto _ : state) learn();

  // The floor: the project file of the same album written once.
  const QString projectFile = dir.filePath(QStringLiteral("álbum.vyxa"));
  const auto write = [&] { album->SaveToFile(projectFile); };
  const int reps = std::max(3, int(state.iterations()));
  write();  // warm
  const double floor = SecondsPer(reps, write);
  const double ours = SecondsPer(reps, learn);
  state.counters["learn_ms"] = ours * 1e3;
  state.counters["write_ms"] = floor * 1e3;
  state.counters["x_floor"] = ours / floor;
}
BENCHMARK(BM_LearnAtASave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
