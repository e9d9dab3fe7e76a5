// The objects tree widget over a project built in memory: when a poll
// rebuilds, the selected row, presses and drags with the events they raise,
// the name field, the scroll bar and the wheel.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QLineEdit>

#include "model/UAlbumProject.h"
#include "panels/UObjectsPanel.h"
#include "support/PanelControls.h"
#include "support/TestEnv.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXControlsText.h"
#include "ui/UiTestKit.h"

namespace {

// Plain pixels whatever the screen: rows are 20 pixels high.
struct Dpi96 {
  Dpi96() { VYXSetScaleDpiOverride(96); }
  ~Dpi96() { VYXSetScaleDpiOverride(0); }
};

// Spread 0 of ASpreads: frames 0..2, text object A (Z 0.5), gradient B (Z 5).
// Its rows when current:
//  0 Capa, 1 Lâmina 01, 2 Objetos, 3 B, 4 Quadros, 5 frame 2, 6 frame 1,
//  7 Objetos, 8 A, 9 Quadros, 10 frame 0, 11 Lâmina 02, ...
std::unique_ptr<TAlbumProject> Album(int ASpreads = 3) {
  auto p = std::make_unique<TAlbumProject>();
  p->SetSpreadCount(ASpreads);
  TAlbumSpread& s = *p->Spreads()[0];
  for (int i = 0; i < 3; ++i) s.Slots().push_back(std::make_unique<TPhotoSlot>());
  for (const double z : {0.5, 5.0}) {
    s.Objects().push_back(std::make_unique<TSpreadObject>());
    s.Objects().back()->ZOrder = z;
  }
  s.Objects()[0]->Kind = sokText;
  s.Objects()[0]->Text = QStringLiteral("Olá");
  s.Objects()[0]->DisplayName = QStringLiteral("Título");
  return p;
}

// The middle of row ARow with the tree scrolled to its top.
QPoint RowPoint(int ARow, int ADy = 0) { return QPoint(120, ARow * 20 + 10 + ADy); }

struct TreeFixture {
  Dpi96 dpi;
  TestEnv env;
  std::unique_ptr<TAlbumProject> project;
  TObjectsPanelTree tree;
  QStringList events;
  explicit TreeFixture(int ASpreads = 3, int AHeight = 400) : project(Album(ASpreads)) {
    tree.resize(276, AHeight);
    tree.show();
    tree.OnSelect = [this](int s, bool o, int i) {
      events << QStringLiteral("select %1 %2 %3").arg(s).arg(int(o)).arg(i);
    };
    tree.OnMoveSlot = [this](int s, int f, int t) { events << QStringLiteral("slot %1 %2 %3").arg(s).arg(f).arg(t); };
    tree.OnMoveObject = [this](int s, int i, double z) {
      events << QStringLiteral("object %1 %2 %3").arg(s).arg(i).arg(z);
    };
    tree.OnRenameObject = [this](int s, int i, const QString& n) {
      events << QStringLiteral("rename %1 %2 [%3]").arg(s).arg(i).arg(n);
    };
    Poll();
  }
  void Poll(int ASlot = -1, int AObj = -1, bool ACover = false, int ACurrent = 0) {
    tree.Poll(project.get(), ACurrent, ACover, ASlot, AObj);
  }
  TSpreadObject& Text() { return *project->Spreads()[0]->Objects()[0]; }
  QString Caption(int ARow) const { return tree.Rows()[size_t(ARow)].Caption; }
  QString Take() {
    const QString out = events.join(u'|');
    events.clear();
    return out;
  }
  void Drag(int ARow, int AToY) {
    Press(&tree, RowPoint(ARow));
    DragTo(&tree, QPoint(120, AToY));
    Release(&tree, QPoint(120, AToY));
  }
};

}  // namespace

TEST(ObjectsTree, APollRebuildsOnlyWhenWhatTheRowsShowChanged) {
  TreeFixture f;
  f.Text().DisplayName.clear();
  f.Poll();
  ASSERT_EQ(f.Caption(8), QStringLiteral("\"Olá\""));
  // A text of the same byte length is not seen...
  f.Text().Text = QStringLiteral("Olé");
  f.Text().X = 0.9;
  f.Poll();
  EXPECT_EQ(f.Caption(8), QStringLiteral("\"Olá\""));
  // ...until something the signature holds changes: a new object (below A), a Z.
  f.project->Spreads()[0]->Objects().push_back(std::make_unique<TSpreadObject>());
  f.Poll();
  EXPECT_EQ(f.Caption(8), QStringLiteral("\"Olé\""));
  f.Text().Text = QStringLiteral("Olí");
  f.Text().ZOrder = 0.6;
  f.Poll();
  EXPECT_EQ(f.Caption(8), QStringLiteral("\"Olí\""));
  // A click on the current spread's header marks the next poll as changed.
  ClickAt(&f.tree, RowPoint(1));
  EXPECT_EQ(f.tree.Sig(), QStringLiteral("~"));
  f.Text().Text = QStringLiteral("Olú");
  f.Poll();
  EXPECT_EQ(f.Caption(8), QStringLiteral("\"Olú\""));
  EXPECT_NE(f.tree.Sig(), QStringLiteral("~"));
  // Without a project: no rows, and the signature says so.
  f.tree.Poll(nullptr, 0, false, -1, -1);
  EXPECT_TRUE(f.tree.Rows().empty());
  EXPECT_EQ(f.tree.Sig(), QStringLiteral("ctx"));
}

