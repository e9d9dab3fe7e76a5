#pragma once
// The album being edited, without any window: it owns the project, the
// editing state, the undo history, the mask being painted, the photo caches
// and the background decoder, and records and restores undo steps against
// them. The undo recorders read the project, the current spread and the slot
// selection from here; a window shows the session and applies the refresh a
// restore reports.

#include <QImage>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "canvas/UCanvasGeometry.h"
#include "canvas/UContextBarState.h"
#include "canvas/UEditRefresh.h"
#include "canvas/UEditSessionOutcomes.h"
#include "canvas/UFaceBatch.h"
#include "canvas/UKnownFaces.h"
#include "canvas/UFramePictureCache.h"
#include "render/UObjectLayer.h"
#include "canvas/UFramingDrags.h"
#include "canvas/UGuidedAltSession.h"
#include "canvas/UObjectEditRuns.h"
#include "canvas/UPhotoDragState.h"
#include "canvas/ULaminaSettings.h"
#include "canvas/UMaskBrushSession.h"
#include "canvas/UPageThumbnails.h"
#include "canvas/UPhotoProxyCache.h"
#include "canvas/UPhotoUsage.h"
#include "canvas/UProxyWorker.h"
#include "canvas/USpreadBackground.h"
#include "canvas/USpreadEditState.h"
#include "canvas/USpreadPainter.h"
#include "canvas/UUndoHistory.h"
#include "canvas/UTemplateApply.h"
#include "canvas/UUndoRestore.h"
#include "model/UTemplateLibrary.h"
#include "platform/FileIdentity.h"

struct TFxBoxValues;

class TEditSession {
 public:
  TEditSession();
  ~TEditSession();
  TEditSession(const TEditSession&) = delete;
  TEditSession& operator=(const TEditSession&) = delete;

  // --- what the session owns --------------------------------------------------
  TAlbumProject* Project() const { return FProject.get(); }
  // Replaces the project (null: none open); the state and history are left
  // as they are, the files its paths name are asked of the disk anew.
  void SetProject(std::unique_ptr<TAlbumProject> AProject);
  // Opens AProject for editing: in sRGB whatever its file held, on its first
  // spread with no frame or photo selected; the generation moves on, so work
  // queued for the project before is dropped. The history is left as it is.
  void StartEditing(std::unique_ptr<TAlbumProject> AProject);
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
  // The face analysis batch of the running command, with where the analysis
  // finds its model and runtime.
  TFaceBatch& FaceBatch() { return FFaceBatch; }
  const TFaceBatch& FaceBatch() const { return FFaceBatch; }
  // The faces found by the project's face analyses, for guided suggestions.
  TKnownFaces& KnownFaces() { return FKnownFaces; }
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
  // AZBefore: the spread's objects' Z from before the append (see TUndoHistory).
  void PushAddStep(int ASpreadIndex, int AAddedIndex, const TPhotoSlot& ASlot, const TIntArray& ASelBefore,
                   int AActiveBefore, const TObjectZArray& AZBefore = {});
  void PushDeleteStep(int ASpreadIndex, const TIntArray& APositions, const TSlotGeomArray& AValues,
                      const TIntArray& ASelBefore, int AActiveBefore, int ASlotCountBefore, bool AUsageChanged);
  void PushSlotMoveStep(int ASpreadIndex, int AFrom, int ATo, const TIntArray& ASelBefore, int AActiveBefore);
  void PushAdjustStep(const QString& APhotoFile, std::unique_ptr<TPhotoAdjustment> ABefore,
                      std::unique_ptr<TPhotoAdjustment> AAfter);
  void PushSpreadInsertStep(int ASpreadIndex);
  void PushSpreadRemoveStep(int ASpreadIndex, std::unique_ptr<TAlbumSpread> ARemoved);
  void PushGuidedLocalMoveStep(int ASourceSpread, const TSpreadLayoutCopy& ASourceBefore, int ATargetSpread,
                               const TSpreadLayoutCopy& ATargetBefore);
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
  // object selections are left empty. Past the album's limits nothing is
  // pasted and the message naming the limit is returned.
  QString PasteLaminaCopyOnCurrentSpread();

  // --- undo and redo -----------------------------------------------------------
  // One undo (AUndo) or redo; ARefresh says what the window repaints. False
  // when nothing was restored.
  bool UndoRedo(bool AUndo, TUndoRestoreRefresh& ARefresh);

