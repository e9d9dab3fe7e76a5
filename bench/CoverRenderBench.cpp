// Rendering and saving a 60 x 30 cm cover at 300 dpi: a 24-megapixel
// background photo, five 24-megapixel photo objects and two texts with shadow
// and glow, beside a floor measured in the same run: decoding the six files
// and encoding the rendered cover's pixels with libjpeg directly.
// The cover designer's stage at 820 x 694 with its kept pictures: a repaint
// of an unchanged cover beside the floor of drawing the stage's picture on
// the screen, and 200-step drags of a text's corner (font, measured box and
// repaint per step) and of a photo under other objects, each beside the floor
// of painting the moving object alone over the stage's picture; and a whole
// board painted again for reference. The repaint and the drags also run with
// the pictures found by the plain text of their paths (the lexical form) in
// place of the asset bag, which finds them by file; the pictures' paths name
// files four folders deep. The whole board and the text's drag run with the
// texts laid out at the stage's own size (print_dpi 0, as the stage drew them
// before it followed the print) and as the print at 300 dpi lays them out
// (print_dpi 300, as the designer draws them). Run by hand:
//   build/bin/bench_cover_render
// Counters: ratio = time over the floor's; x_lexical = time over the same
// work's with the lexical form.
#include <benchmark/benchmark.h>

#include "cover/UCoverGestures.h"
#include "cover/UCoverStage.h"
#include "model/UAlbumProject.h"
#include "render/UExportRendererCover.h"
#include "render/UGradientObject.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"

#include "BenchTiming.h"
#include "JpegFloors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPhotoW = 6000, kPhotoH = 4000;
constexpr double kBoardWcm = 60, kBoardHcm = 30;
constexpr int kDpi = 300;

struct CoverFixture {
  QTemporaryDir Dir;
  QStringList Files;  // the background first, then the five photos
  std::unique_ptr<TAlbumProject> Project;
};

// A photo with fine detail, different for each seed.
QImage Pattern(int seed) {
  QImage img(kPhotoW, kPhotoH, QImage::Format_RGB32);
  for (int y = 0; y < kPhotoH; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < kPhotoW; ++x)
      row[x] = qRgb((x * (2 + seed) ^ y) & 255, (x + y * (5 + seed)) & 255, ((x * y) >> (seed + 3)) & 255);
  }
  return img;
}

TCoverObject& Add(TAlbumCover& c, TCoverObjectKind kind, double x, double y, double w, double h) {
  auto o = std::make_unique<TCoverObject>();
  o->Kind = kind;
  o->X = x, o->Y = y, o->W = w, o->H = h;
  c.Objects().push_back(std::move(o));
  return *c.Objects().back();
}

// A white two-line title with shadow and glow.
TCoverObject& AddTitle(TAlbumCover& c, double x, double y, double w, double h) {
  TCoverObject& text = Add(c, cokText, x, y, w, h);
  text.Text = QStringLiteral("Álbum de família\n2026");
  text.FontName = QStringLiteral("DejaVu Sans");
  text.FontSizePt = 36;
  text.FontColor = 0xFFFFFF;
  text.ShadowEnabled = true;
  text.GlowEnabled = true;
  return text;
}

CoverFixture& Data() {
  static CoverFixture* f = [] {
    auto* fx = new CoverFixture;
    for (int i = 0; i < 6; ++i) {
      const QString path = fx->Dir.filePath(QStringLiteral("capa %1.jpg").arg(i));
      Pattern(i).save(path, "JPEG", 92);
      fx->Files << path;
    }
    fx->Project = std::make_unique<TAlbumProject>();
    TAlbumCover& c = fx->Project->Cover();
    c.Enabled = true;
    c.Template().BoardWidthCm = kBoardWcm;
    c.Template().BoardHeightCm = kBoardHcm;
    c.Template().ReferenceDpiX = 150;
    c.Background().ImagePath = fx->Files[0];
    for (int i = 1; i < 6; ++i) {
      TCoverObject& photo = Add(c, cokPhoto, 0.03 + (i - 1) * 0.19, 0.35, 0.17, 0.4);
      photo.FilePath = fx->Files[i];
      photo.BorderWidthMm = 1;
      photo.RotationDeg = i == 3 ? 4 : 0;
    }
    for (int i = 0; i < 2; ++i) AddTitle(c, 0.1 + 0.5 * i, 0.08, 0.3, 0.15);
    return fx;
  }();
  return *f;
}

