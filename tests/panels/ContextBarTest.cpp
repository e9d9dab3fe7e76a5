// The context bar widget without a window: laying out the buttons for a
// selection, dragging by the handle inside its parent, the "more" menu and
// the events of its buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "panels/UContextBar.h"
#include "support/PanelControls.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControlsIcons.h"

namespace {

// The control of an item (a button, or a divider for cbiSep1/cbiSep2), and the "more" menu.
QWidget* Item(const TContextBar& bar, TContextBarItem item) {
  return PanelControl<QWidget>(&bar, qPrintable(ContextBarItemName(item)));
}
TVYXContextMenu* MoreMenu(const TContextBar& bar) { return PanelControl<TVYXContextMenu>(&bar, "FContextMoreMenu"); }

// Sends a mouse event to the handle at a point in the handle's coordinates.
void HandleMouse(TContextBar& bar, QEvent::Type type, QPoint at) {
  QWidget* handle = Item(bar, cbiHandle);
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), QPointF(handle->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(handle, &e);
}

// A click on a bar button.
void ClickItem(TContextBar& bar, TContextBarItem item) {
  QWidget* button = Item(bar, item);
  const QPoint c = button->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(c), QPointF(button->mapToGlobal(c)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(c), QPointF(button->mapToGlobal(c)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  QApplication::sendEvent(button, &release);
}

}  // namespace

TEST(ContextBarWidget, LaysOutTheShownButtonsFromTheLeftAndHidesWithoutAProject) {
  QWidget center;
  center.resize(1000, 700);
  TContextBar bar(&center);
  for (int i = 0; i < cbiCount; ++i) ASSERT_NE(Item(bar, TContextBarItem(i)), nullptr) << i;
  EXPECT_TRUE(bar.isHidden());
  bar.Refresh({true, cbkMultiSlot, true, false});
  EXPECT_FALSE(bar.isHidden());
  const TContextBarItem order[] = {cbiHandle, cbiAlignLeft, cbiAlignTop, cbiAlignRight, cbiAlignBottom, cbiDelete, cbiSep2, cbiMore};
  int right = 0;
  for (TContextBarItem item : order) {
    QWidget* c = Item(bar, item);
    EXPECT_FALSE(c->isHidden()) << item;
    EXPECT_GT(c->x(), right) << item;  // no overlap, in order
    right = c->x() + c->width();
  }
  EXPECT_GT(bar.width(), right);
  EXPECT_LT(bar.width(), right + 8);
  EXPECT_TRUE(Item(bar, cbiFrame)->isHidden());
  const int wide = bar.width();
  // Fewer buttons make a narrower bar; a protected spread disables delete.
  bar.Refresh({true, cbkObject, false, false});
  EXPECT_LT(bar.width(), wide);
  EXPECT_FALSE(Item(bar, cbiDelete)->isEnabled());
  EXPECT_TRUE(Item(bar, cbiMore)->isEnabled());
  EXPECT_TRUE(Item(bar, cbiAlignLeft)->isHidden());
  bar.Refresh({});
  EXPECT_TRUE(bar.isHidden());
}

TEST(ContextBarWidget, DraggingByTheHandleStaysInsideTheParentExceptBelow) {
  QWidget center;
  center.resize(800, 600);
  TContextBar bar(&center);
  bar.Refresh({true, cbkNone, true, false});
  bar.move(300, 400);
  const QPoint grip(5, 5);
  HandleMouse(bar, QEvent::MouseButtonPress, grip);
  EXPECT_TRUE(bar.Dragging());
  struct Case {
    QPoint by;  // the mouse's move from the grip, in the parent's pixels
    QPoint expected;
  };
  const Case cases[] = {
      {{-100, -50}, {200, 350}},
      {{-900, 0}, {0, 400}},
      {{900, 0}, {800 - bar.width(), 400}},
      {{0, -900}, {300, 0}},
      {{0, 900}, {300, 1300}},
  };
  for (const Case& c : cases) {
    // The handle moves with the bar: aim at the parent point, in the handle's coordinates.
    const QPoint target = QPoint(300, 400) + Item(bar, cbiHandle)->pos() + grip + c.by;
    HandleMouse(bar, QEvent::MouseMove, Item(bar, cbiHandle)->mapFrom(&center, target));
    EXPECT_EQ(bar.pos(), c.expected) << c.by.x() << "," << c.by.y();
  }
  HandleMouse(bar, QEvent::MouseButtonRelease, grip);
  EXPECT_FALSE(bar.Dragging());
  const QPoint kept = bar.pos();
  HandleMouse(bar, QEvent::MouseMove, QPoint(-500, -500));
  EXPECT_EQ(bar.pos(), kept);
}

TEST(ContextBarWidget, ButtonsReportTheirCommandsAndTheMoreMenuOpensOnlyWithEntries) {
  QWidget center;
  center.resize(800, 600);
  center.show();
  TContextBar bar(&center);
  std::vector<TContextBarItem> clicked;
  int more = 0;
  bar.OnCommand = [&](TContextBarItem item) { clicked.push_back(item); };
  bar.OnMore = [&] { ++more; };
  bar.Refresh({true, cbkMultiSlot, true, false});
  ClickItem(bar, cbiAlignTop);
  ClickItem(bar, cbiDelete);
  ClickItem(bar, cbiMore);
  EXPECT_EQ(clicked, (std::vector<TContextBarItem>{cbiAlignTop, cbiDelete}));
  EXPECT_EQ(more, 1);
  EXPECT_EQ(Item(bar, cbiAlignTop)->property("Tag").toInt(), 2);
  EXPECT_EQ(Item(bar, cbiAlignRight)->property("Tag").toInt(), 1);
  EXPECT_EQ(ContextBarAlignEdge(cbiAlignTop), 2);
  EXPECT_EQ(ContextBarAlignEdge(cbiAlignRight), 1);
  EXPECT_EQ(ContextBarAlignEdge(cbiAlignBottom), 3);
  EXPECT_EQ(ContextBarAlignEdge(cbiDelete), 0);
  ASSERT_NE(MoreMenu(bar), nullptr);

  bar.PopUpMore({true, cbkMultiSlot, true, false}, true);
  EXPECT_FALSE(MoreMenu(bar)->IsOpen());

  int tag = -1, scope = -1;
  bar.OnMoreItem = [&](int t) { tag = t; };
  bar.OnBackground = [&](int s) { scope = s; };
  bar.Refresh({true, cbkSlot, true, true});
  bar.PopUpMore({true, cbkSlot, true, true}, true);
  EXPECT_TRUE(MoreMenu(bar)->IsOpen());
  TMenuItem& root = MoreMenu(bar)->Items();
  ASSERT_EQ(root.Count(), 8);
  EXPECT_TRUE(root.Items(2)->IsLine());
  root.Items(6)->Click();
  EXPECT_EQ(tag, 5);
  ASSERT_EQ(root.Items(7)->Count(), 3);
  root.Items(7)->Items(2)->Click();
  EXPECT_EQ(scope, 2);
  MoreMenu(bar)->Close();
}
