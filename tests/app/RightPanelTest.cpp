// The right panel and the navigation through the real window: the tabs show
// one view at a time, every scroll box fits its region and its themed bar
// follows it, the recent row's wheel, and the move to another spread with
// what it resets.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "ProjectTestKit.h"
#include "panels/UObjectPanel.h"
#include "panels/UObjectsPanel.h"
#include "panels/USlotInspector.h"
#include "panels/UStartScreen.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXControls.h"
#include "ui/UiTestKit.h"

// Puts the window's editing state where a test needs it.
struct TFrmMainTestAccess {
  static void Select(TFrmMain& w, int ASlot, const TIntArray& ASlots, int ASwapSource, int AGradient, bool ACover) {
    w.FSession.Edit().SelectedSlotIndex = ASlot;
    w.FSession.Edit().SelectedSlots = ASlots;
    w.FSession.Edit().SwapSourceSlot = ASwapSource;
    w.FSession.Edit().SelectedGradient = AGradient;
    w.FSession.Edit().ViewingCover = ACover;
  }
  // One tick of the right panel's 50 ms timer.
  static void Tick(TFrmMain& w) { w.RightScrollSyncTick(); }
};

namespace {

QWidget* Host(const TFrmMain& w, const char* name) { return Child(w, name); }

// A shown window over a project of three spreads; spread 2 holds the frames
// of the last template of a library too long for the strip.
struct TPanelWindow {
  TestEnv env;
  TFrmMain w;
  TPanelWindow() {
    w.Session().Templates().Items.clear();
    for (int i = 0; i < 30; ++i) {
      auto tpl = std::make_unique<TAlbumTemplate>();
      tpl->Id = tpl->Name = QStringLiteral("modelo %1").arg(i);
      tpl->AddSlot(0.01 * i, 0.1, 0.2, 0.3);
      if (i == 29) tpl->AddSlot(0.6, 0.1, 0.3, 0.8);
      w.Session().Templates().Items.push_back(std::move(tpl));
    }
    auto project = NewProject(QStringLiteral("Painel"), 3);
    for (const TTemplateSlot* s : {w.Session().Templates().Items[29]->Slots[0].get(), w.Session().Templates().Items[29]->Slots[1].get()}) {
      auto slot = std::make_unique<TPhotoSlot>();
      slot->X = s->X;
      slot->Y = s->Y;
      slot->Width = s->Width;
      slot->Height = s->Height;
      project->Spreads()[2]->Slots().push_back(std::move(slot));
    }
    w.SetProject(std::move(project));
    w.show();
    QCoreApplication::processEvents();
  }
  QScrollBar* TemplateBar() const {
    return w.findChild<QScrollArea*>(QStringLiteral("FTemplateScroll"))->horizontalScrollBar();
  }
};

}  // namespace

TEST(RightPanel, TabsShowExactlyOneViewAndTheCurrentTabRebuildsNothing) {
  TPanelWindow p;
  TFrmMain& w = p.w;
  QWidget* views[] = {Host(w, "FRightScroll"), Host(w, "FObjectsHost"), Host(w, "FElementsHost")};
  auto shown = [&] {
    QList<int> out;
    for (int i = 0; i < 3; ++i)
      if (views[i]->isVisible()) out << i;
    return out;
  };
  EXPECT_EQ(w.RightTab(), 0);
  EXPECT_EQ(shown(), QList<int>{0});
  QWidget* strip = Child(w, "FRightTabsBox");
  for (const int tab : {2, 1, 0}) {
    const int y = tab == 0 ? 60 : tab == 1 ? 180 : 300;
    ClickAt(strip, QPoint(20, y));
    EXPECT_EQ(w.RightTab(), tab);
    EXPECT_EQ(shown(), QList<int>{tab});
  }
  // Tabs outside the bands, and the tab already shown, change nothing.
  w.SetRightTab(1);
  views[1]->hide();
  for (const int tab : {1, -1, 3}) w.SetRightTab(tab);
  ClickAt(strip, QPoint(20, 400));
  EXPECT_EQ(w.RightTab(), 1);
  EXPECT_EQ(shown(), QList<int>{});
}

