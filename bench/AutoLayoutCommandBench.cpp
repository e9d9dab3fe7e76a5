// "Montagem automática" through the real window, run by hand:
//   build/bin/bench_auto_layout_command
// 600 photos (JPEG headers with an EXIF block, file times in another order
// than their names, two thirds of them tagged) laid out at 1, 2, 3, 5, 8, 10 and 12
// photos per spread over as many spreads as that takes, with the templates
// installed beside the executable (as a new user has them), or grids of 1 to
// 12 frames when there are none. Counters: ms = the main thread's CPU time of the
// whole command (sequence, photo shapes, composition, commit and the views
// rebuilt), engine_ms = the composition alone on the same request, ratio =
// command over engine, budget = the command's share of 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>

#include "app/UMain.h"
#include "layout/UEditorialLayout.h"
#include "layout/UEditorialSequence.h"
#include "model/UImageHeader.h"
#include "model/UTemplateLibrary.h"

namespace {

constexpr int kPhotos = 600;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

QByteArray Be16(int v) { return QByteArray(1, char(v >> 8)) + char(v); }

// SOI, a 20 KB APP1 block holding an orientation, SOF0, SOS and EOI.
QByteArray JpegHeader(int AWidth, int AHeight) {
  QByteArray exif = QByteArray("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x01\0\0\0\0\0\0", 32);
  exif += QByteArray(20000, 'x');
  QByteArray out("\xFF\xD8\xFF\xE1", 4);
  out += Be16(exif.size() + 2) + exif;
  out += QByteArray("\xFF\xC0", 2) + Be16(17) + char(8) + Be16(AHeight) + Be16(AWidth) + QByteArray(10, 1);
  out += QByteArray("\xFF\xDA\0\x08\x01\x01\0\0\x3F\0", 10) + QByteArray(200, 0x55) + QByteArray("\xFF\xD9", 2);
  return out;
}

struct TAlbumFiles {
  QTemporaryDir Dir;
  QStringList Photos;
  bool Ok = true;

  TAlbumFiles() {
    qputenv("LOCALAPPDATA", Dir.filePath(QStringLiteral("dados")).toUtf8());
    const QDateTime start(QDate(2024, 3, 9), QTime(10, 0));
    for (int i = 0; i < kPhotos && Ok; ++i) {
      const QString path = Dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QChar(u'0')));
      QFile f(path);
      Ok = f.open(QIODevice::ReadWrite) && f.write(JpegHeader(i % 4 == 0 ? 4000 : 6000, 4000)) > 0 &&
           f.setFileTime(start.addSecs(37 * ((i * 7919) % kPhotos)), QFileDevice::FileModificationTime);
      Photos << path;
    }
  }
};

// Grids of 1 to 12 frames in one to three rows, three margins each.
void FillLibrary(TTemplateLibrary& ALibrary) {
  for (int n = 1; n <= 12; ++n)
    for (int rows = 1; rows <= std::min(n, 3); ++rows)
      for (const double margin : {0.02, 0.04, 0.06}) {
        auto tpl = std::make_unique<TAlbumTemplate>();
        tpl->Id = tpl->Name = QStringLiteral("grade %1-%2-%3").arg(n).arg(rows).arg(margin);
        int placed = 0;
        const double h = (1 - 2 * margin - 0.01 * (rows - 1)) / rows;
        for (int r = 0; r < rows; ++r) {
          const int cells = (n - placed) / (rows - r);
          const double w = (1 - 2 * margin - 0.01 * (cells - 1)) / cells;
          for (int c = 0; c < cells; ++c) tpl->AddSlot(margin + c * (w + 0.01), margin + r * (h + 0.01), w, h);
          placed += cells;
        }
        ALibrary.Items.push_back(std::move(tpl));
      }
}

std::unique_ptr<TAlbumProject> Album(const QStringList& APhotos, int APerSpread) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(QStringLiteral("Casamento"));
  p->SetSpreadWidthCm(60);
  p->SetSpreadHeightCm(30);
  p->SetSpreadCount((kPhotos + APerSpread - 1) / APerSpread);
  p->SetEditorialMaxPerSpread(APerSpread);
  p->PhotoFiles() = APhotos;
  std::vector<TPhotoTag*> tags;
  for (const char* name : {"Making of", "Cerimônia", "Festa", "Família"})
    tags.push_back(p->AddTag(QString::fromUtf8(name)));
  for (int i = 0; i < kPhotos; ++i)
    if (i % 3) p->SetPhotoClassification(APhotos[i], tags[size_t(i % 4)], 1 + i % 3);
  return p;
}

// Runs the event loop a while, so that the paints and timers of what came
// before (the album just set up, the last layout) are not counted as the command's.
void Settle() {
  QEventLoop loop;
  QTimer::singleShot(300, &loop, &QEventLoop::quit);
  loop.exec();
}

// The engine alone on the request the command builds.
double EngineSeconds(TAlbumProject& AProject, const TTemplateLibrary& ALibrary) {
  TComposeRequest req;
  req.Seq = BuildEditorialSequence(&AProject, umTrailingChronological);
  req.PhotoRatios.assign(req.Seq.size(), 1.0);
  for (size_t i = 0; i < req.Seq.size(); ++i) {
    int w = 0, h = 0;
    if (ReadImageEffectiveDimensions(&AProject, req.Seq[i].PhotoFile, w, h) && h > 0)
      req.PhotoRatios[i] = double(w) / h;
  }
  req.Templates = &ALibrary;
  req.SpreadCount = int(AProject.Spreads().size());
  req.SpreadWidthCm = AProject.SpreadWidthCm();
  req.SpreadHeightCm = AProject.SpreadHeightCm();
  req.MaxPerSpread = AProject.EditorialMaxPerSpread();
  req.MixTags = AProject.EditorialMixTags();
  const TFaceSwitchesGuard noFaces(false, false);
  const double start = ThreadSeconds();
  const TLayoutPlan plan = ComposeLayout(req, nullptr);
  benchmark::DoNotOptimize(plan.data());
  return ThreadSeconds() - start;
}

void BM_AutoLayoutCommand600Photos(benchmark::State& s) {
  static TAlbumFiles files;
  if (!files.Ok) return s.SkipWithError("photos not written");
  const int perSpread = int(s.range(0));
  TFrmMain w;
  w.resize(1400, 900);
  w.show();
  if (w.Session().Templates().Count() == 0) FillLibrary(w.Session().Templates());
  s.counters["templates"] = w.Session().Templates().Count();
  double command = 0, engine = 0;
  int placedAll = 0;
  for (auto _ : s) {
    s.PauseTiming();
    w.SetProject(Album(files.Photos, perSpread));
    Settle();
    auto reference = Album(files.Photos, perSpread);
    engine += EngineSeconds(*reference, w.Session().Templates());
    s.ResumeTiming();
    const double start = ThreadSeconds();
    w.AutoLayoutClick();
    command += ThreadSeconds() - start;
    s.PauseTiming();
    placedAll += w.Session().ProjectHasDiagramming();
    Settle();
    s.ResumeTiming();
  }
  if (placedAll != int(s.iterations())) return s.SkipWithError("the layout was not committed");
  const double n = double(s.iterations());
  s.counters["ms"] = command / n * 1e3;
  s.counters["engine_ms"] = engine / n * 1e3;
  s.counters["ratio"] = command / engine;
  s.counters["budget"] = command / n * 1e3 / 100;
}

BENCHMARK(BM_AutoLayoutCommand600Photos)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(5)
    ->Arg(8)
    ->Arg(10)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
