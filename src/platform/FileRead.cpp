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
