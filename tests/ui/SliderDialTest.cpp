/*
 * Tests the themed slider and angle dial through synthetic mouse and key events and pixel reads.
 * The Slider helper sizes a TVYXSlider, sets its bounds and counts OnChange calls. Values and x
 * positions convert through a track inset by the thumb radius 7 on each side, so a 214-wide slider
 * has 200 usable pixels. The dial wraps every angle into 0..359 and takes it from where the mouse
 * lies around its centre.
 */
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "ui/UVYXControls.h"

namespace {

struct Slider {
  TVYXSlider s;
  int changes = 0;
  Slider(int min, int max, int width = 214) {
    s.resize(width, 28);
    s.SetMin(min);
    s.SetMax(max);
    s.OnChange = [this](QWidget&) { ++changes; };
  }
};

}  // namespace

TEST(Slider, ValueMapping) {
  Slider sl(0, 200);  // thumb radius 7, usable width 200
  EXPECT_EQ(sl.s.ValueToX(0), 7);
  EXPECT_EQ(sl.s.ValueToX(200), 207);
  // 101 of 0..200 maps to 7 + 101 * 200 / 200 = 108; x 57 reads back as (57 - 7) * 200 / 200 = 50,
  // and an x beyond either end clamps to that bound.
  EXPECT_EQ(sl.s.ValueToX(101), 108);
  EXPECT_EQ(sl.s.XToValue(-50), 0);
  EXPECT_EQ(sl.s.XToValue(500), 200);
  EXPECT_EQ(sl.s.XToValue(57), 50);

  // With Min equal to Max the range is empty: the value sits at x 7 and every x reads as 5.
  Slider flat(5, 5);
  EXPECT_EQ(flat.s.ValueToX(5), 7);
  EXPECT_EQ(flat.s.XToValue(150), 5);
}

TEST(Slider, BoundsMoveTogether) {
  Slider sl(0, 100);
  sl.s.SetPosition(40);
  sl.changes = 0;
  // A Min above Max pushes Max and the position up with it, firing once; a Max below Min pulls
  // both down, firing again.
  sl.s.SetMin(150);
  EXPECT_EQ(sl.s.Max(), 150);
  EXPECT_EQ(sl.s.Position(), 150);
  EXPECT_EQ(sl.changes, 1);
  sl.s.SetMax(-5);
  EXPECT_EQ(sl.s.Min(), -5);
  EXPECT_EQ(sl.s.Position(), -5);
  // The position is already -5, so this fires nothing and the count stays 2.
  sl.s.SetPosition(-5);
  EXPECT_EQ(sl.changes, 2);
}

TEST(Slider, Keys) {
  struct Case {
    // The page step in these cases is a tenth of the range, 10 for 0..100 and 1 for 0..5, and
    // PageUp from 95 stops at Max 100. The arrows move by one, Left and Down downward.
    int min, max, start, key, want;
  } cases[] = {
      {0, 5, 2, Qt::Key_PageUp, 3},     {0, 100, 50, Qt::Key_PageUp, 60}, {0, 100, 50, Qt::Key_PageDown, 40},
      {0, 100, 50, Qt::Key_Home, 0},    {0, 100, 50, Qt::Key_End, 100},   {0, 100, 50, Qt::Key_Left, 49},
      {0, 100, 50, Qt::Key_Down, 49},   {0, 100, 50, Qt::Key_Up, 51},     {0, 100, 50, Qt::Key_Right, 51},
      {0, 100, 95, Qt::Key_PageUp, 100},
  };
  for (const Case& c : cases) {
    Slider sl(c.min, c.max);
    sl.s.SetPosition(c.start);
    SendKey(&sl.s, c.key);
    EXPECT_EQ(sl.s.Position(), c.want) << c.key;
  }
  Slider off(0, 100);
  // A disabled slider ignores keys and stays at 0.
  off.s.setEnabled(false);
  SendKey(&off.s, Qt::Key_End);
  EXPECT_EQ(off.s.Position(), 0);
}

TEST(Slider, DragAndDoubleClickToNeutral) {
  Slider sl(-100, 100);
  // On -100..100, x 157 gives (157 - 7) * 200 / 200 - 100 = 50; the drag to x 300 clamps to 100.
  Press(&sl.s, QPoint(157, 14));
  EXPECT_EQ(sl.s.Position(), 50);
  DragTo(&sl.s, QPoint(300, 14));
  EXPECT_EQ(sl.s.Position(), 100);
  Release(&sl.s, QPoint(300, 14));
  DragTo(&sl.s, QPoint(7, 14));  // no longer dragging
  EXPECT_EQ(sl.s.Position(), 100);

  // Without a neutral value a double-click only sets the clicked position.
  SendMouse(&sl.s, QEvent::MouseButtonDblClick, QPoint(57, 14));
  EXPECT_EQ(sl.s.Position(), -50);
  // With neutral 0, the same double-click snaps to 0 instead of the clicked -50.
  sl.s.SetNeutral(0);
  SendMouse(&sl.s, QEvent::MouseButtonDblClick, QPoint(57, 14));
  EXPECT_EQ(sl.s.Position(), 0);
}

