// Building and destroying the main window with a library of 200 templates,
// and the right panel's inspector alone.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "app/UMain.h"
#include "model/UTemplateLibrary.h"
#include "panels/USlotInspector.h"
#include "platform/DataDir.h"

static void BM_MainWindowCreateDestroy(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("LOCALAPPDATA", dir.path().toUtf8());
  qputenv("TMPDIR", dir.path().toUtf8());
  TTemplateLibrary lib;
  for (int i = 0; i < 200; ++i) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Name = QStringLiteral("Modelo %1").arg(i);
    for (int k = 0; k <= i % 6; ++k) tpl->AddSlot(0.02 + 0.16 * k, 0.1, 0.14, 0.8);
    lib.Items.push_back(std::move(tpl));
  }
  if (!lib.SaveJsonFolder(NativeTemplatesFolder(VYXDataDir()))) state.SkipWithError("templates not written");
  for (auto _ : state) {
    TFrmMain w;
    benchmark::DoNotOptimize(w.Templates().Count());
  }
}
BENCHMARK(BM_MainWindowCreateDestroy)->Unit(benchmark::kMillisecond);

// The right panel's inspector with its object panel, built once per window.
static void BM_SlotInspectorCreateDestroy(benchmark::State& state) {
  for (auto _ : state) {
    TSlotInspector inspector;
    benchmark::DoNotOptimize(inspector.ObjectPanel());
  }
}
BENCHMARK(BM_SlotInspectorCreateDestroy)->Unit(benchmark::kMillisecond);
