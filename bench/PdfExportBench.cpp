// The album PDF from 40 exported JPEGs of about 13 MB each, beside two floors
// measured in the same run: a plain copy of the same bytes into one file
// (with the same flush to disk), and img2pdf on the same files when installed.
// Run by hand: build/bin/bench_pdf_export. The counters give the writer's time
// over each floor's.
#include <benchmark/benchmark.h>

#include "render/UColorManagement.h"
#include "render/UJpegWriter.h"
#include "render/UPdfExport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <unistd.h>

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

double gCopySeconds = 0, gImg2PdfSeconds = 0;

template <typename F>
double Measure(benchmark::State& state, F&& body) {
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    total += s;
  }
  state.SetBytesProcessed(state.iterations() * qint64(kPages) * Album().Jpeg.size());
  return total / double(state.iterations());
}

void BM_Floor_CopyBytes(benchmark::State& state) {
  const QString out = Album().Dir.filePath(QStringLiteral("copy.bin"));
  gCopySeconds = Measure(state, [&] {
    QFile o(out);
    o.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const TPdfImageEntry& e : Album().Pages) {
      QFile in(e.JpegFile);
      in.open(QIODevice::ReadOnly);
      o.write(in.readAll());
    }
    o.flush();
    ::fsync(o.handle());
  });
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
  gImg2PdfSeconds = Measure(state, [&] { QProcess::execute(tool, args); });
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains(Album().Jpeg)) state.SkipWithError("img2pdf re-encoded");
}

void BM_BuildAlbumPdf(benchmark::State& state) {
  const QString out = Album().Dir.filePath(QStringLiteral("album.pdf"));
  QString error;
  const double per = Measure(state, [&] {
    error = BuildAlbumPdf(out, Album().Pages, 300, SRGBProfileBytes(), QStringLiteral("Álbum"));
  });
  QFile f(out);
  if (!error.isEmpty() || !f.open(QIODevice::ReadOnly) || !f.readAll().contains(Album().Jpeg)) {
    state.SkipWithError("the PDF was not written with the JPEG unchanged");
    return;
  }
  if (gCopySeconds > 0) state.counters["x_copy"] = per / gCopySeconds;
  if (gImg2PdfSeconds > 0) state.counters["x_img2pdf"] = per / gImg2PdfSeconds;
  state.counters["jpeg_MB"] = Album().Jpeg.size() / 1e6;
}

}  // namespace

BENCHMARK(BM_Floor_CopyBytes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_Img2Pdf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildAlbumPdf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
