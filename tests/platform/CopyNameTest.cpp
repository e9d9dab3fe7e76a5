// The name of a copy beside a file: the first of " (cópia)", " (cópia 2)", …
// that names no file in the folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/AtomicFile.h"
#include "platform/CopyName.h"
#include "support/TestFiles.h"

TEST(CopyName, TheFirstCopyNameThatNamesNoFile) {
  struct Case {
    const char* file;
    QStringList present;  // besides the file
    const char* copy;
  };
  const Case cases[] = {
      {"álbum.vyxa", {}, "álbum (cópia).vyxa"},
      {"álbum.vyxa", {"álbum (cópia).vyxa"}, "álbum (cópia 2).vyxa"},
      {"álbum.vyxa", {"álbum (cópia).vyxa", "álbum (cópia 2).vyxa", "álbum (cópia 4).vyxa"}, "álbum (cópia 3).vyxa"},
      {"Ana e Pedro.v2.vyxa", {}, "Ana e Pedro.v2 (cópia).vyxa"},
      {"sem extensão", {}, "sem extensão (cópia)"},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromUtf8(c.file));
    ASSERT_TRUE(WriteTestFile(file, "x"));
    for (const QString& other : c.present) ASSERT_TRUE(WriteTestFile(dir.filePath(other), "x"));
    EXPECT_EQ(FreeCopyPath(file), dir.filePath(QString::fromUtf8(c.copy))) << c.file;
  }
  // A link that leads nowhere takes its name as well.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("álbum.vyxa"));
  ASSERT_TRUE(WriteTestFile(file, "x"));
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nenhum")), dir.filePath(QStringLiteral("álbum (cópia).vyxa"))));
  EXPECT_EQ(FreeCopyPath(file), dir.filePath(QStringLiteral("álbum (cópia 2).vyxa")));
}

// A file whose name is near the folder's limit (255 bytes) gets a copy name
// the folder takes: the name is cut before the last whole character that
// leaves room for " (cópia N)" and the suffix, and a save under it succeeds.
TEST(CopyName, ALongNameIsCutToLeaveRoomForTheCopyMark) {
  const char* pieces[] = {"ã", "€", "😀"};  // 2, 3 and 4 bytes: the cut falls inside one
  for (const char* piece : pieces) {
    for (qsizetype bytes = 240; bytes <= 255; ++bytes) {
      SCOPED_TRACE(testing::Message() << piece << " " << bytes);
      QTemporaryDir dir;
      const QString file = dir.filePath(FileNameOfBytes(bytes, piece, QStringLiteral(".vyxa")));
      ASSERT_TRUE(WriteTestFile(file, "x"));
      const QString base = QFileInfo(file).completeBaseName();
      for (const QString& tail : {QStringLiteral(" (cópia).vyxa"), QStringLiteral(" (cópia 2).vyxa")}) {
        // The longest run of whole characters of the name that leaves room for the tail.
        QString head;
        for (const char32_t c : base.toUcs4()) {
          const QString next = head + QString::fromUcs4(&c, 1);
          if (next.toUtf8().size() > 255 - tail.toUtf8().size()) break;
          head = next;
        }
        const QString copy = FreeCopyPath(file);
        EXPECT_EQ(copy, dir.filePath(head + tail));
        QString error;
        EXPECT_TRUE(WriteFileAtomically(copy, "copia", &error)) << error.toStdString();
      }
    }
  }
}
