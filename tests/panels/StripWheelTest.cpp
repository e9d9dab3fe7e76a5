// Sideways wheel scrolling of the card strips: 90 px per whole notch, over
// the box and over its cards, nothing when everything fits.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include "panels/UStripWheel.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UiTestKit.h"

namespace {

struct TStrip {
  QWidget host;
  QScrollArea* box;
  QWidget* card;
  TVYXWheelSteps steps;
  TStrip(int contentWidth) {
    host.resize(300, 150);
    box = MakeScrollBox(&host, 0x282525, QStringLiteral("box"));
    box->setGeometry(0, 0, 300, 150);
    card = new QWidget(box->widget());
    card->setGeometry(8, 7, 150, 98);
    SetScrollContentWidth(box, contentWidth);
    auto handler = [this](QWidget&, const QWheelEvent& e, bool& handled) {
      handled = StripWheelScroll(box, steps, e);
    };
    new TWheelHook(box->viewport(), handler);
    new TWheelHook(card, handler);
    host.show();
    QCoreApplication::processEvents();
  }
  int Position() const { return box->horizontalScrollBar()->value(); }
};

}  // namespace

TEST(StripWheel, MovesNinetyPixelsPerWholeNotchOverTheBoxAndItsCards) {
  struct TCase {
    const char* Name;
    std::vector<int> Deltas;
    int Moved;  // position change from 500
  };
  const std::vector<TCase> cases{
      {"one notch away", {120}, -90},
      {"one notch towards", {-120}, 90},
      {"three notches in one event", {360}, -270},
      {"a half notch alone", {60}, 0},
      {"six touchpad events of 20", {-20, -20, -20, -20, -20, -20}, 90},
      {"two halves", {60, 60}, -90},
  };
  for (bool overCard : {false, true}) {
    for (const TCase& c : cases) {
      TStrip strip(2000);
      strip.box->horizontalScrollBar()->setValue(500);
      QWidget* target = overCard ? strip.card : strip.box->viewport();
      for (int d : c.Deltas) SendWheel(target, d, QPoint(10, 10));
      EXPECT_EQ(strip.Position(), 500 + c.Moved) << c.Name << (overCard ? " over a card" : "");
    }
  }
  // The box's own bar clamps the position.
  TStrip strip(2000);
  SendWheel(strip.box->viewport(), 360);
  EXPECT_EQ(strip.Position(), 0);
}

TEST(StripWheel, LeavesTheEventUnhandledWhenEverythingFits) {
  TStrip strip(280);
  QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  EXPECT_FALSE(StripWheelScroll(strip.box, strip.steps, e));
  EXPECT_FALSE(StripWheelScroll(nullptr, strip.steps, e));
  // Nothing was collected while it fitted: a later half notch on a long strip
  // still moves nothing.
  SetScrollContentWidth(strip.box, 2000);
  QCoreApplication::processEvents();
  strip.box->horizontalScrollBar()->setValue(300);
  SendWheel(strip.card, 60);
  EXPECT_EQ(strip.Position(), 300);
}
