// Disabled menu items look disabled: their text is drawn dimmer than an
// enabled item's, with no embossed copy under it.
#include <gtest/gtest.h>

#include <QAction>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <cstdlib>

#include "app/UMain.h"
#include "support/TestEnv.h"

namespace {

int Distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

struct TRowColours {
  QRgb Background = 0;
  QRgb Text = 0;         // the pixel farthest from the background
  bool Embossed = false; // a pixel beyond the text colour, seen from the background
};

// The colours of one item's row as the menu draws it.
TRowColours RowColours(QMenu& AMenu, QAction* AAction) {
  const QImage img = AMenu.grab().toImage();
  const qreal dpr = img.devicePixelRatio();
  const QRect r = AMenu.actionGeometry(AAction).adjusted(3, 2, -3, -2);  // inside the menu's frame
  const QRect px(int(r.left() * dpr), int(r.top() * dpr), int(r.width() * dpr), int(r.height() * dpr));
  QHash<QRgb, int> counts;
  for (int y = px.top(); y <= px.bottom(); ++y)
    for (int x = px.left(); x <= px.right(); ++x) ++counts[img.pixel(x, y)];
  TRowColours c;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) most = it.value(), c.Background = it.key();
  c.Text = c.Background;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (Distance(it.key(), c.Background) > Distance(c.Text, c.Background)) c.Text = it.key();
  // Antialiased text lies between the background and its colour; an emboss in
  // another colour (white under dark grey) lies outside that span.
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (Distance(it.key(), c.Background) + Distance(it.key(), c.Text) > Distance(c.Text, c.Background) + 24)
      c.Embossed = true;
  return c;
}

void ExpectDimmedWithoutEmboss(QMenu& AMenu, QAction* AEnabled, QAction* ADisabled) {
  AMenu.adjustSize();
  const TRowColours on = RowColours(AMenu, AEnabled), off = RowColours(AMenu, ADisabled);
  SCOPED_TRACE(AMenu.title().toStdString() + ": \"" + AEnabled->text().toStdString() + "\" / \"" +
               ADisabled->text().toStdString() + "\"");
  EXPECT_EQ(on.Background, off.Background);
  // Dimmed: the disabled text stands out from the background clearly less.
  EXPECT_LT(Distance(off.Text, off.Background) + 60, Distance(on.Text, on.Background))
      << std::hex << "enabled text " << on.Text << ", disabled text " << off.Text << ", background " << on.Background;
  EXPECT_FALSE(off.Embossed);
}

}  // namespace

TEST(DisabledLook, MainWindowMenusDimDisabledItemsWithoutEmboss) {
  TestEnv env;
  TFrmMain w;
  int checked = 0;
  for (QAction* top : w.menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu) continue;
    QAction *enabled = nullptr, *disabled = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible() || a->menu()) continue;
      (a->isEnabled() ? enabled : disabled) = a;
    }
    if (!enabled || !disabled) continue;
    ExpectDimmedWithoutEmboss(*menu, enabled, disabled);
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no menu has both an enabled and a disabled item";
}
