#pragma once
// The album being edited, without any window: it owns the project, the
// editing state, the undo history, the mask being painted, the photo caches
// and the background decoder, and records and restores undo steps against
// them. The undo recorders read the project, the current spread and the slot
// selection from here; a window shows the session and applies the refresh a
// restore reports.

#include <QImage>
#include <map>
#include <memory>

#include "canvas/UEditRefresh.h"
#include "canvas/UFramePictureCache.h"
#include "canvas/UFramingDrags.h"
#include "canvas/UGuidedAltSession.h"
#include "canvas/UObjectEditRuns.h"
#include "canvas/UPhotoDragState.h"
#include "canvas/ULaminaSettings.h"
#include "canvas/UMaskBrushSession.h"
#include "canvas/UPageThumbnails.h"
#include "canvas/UPhotoProxyCache.h"
#include "canvas/UProxyWorker.h"
#include "canvas/USpreadEditState.h"
#include "canvas/UUndoHistory.h"
#include "canvas/UUndoRestore.h"
#include "model/UTemplateLibrary.h"

class TEditSession {
 public:
  TEditSession();
  ~TEditSession();
  TEditSession(const TEditSession&) = delete;
  TEditSession& operator=(const TEditSession&) = delete;

  // --- what the session owns --------------------------------------------------
  TAlbumProject* Project() const { return FProject.get(); }
  // Replaces the project (null: none open); the state and history are left
  // as they are.
  void SetProject(std::unique_ptr<TAlbumProject> AProject);
  TSpreadEditState& Edit() { return FEdit; }
  const TSpreadEditState& Edit() const { return FEdit; }
  TUndoHistory& Undo() { return FUndo; }
  const TUndoHistory& Undo() const { return FUndo; }
  TMaskBrushSession& Mask() { return FMask; }
  const TMaskBrushSession& Mask() const { return FMask; }
  TPhotoProxyCache& Proxies() { return FProxies; }
  const TPhotoProxyCache& Proxies() const { return FProxies; }
  TPageThumbnailCache& PageThumbnails() { return FPageThumbnails; }
  const TPageThumbnailCache& PageThumbnails() const { return FPageThumbnails; }
  TFramePictureCache& FramePictures() { return FFramePictures; }
  const TFramePictureCache& FramePictures() const { return FFramePictures; }
  // The photos decoded at full size, by photo index.
  std::map<int, QImage>& PhotoBitmaps() { return FPhotoBitmaps; }
  const std::map<int, QImage>& PhotoBitmaps() const { return FPhotoBitmaps; }
  // The layout templates: the library and the user's own.
  TTemplateLibrary& Templates() { return FTemplates; }
  const TTemplateLibrary& Templates() const { return FTemplates; }
  // The copied spread settings, kept across projects.
  TLaminaCopy& LaminaCopy() { return FLamCopy; }
  const TLaminaCopy& LaminaCopy() const { return FLamCopy; }
  // The guided mode's cycle of suggestions, a photo being dragged, the open
  // text and effects runs of an object, and the framing drags.
  TGuidedAltSession& GuidedAlt() { return FGuidedAlt; }
  const TGuidedAltSession& GuidedAlt() const { return FGuidedAlt; }
  TPhotoDragState& PhotoDrag() { return FPhotoDrag; }
  const TPhotoDragState& PhotoDrag() const { return FPhotoDrag; }
  TObjectEditRuns& ObjectRuns() { return FObjectRuns; }
  const TObjectEditRuns& ObjectRuns() const { return FObjectRuns; }
  TFramingDrags& FramingDrags() { return FFramingDrags; }
  const TFramingDrags& FramingDrags() const { return FFramingDrags; }
  // The background decoder filling the caches; it is stopped before them.
  TProxyWorker* ProxyWorker() const { return FProxyWorker.get(); }
  void SetProxyWorker(std::unique_ptr<TProxyWorker> AWorker) { FProxyWorker = std::move(AWorker); }

  // False for a spread marked ready (protected against editing); true for
  // any index outside the spreads and without a project.
  bool CanEditSpread(int AIndex) const;

  // --- the selection as the undo steps keep it -------------------------------
  TUndoContext UndoContext() const;
  void CopySelection(TIntArray& AList, int& AActive) const;
  // The members of AList that are frames of the current spread; the active
  // frame is AActive when valid, else the last member.
  void RestoreSelectionSnapshot(const TIntArray& AList, int AActive);
  TSpreadSlotSnapshotArray SnapshotAllSpreadSlots() const;
  void RestoreAllSpreadSlots(const TSpreadSlotSnapshotArray& ASnapshot);

