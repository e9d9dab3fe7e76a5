#include "canvas/USpreadEditState.h"

#include <algorithm>

bool TSpreadEditState::IsSlotSelected(int ASlot) const {
  return std::find(SelectedSlots.begin(), SelectedSlots.end(), ASlot) != SelectedSlots.end();
}

void TSpreadEditState::SelectObject(int AObject) {
  SelectedGradient = AObject;
  ClearSlotSelection();
  SwapSourceSlot = -1;
}

void TSpreadEditState::ClearSlotSelection() {
  SelectedSlots.clear();
  SelectedSlotIndex = -1;
}

void TSpreadEditState::RestoreSelection(const TAlbumProject* AProject, const TIntArray& AList, int AActive) {
  TSlotSelection selection;
  RestoreSelectionSnapshot(AProject, CurrentSpread, AList, AActive, selection);
  SelectedSlots = std::move(selection.Slots);
  SelectedSlotIndex = selection.Active;
}
