#pragma once
// Per-test environment: a temporary folder (with a space and an accent in its
// name) that serves as LOCALAPPDATA and TMPDIR, and access to shared test data.

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

// Gives every window the work area of a 1920 x 1080 screen (WorkAreaNearest),
// in which each opens at its own size; the offscreen screen is smaller. A
// test that fakes another screen comes back to this one.
void UseTestDesk();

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

// In a test body: ends the test for a missing prerequisite, skipped with the
// reason, or failed under CI (CI=true), where every prerequisite must be there.
#define SKIP_OR_FAIL_UNDER_CI(reason)                                        \
  do {                                                                       \
    const std::string why_ = (reason);                                       \
    if (qEnvironmentVariable("CI") == QLatin1String("true")) FAIL() << why_; \
    GTEST_SKIP() << why_;                                                    \
  } while (0)

// In a test body: resolves a shared file into `var`, or ends the test as above.
#define REQUIRE_SHARED_FILE(var, relative)        \
  const QString var = SharedDataFile(relative);   \
  if (var.isEmpty())                              \
    SKIP_OR_FAIL_UNDER_CI("shared test file missing: " + QString(relative).toStdString())

// In a test body: resolves an outside program on PATH into `var`, or ends the
// test as above. `package` is the Debian package that scripts/test.sh installs.
#define REQUIRE_OUTSIDE_TOOL(var, program, package)                        \
  const QString var = QStandardPaths::findExecutable(QStringLiteral(program)); \
  if (var.isEmpty())                                                        \
    SKIP_OR_FAIL_UNDER_CI(program " not installed (Debian package " package ")")

// Pumps events until `predicate` holds or `timeoutMs` passes; returns the
// predicate. The default leaves a busy machine (two processors, sanitizers)
// ample time: only a wait that fails runs to it.
bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs = 60000);
