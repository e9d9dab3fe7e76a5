#pragma once
// The floating context bar's logic: what the selection is, which buttons the
// bar shows and enables for it, what its "more" menu holds, and where the bar
// sits in the centre area.

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

#include "canvas/USpreadEditState.h"

class TAlbumProject;

enum TContextBarKind { cbkNone = 0, cbkSlot = 1, cbkMultiSlot = 2, cbkObject = 3 };

struct TContextBarState {
  bool HasProject = false;  // a project is open, a valid spread is shown, not the cover
  TContextBarKind Kind = cbkNone;
  bool CanEdit = false;       // the current spread is not protected
  bool SlotHasPhoto = false;  // one frame selected and it holds a photo
};

// The selection state of AState on AProject (null when none is open).
TContextBarState ComputeContextBarState(const TAlbumProject* AProject, const TSpreadEditState& AState);

// Whether "Duplicar" can act: an editable spread whose active frame exists,
// no object selected.
bool CanDuplicateFrame(const TAlbumProject* AProject, const TSpreadEditState& AState);

// The bar's controls, in the order they are laid out from the left.
enum TContextBarItem {
  cbiHandle, cbiSep1, cbiFrame, cbiImage, cbiText, cbiGradient, cbiSpacer,
  cbiEditPhoto, cbiRemovePhoto, cbiDuplicate, cbiRotateLeft, cbiRotateRight,
  cbiAlignLeft, cbiAlignTop, cbiAlignRight, cbiAlignBottom,
  cbiDelete, cbiSep2, cbiMore, cbiCount
};

struct TContextBarItemState {
  bool Visible = false;
  bool Enabled = false;
};

using TContextBarLayout = std::array<TContextBarItemState, cbiCount>;

// Which controls show, and which of them are enabled, for AState.
TContextBarLayout ContextBarLayout(const TContextBarState& AState);

// One entry of the "more" menu: a divider, a command with its Tag, or the
// background submenu (ASubmenu) whose entries carry the background scope.
struct TContextMoreEntry {
  QString Caption;  // empty = divider
  int Tag = 0;
  bool Enabled = false;
  bool Submenu = false;
};

// Tags of the "more" menu's commands.
enum TContextMoreTag { cmtFlipH = 1, cmtFlipV = 2, cmtToFront = 3, cmtToBack = 4, cmtSwap = 5 };

// The "more" menu for AState; AHasActiveSlot tells whether the active frame
// exists. Empty when the menu opens nothing.
std::vector<TContextMoreEntry> ContextMoreEntries(const TContextBarState& AState, bool AHasActiveSlot);

// The background scopes offered by the "more" menu's submenu, in order.
std::vector<TContextMoreEntry> ContextBackgroundEntries();

// The bar's top-left corner centred under ASpreadRect (in centre-area
// coordinates), AGap below it, its left edge kept inside the centre area.
QPoint ContextBarAutoPosition(const QRect& ASpreadRect, int ABarWidth, int ACenterWidth, int AGap);

// ATopLeft kept inside the centre area at the left, right and top; the bottom
// is free.
QPoint ClampContextBar(QPoint ATopLeft, int ABarWidth, int ACenterWidth);
