#pragma once
// The main window of the program: the start screen with the recent projects,
// the workspace around the spread canvas, the menu bar and the project workflow.
// The shell half lives in src/app, the editing half in src/canvas.

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "app/UFaceAnalysisRun.h"
#include "app/UMainParts.h"
#include "app/UMainSupport.h"
#include "canvas/UCanvasGestures.h"
#include "canvas/UEditSession.h"
#include "canvas/USlotInspectorState.h"
#include "canvas/USpreadObjectCache.h"
#include "cover/UCoverPictures.h"
#include "layout/UEditorialLayoutPlan.h"
#include "layout/UFaceTypes.h"
#include "model/UAlbumProject.h"
#include "model/URecentProjects.h"
#include "platform/DiagnosticLog.h"
#include "platform/ScreenCursors.h"
#include "panels/USpreadCanvas.h"
#include "photos/UPhotoOrganizer.h"
#include "ui/UVYXControlsBase.h"

class QAction;
class QMenu;
class QTimer;
class TVYXContextMenu;
class TContextBar;
class QPainter;
class TFaceObserver;
class TFaceAnalysisProgressForm;
class TPhotoColumn;
class TTemplateStrip;
class TPagesStrip;
class TObjectPanel;
struct TObjectTextProps;
struct TFxBoxValues;
class TRightPanel;
class TObjectsPanelTree;
class TSlotInspector;
class TGuidedBar;
class TProgressOverlay;
class TStartScreen;
class TFramingWindow;
struct TBgFramingPositions;
class TExportProgressForm;
struct TColumnPhotoDrag;
class QWheelEvent;
class QMimeData;

class TFrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  // Keys reach the window before the focused control.
  bool KeyPreview() const { return FKeyPreview; }

  // --- diagnostic log -------------------------------------------------------
  // Every line since start-up, rewritten whole to TDiagnosticLog::FilePath() by a
  // 250 ms timer armed by the first line after a flush.
  void DiagnosticLog(const QString& msg);
  void FlushDiagnosticLog();
  const QStringList& Diagnostics() const { return FLog->Lines(); }
  QTimer* DiagTimer() const { return FLog->Timer(); }

  // --- state read by other parts and by tests --------------------------------
  TAlbumProject* Project() const { return FSession.Project(); }
  // The project with its editing state, undo history and caches.
  TEditSession& Session() { return FSession; }
  const TEditSession& Session() const { return FSession; }
  int CurrentSpread() const { return FSession.Edit().CurrentSpread; }
  bool SaveInProgress() const { return FBusy.Saving; }
  bool AwaitInitialImport() const { return FAwaitInitialImport; }
  const QStringList& RecentProjects() const { return FRecent.Paths(); }
  const TUndoStepList& UndoStack() const { return FSession.Undo().UndoStack(); }
  const TUndoStepList& RedoStack() const { return FSession.Undo().RedoStack(); }
  // The library index of the template outlined in the strip, or -1.
  int MatchedTemplate() const;
  // The status line at the top left of the pages strip.
  QString StatusText() const;

  // --- construction and resize ----------------------------------------------
  void FormResized();
  // The status line keeps its corner of the pages strip while its text fits
  // there; a longer text takes the strip's free room right of the spread
  // tiles, elided (whole in the tooltip) when it is still too long.
  void LayoutStatusLine();
  // Puts the status line back to the strip's heading (a cancel that has no
  // message of its own).
  void ClearStatusLine();

  // --- project lifecycle ----------------------------------------------------
  void SetProject(std::unique_ptr<TAlbumProject> AProject);
  void RefreshProject();
  bool ConfirmProjectChanges();
  void UpdateWindowTitle();
  void UpdateMenuForProject(bool AVisible);
  void WarnSpreadProtected();

  void NewProjectClick();
  // The identity settings: profile, studio logo and clients.
  void StudioLogoClick();
  void OpenProjectClick();
  void ProjectPropertiesClick();
  void CloseProjectClick();
  void ExitClick();
  void ShortcutsClick();

  // --- saving -----------------------------------------------------------------
  bool SaveProjectInternal(bool AForceSaveAs);
  void SaveProjectClick();
  void SaveProjectAsClick();
  void ProjectSaveProgress(int ACurrent, int ATotal, const QString& AStatus);
  void ShowSaveProgress(const QString& AStatus);
  void HideSaveProgress();
  void ShowBusyOverlay(const QString& AText);
  void HideBusyOverlay();
  void FinishAutoLayout(int APlaced, int ATotal);

  // --- recent projects --------------------------------------------------------
  void SaveRecentProjects();
  void AddRecentProject(const QString& AFileName);
  void BuildRecentProjects();
  void OpenRecentProject(const QString& APath);
  void RemoveRecentProject(const QString& APath);

  // --- template strip -----------------------------------------------------------
  TTemplateStrip* TemplateStrip() const;
  void BuildTemplates();
  // Outlines the template matching the current spread; AScroll centres the
  // strip on it.
  void RefreshTemplateMatch(bool AScroll);
  void CenterTemplateStripOnMatch();
  // A click on a card (or its preview or name): the template (the part's
  // "Tag") replaces the current spread's frames and takes its photos in order.
  void TemplateClick(QWidget& ASender);
  // Rebuilds the frames of a spread from a template, filled with the photos
  // in order; not undoable (the undo history is discarded).
  void ApplyTemplateToSpread(int ATemplateIndex, int ASpreadIndex, std::span<const int> APhotoIndexes);

  // --- user templates and the learning switch (UMainUserTemplates.cpp) ----------
  // The switch from settings.ini ([VYX] LearnPreferences), with the menu tick.
  void LoadLearnPrefsSetting();
  void LearnPrefsToggle();
  // The library index of the card the template menu was opened on, or -1.
  int PopupTemplateIndex() const;
  void SaveTemplateClick();
  // Every spread whose frames match no template becomes a learned template.
  void LearnNovelTemplatesOnSave();
  // The template at AIndex, a native one replaced by its user copy; null
  // outside the library.
  TAlbumTemplate* EnsureUserEditableTemplate(int AIndex);
  void TemplateMirrorClick();
  void TemplateRenameClick();
  void TemplateUpdateClick();
  void TemplateDeleteClick();

  // --- editing half (src/canvas) ------------------------------------------------
  // Shows again what an editing command of the session changed.
  void ApplyRefresh(const TEditRefresh& ARefresh);
  TCanvasRect CanvasPageRect() const;
  // Drops a spread's page thumbnail from memory; its file changes at the next save.
  void InvalidatePageThumbnail(int ASpreadIndex);

  // --- pages strip, spread insertion and removal (UMainPages.cpp; the widget is
  // TPagesStrip, the list work canvas/USpreadStruct) ----------------------------
  TPagesStrip* PagesStrip() const { return FPagesStrip; }
  // Rebuilds every card of the strip from the project.
  void BuildPages();
  void HighlightCurrentPage();
  // Builds the spread's thumbnail in memory when all its photos are decoded.
  void TryBuildPageThumbnail(int ASpreadIndex);
  // Tries every spread without a thumbnail and repaints the previews.
  void RefreshPagePreviews();
  // Sets a spread's status: 0 none, 1 ready, 2 in review (no undo step).
  void SetSpreadStatus(int AIndex, int AStatus);
  // Moves spread S to T (the card drag); not undoable.
  void CompletePageReorder(int S, int T);
  void AddPageClick();
  void RemovePageClick();
  void WarnCoverGabaritoOnSpreadChange();

  // --- undo history (UMainUndo.cpp; the logic is TUndoHistory) ------------------
  void DiscardUndoHistory();
  // "Desfazer" and "Refazer": restore the last step of a stack (UMainUndo.cpp).
  void DoUndo();
  void DoRedo();
  void UndoRedo(bool AUndo);
  void ApplyUndoRefresh(const TUndoRestoreRefresh& ARefresh);

  // --- the automatic layout (UMainAutoLayout.cpp) --------------------------------
  void AutoLayoutClick();
  void EditorialAutoLayout();
  void SortPhotosByDate();
  // Commits a plan that places every photo of the sequence as one
  // transaction: on any error the album is rolled back and the error shown
  // (false). APlaced is the number of photos placed. The photo list is
  // sorted by the times in ATimes (each file read once per command).
  bool CommitAutoLayoutPlan(const TEditorialSequence& ASeq, const TLayoutPlan& APlan, const TDblArray& ARatios,
                            int& APlaced, TChronologyKeys& ATimes);

  // --- background decoder and the organizer (UMainPhotosDecode.cpp) -----------
  // A decoded photo for the organizer, on the main thread.
  void OrgThumbReady(int AIndex, int AGeneration, const QImage& AImage);
  // --- photo proxies (UMainProxies.cpp; the caches are TPhotoProxyCache) ----------
  // The current spread's proxies before anything else: the photo column's
  // thumbnails wait until the decoder has run out of work (ProxiesDecoded).
  void PrepareSpreadProxiesFirst();
  void ProxiesDecoded();
  // A decoded canvas proxy, on the main thread.
  void ProxyReady(int AIndex, int AGeneration, const QImage& AImage);
  // After a photo's adjustment changed (AFile is the same photo as AIndex;
  // AIndex is -1 for a photo only on the cover): every view of it is painted
  // again, the cover's card and preview too.
  void InvalidatePhotoCaches(int AIndex, const QString& AFile);
  TOrgRunResult RunOrganizerModal();
  void OrganizePhotosClick();

  // --- face passes of the automatic layout (UMainFaces.cpp) ----------------------
  // The face stage of a run entered with its first plan: analyses the photos at
  // risk in passes and recomposes with their faces. False when the run must end
  // without a commit (cancelled, or a recomposition left photos out).
  bool RunFacePasses(TComposeRequest& AReq, TLayoutPlan& APlan, const TDblArray& ARatios, int AMaxPhysicalSlots);
  // Analyses the given sequence photos behind the progress window; their
  // results replace their entries of AFaces. False when the user cancelled.
  bool AnalyzeFacesForIndices(const TEditorialSequence& ASeq, const TIntArray& AIndices, TPhotoFaceInfoArray& AFaces);
  // The running command's face analysis (its observer and progress window).
  TFaceAnalysisRun& FaceAnalysis() { return FFaces; }
  const TFaceAnalysisRun& FaceAnalysis() const { return FFaces; }

  // --- photo column (UMainPhotos.cpp; the widget is TPhotoColumn) ------------------
  TPhotoColumn* PhotoColumn() const { return FPhotoColumn; }
  TPhotoFilter PhotoFilter() const { return FPhotoFilter; }
  // The photo information text last shown (also without the label).
  const QString& PhotoInfoText() const { return FPhotoInfoText; }
  void ImportPhotosClick();
  void RunInitialAssemblyChoice();
  void RefreshPhotoList();
  void RefreshPhotoUsage();
  void PhotoFilterChange();
  void PhotoThumbSelect(const QString& AFileName);
  void PhotoThumbDblClick();
  void ClearSelectedPhoto();
  void AddSelectedPhotoClick();
  void ViewColumnPhotoRealClick();
  void ViewSlotPhotoRealClick();
  void RemovePhotoFromProjectClick();

  // --- guided mode (UMainGuided.cpp; the spread reading is canvas/UGuidedSpread) ------
  bool GuidedMode() const { return FSession.Edit().GuidedMode; }
  void GuidedModeToggle();
  void GuidedToggleChange(bool AOn);
  void SetGuidedMode(bool AValue);
  // Recomposes the spread (the current one without an index) for the photos;
  // true when it was changed.
  bool TryRecomposeGuidedSpread(int ASpreadIndex, const TIntArray& APhotos);
  bool TryRecomposeGuidedSpread(const TIntArray& APhotos);
  // Fills the right page with the selected frame's photo when ATag is 1, else the left page.
  void FillPageClick(int ATag);
  bool DoGuidedMovePhoto(int ASourceSpread, int ATargetSpread, int ASourceSlot, int APhotoIndex);
  void InvalidateGuidedAltSession();
  void UpdateGuidedSuggestAvailability();
  void GuidedNewSuggestionClick();
  // Shows what a guided command of the session did; true when it changed the album.
  bool ShowGuidedResult(const TEditSession::TGuidedResult& AResult);

  // --- right panel and spread navigation (UMainRightPanel.cpp) -----------------------
  // The right panel's view: 0 inspector, 1 objects tree, 2 elements library.
  int RightTab() const;
  // Shows view ATab; nothing outside 0..2 or for the view already shown.
  void SetRightTab(int ATab);
  // Shows spread ASpread on the canvas with nothing selected; nothing without
  // a project or for an index outside the spreads.
  void NavigateToSpread(int ASpread);
  // A row chosen in the objects tree: the cover (ASpread -1), a spread's own
  // row (AItemIndex < 0), or one of its frames or objects.
  void ObjTreeSelect(int ASpread, bool AIsObject, int AItemIndex);
  // Passes the project, the current spread and the selection to the objects tree.
  void PollObjectsTree();
  TObjectsPanelTree* ObjectsTree() const { return FObjTree; }
  TSlotInspector* SlotInspector() const { return FSlotInspector; }
  bool ViewingCover() const { return FSession.Edit().ViewingCover; }
  int SelectedSlotIndex() const { return FSession.Edit().SelectedSlotIndex; }
  const TIntArray& SelectedSlots() const { return FSession.Edit().SelectedSlots; }
  int SelectedGradient() const { return FSession.Edit().SelectedGradient; }

  // --- frame operations, spacing, alignment and frame order (UMainCommandsSlots.cpp) --
  void AddEmptySlotClick();
  void DuplicateSlotClick();
  // The selected frames, else the active one; in guided mode the spread is
  // recomposed without their photos.
  void DeleteSelectedSlots();
  // Removes every frame of the spread after a confirmation; not undoable.
  void ClearSpreadClick();
  // Asks the photo gap and where to apply it now.
  void SpacerBtnClick();
  // An align button; its "Tag" property is the edge.
  void SlotAlignClick(QWidget& Sender);
  // Aligns the selected frames: 0 left, 1 right, 2 top, 3 bottom.
  void AlignSelectedSlots(int AEdge);
  void MoveSlotInSpread(int ASpread, int ACur, int ATarget);
  // The objects tree's edits; the cover is spread -1. Object edits are one
  // objects undo step each.
  void ObjTreeMoveSlot(int ASpread, int AFrom, int ATo);
  void ObjTreeMoveObject(int ASpread, int AIndex, double ANewZ);
  void ObjTreeRenameObject(int ASpread, int AIndex, const QString& AName);

  // --- the object panel (UMainCommandsObjects.cpp; its edits are the session's, the panel
  // TObjectPanel) ---------------------------------------------------------------------------
  // Shows and fills the panel for the selected object, or hides it.
  void UpdateGradientPanel();
  // Makes object AIndex of the current spread the selection (-1 none).
  void SelectGradient(int AIndex);
  void AddGradientClick();
  void AddTextObjectClick();
  void AddImageObjectClick();
  // Inserts an image object for a file, its box in the picture's proportions.
  void InsertSpreadImageObjectFromFile(const QString& APath, const QString& ADisplayName);
  // An object item of the insert menu, by its tag (the object kind).
  void InsertObjPopupClick(int ATag);

  // --- the elements tab (UMainElements.cpp; the store model/UElementsLibrary, the view
  // TRightPanel's) -------------------------------------------------------------------------
  // Inserts a private project copy of the element into the current spread.
  void ElGridInsert(const QString& AId);
  // The commands and menus of the tab, with the group new images go into; the
  // commands are TRightPanel's TGroupCommand and TElementCommand.
  void ElAddBtnClick(const QString& AGroup);
  void ElGroupBtnClick(const QString& AGroup);
  void ElGroupPopupClick(int ACommand, const QString& AGroup);
  void ElGridContext(const QString& AId, const QPoint& AScreenPt);
  void ElCtxPopupClick(const QString& AId, int ACommand);
  // Removes the selected object as one objects step; refused on a ready spread.
  void RemoveGradientClick();
  // The order buttons: ADelta +1 forward, -1 backward; AToEnd to the top or bottom.
  void GradientZOrder(int ADelta, bool AToEnd);
  void ObjFlipClick(bool AFlipH, bool AFlipV);
  void ObjBlendChange(int ABlendMode);
  void ObjOpacityChange(int AOpacityPct);
  void ObjSizePtChange(int ASizePt);
  void ObjImgTrocarClick();
  void ObjTextColorClick();
  void GradColorClick(bool AEndColor);
  // A change in the text block: the first of a run opens it; it is one step
  // when the text box loses the focus, another object is selected or a
  // number is committed.
  void ObjTextPropChange(const TObjectTextProps& AProps);
  void ObjTextMemoExit();
  // A number edit (ATag, a TObjEditTag) finished with AText, or Enter in it.
  void GradEditDone(int ATag, const QString& AText);

  // --- shadow and glow of the selected object (UMainObjectFx.cpp; the values
  // canvas/UObjectFxValues): a run of changes is one objects step, closed 250 ms
  // after its last change or earlier by FlushFxUndo ----------------------------------
  // An effect or brush row's slider moved: its box follows.
  void FxSliderChange(int ARow, int APosition);
  void ShDialChange(int AAngle);
  void ObjFxChange(const TFxBoxValues& AValues);
  void FxCommitTick();
  void FlushFxUndo();
  void ShColorClick();
  void GlColorClick();
  // Shadow and glow rows enabled with their effect; the mask section for images
  // and texts, its brush rows while editing this object.
  void UpdateFxPanelVisibility(const TSpreadObject& AObject);

  // --- the mask brush of the selected image or text (UMainObjectMask.cpp; the
  // session canvas/UMaskBrushSession) -------------------------------------------------
  void MaskEditClick();
  // Leaves mask editing; a stroke in progress is dropped.
  void ExitMaskEdit();
  void MaskModeClick();
  void MaskBrushChange(int ARadiusPx, int AHardnessPct);
  void MaskClearClick();
  // The canvas wheel: while editing, whole notches change the brush radius.
  void CanvasMouseWheel(const QWheelEvent& AEvent, bool& AHandled);

  // --- slot inspector (UMainCommandsSlots.cpp; its logic is canvas/USlotInspectorState,
  // the panel TSlotInspector) -----------------------------------------------------------
  // Refreshes every inspector section from the model, then the context bar.
  void UpdateSelectedSlotProperties();
  // The geometry, order and align controls alone.
  void UpdateGeometryFields();
  // The geometry field ATag (a TSlotEditTag) finished editing with AText; Enter does the same.
  void GeometryEditDone(int ATag, const QString& AText);
  void GeometryEditKeyPress(int ATag, const QString& AText, int& AKey);
  // The mirror boxes' states.
  void SlotFlipClick(bool AH, bool AV);
  // Turns the active frame's photo by quarter turns (+1 clockwise).
  void RotateSlotPhoto(int AQuarterTurns);
  void RotateSlotPhotoLeftClick();
  void RotateSlotPhotoRightClick();
  // The "Editar" menu opens: its rotate items follow the selection.
  void EditMenuPopup();
  // Moves the active frame in the spread's order: by AStep, or to the end.
  void SlotZOrder(int AStep, bool AToEnd);
  void BorderTrackMouseDown();
  void BorderTrackChange(int APosition);
  void BorderTrackMouseUp();
  void BorderColorClick();
  void BorderScopeChange();

  // --- photo framing (UMainFraming.cpp; its logic is canvas/UPhotoFraming) --
  void EditPhotoCheckClick();
  void ZoomTrackChange(int APosition);
  void ZoomTrackMouseDown();
  void ZoomTrackMouseUp();
  void StraightenTrackChange(int APosition);
  void StraightenTrackMouseDown();
  void StraightenTrackMouseUp();
  void ResetStraightenClick();
  void ResetPhotoCropClick();
  // A double click on the canvas at APt: a frame holding a photo becomes the
  // only selection in photo-edit mode and the framing window opens beside it.
  void CanvasDblClick(QPoint APt);
  // The framing window for frame ASlot of the current spread: created on first
  // use, filled from the frame and placed below it (above near the screen's
  // bottom), inside the available screen.
  void ShowFramingPopup(int ASlot);
  // Forgets the window's frame and closes the window when it is shown.
  void HideFramingPopup();
  // The window's sliders move the inspector's, whose handlers edit the frame.
  void FramingZoomChange(int APosition);
  void FramingStraightenChange(int APosition);
  // The window was closed ("Concluir", its close box or HideFramingPopup).
  void FramingPopupClose();
  // The framing window (null before its first use).
  TFramingWindow* FramingPopup() const { return FFramingPopup; }
  // "Editar foto...": the photo editor for the active frame's photo over the
  // dimmed window; a confirmed result becomes the photo's adjustment as one step.
  void EditPhotoClick();

  // --- floating context bar (UMainContextBar.cpp; its logic is canvas/UContextBarState) --
  TContextBar* ContextBar() const { return FContextBar; }
  // Shows, fills and sizes the bar for the current selection; places it under
  // the spread the first time for a project, else keeps it inside the centre area.
  void UpdateContextBar();
  void ContextDeleteClick();
  void ContextMoreClick();
  // An entry of the more menu, by its tag: the frame's mirrors, front and
  // back for the frame or the object, the photo swap.
  void ContextMoreItemClick(int ATag);

  // --- photo drag and drop and the frame's photo commands (UMainPhotoDrop.cpp; the
  // logic is canvas/UPhotoDrop) ------------------------------------------------------
  // The strip's drag starts: which photo and, in guided mode, which set travels.
  void PhotoDragStart(const TColumnPhotoDrag& ADrag);
  // A drag over the canvas; true when a drop would be taken at the point.
  bool CanvasDragOver(const QMimeData* AData, QPoint APt, TCanvasDragState AState);
  void CanvasDragDrop(const QMimeData& AData, QPoint APt);
  // The strip's drag ended at APt (canvas pixels): a drag not dropped on the
  // canvas is applied at the last point the canvas took it.
  void PhotoDragEnd(QPoint APt);
  // Puts the photo file into the frame under the point (guided mode: recomposes
  // the spread); true when the spread changed.
  bool AssignDraggedPhotoToPoint(const QString& AFileName, int X, int Y);
  void SwapSlotPhotoClick();
  void ClearSlotPhotoClick();
  // The active frame's photo becomes the background (0 left page, 1 right
  // page, 2 spread) and the frame goes, as one undo step.
  void SlotToBackgroundClick(int AScope);

  // --- spread background (UMainBackground.cpp; the logic is canvas/USpreadBackground) --
  // The decoded background picture of a file, decoded and cached on first use;
  // null for a missing file, and after the error box for an unreadable one.
  const QImage* BackgroundBitmap(const QString& APath);
  // The error box of a background picture that cannot be decoded.
  void ShowBackgroundError(const QString& AReason);
  // Enables and fills the background framing sliders from the current spread.
  void UpdateBackgroundFramingUI();
  // The colour buttons' tag: 0 left page, 1 right page, 2 both.
  void SetBackgroundColorClick(int ATag);
  void LoadBackgroundImageClick();
  void RemoveBackgroundImageClick();
  void RemoveBackgroundClick();
  void RemoveBackgroundColorClick();
  void BgFramingChange(const TBgFramingPositions& APositions);
  void BgFramingCommit();
  void BgFramingResetClick();

  // --- guide image (UMainGuide.cpp; reduction and detection are canvas/UGuideImage) ---
  void LoadGuideClick();
  void RemoveGuideClick();
  void DetectGuideClick();
  // Replaces the current spread's frames by the guide's regions (not undoable).
  void DetectGuideRegions(bool ADetectDark);
  // Loads a guide from a file (the dialog's choice); false with "Erro" shown
  // and the guide kept when the file cannot be used.
  bool LoadGuideFile(const QString& AFileName);

  // --- cover card and cover preview (UMainCover.cpp; the pictures are canvas/UCoverCard) --
  const TCoverPictures& CoverPictures() const { return FCover; }
  void BuildCoverThumbnail();
  // At the canvas size, at least 240 x 160; none without a project or canvas.
  void BuildCoverPreview();
  // After the cover changed: every cover picture decoded and painted again.
  void InvalidateCoverPreview();
  // Shows the cover on the canvas with no frame selected.
  void EnterCoverView();
  // A press on the cover card; the second press of a double click also
  // queues the designer (CoverEditAsync) after the event.
  void CoverCardMouseDown(bool ADoubleClick);
  void CoverHintMouseEnter(QWidget& ASender);
  void CoverHintMouseLeave();
  void CoverEditAsync(int);
  // Opens the cover designer, or imports the printer's template first when
  // the album has no cover (the designer then opens on it).
  void EditCoverClick();
  // Runs the designer. A photo retouched in it shows retouched in every view
  // whatever its outcome; a confirmed designer also refreshes the cover's views.
  void CoverEditExisting();

  // --- verification and export (UMainExport.cpp) ------------------------------------
  void VerifyAlbumClick();
  void ExportJpgClick();
  // The progress window while an export renders and writes, else null.
  TExportProgressForm* ExportProgress() const { return FExportProgress; }

  // --- shadow evaluation (UMainShadow.cpp) ------------------------------------------
  // Records which layouts the learned preferences would have chosen for the
  // committed plan; never changes the album.
  void ShadowEvaluateAutoLayout(const TLayoutPlan& APlan, const TDblArray& ARatios, const TIntArray& AScores);

  // --- keyboard commands and the copy of spread settings (UMainKeys.cpp; the key
  // table and the nudge are canvas/UKeyCommands, the copy canvas/ULaminaSettings) --
  // A key pressed while the window is active, before the focused control: a
  // command it runs sets AKey to 0, any other key passes on unchanged.
  void FormKeyDown(int& AKey, Qt::KeyboardModifiers AShift);
  // An arrow key released ends a nudge as one undo step (AKey set to 0).
  void FormKeyUp(int& AKey);
  void CopyLaminaSettings();
  void PasteLaminaSettings();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Builds the controls and connects their events to the handlers.
  friend class TMainWindowBuilder;

  void RightScrollSyncTick();
  void ViewToggleClick(QAction* AItem);

  bool FormCloseQuery();
  // Runs a command; an error it raises is shown as "Erro" with its message.
  void Guarded(const std::function<void()>& ACommand);
  void ShowError(const QString& AMessage);
  // True while a save or the busy overlay runs: commands that would change
  // or replace the project are refused then.
  bool Busy() const { return FBusy.Any(); }
  void ProcessPendingMessages();

  void ClearProjectCaches();
  void OpenProjectFile(const QString& AFileName);
  // How far an open has come (0..100) and what it does. Nothing shows while
  // it is quick; once it has lasted a second the overlay shows the progress
  // and the window keeps painting. Does nothing outside an open.
  void OpenProgress(int APercent, const QString& AStatus);
  // How long work (decoding pictures) runs: while a project opens, on a
  // thread of its own with the open's progress at APercent and AStatus and
  // the window painting; otherwise straight away.
  TWorkRunner OpeningRunner(int APercent, const QString& AStatus);

  void CanvasPaint(QPainter& ACanvas);
  // --- canvas pointer gestures (UMainCanvasGestures.cpp; the logic is TCanvasGestures) ---
  TCanvasGestures CanvasGestures();
  void CanvasMouseDown(Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods, QPoint APt);
  // The mask stroke on the canvas: true when mask editing took the event.
  bool MaskCanvasPress(Qt::MouseButton AButton, QPoint APt);
  bool MaskCanvasMove(Qt::MouseButtons AButtons, QPoint APt);
  bool MaskCanvasRelease();
  void CanvasMouseMove(Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods, QPoint APt);
  void CanvasMouseUp(Qt::MouseButton AButton, Qt::MouseButtons AButtons, Qt::KeyboardModifiers AMods, QPoint APt);
  void SetCanvasCursor(TCursor ACursor);
  void PopupSlotMenu(int AHit, QPoint APt);
  void ShowSlotHint(int ASlot, int AShiftX, const QString& AText);
  void CanvasStartGuidedDrag();
  // The guided frame drag ended, dropped or not: the frame is no longer armed.
  void CanvasEndDrag();
  // Drops and rebuilds the spread's page thumbnail after a gesture.
  void RebuildGestureThumbnail(int ASpreadIndex);
  // The painter of the current spread over the window's project, state,
  // proxies and guide image.
  TSpreadPainter SpreadPainter();
  // The photo-edit switch is ticked and enabled.
  bool PhotoEditMode() const;
  void ProjectModifiedChanged();
  // Explains why a plan that does not place every photo was not applied.
  void WarnIncomplete(const TLayoutPlan& APlan, const TEditorialSequence& ASeq, int AExpected,
                      int AMaxPhysicalSlots);
  // Shows the text in the photo information label (when it exists).
  void ShowPhotoInfo(const QString& AText, TColor AColor);

  // The current spread for a frame command: null without one, and after the
  // protected-spread notice when it may not be edited.
  TAlbumSpread* EditableCurrentSpread();

  // One arrow-key press of a nudge of the selected frames or the active photo.
  void KeyboardNudge(int ADir, Qt::KeyboardModifiers AShift);
  // A panel edit of the selected object: the open text run closed, then
  // AChange as one objects step, then the views updated.
  void EditSelectedObject(const std::function<void()>& AChange);
  // Fills the shadow, glow and brush rows for the object (the panel being filled).
  void FillFxSection(const TSpreadObject& AObject);
  // Asks for a picture file; false when cancelled or the file is gone.
  bool ChooseObjectImageFile(QString& AFile);
  void FillFramingPopup(const TPhotoSlot& ASlot);
  void RefreshFramingPopup();

  // Lets the window's tests fill and inspect its caches.
  friend struct TFrmMainTestAccess;

  bool FKeyPreview = true;
  QObject* FKeyFilter = nullptr;  // sees the window's keys first while FKeyPreview
  bool FDestroying = false;
  bool FResizeReady = false;
  TDiagnosticLog* FLog = nullptr;

  // project and view state
  TEditSession FSession;  // the project, its editing state, undo history and caches
  bool FAwaitInitialImport = false;
  TShellBusy FBusy;
  TExportProgressForm* FExportProgress = nullptr;
  TPhotoFilter FPhotoFilter = pfAll;

  // gestures outside the editing state
  // The canvas wheel's notches while a mask is painted.
  TVYXWheelSteps FMaskWheel;
  // The photo framing window, hidden rather than freed between uses.
  TFramingWindow* FFramingPopup = nullptr;
  TCursor FCurHandOpen = crHandPoint;
  TCursor FCurHandGrab = crSizeAll;
  TCursor FCanvasCursor = crDefault;

  TRecentProjects FRecent;

  // background decoder; the organizer's arrival notice while it is open
  std::function<void(int AIndex)> FOrgThumbReadyProc;

  // the cover card and the cover preview
  TCoverPictures FCover;

  // menus
  TMainMenuItems FMenu;
  TVYXContextMenu* FSlotPopup = nullptr;
  TVYXContextMenu* FTemplatePopup = nullptr;

  TFileDialogs FDialogs;

  // photo column
  TPhotoColumn* FPhotoColumn = nullptr;
  bool FPhotoListBusy = false;
  QString FPhotoInfoText;

  // face analysis, its observer and window held only during a command's face passes
  TFaceAnalysisRun FFaces{FSession, [this](const QString& ALine) { DiagnosticLog(ALine); }};

  // regions
  TWorkspaceHosts FHosts;
  TStartScreen* FStart = nullptr;

  // strips, centre
  TTemplateStrip* FTemplateStrip = nullptr;
  TPagesStrip* FPagesStrip = nullptr;
  TGuidedBar* FGuidedBar = nullptr;
  TSpreadCanvas* FCanvas = nullptr;
  TContextBar* FContextBar = nullptr;

  // right panel: the inspector (tab 0), the objects view (tab 1), the
  // elements view (tab 2) and the tab strip
  TRightPanel* FRightPanel = nullptr;
  bool FRightScrollSync = false;
  TSlotInspector* FSlotInspector = nullptr;
  TObjectPanel* FGradientPanel = nullptr;
  TObjectsPanelTree* FObjTree = nullptr;

  // timers
  QTimer* FRightScrollTimer = nullptr;
  QTimer* FFxTimer = nullptr;
  QTimer* FSlotHintTimer = nullptr;

  // save-progress overlay
  TProgressOverlay* FSaveProgress = nullptr;
};

// The one main window while it exists.
extern TFrmMain* FrmMain;
