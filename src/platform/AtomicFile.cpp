#include "platform/AtomicFile.h"

#include "platform/DiagnosticLog.h"
#include "platform/FileNameLimit.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPartialSuffixLength = 6;
// Room a partial name leaves for the ".XXXXXX" of a temporary file beside it.
constexpr qsizetype kTemporarySuffixBytes = 1 + kPartialSuffixLength;
// The longest file name, in bytes, that partial names are kept within: the
// limit of the usual file systems, and no more UTF-16 units than that, which
// FAT, exFAT and NTFS count.
constexpr long kPortableNameBytes = 255;
// A shortened name ends with "~" and this many hex digits.
constexpr qsizetype kNameHashLength = 8;

// A process that writes partial files: its id and its start.
struct TWriter {
  qint64 Pid = 0;
  quint64 Start = 0;
};

bool IsAsciiLetterOrDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsAsciiDigits(QStringView text) { return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsAsciiDigit); }

// The start of process `pid` in clock ticks after boot (the 22nd field of
// /proc/<pid>/stat); none when the system does not list the process.
std::optional<quint64> ProcessStart(qint64 pid) {
  const int handle = ::open(QByteArray("/proc/" + QByteArray::number(pid) + "/stat").constData(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) return std::nullopt;
  char buffer[1024];
  ssize_t size = 0;
  for (ssize_t n = 0; size < ssize_t(sizeof buffer) && (n = ::read(handle, buffer + size, sizeof buffer - size)) > 0;)
    size += n;
  ::close(handle);
  // The name in parentheses may hold spaces and parentheses: fields count from the last ")".
  const QByteArrayView line(buffer, size);
  const qsizetype close = line.lastIndexOf(')');
  if (close < 0) return std::nullopt;
  const QList<QByteArray> fields = line.sliced(close + 1).toByteArray().simplified().split(' ');
  constexpr int kStartAfterName = 19;  // field 22, the name being field 2
  if (fields.size() <= kStartAfterName) return std::nullopt;
  bool ok = false;
  const quint64 start = fields[kStartAfterName].toULongLong(&ok);
  return ok ? std::optional<quint64>(start) : std::nullopt;
}

const TWriter& ThisProcess() {
  static const TWriter self{qint64(::getpid()), ProcessStart(::getpid()).value_or(0)};
  return self;
}

// True while the process that `writer` names runs. A process the system does
// not list (no /proc, or other users' processes hidden) counts as running when
// its id is in use.
bool IsRunning(const TWriter& writer) {
  if (writer.Pid <= 0 || writer.Pid > std::numeric_limits<pid_t>::max()) return false;
  if (const std::optional<quint64> start = ProcessStart(writer.Pid)) return *start == writer.Start;
  return ::kill(pid_t(writer.Pid), 0) == 0 || errno == EPERM;
}

// True when a writer holds the file locked: it is being written.
bool IsLocked(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  // Where locks are emulated by byte-range locks (NFS), an exclusive one needs a file open for writing.
  int handle = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (handle < 0) handle = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (handle < 0) return false;
  const bool locked = ::flock(handle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(handle);
  return locked;
}

QString NameHash(const QString& name) {
  return QString::fromLatin1(
      QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(kNameHashLength));
}

// `name` in at most `room` bytes: its first bytes, "~" and its hash; `name`
// itself when it fits, or when not even the hash does.
QString ShortenedName(const QString& name, qsizetype room) {
  const qsizetype headRoom = room - 1 - kNameHashLength;
  if (name.toUtf8().size() <= room || headRoom < 1) return name;
  return Utf8Head(name, headRoom) + u'~' + NameHash(name);
}

// True when `stem` has the form of a shortened name.
bool LooksShortened(const QString& stem) {
  const qsizetype head = stem.size() - 1 - kNameHashLength;
  return head > 0 && stem.at(head) == u'~' && std::all_of(stem.begin() + head + 1, stem.end(), [](QChar c) {
           return IsAsciiDigit(c) || (c >= u'a' && c <= u'f');
         });
}

// True when `stem` is the shortened form of `name`.
bool IsShortenedFormOf(const QString& stem, const QString& name) {
  return LooksShortened(stem) && stem.endsWith(NameHash(name)) && name.startsWith(stem.chopped(1 + kNameHashLength));
}

// The writer a unique part "<pid>-<start>-<n>" names; none for another text.
std::optional<TWriter> WriterOfUniquePart(QStringView part) {
  const QList<QStringView> fields = part.split(u'-');
  if (fields.size() != 3 || !std::all_of(fields.begin(), fields.end(), IsAsciiDigits)) return std::nullopt;
  bool pidOk = false, startOk = false;
  const TWriter writer{fields[0].toLongLong(&pidOk), fields[1].toULongLong(&startOk)};
  return pidOk && startOk ? std::optional<TWriter>(writer) : std::nullopt;
}

// `name` without one partial form at its end ("<file>.kelvora-parcial", that
// and ".<pid>-<start>-<n>", and either with ".XXXXXX"); empty when it has
// none. The writer a form names is added to `writers`.
QString WithoutPartialForm(const QString& name, std::vector<TWriter>& writers) {
  QStringView rest(name);
  const qsizetype dot = rest.size() - kPartialSuffixLength - 1;
  if (dot > 0 && rest.at(dot) == u'.' &&
      std::all_of(rest.begin() + dot + 1, rest.end(), [](QChar c) { return IsAsciiLetterOrDigit(c); }))
    rest.truncate(dot);
  const QLatin1StringView marker(kPartialFileMarker);
  std::optional<TWriter> writer;
  if (const qsizetype uniqueDot = rest.lastIndexOf(u'.'); uniqueDot > 0) {
    writer = WriterOfUniquePart(rest.sliced(uniqueDot + 1));
    if (writer) rest.truncate(uniqueDot);
  }
  if (rest.size() <= marker.size() || !rest.endsWith(marker)) return {};
  if (writer) writers.push_back(*writer);
  return rest.chopped(marker.size()).toString();
}

// What a name says as one of the program's partial files.
struct TPartialCopy {
  QString Target;                // the file it stands for; empty when it is no partial file
  std::vector<TWriter> Writers;  // the writers it names, the outermost first
  bool Shortened = false;        // Target is a shortened name

  explicit TPartialCopy(const QString& name) {
    for (QString rest = WithoutPartialForm(name, Writers); !rest.isEmpty(); rest = WithoutPartialForm(rest, Writers))
      Target = rest;
    Shortened = !Writers.empty() && LooksShortened(Target);
  }
  // True when the copy may stand for the file named `name`.
  bool IsCopyOf(const QString& name) const {
    return !Target.isEmpty() && (Target == name || (Shortened && IsShortenedFormOf(Target, name)));
  }
  // True when nobody will finish it.
  bool IsLeftOver(const QFileInfo& file, std::chrono::seconds minAge) const {
    if (Writers.empty()) return IsOlderThan(file, minAge);
    return std::none_of(Writers.begin(), Writers.end(), IsRunning) && !IsLocked(file.filePath());
  }
};

// The file a write to `fileName` replaces: the end of a chain of links, or
// `fileName` itself.
QString LinkTarget(const QString& fileName) {
  QFileInfo file(fileName);
  for (int depth = 0; depth < 128 && file.isSymLink(); ++depth) file.setFile(file.symLinkTarget());
  return file.isSymLink() ? fileName : file.filePath();
}

// Lists regular files only (no links, so nothing outside the folder is removed).
int RemoveMatching(const QString& folder, bool recursive, std::chrono::seconds minAge,
                   const std::function<bool(const TPartialCopy& copy)>& wanted) {
  int removed = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                  recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) {
    const QFileInfo file(it.next());
    const TPartialCopy copy(file.fileName());
    if (copy.Target.isEmpty() || !wanted(copy) || !copy.IsLeftOver(file, minAge)) continue;
    if (QFile::remove(file.filePath())) ++removed;
  }
  return removed;
}

// True when the file of `handle`, just renamed to `fileName`, has already left
// that name for another file: another write of it replaced this one.
bool ReplacedAtOnce(int handle, const QString& fileName) {
  struct stat own {}, now {};
  return handle >= 0 && ::fstat(handle, &own) == 0 && own.st_nlink == 0 &&
         ::stat(QFile::encodeName(fileName).constData(), &now) == 0 &&
         (now.st_dev != own.st_dev || now.st_ino != own.st_ino);
}

}  // namespace

