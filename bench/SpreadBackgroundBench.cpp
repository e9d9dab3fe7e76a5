// The background picture of a spread: a 24 Mpx JPEG decoded into the cache
// (at most 1,500 px, colour policy and orientation applied) against djpeg
// -scale 1/4 of the same file (a separate process, so the floor includes its
// start-up), and the paint of a spread whose picture is already cached
// against the same paint with page colours only. Counter "ratio": the case's
// time over its floor's in the same run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

#include "canvas/USpreadBackground.h"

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
    for (int i = 0; i < 400; ++i)
      p.fillRect((i * 7919) % 5900, (i * 104729) % 3900, 100, 100, QColor::fromRgb(i * 2654435761u));
    p.end();
    const QString path = dir.filePath(QStringLiteral("fundo 24mpx.jpg"));
    img.save(path, "JPEG", 92);
    return path;
  }();
  return file;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double& DjpegSeconds() {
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
  if (DjpegSeconds() > 0) state.counters["ratio"] = total / double(state.iterations()) / DjpegSeconds();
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
BENCHMARK(BM_Floor_PageColoursOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedBackgroundPaint)->Unit(benchmark::kMicrosecond);
