/*
 * Counts usage per calendar month in an INI file and posts at most one accepted JSON report a day
 * to /v1/telemetry. TelemetryInit must first make sure an installation id is on disk; only then
 * does TelReady open Bump and TelemetrySendIfDue, so nothing is counted or sent before that. All
 * file access goes through ServiceIniAccess under TelLock, shared by the main-thread counters and
 * the sender thread. SendReport reads under the lock, sends while not holding it, then records the
 * outcome under the lock again.
 */
#include "app/UVYXTelemetry.h"

#include <QMutex>
#include <algorithm>
#include <atomic>
#include <climits>

#include "app/UVYXServices.h"
#include "platform/DataDir.h"
#include "platform/HttpsClient.h"
#include "platform/IniFile.h"
#include "platform/KelvoraVersion.h"
#include "platform/ServiceThreads.h"

namespace {

// Never destroyed: a sender thread may still hold it while the program ends.
QMutex& TelLock() {
  static auto* lock = new QMutex;
  return *lock;
}
// False until TelemetryInit has an installation id on disk; ResetTelemetryForTests clears it
// again.
std::atomic<bool> TelReady{false};

const QString InstallSection = QStringLiteral("Install");
const QString StateSection = QStringLiteral("State");
const QString IdKey = QStringLiteral("installation_id");
const QString FirstKey = QStringLiteral("first_activity");
const QString LastKey = QStringLiteral("last_activity");
const QString LastSendKey = QStringLiteral("last_send_date");
// The index order here matches TTelemetryMonth::Counts and the TelemetryTrack* routines, from
// run_count at 0 to pdf_exports at 4.
const std::array<QString, 5> CounterKeys{QStringLiteral("run_count"), QStringLiteral("projects_created"),
                                         QStringLiteral("albums_exported"), QStringLiteral("jpg_exports"),
                                         QStringLiteral("pdf_exports")};

// A counter as stored: a negative or unreadable value counts as 0.
int Counter(const TMemIniFile& AIni, const QString& AMonth, const QString& AKey) {
  return std::max(0, AIni.ReadInteger(AMonth, AKey, 0));
}

// The month string names the section, so a new month starts every counter from zero.
// first_activity is written once per month section, while last_activity is overwritten on each
// bump.
void Bump(const QString& AKey) {
  if (!TelReady) return;
  ServiceIniAccess(TelLock(), TelemetryFile(), [&](TMemIniFile& ini) {
    const QString month = ServiceMonthStr(), today = ServiceTodayStr();
    const int n = Counter(ini, month, AKey);
    // Saturates instead of overflowing: a stored INT_MAX stays INT_MAX.
    ini.WriteInteger(month, AKey, n == INT_MAX ? n : n + 1);
    if (ini.ReadString(month, FirstKey, QString()).isEmpty()) ini.WriteString(month, FirstKey, today);
    ini.WriteString(month, LastKey, today);
    return true;
  });
}

void SendReport(const TServiceThreadToken& AToken, const QUrl& AUrl) {
  QString id, month;
  TTelemetryMonth data;
  // The month is taken inside the lock, so the section read and the reference_month sent are the
  // same one.
  const bool read = ServiceIniAccess(TelLock(), TelemetryFile(), [&](TMemIniFile& ini) {
    id = ini.ReadString(InstallSection, IdKey, QString());
    month = ServiceMonthStr();
    for (size_t i = 0; i < CounterKeys.size(); ++i) data.Counts[i] = Counter(ini, month, CounterKeys[i]);
    data.FirstActivity = ini.ReadString(month, FirstKey, QString());
    data.LastActivity = ini.ReadString(month, LastKey, QString());
    return false;
  });
  // An unreadable file or a missing or malformed id stops the report before any network traffic.
  if (!read || !IsValidGuid(id)) return;

  THttpsRequest request;
  request.Method = "POST";
  request.Url = AUrl;
  request.ContentType = "application/json";
  request.Body = TelemetryReport(id, month, data).toUtf8();
  // The answer is capped at 8192 bytes; a longer one comes back truncated and TelemetryAccepted
  // counts it as a failure.
  request.MaxBody = 8192;
  // The stop flag lets program exit interrupt the exchange.
  const bool accepted = TelemetryAccepted(HttpsExchange(request, AToken.StopFlag()));
  // A report cut short by the program's end is not an outcome.
  if (AToken.StopRequested()) return;
  // Only acceptance writes last_send_date, which makes ServiceDueToday false for the rest of the
  // day. A failure only records the status with the minute, so the next start-up or export tries
  // again.
  ServiceIniAccess(TelLock(), TelemetryFile(), [&](TMemIniFile& ini) {
    if (accepted) {
      const QString today = ServiceTodayStr();
      ini.WriteString(StateSection, LastSendKey, today);
      ini.WriteString(StateSection, QStringLiteral("last_send_status"), QStringLiteral("ok ") + today);
    } else {
      ini.WriteString(StateSection, QStringLiteral("last_send_status"), QStringLiteral("falha ") + ServiceNowMinuteStr());
    }
    return true;
  });
}

}  // namespace

