// What an export looks at before it writes: a base name that is no name,
// names the folder cannot take, paths longer than the system takes, and what
// is in a file's place that must not be replaced (a read-only file, a folder,
// a FIFO) refuse the run, and nothing in the folder changes, its leftovers
// included; a file it does replace keeps its mode.
#include "AlbumExportKit.h"
#include "platform/AtomicFile.h"
#include "render/UPdfExport.h"
#include "support/OrdinaryUser.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <QDir>
#include <sys/stat.h>

namespace {

struct TFileState {
  QByteArray Bytes;
  ino_t Inode = 0;
  mode_t Mode = 0;
  bool operator==(const TFileState&) const = default;
};

// Bytes, inode and mode of every file of the folder, by name.
std::map<QString, TFileState> FolderState(const QString& folder) {
  std::map<QString, TFileState> state;
  for (const QString& name : Files(folder)) {
    const QString path = folder + u'/' + name;
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    state[name] = {ReadTestFile(path), st.st_ino, mode_t(st.st_mode & 07777)};
  }
  return state;
}

// Everything in the folder, hidden entries, folders and FIFOs included.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A leftover of an earlier export killed while it wrote: a hidden rendering
// whose writer is gone, which a run that goes ahead removes.
const QString kLeftover = QStringLiteral(".Álbum 01-02.jpg.kelvora-parcial.999999999-1-1");

void SetMode(const QString& path, mode_t mode) {
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

}  // namespace

// Whatever the mode and the parts chosen, the run's longest name is looked at
// before anything is rendered or written: one the folder cannot take (256
// bytes) stops the run with that name and leaves the folder empty, also where
// a shorter name (the cover's, before the pages; the cover's, before a spread
// of four-digit pages) would have fitted.
TEST(AlbumExportGuards, ANameTheFolderCannotTakeStopsTheRunBeforeItWrites) {
  TestEnv env;
  auto p = TwoSpreads(env);
  p->SetSpreadCount(501);
  const struct {
    TExportMode Mode;
    bool Cover, Pdf;
    QVector<int> Spreads;
    const char* Longest;  // the tail of the run's longest name
  } cases[] = {
      {emSpreads, true, true, {0, 1}, " 00 Capa.jpg"},
      {emSpreads, false, true, {0, 1}, " 01-02.jpg"},
      {emSpreads, true, false, {0, 500}, " 1001-1002.jpg"},
      {emPages, true, true, {0, 1}, " Página 01.jpg"},
      {emPages, false, false, {1}, " Página 03.jpg"},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Longest);
    const QString out = env.Path(QStringLiteral("longo demais %1").arg(++row));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString tail = QString::fromUtf8(c.Longest);
    TExportOptions o = Options(out, c.Mode, c.Cover, c.Pdf);
    o.Spreads = c.Spreads;
    o.BaseName = FileNameOfBytes(256, "ã", tail).chopped(tail.size());
    const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover);
    EXPECT_EQ(r.Fail, "Falha ao gravar " + out + "/" + o.BaseName + tail + ": nome de arquivo longo demais");
    EXPECT_EQ(r.Done, 0);
    EXPECT_TRUE(Files(out).isEmpty()) << Files(out).join(u'|').toStdString();
  }
}

// An earlier export made read-only, whole or in part, is not replaced: the
// run stops before it writes, naming the first file it would have replaced,
// and every file keeps its bytes and its mode. The refusal goes by the files'
// modes, so it holds for a user the system lets write anyway (root) as for
// any other.
TEST(AlbumExportGuards, AReadOnlyEarlierExportIsNotReplaced) {
  const struct {
    TExportMode Mode;
    bool Cover, Pdf;
    QStringList ReadOnly;  // empty: every file of the earlier export
    const char* Named;
    bool Leftover = false;  // a killed export's leftover in the folder, kept too
  } cases[] = {
      {emSpreads, true, true, {}, "Álbum 00 Capa.jpg"},
      {emSpreads, false, false, {}, "Álbum 01-02.jpg"},
      {emSpreads, false, true, {}, "Álbum 01-02.jpg"},
      {emSpreads, true, true, {"Álbum.pdf"}, "Álbum.pdf"},
      {emSpreads, true, true, {"Álbum.pdf"}, "Álbum.pdf", true},
      {emPages, true, false, {"Álbum Página 04.jpg"}, "Álbum Página 04.jpg"},
      {emPages, false, true, {}, "Álbum Página 01.jpg"},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Named);
    TestEnv env;
    auto p = TwoSpreads(env);
    const QString out = env.Path(QStringLiteral("anterior %1").arg(++row));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(RunAlbumExport(*p, Options(out, c.Mode, true, true), {}, FakeCover).Fail.isEmpty());
    for (const QString& name : Files(out))
      SetMode(out + u'/' + name, c.ReadOnly.isEmpty() || c.ReadOnly.contains(name) ? 0444 : 0640);
    if (c.Leftover) ASSERT_TRUE(WriteTestFile(out + u'/' + kLeftover, "meia lâmina"));
    const auto before = FolderState(out);
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, c.Mode, c.Cover, c.Pdf), {}, FakeCover);
    EXPECT_EQ(r.Fail, "Falha ao gravar " + out + "/" + QString::fromUtf8(c.Named) + ": sem permissão de escrita");
    EXPECT_EQ(r.Done, 0);
    EXPECT_TRUE(FolderState(out) == before) << Files(out).join(u'|').toStdString();
  }
}

