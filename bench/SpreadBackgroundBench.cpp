// The background picture of a spread: a 24 Mpx JPEG decoded into the cache
// (at most 1,500 px, colour policy and orientation applied) against djpeg
// -scale 1/4 of the same file (a separate process, so the floor includes its
// start-up); a spread whose picture is already cached: the look-up against
// the decode it saves, and the paint against the same paint with page colours
// only. Counter "ratio": the case's time over its floor's in the same run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

#include "GeneratedPhotos.h"
#include "canvas/USpreadBackground.h"

namespace {

const QString& PhotoFile() {
  static QTemporaryDir dir;
  static const QString file = WriteGeneratedPhoto(dir.path(), 0, 6000, 4000);
  return file;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double& DjpegSeconds() {
  static double s = 0;
  return s;
}

double& DecodeSeconds() {
  static double s = 0;
  return s;
}

double& ColoursOnlySeconds() {
  static double s = 0;
  return s;
}

void BM_Floor_Djpeg4(benchmark::State& state) {
  const QStringList args{QStringLiteral("-scale"), QStringLiteral("1/4"), QStringLiteral("-outfile"),
                         QStringLiteral("/dev/null"), PhotoFile()};
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (QProcess::execute(QStringLiteral("djpeg"), args) != 0) state.SkipWithError("djpeg failed");
    total += Seconds(t0);
  }
  DjpegSeconds() = total / double(state.iterations());
}

void BM_BackgroundBitmapDecode(benchmark::State& state) {
  double total = 0;
  for (auto _ : state) {
    TBackgroundBitmapCache cache;
    QString error;
    const auto t0 = std::chrono::steady_clock::now();
    const QImage* picture = cache.Load(PhotoFile(), iomExifCanonical, error);
    total += Seconds(t0);
    if (!picture) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(picture);
  }
  DecodeSeconds() = total / double(state.iterations());
  if (DjpegSeconds() > 0) state.counters["ratio"] = DecodeSeconds() / DjpegSeconds();
}

// The refresh's second request for a file another spread already loaded.
void BM_CachedBackgroundLookup(benchmark::State& state) {
  TBackgroundBitmapCache cache;
  QString error;
  if (!cache.Load(PhotoFile(), iomExifCanonical, error)) state.SkipWithError("decode failed");
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(cache.Load(PhotoFile(), iomExifCanonical, error));
    total += Seconds(t0);
  }
  if (DecodeSeconds() > 0) state.counters["ratio"] = total / double(state.iterations()) / DecodeSeconds();
}

// A 1200 x 600 canvas page, the picture over the whole spread.
void PaintSpread(benchmark::State& state, bool APicture) {
  TBackgroundBitmapCache cache;
  QString error;
  TAlbumSpread spread;
  spread.BackgroundImageFile = PhotoFile();
  spread.BackgroundImageScope = 2;
  spread.BackgroundImageZoom = 1.3;
  if (!cache.Load(PhotoFile(), iomExifCanonical, error)) state.SkipWithError("decode failed");
  QImage canvas(1300, 700, QImage::Format_RGB32);
  QPainter p(&canvas);
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    PaintSpreadBackground(p, QRect(50, 50, 1200, 600), spread,
                          APicture ? cache.Find(spread.BackgroundImageFile) : nullptr);
    total += Seconds(t0);
  }
  const double each = total / double(state.iterations());
  if (!APicture) ColoursOnlySeconds() = each;
  if (APicture && ColoursOnlySeconds() > 0) state.counters["ratio"] = each / ColoursOnlySeconds();
}

void BM_Floor_PageColoursOnly(benchmark::State& state) { PaintSpread(state, false); }
void BM_CachedBackgroundPaint(benchmark::State& state) { PaintSpread(state, true); }

}  // namespace

BENCHMARK(BM_Floor_Djpeg4)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BackgroundBitmapDecode)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CachedBackgroundLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor_PageColoursOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedBackgroundPaint)->Unit(benchmark::kMicrosecond);
