// The elements grid, run by hand:  build/bin/bench_elements_grid
// A library of 200 elements, each a 2000 x 2000 PNG with alpha, in a temporary
// data folder. Per run:
// - first paint: a new grid of the right panel's size refreshed and painted,
//   which decodes the thumbnails of the visible cells on the main thread;
// - ThumbFor: the thumbnails of all 200 elements made by a new grid;
// against the floor of plain QImageReader decodes of the same 200 files.
// Counters: thumb_ms (one ThumbFor), floor_ms (one decode), ratio = thumb over
// floor; paint_ms (first paint), decodes (thumbnails it made) and paint_ratio
// = first paint over that many floor decodes.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchTiming.h"
#include "model/UElementsLibrary.h"
#include "panels/UElementsPanel.h"

namespace {

constexpr int Elements = 200;
constexpr int Side = 2000;

// A decorative element: soft shapes over a transparent ground.
QImage ElementPicture() {
  QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 12; ++i) {
    QLinearGradient g(0, 0, Side, Side);
    g.setColorAt(0, QColor::fromHsv(i * 30, 200, 230, 200));
    g.setColorAt(1, QColor::fromHsv((i * 30 + 90) % 360, 160, 120, 120));
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 20, 20, 180), 6));
    p.drawEllipse(QPointF(300 + (i % 4) * 450, 300 + (i / 4) * 600), 260 + i * 10, 200 + i * 7);
  }
  return image;
}

void BM_ElementsGridFirstPaintAndThumbs(benchmark::State& s) {
  QTemporaryDir home;
  qputenv("LOCALAPPDATA", home.path().toUtf8());
  QDir().mkpath(ElementsDir());
  const QString first = ElementsDir() + QStringLiteral("e000.png");
  if (!ElementPicture().save(first, "PNG")) {
    s.SkipWithError("cannot write the element pictures");
    return;
  }
  QStringList files{first};
  for (int i = 1; i < Elements; ++i) {
    files << ElementsDir() + QStringLiteral("e%1.png").arg(i, 3, 10, QLatin1Char('0'));
    QFile::copy(first, files.back());
  }
  ReloadElements();
  QStringList ids;
  for (int i = 0; i < ElementCount(); ++i) ids << ElementByIndex(i).Id;

  double paint = 0, thumbs = 0, floor = 0;
  int decodes = 0, runs = 0;
  for (auto _ : s) {
    floor += SecondsPer(1, [&] {
      for (const QString& file : files) {
        QImageReader reader(file);
        benchmark::DoNotOptimize(reader.read().constBits());
      }
    });
    {
      TVYXElementsGrid grid;
      grid.resize(276, 760);
      QImage shown(grid.size(), QImage::Format_RGB32);
      paint += SecondsPer(1, [&] {
        grid.Refresh();
        grid.render(&shown);
      });
      decodes = 0;
      for (const TVYXCaptionPlace& place : grid.CaptionPlaces())
        if (ids.contains(place.Text)) ++decodes;  // one caption per painted cell
    }
    {
      TVYXElementsGrid grid;
      grid.resize(276, 760);
      grid.Refresh();
      thumbs += SecondsPer(1, [&] {
        for (const QString& id : ids) benchmark::DoNotOptimize(grid.ThumbFor(id).constBits());
      });
    }
    ++runs;
  }
  const double floorOne = floor / runs / Elements;
  s.counters["thumb_ms"] = thumbs / runs / Elements * 1e3;
  s.counters["floor_ms"] = floorOne * 1e3;
  s.counters["ratio"] = thumbs / floor;
  s.counters["paint_ms"] = paint / runs * 1e3;
  s.counters["decodes"] = decodes;
  s.counters["paint_ratio"] = decodes > 0 ? paint / runs / (decodes * floorOne) : 0;
}

BENCHMARK(BM_ElementsGridFirstPaintAndThumbs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
