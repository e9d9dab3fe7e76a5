#include "platform/RegularFile.h"

#include "platform/ErrorCause.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens `path` with `flags` into `file` as `mode`. Anything but a regular file
// is refused (ofrNotRegular, with what it is in `error`), and the opening
// never waits: O_NONBLOCK lets a FIFO without a peer open at once, to be
// refused by its type. `code` gets the system's error of a failed open.
TOpenFileResult OpenRegular(const QString& path, int flags, QIODevice::OpenMode mode, QFile& file, QString* error,
                            int& code) {
  if (file.isOpen()) file.close();
  const QByteArray native = QFile::encodeName(path);
  const int fd = ::open(native.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  code = fd < 0 ? errno : 0;
  struct stat st {};
  if (fd < 0) {
    // A socket cannot be opened at all: it too is named by what it is.
    if (::stat(native.constData(), &st) != 0 || S_ISREG(st.st_mode)) return ofrFailed;
  } else if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Reads and writes of a regular file then behave as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return ofrOk;
    ::close(fd);
    return ofrFailed;
  } else {
    ::close(fd);
  }
  if (error) *error = NotRegularFileCause(st.st_mode);
  return ofrNotRegular;
}

const QString kNotOpened = QStringLiteral("o arquivo não pôde ser aberto");

}  // namespace

TOpenFileResult OpenRegularFile(const QString& path, QFile& file, QString* error) {
  if (file.isOpen()) file.close();
  if (path.isEmpty()) return ofrMissing;
  int code = 0;
  const TOpenFileResult result = OpenRegular(path, O_RDONLY, QIODevice::ReadOnly, file, error, code);
  if (result != ofrFailed) return result;
  // A name longer than its folder takes names no file either.
  if (code == ENOENT || code == ENOTDIR || code == ENAMETOOLONG) return ofrMissing;
  if (error) *error = ReadStepCause(kNotOpened, code);
  return ofrFailed;
}

bool OpenFileForAppend(const QString& path, QFile& file, QString* error) {
  int code = 0;
  const TOpenFileResult result = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT,
                                             QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered, file,
                                             error, code);
  if (result == ofrFailed && error) *error = WriteStepCause(kNotOpened, code);
  return result == ofrOk;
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
