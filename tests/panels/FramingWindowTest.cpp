// The framing window: its sliders' ranges and events, and "Concluir" hiding it
// (not freeing it) with one close report.
#include <gtest/gtest.h>

#include <QApplication>

#include "panels/UFramingWindow.h"
#include "ui/UVYXControls.h"
#include "support/PanelControls.h"

// The window is built with no parent and kept on the stack, so it can still be queried after
// Concluir hides it.
TEST(FramingWindow, ReportsSlidersAndHidesOnDone) {
  TFramingWindow w(nullptr);
  EXPECT_EQ(w.size(), QSize(248, 146));
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  int zoomChanges = 0, straightenChanges = 0, closes = 0;
  int zoom = 0, straighten = 0;
  w.OnZoomChanged = [&](int APosition) { ++zoomChanges, zoom = APosition; };
  w.OnStraightenChanged = [&](int APosition) { ++straightenChanges, straighten = APosition; };
  w.OnClose = [&](QWidget&) { ++closes; };
  TVYXSlider* zoomTrack = RequiredControl<TVYXSlider>(&w, "FFramingZoom");
  TVYXSlider* straightenTrack = RequiredControl<TVYXSlider>(&w, "FFramingStraighten");
  // Out-of-range positions are clamped, 400 to 300 and -200 to -150, and each slider reports once,
  // carrying the clamped value.
  zoomTrack->SetPosition(400);
  EXPECT_EQ(zoomTrack->Position(), 300);
  straightenTrack->SetPosition(-200);
  EXPECT_EQ(straightenTrack->Position(), -150);
  EXPECT_EQ(zoomChanges, 1);
  EXPECT_EQ(straightenChanges, 1);
  EXPECT_EQ(zoom, 300) << "the events carry the positions";
  EXPECT_EQ(straighten, -150);
  EXPECT_EQ(w.Straighten(), -150);

  w.show();
  auto* done = w.findChild<TVYXButton*>(QStringLiteral("FFramingDone"));
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->Caption(), QStringLiteral("Concluir"));
  // A click on Concluir hides the window and raises OnClose exactly once.
  done->PerformClick();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(closes, 1);
}
