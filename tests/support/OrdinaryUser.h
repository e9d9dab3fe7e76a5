#pragma once
// Tests of what the system lets root do anyway (read a file without its read
// bit, replace another user's file in a shared folder) run their checks as a
// user who is not root: where the suite runs as root, in a child process that
// takes the identity of "nobody"; elsewhere in the test's own process.

#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The user and group a child takes where the tests run as root.
constexpr unsigned kNobody = 65534;

// Runs `body`, whose expectations fail the test, as a user who is not root.
// As root, the child's failures are printed as they happen and fail the test
// through its exit code.
inline void AsOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  std::fflush(stdout);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool failedBefore = testing::Test::HasFailure();
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    body();
    std::fflush(stdout);
    ::_exit(testing::Test::HasFailure() && !failedBefore ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child did not end by itself";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the child's expectations failed (see above); 3: it could not become "
                                       "another user";
}

// A folder below /tmp that the user of AsOrdinaryUser owns (a test folder
// lies in one only root may enter), removed with what it holds at the end.
class TOrdinaryUserFolder {
 public:
  TOrdinaryUserFolder() {
    char pattern[] = "/tmp/kelvora-usuario-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    FPath = QFile::decodeName(pattern);
    if (::geteuid() == 0 && ::chown(pattern, kNobody, kNobody) != 0) FPath.clear();
  }
  ~TOrdinaryUserFolder() {
    if (!FPath.isEmpty()) QDir(FPath).removeRecursively();
  }
  TOrdinaryUserFolder(const TOrdinaryUserFolder&) = delete;
  TOrdinaryUserFolder& operator=(const TOrdinaryUserFolder&) = delete;
  // Empty when it could not be made.
  const QString& Path() const { return FPath; }

 private:
  QString FPath;
};
