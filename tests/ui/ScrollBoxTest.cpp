// Scroll boxes and their themed bars: the box is as large as its area (its
// native bars off), and the themed bar mirrors the box both ways.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"

namespace {

struct TBoxHost {
  QWidget host;
  QScrollArea* box;
  TVYXScrollBar* bar;
  TBoxHost() {
    host.resize(300, 100);
    box = MakeScrollBox(&host, 0x282525, QStringLiteral("box"));
    box->setGeometry(host.rect());
    bar = MakeHScrollBar(&host, box);
    host.show();
    QCoreApplication::processEvents();
  }
  void SetContentWidth(int AWidth) {
    SetScrollContentWidth(box, AWidth);
    QCoreApplication::processEvents();
  }
  QScrollBar* Native() const { return box->horizontalScrollBar(); }
};

}  // namespace

TEST(ScrollBox, FillsItsAreaWithTheNativeBarsOff) {
  TBoxHost h;
  h.SetContentWidth(1000);
  EXPECT_EQ(h.box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(h.box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(h.box->viewport()->size(), QSize(300, 100));
  EXPECT_EQ(h.box->widget()->size(), QSize(1000, 100));
}

TEST(ScrollBox, ThemedBarHidesWhileTheContentFits) {
  TBoxHost h;
  for (const int width : {250, 300}) {
    h.SetContentWidth(width);
    EXPECT_EQ(h.bar->Max(), 0) << width;
    EXPECT_TRUE(h.bar->isHidden()) << width;
  }
  h.SetContentWidth(1000);
  EXPECT_EQ(h.bar->Max(), 700);
  EXPECT_EQ(h.bar->PageSize(), 300);
  EXPECT_FALSE(h.bar->isHidden());
}

TEST(ScrollBox, ThemedBarsPageFollowsTheBoxsSize) {
  TBoxHost h;
  h.SetContentWidth(1000);
  for (const int width : {500, 220}) {
    h.host.resize(width, 100);
    h.box->setGeometry(h.host.rect());
    QCoreApplication::processEvents();
    EXPECT_EQ(h.bar->PageSize(), width);
    EXPECT_EQ(h.bar->Max(), 1000 - width);
  }
}

TEST(ScrollBox, BarAndBoxMoveEachOtherWithoutEcho) {
  TBoxHost h;
  h.SetContentWidth(1000);
  QSignalSpy nativeMoves(h.Native(), &QScrollBar::valueChanged);
  // The box scrolled by code (a wheel, a centring) moves the bar.
  h.Native()->setValue(200);
  EXPECT_EQ(h.bar->Position(), 200);
  EXPECT_EQ(nativeMoves.count(), 1);
  // The bar moved by the user scrolls the box, once.
  h.bar->SetPosition(450);
  EXPECT_EQ(h.Native()->value(), 450);
  EXPECT_EQ(h.box->widget()->x(), -450);
  EXPECT_EQ(nativeMoves.count(), 2);
  EXPECT_EQ(h.bar->Position(), 450);
  // A content that shrinks pulls both back to the new end.
  h.SetContentWidth(500);
  EXPECT_EQ(h.Native()->value(), 200);
  EXPECT_EQ(h.bar->Position(), 200);
  EXPECT_EQ(h.bar->Max(), 200);
}
