#pragma once
// A small HTTPS server on 127.0.0.1 (a free port) running on its own thread,
// with a test-only self-signed certificate (tests/support/tls), for the tests
// of the network services. It records every request and answers each one as
// told. Nothing here ever leaves the machine.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSslCertificate>
#include <QString>
#include <memory>

class QThread;

struct TLoopbackRequest {
  QByteArray Method, Path, Body;
  QMap<QByteArray, QByteArray> Headers;  // names in lower case
};

enum TLoopbackReplyKind : std::uint8_t {
  lrRespond,  // the status, the extra header lines and the body
  lrHold,     // no answer at all: the client has to give up
  lrHuge,     // announces a 1 MiB body, sends 64 KiB and sends the rest only if the client stays 5 s
  lrRaw,      // the body's bytes alone, not an HTTP answer, then the connection closes
};

struct TLoopbackBehaviour {
  TLoopbackReplyKind Kind = lrRespond;
  int Status = 200;
  QByteArray Body;
  QByteArray ExtraHeaders;  // whole lines, each ending in "\r\n"
};
inline TLoopbackBehaviour Respond(int AStatus, const QByteArray& ABody, const QByteArray& AExtraHeaders = {}) {
  return {lrRespond, AStatus, ABody, AExtraHeaders};
}
inline TLoopbackBehaviour Hold() { return {lrHold, 0, {}, {}}; }
inline TLoopbackBehaviour Huge() { return {lrHuge, 0, {}, {}}; }
inline TLoopbackBehaviour Raw(const QByteArray& ABytes) { return {lrRaw, 0, ABytes, {}}; }

class TLoopbackHttpsServer {
 public:
  TLoopbackHttpsServer();
  ~TLoopbackHttpsServer();
  TLoopbackHttpsServer(const TLoopbackHttpsServer&) = delete;
  TLoopbackHttpsServer& operator=(const TLoopbackHttpsServer&) = delete;

  // False when the server could not start (no TLS support, no port).
  bool Listening() const { return FPort != 0; }
  // "127.0.0.1:<port>", the value for [Services] ApiHost.
  QString HostPort() const;
  void SetBehaviour(const TLoopbackBehaviour& ABehaviour);

  // TLS handshakes begun: every connection the client opened.
  int Connections() const;
  QList<TLoopbackRequest> Requests() const;
  // With lrHuge: true once the client closed the connection before the rest of the body was sent.
  bool ClientLeftEarly() const;

  // The server's certificate, for SetHttpsExtraTrustForTests.
  static QSslCertificate Certificate();

 private:
  friend class TLoopbackServerCore;
  mutable QMutex FLock;
  TLoopbackBehaviour FBehaviour;
  int FConnections = 0;
  QList<TLoopbackRequest> FRequests;
  bool FClientLeftEarly = false;
  quint16 FPort = 0;
  std::unique_ptr<QThread> FThread;
};
