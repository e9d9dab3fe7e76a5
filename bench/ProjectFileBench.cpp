// Save and load of a large album: 500 photos and 60 spreads of 8 frames and 10
// objects each at scale 1; the argument multiplies photos and spreads to show
// how the cost grows. The load of a file of about 20 MB is measured against
// reading its bytes into memory (BM_LoadLargeProject).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

#include "BenchTiming.h"
#include "canvas/UMaskBrush.h"
#include "model/UProjectFile.h"
#include "render/UGradientObject.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

namespace {

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<TAlbumProject> BigProject(int scale, int objectsPerSpread = 10) {
  auto p = std::make_unique<TAlbumProject>();
  const int photos = 500 * scale;
  for (int i = 0; i < photos; ++i)
    p->PhotoFiles() << QStringLiteral("/home/fotógrafo/Casamento/IMG_%1.jpg").arg(i, 5, 10, QChar(u'0'));
  p->SetSpreadCount(60 * scale);
  int photo = 0;
  for (auto& spread : p->Spreads()) {
    for (int k = 0; k < 8; ++k) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = 0.02 + k * 0.121;
      slot->Width = 0.1173;
      slot->PhotoIndex = photo++ % photos;
      slot->PhotoZoom = 1.137;
      spread->Slots().push_back(std::move(slot));
    }
    for (int k = 0; k < objectsPerSpread; ++k) {
      auto obj = std::make_unique<TSpreadObject>();
      obj->Kind = TSpreadObjectKind(k % 3);
      obj->X = k / 13.0;
      obj->ZOrder = k + 0.5;
      obj->Text = QStringLiteral("Texto %1\nsegunda linha").arg(k);
      obj->ShadowEnabled = k % 2 == 0;
      spread->Objects().push_back(std::move(obj));
    }
  }
  for (int i = 0; i < photos; i += 5) {
    TPhotoAdjustment adj;
    adj.Exposure = 0.25;
    p->SetPhotoAdjustment(p->PhotoFiles()[i], &adj);
  }
  return p;
}

// Saving a project over an existing project file (another album of the same
// size, as a "save as" onto it meets it), beside the floor measured in the same
// run: reading that file and writing the saved bytes over it in one atomic
// step, synced, as the save must at least do.
void BM_SaveProject(benchmark::State& state) {
  QTemporaryDir dir;
  auto p = BigProject(int(state.range(0)));
  const QString path = dir.filePath("bench.vyxa"), other = dir.filePath("outro.vyxa");
  auto earlier = BigProject(int(state.range(0)));
  earlier->SetName(QStringLiteral("Outro álbum"));
  earlier->SaveToFile(other);
  const QByteArray otherBytes = FileBytes(other);
  TSpent mine, floor;
  QByteArray saved;
  for (auto _ : state) {
    state.PauseTiming();
    WriteFileAtomically(path, otherBytes);
    p->SetFileName(QString());
    state.ResumeTiming();
    mine += Spent([&] { p->SaveToFile(path); });
    state.PauseTiming();
    saved = FileBytes(path);
    WriteFileAtomically(path, otherBytes);
    state.ResumeTiming();
    floor += Spent([&] {
      benchmark::DoNotOptimize(FileBytes(path).size());
      WriteFileAtomically(path, saved);
    });
  }
  const int runs = int(state.iterations());
  ReportAgainstFloor(state, PerRun(mine, runs), PerRun(floor, runs));
  state.counters["bytes"] = double(saved.size());
}

// Saving over the project's own earlier file, as every save after the first
// does: the existing document is read and merged into.
void BM_ResaveProject(benchmark::State& state) {
  QTemporaryDir dir;
  auto p = BigProject(int(state.range(0)));
  const QString path = dir.filePath("bench.vyxa");
  p->SaveToFile(path);
  for (auto _ : state) p->SaveToFile(path);
  state.counters["bytes"] = double(QFileInfo(path).size());
}

void BM_LoadProject(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bench.vyxa");
  BigProject(int(state.range(0)))->SaveToFile(path);
  for (auto _ : state) benchmark::DoNotOptimize(TAlbumProject::LoadFromFile(path));
}

// Reading a project of about 20 MB against the floor of reading the same
// bytes into memory: "MB_per_s" of each, and "x_floor", the load's time over
// the floor's (its fastest of ten reads, timed first in the same run).
double ReadFloorSeconds(const QString& APath) {
  double fastest = 1e9;
  for (int i = 0; i < 10; ++i)
    fastest = std::min(fastest, SecondsPer(1, [&] {
                         QByteArray bytes;
                         ReadFileUpTo(APath, kMaxProjectFileBytes, bytes);
                         benchmark::DoNotOptimize(bytes.data());
                       }));
  return fastest;
}

void BM_LoadLargeProject(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("grande.vyxa");
  BigProject(3, 230)->SaveToFile(path);  // 180 spreads of 8 frames and 230 objects
  const double mb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
  const bool floor = state.range(0) == 0;
  const double floorSeconds = floor ? 0 : ReadFloorSeconds(path);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (floor) {
      QByteArray bytes;
      ReadFileUpTo(path, kMaxProjectFileBytes, bytes);
      benchmark::DoNotOptimize(bytes.data());
    } else {
      benchmark::DoNotOptimize(TAlbumProject::LoadFromFile(path));
    }
  }
  const double perRun =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
  state.counters["file_MB"] = mb;
  state.counters["MB_per_s"] = mb / perRun;
  if (!floor) state.counters["x_floor"] = perRun / floorSeconds;
}

