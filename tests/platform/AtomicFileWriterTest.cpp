#include "platform/AtomicFile.h"
#include "platform/DiagnosticLog.h"
#include "support/FileSizeLimit.h"
#include "support/OrdinaryUser.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <array>
#include <barrier>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>

namespace {
QStringList FilesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

// Every entry of the folder, links that lead nowhere included.
QStringList EntriesIn(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The failure of a save whose bytes another save of the file replaced at once.
QString ReplacedAtOnceError(const QString& file) {
  return QStringLiteral("Não foi possível gravar o arquivo \"") + file +
         QStringLiteral("\": outra gravação do mesmo arquivo, feita ao mesmo tempo, tomou o lugar desta");
}
}  // namespace

TEST(AtomicFileWriter, StreamsIntoPlaceOnlyOnCommit) {
  TestEnv env;
  const QString dir = env.Path("pasta");
  const QString file = dir + QStringLiteral("/álbum.pdf");
  ASSERT_TRUE(WriteTestFile(file, "old"));
  {
    TAtomicFileWriter w(file);
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write("new ", 4));
    ASSERT_TRUE(w.Write("content", 7));
    EXPECT_EQ(ReadTestFile(file), "old");  // nothing replaced before the commit
    ASSERT_TRUE(w.Commit());
  }
  EXPECT_EQ(ReadTestFile(file), "new content");
  {
    TAtomicFileWriter w(file);
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write("abandoned", 9));
  }  // destroyed uncommitted
  EXPECT_EQ(ReadTestFile(file), "new content");
  EXPECT_EQ(FilesIn(dir).size(), 1);
}

TEST(AtomicFileWriter, FullDiskKeepsTheOldFile) {
  TestEnv env;
  const QString file = env.Path("x/y.bin");
  ASSERT_TRUE(WriteTestFile(file, "old"));
  const QByteArray block(4096, 'b');
  TAtomicFileWriter w(file);
  {
    FileSizeLimit limit(10000);
    ASSERT_TRUE(limit.Active());
    ASSERT_TRUE(w.Open());
    bool ok = true;
    for (int i = 0; i < 10 && ok; ++i) ok = w.Write(block.constData(), block.size());
    EXPECT_FALSE(ok);
  }
  EXPECT_FALSE(w.Commit());
  EXPECT_EQ(w.Error(), QStringLiteral("Não foi possível gravar o arquivo \"") + file +
                           QStringLiteral("\": arquivo grande demais para este disco"));
  EXPECT_EQ(w.Cause(), QStringLiteral("arquivo grande demais para este disco"));
  EXPECT_EQ(ReadTestFile(file), "old");
  EXPECT_EQ(FilesIn(env.Path("x")), QStringList{QStringLiteral("y.bin")});
  // The whole-buffer form shares the path and the message.
  QString err;
  EXPECT_TRUE(WriteFileAtomically(file, "whole", &err));
  EXPECT_EQ(ReadTestFile(file), "whole");
}

