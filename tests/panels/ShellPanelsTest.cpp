// The window's shell widgets without a window: the start screen's cards and
// buttons, the guided bar and the right panel's tabs and elements view report
// the user's acts with their values; the elements view's menus are filled
// from the values they are opened with.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <stdexcept>
#include <string>

#include "panels/UElementsPanel.h"
#include "panels/UGuidedBar.h"
#include "panels/URightPanel.h"
#include "panels/UStartScreen.h"
#include "platform/MenuItems.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"

namespace {

// The named control; the test stops where it is missing.
template <class T>
T* Find(const QWidget& AParent, const char* AName) {
  // PanelControl looks the control up by object name under AParent. A null result becomes an
  // exception carrying the name, so gtest fails the running test with a readable message instead
  // of dereferencing null later.
  T* control = PanelControl<T>(&AParent, AName);
  if (!control) throw std::runtime_error(std::string("missing control ") + AName);
  return control;
}

QList<QWidget*> Cards(const TStartScreen& AScreen) {
  // Only the direct children of the recent list's content widget count as cards, so the labels
  // nested in each card are not counted. The test relies on the cards following the order given to
  // Refresh: index 1 is the card for b.
  return Find<QScrollArea>(AScreen, "FRecentScroll")->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

}  // namespace

// Every handler appends one entry to acts, so the final comparison checks which acts fired, their
// order and the path each one carried.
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
  // Refresh takes pairs of a project path and a cover image path. The first entry has an empty
  // cover and the second names one; both still become cards.
  screen.Refresh({{a, QString()}, {b, env.Path(QStringLiteral("sem capa.png"))}});
  screen.show();
  // Lets the show and its layout settle before visibility and card counts are read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(Find<QWidget>(screen, "FRecentHost")->isHidden());
  // ASSERT rather than EXPECT, because the clicks below index Cards(screen)[1] and [0] and would
  // crash on a shorter list.
  ASSERT_EQ(Cards(screen).size(), 2);

  ClickAt(Find<QWidget>(screen, "FBtnNew"), QPoint(10, 10));
  ClickAt(Find<QWidget>(screen, "FBtnOpen"), QPoint(10, 10));
  // A click on the second card's body reports "open" with b's path.
  ClickAt(Cards(screen)[1], QPoint(4, 4));
  // A click on the second label inside the first card also reports a's path, so clicks on a card's
  // labels reach the card's open act.
  ClickAt(Cards(screen)[0]->findChildren<QLabel*>()[1], QPoint(2, 2));
  // The card menu's one item removes the card it was opened on.
  auto* menu = Find<TVYXContextMenu>(screen, "FRecentPopup");
  // A right-button press on a label of the second card opens the card menu. Clicking its first
  // item then reports "remove" with b's path, the card the menu was opened on.
  SendMouse(Cards(screen)[1]->findChildren<QLabel*>()[0], QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton);
  ASSERT_TRUE(menu->IsOpen());
  menu->Items().Items(0)->Click();
  // Closes the menu so that no popup is left open when the test ends.
  menu->Close();
  EXPECT_EQ(acts, (QStringList{QStringLiteral("new"), QStringLiteral("open"), QStringLiteral("open ") + b,
                               QStringLiteral("open ") + a, QStringLiteral("remove ") + b}));

  // No projects: the row goes.
  screen.Refresh({});
  // Cards dropped by the empty Refresh are only gone from the child list once the pending
  // DeferredDelete events are delivered. Without this flush, Cards could still count them.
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
  // The actions panel starts hidden while the bar is not in guided mode.
  auto* actions = Find<QWidget>(bar, "FGuidedActionsPanel");
  EXPECT_TRUE(actions->isHidden());

