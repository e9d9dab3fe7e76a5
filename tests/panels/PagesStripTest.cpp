// The pages strip widget: cards and captions, the marked card, badges, the
// status menu, clicks, the drag threshold, and card drags that show where
// they land and reorder there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <map>

#include "canvas/UStatusLine.h"
#include "panels/UPagesStrip.h"
#include "platform/MenuItems.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXPanels.h"
#include "ui/UVYXWindowLook.h"
#include "ui/UiTestKit.h"

namespace {

struct StripFixture {
  TestEnv env;
  TPagesStrip strip{nullptr};
  StripFixture(std::vector<int> AStatus, bool ACover = true) {
    strip.resize(900, 110);
    strip.OnPreviewPaint = [](int, QPainter& canvas, const QRect& R) { canvas.fillRect(R, Qt::white); };
    strip.show();
    TPagesStripModel model;
    model.CoverEnabled = ACover;
    model.Status = std::move(AStatus);
    strip.Refresh(model);
  }
  TVYXPaintBox* Preview(int AIndex) const { return strip.Card(AIndex)->findChild<TVYXPaintBox*>(); }
  QLabel* Caption(int AIndex) const { return strip.Card(AIndex)->findChild<QLabel*>(); }
};

QMimeData* Payload(int AIndex) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(PageDragMimeType), QByteArray::number(AIndex));
  return data;
}

// Card drags sent to the strip's window, which routes them to the widget
// under the point as a real drag's events are; points are in the cards' box.
struct CardDrag {
  TPagesStrip& Strip;
  QPoint InWindow(int AX) const {
    return PanelControl<QScrollArea>(&Strip, "FPages")->widget()->mapTo(Strip.window(), QPoint(AX, 40));
  }
  // Whether a drag from ASource over AX would be taken.
  bool Over(int AX, int ASource) const {
    std::unique_ptr<QMimeData> data(Payload(ASource));
    QDragMoveEvent move(InWindow(AX), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Strip.window()->windowHandle(), &move);
    return move.isAccepted();
  }
  void Drop(int AX, int ASource) const {
    std::unique_ptr<QMimeData> data(Payload(ASource));
    QDropEvent drop(InWindow(AX), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Strip.window()->windowHandle(), &drop);
  }
  void Leave() const {
    QDragLeaveEvent leave;
    QApplication::sendEvent(Strip.window()->windowHandle(), &leave);
  }
};

}  // namespace

TEST(PagesStripWidget, CardsCaptionsAndTheMarkedCard) {
  for (const bool cover : {true, false}) {
    StripFixture f({0, 0, 0}, cover);
    EXPECT_EQ(f.strip.CardCount(), 4);
    EXPECT_EQ(f.strip.Card(-1)->geometry(), QRect(10, 10, 128, 82));
    EXPECT_EQ(f.Caption(-1)->text(), cover ? QStringLiteral("CAPA") : QStringLiteral("CAPA (novo)"));
    const char* captions[] = {"1 | 2", "3 | 4", "5 | 6"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(f.strip.Card(i)->geometry(), QRect(148 + 138 * i, 10, 128, 82)) << i;
      EXPECT_EQ(f.Preview(i)->geometry(), QRect(4, 4, 120, 58));
      EXPECT_EQ(f.Caption(i)->geometry(), QRect(2, 64, 124, 16));
      EXPECT_EQ(f.Caption(i)->text(), QString::fromLatin1(captions[i]));
    }
    f.strip.HighlightCurrentPage(1, false);
    for (int i = -1; i < 3; ++i) {
      EXPECT_EQ(f.strip.Card(i)->Color(), i == 1 ? TColor(0xFF8800) : TColor(0xFFFFFF)) << i;
      EXPECT_EQ(f.strip.Card(i)->InnerBevel(), i == 1) << i;
    }
    f.strip.HighlightCurrentPage(1, true);
    EXPECT_TRUE(f.strip.Card(-1)->InnerBevel());
    EXPECT_FALSE(f.strip.Card(1)->InnerBevel());
  }
}