QString TelemetryFile() { return VYXDataDir() + QStringLiteral("telemetry.ini"); }

// Indexes 8, 13, 18 and 23 are the zero-based positions of the four dashes.
bool IsValidGuid(const QString& S) {
  if (S.size() != 36) return false;
  for (int i = 0; i < 36; ++i) {
    const QChar c = S[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != u'-') return false;
    } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
      return false;
    }
  }
  return true;
}

QString TelemetryReport(const QString& AInstallationId, const QString& AMonth, const TTelemetryMonth& AData) {
  // Put together as text: the keys keep this order. Nothing needs escaping:
  // the id passed the GUID test, the month is made here and the dates are
  // checked to be digits and "-".
  const auto text = [](const QString& key, const QString& value) {
    // Gives "key":"value" with no escaping; the comment above says why none is needed.
    return u'"' + key + QStringLiteral("\":\"") + value + u'"';
  };
  // These three keys always lead the report, in this order.
  QStringList parts{text(QStringLiteral("installation_id"), AInstallationId),
                    text(QStringLiteral("vyx_version"), QString::fromLatin1(KelvoraVersion)),
                    text(QStringLiteral("reference_month"), AMonth)};
  // A stored date that fails IsServiceDate is dropped together with its key.
  if (IsServiceDate(AData.FirstActivity)) parts << text(FirstKey, AData.FirstActivity);
  if (IsServiceDate(AData.LastActivity)) parts << text(LastKey, AData.LastActivity);
  for (size_t i = 0; i < CounterKeys.size(); ++i)
    parts << u'"' + CounterKeys[i] + QStringLiteral("\":") + QString::number(AData.Counts[i]);
  return u'{' + parts.join(u',') + u'}';
}

bool TelemetryAccepted(const THttpsReply& AReply) {
  // An answer cut at the size cap is not the server's whole answer.
  return AReply.Answered && !AReply.Truncated && AReply.Status == 200 && AReply.Body.contains("\"ok\":true");
}

void TelemetryInit() {
  // A valid existing id is kept, and the callback returns false so nothing is written. Otherwise a
  // new id and today's date are written, and ok then reflects that write.
  const bool ok = ServiceIniAccess(TelLock(), TelemetryFile(), [](TMemIniFile& ini) {
    if (IsValidGuid(ini.ReadString(InstallSection, IdKey, QString()))) return false;
    ini.WriteString(InstallSection, IdKey, VYXNewGuidStr());
    ini.WriteString(InstallSection, QStringLiteral("created"), ServiceTodayStr());
    return true;
  });
  // If the id could not be read or saved, TelReady stays false and telemetry stays off for this
  // run.
  if (ok) TelReady = true;
}

// Each routine bumps the key at the index matching its name in CounterKeys.
void TelemetryTrackRun() { Bump(CounterKeys[0]); }
void TelemetryTrackProjectCreated() { Bump(CounterKeys[1]); }
void TelemetryTrackAlbumExported() { Bump(CounterKeys[2]); }
void TelemetryTrackJpgExport() { Bump(CounterKeys[3]); }
void TelemetryTrackPdfExport() { Bump(CounterKeys[4]); }

// The cheap checks come first; only with a host set is the file read, and a service thread starts
// only when no acceptance is recorded for today.
void TelemetrySendIfDue() {
  if (!TelReady) return;
  const QUrl url = ServiceApiUrl(QStringLiteral("/v1/telemetry"));
  if (url.isEmpty()) return;
  if (ServiceDueToday(TelLock(), TelemetryFile(), StateSection, LastSendKey))
    StartServiceThread([url](const TServiceThreadToken& token) { SendReport(token, url); });
}

void ResetTelemetryForTests() { TelReady = false; }
