// Opening a 600-photo album in the window, to its first spread painted with
// every photo, run by hand (on one core as the target asks):
//   taskset -c 0 build/bin/bench_project_open
// The album: 75 spreads of 8 frames over 600 photos, made of eight 24-megapixel
// JPEGs of fine detail (600 names linked to them). A run reads the project
// file, builds every view, and waits, pumping events, until the first
// spread's eight proxies are decoded; then the canvas is painted. The photo
// column's thumbnails of all 600 photos are asked for at the same time.
// The floor is CPU time, as is cpu_ms.
// Counters: ms = wall time of one open, cpu_ms = the CPU time of all the
// process's threads during it (on one core, the open's time without the
// other programs' share of that core), floor_ms = decoding the first
// spread's eight proxies one after another on this thread, ratio = cpu_ms
// over floor, budget = cpu_ms as a share of one second, cores = the cores the
// process may use, photo_mb = the mean size of the photo files.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <ctime>

#include "app/UMain.h"
#include "canvas/UProxyWorker.h"

namespace {

constexpr int kPhotos = 600, kPerSpread = 8, kSources = 8;

QImage Detailed(int ASeed) {
  QImage img(6000, 4000, QImage::Format_RGB32);
  quint32 noise = 2463534242u + quint32(ASeed);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      const int n = int(noise & 15);
      row[x] = qRgb(((x >> 3) + ASeed * 40 + n) & 255, ((y >> 3) + n) & 255, ((x + y) / 24 + n) & 255);
    }
  }
  return img;
}

struct TAlbumOnDisk {
  QTemporaryDir Dir;
  QString ProjectFile;
  QStringList FirstSpread;
  double PhotoMegabytes = 0;  // the mean size of the photo files
  bool Ok = false;

  TAlbumOnDisk() {
    qputenv("LOCALAPPDATA", Dir.filePath(QStringLiteral("dados")).toUtf8());
    QStringList sources;
    for (int k = 0; k < kSources; ++k) {
      const QString path = Dir.filePath(QStringLiteral("origem%1.jpg").arg(k));
      if (!Detailed(k).save(path, "JPEG", 92)) return;
      sources << path;
      PhotoMegabytes += QFileInfo(path).size() / 1e6 / kSources;
    }
    TAlbumProject project;
    project.SetName(QStringLiteral("Abertura"));
    project.SetSpreadWidthCm(60);
    project.SetSpreadHeightCm(30);
    project.SetSpreadCount(kPhotos / kPerSpread);
    for (int i = 0; i < kPhotos; ++i) {
      const QString photo = Dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QChar(u'0')));
      if (!QFile::link(sources[i % kSources], photo)) return;
      project.PhotoFiles().append(photo);
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.02 + 0.245 * (i % 4);
      slot->Y = 0.04 + 0.48 * ((i / 4) % 2);
      slot->Width = 0.225;
      slot->Height = 0.44;
      slot->PhotoIndex = i;
      project.Spreads()[size_t(i / kPerSpread)]->Slots().push_back(std::move(slot));
      if (i < kPerSpread) FirstSpread << photo;
    }
    ProjectFile = Dir.filePath(QStringLiteral("abertura.vyxa"));
    project.SaveToFile(ProjectFile);
    Ok = true;
  }
};

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool FirstSpreadDecoded(const TFrmMain& w) {
  for (int i = 0; i < kPerSpread; ++i)
    if (!w.Session().AdjustedOrRawProxy(i)) return false;
  return true;
}

void BM_OpenToFirstSpreadPainted(benchmark::State& s) {
  static TAlbumOnDisk album;
  if (!album.Ok) return s.SkipWithError("album not written");
  double open = 0, floor = 0, cpu = 0;
  for (auto _ : s) {
    s.PauseTiming();
    QElapsedTimer clock;
    clock.start();
    const double floorCpu0 = ProcessSeconds();
    for (const QString& photo : album.FirstSpread) {
      QImage proxy;
      benchmark::DoNotOptimize(DecodeProxyJob(photo, pjkCanvasProxy, proxy));
    }
    floor += ProcessSeconds() - floorCpu0;
    auto w = std::make_unique<TFrmMain>();
    w->resize(1400, 900);
    w->show();
    QApplication::processEvents();
    s.ResumeTiming();

    clock.restart();
    const double cpu0 = ProcessSeconds();
    w->SetProject(TAlbumProject::LoadFromFile(album.ProjectFile));
    // The event loop runs as the program's does, asleep between events; a
    // 2 ms timer looks at the proxies.
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
      if (FirstSpreadDecoded(*w) || clock.elapsed() > 60000) loop.quit();
    });
    look.start(2);
    loop.exec();
    if (!FirstSpreadDecoded(*w)) return s.SkipWithError("the first spread was not decoded in a minute");
    w->findChild<QWidget*>(QStringLiteral("FCanvas"))->repaint();
    open += clock.nsecsElapsed() * 1e-9;
    cpu += ProcessSeconds() - cpu0;

    s.PauseTiming();
    w.reset();
    s.ResumeTiming();
  }
  const double n = double(s.iterations());
  s.counters["ms"] = open / n * 1e3;
  s.counters["cpu_ms"] = cpu / n * 1e3;
  s.counters["floor_ms"] = floor / n * 1e3;
  s.counters["ratio"] = cpu / floor;
  s.counters["budget"] = cpu / n;
  s.counters["cores"] = QThread::idealThreadCount();
  s.counters["photo_mb"] = album.PhotoMegabytes;
}

BENCHMARK(BM_OpenToFirstSpreadPainted)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
