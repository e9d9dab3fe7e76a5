// Commands on the frames of a spread: adding, duplicating, deleting and
// clearing, re-spacing with the photo gap, aligning on an edge, the frame
// order and object edits reported by the objects tree, and the slot
// inspector's fields, flips, quarter turns, order buttons and borders. The
// commands are the editing session's (canvas/UEditSessionFrames); these
// handlers ask what only the window can ask (a confirmation, the gap, a
// colour), show the refresh and the status line, and fill the inspector.
#include <QVariant>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "panels/UFramingWindow.h"
#include "panels/UGuidedBar.h"
#include "panels/UPagesStrip.h"
#include "panels/USlotInspector.h"
#include "platform/FlagScope.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXDialogs.h"

namespace {

// Shows a frame command's outcome: the refresh, then the status line's text.
void ApplyFramesOutcome(TFrmMain& AWindow, const TEditSession::TFramesOutcome& AOutcome) {
  AWindow.ApplyRefresh(AOutcome.Refresh);
  if (!AOutcome.Status.isEmpty()) AWindow.PagesStrip()->SetStatusText(AOutcome.Status);
}

// The border scope: every frame of the spread, else the selected ones.
bool WholeSpreadBorders(const TFrmMain& AWindow) {
  return AWindow.SlotInspector() && AWindow.SlotInspector()->WholeSpreadBorders();
}

}  // namespace

// The current spread for a frame command: null without one, and after the
// protected-spread notice when it may not be edited.
TAlbumSpread* TFrmMain::EditableCurrentSpread() {
  TEditRefresh refusal;
  TAlbumSpread* spread = FSession.EditableCurrentSpread(refusal);
  ApplyRefresh(refusal);
  return spread;
}


// --- adding, duplicating, deleting, clearing ---------------------------------------------

void TFrmMain::AddEmptySlotClick() { ApplyRefresh(FSession.AddEmptyFrame()); }

void TFrmMain::DuplicateSlotClick() { ApplyRefresh(FSession.DuplicateActiveFrame()); }

// The selected frames, else the active one; in guided mode the spread is
// recomposed without their photos.
void TFrmMain::DeleteSelectedSlots() {
  const TEditSession::TFramesOutcome outcome = FSession.DeleteSelectedFrames();
  ApplyRefresh(outcome.Refresh);
  if (outcome.Recompose) TryRecomposeGuidedSpread(outcome.RecomposePhotos);
}

// Removes every frame of the spread after a confirmation; not undoable.
void TFrmMain::ClearSpreadClick() {
  const TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread || spread->Slots().empty()) return;
  if (VYXConfirm(QStringLiteral("Remover todos os quadros desta lâmina?"), QStringLiteral("Confirmação")) != vyxrYes)
    return;
  DiscardUndoHistory();  // clearing a spread cannot be undone
  ApplyRefresh(FSession.ClearCurrentSpread());
}

// --- spacing and aligning ------------------------------------------------------------------

// Asks the photo gap and where to apply it now.
void TFrmMain::SpacerBtnClick() {
  if (!FSession.Project() || FSession.Edit().ViewingCover) return;
  const TAlbumSpread* spread = FSession.Edit().CurrentSpreadOf(FSession.Project());
  double gap = FSession.Project()->PhotoGapMm();
  int scope = 0;
  if (!VYXSpacingPrompt(this, gap, scope, spread && !spread->Slots().empty())) return;
  ApplyFramesOutcome(*this, FSession.SetPhotoGap(gap, scope));
}

// An align button; its "Tag" property is the edge.
void TFrmMain::SlotAlignClick(QWidget& Sender) { AlignSelectedSlots(Sender.property("Tag").toInt()); }

// Aligns the selected frames: 0 left, 1 right, 2 top, 3 bottom.
void TFrmMain::AlignSelectedSlots(int AEdge) { ApplyFramesOutcome(*this, FSession.AlignSelectedFrames(AEdge)); }

// --- frame order and the objects tree --------------------------------------------------------

void TFrmMain::MoveSlotInSpread(int ASpread, int ACur, int ATarget) {
  ApplyRefresh(FSession.MoveFrameInSpread(ASpread, ACur, ATarget));
}

