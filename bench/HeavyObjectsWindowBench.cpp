// Projects of heavy objects in the real window (offscreen on a 1920 x 1080
// screen; the canvas is then 1374 x 785), run by hand (on one core as the
// targets ask):
//   taskset -c 0 build/bin/bench_heavy_objects_window
// Three projects are written once:
// - effects/600: three spreads and the cover, each with 500 objects (a 25 x 20
//   grid of gradients and texts) with shadow and glow at a 600 px blur, the
//   editors' largest;
// - effects/2000: the same at 2000 px, the largest the reader takes;
// - texts: about 64 MB (just under 64 MiB) of left-aligned 5 pt text objects,
//   400 a spread and 400 more on the cover: over 156 spreads a paragraph
//   each, or over 8 spreads 28 paragraphs each (8 MB of text a spread).
// On the window's thread each step is timed from its call until the canvas (or
// the designer) has painted, then the events are pumped until the window is
// quiet. A 1 ms timer beats all along; the longest gap between two beats is
// the longest stall of the step, its own call included.
// Steps: opening the file as the recent-projects list does, to the first
// spread painted (open_ms, its reading included); a repaint with nothing
// changed (repaint_ms, median of five); a change of spread (spread_ms, median
// over the spreads visited: every spread of the effects projects, twelve
// spread over the text project); the cover card's click (cover_ms) and opening
// the cover designer to its first paint (designer_ms). Each *_stall_ms is the
// longest stall over that step's samples, max_stall_ms the longest of all.
// The floor in the same run: reading the file alone (read_ms, the plain
// TAlbumProject::LoadFromFile), with open_ratio = open_ms over it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/UMain.h"
#include "model/UProjectFile.h"
#include "ui/UVYXDialogs.h"

namespace {

// ---- the projects ----

constexpr int kEffectSpreads = 3, kEffectObjects = 500;
constexpr int kTextObjects = 400;

// The box of grid cell k of a AColumns x ARows grid, as fractions.
struct TCell {
  double X, Y, W, H;
};
TCell GridCell(int k, int AColumns, int ARows) {
  const double w = 1.0 / AColumns, h = 1.0 / ARows;
  return {0.01 + w * 0.98 * (k % AColumns), 0.01 + h * 0.98 * (k / AColumns), w * 0.75, h * 0.8};
}

void SetEffects(TObjectEffects& AFx, double ABlurPx) {
  AFx.ShadowEnabled = AFx.GlowEnabled = true;
  AFx.ShadowBlurPx = AFx.GlowBlurPx = ABlurPx;
}

// A spread object, a gradient or a text of ~AText.
std::unique_ptr<TSpreadObject> SpreadObject(int k, TCell ACell, bool AText, const QString& AContent,
                                            double AFontPt) {
  auto o = std::make_unique<TSpreadObject>();
  o->Kind = AText ? sokText : sokGradient;
  o->X = ACell.X, o->Y = ACell.Y, o->W = ACell.W, o->H = ACell.H;
  o->ZOrder = 100 + k;
  o->Color0 = 0x3050C0;
  o->Alpha0 = 255;
  o->Text = AContent;
  o->FontName = QStringLiteral("DejaVu Sans");
  o->FontSizePt = AFontPt;
  o->TextAlign = 0;
  return o;
}

std::unique_ptr<TCoverObject> CoverObject(int k, TCell ACell, bool AText, const QString& AContent, double AFontPt) {
  auto o = std::make_unique<TCoverObject>();
  o->Id = TAlbumCover::NewObjectId();
  o->Kind = AText ? cokText : cokGradient;
  o->X = ACell.X, o->Y = ACell.Y, o->W = ACell.W, o->H = ACell.H;
  o->ZOrder = k;
  o->GradColor0 = 0x3050C0;
  o->GradAlpha0 = 255;
  o->Text = AContent;
  o->FontName = QStringLiteral("DejaVu Sans");
  o->FontSizePt = AFontPt;
  return o;
}

// A project of ASpreads 50 x 25 cm spreads with a 62 x 31 cm cover.
std::unique_ptr<TAlbumProject> ProjectWithCover(const QString& AName, int ASpreads) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetName(AName);
  p->SetSpreadWidthCm(50);
  p->SetSpreadHeightCm(25);
  p->SetSpreadCount(ASpreads);
  TAlbumCover& c = p->Cover();
  c.Enabled = true;
  c.Template().SourceName = QStringLiteral("gabarito.png");
  c.Template().BoardWidthCm = 62;
  c.Template().BoardHeightCm = 31;
  return p;
}

// Three spreads and the cover of 500 objects with shadow and glow at ABlurPx.
std::unique_ptr<TAlbumProject> EffectsProject(double ABlurPx) {
  auto p = ProjectWithCover(QStringLiteral("Efeitos"), kEffectSpreads);
  // Each spread's objects their own texts and colours, so that no two spreads
  // share a painted object.
  for (int k = 0; k < kEffectObjects; ++k) {
    for (int s = 0; s < kEffectSpreads; ++s) {
      auto& objects = p->Spreads()[size_t(s)]->Objects();
      objects.push_back(SpreadObject(k, GridCell(k, 25, 20), k % 2, QStringLiteral("Kel %1.%2").arg(s).arg(k), 14));
      objects.back()->Color0 += TColor(0x10 * s);
      SetEffects(*objects.back(), ABlurPx);
    }
    p->Cover().Objects().push_back(CoverObject(k, GridCell(k, 25, 20), k % 2, QStringLiteral("Capa %1").arg(k), 14));
    SetEffects(*p->Cover().Objects().back(), ABlurPx);
  }
  return p;
}