  // --- recording (after the edit, against the current state) -----------------
  void PushGeomStep(int ASpreadIndex, const TIntArray& AIndices, const TSlotGeomArray& ABefore,
                    const TIntArray& ASelBefore, int AActiveBefore, bool AUsageChanged);
  void PushAddStep(int ASpreadIndex, int AAddedIndex, const TPhotoSlot& ASlot, const TIntArray& ASelBefore,
                   int AActiveBefore);
  void PushDeleteStep(int ASpreadIndex, const TIntArray& APositions, const TSlotGeomArray& AValues,
                      const TIntArray& ASelBefore, int AActiveBefore, int ASlotCountBefore, bool AUsageChanged);
  void PushSlotMoveStep(int ASpreadIndex, int AFrom, int ATo, const TIntArray& ASelBefore, int AActiveBefore);
  void PushAdjustStep(const QString& APhotoFile, std::unique_ptr<TPhotoAdjustment> ABefore,
                      std::unique_ptr<TPhotoAdjustment> AAfter);
  void PushSpreadInsertStep(int ASpreadIndex);
  void PushSpreadRemoveStep(int ASpreadIndex, std::unique_ptr<TAlbumSpread> ARemoved);
  void PushGuidedLocalMoveStep(int ASourceSpread, const TSlotGeomArray& ASourceBefore, int ATargetSpread,
                               const TSlotGeomArray& ATargetBefore);
  void BeginPendingSlotEditSet(const TIntArray& AIndices);
  void BeginPendingSlotEdit();
  void CommitPendingSlotEdit(bool AUsageChanged);
  // A whole-layout step of a spread around an edit (null: no such spread).
  std::unique_ptr<TUndoStep> BeginLayoutStep(int ASpreadIndex) const;
  void CommitLayoutStep(std::unique_ptr<TUndoStep> AStep);
  // A background step of a spread from its background before the edit, with
  // the frame layout too when AWithLayout (null: no such spread).
  std::unique_ptr<TUndoStep> BeginBackgroundStep(int ASpreadIndex, const TSpreadBgSnapshot& ABefore,
                                                 bool AWithLayout = false) const;
  void CommitBackgroundStep(std::unique_ptr<TUndoStep> AStep);
  // Pastes the copied spread settings onto the current spread (which must
  // exist) as one step, recorded even when nothing changed; the slot and
  // object selections are left empty.
  void PasteLaminaCopyOnCurrentSpread();

  // --- undo and redo -----------------------------------------------------------
  // One undo (AUndo) or redo; ARefresh says what the window repaints. False
  // when nothing was restored.
  bool UndoRedo(bool AUndo, TUndoRestoreRefresh& ARefresh);