TEST(AtomicFileWriter, FailuresNameTheirCause) {
  struct TCase {
    int Code;
    const char* Write;
    const char* Read;  // nullptr: as the write's
  } cases[] = {
      {ENOSPC, "disco cheio", nullptr},
      {EDQUOT, "disco cheio", nullptr},
      {EACCES, "sem permissão de escrita", "sem permissão de leitura"},
      {EPERM, "sem permissão de escrita", "sem permissão de leitura"},
      {EROFS, "somente leitura", nullptr},
      {ENOENT, "caminho inexistente", "arquivo não encontrado"},
      {ENOTDIR, "caminho inexistente", nullptr},
      {EFBIG, "arquivo grande demais para este disco", nullptr},
      {ENAMETOOLONG, "nome de arquivo longo demais", nullptr},
      {EISDIR, "é uma pasta", nullptr},
      {ELOOP, "ciclo de atalhos", nullptr},
      {EIO, "", nullptr},
      {EEXIST, "", nullptr},
      {0, "", nullptr},
  };
  const QString step = QStringLiteral("a pasta não pôde ser criada");
  for (const TCase& c : cases) {
    const QString write = QString::fromUtf8(c.Write), read = QString::fromUtf8(c.Read ? c.Read : c.Write);
    EXPECT_EQ(WriteErrorCause(c.Code), write) << c.Code;
    EXPECT_EQ(ReadErrorCause(c.Code), read) << c.Code;
    // A step's own words come first where the code has none, the code after them.
    const QString stepped = c.Code == 0 ? step : step + QStringLiteral(" (erro do sistema %1)").arg(c.Code);
    EXPECT_EQ(WriteStepCause(step, c.Code), write.isEmpty() ? stepped : write) << c.Code;
    EXPECT_EQ(ReadStepCause(step, c.Code), read.isEmpty() ? stepped : read) << c.Code;
  }

  // A folder that cannot be made: a component of the path is no folder, or
  // a file stands in the folder's own place.
  TestEnv env;
  ASSERT_TRUE(WriteTestFile(env.Path("arquivo"), "x"));
  for (const auto& [path, cause] :
       {std::pair{env.Path("arquivo/pasta/a.jpg"), "caminho inexistente"},
        std::pair{env.Path("arquivo/a.jpg"), "a pasta não pôde ser criada (erro do sistema 17)"}}) {
    TAtomicFileWriter w(path);
    EXPECT_FALSE(w.Open());
    EXPECT_EQ(w.Cause(), QString::fromUtf8(cause));
  }
  EXPECT_EQ(ReadTestFile(env.Path("arquivo")), "x");
}

// Bytes appended from another file land between the written ones, whole or
// from an offset; a source that ends sooner gives fewer bytes and leaves the
// writer sound.
TEST(AtomicFileWriter, AppendsBytesOfAnotherFile) {
  TestEnv env;
  QByteArray big(3 << 20, 0);
  for (qsizetype i = 0; i < big.size(); ++i) big[i] = char((i * 7 + i / 4096) & 0xFF);
  const QString source = env.Path("origem.jpg");
  ASSERT_TRUE(WriteTestFile(source, big));
  QFile in(source);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QString file = env.Path("álbum.pdf");
  TAtomicFileWriter w(file);
  ASSERT_TRUE(w.Open());
  ASSERT_TRUE(w.Write("head ", 5));
  EXPECT_EQ(w.Append(in.handle(), 0, big.size()), big.size());
  ASSERT_TRUE(w.Write(" middle ", 8));
  EXPECT_EQ(w.Append(in.handle(), 1000, 50), 50);
  EXPECT_EQ(w.Append(in.handle(), big.size() - 10, 100), 10);  // the source ends
  EXPECT_TRUE(w.Error().isEmpty());
  ASSERT_TRUE(w.Write(" tail", 5));
  ASSERT_TRUE(w.Commit());
  EXPECT_TRUE(ReadTestFile(file) == "head " + big + " middle " + big.mid(1000, 50) + big.right(10) + " tail");
}

TEST(AtomicFileWriter, AnAppendThatFillsTheDiskFailsTheWriter) {
  TestEnv env;
  const QString source = env.Path("origem.jpg");
  ASSERT_TRUE(WriteTestFile(source, QByteArray(1 << 20, 'j')));
  QFile in(source);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QString file = env.Path("x/álbum.pdf");
  ASSERT_TRUE(WriteTestFile(file, "old"));
  TAtomicFileWriter w(file);
  {
    FileSizeLimit limit(10000);
    ASSERT_TRUE(limit.Active());
    ASSERT_TRUE(w.Open());
    EXPECT_LT(w.Append(in.handle(), 0, 1 << 20), 1 << 20);
  }
  EXPECT_EQ(w.Cause(), QStringLiteral("arquivo grande demais para este disco"));
  EXPECT_FALSE(w.Commit());
  EXPECT_EQ(ReadTestFile(file), "old");
  EXPECT_EQ(FilesIn(env.Path("x")), QStringList{QStringLiteral("álbum.pdf")});
}

