#include <gtest/gtest.h>

#include <QWidget>
#include <vector>

#include "UiTestKit.h"
#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXControlsTreeView.h"

namespace {

class TreeView : public ::testing::Test {
 protected:
  TreeView() {
    tree = new TVYXTreeView(&host);
    tree->OnCheckChanged = [this](TVYXTreeView& sender, TVYXTreeNode* node) {
      EXPECT_EQ(&sender, tree);
      checkLog.push_back(node);
    };
    tree->OnChange = [this](TVYXTreeView&, TVYXTreeNode* node) { changeLog.push_back(node); };
    host.resize(300, 400);
    host.show();
  }

  int ZoneX(const TVYXTreeNode* node, TVYXTreeHitZone zone) const {
    const int x0 = VYXScale(tree, 6) + node->Level() * tree->IndentWidth();
    const int local = zone == thzGlyph ? x0 + 2 : (zone == thzCheck ? x0 + tree->GlyphWidth() + 2 : x0 - 2);
    return tree->ContentRect().x() + local;
  }
  int RowY(int row) const {
    return tree->ContentRect().y() + (row - tree->TopIndex()) * tree->RowHeight() + tree->RowHeight() / 2;
  }
  void ClickZone(int row, TVYXTreeHitZone zone) {
    const TVYXTreeNode* node = tree->Row(row);
    ASSERT_NE(node, nullptr);
    ClickAt(tree, QPoint(ZoneX(node, zone), RowY(row)));
  }
  // The view sized so that exactly `rows` rows fit.
  void FitRows(int rows) {
    const int pad = VYXScale(tree, VYXTheme.BorderWidth + 2);
    tree->resize(200, 2 * pad + rows * tree->RowHeight());
  }

