#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "ui/UVYXControls.h"

namespace {

struct Bar {
  TVYXScrollBar bar;
  int changes = 0;
  Bar(int max, int page, int length = 160) {
    bar.resize(12, length);
    bar.SetMax(max);
    bar.SetPageSize(page);
    bar.OnChange = [this](QWidget&) { ++changes; };
  }
};

}  // namespace

TEST(ScrollBar, ThumbLengthAndPlace) {
  struct Case {
    int max, page, pos, wantTop, wantLen, length = 160;
  } cases[] = {
      {100, 20, 0, 0, 27},         // 20 * 160 / 120 = 26.67
      {100, 20, 100, 133, 27},     // at the end
      {100000, 10, 0, 0, 24},      // never shorter than 24
      {0, 20, 0, 0, 160},          // Min = Max fills the bar
      {100, 1, 0, 0, 20, 20},      // the minimum never passes the bar's length
  };
  for (const Case& c : cases) {
    Bar b(c.max, c.page, c.length);
    b.bar.SetPosition(c.pos);
    const QRect t = b.bar.ThumbRect();
    EXPECT_EQ(t.top(), c.wantTop) << c.max << "/" << c.page;
    EXPECT_EQ(t.height(), c.wantLen) << c.max << "/" << c.page;
    EXPECT_EQ(t.left(), 2);
    EXPECT_EQ(t.width(), 8);
  }
}

TEST(ScrollBar, ClampsAndSetMaxWithoutChange) {
  Bar b(100, 20);
  b.bar.SetPosition(500);
  EXPECT_EQ(b.bar.Position(), 100);
  b.bar.SetPosition(-5);
  EXPECT_EQ(b.bar.Position(), 0);
  EXPECT_EQ(b.changes, 2);
  b.bar.SetPosition(0);
  EXPECT_EQ(b.changes, 2);
  b.bar.SetPosition(80);
  b.bar.SetMax(50);
  EXPECT_EQ(b.bar.Position(), 50);
  EXPECT_EQ(b.changes, 3);  // lowering Max moved the position silently
  b.bar.SetMax(-10);
  EXPECT_EQ(b.bar.Max(), 0);
  b.bar.SetPageSize(0);
  EXPECT_EQ(b.bar.PageSize(), 1);
}

TEST(ScrollBar, PageClicksAndDrag) {
  Bar b(100, 20);
  b.bar.SetPosition(50);
  const QRect t = b.bar.ThumbRect();
  ClickAt(&b.bar, QPoint(5, t.top() - 1));
  EXPECT_EQ(b.bar.Position(), 30);
  // The thumb's bottom edge (exclusive) is outside: pages forward.
  const QRect t2 = b.bar.ThumbRect();
  ClickAt(&b.bar, QPoint(5, t2.bottom() + 1));
  EXPECT_EQ(b.bar.Position(), 50);

  // Drag the thumb to the very end and beyond.
  const QRect t3 = b.bar.ThumbRect();
  Press(&b.bar, QPoint(5, t3.top() + 3));
  EXPECT_TRUE(b.bar.Dragging());
  DragTo(&b.bar, QPoint(5, t3.top() + 3 + 10));
  // The thumb stood at 66 (66.5 to even); 76 of 133 pixels of travel is 57.1.
  EXPECT_EQ(b.bar.Position(), 57);
  DragTo(&b.bar, QPoint(5, 400));
  EXPECT_EQ(b.bar.Position(), 100);
  Release(&b.bar, QPoint(5, 400));
  EXPECT_FALSE(b.bar.Dragging());

  Bar full(0, 20);
  Press(&full.bar, QPoint(5, 80));
  DragTo(&full.bar, QPoint(5, 150));
  EXPECT_EQ(full.changes, 0);
}

