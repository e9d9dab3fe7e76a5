// The background decoder: a 24 Mpx JPEG decoded as the worker does it (1/8
// for the organizer, 1/4 for the canvas, and full size for scale) against the
// floor measured in the same run: what djpeg -scale 1/N -dct fast -nosmooth
// does, libjpeg decoding the same file at the same scale and settings, here in
// the process into one kept buffer (no process start, no output file); and the
// time until all 16 canvas proxies of a full spread have arrived on the main
// thread. Counters: project_ms, floor_ms and their ratio, and the same in
// processor time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>
#include <map>

#include "canvas/UProxyWorker.h"
#include "platform/JpegDecoder.h"

#include "BenchTiming.h"
#include "JpegFloors.h"

namespace {

const QString& PhotoFile() {
  static QTemporaryDir dir;
  static const QString file = [] {
    QImage img(6000, 4000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, QColor(20, 60, 140));
    g.setColorAt(1, QColor(240, 180, 60));
    p.fillRect(img.rect(), g);
    for (int i = 0; i < 400; ++i) p.fillRect((i * 7919) % 5900, (i * 104729) % 3900, 100, 100, QColor::fromRgb(i * 2654435761u));
    p.end();
    const QString path = dir.filePath(QStringLiteral("foto24mpx.jpg"));
    img.save(path, "JPEG", 92);
    return path;
  }();
  return file;
}

std::map<int, TSpent>& Floors() {
  static std::map<int, TSpent> s;
  return s;
}

void BM_Floor_DjpegScale(benchmark::State& state) {
  const int denom = int(state.range(0));
  TPlainBuffer buffer;
  PlainDecodeFile(PhotoFile(), denom, buffer, pqFastest);  // the buffer made
  TSpent total;
  for (auto _ : state)
    total += Spent([&] { benchmark::DoNotOptimize(PlainDecodeFile(PhotoFile(), denom, buffer, pqFastest).constBits()); });
  Floors()[denom] = PerRun(total, int(state.iterations()));
  ReportAgainstFloor(state, Floors()[denom], Floors()[denom]);
}

void BM_WorkerDecode(benchmark::State& state) {
  const int denom = int(state.range(0));
  TSpent total;
  for (auto _ : state) {
    QImage img;
    bool ok = false;
    total += Spent([&] {
      if (denom == 1) {
        // Full size through the same decoder and mode, for scale.
        QString error;
        ok = DecodeJpegFileImage(PhotoFile(), {1, jdqFastest, false}, img, error);
      } else {
        ok = DecodeProxyJob(PhotoFile(), denom == 8 ? pjkOrganizerThumb : pjkCanvasProxy, img);
      }
    });
    if (!ok) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(img);
  }
  if (Floors().count(denom)) ReportAgainstFloor(state, PerRun(total, int(state.iterations())), Floors()[denom]);
}

// Sixteen 24 Mpx photos queued as canvas proxies; the time until the last
// one was delivered to the main thread.
void BM_SpreadOf16Proxies(benchmark::State& state) {
  QObject receiver;
  int arrived = 0;
  TProxyWorker worker(&receiver, [&](int, int, int, const QImage&) { ++arrived; });
  int generation = 0;
  for (auto _ : state) {
    arrived = 0;
    ++generation;
    for (int i = 0; i < 16; ++i) worker.Enqueue(i, generation, PhotoFile(), pjkCanvasProxy);
    while (arrived < 16) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  state.counters["photos_per_s"] = benchmark::Counter(16.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Floor_DjpegScale)->Arg(8)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerDecode)->Arg(8)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpreadOf16Proxies)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