  QWidget host;
  TVYXTreeView* tree;
  std::vector<TVYXTreeNode*> checkLog, changeLog;
};

TEST_F(TreeView, ParentStateFollowsLeavesAndItsBoxCascades) {
  TVYXTreeNode* parent = tree->Items().Add(nullptr, QStringLiteral("Família"));
  TVYXTreeNode* a = parent->AddChild(QStringLiteral("Pais"));
  TVYXTreeNode* b = parent->AddChild(QStringLiteral("Avós"));
  TVYXTreeNode* c = parent->AddChild(QStringLiteral("Irmãos"));
  a->SetChecked(mcsChecked);
  EXPECT_EQ(parent->Checked(), mcsPartial);
  EXPECT_TRUE(checkLog.empty());  // setting by code fires nothing

  ClickZone(0, thzCheck);  // partial becomes checked, never unchecked
  EXPECT_EQ(parent->Checked(), mcsChecked);
  EXPECT_EQ(checkLog, (std::vector<TVYXTreeNode*>{b, c}));
  EXPECT_TRUE(changeLog.empty());  // the selection does not move

  checkLog.clear();
  ClickZone(0, thzCheck);
  EXPECT_EQ(parent->Checked(), mcsUnchecked);
  EXPECT_EQ(checkLog, (std::vector<TVYXTreeNode*>{a, b, c}));
  for (TVYXTreeNode* leaf : {a, b, c}) EXPECT_EQ(leaf->Checked(), mcsUnchecked);
}

TEST_F(TreeView, RecomputationOverDeepTrees) {
  TVYXTreeNode* root = tree->Items().Add(nullptr, QStringLiteral("R"));
  TVYXTreeNode* x = root->AddChild(QStringLiteral("X"));
  TVYXTreeNode* y = root->AddChild(QStringLiteral("Y"));
  TVYXTreeNode* x1 = x->AddChild(QStringLiteral("x1"));
  x->AddChild(QStringLiteral("x2"));
  x1->SetChecked(mcsChecked);
  TVYXTreeNode* y1 = y->AddChild(QStringLiteral("y1"));
  y->AddChild(QStringLiteral("y2"));
  y1->SetChecked(mcsChecked);
  EXPECT_EQ(x->Checked(), mcsPartial);
  EXPECT_EQ(root->Checked(), mcsPartial);  // every child partial

  tree->CascadeSetChecked(root, mcsChecked);
  EXPECT_EQ(checkLog.size(), 2u);  // x2 and y2 changed
  EXPECT_EQ(root->Checked(), mcsChecked);

  // A new leaf does not change its checked parent until a leaf below it is set.
  TVYXTreeNode* x3 = x->AddChild(QStringLiteral("x3"));
  EXPECT_EQ(x->Checked(), mcsChecked);
  x3->SetChecked(mcsUnchecked);
  EXPECT_EQ(x->Checked(), mcsPartial);
  EXPECT_EQ(root->Checked(), mcsPartial);
}

TEST_F(TreeView, ClicksByZone) {
  TVYXTreeNode* parent = tree->Items().Add(nullptr, QStringLiteral("Pai"));
  TVYXTreeNode* leaf = parent->AddChild(QStringLiteral("Filho"));
  ClickZone(0, thzGlyph);
  EXPECT_TRUE(parent->Expanded());
  ASSERT_EQ(tree->RowCount(), 2);
  EXPECT_TRUE(changeLog.empty());

  // The indentation left of the expander selects, also for a child row.
  ClickZone(1, thzText);
  EXPECT_EQ(tree->Selected(), leaf);
  EXPECT_EQ(changeLog, std::vector<TVYXTreeNode*>{leaf});
  // A leaf's box toggles it and reports it once.
  ClickZone(1, thzCheck);
  EXPECT_EQ(leaf->Checked(), mcsChecked);
  EXPECT_EQ(checkLog, std::vector<TVYXTreeNode*>{leaf});
  // Below the last row nothing happens.
  ClickAt(tree, QPoint(ZoneX(leaf, thzText), RowY(5)));
  EXPECT_EQ(changeLog.size(), 1u);
  EXPECT_EQ(tree->HitZoneAt(leaf, VYXScale(tree, 6) + tree->IndentWidth() + 1), thzText);  // a leaf has no expander
}

TEST_F(TreeView, ScrollBarAndTopIndexFollowTheRows) {
  EXPECT_TRUE(tree->ScrollBar().isHidden());
  FitRows(4);
  for (int i = 0; i < 4; ++i) tree->Items().Add(nullptr, QString::number(i));
  EXPECT_FALSE(tree->ScrollBar().isHidden());  // shown whenever there are rows
  EXPECT_EQ(tree->ScrollBar().Max(), 0);
  EXPECT_EQ(tree->VisibleRowCount(), 4);

  tree->Items().BeginUpdate();
  for (int i = 4; i < 20; ++i) tree->Items().Add(nullptr, QString::number(i));
  EXPECT_EQ(tree->RowCount(), 4);  // no rebuild during an update
  tree->Items().EndUpdate();
  EXPECT_EQ(tree->ScrollBar().Max(), 16);
  SendWheel(tree, -120 * 10);  // one step of three rows, whatever the delta
  EXPECT_EQ(tree->TopIndex(), 3);
  EXPECT_EQ(tree->ScrollBar().Position(), 3);
  tree->ScrollBar().SetPosition(15);
  EXPECT_EQ(tree->TopIndex(), 15);

  tree->Items().Clear();
  EXPECT_TRUE(tree->ScrollBar().isHidden());
  EXPECT_EQ(tree->Selected(), nullptr);
  tree->Items().BeginUpdate();
  for (int i = 0; i < 6; ++i) tree->Items().Add(nullptr, QString::number(i));
  EXPECT_EQ(tree->TopIndex(), 15);  // kept by Clear
  tree->Items().EndUpdate();
  EXPECT_EQ(tree->TopIndex(), 2);  // back in range: six rows, four visible
  EXPECT_EQ(tree->ScrollBar().Position(), 2);
}

TEST_F(TreeView, ClearInsideAnUpdateLeavesNoStaleRows) {
  TVYXTreeNode* a = tree->Items().Add(nullptr, QStringLiteral("A"));
  a->AddChild(QStringLiteral("a"));
  a->SetExpanded(true);
  tree->Items().BeginUpdate();
  tree->Items().Clear();
  EXPECT_EQ(tree->RowCount(), 0);
  tree->repaint();  // must not touch the freed nodes
  tree->Items().Add(nullptr, QStringLiteral("B"));
  tree->Items().EndUpdate();
  EXPECT_EQ(tree->RowCount(), 1);
}

TEST_F(TreeView, KeysNavigateAndAreConsumed) {
  TVYXTreeNode* root = tree->Items().Add(nullptr, QStringLiteral("Raiz"));
  TVYXTreeNode* child = root->AddChild(QStringLiteral("Filho"));
  TVYXTreeNode* other = tree->Items().Add(nullptr, QStringLiteral("Outra"));

  EXPECT_TRUE(SendKey(tree, Qt::Key_Left));  // nothing selected: consumed, nothing happens
  EXPECT_TRUE(changeLog.empty());
  SendKey(tree, Qt::Key_Down);
  EXPECT_EQ(tree->Selected(), root);
  SendKey(tree, Qt::Key_Right);
  EXPECT_TRUE(root->Expanded());
  EXPECT_EQ(tree->Selected(), root);
  SendKey(tree, Qt::Key_Right);
  EXPECT_EQ(tree->Selected(), child);
  SendKey(tree, Qt::Key_Left);
  EXPECT_EQ(tree->Selected(), root);
  SendKey(tree, Qt::Key_Left);
  EXPECT_FALSE(root->Expanded());
  EXPECT_TRUE(SendKey(tree, Qt::Key_Left));  // a collapsed root: consumed, nothing happens
  EXPECT_EQ(tree->Selected(), root);
  SendKey(tree, Qt::Key_End);
  EXPECT_EQ(tree->Selected(), other);
  SendKey(tree, Qt::Key_Down);
  EXPECT_EQ(tree->Selected(), other);  // stays on the last row, still reported
  EXPECT_EQ(changeLog.back(), other);
  SendKey(tree, Qt::Key_Home);
  EXPECT_EQ(tree->Selected(), root);
  EXPECT_FALSE(SendKey(tree, Qt::Key_Space));  // not the tree's

  tree->Items().Clear();
  EXPECT_FALSE(SendKey(tree, Qt::Key_Down));  // empty tree: keys pass on
}

TEST_F(TreeView, SetSelectedInsideCollapsedParentDoesNotScrollOrExpand) {
  FitRows(3);
  TVYXTreeNode* deep = nullptr;
  for (int i = 0; i < 8; ++i) {
    TVYXTreeNode* n = tree->Items().Add(nullptr, QString::number(i));
    if (i == 7) deep = n->AddChild(QStringLiteral("escondido"));
  }
  tree->SetSelected(deep);
  EXPECT_EQ(tree->Selected(), deep);
  EXPECT_EQ(tree->TopIndex(), 0);
  EXPECT_FALSE(deep->Parent()->Expanded());
  EXPECT_TRUE(changeLog.empty());

  tree->SetSelected(tree->Row(6));  // a visible row below the fold scrolls into view
  EXPECT_EQ(tree->TopIndex(), 4);
}

TEST_F(TreeView, PaintsSelectionPartialAndCheckedRows) {
  FitRows(4);
  TVYXTreeNode* parent = tree->Items().Add(nullptr, QStringLiteral("Pai"));
  parent->AddChild(QStringLiteral("a"))->SetChecked(mcsChecked);
  parent->AddChild(QStringLiteral("b"));
  tree->Items().Add(nullptr, QStringLiteral("Outra"));
  tree->SetSelected(tree->Row(1));
  const QImage img = tree->grab().toImage();
  const int rightX = tree->ContentRect().right() - 2;
  EXPECT_EQ(FromQColor(img.pixelColor(rightX, RowY(0))), 0xFFFFFF);
  EXPECT_EQ(FromQColor(img.pixelColor(rightX, RowY(1))), VYXButtonBlend(VYXTheme.Accent, 0xFFFFFF, 78));
  // The partial box is filled with the accent.
  const int boxX = ZoneX(parent, thzCheck) + 2;
  EXPECT_EQ(FromQColor(img.pixelColor(boxX, RowY(0) - 3)), VYXTheme.Accent);
}

}  // namespace
