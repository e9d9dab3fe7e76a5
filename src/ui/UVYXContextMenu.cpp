/*
 * A themed popup menu with nested submenus. TVYXContextMenu owns the item tree and the root popup
 * window, and each TVYXContextMenuWindow draws the rows of one container, so open submenus form a
 * chain from the root down. Mouse events are routed by screen position to the deepest window under
 * the pointer, and keys act on the focused window. Close hides the whole chain and defers its
 * deletion. A hide started by the platform instead queues a check that closes the menu unless one
 * of its windows is still the active popup. Activating a leaf closes the menu first and clicks the
 * item only if it is still in the tree.
 */
#include "ui/UVYXContextMenu.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "platform/Monitors.h"
#include "ui/UVYXControlsBase.h"
#include "ui/UVYXTheme.h"


// ---- TVYXContextMenu -------------------------------------------------------

TVYXContextMenu::TVYXContextMenu(QObject* AOwner) : QObject(AOwner), FItems(std::make_unique<TMenuItem>()) {}

// Submenu windows are constructed as Qt children of the root window, so deleting the root takes
// them with it.
TVYXContextMenu::~TVYXContextMenu() { delete FRootWindow.data(); }

void TVYXContextMenu::PopUp(int X, int Y) {
  // Any open menu is closed first. OnPopup runs before the count check so it can fill or change
  // the items. An empty tree shows nothing.
  Close();
  if (OnPopup) OnPopup(*this);
  if (FItems->Count() == 0) return;
  auto* root = new TVYXContextMenuWindow(*this, *FItems, nullptr);
  FRootWindow = root;
  root->PlaceAt(X, Y);
  root->show();
  root->activateWindow();
  root->setFocus();
}

void TVYXContextMenu::Close() {
  // FClosing makes a nested Close, for example from OnClose or a hide handler, return at once.
  if (FClosing || !FRootWindow) return;
  FClosing = true;
  TVYXContextMenuWindow* root = FRootWindow;
  // The root pointer is cleared before hiding and before OnClose, so callbacks see the menu as
  // closed and DeactivateCheck finds nothing to do.
  FRootWindow = nullptr;
  root->HideTree();
  // Deletion is deferred because Close is often reached from a key or mouse handler running in
  // that very window.
  root->deleteLater();  // its submenus go with it
  if (OnClose) OnClose(*this);
  FClosing = false;
}

bool TVYXContextMenu::OwnsPopupWindow(const QWidget* AForm) const {
  return AForm && FRootWindow && FRootWindow->ContainsWindow(AForm);
}

void TVYXContextMenu::DeactivateCheck() {
  if (FClosing || !FRootWindow) return;
  // The menu survives only if its root is still shown and the application's active popup is one of
  // its own windows; anything else closes the whole tree.
  if (FRootWindow->isVisible() && OwnsPopupWindow(QApplication::activePopupWidget())) return;
  Close();
}

void TVYXContextMenu::QueueDeactivateCheck() {
  // Queued so the check runs after the platform has finished moving activation, not inside the
  // hide event.
  QMetaObject::invokeMethod(this, &TVYXContextMenu::DeactivateCheck, Qt::QueuedConnection);
}

TVYXContextMenuWindow* TVYXContextMenu::WindowAtGlobal(const QPoint& AScreenPoint) const {
  std::vector<TVYXContextMenuWindow*> chain;
  // The chain runs from the root to the deepest open submenu. It is searched deepest first, so a
  // submenu overlapping its parent takes the point.
  for (TVYXContextMenuWindow* w = FRootWindow; w; w = w->ChildWindow()) chain.push_back(w);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if ((*it)->isVisible() && (*it)->geometry().contains(AScreenPoint)) return *it;
  return nullptr;
}

namespace {

// Depth-first search by pointer identity through every level of submenus.
bool TreeContains(const TMenuItem& ANode, const TMenuItem* AItem) {
  for (int i = 0; i < ANode.Count(); ++i) {
    const TMenuItem* child = ANode.Items(i);
    if (child == AItem || TreeContains(*child, AItem)) return true;
  }
  return false;
}

}  // namespace

bool TVYXContextMenu::ContainsItem(const TMenuItem* AItem) const { return TreeContains(*FItems, AItem); }

// ---- TVYXContextMenuWindow -------------------------------------------------