TEST(RightPanel, EveryScrollBoxFitsItsRegionAndTheInspectorBarFollowsOnItsTab) {
  TPanelWindow p;
  TFrmMain& w = p.w;
  const struct {
    const char* Box;
    const char* Region;
  } boxes[] = {{"FRightScroll", "FRight"}, {"FTemplateScroll", "FTop"}, {"FPages", "FBottom"}};
  for (const auto& b : boxes) EXPECT_LE(Child(w, b.Box)->height(), Child(w, b.Region)->height()) << b.Box;
  EXPECT_EQ(Child(w, "FRightScroll")->height(), Child(w, "FRight")->height());

  auto* box = w.findChild<QScrollArea*>(QStringLiteral("FRightScroll"));
  auto* bar = w.findChild<TVYXScrollBar*>(QStringLiteral("FRightVScroll"));
  const int visible = box->viewport()->height();
  ASSERT_LT(visible, InspectorHeight);
  EXPECT_EQ(bar->Max(), InspectorHeight - visible);
  EXPECT_TRUE(bar->isVisible());
  bar->SetPosition(300);
  EXPECT_EQ(box->verticalScrollBar()->value(), 300);
  box->verticalScrollBar()->setValue(120);
  EXPECT_EQ(bar->Position(), 120);
  // The wheel over the inspector scrolls it and its bar.
  SendWheel(box->viewport(), -120, QPoint(40, 40));
  EXPECT_GT(box->verticalScrollBar()->value(), 120);
  EXPECT_EQ(bar->Position(), box->verticalScrollBar()->value());
  box->verticalScrollBar()->setValue(120);
  w.SetRightTab(2);
  EXPECT_FALSE(bar->isVisible());
  w.SetRightTab(0);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->Position(), 120);
}

TEST(RightPanel, WhileTheCoverShowsTheSpreadsSectionsAreNotOffered) {
  TPanelWindow p;
  TFrmMain& w = p.w;
  w.NavigateToSpread(2);
  w.AddGradientClick();  // a spread object with its panel
  TSlotInspector& inspector = *w.SlotInspector();
  ASSERT_TRUE(inspector.ObjectPanel()->isVisible());
  const char* spreadOnly[] = {"FGeometryXEdit", "FZoomTrack", "FBorderTrack", "FBgLeftColorButton", "FBgZoomTrack",
                              "FBgResetBtn"};
  auto shown = [&] {
    QStringList out;
    for (const char* name : spreadOnly)
      if (inspector.findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) out << QString::fromLatin1(name);
    return out;
  };
  auto* bar = w.findChild<TVYXScrollBar*>(QStringLiteral("FRightVScroll"));
  EXPECT_EQ(shown().size(), int(std::size(spreadOnly)));

  w.EnterCoverView();
  TFrmMainTestAccess::Tick(w);
  EXPECT_EQ(shown(), QStringList());
  EXPECT_FALSE(inspector.ObjectPanel()->isVisible());
  EXPECT_EQ(w.SelectedGradient(), -1);
  EXPECT_TRUE(RequiredControl<QLabel>(&inspector, "FPhotoInfo")->isVisible());
  EXPECT_FALSE(bar->isVisible());  // nothing left to scroll to

  w.NavigateToSpread(1);
  TFrmMainTestAccess::Tick(w);
  EXPECT_EQ(shown().size(), int(std::size(spreadOnly)));
  EXPECT_TRUE(bar->isVisible());
}

TEST(RightPanel, RecentRowWheelMovesNinetyPixelsPerWholeNotch) {
  TestEnv env;
  TFrmMain w;
  for (int i = 0; i < 5; ++i)
    w.AddRecentProject(WriteProjectFile(env.Path(QStringLiteral("p%1.vyxa").arg(i)), QStringLiteral("P%1").arg(i)));
  w.show();
  QCoreApplication::processEvents();
  auto* screen = w.findChild<TStartScreen*>(QStringLiteral("FStartPanel"));
  ASSERT_NE(screen, nullptr);
  screen->resize(700, 600);
  screen->LayoutParts();
  auto* row = w.findChild<QScrollArea*>(QStringLiteral("FRecentScroll"));
  ASSERT_GT(row->horizontalScrollBar()->maximum(), 300);
  const struct {
    const char* Name;
    std::vector<int> Deltas;
    int Moved;
  } cases[] = {{"one notch away", {120}, -90},
               {"six touchpad events of 20 towards", {-20, -20, -20, -20, -20, -20}, 90}};
  for (const auto& c : cases) {
    row->horizontalScrollBar()->setValue(200);
    for (const int d : c.Deltas) SendWheel(row->viewport(), d, QPoint(10, 10));
    EXPECT_EQ(row->horizontalScrollBar()->value(), 200 + c.Moved) << c.Name;
  }
  // A row whose cards fit leaves the wheel to others.
  w.RemoveRecentProject(w.RecentProjects().last());
  screen->resize(1800, 600);
  screen->LayoutParts();
  QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  EXPECT_FALSE(screen->RecentWheel(e));
}

