// The automatic layout's face stage over 40 risky 24-megapixel JPEGs, against
// the floor of the same run: libjpeg decoding the same photos at the stage's
// scale and one bare inference each through the runtime. The ratio is what
// the detector's own work, the passes, the observer thread and the progress
// window add (the target: at most 1.1). Run by hand: build/bin/bench_face_stage
// (needs the model and the runtime beside the executable, as the build places
// them). It ends with a failure when the stage analysed fewer photos than it
// was given, or could not run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/UMain.h"
#include "layout/UEditorialLayoutPlan.h"
#include "layout/UFaceDetection.h"
#include "layout/UOnnxRuntime.h"
#include "ui/UVYXDialogs.h"

#include "BenchTiming.h"
#include "JpegFloors.h"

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

// The floor: each photo decoded by libjpeg at the scale and with the settings
// the stage decodes it (1/4, its long side just above 1280; fast DCT), into
// one kept buffer, put into the model's input tensor by the nearest pixel, and
// one inference through the runtime's own interface. Any failure gives a
// negative time.
TSpent DecodeAndInfer() {
  TOrtLib ort;
  if (!ort.Load(gRuntime)) return {-1, -1};
  QFile modelFile(gModel);
  if (!modelFile.open(QIODevice::ReadOnly)) return {-1, -1};
  const QByteArray model = modelFile.readAll();
  OrtEnv* env = nullptr;
  OrtSessionOptions* options = nullptr;
  OrtSession* session = nullptr;
  OrtMemoryInfo* memory = nullptr;
  OrtAllocator* alloc = nullptr;
  const auto ok = [&](OrtStatus* s) { return ort.CheckStatus(s).isEmpty(); };
  bool ready = ok(ort.CreateEnv(ORT_LOGGING_LEVEL_WARNING, "floor", &env)) &&
               ok(ort.CreateSessionOptions(&options)) && ok(ort.SetIntraOpNumThreads(options, 1)) &&
               ok(ort.SetGraphOptLevel(options, ORT_ENABLE_ALL)) &&
               ok(ort.CreateSessionFromArray(env, model.constData(), std::size_t(model.size()), options, &session)) &&
               ok(ort.CreateCpuMemoryInfo(ORT_DEVICE_ALLOCATOR, ORT_MEMTYPE_DEFAULT, &memory)) &&
               ok(ort.GetAllocatorWithDefaultOptions(&alloc));
  std::size_t outputCount = 0;
  std::vector<QByteArray> names;  // input, then outputs
  ready = ready && ok(ort.SessionGetOutputCount(session, &outputCount));
  for (std::size_t i = 0; ready && i <= outputCount; ++i) {
    char* name = nullptr;
    ready = ok(i == 0 ? ort.SessionGetInputName(session, 0, alloc, &name)
                      : ort.SessionGetOutputName(session, i - 1, alloc, &name));
    if (ready) names.emplace_back(name);
    if (name) ort.CheckStatus(ort.AllocatorFree(alloc, name));
  }
  std::vector<const char*> outputNames;
  for (std::size_t i = 1; i < names.size(); ++i) outputNames.push_back(names[i].constData());

  const auto wall = std::chrono::steady_clock::now();
  const double cpu = ProcessCpuSeconds();
  std::vector<float> tensor;
  TPlainBuffer decoded;
  for (const QString& photo : gPhotos) {
    if (!ready) break;
    const QImage& img = PlainDecodeFile(photo, 4, decoded, pqFastest);
    const TModelInputSize size = FreeModelInputSize(img.width(), img.height(), DefaultFaceDetectorConfig().MaxSide);
    const std::size_t plane = std::size_t(size.PadW) * std::size_t(size.PadH);
    tensor.assign(plane * 3, 0.0f);
    for (int y = 0; y < size.InH; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y * img.height() / size.InH));
      for (int x = 0; x < size.InW; ++x) {
        const QRgb c = row[x * img.width() / size.InW];
        const std::size_t at = std::size_t(y) * std::size_t(size.PadW) + std::size_t(x);
        tensor[at] = float(qBlue(c));
        tensor[plane + at] = float(qGreen(c));
        tensor[2 * plane + at] = float(qRed(c));
      }
    }
    const std::int64_t shape[4] = {1, 3, size.PadH, size.PadW};
    OrtValue* input = nullptr;
    ready = ok(ort.CreateTensorWithData(memory, tensor.data(), tensor.size() * sizeof(float), shape, 4,
                                        ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &input));
    std::vector<OrtValue*> outputs(outputNames.size(), nullptr);
    const char* inputName = names[0].constData();
    const OrtValue* inputs[1] = {input};
    ready = ready && ok(ort.Run(session, nullptr, &inputName, inputs, 1, outputNames.data(), outputNames.size(),
                                outputs.data()));
    for (OrtValue* v : outputs)
      if (v) ort.ReleaseValue(v);
    if (input) ort.ReleaseValue(input);
  }
  const TSpent spent{std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
                     ProcessCpuSeconds() - cpu};
  if (memory) ort.ReleaseMemoryInfo(memory);
  if (session) ort.ReleaseSession(session);
  if (options) ort.ReleaseSessionOptions(options);
  if (env) ort.ReleaseEnv(env);
  return ready ? spent : TSpent{-1, -1};
}