// A file made read-only (no write bit for anyone) is not replaced, directly
// or through a link: the save fails naming the file, and the file keeps its
// bytes and its mode, with nothing left beside it. The refusal goes by the
// file's mode, so it holds for a user the system lets write anyway (root).
TEST(AtomicFileWriter, AReadOnlyFileIsNotReplaced) {
  TestEnv env;
  struct TCase {
    mode_t Mode;
    bool ThroughLink;
  } cases[] = {{0444, false}, {0400, false}, {0440, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.Mode << (c.ThroughLink ? " through a link" : ""));
    const QString dir = env.Path(QStringLiteral("pasta %1%2").arg(c.Mode, 0, 8).arg(c.ThroughLink ? "l" : ""));
    const QString file = dir + QStringLiteral("/álbum.vyxa");
    const QByteArray name = QFile::encodeName(file);
    ASSERT_TRUE(WriteTestFile(file, "old"));
    ASSERT_EQ(::chmod(name.constData(), c.Mode), 0);
    const QString saved = c.ThroughLink ? dir + QStringLiteral("/atalho.vyxa") : file;
    if (c.ThroughLink) {
      ASSERT_TRUE(QFile::link(file, saved));
    }
    const QString message =
        QStringLiteral("Não foi possível gravar o arquivo \"") + saved + QStringLiteral("\": sem permissão de escrita");
    {
      TAtomicFileWriter writer(saved);
      EXPECT_FALSE(writer.Open() && writer.Write("new", 3) && writer.Commit());
      EXPECT_EQ(writer.Error(), message);
    }
    QString error;
    EXPECT_FALSE(WriteFileAtomically(saved, "new", &error));
    EXPECT_EQ(error, message);
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.Mode);
    EXPECT_EQ(FilesIn(dir).size(), c.ThroughLink ? 2 : 1) << FilesIn(dir).join(u' ').toStdString();
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);  // readable again for the check of the bytes
    EXPECT_EQ(ReadTestFile(file), "old");
  }
}

// A replaced file keeps its permission bits: the mode is the one the file
// has when the writer commits. The bits are read back with stat, so the check
// holds whoever runs it.
TEST(AtomicFileWriter, TheReplacedFileKeepsItsMode) {
  TestEnv env;
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0604), mode_t(0755), mode_t(0200)}) {
    const QString path = env.Path(QStringLiteral("modo %1.vyxa").arg(mode, 0, 8));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_TRUE(WriteTestFile(path, "old"));
    ASSERT_EQ(::chmod(name.constData(), 0666), 0);
    TAtomicFileWriter writer(path);
    ASSERT_TRUE(writer.Open()) << writer.Error().toStdString();
    ASSERT_TRUE(writer.Write("new", 3));
    ASSERT_EQ(::chmod(name.constData(), mode), 0);
    EXPECT_TRUE(writer.Commit()) << writer.Error().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(name.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);  // readable again for the check of the bytes
    EXPECT_EQ(ReadTestFile(path), "new") << std::oct << mode;
  }
}

