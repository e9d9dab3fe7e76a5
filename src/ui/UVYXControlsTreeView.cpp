/*
 * Shows a tree of check-box nodes that the nodes own through unique_ptr, with TVYXTreeNodes
 * holding the roots. RefreshView flattens the roots and the children of expanded nodes into FRows,
 * a list of raw node pointers. Painting, hit testing, keyboard navigation, tooltips and scrolling
 * all work by index into FRows, with FTopIndex as the first shown row. Changes to a node call
 * NodesChanged, which rebuilds FRows unless a BeginUpdate is open. Check states have three values:
 * setting one recomputes every ancestor from its children, and clicking a parent's box sets all
 * its leaves. The vertical bar mirrors FTopIndex, and FSyncing stops the two from feeding back
 * into each other.
 */
#include "ui/UVYXControlsTreeView.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

#include "ui/UVYXControlsScrollBar.h"
#include "ui/UVYXTheme.h"


namespace {

// Fixed colours for the tree, not taken from the theme.
constexpr TColor kTreeBackground = 0xFFFFFF;
constexpr TColor kTreeHover = 0xF2F2F2;
constexpr TColor kTreeText = 0x202020;

}  // namespace

// ---- TVYXTreeNode ----------------------------------------------------------

TVYXTreeNode::TVYXTreeNode(TVYXTreeView* ATree, TVYXTreeNode* AParent) : FTree(ATree), FParent(AParent) {}

TVYXTreeNode::~TVYXTreeNode() = default;

void TVYXTreeNode::SetText(const QString& V) {
  FText = V;
  // Only repaints; the row list is unchanged.
  if (FTree) FTree->update();
}

void TVYXTreeNode::SetBold(bool V) {
  FBold = V;
  if (FTree) FTree->update();
}

TVYXTreeNode* TVYXTreeNode::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FChildren[size_t(AIndex)].get();
}

int TVYXTreeNode::Level() const {
  int level = 0;
  // Counts ancestors, so a root is level 0 and its children are level 1.
  for (const TVYXTreeNode* p = FParent; p; p = p->FParent) ++level;
  return level;
}

TVYXTreeNode* TVYXTreeNode::AddChild(const QString& AText) {
  auto child = std::make_unique<TVYXTreeNode>(FTree, this);
  child->FText = AText;
  TVYXTreeNode* raw = child.get();
  FChildren.push_back(std::move(child));
  // Every add rebuilds the rows, so large fills belong between BeginUpdate and EndUpdate.
  if (FTree) FTree->NodesChanged();
  return raw;
}

void TVYXTreeNode::SetExpanded(bool V) {
  if (V == FExpanded) return;
  FExpanded = V;
  if (FTree) FTree->NodesChanged();
}

void TVYXTreeNode::SetChecked(TVYXCheckState V) {
  FChecked = V;
  // Only ancestors are recomputed; this node's own children keep their states, and
  // CascadeSetChecked is what pushes a state down.
  for (TVYXTreeNode* p = FParent; p; p = p->FParent) p->RecomputeFromChildren();
  if (FTree) FTree->update();
}

// A leaf keeps the state it was given.
void TVYXTreeNode::RecomputeFromChildren() {
  if (FChildren.empty()) return;
  bool anyChecked = false, anyUnchecked = false;
  for (const auto& child : FChildren) {
    // Partial counts as both checked and unchecked, so children {Checked, Unchecked} or {Partial}
    // give Partial, and all-Checked children give Checked.
    anyChecked |= child->FChecked == mcsChecked || child->FChecked == mcsPartial;
    anyUnchecked |= child->FChecked == mcsUnchecked || child->FChecked == mcsPartial;
  }
  FChecked = anyChecked && anyUnchecked ? mcsPartial : (anyChecked ? mcsChecked : mcsUnchecked);
}

// ---- TVYXTreeNodes ---------------------------------------------------------

TVYXTreeNode* TVYXTreeNodes::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FRoots[size_t(AIndex)].get();
}

TVYXTreeNode* TVYXTreeNodes::Add(TVYXTreeNode* AParent, const QString& AText) {
  // With a parent, the new node goes through AddChild, so it joins the same row rebuild path.
  if (AParent) return AParent->AddChild(AText);
  auto root = std::make_unique<TVYXTreeNode>(FTree, nullptr);
  root->FText = AText;
  TVYXTreeNode* raw = root.get();
  FRoots.push_back(std::move(root));
  if (FTree) FTree->NodesChanged();
  return raw;
}

