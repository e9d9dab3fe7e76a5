// The face stage of the automatic layout through the real window: when it
// runs, the batch behind the progress window, cancel and the close box, stale
// results, and the shadow evaluation after a layout.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <algorithm>
#include <array>
#include <map>
#include <QPointer>

#include "FaceTestKit.h"
#include "ProjectTestKit.h"
#include "app/UFaceAnalysisProgress.h"
#include "layout/UEditorialProfile.h"
#include "layout/UEditorialProfileShadow.h"
#include "layout/UFaceObserver.h"
#include "panels/UPagesStrip.h"
#include "panels/UPhotoColumn.h"
#include "photos/UVYXPhotoThumbs.h"
#include "support/PanelControls.h"
#include "support/PathSpellings.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

namespace {

// A PNG whose header gives the size (the pixels cannot be decoded).
QByteArray PngOfSize(int width, int height) {
  auto be32 = [](int v) { return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v); };
  return QByteArray("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16) + be32(width) + be32(height) + QByteArray(9, 0);
}

// Library of 1 to 3 equal frames of one shape (width x height as fractions of
// a 60 x 30 cm spread), in place of the shipped set.
void LoadFrameTemplates(TFrmMain& w, double frameW, double frameH) {
  w.Session().Templates().Items.clear();
  for (int n = 1; n <= 3; ++n) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Id = tpl->Name = QStringLiteral("quadros %1").arg(n);
    for (int c = 0; c < n; ++c) tpl->AddSlot(0.02 + c * (frameW + 0.02), 0.05, frameW, frameH);
    w.Session().Templates().Items.push_back(std::move(tpl));
  }
}

constexpr double NarrowW = 0.12, NarrowH = 0.9;    // 7.2 x 27 cm: a tall, extreme frame
constexpr double LandW = 0.3, LandH = 0.4;         // 18 x 12 cm: the 3:2 of the photos

// Library layouts only, so that the frames are the ones the test chose.
struct TLibraryLayoutsOnly {
  const bool Synth = LayoutSwitches.LayoutSynthEnabled;
  TLibraryLayoutsOnly() { LayoutSwitches.LayoutSynthEnabled = false; }
  ~TLibraryLayoutsOnly() { LayoutSwitches.LayoutSynthEnabled = Synth; }
};

struct TFaceAlbum {
  TLibraryLayoutsOnly libraryOnly;
  TestEnv env;
  QStringList photos;
  TFrmMain w;
  // `count` landscape 3:2 photos (written unless `missing`), face analysis on.
  TFaceAlbum(int count, double frameW, double frameH, bool missing = false, int spreads = 0) {
    for (int i = 0; i < count; ++i) {
      const QString path = env.Path(QStringLiteral("fotos/IMG_%1.png").arg(i));
      if (!missing) {
        EXPECT_TRUE(WriteTestFile(path, PngOfSize(3000, 2000)));
      }
      photos << path;
    }
    LoadFrameTemplates(w, frameW, frameH);
    auto p = NewProject(QStringLiteral("Rostos"), spreads > 0 ? spreads : count);
    p->SetSpreadWidthCm(60);
    p->SetSpreadHeightCm(30);
    p->PhotoFiles() = photos;
    p->SetEditorialUseFaceAI(true);
    w.SetProject(std::move(p));
  }
  QByteArray Saved() {
    const QString path = env.Path(QStringLiteral("álbum.vyxa"));
    const bool modified = w.Project()->Modified();
    QFile::remove(path);
    w.Project()->SaveToFile(path);
    w.Project()->SetModified(modified);
    return FileBytes(path);
  }
  int LogLines(const QString& start) const {
    int n = 0;
    for (const QString& line : w.Log().Lines())
      if (line.contains(start)) ++n;
    return n;
  }
  int PlacedPhotos() const {
    int n = 0;
    for (const auto& spread : w.Project()->Spreads())
      for (const auto& slot : spread->Slots()) n += slot->PhotoIndex >= 0;
    return n;
  }
};

}  // namespace