// What is in a file's place and is no file is found before anything is
// written, whichever file it stands for (a spread, a page, the PDF): the run
// stops naming that file and its cause, and the earlier export in the folder
// stays whole.
TEST(AlbumExportGuards, AFolderOrFifoInAFilesPlaceStopsTheRunBeforeItWrites) {
  const struct {
    TExportMode Mode;
    const char* Name;
    bool Fifo;
    const char* Cause;
  } cases[] = {
      {emSpreads, "Álbum 03-04.jpg", false, "é uma pasta"},
      {emPages, "Álbum Página 04.jpg", false, "é uma pasta"},
      {emPages, "Álbum.pdf", false, "é uma pasta"},
      {emSpreads, "Álbum 03-04.jpg", true, "não é um arquivo comum"},
  };
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TestEnv env;
    auto p = TwoSpreads(env);
    const QString out = env.Path(QStringLiteral("lugar %1").arg(++row));
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(RunAlbumExport(*p, Options(out, c.Mode, true, true), {}, FakeCover).Fail.isEmpty());
    const QString place = out + u'/' + QString::fromUtf8(c.Name);
    ASSERT_TRUE(QFile::remove(place));
    if (c.Fifo)
      ASSERT_EQ(::mkfifo(QFile::encodeName(place).constData(), 0600), 0);
    else
      ASSERT_TRUE(QDir().mkpath(place));
    const auto before = FolderState(out);
    const QStringList entries = Entries(out);
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, c.Mode, true, true), {}, FakeCover);
    EXPECT_EQ(r.Fail, "Falha ao gravar " + place + ": " + QString::fromUtf8(c.Cause));
    EXPECT_EQ(r.Done, 0);
    EXPECT_TRUE(FolderState(out) == before);
    EXPECT_EQ(Entries(out), entries);
  }
}

// A base name that is no name of the chosen folder ("/" in it, only dots),
// that would hide the files (a leading dot) or holds what no name should (a
// control character, only spaces) refuses the run, whatever the mode and the
// parts chosen: nothing is written in the folder, above it or below it, and
// no folder is made.
TEST(AlbumExportGuards, ABaseNameThatIsNoNameWritesNothingAnywhere) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view Base;
    const char* Fail;
  } names[] = {
      {"a/b"sv, "O nome base não pode conter / ou \\."},
      {"../b"sv, "O nome base não pode conter / ou \\."},
      {".."sv, "O nome base não pode ser formado só de pontos."},
      {"."sv, "O nome base não pode ser formado só de pontos."},
      {"..."sv, "O nome base não pode ser formado só de pontos."},
      {"a\0b"sv, "O nome base não pode conter caracteres de controle."},
      {"   "sv, "O nome base não pode ser formado só de espaços."},
      {".Festa"sv, "O nome base não pode começar com ponto."},
  };
  TestEnv env;
  auto p = TwoSpreads(env);
  const QString above = env.Path(QStringLiteral("acima")), out = above + QStringLiteral("/escolhida");
  ASSERT_TRUE(QDir().mkpath(out));
  for (const auto& n : names)
    for (const TExportMode mode : {emSpreads, emPages})
      for (const bool cover : {false, true})
        for (const bool pdf : {false, true}) {
          TExportOptions o = Options(out, mode, cover, pdf);
          o.BaseName = QString::fromUtf8(n.Base.data(), qsizetype(n.Base.size()));
          SCOPED_TRACE(testing::Message() << o.BaseName.toStdString() << " mode " << int(mode) << " cover " << cover
                                          << " pdf " << pdf);
          const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover);
          EXPECT_EQ(r.Fail, QString::fromUtf8(n.Fail));
          EXPECT_EQ(r.Done, 0);
          EXPECT_EQ(Entries(out), QStringList()) << Entries(out).join(u'|').toStdString();
          EXPECT_EQ(Entries(above), QStringList{QStringLiteral("escolhida")})
              << Entries(above).join(u'|').toStdString();
        }
}