TEST(ObjectsTree, TheSelectionOnTheCanvasSelectsItsRowAndScrollsToIt) {
  TreeFixture f(30, 200);  // ten rows fit
  f.Poll(2);
  EXPECT_EQ(f.tree.SelRow(), 5);
  f.Poll(2, 0);
  EXPECT_EQ(f.tree.SelRow(), 8);
  f.Poll(-1, -1, true);
  EXPECT_EQ(f.tree.SelRow(), -1) << "nothing is shown selected on the cover";
  f.Poll(0);
  EXPECT_EQ(f.tree.SelRow(), 10);
  EXPECT_EQ(f.tree.Top(), 1) << "the row is scrolled into view";
  // Viewing the cover opened its subtree, which stays open.
  EXPECT_EQ(f.tree.Rows()[1].Kind, rkSpreadHdr);
  f.project->Cover().Objects().push_back(std::make_unique<TCoverObject>());
  f.Poll(-1, -1, true);
  f.Poll(0);
  EXPECT_EQ(f.tree.Rows()[1].Spread, -1);
  EXPECT_EQ(f.tree.SelRow(), 11);
}

TEST(ObjectsTree, PressesSelectWhatTheRowShows) {
  TreeFixture f;
  ClickAt(&f.tree, RowPoint(11));  // another spread's header
  ClickAt(&f.tree, RowPoint(3));   // object B
  ClickAt(&f.tree, RowPoint(10));  // frame 0
  ClickAt(&f.tree, RowPoint(2));   // a group: nothing
  ClickAt(&f.tree, RowPoint(14));  // no row: nothing
  EXPECT_EQ(f.Take(), QStringLiteral("select 1 0 -1|select 0 1 1|select 0 0 0"));
  // The cover row opens the cover's objects and selects the cover.
  f.project->Cover().Objects().push_back(std::make_unique<TCoverObject>());
  ClickAt(&f.tree, RowPoint(0));
  EXPECT_EQ(f.Take(), QStringLiteral("select -1 0 -1"));
  ASSERT_EQ(f.tree.Rows()[1].Spread, -1);
  ClickAt(&f.tree, RowPoint(1));
  EXPECT_EQ(f.Take(), QStringLiteral("select -1 1 0"));
  // A cover object cannot be dragged.
  f.Drag(1, 300);
  EXPECT_EQ(f.Take(), QStringLiteral("select -1 1 0"));
}

TEST(ObjectsTree, InAScrolledTreeAPressSelectsTheRowShownUnderThePointer) {
  TreeFixture f(30, 200);  // ten rows fit
  SendWheel(&f.tree, -120);
  ASSERT_EQ(f.tree.Top(), 3);
  // Shown from the top: B, Quadros, frame 2, frame 1, Objetos, A, Quadros, frame 0, Lâmina 02.
  ClickAt(&f.tree, RowPoint(0));
  ClickAt(&f.tree, RowPoint(5));
  ClickAt(&f.tree, RowPoint(7));
  ClickAt(&f.tree, RowPoint(8));
  EXPECT_EQ(f.Take(), QStringLiteral("select 0 1 1|select 0 1 0|select 0 0 0|select 1 0 -1"));
}

TEST(ObjectsTree, DraggingRestacksFromFivePixelsOnAndAClickStaysAClick) {
  TreeFixture f;
  // Four pixels: a click.
  f.Drag(8, 8 * 20 + 10 + 4);
  EXPECT_EQ(f.Take(), QStringLiteral("select 0 1 0"));
  EXPECT_FALSE(f.tree.DragActive());
  // Five pixels: a drop, here back between frames 1 and 0.
  f.Drag(8, 8 * 20 + 10 + 5);
  EXPECT_EQ(f.Take(), QStringLiteral("select 0 1 0|object 0 0 0.5"));
  // Object A below the last item; frame 0 to the top; frame 2 below everything.
  f.Drag(8, 11 * 20 + 5);
  f.Drag(10, 35);
  f.Drag(5, 11 * 20 + 5);
  EXPECT_EQ(f.Take(), QStringLiteral("select 0 1 0|object 0 0 -0.5|select 0 0 0|slot 0 0 2|select 0 0 2|slot 0 2 0"));
  // Dropped where it is: nothing to move.
  f.Drag(5, 5 * 20 + 5 + 20);
  EXPECT_EQ(f.Take(), QStringLiteral("select 0 0 2"));
  // Another spread's items are not dragged.
  f.Poll(-1, -1, false, 1);
  ASSERT_EQ(f.tree.Rows()[3].Kind, rkItem);
  f.Drag(3, 300);
  EXPECT_EQ(f.Take(), QStringLiteral("select 0 1 1"));
}