// ALines paragraphs of about 600 characters, a line each, their first words
// telling them apart.
QString Paragraph(int ASpread, int k, int ALines) {
  static const QString body = QStringLiteral(
      "A luz da tarde entrava pela janela e desenhava no chão da sala as sombras das cortinas; "
      "lá fora as crianças corriam atrás da bola enquanto os avós conversavam à sombra da mangueira. "
      "Foi nesse dia que a família inteira se reuniu pela primeira vez depois de tantos anos, "
      "e cada um trouxe uma lembrança, uma fotografia antiga ou uma receita da bisavó. ");
  QStringList lines;
  for (int i = 0; i < ALines; ++i)
    lines << QStringLiteral("Lâmina %1, texto %2.%3. ").arg(ASpread + 1).arg(k + 1).arg(i + 1) + body + body.left(230);
  return lines.join(u'\n');
}

// About 64 MB, just under 64 MiB: ASpreads spreads and the cover, each of 400
// texts of ALines paragraphs.
std::unique_ptr<TAlbumProject> TextsProject(int ASpreads, int ALines) {
  auto p = ProjectWithCover(QStringLiteral("Textos"), ASpreads);
  for (int s = 0; s < ASpreads; ++s)
    for (int k = 0; k < kTextObjects; ++k)
      p->Spreads()[size_t(s)]->Objects().push_back(
          SpreadObject(k, GridCell(k, 20, 20), true, Paragraph(s, k, ALines), 5));
  for (int k = 0; k < kTextObjects; ++k)
    p->Cover().Objects().push_back(CoverObject(k, GridCell(k, 20, 20), true, Paragraph(-1, k, ALines), 5));
  return p;
}

struct TProjectOnDisk {
  QString File;
  double Megabytes = 0;
};

TProjectOnDisk Written(const QTemporaryDir& ADir, const QString& AName, std::unique_ptr<TAlbumProject> AProject) {
  TProjectOnDisk out;
  out.File = ADir.filePath(AName);
  AProject->SaveToFile(out.File);
  out.Megabytes = double(QFileInfo(out.File).size()) / (1 << 20);
  return out;
}

QTemporaryDir& Folder() {
  static QTemporaryDir* dir = [] {
    auto* d = new QTemporaryDir;
    qputenv("LOCALAPPDATA", d->filePath(QStringLiteral("dados")).toUtf8());
    qputenv("TMPDIR", d->path().toUtf8());
    return d;
  }();
  return *dir;
}

// ---- the stall watch ----

// A 1 ms timer's beats on the window's thread: the longest gap between two
// beats is the longest time the thread did not get back to its events.
class TStallWatch {
 public:
  TStallWatch() {
    FTimer.setTimerType(Qt::PreciseTimer);
    FTimer.setInterval(1);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Beat(); });
    FClock.start();
    FTimer.start();
  }
  void Beat() {
    const qint64 now = FClock.nsecsElapsed();
    const qint64 gap = now - FLast;
    FLongest = std::max(FLongest, gap);
    if (gap > 20'000'000) FLastLong = now;
    FLast = now;
  }
  void Restart() {
    FLast = FLastLong = FClock.nsecsElapsed();
    FLongest = 0;
  }
  double LongestMs() const { return FLongest * 1e-6; }
  double QuietMs() const { return (FClock.nsecsElapsed() - FLastLong) * 1e-6; }

 private:
  QTimer FTimer;
  QElapsedTimer FClock;
  qint64 FLast = 0, FLastLong = 0, FLongest = 0;
};

// Pumps the events until no stall of over 20 ms for 300 ms (a minute at most).
void Settle(TStallWatch& AWatch) {
  QElapsedTimer total;
  total.start();
  QEventLoop loop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &loop, [&] {
    // A stall just ended counts before the quiet is judged, whichever timer
    // comes first after it.
    AWatch.Beat();
    if (AWatch.QuietMs() > 300 || total.elapsed() > 60000) loop.quit();
  });
  look.start(10);
  loop.exec();
}

struct TSample {
  double Ms = 0, StallMs = 0;
};

