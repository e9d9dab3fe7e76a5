#pragma once
// Partial file names as other processes leave them: a name PartialFileName
// gave, turned into one that a process that has ended, or another process,
// would have written.

#include <QRegularExpression>
#include <QString>
#include <sys/wait.h>
#include <unistd.h>

// The id of a process that has ended.
inline qint64 EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// The writer's start in a partial name that PartialFileName gave.
inline QString WriterStartIn(const QString& partial) {
  static const QRegularExpression writer(QStringLiteral("\\.kelvora-parcial\\.\\d+-(\\d+)-\\d+$"));
  return writer.match(partial).captured(1);
}

// That name as though the process `pid` started at `start` had written it.
inline QString AsWrittenBy(const QString& partial, qint64 pid, const QString& start) {
  static const QRegularExpression writer(QStringLiteral("\\.kelvora-parcial\\.\\d+-\\d+-(\\d+)$"));
  const QRegularExpressionMatch m = writer.match(partial);
  return partial.left(m.capturedStart()) + QStringLiteral(".kelvora-parcial.%1-%2-").arg(pid).arg(start) +
         m.captured(1);
}