// The whole automatic layout of the photos in tall frames, every photo at risk.
TSpent FaceStage(int& analysed) {
  // Library layouts only: the tall frame is the one the photos get.
  const TFaceSwitchesGuard keepFaceSwitches(LayoutSwitches.FaceAwareAssignmentEnabled,
                                            LayoutSwitches.FaceAwareCropEnabled);
  LayoutSwitches.LayoutSynthEnabled = false;
  TFrmMain w;
  w.Session().FaceBatch().ModelPath = gModel;
  w.Session().FaceBatch().RuntimePath = gRuntime;
  // Only the tall frame: the templates installed with the program give every
  // photo a frame of nearly its own shape, and none would be at risk.
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = tpl->Name = QStringLiteral("estreito");
  tpl->AddSlot(0.44, 0.05, 0.12, 0.9);
  w.Session().Templates().Items.clear();
  w.Session().Templates().Items.push_back(std::move(tpl));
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
  const TSpent spent = Spent([&w] { w.AutoLayoutClick(); });
  VYXSetModalHook(nullptr);
  analysed = w.Session().FaceBatch().Done - w.Session().FaceBatch().Failed;
  if (analysed != PhotoCount)
    for (const QString& line : w.Log().Lines()) std::fprintf(stderr, "%s\n", qPrintable(line));
  return spent;
}

// Set when the stage could not be measured on every photo: the program then
// ends with a failure, so that a run analysing fewer photos is never taken
// for a result.
bool gFailed = false;

void BM_FaceStageAgainstDecodeAndInference(benchmark::State& state) {
  TSpent stage, floor;
  int analysed = 0;
  for (auto _ : state) {
    const TSpent d = DecodeAndInfer();
    if (d.Wall < 0) {
      gFailed = true;
      state.SkipWithError("ONNX Runtime or YuNet model unavailable");
      return;
    }
    floor += d;
    stage += FaceStage(analysed);
    if (analysed != PhotoCount) {
      gFailed = true;
      std::fprintf(stderr, "the face stage analysed %d of %d photos\n", analysed, PhotoCount);
      state.SkipWithError("the face stage did not analyse every photo");
      return;
    }
  }
  const int runs = int(state.iterations());
  ReportAgainstFloor(state, PerRun(stage, runs), PerRun(floor, runs));
  state.counters["photos"] = analysed;
}
BENCHMARK(BM_FaceStageAgainstDecodeAndInference)->Iterations(2)->Unit(benchmark::kMillisecond);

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
  return gFailed ? 1 : 0;
}
