// The window's shell widgets without a window: the start screen's cards and
// buttons, the guided bar and the right panel's tabs report the user's acts
// with their values.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <stdexcept>
#include <string>

#include "panels/UGuidedBar.h"
#include "panels/URightPanel.h"
#include "panels/UStartScreen.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"

namespace {

// The named control; the test stops where it is missing.
template <class T>
T* Find(const QWidget& AParent, const char* AName) {
  T* control = PanelControl<T>(&AParent, AName);
  if (!control) throw std::runtime_error(std::string("missing control ") + AName);
  return control;
}

QList<QWidget*> Cards(const TStartScreen& AScreen) {
  return Find<QScrollArea>(AScreen, "FRecentScroll")->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

TEST(ShellPanels, StartScreenReportsItsButtonsAndCardsWithTheirPaths) {
  TestEnv env;
  TStartScreen screen(nullptr);
  screen.resize(1000, 700);
  QStringList acts;
  screen.OnNew = [&] { acts << QStringLiteral("new"); };
  screen.OnOpen = [&] { acts << QStringLiteral("open"); };
  screen.OnOpenRecent = [&](const QString& path) { acts << QStringLiteral("open ") + path; };
  screen.OnRemoveRecent = [&](const QString& path) { acts << QStringLiteral("remove ") + path; };
  const QString a = env.Path(QStringLiteral("a.vyxa")), b = env.Path(QStringLiteral("b.vyxa"));
  screen.Refresh({{a, QString()}, {b, env.Path(QStringLiteral("sem capa.png"))}});
  screen.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(Find<QWidget>(screen, "FRecentHost")->isHidden());
  ASSERT_EQ(Cards(screen).size(), 2);

  ClickAt(Find<QWidget>(screen, "FBtnNew"), QPoint(10, 10));
  ClickAt(Find<QWidget>(screen, "FBtnOpen"), QPoint(10, 10));
  ClickAt(Cards(screen)[1], QPoint(4, 4));
  ClickAt(Cards(screen)[0]->findChildren<QLabel*>()[1], QPoint(2, 2));
  // The card menu's one item removes the card it was opened on.
  auto* menu = Find<TVYXContextMenu>(screen, "FRecentPopup");
  SendMouse(Cards(screen)[1]->findChildren<QLabel*>()[0], QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton);
  ASSERT_TRUE(menu->IsOpen());
  menu->Items().Items(0)->Click();
  menu->Close();
  EXPECT_EQ(acts, (QStringList{QStringLiteral("new"), QStringLiteral("open"), QStringLiteral("open ") + b,
                               QStringLiteral("open ") + a, QStringLiteral("remove ") + b}));

  // No projects: the row goes.
  screen.Refresh({});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Find<QWidget>(screen, "FRecentHost")->isHidden());
  EXPECT_TRUE(Cards(screen).isEmpty());
}

TEST(ShellPanels, GuidedBarShowsItsActionsInGuidedModeAndReportsThem) {
  TGuidedBar bar(nullptr);
  bar.resize(600, 34);
  bar.show();
  QStringList acts;
  bar.OnToggle = [&](bool on) { acts << (on ? QStringLiteral("guided") : QStringLiteral("free")); };
  bar.OnSuggest = [&] { acts << QStringLiteral("suggest"); };
  bar.OnFill = [&](int page) { acts << QStringLiteral("fill %1").arg(page); };
  auto* actions = Find<QWidget>(bar, "FGuidedActionsPanel");
  EXPECT_TRUE(actions->isHidden());

  ClickAt(Find<QWidget>(bar, "FGuidedToggle"), QPoint(10, 10));
  EXPECT_EQ(acts, QStringList{QStringLiteral("guided")});
  bar.SetGuided(true);
  EXPECT_FALSE(actions->isHidden());
  EXPECT_EQ(acts.size(), 1);  // already on: the switch reports nothing more
  const struct {
    const char* Button;
    const char* Act;
  } buttons[] = {{"FGuidedSuggestBtn", "suggest"}, {"FGuidedFillLeftBtn", "fill 0"}, {"FGuidedFillRightBtn", "fill 1"}};
  for (const auto& c : buttons) {
    acts.clear();
    ClickAt(Find<QWidget>(bar, c.Button), QPoint(10, 10));
    EXPECT_EQ(acts, QStringList{QString::fromLatin1(c.Act)}) << c.Button;
  }
  bar.SetSuggestEnabled(false);
  bar.SetFillEnabled(false);
  acts.clear();
  for (const auto& c : buttons) ClickAt(Find<QWidget>(bar, c.Button), QPoint(10, 10));
  EXPECT_TRUE(acts.isEmpty());

  bar.SetGuided(false);
  EXPECT_TRUE(actions->isHidden());
  EXPECT_FALSE(Find<TVYXToggleSwitch>(bar, "FGuidedToggle")->Checked());
}

TEST(ShellPanels, RightPanelShowsOneViewPerTab) {
  TestEnv env;
  TRightPanel panel(nullptr);
  panel.resize(322, 700);
  panel.show();
  QCoreApplication::processEvents();
  QWidget* views[] = {Find<QWidget>(panel, "FRightScroll"), Find<QWidget>(panel, "FObjectsHost"),
                      Find<QWidget>(panel, "FElementsHost")};
  QList<int> asked;
  panel.OnSelectTab = [&](int tab) { asked << tab; };
  ClickAt(Find<QWidget>(panel, "FRightTabsBox"), QPoint(20, 300));
  EXPECT_EQ(asked, QList<int>{2});
  EXPECT_EQ(panel.Tab(), 0);  // the panel waits for the window's answer
  const struct {
    int Tab;
    bool Changed;
    int Shown;
  } cases[] = {{2, true, 2}, {2, false, 2}, {-1, false, 2}, {3, false, 2}, {1, true, 1}, {0, true, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(panel.SetTab(c.Tab), c.Changed) << c.Tab;
    EXPECT_EQ(panel.Tab(), c.Shown) << c.Tab;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(views[i]->isVisible(), i == c.Shown) << c.Tab << " view " << i;
  }
}