void TVYXTreeNodes::Clear() {
  if (FTree) {
    // The row list points into the nodes: empty it before they go, also inside
    // a bulk update.
    FTree->FRows.clear();
    // The selection and hover row also refer to the nodes being freed, so they are reset here.
    FTree->FSelected = nullptr;
    FTree->FHoverRow = -1;
  }
  FRoots.clear();
  if (FTree) FTree->NodesChanged();
}

void TVYXTreeNodes::BeginUpdate() {
  // This is a flag, not a counter: the first EndUpdate ends the update however many BeginUpdate
  // calls came before.
  if (FTree) FTree->FUpdating = true;
}

void TVYXTreeNodes::EndUpdate() {
  if (!FTree) return;
  FTree->FUpdating = false;
  // A single rebuild covers every change made during the update.
  FTree->NodesChanged();
}

// ---- TVYXTreeView ----------------------------------------------------------

TVYXTreeView::TVYXTreeView(QWidget* AParent)
    : TVYXCustomControl(AParent), FRootNodes(std::make_unique<TVYXTreeNodes>(this)) {
  SetTabStop(true);
  resize(200, 200);
  FBar = new TVYXScrollBar(this);
  FBar->SetKind(vyxsbVertical);
  FBar->hide();
  FBar->OnChange = [this](QWidget&) { BarChange(); };
  // The bar gets the tree's fixed white background instead of theme colours.
  FBar->UseColors(0xFFFFFF, 0xFFFFFF, 0xD6D6D6, 0xB8B8B8);
  LayoutBar();
}

TVYXTreeView::~TVYXTreeView() {
  // Rows are emptied before the nodes are freed, so the raw pointers never outlive their nodes.
  FRows.clear();
  FRootNodes.reset();
}

int TVYXTreeView::RowHeight() const { return VYXScale(this, 22); }
int TVYXTreeView::IndentWidth() const { return VYXScale(this, 16); }
int TVYXTreeView::GlyphWidth() const { return VYXScale(this, 14); }

TVYXTreeNode* TVYXTreeView::Row(int AIndex) const {
  if (AIndex < 0 || AIndex >= RowCount()) return nullptr;
  return FRows[size_t(AIndex)];
}

int TVYXTreeView::RowIndexOf(const TVYXTreeNode* ANode) const {
  if (!ANode) return -1;
  const auto it = std::find(FRows.begin(), FRows.end(), ANode);
  return it == FRows.end() ? -1 : int(it - FRows.begin());
}

QRect TVYXTreeView::ContentRect() const {
  const int pad = VYXScale(this, VYXTheme.BorderWidth + 2);
  // The content stops before the bar, whose ScrollBarSize is not scaled, and a further 4 scaled
  // pixels.
  const int right = width() - pad - VYXTheme.ScrollBarSize - VYXScale(this, 4);
  return QRect(pad, pad, right - pad, height() - pad - pad);
}

// At least 1, so the scroll limits and paging never work with zero rows.
int TVYXTreeView::VisibleRowCount() const { return std::max(1, ContentRect().height() / RowHeight()); }

void TVYXTreeView::LayoutBar() {
  const int pad = VYXScale(this, VYXTheme.BorderWidth + 2);
  FBar->setGeometry(width() - pad - VYXTheme.ScrollBarSize, pad, VYXTheme.ScrollBarSize, height() - 2 * pad);
}

int TVYXTreeView::RowAtY(int Y) const {
  const QRect cr = ContentRect();
  const int bottom = cr.y() + cr.height();  // the bottom line counts as inside
  if (Y < cr.y() || Y > bottom) return -1;
  // With a top of 3, a row height of 22 and FTopIndex 5, Y = 50 gives (50-3)/22 = 2, which is row
  // 7.
  const int row = (Y - cr.y()) / RowHeight() + FTopIndex;
  return row >= 0 && row < RowCount() ? row : -1;
}

TVYXTreeHitZone TVYXTreeView::HitZoneAt(const TVYXTreeNode* ANode, int ALocalX) const {
  const int x0 = VYXScale(this, 6) + ANode->Level() * IndentWidth();
  const int gw = GlyphWidth();
  const int chk = VYXScale(this, VYXTheme.IndicatorSize - 2);
  // Only a node with children has a glyph zone; without children that strip counts as text.
  if (ANode->Count() > 0 && ALocalX >= x0 && ALocalX < x0 + gw) return thzGlyph;
  // The check zone covers the box and the 6-pixel gap after it; everything else, including the
  // indent, is text.
  if (ALocalX >= x0 + gw && ALocalX < x0 + gw + chk + VYXScale(this, 6)) return thzCheck;
  return thzText;
}

