#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "support/PartialNames.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

const QDateTime kTwoHoursAgo = QDateTime::currentDateTimeUtc().addSecs(-2 * 3600);

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// A partial copy of the earlier form (no writer named) as the save file's
// machinery names its temporary files (the partial name plus ".XXXXXX"),
// left behind.
QString RealPartialCopy(const QString& fileName, const QDateTime& modified) {
  QTemporaryFile copy(fileName + QLatin1StringView(kPartialFileMarker));
  copy.setAutoRemove(false);
  if (!copy.open()) return {};
  copy.write("partial");
  copy.flush();
  copy.setFileTime(modified, QFileDevice::FileModificationTime);
  return QFileInfo(copy.fileName()).fileName();
}

constexpr char kWriterTarget[] = "KELVORA_PARTIAL_WRITER_TARGET";

}  // namespace

// Run in a child process by the test below: another instance of the program
// in the middle of an export, which has written a spread's rendering under a
// partial name of its own and waits to be killed.
TEST(PartialCopyWriterChild, WritesAPartialFileAndWaits) {
  const QString target = qEnvironmentVariable(kWriterTarget);
  if (target.isEmpty()) GTEST_SKIP() << "run by PartialCopies.ALeftoverGoesOnceItsWriterIsGone in a child process";
  const QString partial = PartialFileName(target);
  ASSERT_TRUE(WriteFileAtomically(partial, "rendering"));
  std::printf("PARTIAL %s\n", partial.toUtf8().constData());
  std::fflush(stdout);
  char c;
  while (::read(STDIN_FILENO, &c, 1) > 0) {
  }
}

// A partial file stays while its writer runs, this process or another, or
// while someone holds it locked (as a writer on another machine of a share
// does); once nobody writes it, the next sweep takes it, however young. One of
// the earlier form names no writer and keeps to the age rule.
TEST(PartialCopies, ALeftoverGoesOnceItsWriterIsGone) {
  TestEnv env;
  const QString dir = env.Path("projetos");
  const QString album = dir + "/Álbum [1].vyxa";
  ASSERT_TRUE(WriteTestFile(album, "good"));
  QProcess other;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kWriterTarget), album);
  other.setProcessEnvironment(environment);
  other.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=PartialCopyWriterChild.WritesAPartialFileAndWaits")});
  ASSERT_TRUE(other.waitForStarted());
  QByteArray output;
  const QRegularExpression said(QStringLiteral("PARTIAL ([^\\n]+)\\n"));
  ASSERT_TRUE(WaitUntil([&] {
    output += other.readAllStandardOutput();
    return said.match(QString::fromUtf8(output)).hasMatch() || other.state() == QProcess::NotRunning;
  }));
  const QString byOther = QFileInfo(said.match(QString::fromUtf8(output)).captured(1)).fileName();
  ASSERT_TRUE(IsPartialCopyName(byOther, "Álbum [1].vyxa")) << output.constData();
  ASSERT_TRUE(QFileInfo::exists(dir + "/" + byOther));

  const QString own = QFileInfo(PartialFileName(album)).fileName();  // a write of this process
  const QString start = WriterStartIn(own);
  ASSERT_FALSE(start.isEmpty()) << own.toStdString();
  const qint64 ended = EndedProcessId();
  const QString killed = AsWrittenBy(own, ended, start);
  const QString earlierWithThisId = AsWrittenBy(own, ::getpid(), start + "1");
  const QString killedOnAFatDrive = AsWrittenBy(own, ended, "7") + ".aB3xYz";
  const QString lockedByAnother = AsWrittenBy(own, ended, "8");
  const QString earlierForm = "Álbum [1].vyxa.kelvora-parcial";
  for (const QString& name : {own, killed, earlierWithThisId, killedOnAFatDrive, lockedByAnother, earlierForm})
    ASSERT_TRUE(WriteTestFile(dir + "/" + name, "partial"));
  const int lock = ::open(QFile::encodeName(dir + "/" + lockedByAnother).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);

  EXPECT_EQ(RemoveStalePartialCopies(album), 3);
  QStringList left{QFileInfo(album).fileName(), byOther, own, lockedByAnother, earlierForm};
  left.sort();
  EXPECT_EQ(FilesIn(dir), left);

  // The other instance is killed mid-export; the lock is let go.
  other.kill();
  ASSERT_TRUE(other.waitForFinished());
  ::close(lock);
  EXPECT_EQ(RemoveStalePartialCopies(album), 2);
  left.removeOne(byOther);
  left.removeOne(lockedByAnother);
  EXPECT_EQ(FilesIn(dir), left);
  EXPECT_EQ(ReadTestFile(album), "good");
}

