// The automatic layout's face stage over 40 risky 24-megapixel JPEGs, against
// the floor of the same run: one detector analysing the same photos directly.
// The ratio is what the passes, the observer thread and the progress window
// add. Run by hand: build/bin/bench_face_stage (needs the model and the
// runtime beside the executable, as the build places them).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "app/UMain.h"
#include "layout/UEditorialLayoutPlan.h"
#include "layout/UFaceDetection.h"
#include "ui/UVYXDialogs.h"

namespace {

constexpr int PhotoCount = 40;
QTemporaryDir* gDir = nullptr;
QStringList gPhotos;
QString gModel, gRuntime;

void MakePhotos() {
  const QString first = gDir->filePath(QStringLiteral("foto_00.jpg"));
  QImage img(6000, 4000, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      row[x] = qRgb((x * 255 / img.width() + (x * y) % 23) & 255, (y * 255 / img.height() + (x ^ y) % 17) & 255,
                    ((x + y) / 7) & 255);
  }
  img.save(first, "JPG", 90);
  gPhotos << first;
  // Copies under other names: each is analysed afresh.
  for (int i = 1; i < PhotoCount; ++i) {
    const QString copy = gDir->filePath(QStringLiteral("foto_%1.jpg").arg(i, 2, 10, QChar(u'0')));
    QFile::copy(first, copy);
    gPhotos << copy;
  }
}

double DetectDirectlyMs() {
  QElapsedTimer clock;
  clock.start();
  TFaceDetector detector(gModel, gRuntime);
  detector.SetIntraOpThreads(1);
  if (!detector.Initialize(nullptr)) return -1;
  TFaceDetectorConfig config = DefaultFaceDetectorConfig();
  config.ScoreThreshold = 0.7f;
  config.ApplyExifOrientation = true;
  config.DecodeMode = fdmPreview;
  config.PreviewTargetLong = 1280;
  TFaceInfoArray faces;
  TFaceDetectImageInfo info;
  for (const QString& photo : gPhotos)
    if (!detector.Detect(photo, config, faces, info, nullptr)) return -1;
  return double(clock.nsecsElapsed()) / 1e6;
}

// The whole automatic layout of the photos in tall frames, every photo at risk.
double FaceStageMs(int& analysed) {
  // Library layouts only: the tall frame is the one the photos get.
  const TFaceSwitchesGuard keepFaceSwitches(LayoutSwitches.FaceAwareAssignmentEnabled,
                                            LayoutSwitches.FaceAwareCropEnabled);
  LayoutSwitches.LayoutSynthEnabled = false;
  TFrmMain w;
  w.SetFaceModelPaths(gModel, gRuntime);
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = tpl->Name = QStringLiteral("estreito");
  tpl->AddSlot(0.44, 0.05, 0.12, 0.9);
  w.Templates().Items.push_back(std::move(tpl));
  auto project = std::make_unique<TAlbumProject>();
  project->SetName(QStringLiteral("Bench"));
  project->SetSpreadCount(PhotoCount);
  project->SetSpreadWidthCm(60);
  project->SetSpreadHeightCm(30);
  project->PhotoFiles() = gPhotos;
  project->SetEditorialUseFaceAI(true);
  w.SetProject(std::move(project));
  // The progress window waits in its own loop until the batch is done,
  // sleeping until the next event (a time limit would make it spin).
  VYXSetModalHook([](QDialog& dialog) {
    while (dialog.result() != QDialog::Accepted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  });
  QElapsedTimer clock;
  clock.start();
  w.AutoLayoutClick();
  const double ms = double(clock.nsecsElapsed()) / 1e6;
  VYXSetModalHook(nullptr);
  analysed = w.FaceObsDone() - w.FaceObsFailed();
  return ms;
}

void BM_FaceStageAgainstDirectDetection(benchmark::State& state) {
  double stage = 0, direct = 0;
  int analysed = 0;
  for (auto _ : state) {
    const double d = DetectDirectlyMs();
    if (d < 0) {
      state.SkipWithError("ONNX Runtime or YuNet model unavailable");
      return;
    }
    direct += d;
    stage += FaceStageMs(analysed);
  }
  if (analysed != PhotoCount) {
    state.SkipWithError("the face stage did not analyse every photo");
    return;
  }
  const double n = double(state.iterations());
  state.counters["stage_ms"] = stage / n;
  state.counters["direct_ms"] = direct / n;
  state.counters["ratio_stage_vs_direct"] = stage / direct;
}
BENCHMARK(BM_FaceStageAgainstDirectDetection)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = &dir;
  // The window's per-user files stay in the temporary folder.
  qputenv("LOCALAPPDATA", dir.path().toUtf8());
  const QString base = QCoreApplication::applicationDirPath();
  gModel = base + QStringLiteral("/models/face_detection_yunet_2023mar.onnx");
  gRuntime = base + QStringLiteral("/runtime/libonnxruntime.so.1");
  MakePhotos();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
