// The pages strip through the real window: reordering by a card drop, "+" and
// "-" with their undo steps and prompts, the spread status, the page
// thumbnail files, which change only when the project is saved, the previews
// of spreads whose photos are not decoded, the strip's place on opening, and
// the cards' pictures, built after an open on later turns of the event loop.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <functional>

#include "ProjectTestKit.h"
#include "canvas/UWorkPhotoFiles.h"
#include "panels/UPagesStrip.h"
#include "support/PanelControls.h"
#include "support/SpreadFrames.h"
#include "ui/UVYXPanels.h"
#include "ui/UiTestKit.h"

namespace {

// A 120 x 58 thumbnail whose colour names a spread.
QImage Thumb(int ATag) {
  QImage image(PageThumbWidth, PageThumbHeight, QImage::Format_RGB32);
  image.fill(QColor(ATag * 20, 0, 0));
  return image;
}
int TagOf(const QImage& AImage) { return AImage.isNull() ? -1 : AImage.pixelColor(0, 0).red() / 20; }

// A saved project of N spreads, spread i marked by its left colour i, with
// thumbnail files that name their spreads.
struct PagesWindow {
  TestEnv env;
  ModalDriver modals;
  QString file;
  TFrmMain w;
  explicit PagesWindow(int N) {
    file = env.Path(QStringLiteral("páginas.vyxa"));
    TAlbumProject p;
    p.SetName(QStringLiteral("Páginas"));
    p.SetSpreadCount(N);
    for (int i = 0; i < N; ++i) p.Spreads()[size_t(i)]->LeftBackgroundColor = TColor(i);
    p.SaveToFile(file);
    w.SetProject(TAlbumProject::LoadFromFile(file));
    for (int i = 0; i < N; ++i) w.Session().PageThumbnails().Set(i, Thumb(i));
    EXPECT_TRUE(w.SaveProjectInternal(false));
  }
  std::vector<int> Order() const {
    std::vector<int> order;
    for (const auto& spread : w.Project()->Spreads()) order.push_back(int(spread->LeftBackgroundColor));
    return order;
  }
  std::vector<int> MemoryThumbs() const {
    std::vector<int> tags;
    for (int i = 0; i < int(w.Project()->Spreads().size()); ++i) tags.push_back(TagOf(w.Session().PageThumbnails().Thumbnail(i)));
    return tags;
  }
  QString ThumbFile(int i) const { return PageThumbnailFile(file, i); }
  std::vector<int> FileThumbs(int ACount) const {
    std::vector<int> tags;
    for (int i = 0; i < ACount; ++i) tags.push_back(TagOf(QImage(ThumbFile(i))));
    return tags;
  }
};

// Drags card ASource over the point AX of the strip's cards (x in their box,
// in the middle of their height) and drops it there, through the window,
// which hands the events to the widget under the point; whether the strip
// took the drag.
bool DropCard(TFrmMain& w, int ASource, int AX) {
  QWidget* cards = PanelControl<QScrollArea>(w.PagesStrip(), "FPages")->widget();
  const QPoint at = cards->mapTo(&w, QPoint(AX, 50));
  QMimeData data;
  data.setData(QString::fromLatin1(PageDragMimeType), QByteArray::number(ASource));
  QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.windowHandle(), &move);
  const bool shown = w.PagesStrip()->InsertMarker()->isVisible();
  QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.windowHandle(), &drop);
  return move.isAccepted() && shown;
}

// Whether the card of a spread lies whole in the strip's visible part.
bool CardShown(TFrmMain& w, int ASpread) {
  QWidget* view = PanelControl<QScrollArea>(w.PagesStrip(), "FPages")->viewport();
  const TPageCard* card = w.PagesStrip()->Card(ASpread);
  return card && view->rect().contains(QRect(card->mapTo(view, QPoint(0, 0)), card->size()));
}