TEST(RightPanel, NavigatingToASpreadResetsTheSelectionAndCentresTheTemplateStrip) {
  TPanelWindow p;
  TFrmMain& w = p.w;
  ASSERT_EQ(w.CurrentSpread(), 0);
  p.TemplateBar()->setValue(0);
  TFrmMainTestAccess::Select(w, 1, {0, 1}, 0, 2, true);
  QWidget* objectPanel = w.SlotInspector()->ObjectPanel();
  objectPanel->show();

  w.NavigateToSpread(2);
  EXPECT_EQ(w.CurrentSpread(), 2);
  EXPECT_FALSE(w.ViewingCover());
  EXPECT_EQ(w.SelectedSlotIndex(), -1);
  EXPECT_TRUE(w.SelectedSlots().empty());
  EXPECT_EQ(w.Session().Edit().SwapSourceSlot, -1);
  EXPECT_EQ(w.SelectedGradient(), -1);
  EXPECT_TRUE(objectPanel->isHidden());
  EXPECT_EQ(w.MatchedTemplate(), 29);
  EXPECT_GT(p.TemplateBar()->value(), 0);

  // Indices outside the spreads change nothing.
  TFrmMainTestAccess::Select(w, 0, {0}, 1, -1, false);
  for (const int spread : {-1, 3}) {
    w.NavigateToSpread(spread);
    EXPECT_EQ(w.CurrentSpread(), 2) << spread;
    EXPECT_EQ(w.SelectedSlotIndex(), 0) << spread;
    EXPECT_EQ(w.Session().Edit().SwapSourceSlot, 1) << spread;
  }
}

TEST(RightPanel, ObjectsTreeRowsShowTheirSpreadAndSelectTheFrame) {
  TPanelWindow p;
  TFrmMain& w = p.w;
  // A frame row of another spread: that spread first, then the frame.
  w.ObjTreeSelect(2, false, 1);
  EXPECT_EQ(w.CurrentSpread(), 2);
  EXPECT_EQ(w.SelectedSlotIndex(), 1);
  EXPECT_EQ(w.SelectedSlots(), TIntArray{1});
  // A frame index past the spread's frames selects nothing.
  w.ObjTreeSelect(1, false, 5);
  EXPECT_EQ(w.CurrentSpread(), 1);
  EXPECT_EQ(w.SelectedSlotIndex(), -1);
  // The cover's row while the cover shows does nothing.
  TFrmMainTestAccess::Select(w, -1, {}, 0, -1, true);
  w.ObjTreeSelect(-1, false, -1);
  EXPECT_TRUE(w.ViewingCover());
  EXPECT_EQ(w.CurrentSpread(), 1);
  EXPECT_EQ(w.Session().Edit().SwapSourceSlot, 0);
}

namespace {

// The tree's rows are 20 pixels high whatever the screen.
struct TTreeWindow : TPanelWindow {
  struct Dpi96 {
    Dpi96() { VYXSetScaleDpiOverride(96); }
    ~Dpi96() { VYXSetScaleDpiOverride(0); }
  } dpi;
  TObjectsPanelTree* tree = w.ObjectsTree();
  QStringList Captions() const {
    QStringList out;
    for (const TObjRow& r : tree->Rows()) out << r.Caption;
    return out;
  }
  static QPoint RowPoint(int ARow, int ADy = 0) { return QPoint(120, ARow * 20 + 10 + ADy); }
};

}  // namespace

TEST(RightPanel, TheObjectsTabListsTheAlbumAndFollowsTheSelectionWhileShown) {
  TTreeWindow p;
  TFrmMain& w = p.w;
  ASSERT_NE(p.tree, nullptr);
  w.SetRightTab(1);
  EXPECT_EQ(p.tree->geometry(), Host(w, "FObjectsHost")->rect());
  EXPECT_EQ(p.Captions(), QStringList({"Capa", "Lâmina 01", "(vazia)", "Lâmina 02", "Lâmina 03"}));
  // The frame selected on the canvas is selected in the tree at the next tick.
  w.NavigateToSpread(2);
  TFrmMainTestAccess::Select(w, 1, {1}, -1, -1, false);
  TFrmMainTestAccess::Tick(w);
  EXPECT_EQ(p.Captions().mid(3),
            QStringList({"Lâmina 02", "Lâmina 03", "Quadros", "Quadro vazio", "Quadro vazio"}));
  EXPECT_EQ(p.tree->SelRow(), 6);
  // Another tab: the tree is left alone.
  w.SetRightTab(0);
  TFrmMainTestAccess::Select(w, 0, {0}, -1, -1, false);
  TFrmMainTestAccess::Tick(w);
  EXPECT_EQ(p.tree->SelRow(), 6);
  w.SetRightTab(1);
  EXPECT_EQ(p.tree->SelRow(), 7);
  // A click on a row selects on the canvas.
  ClickAt(p.tree, TTreeWindow::RowPoint(6));
  EXPECT_EQ(w.SelectedSlotIndex(), 1);
  ClickAt(p.tree, TTreeWindow::RowPoint(0));
  EXPECT_TRUE(w.ViewingCover());
}

