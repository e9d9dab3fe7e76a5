// Loading the template library from the per-user folder: 300 template files
// (native and user), as the main window does at start-up.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/UTemplateLibrary.h"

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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