TEST(ScrollBar, WheelStepsByWholeNotches) {
  Bar small(100, 2);
  small.bar.SetPosition(50);
  SendWheel(&small.bar, -120);
  EXPECT_EQ(small.bar.Position(), 51);
  Bar big(100, 30);
  big.bar.SetPosition(50);
  SendWheel(&big.bar, 120);
  EXPECT_EQ(big.bar.Position(), 40);
  // Touchpad: small deltas add up to one notch.
  for (int i = 0; i < 3; ++i) SendWheel(&big.bar, -40);
  EXPECT_EQ(big.bar.Position(), 50);
  SendWheel(&big.bar, -60);
  EXPECT_EQ(big.bar.Position(), 50);
}

TEST(ScrollBar, HorizontalUsesTheWidth) {
  TVYXScrollBar bar;
  bar.SetKind(vyxsbHorizontal);
  bar.resize(240, 12);
  bar.SetPageSize(40);  // 40 * 240 / 140 = 68.57
  bar.SetPosition(100);
  EXPECT_EQ(bar.ThumbRect(), QRect(240 - 69, 2, 69, 8));
}

TEST(Hint, PlacementKeepsTheBubbleOnTheDesktop) {
  const QRect desktop(0, 0, 1920, 1080);
  // Inside: unchanged.
  EXPECT_EQ(VYXPlaceHint(QRect(100, 100, 200, 40), desktop, 24), QRect(100, 100, 200, 40));
  // Near the right edge: ends 4 px before it.
  EXPECT_EQ(VYXPlaceHint(QRect(1800, 100, 200, 40), desktop, 24).right() + 1, 1916);
  // Near the bottom: flips above the point by its height plus the gap.
  EXPECT_EQ(VYXPlaceHint(QRect(100, 1060, 200, 40), desktop, 24), QRect(100, 1060 - 64, 200, 40));
  // Wider than the desktop: pinned 4 px from the left.
  EXPECT_EQ(VYXPlaceHint(QRect(50, 10, 3000, 40), desktop, 24).left(), 4);
  // A desktop that starts left of zero (a second monitor).
  EXPECT_EQ(VYXPlaceHint(QRect(-1919, 10, 100, 40), QRect(-1920, 0, 3840, 1080), 24).left(), -1916);
}

TEST(Hint, BlankTextShowsNothingAndTextSizesTheBubble) {
  VYXHideHint();
  TVYXHintWindow* before = VYXHintWindow();
  VYXShowHint(QPoint(10, 10), QStringLiteral("   "));
  EXPECT_EQ(VYXHintWindow(), before);
  if (before) {
    EXPECT_FALSE(before->isVisible());
  }

  VYXShowHint(QPoint(10, 10), QStringLiteral("Mover quadro"));
  TVYXHintWindow* hint = VYXHintWindow();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->Text(), QStringLiteral("Mover quadro"));
  const QRect one = hint->CalcHintRect(500, QStringLiteral("Mover quadro"));
  const QRect two = hint->CalcHintRect(500, QStringLiteral("Mover quadro\nSegunda linha"));
  EXPECT_GT(two.height(), one.height());
  EXPECT_GE(one.width(), 28 + QFontMetrics(hint->font()).horizontalAdvance(QStringLiteral("Mover quadro")));
  VYXShowHint(QPoint(10, 10), QStringLiteral(" "));
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->Text(), QStringLiteral("Mover quadro"));
  VYXHideHint();
  EXPECT_FALSE(hint->isVisible());
}

TEST(Logo, SquareOnTheBackground) {
  EXPECT_TRUE(VYXAppLogoBitmap(0, 0x123456).isNull());
  const QImage logo = VYXAppLogoBitmap(44, 0x123456);
  ASSERT_FALSE(logo.isNull());
  EXPECT_EQ(logo.size(), QSize(44, 44));
  EXPECT_EQ(FromQColor(logo.pixelColor(0, 0)), 0x123456);  // transparent corner
  EXPECT_NE(FromQColor(logo.pixelColor(22, 4)), 0x123456);  // the tile itself
  EXPECT_EQ(VYXAppLogoBitmap(300, 0).size(), QSize(300, 300));
}
