/*
 * Asks /v1/version at most once a day, turns the reply into an outcome text and possibly an offer,
 * records the outcome in update.ini under UpdLock, and posts the offer to the main thread.
 * UpdateCheckIfDue checks the host and the date on the calling thread; the exchange, parsing and
 * recording run on a service thread. Any check that finishes writes last_check, even "sem
 * resposta", so a failed check waits until the next day. A check stopped by program exit records
 * nothing and stays due.
 */
#include "app/UVYXUpdateCheck.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QUrl>

#include "app/UVYXServices.h"
#include "platform/DataDir.h"
#include "platform/HttpsClient.h"
#include "platform/IniFile.h"
#include "platform/KelvoraVersion.h"
#include "platform/PascalText.h"
#include "platform/ServiceThreads.h"

namespace {

// Never destroyed: a check thread may still hold it while the program ends.
QMutex& UpdLock() {
  static auto* lock = new QMutex;
  return *lock;
}

const QString CheckSection = QStringLiteral("Check");
const QString LastCheckKey = QStringLiteral("last_check");

// The trimmed text under AKey, empty when absent or not a string.
QString JsonText(const QJsonObject& AObject, const QString& AKey) {
  const QJsonValue v = AObject.value(AKey);
  return v.isString() ? Trim(v.toString()) : QString();
}

// Only absolute https addresses are ever handed to the browser.
bool IsHttpsAddress(const QString& AText) {
  // StrictMode parsing plus the scheme and host tests reject relative paths, http addresses and
  // anything QUrl finds malformed.
  const QUrl url(AText, QUrl::StrictMode);
  return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Writes today's date together with the outcome, which is what makes ServiceDueToday false until
// tomorrow.
void RecordCheck(const QString& AOutcome) {
  ServiceIniAccess(UpdLock(), UpdateFile(), [&](TMemIniFile& ini) {
    ini.WriteString(CheckSection, LastCheckKey, ServiceTodayStr());
    ini.WriteString(CheckSection, QStringLiteral("last_result"), AOutcome);
    return true;
  });
}

}  // namespace

QString UpdateFile() { return VYXDataDir() + QStringLiteral("update.ini"); }

// Example: "1.10" against "1.9" compares 10 with 9 and gives 1, while "2.0" against "2" pads the
// missing part with 0 and gives 0.
int VerCompare(const QString& A, const QString& B) {
  const QStringList a = A.split(u'.'), b = B.split(u'.');
  const auto part = [](const QStringList& parts, qsizetype i) {
    bool ok = false;
    // A part that is not an integer, such as "3a", counts as 0.
    const int v = i < parts.size() ? Trim(parts[i]).toInt(&ok) : 0;
    return ok ? v : 0;
  };
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    const int x = part(a, i), y = part(b, i);
    if (x < y) return -1;
    if (x > y) return 1;
  }
  return 0;
}

// "1..2" and "." are judged by their characters only: the first passes, the second fails for
// having no digit, and "1.2-beta" fails on "-".
bool LooksLikeVersion(const QString& S) {
  if (S.isEmpty() || S.size() > 24) return false;
  bool digit = false;
  for (const QChar c : S) {
    if (c >= u'0' && c <= u'9')
      digit = true;
    else if (c != u'.')
      return false;
  }
  return digit;
}

QString UpdateOutcome(const THttpsReply& AReply, TUpdateOffer& AOffer) {
  // No answer, a status other than 200 and an empty body all give the same outcome.
  if (!AReply.Answered || AReply.Status != 200 || AReply.Body.isEmpty()) return QStringLiteral("sem resposta");
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(AReply.Body, &error);
  if (error.error != QJsonParseError::NoError) return QStringLiteral("json invalido");
  // Valid JSON that is not an object becomes an empty object and so ends as "json incompleto".
  const QJsonObject reply = doc.isObject() ? doc.object() : QJsonObject();
  const QString version = JsonText(reply, QStringLiteral("version"));
  const QString download = JsonText(reply, QStringLiteral("download_url"));
  if (!LooksLikeVersion(version) || !IsHttpsAddress(download)) return QStringLiteral("json incompleto");
  const QString installed = QString::fromLatin1(KelvoraVersion);
  // A server version equal to or older than the installed one leaves AOffer untouched, so no offer
  // is posted.
  if (VerCompare(version, installed) <= 0) return QStringLiteral("atualizado (servidor ") + version + u')';
  const QString notes = JsonText(reply, QStringLiteral("notes_url"));
  // A notes address that is not https is dropped. Mandatory is true only for a JSON boolean true,
  // because toBool returns the default for any other type.
  AOffer = {installed, version, download, IsHttpsAddress(notes) ? notes : QString(),
            reply.value(QStringLiteral("mandatory")).toBool(false)};
  return QStringLiteral("nova versao ") + version;
}

void UpdateCheckIfDue(QObject* AContext, TUpdatePresenter APresenter) {
  const QUrl url = ServiceApiUrl(QStringLiteral("/v1/version"));
  if (url.isEmpty()) return;
  if (!ServiceDueToday(UpdLock(), UpdateFile(), CheckSection, LastCheckKey)) return;
  // The QPointer notices if the context is destroyed while the thread runs.
  const QPointer<QObject> context(AContext);
  StartServiceThread([url, context, presenter = std::move(APresenter)](const TServiceThreadToken& token) {
    THttpsRequest request;
    request.Url = url;
    // The reply is capped at 64 KiB.
    request.MaxBody = 65536;
    const THttpsReply reply = HttpsExchange(request, token.StopFlag());
    // A check cut short by the program's end is not an outcome.
    if (token.StopRequested()) return;
    TUpdateOffer offer;
    const QString outcome = UpdateOutcome(reply, offer);
    // The outcome is recorded before any offer is posted.
    RecordCheck(outcome);
    // NewVersion is non-empty only when UpdateOutcome filled the offer, that is, when the server
    // named a newer version.
    if (!offer.NewVersion.isEmpty()) token.PostToMainThread(context, [presenter, offer] { presenter(offer); });
  });
}
