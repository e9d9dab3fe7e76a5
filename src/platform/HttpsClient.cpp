/*
 * Runs one HTTPS GET or POST to its end on the calling thread. MakeRequest builds the request,
 * adding the extra certificates that SetHttpsExtraTrustForTests stores behind one process-wide
 * mutex. HttpsExchange sends it through its own QNetworkAccessManager and a local event loop that
 * reads the body in capped chunks, polls the stop flag and keeps a deadline. A failure before a
 * status line, a cancellation or an exception gives an empty THttpsReply.
 */
#include "platform/HttpsClient.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "platform/KelvoraVersion.h"

namespace {

QMutex& TrustLock() {
  static QMutex* lock = new QMutex;  // never destroyed: service threads may outlive static teardown
  return *lock;
}
// Read by MakeRequest and replaced by SetHttpsExtraTrustForTests, only while TrustLock is held;
// never destroyed, like the lock.
QList<QSslCertificate>& ExtraTrust() {
  static auto* certs = new QList<QSslCertificate>;
  return *certs;
}

bool IsLoopbackHost(const QString& AHost) {
  if (AHost.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(AHost);
  // Besides "localhost", only a literal loopback address qualifies; other host names give a null
  // address and go through the proxy.
  return !address.isNull() && address.isLoopback();
}

// The system's proxy for every host but the loopback ones, which no proxy can reach.
class TSystemProxyFactory : public QNetworkProxyFactory {
 public:
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
    if (IsLoopbackHost(query.peerHostName())) return {QNetworkProxy(QNetworkProxy::NoProxy)};
    return systemProxyForQuery(query);
  }
};

// A request body that cannot be rewound. The network stack sends a request
// again over a new connection when an answer is not one it can read; a body
// it cannot rewind makes that a failure instead, so a report is sent once.
class TBodyOnce : public QIODevice {
 public:
  explicit TBodyOnce(const QByteArray& ABytes, QObject* AParent) : QIODevice(AParent), FBytes(ABytes) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  bool reset() override { return false; }
  qint64 bytesAvailable() const override { return FBytes.size() - FPos + QIODevice::bytesAvailable(); }
  qint64 size() const override { return FBytes.size(); }

 protected:
  qint64 readData(char* AData, qint64 AMax) override {
    const qint64 n = std::min(AMax, qint64(FBytes.size()) - FPos);
    std::memcpy(AData, FBytes.constData() + FPos, size_t(n));
    FPos += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray FBytes;
  qint64 FPos = 0;
};

QNetworkRequest MakeRequest(const THttpsRequest& R) {
  QNetworkRequest q(R.Url);
  // Manual redirects bring a 3xx back as its own status; the manual cookie controls keep the
  // manager's cookie jar out of the exchange.
  q.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  q.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  q.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  q.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  q.setHeader(QNetworkRequest::UserAgentHeader, HttpsUserAgent());
  q.setRawHeader("Accept-Language", "*");
  q.setRawHeader("Accept-Encoding", "identity");
  if (R.Method == "POST") {
    q.setHeader(QNetworkRequest::ContentTypeHeader, R.ContentType);
    q.setHeader(QNetworkRequest::ContentLengthHeader, R.Body.size());
    q.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
  }
  q.setTransferTimeout(R.TimeoutMs);
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
  {
    QMutexLocker lock(&TrustLock());
    if (!ExtraTrust().isEmpty()) ssl.addCaCertificates(ExtraTrust());
  }
  q.setSslConfiguration(ssl);
  return q;
}

}  // namespace

QByteArray HttpsUserAgent() { return QByteArray("Kelvora/") + KelvoraVersion; }

void SetHttpsExtraTrustForTests(const QList<QSslCertificate>& ACertificates) {
  QMutexLocker lock(&TrustLock());
  ExtraTrust() = ACertificates;
}

THttpsReply HttpsExchange(const THttpsRequest& R, const std::atomic<bool>* AStop) {
  THttpsReply out;
  try {
    // A non-HTTPS URL, a missing host, TLS that cannot load, or a method other than GET or POST
    // returns an unanswered reply without touching the network.
    if (R.Url.scheme() != QLatin1String("https") || R.Url.host().isEmpty() || !QSslSocket::supportsSsl()) return out;
    if (R.Method != "GET" && R.Method != "POST") return out;
    QNetworkAccessManager manager;
    // The manager takes ownership of the factory, and the body device is its child, so both go
    // when the manager does at return.
    manager.setProxyFactory(new TSystemProxyFactory);
    const QNetworkRequest request = MakeRequest(R);
    QNetworkReply* reply =
        R.Method == "POST" ? manager.post(request, new TBodyOnce(R.Body, &manager)) : manager.get(request);
    // Only a little more than the cap is ever held in memory.
    reply->setReadBufferSize(R.MaxBody + 1);

    bool capped = false, cancelled = false;
    const auto readBody = [&] {
      if (capped) return;
      // With MaxBody 8192 and 8000 bytes kept, room is 192 and up to 193 bytes are read. A 193rd
      // byte keeps 192 of them, marks the body truncated and aborts the reply.
      const qint64 room = R.MaxBody - out.Body.size();
      const QByteArray chunk = reply->read(room + 1);
      if (chunk.size() <= room) {
        out.Body += chunk;
        return;
      }
      out.Body += chunk.left(room);
      out.Truncated = capped = true;
      reply->abort();
    };
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, readBody);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (AStop && AStop->load() && !reply->isFinished()) {
        cancelled = true;
        reply->abort();
      }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
      cancelled = true;
      reply->abort();
    });
    poll.start();
    // The default 8000 ms silence gives a 32 s ceiling for the whole exchange.
    deadline.start(4 * R.TimeoutMs);
    if (!reply->isFinished()) loop.exec();
    // A stop or the deadline discards everything, even bytes already read.
    if (cancelled) return THttpsReply{};

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A transport failure (refused, TLS error, time-out) leaves no status.
    if (!status.isValid()) return THttpsReply{};
    // Errors below ContentAccessDenied are transport and proxy failures; HTTP errors such as 404
    // keep their status and body. The cap's own abort is skipped here, so a capped reply still
    // counts as answered.
    if (!capped && reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)
      return THttpsReply{};
    // Collects what the last readyRead left in the buffer.
    readBody();
    out.Answered = true;
    out.Status = status.toInt();
    return out;
  } catch (...) {
    return THttpsReply{};
  }
}