// A file made read-only while its new bytes are being written (however long
// that takes: after the open, after the last write, while the new file takes
// its mode, while the bytes reach the disk) keeps that mark and its content:
// the commit refuses it, and the earlier file keeps its bytes, its inode and
// its mode; no partial file stays. The refusal goes by the bits, so it holds
// for root as for any user.
TEST(AtomicFileWriter, AFileMadeReadOnlyDuringTheWriteStaysAsItWas) {
  enum TWhen { wAfterOpen, wAfterWrite, wInModeChange, wAfterSync };
  const struct {
    TWhen When;
    mode_t Mode;
  } cases[] = {{wAfterOpen, 0444}, {wAfterWrite, 0400}, {wAfterWrite, 0444}, {wInModeChange, 0444}, {wAfterSync, 0444}};
  TestEnv env;
  const auto hook = qScopeGuard([] { TAtomicFileWriter::TestHookAfterSync = nullptr; });
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << row << " mode " << std::oct << c.Mode);
    const QString dir = env.Path(QStringLiteral("marca %1").arg(++row));
    const QString path = dir + QStringLiteral("/álbum.pdf");
    const QByteArray name = QFile::encodeName(path);
    ASSERT_TRUE(WriteTestFile(path, "old"));
    ASSERT_EQ(::chmod(name.constData(), 0644), 0);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    const auto mark = [&] { ASSERT_EQ(::chmod(name.constData(), c.Mode), 0); };
    TAtomicFileWriter::TestHookAfterSync = [&](const QString&) {
      if (c.When == wAfterSync) mark();
    };
    TAtomicFileWriter writer(path, [&](int handle, unsigned mode) {
      if (c.When == wInModeChange) mark();
      return ::fchmod(handle, mode_t(mode)) == 0 ? 0 : errno;
    });
    ASSERT_TRUE(writer.Open()) << writer.Error().toStdString();
    if (c.When == wAfterOpen) mark();
    ASSERT_TRUE(writer.Write("new bytes", 9));
    if (c.When == wAfterWrite) mark();
    EXPECT_FALSE(writer.Commit());
    EXPECT_EQ(writer.Error(), QStringLiteral("Não foi possível gravar o arquivo \"") + path +
                                  QStringLiteral("\": sem permissão de escrita"));
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, c.Mode) << std::oct << (after.st_mode & 07777);
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("álbum.pdf")});
    ASSERT_EQ(::chmod(name.constData(), 0600), 0);  // readable again for the check of the bytes
    EXPECT_EQ(ReadTestFile(path), "old");
  }
}

// What is no file in the target's place is never written over: a folder, a
// FIFO. The writer says so at its open, and again at its commit for one put
// there while the bytes were written (the file there was taken away).
TEST(AtomicFileWriter, NoFileInTheTargetsPlaceIsRefusedByName) {
  TestEnv env;
  const QString dir = env.Path("alvos");
  const QString folder = dir + QStringLiteral("/alvo.pdf"), fifo = dir + QStringLiteral("/fila.pdf"),
                later = dir + QStringLiteral("/depois.pdf");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(WriteTestFile(later, "old"));
  const auto error = [](const QString& path, const char* cause) {
    return QStringLiteral("Não foi possível gravar o arquivo \"") + path + QStringLiteral("\": ") +
           QString::fromUtf8(cause);
  };
  for (const auto& [path, cause] : {std::pair{folder, "é uma pasta"}, std::pair{fifo, "não é um arquivo comum"}}) {
    TAtomicFileWriter writer(path);
    EXPECT_FALSE(writer.Open());
    EXPECT_EQ(writer.Error(), error(path, cause));
  }
  TAtomicFileWriter writer(later);
  ASSERT_TRUE(writer.Open() && writer.Write("new", 3));
  ASSERT_TRUE(QFile::remove(later) && QDir().mkpath(later + QStringLiteral("/dentro")));
  EXPECT_FALSE(writer.Commit());
  EXPECT_EQ(writer.Error(), error(later, "é uma pasta"));
  EXPECT_EQ(QDir(later).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("dentro")});
  // No partial file stays.
  EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
            QStringList({QStringLiteral("alvo.pdf"), QStringLiteral("depois.pdf"), QStringLiteral("fila.pdf")}));
}

