// The album PDF from 40 exported JPEGs of about 13 MB each, beside floors
// measured in the same run: a plain copy of the same bytes into one file with
// one flush to disk at the end (the files appended by the system itself where
// it can, else read into one kept buffer), and img2pdf on the same files when
// installed. Run by hand: build/bin/bench_pdf_export
// Counters: project_ms, floor_ms, ratio against the plain copy (the target:
// at most 1.2) and the same in processor time, each the least of five runs;
// x_img2pdf against img2pdf.
#include <benchmark/benchmark.h>

#include "platform/AtomicFile.h"
#include "render/UColorManagement.h"
#include "render/UJpegWriter.h"
#include "render/UPdfExport.h"

#include "BenchTiming.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPages = 40;

struct TAlbum {
  QTemporaryDir Dir;
  std::vector<TPdfImageEntry> Pages;
  QByteArray Jpeg;
};

// One noisy spread at quality 100 (about 13 MB), copied under 40 names.
TAlbum& Album() {
  static TAlbum a = [] {
    TAlbum t;
    QImage img(3543, 2362, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < img.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        line[x] = qRgb((x / 9 + (seed >> 26)) & 255, (y / 7 + (seed >> 20 & 63)) & 255, (seed >> 8) & 255);
      }
    }
    const QString first = t.Dir.filePath(QStringLiteral("spread-00.jpg"));
    WriteJpegWithICC(img, first, 100, 300, SRGBProfileBytes());
    QFile f(first);
    f.open(QIODevice::ReadOnly);
    t.Jpeg = f.readAll();
    for (int i = 0; i < kPages; ++i) {
      const QString name = t.Dir.filePath(QStringLiteral("spread-%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
      if (i > 0) QFile::copy(first, name);
      t.Pages.push_back({name, img.width(), img.height(), 0, 0, 0});
    }
    return t;
  }();
  return a;
}

TSpent gImg2Pdf;

TSpent Measure(benchmark::State& state, const std::function<void()>& body) {
  TSpent total;
  for (auto _ : state) {
    const TSpent s = Spent(body);
    state.SetIterationTime(s.Wall);
    total += s;
  }
  state.SetBytesProcessed(state.iterations() * qint64(kPages) * Album().Jpeg.size());
  return PerRun(total, int(state.iterations()));
}

// The pages' bytes one after the other in a new file, synced once.
void PlainCopy(const QString& out) {
  const int target = ::open(QFile::encodeName(out).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (target < 0) return;
  std::vector<char> buffer;
  for (const TPdfImageEntry& e : Album().Pages) {
    const int source = ::open(QFile::encodeName(e.JpegFile).constData(), O_RDONLY);
    if (source < 0) continue;
    ssize_t n;
    while ((n = ::copy_file_range(source, nullptr, target, nullptr, 1 << 30, 0)) > 0) {
    }
    if (n < 0) {  // not between these file systems: through one kept buffer
      buffer.resize(1 << 20);
      while ((n = ::read(source, buffer.data(), buffer.size())) > 0)
        if (::write(target, buffer.data(), size_t(n)) != n) break;
    }
    ::close(source);
  }
  ::fsync(target);
  ::close(target);
}

void BM_Floor_Img2Pdf(benchmark::State& state) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("img2pdf"));
  if (tool.isEmpty()) {
    state.SkipWithError("img2pdf not installed");
    return;
  }
  QStringList args;
  for (const TPdfImageEntry& e : Album().Pages) args << e.JpegFile;
  const QString out = Album().Dir.filePath(QStringLiteral("img2pdf.pdf"));
  args << QStringLiteral("-o") << out;
  gImg2Pdf = Measure(state, [&] { QProcess::execute(tool, args); });
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains(Album().Jpeg)) state.SkipWithError("img2pdf re-encoded");
}

// Each iteration makes the plain copy and then the PDF, so that both meet the
// same load of the disk; each figure is the least of the runs.
void BM_BuildAlbumPdf(benchmark::State& state) {
  const QString out = Album().Dir.filePath(QStringLiteral("album.pdf"));
  const QString copy = Album().Dir.filePath(QStringLiteral("copy.bin"));
  QString error;
  TSpent floor{1e9, 1e9}, pdf{1e9, 1e9};
  for (auto _ : state) {
    const TSpent f = Spent([&] { PlainCopy(copy); });
    const TSpent p = Spent([&] { error = BuildAlbumPdf(out, Album().Pages, 300, SRGBProfileBytes(), "Álbum"); });
    state.SetIterationTime(p.Wall);
    floor = {std::min(floor.Wall, f.Wall), std::min(floor.Cpu, f.Cpu)};
    pdf = {std::min(pdf.Wall, p.Wall), std::min(pdf.Cpu, p.Cpu)};
  }
  QFile f(out);
  if (!error.isEmpty() || !f.open(QIODevice::ReadOnly) || !f.readAll().contains(Album().Jpeg)) {
    state.SkipWithError("the PDF was not written with the JPEG unchanged");
    return;
  }
  ReportAgainstFloor(state, pdf, floor);
  if (gImg2Pdf.Wall > 0) state.counters["x_img2pdf"] = pdf.Wall / gImg2Pdf.Wall;
  state.counters["jpeg_MB"] = Album().Jpeg.size() / 1e6;
}

}  // namespace

BENCHMARK(BM_Floor_Img2Pdf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAlbumPdf)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
