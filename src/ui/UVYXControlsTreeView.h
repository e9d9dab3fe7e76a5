#pragma once
// A light owner-drawn tree of text nodes with an expander and a tri-state check
// box per row. Checking a node with children sets all of its leaves; an inner
// node's state always follows from its children (unchecked, checked, partial).
// The view keeps its own list of visible rows, its own scroll position (in rows)
// and an embedded light scroll bar.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/UVYXControlsBase.h"

class TVYXScrollBar;
class TVYXTreeView;

enum TVYXCheckState : std::uint8_t { mcsUnchecked = 0, mcsChecked = 1, mcsPartial = 2 };
enum TVYXTreeHitZone : std::uint8_t { thzNone = 0, thzGlyph = 1, thzCheck = 2, thzText = 3 };

class TVYXTreeNode;
using TVYXTreeNodeEvent = std::function<void(TVYXTreeView& Sender, TVYXTreeNode* Node)>;

class TVYXTreeNode {
 public:
  TVYXTreeNode(TVYXTreeView* ATree, TVYXTreeNode* AParent);
  ~TVYXTreeNode();
  TVYXTreeNode(const TVYXTreeNode&) = delete;
  TVYXTreeNode& operator=(const TVYXTreeNode&) = delete;

  const QString& Text() const { return FText; }
  void SetText(const QString& V);
  // Free for the caller's use.
  const QString& Data() const { return FData; }
  void SetData(const QString& V) { FData = V; }
  bool Expanded() const { return FExpanded; }
  // Rebuilds the view's rows when it changes.
  void SetExpanded(bool V);
  TVYXCheckState Checked() const { return FChecked; }
  // Stores the state, recomputes every ancestor and repaints; fires nothing.
  void SetChecked(TVYXCheckState V);
  bool Bold() const { return FBold; }
  void SetBold(bool V);

  TVYXTreeNode* Parent() const { return FParent; }
  int Count() const { return int(FChildren.size()); }
  TVYXTreeNode* Items(int AIndex) const;
  int Level() const;

  // Appends a child; the node's own check state is not recomputed.
  TVYXTreeNode* AddChild(const QString& AText);
  // Partial when the children are mixed (or any is partial), checked when every
  // child is checked, else unchecked. Nothing for a leaf.
  void RecomputeFromChildren();

 private:
  friend class TVYXTreeNodes;

  TVYXTreeView* FTree;
  TVYXTreeNode* FParent;
  std::vector<std::unique_ptr<TVYXTreeNode>> FChildren;
  QString FText;
  QString FData;
  bool FExpanded = false;
  TVYXCheckState FChecked = mcsUnchecked;
  bool FBold = false;
};

// The root collection of a view.
class TVYXTreeNodes {
 public:
  explicit TVYXTreeNodes(TVYXTreeView* ATree) : FTree(ATree) {}

  int Count() const { return int(FRoots.size()); }
  TVYXTreeNode* Items(int AIndex) const;
  // With a parent, the parent's AddChild; without, a new root.
  TVYXTreeNode* Add(TVYXTreeNode* AParent, const QString& AText);
  TVYXTreeNode* AddChild(TVYXTreeNode* AParent, const QString& AText) { return Add(AParent, AText); }
  // Frees every node; clears the selection and the hover row (the scroll
  // position is kept and brought back into range later).
  void Clear();
  // Structural changes between the two do not rebuild the rows; the calls do not nest.
  void BeginUpdate();
  void EndUpdate();

 private:
  TVYXTreeView* FTree;
  std::vector<std::unique_ptr<TVYXTreeNode>> FRoots;
};

class TVYXTreeView : public TVYXCustomControl {
  Q_OBJECT
 public:
  explicit TVYXTreeView(QWidget* AParent = nullptr);
  ~TVYXTreeView() override;

  TVYXTreeNodes& Items() { return *FRootNodes; }
  TVYXTreeNode* Selected() const { return FSelected; }
  // Selects without firing OnChange; scrolls the node into view when it is a
  // visible row (collapsed parents are not expanded).
  void SetSelected(TVYXTreeNode* N);
  // Selects, scrolls into view, then fires OnChange (also when unchanged).
  void SelectInteractive(TVYXTreeNode* N);
  void EnsureVisible(TVYXTreeNode* N);
  // Sets every leaf under N (or N itself when it is a leaf) to AState, firing
  // OnCheckChanged once per leaf that changed.
  void CascadeSetChecked(TVYXTreeNode* N, TVYXCheckState AState);

  // Rows and geometry.
  int RowCount() const { return int(FRows.size()); }
  TVYXTreeNode* Row(int AIndex) const;
  int TopIndex() const { return FTopIndex; }
  int HoverRow() const { return FHoverRow; }
  QRect ContentRect() const;
  int VisibleRowCount() const;
  int RowHeight() const;
  int IndentWidth() const;
  int GlyphWidth() const;
  int RowAtY(int Y) const;
  TVYXTreeHitZone HitZoneAt(const TVYXTreeNode* ANode, int ALocalX) const;
  TVYXScrollBar& ScrollBar() const { return *FBar; }
  // Each shown row's text, elided in painting when it is too long; the row's
  // tooltip then holds it whole.
  QVector<TVYXCaptionPlace> CaptionPlaces() const override;

  TVYXTreeNodeEvent OnChange;
  TVYXTreeNodeEvent OnCheckChanged;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;

 private:
  friend class TVYXTreeNode;
  friend class TVYXTreeNodes;

  void NodesChanged();
  void RefreshView();
  void AppendNodeRows(TVYXTreeNode* ANode);
  void SyncBar();
  void LayoutBar();
  void BarChange();
  int RowIndexOf(const TVYXTreeNode* ANode) const;
  void PaintRow(QPainter& p, const TVYXTreeNode* ANode, int AIndex, const QRect& R);
  // Calls AVisit with the index and rectangle of every row that is shown whole.
  void ForEachShownRow(const std::function<void(int, const QRect&)>& AVisit) const;
  // Where a row's text goes inside its rectangle R.
  TVYXCaptionPlace RowCaption(const TVYXTreeNode* ANode, const QRect& R) const;

  std::unique_ptr<TVYXTreeNodes> FRootNodes;
  std::vector<TVYXTreeNode*> FRows;
  TVYXTreeNode* FSelected = nullptr;
  int FHoverRow = -1;
  int FTopIndex = 0;
  TVYXScrollBar* FBar = nullptr;
  bool FSyncing = false;
  bool FUpdating = false;
  TVYXWheelSteps FWheel;
};
