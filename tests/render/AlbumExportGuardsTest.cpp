// What an export looks at before it writes: names the folder cannot take and
// files the user made read-only refuse the run, and nothing in the folder
// changes; a file it does replace keeps its mode.
#include "AlbumExportKit.h"
#include "support/TestFiles.h"

#include <QFile>
#include <gtest/gtest.h>

#include <map>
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
  } cases[] = {
      {emSpreads, true, true, {}, "Álbum 00 Capa.jpg"},
      {emSpreads, false, false, {}, "Álbum 01-02.jpg"},
      {emSpreads, false, true, {}, "Álbum 01-02.jpg"},
      {emSpreads, true, true, {"Álbum.pdf"}, "Álbum.pdf"},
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
    const auto before = FolderState(out);
    const TAlbumExportOutcome r = RunAlbumExport(*p, Options(out, c.Mode, c.Cover, c.Pdf), {}, FakeCover);
    EXPECT_EQ(r.Fail, "Falha ao gravar " + out + "/" + QString::fromUtf8(c.Named) + ": sem permissão de escrita");
    EXPECT_EQ(r.Done, 0);
    EXPECT_TRUE(FolderState(out) == before);
  }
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
