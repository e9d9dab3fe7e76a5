// The automatic layout through the real window: its preconditions, a whole
// run, the refusal of a plan that does not place every photo, and the
// rollback of a failing commit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <numeric>

#include "ProjectTestKit.h"
#include "canvas/UAutoLayoutCommit.h"
#include "layout/UEditorialSequence.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

// Reaches the window's caches keyed by photo index.
struct TFrmMainTestAccess {
  // Fills each cache with something keyed by a photo index: the same gray 4x4 image goes to bitmap
  // 0 and rotated entry 2, proxy 0 is registered, and a selection is set. PhotoCachesEmpty can
  // then show that a layout run cleared them.
  static void FillPhotoCaches(TFrmMain& w) {
    QImage proxy(4, 4, QImage::Format_RGB32);
    proxy.fill(Qt::gray);
    w.FSession.PhotoBitmaps()[0] = w.FSession.Proxies().RotatedPhotoCache()[2] = proxy;
    EXPECT_TRUE(w.FSession.Proxies().ProxyReady(w.Project(), 0, w.FSession.Edit().ProjectGeneration, w.FSession.Edit().ProjectGeneration, proxy));
    w.FSession.Edit().SelectedPhotoIndex = 3;
    w.FSession.Edit().SelectedPhotoFile = QStringLiteral("x.png");
  }
  // True only when both caches and the proxy store are empty, the selected index is back at -1 and
  // the selected file name is empty.
  static bool PhotoCachesEmpty(const TFrmMain& w) {
    return w.FSession.PhotoBitmaps().empty() && w.FSession.Proxies().Empty() &&
           w.FSession.Edit().SelectedPhotoIndex == -1 && w.FSession.Edit().SelectedPhotoFile.isEmpty();
  }
};

namespace {

// `count` photos listed in name order whose file dates follow another order;
// returns the photo list in date order.
QStringList WritePhotos(const TestEnv& env, int count, QStringList& listed) {
  // Dates are fixed in UTC, so the date order does not depend on the test machine's time zone.
  const QDateTime base(QDate(2023, 5, 20), QTime(14, 0), QTimeZone::utc());
  std::vector<std::pair<int, QString>> dated;
  listed.clear();
  for (int i = 0; i < count; ++i) {
    const QString path = env.Path(QStringLiteral("fotos/IMG_%1.png").arg(i, 3, 10, QChar(u'0')));
    // With count 40, i = 1, 2 and 3 give minutes 17, 34 and 11, so name order and date order
    // differ.
    const int minute = (i * 17) % count;  // a permutation of 0..count-1
    // Photos 0, 3, 6 and so on get a 2000x3000 (portrait) header and the others a 3000x2000
    // (landscape) one. The orientation test relies on this split.
    EXPECT_TRUE(WriteTestFile(path, i % 3 == 0 ? PngHeaderBytes(2000, 3000) : PngHeaderBytes(3000, 2000),
                              base.addSecs(60 * minute)));
    listed << path;
    dated.push_back({minute, path});
  }
  // Sorting by minute puts the paths in date order; the minutes are distinct, so the path never
  // decides a tie.
  std::sort(dated.begin(), dated.end());
  QStringList inDateOrder;
  for (const auto& d : dated) inDateOrder << d.second;
  return inDateOrder;
}

std::unique_ptr<TAlbumProject> AlbumOf(const QStringList& photos, int spreads) {
  auto p = NewProject(QStringLiteral("Casamento"), spreads);
  // Gives a 60 x 30 cm spread, so slot fractions convert to real lengths in the orientation test.
  p->SetSpreadWidthCm(60);
  p->SetSpreadHeightCm(30);
  p->PhotoFiles() = photos;
  return p;
}

// The project as a new file would hold it now.
QByteArray SavedBytes(TFrmMain& w, const QString& path) {
  const bool modified = w.Project()->Modified();
  // The old file is removed first, so the bytes read back come only from this save.
  QFile::remove(path);
  w.Project()->SaveToFile(path);
  // The Modified flag read before saving is written back, so taking a snapshot does not change the
  // state a test checks afterwards.
  w.Project()->SetModified(modified);
  return FileBytes(path);
}

// A window with the column templates (or the installed ones) and an album
// of generated photos.
struct TWindowWithAlbum {
  TestEnv env;
  QStringList listed, inDateOrder;
  TFrmMain w;
  TWindowWithAlbum(int photos, int spreads, bool columns = true) {
    inDateOrder = WritePhotos(env, photos, listed);
    // Without column templates the window keeps the templates it loaded on its own.
    if (columns) LoadColumnTemplates(w);
    w.SetProject(AlbumOf(listed, spreads));
  }
};

}  // namespace