TVYXContextMenuWindow::TVYXContextMenuWindow(TVYXContextMenu& AMenu, TMenuItem& AContainer,
                                             TVYXContextMenuWindow* AParentWindow)
    : QWidget(AParentWindow, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      FMenu(AMenu),
      FContainer(AContainer),
      FParentWindow(AParentWindow) {
  // Opaque paint is safe because paintEvent fills the whole rectangle. Mouse tracking delivers
  // moves without a pressed button, which drives hover and submenu opening.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(9);
  setFont(f);

  const QFontMetrics fm(font());
  // Width is at least 210 scaled pixels, widened to caption width plus 58 for the check column and
  // the arrow. For example, a 200 px caption gives 258. Height is 4 px padding top and bottom plus
  // every row.
  int width = Sc(210);
  int height = Sc(4) + Sc(4);
  for (int i = 0; i < FContainer.Count(); ++i) {
    height += RowHeight(i);
    const TMenuItem* item = FContainer.Items(i);
    if (ItemShown(i) && !item->IsLine())
      width = std::max(width, fm.horizontalAdvance(StripHotkey(item->Caption())) + Sc(58));
  }
  resize(width, height);
}

TVYXContextMenuWindow::~TVYXContextMenuWindow() = default;

int TVYXContextMenuWindow::Sc(int AValue) const { return VYXScale(this, AValue); }

// A separator shows only between two visible non-line items. Neighbours are the nearest visible
// items, lines included, so leading and trailing lines vanish, and in [A, Line, Line, B] neither
// line is drawn.
bool TVYXContextMenuWindow::ItemShown(int AIndex) const {
  const TMenuItem* item = FContainer.Items(AIndex);
  if (!item || !item->Visible()) return false;
  if (!item->IsLine()) return true;
  const TMenuItem* before = nullptr;
  for (int i = AIndex - 1; i >= 0 && !before; --i)
    if (FContainer.Items(i)->Visible()) before = FContainer.Items(i);
  const TMenuItem* after = nullptr;
  for (int i = AIndex + 1; i < FContainer.Count() && !after; ++i)
    if (FContainer.Items(i)->Visible()) after = FContainer.Items(i);
  return before && after && !before->IsLine() && !after->IsLine();
}

// Hidden rows take zero height, so RowRect and the window height simply skip them.
int TVYXContextMenuWindow::RowHeight(int AIndex) const {
  if (!ItemShown(AIndex)) return 0;
  return FContainer.Items(AIndex)->IsLine() ? Sc(9) : Sc(28);
}

// Row top is 4 plus the heights of the earlier rows. At 100% scale, after two items and a line a
// row starts at 4+28+28+9=69. The rectangle sits inside the 1 px border.
QRect TVYXContextMenuWindow::RowRect(int AIndex) const {
  int y = Sc(4);
  for (int i = 0; i < AIndex; ++i) y += RowHeight(i);
  return QRect(QPoint(Sc(1), y), QPoint(width() - Sc(1) - 1, y + RowHeight(AIndex) - 1));
}

int TVYXContextMenuWindow::ItemAt(int AX, int AY) const {
  for (int i = 0; i < FContainer.Count(); ++i) {
    if (!ItemShown(i)) continue;
    // Separators report -1, so they can never become hot or be clicked.
    if (RowRect(i).contains(AX, AY)) return FContainer.Items(i)->IsLine() ? -1 : i;
  }
  return -1;
}

void TVYXContextMenuWindow::SetHot(int AIndex) {
  if (AIndex == FHotIndex) return;
  FHotIndex = AIndex;
  update();
}

void TVYXContextMenuWindow::OpenChild(int AIndex) {
  TMenuItem* item = FContainer.Items(AIndex);
  if (!item || !item->Enabled() || item->Count() == 0) {
    CloseChild();
    return;
  }
  // The submenu already open for this item is kept rather than rebuilt, so hovering within its row
  // does not flicker.
  if (FChildWindow && &FChildWindow->Container() == item) return;
  CloseChild();
  auto* child = new TVYXContextMenuWindow(FMenu, *item, this);
  FChildWindow = child;
  // The child opens at this window's right edge, shifted up by its top padding so its first row
  // lines up with the parent row. If it would pass the work area's right edge, it flips to the
  // left side of this window.
  QPoint at = mapToGlobal(QPoint(width() - Sc(1), RowRect(AIndex).top() - Sc(4)));
  const QRect area = WorkAreaNearest(at);
  if (at.x() + child->width() > area.x() + area.width()) at.setX(x() + Sc(1) - child->width());
  child->PlaceAt(at.x(), at.y());
  child->show();
}

void TVYXContextMenuWindow::CloseChild() {
  if (!FChildWindow) return;
  TVYXContextMenuWindow* child = FChildWindow;
  FChildWindow = nullptr;
  child->HideTree();
  // Deferred: the submenu may be the window whose key handler is running.
  child->deleteLater();
}

void TVYXContextMenuWindow::ActivateItem(int AIndex) {
  TMenuItem* item = FContainer.Items(AIndex);
  if (!item || !item->Enabled() || item->IsLine()) return;
  // Items with submenus open them instead of running.
  if (item->Count() > 0) {
    OpenChild(AIndex);
    return;
  }
  TVYXContextMenu& menu = FMenu;
  menu.Close();
  // OnClose may have rebuilt the items; only a surviving item is clicked.
  if (menu.ContainsItem(item)) item->Click();
}

void TVYXContextMenuWindow::SelectNext(int ADelta) {
  const int count = FContainer.Count();
  if (count == 0) return;
  // With no hot row, Down starts from -1 so it lands on row 0, and Up starts from 0 so it lands on
  // the last row. The double modulo wraps negatives: count 5, index 0, delta -1 gives 4. Hidden,
  // line and disabled rows are skipped. If none qualify within count steps, the hot row is left
  // unchanged.
  int index = FHotIndex >= 0 ? FHotIndex : (ADelta > 0 ? -1 : 0);
  for (int step = 0; step < count; ++step) {
    index = ((index + ADelta) % count + count) % count;
    const TMenuItem* item = FContainer.Items(index);
    if (ItemShown(index) && !item->IsLine() && item->Enabled()) {
      SetHot(index);
      return;
    }
  }
}

void TVYXContextMenuWindow::PlaceAt(int AX, int AY) {
  // The window is clamped to the work area of the nearest monitor. It is pulled left or up until
  // the far edge fits, then pushed right or down so the near edge is on the area; a window larger
  // than the area ends at the area's top-left.
  const QRect area = WorkAreaNearest(QPoint(AX, AY));
  const int right = area.x() + area.width();
  const int bottom = area.y() + area.height();
  if (AX + width() > right) AX = right - width();
  if (AY + height() > bottom) AY = bottom - height();
  AX = std::max(AX, area.x());
  AY = std::max(AY, area.y());
  move(AX, AY);
}

void TVYXContextMenuWindow::HideTree() {
  // Children hide first. The flag marks this hide as the menu's own so hideEvent does not queue a
  // deactivate check.
  if (FChildWindow) FChildWindow->HideTree();
  FHidingByMenu = true;
  hide();
}

bool TVYXContextMenuWindow::ContainsWindow(const QWidget* AForm) const {
  // Only this window and its descendants are searched, never its parents.
  for (const TVYXContextMenuWindow* w = this; w; w = w->FChildWindow)
    if (w == AForm) return true;
  return false;
}

void TVYXContextMenuWindow::MouseMoveAt(const QPoint& APos) {
  SetHot(ItemAt(APos.x(), APos.y()));
  const TMenuItem* hot = FContainer.Items(FHotIndex);
  // Hovering an enabled submenu item opens it; any other row or empty space closes the open
  // submenu.
  if (hot && hot->Enabled() && hot->Count() > 0)
    OpenChild(FHotIndex);
  else
    CloseChild();
}

void TVYXContextMenuWindow::MouseDownAt(const QPoint& APos) { FPressedIndex = ItemAt(APos.x(), APos.y()); }

void TVYXContextMenuWindow::MouseUpAt(const QPoint& APos) {
  const int row = ItemAt(APos.x(), APos.y());
  const int pressed = FPressedIndex;
  FPressedIndex = -1;
  // An item runs only when press and release land on the same row; dragging from one row to
  // another does nothing.
  if (row >= 0 && row == pressed) ActivateItem(row);
}

void TVYXContextMenuWindow::KeyDown(int AKey) {
  if (VYXIsEnterKey(AKey)) {
    ActivateItem(FHotIndex);
    return;
  }
  switch (AKey) {
    case Qt::Key_Escape:
      FMenu.Close();
      break;
    case Qt::Key_Left:
      // In a submenu, Left hands focus back to the parent and closes this window; in the root it
      // does nothing.
      if (FParentWindow) {
        FParentWindow->activateWindow();
        FParentWindow->setFocus();
        FParentWindow->CloseChild();
      }
      break;
    case Qt::Key_Up:
      SelectNext(-1);
      break;
    case Qt::Key_Down:
      SelectNext(+1);
      break;
    case Qt::Key_Right:
      if (FHotIndex >= 0) {
        OpenChild(FHotIndex);
        // The container check confirms a child was opened for this item, since OpenChild closes
        // instead when the item has no enabled submenu. Focus then moves into the child on its
        // first selectable row.
        if (FChildWindow && &FChildWindow->Container() == FContainer.Items(FHotIndex)) {
          FChildWindow->SelectNext(+1);
          FChildWindow->activateWindow();
          FChildWindow->setFocus();
        }
      }
      break;
    default:
      break;
  }
}

// Mouse events arrive at the newest popup wherever the pointer is; each is
// handed to the menu window under the pointer. A press outside every menu
// window closes the menu.
void TVYXContextMenuWindow::mousePressEvent(QMouseEvent* e) {
  e->accept();
  const QPoint global = e->globalPosition().toPoint();
  TVYXContextMenuWindow* target = FMenu.WindowAtGlobal(global);
  if (!target) {
    FMenu.Close();
    return;
  }
  // Only a left press inside a menu records the pressed row; other buttons inside are ignored.
  if (e->button() == Qt::LeftButton) target->MouseDownAt(target->mapFromGlobal(global));
}

void TVYXContextMenuWindow::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  const QPoint global = e->globalPosition().toPoint();
  if (TVYXContextMenuWindow* target = FMenu.WindowAtGlobal(global))
    target->MouseMoveAt(target->mapFromGlobal(global));
}

