#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ErrorCause.h"

class QFileInfo;

// What a write does with a link at the name it is given.
enum TLinkRule : std::uint8_t {
  // The link is written through, as editors do: the file at the end of its
  // links is replaced (a project, the settings). A link that leads nowhere is
  // not, so no file is created through it, nor a link the system's rule for
  // shared folders would not follow (ProtectedLinkForbids): one that
  // neither this user nor the folder's owner made, in a folder with the
  // sticky bit that everyone may write to.
  lrWriteThrough = 0,
  // The link itself is replaced, and what it leads to is not touched: the
  // file lands at the name given (an export's files, in the chosen folder).
  lrReplaceLink = 1,
};


// Replaces the file with `bytes` in one step: the data go to a temporary file
// beside it, which takes the file's place only when every byte was written. On
// any failure (full disk, read-only folder) the previous file is left as it was
// and `error` gets a Portuguese text naming the file. The folder is created when
// missing. A file replaced keeps its permission bits. Links are written
// through (lrWriteThrough).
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

// True when the system's rule for links in shared folders keeps `user` from
// following a link: in a folder with the sticky bit that everyone may write
// to, only a link of the user's own or of the folder's owner is followed.
// It holds for root too.
bool ProtectedLinkForbids(bool folderSticky, bool folderWritableByAll, unsigned user, unsigned linkOwner,
                          unsigned folderOwner);

// Why a write to `fileName` under `rule` must not replace what is there, as
// a cause in Portuguese: "é uma pasta", "não é um arquivo comum" (a FIFO,
// device or socket), "sem permissão de escrita" (IsWriteProtected, or a link
// the sticky bit of its folder keeps this user from replacing); written
// through, also "ciclo de atalhos", "o atalho leva a um arquivo que não
// existe" and "o atalho é de outro usuário, numa pasta compartilhada"
// (ProtectedLinkForbids). Empty when there is nothing there, or what is
// there may be replaced.
QString ReplaceRefusal(const QString& fileName, TLinkRule rule = lrWriteThrough);

// Gives the new file about to take the place of `fileName` the permission
// bits of the regular file there (a link there keeps none: it is replaced,
// not written through): `change` sets them and returns 0 or an error code.
// A read-only file stays read-only, even for a user who may write it anyway
// (root). A refusal (some shares refuse) is noted in the diagnostic log and
// costs the mode, not the write. Returns the mode given, -1 for none.
int KeepModeOf(const QString& fileName, const std::function<int(unsigned mode)>& change);

// Why this user could not read back the file a write under `rule` puts in
// place of `fileName`: the new file is the user's own and keeps the mode of
// the regular file there (KeepModeOf), and a mode without its owner's read
// bit leaves it to root alone: "sem permissão de leitura". Empty when it can
// be read, and when no regular file is there.
QString ReadBackRefusal(const QString& fileName, TLinkRule rule);

// The last step of every write that replaces a file: the new file, written
// whole at `partial` and given the mode `givenMode` (-1: none), takes the
// name `target`, unless a last look at the entry there (right before the
// rename) refuses it (ReplaceRefusal, at that name); a file whose mode has
// changed since passes the new one on first (`setMode`). Returns the cause
// of a failure, empty on success; a partial file not renamed stays.
QString PutInPlace(const QString& partial, const QString& target, int givenMode,
                   const std::function<int(unsigned mode)>& setMode);

// The program's partial files carry its own marker, a form no user file takes.
// A file being written is first "<name>.kelvora-parcial.<pid>-<start>-<n>"
// (an export's hidden rendering is ".<name>.kelvora-parcial.<pid>-<start>-<n>"):
// <pid>-<start> names the writing process by its id and its start (in the
// system's clock ticks after boot, so that a later process given the same id
// is not taken for it) and <n> counts that process's writes, so no two writes
// share a partial file. Where that name would pass the folder's name limit,
// <name> is shortened to its first bytes and "~" with eight hex digits of a
// hash of the whole name; the name keeps room for a ".XXXXXX" (six letters or
// digits) after it, which earlier versions added where the file system had
// no anonymous temporary files. Earlier versions also wrote through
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

// The most bytes the path of a file that a write of `fileName` under `rule`
// goes through takes (its partial file, with room for a ".XXXXXX", the
// write's number counted at its widest), the path made absolute.
qsizetype WritePathBytes(const QString& fileName, TLinkRule rule = lrWriteThrough);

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

// The streaming form: bytes are written piece by piece into a partial file of
// its own, made new in the target's folder (never opened through what already
// stands at its name), unbuffered, each write checked; Commit() flushes the
// file to disk and renames it over the target. Until then the target is untouched;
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

  explicit TAtomicFileWriter(const QString& fileName, TModeChange AChangeMode = {},
                             TLinkRule ALinks = lrWriteThrough);
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  // Creates the folder when missing and the partial file. A name longer
  // than the folder takes, and a target that must not be replaced
  // (ReplaceRefusal under the writer's link rule), fail here.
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
  // one's bytes at once. The new file takes the target's mode and reaches the
  // disk; then the target is looked at a last time, right before it is
  // replaced (PutInPlace): one that must not be any more (made read-only, or
  // a folder put in its place, at any moment before that look, the mode
  // change included) stays as it is and the commit fails.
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
  // commit has given the new file its mode and brought it to the disk, before
  // it looks at the target a last time.
  static inline std::function<void(const QString& fileName)> TestHookAfterSync;

 private:
  bool Fail(const QString& why);
  // Fails in the step `step` with the system error `code` (WriteStepCause).
  bool FailWithCode(int code, const QString& step);

  QString FFileName;
  QString FWrittenPath;  // FFileName, or the file its links lead to
  QString FPartialPath;  // this write's own partial file, until it is renamed
  TModeChange FChangeMode;
  TLinkRule FLinks;
  QString FError, FCause;
  int FHandle = -1;  // the partial file, held locked until it is in place
  bool FFailed = false;
  std::vector<char> FCopyBuffer;  // where the system cannot copy by itself
};
