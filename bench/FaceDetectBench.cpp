// Face detection stage times on generated camera-sized JPEGs, run by hand:
//   build/bin/bench_face_detect
// Needs runtime/libonnxruntime.so.1 and models/face_detection_yunet_2023mar.onnx
// beside the executable (the build places both there).
#include <benchmark/benchmark.h>

#include "layout/UFaceDetection.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

QTemporaryDir* gDir = nullptr;
TFaceDetector* gDetector = nullptr;

// A photo-like JPEG: gradients and texture, so the decoder has real work.
QString MakeJpeg(int w, int h) {
  const QString file = gDir->filePath(QStringLiteral("foto_%1x%2.jpg").arg(w).arg(h));
  if (QFile::exists(file)) return file;
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x)
      row[x] = qRgb((x * 255 / w + (x * y) % 23) & 255, (y * 255 / h + (x ^ y) % 17) & 255, ((x + y) / 7) & 255);
  }
  img.save(file, "JPG", 90);
  return file;
}

void RunDetect(benchmark::State& state, const TFaceDetectorConfig& config) {
  if (!gDetector || !gDetector->Ready()) {
    state.SkipWithError("ONNX Runtime or YuNet model unavailable");
    return;
  }
  const QString file = MakeJpeg(int(state.range(0)), int(state.range(1)));
  TFaceDetectImageInfo sum{}, info{};
  TFaceInfoArray faces;
  for (auto _ : state) {
    if (!gDetector->Detect(file, config, faces, info, nullptr)) {
      state.SkipWithError(gDetector->LastError().toUtf8().constData());
      return;
    }
    sum.DecodeMs += info.DecodeMs;
    sum.PreprocessMs += info.PreprocessMs;
    sum.InferenceMs += info.InferenceMs;
    sum.PostprocessMs += info.PostprocessMs;
  }
  const double n = double(state.iterations());
  state.counters["decode_ms"] = sum.DecodeMs / n;
  state.counters["pre_ms"] = sum.PreprocessMs / n;
  state.counters["infer_ms"] = sum.InferenceMs / n;
  state.counters["post_ms"] = sum.PostprocessMs / n;
  state.counters["pad_w"] = info.PadW;
  state.counters["pad_h"] = info.PadH;
  state.counters["denom"] = info.JpegScaleDenom;
}

// The face observer's settings: preview decoding near 1280 pixels.
void BM_FaceDetect(benchmark::State& state) {
  TFaceDetectorConfig config = DefaultFaceDetectorConfig();
  config.ScoreThreshold = 0.7f;
  config.DecodeMode = fdmPreview;
  config.PreviewTargetLong = 1280;
  RunDetect(state, config);
}
BENCHMARK(BM_FaceDetect)->Args({2600, 1000})->Args({4000, 3000})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

// Full decoding with the input limited to 2560 pixels (pad 2560 x 1728).
void BM_FaceDetectFull2560(benchmark::State& state) {
  TFaceDetectorConfig config = DefaultFaceDetectorConfig();
  config.MaxSide = 2560;
  RunDetect(state, config);
}
BENCHMARK(BM_FaceDetectFull2560)->Args({6000, 4000})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = &dir;
  const QString base = QCoreApplication::applicationDirPath();
  auto detector = std::make_unique<TFaceDetector>(base + QStringLiteral("/models/face_detection_yunet_2023mar.onnx"),
                                                  base + QStringLiteral("/runtime/libonnxruntime.so.1"));
  detector->SetIntraOpThreads(1);
  if (detector->Initialize(nullptr)) gDetector = detector.get();
  else std::fprintf(stderr, "%s\n", detector->LastError().toUtf8().constData());
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  gDetector = nullptr;
  return 0;
}
