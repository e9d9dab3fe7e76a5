/*
 * Runs a face detection model through ONNX Runtime on one photo at a time. Initialize loads the
 * runtime and the model bytes, then opens a session and reads the input name, any fixed input size
 * and the output names. Detect must follow a successful Initialize; otherwise it fails at once.
 * Detect decodes and uprights the photo, resizes it into a zero-padded planar BGR float tensor,
 * runs it through RunModel, and turns the three stride groups of outputs into candidates with
 * DecodeStrides. It then applies NmsSort and maps the survivors back to coordinates normalised to
 * the upright image. The image and tensor buffers are members kept between Detect calls, and
 * Shutdown releases them together with every runtime object.
 */
#include "layout/UFaceDetection.h"

#include "platform/PascalText.h"
#include "platform/Rounding.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Each stride has its own four outputs. A stride s lays a grid of padW/s by padH/s cells over the
// padded input.
constexpr int Strides[3] = {8, 16, 32};

// Largest input tensor the detector builds, in floats (1 GiB).
constexpr std::int64_t MaxTensorFloats = std::int64_t(1) << 28;

// Converts nanoseconds to milliseconds as a double, so short stages keep their fraction.
double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Rounds up to a multiple of 32, so every stride grid divides the padded input exactly: 100 gives
// (99/32+1)*32 = 128, and 64 stays 64.
std::int32_t PadTo32(std::int32_t side) { return ((side - 1) / 32 + 1) * 32; }

}  // namespace

TFaceDetectorConfig DefaultFaceDetectorConfig() { return TFaceDetectorConfig{}; }

// Shrinks only when maxSide is positive and the longer side exceeds it, keeping the aspect ratio.
// For 4000x3000 with maxSide 1280, scaled = round(1280/4000*3000) = 960, so the input is 1280x960
// and is already padded. A square image takes the w >= h branch.
TModelInputSize FreeModelInputSize(std::int32_t w, std::int32_t h, std::int32_t maxSide) {
  TModelInputSize s{w, h, 0, 0};
  const std::int32_t longer = std::max(w, h);
  if (maxSide > 0 && longer > maxSide) {
    const std::int32_t shorter = std::min(w, h);
    // The floor of 1 keeps an extremely thin image at least one pixel wide.
    const std::int32_t scaled = std::max(1, RoundToInt(double(maxSide) / longer * shorter));
    if (w >= h) {
      s.InW = maxSide;
      s.InH = scaled;
    } else {
      s.InW = scaled;
      s.InH = maxSide;
    }
  }
  s.PadW = PadTo32(s.InW);
  s.PadH = PadTo32(s.InH);
  return s;
}

// Overlap area over union area. Boxes that only touch, or whose union is not positive, give 0.
double IoU(const TRawFace& a, const TRawFace& b) {
  const double ow = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double oh = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  if (ow <= 0 || oh <= 0) return 0;
  const double overlap = ow * oh;
  const double uni = a.w * a.h + b.w * b.h - overlap;
  if (uni <= 0) return 0;
  return overlap / uni;
}

void NmsSort(TRawFaceArr& faces, double nmsThreshold, std::int32_t topK) {
  std::stable_sort(faces.begin(), faces.end(), [](const TRawFace& a, const TRawFace& b) { return a.score > b.score; });
  std::vector<bool> suppressed(faces.size(), false);
  TRawFaceArr kept;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    if (suppressed[i]) continue;
    kept.push_back(faces[i]);
    // Stops before suppressing, since every later candidate is discarded anyway once topK are
    // kept.
    if (topK > 0 && std::int64_t(kept.size()) >= topK) break;
    for (std::size_t j = i + 1; j < faces.size(); ++j)
      if (!suppressed[j] && IoU(faces[i], faces[j]) > nmsThreshold) suppressed[j] = true;
  }
  faces = std::move(kept);
}