void TVYXTreeView::NodesChanged() {
  if (!FUpdating) RefreshView();
}

void TVYXTreeView::RefreshView() {
  FRows.clear();
  for (int i = 0; i < FRootNodes->Count(); ++i) AppendNodeRows(FRootNodes->Items(i));
  SyncBar();
  update();
}

// The walk is depth-first in display order; the subtrees of collapsed nodes are left out.
void TVYXTreeView::AppendNodeRows(TVYXTreeNode* ANode) {
  FRows.push_back(ANode);
  if (!ANode->Expanded()) return;
  for (int i = 0; i < ANode->Count(); ++i) AppendNodeRows(ANode->Items(i));
}

void TVYXTreeView::SyncBar() {
  // ShowRows can fire the bar's OnChange, and FSyncing stops BarChange from writing FTopIndex back
  // during the sync.
  if (!FBar || FSyncing) return;
  FSyncing = true;
  const int vis = VisibleRowCount();
  FBar->setVisible(RowCount() > 0);
  if (RowCount() > 0) {
    // With 10 rows and 4 visible, FTopIndex is clamped to 0..6.
    FTopIndex = std::clamp(FTopIndex, 0, std::max(RowCount() - vis, 0));
    FBar->ShowRows(RowCount(), vis, FTopIndex);
  }
  FSyncing = false;
}

void TVYXTreeView::BarChange() {
  if (FSyncing) return;
  FSyncing = true;
  if (FBar->Position() != FTopIndex) {
    FTopIndex = FBar->Position();
    update();
  }
  FSyncing = false;
}

void TVYXTreeView::SetSelected(TVYXTreeNode* N) {
  // SetSelected fires no OnChange, unlike SelectInteractive, which fires it even for the node
  // already selected.
  if (N == FSelected) return;
  FSelected = N;
  if (N) EnsureVisible(N);
  update();
}

void TVYXTreeView::SelectInteractive(TVYXTreeNode* N) {
  FSelected = N;
  EnsureVisible(N);
  update();
  if (OnChange) OnChange(*this, N);
}

void TVYXTreeView::EnsureVisible(TVYXTreeNode* N) {
  const int i = RowIndexOf(N);
  if (i < 0) return;
  const int vis = VisibleRowCount();
  // With FTopIndex 5, 4 visible rows and a node at row 10, FTopIndex becomes 7, so row 10 is the
  // last one shown.
  if (i < FTopIndex)
    FTopIndex = i;
  else if (i >= FTopIndex + vis)
    FTopIndex = i - vis + 1;
  FTopIndex = std::max(FTopIndex, 0);
  SyncBar();
}

// Only leaves are set; parents get their state through the leaves' SetChecked, and OnCheckChanged
// fires once for each leaf that changes, never for the parent.
void TVYXTreeView::CascadeSetChecked(TVYXTreeNode* N, TVYXCheckState AState) {
  if (!N) return;
  if (N->Count() > 0) {
    for (int i = 0; i < N->Count(); ++i) CascadeSetChecked(N->Items(i), AState);
    return;
  }
  if (N->Checked() == AState) return;
  N->SetChecked(AState);
  if (OnCheckChanged) OnCheckChanged(*this, N);
}

void TVYXTreeView::resizeEvent(QResizeEvent* e) {
  TVYXCustomControl::resizeEvent(e);
  LayoutBar();
  SyncBar();
  update();
}

void TVYXTreeView::mousePressEvent(QMouseEvent* e) {
  TVYXCustomControl::mousePressEvent(e);
  // Any mouse button takes the focus; only the left button acts on a row.
  if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton) return;
  const QPoint pos = e->position().toPoint();
  TVYXTreeNode* node = Row(RowAtY(pos.y()));
  if (!node) return;
  // The hit test uses x measured from the content's left edge, the same origin that PaintRow uses.
  switch (HitZoneAt(node, pos.x() - ContentRect().x())) {
    case thzGlyph:
      node->SetExpanded(!node->Expanded());
      break;
    case thzCheck: {
      // Unchecked and partial both become checked; only checked becomes unchecked.
      const TVYXCheckState state = node->Checked() == mcsChecked ? mcsUnchecked : mcsChecked;
      if (node->Count() > 0) {
        CascadeSetChecked(node, state);
      } else {
        node->SetChecked(state);
        if (OnCheckChanged) OnCheckChanged(*this, node);
      }
      update();
      break;
    }
    default:
      SelectInteractive(node);
      break;
  }
}

