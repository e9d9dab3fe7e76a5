#pragma once
// The update check: at most once per calendar day, at start-up, the API server
// (settings.ini [Services] ApiHost) is asked which version is current; when it
// names a newer one than this program's, the offer is handed to a presenter on
// the main thread (the dialog of UVYXUpdateCheckForm.h). Every outcome is
// written to "update.ini" in the per-user data folder; nothing else reaches
// the user. Without an ApiHost no check starts and nothing is recorded.

#include <QObject>
#include <QString>
#include <functional>

struct THttpsReply;

struct TUpdateOffer {
  QString Installed;    // this program's version
  QString NewVersion;
  QString DownloadUrl;  // an absolute https address
  QString NotesUrl;     // an absolute https address, or empty
  bool Mandatory = false;
};
using TUpdatePresenter = std::function<void(const TUpdateOffer& AOffer)>;

// Starts a check unless one is recorded for today. An offer reaches
// APresenter through a queued call on the main thread, and only while
// AContext lives. Call on the main thread; returns at once.
void UpdateCheckIfDue(QObject* AContext, TUpdatePresenter APresenter);

// ---- the parts, exposed for tests ----

// VYXDataDir() + "update.ini".
QString UpdateFile();
// Dot-separated parts compared as integers (blank-trimmed; 0 when missing or
// not a number): -1, 0 or 1.
int VerCompare(const QString& A, const QString& B);
// 1 to 24 characters, only digits and ".", at least one digit.
bool LooksLikeVersion(const QString& S);
// The outcome text of a reply: "sem resposta", "json invalido", "json
// incompleto", "atualizado (servidor X)" or "nova versao X"; with the last,
// AOffer is filled.
QString UpdateOutcome(const THttpsReply& AReply, TUpdateOffer& AOffer);