namespace {

// A folder of `bytes` bytes below `root`: folders of 200 bytes, then one of
// what is left.
QString FolderOfBytes(const QString& root, qsizetype bytes) {
  QString folder = root;
  while (folder.toUtf8().size() + 1 + 200 + 1 + 20 <= bytes) folder += u'/' + QString(200, u'd');
  return folder + u'/' + QString(bytes - folder.toUtf8().size() - 1, u'e');
}

}  // namespace

// Near the system's path limit a run either writes every file or is refused
// before it writes, naming a file and "caminho longo demais": never a cover
// written and then a page refused because its hidden rendering's path is
// longer than the page's own. Folders one byte apart cross the limit: the
// longest that runs writes everything, the next is refused.
TEST(AlbumExportGuards, NearThePathLimitARunWritesAllOrNothing) {
  TestEnv env;
  auto p = TwoSpreads(env);
  TExportOptions o = Options(QString(), emPages, true, true);
  o.Spreads = {0};
  const QStringList written{QStringLiteral("Álbum 00 Capa.jpg"), QStringLiteral("Álbum Página 01.jpg"),
                            QStringLiteral("Álbum Página 02.jpg"), QStringLiteral("Álbum.pdf")};
  int lastWhole = 0, firstRefused = 0;
  for (qsizetype bytes = 3880; bytes <= 4090; ++bytes) {
    SCOPED_TRACE(bytes);
    o.Folder = FolderOfBytes(env.Path(QStringLiteral("fundo")), bytes);
    ASSERT_EQ(o.Folder.toUtf8().size(), bytes);
    ASSERT_TRUE(QDir().mkpath(o.Folder));
    const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover);
    if (r.Fail.isEmpty()) {
      EXPECT_EQ(Files(o.Folder), written);
      EXPECT_EQ(firstRefused, 0) << "a longer folder ran after a shorter one was refused";
      lastWhole = int(bytes);
    } else {
      EXPECT_TRUE(r.Fail.startsWith("Falha ao gravar " + o.Folder + "/Álbum ") &&
                  r.Fail.endsWith(": caminho longo demais"))
          << r.Fail.toStdString();
      EXPECT_EQ(r.Done, 0);
      EXPECT_EQ(Entries(o.Folder), QStringList()) << Entries(o.Folder).join(u'|').toStdString();
      if (firstRefused == 0) firstRefused = int(bytes);
    }
  }
  EXPECT_GT(lastWhole, 0);
  EXPECT_EQ(firstRefused, lastWhole + 1);
}

// A file the export replaces keeps its mode, as a saved project does; one
// made read-only while the run renders is not replaced when its turn comes.
TEST(AlbumExportGuards, AReplacedFileKeepsItsModeAndOneMadeReadOnlyMeanwhileStays) {
  for (const TExportMode mode : {emSpreads, emPages}) {
    SCOPED_TRACE(int(mode));
    TestEnv env;
    auto p = TwoSpreads(env);
    const QString out = env.Path(QStringLiteral("modos"));
    ASSERT_TRUE(QDir().mkpath(out));
    const TExportOptions o = Options(out, mode, false, false);
    ASSERT_TRUE(RunAlbumExport(*p, o, {}, FakeCover).Fail.isEmpty());
    const QStringList names = Files(out);
    for (int i = 0; i < names.size(); ++i) SetMode(out + u'/' + names[i], i == 0 ? 0600 : 0640);
    const QString last = out + u'/' + names.last();
    const TSpreadRenderer render = [&](const TAlbumProject& AProject, int AIndex, int ADpi, TRenderBuffers* ABuffers) {
      if (AIndex == 1) ::chmod(QFile::encodeName(last).constData(), 0444);
      return RenderSpread(&AProject, AIndex, ADpi, ABuffers);
    };
    const auto before = FolderState(out);
    const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover, render);
    EXPECT_EQ(r.Fail, "Falha ao gravar " + last + ": sem permissão de escrita");
    const auto after = FolderState(out);
    ASSERT_EQ(after.size(), before.size());
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      const TFileState& was = before.at(name);
      const TFileState& now = after.at(name);
      if (name == names.last()) {
        EXPECT_EQ(now.Inode, was.Inode) << "replaced";
        EXPECT_EQ(now.Mode, mode_t(0444));
      } else {
        EXPECT_NE(now.Inode, was.Inode) << "not replaced";
        EXPECT_EQ(now.Mode, was.Mode) << std::oct << now.Mode;
      }
    }
  }
}

