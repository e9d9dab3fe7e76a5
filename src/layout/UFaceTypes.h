#pragma once
// Face records shared by the detector, the face observer, the face-safe crop
// and the layout planner. Plain values, copied by value.
//
// Coordinates are fractions of the upright (EXIF-oriented) image: x from 0
// (left) to 1 (right) of its width, y from 0 (top) to 1 (bottom) of its height.

#include <array>
#include <cstdint>
#include <vector>

struct TFaceLandmark {
  double X = 0;
  double Y = 0;
};

// One detected face. Each box value is clamped to 0..1 on its own, so X + W may
// exceed 1 for a face touching the right border. Landmarks are not clamped.
struct TFaceInfo {
  double X = 0;
  double Y = 0;
  double W = 0;
  double H = 0;
  double Confidence = 0;
  std::array<TFaceLandmark, 5> Landmarks{};
};

using TFaceInfoArray = std::vector<TFaceInfo>;

// The face result of one photo. OrientedRatio 0 = not analysed; above 0 with no
// faces = analysed, no face found. ExifOrient is the orientation applied to the
// pixels before detection (1 when none).
struct TPhotoFaceInfo {
  TFaceInfoArray Faces;
  double OrientedRatio = 0;
  std::int32_t ExifOrient = 0;
};

using TPhotoFaceInfoArray = std::vector<TPhotoFaceInfo>;

// A crop rectangle by its four edges.
struct TCropRectF {
  double L = 0;
  double T = 0;
  double R = 0;
  double B = 0;
};

// Input of the face-safe crop. Only the ratio of ImageW to ImageH is used.
struct TSafeCropRequest {
  std::int32_t ImageW = 0;
  std::int32_t ImageH = 0;
  double TargetAspect = 0;  // width / height of the slot
  TFaceInfoArray Faces;
};

enum TFaceImportance : std::int32_t {
  fimPrimary = 0,    // kept whole with priority
  fimSecondary = 1,  // kept whole when possible
  fimWeak = 2,       // may be cut; not protected
};

// How the face-safe crop judged one face.
struct TFaceEval {
  std::int32_t Index = 0;  // position of the face in the request
  TCropRectF Bbox;         // face box, clamped to the image
  TCropRectF SafeBounds;   // box grown by the safe margins
  TFaceImportance Importance = fimPrimary;
  double Score = 0;          // 0..1
  double Confidence = 0;     // detector confidence
  double RelHeight = 0;      // face height / image height
  double SizeDominance = 0;  // RelHeight / largest RelHeight of the photo
  double GroupAffinity = 0;  // closeness to the nearest other face
  double Centrality = 0;     // closeness of the box centre to the image centre
  bool Peripheral = false;   // touches the edge band (informational)
  bool InPrimaryGroup = false;
};

using TFaceEvalArray = std::vector<TFaceEval>;

struct TSafeCropConfig {
  double SafeSide = 0.25;
  double SafeTop = 0.4;
  double SafeBottom = 0.25;
  double WConf = 0.2;
  double WSize = 0.42;
  double WGroup = 0.2;
  double WCenter = 0.18;
  double LinkK = 2.6;
  double PrimaryMinScore = 0.42;
  double WeakMaxDominance = 0.34;
  double WeakMaxAffinity = 0.3;
  double BigFaceKeep = 0.72;
  double EdgeBand = 0.045;
  double KProtect = 0.55;
  double KFraming = 0.25;
  double KCenter = 0.2;
  double KSeverity = 0.3;
  double PenCritical = 1.0;
  double PenBbox = 0.6;
  double PenSafe = 0.2;
};

// Result of the face-safe crop; zero-filled until computed.
struct TSafeCropResult {
  TCropRectF CropNorm;
  TCropRectF BaselineCrop;
  bool HasFaces = false;
  std::int32_t ProtectedFaceCount = 0;
  std::int32_t IgnoredFaceCount = 0;
  double QualityScore = 0;
  bool FallbackUsed = false;
  bool BaselineWasSafe = false;
  bool SafeMarginSacrificed = false;
  double CenterShiftX = 0;
  double CenterShiftY = 0;
  double CenterShift = 0;
  double AreaKept = 0;
  bool PartialFaceLoss = false;
};

struct TFaceAssignConfig {
  double Floor = 0.35;
  double PenMarginSacrificed = 0.93;
  double PenSecondaryPartial = 0.85;
  double PenSecondaryLost = 0.68;
  double PenPrimaryPartial = 0.45;
  double PenPrimaryLost = 0.2;
  double CenterShiftThresh = 0.15;
  double PenCenterShift = 0.95;
};
