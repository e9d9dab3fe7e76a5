#include "platform/RegularFile.h"

#include "platform/ErrorCause.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TOpenFileResult OpenRegularFile(const QString& path, QFile& file, QString* error) {
  if (file.isOpen()) file.close();
  if (path.isEmpty()) return ofrMissing;
  const QByteArray native = QFile::encodeName(path);
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is
  // then refused by its type like any other non-regular file.
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    // A name longer than its folder takes names no file either.
    if (err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG) return ofrMissing;
    if (error) *error = ReadErrorCause(err);
    return ofrFailed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ofrNotRegular;
  }
  // Reads of a regular file then behave as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    if (error) *error = QStringLiteral("o arquivo não pôde ser aberto");
    return ofrFailed;
  }
  return ofrOk;
}

QString OpenFileFailureText(TOpenFileResult result, const QString& systemError) {
  switch (result) {
    case ofrMissing: return QStringLiteral("arquivo não encontrado");
    case ofrNotRegular: return QStringLiteral("não é um arquivo comum");
    default: return systemError;
  }
}
