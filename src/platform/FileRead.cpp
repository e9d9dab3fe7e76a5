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
  if (f.size() > maxBytes) return frrTooLarge;
  bytes = f.read(maxBytes + 1);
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