 // --- editing commands: each returns what the window shows again ---------------
  // -- frames (UEditSessionFrames.cpp)
  // What a frame command reports besides the refresh: the pages strip's status
  // line, and in guided mode the photos the current spread is recomposed with.
  struct TFramesOutcome {
    TEditRefresh Refresh = TEditRefresh::None();
    QString Status;  // empty: the status line stays
    bool Recompose = false;
    TIntArray RecomposePhotos;
  };
  // The current spread for a frame command, else null with ARefusal saying
  // why (Protected for a spread marked ready, else None).
  TAlbumSpread* EditableCurrentSpread(TEditRefresh& ARefusal);
  // The active frame when it alone is edited and may be changed, else null.
  TPhotoSlot* SingleEditableSlot();
  // Appends an empty frame, or a copy of the active one, as one add step; the
  // new frame is selected alone.
  TEditRefresh AddEmptyFrame();
  TEditRefresh DuplicateActiveFrame();
  // Removes the selected frames, else the active one, as one delete step. In
  // guided mode nothing is removed here: the selection is cleared and the
  // outcome asks for the spread recomposed without their photos.
  TFramesOutcome DeleteSelectedFrames();
  // Removes every frame of the current spread; records no step (the caller
  // discards the history first).
  TEditRefresh ClearCurrentSpread();
  // Sets the project's photo gap. AScope 0 keeps it for later layouts; 1
  // re-spaces the current spread (its selected frames when two or more are),
  // 2 every spread, ready ones skipped, each spread one layout step.
  TFramesOutcome SetPhotoGap(double AGapMm, int AScope);
  // Aligns the selected frames on an edge: 0 left, 1 right, 2 top, 3 bottom.
  TFramesOutcome AlignSelectedFrames(int AEdge);
  // Moves frame ACur of a spread to ATarget in the frame order (a ready
  // spread too) as one step; on the current spread it becomes the selection.
  TEditRefresh MoveFrameInSpread(int ASpread, int ACur, int ATarget);
  // Moves the active frame in the order: by AStep, or to the end with AToEnd.
  TEditRefresh MoveActiveFrameInOrder(int AStep, bool AToEnd);
  // The objects tree's edits of an object of the current spread, each one
  // objects step with the object selected. A cover object (ASpread -1) is
  // renamed without a step.
  TEditRefresh SetObjectOrder(int ASpread, int AIndex, double ANewZ);
  TEditRefresh RenameObject(int ASpread, int AIndex, const QString& AName);
  // A geometry field (a TGeometryField) finished with a value (AReadable false:
  // the text was no number). A refused or unchanged value shows the fields again.
  TEditRefresh EditGeometryField(int ATag, bool AReadable, double AValue, bool AAspectLocked, bool AToAspectLock);
  TEditRefresh FlipActiveFrame(bool AH, bool AV);
  // Turns the active frame's photo by quarter turns (+1 clockwise).
  TEditRefresh TurnActiveFramePhoto(int AQuarterTurns);
  // The borders of the frames of the border scope (AWholeSpread: every frame
  // of the spread). A width drag is one step from BeginBorderEdit to the next
  // commit of the pending edit; a width set without it opens that step.
  void BeginBorderEdit(bool AWholeSpread);
  TEditRefresh SetBorderWidth(double AWidthMm, bool AWholeSpread);
  // The colour the border colour dialog starts from; false when no frame
  // takes a border colour.
  bool BorderColorToEdit(bool AWholeSpread, TColor& AColor) const;
  TEditRefresh SetBorderColor(TColor AColor, bool AWholeSpread);
  // One arrow-key press (ADir a TNudgeDir) moving the selected frames, or the
  // active frame's photo with APhotoEdit, by AStep screen pixels of a page
  // shown at APage. The first press of a run opens its step (and asks for the
  // spread's thumbnail dropped); the key release commits it.
  TEditRefresh NudgeSelection(int ADir, double AStep, bool APhotoEdit, const TCanvasRect& APage);
  // end of frames

  // -- spread objects: caches, painting, the object panel's edits (UEditSessionObjects.cpp)
  // The selected object of the current spread, or null.
  TSpreadObject* SelectedObject() const;
  // The current spread when objects may be inserted into it (a project, no
  // cover view, a valid spread), else null.
  TAlbumSpread* ObjectInsertSpread() const;
  // Decodes every image object's file of every spread that is not cached yet.
  void RebuildObjectImages();
  // The mask to paint an object with, or null (W = H = 0); the object whose
  // mask is being painted shows its strokes as they are painted.
  const std::uint8_t* ObjectMaskBuf(const TSpreadObject* AObject, int& AW, int& AH);
  // The object under a point of the current spread drawn on APage, or -1.
  int TopmostObjectAt(const TCanvasRect& APage, int X, int Y) const;
  // An objects edit of the current spread: Begin keeps its object list as it
  // is, Commit records one objects step when the list changed.
  void BeginObjectsEdit();
  void CommitObjectsEdit();
  // Called as an objects edit begins, before the list is kept: an open run
  // of effects changes is closed there as its own step.
  void SetObjectsEditOpening(std::function<void()> AHandler) { FObjectsEditOpening = std::move(AHandler); }
  // Closes an open text run as one step; true when one was open.
  bool CloseObjectTextRun();
  // Makes object AIndex of the current spread the selection (-1 none); the
  // text run is closed and a mask being painted on another object left.
  TEditRefresh SelectObject(int AIndex);
  // Appends a new object of a kind (an image: of a picture file, its box in
  // the picture's proportions) as one objects step and selects it.
  TEditRefresh AddObject(TSpreadObjectKind AKind);
  TEditRefresh AddImageObject(const QString& APath, const QString& ADisplayName);
  TEditRefresh RemoveSelectedObject();
  // ADelta +1 forward, -1 backward; AToEnd to the top or the bottom.
  TEditRefresh MoveSelectedObjectZ(int ADelta, bool AToEnd);
  // A change of the selected object: the open text run closed, then AChange
  // as one objects step.
  TEditRefresh EditSelectedObject(const std::function<void(TSpreadObject&)>& AChange);
  // The object panel's edits; nothing while the panel is being filled or for
  // an object of another kind.
  TEditRefresh SetObjectFlip(bool AFlipH, bool AFlipV);
  TEditRefresh SetObjectBlend(int ABlendMode);
  TEditRefresh SetObjectOpacity(int AOpacityPct);
  TEditRefresh SetObjectFontSize(int ASizePt);
  // A change in the text block: the first of a run opens it, shown at once
  // and recorded when the run closes (CloseObjectText, another object
  // selected or a number committed). An empty font name or an alignment
  // below 0 keeps the object's.
  TEditRefresh SetObjectText(const QString& AText, const QString& AFontName, bool ABold, bool AItalic, int AAlign);
  TEditRefresh CloseObjectText();
  // A number field (a TObjEditTag) finished with the number typed (a whole
  // percent for the alphas); without one (AValid false) the panel only
  // shows the object again.
  TEditRefresh SetObjectNumber(int ATag, bool AValid, double AValue);
  // end of spread objects

