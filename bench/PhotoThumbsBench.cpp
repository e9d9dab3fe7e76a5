// Filling the photo column: 24-megapixel JPEGs without EXIF thumbnails
// through the strip's loaders (1, 2 and 4), against the floor of djpeg
// decoding the same files at 1/8 with as many processes running at once as
// there are loaders, measured just before each run. Reports photos per second
// and the ratio to that floor (goal at least 0.9). KELVORA_BENCH_PHOTOS sets
// the number of files (300 by default).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "photos/UVYXPhotoThumbs.h"
#include "render/UJpegWriter.h"

namespace {

struct TPhotoSet {
  QTemporaryDir Dir;
  QStringList Files;
};

// One 6000 x 4000 picture with smooth gradients and fine texture, encoded
// once; every further file is a hard link to it.
TPhotoSet& Photos() {
  static TPhotoSet set = [] {
    TPhotoSet s;
    const int n = qEnvironmentVariableIsSet("KELVORA_BENCH_PHOTOS") ? qEnvironmentVariableIntValue("KELVORA_BENCH_PHOTOS")
                                                                    : 300;
    QImage img(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x)
        line[x] = qRgb((x / 24 + y / 97) & 0xFF, (y / 16 + ((x * 7) ^ y) % 23) & 0xFF, ((x + y) / 40) & 0xFF);
    }
    const QString first = s.Dir.filePath(QStringLiteral("photo000.jpg"));
    if (!WriteJpegWithICC(img, first, 90, 300, {})) return s;
    s.Files << first;
    for (int i = 1; i < n; ++i) {
      const QString f = s.Dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar('0')));
      if (::link(QFile::encodeName(first).constData(), QFile::encodeName(f).constData()) != 0) break;
      s.Files << f;
    }
    return s;
  }();
  return set;
}

// Photos per second of djpeg decoding the files at 1/8 with `lanes` processes
// running at once; 0 when djpeg is not installed.
double DjpegPerSecond(const QStringList& files, int lanes) {
  const QString djpeg = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
  if (djpeg.isEmpty()) return 0;
  QElapsedTimer t;
  t.start();
  std::vector<std::unique_ptr<QProcess>> running;
  qsizetype next = 0;
  while (next < files.size() || !running.empty()) {
    while (next < files.size() && int(running.size()) < lanes) {
      auto p = std::make_unique<QProcess>();
      p->setStandardOutputFile(QProcess::nullDevice());
      p->start(djpeg, {QStringLiteral("-scale"), QStringLiteral("1/8"), files[next++]});
      running.push_back(std::move(p));
    }
    running.front()->waitForFinished(-1);
    running.erase(running.begin());
  }
  return double(files.size()) / (double(t.nsecsElapsed()) / 1e9);
}

void BM_FillPhotoColumn(benchmark::State& state) {
  TPhotoSet& set = Photos();
  if (set.Files.isEmpty()) {
    state.SkipWithError("could not write the photos");
    return;
  }
  const int loaders = int(state.range(0));
  QList<int> indices;
  for (int i = 0; i < set.Files.size(); ++i) indices << i;
  double seconds = 0, floorPerSecond = 0;
  for (auto _ : state) {
    state.PauseTiming();
    floorPerSecond += DjpegPerSecond(set.Files, loaders);
    state.ResumeTiming();
    TVYXPhotoThumbs strip;
    strip.SetThreadCount(loaders);
    QElapsedTimer t;
    t.start();
    strip.SetItems(set.Files, indices);
    // Every result arrives as an event: sleep until the next one rather than
    // spin, so the loaders keep the processor.
    const auto allDone = [&] {
      for (int i = strip.ItemCount() - 1; i >= 0; --i)
        if (strip.Item(i).State < mtsDone) return false;
      return true;
    };
    while (!allDone()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    seconds += double(t.nsecsElapsed()) / 1e9;
    if (strip.Item(0).State != mtsDone) state.SkipWithError("a photo did not load");
  }
  const double perSecond = double(set.Files.size()) * double(state.iterations()) / seconds;
  state.counters["photos_per_s"] = perSecond;
  if (floorPerSecond > 0) {
    floorPerSecond /= double(state.iterations());
    state.counters["djpeg_floor_per_s"] = floorPerSecond;
    state.counters["ratio"] = perSecond / floorPerSecond;
  }
}
BENCHMARK(BM_FillPhotoColumn)->Arg(1)->Arg(2)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