void TVYXContextMenuWindow::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton) return;
  const QPoint global = e->globalPosition().toPoint();
  if (TVYXContextMenuWindow* target = FMenu.WindowAtGlobal(global))
    target->MouseUpAt(target->mapFromGlobal(global));
}

void TVYXContextMenuWindow::keyPressEvent(QKeyEvent* e) {
  e->accept();  // every key is the menu's
  KeyDown(e->key());
}

void TVYXContextMenuWindow::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Hidden by the platform (a click elsewhere, the application losing focus):
  // let the menu decide once the activation has settled.
  if (!FHidingByMenu) FMenu.QueueDeactivateCheck();
}

void TVYXContextMenuWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor surface = ToQColor(VYXTheme.Surface);
  p.fillRect(rect(), surface);
  p.setPen(QPen(ToQColor(VYXTheme.Border), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, width() - 1, height() - 1);
  p.setFont(font());
  const QFontMetrics fm(font());

  for (int i = 0; i < FContainer.Count(); ++i) {
    if (!ItemShown(i)) continue;
    const TMenuItem* item = FContainer.Items(i);
    const QRect r = RowRect(i);
    // Vertical centre of the row: a row from 4 to 31 gives (4+31+1)/2 = 18.
    const int mid = (r.top() + r.bottom() + 1) / 2;
    p.fillRect(r, surface);
    if (item->IsLine()) {
      p.setPen(QPen(ToQColor(VYXTheme.BorderFocus), 1));
      // Separator lines are inset 10 scaled pixels from each side.
      p.drawLine(r.left() + Sc(10), mid, r.right() + 1 - Sc(10), mid);
      continue;
    }
    if (i == FHotIndex) p.fillRect(r, ToQColor(VYXTheme.SurfaceHover));
    const QColor text = ToQColor(item->Enabled() ? VYXTheme.TextPrimary : VYXTheme.TextDisabled);
    p.setPen(text);
    const int textTop = r.top() + (r.height() - fm.height()) / 2;
    // Text starts 28 scaled pixels in, leaving the left column for the check mark; hotkey markers
    // are stripped before drawing.
    p.drawText(r.left() + Sc(28), textTop + fm.ascent(), StripHotkey(item->Caption()));

    if (item->Checked()) {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(ToQColor(VYXTheme.Accent), std::max(1, Sc(2))));
      // The check mark is two antialiased strokes meeting at left+11, one short down-right and one
      // long up-right.
      const int mx = r.left() + Sc(11);
      p.drawLine(mx - Sc(3), mid, mx, mid + Sc(3));
      p.drawLine(mx, mid + Sc(3), mx + Sc(5), mid - Sc(4));
      p.setRenderHint(QPainter::Antialiasing, false);
    }
    if (item->Count() > 0) {
      const int ax = r.right() + 1 - Sc(13);
      const int s = std::max(3, Sc(4));
      p.setPen(text);
      p.setBrush(text);
      // A filled right-pointing triangle 2·s tall and s wide, centred 13 scaled pixels from the
      // right edge, marks a submenu.
      p.drawPolygon(QPolygon({QPoint(ax - s / 2, mid - s), QPoint(ax - s / 2, mid + s), QPoint(ax + s / 2, mid)}));
      p.setBrush(Qt::NoBrush);
    }
  }
}
