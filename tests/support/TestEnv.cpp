/*
 * Points LOCALAPPDATA and TMPDIR at a fresh temporary folder, whose name holds spaces and accented
 * letters, for the life of a TestEnv, and puts the earlier values back afterwards. SharedDataFile,
 * WaitUntil and UseTestDesk are free helpers for the tests.
 */
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include "platform/Monitors.h"

#ifndef KELVORA_SOURCE_DIR
#define KELVORA_SOURCE_DIR ""
#endif

TestEnv::TestEnv() {
  // Whether each variable was set is kept apart from its value, so the destructor can unset a
  // variable that was absent rather than leave it empty.
  FHadLocalAppData = qEnvironmentVariableIsSet("LOCALAPPDATA");
  FOldLocalAppData = qgetenv("LOCALAPPDATA");
  FHadTmp = qEnvironmentVariableIsSet("TMPDIR");
  FOldTmp = qgetenv("TMPDIR");
  FDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kelvora teste ação-XXXXXX"));
  qputenv("LOCALAPPDATA", FDir->path().toUtf8());
  qputenv("TMPDIR", FDir->path().toUtf8());
}

TestEnv::~TestEnv() {
  // The variables are restored in the body, before FDir is destroyed and removes the folder.
  if (FHadLocalAppData) qputenv("LOCALAPPDATA", FOldLocalAppData); else qunsetenv("LOCALAPPDATA");
  if (FHadTmp) qputenv("TMPDIR", FOldTmp); else qunsetenv("TMPDIR");
}

QString TestEnv::Root() const { return FDir->path(); }

QString TestEnv::Path(const QString& relative) const { return FDir->path() + u'/' + relative; }

QString SharedDataFile(const QString& relative) {
  QString base = qEnvironmentVariable("KELVORA_SHARED_DATA");
  // Without the variable, the data folder next to the source tree is used.
  if (base.isEmpty()) base = QStringLiteral(KELVORA_SOURCE_DIR "/../shared/data");
  const QString path = QDir(base).absoluteFilePath(relative);
  return QFileInfo::exists(path) ? path : QString();
}

bool WaitUntil(const std::function<bool()>& predicate, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!predicate()) {
    // One last check after the deadline, so a timeout of 0 still tests the predicate twice.
    if (deadline.hasExpired()) return predicate();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

void UseTestDesk() {
  // Every point maps to a 1920 x 1080 work area.
  SetWorkAreaProvider([](const QPoint&) { return QRect(0, 0, 1920, 1080); });
}

