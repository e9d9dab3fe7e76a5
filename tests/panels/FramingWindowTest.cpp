// The framing window: its sliders' ranges and events, and "Concluir" hiding it
// (not freeing it) with one close report.
#include <gtest/gtest.h>

#include <QApplication>

#include "panels/UFramingWindow.h"
#include "ui/UVYXControls.h"

TEST(FramingWindow, ReportsSlidersAndHidesOnDone) {
  TFramingWindow w(nullptr);
  EXPECT_EQ(w.size(), QSize(248, 146));
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  int zoomChanges = 0, straightenChanges = 0, closes = 0;
  w.OnZoomChange = [&](QWidget&) { ++zoomChanges; };
  w.OnStraightenChange = [&](QWidget&) { ++straightenChanges; };
  w.OnClose = [&](QWidget&) { ++closes; };
  w.ZoomTrack()->SetPosition(400);
  EXPECT_EQ(w.ZoomTrack()->Position(), 300);
  w.StraightenTrack()->SetPosition(-200);
  EXPECT_EQ(w.StraightenTrack()->Position(), -150);
  EXPECT_EQ(zoomChanges, 1);
  EXPECT_EQ(straightenChanges, 1);

  w.show();
  auto* done = w.findChild<TVYXButton*>(QStringLiteral("FFramingDone"));
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->Caption(), QStringLiteral("Concluir"));
  done->PerformClick();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(closes, 1);
}