// Only stores the paths; nothing is loaded until Initialize.
TFaceDetector::TFaceDetector(const QString& modelPath, const QString& runtimePath)
    : FModelPath(modelPath), FDllPath(runtimePath) {}

TFaceDetector::~TFaceDetector() { Shutdown(); }

// Builds "step: message" from the runtime status and returns false, so callers can write return
// Fail(...).
bool TFaceDetector::Fail(const QString& step, OrtStatus* status) {
  FLastError = step + QStringLiteral(": ") + FOrt.CheckStatus(status);
  return false;
}

// Steps run in a fixed order: the model file must exist, the runtime must load, then the model is
// read into memory and the session is built. FReady is set only after all of them succeed. Objects
// created before a failure stay until the next Shutdown, including the one at the start of a later
// Initialize.
bool TFaceDetector::Initialize(QStringList* diagnostics) {
  Shutdown();  // a second call starts from a clean state
  FLastError.clear();
  QElapsedTimer clock;
  clock.start();
  // Prefixes each diagnostic line with "[face] "; does nothing when diagnostics is null.
  const auto note = [diagnostics](const QString& line) {
    if (diagnostics) diagnostics->append(QStringLiteral("[face] ") + line);
  };

  if (!QFileInfo(FModelPath).isFile()) {
    FLastError = QStringLiteral("Modelo YuNet não encontrado: ") + FModelPath;
    note(FLastError);
    return false;
  }
  if (!FOrt.Load(FDllPath)) {
    FLastError = FOrt.LastError();
    note(FLastError);
    return false;
  }
  note(QStringLiteral("ONNX Runtime carregado — versão ") + FOrt.VersionString());

  QFile model(FModelPath);
  if (!model.open(QIODevice::ReadOnly)) {
    FLastError = QStringLiteral("Falha ao ler o modelo YuNet: ") + FModelPath + QStringLiteral(" (") +
                 model.errorString() + u')';
    note(FLastError);
    return false;
  }
  // The bytes stay in a member because the session is created from this in-memory array.
  FModelBytes = model.readAll();
  model.close();

  if (!InitializeSession(diagnostics)) return false;
  // Covers runtime loading, model reading and session creation.
  FInitMs = Ms(clock);
  FReady = true;
  return true;
}

