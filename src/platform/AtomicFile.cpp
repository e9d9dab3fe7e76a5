#include "platform/AtomicFile.h"

#include "platform/DiagnosticLog.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPartialSuffixLength = 6;

bool IsAsciiLetterOrDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// `name` without one partial form at its end ("<file>.kelvora-parcial", or that
// and ".XXXXXX"); empty when it has none.
QString WithoutPartialForm(const QString& name) {
  QStringView rest(name);
  const qsizetype dot = rest.size() - kPartialSuffixLength - 1;
  if (dot > 0 && rest.at(dot) == u'.' &&
      std::all_of(rest.begin() + dot + 1, rest.end(), [](QChar c) { return IsAsciiLetterOrDigit(c); }))
    rest.truncate(dot);
  const QLatin1StringView marker(kPartialFileMarker);
  if (rest.size() <= marker.size() || !rest.endsWith(marker)) return {};
  return rest.chopped(marker.size()).toString();
}

// The name of the file that `name` is a partial copy of (of a partial copy
// of, and so on); empty when `name` is none of the program's partial files.
QString PartialCopyTarget(const QString& name) {
  QString target;
  for (QString rest = WithoutPartialForm(name); !rest.isEmpty(); rest = WithoutPartialForm(rest)) target = rest;
  return target;
}

// The file a write to `fileName` replaces: the end of a chain of links, or
// `fileName` itself.
QString LinkTarget(const QString& fileName) {
  QFileInfo file(fileName);
  for (int depth = 0; depth < 128 && file.isSymLink(); ++depth) file.setFile(file.symLinkTarget());
  return file.isSymLink() ? fileName : file.filePath();
}

// Lists regular files only (no links, so nothing outside the folder is removed).
int RemoveMatching(const QString& folder, bool recursive, std::chrono::seconds minAge,
                   const std::function<bool(const QString& target)>& wanted) {
  int removed = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                  recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) {
    const QFileInfo file(it.next());
    const QString target = PartialCopyTarget(file.fileName());
    if (target.isEmpty() || !wanted(target) || !IsOlderThan(file, minAge)) continue;
    if (QFile::remove(file.filePath())) ++removed;
  }
  return removed;
}

}  // namespace

bool IsOlderThan(const QFileInfo& file, std::chrono::seconds minAge) {
  const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
  return modified.isValid() && modified.secsTo(QDateTime::currentDateTimeUtc()) >= minAge.count();
}

QString WriteErrorCause(int code) {
  switch (code) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("disco cheio");
    case EFBIG: return QStringLiteral("arquivo grande demais para este disco");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de escrita");
    case EROFS: return QStringLiteral("somente leitura");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("caminho inexistente");
    default: return {};
  }
}

QString PartialFileName(const QString& fileName) { return fileName + QLatin1StringView(kPartialFileMarker); }

bool IsPartialCopyName(const QString& name, const QString& target) {
  return !target.isEmpty() && PartialCopyTarget(name) == target;
}

int RemoveStalePartialCopies(const QString& fileName, std::chrono::seconds minAge) {
  const QFileInfo info(fileName);
  // A partial file's own copies are those of the file it stands for.
  const QString partialOf = PartialCopyTarget(info.fileName());
  const QString target = partialOf.isEmpty() ? info.fileName() : partialOf;
  if (target.isEmpty()) return 0;
  return RemoveMatching(info.absolutePath(), false, minAge, [&](const QString& t) { return t == target; });
}

int RemoveStalePartialCopiesIn(const QString& folder, const std::function<bool(const QString& name)>& isOwnFile,
                               bool recursive, std::chrono::seconds minAge) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return 0;
  return RemoveMatching(folder, recursive, minAge, isOwnFile);
}

bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error) {
  TAtomicFileWriter writer(fileName);
  const bool ok = writer.Open() && writer.Write(bytes.constData(), bytes.size()) && writer.Commit();
  if (!ok && error) *error = writer.Error();
  return ok;
}

TAtomicFileWriter::TAtomicFileWriter(const QString& fileName, TModeChange AChangeMode)
    : FFileName(fileName), FChangeMode(std::move(AChangeMode)) {
  if (!FChangeMode)
    FChangeMode = [](int handle, unsigned mode) { return ::fchmod(handle, mode_t(mode)) == 0 ? 0 : errno; };
}

TAtomicFileWriter::~TAtomicFileWriter() { Cancel(); }

bool TAtomicFileWriter::Fail(const QString& why) {
  if (!FFailed) {
    FCause = why;
    FError = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(FFileName, why);
  }
  FFailed = true;
  Cancel();
  return false;
}

bool TAtomicFileWriter::FailWithCode(int code, const QString& fallback) {
  const QString cause = WriteErrorCause(code);
  return Fail(cause.isEmpty() ? fallback : cause);
}

