// The limits a project file is read with, as the editors meet them: a file
// past them is read in part, what was left out is counted and remembered with
// the file until it is saved over; a change is refused only when it makes a
// count grow past its limit.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/UProjectCaps.h"
#include "support/TestFiles.h"

namespace {

// A project file of `spreads` spread sections, each with `frames` frames,
// `objects` objects on the first spread and `coverObjects` cover objects.
QByteArray ProjectText(int spreads, int frames, int objects, int coverObjects) {
  QByteArray text = "[Project]\r\nFormatVersion=2\r\n\r\n[Album]\r\nSpreadCount=" + QByteArray::number(spreads) + "\r\n";
  for (int s = 0; s < spreads; ++s) {
    text += QStringLiteral("\r\n[Spread%1]\r\nSlotCount=%2\r\n").arg(s, 4, 10, QChar(u'0')).arg(frames).toLatin1();
    for (int n = 0; n < frames; ++n) text += "Slot" + QByteArray::number(n) + "X=0\r\n";
    if (s > 0) continue;
    text += "ObjectCount=" + QByteArray::number(objects) + "\r\n";
    for (int n = 0; n < objects; ++n) text += "Obj" + QByteArray::number(n) + "Kind=0\r\n";
  }
  text += "\r\n[Cover]\r\nObjectCount=" + QByteArray::number(coverObjects) + "\r\n";
  for (int n = 0; n < coverObjects; ++n)
    text += QStringLiteral("\r\n[CoverObject%1]\r\nKind=3\r\n").arg(n, 4, 10, QChar(u'0')).toLatin1();
  return text;
}

std::unique_ptr<TAlbumProject> Read(const QString& AFile, const QByteArray& AText) {
  EXPECT_TRUE(WriteTestFile(AFile, AText));
  return TAlbumProject::LoadFromFile(AFile);
}

}  // namespace

TEST(ProjectCaps, AFilePastTheLimitsCountsWhatWasNotRead) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("album.vyxa"));
  const struct {
    const char* name;
    int spreads, frames, objects, coverObjects;
    TUnreadContent unread;
  } cases[] = {
      {"at every limit of a spread and the cover", 1000, 0, 500, 500, {}},
      {"at the album's limit", 200, 500, 0, 0, {}},
      {"one past each", 1002, 0, 501, 501, {2, 0, 1, 1}},
      {"a frame past a spread's", 1, 501, 0, 0, {0, 1, 0, 0}},
      {"frames past the album's", 201, 500, 0, 0, {0, 500, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = Read(file, ProjectText(c.spreads, c.frames, c.objects, c.coverObjects));
    const TUnreadContent& u = p->UnreadContent();
    EXPECT_EQ(u.Spreads, c.unread.Spreads);
    EXPECT_EQ(u.Frames, c.unread.Frames);
    EXPECT_EQ(u.Objects, c.unread.Objects);
    EXPECT_EQ(u.CoverObjects, c.unread.CoverObjects);
    EXPECT_EQ(p->PartlyReadFile(), c.unread.Any() ? file : QString());
    EXPECT_EQ(UnreadContentMessage(u).isEmpty(), !c.unread.Any());
    EXPECT_TRUE(AlbumContentRefusal(*p).isEmpty()) << "what is read keeps within the limits";
  }
}

TEST(ProjectCaps, TheFileReadInPartIsRememberedUntilItIsSavedOver) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("album.vyxa"));
  const QString copy = dir.filePath(QStringLiteral("copia.vyxa"));
  const auto p = Read(file, ProjectText(1002, 0, 501, 501));
  const QString message = UnreadContentMessage(p->UnreadContent());
  for (const char* part : {"Não foram lidos: 2 lâminas além das 1.000, 1 objeto de lâmina, 1 objeto da capa.",
                           "no máximo 1.000 lâminas", "500 quadros e 500 objetos por lâmina", "500 objetos na capa",
                           "100.000 quadros e objetos no álbum"})
    EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << part << "\n" << message.toStdString();
  EXPECT_TRUE(PartlyReadSaveQuestion(p->UnreadContent()).contains(QStringLiteral("Salvar como")));

  // A save elsewhere leaves the file that holds everything remembered.
  p->SaveToFile(copy);
  EXPECT_TRUE(SavingOverPartlyReadFile(*p, file));
  EXPECT_FALSE(SavingOverPartlyReadFile(*p, copy));
  EXPECT_FALSE(TAlbumProject::LoadFromFile(copy)->UnreadContent().Any()) << "the copy holds what was read";

  // Saved over (the user agreed), the file holds what the project holds.
  p->SaveToFile(file);
  EXPECT_FALSE(SavingOverPartlyReadFile(*p, file));
  EXPECT_FALSE(p->UnreadContent().Any());
  const auto reread = TAlbumProject::LoadFromFile(file);
  EXPECT_FALSE(reread->UnreadContent().Any());
  EXPECT_EQ(reread->Spreads().size(), 1000u);
}