// Each message the program writes into the status line, at the widths of
// 1366 and 1920 px screens with 6 and 20 spreads, given without a resize: the
// cards' box and the "+" and "-" buttons never move; the line shows the
// message whole where it fits beside the cards, else its short form (whole in
// the tooltip) beside them or, on a strip full of cards, over their right
// end until its time is up and the heading comes back. Widths are measured
// with the label's own font, whatever font this machine gives it.
TEST(PagesStripWidget, TheStatusLineMovesNothingAndReadsWholeOrShortened) {
  const QString folder = QStringLiteral("/home/fotografo/Clientes 2026/Ana e Pedro/álbum-final");  // 50 characters
  const QStringList messages{
      QStringLiteral("Montagem Guiada desligada"),
      QStringLiteral("Montagem concluída · 60 de 60 fotos distribuídas"),
      QStringLiteral("Montagem não aplicada · 31 de 40 fotos teriam destino"),
      QStringLiteral("Exportando 12 de 21..."),
      QStringLiteral("Exportação concluída: 40 arquivo(s) em ") + folder,
      QStringLiteral("Exportação cancelada: 12 de 61 item(ns)."),
      QStringLiteral("Montagem Guiada LIGADA — adicionar/remover foto recompõe a lâmina"),
      QStringLiteral("PÁGINAS  •  sugestão 2 de 2 (mesmo conjunto de 3 fotos)"),
      QStringLiteral("O quadro selecionado já tem foto — escolha um quadro vazio ou arraste para substituir."),
  };
  for (const int width : {1366, 1920})
    for (const int spreads : {6, 20}) {
      SCOPED_TRACE(std::to_string(width) + " px, " + std::to_string(spreads) + " spreads");
      StripFixture f(std::vector<int>(size_t(spreads), 0));
      f.strip.resize(width, 110);
      QApplication::processEvents();
      auto* status = PanelControl<TVYXElidedLabel>(&f.strip, "FStatus");
      const QRect add(70, 4, 28, 25), remove(102, 4, 28, 25), box(PagesBoxHome, 0, width - PagesBoxHome, 110);
      const int cardsRight = f.strip.Card(spreads - 1)->mapTo(&f.strip, QPoint(128, 0)).x();
      const QFontMetricsF metrics(status->font());
      const auto fits = [&](const QString& text, int room) {
        return std::ceil(metrics.horizontalAdvance(text)) <= room;
      };
      QTimer* due = nullptr;
      for (QTimer* t : f.strip.findChildren<QTimer*>())
        if (t->interval() == PagesStatusOverCardsMs) due = t;
      ASSERT_NE(due, nullptr);
      qsizetype overCards = 0;
      for (const QString& message : messages) {
        SCOPED_TRACE(message.toStdString());
        f.strip.SetStatusText(message);
        EXPECT_EQ(f.strip.StatusText(), message);
        EXPECT_EQ(PanelControl<QWidget>(&f.strip, "FAddPageBtn")->geometry(), add);
        EXPECT_EQ(PanelControl<QWidget>(&f.strip, "FRemovePageBtn")->geometry(), remove);
        EXPECT_EQ(PanelControl<QWidget>(&f.strip, "FPages")->geometry(), box);
        // Read whole or in its short form, never cut, and never over a button.
        const QString shown = status->text();
        EXPECT_TRUE(shown == message || shown == ShortStatusText(message)) << shown.toStdString();
        EXPECT_EQ(status->ShownText(), shown);
        EXPECT_EQ(status->toolTip(), shown == message ? QString() : message);
        EXPECT_FALSE(status->geometry().intersects(add) || status->geometry().intersects(remove));
        const int besideRoom = width - 12 - (cardsRight + 8);
        if (fits(message, besideRoom) || fits(ShortStatusText(message), besideRoom)) {
          // Beside the cards: whole when it fits there; it stays.
          EXPECT_GT(status->x(), cardsRight);
          EXPECT_EQ(shown == message, fits(message, besideRoom));
          EXPECT_FALSE(due->isActive());
        } else {
          // Over the right end of the cards, short, for a while.
          ++overCards;
          EXPECT_EQ(shown, ShortStatusText(message));
          EXPECT_EQ(status->x() + status->contentsRect().right(), width - 12 - 1);
          EXPECT_EQ(status->geometry().right(), width - 1);
          EXPECT_TRUE(status->autoFillBackground());
          EXPECT_TRUE(due->isActive());
          due->start(0);
          QApplication::processEvents();
          EXPECT_EQ(status->text(), PagesStatusHeading);
          EXPECT_EQ(status->geometry(), PagesStatusHome);
          EXPECT_FALSE(status->autoFillBackground());
          EXPECT_EQ(status->toolTip(), message);
          EXPECT_EQ(f.strip.StatusText(), message);
        }
      }
      // A strip full of cards has no room beside them: the line follows the
      // cards as they come and go, and the cards stay where they are.
      if (spreads == 20) {
        EXPECT_EQ(overCards, messages.size());
      }
      const QString done = messages[1];
      f.strip.SetStatusText(done);
      TPagesStripModel model;
      model.Status.assign(size_t(spreads == 6 ? 20 : 6), 0);
      f.strip.Refresh(model);
      const int newCardsRight = f.strip.Card(int(model.Status.size()) - 1)->mapTo(&f.strip, QPoint(128, 0)).x();
      if (spreads == 6) {
        EXPECT_EQ(status->text(), ShortStatusText(done));
        EXPECT_TRUE(due->isActive());
      } else {
        EXPECT_GT(status->x(), newCardsRight);
      }
      EXPECT_EQ(PanelControl<QWidget>(&f.strip, "FPages")->geometry(), box);
      // The heading is given back whole in its corner.
      f.strip.ClearStatusText();
      EXPECT_EQ(status->text(), PagesStatusHeading);
      EXPECT_EQ(status->geometry(), PagesStatusHome);
      EXPECT_EQ(status->toolTip(), QString());
    }
}

