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
  struct stat st {};
  if (fd < 0) {
    const int err = errno;
    // A name longer than its folder takes names no file either.
    if (err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG) return ofrMissing;
    // A socket cannot be opened at all: it is named by what it is.
    if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
      if (error) *error = NotRegularFileCause(st.st_mode);
      return ofrNotRegular;
    }
    if (error) *error = ReadStepCause(QStringLiteral("o arquivo não pôde ser aberto"), err);
    return ofrFailed;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = NotRegularFileCause(st.st_mode);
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

bool OpenFileForAppend(const QString& path, QFile& file, QString* error) {
  if (file.isOpen()) file.close();
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  struct stat st {};
  if (fd < 0) {
    const int err = errno;
    const bool there = ::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode);
    if (error)
      *error = there ? NotRegularFileCause(st.st_mode)
                     : WriteStepCause(QStringLiteral("o arquivo não pôde ser aberto"), err);
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = NotRegularFileCause(st.st_mode);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                 QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    if (error) *error = QStringLiteral("o arquivo não pôde ser aberto");
    return false;
  }
  return true;
}

QString NotRegularFileCause(unsigned mode) {
  if (S_ISDIR(mode)) return QStringLiteral("é uma pasta");
  if (S_ISFIFO(mode)) return QStringLiteral("é um FIFO, não um arquivo comum");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("é um dispositivo, não um arquivo comum");
  if (S_ISSOCK(mode)) return QStringLiteral("é um socket, não um arquivo comum");
  return QStringLiteral("não é um arquivo comum");
}

QString OpenFileFailureText(TOpenFileResult result, const QString& systemError) {
  switch (result) {
    case ofrMissing: return QStringLiteral("arquivo não encontrado");
    case ofrNotRegular: return QStringLiteral("não é um arquivo comum");
    default: return systemError;
  }
}
