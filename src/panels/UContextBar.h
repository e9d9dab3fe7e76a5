#pragma once
// The floating context bar over the centre area: icon buttons that follow the
// selection, a handle at its left end to drag it anywhere in its parent, and
// the "more" menu. Which buttons show and their enabled states come from
// ContextBarLayout; the user's acts are reported through the events.

#include <QWidget>
#include <array>
#include <functional>

#include "canvas/UContextBarState.h"

class TVYXContextMenu;

// The object name of an item's control, and the edge an align button aligns
// to (0 left, 1 right, 2 top, 3 bottom; 0 for the other items).
QString ContextBarItemName(TContextBarItem AItem);
int ContextBarAlignEdge(TContextBarItem AItem);

class TContextBar : public QWidget {
  Q_OBJECT
 public:
  // The bar is a hidden child of ACenter.
  explicit TContextBar(QWidget* ACenter);

  bool Dragging() const { return FDragging; }

  // Shows the bar when AState has a project, with the controls of
  // ContextBarLayout laid out from the left, and sizes it to them; hides it
  // otherwise. The bar is not moved.
  void Refresh(const TContextBarState& AState);
  // Refreshes the bar for AState and raises it while it shows: centred under
  // ASpreadRect (in the parent's coordinates) the first time after
  // ForgetPlace, afterwards kept inside the parent.
  void ShowFor(const TContextBarState& AState, const QRect& ASpreadRect);
  // The next ShowFor centres the bar under the spread again.
  void ForgetPlace() { FPlaced = false; }
  // Centres the bar under ASpreadRect (in the parent's coordinates).
  void AutoPosition(const QRect& ASpreadRect);
  // Keeps the bar inside the parent at the left, right and top.
  void Reposition();
  // Fills the "more" menu for AState and pops it up under the more button;
  // nothing when it would be empty.
  void PopUpMore(const TContextBarState& AState, bool AHasActiveSlot);

  // A button other than the handle and "more" was clicked (the align buttons
  // report their own item).
  std::function<void(TContextBarItem AItem)> OnCommand;
  // The more button was clicked.
  std::function<void()> OnMore;
  // A command of the "more" menu (TContextMoreTag).
  std::function<void(int ATag)> OnMoreItem;
  // An entry of the background submenu: the scope (0 left page, 1 right page, 2 spread).
  std::function<void(int AScope)> OnBackground;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  std::array<QWidget*, cbiCount> FItems{};
  TVYXContextMenu* FMoreMenu = nullptr;
  bool FDragging = false;
  bool FPlaced = false;  // centred under the spread since the last ForgetPlace
  QPoint FDragOffset;
};
