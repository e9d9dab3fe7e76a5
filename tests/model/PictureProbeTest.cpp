/*
 * Tests ProbePictureFile, which classifies a file and reports its size, and ImportablePictures,
 * which keeps the paths that pass and writes a Portuguese refusal line for each other one. Test
 * files go into a TestEnv folder from byte arrays built by the hostile helpers, many of them cut
 * or altered copies of valid JPEG and PNG data. A FIFO and a directory supply the cases that are
 * not regular files.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <sys/stat.h>

#include "model/UPictureProbe.h"
#include "support/HostilePictures.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

// The probe judges files by the decoders' rules without decoding them (a JPEG
// only when its end is missing or it is progressive).
TEST(PictureProbe, FilesAreJudgedByTheDecodersRules) {
  using namespace hostile;
  TestEnv env;
  const QByteArray baseline = Jpeg(320, 240, false), progressive = Jpeg(64, 48, true), png = Png(30, 20);
  // Cutting at the last start-of-scan marker drops the final scan of the progressive JPEG, which
  // the probe must report as incomplete.
  const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
  QByteArray bmp;
  {
    QBuffer b(&bmp);
    b.open(QIODevice::WriteOnly);
    // The pixel contents don't matter; the case checks only the result and the 7 x 5 size.
    QImage(7, 5, QImage::Format_RGB32).save(&b, "BMP");
  }
  const struct {
    const char* Name;
    QByteArray Bytes;
    TPictureProbeResult Result;
    int W, H;
  } cases[] = {
      {"boa.jpg", baseline, pprOk, 320, 240},
      {"progressiva.jpg", progressive, pprOk, 64, 48},
      {"sem fim.jpg", baseline.left(baseline.size() - 2), pprOk, 320, 240},
      {"boa.png", png, pprOk, 30, 20},
      {"png com nome de jpeg.jpg", png, pprOk, 30, 20},
      {"boa.bmp", bmp, pprOk, 7, 5},
      {"vazia.jpg", {}, pprEmpty, 0, 0},
      {"texto.jpg", "isto não é uma foto", pprNotImage, 0, 0},
      {"cortada.jpg", baseline.left(baseline.size() / 2), pprIncomplete, 320, 240},
      {"so cabecalho.jpg", CutWithEnd(baseline, ScanDataStart(baseline)), pprIncomplete, 320, 240},
      {"sem ultima varredura.jpg", CutWithEnd(progressive, lastScan), pprIncomplete, 64, 48},
      {"enorme.jpg", WithFrameSize(baseline, 20000, 20000), pprTooLarge, 20000, 20000},
      {"cortada.png", png.left(png.size() - 20), pprIncomplete, 30, 20},
      {"texto enorme.png", PngHugeTextChunk(false), pprIncomplete, 0, 0},
  };
  for (const auto& c : cases) {
    const QString path = env.Path(QString::fromUtf8(c.Name));
    ASSERT_TRUE(WriteTestFile(path, c.Bytes));
    const TPictureProbe p = ProbePictureFile(path);
    EXPECT_EQ(p.Result, c.Result) << c.Name;
    // Sizes are checked only where one is expected, so truncated files must still report their
    // header size while empty and text files are not checked.
    if (c.W > 0) EXPECT_EQ(QSize(p.W, p.H), QSize(c.W, c.H)) << c.Name;
  }
  const QString fifo = env.Path("fila.jpg");
  // A named pipe and the test root directory both exist but are not regular files, unlike the
  // missing path below.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_EQ(ProbePictureFile(fifo).Result, pprNotRegular);
  EXPECT_EQ(ProbePictureFile(env.Root()).Result, pprNotRegular);
  EXPECT_EQ(ProbePictureFile(env.Path("ausente.jpg")).Result, pprMissing);
}

TEST(PictureProbe, ImportKeepsThePassingFilesAndNamesTheOthersWithTheirReasons) {
  using namespace hostile;
  TestEnv env;
  const QByteArray baseline = Jpeg(320, 240, false);
  const QString good = env.Path("boa.jpg"), empty = env.Path("vazia.jpg"), text = env.Path("texto.jpg"),
                cut = env.Path("cortada.jpg"), huge = env.Path("enorme.jpg"), other = env.Path("outra.jpg");
  ASSERT_TRUE(WriteTestFile(good, baseline));
  ASSERT_TRUE(WriteTestFile(other, baseline));
  ASSERT_TRUE(WriteTestFile(empty, {}));
  ASSERT_TRUE(WriteTestFile(text, "isto não é uma foto"));
  ASSERT_TRUE(WriteTestFile(cut, baseline.left(baseline.size() / 3)));
  ASSERT_TRUE(WriteTestFile(huge, WithFrameSize(CutWithEnd(baseline, ScanDataStart(baseline) + 10), 20000, 20000)));
  const QString folder = env.Path("pasta.jpg"), fifo = env.Path("fila.jpg");
  ASSERT_TRUE(QDir().mkpath(folder));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QStringList refused;
  // Kept paths stay in input order, and the folder and FIFO are refused as not photo files despite
  // their .jpg names.
  EXPECT_EQ(ImportablePictures({good, empty, text, cut, huge, other, folder, fifo}, refused),
            (QStringList{good, other}));
  EXPECT_EQ(refused, (QStringList{QStringLiteral("vazia.jpg não pôde ser importado: arquivo vazio"),
                                  QStringLiteral("texto.jpg não pôde ser importado: não é uma imagem"),
                                  QStringLiteral("cortada.jpg não pôde ser importado: arquivo incompleto"),
                                  QStringLiteral("enorme.jpg não pôde ser importado: imagem grande demais "
                                                 "(20000 x 20000 px)"),
                                  QStringLiteral("pasta.jpg não pôde ser importado: não é um arquivo de foto"),
                                  QStringLiteral("fila.jpg não pôde ser importado: não é um arquivo de foto")}));
}