// A message over the cards that follows another has its own whole time:
// "Exportação concluída" does not vanish with the time left to the message
// before it.
TEST(PagesStripWidget, ASecondMessageOverTheCardsRestartsTheTimer) {
  StripFixture f(std::vector<int>(20, 0));
  f.strip.resize(1366, 110);
  QApplication::processEvents();
  QTimer* due = nullptr;
  for (QTimer* t : f.strip.findChildren<QTimer*>())
    if (t->interval() == PagesStatusOverCardsMs) due = t;
  ASSERT_NE(due, nullptr);
  f.strip.SetStatusText(QStringLiteral("Exportando 40 de 40..."));
  ASSERT_TRUE(due->isActive()) << "over the cards";
  QThread::msleep(2000);
  f.strip.SetStatusText(QStringLiteral("Exportação concluída: 40 arquivo(s) em /home/fotografo/Clientes 2026"));
  ASSERT_TRUE(due->isActive()) << "over the cards";
  // A coarse timer may fire 5 % early or late: a fresh one has 7.6 s left
  // at least, the first one's two seconds later 6.4 s at most; the bound
  // between them leaves room for a busy machine either way.
  EXPECT_GT(due->remainingTime(), 7000);
}

TEST(PagesStripWidget, BadgesFollowTheStatus) {
  StripFixture f({0, 1, 2});
  // The badge's centre is 11 px inside the preview's top right corner.
  EXPECT_EQ(PixelAt(f.Preview(0), 120 - 11, 11), TColor(0xFFFFFF));
  EXPECT_EQ(PixelAt(f.Preview(1), 120 - 11 + 4, 11 + 1), TColor(0x50C878));
  EXPECT_EQ(PixelAt(f.Preview(2), 120 - 11 + 4, 11 + 1), TColor(0x23A5F5));
  f.strip.SetStatus(0, 1);
  EXPECT_EQ(PixelAt(f.Preview(0), 120 - 11 + 4, 11 + 1), TColor(0x50C878));
}

TEST(PagesStripWidget, AStatusChangeRepaintsItsBadgeWithoutBeingAsked) {
  StripFixture f({0, 0, 0});
  PaintCounter painted(f.Preview(1));
  ASSERT_TRUE(WaitUntil([&] { return painted.Count > 0; })) << "the shown strip paints its cards";
  for (const int status : {2, 1, 0}) {
    SCOPED_TRACE(status);
    QCoreApplication::processEvents();
    painted.Count = 0;
    f.strip.SetStatus(1, status);
    EXPECT_TRUE(WaitUntil([&] { return painted.Count > 0; }));
  }
}

TEST(PagesStripWidget, APreviewIsPaintedOnceUntilItsSpreadChanges) {
  StripFixture f({0, 2, 0});
  std::map<int, int> painted;
  std::map<int, int> red{{0, 10}, {1, 20}, {2, 30}};
  f.strip.OnPreviewPaint = [&](int spread, QPainter& canvas, const QRect& R) {
    ++painted[spread];
    canvas.fillRect(R, QColor(red[spread], 0, 0));
  };
  f.strip.InvalidatePagePreview(-2);
  const auto shown = [&](int i) {
    f.strip.BuildPendingPreviews();
    return PixelAt(f.Preview(i), 20, 20);
  };
  for (int repaint = 0; repaint < 2; ++repaint)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(i), TColor(red[i])) << i;
  EXPECT_EQ(painted, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}}));
  // The badge is drawn over the kept picture at every repaint.
  EXPECT_EQ(PixelAt(f.Preview(1), 120 - 11 + 4, 11 + 1), TColor(0x23A5F5));

  red = {{0, 40}, {1, 50}, {2, 60}};
  f.strip.InvalidatePagePreview(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(i), TColor(i == 1 ? 50 : red[i] - 30)) << i;
  f.strip.InvalidatePagePreview(-2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(i), TColor(red[i])) << i;
  EXPECT_EQ(painted, (std::map<int, int>{{0, 2}, {1, 3}, {2, 2}}));

  red[0] = 70;
  TPagesStripModel model;
  model.Status = {0, 2, 0};
  f.strip.Refresh(model);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown(0), TColor(70)) << "a rebuilt strip paints its previews again";
}

