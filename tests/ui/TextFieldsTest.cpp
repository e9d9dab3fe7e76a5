/*
 * Exercises the themed edit, memo and list box wrappers inside a themed parent window. Events
 * report the wrapper frame rather than the inner native widget, and focus and custom colours show
 * in the painted border and face pixels. The memo and list box show their own scroll bar only when
 * content overflows, and keep its range, page size and position in step with wheel and drag
 * scrolling. Each control is created as a child of a stack-allocated Window, which deletes it.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "UiTestKit.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"

namespace {

struct Window : ThemedParent {
  Window() : ThemedParent(QSize(500, 400)) {}
};

}  // namespace

TEST(Edit, EventsFireWithTheFrameAsSender) {
  Window w;
  auto* e = new TVYXEdit(&w);
  QWidget* changedBy = nullptr;
  int changes = 0;
  e->OnChange = [&](QWidget& s) {
    changedBy = &s;
    ++changes;
  };
  e->SetText(QStringLiteral("Família"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(changedBy, e);
  EXPECT_EQ(e->Text(), QStringLiteral("Família"));

  // A key hook can consume a key before the native edit sees it.
  e->OnKeyDown = [](QWidget&, int& key, Qt::KeyboardModifiers) {
    // Setting the key to 0 consumes it, so sending X to the inner edit must leave the text
    // unchanged.
    if (key == Qt::Key_X) key = 0;
  };
  SendKey(e->InnerEdit(), Qt::Key_X);
  EXPECT_EQ(e->Text(), QStringLiteral("Família"));
}

TEST(Edit, FocusAndColours) {
  Window w;
  w.show();
  // Focus only moves inside a shown window, so the test waits for it to be visible before
  // activating it and focusing controls.
  ASSERT_TRUE(WaitUntil([&] { return w.isVisible(); }));
  w.activateWindow();
  auto* e = new TVYXEdit(&w);
  auto* other = new TVYXEdit(&w);
  other->move(0, 100);
  e->show();
  other->show();
  int exits = 0;
  e->OnEditExit = [&](QWidget&) { ++exits; };
  e->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return e->Focused(); }));
  // Pixel (80, 0) lies on the top border, so its colour shows whether the edit has the focus.
  EXPECT_EQ(PixelAt(e, 80, 0), VYXTheme.BorderFocus);
  other->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return !e->Focused(); }));
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(PixelAt(e, 80, 0), VYXTheme.Border);

  // Custom colours show while enabled and editable; disabled paints the theme's.
  e->UseColors(0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF);
  // The second colour passed to UseColors is read back on the top border and the first at (3, 14)
  // inside the face.
  EXPECT_EQ(PixelAt(e, 80, 0), 0x00FF00);
  EXPECT_EQ(PixelAt(e, 3, 14), 0x0000FF);
  e->setEnabled(false);
  EXPECT_EQ(PixelAt(e, 80, 0), VYXTheme.Border);
  EXPECT_EQ(PixelAt(e, 3, 14), VYXTheme.ControlDisabled);
  // The native edit's disabled Base colour is checked too, so that the inner widget paints the
  // same disabled colour as the frame.
  EXPECT_EQ(e->InnerEdit()->palette().color(QPalette::Disabled, QPalette::Base), ToQColor(VYXTheme.ControlDisabled));
  e->setEnabled(true);
  e->SetReadOnly(true);
  EXPECT_EQ(PixelAt(e, 3, 14), VYXTheme.SurfaceAlt);
}

TEST(Memo, BarAppearsOnOverflowAndFollowsDrags) {
  Window w;
  auto* m = new TVYXMemo(&w);
  m->resize(200, 112);
  w.show();
  ASSERT_TRUE(WaitUntil([&] { return m->isVisible(); }));
  TVYXScrollBar* bar = m->ScrollBar();
  EXPECT_FALSE(bar->isVisibleTo(m));
  const int fullWidth = m->InnerMemo()->width();

  QStringList lines;
  for (int i = 0; i < 30; ++i) lines << QStringLiteral("linha %1").arg(i);
  // The text is set on the inner memo rather than through SetText, so the bar must appear through
  // the change notification alone.
  m->InnerMemo()->setPlainText(lines.join('\n'));  // as typing does: the change event syncs
  ASSERT_TRUE(WaitUntil([&] { return bar->isVisibleTo(m); }));
  // Showing the bar narrows the inner memo by exactly the bar width, and clearing the text
  // restores the full width.
  EXPECT_EQ(m->InnerMemo()->width(), fullWidth - VYXTheme.ScrollBarSize);
  const int vis = m->VisibleLines();
  // The bar ranges over the first visible lines that can be reached: with 30 lines and 6 visible,
  // Max would be 24 and PageSize 6.
  EXPECT_EQ(bar->Max(), m->LineCount() - vis);
  EXPECT_EQ(bar->PageSize(), vis);
  EXPECT_GE(m->LineCount(), 30);

  // Dragging the bar scrolls the text by whole lines.
  bar->SetPosition(7);
  EXPECT_EQ(m->FirstVisibleLine(), 7);
  // The wheel scrolls three lines per notch, and the bar follows.
  SendWheel(m->InnerMemo()->viewport(), -120);
  // A delta of -120 is one notch down, which moves three lines: 7 + 3 = 10.
  EXPECT_EQ(m->FirstVisibleLine(), 10);
  EXPECT_EQ(bar->Position(), 10);
  SendWheel(m->InnerMemo()->viewport(), 480);
  EXPECT_EQ(m->FirstVisibleLine(), 0);

  m->SetText(QString());
  EXPECT_FALSE(bar->isVisibleTo(m));
  EXPECT_EQ(m->InnerMemo()->width(), fullWidth);
}

TEST(ListBox, BarOnlyWhenRowsOverflow) {
  Window w;
  auto* l = new TVYXListBox(&w);
  w.show();
  // This is the number of whole rows that fit. Filling exactly that many keeps the bar hidden, and
  // one more row gives a Max of 1.
  const int fits = l->InnerList()->height() / l->ItemHeight();
  QStringList rows;
  for (int i = 0; i < fits; ++i) rows << QStringLiteral("Fonte %1").arg(i);
  l->SetItems(rows);
  EXPECT_FALSE(l->ScrollBar()->isVisibleTo(l));
  rows << QStringLiteral("Mais uma");
  l->SetItems(rows);
  EXPECT_TRUE(l->ScrollBar()->isVisibleTo(l));
  EXPECT_EQ(l->ScrollBar()->Max(), 1);

  for (int i = 0; i < 20; ++i) rows << QStringLiteral("Extra %1").arg(i);
  l->SetItems(rows);
  // The wheel at the top stays at the top; down moves three rows per notch.
  SendWheel(l->InnerList()->viewport(), 120);
  EXPECT_EQ(l->TopIndex(), 0);
  SendWheel(l->InnerList()->viewport(), -120);
  EXPECT_EQ(l->TopIndex(), 3);
  EXPECT_EQ(l->ScrollBar()->Position(), 3);
  l->ScrollBar()->SetPosition(5);
  EXPECT_EQ(l->TopIndex(), 5);
}

TEST(ListBox, ItemHeightLaysOutTheRowsAndTheBar) {
  Window w;
  auto* l = new TVYXListBox(&w);
  w.show();
  QStringList rows;
  for (int i = 0; i < 30; ++i) rows << QStringLiteral("Fonte %1").arg(i);
  l->SetItems(rows);
  for (int h : {30, 17}) {
    l->SetItemHeight(h);
    EXPECT_EQ(l->ItemHeight(), h);
    // Row 1 starts at y = h because row 0 fills 0 to h-1.
    EXPECT_EQ(l->InnerList()->visualItemRect(l->InnerList()->item(1)).top(), h);
    const int fits = l->InnerList()->height() / h;
    EXPECT_EQ(l->ScrollBar()->PageSize(), fits) << h;
    // With 30 rows and, say, 10 fitting, PageSize would be 10 and Max 20.
    EXPECT_EQ(l->ScrollBar()->Max(), 30 - fits) << h;
  }
  // An item height of 0 is raised to 1.
  l->SetItemHeight(0);
  EXPECT_EQ(l->ItemHeight(), 1);
}

TEST(ListBox, SetItemIndexRules) {
  Window w;
  auto* l = new TVYXListBox(&w);
  l->SetItems({"a", "b", "c"});
  int changes = 0;
  QWidget* sender = nullptr;
  l->OnSelectionChange = [&](QWidget& s) {
    ++changes;
    sender = &s;
  };
  l->SetItemIndex(1);
  EXPECT_EQ(l->ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(sender, l);
  // The out-of-range indices 3, -2 and 100 are ignored and keep the selection at 1, while -1
  // clears it.
  for (int bad : {3, -2, 100}) {
    l->SetItemIndex(bad);
    EXPECT_EQ(l->ItemIndex(), 1) << bad;
  }
  l->SetItemIndex(-1);
  EXPECT_EQ(l->ItemIndex(), -1);
  EXPECT_TRUE(l->InnerList()->selectedItems().isEmpty());
}