// One step: its call timed until it returns (the call paints), then the
// events pumped until the window is quiet; the stall covers both.
TSample Step(TStallWatch& AWatch, const std::function<void()>& ACall) {
  AWatch.Restart();
  QElapsedTimer clock;
  clock.start();
  ACall();
  TSample s{clock.nsecsElapsed() * 1e-6, 0};
  AWatch.Beat();
  Settle(AWatch);
  s.StallMs = AWatch.LongestMs();
  return s;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct TSeries {
  std::vector<double> Ms;
  double StallMs = 0;
  void Add(const TSample& s) {
    Ms.push_back(s.Ms);
    StallMs = std::max(StallMs, s.StallMs);
  }
  void Report(benchmark::State& AState, const char* AName, double& AMaxStall) const {
    AState.counters[std::string(AName) + "_ms"] = Median(Ms);
    AState.counters[std::string(AName) + "_stall_ms"] = StallMs;
    AMaxStall = std::max(AMaxStall, StallMs);
  }
};

// The spreads a change of spread visits: every one but the first for a few,
// else twelve spread over the album; the first again last.
std::vector<int> VisitedSpreads(int ACount) {
  std::vector<int> out;
  const int n = std::min(ACount - 1, 12);
  for (int i = 1; i <= n; ++i) out.push_back(i * (ACount - 1) / n);
  out.push_back(0);
  return out;
}

void RunWindow(benchmark::State& AState, const TProjectOnDisk& AProject) {
  double read = 0;
  TSeries open, repaint, spread, cover, designer;
  for (auto _ : AState) {
    QElapsedTimer clock;
    clock.start();
    const int spreads = TAlbumProject::LoadFromFile(AProject.File)->SpreadCount();
    read += clock.nsecsElapsed() * 1e-6;

    TFrmMain w;
    w.resize(1400, 900);
    w.show();
    QApplication::processEvents();
    QWidget* canvas = w.findChild<QWidget*>(QStringLiteral("FCanvas"));
    if (!canvas) return AState.SkipWithError("no canvas");
    TStallWatch watch;
    open.Add(Step(watch, [&] {
      w.OpenRecentProject(AProject.File);
      canvas->repaint();
    }));
    if (!w.Project() || w.Project()->SpreadCount() != spreads) return AState.SkipWithError("not opened");
    AState.counters["canvas_w"] = canvas->width();
    for (int i = 0; i < 5; ++i) repaint.Add(Step(watch, [&] { canvas->repaint(); }));
    for (int s : VisitedSpreads(spreads))
      spread.Add(Step(watch, [&] {
        w.NavigateToSpread(s);
        canvas->repaint();
      }));
    cover.Add(Step(watch, [&] {
      w.CoverCardMouseDown(false);
      canvas->repaint();
    }));
    if (!w.ViewingCover()) return AState.SkipWithError("the cover is not shown");
    // The designer is shown and painted in place of its modal loop, then
    // rejected, as "Cancelar" does, once its own queued work is done.
    TSample shown;
    bool opened = false;
    VYXSetModalHook([&](QDialog& ADialog) {
      ADialog.show();
      ADialog.repaint();
      shown.Ms = clock.nsecsElapsed() * 1e-6;
      opened = true;
      watch.Beat();
      Settle(watch);
      ADialog.reject();
    });
    TSample left = Step(watch, [&] {
      clock.restart();
      w.EditCoverClick();
    });
    VYXSetModalHook({});
    if (!opened) return AState.SkipWithError("the designer did not open");
    designer.Add({shown.Ms, left.StallMs});
    w.Project()->SetModified(false);
  }
  const double n = double(AState.iterations());
  double maxStall = 0;
  open.Report(AState, "open", maxStall);
  repaint.Report(AState, "repaint", maxStall);
  spread.Report(AState, "spread", maxStall);
  cover.Report(AState, "cover", maxStall);
  designer.Report(AState, "designer", maxStall);
  AState.counters["spread_max_ms"] = *std::max_element(spread.Ms.begin(), spread.Ms.end());
  AState.counters["max_stall_ms"] = maxStall;
  AState.counters["read_ms"] = read / n;
  AState.counters["open_ratio"] = Median(open.Ms) / (read / n);
  AState.counters["file_mb"] = AProject.Megabytes;
}

void BM_EffectObjects600(benchmark::State& s) {
  static const TProjectOnDisk p = Written(Folder(), QStringLiteral("efeitos600.vyxa"), EffectsProject(600));
  RunWindow(s, p);
}
void BM_EffectObjects2000(benchmark::State& s) {
  static const TProjectOnDisk p = Written(Folder(), QStringLiteral("efeitos2000.vyxa"), EffectsProject(2000));
  RunWindow(s, p);
}
void BM_TextObjects64MB(benchmark::State& s) {
  static const TProjectOnDisk p = Written(Folder(), QStringLiteral("textos.vyxa"), TextsProject(156, 1));
  RunWindow(s, p);
}
void BM_TextObjects64MBEightSpreads(benchmark::State& s) {
  static const TProjectOnDisk p = Written(Folder(), QStringLiteral("textos8.vyxa"), TextsProject(8, 28));
  RunWindow(s, p);
}

BENCHMARK(BM_EffectObjects600)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_EffectObjects2000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TextObjects64MB)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_TextObjects64MBEightSpreads)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

// Offscreen on a 1920 x 1080 screen unless a platform is set: the default
// offscreen screen (800 x 600) would hold the window, and its canvas, to a
// fraction of a desktop's.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    const QString config = Folder().filePath(QStringLiteral("tela.json"));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly))
      file.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
