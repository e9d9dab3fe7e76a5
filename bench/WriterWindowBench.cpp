// The file writer's last window: the time from the moment its bytes are on
// the disk (just before its last look at the file it replaces) until its
// new file has taken the name, the span in which a mark the user puts on the
// file could still be missed. Measured between the writer's two test hooks
// (after the sync, after the rename), so it holds the look and the rename
// themselves: an upper bound of the window. Floor, in the same run on files
// of the same size: one look (lstat) and one rename, the least any look
// followed by a rename takes. Run by hand: build/bin/bench_writer_window
// Counters: window_ms (mean), window_max_ms, floor_ms (mean), ratio.
#include <benchmark/benchmark.h>

#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <sys/stat.h>

namespace {

using TClock = std::chrono::steady_clock;

double Ms(TClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_WriterWindow(benchmark::State& state) {
  const QByteArray bytes(qsizetype(state.range(0)), 'k');
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("Álbum.pdf"));
  const QString spare = dir.filePath(QStringLiteral("spare.pdf"));
  if (!WriteFileAtomically(target, "old")) {
    state.SkipWithError("the first write failed");
    return;
  }
  TClock::time_point synced;
  double windowSum = 0, windowMax = 0, floorSum = 0;
  int runs = 0;
  TAtomicFileWriter::TestHookAfterSync = [&](const QString&) { synced = TClock::now(); };
  TAtomicFileWriter::TestHookAfterRename = [&](const QString&) {
    const double window = Ms(TClock::now() - synced);
    windowSum += window;
    windowMax = std::max(windowMax, window);
  };
  for (auto _ : state) {
    if (!WriteFileAtomically(target, bytes)) {
      state.SkipWithError("a write failed");
      break;
    }
    // The floor: the same bytes already on the disk, one look, one rename.
    state.PauseTiming();
    QFile floorFile(spare);
    floorFile.open(QIODevice::WriteOnly);
    floorFile.write(bytes);
    floorFile.flush();
    ::fsync(floorFile.handle());
    floorFile.close();
    const QByteArray from = QFile::encodeName(spare), to = QFile::encodeName(target);
    const TClock::time_point start = TClock::now();
    struct stat st {};
    ::lstat(to.constData(), &st);
    std::rename(from.constData(), to.constData());
    floorSum += Ms(TClock::now() - start);
    ++runs;
    state.ResumeTiming();
  }
  TAtomicFileWriter::TestHookAfterSync = nullptr;
  TAtomicFileWriter::TestHookAfterRename = nullptr;
  if (runs == 0) return;
  state.counters["window_ms"] = windowSum / runs;
  state.counters["window_max_ms"] = windowMax;
  state.counters["floor_ms"] = floorSum / runs;
  if (floorSum > 0) state.counters["ratio"] = windowSum / floorSum;
}

}  // namespace

// A project file, a 256 KB file, and a PDF of the size of a real album's.
BENCHMARK(BM_WriterWindow)->Arg(4 << 10)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterWindow)->Arg(256 << 10)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriterWindow)->Arg(54 << 20)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