TEST(Slider, NeutralFillRunsFromTheNeutralValue) {
  ThemedParent parent;
  auto* s = new TVYXSlider(&parent);
  s->resize(214, 28);
  s->SetMin(-100);
  s->SetMax(100);
  s->SetNeutral(0);
  const int cy = 14;
  // Neutral 0 sits at x 107 and -50 at x 57, so the accent fill covers 57..107 and the track
  // outside keeps the border colour; at 60 the fill runs 107..167.
  s->SetPosition(-50);  // thumb at 57
  EXPECT_EQ(PixelAt(s, 80, cy), VYXTheme.Accent);
  EXPECT_EQ(PixelAt(s, 104, cy), VYXTheme.Accent);
  EXPECT_EQ(PixelAt(s, 30, cy), VYXTheme.Border);
  EXPECT_EQ(PixelAt(s, 130, cy), VYXTheme.Border);
  s->SetPosition(60);  // thumb at 167
  EXPECT_EQ(PixelAt(s, 110, cy), VYXTheme.Accent);
  EXPECT_EQ(PixelAt(s, 80, cy), VYXTheme.Border);
  // With the second argument false the fill no longer starts at the neutral value: x 30, left of
  // the thumb, takes the accent.
  s->SetNeutral(0, false);
  EXPECT_EQ(PixelAt(s, 30, cy), VYXTheme.Accent);
}

TEST(Slider, GradientTrackEndsAndMiddle) {
  const TColor a = RGBToColor(0, 0, 0), b = RGBToColor(200, 100, 50), c = RGBToColor(255, 255, 255);
  const QVector<TColor> stops{a, b, c};
  // Over the span 7..208 the three stops fall at 7, 107 and 207; x 57 lies halfway from a to b and
  // matches VYXBlend at 128.
  EXPECT_EQ(VYXGradientColorAt(stops, 7, 208, 7), a);
  EXPECT_EQ(VYXGradientColorAt(stops, 7, 208, 107), b);
  EXPECT_EQ(VYXGradientColorAt(stops, 7, 208, 207), c);
  EXPECT_EQ(VYXGradientColorAt(stops, 7, 208, 57), VYXBlend(a, b, 128));

  QWidget parent;
  auto* s = new TVYXSlider(&parent);
  s->resize(215, 28);  // a 201-pixel track from 7 to 207
  s->UseGradientTrack(a, b, c);
  s->SetPosition(25);
  EXPECT_EQ(PixelAt(s, 7, 14), a);
  EXPECT_EQ(PixelAt(s, 107, 14), b);
  EXPECT_EQ(PixelAt(s, 207, 14), c);
  // Disabled, the gradient gives way to the plain track.
  s->setEnabled(false);
  EXPECT_EQ(PixelAt(s, 107, 14), VYXTheme.ControlDisabled);
}

TEST(AngleDial, AnglesAndMouse) {
  TVYXAngleDial dial;
  int changes = 0;
  dial.OnChange = [&](QWidget&) { ++changes; };
  // A new dial starts at 135.
  EXPECT_EQ(dial.Angle(), 135);
  struct Case {
    int set, want;
  } cases[] = {{-90, 270}, {720, 0}, {359, 359}, {-1, 359}, {-721, 359}, {450, 90}};
  for (const Case& c : cases) {
    // Each set wraps by 360 into 0..359: -90 gives 270, 720 gives 0 and 450 gives 90.
    dial.SetAngle(c.set);
    EXPECT_EQ(dial.Angle(), c.want) << c.set;
  }
  EXPECT_EQ(changes, 4);  // -1 and -721 repeat 359

  // The press at the exact centre ends at 90, the same angle the last case left.
  Press(&dial, QPoint(23, 23));  // the centre of a 46 x 46 dial
  EXPECT_EQ(dial.Angle(), 90);
  Release(&dial, QPoint(23, 23));
  dial.SetAngle(0);
  // Angles grow clockwise on screen: below the centre reads 90, left 180 and above 270.
  Press(&dial, QPoint(23, 40));  // straight below
  EXPECT_EQ(dial.Angle(), 90);
  DragTo(&dial, QPoint(5, 23));
  EXPECT_EQ(dial.Angle(), 180);
  DragTo(&dial, QPoint(23, 2));
  EXPECT_EQ(dial.Angle(), 270);
  Release(&dial, QPoint(23, 2));
  // After the release a move no longer turns the dial, and a disabled dial ignores presses.
  DragTo(&dial, QPoint(40, 23));
  EXPECT_EQ(dial.Angle(), 270);
  dial.setEnabled(false);
  Press(&dial, QPoint(40, 23));
  EXPECT_EQ(dial.Angle(), 270);
}