// A folder's sticky bit lets only the owner of a file, the folder's owner
// and root replace it; anyone else is refused whatever the file's mode.
TEST(AtomicFileWriter, TheStickyFolderRule) {
  const struct {
    bool Sticky;
    unsigned User, FileOwner, FolderOwner;
    bool Forbids;
  } cases[] = {
      {true, 1000, 1001, 0, true},      {true, 1000, 1000, 0, false}, {true, 1000, 1001, 1000, false},
      {true, 0, 1001, 1002, false},     {false, 1000, 1001, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StickyFolderForbids(c.Sticky, c.User, c.FileOwner, c.FolderOwner), c.Forbids)
        << c.Sticky << ' ' << c.User << ' ' << c.FileOwner << ' ' << c.FolderOwner;
}

// The rule as the writer meets it: another user's file of mode 0666 in a
// shared sticky folder is refused, one in a folder without the bit is not.
// It needs a second user: where the suite runs as root, a child process takes
// the identity of "nobody" (65534) to look; elsewhere the rule alone above
// stands for it.
TEST(AtomicFileWriter, AnotherUsersFileInAStickyFolderIsWriteProtected) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  char pattern[] = "/tmp/kelvora-pegajosa-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const QString root = QString::fromLocal8Bit(pattern);
  const auto cleanup = qScopeGuard([&] { QDir(root).removeRecursively(); });
  const QString sticky = root + QStringLiteral("/pegajosa"), open = root + QStringLiteral("/aberta");
  for (const auto& [folder, mode] : {std::pair{root, 0755}, std::pair{sticky, 01777}, std::pair{open, 0777}}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
  }
  for (const QString& folder : {sticky, open}) {
    ASSERT_TRUE(WriteTestFile(folder + QStringLiteral("/álbum.pdf"), "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(folder + QStringLiteral("/álbum.pdf")).constData(), 0666), 0);
  }
  EXPECT_FALSE(IsWriteProtected(sticky + QStringLiteral("/álbum.pdf")));  // root may
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const bool inSticky = IsWriteProtected(sticky + QStringLiteral("/álbum.pdf"));
    const bool inOpen = IsWriteProtected(open + QStringLiteral("/álbum.pdf"));
    ::_exit((inSticky ? 0 : 1) | (inOpen ? 2 : 0));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the sticky folder's file was not refused; 2: the open folder's was; "
                                       "3: the child could not become another user";
}

// A link at the name is written through only under the rule that says so,
// never where it leads nowhere (no file is created through it) or loops;
// under the other rule the link itself is replaced and what it leads to
// keeps its bytes and its mode. Nothing is left beside either.
TEST(AtomicFileWriter, ALinkIsWrittenThroughOrReplacedAsItsRuleSays) {
  enum TLinkTo { ltFile, ltReadOnlyFile, ltChain, ltNothing, ltItself };
  const struct {
    const char* Name;
    TLinkTo To;
    TLinkRule Rule;
    const char* Cause;     // nullptr: written
    bool ThroughTheLink;  // the file it leads to gets the bytes
  } cases[] = {
      {"link to a file, written through", ltFile, lrWriteThrough, nullptr, true},
      {"two links, the second relative", ltChain, lrWriteThrough, nullptr, true},
      {"link to a file, replaced", ltFile, lrReplaceLink, nullptr, false},
      {"link to a read-only file, replaced", ltReadOnlyFile, lrReplaceLink, nullptr, false},
      {"dangling link, written through", ltNothing, lrWriteThrough, "o atalho leva a um arquivo que não existe", false},
      {"dangling link, replaced", ltNothing, lrReplaceLink, nullptr, false},
      {"link to itself, written through", ltItself, lrWriteThrough, "ciclo de atalhos", false},
      {"link to itself, replaced", ltItself, lrReplaceLink, nullptr, false},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TestEnv env;
    const QString here = env.Path(QStringLiteral("aqui %1").arg(++row)), there = env.Path(QStringLiteral("lá"));
    const QString link = here + QStringLiteral("/Álbum.pdf"), file = there + QStringLiteral("/alvo.pdf");
    ASSERT_TRUE(QDir().mkpath(here) && QDir().mkpath(there));
    if (c.To != ltNothing) ASSERT_TRUE(WriteTestFile(file, "outside"));
    const mode_t mode = c.To == ltReadOnlyFile ? 0444 : 0640;
    if (c.To != ltNothing) ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
    if (c.To == ltChain) {
      ASSERT_TRUE(QFile::link(file, there + QStringLiteral("/meio.pdf")));
      ASSERT_EQ(::symlink("../lá/meio.pdf", QFile::encodeName(link).constData()), 0);
    } else {
      ASSERT_TRUE(QFile::link(c.To == ltItself ? link : file, link));
    }
    TAtomicFileWriter writer(link, {}, c.Rule);
    const bool written = writer.Open() && writer.Write("new", 3) && writer.Commit();
    EXPECT_EQ(written, c.Cause == nullptr) << writer.Error().toStdString();
    EXPECT_EQ(writer.Cause(), c.Cause ? QString::fromUtf8(c.Cause) : QString());
    EXPECT_EQ(QFileInfo(link).isSymLink(), !written || c.ThroughTheLink);
    EXPECT_EQ(EntriesIn(here), QStringList{QStringLiteral("Álbum.pdf")});
    if (written) EXPECT_EQ(ReadTestFile(link), "new");
    const QStringList outside = EntriesIn(there);
    if (c.To == ltNothing) {
      EXPECT_TRUE(outside.isEmpty()) << outside.join(u'|').toStdString();
      continue;
    }
    EXPECT_EQ(outside.size(), c.To == ltChain ? 2 : 1) << outside.join(u'|').toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);  // readable for the check of the bytes
    EXPECT_EQ(ReadTestFile(file), c.ThroughTheLink ? "new" : "outside");
  }
}

// The system's rule for links in shared folders: in a folder with the sticky
// bit that everyone may write to, only a link of the user's own or of the
// folder's owner is followed, root's included.
TEST(AtomicFileWriter, TheSharedFolderLinkRule) {
  const struct {
    bool Sticky, ByAll;
    unsigned User, LinkOwner, FolderOwner;
    bool Forbids;
  } cases[] = {
      {true, true, 1000, 1001, 0, true},   {true, true, 0, 1001, 0, true},    {true, true, 1000, 1000, 0, false},
      {true, true, 1000, 0, 0, false},     {true, true, 0, 1001, 1001, false}, {false, true, 1000, 1001, 0, false},
      {true, false, 1000, 1001, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ProtectedLinkForbids(c.Sticky, c.ByAll, c.User, c.LinkOwner, c.FolderOwner), c.Forbids)
        << c.Sticky << c.ByAll << ' ' << c.User << ' ' << c.LinkOwner << ' ' << c.FolderOwner;
}

// A link another user put in a shared folder (sticky, writable by everyone)
// is not followed by a write, whoever writes (root included): the file it
// leads to, the writer's own, keeps its bytes. A link of the folder's owner
// is followed. It needs a third user to own the link: only root can make
// one, so elsewhere the rule's table above stands for it.
TEST(AtomicFileWriter, ALinkAnotherUserPutInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a link owned by another user";
  TOrdinaryUserFolder own;
  ASSERT_FALSE(own.Path().isEmpty());
  char pattern[] = "/tmp/kelvora-compartilhada-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const QString shared = QFile::decodeName(pattern);
  const auto cleanup = qScopeGuard([&] { QDir(shared).removeRecursively(); });
  ASSERT_EQ(::chmod(pattern, 01777), 0);
  const QString mine = own.Path() + QStringLiteral("/meu.vyxa"), foreign = shared + QStringLiteral("/Álbum.vyxa"),
                byOwner = shared + QStringLiteral("/Dono.vyxa");
  ASSERT_TRUE(WriteTestFile(mine, "mine"));
  ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), kNobody, kNobody), 0);
  for (const QString& link : {foreign, byOwner}) ASSERT_TRUE(QFile::link(mine, link));
  constexpr unsigned kAnotherUser = 4321;
  ASSERT_EQ(::lchown(QFile::encodeName(foreign).constData(), kAnotherUser, kAnotherUser), 0);
  const QString refused = QStringLiteral("o atalho é de outro usuário, numa pasta compartilhada");
  const auto write = [](const QString& path) {
    TAtomicFileWriter writer(path);
    return writer.Open() && writer.Write("new", 3) && writer.Commit() ? QString() : writer.Cause();
  };
  EXPECT_EQ(write(foreign), refused);  // root
  AsOrdinaryUser([&] {
    EXPECT_EQ(write(foreign), refused);
    EXPECT_EQ(ReadTestFile(mine), "mine");
    EXPECT_EQ(write(byOwner), QString());
    EXPECT_EQ(ReadTestFile(mine), "new");
  });
  EXPECT_TRUE(QFileInfo(foreign).isSymLink());
  EXPECT_EQ(FilesIn(shared).size(), 2);
}

