// One keystroke in the text of a text object with shadow and glow on a
// spread of five objects, through the window's text run (the model change,
// the page thumbnail dropped and rebuilt, the canvas repaint request),
// against painting that object alone with the spread painter in the same run.
// Also inserting an image object from a large JPEG and a large PNG with alpha,
// against decoding the same file alone (same allocation limit) in the same run.
// Run: build/bin/bench_object_panel (aim: a keystroke within 16.7 ms).

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <chrono>

#include "app/UMain.h"
#include "canvas/USpreadObjectEdits.h"
#include "GeneratedPhotos.h"
#include "panels/UObjectPanel.h"
#include "render/UProxyDecode.h"
#include "ui/UVYXControls.h"

namespace {

struct TScene {
  TFrmMain Window;
  TObjectPanel* Panel = nullptr;
  TVYXMemo* TextBox = nullptr;  // the panel's text box, typed into as a user would
  TScene() {
    auto p = std::make_unique<TAlbumProject>();
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    p->SetDpi(300);
    p->SetSpreadCount(1);
    TAlbumSpread& spread = *p->Spreads()[0];
    for (TSpreadObjectKind kind : {sokGradient, sokGradient, sokText, sokText, sokText})
      spread.Objects().push_back(NewSpreadObjectDefault(kind, spread));
    TSpreadObject& text = *spread.Objects().back();
    text.ShadowEnabled = text.GlowEnabled = true;
    Window.SetProject(std::move(p));
    Window.SelectGradient(4);
    Panel = Window.findChild<TObjectPanel*>(QStringLiteral("FGradientPanel"));
    if (Panel) TextBox = Panel->findChild<TVYXMemo*>(QStringLiteral("FObjTextMemo"));
  }
};

double Best(const std::function<void()>& AStep) {
  double best = 1e9;
  for (int k = 0; k < 20; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    AStep();
    best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_TextKeystroke(benchmark::State& state) {
  TScene scene;
  if (!scene.TextBox) {
    state.SkipWithError("the object panel has no text box");
    return;
  }
  QString typed = QStringLiteral("Texto");
  const auto keystroke = [&] {
    typed += QChar(char16_t(u'a' + typed.size() % 26));
    scene.TextBox->SetText(typed);
  };
  QImage page(1300, 700, QImage::Format_ARGB32_Premultiplied);
  const TCanvasRect rect{50, 50, 1250, 650};
  const auto floor = [&] {
    page.fill(Qt::white);
    QPainter painter(&page);
    scene.Window.Session().Painter().PaintSpreadObject(painter, rect, scene.Window.Session().SelectedObject());
  };
  for (auto _ : state) keystroke();
  const double key = Best(keystroke), paint = Best(floor);
  if (scene.Window.Session().SelectedObject()->Text != typed || !scene.Window.Session().ObjectRuns().IsOpen(oerText))
    state.SkipWithError("the keystroke did not reach the text run");
  state.counters["thumbnail_w"] = scene.Window.Session().PageThumbnails().Thumbnail(0).width();
  state.counters["keystroke_ms"] = key;
  state.counters["paint_object_ms"] = paint;
  state.counters["x_paint"] = key / paint;
}
BENCHMARK(BM_TextKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);

double Millis(const std::function<void()>& AStep) {
  const auto t0 = std::chrono::steady_clock::now();
  AStep();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A 4000 x 4000 PNG with a transparent edge and a soft alpha ramp.
QString WriteAlphaPng(const QString& AFolder) {
  QImage img(4000, 4000, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) line[x] = qRgba(x & 255, y & 255, (x ^ y) & 255, (x + y) / 32 & 255);
  }
  const QString path = QDir(AFolder).filePath(QStringLiteral("elemento.png"));
  img.save(path, "PNG");
  return path;
}

// Each insertion takes a copy of its own so the object cache cannot answer it.
void BM_InsertImageObject(benchmark::State& state) {
  QTemporaryDir dir;
  const QString source =
      state.range(0) == 0 ? WriteGeneratedPhoto(dir.path(), 0, 6000, 4000) : WriteAlphaPng(dir.path());
  TScene scene;
  double insert = 1e9, decode = 1e9;
  int copy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString path = dir.filePath(QStringLiteral("copia %1").arg(++copy)) + source.mid(source.lastIndexOf(u'.'));
    QFile::copy(source, path);
    state.ResumeTiming();
    insert = std::min(insert, Millis([&] { scene.Window.InsertSpreadImageObjectFromFile(path, QString()); }));
    state.PauseTiming();
    QImage picture;
    QString err;
    decode = std::min(decode, Millis([&] { DecodeCoverAssetProxy(path, picture, err); }));
    if (picture.isNull() || scene.Window.Session().SelectedObject()->FilePath != path)
      state.SkipWithError("the picture was not inserted");
    scene.Window.DoUndo();
    state.ResumeTiming();
  }
  state.counters["insert_ms"] = insert;
  state.counters["decode_ms"] = decode;
  state.counters["x_decode"] = insert / decode;
}
BENCHMARK(BM_InsertImageObject)->Arg(0)->Arg(1)->ArgNames({"png"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