// Creates the environment, the session options, the session from FModelBytes, the CPU memory info
// and the default allocator, in that order. It then reads the input and output metadata. Each
// failure sets FLastError and returns false, leaving already created objects for Shutdown.
bool TFaceDetector::InitializeSession(QStringList* diagnostics) {
  // Entries that may be missing from the table are tested before each call.
  const auto missing = [this](const QString& step) {
    FLastError = step + QStringLiteral(": função ausente no ONNX Runtime");
    return false;
  };

  if (OrtStatus* s = FOrt.CreateEnv(ORT_LOGGING_LEVEL_WARNING, "vyx_face", &FEnv)) return Fail("CreateEnv", s);
  // Returns error text, empty on success; the intra-op thread count is applied here.
  FLastError = FOrt.MakeSessionOptions(FIntraOpThreads, FSessOpts);
  if (!FLastError.isEmpty()) return false;
  if (OrtStatus* s = FOrt.CreateSessionFromArray(FEnv, FModelBytes.constData(), std::size_t(FModelBytes.size()),
                                                 FSessOpts, &FSession))
    return Fail("CreateSession", s);
  if (!FOrt.CreateCpuMemoryInfo) return missing("CreateCpuMemoryInfo");
  if (OrtStatus* s = FOrt.CreateCpuMemoryInfo(ORT_DEVICE_ALLOCATOR, ORT_MEMTYPE_DEFAULT, &FMemInfo))
    return Fail("CreateCpuMemoryInfo", s);
  if (!FOrt.GetAllocatorWithDefaultOptions) return missing("GetAllocator");
  if (OrtStatus* s = FOrt.GetAllocatorWithDefaultOptions(&FAlloc)) return Fail("GetAllocator", s);

  // Names come from the runtime's allocator and go back to it.
  const auto takeName = [this](char* name) {
    const QString text = QString::fromUtf8(name);
    if (name && FOrt.AllocatorFree) FOrt.CheckStatus(FOrt.AllocatorFree(FAlloc, name));
    return text;
  };

  if (!FOrt.SessionGetInputCount) return missing("GetInputCount");
  std::size_t inputs = 0;
  if (OrtStatus* s = FOrt.SessionGetInputCount(FSession, &inputs)) return Fail("GetInputCount", s);
  // Only input 0 is used afterwards.
  if (inputs < 1) {
    FLastError = QStringLiteral("modelo sem entradas");
    return false;
  }
  if (!FOrt.SessionGetInputName) return missing("GetInputName");
  char* name = nullptr;
  if (OrtStatus* s = FOrt.SessionGetInputName(FSession, 0, FAlloc, &name)) return Fail("GetInputName", s);
  FInputName = takeName(name);

  // A fixed input size, when the model declares one; any failure here leaves it free.
  FFixedW = 0;
  FFixedH = 0;
  // The input is read as NCHW: dims[2] is the height and dims[3] the width. A dimension that is
  // not positive leaves that side at 0. Detect treats the model as fixed-size only when both sides
  // are positive.
  if (FOrt.SessionGetInputTypeInfo && FOrt.CastTypeInfoToTensorInfo && FOrt.GetDimensionsCount &&
      FOrt.GetDimensions) {
    OrtTypeInfo* typeInfo = nullptr;
    const OrtTensorTypeAndShapeInfo* tensorInfo = nullptr;
    std::size_t dimCount = 0;
    std::int64_t dims[4] = {};
    if (FOrt.CheckStatus(FOrt.SessionGetInputTypeInfo(FSession, 0, &typeInfo)).isEmpty() && typeInfo &&
        FOrt.CheckStatus(FOrt.CastTypeInfoToTensorInfo(typeInfo, &tensorInfo)).isEmpty() && tensorInfo &&
        FOrt.CheckStatus(FOrt.GetDimensionsCount(tensorInfo, &dimCount)).isEmpty() && dimCount == 4 &&
        FOrt.CheckStatus(FOrt.GetDimensions(tensorInfo, dims, 4)).isEmpty()) {
      if (dims[2] > 0 && dims[2] <= INT32_MAX) FFixedH = std::int32_t(dims[2]);
      if (dims[3] > 0 && dims[3] <= INT32_MAX) FFixedW = std::int32_t(dims[3]);
    }
    // Released whether or not reading the dimensions succeeded.
    if (typeInfo && FOrt.ReleaseTypeInfo) FOrt.ReleaseTypeInfo(typeInfo);
  }

  if (!FOrt.SessionGetOutputCount) return missing("GetOutputCount");
  std::size_t outputs = 0;
  if (OrtStatus* s = FOrt.SessionGetOutputCount(FSession, &outputs)) return Fail("GetOutputCount", s);
  if (!FOrt.SessionGetOutputName) return missing("GetOutputName");
  FOutputNames.clear();
  // The names are kept in session order, which DecodeStrides relies on when it finds outputs by
  // position.
  for (std::size_t i = 0; i < outputs; ++i) {
    name = nullptr;
    if (OrtStatus* s = FOrt.SessionGetOutputName(FSession, i, FAlloc, &name)) return Fail("GetOutputName", s);
    FOutputNames.append(takeName(name));
  }

  if (diagnostics) {
    const QString size = FFixedW > 0 ? QString::asprintf("%dx%d (FIXO)", FFixedW, FFixedH) : QStringLiteral("dinâmico");
    diagnostics->append(QStringLiteral("[face] entrada \"%1\"  tamanho=%2  %3 saídas")
                            .arg(FInputName, size)
                            .arg(FOutputNames.size()));
  }
  return true;
}