// The largest project the editors can make within the reader's caps: 1,000
// spreads of 100 objects (100,000 in all), 500 cover objects, every object a
// text with shadow and glow on at the editors' largest values, numbers of 15
// digits, long paths, and 2,000 photos, each adjusted. Arguments: the
// megabytes of masks (1536 x 1024, painted all over with the brush) given to
// the objects in turn, and the characters of every object's text. Save and
// load are timed once each (counters save_s, load_s) and the file's size
// given (file_MB). With 256 MB of masks on top of paths, names and texts the
// album is past what the editors' budget for masks and texts lets one make,
// so its size bounds theirs.
QString PaintedMask() {
  const int w = 1536, h = 1024;
  std::vector<std::uint8_t> mask(size_t(w) * h, 255);
  const TMaskBoxOnCanvas box{0, 0, w, h, 0, false, false};
  TMaskBrushSettings brush;
  quint32 seed = 12345;
  const auto next = [&](int n) {
    seed = seed * 1664525u + 1013904223u;
    return int((seed >> 8) % quint32(n));
  };
  for (int stroke = 0; stroke < 60; ++stroke) {
    brush.RadiusPx = 10 + next(200);
    brush.HardnessPct = next(100);
    brush.Erase = stroke % 3 != 0;
    QPoint from(next(w), next(h));
    for (int k = 0; k < 8; ++k) {
      const QPoint to(next(w), next(h));
      MaskStrokeSegment(mask.data(), w, h, box, w, brush, from, to);
      from = to;
    }
  }
  return VYXEncodeMask(mask.data(), w, h);
}

std::unique_ptr<TAlbumProject> LargestProject(qint64 AMaskBytes, int ATextChars) {
  auto p = std::make_unique<TAlbumProject>();
  const QString mask = AMaskBytes > 0 ? PaintedMask() : QString();
  qint64 masks = 0;
  const auto nextMask = [&] {
    if (masks + mask.size() > AMaskBytes) return QString();
    masks += mask.size();
    return mask;
  };
  QString text;
  while (text.size() < ATextChars) text += QStringLiteral("Ação e emoção\\n");
  text.truncate(ATextChars);
  const QString longPath = QStringLiteral("/home/fotógrafo/Trabalhos/2026/Casamento de Ana e João/Elementos/") +
                           QString(120, u'x') + QStringLiteral(".png");
  const auto effects = [](TObjectEffects& o) {
    o.ShadowEnabled = o.GlowEnabled = true;
    o.ShadowColor = o.GlowColor = 0xABCDEF;
    o.ShadowOpacity = o.GlowOpacity = 255;
    o.ShadowAngleDeg = -359.123456789012;
    o.ShadowDistancePx = o.ShadowSizePx = o.ShadowBlurPx = 599.123456789012;
    o.GlowSizePx = o.GlowBlurPx = 599.123456789012;
  };
  for (int i = 0; i < 2000; ++i) {
    p->PhotoFiles() << longPath + QString::number(i) + QStringLiteral(".jpg");
    TPhotoAdjustment adj;
    adj.Exposure = 0.123456789012345;
    p->SetPhotoAdjustment(p->PhotoFiles()[i], &adj);
  }
  p->SetSpreadCount(kMaxSpreads);
  for (auto& spread : p->Spreads()) {
    spread->BackgroundImageFile = longPath;
    for (int k = 0; k < kMaxFramesAndObjects / kMaxSpreads; ++k) {
      auto o = std::make_unique<TSpreadObject>();
      o->Kind = sokText;
      o->X = o->Y = o->W = o->H = 0.123456789012345;
      o->RotationDeg = -359.123456789012;
      o->ZOrder = k + 0.123456789012345;
      o->FilePath = longPath;
      o->Text = text;
      o->DisplayName = QStringLiteral("Objeto de texto %1").arg(k);
      o->FontName = QStringLiteral("DejaVu Sans Condensed Bold Oblique");
      o->FontSizePt = 799.123456789012;
      o->GradientAngleDeg = -359.123456789012;
      effects(*o);
      o->MaskPng = nextMask();
      spread->Objects().push_back(std::move(o));
    }
  }
  p->Cover().Enabled = true;
  for (int k = 0; k < kMaxObjectsPerSpread; ++k) {
    auto o = std::make_unique<TCoverObject>();
    o->Kind = cokText;
    o->Id = QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-%1").arg(k, 12, 10, QChar(u'0'));
    o->X = o->Y = o->W = o->H = 0.123456789012345;
    o->FilePath = longPath;
    o->Text = text;
    effects(*o);
    o->MaskPng = nextMask();
    p->Cover().Objects().push_back(std::move(o));
  }
  return p;
}

void BM_LargestProject(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("maior.vyxa");
  auto p = LargestProject(state.range(0) << 20, int(state.range(1)));
  double save = 0, load = 0;
  for (auto _ : state) {
    QFile::remove(path);
    save += SecondsPer(1, [&] { p->SaveToFile(path); });
    load += SecondsPer(1, [&] { benchmark::DoNotOptimize(TAlbumProject::LoadFromFile(path)); });
  }
  const double runs = double(state.iterations());
  state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
  state.counters["save_s"] = save / runs;
  state.counters["load_s"] = load / runs;
}

// The text of one mask painted all over with the brush (mask_KB), as the
// largest project's masks are.
void BM_PaintedMask(benchmark::State& state) {
  QString mask;
  for (auto _ : state) mask = PaintedMask();
  state.counters["mask_KB"] = mask.size() / 1024.0;
}

}  // namespace

BENCHMARK(BM_PaintedMask)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargestProject)->Args({0, 40})->Args({256, 40})->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SaveProject)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResaveProject)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
// Argument 0: the floor (the bytes read into memory); 1: the whole load.
BENCHMARK(BM_LoadLargeProject)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