  // The click flips the switch and reports true at once. The actions panel is only shown when the
  // owner answers with SetGuided, as the next lines check.
  ClickAt(Find<QWidget>(bar, "FGuidedToggle"), QPoint(10, 10));
  EXPECT_EQ(acts, QStringList{QStringLiteral("guided")});
  bar.SetGuided(true);
  EXPECT_FALSE(actions->isHidden());
  EXPECT_EQ(acts.size(), 1);  // already on: the switch reports nothing more
  // Each button paired with the single act its click must report. The fill buttons carry page 0
  // for the left one and 1 for the right one.
  const struct {
    const char* Button;
    const char* Act;
  } buttons[] = {{"FGuidedSuggestBtn", "suggest"}, {"FGuidedFillLeftBtn", "fill 0"}, {"FGuidedFillRightBtn", "fill 1"}};
  for (const auto& c : buttons) {
    // Cleared for each case so that every click is checked on its own.
    acts.clear();
    ClickAt(Find<QWidget>(bar, c.Button), QPoint(10, 10));
    EXPECT_EQ(acts, QStringList{QString::fromLatin1(c.Act)}) << c.Button;
  }
  // With suggest and fill disabled, clicks on all three buttons report nothing, so disabled
  // buttons swallow their clicks.
  bar.SetSuggestEnabled(false);
  bar.SetFillEnabled(false);
  acts.clear();
  for (const auto& c : buttons) ClickAt(Find<QWidget>(bar, c.Button), QPoint(10, 10));
  EXPECT_TRUE(acts.isEmpty());

