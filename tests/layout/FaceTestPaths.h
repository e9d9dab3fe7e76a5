#pragma once
// The ONNX Runtime library and the YuNet model as the build places them beside
// the test executables ("runtime" and "models").

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

inline QString BuiltFile(const QString& relative) {
  const QString path = QCoreApplication::applicationDirPath() + u'/' + relative;
  return QFileInfo::exists(path) ? path : QString();
}

inline QString BuiltRuntimePath() { return BuiltFile(QStringLiteral("runtime/libonnxruntime.so.1")); }
inline QString BuiltModelPath() { return BuiltFile(QStringLiteral("models/face_detection_yunet_2023mar.onnx")); }

// Skips the test when the file is missing (fails under CI, where it must be there).
#define REQUIRE_BUILT_FILE(var, path, what)                                  \
  const QString var = (path);                                               \
  if (var.isEmpty()) {                                                      \
    if (qEnvironmentVariable("CI") == QLatin1String("true"))                \
      FAIL() << what << " missing beside the test executable";              \
    GTEST_SKIP() << what << " missing beside the test executable";          \
  }

#define REQUIRE_ORT_RUNTIME(var) REQUIRE_BUILT_FILE(var, BuiltRuntimePath(), "ONNX Runtime library")
#define REQUIRE_YUNET_MODEL(var) REQUIRE_BUILT_FILE(var, BuiltModelPath(), "YuNet model")