TEST(FacePasses, LegacyOrientationWarnsOnceAndLaysOutWithoutPasses) {
  TFaceAlbum album(4, NarrowW, NarrowH);
  album.w.Project()->SetImageOrientationMode(iomLegacyRaw);
  ModalDriver modals;
  modals.Click(QStringLiteral("OK"));
  album.w.AutoLayoutClick();
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(modals.Seen().size(), 1);
  EXPECT_TRUE(modals.Seen()[0].contains(QStringLiteral(
      "Aviso | A IA facial não será usada nesta remontagem porque este projeto preserva o sistema de orientação de "
      "uma versão anterior.\r\n\r\nA montagem continuará normalmente, sem alterar a compatibilidade visual do "
      "projeto.")))
      << modals.Seen()[0].toStdString();
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY | IA facial ignorada: projeto em orientação legacy/raw")), 1);
  EXPECT_EQ(album.LogLines(QStringLiteral("passagem=")), 0);
  EXPECT_EQ(album.PlacedPhotos(), 4);
}

TEST(FacePasses, NoPhotoAtRiskShowsNoWindow) {
  TFaceAlbum album(4, LandW, LandH);
  ModalDriver modals;  // any window fails the test
  album.w.AutoLayoutClick();
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B3 triagem crop | risco=0/4 | <5%=4 |")), 1);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY | IA ligada, mas nenhum crop: YuNet não foi carregado")), 1);
  EXPECT_EQ(album.PlacedPhotos(), 4);
  EXPECT_EQ(album.w.FaceAnalysis().Observer(), nullptr);
}

TEST(FacePasses, RefusedPhotosFailWithoutAWindowAndTheLayoutGoesOn) {
  TFaceAlbum album(3, NarrowW, NarrowH, /*missing=*/true);
  ModalDriver modals;
  album.w.AutoLayoutClick();
  EXPECT_EQ(modals.Unexpected(), 0);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY | formato/arquivo não suportado | ")), 3);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY lote concluído | analisadas=3 | faces=0 | falhas=3")), 1);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY | lote sem resultados faciais; fallback geométrico mantido")), 1);
  // Every photo was attempted in the first pass: there is no second.
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY | passagem=1 | novos riscos=3 | acumulado=3/3")), 1);
  EXPECT_EQ(album.LogLines(QStringLiteral("passagem=2")), 0);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY concluído | YuNet analisou 3 de 3 fotos")), 1);
  EXPECT_EQ(album.PlacedPhotos(), 3);
  EXPECT_EQ(album.w.FaceAnalysis().Observer(), nullptr);
  EXPECT_EQ(album.w.FaceAnalysis().Progress(), nullptr);
}

TEST(FacePasses, ABatchEndsWhenEveryResultArrived) {
  // The photos cannot be decoded (or no model is found): every job is
  // delivered as a failure, which completes the batch all the same.
  TFaceAlbum album(3, NarrowW, NarrowH);
  ModalDriver modals;
  auto* photos = PanelControl<TVYXPhotoThumbs>(album.w.PhotoColumn(), "FPhotos");
  ASSERT_NE(photos, nullptr);
  TVYXPhotoThumbs& thumbnails = *photos;
  modals.Then([&thumbnails](QWidget& window) {
    // The photo column's thumbnails wait while the photos are analysed.
    EXPECT_TRUE(thumbnails.LoadersPaused());
    EXPECT_EQ(thumbnails.ActiveLoaders(), 0);
    auto& form = dynamic_cast<TFaceAnalysisProgressForm&>(window);
    EXPECT_TRUE(WaitUntil([&] { return form.result() == QDialog::Accepted; }, 60000));
  });
  album.w.AutoLayoutClick();
  EXPECT_TRUE(modals.Done());
  EXPECT_FALSE(thumbnails.LoadersPaused());
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B face analysis | falha | IMG_")), 3);
  EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY | lote sem resultados faciais; fallback geométrico mantido")), 1);
  EXPECT_EQ(album.PlacedPhotos(), 3);
  EXPECT_EQ(album.w.FaceAnalysis().Observer(), nullptr);
}

TEST(FacePasses, StaleOrForeignResultsMoveNoCounter) {
  TFaceAlbum album(3, NarrowW, NarrowH);
  TFrmMain& w = album.w;
  ModalDriver modals;
  modals.Then([&](QWidget&) {
    TFaceAnalysisRun& run = w.FaceAnalysis();
    ASSERT_NE(run.Observer(), nullptr);
    const int generation = w.Session().Edit().ProjectGeneration;
    EXPECT_EQ(w.Session().FaceBatch().Total, 3);
    run.Result(*run.Observer(), album.photos[0], generation - 1, true, 4, QString());
    TFaceObserver other(QString(), QString(), /*start=*/false);
    run.Result(other, album.photos[0], generation, true, 4, QString());
    EXPECT_EQ(w.Session().FaceBatch().Done, 0);
    EXPECT_EQ(w.Session().FaceBatch().Faces, 0);
    // The current observer for the open project counts.
    run.Result(*run.Observer(), TFaceObserver::JobKey(album.photos[1]), generation, true, 2, QString());
    EXPECT_EQ(w.Session().FaceBatch().Done, 1);
    EXPECT_EQ(w.Session().FaceBatch().Faces, 2);
  });
  modals.Click(QStringLiteral("Cancelar"));
  w.AutoLayoutClick();
  EXPECT_TRUE(modals.Done());
}

