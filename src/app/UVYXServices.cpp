/*
 * Builds the service API address from the host setting, supplies a replaceable clock, and wraps
 * each INI read or read-change-write in a mutex the caller passes in. ServiceApiUrl reads the host
 * on every call and hands it to ServiceApiUrlFor. Every date string goes through ServiceNow, so a
 * clock set by SetServiceClockForTests reaches all of them. ServiceDueToday is a read-only use of
 * ServiceIniAccess.
 */
#include "app/UVYXServices.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include "model/UStudioIdentity.h"
#include "platform/DataDir.h"
#include "platform/IniFile.h"

namespace {

// The mutex and the clock function are allocated once and never freed, so they stay usable from
// any thread until the process ends, even while statics are being destroyed.
QMutex& ClockLock() {
  static auto* lock = new QMutex;
  return *lock;
}
std::function<QDateTime()>& TestClock() {
  static auto* clock = new std::function<QDateTime()>;
  return *clock;
}

}  // namespace

QUrl ServiceApiUrlFor(const QString& AApiHost, const QString& APath) {
  const QString host = AApiHost.trimmed();
  if (host.isEmpty()) return {};
  // Only a host and a port: no user, path, query or fragment may ride along.
  static const QRegularExpression plain(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9.-]+)(:[0-9]{1,5})?$"));
  if (!plain.match(host).hasMatch()) return {};
  QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
  // port(443) yields 443 when no port is given; the range test rejects ":0" and ":99999", which
  // the five-digit pattern lets through.
  if (!url.isValid() || url.host().isEmpty() || url.port(443) < 1 || url.port(443) > 65535) return {};
  url.setPath(APath);
  return url;
}

QUrl ServiceApiUrl(const QString& APath) {
  return ServiceApiUrlFor(ReadIni(QStringLiteral("Services"), QStringLiteral("ApiHost"), QString()), APath);
}

QDateTime ServiceNow() {
  QMutexLocker lock(&ClockLock());
  // The lock is held while the test clock runs, so SetServiceClockForTests cannot swap the
  // function in the middle of a call.
  return TestClock() ? TestClock()() : QDateTime::currentDateTime();
}

void SetServiceClockForTests(std::function<QDateTime()> AClock) {
  QMutexLocker lock(&ClockLock());
  TestClock() = std::move(AClock);
}

QString ServiceTodayStr() { return ServiceNow().date().toString(QStringLiteral("yyyy-MM-dd")); }
QString ServiceMonthStr() { return ServiceNow().date().toString(QStringLiteral("yyyy-MM")); }
QString ServiceNowMinuteStr() { return ServiceNow().toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

bool IsServiceDate(const QString& AText) {
  static const QRegularExpression date(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  return date.match(AText).hasMatch();
}

bool ServiceIniAccess(QMutex& ALock, const QString& AFile, const std::function<bool(TMemIniFile& AIni)>& AChange) {
  try {
    QMutexLocker lock(&ALock);
    // Creates the folder that holds AFile, not a folder named after the file.
    if (!QDir().mkpath(QFileInfo(AFile).path())) return false;
    TMemIniFile ini;
    if (!ini.Open(AFile)) return false;
    // A callback that returns false reports success without writing; otherwise the result is
    // whether the write succeeded. The catch turns any exception from the callback or the INI code
    // into false.
    return !AChange(ini) || ini.UpdateFile();
  } catch (...) {
    return false;
  }
}

bool ServiceDueToday(QMutex& ALock, const QString& AFile, const QString& ASection, const QString& AKey) {
  bool due = false;
  // The callback returns false, so the file is never written; if the read fails, due stays false
  // and nothing is started.
  ServiceIniAccess(ALock, AFile, [&](TMemIniFile& ini) {
    due = ini.ReadString(ASection, AKey, QString()) != ServiceTodayStr();
    return false;
  });
  return due;
}
