#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

#include "platform/ErrorCause.h"

class QFileInfo;
class QSaveFile;


// Replaces the file with `bytes` in one step: the data go to a temporary file
// beside it, which takes the file's place only when every byte was written. On
// any failure (full disk, read-only folder) the previous file is left as it was
// and `error` gets a Portuguese text naming the file. The folder is created when
// missing. A file replaced keeps its permission bits.
//
// Use this rather than a plain buffered QSaveFile: with a buffered QSaveFile a
// short write during the final flush can go unnoticed and a truncated file be
// committed.
bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

// True when a write to `fileName` must leave the file there (the end of its
// links) alone: one this user may not write, one made read-only (no write
// bit for anyone), which is refused also where the system would let the user
// write it anyway (root), or one the sticky bit of its folder keeps this user
// from replacing (StickyFolderForbids). False when there is no file. A
// refused write's cause is WriteErrorCause(EACCES).
bool IsWriteProtected(const QString& fileName);

// True when a folder's sticky bit keeps `user` from replacing or removing a
// file in it: the folder has the bit and the user owns neither the file nor
// the folder and is not root.
bool StickyFolderForbids(bool folderSticky, unsigned user, unsigned fileOwner, unsigned folderOwner);

// Why a write must not replace what is at `fileName` (the end of its links),
// as a cause in Portuguese: "é uma pasta", "não é um arquivo comum" (a FIFO,
// device or socket), "sem permissão de escrita" (IsWriteProtected); empty
// when there is nothing there or a regular file the write may replace.
QString ReplaceRefusal(const QString& fileName);

// Gives the new file about to take the place of `fileName` the permission
// bits of the file there (through its links), where that is a regular file:
// `change` sets them and returns 0 or an error code. A read-only file stays
// read-only, even for a user who may write it anyway (root). A refusal (some
// shares refuse) is noted in the diagnostic log and costs the mode, not the
// write.
void KeepModeOf(const QString& fileName, const std::function<int(unsigned mode)>& change);

// The program's partial files carry its own marker, a form no user file takes.
// A file being written is first "<name>.kelvora-parcial.<pid>-<start>-<n>"
// (an export's hidden rendering is ".<name>.kelvora-parcial.<pid>-<start>-<n>"):
// <pid>-<start> names the writing process by its id and its start (in the
// system's clock ticks after boot, so that a later process given the same id
// is not taken for it) and <n> counts that process's writes, so no two writes
// share a partial file. Where that name would pass the folder's name limit,
// <name> is shortened to its first bytes and "~" with eight hex digits of a
// hash of the whole name. Where the file system has no anonymous temporary
// files (FAT and exFAT drives, network shares) the bytes go through "<that
// name>.XXXXXX" (six letters or digits). Earlier versions wrote through
// "<name>.kelvora-parcial" (and that with ".XXXXXX"), with no writer named.
//
// A partial file is left over once its writer is gone: a partial file naming
// a process that is not running, and that no writer holds locked (a writer
// keeps its partial file locked while it writes, which a writer on another
// machine of a network share shows too), is left over whatever its age. One
// of the earlier form is taken for left over once it is `minAge` old: a
// younger one may belong to a save still running in another instance.
inline constexpr std::chrono::seconds kPartialCopyMinAge{3600};
inline constexpr char kPartialFileMarker[] = ".kelvora-parcial";

// A partial file of its own for one write to `fileName`, beside it: each call
// gives another name.
QString PartialFileName(const QString& fileName);

// The most bytes the path of a file that a write of `fileName` goes through
// takes (its partial file, with the temporary suffix some file systems add,
// the write's number counted at its widest), the path made absolute.
qsizetype WritePathBytes(const QString& fileName);

// PartialFileName at its longest: with the write's number at its widest.
QString WidestPartialFileName(const QString& fileName);

// True when the file was last written at least `minAge` ago.
bool IsOlderThan(const QFileInfo& file, std::chrono::seconds minAge);

// True when `name` is a partial copy of the file named `target` (names only; a
// shortened name counts as a copy of every file it may stand for).
bool IsPartialCopyName(const QString& name, const QString& target);

