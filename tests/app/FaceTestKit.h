#pragma once
// Helpers of the window's face tests: where the real face model and runtime
// sit beside the test, and what part of an upright photo a frame shows.

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include "layout/UFaceTypes.h"
#include "model/UAlbumProject.h"

inline QString FaceModelBesideTest() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/models/face_detection_yunet_2023mar.onnx");
}
inline QString FaceRuntimeBesideTest() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/runtime/libonnxruntime.so.1");
}

// Skips the test when the model or the runtime is missing (fails it under CI).
#define REQUIRE_FACE_MODEL()                                                                  \
  if (!QFileInfo::exists(FaceModelBesideTest()) || !QFileInfo::exists(FaceRuntimeBesideTest())) { \
    if (qEnvironmentVariable("CI") == QLatin1String("true")) {                                 \
      FAIL() << "model or runtime missing beside the test";                                   \
    }                                                                                          \
    GTEST_SKIP() << "model or runtime missing beside the test";                               \
  }

// The part of the upright photo a frame shows, from the frame's zoom and
// offsets (cover fit, then zoomed about the offset centre).
inline TCropRectF VisiblePart(const TPhotoSlot& slot, double photoRatio, double slotAspect) {
  double w = photoRatio >= slotAspect ? slotAspect / photoRatio : 1;
  double h = photoRatio >= slotAspect ? 1 : photoRatio / slotAspect;
  w /= slot.PhotoZoom;
  h /= slot.PhotoZoom;
  const double cx = 0.5 + slot.PhotoOffsetX * (1 - w) / 2;
  const double cy = 0.5 + slot.PhotoOffsetY * (1 - h) / 2;
  return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

inline bool Inside(const TFaceInfo& face, const TCropRectF& part) {
  constexpr double tol = 1e-6;
  return face.X >= part.L - tol && face.Y >= part.T - tol && face.X + face.W <= part.R + tol &&
         face.Y + face.H <= part.B + tol;
}
