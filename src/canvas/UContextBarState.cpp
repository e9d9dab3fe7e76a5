/*
 * Reduces the edit state to one selection kind plus the editable and has-photo flags. The bar
 * layout and the "more" menu are then derived from that state alone, so callers compute it first
 * and pass it on. The two position helpers keep the bar's left edge between 0 and the centre width
 * minus the bar width, and its top at 0 or below.
 */
#include "canvas/UContextBarState.h"

#include "model/UAlbumProject.h"

#include <algorithm>

TContextBarState ComputeContextBarState(const TAlbumProject* AProject, const TSpreadEditState& AState) {
  TContextBarState st;
  // The cover, or a spread index that does not resolve, returns the defaults: no project, kind
  // none, not editable.
  if (AState.ViewingCover || !AState.HasCurrentSpread(AProject)) return st;
  const TAlbumSpread& spread = *AProject->Spreads()[AState.CurrentSpread];
  st.HasProject = true;
  st.CanEdit = !spread.Ready;
  // The order sets precedence: a selected gradient object wins over a multi-slot list, which wins
  // over one slot. An out-of-range slot index leaves the kind at none.
  if (AState.SelectedGradient >= 0)
    st.Kind = cbkObject;
  else if (AState.SelectedSlots.size() > 1)
    st.Kind = cbkMultiSlot;
  else if (AState.SelectedSlotIndex >= 0 && AState.SelectedSlotIndex < int(spread.Slots().size())) {
    st.Kind = cbkSlot;
    st.SlotHasPhoto = spread.Slots()[AState.SelectedSlotIndex]->PhotoIndex >= 0;
  }
  return st;
}

bool CanDuplicateFrame(const TAlbumProject* AProject, const TSpreadEditState& AState) {
  const TContextBarState st = ComputeContextBarState(AProject, AState);
  // CanEdit is set only after the spread check has passed, so CurrentSpread names an existing
  // spread in the test below. A multi-slot selection still qualifies when its active index is in
  // range.
  if (!st.CanEdit || st.Kind == cbkNone || st.Kind == cbkObject) return false;
  return AState.SelectedSlotIndex >= 0 &&
         AState.SelectedSlotIndex < int(AProject->Spreads()[AState.CurrentSpread]->Slots().size());
}

TContextBarLayout ContextBarLayout(const TContextBarState& AState) {
  TContextBarLayout items{};
  // Each item is written by exactly one call below, so every entry up to cbiMore gets an explicit
  // state.
  auto set = [&](std::initializer_list<TContextBarItem> AItems, bool AVisible, bool AEnabled) {
    for (TContextBarItem item : AItems) items[item] = {AVisible, AEnabled};
  };
  const TContextBarKind k = AState.Kind;
  const bool edit = AState.CanEdit;
  set({cbiHandle}, true, true);
  set({cbiSep1, cbiSpacer}, k == cbkNone, true);
  set({cbiFrame, cbiImage, cbiText, cbiGradient}, k == cbkNone, edit);
  set({cbiEditPhoto, cbiRemovePhoto, cbiRotateLeft, cbiRotateRight}, k == cbkSlot, edit && AState.SlotHasPhoto);
  set({cbiDuplicate}, k == cbkSlot, edit);
  set({cbiAlignLeft, cbiAlignTop, cbiAlignRight, cbiAlignBottom}, k == cbkMultiSlot, edit);
  set({cbiDelete}, k != cbkNone, edit);
  set({cbiSep2, cbiMore}, k != cbkNone, true);
  return items;
}

std::vector<TContextMoreEntry> ContextMoreEntries(const TContextBarState& AState, bool AHasActiveSlot) {
  const bool edit = AState.CanEdit;
  if (AState.Kind == cbkSlot) {
    const bool mirror = edit && AHasActiveSlot;
    const bool photo = edit && AState.SlotHasPhoto;
    // The empty braces are dividers (empty caption). The last entry is the background submenu: Tag
    // 0 with Submenu set, enabled only when the slot holds a photo.
    return {{QStringLiteral("Espelhar horizontalmente"), cmtFlipH, mirror},
            {QStringLiteral("Espelhar verticalmente"), cmtFlipV, mirror},
            {},
            {QStringLiteral("Trazer para frente"), cmtToFront, edit},
            {QStringLiteral("Enviar para trás"), cmtToBack, edit},
            {},
            {QStringLiteral("Trocar posição"), cmtSwap, photo},
            {QStringLiteral("Definir foto como fundo"), 0, photo, true}};
  }
  // Objects get only the ordering commands; a multi-slot selection or no selection gets an empty
  // menu.
  if (AState.Kind == cbkObject)
    return {{QStringLiteral("Trazer para frente"), cmtToFront, edit}, {QStringLiteral("Enviar para trás"), cmtToBack, edit}};
  return {};
}

std::vector<TContextMoreEntry> ContextBackgroundEntries() {
  // The Tag carries the background scope: 0 left page, 1 right page, 2 the whole spread.
  return {{QStringLiteral("da página esquerda"), 0, true},
          {QStringLiteral("da página direita"), 1, true},
          {QStringLiteral("da lâmina inteira"), 2, true}};
}

QPoint ContextBarAutoPosition(const QRect& ASpreadRect, int ABarWidth, int ACenterWidth, int AGap) {
  // The rectangle's horizontal centre minus half the bar, in integer division; for example, left
  // 100, width 600 and bar 200 give (100+700)/2 - 100 = 300. The max with 0 keeps the clamp's
  // upper bound from falling below its lower bound when the bar is wider than the area. The top is
  // the rectangle's top plus its height plus the gap.
  const int left = (ASpreadRect.left() + ASpreadRect.left() + ASpreadRect.width()) / 2 - ABarWidth / 2;
  return {std::clamp(left, 0, std::max(0, ACenterWidth - ABarWidth)), ASpreadRect.top() + ASpreadRect.height() + AGap};
}

QPoint ClampContextBar(QPoint ATopLeft, int ABarWidth, int ACenterWidth) {
  const int maxLeft = std::max(0, ACenterWidth - ABarWidth);
  return {std::min(maxLeft, std::max(ATopLeft.x(), 0)), std::max(ATopLeft.y(), 0)};
}