bool IsOlderThan(const QFileInfo& file, std::chrono::seconds minAge) {
  const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
  return modified.isValid() && modified.secsTo(QDateTime::currentDateTimeUtc()) >= minAge.count();
}

namespace {

// The partial file of `fileName` for write number `write`.
QString PartialFileNameOf(const QString& fileName, quint64 write) {
  const TWriter& self = ThisProcess();
  const QString suffix =
      QLatin1StringView(kPartialFileMarker) + QStringLiteral(".%1-%2-%3").arg(self.Pid).arg(self.Start).arg(write);
  const QFileInfo file(fileName);
  const QString name = file.fileName();
  const long limit = FileNameLimit(file.absolutePath());
  const qsizetype room =
      std::min(limit > 0 ? limit : kPortableNameBytes, kPortableNameBytes) - kTemporarySuffixBytes - suffix.size();
  return fileName.chopped(name.size()) + ShortenedName(name, room) + suffix;
}

}  // namespace

QString PartialFileName(const QString& fileName) {
  static std::atomic<quint64> writes{0};
  return PartialFileNameOf(fileName, ++writes);
}

QString WidestPartialFileName(const QString& fileName) {
  return PartialFileNameOf(fileName, std::numeric_limits<quint64>::max());
}

qsizetype WritePathBytes(const QString& fileName) {
  const QString partial = WidestPartialFileName(QFileInfo(LinkTarget(fileName)).absoluteFilePath());
  return QFile::encodeName(partial).size() + kTemporarySuffixBytes;
}

