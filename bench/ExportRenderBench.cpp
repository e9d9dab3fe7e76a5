// Rendering and saving a 60 x 30 cm spread at 300 dpi with six 24-megapixel
// photos, beside a floor measured in the same run: decoding the six files and
// encoding the rendered spread's pixels with libjpeg directly. Run by hand:
//   build/bin/bench_export_render
// Counters: ratio = time over the floor's; peak_MB = the highest resident size
// during one render and save; peak_over_output_plus_photo = that peak over the
// size of one output bitmap plus one decoded photo.
#include <benchmark/benchmark.h>

#include "model/UAlbumProject.h"
#include "render/UColorManagement.h"
#include "render/UExportRenderer.h"

#include "GeneratedPhotos.h"
#include "JpegFloors.h"
#include "PeakMemory.h"
#include "../tests/layout/FaceTestPhotos.h"

#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTransform>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kPhotoW = 6000, kPhotoH = 4000;
constexpr double kSpreadWcm = 60, kSpreadHcm = 30;
constexpr int kDpi = 300;

struct Fixture {
  QTemporaryDir Dir;
  QStringList Photos;
  std::unique_ptr<TAlbumProject> Project;
  std::unique_ptr<TAlbumProject> Turned;  // the same photos stored turned, with EXIF orientation 6
};

// A spread of six frames showing APhotos.
std::unique_ptr<TAlbumProject> SixFrames(const QStringList& APhotos) {
  auto project = std::make_unique<TAlbumProject>();
  TAlbumProject& p = *project;
  p.SetImageOrientationMode(iomExifCanonical);
  p.SetSpreadCount(1);
  p.SetSpreadWidthCm(kSpreadWcm);
  p.SetSpreadHeightCm(kSpreadHcm);
  p.SetDpi(kDpi);
  p.PhotoFiles() = APhotos;
  for (int i = 0; i < 6; ++i) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->X = 0.02 + (i % 3) * 0.33;
    slot->Y = 0.03 + (i / 3) * 0.49;
    slot->Width = 0.3;
    slot->Height = 0.45;
    slot->PhotoIndex = i;
    slot->BorderWidthMm = 1;
    p.Spreads()[0]->Slots().push_back(std::move(slot));
  }
  return project;
}

// Six generated photos (each a different pattern) and a spread of six frames.
Fixture& Data() {
  static Fixture* f = [] {
    auto* fx = new Fixture;
    for (int i = 0; i < 6; ++i) fx->Photos << WriteGeneratedPhoto(fx->Dir.path(), i, kPhotoW, kPhotoH);
    fx->Project = SixFrames(fx->Photos);
    QStringList turned;
    for (int i = 0; i < 6; ++i) {
      QImage stored;
      stored.load(fx->Photos[i]);
      QByteArray jpeg;
      QBuffer buffer(&jpeg);
      buffer.open(QIODevice::WriteOnly);
      stored.transformed(QTransform().rotate(-90)).save(&buffer, "JPEG", 92);
      InsertExifOrientation(jpeg, 6);
      QFile file(fx->Dir.filePath(QStringLiteral("turned %1.jpg").arg(i)));
      if (file.open(QIODevice::WriteOnly)) file.write(jpeg);
      turned << file.fileName();
    }
    fx->Turned = SixFrames(turned);
    return fx;
  }();
  return *f;
}

double FloorSeconds = 0;

void BM_Floor_DecodeSixEncodeSpread(benchmark::State& state) {
  Fixture& d = Data();
  const QString out = d.Dir.filePath(QStringLiteral("plain.jpg"));
  // The page the program renders, so the encoder gets the same pixels to compress.
  const TSpreadRender page = RenderSpread(d.Project.get(), 0, kDpi);
  if (!page.Ok) {
    state.SkipWithError(qPrintable(page.ErrorMsg));
    return;
  }
  double total = 0;
  for (auto _ : state) total += DecodePhotosEncodeOneSeconds(d.Photos, page.Bitmap, out, SRGBProfileBytes());
  FloorSeconds = total / double(state.iterations());
}

// Arg 1 keeps the canvas and photo buffers between renders, as an export
// worker does from its second spread on; arg 2 renders photos stored turned
// (EXIF orientation 6) with fresh buffers.
void BM_RenderAndSaveSpread(benchmark::State& state) {
  Fixture& d = Data();
  const QString out = d.Dir.filePath(SpreadFileName(QStringLiteral("Album"), 0, QStringLiteral(".jpg")));
  const bool peakKnown = ResetPeak();
  const double before = PeakResidentBytes();
  double peak = 0, total = 0;
  TRenderBuffers buffers;
  TRenderBuffers* const reuse = state.range(0) == 1 ? &buffers : nullptr;
  const TAlbumProject* project = state.range(0) == 2 ? d.Turned.get() : d.Project.get();
  if (reuse) buffers.Canvas = RenderSpread(project, 0, kDpi, reuse).Bitmap;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    TSpreadRender r = RenderSpread(project, 0, kDpi, reuse);
    if (!r.Ok || !SaveBitmapAsJpeg(r.Bitmap, out, 95, kDpi)) {
      state.SkipWithError(r.ErrorMsg.isEmpty() ? "saving failed" : qPrintable(r.ErrorMsg));
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (reuse) buffers.Canvas = std::move(r.Bitmap);
  }
  peak = PeakResidentBytes();
  const double per = total / double(state.iterations());
  if (FloorSeconds > 0) state.counters["ratio"] = per / FloorSeconds;
  if (peakKnown) {
    const double outputBytes = 4.0 * CmToPx(kSpreadWcm, kDpi) * CmToPx(kSpreadHcm, kDpi);
    const double photoBytes = 4.0 * kPhotoW * kPhotoH;
    state.counters["peak_MB"] = (peak - before) / (1 << 20);
    state.counters["peak_over_output_plus_photo"] = (peak - before) / (outputBytes + photoBytes);
  }
}

}  // namespace

BENCHMARK(BM_Floor_DecodeSixEncodeSpread)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RenderAndSaveSpread)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