TEST(RightPanel, TreeDragsAndNamesAreSingleUndoSteps) {
  TTreeWindow p;
  TFrmMain& w = p.w;
  TAlbumSpread& spread = *w.Project()->Spreads()[2];
  TPhotoSlot* first = spread.Slots()[0].get();
  auto text = std::make_unique<TSpreadObject>();
  text->Kind = sokText;
  text->ZOrder = 5;
  text->Text = QStringLiteral("Era uma vez");
  spread.Objects().push_back(std::move(text));
  w.NavigateToSpread(2);
  w.SetRightTab(1);
  // 0 Capa, 1 Lâmina 01, 2 (vazia), 3 Lâmina 02, 4 Lâmina 03, 5 Objetos, 6 text, 7 Quadros, 8 frame 1, 9 frame 0
  ASSERT_EQ(p.Captions().mid(5),
            QStringList({"Objetos", "\"Era uma vez\"", "Quadros", "Quadro vazio", "Quadro vazio"}));
  // Frame 0 dragged above frame 1.
  Press(p.tree, TTreeWindow::RowPoint(9));
  DragTo(p.tree, TTreeWindow::RowPoint(8, -8));
  Release(p.tree, TTreeWindow::RowPoint(8, -8));
  EXPECT_EQ(spread.Slots()[1].get(), first);
  EXPECT_EQ(w.SelectedSlots(), TIntArray{1});
  ASSERT_EQ(w.UndoStack().size(), 1u);
  EXPECT_EQ(w.UndoStack().back()->Kind, uskSlotMove);
  // The text object dragged below the frames (past the last row), then named in place.
  Press(p.tree, TTreeWindow::RowPoint(6));
  DragTo(p.tree, TTreeWindow::RowPoint(10));
  Release(p.tree, TTreeWindow::RowPoint(10));
  EXPECT_DOUBLE_EQ(spread.Objects()[0]->ZOrder, -0.5);
  ASSERT_EQ(w.UndoStack().size(), 2u);
  EXPECT_EQ(w.UndoStack().back()->Kind, uskSpreadObjects);
  // The rows are built again at once from the changed spread.
  EXPECT_EQ(p.Captions().mid(5),
            QStringList({"Quadros", "Quadro vazio", "Quadro vazio", "Objetos", "\"Era uma vez\""}));
  TFrmMainTestAccess::Tick(w);
  ASSERT_EQ(p.tree->SelRow(), 9);
  SendKey(p.tree, Qt::Key_F2);
  TVYXEdit* rename = PanelControl<TVYXEdit>(p.tree, "FObjTreeRenameEdit");
  ASSERT_NE(rename, nullptr);
  ASSERT_TRUE(rename->isVisible());
  rename->SetText(QStringLiteral(" Abertura "));
  SendKey(rename->InnerEdit(), Qt::Key_Return);
  EXPECT_EQ(spread.Objects()[0]->DisplayName, QStringLiteral("Abertura"));
  ASSERT_EQ(w.UndoStack().size(), 3u);
  EXPECT_EQ(w.UndoStack().back()->Kind, uskSpreadObjects);
  EXPECT_EQ(p.tree->Rows()[9].Caption, QStringLiteral("Abertura"));
}

TEST(RightPanel, TheObjectsTreeLetsGoOfAClosedProject) {
  TTreeWindow p;
  TFrmMain& w = p.w;
  w.SetRightTab(1);
  w.SetRightTab(0);
  ASSERT_FALSE(p.tree->Rows().empty());
  w.Project()->SetModified(false);
  w.CloseProjectClick();
  EXPECT_TRUE(p.tree->Rows().empty());
  EXPECT_EQ(p.tree->Sig(), QStringLiteral("ctx"));
  w.SetProject(NewProject(QStringLiteral("Outro"), 2));
  w.SetRightTab(1);
  EXPECT_EQ(p.Captions(), QStringList({"Capa", "Lâmina 01", "(vazia)", "Lâmina 02"}));
}
