#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/FileRead.h"
#include "platform/PictureFile.h"
#include "platform/RegularFile.h"
#include "support/OrdinaryUser.h"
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
  EXPECT_EQ(ReadFileUpTo(fifo, 100, bytes), frrNotRegular);
  TPictureReader picture;
  QString why;
  EXPECT_FALSE(picture.Open(fifo, "png", &why));
  EXPECT_EQ(why, QStringLiteral("não é um arquivo comum"));
}

// What cannot be opened is named in Portuguese, never with the system's own
// text: a chain of links that loops, and by what it is a path that holds no
// file (a folder, a FIFO, a device through a link, a socket), whether it is
// opened or read whole.
TEST(RegularFile, AFailedOpenNamesItsCauseInPortuguese) {
  TestEnv env;
  const QString a = env.Path("a.jpg"), b = env.Path("b.jpg");
  ASSERT_TRUE(QFile::link(b, a));
  ASSERT_TRUE(QFile::link(a, b));
  const QString folder = env.Path("pasta.vyxa"), fifo = env.Path("fila.vyxa"), device = env.Path("nulo.vyxa"),
                socket = env.Path("soquete.vyxa");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray socketName = QFile::encodeName(socket);
  ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    QString Path;
    TOpenFileResult Result;
    TFileReadResult Read;
    const char* Cause;
  } cases[] = {
      {a, ofrFailed, frrFailed, "ciclo de atalhos"},
      {folder, ofrNotRegular, frrNotRegular, "é uma pasta"},
      {fifo, ofrNotRegular, frrNotRegular, "é um FIFO, não um arquivo comum"},
      {device, ofrNotRegular, frrNotRegular, "é um dispositivo, não um arquivo comum"},
      {socket, ofrNotRegular, frrNotRegular, "é um socket, não um arquivo comum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path.toStdString());
    const QString cause = QString::fromUtf8(c.Cause);
    QFile f;
    QString why;
    EXPECT_EQ(OpenRegularFile(c.Path, f, &why), c.Result);
    EXPECT_EQ(why, cause);
    QByteArray bytes;
    QString error;
    EXPECT_EQ(ReadFileUpTo(c.Path, 100, bytes, &error), c.Read);
    EXPECT_EQ(error, FileReadError(c.Path, cause));
    EXPECT_EQ(error, QStringLiteral("Não foi possível ler o arquivo \"") + c.Path + QStringLiteral("\": ") + cause);
  }
  ::close(listener);
}

// A file the user may not read is named so, not with the cause of a write,
// when it is opened and when it is read whole. Root reads it anyway: there
// the check runs as another user.
TEST(RegularFile, AFileTheUserMayNotReadIsNamedSo) {
  TOrdinaryUserFolder folder;
  ASSERT_FALSE(folder.Path().isEmpty());
  const QString path = folder.Path() + QStringLiteral("/foto sem leitura.jpg");
  const QString cause = QStringLiteral("sem permissão de leitura");
  AsOrdinaryUser([&] {
    ASSERT_TRUE(WriteTestFile(path, "jpeg"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
    QFile f;
    QString why;
    EXPECT_EQ(OpenRegularFile(path, f, &why), ofrFailed);
    EXPECT_EQ(why, cause);
    QByteArray bytes;
    QString error;
    EXPECT_EQ(ReadFileUpTo(path, 100, bytes, &error), frrFailed);
    EXPECT_EQ(error, FileReadError(path, cause));
  });
}
