#pragma once
// The main window of the program: the start screen with the recent projects,
// the workspace around the spread canvas, the menu bar and the project workflow.
// The shell half lives in src/app, the editing half in src/canvas. This header
// lists the window's handlers by area; each is described at its definition in
// the file its section names.

#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>

#include "app/UCanvasPointer.h"
#include "app/UFaceAnalysisRun.h"
#include "app/UMainParts.h"
#include "app/UMainSupport.h"
#include "app/UShellBusy.h"
#include "canvas/UCanvasGestures.h"
#include "canvas/UEditSession.h"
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
class QTimer;
class TVYXContextMenu;
class TContextBar;
class QPainter;
class TTemplateStrip;
class TPagesStrip;
struct TObjectTextProps;
struct TFxBoxValues;
class TGuidedBar;
class TStartScreen;
class TFramingWindow;
struct TBgFramingPositions;
class TExportProgressForm;
struct TColumnPhotoDrag;
class QMimeData;

class TFrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  // Keys reach the window before the focused control.
  bool KeyPreview() const { return FKeyPreview; }

  // --- diagnostic log (UMainDiagnostics.cpp) ---
  void DiagnosticLog(const QString& msg);
  TDiagnosticLog& Log() const { return *FLog; }

  // --- state read by other parts and by tests ---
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

  // --- construction, resize and the status line (UMainInterface.cpp) ---
  void FormResized();
  QString StatusText() const;

  // --- project lifecycle (UMainProject.cpp) ---
  void SetProject(std::unique_ptr<TAlbumProject> AProject);
  void RefreshProject();
  bool ConfirmProjectChanges();
  void UpdateWindowTitle();
  void UpdateMenuForProject(bool AVisible);
  void WarnSpreadProtected();

  void NewProjectClick();
  void StudioLogoClick();
  void OpenProjectClick();
  void ProjectPropertiesClick();
  void CloseProjectClick();
  void ExitClick();
  void ShortcutsClick();

  // --- saving and the busy overlay (UMainSave.cpp) ---
  bool SaveProjectInternal(bool AForceSaveAs);
  void SaveProjectClick();
  void SaveProjectAsClick();
  void ShowBusyOverlay(const QString& AText);
  void HideBusyOverlay();
  void FinishAutoLayout(int APlaced, int ATotal);

  // --- recent projects (UMainRecent.cpp) ---
  void SaveRecentProjects();
  void AddRecentProject(const QString& AFileName);
  void BuildRecentProjects();
  void OpenRecentProject(const QString& APath);
  void RemoveRecentProject(const QString& APath);

  // --- template strip (UMainTemplates.cpp) ---
  TTemplateStrip* TemplateStrip() const;
  int MatchedTemplate() const;
  void BuildTemplates();
  void RefreshTemplateMatch(bool AScroll);
  void TemplateClick(QWidget& ASender);
  bool WarnTemplatePastLimits(int ATemplateIndex, int ASpreadIndex);

  // --- user templates and the learning switch (UMainUserTemplates.cpp) ---
  void LoadLearnPrefsSetting();
  void LearnPrefsToggle();
  int PopupTemplateIndex() const;
  void SaveTemplateClick();
  void LearnNovelTemplatesOnSave();
  TAlbumTemplate* EnsureUserEditableTemplate(int AIndex);
  void TemplateMirrorClick();
  void TemplateRenameClick();
  void TemplateUpdateClick();
  void TemplateDeleteClick();

  // --- editing half (UMainCanvas.cpp; the session and its commands are src/canvas) ---
  // Shows again what an editing command of the session changed.
  void ApplyRefresh(const TEditRefresh& ARefresh);
  TCanvasRect CanvasPageRect() const;
  void InvalidatePageThumbnail(int ASpreadIndex);

  // --- pages strip (UMainPages.cpp; the widget TPagesStrip, the list work canvas/USpreadStruct) ---
  TPagesStrip* PagesStrip() const { return FPagesStrip; }
  void BuildPages();
  void HighlightCurrentPage();
  void TryBuildPageThumbnail(int ASpreadIndex);
  void RefreshPagePreviews();
  // Builds at once the page thumbnails still due from RefreshPagePreviews.
  void FinishPageThumbnails();
  void SetSpreadStatus(int AIndex, int AStatus);
  void CompletePageReorder(int S, int T);
  void AddPageClick();
  void RemovePageClick();
  void WarnCoverGabaritoOnSpreadChange();

  // --- undo history (UMainUndo.cpp; the logic is TUndoHistory) ---
  void DiscardUndoHistory();
  void DoUndo();
  void DoRedo();
  void UndoRedo(bool AUndo);
  void ApplyUndoRefresh(const TUndoRestoreRefresh& ARefresh);

  // --- the automatic layout (UMainAutoLayout.cpp) and its shadow evaluation (UMainShadow.cpp) ---
  void AutoLayoutClick();
  void EditorialAutoLayout();
  void SortPhotosByDate();
  bool CommitAutoLayoutPlan(const TEditorialSequence& ASeq, const TLayoutPlan& APlan, const TDblArray& ARatios,
                            int& APlaced, TChronologyKeys& ATimes);
  void ShadowEvaluateAutoLayout(const TLayoutPlan& APlan, const TDblArray& ARatios, const TIntArray& AScores);

  // --- the organizer (UMainPhotosDecode.cpp) and the photo proxies (UMainProxies.cpp, TPhotoProxyCache) ---
  void OrgThumbReady(int AIndex, int AGeneration, const QImage& AImage);
  TOrgRunResult RunOrganizerModal();
  void OrganizePhotosClick();
  void PrepareSpreadProxiesFirst();
  void ProxiesDecoded();
  void ProxyReady(int AIndex, int AGeneration, const QImage& AImage);
  void InvalidatePhotoCaches(int AIndex, const QString& AFile);

  // --- face passes of the automatic layout (UMainFaces.cpp) ---
  bool RunFacePasses(TComposeRequest& AReq, TLayoutPlan& APlan, const TDblArray& ARatios, int AMaxPhysicalSlots);
  bool AnalyzeFacesForIndices(const TEditorialSequence& ASeq, const TIntArray& AIndices, TPhotoFaceInfoArray& AFaces);
  // The running command's face analysis (its observer and progress window).
  TFaceAnalysisRun& FaceAnalysis() { return FFaces; }
  const TFaceAnalysisRun& FaceAnalysis() const { return FFaces; }

  // --- photo column (UMainPhotos.cpp; the widget is TPhotoColumn) ---
  TPhotoColumn* PhotoColumn() const { return FColumn.Widget; }
  TPhotoFilter PhotoFilter() const { return FPhotoFilter; }
  // The photo information text last shown (also without the label).
  const QString& PhotoInfoText() const { return FColumn.InfoText; }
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

  // --- guided mode (UMainGuided.cpp; the spread reading is canvas/UGuidedSpread) ---
  bool GuidedMode() const { return FSession.Edit().GuidedMode; }
  void GuidedModeToggle();
  void GuidedToggleChange(bool AOn);
  void SetGuidedMode(bool AValue);
  // Recomposes the spread (the current one without an index) for the photos;
  // true when it was changed.
  bool TryRecomposeGuidedSpread(int ASpreadIndex, const TIntArray& APhotos);
  bool TryRecomposeGuidedSpread(const TIntArray& APhotos);
  void FillPageClick(int ATag);
  bool DoGuidedMovePhoto(int ASourceSpread, int ATargetSpread, int ASourceSlot, int APhotoIndex);
  void InvalidateGuidedAltSession();
  void UpdateGuidedSuggestAvailability();
  void GuidedNewSuggestionClick();
  bool ShowGuidedResult(const TEditSession::TGuidedResult& AResult);

  // --- right panel and spread navigation (UMainRightPanel.cpp) ---
  int RightTab() const;
  void SetRightTab(int ATab);
  void NavigateToSpread(int ASpread);
  void ObjTreeSelect(int ASpread, bool AIsObject, int AItemIndex);
  void PollObjectsTree();
  TObjectsPanelTree* ObjectsTree() const { return FRightParts.Tree; }
  TSlotInspector* SlotInspector() const { return FRightParts.Inspector; }
  bool ViewingCover() const { return FSession.Edit().ViewingCover; }
  int SelectedSlotIndex() const { return FSession.Edit().SelectedSlotIndex; }
  const TIntArray& SelectedSlots() const { return FSession.Edit().SelectedSlots; }
  int SelectedGradient() const { return FSession.Edit().SelectedGradient; }

  // --- frame operations, spacing, alignment and frame order (UMainCommandsSlots.cpp) ---
  void AddEmptySlotClick();
  void DuplicateSlotClick();
  void DeleteSelectedSlots();
  void ClearSpreadClick();
  void SpacerBtnClick();
  void SlotAlignClick(QWidget& Sender);
  void AlignSelectedSlots(int AEdge);
  void MoveSlotInSpread(int ASpread, int ACur, int ATarget);
  void ObjTreeMoveSlot(int ASpread, int AFrom, int ATo);
  void ObjTreeMoveObject(int ASpread, int AIndex, double ANewZ);
  void ObjTreeRenameObject(int ASpread, int AIndex, const QString& AName);

  // --- the object panel (UMainCommandsObjects.cpp; the panel TObjectPanel) ---
  void UpdateGradientPanel();
  void SelectGradient(int AIndex);
  void AddGradientClick();
  void AddTextObjectClick();
  void AddImageObjectClick();
  void InsertSpreadImageObjectFromFile(const QString& APath, const QString& ADisplayName);
  void InsertObjPopupClick(int ATag);
  void RemoveGradientClick();
  void GradientZOrder(int ADelta, bool AToEnd);
  void ObjFlipClick(bool AFlipH, bool AFlipV);
  void ObjBlendChange(int ABlendMode);
  void ObjOpacityChange(int AOpacityPct);
  void ObjSizePtChange(int ASizePt);
  void ObjImgTrocarClick();
  void ObjTextColorClick();
  void GradColorClick(bool AEndColor);
  void ObjTextPropChange(const TObjectTextProps& AProps);
  void ObjTextMemoExit();
  void GradEditDone(int ATag, const QString& AText);

  // --- the elements tab (UMainElements.cpp; the store model/UElementsLibrary) ---
  void ElGridInsert(const QString& AId);
  void ElAddBtnClick(const QString& AGroup);
  void ElGroupBtnClick(const QString& AGroup);
  void ElGroupPopupClick(int ACommand, const QString& AGroup);
  void ElGridContext(const QString& AId, const QPoint& AScreenPt);
  void ElCtxPopupClick(const QString& AId, int ACommand);

  // --- shadow and glow of the selected object (UMainObjectFx.cpp; the values canvas/UObjectFxValues) ---
  void FxSliderChange(int ARow, int APosition);
  void ShDialChange(int AAngle);
  void ObjFxChange(const TFxBoxValues& AValues);
  void FxCommitTick();
  void FlushFxUndo();
  void ShColorClick();
  void GlColorClick();
  void UpdateFxPanelVisibility(const TSpreadObject& AObject);

  // --- the mask brush of the selected image or text (UMainObjectMask.cpp; canvas/UMaskBrushSession) ---
  void MaskEditClick();
  void ExitMaskEdit();
  void MaskModeClick();
  void MaskBrushChange(int ARadiusPx, int AHardnessPct);
  void MaskClearClick();

  // --- slot inspector (UMainCommandsSlots.cpp; canvas/USlotInspectorState, the panel TSlotInspector) ---
  void UpdateSelectedSlotProperties();
  void UpdateGeometryFields();
  void GeometryEditDone(int ATag, const QString& AText);
  void GeometryEditKeyPress(int ATag, const QString& AText, int& AKey);
  void SlotFlipClick(bool AH, bool AV);
  void RotateSlotPhoto(int AQuarterTurns);
  void RotateSlotPhotoLeftClick();
  void RotateSlotPhotoRightClick();
  void EditMenuPopup();
  void SlotZOrder(int AStep, bool AToEnd);
  void BorderTrackMouseDown();
  void BorderTrackChange(int APosition);
  void BorderTrackMouseUp();
  void BorderColorClick();
  void BorderScopeChange();

  // --- photo framing (UMainFraming.cpp; its logic is canvas/UPhotoFraming) ---
  void EditPhotoCheckClick();
  void ZoomTrackChange(int APosition);
  void ZoomTrackMouseDown();
  void ZoomTrackMouseUp();
  void StraightenTrackChange(int APosition);
  void StraightenTrackMouseDown();
  void StraightenTrackMouseUp();
  void ResetStraightenClick();
  void ResetPhotoCropClick();
  void CanvasDblClick(QPoint APt);
  void ShowFramingPopup(int ASlot);
  void HideFramingPopup();
  void FramingZoomChange(int APosition);
  void FramingStraightenChange(int APosition);
  // The window was closed ("Concluir", its close box or HideFramingPopup).
  void FramingPopupClose();
  // The framing window (null before its first use).
  TFramingWindow* FramingPopup() const { return FFramingPopup; }
  void EditPhotoClick();

  // --- floating context bar (UMainContextBar.cpp; its logic is canvas/UContextBarState) ---
  TContextBar* ContextBar() const { return FContextBar; }
  void UpdateContextBar();
  void ContextDeleteClick();
  void ContextMoreClick();
  void ContextMoreItemClick(int ATag);

  // --- photo drag and drop, the frame's photo commands (UMainPhotoDrop.cpp; canvas/UPhotoDrop) ---
  void PhotoDragStart(const TColumnPhotoDrag& ADrag);
  bool CanvasDragOver(const QMimeData* AData, QPoint APt, TCanvasDragState AState);
  void CanvasDragDrop(const QMimeData& AData, QPoint APt);
  void PhotoDragEnd(QPoint APt);
  bool AssignDraggedPhotoToPoint(const QString& AFileName, int X, int Y);
  void SwapSlotPhotoClick();
  void ClearSlotPhotoClick();
  void SlotToBackgroundClick(int AScope);

  // --- spread background (UMainBackground.cpp; the logic is canvas/USpreadBackground) ---
  const QImage* BackgroundBitmap(const QString& APath);
  void ShowBackgroundError(const QString& AReason);
  void UpdateBackgroundFramingUI();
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
  void DetectGuideRegions(bool ADetectDark);
  bool LoadGuideFile(const QString& AFileName);

  // --- cover card and cover preview (UMainCover.cpp; the pictures are cover/UCoverPictures) ---
  const TCoverPictures& CoverPictures() const { return FCover; }
  void BuildCoverThumbnail();
  // Decodes the pictures of the cover card and leaves its picture to the
  // pages strip, which has it built once the cards have been shown.
  void PrepareCoverThumbnail();
  void BuildCoverPreview();
  void InvalidateCoverPreview();
  void EnterCoverView();
  void CoverCardMouseDown(bool ADoubleClick);
  void CoverHintMouseEnter(QWidget& ASender);
  void CoverHintMouseLeave();
  void CoverEditAsync(int);
  void EditCoverClick();
  void CoverEditExisting();

  // --- verification and export (UMainExport.cpp) ---
  void VerifyAlbumClick();
  void ExportJpgClick();
  // The progress window while an export renders and writes, else null.
  TExportProgressForm* ExportProgress() const { return FExportProgress; }

  // --- keyboard commands, copy of spread settings (UMainKeys.cpp; canvas/UKeyCommands, ULaminaSettings) ---
  void FormKeyDown(int& AKey, Qt::KeyboardModifiers AShift);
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
  friend class TCanvasPointer;

  void RightScrollSyncTick();
  void ViewToggleClick(QAction* AItem);

  bool FormCloseQuery();
  void Guarded(const std::function<void()>& ACommand);
  // True while a save or the busy overlay runs: commands that would change
  // or replace the project are refused then.
  bool Busy() const { return FBusy.Any(); }

  void ClearProjectCaches();
  void OpenProjectFile(const QString& AFileName);
  TWorkRunner OpeningRunner(int APercent, const QString& AStatus);
  // The one that decodes the cover's pictures.
  TWorkRunner CoverOpeningRunner();

  void CanvasPaint(QPainter& ACanvas);
  TSpreadPainter SpreadPainter();
  bool PhotoEditMode() const;
  void WarnIncomplete(const TLayoutPlan& APlan, const TEditorialSequence& ASeq, int AExpected,
                      int AMaxPhysicalSlots);
  void ShowPhotoInfo(const QString& AText, TColor AColor);

  TAlbumSpread* EditableCurrentSpread();

  void KeyboardNudge(int ADir, Qt::KeyboardModifiers AShift);
  void EditSelectedObject(const std::function<void()>& AChange);
  void FillFxSection(const TSpreadObject& AObject);
  bool ChooseObjectImageFile(QString& AFile);
  void FillFramingPopup(const TPhotoSlot& ASlot);
  void RefreshFramingPopup();

  // The window's background decoder on AThreads threads (UMainProxies.cpp).
  std::unique_ptr<TProxyWorker> NewProxyWorker(int AThreads);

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
  // The photo framing window, hidden rather than freed between uses.
  TFramingWindow* FFramingPopup = nullptr;
  TCanvasPointer FPointer{*this};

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
  TPhotoColumnParts FColumn;

  // face analysis, its observer and window held only during a command's face passes
  TFaceAnalysisRun FFaces{FSession, [this](const QString& ALine) { DiagnosticLog(ALine); }};

  // regions
  TWorkspaceHosts FHosts;
  TStartScreen* FStart = nullptr;

  // strips, centre
  TTemplateStrip* FTemplateStrip = nullptr;
  TPagesStrip* FPagesStrip = nullptr;
  // The status line's text a guided command that changed the album gave
  // last: it tells of that command, which an undo or redo takes back or does
  // again.
  QString FGuidedStatus;
  TGuidedBar* FGuidedBar = nullptr;
  TSpreadCanvas* FCanvas = nullptr;
  TContextBar* FContextBar = nullptr;

  // right panel
  TRightPanelParts FRightParts;

  // timers
  QTimer* FFxTimer = nullptr;
  // The next turn of RefreshPagePreviews' thumbnail building.
  QTimer* FThumbnailTurn = nullptr;
  void BuildNextPageThumbnail();
};

// The one main window while it exists.
extern TFrmMain* FrmMain;