TEST(PartialCopies, OnlyOldCopiesOfTheFileItselfAreRemoved) {
  TestEnv env;
  const QString dir = env.Path("pasta");
  const QString album = dir + "/Álbum [1].vyxa";
  ASSERT_TRUE(WriteTestFile(album, "good"));
  const QString real = RealPartialCopy(album, kTwoHoursAgo);
  ASSERT_FALSE(real.isEmpty());
  struct Row {
    const char* name;
    bool old;
    bool removed;
  };
  const Row rows[] = {
      {"Álbum [1].vyxa.kelvora-parcial", true, true},
      {"Álbum [1].vyxa.kelvora-parcial.aB3xYz", true, true},
      {"Álbum [1].vyxa.kelvora-parcial.kelvora-parcial.aB3xYz", true, true},
      {"Álbum [1].vyxa.aB3xYz", true, false},    // a user's name: no marker
      {"Álbum [1].vyxa.backup", true, false},
      {"Álbum [1].vyxa.kelvora-parcial.aB3xYz2", true, false},  // seven characters
      {"Álbum [1].vyxa.kelvora-parcial.aB3xY", true, false},    // five
      {"Álbum [1].vyxa.kelvora-parcial.aB-xYz", true, false},   // not a letter or digit
      {"Álbum [1].vyxa.kelvora-parcialX", true, false},
      {"Álbum [1].vyxa.kelvora-parcial.qwerty", false, false},  // young: a save may be running
      {"álbum [1].vyxa.kelvora-parcial", true, false},          // another file (case counts)
      {"Outro.vyxa.kelvora-parcial.aB3xYz", true, false},
      {".kelvora-parcial", true, false},
      {"Álbum [1].vyxa", true, false},
  };
  for (const Row& row : rows) {
    if (QString::fromUtf8(row.name) == QFileInfo(album).fileName()) continue;
    ASSERT_TRUE(WriteTestFile(dir + "/" + QString::fromUtf8(row.name), "x", row.old ? kTwoHoursAgo : QDateTime()));
  }
  ASSERT_TRUE(QDir().mkpath(dir + "/Álbum [1].vyxa.kelvora-parcial.dirABC"));  // a folder of that form stays

  EXPECT_EQ(RemoveStalePartialCopies(album), 4);
  const QStringList left = FilesIn(dir);
  EXPECT_FALSE(left.contains(real));
  for (const Row& row : rows) EXPECT_EQ(left.contains(QString::fromUtf8(row.name)), !row.removed) << row.name;
  EXPECT_TRUE(QFileInfo(dir + "/Álbum [1].vyxa.kelvora-parcial.dirABC").isDir());
  EXPECT_EQ(ReadTestFile(album), "good");
}

TEST(PartialCopies, AnAtomicWriteClearsItsOwnLeftoversFirst) {
  TestEnv env;
  const QString file = env.Path("recent.ini");
  const QString stale = RealPartialCopy(file, kTwoHoursAgo);
  const QString fresh = RealPartialCopy(file, QDateTime::currentDateTimeUtc());
  ASSERT_TRUE(WriteTestFile(env.Path("other.ini.kelvora-parcial.abcdef"), "x", kTwoHoursAgo));
  ASSERT_TRUE(WriteTestFile(env.Path("recent.ini.abcdef"), "x", kTwoHoursAgo));
  ASSERT_TRUE(WriteFileAtomically(file, "[Recent]\r\n"));
  const QStringList left = FilesIn(env.Root());
  EXPECT_FALSE(left.contains(stale));
  EXPECT_TRUE(left.contains(fresh));
  EXPECT_TRUE(left.contains("other.ini.kelvora-parcial.abcdef"));
  EXPECT_TRUE(left.contains("recent.ini.abcdef"));
  EXPECT_EQ(ReadTestFile(file), "[Recent]\r\n");
}

// Only partial copies of the sweep's own files go; a shortened partial name,
// which does not tell its file, goes once its writer is gone and stays while
// it writes.
TEST(PartialCopies, AFolderSweepTakesOnlyCopiesOfOwnFiles) {
  TestEnv env;
  const QString data = env.Path("dados");
  for (const char* name : {"recent.ini.kelvora-parcial.Ab12Cd", "Templates/template_0003.json.kelvora-parcial",
                           "foto.jpg.kelvora-parcial.Zx56Cv", "recent.ini.backup", "notas"})
    ASSERT_TRUE(WriteTestFile(data + "/" + name, "x", kTwoHoursAgo));
  const QString running = QFileInfo(PartialFileName(data + "/Templates/" + QString(240, u'm') + ".json")).fileName();
  ASSERT_TRUE(running.contains(u'~')) << running.toStdString();
  const QString killed = AsWrittenBy(running, EndedProcessId(), WriterStartIn(running));
  for (const QString& name : {running, killed}) ASSERT_TRUE(WriteTestFile(data + "/Templates/" + name, "x"));
  const auto own = [](const QString& name) { return name.endsWith(".ini") || name.endsWith(".json"); };

  EXPECT_EQ(RemoveStalePartialCopiesIn(data, own, false), 1);
  EXPECT_TRUE(QFileInfo::exists(data + "/Templates/template_0003.json.kelvora-parcial"));
  EXPECT_EQ(RemoveStalePartialCopiesIn(data, own, true), 2);
  EXPECT_EQ(FilesIn(data), (QStringList{"foto.jpg.kelvora-parcial.Zx56Cv", "notas", "recent.ini.backup"}));
  EXPECT_EQ(FilesIn(data + "/Templates"), QStringList{running});
  EXPECT_EQ(RemoveStalePartialCopiesIn(env.Path("ausente"), own, true), 0);
}

// A write through a link replaces the file the link leads to and leaves the
// link, and nothing of the write is left beside either.
TEST(PartialCopies, AWriteThroughALinkReplacesTheFileItLeadsTo) {
  TestEnv env;
  const QString real = env.Path("real/Álbum.vyxa");
  ASSERT_TRUE(WriteTestFile(real, "old"));
  ASSERT_TRUE(QDir().mkpath(env.Path("atalho")));
  const QString link = env.Path("atalho/Álbum.vyxa");
  ASSERT_TRUE(QFile::link(real, link));
  QString error;
  ASSERT_TRUE(WriteFileAtomically(link, "new", &error)) << error.toStdString();
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadTestFile(real), "new");
  EXPECT_EQ(FilesIn(env.Path("real")), QStringList{"Álbum.vyxa"});
  EXPECT_EQ(FilesIn(env.Path("atalho")), QStringList{"Álbum.vyxa"});
}
