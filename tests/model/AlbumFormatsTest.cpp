/*
 * Tests for user format models stored in the formats INI file, each with an optional cover
 * template whose guide picture is copied into the models folder. WriteUserModel stores a record
 * and a template under a name, and ReadUserModel finds it by that name in any letter case.
 * LoadUserModelNames lists the stored names, and DeleteUserModel removes one together with its
 * picture copy. The tests cover slug building, round trips, rewrites in another letter case, names
 * sharing a slug, and lenient reading of a hand-written file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "model/UAlbumFormats.h"
#include "model/UAlbumCover.h"
#include "platform/DataDir.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// Writes a 16x8 PNG in a single colour into the test folder; different colours give different
// bytes, so a copy can be traced back to its source.
QString WritePng(const TestEnv& env, const QString& name, Qt::GlobalColor color) {
  const QString path = env.Path(name);
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(color);
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

void AddGuide(TCoverTemplate& tpl, TCoverGuideOrientation orientation, double positionCm) {
  auto guide = std::make_unique<TCoverGuide>();
  guide->Orientation = orientation;
  guide->PositionCm = positionCm;
  guide->Kind = cgkSpine;
  guide->LabelText = QStringLiteral("lombada");
  tpl.Guides().push_back(std::move(guide));
}

// File names in the models folder, sorted by name; used to count the guide picture copies.
QStringList ModelCopies() { return QDir(ModelsDir()).entryList(QDir::Files, QDir::Name); }

}  // namespace

// Slug turns a name into part of a file name. '/' becomes '_', and 'Á' becomes two underscores,
// one for each byte of its UTF-8 form. The ends are trimmed, and a blank or null name falls back
// to 'modelo'.
TEST(AlbumFormats, SlugKeepsSafeBytesOnly) {
  const struct {
    QString Name, Slug;
  } cases[] = {{QStringLiteral("Fotos/2024"), QStringLiteral("Fotos_2024")},
               {QStringLiteral("Álbum"), QStringLiteral("__lbum")},
               {QStringLiteral("  Casamento 2024.v-1_a "), QStringLiteral("Casamento 2024.v-1_a")},
               {QStringLiteral("   "), QStringLiteral("modelo")},
               {QString(), QStringLiteral("modelo")}};
  for (const auto& c : cases) EXPECT_EQ(Slug(c.Name), c.Slug) << c.Name.toStdString();
}

TEST(AlbumFormats, ModelWithCoverRoundTripsAndIsReplacedInAnyLetterCase) {
  TestEnv env;
  TFmtRec rec;
  rec.TrimW = 30.5;
  rec.TrimH = 25;
  rec.BleedH = 2.5;
  rec.BleedV = 4;
  rec.Safe = 6.5;
  rec.Dpi = 350;
  TCoverTemplate tpl;
  tpl.SourceName = QStringLiteral("capa.psd");
  tpl.BoardWidthCm = 66.2;
  tpl.BoardHeightCm = 31.4;
  tpl.ReferenceDpiX = 300;
  tpl.ReferenceDpiY = 254;
  // The source picture is named 'Capa.PNG' in capitals, but the copy is still stored as the model
  // name plus '.png'.
  tpl.GuideImagePath = WritePng(env, QStringLiteral("Capa.PNG"), Qt::red);
  AddGuide(tpl, cgoVertical, 32.1);
  AddGuide(tpl, cgoHorizontal, 1.5);
  QString error;
  ASSERT_TRUE(WriteUserModel(QStringLiteral("Casamento 2024"), rec, &tpl, true, &error)) << error.toStdString();
  EXPECT_EQ(LoadUserModelNames(), QStringList{QStringLiteral("Casamento 2024")});

  TFmtRec back;
  TCoverTemplate readTpl;
  bool hasCover = false;
  // Read back with a lower-case name, so the lookup must ignore letter case.
  ASSERT_TRUE(ReadUserModel(QStringLiteral("casamento 2024"), back, &readTpl, hasCover));
  EXPECT_TRUE(hasCover);
  EXPECT_EQ(back.TrimW, 30.5);
  EXPECT_EQ(back.TrimH, 25);
  EXPECT_EQ(back.BleedH, 2.5);
  EXPECT_EQ(back.BleedV, 4);
  EXPECT_EQ(back.Safe, 6.5);
  EXPECT_EQ(back.Dpi, 350);
  EXPECT_EQ(readTpl.SourceName, "capa.psd");
  EXPECT_EQ(readTpl.BoardWidthCm, 66.2);
  EXPECT_EQ(readTpl.BoardHeightCm, 31.4);
  EXPECT_EQ(readTpl.ReferenceDpiX, 300);
  EXPECT_EQ(readTpl.ReferenceDpiY, 254);
  EXPECT_EQ(readTpl.GuideImagePath, ModelsDir() + QStringLiteral("Casamento 2024.png"));
  EXPECT_EQ(ReadTestFile(readTpl.GuideImagePath), ReadTestFile(tpl.GuideImagePath));
  ASSERT_EQ(readTpl.Guides().size(), 2u);
  EXPECT_EQ(readTpl.Guides()[0]->Orientation, cgoVertical);
  EXPECT_EQ(readTpl.Guides()[0]->PositionCm, 32.1);
  EXPECT_EQ(readTpl.Guides()[1]->Orientation, cgoHorizontal);
  EXPECT_EQ(readTpl.Guides()[1]->PositionCm, 1.5);
  // Guide kind and label are not stored: they come back as cgkUnknown and an empty string, while
  // orientation and position survive.
  EXPECT_EQ(readTpl.Guides()[0]->Kind, cgkUnknown);
  EXPECT_EQ(readTpl.Guides()[0]->LabelText, QString());

  // Saved again from what was read, under another letter case.
  rec.Dpi = 400;
  // Rewriting under 'CASAMENTO 2024' replaces the entry instead of adding one. The list holds only
  // the new spelling, and the single picture copy is renamed to match.
  ASSERT_TRUE(WriteUserModel(QStringLiteral("CASAMENTO 2024"), rec, &readTpl, true, &error)) << error.toStdString();
  EXPECT_EQ(LoadUserModelNames(), QStringList{QStringLiteral("CASAMENTO 2024")});
  EXPECT_EQ(ModelCopies(), QStringList{QStringLiteral("CASAMENTO 2024.png")});
  ASSERT_TRUE(ReadUserModel(QStringLiteral("Casamento 2024"), back, &readTpl, hasCover));
  EXPECT_EQ(back.Dpi, 400);
  EXPECT_EQ(ReadTestFile(readTpl.GuideImagePath), ReadTestFile(tpl.GuideImagePath));
  // readTpl's picture path now names the copy in the models folder, so this write copies the file
  // onto itself, and the copy must still exist afterwards.
  ASSERT_TRUE(WriteUserModel(QStringLiteral("CASAMENTO 2024"), rec, &readTpl, true, &error));
  EXPECT_EQ(ModelCopies(), QStringList{QStringLiteral("CASAMENTO 2024.png")}) << "copy onto itself kept";

  // Without a cover: no cover keys.
  ASSERT_TRUE(WriteUserModel(QStringLiteral("Casamento 2024"), rec, &readTpl, false, &error));
  // Written with hasCover false, the read reports no cover even though a template is passed in.
  ASSERT_TRUE(ReadUserModel(QStringLiteral("Casamento 2024"), back, &readTpl, hasCover));
  EXPECT_FALSE(hasCover);
}

TEST(AlbumFormats, NamesWithTheSameSlugKeepTheirOwnCopies) {
  TestEnv env;
  TFmtRec rec;
  TCoverTemplate red, blue;
  red.GuideImagePath = WritePng(env, QStringLiteral("red.png"), Qt::red);
  blue.GuideImagePath = WritePng(env, QStringLiteral("blue.png"), Qt::blue);
  ASSERT_TRUE(WriteUserModel(QStringLiteral("Fotos/2024"), rec, &red, true));
  // Both names are expected to give the same slug, yet two copies must exist, so the second write
  // must not overwrite the first one's picture.
  ASSERT_TRUE(WriteUserModel(QStringLiteral("Fotos:2024"), rec, &blue, true));
  EXPECT_EQ(ModelCopies().size(), 2);

  TCoverTemplate back;
  bool hasCover = false;
  ASSERT_TRUE(ReadUserModel(QStringLiteral("Fotos/2024"), rec, &back, hasCover));
  EXPECT_EQ(ReadTestFile(back.GuideImagePath), ReadTestFile(red.GuideImagePath));
  // Deleting one name removes only its own copy: the other name still reads back blue, and one
  // file remains.
  ASSERT_TRUE(DeleteUserModel(QStringLiteral("Fotos/2024")));
  EXPECT_EQ(LoadUserModelNames(), QStringList{QStringLiteral("Fotos:2024")});
  ASSERT_TRUE(ReadUserModel(QStringLiteral("Fotos:2024"), rec, &back, hasCover));
  EXPECT_EQ(ReadTestFile(back.GuideImagePath), ReadTestFile(blue.GuideImagePath));
  EXPECT_EQ(ModelCopies().size(), 1);
}

TEST(AlbumFormats, HandWrittenFileReadsLeniently) {
  TestEnv env;
  TFmtRec rec;
  bool hasCover = true;
  // With no formats file yet there are no names, reading fails and clears hasCover, and deleting
  // an absent name still succeeds.
  EXPECT_TRUE(LoadUserModelNames().isEmpty());
  EXPECT_FALSE(ReadUserModel(QStringLiteral("M"), rec, nullptr, hasCover));
  EXPECT_FALSE(hasCover);
  EXPECT_TRUE(DeleteUserModel(QStringLiteral("M")));

  const QString foreign = WritePng(env, QStringLiteral("foreign.png"), Qt::green);
  // Section M has a comma decimal, an orientation value of 7 and a cover file outside the models
  // folder; section N points at the same outside file.
  ASSERT_TRUE(WriteTestFile(FormatsIni(),
                           "[M]\r\nTrimWCm=2,5\r\nHasCover=1\r\nCoverGuideCount=1\r\nCoverGuide0.Orient=7\r\n"
                           "CoverGuide0.Pos=1.25\r\nCoverFile=" + foreign.toUtf8() + "\r\n\r\n"
                           "[N]\r\nHasCover=1\r\nCoverFile=" + foreign.toUtf8() + "\r\n"));
  // TrimH is preset to 99, so getting 20 back proves that a missing key is filled with the default
  // and not left as it was.
  rec.TrimH = 99;
  TCoverTemplate tpl;
  ASSERT_TRUE(ReadUserModel(QStringLiteral("M"), rec, &tpl, hasCover));
  EXPECT_EQ(rec.TrimW, 2.5) << "comma-written number";
  EXPECT_EQ(rec.TrimH, 20) << "missing key gives the default";
  EXPECT_EQ(rec.Dpi, 300);
  ASSERT_EQ(tpl.Guides().size(), 1u);
  // Orientation 7 is read as horizontal instead of failing the read.
  EXPECT_EQ(tpl.Guides()[0]->Orientation, cgoHorizontal);
  EXPECT_EQ(tpl.Guides()[0]->PositionCm, 1.25);

  // A cover file outside the models folder is never removed.
  TCoverTemplate noImage;
  // M is rewritten with a template that has no picture, and N is deleted, yet the outside PNG that
  // both sections named must still exist.
  ASSERT_TRUE(WriteUserModel(QStringLiteral("M"), rec, &noImage, true));
  ASSERT_TRUE(DeleteUserModel(QStringLiteral("N")));
  EXPECT_TRUE(QFile::exists(foreign));
  EXPECT_EQ(LoadUserModelNames(), QStringList{QStringLiteral("M")});

  QString error;
  // A name containing ']', which ends an INI section header, is refused with a message, and
  // nothing is added.
  EXPECT_FALSE(WriteUserModel(QStringLiteral("a]b"), rec, nullptr, false, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(LoadUserModelNames(), QStringList{QStringLiteral("M")});
}
