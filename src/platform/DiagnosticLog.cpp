#include "platform/DiagnosticLog.h"

#include <QDir>
#include <QPointer>
#include <QThread>
#include <QTime>
#include <QTimer>

#include <mutex>

#include "platform/AtomicFile.h"

namespace {

// The log that Note writes to: the newest one still alive.
std::mutex GNoteLock;
QPointer<TDiagnosticLog> GNoteLog;

}  // namespace

TDiagnosticLog::TDiagnosticLog(QObject* AOwner, std::function<bool()> ACanFlush)
    : QObject(AOwner), FCanFlush(std::move(ACanFlush)), FTimer(new QTimer(this)) {
  FTimer->setInterval(250);
  connect(FTimer, &QTimer::timeout, this, &TDiagnosticLog::Flush);
  const std::lock_guard lock(GNoteLock);
  GNoteLog = this;
}

TDiagnosticLog::~TDiagnosticLog() {
  const std::lock_guard lock(GNoteLock);
  if (GNoteLog == this) GNoteLog = nullptr;
}

void TDiagnosticLog::Note(const QString& AMessage) {
  const std::lock_guard lock(GNoteLock);
  if (!GNoteLog || (GNoteLog->thread() == QThread::currentThread() && GNoteLog->FFlushing)) return;
  // Dropped with the log, should it go before the line is added.
  TDiagnosticLog* log = GNoteLog.data();
  QMetaObject::invokeMethod(log, [log, AMessage] { log->Add(AMessage); }, Qt::QueuedConnection);
}

QString TDiagnosticLog::FilePath() {
  // The user's own temporary folder. The file is replaced by rename, never
  // written through a link or into another user's file.
  QString dir = qEnvironmentVariable("TMPDIR");
  if (dir.isEmpty()) dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (dir.isEmpty()) dir = QDir::tempPath();
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir + QStringLiteral("KelvoraDesk-diagnostic.log");
}

void TDiagnosticLog::Add(const QString& AMessage) {
  FLines.append(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QStringLiteral("  ") + AMessage);
  if (!FTimer->isActive()) FTimer->start();
}

void TDiagnosticLog::Flush() {
  if (FCanFlush && !FCanFlush()) return;  // tried again at the next tick
  FTimer->stop();
  QByteArray bytes;
  for (const QString& line : std::as_const(FLines)) bytes += line.toUtf8() + "\r\n";
  FFlushing = true;
  WriteFileAtomically(FilePath(), bytes);
  FFlushing = false;
}

void TDiagnosticLog::Stop() { FTimer->stop(); }
