#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>


bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, why);
    return false;
  };
  if (fileName.isEmpty()) return fail(QStringLiteral("nome de arquivo vazio"));
  if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
    return fail(QStringLiteral("a pasta não pôde ser criada"));

  QSaveFile f(fileName);
  // Unbuffered, so that every short write is seen here and not lost in a flush.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(f.errorString());
  qint64 done = 0;
  while (done < bytes.size()) {
    const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0) {
      const QString why = f.errorString();
      f.cancelWriting();
      return fail(why.isEmpty() ? QStringLiteral("disco cheio") : why);
    }
    done += n;
  }
  if (!f.commit()) return fail(f.errorString());
  return true;
}