TEST(FacePasses, CancelOrCloseBoxEndsTheRunBeforeAnyCommit) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "cancel button");
    TFaceAlbum album(3, NarrowW, NarrowH);
    TFrmMain& w = album.w;
    w.Project()->SetModified(false);
    const QByteArray before = album.Saved();
    QPointer<TFaceObserver> observer;
    ModalDriver modals;
    modals.Then([&](QWidget& window) {
      observer = w.FaceAnalysis().Observer();
      EXPECT_EQ(window.windowTitle(), QStringLiteral("Otimização por IA"));
      if (closeBox) window.close();
    });
    if (!closeBox) modals.Click(QStringLiteral("Cancelar"));
    w.PagesStrip()->SetStatusText(QStringLiteral("Exportação concluída."));
    w.AutoLayoutClick();
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(album.LogLines(QStringLiteral("RX-6B-LAZY análise cancelada pelo usuário")), 1);
    EXPECT_EQ(w.StatusText(), QStringLiteral("PÁGINAS")) << "the last command's result outlived the cancel";
    EXPECT_EQ(album.LogLines(QStringLiteral("lote concluído")), 0);
    // The observer was destroyed, its thread joined, before the command ended.
    EXPECT_TRUE(observer.isNull());
    EXPECT_EQ(w.FaceAnalysis().Observer(), nullptr);
    EXPECT_EQ(w.FaceAnalysis().Progress(), nullptr);
    const auto* photos = PanelControl<TVYXPhotoThumbs>(w.PhotoColumn(), "FPhotos");
    ASSERT_NE(photos, nullptr);
    EXPECT_FALSE(photos->LoadersPaused());
    EXPECT_EQ(album.Saved(), before);
    EXPECT_FALSE(w.Project()->Modified());
  }
}

namespace {

// Learning on; made after the window, which reads the switch from the settings.
struct TLearning {
  TLearning() { EditorialProfileEnabled = true; }
  ~TLearning() { EditorialProfileEnabled = false; }
};

QStringList ShadowLines() {
  QStringList lines;
  const QDir dir(ShadowDataDir());
  for (const QString& name : dir.entryList({QStringLiteral("shadow-*.jsonl")}, QDir::Files)) {
    const QByteArray bytes = FileBytes(dir.filePath(name));
    for (const QByteArray& line : bytes.split('\n'))
      if (!line.isEmpty()) lines << QString::fromUtf8(line);
  }
  return lines;
}

QString ReportPath() { return QDir(ShadowDataDir()).filePath(QStringLiteral("SHADOW_REPORT.txt")); }

int SpreadsWithSlots(const TFrmMain& w) {
  int n = 0;
  for (const auto& spread : w.Project()->Spreads()) n += !spread->Slots().empty();
  return n;
}

}  // namespace

TEST(ShadowEvaluation, LearningOffWritesNothing) {
  TFaceAlbum album(5, LandW, LandH);
  album.w.Project()->SetEditorialUseFaceAI(false);
  album.w.AutoLayoutClick();
  EXPECT_EQ(album.PlacedPhotos(), 5);
  EXPECT_TRUE(ShadowLines().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(ReportPath()));
}