  // -- object effects, masks and elements (UEditSessionObjectFx.cpp)
  // end of object effects

  // -- photos: proxies, page thumbnails, usage, template match, image sizes (UEditSessionPhotoCaches.cpp)
  // end of photos

  // -- photo framing, background and the frame's photo (UEditSessionPhotos.cpp)
  // end of photo framing

  // -- guided mode, pages and templates (UEditSessionGuided.cpp)
  // Empties the undo history; the open framing and effects runs close unrecorded.
  void DiscardUndoHistory();
  // A spread's status: 0 none, 1 ready, 2 in review.
  static int SpreadStatus(const TAlbumSpread& ASpread);
  // The spread list's changes, the page thumbnails kept in step.
  int SpreadStructInsertBlank(int AAt);
  int SpreadStructReinsert(int AAt, std::unique_ptr<TAlbumSpread> ASpread);
  std::unique_ptr<TAlbumSpread> SpreadStructRemove(int AIdx);
  // A blank spread after the current one becomes current; the history holds
  // its insertion alone.
  TEditRefresh AddPage();
  // Removes the spread (valid, not the only one); the spread now at its
  // place, or the last, becomes current; the history holds the removal alone.
  TEditRefresh RemovePage(int AIndex);
  // Sets a spread's status (AStatus as SpreadStatus gives it); no undo step.
  TEditRefresh SetSpreadStatus(int AIndex, int AStatus);
  // Moves spread S to T (the card drag) and shows T; not undoable, so the
  // history is emptied.
  TEditRefresh CompletePageReorder(int S, int T);
  // What a guided command did: the refresh, whether it changed the album, a
  // warning ("Aviso") or a notice ("Informação") to show, the pages strip's
  // new status line (empty: as it is), and whether the new-suggestion
  // command's availability is shown again.
  struct TGuidedResult {
    TEditRefresh Refresh = TEditRefresh::None();
    bool Done = false;
    QString Warning;
    QString Info;
    QString Status;
    bool SuggestAvailability = false;
  };
  // The current spread's photos in frame order (empty frames skipped, repeats kept).
  TIntArray CurrentSpreadPhotoIndices() const;
  // A new suggestion may be asked for the current spread.
  bool GuidedSuggestAvailable() const;
  // Recomposes the spread for the photos (none: the spread emptied, as one
  // step when it is the current one); a recomposition empties the history.
  TGuidedResult RecomposeGuidedSpread(int ASpreadIndex, const TIntArray& APhotos);
  // Fills the right (else the left) page of the current spread with the
  // selected frame's photo, as one layout step.
  TGuidedResult FillPage(bool ARight);
  // Moves the photo of the source spread's frame to the target spread, both
  // recomposed, as one step; the window then goes to the target spread.
  TGuidedResult GuidedMovePhoto(int ASourceSpread, int ATargetSpread, int ASourceSlot, int APhotoIndex);
  // Shows the next layout of the current spread's photo set, starting a new
  // cycle when the set or the spread changed.
  TGuidedResult GuidedNewSuggestion();
  // end of guided mode

 private:
  std::unique_ptr<TAlbumProject> FProject;
  TSpreadEditState FEdit;
  TUndoHistory FUndo;
  TMaskBrushSession FMask;
  TLaminaCopy FLamCopy;
  TTemplateLibrary FTemplates;
  TGuidedAltSession FGuidedAlt;
  TPhotoDragState FPhotoDrag;
  TObjectEditRuns FObjectRuns;
  TFramingDrags FFramingDrags;
  std::map<int, QImage> FPhotoBitmaps;
  TPhotoProxyCache FProxies;
  TPageThumbnailCache FPageThumbnails;
  TFramePictureCache FFramePictures;
  // spread objects: what runs as an objects edit begins
  std::function<void()> FObjectsEditOpening;
  // Declared last: destroyed first, so no decode lands in a freed cache.
  std::unique_ptr<TProxyWorker> FProxyWorker;
};
