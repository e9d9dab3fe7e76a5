// The floating context bar: building it, showing it for the selection,
// placing it under the spread and keeping it inside the centre area, and the
// entries of its more menu.

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "panels/UContextBar.h"
#include "panels/USlotInspector.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXPanels.h"

void TMainWindowBuilder::BuildContextBar(TFrmMain& W) {
  W.FContextBar = new TContextBar(W.FHosts.Center);
  // The centre area's own resizes keep the bar inside it.
  W.FHosts.Center->installEventFilter(&W);
  W.FContextBar->OnCommand = [&W](TContextBarItem AItem) {
    W.Guarded([&W, AItem] {
      switch (AItem) {
        case cbiFrame: W.AddEmptySlotClick(); break;
        case cbiImage: W.AddImageObjectClick(); break;
        case cbiText: W.AddTextObjectClick(); break;
        case cbiGradient: W.AddGradientClick(); break;
        case cbiSpacer: W.SpacerBtnClick(); break;
        case cbiDuplicate: W.DuplicateSlotClick(); break;
        case cbiAlignLeft:
        case cbiAlignTop:
        case cbiAlignRight:
        case cbiAlignBottom: W.AlignSelectedSlots(ContextBarAlignEdge(AItem)); break;
        case cbiDelete: W.ContextDeleteClick(); break;
        case cbiEditPhoto: W.EditPhotoClick(); break;
        case cbiRemovePhoto: W.ClearSlotPhotoClick(); break;
        case cbiRotateLeft: W.RotateSlotPhotoLeftClick(); break;
        case cbiRotateRight: W.RotateSlotPhotoRightClick(); break;
        default: break;
      }
    });
  };
  W.FContextBar->OnMore = [&W] { W.Guarded([&W] { W.ContextMoreClick(); }); };
  W.FContextBar->OnMoreItem = [&W](int ATag) { W.Guarded([&W, ATag] { W.ContextMoreItemClick(ATag); }); };
  W.FContextBar->OnBackground = [&W](int AScope) { W.Guarded([&W, AScope] { W.SlotToBackgroundClick(AScope); }); };
}

// Shows, fills and sizes the bar for the current selection; places it under
// the spread the first time for a project, else keeps it inside the centre area.
void TFrmMain::UpdateContextBar() {
  if (FContextBar && FCanvas)
    FContextBar->ShowFor(FSession.ContextBarState(), CanvasPageRect().ToQRect().translated(FCanvas->pos()));
}

void TFrmMain::ContextDeleteClick() {
  const TContextBarKind kind = FSession.ContextBarState().Kind;
  if (kind == cbkSlot || kind == cbkMultiSlot) DeleteSelectedSlots();
  if (kind == cbkObject) RemoveGradientClick();
}

void TFrmMain::ContextMoreClick() {
  if (!FContextBar) return;
  const TContextBarState st = FSession.ContextBarState();
  const bool active = st.HasProject && FSession.Edit().SelectedSlotIndex >= 0 &&
                      FSession.Edit().SelectedSlotIndex <
                          int(FSession.Project()->Spreads()[FSession.Edit().CurrentSpread]->Slots().size());
  FContextBar->PopUpMore(st, active);
}

// An entry of the more menu, by its tag: the frame's mirrors, front and
// back for the frame or the object, the photo swap.
void TFrmMain::ContextMoreItemClick(int ATag) {
  const bool object = FSession.ContextBarState().Kind == cbkObject;
  switch (ATag) {
    case cmtFlipH:
    case cmtFlipV: {
      if (object || !FRightParts.Inspector) break;
      // The frame's mirror states, one of them turned over, applied as the
      // inspector's mirror boxes would.
      const TPhotoSlot* slot = FSession.SingleEditableSlot();
      if (!slot) break;
      SlotFlipClick(slot->FlipH != (ATag == cmtFlipH), slot->FlipV != (ATag == cmtFlipV));
      break;
    }
    case cmtToFront:
    case cmtToBack:
      if (object)
        GradientZOrder(ATag == cmtToFront ? 1 : -1, true);
      else
        SlotZOrder(ATag == cmtToFront ? 1 : -1, true);
      break;
    case cmtSwap: SwapSlotPhotoClick(); break;
    default: break;
  }
}