TEST(ShadowEvaluation, OneLinePerLaidOutSpreadAndTheReportRewritten) {
  TFaceAlbum album(5, LandW, LandH, false, 8);
  TLearning learning;
  TFrmMain& w = album.w;
  w.Project()->SetEditorialUseFaceAI(false);
  ASSERT_TRUE(QDir().mkpath(ShadowDataDir()));
  ASSERT_TRUE(WriteTestFile(ReportPath(), QByteArray("relatório antigo")));
  w.AutoLayoutClick();
  ASSERT_EQ(album.PlacedPhotos(), 5);
  const int laidOut = SpreadsWithSlots(w);
  ASSERT_GT(laidOut, 0);
  ASSERT_LT(laidOut, int(w.Project()->Spreads().size()));
  const QStringList lines = ShadowLines();
  EXPECT_EQ(lines.size(), laidOut);
  for (const QString& line : lines) EXPECT_TRUE(line.startsWith(QStringLiteral("{\"v\":1,"))) << line.toStdString();
  const QString report = QString::fromUtf8(FileBytes(ReportPath()));
  EXPECT_TRUE(report.startsWith(QStringLiteral("== SHADOW EVALUATION")));
  EXPECT_TRUE(report.contains(QStringLiteral("situações avaliadas: %1").arg(laidOut)));

  // Evaluating again changes neither the album nor the undo history; a photo
  // outside the ratios counts with ratio 1 and no stars.
  w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
  const QByteArray before = album.Saved();
  TSpreadPlan first;
  first.TemplateIndex = 0;
  first.Assignments = {{0, 0}, {1, 99}};
  w.ShadowEvaluateAutoLayout({first, TSpreadPlan{}}, TDblArray(5, 1.5), TIntArray(5, 1));
  EXPECT_EQ(album.Saved(), before);
  EXPECT_EQ(w.UndoStack().size(), 1u);
  // The second planned spread has no assignment: only the first gets a line.
  EXPECT_EQ(ShadowLines().size(), laidOut + 1);
}

namespace {

// A project of the given real photos, one a spread, with face analysis on and
// a library of one narrow frame that crops every photo.
void OpenOnNarrowFrames(TFrmMain& w, const QStringList& photos) {
  w.Session().Templates().Items.clear();
  auto tpl = std::make_unique<TAlbumTemplate>();
  tpl->Id = tpl->Name = QStringLiteral("estreito");
  tpl->AddSlot(0.4, 0.05, NarrowW, NarrowH);
  w.Session().Templates().Items.push_back(std::move(tpl));
  auto p = NewProject(QStringLiteral("Rostos reais"), int(photos.size()));
  p->SetSpreadWidthCm(60);
  p->SetSpreadHeightCm(30);
  p->PhotoFiles() = photos;
  p->SetEditorialUseFaceAI(true);
  w.SetProject(std::move(p));
}

}  // namespace

TEST(FacePasses, RealModelFramesTheFacesOfNarrowFrames) {
  REQUIRE_SHARED_FILE(astronaut, QStringLiteral("photos/astronaut.jpg"));
  REQUIRE_SHARED_FILE(twoFaces, QStringLiteral("photos/two_faces.jpg"));
  REQUIRE_SHARED_FILE(turned, QStringLiteral("photos/astronaut_o6.jpg"));
  REQUIRE_FACE_MODEL();
  const QString model = FaceModelBesideTest(), runtime = FaceRuntimeBesideTest();

  TLibraryLayoutsOnly libraryOnly;
  TestEnv env;
  const QStringList photos{astronaut, twoFaces, turned};
  TFrmMain w;
  OpenOnNarrowFrames(w, photos);

  ModalDriver modals;
  modals.Then([](QWidget& window) {
    EXPECT_TRUE(WaitUntil([&] { return static_cast<QDialog&>(window).result() == QDialog::Accepted; }, 60000));
  });
  w.AutoLayoutClick();
  ASSERT_TRUE(modals.Done());

  // The faces of each photo, upright, from an observer of the test's own.
  TFaceObserver observer(model, runtime);
  int delivered = 0;
  observer.SetOnResult([&](TFaceObserver&, const QString&, std::int32_t, bool, std::int32_t, const QString&) {
    ++delivered;
  });
  for (const QString& photo : photos) observer.Enqueue(photo, 0);
  ASSERT_TRUE(WaitUntil([&] { return delivered == 3; }, 60000));

  const double slotAspect = NarrowW * 60 / (NarrowH * 30);
  std::map<QString, const TPhotoSlot*> slotOf;
  for (const auto& spread : w.Project()->Spreads())
    for (const auto& slot : spread->Slots()) slotOf[w.Project()->PhotoFiles().at(slot->PhotoIndex)] = slot.get();
  ASSERT_EQ(slotOf.size(), 3u);
  for (const QString& photo : {astronaut, turned}) {
    SCOPED_TRACE(photo.toStdString());
    TPhotoFaceInfo faces;
    ASSERT_TRUE(observer.TryGet(photo, faces));
    ASSERT_EQ(faces.Faces.size(), 1u);
    // The centred crop would cut the face; the framing keeps it whole.
    const TCropRectF part = VisiblePart(*slotOf[photo], faces.OrientedRatio, slotAspect);
    EXPECT_TRUE(Inside(faces.Faces[0], part)) << part.L << " " << part.R << " face " << faces.Faces[0].X;
    TPhotoSlot centred;
    EXPECT_FALSE(Inside(faces.Faces[0], VisiblePart(centred, faces.OrientedRatio, slotAspect)));
  }
  // Two faces too far apart for the frame: the photo still gets a face framing.
  TPhotoFaceInfo pair;
  ASSERT_TRUE(observer.TryGet(twoFaces, pair));
  EXPECT_EQ(pair.Faces.size(), 2u);
  EXPECT_NE(slotOf[twoFaces]->PhotoOffsetX, 0.0);
  // The turned copy shows the same upright picture, framed the same way.
  // (Detection on the turned pixels differs by a fraction of a pixel.)
  EXPECT_NEAR(slotOf[turned]->PhotoZoom, slotOf[astronaut]->PhotoZoom, 2e-3);
  EXPECT_NEAR(slotOf[turned]->PhotoOffsetX, slotOf[astronaut]->PhotoOffsetX, 2e-3);
  EXPECT_NEAR(slotOf[turned]->PhotoOffsetY, slotOf[astronaut]->PhotoOffsetY, 2e-3);
  // The faces found stay known to guided mode after the command.
  for (const QString& photo : photos) {
    SCOPED_TRACE(photo.toStdString());
    TPhotoFaceInfo found;
    ASSERT_TRUE(observer.TryGet(photo, found));
    const int index = int(w.Project()->PhotoFiles().indexOf(photo));
    const TPhotoFaceInfoArray known = w.Session().KnownFaces().For(*w.Project(), std::array{index},
                                                                   std::array{found.OrientedRatio}, std::array{0});
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0].Faces.size(), found.Faces.size());
  }
}