// The objects tree's edits, this one and the two below: the cover is spread -1,
// and object edits are one objects undo step each.
void TFrmMain::ObjTreeMoveSlot(int ASpread, int AFrom, int ATo) { MoveSlotInSpread(ASpread, AFrom, ATo); }

void TFrmMain::ObjTreeMoveObject(int ASpread, int AIndex, double ANewZ) {
  ApplyRefresh(FSession.SetObjectOrder(ASpread, AIndex, ANewZ));
}

void TFrmMain::ObjTreeRenameObject(int ASpread, int AIndex, const QString& AName) {
  ApplyRefresh(FSession.RenameObject(ASpread, AIndex, AName));
}

// --- the slot inspector ----------------------------------------------------------------------

void TMainWindowBuilder::WireSlotInspector(TFrmMain& W) {
  TSlotInspector& si = *W.FRightParts.Inspector;
  // A field losing the focus while the window closes finishes its editing too.
  si.OnGeometryEditDone = [&W](int ATag, const QString& AText) {
    if (!W.FDestroying) W.Guarded([&] { W.GeometryEditDone(ATag, AText); });
  };
  si.OnGeometryEditKeyPress = [&W](int ATag, const QString& AText, int& AKey) {
    W.Guarded([&] { W.GeometryEditKeyPress(ATag, AText, AKey); });
  };
  si.OnFlipChanged = [&W](bool AH, bool AV) { W.Guarded([=, &W] { W.SlotFlipClick(AH, AV); }); };
  si.OnSlotZBackClick = [&W](QWidget&) { W.Guarded([&W] { W.SlotZOrder(-1, true); }); };
  si.OnSlotZBwdClick = [&W](QWidget&) { W.Guarded([&W] { W.SlotZOrder(-1, false); }); };
  si.OnSlotZFwdClick = [&W](QWidget&) { W.Guarded([&W] { W.SlotZOrder(1, false); }); };
  si.OnSlotZFrontClick = [&W](QWidget&) { W.Guarded([&W] { W.SlotZOrder(1, true); }); };
  si.OnBorderTrackMouseDown = [&W](QWidget&) { W.Guarded([&W] { W.BorderTrackMouseDown(); }); };
  si.OnBorderChanged = [&W](int APosition) { W.Guarded([&W, APosition] { W.BorderTrackChange(APosition); }); };
  si.OnBorderTrackMouseUp = [&W](QWidget&) { W.Guarded([&W] { W.BorderTrackMouseUp(); }); };
  si.OnBorderColorClick = [&W](QWidget&) { W.Guarded([&W] { W.BorderColorClick(); }); };
  si.OnBorderScopeChanged = [&W](bool) { W.Guarded([&W] { W.BorderScopeChange(); }); };
  WireFramingSection(W);
  W.FSession.PageThumbnails().SetTurnedSource([&W](const QImage* ABitmap, int APhoto, int ATurns) {
    return W.FSession.Proxies().RotatedProxyForSlot(ABitmap, APhoto, ATurns);
  });
  W.FSession.PageThumbnails().SetObjectPainter(
      [&W](QPainter& ACanvas, const TCanvasRect& APage, const TSpreadObject& AObject) {
        W.FSession.Painter().PaintSpreadObject(ACanvas, APage, &AObject);
      });
}

// Refreshes every inspector section from the model, then the context bar.
void TFrmMain::UpdateSelectedSlotProperties() {
  if (FRightParts.Inspector) {
    const TFlagScope updating(FSession.Edit().UpdatingProperties);
    // The framing window belongs to one frame: another active frame closes it.
    if (FFramingPopup && FFramingPopup->isVisible() &&
        FSession.FramingDrags().Slot() != FSession.Edit().SelectedSlotIndex)
      HideFramingPopup();
    RefreshFramingPopup();
    const TSlotInspectorView view =
        ComputeSlotInspectorView(FSession.Project(), FSession.Edit(), FRightParts.Inspector->WholeSpreadBorders());
    if (view.HasSlot || FSession.Edit().SelectedGradient >= 0)
      ClearSelectedPhoto();
    else
      FRightParts.Inspector->RevealPhotoInfo();
    // Photo-edit mode ends when another frame becomes active.
    if (FSession.Edit().SelectedSlotIndex != FSession.Edit().LastPropsSlot && FRightParts.Inspector->EditPhoto())
      FRightParts.Inspector->SetEditPhoto(false);
    FSession.Edit().LastPropsSlot = FSession.Edit().SelectedSlotIndex;
    FRightParts.Inspector->Refresh(view);
    if (FGuidedBar) FGuidedBar->SetFillEnabled(FSession.Edit().GuidedMode && view.HasPhoto && !view.Protected);
  }
  UpdateContextBar();
}