double FloorSeconds = 0;

void BM_Floor_DecodeSixEncodeCover(benchmark::State& state) {
  CoverFixture& d = Data();
  const QString out = d.Dir.filePath(QStringLiteral("plain.jpg"));
  // The board the program renders, so the encoder gets the same pixels to compress.
  const TSpreadRender cover = RenderCover(d.Project.get(), kDpi);
  if (!cover.Ok) {
    state.SkipWithError(qPrintable(cover.ErrorMsg));
    return;
  }
  TPlainBuffer buffer;
  double total = 0;
  for (auto _ : state)
    total += SecondsPer(1, [&] { DecodePhotosEncodeOne(d.Files, cover.Bitmap, out, SRGBProfileBytes(), buffer); });
  FloorSeconds = total / double(state.iterations());
}

void BM_RenderAndSaveCover(benchmark::State& state) {
  CoverFixture& d = Data();
  const QString out = d.Dir.filePath(CoverFileName(QStringLiteral("Album"), QStringLiteral(".jpg")));
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const TSpreadRender r = RenderCover(d.Project.get(), kDpi);
    if (!r.Ok || !SaveBitmapAsJpeg(r.Bitmap, out, 95, kDpi)) {
      state.SkipWithError(r.ErrorMsg.isEmpty() ? "saving failed" : qPrintable(r.ErrorMsg));
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  if (FloorSeconds > 0) state.counters["ratio"] = total / double(state.iterations()) / FloorSeconds;
}

// ---- the designer's stage ----

constexpr int kStageW = 820, kStageH = 694, kDragSteps = 200;

// The pictures by the plain text of their paths, as the bag found them
// before it compared files.
class TLexicalAssets {
 public:
  void Put(const QString& APath, const QImage& AGraphic) { FMap.emplace_back(APath, AGraphic); }
  TCoverProxyEvent Resolver() const {
    return [this](const QString& APath) -> const QImage* {
      for (const auto& entry : FMap)
        if (entry.first == APath) return &entry.second;
      return nullptr;
    };
  }

 private:
  std::vector<std::pair<QString, QImage>> FMap;
};

struct StageFixture {
  QTemporaryDir Dir;  // the pictures' files, four folders deep
  TAlbumCover Cover;
  TCoverAssetBag Proxies;
  TLexicalAssets LexicalProxies;
  QImage Bg;
  QImage Image;   // the stage's off-screen picture
  QImage Screen;  // what the stage's widget shows
  TCoverStageSources Sources, LexicalSources;
  const TCoverView View{kStageW, kStageH, 1.0, 0, 0};
};

// A picture's file (empty: only its path is looked up) in the fixture's folder.
QString StageFile(StageFixture& AFixture, const QString& AName) {
  const QString path = AFixture.Dir.filePath(QStringLiteral("estudio/capas/2026/Ana e Rui/") + AName);
  QDir().mkpath(QFileInfo(path).path());
  QFile(path).open(QIODevice::WriteOnly);
  return path;
}

void PutProxy(StageFixture& AFixture, const QString& APath, const QImage& AProxy) {
  AFixture.Proxies.Put(APath, AProxy);
  AFixture.LexicalProxies.Put(APath, AProxy);
}

// Proxies of screen size, as the designer keeps them.
QImage Proxy(int seed, int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = qRgb((x * (2 + seed) ^ y) & 255, (x + y * (5 + seed)) & 255, (x * y) & 255);
  }
  return img;
}