  // Leaving guided mode from outside hides the actions again and also unchecks the switch.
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
  // The views are indexed by tab: 0 is the scroll view, 1 the objects host and 2 the elements
  // host.
  QWidget* views[] = {Find<QWidget>(panel, "FRightScroll"), Find<QWidget>(panel, "FObjectsHost"),
                      Find<QWidget>(panel, "FElementsHost")};
  QList<int> asked;
  panel.OnSelectTab = [&](int tab) { asked << tab; };
  // A click at this point of the tab box asks for tab 2 through OnSelectTab.
  ClickAt(Find<QWidget>(panel, "FRightTabsBox"), QPoint(20, 300));
  EXPECT_EQ(asked, QList<int>{2});
  EXPECT_EQ(panel.Tab(), 0);  // the panel waits for the window's answer
  // SetTab returns whether the tab changed. Asking for 2 twice changes it only the first time.
  // Asking for -1 or 3, outside 0..2, changes nothing and keeps 2. Then 1 and 0 switch views
  // again.
  const struct {
    int Tab;
    bool Changed;
    int Shown;
  } cases[] = {{2, true, 2}, {2, false, 2}, {-1, false, 2}, {3, false, 2}, {1, true, 1}, {0, true, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(panel.SetTab(c.Tab), c.Changed) << c.Tab;
    EXPECT_EQ(panel.Tab(), c.Shown) << c.Tab;
    // Exactly one of the three views is visible, the one at the shown tab.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(views[i]->isVisible(), i == c.Shown) << c.Tab << " view " << i;
  }
}

TEST(ShellPanels, RightPanelElementsViewReportsValuesAndFillsItsMenusFromThem) {
  TestEnv env;
  TRightPanel panel(nullptr);
  panel.resize(322, 700);
  panel.show();
  // The elements view must be the visible tab before its buttons can be clicked, so the test stops
  // if the switch fails.
  ASSERT_TRUE(panel.SetTab(2));
  QStringList acts;
  panel.OnAddElement = [&](const QString& AGroup) { acts << QStringLiteral("add ") + AGroup; };
  panel.OnGroupMenu = [&](const QString& AGroup) { acts << QStringLiteral("groups ") + AGroup; };
  panel.OnInsertElement = [&](const QString& AId) { acts << QStringLiteral("insert ") + AId; };
  panel.OnElementContext = [&](const QString& AId, QPoint AAt) {
    acts << QStringLiteral("menu %1 %2,%3").arg(AId).arg(AAt.x()).arg(AAt.y());
  };
  panel.OnGroupCommand = [&](int ACommand, const QString& AGroup) {
    acts << QStringLiteral("group %1 %2").arg(ACommand).arg(AGroup);
  };
  panel.OnElementCommand = [&](const QString& AId, int ACommand) {
    acts << QStringLiteral("element %1 %2").arg(AId).arg(ACommand);
  };

  // The buttons carry the target group; the grid's acts the element and the point.
  panel.SetTargetGroup(QStringLiteral("Flores"));
  ClickAt(Find<QWidget>(panel, "FElAddBtn"), QPoint(10, 10));
  ClickAt(Find<QWidget>(panel, "FElGroupBtn"), QPoint(10, 10));
  auto* grid = Find<TVYXElementsGrid>(panel, "FElGrid");
  // The grid's events are fired directly with the grid as sender. The panel must forward the
  // element id, and for the context act the point, unchanged.
  grid->OnInsertElement(*grid, QStringLiteral("flor"));
  grid->OnElementContext(*grid, QStringLiteral("flor"), QPoint(5, 6));
  EXPECT_EQ(acts, (QStringList{QStringLiteral("add Flores"), QStringLiteral("groups Flores"),
                               QStringLiteral("insert flor"), QStringLiteral("menu flor 5,6")}));

  // Each menu row as "caption|0 when disabled", and what picking it reports.
  const auto rows = [](const TMenuItem& AItems) {
    QStringList list;
    for (int i = 0; i < AItems.Count(); ++i)
      list << AItems.Items(i)->Caption() + (AItems.Items(i)->Enabled() ? QString() : QStringLiteral("|0"));
    return list;
  };
  // PanelControl returns null for a missing control, so the test stops here rather than
  // dereferencing it.
  auto* groupMenu = PanelControl<TVYXContextMenu>(&panel, "FElGroupPopup");
  ASSERT_NE(groupMenu, nullptr);
  // With an empty group the rename and delete rows use generic captions and are disabled. With a
  // named group they quote the name and are enabled.
  const struct {
    QString Group;
    QStringList Rows;
  } groupCases[] = {
      {QString(),
       {QStringLiteral("Novo grupo..."), QStringLiteral("Renomear grupo atual...|0"),
        QStringLiteral("Excluir grupo atual|0")}},
      {QStringLiteral("Flores"),
       {QStringLiteral("Novo grupo..."), QStringLiteral("Renomear grupo \"Flores\"..."),
        QStringLiteral("Excluir grupo \"Flores\"")}},
  };
  for (const auto& c : groupCases) {
    // Each ShowGroupMenu refills the items from the group it is given, so the second case replaces
    // the first case's rows.
    panel.ShowGroupMenu(c.Group);
    EXPECT_EQ(rows(groupMenu->Items()), c.Rows) << c.Group.toStdString();
    // The menu is anchored on the group button.
    EXPECT_EQ(groupMenu->PopupComponent(), Find<QWidget>(panel, "FElGroupBtn"));
    groupMenu->Close();
  }
  acts.clear();
  // The menu still holds the rows filled for "Flores" after being closed. Its third row reports
  // command 3 with that group.
  groupMenu->Items().Items(2)->Click();
  EXPECT_EQ(acts, QStringList{QStringLiteral("group 3 Flores")});

  auto* elementMenu = PanelControl<TVYXContextMenu>(&panel, "FElCtxPopup");
  ASSERT_NE(elementMenu, nullptr);
  // The element menu is filled from the element id, the list of group names in the given order,
  // and the point.
  panel.ShowElementMenu(QStringLiteral("flor"), {QStringLiteral("Flores"), QStringLiteral("Folhas")}, QPoint(5, 6));
  // Closed at once; its items stay readable and clickable after Close.
  elementMenu->Close();
  TMenuItem& items = elementMenu->Items();
  // The "-" row is a separator, so "Remover da biblioteca" sits at index 3.
  ASSERT_EQ(rows(items), (QStringList{QStringLiteral("Renomear..."), QStringLiteral("Mover para"), QStringLiteral("-"),
                                      QStringLiteral("Remover da biblioteca")}));
  TMenuItem& move = *items.Items(1);
  // The "Mover para" submenu lists the root row, then each given group in order, then a new-group
  // row.
  EXPECT_EQ(rows(move), (QStringList{QStringLiteral("(Raiz)"), QStringLiteral("Flores"), QStringLiteral("Folhas"),
                                     QStringLiteral("Novo grupo...")}));
  acts.clear();
  // Clicks rename, move to root, move to "Folhas" (submenu row 2), move to a new group, and
  // remove. Each report carries the element id and the command number listed in the expectation,
  // which differ between the root row, a named group row and the new-group row.
  for (TMenuItem* row : {items.Items(0), move.Items(0), move.Items(2), move.Items(3), items.Items(3)}) row->Click();
  EXPECT_EQ(acts, (QStringList{QStringLiteral("element flor 1"), QStringLiteral("element flor 100"),
                               QStringLiteral("element flor 201"), QStringLiteral("element flor 101"),
                               QStringLiteral("element flor 2")}));
}
