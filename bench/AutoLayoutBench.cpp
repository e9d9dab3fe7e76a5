// The automatic layout's work without the window: photo ratios from headers,
// the album composition and the commit, for 400 photos over 40 spreads; and
// the header read alone over 500 JPEGs that carry a 60 KB EXIF block before
// their frame header. The floor, timed in the same run, opens each file and
// reads its first two bytes; "x_floor" is the header read's time over it.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "canvas/UAutoLayoutCommit.h"
#include "layout/UEditorialSequence.h"
#include "model/UImageHeader.h"
#include "model/UTemplateLibrary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Two bytes, high byte first; char(v) keeps only the low byte, so 4000 (0x0FA0) gives 0x0F then
// 0xA0.
QByteArray Be16(int v) { return QByteArray(1, char(v >> 8)) + char(v); }

// SOI, an APP1 block of exifBytes, an orientation-6 EXIF, SOF0, SOS, EOI.
QByteArray JpegFile(int width, int height, int exifBytes) {
  QByteArray exif = QByteArray("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
  // Pads the block with filler to exactly exifBytes bytes, so 60000 adds 59968 after the 32
  // leading bytes.
  exif += QByteArray(exifBytes - exif.size(), 'x');
  QByteArray out("\xFF\xD8\xFF\xE1", 4);
  // A JPEG segment length counts its own two bytes, so a 60000-byte block is written as 60002,
  // which still fits in 16 bits.
  out += Be16(exif.size() + 2) + exif;
  out += QByteArray("\xFF\xC0", 2) + Be16(17) + char(8) + Be16(height) + Be16(width) + QByteArray(10, 1);
  out += QByteArray("\xFF\xDA\0\x08\x01\x01\0\0\x3F\0", 10) + QByteArray(2000, 0x55) + QByteArray("\xFF\xD9", 2);
  return out;
}

QStringList WritePhotos(const QTemporaryDir& dir, int count) {
  QStringList files;
  for (int i = 0; i < count; ++i) {
    const QString path = dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QChar(u'0')));
    QFile f(path);
    // Returns an empty list as soon as one file cannot be opened; callers detect this by comparing
    // the count.
    if (!f.open(QIODevice::WriteOnly)) return {};
    // Every third photo is 4000 x 4000 and the rest are 6000 x 4000, each with a 60000-byte EXIF
    // block.
    f.write(JpegFile(i % 3 == 0 ? 4000 : 6000, 4000, 60000));
    files << path;
  }
  return files;
}

double FloorSeconds(const QStringList& files) {
  const auto start = Clock::now();
  for (const QString& file : files) {
    QFile f(file);
    char soi[2];
    // Short-circuits, so the read happens only if the open succeeded; DoNotOptimize keeps the work
    // from being dropped.
    benchmark::DoNotOptimize(f.open(QIODevice::ReadOnly) && f.read(soi, 2) == 2);
  }
  return Seconds(start);
}

double ReadRatios(const TAlbumProject& project, const TEditorialSequence& seq, std::vector<double>& ratios) {
  const auto start = Clock::now();
  // Every ratio defaults to 1.0, so a photo whose header cannot be read, or reports zero height,
  // counts as square.
  ratios.assign(seq.size(), 1.0);
  for (size_t i = 0; i < seq.size(); ++i) {
    int w = 0, h = 0;
    if (ReadImageEffectiveDimensions(&project, seq[i].PhotoFile, w, h) && h > 0) ratios[i] = double(w) / h;
  }
  return Seconds(start);
}

void BM_AutoLayout400Photos40Spreads(benchmark::State& state) {
  QTemporaryDir dir;
  const QStringList files = WritePhotos(dir, 400);
  if (files.size() != 400) return state.SkipWithError("photos not written");
  TTemplateLibrary library;
  // Twelve one-row templates of n slots; for n = 4 each slot is 0.216 wide and slot c starts at
  // 0.02 + 0.24c.
  for (int n = 1; n <= 12; ++n) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = tpl->Name = QStringLiteral("C%1").arg(n);
    for (int c = 0; c < n; ++c) tpl->AddSlot(0.02 + c * 0.96 / n, 0.05, 0.96 / n * 0.9, 0.9);
    library.Items.push_back(std::move(tpl));
  }
  double ratiosS = 0, composeS = 0, commitS = 0, floorS = 0;
  for (auto _ : state) {
    // A fresh project is built each iteration with the timer paused, and the floor is measured
    // there too, so neither counts in the benchmark's own time.
    state.PauseTiming();
    TAlbumProject project;
    project.SetSpreadCount(40);
    project.SetSpreadWidthCm(60);
    project.SetSpreadHeightCm(30);
    project.PhotoFiles() = files;
    floorS += FloorSeconds(files);
    state.ResumeTiming();

    TComposeRequest req;
    req.Seq = BuildEditorialSequence(&project, umTrailingChronological);
    // The ratio read stays inside the timed part and also accumulates its own seconds for
    // ratios_ms.
    ratiosS += ReadRatios(project, req.Seq, req.PhotoRatios);
    req.Templates = &library;
    req.SpreadCount = 40;
    req.SpreadWidthCm = 60;
    req.SpreadHeightCm = 30;
    auto start = Clock::now();
    TLayoutPlan plan;
    {
      const TFaceSwitchesGuard noFaces(false, false);
      plan = ComposeLayout(req, nullptr);
    }
    composeS += Seconds(start);
    // Stops the benchmark if the plan does not place exactly the 400 photos.
    if (!PlanCoversExactly(plan, 400)) return state.SkipWithError("the plan does not place every photo");
    start = Clock::now();
    TSlotSelection selection;
    // The snapshot is taken inside the commit timing, so commit_ms includes it.
    const TLayoutCommitSnapshot snapshot = SnapshotForLayoutCommit(&project, selection);
    benchmark::DoNotOptimize(snapshot.Slots.data());
    CommitLayoutPlan(&project, &library, req.Seq, plan, req.PhotoRatios, ChronologyKeyOf, selection, nullptr);
    commitS += Seconds(start);
  }
  const double n = double(state.iterations());
  state.counters["ratios_ms"] = ratiosS / n * 1e3;
  state.counters["compose_ms"] = composeS / n * 1e3;
  state.counters["commit_ms"] = commitS / n * 1e3;
  // Both sums cover the same iterations, so their quotient compares one pass with one pass.
  state.counters["ratios_x_floor"] = ratiosS / floorS;
}
BENCHMARK(BM_AutoLayout400Photos40Spreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadImageEffectiveDimensions500Jpegs(benchmark::State& state) {
  QTemporaryDir dir;
  const QStringList files = WritePhotos(dir, 500);
  if (files.size() != 500) return state.SkipWithError("photos not written");
  TAlbumProject project;
  project.SetImageOrientationMode(iomExifCanonical);
  // The clock spans every iteration, so own is the time of one pass over all 500 files.
  const auto start = Clock::now();
  for (auto _ : state)
    for (const QString& file : files) {
      int w = 0, h = 0;
      benchmark::DoNotOptimize(ReadImageEffectiveDimensions(&project, file, w, h));
    }
  const double own = Seconds(start) / double(state.iterations());
  double floor = 0;
  // The floor is the mean of ten passes, taken after the timed loop.
  for (int i = 0; i < 10; ++i) floor += FloorSeconds(files) / 10;
  // A pass of 0.05 s gives 0.05 / 500 s, which is 100 µs per file.
  state.counters["us_per_file"] = own / 500 * 1e6;
  state.counters["x_floor"] = own / floor;
}
BENCHMARK(BM_ReadImageEffectiveDimensions500Jpegs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