bool IsPartialCopyName(const QString& name, const QString& target) { return TPartialCopy(name).IsCopyOf(target); }

int RemoveStalePartialCopies(const QString& fileName, std::chrono::seconds minAge) {
  const QFileInfo info(fileName);
  // A partial file's own copies are those of the file it stands for.
  const TPartialCopy partialOf(info.fileName());
  const QString target = partialOf.Target.isEmpty() ? info.fileName() : partialOf.Target;
  if (target.isEmpty()) return 0;
  return RemoveMatching(info.absolutePath(), false, minAge,
                        [&](const TPartialCopy& copy) { return copy.IsCopyOf(target); });
}

int RemoveStalePartialCopiesIn(const QString& folder, const std::function<bool(const QString& name)>& isOwnFile,
                               bool recursive, std::chrono::seconds minAge) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return 0;
  return RemoveMatching(folder, recursive, minAge,
                        [&](const TPartialCopy& copy) { return copy.Shortened || isOwnFile(copy.Target); });
}

bool StickyFolderForbids(bool folderSticky, unsigned user, unsigned fileOwner, unsigned folderOwner) {
  return folderSticky && user != 0 && user != fileOwner && user != folderOwner;
}

bool IsWriteProtected(const QString& fileName) {
  // The bits decide as well as the system's answer: a file made read-only
  // stays so for a user the system lets write anyway (root).
  const QFileInfo existing(LinkTarget(fileName));
  if (!existing.exists()) return false;
  const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (!existing.isWritable() || !(existing.permissions() & anyWrite)) return true;
  // The system's answer is about writing the file; replacing it is the folder's.
  struct stat file {}, folder {};
  return ::stat(QFile::encodeName(existing.filePath()).constData(), &file) == 0 &&
         ::stat(QFile::encodeName(existing.absolutePath()).constData(), &folder) == 0 &&
         StickyFolderForbids(folder.st_mode & S_ISVTX, ::geteuid(), file.st_uid, folder.st_uid);
}

