// Diagnostic log of the main window.
#include <QDir>
#include <QTime>
#include <QTimer>

#include "app/UMain.h"
#include "platform/AtomicFile.h"

QString TFrmMain::DiagnosticLogPath() {
  // The user's own temporary folder: TMPDIR, else the per-user runtime folder,
  // else the system's. The file is replaced by rename, never written through
  // a link or into another user's file.
  QString dir = qEnvironmentVariable("TMPDIR");
  if (dir.isEmpty()) dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (dir.isEmpty()) dir = QDir::tempPath();
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir + QStringLiteral("KelvoraDesk-diagnostic.log");
}

void TFrmMain::DiagnosticLog(const QString& msg) {
  FDiagnostics.append(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) +
                      QStringLiteral("  ") + msg);
  if (!FDiagTimer->isActive()) FDiagTimer->start();
}

void TFrmMain::FlushDiagnosticLog() {
  if (FEdit.InCanvasPaint) return;  // tried again at the next tick
  FDiagTimer->stop();
  QByteArray bytes;
  for (const QString& line : std::as_const(FDiagnostics)) bytes += line.toUtf8() + "\r\n";
  // A failed write loses nothing: the next flush writes every line again.
  WriteFileAtomically(DiagnosticLogPath(), bytes);
}