StageFixture& Stage() {
  static StageFixture* f = [] {
    auto* fx = new StageFixture;
    TAlbumCover& c = fx->Cover;
    c.Template().BoardWidthCm = kBoardWcm;
    c.Template().BoardHeightCm = kBoardHcm;
    c.Template().ReferenceDpiX = 300;
    c.Background().ImagePath = StageFile(*fx, QStringLiteral("fundo.jpg"));
    fx->Bg = Proxy(0, 1600, 800);
    for (int i = 0; i < 8; ++i) {
      TCoverObject& photo = Add(c, cokPhoto, 0.02 + (i % 4) * 0.12, 0.3 + (i / 4) * 0.33, 0.1, 0.3);
      photo.FilePath = StageFile(*fx, QStringLiteral("foto %1.jpg").arg(i));
      photo.RotationDeg = i == 5 ? 6 : 0;
      photo.BorderWidthMm = 1;
      PutProxy(*fx, photo.FilePath, Proxy(i + 1, 600, 900));
    }
    for (int i = 0; i < 2; ++i) MeasureCoverText(AddTitle(c, 0.55 + 0.2 * i, 0.08, 0.2, 0.1), c.Template());
    TCoverObject& grad = Add(c, cokGradient, 0.5, 0.0, 0.5, 1.0);
    grad.GradAlpha0 = 0;
    grad.GradAlpha1 = 200;
    TCoverObject& masked = Add(c, cokImage, 0.6, 0.4, 0.3, 0.45);
    masked.FilePath = StageFile(*fx, QStringLiteral("ornamento.jpg"));
    PutProxy(*fx, masked.FilePath, Proxy(9, 800, 1200));
    std::vector<std::uint8_t> mask(1024 * 1536);
    for (int y = 0; y < 1536; ++y)
      for (int x = 0; x < 1024; ++x) mask[std::size_t(y) * 1024 + x] = std::uint8_t(x * 255 / 1023);
    masked.MaskPng = VYXEncodeMask(mask.data(), 1024, 1536);
    fx->Sources.BgProxy = &fx->Bg;
    fx->Sources.ResolveProxy = fx->Proxies.Resolver();
    fx->LexicalSources = fx->Sources;
    fx->LexicalSources.ResolveProxy = fx->LexicalProxies.Resolver();
    fx->Image = QImage(kStageW, kStageH, QImage::Format_ARGB32_Premultiplied);
    fx->Screen = QImage(kStageW, kStageH, QImage::Format_ARGB32_Premultiplied);
    return fx;
  }();
  return *f;
}

// One repaint as the stage does it: the picture (kept pictures used), then
// onto the screen. AMoving: the object a gesture changes; ALexical: the
// pictures found by the text of their paths.
void RepaintStage(StageFixture& d, TCoverStageCache& ACache, int AMoving = -1, bool ALexical = false) {
  d.LexicalSources.PrintDpi = d.Sources.PrintDpi;
  ACache.Paint(d.Image, d.Cover, d.View, ALexical ? d.LexicalSources : d.Sources, AMoving);
  QPainter screen(&d.Screen);
  screen.drawImage(0, 0, d.Image);
}

double Since(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

// The whole board painted again (what every repaint cost before the kept
// pictures, and what a change of the cover still costs).
void BM_FullStagePaint(benchmark::State& state) {
  StageFixture& d = Stage();
  d.Sources.PrintDpi = int(state.range(0));
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    PaintCoverStage(d.Image, d.Cover, d.View, d.Sources);
    total += Since(t0);
  }
  state.counters["ms"] = total / double(state.iterations()) * 1e3;
}

// A repaint of an unchanged cover, against the floor of drawing the stage's
// picture onto the screen, and against the same repaint in the lexical form.
void BM_StageRepaint(benchmark::State& state) {
  StageFixture& d = Stage();
  d.Sources.PrintDpi = kDpi;
  TCoverStageCache cache, lexicalCache;
  RepaintStage(d, cache);
  RepaintStage(d, lexicalCache, -1, true);
  double mine = 0, floor = 0, lexical = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    {
      QPainter screen(&d.Screen);
      screen.drawImage(0, 0, d.Image);
    }
    floor += Since(t0);
    t0 = std::chrono::steady_clock::now();
    RepaintStage(d, lexicalCache, -1, true);
    lexical += Since(t0);
    t0 = std::chrono::steady_clock::now();
    RepaintStage(d, cache);
    mine += Since(t0);
  }
  const double n = double(state.iterations());
  state.counters["ms"] = mine / n * 1e3;
  state.counters["floor_ms"] = floor / n * 1e3;
  state.counters["ratio"] = mine / floor;
  state.counters["lexical_ms"] = lexical / n * 1e3;
  state.counters["x_lexical"] = mine / lexical;
  state.counters["budget"] = mine / n * 1e3 / 16.7;
}