 // --- editing commands: each returns what the window shows again ---------------
  // -- frames (UEditSessionFrames.cpp)
  using TFramesOutcome = TEditFramesOutcome;
  // The current spread for a frame command, else null with ARefusal saying
  // why (Protected for a spread marked ready, else None).
  TAlbumSpread* EditableCurrentSpread(TEditRefresh& ARefusal);
  // The active frame when it alone is edited and may be changed, else null.
  TPhotoSlot* SingleEditableSlot();
  // What the floating context bar offers for the selection.
  TContextBarState ContextBarState() const { return ComputeContextBarState(FProject.get(), FEdit); }
  // Appends an empty frame, or a copy of the active one, as one add step; the
  // new frame is selected alone, and the objects that lay above every frame
  // lie above it.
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
  // Decodes the files of the image objects of the current spread (of ASpread
  // when given) that are not cached yet, the work run by ARunner (at once
  // without one). Other spreads' pictures are decoded when they are shown.
  void RebuildObjectImages(const TWorkRunner& ARunner = {}, int ASpread = -1);
  // The mask to paint an object with, or null (W = H = 0); the object whose
  // mask is being painted shows its strokes as they are painted.
  const std::uint8_t* ObjectMaskBuf(const TSpreadObject* AObject, int& AW, int& AH);
  // The object under a point of the current spread drawn on APage, or -1.
  int TopmostObjectAt(const TCanvasRect& APage, int X, int Y) const;
  // An objects edit of the current spread: Begin keeps its object list as it
  // is, Commit records one objects step when the list changed (true then).
  void BeginObjectsEdit();
  bool CommitObjectsEdit();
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
  // Another picture file for the selected image object.
  TEditRefresh SetObjectFile(const QString& APath);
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
  // Spread AIndex exists.
  bool IsSpread(int AIndex) const;
  // Spread ASpread on the canvas in place of the cover or another spread,
  // with nothing selected; false (nothing changed) when there is no such spread.
  bool ShowSpread(int ASpread);
  // Frame ASlot of the current spread as the selection alone (no object, no
  // frame picked for a swap); false (nothing changed) when there is no such frame.
  bool SelectSlotAlone(int ASlot);
  // The light direction a shadow switched on in spread ASpread takes over:
  // that of the spread's first shadowed object other than ASkip; -1 when there
  // is none.
  double SpreadRefShadowAngle(int ASpread, const TSpreadObject* ASkip) const;
  // The effects rows' values on the selected object, shown at once and kept
  // as one objects step when the run closes; the first change opens the run.
  // A shadow switched on takes over the spread's light. False (nothing
  // changed) while the panel is being filled or without a selected object.
  bool SetObjectFx(const TFxBoxValues& AValues);
  // Closes the effects run as one objects step; nothing when none is open.
  TEditRefresh CloseFxRun();

  // The mask brush on the selected image or text. The mask being painted
  // belongs to the selected object.
  bool EditingSelectedMask() const;
  bool SelectedObjectMaskable() const;
  // Loads AObject's mask into the live buffer (a blank one when it has none
  // or it does not decode); false, with the buffers freed, without an object
  // or a project.
  bool EnsureMaskBuf(const TSpreadObject* AObject);
  // The live buffer the strokes paint into (null when there is none).
  const std::uint8_t* LiveMask(int& AW, int& AH) const;
  // Starts painting the selected object's mask; false when it cannot be masked.
  bool StartMaskEdit();
  // Leaves mask editing; false when none was under way.
  bool StopMaskEdit();
  // Stores the live buffer as AObject's mask, one objects step.
  TEditRefresh CommitMaskStroke(TSpreadObject* AObject);
  // Clears the selected object's mask (and the live buffer when it is being
  // painted) as one objects step; nothing when it has none.
  TEditRefresh ClearSelectedMask();
  // The pointer over a canvas showing the spread on APage while the selected
  // object's mask is painted. A press begins a stroke as an objects edit;
  // nothing on a spread marked ready. A move
  // paints while AHeld; false when no mask is being painted. A release
  // ending a stroke stores it as one objects step.
  TEditRefresh BeginMaskStroke(const TCanvasRect& APage, QPoint APt);
  bool MoveMaskBrush(const TCanvasRect& APage, QPoint APt, bool AHeld);
  TEditRefresh EndMaskStroke();
  // Where AObject's box lies on a canvas showing the spread on APage, how
  // many print pixels wide it is, and the brush radius in canvas pixels over
  // it (6 without an object).
  TMaskBoxOnCanvas MaskBoxOnCanvas(const TCanvasRect& APage, const TSpreadObject& AObject) const;
  double MaskObjectPrintPx(const TSpreadObject& AObject) const;
  double MaskBrushCanvasRadius(const TCanvasRect& APage, const TSpreadObject* AObject) const;

