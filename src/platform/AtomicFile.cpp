#include "platform/AtomicFile.h"

#include "platform/DiagnosticLog.h"
#include "platform/FileNameLimit.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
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
// Room a partial name keeps for a ".XXXXXX" after it: the form earlier
// versions wrote through, whose leftovers stay recognisable, and which the
// bound of a write's paths (WritePathBytes) still counts.
constexpr qsizetype kTemporarySuffixBytes = 1 + kPartialSuffixLength;
// Partial names a write tries before it gives up: each one already taken by
// something (a link another user put there) costs one try.
constexpr int kPartialNameTries = 64;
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

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// The folder that holds the entry `path` names.
QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// As many links as the system follows on one path.
constexpr int kMaxLinks = 40;

const QString kDanglingLink = QStringLiteral("o atalho leva a um arquivo que não existe");
const QString kForeignLink = QStringLiteral("o atalho é de outro usuário, numa pasta compartilhada");

// What a write to a name replaces, and why it must not, where it must not.
struct TWritePlace {
  QString Path;
  QString Refusal;
};

// The end of the chain of links that begins at `fileName` (`fileName` itself
// when it is no link). With `guarded` the walk refuses a chain that loops, a
// link the system's rule for shared folders would not follow
// (ProtectedLinkForbids) and a link that leads nowhere; without, a loop gives
// `fileName` and a link leading nowhere the name it leads to.
TWritePlace FollowLinks(const QString& fileName, bool guarded) {
  QString path = fileName;
  for (int followed = 0;; ++followed) {
    struct stat entry {};
    if (::lstat(Native(path).constData(), &entry) != 0) {
      const bool dangling = followed > 0 && errno == ENOENT;
      return {path, guarded && dangling ? kDanglingLink : QString()};
    }
    if (!S_ISLNK(entry.st_mode)) return {path, {}};
    if (followed == kMaxLinks) return {fileName, guarded ? WriteErrorCause(ELOOP) : QString()};
    const QString folder = FolderOf(path);
    struct stat holder {};
    if (guarded && ::stat(Native(folder).constData(), &holder) == 0 &&
        ProtectedLinkForbids(holder.st_mode & S_ISVTX, holder.st_mode & S_IWOTH, ::geteuid(), entry.st_uid,
                             holder.st_uid))
      return {path, kForeignLink};
    char text[PATH_MAX];
    const ssize_t length = ::readlink(Native(path).constData(), text, sizeof text);
    if (length <= 0 || length >= ssize_t(sizeof text)) return {path, {}};
    const QString target = QFile::decodeName(QByteArray(text, length));
    path = QDir::isAbsolutePath(target) ? target : folder + u'/' + target;
  }
}

// What a write to `fileName` under `rule` replaces.
TWritePlace PlaceOf(const QString& fileName, TLinkRule rule) {
  return rule == lrReplaceLink ? TWritePlace{fileName, {}} : FollowLinks(fileName, true);
}

// True when the file `st` of `path` must be left alone by a write: see
// IsWriteProtected.
bool ProtectedFile(const QString& path, const struct stat& st) {
  // The bits decide as well as the system's answer: a file made read-only
  // stays so for a user the system lets write anyway (root).
  if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) || ::access(Native(path).constData(), W_OK) != 0) return true;
  // The system's answer is about writing the file; replacing it is the folder's.
  struct stat folder {};
  return ::stat(Native(FolderOf(path)).constData(), &folder) == 0 &&
         StickyFolderForbids(folder.st_mode & S_ISVTX, ::geteuid(), st.st_uid, folder.st_uid);
}

// Why a write must not replace the entry `path` names, `st` being what
// lstat says of it: a folder, anything but a regular file or a link, a
// protected file; a link when the folder's sticky bit keeps this user from
// replacing it.
QString EntryRefusal(const QString& path, const struct stat& st) {
  if (S_ISLNK(st.st_mode)) {
    struct stat folder {};
    const bool kept = ::stat(Native(FolderOf(path)).constData(), &folder) == 0 &&
                      StickyFolderForbids(folder.st_mode & S_ISVTX, ::geteuid(), st.st_uid, folder.st_uid);
    return kept ? WriteErrorCause(EACCES) : QString();
  }
  if (S_ISDIR(st.st_mode)) return WriteErrorCause(EISDIR);
  if (!S_ISREG(st.st_mode)) return QStringLiteral("não é um arquivo comum");
  return ProtectedFile(path, st) ? WriteErrorCause(EACCES) : QString();
}

