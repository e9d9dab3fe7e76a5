#include "platform/ErrorCause.h"

#include <cerrno>

QString WriteErrorCause(int code) {
  switch (code) {
    case 0: return {};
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
    default: return QStringLiteral("erro do sistema %1").arg(code);
  }
}

QString ReadErrorCause(int code) {
  switch (code) {
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de leitura");
    case ENOENT: return QStringLiteral("arquivo não encontrado");
    default: return WriteErrorCause(code);
  }
}