// A saved project of ASpreads spreads, each with a gradient of its own colour
// (from AHue) and a text, and a cover with a gradient and a text too.
QString SaveObjectsProject(const TestEnv& AEnv, const QString& AName, int ASpreads, int AHue) {
  TAlbumProject p;
  p.SetName(AName);
  p.SetSpreadCount(ASpreads);
  for (int i = 0; i < ASpreads; ++i) {
    for (const bool text : {false, true}) {
      auto o = std::make_unique<TSpreadObject>();
      o->Kind = text ? sokText : sokGradient;
      o->X = text ? 0.55 : 0.05, o->Y = 0.1, o->W = 0.4, o->H = 0.8;
      o->ZOrder = 100 + text;
      o->Color0 = o->Color1 = TColor(0x102030 + AHue + 0x40 * i);
      o->Alpha0 = o->Alpha1 = 255;
      o->Text = QStringLiteral("Lâmina %1").arg(i + 1);
      o->FontName = QStringLiteral("DejaVu Sans");
      o->FontSizePt = 60;
      p.Spreads()[size_t(i)]->Objects().push_back(std::move(o));
    }
  }
  TAlbumCover& cover = p.Cover();
  cover.Enabled = true;
  cover.Template().SourceName = QStringLiteral("gabarito.png");
  cover.Template().BoardWidthCm = 62;
  cover.Template().BoardHeightCm = 31;
  auto o = std::make_unique<TCoverObject>();
  o->Id = TAlbumCover::NewObjectId();
  o->Kind = cokGradient;
  o->X = 0.1, o->Y = 0.1, o->W = 0.8, o->H = 0.8;
  o->GradColor0 = o->GradColor1 = TColor(0x3050C0 + AHue);
  o->GradAlpha0 = o->GradAlpha1 = 255;
  cover.Objects().push_back(std::move(o));
  const QString file = AEnv.Path(AName + QStringLiteral(".vyxa"));
  p.SaveToFile(file);
  return file;
}

