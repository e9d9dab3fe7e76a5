#pragma once
// One HTTPS exchange for the program's own network services, run to its end on
// the calling (worker) thread.
//
// The peer is verified against the system's certificate store and any TLS error
// fails the exchange; redirects are not followed (a 3xx is just its status);
// the user agent is "Kelvora/<version>", and "Accept-Language: *" and
// "Accept-Encoding: identity" are sent so that neither the user's languages nor
// a compression list leave the machine. The system's proxy settings apply,
// except for loopback hosts.

#include <QByteArray>
#include <QList>
#include <QUrl>
#include <atomic>

class QSslCertificate;

struct THttpsRequest {
  QByteArray Method = "GET";  // "GET" or "POST"
  QUrl Url;                   // https only
  QByteArray ContentType;     // sent with a POST
  QByteArray Body;
  qint64 MaxBody = 8192;      // the body is read up to this many bytes; more ends the exchange
  int TimeoutMs = 8000;       // the longest silence; the whole exchange takes at most four times this
};

struct THttpsReply {
  bool Answered = false;  // a status line was received
  int Status = 0;
  QByteArray Body;        // at most MaxBody bytes
  bool Truncated = false; // the body went past MaxBody: the rest was never read
};

// The user agent of every request: "Kelvora/" and the program's version.
QByteArray HttpsUserAgent();

// Runs the exchange with an event loop of its own until the reply ends, a
// time-out passes, the body goes past its cap, or *AStop turns true (looked at
// every few milliseconds). Never throws.
THttpsReply HttpsExchange(const THttpsRequest& ARequest, const std::atomic<bool>* AStop = nullptr);

// For tests: certificates trusted besides the system's store (empty: none).
void SetHttpsExtraTrustForTests(const QList<QSslCertificate>& ACertificates);