// The session is released before its options and environment, and the runtime is unloaded last
// because the release functions live in it. FAlloc is only forgotten, not released. FTensor is
// replaced by an empty vector, which, unlike clear, also gives up its capacity.
void TFaceDetector::Shutdown() {
  FReady = false;
  if (FSession && FOrt.ReleaseSession) FOrt.ReleaseSession(FSession);
  FSession = nullptr;
  if (FMemInfo && FOrt.ReleaseMemoryInfo) FOrt.ReleaseMemoryInfo(FMemInfo);
  FMemInfo = nullptr;
  if (FSessOpts && FOrt.ReleaseSessionOptions) FOrt.ReleaseSessionOptions(FSessOpts);
  FSessOpts = nullptr;
  if (FEnv && FOrt.ReleaseEnv) FOrt.ReleaseEnv(FEnv);
  FEnv = nullptr;
  FAlloc = nullptr;
  if (FOrt.Loaded()) FOrt.Unload();
  FModelBytes.clear();
  FImage = TRGBImage{};
  FTurned = TRGBImage{};
  FResized = TRGBImage{};
  FTensor = std::vector<float>{};
}

// The input tensor wraps the caller's floats without copying them, so tensor must stay alive and
// unchanged until Run returns. The const_cast only satisfies the API's signature. On success the
// caller owns each output and must release it. On failure every output is released and set to
// null.
bool TFaceDetector::RunModel(const std::vector<float>& tensor, std::int32_t padW, std::int32_t padH,
                             std::vector<OrtValue*>& outputs) {
  const std::int64_t shape[4] = {1, 3, padH, padW};
  OrtValue* input = nullptr;
  if (OrtStatus* s = FOrt.CreateTensorWithData(FMemInfo, const_cast<float*>(tensor.data()),
                                               tensor.size() * sizeof(float), shape, 4,
                                               ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &input))
    return Fail("CreateTensor", s);

  // These byte arrays hold the UTF-8 names whose pointers Run reads, so they must live until Run
  // returns.
  const QByteArray inputName = FInputName.toUtf8();
  std::vector<QByteArray> outputNames;
  std::vector<const char*> outputNamePtrs;
  for (const QString& n : FOutputNames) outputNames.push_back(n.toUtf8());
  for (const QByteArray& n : outputNames) outputNamePtrs.push_back(n.constData());
  // The runtime takes non-null entries as preallocated outputs.
  outputs.assign(outputNames.size(), nullptr);
  const char* inputNames[1] = {inputName.constData()};
  const OrtValue* inputs[1] = {input};
  // Run is called with no run options.
  OrtStatus* status = FOrt.Run(FSession, nullptr, inputNames, inputs, 1, outputNamePtrs.data(), outputNamePtrs.size(),
                               outputs.data());
  if (FOrt.ReleaseValue) FOrt.ReleaseValue(input);
  if (status) {
    for (OrtValue*& v : outputs) {
      if (v && FOrt.ReleaseValue) FOrt.ReleaseValue(v);
      v = nullptr;
    }
    return Fail("Run", status);
  }
  return true;
}

// Exposes the tensor's floats only if it holds at least expectedCount elements, so the decoding
// loops cannot read past the end. data is null whenever the result is false, and the shape info is
// released on every path.
bool TFaceDetector::OutputData(OrtValue* value, std::size_t expectedCount, const float*& data) {
  data = nullptr;
  if (!value || !FOrt.GetTensorTypeAndShape || !FOrt.GetTensorShapeElementCount) return false;
  OrtTensorTypeAndShapeInfo* shape = nullptr;
  std::size_t count = 0;
  const bool counted = FOrt.CheckStatus(FOrt.GetTensorTypeAndShape(value, &shape)).isEmpty() && shape &&
                       FOrt.CheckStatus(FOrt.GetTensorShapeElementCount(shape, &count)).isEmpty();
  if (shape && FOrt.ReleaseShapeInfo) FOrt.ReleaseShapeInfo(shape);
  if (!counted || count < expectedCount) return false;
  void* raw = nullptr;
  if (!FOrt.CheckStatus(FOrt.GetTensorMutableData(value, &raw)).isEmpty() || !raw) return false;
  data = static_cast<const float*>(raw);
  return true;
}

