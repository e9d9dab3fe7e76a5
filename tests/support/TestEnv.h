#pragma once
// Per-test environment: a temporary folder (with a space and an accent in its
// name) that serves as LOCALAPPDATA and TMPDIR, and access to shared test data.

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class TestEnv {
 public:
  TestEnv();
  ~TestEnv();
  TestEnv(const TestEnv&) = delete;
  TestEnv& operator=(const TestEnv&) = delete;

  // The temporary root, without a trailing "/".
  QString Root() const;
  // A path inside the temporary root.
  QString Path(const QString& relative) const;

 private:
  std::unique_ptr<QTemporaryDir> FDir;
  QByteArray FOldLocalAppData, FOldTmp;
  bool FHadLocalAppData, FHadTmp;
};

// Full path of a file in the shared data folder (KELVORA_SHARED_DATA, else
// ../shared/data from the source tree). Empty when it is missing.
QString SharedDataFile(const QString& relative);

// In a test body: resolves a shared file into `var`, or skips the test (fails
// under CI, where the file must be there).
#define REQUIRE_SHARED_FILE(var, relative)                                       \
  const QString var = SharedDataFile(relative);                                  \
  if (var.isEmpty()) {                                                           \
    if (qEnvironmentVariable("CI") == QLatin1String("true"))                     \
      FAIL() << "shared test file missing: " << QString(relative).toStdString(); \
    GTEST_SKIP() << "shared test file missing: " << QString(relative).toStdString(); \
  }

// Pumps events until `predicate` holds or `timeoutMs` passes; returns the predicate.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);
