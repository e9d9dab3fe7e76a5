#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

#include "platform/FileRead.h"
#include "platform/PictureFile.h"
#include "platform/RegularFile.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

// Only regular files open, and a FIFO nobody writes to is refused at once
// instead of blocking the caller (this test hung before).
TEST(RegularFile, OnlyRegularFilesOpenAndNothingBlocks) {
  TestEnv env;
  const QString regular = env.Path("photo.jpg"), fifo = env.Path("pipe.jpg"), folder = env.Path("folder.png");
  ASSERT_TRUE(WriteTestFile(regular, "abc"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString link = env.Path("link.jpg");
  ASSERT_TRUE(QFile::link(regular, link));

  const struct {
    QString Path;
    TOpenFileResult Expected;
  } cases[] = {{regular, ofrOk},         {link, ofrOk},          {fifo, ofrNotRegular},
               {folder, ofrNotRegular}, {env.Path("none.jpg"), ofrMissing}, {QString(), ofrMissing},
               {env.Path(QString(256, u'a')), ofrMissing}};
  for (const auto& c : cases) {
    QFile f;
    EXPECT_EQ(OpenRegularFile(c.Path, f), c.Expected) << c.Path.toStdString();
    EXPECT_EQ(f.isOpen(), c.Expected == ofrOk);
    if (f.isOpen()) EXPECT_EQ(f.readAll(), QByteArray("abc"));
  }

  QByteArray bytes;
  EXPECT_EQ(ReadFileUpTo(fifo, 100, bytes), frrMissing);
  TPictureReader picture;
  QString why;
  EXPECT_FALSE(picture.Open(fifo, "png", &why));
  EXPECT_EQ(why, QStringLiteral("não é um arquivo comum"));
}

// A file that cannot be opened for a reason of the system's gets its cause in
// Portuguese, never the system's own text: a chain of links that loops.
TEST(RegularFile, AFailedOpenNamesItsCauseInPortuguese) {
  TestEnv env;
  const QString a = env.Path("a.jpg"), b = env.Path("b.jpg");
  ASSERT_TRUE(QFile::link(b, a));
  ASSERT_TRUE(QFile::link(a, b));
  QFile f;
  QString why;
  EXPECT_EQ(OpenRegularFile(a, f, &why), ofrFailed);
  EXPECT_EQ(OpenFileFailureText(ofrFailed, why), QStringLiteral("erro do sistema %1").arg(ELOOP));
}
