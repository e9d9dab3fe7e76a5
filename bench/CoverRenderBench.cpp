// Rendering and saving a 60 x 30 cm cover at 300 dpi: a 24-megapixel
// background photo, five 24-megapixel photo objects and two texts with shadow
// and glow, beside a floor measured in the same run: decoding the six files
// and encoding the rendered cover's pixels with libjpeg directly. Run by hand:
//   build/bin/bench_cover_render
// Counter: ratio = time over the floor's.
#include <benchmark/benchmark.h>

#include "model/UAlbumProject.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"

#include "JpegFloors.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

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
    for (int i = 0; i < 2; ++i) {
      TCoverObject& text = Add(c, cokText, 0.1 + 0.5 * i, 0.08, 0.3, 0.15);
      text.Text = QStringLiteral("Álbum de família\n2026");
      text.FontName = QStringLiteral("DejaVu Sans");
      text.FontSizePt = 36;
      text.FontColor = 0xFFFFFF;
      text.ShadowEnabled = true;
      text.GlowEnabled = true;
    }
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
  double total = 0;
  for (auto _ : state) total += DecodePhotosEncodeOneSeconds(d.Files, cover.Bitmap, out, SRGBProfileBytes());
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

}  // namespace

BENCHMARK(BM_Floor_DecodeSixEncodeCover)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderAndSaveCover)->Unit(benchmark::kMillisecond)->Iterations(3);
