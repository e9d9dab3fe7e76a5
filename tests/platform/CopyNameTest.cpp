// The name of a copy beside a file: the first of " (cópia)", " (cópia 2)", …
// that names no file in the folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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