// A file system that refuses the mode change (some shares do) costs the mode,
// never the save: the new bytes are in place and the log says why the mode
// was not kept.
TEST(AtomicFileWriter, ARefusedModeChangeIsLoggedAndTheWriteGoesOn) {
  TestEnv env;
  TDiagnosticLog log(nullptr, [] { return false; });
  const QString path = env.Path(QStringLiteral("pasta/modo recusado.vyxa"));
  ASSERT_TRUE(WriteTestFile(path, "old"));
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
  int asked = 0;
  TAtomicFileWriter writer(path, [&asked](int, unsigned mode) {
    EXPECT_EQ(mode, 0640u);
    ++asked;
    return EPERM;
  });
  ASSERT_TRUE(writer.Open());
  ASSERT_TRUE(writer.Write("new", 3));
  EXPECT_TRUE(writer.Commit()) << writer.Error().toStdString();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadTestFile(path), "new");
  EXPECT_EQ(FilesIn(env.Path(QStringLiteral("pasta"))), QStringList{QStringLiteral("modo recusado.vyxa")});
  // The line reaches the log on its own thread.
  QCoreApplication::processEvents();
  ASSERT_EQ(log.Lines().size(), 1);
  EXPECT_TRUE(log.Lines()[0].contains(QStringLiteral("modo do arquivo não mantido (640) | ") + path))
      << log.Lines()[0].toStdString();
}