bool TAtomicFileWriter::Open() {
  if (FFailed) return false;
  if (FFileName.isEmpty()) return Fail(QStringLiteral("nome de arquivo vazio"));
  errno = 0;
  if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
    return FailWithCode(errno, QStringLiteral("a pasta não pôde ser criada"));
  // A link is written through: the file it leads to is replaced.
  FWrittenPath = LinkTarget(FFileName);
  RemoveStalePartialCopies(FWrittenPath);
  // A file this user may not write is refused, and so is one made read-only
  // (no write bit for anyone) where the system would let the user write it
  // anyway (root).
  const QFileInfo existing(FWrittenPath);
  const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (existing.exists() && (!existing.isWritable() || !(existing.permissions() & anyWrite)))
    return FailWithCode(EACCES, {});
  delete FFile;
  // The bytes go to the program's own partial name first, so that whatever an
  // interruption leaves behind carries its marker.
  FFile = new QSaveFile(PartialFileName(FWrittenPath));
  // Unbuffered, so that every short write is seen here and not lost in a flush.
  errno = 0;
  if (!FFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return FailWithCode(errno, FFile->errorString());
  return true;
}

bool TAtomicFileWriter::Write(const char* data, qint64 size) {
  if (FFailed || !FFile) return false;
  qint64 done = 0;
  while (done < size) {
    errno = 0;
    const qint64 n = FFile->write(data + done, size - done);
    if (n <= 0) {
      const int code = errno;
      const QString why = FFile->errorString();
      return FailWithCode(code, why.isEmpty() ? QStringLiteral("disco cheio") : why);
    }
    done += n;
  }
  return true;
}

qint64 TAtomicFileWriter::Append(int source, qint64 from, qint64 size) {
  if (FFailed || !FFile || source < 0 || from < 0 || size < 0) return 0;
  const int target = FFile->handle();
  qint64 done = 0;
  bool kernelCopy = true;
  while (done < size) {
    if (kernelCopy) {
      // The target's own offset moves with the copy, as with every write.
      off64_t in = from + done;
      errno = 0;
      const ssize_t n = ::copy_file_range(source, &in, target, nullptr, size_t(size - done), 0);
      if (n > 0) {
        done += n;
        continue;
      }
      if (n == 0) break;  // the source ended
      const int code = errno;
      if (code == ENOSPC || code == EDQUOT || code == EFBIG || code == EROFS) {
        FailWithCode(code, QString::fromLocal8Bit(std::strerror(code)));
        return done;
      }
      kernelCopy = false;  // not between these file systems: through a buffer
    }
    if (FCopyBuffer.empty()) FCopyBuffer.resize(std::size_t(1) << 20);
    const ssize_t n = ::pread(source, FCopyBuffer.data(), std::min<std::size_t>(FCopyBuffer.size(), size - done),
                              from + done);
    if (n <= 0) break;  // the source ended or cannot be read
    if (!Write(FCopyBuffer.data(), n)) return done;
    done += n;
  }
  return done;
}

bool TAtomicFileWriter::Commit() {
  if (FFailed || !FFile) return false;
  // The new file takes the permission bits of the one it replaces: the
  // temporary file was made writable for its owner, and a read-only file must
  // stay read-only even for a user who may write it anyway (root).
  // A file system that refuses the change (some shares do) costs the mode,
  // not the save.
  struct stat target {};
  if (::stat(QFile::encodeName(FFileName).constData(), &target) == 0 && S_ISREG(target.st_mode)) {
    if (const int code = FChangeMode(FFile->handle(), target.st_mode & 07777); code != 0)
      TDiagnosticLog::Note(QStringLiteral("Gravação | modo do arquivo não mantido (%1) | %2 | %3")
                               .arg(QString::number(target.st_mode & 07777, 8), FFileName,
                                    QString::fromLocal8Bit(std::strerror(code))));
  }
  // The data reach the disk before the temporary file takes the target's name.
  if (::fsync(FFile->handle()) != 0) {
    const int code = errno;
    return FailWithCode(code, QString::fromLocal8Bit(std::strerror(code)));
  }
  errno = 0;
  const bool ok = FFile->commit();
  const int code = errno;
  const QString why = FFile->errorString();
  delete FFile;
  FFile = nullptr;
  if (!ok) return FailWithCode(code, why);
  const QByteArray partial = QFile::encodeName(PartialFileName(FWrittenPath));
  if (std::rename(partial.constData(), QFile::encodeName(FWrittenPath).constData()) != 0) {
    const int renameCode = errno;
    ::unlink(partial.constData());
    return FailWithCode(renameCode, QString::fromLocal8Bit(std::strerror(renameCode)));
  }
  return true;
}

void TAtomicFileWriter::Cancel() {
  if (!FFile) return;
  FFile->cancelWriting();
  delete FFile;  // an uncommitted QSaveFile removes its temporary file
  FFile = nullptr;
}
