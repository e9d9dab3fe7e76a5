// The template strip widget: the menu's record of a card freed by a rebuild,
// card names as plain text, and centring when no card is outlined.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "model/UTemplateLibrary.h"
#include "panels/UTemplateStrip.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UiTestKit.h"

namespace {

// Templates of 1, 2, 1, 2, ... frames named "t0", "t1", ...
void Fill(TTemplateLibrary& lib, int count) {
  // Template i gets i % 2 + 1 slots: one for even i, two for odd i. The second slot starts at x
  // 0.55, beside the first at 0.05.
  for (int i = 0; i < count; ++i) {
    auto tpl = std::make_unique<TAlbumTemplate>();
    tpl->Name = QStringLiteral("t%1").arg(i);
    for (int k = 0; k <= i % 2; ++k) tpl->AddSlot(0.05 + 0.5 * k, 0.1, 0.4, 0.8);
    lib.Items.push_back(std::move(tpl));
  }
}

QList<QWidget*> Cards(const TTemplateStrip& strip) {
  // Direct children only, so each card counts once and its inner labels are not counted.
  return PanelControl<QScrollArea>(&strip, "FTemplateScroll")->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

TEST(TemplateStripWidget, ARebuildFreesTheCardWhoseMenuIsOpen) {
  TestEnv env;
  TTemplateLibrary lib;
  Fill(lib, 3);
  TTemplateStrip strip(nullptr, 0x282525);
  strip.resize(600, 128);
  strip.show();
  TVYXContextMenu menu;
  menu.Items().Add(QStringLiteral("Renomear..."));
  // A right click on a card passes the part clicked and the point. The menu is anchored on that
  // part, here the card's name label.
  strip.OnTemplateMenu = [&](TTemplateStrip&, QWidget& part, const QPoint& at) {
    menu.SetPopupComponent(&part);
    menu.PopUp(at.x(), at.y());
  };
  strip.Rebuild(lib, 0);
  QLabel* name = Cards(strip)[1]->findChild<QLabel*>();
  SendMouse(name, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton);
  ASSERT_TRUE(menu.IsOpen());
  ASSERT_EQ(menu.PopupComponent(), name);

  // The rebuild replaces the cards while the menu is still open. After the deferred deletions run,
  // the menu's popup component reads null rather than pointing at the freed label.
  strip.Rebuild(lib, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(menu.PopupComponent(), nullptr);
  EXPECT_EQ(Cards(strip).size(), 3);
  menu.Close();
}

TEST(TemplateStripWidget, CardNamesAreShownAsPlainText) {
  TTemplateLibrary lib;
  auto tpl = std::make_unique<TAlbumTemplate>();
  // A name that looks like markup must be shown literally, so the label keeps the raw text and
  // uses Qt::PlainText.
  tpl->Name = QStringLiteral("<i>x</i>");
  tpl->AddSlot(0.1, 0.1, 0.8, 0.8);
  lib.Items.push_back(std::move(tpl));
  TTemplateStrip strip(nullptr, 0x282525);
  strip.Rebuild(lib, 0);
  const QLabel* name = Cards(strip)[0]->findChild<QLabel*>();
  EXPECT_EQ(name->text(), QStringLiteral("<i>x</i>"));
  EXPECT_EQ(name->textFormat(), Qt::PlainText);
}

TEST(TemplateStripWidget, CentringWithoutAShownMatchLeavesTheStripAlone) {
  TTemplateLibrary lib;
  Fill(lib, 20);
  TTemplateStrip strip(nullptr, 0x282525);
  strip.resize(600, 128);
  strip.show();
  // Of 20 templates, only the odd indices have two slots, so 10 cards remain.
  strip.Rebuild(lib, 2);  // only the two-frame templates (odd indices)
  ASSERT_EQ(Cards(strip).size(), 10);
  auto* box = PanelControl<QScrollArea>(&strip, "FTemplateScroll");
  ASSERT_NE(box, nullptr);
  QScrollBar* bar = box->horizontalScrollBar();
  // The maximum is above 300 so that setting 300 is not clamped and a reset to 0 can be seen.
  ASSERT_GT(bar->maximum(), 300);
  const struct {
    int matched;
    int expected;
  } cases[] = {{-1, 300}, {4, 300}, {1, 0}};  // none, filtered out, the first card shown
  for (const auto& c : cases) {
    SCOPED_TRACE(c.matched);
    bar->setValue(300);
    strip.SetMatchedTemplate(c.matched, true);
    EXPECT_EQ(bar->value(), c.expected);
  }
}
