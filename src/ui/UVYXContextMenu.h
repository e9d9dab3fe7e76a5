#pragma once
// The themed context menu: the caller fills Items (a TMenuItem tree) and calls
// PopUp at a screen point. Every open level is its own frameless popup window;
// submenus open beside their rows, every window stays inside the work area of
// its monitor, and the whole tree closes when an item is chosen, on Escape or
// on a click outside the menu's windows.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/MenuItems.h"

class TVYXContextMenuWindow;

class TVYXContextMenu : public QObject {
  Q_OBJECT
 public:
  explicit TVYXContextMenu(QObject* AOwner = nullptr);
  ~TVYXContextMenu() override;

  // The root item; its children are the menu's rows.
  TMenuItem& Items() { return *FItems; }

  // Free for the caller to record which control opened the menu; null once
  // that control is freed.
  QObject* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(QObject* V) { FPopupComponent = V; }

  // Closes any open menu, fires OnPopup, then shows the rows (if any) with the
  // top-left corner at the screen point, kept inside the monitor's work area.
  void PopUp(int X, int Y);
  // Closes the whole menu (firing OnClose) when it is open.
  void Close();
  bool IsOpen() const { return FRootWindow != nullptr; }

  // Whether AForm is one of the open menu windows.
  bool OwnsPopupWindow(const QWidget* AForm) const;
  // Run (queued) after a menu window went away without the menu closing it:
  // closes the menu unless the active popup is still one of its windows.
  void DeactivateCheck();

  // The top-level window while open (for the caller's tests and placement).
  TVYXContextMenuWindow* RootWindow() const { return FRootWindow; }

  std::function<void(TVYXContextMenu& Sender)> OnPopup;
  std::function<void(TVYXContextMenu& Sender)> OnClose;

 private:
  friend class TVYXContextMenuWindow;
  // The open window under a screen point, deepest level first; null outside.
  TVYXContextMenuWindow* WindowAtGlobal(const QPoint& AScreenPoint) const;
  // Queues DeactivateCheck (a window was hidden behind the menu's back).
  void QueueDeactivateCheck();
  // Whether the item is still part of the tree under Items.
  bool ContainsItem(const TMenuItem* AItem) const;

  std::unique_ptr<TMenuItem> FItems;
  QPointer<QObject> FPopupComponent;
  QPointer<TVYXContextMenuWindow> FRootWindow;
  bool FClosing = false;
};

// One level of an open context menu.
class TVYXContextMenuWindow : public QWidget {
  Q_OBJECT
 public:
  // Builds and sizes the level that shows AContainer's children. A submenu window
  // is a child of its parent window (freed with it).
  TVYXContextMenuWindow(TVYXContextMenu& AMenu, TMenuItem& AContainer, TVYXContextMenuWindow* AParentWindow);
  ~TVYXContextMenuWindow() override;

  TMenuItem& Container() const { return FContainer; }
  TVYXContextMenuWindow* ParentWindow() const { return FParentWindow; }
  TVYXContextMenuWindow* ChildWindow() const { return FChildWindow; }
  int HotIndex() const { return FHotIndex; }

  // Row rules and geometry (client coordinates).
  bool ItemShown(int AIndex) const;
  int RowHeight(int AIndex) const;
  QRect RowRect(int AIndex) const;
  // The item row under a client point; -1 over a separator, a margin or nothing.
  int ItemAt(int AX, int AY) const;

  void OpenChild(int AIndex);
  void CloseChild();
  void ActivateItem(int AIndex);
  void SelectNext(int ADelta);
  // Moves the window's top-left corner to the screen point, clamped to the work
  // area of the monitor nearest to it.
  void PlaceAt(int AX, int AY);
  // Hides this level and every level below it.
  void HideTree();
  // Whether AForm is this window or one of its open submenus.
  bool ContainsWindow(const QWidget* AForm) const;

  // What the mouse and the keys do, in client coordinates of this window.
  void MouseMoveAt(const QPoint& APos);
  void MouseDownAt(const QPoint& APos);
  void MouseUpAt(const QPoint& APos);
  void KeyDown(int AKey);

  // A 96-DPI length in this window's pixels.
  int Sc(int AValue) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void SetHot(int AIndex);

  TVYXContextMenu& FMenu;
  TMenuItem& FContainer;
  TVYXContextMenuWindow* FParentWindow;
  QPointer<TVYXContextMenuWindow> FChildWindow;
  int FHotIndex = -1;
  int FPressedIndex = -1;
  bool FHidingByMenu = false;
};
