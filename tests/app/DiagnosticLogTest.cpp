/*
 * Checks the main window's diagnostic log. Logged lines arm its timer and stay in memory until a
 * flush writes them to the log file, each as an hh:mm:ss.zzz stamp, two spaces and the text,
 * ending in CRLF. A flush is put off while the canvas paints, a failed write keeps every line, and
 * a window that logs nothing leaves no file.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include "app/UMain.h"
#include "support/TestEnv.h"

namespace {

// Checks that the file ends in CRLF and drops that ending before splitting, so two lines give two
// entries and no trailing empty one; a missing file gives an empty list.
QStringList ReadLog() {
  QFile f(TDiagnosticLog::FilePath());
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
  text.chop(2);
  return text.split(QStringLiteral("\r\n"));
}

}  // namespace

TEST(DiagnosticLog, LinesArmTheTimerAndAFlushWritesThemAll) {
  TestEnv env;
  TFrmMain w;
  EXPECT_EQ(TDiagnosticLog::FilePath(), env.Path(QStringLiteral("KelvoraDesk-diagnostic.log")));
  EXPECT_FALSE(w.Log().Timer()->isActive());
  w.DiagnosticLog(QStringLiteral("primeira linha"));
  EXPECT_TRUE(w.Log().Timer()->isActive());
  w.DiagnosticLog(QStringLiteral("segunda ação"));
  ASSERT_TRUE(WaitUntil([&] { return QFile::exists(TDiagnosticLog::FilePath()); }));
  EXPECT_FALSE(w.Log().Timer()->isActive());
  const QStringList lines = ReadLog();
  ASSERT_EQ(lines.size(), 2);
  const QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  (.*)$"));
  EXPECT_EQ(form.match(lines[0]).captured(1), QStringLiteral("primeira linha"));
  EXPECT_EQ(form.match(lines[1]).captured(1), QStringLiteral("segunda ação"));
}

TEST(DiagnosticLog, FlushWaitsForCanvasPaintingAndSurvivesAFailedWrite) {
  TestEnv env;
  TFrmMain w;
  w.DiagnosticLog(QStringLiteral("a"));
  // While InCanvasPaint is set, a flush writes nothing and leaves the timer armed for a later try.
  w.Session().Edit().InCanvasPaint = true;
  w.Log().Flush();
  EXPECT_FALSE(QFile::exists(TDiagnosticLog::FilePath()));
  EXPECT_TRUE(w.Log().Timer()->isActive());
  w.Session().Edit().InCanvasPaint = false;

  // A folder that cannot exist (its parent is a file): nothing is lost, the
  // next flush writes every line.
  QFile blocker(env.Path(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qputenv("TMPDIR", env.Path(QStringLiteral("blocker/sub")).toUtf8());
  w.Log().Flush();
  EXPECT_FALSE(QFile::exists(TDiagnosticLog::FilePath()));
  qputenv("TMPDIR", env.Root().toUtf8());
  EXPECT_FALSE(QFile::exists(TDiagnosticLog::FilePath()));
  w.DiagnosticLog(QStringLiteral("b"));
  w.Log().Flush();
  EXPECT_EQ(ReadLog().size(), 2);
}

TEST(DiagnosticLog, NothingLoggedMeansNoFile) {
  TestEnv env;
  {
    TFrmMain w;
    QCoreApplication::processEvents();
  }
  EXPECT_FALSE(QFile::exists(TDiagnosticLog::FilePath()));
}