// A save that the reader would take back only in part is refused with the
// limit it passes, and the file saved before stays byte for byte; at every
// limit at once the save goes through and reads back whole.
TEST(ProjectCaps, ASavePastALimitIsRefusedAndTheOldFileStays) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("album.vyxa"));
  const auto fill = [](TAlbumSpread& s, int frames, int objects) {
    for (int i = 0; i < frames; ++i) s.Slots().push_back(std::make_unique<TPhotoSlot>());
    for (int i = 0; i < objects; ++i) s.Objects().push_back(std::make_unique<TSpreadObject>());
  };
  const QString notSaved = QStringLiteral(" O projeto não foi salvo e o arquivo não foi alterado.");
  const struct {
    const char* name;
    int spreads, frames, objects, coverObjects;  // frames on every spread, objects on the first
    const char* limit;                           // null: saved
  } cases[] = {
      {"at every limit", 199, 500, 500, 500, nullptr},
      {"at the spreads' limit", 1000, 0, 0, 0, nullptr},
      {"objects on a spread", 1, 0, 501, 0, "Uma lâmina comporta no máximo 500 objetos."},
      {"frames on a spread", 1, 501, 0, 0, "Uma lâmina comporta no máximo 500 quadros."},
      {"spreads", 1001, 0, 0, 0, "Um álbum comporta no máximo 1.000 lâminas."},
      {"frames and objects of the album", 201, 498, 0, 0,
       "Um álbum comporta no máximo 100.000 quadros e objetos, somadas todas as lâminas."},
      {"cover objects", 1, 0, 0, 501, "A capa comporta no máximo 500 objetos."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TAlbumProject p;
    p.SaveToFile(file);
    const QByteArray before = ReadTestFile(file);
    p.SetSpreadCount(c.spreads);
    for (const auto& spread : p.Spreads()) fill(*spread, c.frames, spread == p.Spreads().front() ? c.objects : 0);
    for (int i = 0; i < c.coverObjects; ++i) p.Cover().Objects().push_back(std::make_unique<TCoverObject>());
    p.SetModified(true);
    if (c.limit) {
      try {
        p.SaveToFile(file);
        ADD_FAILURE() << "the save reported success";
      } catch (const EProjectFile& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.limit) + notSaved);
      }
      EXPECT_EQ(ReadTestFile(file), before);
      EXPECT_TRUE(p.Modified());
      continue;
    }
    p.SaveToFile(file);
    const auto reread = TAlbumProject::LoadFromFile(file);
    EXPECT_FALSE(reread->UnreadContent().Any());
    EXPECT_EQ(AlbumFramesAndObjects(*reread), AlbumFramesAndObjects(p));
    EXPECT_EQ(reread->Cover().Objects().size(), p.Cover().Objects().size());
  }
}

// Only growth past a limit is refused, so an album that is somehow past one
// can still be trimmed.
TEST(ProjectCaps, OnlyACountGrowingPastItsLimitIsRefused) {
  TAlbumProject p;
  p.SetSpreadCount(2);
  auto fill = [](TAlbumSpread& s, int frames, int objects) {
    for (int i = 0; i < frames; ++i) s.Slots().push_back(std::make_unique<TPhotoSlot>());
    for (int i = 0; i < objects; ++i) s.Objects().push_back(std::make_unique<TSpreadObject>());
  };
  fill(*p.Spreads()[0], 499, 500);
  fill(*p.Spreads()[1], 600, 0);  // past the limit already
  const struct {
    const char* name;
    int spread, frames, objects;
    const char* refusal;  // null: allowed
  } cases[] = {
      {"up to the frame limit", 0, 500, 500, nullptr},
      {"past it", 0, 501, 500, "Uma lâmina comporta no máximo 500 quadros. Nada foi alterado."},
      {"past the object limit", 0, 499, 501, "Uma lâmina comporta no máximo 500 objetos. Nada foi alterado."},
      {"fewer, though past the limit", 1, 599, 0, nullptr},
      {"as many, though past the limit", 1, 600, 0, nullptr},
      {"more of a count past its limit", 1, 601, 0, "Uma lâmina comporta no máximo 500 quadros. Nada foi alterado."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SpreadContentRefusal(p, c.spread, c.frames, c.objects),
              c.refusal ? QString::fromUtf8(c.refusal) : QString());
  }
  EXPECT_EQ(AlbumContentRefusal(p), QStringLiteral("Uma lâmina comporta no máximo 500 quadros. Nada foi alterado."));

  p.SetSpreadCount(1000);
  EXPECT_EQ(NewSpreadsRefusal(p, 1), QStringLiteral("Um álbum comporta no máximo 1.000 lâminas. Nada foi alterado."));
  EXPECT_TRUE(NewSpreadsRefusal(p, 0).isEmpty());
  p.SetSpreadCount(999);
  EXPECT_TRUE(NewSpreadsRefusal(p, 1).isEmpty());

  TAlbumCover cover;
  for (int i = 0; i < 499; ++i) cover.Objects().push_back(std::make_unique<TCoverObject>());
  EXPECT_TRUE(CoverGrowthRefusal(cover, 1).isEmpty());
  cover.Objects().push_back(std::make_unique<TCoverObject>());
  EXPECT_EQ(CoverGrowthRefusal(cover, 1), QStringLiteral("A capa comporta no máximo 500 objetos. Nada foi alterado."));
}