// Saves of one file at the same instant: whatever is on disk afterwards is the
// whole of one save that said it succeeded, and a save that said it failed
// says that another took its place, and does not have its bytes there. Many
// rounds, so that the saves interleave in every order at some point.
TEST(AtomicFileWriter, RacingSavesEachReportWhatBecameOfTheirBytes) {
  TestEnv env;
  const QString dir = env.Path(QStringLiteral("pasta"));
  const QString file = dir + QStringLiteral("/Álbum.vyxa");
  ASSERT_TRUE(WriteTestFile(file, "old"));
  const QString replaced = ReplacedAtOnceError(file);
  constexpr int kWriters = 4;
  for (int round = 0; round < 500 && !HasFailure(); ++round) {
    std::array<QByteArray, kWriters> bytes;
    std::array<bool, kWriters> saved{};
    std::array<QString, kWriters> errors;
    for (int i = 0; i < kWriters; ++i) bytes[i] = QByteArray(512 + i, char('a' + i)) + QByteArray::number(round);
    std::barrier start(kWriters);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
      writers.emplace_back([&, i] {
        start.arrive_and_wait();
        saved[i] = WriteFileAtomically(file, bytes[i], &errors[i]);
      });
    for (std::thread& t : writers) t.join();
    const QByteArray onDisk = ReadTestFile(file);
    const auto winner = std::find(bytes.begin(), bytes.end(), onDisk);
    ASSERT_NE(winner, bytes.end()) << "round " << round << ": the bytes of no single save";
    EXPECT_TRUE(saved[winner - bytes.begin()])
        << "round " << round << ": on disk, yet reported " << errors[winner - bytes.begin()].toStdString();
    for (int i = 0; i < kWriters; ++i) {
      if (!saved[i]) {
        EXPECT_EQ(errors[i], replaced) << "round " << round;
      }
    }
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("Álbum.vyxa")}) << "round " << round;
  }
}