TEST(ObjectsTree, TheDropLineFollowsThePointerWhileDragging) {
  TreeFixture f;
  Press(&f.tree, RowPoint(10));
  EXPECT_EQ(f.tree.DropGap(), -1);
  DragTo(&f.tree, QPoint(120, 35));
  EXPECT_TRUE(f.tree.DragActive());
  EXPECT_EQ(f.tree.DropGap(), 2);
  const QImage shown = f.tree.grab().toImage();
  EXPECT_TRUE(FromQColor(shown.pixelColor(100, 39)) == VYXTheme.Accent ||
              FromQColor(shown.pixelColor(100, 40)) == VYXTheme.Accent);
  DragTo(&f.tree, QPoint(120, 2000));
  EXPECT_EQ(f.tree.DropGap(), int(f.tree.Rows().size()));
  Release(&f.tree, QPoint(120, 2000));
  EXPECT_EQ(f.tree.DropGap(), -1);
  EXPECT_FALSE(f.tree.DragActive());
}

TEST(ObjectsTree, TheNameFieldCommitsOnEnterOrLeavingAndCancelsOnEscape) {
  TreeFixture f;
  TVYXEdit* edit = PanelControl<TVYXEdit>(&f.tree, "FObjTreeRenameEdit");
  ASSERT_NE(edit, nullptr);
  QLineEdit* inner = edit->InnerEdit();
  // F2 only on an object row.
  f.Poll(2);
  SendKey(&f.tree, Qt::Key_F2);
  EXPECT_FALSE(edit->isVisible());
  f.Poll(-1, 0);
  EXPECT_TRUE(SendKey(&f.tree, Qt::Key_F2));
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->Text(), QStringLiteral("Título"));
  EXPECT_EQ(inner->selectedText(), QStringLiteral("Título"));
  EXPECT_EQ(edit->geometry().top(), 8 * 20 + 1);
  edit->SetText(QStringLiteral("  Capa do álbum "));
  SendKey(inner, Qt::Key_Return);
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(f.tree.RenameRow(), -1);
  EXPECT_EQ(f.Take(), QStringLiteral("rename 0 0 [Capa do álbum]"));
  // Escape drops the edit.
  SendKey(&f.tree, Qt::Key_F2);
  edit->SetText(QStringLiteral("outro"));
  SendKey(inner, Qt::Key_Escape);
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(f.Take(), QString());
  // A double click opens it too; a blank name is passed on empty; leaving commits.
  SendMouse(&f.tree, QEvent::MouseButtonDblClick, RowPoint(3));
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->Text(), QString());
  edit->SetText(QStringLiteral("   "));
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(inner, &out);
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(f.Take(), QStringLiteral("select 0 1 1|rename 0 1 []"));
  // Frames have no names.
  SendMouse(&f.tree, QEvent::MouseButtonDblClick, RowPoint(10));
  EXPECT_FALSE(edit->isVisible());
}

TEST(ObjectsTree, TheWheelARebuildAndTheBarCancelAnOpenName) {
  TreeFixture f(30, 200);
  TVYXEdit* edit = PanelControl<TVYXEdit>(&f.tree, "FObjTreeRenameEdit");
  auto* bar = PanelControl<TVYXScrollBar>(&f.tree, "FObjTreeBar");
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(bar, nullptr);
  const auto open = [&] {
    f.Poll(-1, 0);
    SendKey(&f.tree, Qt::Key_F2);
    ASSERT_TRUE(edit->isVisible());
  };
  const auto cancelled = [&](const char* by) {
    EXPECT_FALSE(edit->isVisible()) << by;
    EXPECT_EQ(f.tree.RenameRow(), -1) << by;
    EXPECT_EQ(f.Take(), QString()) << by;
  };
  open();
  SendWheel(&f.tree, -10);
  cancelled("wheel");
  open();
  f.tree.ForceRebuild();
  cancelled("rebuild");
  open();
  bar->SetPosition(f.tree.Top() + 2);
  cancelled("bar");
}

TEST(ObjectsTree, TheWheelMovesThreeRowsPerWholeNotchAndTheBarSpansTheRest) {
  TreeFixture f(30, 200);  // 11 + 29 rows, ten fit
  ASSERT_EQ(f.tree.Rows().size(), 40u);
  auto* bar = PanelControl<TVYXScrollBar>(&f.tree, "FObjTreeBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->Max(), 30);
  SendWheel(&f.tree, -120);
  EXPECT_EQ(f.tree.Top(), 3);
  // A touchpad's small steps add up to one notch.
  for (int i = 0; i < 12; ++i) SendWheel(&f.tree, -10);
  EXPECT_EQ(f.tree.Top(), 6);
  EXPECT_EQ(bar->Position(), 6);
  SendWheel(&f.tree, 240);
  EXPECT_EQ(f.tree.Top(), 0);
  for (int i = 0; i < 20; ++i) SendWheel(&f.tree, -120);
  EXPECT_EQ(f.tree.Top(), 30);
  // With fewer rows than fit the bar hides and the list returns to the top.
  f.tree.resize(276, 900);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(f.tree.Top(), 0);
}
