/*
 * Tests the combo box's drop-down: the popup's size and position, keys in the popup and on the
 * closed control, index clamping, and a deactivation that comes too soon after opening being
 * ignored. ComboFixture shows a 300 x 200 window with one combo, counts OnChange calls, and
 * controls the tick count through ManualClock. The ComboDropDownPlace test checks VYXDropDownRect
 * by itself, and a fixture test checks that the open popup takes that same rect. Each fixture test
 * refills the items with Fill before it drops the list down.
 */
#include <gtest/gtest.h>

#include <QListWidget>

#include "UiTestKit.h"
#include "platform/Monitors.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"

namespace {

// A clock the test moves by hand.
struct ManualClock {
  // Starts at 1000 rather than 0, so a tick value of zero never occurs; tests move it forward with
  // += to step past timing thresholds.
  quint64 now = 1000;
  ManualClock() {
    // Every tick-count read goes to this lambda while the clock is alive, so captured this must
    // outlive every such read.
    VYXSetTickCountSource([this] { return now; });
  }
  // An empty function hands the tick source back before the next test begins.
  ~ManualClock() { VYXSetTickCountSource({}); }
};

struct ComboFixture : ::testing::Test {
  // Declared first, so it is built before the combo and destroyed after the window, which owns the
  // combo and is destroyed first.
  ManualClock clock;
  QWidget window;
  // The window is the parent and deletes the combo, so no delete is written here.
  TVYXComboBox* combo = new TVYXComboBox(&window);
  int changes = 0;
  void SetUp() override {
    window.resize(300, 200);
    window.show();
    combo->OnChange = [this](QWidget& s) {
      // The sender handed to OnChange must be the combo itself.
      EXPECT_EQ(&s, combo);
      ++changes;
    };
  }
  void Fill(int n) {
    // Clears the list first, so a call replaces the items instead of adding to them; captions run
    // from "Item 0" to "Item n-1".
    combo->Items().clear();
    for (int i = 0; i < n; ++i) combo->Items() << QStringLiteral("Item %1").arg(i);
  }
};

}  // namespace

TEST_F(ComboFixture, PopupHeightAndScrolling) {
  Fill(3);
  combo->DropDown();
  ASSERT_TRUE(combo->Dropped());
  // Each row is 22 px high, plus 2 px of frame: 3 items give 3 * 22 + 2 = 68.
  EXPECT_EQ(combo->Popup()->height(), 3 * 22 + 2);
  EXPECT_EQ(combo->Popup()->width(), combo->width());
  // The popup starts 1 px below the box's last row, at the box's left edge.
  EXPECT_EQ(combo->Popup()->pos(), combo->mapToGlobal(QPoint(0, combo->height() + 1)));
  combo->CloseUp();
  // CloseUp destroys the popup, so the pointer goes back to null rather than only hiding the
  // popup.
  EXPECT_EQ(combo->Popup(), nullptr);

  Fill(20);
  combo->DropDown();
  // At most 8 rows are shown: 20 items give 8 * 22 + 2 = 178, and the other rows scroll.
  EXPECT_EQ(combo->Popup()->height(), 8 * 22 + 2);
  EXPECT_EQ(combo->PopupList()->count(), 20);
  combo->CloseUp();

  Fill(0);
  combo->DropDown();
  // With no items, DropDown does not open anything.
  EXPECT_FALSE(combo->Dropped());
}