  using TElementInsert = TEditElementInsert;
  // Inserts element AId into the current spread as an image object, one
  // objects step, always through a private copy for the project so later
  // changes of the library never reach the spread.
  TElementInsert InsertElement(const QString& AId);
  // end of object effects

  // -- photos: proxies, page thumbnails, usage, template match, image sizes (UEditSessionPhotoCaches.cpp)
  // A picture file's stored size; false when its header cannot be read.
  static bool ReadImageDimensions(const QString& AFileName, int& W, int& H);
  // The size as the photo is shown in the open project's orientation mode.
  bool ReadImageEffectiveDimensions(const QString& AFileName, int& W, int& H) const;
  // Turns a decoded photo as the open project's orientation mode shows it.
  void ApplyProjectOrientationToPhotoBitmap(int APhotoIndex, QImage& ABitmap) const;
  // The photo usage index (usage, look-up by file and scores), rebuilt by
  // every refresh of the photo list; the look-ups read the last build. The
  // files of the photo list and the classifications come from the disk once:
  // they are asked again when the list changed since the last build, after
  // ClearPhotoCaches (an import, a removal, an opening) and for a new project.
  void RebuildPhotoScoreIndex();
  const TPhotoUsageIndex& PhotoScoreIndex() const { return FPhotoScoreIndex; }
  // The files the photo paths name, as the last build found them.
  const TFileIdentityCache& PhotoIdentities() const { return FPhotoIdentities; }
  int PhotoUsageCount(const QString& AFileName) const;  // 0 without a project
  int PhotoScoreOf(const QString& AFileName) const;
  // In the album or on the cover (false without a project).
  bool PhotoIsUsed(int APhotoIndex) const;
  // The library index of the template the frames match, or -1.
  int TemplateIndexForSlots(const std::vector<std::unique_ptr<TPhotoSlot>>* ASlots) const;
  int CurrentSpreadTemplateMatch() const;
  QString WorkPhotoFile(int AIndex) const;
  QString CachedPhotoFile(int AIndex) const;
  void EnsureAdjustedProxy(int AIndex);
  // The picture to draw for a photo, or null (grey).
  const QImage* AdjustedOrRawProxy(int AIndex) const;
  // Queues the decoder for the missing canvas proxies of a spread's photos and
  // refreshes the adjusted ones of those decoded. True when a job went to the
  // decoder: its idle notice follows.
  bool QueueSpreadProxies(int ASpread);
  // The organizer's thumbnails: the cached one of a photo (or null), a request
  // to the decoder unless cached, and an arrival (true when it was kept).
  const QImage* OrganizerThumbnail(int AIndex) const;
  void RequestOrganizerThumbnail(int AIndex);
  bool AcceptOrganizerThumbnail(int AIndex, int AGeneration, const QImage& AImage);
  // The guide image drawn over the current spread (null: none loaded).
  QImage& Guide() { return FGuide; }
  const QImage& Guide() const { return FGuide; }
  // A painter of the current spread over the session's project, state, caches
  // and guide; the window adds what only it knows (photo-edit mode, mask
  // cursor, log, cover preview).
  TSpreadPainter Painter();
  // Where the painter and the page thumbnails take a photo's picture from.
  TProxySource ProxySource() const;
  // Builds a spread's page thumbnail when all its photos are decoded; true
  // when it was built.
  bool TryBuildPageThumbnail(int ASpreadIndex);
  void BuildMissingPageThumbnails();
  // Builds the thumbnail of the first spread that has none and can have one;
  // its index, or -1 when there is none.
  int BuildNextMissingPageThumbnail();
  // Whether a spread has no thumbnail and can have one.
  bool PageThumbnailMissing() const;
  // The saved thumbnails of a project unchanged since it was saved.
  void LoadPageThumbnails();
  // Every picture cached for the project's photos, backgrounds and objects
  // dropped, and the files of the photo paths forgotten.
  void ClearPhotoCaches();
  // Decodes the background pictures of every spread, the work run by ARunner;
  // the reasons of those that cannot be decoded.
  QStringList LoadBackgroundPictures(const TWorkRunner& ARunner);
  // Drops what is cached by photo index and the photo selection, after the
  // photo list was reordered.
  void ForgetPhotoIndexCaches();
  // Some frame of the album holds a photo (false without a project).
  bool ProjectHasDiagramming() const;

 private:
  TPhotoUsageIndex FPhotoScoreIndex;
  TFileIdentityCache FPhotoIdentities;
  QStringList FIdentitiesListed;  // the photo list FPhotoIdentities was kept for
  QImage FGuide;