TEST(PagesStripWidget, APaintAsksForItsPreviewAndLaterTurnsBuildEachOnceThoseInViewFirst) {
  StripFixture f(std::vector<int>(10, 0));
  std::vector<int> built;
  f.strip.OnPreviewPaint = [&](int spread, QPainter& canvas, const QRect& R) {
    built.push_back(spread);
    canvas.fillRect(R, QColor(10 + spread, 0, 0));
  };
  f.strip.InvalidatePagePreview(-2);
  // A card out of view is painted first (grab paints it), then those in view,
  // twice: no paint builds a preview, each card shows its plain page.
  ASSERT_TRUE(f.Preview(8)->visibleRegion().isEmpty());
  EXPECT_EQ(PixelAt(f.Preview(8), 20, 20), TColor(0xFFFFFF));
  f.strip.repaint();
  f.strip.repaint();
  EXPECT_EQ(PixelAt(f.Preview(0), 20, 20), TColor(0xFFFFFF));
  EXPECT_TRUE(built.empty());
  std::vector<int> inView;
  for (int i = 0; i < 10; ++i)
    if (!f.Preview(i)->visibleRegion().isEmpty()) inView.push_back(i);
  ASSERT_GE(inView.size(), 3u);
  ASSERT_TRUE(WaitUntil([&] { return !f.strip.PreviewPending(8); }));
  // Each asked once, those in view first; the cards never shown are left.
  std::vector<int> expected = inView;
  expected.push_back(8);
  EXPECT_EQ(built, expected);
  for (const int i : expected) EXPECT_EQ(PixelAt(f.Preview(i), 20, 20), TColor(10 + i)) << i;
  EXPECT_TRUE(f.strip.PreviewPending(9));
}