// Another save of the file renames its bytes over this one's between this
// one's rename and its check: this save fails saying so, the other succeeds,
// and the file holds the other's bytes with nothing left beside it.
TEST(AtomicFileWriter, ASaveReplacedRightAfterItsRenameFails) {
  TestEnv env;
  const QString dir = env.Path(QStringLiteral("pasta"));
  const QString file = dir + QStringLiteral("/Álbum.vyxa");
  ASSERT_TRUE(WriteTestFile(file, "old"));
  bool otherSaved = false;
  QString otherError;
  int renames = 0;
  const auto reset = qScopeGuard([] { TAtomicFileWriter::TestHookAfterRename = nullptr; });
  TAtomicFileWriter::TestHookAfterRename = [&](const QString& renamed) {
    if (++renames == 1) otherSaved = WriteFileAtomically(renamed, "other", &otherError);
  };
  QString error;
  EXPECT_FALSE(WriteFileAtomically(file, "own", &error));
  EXPECT_EQ(renames, 2);
  EXPECT_EQ(error, ReplacedAtOnceError(file));
  EXPECT_TRUE(otherSaved) << otherError.toStdString();
  EXPECT_EQ(ReadTestFile(file), "other");
  EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("Álbum.vyxa")});
}

// Every name the folder takes can be written, new and over a file written
// before, through a partial name that keeps room for the ".XXXXXX" of a
// temporary file and is known as the file's own partial copy (and as no other
// file's); nothing is left beside the file. One byte more is refused, in
// Portuguese, before anything is written.
TEST(AtomicFileWriter, EveryNameTheFolderTakesCanBeWritten) {
  TestEnv env;
  const QString dir = env.Path(QStringLiteral("nomes"));
  ASSERT_TRUE(QDir().mkpath(dir));
  const long limit = ::pathconf(QFile::encodeName(dir).constData(), _PC_NAME_MAX);
  ASSERT_EQ(limit, 255) << "the file systems the tests run on";
  for (const char* piece : {"a", "á", "€", "😀"}) {
    for (qsizetype bytes = 240; bytes <= limit; ++bytes) {
      const QString name = FileNameOfBytes(bytes, piece, QStringLiteral(".vyxa"));
      ASSERT_EQ(name.toUtf8().size(), bytes);
      const QString path = dir + u'/' + name;
      const QString partial = QFileInfo(PartialFileName(path)).fileName();
      EXPECT_LE(partial.toUtf8().size() + 7, limit) << bytes << ' ' << piece;
      EXPECT_TRUE(IsPartialCopyName(partial, name) && IsPartialCopyName(partial + QStringLiteral(".aB3xYz"), name))
          << partial.toStdString();
      EXPECT_FALSE(IsPartialCopyName(partial, name.chopped(5) + QStringLiteral(".vyxb"))) << partial.toStdString();
      for (const QByteArray& content : {QByteArray("first"), QByteArray("second")}) {
        QString error;
        EXPECT_TRUE(WriteFileAtomically(path, content, &error)) << bytes << ' ' << piece << ' ' << error.toStdString();
        EXPECT_EQ(ReadTestFile(path), content);
      }
      EXPECT_EQ(FilesIn(dir), QStringList{name});
      ASSERT_TRUE(QFile::remove(path));
    }
  }
  const QString tooLong = dir + u'/' + FileNameOfBytes(limit + 1, "á", QStringLiteral(".vyxa"));
  TAtomicFileWriter writer(tooLong);
  EXPECT_FALSE(writer.Open());
  EXPECT_EQ(writer.Error(), QStringLiteral("Não foi possível gravar o arquivo \"") + tooLong +
                                QStringLiteral("\": nome de arquivo longo demais"));
  EXPECT_TRUE(FilesIn(dir).isEmpty());
}