// A drag of object AIndex, kDragSteps steps of AStep(object, step) with a
// repaint each, against the floor of the same steps painting that object
// alone over the stage's picture and drawing it onto the screen, and against
// the same drag in the lexical form.
void DragAgainstFloor(benchmark::State& state, int AIndex, const std::function<void(TCoverObject&, int)>& AStep) {
  StageFixture& d = Stage();
  TCoverStageCache cache, lexicalCache;
  RepaintStage(d, lexicalCache, -1, true);
  RepaintStage(d, cache);
  TCoverObject& object = *d.Cover.Objects()[size_t(AIndex)];
  const std::unique_ptr<TCoverObject> start = object.Clone();
  const TCoverPxRect b = CoverBoardRect(d.Cover, d.View);
  const QRect board(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top);
  const QImage base = d.Image;
  double mine = 0, floor = 0, lexical = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= kDragSteps; ++i) {
      AStep(object, i);
      RepaintStage(d, lexicalCache, AIndex, true);
    }
    lexical += Since(t0);
    t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= kDragSteps; ++i) {
      AStep(object, i);
      RepaintStage(d, cache, AIndex);
    }
    mine += Since(t0);
    t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= kDragSteps; ++i) {
      AStep(object, i);
      d.Image = base;
      PaintCoverObject(d.Image, board, d.Cover, object, d.Sources.ResolveProxy, {}, false, d.Sources.PrintDpi);
      QPainter screen(&d.Screen);
      screen.drawImage(0, 0, d.Image);
    }
    floor += Since(t0);
  }
  object.Assign(start.get());
  const double steps = double(state.iterations()) * kDragSteps;
  state.counters["step_ms"] = mine / steps * 1e3;
  state.counters["floor_ms"] = floor / steps * 1e3;
  state.counters["ratio"] = mine / floor;
  state.counters["lexical_ms"] = lexical / steps * 1e3;
  state.counters["x_lexical"] = mine / lexical;
  state.counters["budget"] = mine / steps * 1e3 / 16.7;
}

// A text's corner (font and measured box per step), the text above the
// photos and under the other title, the gradient and the masked picture.
void BM_TextCornerDrag(benchmark::State& state) {
  StageFixture& d = Stage();
  d.Sources.PrintDpi = int(state.range(0));
  const TCoverObject& text = *d.Cover.Objects()[8];
  const TCoverBox b0{text.X, text.Y, text.W, text.H};
  const double font0 = text.FontSizePt;
  const TCoverPxRect b = CoverBoardRect(d.Cover, d.View);
  const double bw = b.Right - b.Left, bh = b.Bottom - b.Top;
  DragAgainstFloor(state, 8, [&](TCoverObject& AText, int AStep) {
    const QPointF m = CoverDragInObjectAxes(AStep, AStep / 2, AText.RotationDeg, bw, bh);
    CoverResizeText(AText, d.Cover.Template(), b0, font0, 1, 1, m.x());
  });
}

// A photo under the texts, the gradient and the masked picture, moved
// across the board.
void BM_PhotoDrag(benchmark::State& state) {
  Stage().Sources.PrintDpi = kDpi;
  const double x0 = Stage().Cover.Objects()[2]->X;
  DragAgainstFloor(state, 2, [&](TCoverObject& APhoto, int AStep) { APhoto.X = x0 + 0.001 * AStep; });
}

}  // namespace

BENCHMARK(BM_FullStagePaint)->ArgName("print_dpi")->Arg(0)->Arg(kDpi)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StageRepaint)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_TextCornerDrag)->ArgName("print_dpi")->Arg(0)->Arg(kDpi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhotoDrag)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Floor_DecodeSixEncodeCover)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderAndSaveCover)->Unit(benchmark::kMillisecond)->Iterations(3);