// One command analyses in batches over one observer: a later batch counts the
// photos an earlier one analysed as done at once, on its progress window and
// in the log, and waits only for the new ones.
TEST(FacePasses, ALaterBatchCountsThePhotosAlreadyAnalysedAsDone) {
  REQUIRE_SHARED_FILE(astronaut, QStringLiteral("photos/astronaut.jpg"));
  REQUIRE_SHARED_FILE(twoFaces, QStringLiteral("photos/two_faces.jpg"));
  REQUIRE_FACE_MODEL();

  TestEnv env;
  TFrmMain w;
  OpenOnNarrowFrames(w, {astronaut, twoFaces});
  TEditorialSequence seq(2);
  seq[0].PhotoFile = astronaut;
  seq[1].PhotoFile = twoFaces;
  TPhotoFaceInfoArray faces;
  QStringList shown;  // each window's count line as it opens and once the batch is in
  ModalDriver modals;
  const auto counts = [&shown](QWidget& window) {
    auto& form = dynamic_cast<TFaceAnalysisProgressForm&>(window);
    shown << form.CountLabel()->text();
    EXPECT_TRUE(WaitUntil([&] { return form.result() == QDialog::Accepted; }, 60000));
    shown << form.CountLabel()->text();
  };
  modals.Then(counts);
  modals.Then(counts);
  TFaceAnalysisRun& run = w.FaceAnalysis();
  EXPECT_TRUE(run.Analyze(&w, nullptr, seq, {0}, faces));
  EXPECT_TRUE(run.Analyze(&w, nullptr, seq, {0, 1}, faces));
  run.Stop();
  EXPECT_TRUE(modals.Done());

  EXPECT_EQ(shown, QStringList({QStringLiteral("0 de 1 fotos"), QStringLiteral("1 de 1 fotos de risco  •  1 rosto(s)"),
                                QStringLiteral("1 de 2 fotos de risco  •  1 rosto(s)"),
                                QStringLiteral("2 de 2 fotos de risco  •  3 rosto(s)")}));
  EXPECT_EQ(faces[0].Faces.size(), 1u);
  EXPECT_EQ(faces[1].Faces.size(), 2u);
  QStringList concluded;
  for (const QString& line : w.Log().Lines())
    if (line.contains(QStringLiteral("lote concluído"))) concluded << line.mid(line.indexOf(QStringLiteral("lote")));
  EXPECT_EQ(concluded, QStringList({QStringLiteral("lote concluído | analisadas=1 | faces=1 | falhas=0"),
                                    QStringLiteral("lote concluído | analisadas=2 | faces=3 | falhas=0")}));
}

