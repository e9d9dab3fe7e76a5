/*
 * Maps a key press, the window's context and the editing state to one command by testing rows in a
 * fixed order, the first match winning. It also works out arrow-key nudges: NudgeStep gives the
 * step in screen pixels, NudgePhoto turns it into a photo offset scaled by the frame's size on
 * screen, and NudgeSlots turns it into one page-relative move shared by the selected frames. The
 * nudges change the frame or spread in place.
 */
#include "canvas/UKeyCommands.h"

#include <QtCore/qnamespace.h>
#include <algorithm>

#include "model/UAlbumProject.h"

namespace {

bool IsArrow(int AKey) { return AKey == Qt::Key_Left || AKey == Qt::Key_Up || AKey == Qt::Key_Right || AKey == Qt::Key_Down; }

// Keys other than Left, Up and Right give ndDown, so callers test IsArrow first, as KeyCommandFor
// does.
TNudgeDir ArrowDir(int AKey) {
  switch (AKey) {
    case Qt::Key_Left: return ndLeft;
    case Qt::Key_Up: return ndUp;
    case Qt::Key_Right: return ndRight;
    default: return ndDown;
  }
}

int AlignEdge(int AKey) {
  switch (AKey) {
    case Qt::Key_L: return 0;
    case Qt::Key_R: return 1;
    case Qt::Key_T: return 2;
    case Qt::Key_B: return 3;
    default: return -1;
  }
}

// R is also the align-right key; the row order in KeyCommandFor decides which of the two it gives.
int SpreadStatusOf(int AKey) {
  switch (AKey) {
    case Qt::Key_U: return 0;
    case Qt::Key_P: return 1;
    case Qt::Key_R: return 2;
    default: return -1;
  }
}

// An open project shows a spread whose active frame exists.
bool ActiveFrameValid(const TKeyContext& AContext, const TSpreadEditState& AState) {
  return AContext.HasProject && AState.SelectedSlotIndex >= 0 && AState.SelectedSlotIndex < AContext.SpreadSlotCount;
}

}  // namespace

TKeyCommand KeyCommandFor(const TKeyPress& AKey, const TKeyContext& AContext, const TSpreadEditState& AState) {
  const int key = AKey.Key;
  const bool cover = AState.ViewingCover;
  const bool ctrlShift = AKey.Ctrl && AKey.Shift;
  const bool plain = !AKey.Ctrl && !AKey.Alt;
  const bool free = !cover && !AContext.TextFocus;  // not the cover, no text field focused

  if (key == Qt::Key_Escape && AContext.MaskEditing) return {kcExitMaskEdit};
  // These Ctrl rows test no other modifier, so Ctrl+Shift+Z also undoes.
  if (AKey.Ctrl && key == Qt::Key_Z) return {kcUndo};
  if (AKey.Ctrl && key == Qt::Key_Y) return {kcRedo};
  if (AKey.Ctrl && key == Qt::Key_S) return {kcSave};
  if (AKey.Ctrl && key == Qt::Key_I) return {kcImport};
  if (ctrlShift && key == Qt::Key_C && free) return {kcCopyLamina};
  if (ctrlShift && key == Qt::Key_V && free) return {kcPasteLamina};
  if (ctrlShift && key == Qt::Key_G && free && AContext.GuidedMode) return {kcGuidedSuggestion};
  // With two or more frames selected, plain R aligns right; with fewer it falls through to the
  // next row and sets spread status 2.
  if (plain && AlignEdge(key) >= 0 && free && AContext.HasProject && AState.SelectedSlots.size() >= 2)
    return {kcAlign, AlignEdge(key)};
  if (plain && SpreadStatusOf(key) >= 0 && free) return {kcSpreadStatus, SpreadStatusOf(key)};
  if (AKey.Ctrl && key == Qt::Key_D && !cover && ActiveFrameValid(AContext, AState)) return {kcDuplicate};
  // The selected spread object goes first (SelectedGradient >= 0), else the selected frames.
  if (key == Qt::Key_Delete && free) return {AState.SelectedGradient >= 0 ? kcRemoveObject : kcDeleteSlots};
  if (IsArrow(key) && !cover && ActiveFrameValid(AContext, AState)) return {kcNudge, ArrowDir(key)};
  return {};
}

double NudgeStep(bool ACtrl, bool AShift) {
  if (ACtrl) return 0.25;
  return AShift ? 10 : 1;
}

bool NudgePhoto(TPhotoSlot& ASlot, const TCanvasRect& ASlotRect, TNudgeDir ADir, double AStep) {
  if (ASlotRect.Width() < 1 || ASlotRect.Height() < 1) return false;
  // A 200-pixel-wide frame and a 1-pixel step change the offset by 2 * 1 / 200 = 0.01.
  const double ox = 2 * AStep / ASlotRect.Width();
  const double oy = 2 * AStep / ASlotRect.Height();
  switch (ADir) {
    case ndLeft: ASlot.PhotoOffsetX = std::clamp(ASlot.PhotoOffsetX + ox, -1.0, 1.0); break;
    case ndRight: ASlot.PhotoOffsetX = std::clamp(ASlot.PhotoOffsetX - ox, -1.0, 1.0); break;
    case ndUp: ASlot.PhotoOffsetY = std::clamp(ASlot.PhotoOffsetY + oy, -1.0, 1.0); break;
    case ndDown: ASlot.PhotoOffsetY = std::clamp(ASlot.PhotoOffsetY - oy, -1.0, 1.0); break;
  }
  return true;
}

bool NudgeSlots(TSpreadEditState& AState, TAlbumSpread& ASpread, const TCanvasRect& APage, TNudgeDir ADir,
                double AStep) {
  if (APage.Width() < 1 || APage.Height() < 1) return false;
  const double dx = AStep / APage.Width(), dy = AStep / APage.Height();
  double DX = ADir == ndLeft ? -dx : ADir == ndRight ? dx : 0;
  double DY = ADir == ndUp ? -dy : ADir == ndDown ? dy : 0;
  // An empty selection takes the active frame, which also changes the caller's list; an index of
  // -1 is then dropped by the range filter below.
  if (AState.SelectedSlots.empty()) AState.SelectedSlots.push_back(AState.SelectedSlotIndex);

  auto& frames = ASpread.Slots();
  TIntArray members;
  for (int i : AState.SelectedSlots)
    if (i >= 0 && i < int(frames.size())) members.push_back(i);
  // The bounds narrow to the tightest room of any selected frame: one at X = 0.9 with Width = 0.09
  // allows 0.01 to the right, so a 0.0125 step is cut to 0.01 for the whole group.
  double minDX = -1, maxDX = 1, minDY = -1, maxDY = 1;
  for (int i : members) {
    const TPhotoSlot& s = *frames[size_t(i)];
    minDX = std::max(minDX, -s.X);
    maxDX = std::min(maxDX, 1 - (s.X + s.Width));
    minDY = std::max(minDY, -s.Y);
    maxDY = std::min(maxDY, 1 - (s.Y + s.Height));
  }
  DX = std::min(std::max(DX, minDX), maxDX);
  DY = std::min(std::max(DY, minDY), maxDY);
  // A frame listed twice still moves once.
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  for (int i : members) {
    frames[size_t(i)]->X += DX;
    frames[size_t(i)]->Y += DY;
  }
  return true;
}