void TFaceDetector::DecodeStrides(const std::vector<OrtValue*>& outputs, std::int32_t padW, std::int32_t padH,
                                  float scoreThreshold, TRawFaceArr& candidates) {
  for (int s = 0; s < 3; ++s) {
    const int stride = Strides[s];
    const std::int64_t cols = padW / stride, rows = padH / stride;
    const std::size_t cells = std::size_t(cols * rows);

    // Outputs by name ("cls_8", ...), else by position.
    const char* kinds[4] = {"cls", "obj", "bbox", "kps"};
    int index[4];
    bool byName = true;
    for (int k = 0; k < 4 && byName; ++k) {
      const QString wanted = QStringLiteral("%1_%2").arg(QLatin1String(kinds[k])).arg(stride);
      index[k] = -1;
      for (int i = 0; i < FOutputNames.size(); ++i)
        if (SameText(FOutputNames[i], wanted)) {
          index[k] = i;
          break;
        }
      byName = index[k] >= 0;
    }
    // Used when any of the four names for this stride is absent. The outputs are then taken as all
    // cls, then all obj, bbox and kps, one per stride, so stride 16 (s = 1) uses 1, 4, 7 and 10.
    if (!byName)
      for (int k = 0; k < 4; ++k) index[k] = s + 3 * k;

    const std::size_t perCell[4] = {1, 1, 4, 10};
    const float* data[4] = {};
    bool usable = true;
    for (int k = 0; k < 4 && usable; ++k)
      usable = index[k] < int(outputs.size()) && OutputData(outputs[std::size_t(index[k])], cells * perCell[k], data[k]);
    // A stride whose outputs are missing or too short is skipped; the other strides are still
    // decoded.
    if (!usable) continue;

    for (std::int64_t r = 0; r < rows; ++r)
      for (std::int64_t c = 0; c < cols; ++c) {
        const std::size_t idx = std::size_t(r * cols + c);
        const double cls = std::clamp(double(data[0][idx]), 0.0, 1.0);
        const double obj = std::clamp(double(data[1][idx]), 0.0, 1.0);
        const double score = std::sqrt(cls * obj);
        // The negated test also drops NaN scores, which pass through clamp and sqrt unchanged.
        if (!(score >= scoreThreshold)) continue;
        const float* b = data[2] + idx * 4;
        const float* k = data[3] + idx * 10;
        TRawFace f;
        const double cx = (c + b[0]) * stride, cy = (r + b[1]) * stride;
        f.w = std::exp(double(b[2])) * stride;
        f.h = std::exp(double(b[3])) * stride;
        f.x = cx - f.w / 2;
        f.y = cy - f.h / 2;
        f.score = score;
        // A box or landmark that is not finite, such as an overflowing exp, drops the candidate.
        bool finite = std::isfinite(f.x) && std::isfinite(f.y) && std::isfinite(f.w) && std::isfinite(f.h);
        for (int j = 0; j < 5; ++j) {
          f.lm[2 * j] = (c + k[2 * j]) * stride;
          f.lm[2 * j + 1] = (r + k[2 * j + 1]) * stride;
          finite = finite && std::isfinite(f.lm[2 * j]) && std::isfinite(f.lm[2 * j + 1]);
        }
        if (finite) candidates.push_back(f);
      }
  }
}