namespace {

// A spread rendered as one plain colour: what a child process that is another
// user can render without the project's photos, which it may not read.
TSpreadRender FakeSpread(const TAlbumProject&, int AIndex, int, TRenderBuffers*) {
  TSpreadRender r;
  r.Bitmap = QImage(600, 300, QImage::Format_RGB32);
  r.Bitmap.fill(AIndex == 0 ? qRgb(200, 40, 40) : qRgb(40, 40, 200));
  r.Ok = true;
  return r;
}

// Every file the folder holds and what each holds, by name, through links;
// what a link stands at is told apart.
std::map<QString, QByteArray> Outside(const QString& folder) {
  std::map<QString, QByteArray> state;
  for (const QString& name : Entries(folder)) {
    const QString path = folder + u'/' + name;
    state[name] = QFileInfo(path).isSymLink() ? "link to " + QFile::symLinkTarget(path).toUtf8() : ReadTestFile(path);
  }
  return state;
}

// Every name is a regular file of the folder holding a JPEG or a PDF.
void ExpectWrittenInTheFolder(const QString& folder, const QStringList& names) {
  for (const QString& name : names) {
    const QString path = folder + u'/' + name;
    EXPECT_FALSE(QFileInfo(path).isSymLink()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(path).isFile()) << name.toStdString();
    const QByteArray head = ReadTestFile(path).left(4);
    EXPECT_TRUE(head.startsWith("\xFF\xD8") || head == "%PDF") << name.toStdString();
  }
}

}  // namespace

// A link in a file's place, leading out of the chosen folder (to a file, a
// read-only one, or nowhere), is replaced like any earlier file: the run
// writes every file into the folder, and what the link leads to keeps its
// bytes and its mode; nothing is created outside the folder.
TEST(AlbumExportGuards, ALinkInAFilesPlaceIsReplacedAndWhatItLeadsToStaysAsItWas) {
  const struct {
    const char* Name;
    bool ReadOnly;
    bool Dangling;
  } cases[] = {
      {"Álbum 00 Capa.jpg", false, false}, {"Álbum.pdf", false, false},   {"Álbum 01-02.jpg", false, false},
      {"Álbum 00 Capa.jpg", true, false},  {"Álbum.pdf", false, true},    {"Álbum 03-04.jpg", false, true},
  };
  const QStringList written{QStringLiteral("Álbum 00 Capa.jpg"), QStringLiteral("Álbum 01-02.jpg"),
                            QStringLiteral("Álbum 03-04.jpg"), QStringLiteral("Álbum.pdf")};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Name << (c.ReadOnly ? " read-only" : "") << (c.Dangling ? " dangling" : ""));
    TestEnv env;
    auto p = TwoSpreads(env);
    const QString out = env.Path(QStringLiteral("escolhida")), elsewhere = env.Path(QStringLiteral("fora"));
    const QString target = elsewhere + QStringLiteral("/precioso.jpg");
    ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(elsewhere));
    if (!c.Dangling) {
      ASSERT_TRUE(WriteTestFile(target, "precious"));
      SetMode(target, c.ReadOnly ? 0444 : 0640);
    }
    ASSERT_TRUE(QFile::link(target, out + u'/' + QString::fromUtf8(c.Name)));
    const auto before = Outside(elsewhere);
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, true, true), {}, FakeCover);
    EXPECT_EQ(r.Fail, QString());
    EXPECT_EQ(r.Done, 4);
    EXPECT_EQ(Entries(out), written);
    ExpectWrittenInTheFolder(out, written);
    EXPECT_TRUE(Outside(elsewhere) == before) << Entries(elsewhere).join(u'|').toStdString();
    struct stat st {};
    if (!c.Dangling && ::stat(QFile::encodeName(target).constData(), &st) == 0)
      EXPECT_EQ(st.st_mode & 07777, c.ReadOnly ? 0444u : 0640u);
  }
}