TEST(AutoLayout, PreconditionsRefuseAndChangeNothing) {
  struct Case {
    const char* name;
    bool photos, templates;
    bool inReview, laidOut;
    const char* answer;
    QString seen;
  } cases[] = {
      {"no photos", false, true, false, false, "OK",
       QStringLiteral("Informação | Importe as fotos antes de iniciar a montagem automática.")},
      {"no templates", true, false, false, false, "OK",
       QStringLiteral("Aviso | Nenhum template foi encontrado na biblioteca.")},
      {"a spread in review", true, true, true, false, "OK",
       QStringLiteral("Montagem automática indisponível | Este álbum possui lâminas marcadas como Prontas ou Em "
                      "revisão.\r\n\r\nPara evitar alterações em uma diagramação já revisada, a Montagem Automática "
                      "não pode ser executada. Desmarque essas lâminas antes de fazer uma nova montagem "
                      "automática.")},
      {"existing layout kept", true, true, false, true, "Não",
       QStringLiteral("Nova montagem automática | Este álbum já possui uma montagem.\r\n\r\nUma nova montagem "
                      "automática substituirá a diagramação atual de todas as lâminas e os ajustes manuais feitos "
                      "nelas.\r\n\r\nDeseja montar novamente?")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEnv env;
    QStringList listed;
    WritePhotos(env, 6, listed);
    TFrmMain w;
    // The templates are cleared first, so the "no templates" case really has none; the other cases
    // load the column set again.
    w.Session().Templates().Items.clear();
    if (c.templates) LoadColumnTemplates(w);
    w.SetProject(AlbumOf(c.photos ? listed : QStringList(), 4));
    if (c.inReview) w.Project()->Spreads()[2]->InReview = true;
    if (c.laidOut) {
      // A frame that holds photo 4 makes the album count as already laid out, which brings up the
      // re-layout question.
      auto slot = std::make_unique<TPhotoSlot>();
      slot->PhotoIndex = 4;
      w.Project()->Spreads()[1]->Slots().push_back(std::move(slot));
    }
    const QString file = env.Path(QStringLiteral("álbum.vyxa"));
    // A byte snapshot of the project; the same bytes after the refusal show that nothing in the
    // album changed.
    const QByteArray before = SavedBytes(w, file);

    ModalDriver modals;
    // Queues the answer for the single dialog expected. "Não" turns down the re-layout question
    // and "OK" closes a notice.
    modals.Click(QString::fromUtf8(c.answer));
    w.AutoLayoutClick();
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.Unexpected(), 0);
    ASSERT_EQ(modals.Seen().size(), 1);
    // endsWith is used because the recorded text starts with a prefix before the "title | message"
    // part.
    EXPECT_TRUE(modals.Seen()[0].endsWith(c.seen)) << modals.Seen()[0].toStdString();
    EXPECT_EQ(SavedBytes(w, file), before);
    // A refused run also leaves the photo list in name order, not sorted by date.
    EXPECT_EQ(w.Project()->PhotoFiles(), c.photos ? listed : QStringList());
  }
}

TEST(AutoLayout, ARunPlacesEveryPhotoOnceInDateOrder) {
  TWindowWithAlbum album(40, 14);
  TFrmMain& w = album.w;
  // If name order and date order were the same, the reordering check below would prove nothing.
  ASSERT_NE(album.listed, album.inDateOrder);
  // One undo step and a cleared Modified flag are set up first, so the checks after the run show
  // that it drops the history and marks the project modified.
  w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
  w.Project()->SetModified(false);
  TFrmMainTestAccess::FillPhotoCaches(w);
  const int generation = w.Session().Edit().ProjectGeneration;

  ModalDriver modals;
  w.AutoLayoutClick();
  EXPECT_EQ(modals.Unexpected(), 0);

  // The run rewrites the photo list in date order; the slot indices below refer to that new order.
  EXPECT_EQ(w.Project()->PhotoFiles(), album.inDateOrder);
  QList<int> placed;
  for (const auto& spread : w.Project()->Spreads())
    for (const auto& slot : spread->Slots())
      if (slot->PhotoIndex >= 0) placed << slot->PhotoIndex;
  // Sorted indices equal to 0..39 mean every photo was placed exactly once: no photo is missing
  // and none is repeated.
  std::sort(placed.begin(), placed.end());
  QList<int> all(40);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(placed, all);
  EXPECT_TRUE(w.UndoStack().empty());
  EXPECT_TRUE(w.Project()->Modified());
  EXPECT_EQ(w.StatusText(), QStringLiteral("Montagem concluída · 40 de 40 fotos distribuídas"));
  // Old indices name other photos now.
  EXPECT_GT(w.Session().Edit().ProjectGeneration, generation);
  // The caches filled before the run were keyed by the old indices, so they must all be empty now.
  EXPECT_TRUE(TFrmMainTestAccess::PhotoCachesEmpty(w));
}

