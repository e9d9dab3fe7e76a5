// The cover designer's undo and redo: the window's side of its snapshot
// history. Changes that arrive in a stream are only marked pending; each
// commit point turns them into one snapshot.
#include "cover/UCoverBoard.h"
#include "app/UCoverEditor.h"
#include "platform/FlagScope.h"
#include "ui/UVYXControls.h"

void TCoverEditorForm::HistoryReset() {
  FHistory.Reset(*FWorking);
  UpdateUndoButtons();
}

void TCoverEditorForm::PushHistory() {
  if (FRestoring) return;
  FHistory.Push(*FWorking);
  UpdateUndoButtons();
}

void TCoverEditorForm::CommitPending() {
  if (FHistory.Dirty() && !FRestoring) PushHistory();
}

void TCoverEditorForm::UndoClick() {
  CommitPending();
  if (FHistory.StepBack()) RestoreFromHistory();
}

void TCoverEditorForm::RedoClick() {
  CommitPending();
  if (FHistory.StepForward()) RestoreFromHistory();
}

void TCoverEditorForm::RestoreFromHistory() {
  const TAlbumCover* snapshot = FHistory.At(FHistory.Pos());
  if (!snapshot) return;
  {
    TFlagScope restoring(FRestoring);
    // The selection follows its object by id into the restored copy.
    const TCoverObject* selected = CoverObjectAt(*FWorking, FSel);
    const QString selId = selected ? selected->Id : QString();
    FWorking->Assign(snapshot);
    FMode = imNone;
    FHistory.ClearDirty();
    FSel = CoverObjectIndexById(*FWorking, selId);
    RebuildProxies();
    if (FHotGuide >= int(FWorking->Template().Guides().size())) FHotGuide = -1;
    FDragGuide = -1;
    if (FMask.Editing()) {
      FMask.DropStroke();
      const TCoverObject* o = CoverObjectAt(*FWorking, FSel);
      if (o && o->Kind != cokGradient && EnsureMaskBuf(o)) {
        FMode = imMask;
      } else {
        FMask.Stop();
      }
    }
    SyncControls();
    UpdateObjPanel();
    UpdateGuidePanel();
    if (FCanvas) FCanvas->update();
  }
  UpdateUndoButtons();
}

void TCoverEditorForm::UpdateUndoButtons() {
  if (FBtnUndo) FBtnUndo->setEnabled(FHistory.CanUndo());
  if (FBtnRedo) FBtnRedo->setEnabled(FHistory.CanRedo());
}

void TCoverEditorForm::SnapshotSel() {
  const TCoverObject* o = CoverObjectAt(*FWorking, FSel);
  if (!o) return;
  FD0X = o->X;
  FD0Y = o->Y;
  FD0W = o->W;
  FD0H = o->H;
  FD0Rot = o->RotationDeg;
  FD0Font = o->FontSizePt;
}

void TCoverEditorForm::ContentExit() { CommitPending(); }

void TCoverEditorForm::SliderCommit() { CommitPending(); }