void TVYXTreeView::mouseMoveEvent(QMouseEvent* e) {
  TVYXCustomControl::mouseMoveEvent(e);
  const int row = RowAtY(e->position().toPoint().y());
  // Repaints only when the row under the mouse changes.
  if (row == FHoverRow) return;
  FHoverRow = row;
  update();
}

void TVYXTreeView::leaveEvent(QEvent* e) {
  TVYXCustomControl::leaveEvent(e);
  if (FHoverRow == -1) return;
  FHoverRow = -1;
  update();
}

// Three rows per wheel notch (small touchpad deltas are collected into notches).
void TVYXTreeView::wheelEvent(QWheelEvent* e) {
  e->accept();
  const int notches = FWheel.Notches(*e);
  if (notches == 0) return;
  // A positive count (wheel up) scrolls toward the top, and the result stays within
  // 0..RowCount-VisibleRowCount.
  if (notches > 0)
    FTopIndex = std::max(FTopIndex - 3, 0);
  else
    FTopIndex = std::min(FTopIndex + 3, std::max(RowCount() - VisibleRowCount(), 0));
  SyncBar();
  update();
}

void TVYXTreeView::keyPressEvent(QKeyEvent* e) {
  // With no rows, every key goes to the base handler.
  if (FRows.empty()) {
    TVYXCustomControl::keyPressEvent(e);
    return;
  }
  const int idx = RowIndexOf(FSelected);
  const int last = RowCount() - 1;
  switch (e->key()) {
    case Qt::Key_Up:
      // With nothing selected (idx -1), both Up and Down select row 0.
      SelectInteractive(Row(idx > 0 ? idx - 1 : 0));
      break;
    case Qt::Key_Down:
      SelectInteractive(Row(idx < 0 ? 0 : std::min(idx + 1, last)));
      break;
    case Qt::Key_Home:
      SelectInteractive(Row(0));
      break;
    case Qt::Key_End:
      SelectInteractive(Row(last));
      break;
    case Qt::Key_Left:
      // Left collapses an expanded node; otherwise it moves the selection to the parent.
      if (FSelected) {
        if (FSelected->Count() > 0 && FSelected->Expanded())
          FSelected->SetExpanded(false);
        else if (FSelected->Parent())
          SelectInteractive(FSelected->Parent());
      }
      break;
    case Qt::Key_Right:
      // Right expands a collapsed node; if it is already expanded, it selects the first child.
      if (FSelected && FSelected->Count() > 0) {
        if (!FSelected->Expanded())
          FSelected->SetExpanded(true);
        else
          SelectInteractive(FSelected->Items(0));
      }
      break;
    default:
      TVYXCustomControl::keyPressEvent(e);
      return;
  }
  e->accept();
}

void TVYXTreeView::ForEachShownRow(const std::function<void(int, const QRect&)>& AVisit) const {
  const QRect cr = ContentRect();
  const int rh = RowHeight();
  const int bottom = cr.y() + cr.height();
  int y = cr.y();
  for (int i = std::max(FTopIndex, 0); i < RowCount(); ++i) {
    // Only rows that fit completely are shown, with one pixel of slack to match the inclusive
    // bottom edge in RowAtY.
    if (y + rh > bottom + 1) break;
    AVisit(i, QRect(cr.x(), y, cr.width(), rh));
    y += rh;
  }
}

TVYXCaptionPlace TVYXTreeView::RowCaption(const TVYXTreeNode* ANode, const QRect& R) const {
  // The text starts after the indent, the glyph, the box and the 6-pixel gap, the same layout that
  // HitZoneAt and PaintRow use.
  const int x = R.x() + VYXScale(this, 6) + ANode->Level() * IndentWidth() + GlyphWidth() +
                VYXScale(this, VYXTheme.IndicatorSize - 2) + VYXScale(this, 6);
  QFont f = font();
  // Roots are always bold.
  f.setBold(ANode->Level() == 0 || ANode->Bold());
  const QRect r(x, R.y(), std::max(0, R.x() + R.width() - VYXScale(this, 4) - x), R.height());
  // The full text is offered as a tooltip only when it is wider than the space left for it;
  // otherwise the tooltip is empty.
  const bool elided = QFontMetrics(f).horizontalAdvance(ANode->Text()) > r.width();
  return {ANode->Text(), r, f, false, elided ? ANode->Text() : QString()};
}

