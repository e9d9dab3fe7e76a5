// Loading the template library from the per-user folder: 300 template files
// (native and user), as the main window does at start-up. Rebuilding the
// template strip offscreen with 50, 200 and 1,000 templates, against the floor
// of making and freeing as many bare cards (a panel with one label each) in the
// same run; "x_floor" is the rebuild's time over the floor's.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "BenchTiming.h"
#include "model/UTemplateLibrary.h"
#include "panels/UTemplateStrip.h"

namespace {

void WriteTemplates(const QString& folder, int count, const QString& idPrefix) {
  QDir().mkpath(folder);
  for (int i = 0; i < count; ++i) {
    TAlbumTemplate t;
    t.Id = idPrefix + QString::number(i);
    t.Name = QStringLiteral("Modelo %1").arg(i);
    const int slotCount = 1 + i % 8;
    for (int s = 0; s < slotCount; ++s) t.AddSlot(0.02 + s * 0.12, 0.05, 0.11, 0.9);
    QFile f(folder + QStringLiteral("/%1.json").arg(t.Id));
    if (f.open(QIODevice::WriteOnly)) f.write(TTemplateLibrary::TemplateToJson(t).toUtf8());
  }
}

void BM_LoadFromFolder300(benchmark::State& state) {
  QTemporaryDir dir;
  const QString base = dir.path() + u'/';
  WriteTemplates(NativeTemplatesFolder(base), 200, QStringLiteral("template_"));
  WriteTemplates(UserTemplatesFolder(base), 100, QStringLiteral("u_"));
  TTemplateLibrary lib;
  for (auto _ : state) {
    lib.LoadFromFolder(base);
    benchmark::DoNotOptimize(lib.Items.data());
  }
  if (lib.Count() != 300) state.SkipWithError("expected 300 templates");
  state.counters["templates"] = lib.Count();
}
BENCHMARK(BM_LoadFromFolder300)->Unit(benchmark::kMillisecond);

// The cards of the last pass freed, as the event loop frees them.
void FreeDeferred() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void BM_TemplateStripRebuild(benchmark::State& state) {
  const int count = int(state.range(0));
  TTemplateLibrary lib;
  for (int i = 0; i < count; ++i) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Name = QStringLiteral("Modelo %1").arg(i);
    for (int s = 0; s <= i % 8; ++s) tpl->AddSlot(0.02 + s * 0.12, 0.05, 0.11, 0.9);
    lib.Items.push_back(std::move(tpl));
  }
  TTemplateStrip strip(nullptr, 0x282525);
  strip.resize(1600, 128);
  strip.show();
  const auto rebuild = [&] {
    strip.Rebuild(lib, 0);
    FreeDeferred();
  };
  for (auto _ : state) rebuild();

  // The floor: the same number of bare cards made and freed.
  QWidget host;
  host.resize(1600, 128);
  host.show();
  const auto bare = [&] {
    for (QWidget* card : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) card->deleteLater();
    FreeDeferred();
    for (int i = 0; i < count; ++i) {
      auto* card = new QWidget(&host);
      card->setGeometry(8 + 158 * i, 7, 150, 98);
      new QLabel(lib.Items[size_t(i)]->Name, card);
      card->show();
    }
  };
  const int reps = std::max(3, int(state.iterations()));
  bare();  // warm
  const double floor = SecondsPer(reps, bare);
  const double ours = SecondsPer(reps, rebuild);
  state.counters["rebuild_ms"] = ours * 1e3;
  state.counters["floor_ms"] = floor * 1e3;
  state.counters["x_floor"] = ours / floor;
}
BENCHMARK(BM_TemplateStripRebuild)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