QString ReplaceRefusal(const QString& fileName) {
  struct stat target {};
  if (::stat(QFile::encodeName(LinkTarget(fileName)).constData(), &target) != 0) return {};
  if (S_ISDIR(target.st_mode)) return WriteErrorCause(EISDIR);
  if (!S_ISREG(target.st_mode)) return QStringLiteral("não é um arquivo comum");
  return IsWriteProtected(fileName) ? WriteErrorCause(EACCES) : QString();
}

void KeepModeOf(const QString& fileName, const std::function<int(unsigned mode)>& change) {
  struct stat target {};
  if (::stat(QFile::encodeName(fileName).constData(), &target) != 0 || !S_ISREG(target.st_mode)) return;
  const unsigned mode = target.st_mode & 07777;
  if (const int code = change(mode); code != 0)
    TDiagnosticLog::Note(QStringLiteral("Gravação | modo do arquivo não mantido (%1) | %2 | %3")
                             .arg(QString::number(mode, 8), fileName, QString::fromLocal8Bit(std::strerror(code))));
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
  if (const QString refusal = ReplaceRefusal(FWrittenPath); !refusal.isEmpty()) return Fail(refusal);
  if (IsNameTooLong(FWrittenPath)) return FailWithCode(ENAMETOOLONG, {});
  delete FFile;
  // The bytes go to a partial file of this write's own first, so that whatever
  // an interruption leaves behind carries the marker and names its writer.
  FPartialPath = PartialFileName(FWrittenPath);
  FFile = new QSaveFile(FPartialPath);
  // Unbuffered, so that every short write is seen here and not lost in a flush.
  errno = 0;
  if (!FFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    return FailWithCode(errno, QStringLiteral("o arquivo temporário não pôde ser criado"));
  // Locked until it is in place, through a handle of its own (the save file
  // closes its handle when it names the file). A file system without locks
  // costs the lock, not the write.
  ReleaseLock();
  FLock = ::fcntl(FFile->handle(), F_DUPFD_CLOEXEC, 0);
  if (FLock >= 0) ::flock(FLock, LOCK_EX | LOCK_NB);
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
      // A short write the system gave no cause for: the disk is full.
      return FailWithCode(code, QStringLiteral("disco cheio"));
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
        FailWithCode(code, {});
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
  // The data reach the disk before the temporary file takes the target's name.
  if (::fsync(FFile->handle()) != 0) return FailWithCode(errno, {});
  if (TestHookAfterSync) TestHookAfterSync(FWrittenPath);
  // The target as it is now, after what may have been a long write: a mark
  // the user set meanwhile is kept, and so is the file.
  if (const QString refusal = ReplaceRefusal(FWrittenPath); !refusal.isEmpty()) return Fail(refusal);
  KeepModeOf(FWrittenPath, [this](unsigned mode) { return FChangeMode(FFile->handle(), mode); });
  errno = 0;
  const bool ok = FFile->commit();
  const int code = errno;
  delete FFile;
  FFile = nullptr;
  if (!ok) return FailWithCode(code, QStringLiteral("a gravação não pôde ser concluída"));
  const QByteArray partial = QFile::encodeName(FPartialPath);
  if (std::rename(partial.constData(), QFile::encodeName(FWrittenPath).constData()) != 0) {
    const int renameCode = errno;
    ::unlink(partial.constData());
    return FailWithCode(renameCode, {});
  }
  if (TestHookAfterRename) TestHookAfterRename(FWrittenPath);
  if (ReplacedAtOnce(FLock, FWrittenPath))
    return Fail(QStringLiteral("outra gravação do mesmo arquivo, feita ao mesmo tempo, tomou o lugar desta"));
  ReleaseLock();
  return true;
}

void TAtomicFileWriter::Cancel() {
  if (FFile) {
    FFile->cancelWriting();
    delete FFile;  // an uncommitted QSaveFile removes its temporary file
    FFile = nullptr;
  }
  ReleaseLock();
}

void TAtomicFileWriter::ReleaseLock() {
  if (FLock >= 0) ::close(FLock);
  FLock = -1;
}