 public:
  // end of photos

  // -- photo framing, background and the frame's photo (UEditSessionPhotos.cpp)
  // The active frame of the current spread, else null.
  TPhotoSlot* FramedSlot() const;
  // The photo-edit switch changed: the canvas shows the framing grid or not.
  TEditRefresh PhotoEditModeChanged() const;
  // The framing sliders (their positions) on the active frame's photo; a run of
  // changes folds into one open frame edit.
  TEditRefresh ZoomFramedPhoto(int APosition);
  TEditRefresh StraightenFramedPhoto(int APosition);
  // A framing slider pressed: the drag renders fast and opens its frame edit
  // (false without a project).
  bool BeginFramingDrag();
  // The slider released: the drag's edit committed as one step.
  TEditRefresh EndFramingDrag();
  // The resets of a frame holding a photo: the straightening as one step; the
  // crop (zoom and offsets) with no step of its own.
  TEditRefresh ResetFramedStraighten();
  TEditRefresh ResetFramedCrop();
  // The framing window's sliders drive the inspector's: its frame is one of
  // the current spread and the inspector is not being filled.
  bool FramingWindowLive() const;
  // The active frame's photo the photo editor may open (-1 none); a ready
  // spread refuses with Protected().
  TEditRefresh FramedPhotoForEditor(int& APhoto) const;
  // The editor's confirmed result becomes the photo's adjustment as one step
  // (a neutral one removes the photo's entry).
  void CommitPhotoAdjustment(int APhoto, const TPhotoAdjustment& AEdited);
  // A double click at APt on the canvas (page APage): the frame holding a photo
  // under it, unless an object (AObjectAt: the object under a point, -1 none)
  // or the selected object's handles are there, becomes the single selection,
  // the gestures stop and an open frame edit is committed. The frame in AFrame
  // (-1 none); a ready spread refuses with Protected().
  TEditRefresh SelectFrameForFraming(const TCanvasRect& APage, QPoint APt, const std::function<int(QPoint)>& AObjectAt,
                                     int& AFrame);
  // The framing window closed: an open frame edit committed, the window's frame forgotten.
  void FramingWindowClosed();

  // The decoded background picture of a file, cached on first use; null for a
  // missing file, and with the reason in AError for one that cannot be decoded.
  const QImage* BackgroundBitmap(const QString& APath, QString& AError);
  // A background step of the current spread opened before an edit, after the
  // framing run and the open frame edit were closed (null: no current spread).
  std::unique_ptr<TUndoStep> BeginCurrentBackgroundStep(bool AWithLayout = false);
  // Records the background framing run of changes as one step.
  void FlushBgFramingStep();
  // A background edit of the current spread with its guard and undo step.
  TEditRefresh EditCurrentBackground(const std::function<void(TAlbumSpread&)>& AEdit);
  // The colour of the left page (ATag 0), the right page (1) or both (2).
  TEditRefresh SetBackgroundColor(int ATag, TColor AColor);
  // The picture with its scope (0 left page, 1 right page, 2 spread), unframed.
  TEditRefresh SetBackgroundImage(const QString& AFile, int AScope);
  TEditRefresh RemoveBackgroundImage();
  // The picture and both page colours.
  TEditRefresh RemoveBackground();
  // The page colours of the scope back to white.
  TEditRefresh RemoveBackgroundColor(int AScope);
  TEditRefresh ResetBackgroundFraming();
  // The framing sliders moved: a run of changes is one step, closed by
  // CommitBackgroundFraming or any other background step.
  TEditRefresh ChangeBackgroundFraming(const TBgFramingPositions& APositions);
  TEditRefresh CommitBackgroundFraming();
  // The framing sliders' positions when the current spread has a picture and
  // may be edited.
  std::optional<TBgFramingPositions> CurrentBackgroundFraming() const;

