/*
 * Implements the selection and current-spread helpers of the spread editing state. Clearing is
 * layered: ClearSlotSelectionAndSwap calls ClearSlotSelection, and SelectObject calls it in turn,
 * so selecting an object also drops the slot selection and the swap source. CurrentSpreadOf reads
 * CurrentSpread only after HasCurrentSpread has validated it.
 */
#include "canvas/USpreadEditState.h"

#include <algorithm>

bool TSpreadEditState::IsSlotSelected(int ASlot) const {
  return std::find(SelectedSlots.begin(), SelectedSlots.end(), ASlot) != SelectedSlots.end();
}

void TSpreadEditState::SelectObject(int AObject) {
  SelectedGradient = AObject;
  ClearSlotSelectionAndSwap();
}

void TSpreadEditState::ClearSlotSelection() {
  SelectedSlots.clear();
  SelectedSlotIndex = -1;
}

void TSpreadEditState::ClearSlotSelectionAndSwap() {
  ClearSlotSelection();
  SwapSourceSlot = -1;
}

bool TSpreadEditState::HasCurrentSpread(const TAlbumProject* AProject) const {
  // A null project or an index outside the spread list gives false.
  return AProject && CurrentSpread >= 0 && CurrentSpread < int(AProject->Spreads().size());
}

TAlbumSpread* TSpreadEditState::CurrentSpreadOf(TAlbumProject* AProject) const {
  return HasCurrentSpread(AProject) ? AProject->Spreads()[size_t(CurrentSpread)].get() : nullptr;
}

void TSpreadEditState::RestoreSelection(const TAlbumProject* AProject, const TIntArray& AList, int AActive) {
  TSlotSelection selection;
  // The snapshot's list and active slot replace the current selection wholesale.
  RestoreSelectionSnapshot(AProject, CurrentSpread, AList, AActive, selection);
  SelectedSlots = std::move(selection.Slots);
  SelectedSlotIndex = selection.Active;
}