QVector<TVYXCaptionPlace> TVYXTreeView::CaptionPlaces() const {
  QVector<TVYXCaptionPlace> places;
  ForEachShownRow([&](int AIndex, const QRect& R) { places.append(RowCaption(FRows[size_t(AIndex)], R)); });
  return places;
}

bool TVYXTreeView::event(QEvent* e) {
  // A tooltip appears only over a shown row whose text does not fit; in every other case any
  // tooltip is hidden and the event is consumed.
  if (e->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(e);
    QString tip;
    ForEachShownRow([&](int AIndex, const QRect& R) {
      if (R.contains(help->pos())) tip = RowCaption(FRows[size_t(AIndex)], R).ToolTip;
    });
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), tip, this);
    return true;
  }
  return TVYXCustomControl::event(e);
}

void TVYXTreeView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  VYXDrawSurface(p, rect(), kTreeBackground, hasFocus() ? VYXTheme.BorderFocus : VYXTheme.Border,
                 VYXParentColor(this), VYXScale(this, VYXTheme.CornerRadius), VYXScale(this, VYXTheme.BorderWidth));
  ForEachShownRow([&](int AIndex, const QRect& R) { PaintRow(p, FRows[size_t(AIndex)], AIndex, R); });
}

void TVYXTreeView::PaintRow(QPainter& p, const TVYXTreeNode* ANode, int AIndex, const QRect& R) {
  auto S = [this](int n) { return VYXScale(this, n); };
  const int top = R.y(), bottom = R.y() + R.height(), left = R.x();
  const int midY = (top + bottom) / 2;

  TColor bg = kTreeBackground;
  // The selection colour wins over hover.
  if (ANode == FSelected)
    bg = VYXButtonBlend(VYXTheme.Accent, 0xFFFFFF, 78);
  else if (AIndex == FHoverRow)
    bg = kTreeHover;
  p.fillRect(QRect(left, top, R.width() + 1, R.height() + 1), ToQColor(bg));

  int x = left + S(6) + ANode->Level() * IndentWidth();
  const int gw = GlyphWidth();
  const int cx = x + gw / 2;
  p.setRenderHint(QPainter::Antialiasing, true);
  if (ANode->Count() > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(VYXTheme.TextSecondary));
    // An expanded node gets a downward triangle, and a collapsed node one pointing right.
    if (ANode->Expanded())
      p.drawPolygon(QPolygon({QPoint(cx - S(4), midY - S(2)), QPoint(cx + S(4), midY - S(2)), QPoint(cx, midY + S(3))}));
    else
      p.drawPolygon(QPolygon({QPoint(cx - S(2), midY - S(4)), QPoint(cx - S(2), midY + S(4)), QPoint(cx + S(3), midY)}));
  }
  x += gw;

  const int s = S(VYXTheme.IndicatorSize - 2);
  const int boxTop = (top + bottom - s) / 2;
  const int boxRight = x + s, boxBottom = boxTop + s;
  const TVYXCheckState state = ANode->Checked();
  p.setPen(QPen(ToQColor(VYXTheme.Border), 1));
  // Partial and checked both fill the box with the accent colour; only the mark tells them apart.
  p.setBrush(ToQColor(state == mcsUnchecked ? kTreeBackground : VYXTheme.Accent));
  p.drawRoundedRect(QRectF(x + 0.5, boxTop + 0.5, s - 1, s - 1), S(6) / 2.0, S(6) / 2.0);
  QPen mark(Qt::white, S(2));
  mark.setCapStyle(Qt::FlatCap);
  p.setPen(mark);
  p.setBrush(Qt::NoBrush);
  // The tick uses the same fractions as the check box; partial draws a horizontal bar across the
  // middle.
  if (state == mcsChecked) {
    p.drawPolyline(QPolygon({QPoint(x + 22 * s / 100, boxTop + 52 * s / 100),
                             QPoint(x + 42 * s / 100, boxBottom - 24 * s / 100),
                             QPoint(boxRight - 16 * s / 100, boxTop + 26 * s / 100)}));
  } else if (state == mcsPartial) {
    const int mid = (boxTop + boxBottom) / 2;
    p.drawLine(x + 22 * s / 100, mid, boxRight - 22 * s / 100, mid);
  }
  p.setRenderHint(QPainter::Antialiasing, false);

  p.setPen(ToQColor(kTreeText));
  VYXDrawCaption(p, RowCaption(ANode, R), false);
}