// Links put at the names the writers' partial files will take (a name any
// local user can foresee from the process's id and start: the cover's, a
// hidden rendering's, a hidden rendering's own partial file, the PDF's) are
// never opened or followed: each write takes another name or replaces the
// link, the run writes every file into the folder, and the file they lead to
// keeps its bytes. Each row meets some of its links: the writes it takes
// more than a run without them, or the links it replaced, count them.
TEST(AlbumExportGuards, LinksAtThePartialFilesNamesAreNeitherOpenedNorFollowed) {
  enum TFamily { fCover, fHidden, fHiddensPartial, fPdf };
  const struct {
    const char* Name;
    TFamily Family;
  } cases[] = {{"the cover's", fCover},
               {"a hidden rendering's", fHidden},
               {"a hidden rendering's partial file's", fHiddensPartial},
               {"the PDF's", fPdf}};
  const QStringList written{QStringLiteral("Álbum 00 Capa.jpg"), QStringLiteral("Álbum 01-02.jpg"),
                            QStringLiteral("Álbum 03-04.jpg"), QStringLiteral("Álbum.pdf")};
  // The number of the next partial file of this process.
  const auto nextWrite = [](const QString& folder) {
    const QString probe = PartialFileName(folder + QStringLiteral("/sonda"));
    return probe.mid(probe.lastIndexOf(u'-') + 1).toULongLong() + 1;
  };
  const auto partialName = [](const QString& file, quint64 write) {
    const QString widest = WidestPartialFileName(file);
    return widest.left(widest.lastIndexOf(u'-') + 1) + QString::number(write);
  };
  TestEnv env;
  auto p = TwoSpreads(env);
  const QString plain = env.Path(QStringLiteral("sem atalhos"));
  ASSERT_TRUE(QDir().mkpath(plain));
  quint64 first = nextWrite(plain);
  ASSERT_TRUE(RunAlbumExport(*p, Options(plain, emSpreads, true, true), {}, FakeCover).Fail.isEmpty());
  const quint64 plainWrites = nextWrite(plain) - first - 1;
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString out = env.Path(QStringLiteral("escolhida %1").arg(++row));
    const QString elsewhere = env.Path(QStringLiteral("fora %1").arg(row));
    const QString target = elsewhere + QStringLiteral("/alvo.jpg");
    ASSERT_TRUE(QDir().mkpath(out));
    ASSERT_TRUE(WriteTestFile(target, "outside"));
    first = nextWrite(out);
    constexpr quint64 kAhead = 24;
    QStringList planted;
    for (quint64 n = first; n < first + kAhead; ++n) {
      const auto plant = [&](const QString& name) {
        ASSERT_TRUE(QFile::link(target, name));
        planted << name;
      };
      const QStringList hidden{partialName(out + QStringLiteral("/.Álbum 01-02.jpg"), n),
                               partialName(out + QStringLiteral("/.Álbum 03-04.jpg"), n)};
      switch (c.Family) {
        case fCover: plant(partialName(out + QStringLiteral("/Álbum 00 Capa.jpg"), n)); break;
        case fPdf: plant(partialName(out + QStringLiteral("/Álbum.pdf"), n)); break;
        case fHidden:
          for (const QString& h : hidden) plant(h);
          break;
        case fHiddensPartial:
          for (const QString& h : hidden)
            for (quint64 m = first; m < first + kAhead; ++m) plant(partialName(h, m));
          break;
      }
    }
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, emSpreads, true, true), {}, FakeCover);
    EXPECT_EQ(r.Fail, QString());
    EXPECT_EQ(r.Done, 4);
    ExpectWrittenInTheFolder(out, written);
    EXPECT_EQ(ReadTestFile(target), "outside");
    EXPECT_EQ(Entries(elsewhere), QStringList{QStringLiteral("alvo.jpg")});
    const auto linksLeft = std::count_if(planted.begin(), planted.end(), [](const QString& l) {
      return QFileInfo(l).isSymLink();
    });
    const quint64 extraWrites = nextWrite(out) - first - 1 - plainWrites;
    EXPECT_GT(extraWrites + quint64(planted.size() - linksLeft), 0u) << "no planted link was met";
  }
}

