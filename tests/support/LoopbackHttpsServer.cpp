/*
 * Runs a TLS server on a thread of its own. The constructor starts the thread, which builds a
 * TLoopbackServerCore and reports the chosen port through a semaphore before running its event
 * loop. The core reads each connection into a per-socket buffer until ParseRequest finds a whole
 * request, records it and answers with the behaviour set at that moment. The owner and the core
 * share the behaviour, the records and the counters under FLock, and the accessors hand out
 * copies.
 */
#include "support/LoopbackHttpsServer.h"

#include <QEventLoop>
#include <QFile>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

// An empty array when the file cannot be read, which leaves the certificate or the key null.
QByteArray ReadFixture(const char* AName) {
  QFile f(QStringLiteral(KELVORA_TEST_TLS_DIR "/") + QLatin1String(AName));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The request in ABuffer once it is complete (headers and Content-Length bytes).
bool ParseRequest(const QByteArray& ABuffer, TLoopbackRequest& ARequest) {
  const qsizetype end = ABuffer.indexOf("\r\n\r\n");
  if (end < 0) return false;
  const QList<QByteArray> lines = ABuffer.left(end).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  ARequest.Method = first.value(0);
  ARequest.Path = first.value(1);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    // trimmed() drops the '\r' left by splitting on '\n'; a repeated header keeps its last value.
    if (colon > 0) ARequest.Headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
  }
  const qsizetype length = ARequest.Headers.value("content-length", "0").toLongLong();
  // Waits for the whole body: with Content-Length 5 and 2 bytes after the blank line this returns
  // false, and the next readyRead tries again. A request with no Content-Length counts as 0.
  if (ABuffer.size() - end - 4 < length) return false;
  ARequest.Body = ABuffer.mid(end + 4, length);
  return true;
}

}  // namespace

// Lives on the server's thread.
class TLoopbackServerCore : public QObject {
 public:
  explicit TLoopbackServerCore(TLoopbackHttpsServer& AOwner) : FOwner(AOwner) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(TLoopbackHttpsServer::Certificate());
    ssl.setPrivateKey(QSslKey(ReadFixture("loopback-key.pem"), QSsl::Ec));
    // Clients need no certificate of their own.
    ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
    FServer.setSslConfiguration(ssl);
    // Counted when the handshake starts, so a connection that never sends a request still counts.
    QObject::connect(&FServer, &QSslServer::startedEncryptionHandshake, this, [this](QSslSocket*) {
      QMutexLocker lock(&FOwner.FLock);
      ++FOwner.FConnections;
    });
    // Takes every waiting connection, not just one per signal.
    QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, this, [this] {
      while (QTcpSocket* s = FServer.nextPendingConnection()) Serve(s);
    });
  }
  // Port 0 lets the system choose; 0 back means listening failed.
  quint16 Listen() { return FServer.listen(QHostAddress::LocalHost, 0) ? FServer.serverPort() : 0; }

 private:
  void Serve(QTcpSocket* ASocket) {
    auto* buffer = new QByteArray;
    // The buffer belongs to the socket and goes with it; the socket itself is deleted once the
    // peer disconnects.
    QObject::connect(ASocket, &QObject::destroyed, [buffer] { delete buffer; });
    QObject::connect(ASocket, &QTcpSocket::disconnected, ASocket, &QObject::deleteLater);
    QObject::connect(ASocket, &QTcpSocket::readyRead, ASocket, [this, ASocket, buffer] {
      *buffer += ASocket->readAll();
      TLoopbackRequest request;
      if (!ParseRequest(*buffer, request)) return;
      // Cleared so that a later request on the same connection is parsed from its start.
      buffer->clear();
      TLoopbackBehaviour b;
      {
        QMutexLocker lock(&FOwner.FLock);
        FOwner.FRequests.append(request);
        // Copied under the lock and answered outside it, so SetBehaviour on the test thread never
        // waits on a socket write.
        b = FOwner.FBehaviour;
      }
      Answer(ASocket, b);
    });
  }

  void Answer(QTcpSocket* ASocket, const TLoopbackBehaviour& B) {
    // The socket stays open and gets no reply.
    if (B.Kind == lrHold) return;
    if (B.Kind == lrHuge) {
      const qsizetype total = 1024 * 1024, first = 64 * 1024;
      ASocket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                     QByteArray::number(total) + "\r\n\r\n" + QByteArray(first, 'x'));
      // Shared by the disconnect handler and the timer: a disconnect while it is still false means
      // the client left before the remaining 960 KiB went out.
      auto restSent = std::make_shared<bool>(false);
      QObject::connect(ASocket, &QTcpSocket::disconnected, this, [this, restSent] {
        QMutexLocker lock(&FOwner.FLock);
        if (!*restSent) FOwner.FClientLeftEarly = true;
      });
      // The socket is the timer's context, so the timer does not fire once the socket is gone.
      QTimer::singleShot(5000, ASocket, [ASocket, total, first, restSent] {
        *restSent = true;
        ASocket->write(QByteArray(total - first, 'x'));
      });
      return;
    }
    if (B.Kind == lrRaw) {
      ASocket->write(B.Body);
      ASocket->disconnectFromHost();
      return;
    }
    // The body's length is always declared, and the connection closes after the write.
    ASocket->write("HTTP/1.1 " + QByteArray::number(B.Status) + " X\r\nContent-Type: application/json\r\n" +
                   "Content-Length: " + QByteArray::number(B.Body.size()) + "\r\nConnection: close\r\n" +
                   B.ExtraHeaders + "\r\n" + B.Body);
    ASocket->disconnectFromHost();
  }

  TLoopbackHttpsServer& FOwner;
  QSslServer FServer;
};

QSslCertificate TLoopbackHttpsServer::Certificate() { return QSslCertificate(ReadFixture("loopback-cert.pem")); }

TLoopbackHttpsServer::TLoopbackHttpsServer() {
  // The semaphore keeps the constructor waiting until the thread has tried to listen, so FPort is
  // set before Listening or HostPort is called. The core lives on the thread's stack, so its
  // server and sockets belong to that thread.
  QSemaphore ready;
  FThread.reset(QThread::create([this, &ready] {
    TLoopbackServerCore core(*this);
    FPort = core.Listen();
    ready.release();
    // Runs until quit() (a quit that came first makes it return at once).
    QEventLoop loop;
    // With no port the thread ends at once.
    if (FPort != 0) loop.exec();
  }));
  FThread->start();
  ready.acquire();
}

TLoopbackHttpsServer::~TLoopbackHttpsServer() {
  // quit ends the thread's event loop; the core is destroyed when the lambda returns, before wait
  // gives back.
  FThread->quit();
  FThread->wait();
}

QString TLoopbackHttpsServer::HostPort() const { return QStringLiteral("127.0.0.1:%1").arg(FPort); }

void TLoopbackHttpsServer::SetBehaviour(const TLoopbackBehaviour& ABehaviour) {
  QMutexLocker lock(&FLock);
  FBehaviour = ABehaviour;
}

int TLoopbackHttpsServer::Connections() const {
  QMutexLocker lock(&FLock);
  return FConnections;
}

QList<TLoopbackRequest> TLoopbackHttpsServer::Requests() const {
  QMutexLocker lock(&FLock);
  return FRequests;
}

bool TLoopbackHttpsServer::ClientLeftEarly() const {
  QMutexLocker lock(&FLock);
  return FClientLeftEarly;
}
