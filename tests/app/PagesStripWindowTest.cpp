// The pages strip through the real window: reordering by a card drop, "+" and
// "-" with their undo steps and prompts, the spread status, and the page
// thumbnail files, which change only when the project is saved.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>

#include "ProjectTestKit.h"
#include "canvas/UWorkPhotoFiles.h"
#include "panels/UPagesStrip.h"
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
    for (int i = 0; i < N; ++i) w.SetPageThumbnail(i, Thumb(i));
    EXPECT_TRUE(w.SaveProjectInternal(false));
  }
  std::vector<int> Order() const {
    std::vector<int> order;
    for (const auto& spread : w.Project()->Spreads()) order.push_back(int(spread->LeftBackgroundColor));
    return order;
  }
  std::vector<int> MemoryThumbs() const {
    std::vector<int> tags;
    for (int i = 0; i < int(w.Project()->Spreads().size()); ++i) tags.push_back(TagOf(w.PageThumbnail(i)));
    return tags;
  }
  QString ThumbFile(int i) const { return PageThumbnailFile(file, i); }
  std::vector<int> FileThumbs(int ACount) const {
    std::vector<int> tags;
    for (int i = 0; i < ACount; ++i) tags.push_back(TagOf(QImage(ThumbFile(i))));
    return tags;
  }
};

void DropCard(QWidget* ATarget, int ASource) {
  QMimeData data;
  data.setData(QString::fromLatin1(PageDragMimeType), QByteArray::number(ASource));
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ATarget, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ATarget, &drop);
}

}  // namespace

TEST(PagesStripWindow, DroppingCardOneOnCardThreeReordersAndTheFilesFollowAtTheSave) {
  PagesWindow t(5);
  TFrmMain& w = t.w;
  w.RegisterUndoStep(std::make_unique<TUndoStep>());
  ASSERT_EQ(w.PagesStrip()->CardCount(), 6);

  DropCard(w.PagesStrip()->Card(3)->findChild<TVYXPaintBox*>(), 1);
  ASSERT_TRUE(WaitUntil([&] { return w.CurrentSpread() == 3; }, 3000));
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
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TagOf(reopened.PageThumbnail(i)), i) << i;
  }

  ASSERT_TRUE(w.SaveProjectInternal(false));
  EXPECT_EQ(t.FileThumbs(5), (std::vector<int>{0, 2, 3, 1, 4}));
  EXPECT_EQ(QDir(PageThumbnailFolder(t.file)).entryList(QDir::Files).size(), 5);
  EXPECT_EQ(t.modals.Unexpected(), 0);
}

TEST(PagesStripWindow, PlusInsertsAfterTheCurrentSpreadAsOneUndoStep) {
  for (const bool gabarito : {false, true}) {
    PagesWindow t(5);
    TFrmMain& w = t.w;
    if (gabarito) {
      w.Project()->Cover().Template().SourceName = QStringLiteral("gabarito.psd");
      t.modals.Click(QStringLiteral("OK"));
    }
    w.RegisterUndoStep(std::make_unique<TUndoStep>());
    w.NavigateToSpread(2);
    w.PagesStrip()->AddPageButton()->OnClick(*w.PagesStrip()->AddPageButton());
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
  w.RegisterUndoStep(std::make_unique<TUndoStep>());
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
  t.w.SpreadStructReinsert(1, std::make_unique<TWatchedSpread>(freed));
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
  t.w.RegisterUndoStep(std::make_unique<TUndoStep>());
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
  w.SetPageThumbnail(0, Thumb(1));
  w.Project()->SetName(QStringLiteral("Salvo"));
  EXPECT_TRUE(w.SaveProjectInternal(false));
  EXPECT_EQ(TAlbumProject::LoadFromFile(file)->Name(), QStringLiteral("Salvo"));
  EXPECT_EQ(TagOf(w.PageThumbnail(0)), 1);
  EXPECT_TRUE(w.Diagnostics().filter(QStringLiteral("Miniatura 0")).size() == 1)
      << w.Diagnostics().join('\n').toStdString();
  EXPECT_EQ(modals.Unexpected(), 0);
}
