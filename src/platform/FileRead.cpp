#include "platform/FileRead.h"

#include "platform/ErrorCause.h"
#include "platform/RegularFile.h"

#include <cerrno>

QString FileReadError(const QString& path, const QString& cause) {
  return QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, cause);
}

QString InterruptedReadCause(int code) { return ReadStepCause(QStringLiteral("leitura interrompida"), code); }

TFileReadResult ReadFileUpTo(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error) {
  bytes.clear();
  QFile f;
  QString why;
  switch (OpenRegularFile(path, f, &why)) {
    case ofrOk: break;
    case ofrFailed:
      if (error) *error = FileReadError(path, why);
      return frrFailed;
    case ofrNotRegular:
      if (error) *error = FileReadError(path, why);
      return frrNotRegular;
    default: return frrMissing;
  }
  const qint64 size = f.size();
  if (size > maxBytes) return frrTooLarge;
  // One byte past the reported size shows a file that grew meanwhile; only
  // then is the rest read, still up to one byte past the ceiling.
  errno = 0;
  bytes = f.read(size + 1);
  if (bytes.size() > size && f.error() == QFileDevice::NoError) bytes += f.read(maxBytes + 1 - bytes.size());
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = FileReadError(path, InterruptedReadCause(errno));
    bytes.clear();
    return frrFailed;
  }
  if (bytes.size() > maxBytes) {
    bytes.clear();
    return frrTooLarge;
  }
  return frrOk;
}
