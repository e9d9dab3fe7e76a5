/*
 * Turns errno codes into Portuguese causes. Each Write/Read pair goes through StepCause, which
 * prefers the code's own words, else the step's words with the code, else the step alone. A read
 * rewords only the permission and missing-file codes and otherwise falls back to the write's
 * table.
 */
#include "platform/ErrorCause.h"

#include <cerrno>

namespace {

QString StepCause(const QString& step, int code, const QString& words) {
  // A code with words replaces the step entirely: ReadStepCause("leitura interrompida", ENOENT)
  // gives "arquivo não encontrado".
  if (!words.isEmpty()) return words;
  return code == 0 ? step : QStringLiteral("%1 (erro do sistema %2)").arg(step).arg(code);
}

}  // namespace

QString WriteErrorCause(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("disco cheio");
    case EFBIG: return QStringLiteral("arquivo grande demais para este disco");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de escrita");
    case EROFS: return QStringLiteral("somente leitura");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("caminho inexistente");
    case ENAMETOOLONG: return QStringLiteral("nome de arquivo longo demais");
    case EISDIR: return QStringLiteral("é uma pasta");
    case ELOOP: return QStringLiteral("ciclo de atalhos");
    default: return {};
  }
}

QString ReadErrorCause(int code) {
  switch (code) {
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de leitura");
    case ENOENT: return QStringLiteral("arquivo não encontrado");
    // So ENOTDIR on a read still gives "caminho inexistente".
    default: return WriteErrorCause(code);
  }
}

QString WriteStepCause(const QString& step, int code) { return StepCause(step, code, WriteErrorCause(code)); }

QString ReadStepCause(const QString& step, int code) { return StepCause(step, code, ReadErrorCause(code)); }