TEST(AutoLayout, EachPhotoLandsInAFrameOfItsOrientation) {
  // Every third photo portrait, the others landscape; the installed templates
  // hold frames of both orientations for every mix of up to five photos.
  TWindowWithAlbum album(40, 14, false);
  TFrmMain& w = album.w;
  ASSERT_GT(w.Session().Templates().Count(), 0);
  ModalDriver modals;
  w.AutoLayoutClick();
  EXPECT_EQ(modals.Unexpected(), 0);

  const TAlbumProject& p = *w.Project();
  int placed = 0;
  for (const auto& spread : p.Spreads())
    for (const auto& slot : spread->Slots()) {
      if (slot->PhotoIndex < 0) continue;
      ++placed;
      const QString& photo = p.PhotoFiles()[slot->PhotoIndex];
      // A photo is portrait when its place in the original name-ordered list is a multiple of
      // three, the same rule WritePhotos used.
      const bool portraitPhoto = album.listed.indexOf(photo) % 3 == 0;
      // Slot sizes are fractions of the spread, so they are scaled to centimetres before
      // comparing. For example, 0.2 x 0.5 on a 60 x 30 spread is 12 cm wide and 15 cm tall, which
      // is portrait.
      const bool portraitFrame = slot->Width * p.SpreadWidthCm() < slot->Height * p.SpreadHeightCm();
      EXPECT_EQ(portraitFrame, portraitPhoto) << photo.toStdString();
    }
  EXPECT_EQ(placed, 40);
}

// A new user: the window fills the empty per-user folder with the templates
// installed beside the program, and the automatic layout can run at once.
TEST(AutoLayout, AFreshUserFolderLaysOutWithTheInstalledTemplates) {
  TestEnv env;
  QStringList listed;
  WritePhotos(env, 60, listed);
  TFrmMain w;
  // native-ids.txt beside the executable lists the installed template ids, one per line.
  QStringList installed =
      QString::fromUtf8(FileBytes(QCoreApplication::applicationDirPath() + QStringLiteral("/native-ids.txt")))
          .split(u'\n');
  // Drops empty entries, such as the one left by a trailing newline.
  installed.removeAll(QString());
  ASSERT_FALSE(installed.isEmpty());
  QStringList loaded;
  for (const auto& tpl : w.Session().Templates().Items) loaded << tpl->Id;
  // The templates loaded for the new user must be exactly the installed ones, in the same order.
  EXPECT_EQ(loaded, installed);

  w.SetProject(AlbumOf(listed, 10));
  ModalDriver modals;
  w.AutoLayoutClick();
  // The album has no layout yet, so not even the re-layout question should appear.
  EXPECT_TRUE(modals.Seen().isEmpty()) << modals.Seen().join(u'\n').toStdString();
  EXPECT_EQ(modals.Unexpected(), 0);
  QList<int> placed;
  for (const auto& spread : w.Project()->Spreads())
    for (const auto& slot : spread->Slots())
      if (slot->PhotoIndex >= 0) placed << slot->PhotoIndex;
  std::sort(placed.begin(), placed.end());
  QList<int> all(60);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(placed, all);
  EXPECT_EQ(w.StatusText(), QStringLiteral("Montagem concluída · 60 de 60 fotos distribuídas"));
}

