#include "platform/FileRead.h"

#include "platform/RegularFile.h"

TFileReadResult ReadFileUpTo(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error) {
  bytes.clear();
  QFile f;
  QString why;
  switch (OpenRegularFile(path, f, &why)) {
    case ofrOk: break;
    case ofrFailed:
      if (error) *error = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, why);
      return frrFailed;
    default: return frrMissing;
  }
  const qint64 size = f.size();
  if (size > maxBytes) return frrTooLarge;
  // One byte past the reported size shows a file that grew meanwhile; only
  // then is the rest read, still up to one byte past the ceiling.
  bytes = f.read(size + 1);
  if (bytes.size() > size && f.error() == QFileDevice::NoError) bytes += f.read(maxBytes + 1 - bytes.size());
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, f.errorString());
    bytes.clear();
    return frrFailed;
  }
  if (bytes.size() > maxBytes) {
    bytes.clear();
    return frrTooLarge;
  }
  return frrOk;
}