// A photo listed under several spellings, or under one that only the disk
// resolves ("link/.."), is analysed as the file it names: every entry gets the
// result of its file and the batch ends as soon as the last result is in.
TEST(FacePasses, EverySpellingOfAPhotoGetsTheResultOfItsFile) {
  TLibraryLayoutsOnly libraryOnly;
  TestEnv env;
  const TPathSpellings spellings(env.Root(), QStringLiteral("IMG_0.png"));
  ASSERT_TRUE(spellings.Ok);
  ASSERT_TRUE(WriteTestFile(spellings.File(), PngOfSize(3000, 2000)));
  QList<QStringList> lists{{spellings.File(), spellings.File()}};
  for (const QString& other : spellings.Others()) lists << QStringList{spellings.File(), other} << QStringList{other};
  lists << QStringList{spellings.Others().last(), spellings.File(), spellings.Others()[1]};

  TFrmMain w;
  for (const QStringList& photos : lists) {
    SCOPED_TRACE(photos.join(QStringLiteral(" + ")).toStdString());
    OpenOnNarrowFrames(w, photos);
    const qsizetype logged = w.Log().Lines().size();

    // The photo cannot be decoded: its one result is a failure, which ends
    // the batch all the same. The deadline only guards against a hang.
    ModalDriver modals;
    modals.Then([](QWidget& window) {
      auto& form = dynamic_cast<TFaceAnalysisProgressForm&>(window);
      EXPECT_TRUE(WaitUntil([&] { return form.result() == QDialog::Accepted; }, 60000))
          << form.CountLabel()->text().toStdString();
      if (form.result() != QDialog::Accepted) form.reject();
    });
    w.AutoLayoutClick();
    EXPECT_TRUE(modals.Done());
    EXPECT_EQ(modals.Unexpected(), 0);
    const QStringList lines = w.Log().Lines().mid(logged);
    const QString concluded = QStringLiteral("RX-6B-LAZY lote concluído | analisadas=%1 | faces=0 | falhas=%1")
                                  .arg(photos.size());
    EXPECT_EQ(lines.filter(concluded).size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("não suportado")).isEmpty()) << "every spelling names a file";
    // One job for the file: one failure logged, whatever the entries.
    EXPECT_EQ(lines.filter(QStringLiteral("RX-6B face analysis | falha | IMG_0.png")).size(), 1);
    int placed = 0;
    for (const auto& spread : w.Project()->Spreads())
      for (const auto& slot : spread->Slots()) placed += slot->PhotoIndex >= 0;
    EXPECT_EQ(placed, photos.size());
  }
}

// With the real detector: both entries of one photo get its faces.
TEST(FacePasses, BothSpellingsOfAPhotoGetItsFaces) {
  REQUIRE_SHARED_FILE(astronaut, QStringLiteral("photos/astronaut.jpg"));
  REQUIRE_FACE_MODEL();
  TestEnv env;
  const TPathSpellings spellings(env.Root(), QStringLiteral("astronaut.jpg"));
  ASSERT_TRUE(spellings.Ok);
  ASSERT_TRUE(QFile::copy(astronaut, spellings.File()));
  TFrmMain w;
  const QStringList photos{spellings.Others().last(), spellings.File()};
  OpenOnNarrowFrames(w, photos);
  TEditorialSequence seq(2);
  seq[0].PhotoFile = photos[0];
  seq[1].PhotoFile = photos[1];
  TPhotoFaceInfoArray faces;
  ModalDriver modals;
  modals.Then([](QWidget& window) {
    auto& form = dynamic_cast<TFaceAnalysisProgressForm&>(window);
    EXPECT_TRUE(WaitUntil([&] { return form.result() == QDialog::Accepted; }, 60000));
    if (form.result() != QDialog::Accepted) form.reject();
  });
  TFaceAnalysisRun& run = w.FaceAnalysis();
  EXPECT_TRUE(run.Analyze(&w, nullptr, seq, {0, 1}, faces));
  run.Stop();
  EXPECT_TRUE(modals.Done());
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0].Faces.size(), 1u);
  EXPECT_EQ(faces[1].Faces.size(), 1u);
  EXPECT_EQ(w.Session().FaceBatch().Faces, 2);
}
