#pragma once
// What the two network services (usage telemetry and the update check) share:
// the API server from the settings, the clock, and the read-change-write of
// their INI files.
//
// The server is a setting: settings.ini, [Services] ApiHost, "host" or
// "host:port" (port 443 when absent). Empty, or not a plain host name with an
// optional port, means no network traffic at all.

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <functional>

class QMutex;
class TMemIniFile;

// https://<ApiHost><APath>, read from settings.ini on every call; an empty
// QUrl when no usable host is set.
QUrl ServiceApiUrl(const QString& APath);
// The same for a given ApiHost value (exposed for tests).
QUrl ServiceApiUrlFor(const QString& AApiHost, const QString& APath);

// The local date and time the services go by.
QDateTime ServiceNow();
// For tests: replaces the clock (an empty function restores the real one).
void SetServiceClockForTests(std::function<QDateTime()> AClock);
// "yyyy-mm-dd", "yyyy-mm" and "yyyy-mm-dd hh:nn" of ServiceNow(), whatever the locale.
QString ServiceTodayStr();
QString ServiceMonthStr();
QString ServiceNowMinuteStr();

// True when the text is a date as these services write it: "yyyy-mm-dd" in digits.
bool IsServiceDate(const QString& AText);

// Inside ALock: creates the data folder, reads AFile fresh and hands it to
// AChange; when AChange returns true the document is written back through a
// temporary file (false: it was only read). False on any read or write error;
// after a read error AChange is not called. Never throws.
bool ServiceIniAccess(QMutex& ALock, const QString& AFile, const std::function<bool(TMemIniFile& AIni)>& AChange);

// Inside ALock: true when AFile's date under ASection/AKey is not today (also
// when absent); false when the file cannot be read.
bool ServiceDueToday(QMutex& ALock, const QString& AFile, const QString& ASection, const QString& AKey);