TEST(PagesStripWidget, AnInvalidatedPreviewShowsItsPictureUntilOneTurnBuildsItAgain) {
  StripFixture f({0, 0, 0});
  std::map<int, int> red{{0, 10}, {1, 20}, {2, 30}}, painted;
  f.strip.OnPreviewPaint = [&](int spread, QPainter& canvas, const QRect& R) {
    ++painted[spread];
    canvas.fillRect(R, QColor(red[spread], 0, 0));
  };
  f.strip.InvalidatePagePreview(-2);
  f.strip.BuildPendingPreviews();
  red[1] = 50;
  // Invalidated twice, and all the cards once, before any turn.
  f.strip.InvalidatePagePreview(1);
  f.strip.repaint();
  EXPECT_EQ(PixelAt(f.Preview(1), 20, 20), TColor(20)) << "the picture before stays until the new one is built";
  f.strip.InvalidatePagePreview(1);
  f.strip.InvalidatePagePreview(-2);
  f.strip.repaint();
  ASSERT_TRUE(WaitUntil([&] { return !f.strip.PreviewPending(0) && !f.strip.PreviewPending(1) && !f.strip.PreviewPending(2); }));
  EXPECT_EQ(painted, (std::map<int, int>{{0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(PixelAt(f.Preview(1), 20, 20), TColor(50));
}

TEST(PagesStripWidget, TheCoverPictureLeftDueIsBuiltOnALaterTurnAndAHoldBuildsNothingUntilItsRelease) {
  StripFixture f({0, 0});
  int covers = 0, spreads = 0;
  f.strip.OnBuildCoverThumbnail = [&] {
    ++covers;
    QImage picture(120, 58, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 200));
    return picture;
  };
  f.strip.OnPreviewPaint = [&](int, QPainter& canvas, const QRect& R) {
    ++spreads;
    canvas.fillRect(R, Qt::black);
  };
  TPagesStripModel model;
  model.CoverEnabled = true;
  model.CoverThumbnailDue = true;
  model.Status = {0, 0};
  // Held twice, the cards ask for nothing; the last release has them ask.
  f.strip.Refresh(model);
  f.strip.HoldPreviews();
  f.strip.HoldPreviews();
  for (const int holds : {2, 1, 0}) {
    SCOPED_TRACE(holds);
    f.strip.repaint();
    EXPECT_EQ(PixelAt(f.Preview(-1), 60, 2), TColor(0x454545)) << "the empty cover card meanwhile";
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
    WaitUntil([&] { return !f.strip.PreviewPending(-1) && !f.strip.PreviewPending(1); }, holds > 0 ? 100 : 60000);
    EXPECT_EQ(covers, holds > 0 ? 0 : 1);
    EXPECT_EQ(spreads, holds > 0 ? 0 : 2);
    if (holds > 0) f.strip.ReleasePreviews();
  }
  EXPECT_EQ(PixelAt(f.Preview(-1), 60, 2), TColor(0xC80000));
}

TEST(PagesStripWidget, ARefreshKeepsTheCardsOfTheSpreadsStillThere) {
  StripFixture f({0, 0, 0}, false);
  TPageCard* first = f.strip.Card(0);
  TPageCard* second = f.strip.Card(1);
  TPagesStripModel model;
  model.CoverEnabled = true;
  model.Status = {0, 1};
  f.strip.Refresh(model);
  EXPECT_EQ(f.strip.CardCount(), 3);
  EXPECT_EQ(f.strip.Card(0), first);
  EXPECT_EQ(f.strip.Card(1), second);
  EXPECT_EQ(f.strip.Card(2), nullptr);
  EXPECT_EQ(f.Caption(-1)->text(), QStringLiteral("CAPA"));
  model.Status = {0, 1, 0, 2};
  f.strip.Refresh(model);
  EXPECT_EQ(f.strip.CardCount(), 5);
  EXPECT_EQ(f.strip.Card(1), second);
  for (const int i : {2, 3}) {
    ASSERT_NE(f.strip.Card(i), nullptr);
    EXPECT_EQ(f.strip.Card(i)->geometry(), QRect(148 + 138 * i, 10, 128, 82));
  }
  EXPECT_EQ(f.Caption(3)->text(), QStringLiteral("7 | 8"));
}

TEST(PagesStripWidget, StatusMenuEnablesWhatWouldChangeTheSpread) {
  StripFixture f({1, 2, 0});
  std::vector<std::pair<int, int>> chosen;
  f.strip.OnSetStatus = [&](TPagesStrip&, int spread, int status) { chosen.emplace_back(spread, status); };
  auto* popup = PanelControl<TVYXContextMenu>(&f.strip, "FPageReadyPopup");
  ASSERT_NE(popup, nullptr);
  TVYXContextMenu& menu = *popup;
  const struct {
    int spread;
    bool ready, review, clear;
  } cases[] = {{0, false, true, true}, {1, true, false, true}, {2, true, true, false}, {-1, false, false, false}};
  for (const auto& c : cases) {
    SendMouse(c.spread < 0 ? static_cast<QWidget*>(f.Caption(-1)) : f.Caption(c.spread), QEvent::MouseButtonPress,
              QPoint(3, 3), Qt::RightButton);
    ASSERT_TRUE(menu.IsOpen());
    EXPECT_EQ(f.strip.PopupSpreadIndex(), c.spread);
    EXPECT_EQ(menu.Items().Items(0)->Enabled(), c.ready) << c.spread;
    EXPECT_EQ(menu.Items().Items(1)->Enabled(), c.review) << c.spread;
    EXPECT_EQ(menu.Items().Items(2)->Enabled(), c.clear) << c.spread;
    menu.Close();
  }
  SendMouse(f.Preview(0), QEvent::MouseButtonPress, QPoint(3, 3), Qt::RightButton);
  menu.Items().Items(1)->Click();
  menu.Close();
  EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{0, 2}}));
}

