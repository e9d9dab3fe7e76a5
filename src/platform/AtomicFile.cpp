#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>


bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error) {
  TAtomicFileWriter writer(fileName);
  const bool ok = writer.Open() && writer.Write(bytes.constData(), bytes.size()) && writer.Commit();
  if (!ok && error) *error = writer.Error();
  return ok;
}

TAtomicFileWriter::TAtomicFileWriter(const QString& fileName) : FFileName(fileName) {}

TAtomicFileWriter::~TAtomicFileWriter() { Cancel(); }

bool TAtomicFileWriter::Fail(const QString& why) {
  if (!FFailed) FError = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(FFileName, why);
  FFailed = true;
  Cancel();
  return false;
}

bool TAtomicFileWriter::Open() {
  if (FFailed) return false;
  if (FFileName.isEmpty()) return Fail(QStringLiteral("nome de arquivo vazio"));
  if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
    return Fail(QStringLiteral("a pasta não pôde ser criada"));
  delete FFile;
  FFile = new QSaveFile(FFileName);
  // Unbuffered, so that every short write is seen here and not lost in a flush.
  if (!FFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return Fail(FFile->errorString());
  return true;
}

bool TAtomicFileWriter::Write(const char* data, qint64 size) {
  if (FFailed || !FFile) return false;
  qint64 done = 0;
  while (done < size) {
    const qint64 n = FFile->write(data + done, size - done);
    if (n <= 0) {
      const QString why = FFile->errorString();
      return Fail(why.isEmpty() ? QStringLiteral("disco cheio") : why);
    }
    done += n;
  }
  return true;
}

bool TAtomicFileWriter::Commit() {
  if (FFailed || !FFile) return false;
  // The data reach the disk before the temporary file takes the target's name.
  if (::fsync(FFile->handle()) != 0) return Fail(QString::fromLocal8Bit(std::strerror(errno)));
  const bool ok = FFile->commit();
  const QString why = FFile->errorString();
  delete FFile;
  FFile = nullptr;
  return ok ? true : Fail(why);
}

void TAtomicFileWriter::Cancel() {
  if (!FFile) return;
  FFile->cancelWriting();
  delete FFile;  // an uncommitted QSaveFile removes its temporary file
  FFile = nullptr;
}