// Counts the pictures the strip has the window build (the spreads' previews
// and the cover card's), from the window's own painters.
struct CardPictures {
  int Spreads = 0, Covers = 0;
  std::function<void(int, QPainter&, const QRect&)> Paint;
  explicit CardPictures(TFrmMain& w) : Paint(w.PagesStrip()->OnPreviewPaint) {
    TPagesStrip& strip = *w.PagesStrip();
    strip.OnPreviewPaint = [this](int spread, QPainter& canvas, const QRect& R) {
      ++Spreads;
      Paint(spread, canvas, R);
    };
    strip.OnBuildCoverThumbnail = [this, build = strip.OnBuildCoverThumbnail] {
      ++Covers;
      return build();
    };
  }
  // A spread's preview painted at once, as the window did within its paint.
  QImage AtOnce(int ASpread) const {
    QImage picture(PageThumbWidth, PageThumbHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    Paint(ASpread, p, picture.rect());
    return picture;
  }
};

QImage Shown(TFrmMain& w, int ACard) {
  return w.PagesStrip()->Card(ACard)->findChild<TVYXPaintBox*>()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool NonePending(TFrmMain& w) {
  for (int i = -1; i + 1 < w.PagesStrip()->CardCount(); ++i)
    if (w.PagesStrip()->PreviewPending(i)) return false;
  return true;
}

}  // namespace

TEST(PagesStripWindow, DroppingCardOneOnCardThreeOrAfterItReordersAndTheFilesFollowAtTheSave) {
  // Onto card 3 (its right half: after it), and into the gap after card 3.
  for (const int x : {148 + 3 * 138 + 110, 148 + 4 * 138 - 5}) {
    SCOPED_TRACE(x);
    PagesWindow t(5);
    TFrmMain& w = t.w;
    w.resize(1366, 768);
    w.show();
    w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
    ASSERT_EQ(w.PagesStrip()->CardCount(), 6);

    ASSERT_TRUE(DropCard(w, 1, x));
    ASSERT_TRUE(WaitUntil([&] { return w.CurrentSpread() == 3; }));
    EXPECT_EQ(t.Order(), (std::vector<int>{0, 2, 3, 1, 4}));
    EXPECT_TRUE(w.UndoStack().empty());
    EXPECT_TRUE(w.RedoStack().empty());
    EXPECT_TRUE(w.Project()->Modified());
    EXPECT_EQ(t.MemoryThumbs(), (std::vector<int>{0, 2, 3, 1, 4}));
    EXPECT_TRUE(w.PagesStrip()->Card(3)->InnerBevel());
    // Not saved: the files still show the saved order.
    EXPECT_EQ(t.FileThumbs(5), (std::vector<int>{0, 1, 2, 3, 4}));
    {
      TFrmMain reopened;
      reopened.SetProject(TAlbumProject::LoadFromFile(t.file));
      for (int i = 0; i < 5; ++i) EXPECT_EQ(TagOf(reopened.Session().PageThumbnails().Thumbnail(i)), i) << i;
    }

    ASSERT_TRUE(w.SaveProjectInternal(false));
    EXPECT_EQ(t.FileThumbs(5), (std::vector<int>{0, 2, 3, 1, 4}));
    EXPECT_EQ(QDir(PageThumbnailFolder(t.file)).entryList(QDir::Files).size(), 5);
    EXPECT_EQ(t.modals.Unexpected(), 0);
  }
}

TEST(PagesStripWindow, PlusInsertsAfterTheCurrentSpreadAsOneUndoStep) {
  for (const bool gabarito : {false, true}) {
    PagesWindow t(5);
    TFrmMain& w = t.w;
    if (gabarito) {
      w.Project()->Cover().Template().SourceName = QStringLiteral("gabarito.psd");
      t.modals.Click(QStringLiteral("OK"));
    }
    w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
    w.NavigateToSpread(2);
    auto* add = PanelControl<TVYXButton>(w.PagesStrip(), "FAddPageBtn");
    ASSERT_NE(add, nullptr);
    add->OnClick(*add);
    EXPECT_EQ(w.CurrentSpread(), 3);
    EXPECT_EQ(w.Project()->SpreadCount(), 6);
    EXPECT_EQ(t.Order(), (std::vector<int>{0, 1, 2, 0xFFFFFF, 3, 4}));
    const std::vector<int> thumbs = t.MemoryThumbs();
    EXPECT_EQ(std::vector<int>(thumbs.begin(), thumbs.begin() + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(std::vector<int>(thumbs.begin() + 4, thumbs.end()), (std::vector<int>{3, 4}));
    ASSERT_EQ(w.UndoStack().size(), 1u);
    EXPECT_EQ(w.UndoStack()[0]->Kind, uskSpreadInsert);
    EXPECT_EQ(w.UndoStack()[0]->SpreadIndex, 3);
    EXPECT_TRUE(w.RedoStack().empty());
    EXPECT_EQ(w.PagesStrip()->CardCount(), 7);
    EXPECT_TRUE(w.PagesStrip()->Card(3)->InnerBevel());
    EXPECT_TRUE(t.modals.Done());
    EXPECT_EQ(t.modals.Unexpected(), 0);
    EXPECT_EQ(t.modals.Seen().value(0).contains(QStringLiteral("gabarito de capa")), gabarito);
  }
}

TEST(PagesStripWindow, MinusAsksRemovesAndLeavesNoStaleFileAtTheSave) {
  PagesWindow t(5);
  TFrmMain& w = t.w;
  w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
  w.NavigateToSpread(4);
  TAlbumSpread* last = w.Project()->Spreads()[4].get();

  t.modals.Click(QStringLiteral("Não"));
  w.RemovePageClick();
  EXPECT_EQ(w.Project()->SpreadCount(), 5);
  EXPECT_EQ(w.UndoStack().size(), 1u);
  EXPECT_EQ(w.UndoStack()[0]->Kind, uskModify);
  EXPECT_FALSE(w.Project()->Modified());
  EXPECT_TRUE(t.modals.Seen().value(0).contains(QStringLiteral("Remover a lâmina das páginas 9 e 10?")));

  t.modals.Click(QStringLiteral("Sim"));
  w.RemovePageClick();
  EXPECT_EQ(t.Order(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(w.CurrentSpread(), 3);
  ASSERT_EQ(w.UndoStack().size(), 1u);
  EXPECT_EQ(w.UndoStack()[0]->Kind, uskSpreadRemove);
  EXPECT_EQ(w.UndoStack()[0]->SpreadIndex, 4);
  EXPECT_EQ(w.UndoStack()[0]->RemovedSpread.get(), last);
  EXPECT_EQ(w.PagesStrip()->CardCount(), 5);
  EXPECT_TRUE(QFile::exists(t.ThumbFile(4)));  // until the save

  ASSERT_TRUE(w.SaveProjectInternal(false));
  EXPECT_FALSE(QFile::exists(t.ThumbFile(4)));
  EXPECT_EQ(t.FileThumbs(4), (std::vector<int>{0, 1, 2, 3}));

  // Removing the first of the rest keeps index 0 current (the former spread 1).
  w.NavigateToSpread(0);
  t.modals.Click(QStringLiteral("Sim"));
  w.RemovePageClick();
  EXPECT_EQ(w.CurrentSpread(), 0);
  EXPECT_EQ(t.Order(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(t.modals.Done());
  EXPECT_EQ(t.modals.Unexpected(), 0);
}

TEST(PagesStripWindow, TheRemovedSpreadIsFreedWithTheHistory) {
  struct TWatchedSpread : TAlbumSpread {
    explicit TWatchedSpread(bool& AFreed) : Freed(AFreed) {}
    ~TWatchedSpread() override { Freed = true; }
    bool& Freed;
  };
  PagesWindow t(2);
  bool freed = false;
  t.w.Session().SpreadStructReinsert(1, std::make_unique<TWatchedSpread>(freed));
  t.w.NavigateToSpread(1);
  t.modals.Click(QStringLiteral("Sim"));
  t.w.RemovePageClick();
  EXPECT_EQ(t.w.Project()->SpreadCount(), 2);
  EXPECT_FALSE(freed);
  t.w.DiscardUndoHistory();
  EXPECT_TRUE(freed);
}

TEST(PagesStripWindow, TheOnlySpreadIsKept) {
  PagesWindow t(1);
  t.w.Session().Undo().RegisterUndoStep(std::make_unique<TUndoStep>());
  t.modals.Click(QStringLiteral("OK"));
  t.w.RemovePageClick();
  EXPECT_EQ(t.w.Project()->SpreadCount(), 1);
  EXPECT_EQ(t.w.UndoStack().size(), 1u);
  EXPECT_TRUE(t.modals.Seen().value(0).contains(QStringLiteral("O álbum precisa manter pelo menos uma lâmina.")));
  EXPECT_EQ(t.modals.Unexpected(), 0);
}

TEST(PagesStripWindow, StatusChangesMarkTheProjectOnlyWhenTheyChangeSomething) {
  PagesWindow t(3);
  TFrmMain& w = t.w;
  w.SetSpreadStatus(1, 0);
  EXPECT_FALSE(w.Project()->Modified());
  w.SetSpreadStatus(1, 1);
  EXPECT_TRUE(w.Project()->Spreads()[1]->Ready);
  EXPECT_TRUE(w.Project()->Modified());
  EXPECT_EQ(PixelAt(w.PagesStrip()->Card(1)->findChild<TVYXPaintBox*>(), 120 - 11 + 4, 11 + 1), TColor(0x50C878));
  w.Project()->SetModified(false);
  w.SetSpreadStatus(1, 1);
  EXPECT_FALSE(w.Project()->Modified());
  w.SetSpreadStatus(1, 2);
  EXPECT_FALSE(w.Project()->Spreads()[1]->Ready);
  EXPECT_TRUE(w.Project()->Spreads()[1]->InReview);
  EXPECT_TRUE(w.UndoStack().empty());
  w.SetSpreadStatus(7, 1);  // outside the list
}

TEST(PagesStripWindow, AnUnwritableThumbnailFolderDoesNotFailTheSave) {
  TestEnv env;
  ModalDriver modals;
  const QString file = WriteProjectFile(env.Path(QStringLiteral("bloqueado.vyxa")), QStringLiteral("B"), 2);
  QFile blocker(ProjectCacheFolder(file));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  TFrmMain w;
  w.SetProject(TAlbumProject::LoadFromFile(file));
  w.Session().PageThumbnails().Set(0, Thumb(1));
  w.Project()->SetName(QStringLiteral("Salvo"));
  EXPECT_TRUE(w.SaveProjectInternal(false));
  EXPECT_EQ(TAlbumProject::LoadFromFile(file)->Name(), QStringLiteral("Salvo"));
  EXPECT_EQ(TagOf(w.Session().PageThumbnails().Thumbnail(0)), 1);
  EXPECT_TRUE(w.Log().Lines().filter(QStringLiteral("Miniatura 0")).size() == 1)
      << w.Log().Lines().join('\n').toStdString();
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(PagesStripWindow, ACardShowsItsOwnFramesUntilItsPhotosAreDecoded) {
  // The frames the layout command gave a spread of six photos: on the card,
  // neighbours are less than a pixel apart. Its photos are decoded only once
  // the spread is shown.
  TestEnv env;
  ModalDriver modals;
  auto p = NewProject(QStringLiteral("Grade"), 2);
  const double frames[][4] = {{0.02, 0.160625, 0.22625, 0.67875},    {0.25375, 0.160625, 0.22625, 0.67875},
                              {0.52, 0.190833, 0.22625, 0.301667},   {0.75375, 0.190833, 0.22625, 0.301667},
                              {0.52, 0.5075, 0.22625, 0.301667},     {0.75375, 0.5075, 0.22625, 0.301667}};
  for (const auto& f : frames) {
    p->PhotoFiles() << SavePhoto(env, QStringLiteral("foto%1.jpg").arg(p->PhotoFiles().size()));
    AddFrame(*p->Spreads()[1], f[0], f[1], f[2], f[3], int(p->PhotoFiles().size()) - 1);
  }
  TFrmMain win;
  win.SetProject(std::move(p));
  auto* preview = win.PagesStrip()->Card(1)->findChild<TVYXPaintBox*>();
  // The frames the card shows along a line: runs of their grey fill.
  const auto framesAlong = [&](QPoint AFrom, QPoint AStep, int ACount) {
    win.PagesStrip()->BuildPendingPreviews();
    const QImage shown = preview->grab().toImage();
    int runs = 0;
    bool inside = false;
    for (QPoint at = AFrom; ACount-- > 0; at += AStep) {
      const bool grey = FromQColor(shown.pixelColor(at)) == TColor(0x555555);
      runs += grey && !inside;
      inside = grey;
    }
    return runs;
  };
  ASSERT_TRUE(win.Session().PageThumbnails().Thumbnail(1).isNull());
  EXPECT_EQ(framesAlong(QPoint(0, 20), QPoint(1, 0), 120), 4) << "across both pages";
  EXPECT_EQ(framesAlong(QPoint(100, 0), QPoint(0, 1), 58), 2) << "down the right page";

  // Shown once, its photos are decoded and the card shows them.
  win.NavigateToSpread(1);
  ASSERT_TRUE(WaitUntil([&] { return !win.Session().PageThumbnails().Thumbnail(1).isNull(); }, 10000));
  EXPECT_EQ(framesAlong(QPoint(0, 20), QPoint(1, 0), 120), 0);
  EXPECT_EQ(PixelAt(preview, 10, 20), FromQColor(QImage(win.Project()->PhotoFiles()[0]).pixelColor(5, 5)));
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(PagesStripWindow, OpeningAProjectShowsTheCardOfTheShownSpread) {
  // Over the project shown, and after closing it.
  for (const bool closeFirst : {false, true}) {
    SCOPED_TRACE(closeFirst);
    PagesWindow t(30);
    TFrmMain& w = t.w;
    w.resize(1366, 768);
    w.show();
    w.NavigateToSpread(25);
    w.PagesStrip()->CenterOnCard(25);
    ASSERT_TRUE(CardShown(w, 25));
    ASSERT_FALSE(CardShown(w, 0));
    if (closeFirst) w.CloseProjectClick();
    w.SetProject(TAlbumProject::LoadFromFile(t.file));
    EXPECT_EQ(w.CurrentSpread(), 0);
    EXPECT_TRUE(CardShown(w, 0));
    const auto* pages = PanelControl<QScrollArea>(w.PagesStrip(), "FPages");
    const auto* themed = PanelControl<TVYXScrollBar>(w.PagesStrip(), "FPagesHScroll");
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(themed, nullptr);
    EXPECT_EQ(themed->Position(), pages->horizontalScrollBar()->value()) << "the themed bar follows";
    EXPECT_EQ(t.modals.Unexpected(), 0);
  }
}

TEST(PagesStripWindow, AnOpenPaintsNoCardPictureItselfTheyArriveOnLaterTurnsAsTheyWerePaintedAtOnce) {
  TestEnv env;
  ModalDriver modals;
  const QString file = SaveObjectsProject(env, QStringLiteral("Objetos"), 3, 0);
  TFrmMain w;
  w.resize(1366, 768);
  w.show();
  QCoreApplication::processEvents();
  CardPictures built(w);
  w.OpenRecentProject(file);
  w.repaint();
  EXPECT_EQ(built.Spreads, 0);
  EXPECT_EQ(built.Covers, 0);
  for (int i = -1; i < 3; ++i) EXPECT_TRUE(w.PagesStrip()->PreviewPending(i)) << i;
  ASSERT_TRUE(WaitUntil([&] { return NonePending(w); }, 10000));
  EXPECT_EQ(built.Spreads, 3);
  EXPECT_EQ(built.Covers, 1);
  QImage white(PageThumbWidth, PageThumbHeight, QImage::Format_RGB32);
  white.fill(Qt::white);
  for (int i = 0; i < 3; ++i) {
    const QImage atOnce = built.AtOnce(i);
    EXPECT_NE(atOnce, white) << i;
    EXPECT_EQ(Shown(w, i), atOnce) << i;
  }
  // The cover card's picture as a change of the cover builds it, at once.
  const QImage cover = Shown(w, -1);
  w.InvalidateCoverPreview();
  EXPECT_EQ(Shown(w, -1), cover);
  EXPECT_EQ(FromQColor(cover.pixelColor(60, 29)), TColor(0x3050C0));
  EXPECT_EQ(modals.Unexpected(), 0);
}

TEST(PagesStripWindow, ClosingOrReplacingTheProjectWithCardPicturesPendingBuildsNoneOfTheOldProject) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "closed");
    TestEnv env;
    ModalDriver modals;
    const QString first = SaveObjectsProject(env, QStringLiteral("Primeiro"), 3, 0);
    const QString second = SaveObjectsProject(env, QStringLiteral("Segundo"), 1, 0x20);
    TFrmMain w;
    w.resize(1366, 768);
    w.show();
    w.OpenRecentProject(first);
    ASSERT_TRUE(WaitUntil([&] { return NonePending(w); }, 10000));
    const QImage before = Shown(w, 0);
    // Every card asks again (as after an edit), and the project goes first.
    CardPictures built(w);
    w.PagesStrip()->InvalidatePagePreview(-2);
    w.repaint();
    ASSERT_TRUE(w.PagesStrip()->PreviewPending(0));
    if (replace) {
      w.OpenRecentProject(second);
      w.repaint();
      const QImage plain = Shown(w, 0);
      EXPECT_EQ(FromQColor(plain.pixelColor(30, 29)), TColor(0xFFFFFF)) << "the old picture is not shown";
      ASSERT_TRUE(WaitUntil([&] { return NonePending(w); }, 10000));
      EXPECT_EQ(Shown(w, 0), built.AtOnce(0));
      EXPECT_NE(Shown(w, 0), before);
    } else {
      w.CloseProjectClick();
      for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
    }
    EXPECT_EQ(built.Spreads, replace ? 1 : 0);
    EXPECT_EQ(built.Covers, replace ? 1 : 0);
    EXPECT_EQ(modals.Unexpected(), 0);
  }
}

// Every spread's thumbnail is built by one refresh, but one at a time: the
// first at once, the others on later turns, each as a build at once paints
// it; a save while some are due writes them all.
TEST(PagesStripWindow, MissingThumbnailsAreBuiltOnePerTurnAndAllBeforeASave) {
  PagesWindow t(5);
  TFrmMain& w = t.w;
  const auto missing = [&] {
    for (int i = 0; i < 5; ++i) w.Session().PageThumbnails().Invalidate(i);
  };
  const auto built = [&] {
    int n = 0;
    for (int i = 0; i < 5; ++i) n += w.Session().PageThumbnails().Find(i) != nullptr;
    return n;
  };
  missing();
  w.Session().BuildMissingPageThumbnails();
  std::vector<QImage> atOnce;
  for (int i = 0; i < 5; ++i) atOnce.push_back(w.Session().PageThumbnails().Thumbnail(i));

  missing();
  w.RefreshPagePreviews();
  EXPECT_EQ(built(), 1);
  EXPECT_FALSE(w.Session().PageThumbnails().Thumbnail(0).isNull());
  QApplication::processEvents();
  EXPECT_EQ(built(), 2);
  ASSERT_TRUE(WaitUntil([&] { return built() == 5; }));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.Session().PageThumbnails().Thumbnail(i), atOnce[size_t(i)]) << i;

  // What is still due can be finished at once, as a save does first.
  missing();
  w.RefreshPagePreviews();
  ASSERT_EQ(built(), 1);
  w.FinishPageThumbnails();
  EXPECT_EQ(built(), 5);
  missing();
  w.RefreshPagePreviews();
  ASSERT_TRUE(w.SaveProjectInternal(false));
  EXPECT_EQ(built(), 5);
  EXPECT_EQ(QDir(PageThumbnailFolder(t.file)).entryList(QDir::Files).size(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(QImage(t.ThumbFile(i)).isNull(), false) << i;
  EXPECT_EQ(t.modals.Unexpected(), 0);
}