TEST(PagesStripWidget, ClickSelectsAndADragStartsFromFivePixels) {
  StripFixture f({0, 0, 0, 0, 0});
  std::vector<int> selected;
  f.strip.OnSelectSpread = [&](TPagesStrip&, int spread) { selected.push_back(spread); };
  int coverPresses = 0;
  f.strip.OnCoverClick = [&](TPagesStrip&) { ++coverPresses; };
  std::vector<int> dragged;
  f.strip.SetDragStarter([&](QWidget&, QMimeData* data) {
    dragged.push_back(data->data(QString::fromLatin1(PageDragMimeType)).toInt());
    delete data;
  });

  ClickAt(f.Caption(2), QPoint(10, 5));
  EXPECT_EQ(selected, std::vector<int>{2});
  ClickAt(f.Preview(-1), QPoint(10, 5));
  EXPECT_EQ(coverPresses, 1);
  EXPECT_EQ(selected.size(), 1u);

  QWidget* preview = f.Preview(1);
  Press(preview, QPoint(20, 20));
  DragTo(preview, QPoint(24, 16));
  EXPECT_TRUE(dragged.empty());
  DragTo(preview, QPoint(20, 25));
  EXPECT_EQ(dragged, std::vector<int>{1});
  Release(preview, QPoint(20, 25));
  EXPECT_EQ(selected.size(), 1u);  // a drag is no click
  // The cover card is never dragged.
  Press(f.Preview(-1), QPoint(20, 20));
  DragTo(f.Preview(-1), QPoint(40, 20));
  EXPECT_EQ(dragged.size(), 1u);
}

TEST(PagesStripWidget, ACardDragShowsWhereItLandsAndDropsThere) {
  StripFixture f({0, 0, 0, 0, 0});
  f.strip.resize(1200, 110);
  std::vector<std::pair<int, int>> moves;
  f.strip.OnReorder = [&](TPagesStrip&, int S, int T) { moves.emplace_back(S, T); };
  const CardDrag drag{f.strip};
  // The cards start at 148, 138 apart with 10 between them.
  const auto onCard = [](int ACard, bool ARightHalf) { return 148 + 138 * ACard + (ARightHalf ? 110 : 10); };
  const struct {
    int source, x;
    int gap;     // where the marker shows, -1 none
    int target;  // the spread's new index, -1 nothing happens
  } cases[] = {
      {1, onCard(3, true), 4, 3},  // onto card 3: after it, the order 0 2 3 1 4
      {1, onCard(3, false), 3, 2},
      {3, onCard(1, false), 1, 1},
      {3, onCard(1, true), 2, 2},
      {1, 148 + 3 * 138 - 5, 3, 2},  // the gap between cards 2 and 3
      {2, 143, 0, 0},                // the gap after the cover card
      {0, 148 + 5 * 138 + 40, 5, 4},  // right of the last card
      {2, onCard(2, false), -1, -1},  // beside its own place
      {2, onCard(2, true), -1, -1},
      {2, onCard(1, true), -1, -1},
      {2, onCard(3, false), -1, -1},
      {2, 60, -1, -1},  // the cover card
  };
  auto* pages = PanelControl<QScrollArea>(&f.strip, "FPages");
  ASSERT_NE(pages, nullptr);
  QWidget* box = pages->viewport();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " at " << c.x);
    moves.clear();
    EXPECT_EQ(drag.Over(c.x, c.source), c.gap >= 0);
    EXPECT_EQ(f.strip.InsertGap(), c.gap);
    ASSERT_EQ(f.strip.InsertMarker()->isVisible(), c.gap >= 0);
    if (c.gap >= 0) {
      // A bar over the cards' height in the middle of the gap.
      const QPoint middle = pages->widget()->mapTo(box, QPoint(143 + 138 * c.gap, 50));
      EXPECT_EQ(f.strip.InsertMarker()->geometry(), QRect(middle.x() - 2, 10, 4, 82));
      EXPECT_EQ(PixelAt(box, middle.x(), middle.y()), TColor(0xFF8800));
    }
    EXPECT_EQ(f.strip.DropIndex(), -1) << "no card is raised under a card drag";
    drag.Drop(c.x, c.source);
    EXPECT_FALSE(f.strip.InsertMarker()->isVisible());
    EXPECT_TRUE(moves.empty());  // queued
    f.strip.PageDragEnd();
    if (c.target >= 0) {
      EXPECT_TRUE(WaitUntil([&] { return !moves.empty(); }));
      EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{c.source, c.target}}));
    } else {
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      EXPECT_TRUE(moves.empty());
    }
  }

  // Leaving the strip takes the marker away; another payload shows none.
  ASSERT_TRUE(drag.Over(143, 3));
  drag.Leave();
  EXPECT_FALSE(f.strip.InsertMarker()->isVisible());
  QMimeData other;
  other.setText(QStringLiteral("3"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.Caption(1), &enter);
  EXPECT_FALSE(enter.isAccepted());
  EXPECT_FALSE(f.strip.InsertMarker()->isVisible());
}