// Every stage is timed into info. Candidates come back in padded-input pixels. The map factors
// turn them into upright-image pixels, and dividing by the upright size normalises them.
bool TFaceDetector::Detect(const QString& fileName, const TFaceDetectorConfig& config, TFaceInfoArray& faces,
                           TFaceDetectImageInfo& info, QStringList* diagnostics) {
  faces.clear();
  // Reset first, so every failure returns no faces and a default info.
  info = TFaceDetectImageInfo{};
  if (!FReady) {
    FLastError = QStringLiteral("detector não inicializado");
    return false;
  }
  FLastError.clear();
  QElapsedTimer total, stage;
  total.start();
  stage.start();

  // Decode.
  TRGBImage& img = FImage;
  // img refers to FImage, so decoding and orientation reuse its buffer from the previous photo.
  std::int32_t orientation = 1, denom = 1, storedW = 0, storedH = 0;
  QString error;
  if (!DecodeImageRGB(fileName, img, orientation, denom, storedW, storedH, config.DecodeMode, config.PreviewTargetLong,
                      error)) {
    FLastError = QStringLiteral("decode: ") + error;
    return false;
  }
  info.OrigW = storedW;
  info.OrigH = storedH;
  info.DecodedW = img.W;
  info.DecodedH = img.H;
  info.JpegScaleDenom = denom;
  // Kept for the diagnostic line because orientation is forced to 1 when orientation is off.
  const std::int32_t fileOrientation = orientation;
  // Swaps contents with FTurned, so img still names FImage but now holds the upright pixels.
  if (config.ApplyExifOrientation) ApplyExifOrientation(img, orientation, FTurned);
  else orientation = 1;
  info.ExifOrientation = orientation;
  info.OrientedW = img.W;
  info.OrientedH = img.H;
  info.DecodeMs = Ms(stage);
  stage.restart();

  // Pre-process: resize into the top-left corner of a zeroed BGR tensor.
  std::int32_t contW, contH, padW, padH;
  double mapX, mapY;
  // The fixed-size case letterboxes with one scale for both axes. A 640x640 input and a 4000x3000
  // image give lb = min(0.16, 0.2133) = 0.16, content 640x480 and mapX = mapY = 6.25. The
  // free-size case keeps a separate factor per axis because rounding can change the aspect
  // slightly: 4000x3000 resized to 1280x960 gives 3.125 for both.
  if (FFixedW > 0 && FFixedH > 0) {
    const double lb = std::min(double(FFixedW) / img.W, double(FFixedH) / img.H);
    contW = std::max(1, RoundToInt(img.W * lb));
    contH = std::max(1, RoundToInt(img.H * lb));
    padW = FFixedW;
    padH = FFixedH;
    info.InputW = FFixedW;
    info.InputH = FFixedH;
    mapX = mapY = 1 / lb;
  } else {
    const TModelInputSize s = FreeModelInputSize(img.W, img.H, config.MaxSide);
    contW = s.InW;
    contH = s.InH;
    padW = s.PadW;
    padH = s.PadH;
    info.InputW = contW;
    info.InputH = contH;
    mapX = double(img.W) / contW;
    mapY = double(img.H) / contH;
  }
  info.PadW = padW;
  info.PadH = padH;
  // Rejects a tensor above MaxTensorFloats, or content that would not fit inside the padded input.
  if (std::int64_t(padW) * padH * 3 > MaxTensorFloats || contW > padW || contH > padH) {
    FLastError = QStringLiteral("imagem grande demais para o modelo");
    return false;
  }
  const bool sameSize = contW == img.W && contH == img.H;
  if (!sameSize) ResizeRGBInto(img, contW, contH, FResized);
  const TRGBImage& resized = sameSize ? img : FResized;
  // Catches a resize that did not produce exactly contW x contH.
  if (resized.W != contW || resized.H != contH) {
    FLastError = QStringLiteral("imagem grande demais para o modelo");
    return false;
  }
  // Every element is written: the image, then zeros to the right of it and
  // below it.
  const std::size_t plane = std::size_t(padW) * std::size_t(padH);
  // resize keeps the old contents and capacity, so the padding must be zeroed explicitly below.
  // The planes are in B, G, R order, filled from the RGB bytes with raw 0..255 values.
  FTensor.resize(plane * 3);
  float* const planes[3] = {FTensor.data(), FTensor.data() + plane, FTensor.data() + 2 * plane};
  for (std::int32_t y = 0; y < contH; ++y) {
    const std::uint8_t* p = resized.Data.data() + std::size_t(y) * std::size_t(contW) * 3;
    const std::size_t row = std::size_t(y) * std::size_t(padW);
    float* blue = planes[0] + row;
    float* green = planes[1] + row;
    float* red = planes[2] + row;
    for (std::int32_t x = 0; x < contW; ++x, p += 3) {
      blue[x] = p[2];
      green[x] = p[1];
      red[x] = p[0];
    }
    // Zeroes the right-hand padding of this row in each plane.
    for (float* channel : {blue, green, red}) std::fill(channel + contW, channel + padW, 0.0f);
  }
  // Zeroes the rows below the image in all three planes.
  for (float* channel : planes)
    std::fill(channel + std::size_t(contH) * std::size_t(padW), channel + plane, 0.0f);
  info.PreprocessMs = Ms(stage);
  stage.restart();

  // Inference.
  std::vector<OrtValue*> outputs;
  // On failure RunModel has already released its outputs and set FLastError.
  if (!RunModel(FTensor, padW, padH, outputs)) return false;
  info.InferenceMs = Ms(stage);
  stage.restart();

  // Post-process.
  TRawFaceArr candidates;
  DecodeStrides(outputs, padW, padH, config.ScoreThreshold, candidates);
  // The candidates hold copies, so the outputs can be released before NMS.
  for (OrtValue* v : outputs)
    if (v && FOrt.ReleaseValue) FOrt.ReleaseValue(v);
  if (candidates.size() > 1) NmsSort(candidates, config.NmsThreshold, config.TopK);

  const double uprightW = img.W, uprightH = img.H;
  // Boxes are rounded through float and clamped to [0,1]; landmarks are not clamped and may fall
  // outside. A box at x = 136 input pixels with mapX 3.125 in a 4000-wide image gives 425/4000 =
  // 0.10625.
  const auto norm = [](double v) { return std::clamp(double(float(v)), 0.0, 1.0); };
  for (const TRawFace& c : candidates) {
    TFaceInfo f;
    f.X = norm(c.x * mapX / uprightW);
    f.Y = norm(c.y * mapY / uprightH);
    f.W = norm(c.w * mapX / uprightW);
    f.H = norm(c.h * mapY / uprightH);
    f.Confidence = c.score;
    for (int k = 0; k < 5; ++k)
      f.Landmarks[k] = {c.lm[2 * k] * mapX / uprightW, c.lm[2 * k + 1] * mapY / uprightH};
    faces.push_back(f);
  }
  info.PostprocessMs = Ms(stage);
  // The sum of the four stage timings.
  info.TotalMs = info.DecodeMs + info.PreprocessMs + info.InferenceMs + info.PostprocessMs;

  // Shows the file's own orientation even when it was not applied.
  if (diagnostics) {
    diagnostics->append(QString::asprintf(
        "[face] %s  orig %dx%d  decoded 1/%d=%dx%d  exif %d -> %dx%d  pad=%dx%d  faces=%d  %.1fms (dec %.1f pre %.1f "
        "inf %.1f)",
        QFileInfo(fileName).fileName().toUtf8().constData(), info.OrigW, info.OrigH, info.JpegScaleDenom,
        info.DecodedW, info.DecodedH, fileOrientation, info.OrientedW, info.OrientedH, info.PadW, info.PadH,
        int(faces.size()), info.TotalMs, info.DecodeMs, info.PreprocessMs, info.InferenceMs));
  }
  return true;
}