// A link another user put in a shared folder (sticky, writable by everyone)
// in the place of the cover or of the PDF, leading to the exporting user's
// own file elsewhere: a user the folder keeps from replacing that link is
// refused before the first write, naming that file; root replaces the link.
// Either way the user's file keeps its bytes. It needs a third user to own
// the link: only root can make one.
TEST(AlbumExportGuards, AnotherUsersLinkInASharedFolderIsNeverWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a link owned by another user";
  TestEnv env;
  auto p = TwoSpreads(env);
  TOrdinaryUserFolder own;
  ASSERT_FALSE(own.Path().isEmpty());
  const QString mine = own.Path() + QStringLiteral("/meu.jpg");
  ASSERT_TRUE(WriteTestFile(mine, "mine"));
  ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), kNobody, kNobody), 0);
  for (const char* name : {"Álbum.pdf", "Álbum 00 Capa.jpg"}) {
    SCOPED_TRACE(name);
    char pattern[] = "/tmp/kelvora-compartilhada-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const QString shared = QFile::decodeName(pattern);
    const auto cleanup = qScopeGuard([&] { QDir(shared).removeRecursively(); });
    SetMode(shared, 01777);
    const QString link = shared + u'/' + QString::fromUtf8(name);
    ASSERT_TRUE(QFile::link(mine, link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 4321, 4321), 0);
    const TExportOptions o = Options(shared, emSpreads, true, true);
    AsOrdinaryUser([&] {
      const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover, FakeSpread);
      EXPECT_EQ(r.Fail, "Falha ao gravar " + link + ": sem permissão de escrita");
      EXPECT_EQ(r.Done, 0);
      EXPECT_EQ(Entries(shared), QStringList{QString::fromUtf8(name)});
      EXPECT_EQ(ReadTestFile(mine), "mine");
    });
    const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover, FakeSpread);
    EXPECT_EQ(r.Fail, QString());
    ExpectWrittenInTheFolder(shared, {QString::fromUtf8(name)});
    EXPECT_EQ(ReadTestFile(mine), "mine");
  }
}

// With a PDF, a JPEG of an earlier export that its owner may write but not
// read (0200) is refused before the first write, named, since the file that
// replaced it would keep that mode and the PDF could not read it back;
// nothing in the folder changes. Without a PDF it is replaced and keeps its
// mode. Root reads it anyway: there the runs are another user's.
TEST(AlbumExportGuards, AJpegThePdfCouldNotReadBackIsRefusedBeforeTheFirstWrite) {
  const struct {
    TExportMode Mode;
    bool Pdf;
    const char* Unreadable;
  } cases[] = {
      {emSpreads, true, "Álbum 03-04.jpg"},
      {emPages, true, "Álbum Página 02.jpg"},
      {emSpreads, true, "Álbum 00 Capa.jpg"},
      {emSpreads, false, "Álbum 01-02.jpg"},
  };
  TestEnv env;
  auto p = TwoSpreads(env);
  TOrdinaryUserFolder own;
  ASSERT_FALSE(own.Path().isEmpty());
  AsOrdinaryUser([&] {
    int row = 0;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Unreadable);
      const QString out = own.Path() + QStringLiteral("/anterior %1").arg(++row);
      ASSERT_TRUE(QDir().mkpath(out));
      const TExportOptions o = Options(out, c.Mode, true, c.Pdf);
      ASSERT_TRUE(RunAlbumExport(*p, o, {}, FakeCover, FakeSpread).Fail.isEmpty());
      const QString unreadable = out + u'/' + QString::fromUtf8(c.Unreadable);
      SetMode(unreadable, 0200);
      const auto before = FolderState(out);
      const TAlbumExportOutcome r = RunAlbumExport(*p, o, {}, FakeCover, FakeSpread);
      if (c.Pdf) {
        EXPECT_EQ(r.Fail, JpegReadError(unreadable, QStringLiteral("sem permissão de leitura")));
        EXPECT_EQ(r.Done, 0);
        EXPECT_TRUE(FolderState(out) == before);
      } else {
        EXPECT_EQ(r.Fail, QString());
        const auto after = FolderState(out);
        EXPECT_NE(after.at(QString::fromUtf8(c.Unreadable)).Inode, before.at(QString::fromUtf8(c.Unreadable)).Inode);
        EXPECT_EQ(after.at(QString::fromUtf8(c.Unreadable)).Mode, mode_t(0200));
      }
    }
  });
}