// The list opens under its box, else over it, inside the work area: a
// 1366 x 768 screen with a 40 px panel at the bottom, and a box at a
// screen's right edge.
TEST(ComboDropDownPlace, UnderOrOverTheBoxInsideTheWorkArea) {
  // small is 1366 x 768 minus the 40 px panel, so its last row is y 727; right is a second screen
  // that starts at x 1920.
  const QRect small(0, 0, 1366, 728), right(1920, 0, 1280, 1024);
  const QSize list(544, 8 * 22 + 2);
  struct Case {
    const char* name;
    QRect box, area;
    QSize list;
    QRect expected;
  };
  const Case cases[] = {
      {"under the box", QRect(411, 200, 544, 28), small, list, QRect(411, 229, 544, 178)},
      {"under, the list's last row on the area's last", QRect(411, 521, 544, 28), small, list,
       QRect(411, 550, 544, 178)},
      {"over the box when below has no room", QRect(411, 600, 544, 28), small, list, QRect(411, 421, 544, 178)},
      {"a box past the right edge of the area", QRect(1300, 200, 200, 28), small, QSize(200, 90),
       QRect(1166, 229, 200, 90)},
      {"at the right edge of the second screen", QRect(3100, 900, 180, 28), right, QSize(180, 178),
       QRect(3020, 721, 180, 178)},
      {"a box left of the area", QRect(1800, 100, 180, 28), right, QSize(180, 90), QRect(1920, 129, 180, 90)},
      {"the larger side, shortened, when neither holds it", QRect(0, 60, 180, 28), QRect(0, 0, 800, 200),
       QSize(180, 178), QRect(0, 89, 180, 111)},
      {"a box under the area's bottom", QRect(0, 900, 180, 28), small, QSize(180, 178), QRect(0, 550, 180, 178)},
      {"a list wider than the area", QRect(0, 100, 180, 28), QRect(0, 0, 150, 700), QSize(180, 90),
       QRect(0, 129, 150, 90)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRect got = VYXDropDownRect(c.box, c.list, c.area);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(c.area.contains(got));
    // The list may overlap its box only when the box itself is not wholly inside the area.
    EXPECT_FALSE(got.intersects(c.box) && c.area.contains(c.box));
  }
}

// The combo's list takes that place on its screen.
TEST_F(ComboFixture, TheListOpensUnderOrOverItsBoxInsideTheWorkArea) {
  Fill(20);
  const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
  // The first area has room under the box. The second starts 20 px above the box's bottom, so the
  // box is not inside it and the list must be clamped.
  for (const QRect& area : {QRect(box.left() - 10, box.top() - 300, 1366, 728),
                            QRect(box.right() - 100, box.bottom() - 20, 400, 400)}) {
    // The provider stands in for the screen's work area at any point; it is reset after the loop
    // so later tests see the real screens.
    SetWorkAreaProvider([area](const QPoint&) { return area; });
    combo->DropDown();
    ASSERT_NE(combo->Popup(), nullptr);
    EXPECT_EQ(combo->Popup()->geometry(), VYXDropDownRect(box, QSize(combo->width(), 8 * 22 + 2), area));
    EXPECT_TRUE(area.contains(combo->Popup()->geometry()));
    combo->CloseUp();
  }
  SetWorkAreaProvider({});
}

TEST_F(ComboFixture, EscapeAndEnterInThePopup) {
  Fill(5);
  combo->SetItemIndex(1);
  // Resets the count after SetItemIndex so that only changes from the popup are counted.
  changes = 0;
  combo->DropDown();
  combo->PopupList()->setCurrentRow(3);
  SendKey(combo->PopupList(), Qt::Key_Escape);
  EXPECT_FALSE(combo->Dropped());
  // Escape drops the row highlighted in the popup and keeps the old index.
  EXPECT_EQ(combo->ItemIndex(), 1);

  combo->DropDown();
  // Reopening highlights the combo's current item.
  EXPECT_EQ(combo->PopupList()->currentRow(), 1);
  combo->PopupList()->setCurrentRow(3);
  SendKey(combo->PopupList(), Qt::Key_Enter);
  EXPECT_FALSE(combo->Dropped());
  EXPECT_EQ(combo->ItemIndex(), 3);
  // Enter commits the highlighted row and fires OnChange exactly once.
  EXPECT_EQ(changes, 1);

  // Enter with no highlighted row closes without a change.
  combo->SetItemIndex(-1);
  changes = 0;
  combo->DropDown();
  SendKey(combo->PopupList(), Qt::Key_Return);
  EXPECT_FALSE(combo->Dropped());
  EXPECT_EQ(changes, 0);
}

TEST_F(ComboFixture, KeysOnTheClosedControl) {
  Fill(3);
  SendKey(combo, Qt::Key_Down);
  EXPECT_EQ(combo->ItemIndex(), 0);
  SendKey(combo, Qt::Key_Up);
  EXPECT_EQ(combo->ItemIndex(), -1);
  // Down from -1 picks item 0 and Up from 0 goes back to -1, and each fires once.
  EXPECT_EQ(changes, 2);  // Up from the first item selects nothing and fires
  SendKey(combo, Qt::Key_Up);
  // Up at -1 and Down at the last item do not move, so they fire nothing.
  EXPECT_EQ(changes, 2);
  combo->SetItemIndex(2);
  changes = 0;
  SendKey(combo, Qt::Key_Down);
  EXPECT_EQ(changes, 0);
  SendKey(combo, Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(combo->Dropped());
  combo->CloseUp();
  // Each of these keys opens the list with no modifier held.
  for (int key : {int(Qt::Key_F4), int(Qt::Key_Space), int(Qt::Key_Return)}) {
    SendKey(combo, key);
    EXPECT_TRUE(combo->Dropped()) << key;
    combo->CloseUp();
  }
  combo->setEnabled(false);
  combo->DropDown();
  EXPECT_FALSE(combo->Dropped());
}

TEST_F(ComboFixture, EarlyDeactivationIsIgnored) {
  Fill(3);
  combo->DropDown();
  // 349 ms after DropDown the deactivation is refused; at 350 it closes the list.
  clock.now += 349;
  combo->PopupDeactivate();
  EXPECT_TRUE(combo->Dropped());
  clock.now += 1;
  combo->PopupDeactivate();
  EXPECT_FALSE(combo->Dropped());
  // A press outside the popup is such a deactivation.
  combo->DropDown();
  clock.now += 400;
  SendMouse(combo->Popup(), QEvent::MouseButtonPress, QPoint(-50, -50));
  EXPECT_FALSE(combo->Dropped());
  // Closed from outside at once (e.g. the application quits): never refused.
  combo->DropDown();
  // close() returning true shows that an outside close is never vetoed, however soon it comes
  // after opening.
  EXPECT_TRUE(combo->Popup()->close());
  EXPECT_FALSE(combo->Dropped());
  EXPECT_EQ(combo->Popup(), nullptr);
}

TEST_F(ComboFixture, TextAndClamping) {
  EXPECT_EQ(combo->Text(), QString());
  Fill(3);
  // The index is clamped to the range -1 .. count - 1: 10 becomes 2 and -7 becomes -1.
  combo->SetItemIndex(10);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), QStringLiteral("Item 2"));
  combo->SetItemIndex(-7);
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->SetItemIndex(2);
  combo->Items().removeLast();
  // Removing the item under the index leaves it out of range; Text then gives an empty string and
  // does not fail.
  EXPECT_EQ(combo->Text(), QString());
  // A click toggles the popup.
  ClickAt(combo, QPoint(10, 10));
  EXPECT_TRUE(combo->Dropped());
  ClickAt(combo, QPoint(10, 10));
  EXPECT_FALSE(combo->Dropped());
}
