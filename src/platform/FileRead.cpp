#include "platform/FileRead.h"

#include <QFile>
#include <QFileInfo>

TFileReadResult ReadFileUpTo(const QString& path, qint64 maxBytes, QByteArray& bytes, QString* error) {
  bytes.clear();
  if (!QFileInfo(path).isFile()) return frrMissing;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, f.errorString());
    return frrFailed;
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