QString EntryRefusal(const QString& path) {
  struct stat st {};
  return ::lstat(Native(path).constData(), &st) == 0 ? EntryRefusal(path, st) : QString();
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

qsizetype WritePathBytes(const QString& fileName, TLinkRule rule) {
  const QString partial = WidestPartialFileName(QFileInfo(PlaceOf(fileName, rule).Path).absoluteFilePath());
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

bool ProtectedLinkForbids(bool folderSticky, bool folderWritableByAll, unsigned user, unsigned linkOwner,
                          unsigned folderOwner) {
  return folderSticky && folderWritableByAll && user != linkOwner && linkOwner != folderOwner;
}

bool IsWriteProtected(const QString& fileName) {
  const QString path = FollowLinks(fileName, false).Path;
  struct stat st {};
  return ::lstat(Native(path).constData(), &st) == 0 && ProtectedFile(path, st);
}

QString ReplaceRefusal(const QString& fileName, TLinkRule rule) {
  const TWritePlace place = PlaceOf(fileName, rule);
  return place.Refusal.isEmpty() ? EntryRefusal(place.Path) : place.Refusal;
}

int KeepModeOf(const QString& fileName, const std::function<int(unsigned mode)>& change) {
  struct stat target {};
  if (::lstat(Native(fileName).constData(), &target) != 0 || !S_ISREG(target.st_mode)) return -1;
  const unsigned mode = target.st_mode & 07777;
  if (const int code = change(mode); code != 0)
    TDiagnosticLog::Note(QStringLiteral("Gravação | modo do arquivo não mantido (%1) | %2 | %3")
                             .arg(QString::number(mode, 8), fileName, QString::fromLocal8Bit(std::strerror(code))));
  return int(mode);
}

QString ReadBackRefusal(const QString& fileName, TLinkRule rule) {
  const QString path = rule == lrReplaceLink ? fileName : FollowLinks(fileName, false).Path;
  struct stat st {};
  if (::lstat(Native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return ::geteuid() != 0 && !(st.st_mode & S_IRUSR) ? ReadErrorCause(EACCES) : QString();
}

QString PutInPlace(const QString& partial, const QString& target, int givenMode,
                   const std::function<int(unsigned mode)>& setMode) {
  // The last look at what stands at the target, right before the rename. A
  // file whose mode changed since it was given passes it on first (and is
  // looked at again), so the new file takes the mode it has now.
  for (int look = 0;; ++look) {
    struct stat now {};
    if (::lstat(Native(target).constData(), &now) != 0) break;
    if (const QString refusal = EntryRefusal(target, now); !refusal.isEmpty()) return refusal;
    const int mode = S_ISREG(now.st_mode) ? int(now.st_mode & 07777) : -1;
    if (mode < 0 || mode == givenMode || look == 2) break;
    setMode(unsigned(mode));
    givenMode = mode;
  }
  if (std::rename(Native(partial).constData(), Native(target).constData()) != 0)
    return WriteStepCause(QStringLiteral("o arquivo novo não pôde tomar o lugar do anterior"), errno);
  return {};
}

bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error) {
  TAtomicFileWriter writer(fileName);
  const bool ok = writer.Open() && writer.Write(bytes.constData(), bytes.size()) && writer.Commit();
  if (!ok && error) *error = writer.Error();
  return ok;
}

TAtomicFileWriter::TAtomicFileWriter(const QString& fileName, TModeChange AChangeMode, TLinkRule ALinks)
    : FFileName(fileName), FChangeMode(std::move(AChangeMode)), FLinks(ALinks) {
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

bool TAtomicFileWriter::FailWithCode(int code, const QString& step) { return Fail(WriteStepCause(step, code)); }

bool TAtomicFileWriter::Open() {
  if (FFailed) return false;
  if (FFileName.isEmpty()) return Fail(QStringLiteral("nome de arquivo vazio"));
  errno = 0;
  if (!QDir().mkpath(QFileInfo(FFileName).absolutePath()))
    return FailWithCode(errno, QStringLiteral("a pasta não pôde ser criada"));
  const TWritePlace place = PlaceOf(FFileName, FLinks);
  if (!place.Refusal.isEmpty()) return Fail(place.Refusal);
  FWrittenPath = place.Path;
  RemoveStalePartialCopies(FWrittenPath);
  if (const QString refusal = EntryRefusal(FWrittenPath); !refusal.isEmpty()) return Fail(refusal);
  if (IsNameTooLong(FWrittenPath)) return FailWithCode(ENAMETOOLONG, {});
  Cancel();
  // The bytes go to a partial file of this write's own, made new: whatever
  // already stands at a partial name (a link another user put there) is
  // neither opened nor followed, and the next name is tried. What an
  // interruption leaves behind carries the marker and names its writer.
  const QString notCreated = QStringLiteral("o arquivo temporário não pôde ser criado");
  for (int attempt = 0; attempt < kPartialNameTries && FHandle < 0; ++attempt) {
    FPartialPath = PartialFileName(FWrittenPath);
    FHandle = ::open(Native(FPartialPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (FHandle < 0 && errno != EEXIST) return FailWithCode(errno, notCreated);
  }
  if (FHandle < 0) return Fail(notCreated + QStringLiteral(": todos os nomes tentados já estavam ocupados"));
  // Locked until it is in place. A file system without locks costs the lock,
  // not the write.
  ::flock(FHandle, LOCK_EX | LOCK_NB);
  return true;
}

bool TAtomicFileWriter::Write(const char* data, qint64 size) {
  if (FFailed || FHandle < 0) return false;
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::write(FHandle, data + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    // A short write the system gave no cause for: the disk is full.
    if (n == 0) return Fail(WriteErrorCause(ENOSPC));
    if (n < 0) return FailWithCode(errno, QStringLiteral("os dados não puderam ser gravados"));
    done += n;
  }
  return true;
}

qint64 TAtomicFileWriter::Append(int source, qint64 from, qint64 size) {
  if (FFailed || FHandle < 0 || source < 0 || from < 0 || size < 0) return 0;
  qint64 done = 0;
  bool kernelCopy = true;
  while (done < size) {
    if (kernelCopy) {
      // The target's own offset moves with the copy, as with every write.
      off64_t in = from + done;
      errno = 0;
      const ssize_t n = ::copy_file_range(source, &in, FHandle, nullptr, size_t(size - done), 0);
      if (n > 0) {
        done += n;
        continue;
      }
      if (n == 0) break;  // the source ended
      const int code = errno;
      if (code == ENOSPC || code == EDQUOT || code == EFBIG || code == EROFS) {
        FailWithCode(code, QStringLiteral("os dados não puderam ser gravados"));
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
  if (FFailed || FHandle < 0) return false;
  const auto setMode = [this](unsigned mode) { return FChangeMode(FHandle, mode); };
  // The new file takes the mode of the one it replaces, and its bytes and
  // mode reach the disk; only then is the target looked at a last time, right
  // before the rename, so that a mark the user made at any moment before
  // (however long the sync took) keeps the file as it is.
  const int given = KeepModeOf(FWrittenPath, setMode);
  if (::fsync(FHandle) != 0) return FailWithCode(errno, QStringLiteral("os dados não puderam ser gravados no disco"));
  if (TestHookAfterSync) TestHookAfterSync(FWrittenPath);
  if (const QString cause = PutInPlace(FPartialPath, FWrittenPath, given, setMode); !cause.isEmpty())
    return Fail(cause);
  FPartialPath.clear();  // now the file's own name
  if (TestHookAfterRename) TestHookAfterRename(FWrittenPath);
  if (ReplacedAtOnce(FHandle, FWrittenPath))
    return Fail(QStringLiteral("outra gravação do mesmo arquivo, feita ao mesmo tempo, tomou o lugar desta"));
  Cancel();  // the file is in place: only the handle and its lock go
  return true;
}

void TAtomicFileWriter::Cancel() {
  if (FHandle < 0) return;
  // The partial file goes, unless something else has taken its name since.
  struct stat own {}, named {};
  const QByteArray partial = Native(FPartialPath);
  if (!FPartialPath.isEmpty() && ::fstat(FHandle, &own) == 0 && ::lstat(partial.constData(), &named) == 0 &&
      own.st_dev == named.st_dev && own.st_ino == named.st_ino)
    ::unlink(partial.constData());
  ::close(FHandle);
  FHandle = -1;
}
