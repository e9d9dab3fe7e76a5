#pragma once
// Files for the model's file-reader tests: committed fixtures and bytes
// written into the test's temporary folder.

#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QString>
#include <gtest/gtest.h>

// A file of tests/model/fixtures (see make_fixtures.sh there).
inline QString Fixture(const char* name) {
  return QStringLiteral(KELVORA_MODEL_FIXTURES "/") + QLatin1String(name);
}

// Writes `bytes` to `name` in the test's folder and returns the full path.
inline QString WriteFile(const TestEnv& env, const QString& name, const QByteArray& bytes) {
  const QString path = env.Path(name);
  EXPECT_TRUE(WriteTestFile(path, bytes)) << path.toStdString();
  return path;
}