TEST(AutoLayout, TooFewSpreadsIsExplainedAndChangesNothing) {
  TWindowWithAlbum album(40, 3);
  TFrmMain& w = album.w;
  // An empty frame on the first spread must still be there after the refused run; the byte
  // comparison covers it.
  w.Project()->Spreads()[0]->Slots().push_back(std::make_unique<TPhotoSlot>());
  const QString file = album.env.Path(QStringLiteral("curto.vyxa"));
  const QByteArray before = SavedBytes(w, file);

  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  w.AutoLayoutClick();
  ASSERT_EQ(modals.Seen().size(), 1);
  // Four photos a spread at most: 40 photos need 10 spreads.
  EXPECT_TRUE(modals.Seen()[0].startsWith(QStringLiteral("Aviso: Aviso | A montagem automática não foi aplicada porque ")));
  EXPECT_TRUE(modals.Seen()[0].contains(
      QStringLiteral(" de 40 fotos teriam destino com as regras atuais.\r\n\r\nSão necessárias pelo menos 10 lâminas "
                     "para este conjunto.\r\nNenhuma foto ou lâmina foi alterada.")))
      << modals.Seen()[0].toStdString();
  // The status bar also reports the refusal, with the same count of photos that would have a
  // frame.
  EXPECT_TRUE(w.StatusText().startsWith(QStringLiteral("Montagem não aplicada · "))) << w.StatusText().toStdString();
  EXPECT_TRUE(w.StatusText().endsWith(QStringLiteral(" de 40 fotos teriam destino")));
  EXPECT_EQ(SavedBytes(w, file), before);
}

TEST(AutoLayout, AFailingCommitRestoresTheWholeAlbum) {
  TWindowWithAlbum album(6, 3);
  TFrmMain& w = album.w;
  // Three filled frames with non-default zoom and border give the rollback real album state to
  // restore.
  for (int k = 0; k < 3; ++k) {
    auto slot = std::make_unique<TPhotoSlot>();
    slot->PhotoIndex = k;
    slot->PhotoZoom = 1.8;
    slot->BorderWidthMm = 3;
    w.Project()->Spreads()[0]->Slots().push_back(std::move(slot));
  }
  // A selection of {2, 0} with 2 active; the checks at the end expect it back after the rollback.
  w.Session().RestoreSelectionSnapshot({2, 0}, 2);
  w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
  w.Project()->SetModified(false);
  const QString file = album.env.Path(QStringLiteral("falha.vyxa"));
  const QByteArray before = SavedBytes(w, file);
  const int generation = w.Session().Edit().ProjectGeneration;

  // The plan leaves the sixth photo without a frame.
  const TEditorialSequence seq = BuildEditorialSequence(w.Project(), umTrailingChronological);
  ASSERT_EQ(seq.size(), 6u);
  TSpreadPlan first, second;
  // The two plans hold five assignments for six photos, which gives the "5 de 6" in the expected
  // error.
  first.TemplateIndex = second.TemplateIndex = 2;
  first.Assignments = {{0, 0}, {1, 1}, {2, 2}};
  second.Assignments = {{0, 3}, {1, 4}};
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  int placed = -1;
  TChronologyKeys times(w.Project()->PhotoFiles());
  // One value per photo, six in all, matching the sequence length.
  EXPECT_FALSE(w.CommitAutoLayoutPlan(seq, {first, second}, TDblArray(6, 1.5), placed, times));
  // placed is reset to 0 because nothing counts as placed after a rollback.
  EXPECT_EQ(placed, 0);
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_EQ(modals.Seen()[0],
            QStringLiteral("Erro: Erro | A montagem automática encontrou um erro e foi revertida por completo.\r\n\r\n"
                           "commit editorial incompleto: 5 de 6 fotos"));

  // The photo list goes back to name order, with no sorting by date left over from the failed
  // commit.
  EXPECT_EQ(w.Project()->PhotoFiles(), album.listed);
  EXPECT_FALSE(w.Project()->Modified());
  EXPECT_EQ(SavedBytes(w, file), before);
  TIntArray selection;
  int active = -1;
  w.Session().CopySelection(selection, active);
  EXPECT_EQ(selection, TIntArray({2, 0}));
  EXPECT_EQ(active, 2);
  // The undo step registered before the commit survives, and the project generation does not move,
  // so the photo caches stay valid.
  EXPECT_EQ(w.UndoStack().size(), 1u);
  EXPECT_EQ(w.Session().Edit().ProjectGeneration, generation);
}
