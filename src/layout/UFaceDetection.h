#pragma once
// Face detection with the YuNet model on ONNX Runtime: decoding of a photo into
// an upright RGB buffer, the model's input tensor, the three output strides,
// non-maximum suppression, and faces normalised to the upright image.

#include "layout/UFaceTypes.h"
#include "layout/UOnnxRuntime.h"
#include "platform/JpegDecoder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

enum TFaceDecodeMode : std::int32_t {
  fdmFull = 0,     // decode at full size
  fdmPreview = 1,  // decode JPEGs at a reduced scale near a target long side
};

struct TFaceDetectorConfig {
  float ScoreThreshold = 0.9f;
  float NmsThreshold = 0.3f;
  std::int32_t TopK = 5000;   // 0 or less = no limit
  std::int32_t MaxSide = 0;   // longest model input side of free-size models; 0 = no limit
  bool ApplyExifOrientation = true;
  TFaceDecodeMode DecodeMode = fdmFull;
  std::int32_t PreviewTargetLong = 1280;
};

TFaceDetectorConfig DefaultFaceDetectorConfig();

struct TFaceDetectImageInfo {
  std::int32_t OrigW = 0, OrigH = 0;        // stored pixel size of the file
  std::int32_t DecodedW = 0, DecodedH = 0;  // after decoding
  std::int32_t JpegScaleDenom = 0;          // 1, 2, 4 or 8
  std::int32_t OrientedW = 0, OrientedH = 0;
  std::int32_t ExifOrientation = 0;  // applied; 1 when orientation is off
  std::int32_t InputW = 0, InputH = 0;  // resized image in the model input
  std::int32_t PadW = 0, PadH = 0;      // model input
  double DecodeMs = 0, PreprocessMs = 0, InferenceMs = 0, PostprocessMs = 0, TotalMs = 0;
};

// A candidate in model-input pixels.
struct TRawFace {
  double x = 0, y = 0, w = 0, h = 0;
  double score = 0;
  double lm[10] = {};  // five landmark x, y pairs
};
using TRawFaceArr = std::vector<TRawFace>;

// Decodes a JPEG (optionally at 1/2, 1/4 or 1/8 near targetLong in preview
// mode) or a PNG into `img`, not yet turned upright, reusing img's buffer.
// Reports the file's EXIF orientation, the scale denominator and the stored
// size. Errors in Portuguese; a JPEG whose data ends before its last row is an
// error, as is an image whose header claims more than MaxRGBImagePixels.
bool DecodeImageRGB(const QString& fileName, TRGBImage& img, std::int32_t& exifOrientation,
                    std::int32_t& scaleDenom, std::int32_t& storedW, std::int32_t& storedH, TFaceDecodeMode mode,
                    std::int32_t targetLong, QString& error);

// The stored size from the JPEG header (first 512 KiB of the file).
bool ReadJpegSize(const QString& fileName, std::int32_t& width, std::int32_t& height);
bool ReadJpegSizeFromBytes(const QByteArray& head, std::int32_t& width, std::int32_t& height);

// Turns the image by an EXIF orientation (outside 1..8 counts as 1). The
// second form builds the turned image in `scratch` and swaps the two, so a
// caller that keeps both buffers allocates nothing once they are large enough.
void ApplyExifOrientation(TRGBImage& img, std::int32_t orientation);
void ApplyExifOrientation(TRGBImage& img, std::int32_t orientation, TRGBImage& scratch);

// Bilinear resize with pixel centres at half steps. ResizeRGBInto writes into
// dst, reusing its buffer.
TRGBImage ResizeRGB(const TRGBImage& src, std::int32_t newW, std::int32_t newH);
void ResizeRGBInto(const TRGBImage& src, std::int32_t newW, std::int32_t newH, TRGBImage& dst);

double IoU(const TRawFace& a, const TRawFace& b);
// Sorts by score (stable, highest first) and suppresses candidates overlapping
// a kept one by more than the threshold; keeps at most topK (when > 0).
void NmsSort(TRawFaceArr& faces, double nmsThreshold, std::int32_t topK);

// Model input size of a free-size model for an upright image: the resized
// size (MaxSide applied) and the padded size (multiples of 32).
struct TModelInputSize {
  std::int32_t InW, InH, PadW, PadH;
};
TModelInputSize FreeModelInputSize(std::int32_t w, std::int32_t h, std::int32_t maxSide);

class TFaceDetector {
 public:
  TFaceDetector(const QString& modelPath, const QString& runtimePath);
  virtual ~TFaceDetector();
  TFaceDetector(const TFaceDetector&) = delete;
  TFaceDetector& operator=(const TFaceDetector&) = delete;

  // Loads the runtime and the model; call once. False with LastError.
  bool Initialize(QStringList* diagnostics);
  // Finds the faces of one photo. False with LastError and no faces.
  bool Detect(const QString& fileName, const TFaceDetectorConfig& config, TFaceInfoArray& faces,
              TFaceDetectImageInfo& info, QStringList* diagnostics);
  // Releases every runtime object, unloads the runtime and frees the buffers.
  void Shutdown();

  bool Ready() const { return FReady; }
  const QString& LastError() const { return FLastError; }
  double InitMs() const { return FInitMs; }
  std::int32_t IntraOpThreads() const { return FIntraOpThreads; }
  void SetIntraOpThreads(std::int32_t n) { FIntraOpThreads = n; }
  // The model's fixed input size, 0 x 0 when free.
  std::int32_t FixedW() const { return FFixedW; }
  std::int32_t FixedH() const { return FFixedH; }

 private:
  bool InitializeSession(QStringList* diagnostics);
  bool Fail(const QString& step, OrtStatus* status);
  bool RunModel(const std::vector<float>& tensor, std::int32_t padW, std::int32_t padH,
                std::vector<OrtValue*>& outputs);
  void DecodeStrides(const std::vector<OrtValue*>& outputs, std::int32_t padW, std::int32_t padH,
                     float scoreThreshold, TRawFaceArr& candidates);
  bool OutputData(OrtValue* value, std::size_t expectedCount, const float*& data);

  TOrtLib FOrt;
  QByteArray FModelBytes;
  OrtEnv* FEnv = nullptr;
  OrtSession* FSession = nullptr;
  OrtSessionOptions* FSessOpts = nullptr;
  OrtMemoryInfo* FMemInfo = nullptr;
  OrtAllocator* FAlloc = nullptr;
  QString FInputName;
  QStringList FOutputNames;
  std::int32_t FFixedW = 0;
  std::int32_t FFixedH = 0;
  bool FReady = false;
  QString FLastError;
  QString FModelPath;
  QString FDllPath;
  double FInitMs = 0;
  std::int32_t FIntraOpThreads = 0;

  // Working buffers of Detect, kept from photo to photo: a fresh block of this
  // size would be mapped and faulted in again for every photo.
  TRGBImage FImage;    // decoded, then upright
  TRGBImage FTurned;   // scratch of the orientation
  TRGBImage FResized;  // the image at the model input size
  std::vector<float> FTensor;
};