  // A drag over the canvas at APt: true when a drop would be taken there.
  // APayloadPhoto is the photo a strip drag's payload names (-1 none),
  // AGuidedSlot a guided frame drag; the frame under the point is the hover.
  bool PhotoDragOver(int APayloadPhoto, bool AGuidedSlot, bool ALeave, const TCanvasRect& APage, QPoint APt);
  using TFramePhotoChange = TEditFramePhotoChange;
  // Puts the photo file (imported when it is no project photo) into the frame
  // under APt of the current spread.
  TFramePhotoChange AssignDraggedPhoto(const QString& AFileName, QPoint APt, const TCanvasRect& APage);
  // The active frame holding a photo becomes the swap source.
  TEditRefresh EnterPhotoSwap();
  // Empties the active frame.
  TFramePhotoChange ClearFramedPhoto();
  // The active frame's photo may become the background: its file in APath
  // (empty when not; a ready spread refuses with Protected()).
  TEditRefresh FramedPhotoAsBackground(QString& APath) const;
  // The move of the photo to the background as one step: begun (the frame
  // removed, or the photos to recompose with in guided mode), then finished
  // with the picture set.
  using TSlotToBackgroundRun = TEditSlotToBackgroundRun;
  TSlotToBackgroundRun BeginSlotToBackground();
  TEditRefresh FinishSlotToBackground(TSlotToBackgroundRun ARun, const QString& APath, int AScope);
  // "Adicionar foto": the selected photo goes into the active frame when that
  // is empty, else into a new frame laid on top as AddEmptyFrame lays it, as
  // one step. A photo chosen from outside the album joins its photo list
  // first (APhotoListChanged). Nothing without a current spread or a
  // selected photo.
  TEditRefresh AddSelectedPhotoToSpread(bool& APhotoListChanged);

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
  using TGuidedResult = TEditGuidedResult;
  // The current spread's photos in frame order (empty frames skipped, repeats kept).
  TIntArray CurrentSpreadPhotoIndices() const;
  // A new suggestion may be asked for the current spread.
  bool GuidedSuggestAvailable() const;
  // Recomposes the spread for the photos as one layout step (none: the spread
  // emptied, as one delete step when it is the current one).
  TGuidedResult RecomposeGuidedSpread(int ASpreadIndex, const TIntArray& APhotos);
  // Fills the right (else the left) page of the current spread with the
  // selected frame's photo, as one layout step.
  TGuidedResult FillPage(bool ARight);
  // Moves the photo of the source spread's frame to the target spread, both
  // recomposed, as one step after an open frame edit's; the window then goes
  // to the target spread.
  TGuidedResult GuidedMovePhoto(int ASourceSpread, int ATargetSpread, int ASourceSlot, int APhotoIndex);
  // Shows the next layout of the current spread's photo set, starting a new
  // cycle when the set or the spread changed, as one layout step.
  TGuidedResult GuidedNewSuggestion();
  // end of guided mode

  // -- commands that lay new frames on the current spread (UEditSessionLayouts.cpp);
  // each is one layout step that leaves no frame selected.
  // The photos of the current spread's frames in frame order, with their
  // straighten angles (none without a current spread).
  void CurrentSpreadPhotos(TIntArray& APhotos, std::vector<double>& AStraightens) const;
  // Replaces the current spread's frames by template ATemplateIndex's, filled
  // with APhotos in order: a photo that keeps its place keeps its straighten
  // angle and takes its pair's framing from ACrops when set. Past the album's
  // limits nothing changes and the refusal is returned. A failure part-way
  // puts the spread back and passes the error on.
  TEditRefresh ApplyTemplateKeepingPhotos(int ATemplateIndex, const TIntArray& APhotos,
                                          const std::vector<double>& AStraightens,
                                          const std::vector<TPairCrop>& ACrops);
  // The same with the template mirrored left to right, the photos of the old
  // frames filling the new ones in frame order (ApplyTemplateMirrored).
  TEditRefresh ApplyTemplateMirroredToCurrentSpread(int ATemplateIndex);
  // Replaces the current spread's frames by empty frames on the regions found
  // on the guide image (dark ones when ADetectDark, else light ones); ACount
  // is their number. Past the album's limits nothing changes and the refusal
  // is returned.
  TEditRefresh DetectGuideFrames(bool ADetectDark, int& ACount);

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
  TFaceBatch FFaceBatch;
  TKnownFaces FKnownFaces;
  std::map<int, QImage> FPhotoBitmaps;
  TPhotoProxyCache FProxies;
  TPageThumbnailCache FPageThumbnails;
  bool TryBuildPageThumbnail(int ASpreadIndex, const TProxySource& AProxy);
  TFramePictureCache FFramePictures;
  TObjectLayerCache FObjectLayers;
  TSpreadPainter::TKeptStack FKeptStack;
  // spread objects: what runs as an objects edit begins
  std::function<void()> FObjectsEditOpening;
  // Runs AEdit, which replaces the frames of spread ASpreadIndex and says
  // whether it did, as one layout step of the spread (an open slot edit is
  // recorded first); false, with no step, when it did not.
  bool RunAsLayoutStep(int ASpreadIndex, const std::function<bool()>& AEdit);
  // Declared last: destroyed first, so no decode lands in a freed cache.
  std::unique_ptr<TProxyWorker> FProxyWorker;
};
