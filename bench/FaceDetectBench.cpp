// Face detection stage times on generated camera-sized JPEGs, run by hand:
//   build/bin/bench_face_detect
// Needs runtime/libonnxruntime.so.1 and models/face_detection_yunet_2023mar.onnx
// beside the executable (the build places both there).
#include <benchmark/benchmark.h>

#include "layout/UFaceDetection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

// One detection; false (the benchmark marked as failed) when it fails.
bool DetectOrSkip(benchmark::State& state, const QString& file, const TFaceDetectorConfig& config,
                  TFaceInfoArray& faces, TFaceDetectImageInfo& info) {
  if (gDetector->Detect(file, config, faces, info, nullptr)) return true;
  state.SkipWithError(gDetector->LastError().toUtf8().constData());
  return false;
}

void RunDetect(benchmark::State& state, const TFaceDetectorConfig& config) {
  if (!gDetector || !gDetector->Ready()) {
    state.SkipWithError("ONNX Runtime or YuNet model unavailable");
    return;
  }
  const QString file = MakeJpeg(int(state.range(0)), int(state.range(1)));
  TFaceDetectImageInfo sum{}, info{};
  TFaceInfoArray faces;
  // Untimed: the first photo of a size sizes the detector's buffers and the
  // runtime's plan; the loop measures the photos after it.
  if (!DetectOrSkip(state, file, config, faces, info)) return;
  for (auto _ : state) {
    if (!DetectOrSkip(state, file, config, faces, info)) return;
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
  state.counters["pre_ns_per_px"] = sum.PreprocessMs * 1e6 / n / (double(info.PadW) * info.PadH);
  state.counters["pad_w"] = info.PadW;
  state.counters["pad_h"] = info.PadH;
  state.counters["denom"] = info.JpegScaleDenom;
}

// The face observer's settings: preview decoding near 1280 pixels.
TFaceDetectorConfig ObserverConfig() {
  TFaceDetectorConfig config = DefaultFaceDetectorConfig();
  config.ScoreThreshold = 0.7f;
  config.DecodeMode = fdmPreview;
  config.PreviewTargetLong = 1280;
  return config;
}

void BM_FaceDetect(benchmark::State& state) { RunDetect(state, ObserverConfig()); }
BENCHMARK(BM_FaceDetect)->Args({2600, 1000})->Args({4000, 3000})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

// Pre-processing per model-input pixel of a 4000 x 3000 photo (a 36 MB input,
// above the allocator's largest mapping threshold) against a 6000 x 4000 one
// (18 MB), taken in turn by one detector in the same run, and against a floor:
// a plain copy of the larger input.
void BM_FacePreprocessPerPixel(benchmark::State& state) {
  if (!gDetector || !gDetector->Ready()) {
    state.SkipWithError("ONNX Runtime or YuNet model unavailable");
    return;
  }
  const TFaceDetectorConfig config = ObserverConfig();
  const QString files[2] = {MakeJpeg(4000, 3000), MakeJpeg(6000, 4000)};
  double preMs[2] = {}, pixels[2] = {}, floorMs = 0;
  std::vector<float> source, target;
  TFaceInfoArray faces;
  TFaceDetectImageInfo info;
  for (const QString& file : files)  // untimed first pass, as in RunDetect
    if (!DetectOrSkip(state, file, config, faces, info)) return;
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      if (!DetectOrSkip(state, files[i], config, faces, info)) return;
      preMs[i] += info.PreprocessMs;
      pixels[i] = double(info.PadW) * info.PadH;
    }
    const std::size_t floats = std::size_t(pixels[0]) * 3;
    source.resize(floats, 1.0f);
    target.resize(floats);
    QElapsedTimer clock;
    clock.start();
    std::memcpy(target.data(), source.data(), floats * sizeof(float));
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
    floorMs += double(clock.nsecsElapsed()) / 1e6;
  }
  const double n = double(state.iterations());
  const double big = preMs[0] * 1e6 / n / pixels[0], ref = preMs[1] * 1e6 / n / pixels[1];
  const double floor = floorMs * 1e6 / n / pixels[0];
  state.counters["pre_ns_px_4000x3000"] = big;
  state.counters["pre_ns_px_6000x4000"] = ref;
  state.counters["ratio_4000_vs_6000"] = big / ref;
  state.counters["floor_ns_px"] = floor;
  state.counters["ratio_4000_vs_floor"] = big / floor;
}
BENCHMARK(BM_FacePreprocessPerPixel)->Iterations(10)->Unit(benchmark::kMillisecond);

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
