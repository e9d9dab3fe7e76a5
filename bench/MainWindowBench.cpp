// Building and destroying the main window with a library of 200 templates,
// the right panel's inspector alone, and the window's memory with a large album.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <string>

#include "PeakMemory.h"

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
    benchmark::DoNotOptimize(w.Session().Templates().Count());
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

// The window's memory with an album of 250 spreads of 8 photos, every spread
// visited: what it holds then ("open_MB", over the empty window) and the peak
// of a save from the window ("save_peak_MB", over the same), with the share of
// one spread of it ("per_spread_MB").
static void BM_WindowMemoryWith250Spreads(benchmark::State& state) {
  QTemporaryDir dir;
  qputenv("LOCALAPPDATA", dir.path().toUtf8());
  qputenv("TMPDIR", dir.path().toUtf8());
  const QDir photos(QStringLiteral(KELVORA_SHARED_DATA_DIR "/photos"));
  const QStringList names = {"astronaut.jpg", "grace_hopper.jpg", "rocket.jpg", "coffee.png", "camera.png"};
  constexpr int kSpreads = 250;
  const QString file = dir.filePath(QStringLiteral("álbum.vyxa"));
  {
    TAlbumProject album;
    album.SetSpreadCount(kSpreads);
    for (const QString& name : names) album.PhotoFiles().append(photos.filePath(name));
    for (int s = 0; s < kSpreads; ++s)
      for (int k = 0; k < 8; ++k) {
        auto slot = std::make_unique<TPhotoSlot>();
        slot->X = 0.02 + 0.245 * (k % 4);
        slot->Y = 0.04 + 0.48 * (k / 4);
        slot->Width = 0.225;
        slot->Height = 0.44;
        slot->PhotoIndex = (s + k) % int(names.size());
        album.Spreads()[size_t(s)]->Slots().push_back(std::move(slot));
      }
    album.SaveToFile(file);
  }
  const auto residentMb = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0) return double(std::stoll(line.substr(6))) / 1024.0;
    return 0.0;
  };
  for (auto _ : state) {
    TFrmMain w;
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    const double empty = residentMb();
    w.SetProject(TAlbumProject::LoadFromFile(file));
    // Every spread visited, so that each has its page thumbnail.
    for (int spread = 0; spread < kSpreads; ++spread) {
      w.NavigateToSpread(spread);
      for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
      }
    }
    const double open = residentMb() - empty;
    if (!ResetPeak()) state.SkipWithError("the peak cannot be reset here");
    w.Project()->SetModified(true);
    w.SaveProjectClick();
    const double save = PeakResidentBytes() / (1024.0 * 1024.0) - empty;
    state.counters["open_MB"] = open;
    state.counters["save_peak_MB"] = save;
    state.counters["per_spread_MB"] = save / kSpreads;
  }
}
BENCHMARK(BM_WindowMemoryWith250Spreads)->Iterations(1)->Unit(benchmark::kMillisecond);