// The geometry, order and align controls alone.
void TFrmMain::UpdateGeometryFields() {
  if (!FRightParts.Inspector) return;
  const TFlagScope updating(FSession.Edit().UpdatingProperties);
  FRightParts.Inspector->RefreshGeometry(
      ComputeSlotInspectorView(FSession.Project(), FSession.Edit(), FRightParts.Inspector->WholeSpreadBorders()));
}

// The geometry field ATag (a TSlotEditTag) finished editing with AText; Enter does the same.
void TFrmMain::GeometryEditDone(int ATag, const QString& AText) {
  double value = 0;
  const bool readable = TryMeasureValue(AText, value);
  // Tabbing onto the aspect lock leaves the typed value unapplied.
  const bool toLock = FRightParts.Inspector->AspectLockFocused();
  ApplyRefresh(FSession.EditGeometryField(ATag, readable, value, FRightParts.Inspector->AspectLocked(), toLock));
}

void TFrmMain::GeometryEditKeyPress(int ATag, const QString& AText, int& AKey) {
  if (AKey != Qt::Key_Return && AKey != Qt::Key_Enter) return;
  AKey = 0;
  GeometryEditDone(ATag, AText);
}

// The mirror boxes' states.
void TFrmMain::SlotFlipClick(bool AH, bool AV) { ApplyRefresh(FSession.FlipActiveFrame(AH, AV)); }

// Turns the active frame's photo by quarter turns (+1 clockwise).
void TFrmMain::RotateSlotPhoto(int AQuarterTurns) { ApplyRefresh(FSession.TurnActiveFramePhoto(AQuarterTurns)); }

void TFrmMain::RotateSlotPhotoLeftClick() { RotateSlotPhoto(-1); }

void TFrmMain::RotateSlotPhotoRightClick() { RotateSlotPhoto(1); }

// The "Editar" menu opens: its frame items follow the selection.
void TFrmMain::EditMenuPopup() {
  FMenu.Duplicate->setEnabled(CanDuplicateFrame(FSession.Project(), FSession.Edit()));
  const TContextBarState st = FSession.ContextBarState();
  const bool enabled = st.Kind == cbkSlot && st.CanEdit && st.SlotHasPhoto;
  FMenu.RotateLeft->setEnabled(enabled);
  FMenu.RotateRight->setEnabled(enabled);
}

// Moves the active frame in the spread's order: by AStep, or to the end.
void TFrmMain::SlotZOrder(int AStep, bool AToEnd) { ApplyRefresh(FSession.MoveActiveFrameInOrder(AStep, AToEnd)); }

void TFrmMain::BorderTrackMouseDown() { FSession.BeginBorderEdit(WholeSpreadBorders(*this)); }

void TFrmMain::BorderTrackChange(int APosition) {
  const double width = APosition / 10.0;
  const TEditRefresh refresh = FSession.SetBorderWidth(width, WholeSpreadBorders(*this));
  if (refresh.Spread >= 0) FRightParts.Inspector->ShowBorderWidth(width);
  ApplyRefresh(refresh);
}

void TFrmMain::BorderTrackMouseUp() {
  if (!FSession.Project()) return;
  FSession.CommitPendingSlotEdit(false);
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  if (FPagesStrip) FPagesStrip->InvalidatePagePreview(FSession.Edit().CurrentSpread);
}

void TFrmMain::BorderColorClick() {
  TColor color = 0;
  if (!FSession.BorderColorToEdit(WholeSpreadBorders(*this), color)) return;
  if (!VYXPickColor(this, color, QStringLiteral("Cor da borda"), &FSession.Project()->Colors())) return;
  ApplyRefresh(FSession.SetBorderColor(color, WholeSpreadBorders(*this)));
}

void TFrmMain::BorderScopeChange() { UpdateSelectedSlotProperties(); }