// Removes the partial copies of `fileName` left over beside it (see above;
// `minAge` for those of the earlier form); returns how many went.
// TAtomicFileWriter::Open calls it first.
int RemoveStalePartialCopies(const QString& fileName, std::chrono::seconds minAge = kPartialCopyMinAge);

// The same for every file of `folder` (and of its subfolders, when `recursive`)
// that is a partial copy of a file `name` with `isOwnFile(name)` true: a sweep
// over a folder whose files the program writes. Other files are never touched,
// except a shortened partial copy, which does not tell its file: it goes once
// its writer is gone. A partial copy of a partial file counts as a copy of the
// file itself.
int RemoveStalePartialCopiesIn(const QString& folder, const std::function<bool(const QString& name)>& isOwnFile,
                               bool recursive, std::chrono::seconds minAge = kPartialCopyMinAge);

// The streaming form: bytes are written piece by piece into a temporary file in
// the target's folder, unbuffered, each write checked; Commit() flushes the file
// to disk and renames it over the target. Until then the target is untouched;
// on any failure, or when the writer is destroyed uncommitted, the temporary
// file is removed and an existing target keeps its content. Writes of one file
// at the same time each go through a partial file of their own: each renames
// only its own bytes, and one whose file another of them replaced before this
// one could see it in place fails saying so.
class TAtomicFileWriter {
 public:
  // How the new file takes the mode of the one it replaces (::fchmod); 0 or
  // an error code. A refusal is noted in the diagnostic log and the write
  // goes on.
  using TModeChange = std::function<int(int handle, unsigned mode)>;

  explicit TAtomicFileWriter(const QString& fileName, TModeChange AChangeMode = {});
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  // Creates the folder when missing and the temporary file. A name longer
  // than the folder takes, and a target that must not be replaced
  // (ReplaceRefusal), fail here.
  bool Open();
  // Writes all `size` bytes or fails; after a failure the writer stays failed.
  bool Write(const char* data, qint64 size);
  // Appends `size` bytes of the open file `source` from its offset `from`,
  // copied by the system without passing through this process where the
  // file systems allow it. The bytes copied: fewer than `size` when the
  // source ends sooner or cannot be read (the writer stays sound: the caller
  // names the source's fault), or when the write fails (the writer fails).
  qint64 Append(int source, qint64 from, qint64 size);
  // False, with the cause, also when another write of the file replaced this
  // one's bytes at once. The target is looked at again right before it is
  // replaced: one that must not be any more (ReplaceRefusal: made read-only,
  // or a folder put in its place, while the bytes were written) stays as it
  // is and the commit fails; else the new file takes the mode it has then.
  bool Commit();
  // Drops what was written.
  void Cancel();
  // The Portuguese text of the first failure, naming the file.
  QString Error() const { return FError; }
  // Its cause alone ("disco cheio", ...).
  QString Cause() const { return FCause; }

  // Tests only, empty in the program: called with the file's name once a
  // commit has renamed its bytes into place, before it checks that they are
  // still there, so that a test can put another save in between.
  static inline std::function<void(const QString& fileName)> TestHookAfterRename;
  // Tests only, empty in the program: called with the file's name once a
  // commit has brought the bytes to the disk, before it looks at the target
  // a last time.
  static inline std::function<void(const QString& fileName)> TestHookAfterSync;

 private:
  bool Fail(const QString& why);
  // Fails with the cause of the system error `code`, or `fallback` when it has no text of its own.
  bool FailWithCode(int code, const QString& fallback);
  void ReleaseLock();

  QString FFileName;
  QString FWrittenPath;  // FFileName, or the file its links lead to
  QString FPartialPath;  // this write's own partial file
  TModeChange FChangeMode;
  QString FError, FCause;
  QSaveFile* FFile = nullptr;
  int FLock = -1;  // the temporary file, held locked until it is in place
  bool FFailed = false;
  std::vector<char> FCopyBuffer;  // where the system cannot copy by itself
};
