#pragma once
// The cover designer: a modal window that edits a private copy of the album's
// cover on its board and hands it back to the project only on "Concluir".
// Its implementation spreads over several files: the window, its copy and
// commit (UCoverEditor.cpp), the side panel's construction
// (UCoverEditorPanel.cpp), the panel's fill from the copy
// (UCoverEditorSync.cpp), the effects group (UCoverEditorFx.cpp) and the
// mask brush (UCoverEditorMask.cpp), besides the stage, history, proxies and
// object commands.

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "cover/UCoverGeometry.h"
#include "cover/UCoverHistory.h"
#include "cover/UCoverProxies.h"
#include "cover/UCoverStage.h"
#include "panels/UInspectorKit.h"
#include "canvas/UMaskBrushSession.h"
#include "render/UExportRendererCover.h"
#include "render/UGradientObject.h"
#include "ui/UVYXControlsBase.h"
#include "model/UAlbumCover.h"

class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPainter;
class QScrollArea;
class QWheelEvent;
class QWidget;
class TAlbumProject;
class TMenuItem;
class TVYXAngleDial;
class TVYXButton;
class TVYXCheckBox;
class TVYXComboBox;
class TVYXContextMenu;
class TVYXEdit;
class TVYXFloatSpinEdit;
class TVYXFontPicker;
class TVYXMemo;
class TVYXPaintBox;
class TVYXScrollBar;
class TVYXSlider;
class TVYXSpinEdit;

// The stage's pointer gesture.
enum TCoverIMode : std::uint8_t {
  imNone = 0,    // no gesture running
  imPan = 1,     // the view is being panned
  imMove = 2,    // the selected object is being moved
  imResize = 3,  // the selected object is being resized by a handle
  imRotate = 4,  // the selected object is being rotated by its handle
  imGuide = 5,   // a template guide is being dragged
  imMask = 6,    // the mask brush is active on the selected object
};

class TCoverEditorForm : public QDialog {
  Q_OBJECT
 public:
  // Builds the window over a working copy of AProject's cover (Z renumbered,
  // panel filled, history reset); the project's cover is not touched.
  TCoverEditorForm(QWidget* AOwner, TAlbumProject* AProject);
  ~TCoverEditorForm() override;

  // Runs the designer modally on the project's cover. True when the user
  // confirmed with "Concluir": the working copy then replaces the project's
  // cover, which becomes enabled. The window is freed in every case, also
  // when an exception leaves it, and then the project's cover is untouched.
  // AAdjustedPhotos, when given, receives the photo files whose adjustment
  // the user changed in the designer (kept whatever the outcome).
  static bool Edit(QWidget* AOwner, TAlbumProject* AProject, QStringList* AAdjustedPhotos = nullptr);

  // Handlers of the bottom bar's closing buttons.
  void OkClick();
  void CancelClick();

  // Selects the object at AIndex, or nothing when it is outside the list.
  void SelectObject(int AIndex);
  // Fill of the side panel from the working copy.
  void SyncControls();
  void UpdateInfo();
  void UpdateObjPanel();

  // ---- history (UCoverEditorHistory.cpp) ----
  // Records the working copy as a new undo step after the current one.
  void PushHistory();
  // Records a pending side-panel change, if there is one.
  void CommitPending();
  // A side-panel change not recorded yet; the next commit point records it.
  void MarkPending() { FHistory.MarkDirty(); }
  // Handlers of "Desfazer" and "Refazer" (and of the stage's undo keys).
  void UndoClick();
  void RedoClick();
  const TCoverHistory& History() const { return FHistory; }

  // ---- proxies (UCoverEditorObjects.cpp) ----
  void EnsureObjProxy(const TCoverObject* O) { FProxies.Ensure(O, FProject); }
  void RefreshObjProxy(const QString& APath);
  // Brings every proxy up to date under the hourglass, then repaints.
  void RebuildProxies();
  const QImage* ResolveObjProxy(const QString& APath) const { return FProxies.Resolve(APath); }
  const TCoverProxies& Proxies() const { return FProxies; }

  // ---- object commands (UCoverEditorObjects.cpp) ----
  // Asks for a file and inserts it as a photo or image object.
  void InsertObject(TCoverObjectKind AKind);
  // Inserts AFileName, centred with its aspect, as the chosen file.
  void InsertObjectFile(TCoverObjectKind AKind, const QString& AFileName);
  void InsertText();
  void InsertGradient();
  void DuplicateSelected();
  void DeleteSelected();
  void ZOrderSelected(int ADelta, bool AToEnd);

  // ---- template, background and object properties (UCoverEditorProps.cpp) ----
  // Replaces the working template by the one imported from AFileName, as the
  // file chosen under "Trocar gabarito..."; the history restarts.
  void SwapTemplateFile(const QString& AFileName);
  // Makes AFileName the general background image, as the chosen file.
  void SelImgFile(const QString& AFileName);
  // The board's reference resolution in dots per inch.
  double RefDpi() const;

  // ---- effects group (UCoverEditorFx.cpp) ----
  // Fills, places and shows the effects group for AObject, or hides it.
  void UpdateFxPanel(TCoverObject* AObject);

  // ---- mask brush (UCoverEditorMask.cpp) ----
  bool MaskEdit() const { return FMask.Editing(); }
  bool MaskErase() const { return FMask.Brush.Erase; }
  int MaskBrushPx() const { return FMask.Brush.RadiusPx; }
  int MaskHardPct() const { return FMask.Brush.HardnessPct; }
  const std::uint8_t* MaskBuf() const { return FMask.Buf(); }
  int MaskBufW() const { return FMask.BufW(); }
  int MaskBufH() const { return FMask.BufH(); }
  const QRgb* MaskRGBA() const { return FMask.Picture(); }
  int MaskRGBAW() const { return FMask.PictureW(); }
  int MaskRGBAH() const { return FMask.PictureH(); }
  // Loads AObject's mask into a fresh live buffer (blank when it has none or
  // it does not decode) and, for a photo or image, its picture layer.
  bool EnsureMaskBuf(const TCoverObject* AObject);
  // Hands the live buffers to the painter for the object being brushed.
  bool ObjMaskLive(const TCoverObject& AObject, TCoverFxLiveBuffers& ABuffers) const;
  // The brush radius in stage pixels for AObject (6 when it cannot be measured).
  double MaskBrushCanvasRadius(const TCoverObject* AObject) const;
  // Where AObject lies on the stage for the brush, and its width at the
  // board's reference resolution.
  TMaskBoxOnCanvas MaskBoxOnCanvas(const TCoverObject& AObject) const;
  double MaskObjectPrintPx(const TCoverObject& AObject) const;
  // One dab at the stage point AP; dabs along the segment AA .. AB.
  void MaskPaintAt(const TCoverObject& AObject, QPoint AP);
  void MaskStrokeSegment(const TCoverObject& AObject, QPoint AA, QPoint AB);
  // Stores the live buffer in AObject as one history step.
  void CommitMaskStroke(TCoverObject* AObject);
  void MaskEditClick();
  void ExitMaskEdit();
  void MaskClearClick();
  void MaskModeClick();
  void MaskBrushChange();

  // ---- guides (UCoverEditorGuides.cpp) ----
  bool GuideEditMode() const { return FGuideEditMode; }
  int HotGuide() const { return FHotGuide; }

  // ---- board geometry of the stage (UCoverEditorBoard.cpp) ----
  // The stage's size and the view's zoom and pan.
  TCoverView View() const;
  TCoverPxRect BoardRect() const;
  void ClampPan();
  TCoverPxRect ObjRectPx(const TCoverObject& O) const;
  QPoint ObjCenterPx(const TCoverObject& O) const;
  static QPoint RotPt(QPoint P, QPoint C, double ADeg) { return CoverRotPt(P, C, ADeg); }
  // The selected object's resize handle / rotation handle under the pointer.
  bool HandleAt(int mx, int my, int& hx, int& hv) const;
  bool RotHandleAt(int mx, int my) const;
  // The frontmost visible object under the pointer, or -1.
  int ObjectAt(int mx, int my) const;
  int MaxZ() const;
  int MinZ() const;

  // The working copy, the selection and the view (for the window's owner
  // and tests).
  TAlbumCover& Working() { return *FWorking; }
  int Sel() const { return FSel; }
  double Zoom() const { return FZoom; }
  double PanX() const { return FPanX; }
  double PanY() const { return FPanY; }
  TCoverIMode Mode() const { return FMode; }
  bool SpacePan() const { return FSpacePan; }
  TVYXPaintBox* Stage() const { return FCanvas; }
  QScrollArea* RightBox() const { return FRight; }
  TVYXScrollBar* VScroll() const { return FVScroll; }
  TVYXContextMenu* ObjectPopup() const { return FPopup; }
  TVYXContextMenu* StagePopup() const { return FStagePopup; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  bool event(QEvent* e) override;

 private:
  class TKeyPreview;

  // ---- construction (UCoverEditorPanel.cpp) ----
  void BuildUI();
  void BuildFrame();
  // Places the stage, the side panel and the bottom bar in the window.
  void LayoutFrame();
  void BuildTemplateAndGuideSections(QWidget* P);
  void BuildBackgroundSection(QWidget* P);
  void BuildObjectSection(QWidget* P);
  void BuildTextGroup();
  void BuildGradientGroup();
  void BuildBottomBar();
  void BuildMenus();
  TVYXButton* NewBtn(QWidget* AParent, int ALeft, int ATop, int AWidth, const QString& ACaption,
                     void (TCoverEditorForm::*AHandler)());
  QLabel* NewLbl(QWidget* AParent, int ALeft, int ATop, const QString& ACaption);
  static QLabel* Bold(QLabel* ALabel);
  void AddMI(const QString& ACaption, void (TCoverEditorForm::*AHandler)(), int ATag);
  // Gives the scroll box's content the height of its lowest visible control.
  void FitPanelContent();
  // False, after telling the user, while the board has no size or the cover
  // has no room (RoomCheck).
  bool BoardCheck(const TCoverObject* ANew = nullptr);
  // False, after telling the user, when the cover holds the most objects it
  // may, or when ANew (when given) would take the project's masks and texts
  // past what its file may hold.
  bool RoomCheck(const TCoverObject* ANew = nullptr);
  // Appends AObject with a new id in front of everything; its index.
  int AppendObject(std::unique_ptr<TCoverObject> AObject);
  // Renumbers the stack, selects the new object at AIndex and records the step.
  void SelectNewObject(int AIndex);
  // Picks AColor with the colour dialog titled ATitle; on confirm stores it as
  // one undo step, shows it in ASample and marks the project modified.
  bool PickCoverColor(TColor& AColor, const QString& ATitle, QWidget* ASample);
  // PickCoverColor on the colour AField of the selection, when it is of AKind.
  void PickObjectColor(TCoverObjectKind AKind, TColor TCoverObject::*AField, const QString& ATitle, QWidget* ASample);
  // The file chosen in an open-file dialog; empty when cancelled.
  QString ChooseFile(const QString& ATitle, const QString& AFilter);
  // The guide the panel edits: the dragged one, else the chosen one, or -1.
  int CurrentGuide() const;
  double GuideCmFromPos(bool AVert, int mx, int my) const;
  void GuidePosKey(int& AKey);

  // ---- board, history and guide routines of the side panel ----
  void NormalizeZ();
  TCoverObject* FramingObj() const;
  void HistoryReset();
  void RestoreFromHistory();
  void UpdateUndoButtons();
  void SnapshotSel();
  void ContentExit();
  void SliderCommit();
  void UpdateGuidePanel();
  int GuideAt(int mx, int my) const;
  void ShowStagePopup(QPoint AScreenPos);

  // ---- effects group (UCoverEditorPanel.cpp, UCoverEditorFx.cpp) ----
  void BuildFxPanel(int Y);
  // A row of caption, slider and number box at AY of the effects group.
  TFxRow FxRow(int AY, const QString& AName, const QString& ACaption, int AMin, int AMax, int AStep,
               const TNotifyEvent& AOnSpinChange);
  // The rows whose slider and number box go together.
  std::vector<TFxRow*> FxRows();
  void SyncFxSliders();
  void FxSliderChange(QWidget& ASender);
  void ShDialChange();
  void ObjFxChange();
  void FxShColorClick();
  void FxGlColorClick();
  // The brush's outline on the stage.
  void DrawMaskCursor(QPainter& ACanvas);
  // The wheel over the stage while the brush is on: the radius per notch.
  void MaskWheel(int ANotches);

  // ---- the stage (UCoverEditorStage.cpp, UCoverEditorPointer.cpp) ----
  void CanvasPaint(QPainter& ACanvas);
  void CanvasMouseDown(QMouseEvent& AEvent);
  void CanvasMouseMove(QMouseEvent& AEvent);
  void CanvasMouseUp(QMouseEvent& AEvent);
  void CanvasMouseWheel(const QWheelEvent& AEvent, bool& AHandled);
  bool FormKey(QKeyEvent& AEvent);
  bool FormKeyUp(QKeyEvent& AEvent);
  void FormDeactivate();
  void EndSpacePan();
  void SetStageCursor(std::int16_t ACursor);
  // The selected object, or null when the selection is not valid.
  TCoverObject* SelObj() const;
  void MeasureText(TCoverObject& AObject);
  // Moves the view by the pointer's movement since the last step.
  void PanStep(int mx, int my);
  // A left press in guide-edit mode: creates, takes or misses a guide.
  void GuidePress(int mx, int my);
  void DragSelected(int mx, int my, bool AShift);
  void HoverCursor(int mx, int my);
  void ZoomTo(double AZoom, QPointF APointer);
  void DoResize();
  void GuideChkChange();
  void GuideImgChkChange();
  void ZoomBarChange();
  void FitClick();
  void GuidePosExit();
  void SwapTemplateClick();
  void ColorClick();
  void SelImgClick();
  void RemImgClick();
  void ImgFramingChange();
  void ResetImgClick();
  void InsPhotoClick();
  void InsImgClick();
  void InsTextClick();
  void InsGradClick();
  void InsLogoClick();
  void DupClick();
  void DelClick();
  void FrontClick();
  void BackClick();
  void FwdClick();
  void BwdClick();
  void OpacityChange();
  void Rot0Click();
  void TextPropChange();
  void TextColorClick();
  void StrokeColorClick();
  void GradPropChange();
  void GradC0Click();
  void GradC1Click();
  void EditPhotoClick();
  void EditTextClick();
  void PopupPop();
  void MIGuideEditClick();
  void MIGuideRemImgClick();
  void MIGuideDelLineClick();

  // ---- document and history ----
  TAlbumProject* FProject;
  std::unique_ptr<TAlbumCover> FWorking;
  TCoverHistory FHistory;
  bool FRestoring = false;  // a snapshot is being restored
  TCoverProxies FProxies;
  QStringList FAdjustedPhotos;  // photo files whose adjustment was changed here

  // ---- view and selection ----
  double FZoom = 1.0;
  double FPanX = 0, FPanY = 0;
  int FSel = -1;
  bool FSyncing = false;

  // ---- pointer gesture ----
  TCoverIMode FMode = imNone;
  bool FSpacePan = false, FSpacePanning = false;
  int FDownX = 0, FDownY = 0;
  double FD0X = 0, FD0Y = 0, FD0W = 0, FD0H = 0, FD0Rot = 0, FD0Font = 0;
  int FHX = 0, FHV = 0;
  TVYXWheelSteps FWheel;  // whole notches of the stage's wheel
  QImage FStageImage;     // the stage's off-screen picture
  TCoverStageCache FStageCache;  // the board pictures kept between paints

  // ---- guide editing ----
  bool FGuideEditMode = false;
  int FDragGuide = -1;
  int FHotGuide = -1;
  double FDragGuideOrigCm = 0;
  bool FGuideJustCreated = false;
  // The printer's template was swapped: the project changes on "Concluir"
  // even though the swap restarted the history.
  bool FTemplateSwapped = false;

  // ---- mask brush: the mask being painted on the selected object ----
  TMaskBrushSession FMask;

  // ---- controls (owned by the window) ----
  TVYXPaintBox* FCanvas = nullptr;
  QWidget* FRightHost = nullptr;
  QScrollArea* FRight = nullptr;
  TVYXScrollBar* FVScroll = nullptr;
  QWidget* FBottom = nullptr;
  TVYXCheckBox *FGuideChk = nullptr, *FRulerChk = nullptr, *FGuideImgChk = nullptr;
  TVYXSlider* FZoomBar = nullptr;
  TVYXButton *FBtnFit = nullptr, *FBtnOk = nullptr, *FBtnCancel = nullptr;
  TVYXButton *FBtnUndo = nullptr, *FBtnRedo = nullptr;
  QLabel *FLblSource = nullptr, *FLblSize = nullptr, *FLblDpi = nullptr, *FLblGuides = nullptr;
  TVYXButton* FBtnSwap = nullptr;
  TVYXEdit *FGuideX = nullptr, *FGuideY = nullptr;
  TVYXButton* FBtnColor = nullptr;
  QWidget* FColorSample = nullptr;
  TVYXButton *FBtnSelImg = nullptr, *FBtnRemImg = nullptr;
  QLabel *FLblImgName = nullptr, *FLblFraming = nullptr;
  TVYXSlider *FImgZoom = nullptr, *FImgH = nullptr, *FImgV = nullptr;
  TVYXButton* FBtnResetImg = nullptr;
  TVYXButton *FBtnInsPhoto = nullptr, *FBtnInsImg = nullptr, *FBtnInsText = nullptr, *FBtnInsGrad = nullptr,
             *FBtnInsLogo = nullptr;
  QLabel* FLblObj = nullptr;
  TVYXButton *FBtnDup = nullptr, *FBtnDel = nullptr, *FBtnFront = nullptr, *FBtnBack = nullptr, *FBtnFwd = nullptr,
             *FBtnBwd = nullptr;
  QLabel* FLblOpa = nullptr;
  TVYXSlider* FOpaBar = nullptr;
  TVYXButton* FBtnRot0 = nullptr;
  QWidget* FTxtGrp = nullptr;
  TVYXMemo* FTxtContent = nullptr;
  TVYXFontPicker* FTxtFont = nullptr;
  TVYXSpinEdit* FTxtSize = nullptr;
  TVYXButton* FTxtColorBtn = nullptr;
  QWidget* FTxtColorSample = nullptr;
  TVYXCheckBox *FTxtBold = nullptr, *FTxtItalic = nullptr;
  TVYXComboBox* FTxtAlign = nullptr;
  QLabel* FLblFontMissing = nullptr;
  TVYXCheckBox* FTxtStrokeChk = nullptr;
  TVYXButton* FTxtStrokeColorBtn = nullptr;
  QWidget* FTxtStrokeSample = nullptr;
  TVYXFloatSpinEdit* FTxtStrokeW = nullptr;
  QWidget* FGradGrp = nullptr;
  TVYXButton *FGradC0Btn = nullptr, *FGradC1Btn = nullptr;
  QWidget *FGradC0Sample = nullptr, *FGradC1Sample = nullptr;
  TVYXSpinEdit *FGradA0 = nullptr, *FGradA1 = nullptr;
  TVYXFloatSpinEdit* FGradAngle = nullptr;
  // The effects group with its shadow, glow and mask sections.
  QWidget* FFxGrp = nullptr;
  QLabel *FShHdr = nullptr, *FShAngLbl = nullptr, *FGlHdr = nullptr;
  TVYXCheckBox *FShOn = nullptr, *FGlOn = nullptr;
  TVYXButton *FShColorBtn = nullptr, *FGlColorBtn = nullptr;
  QWidget *FShSwatch = nullptr, *FGlSwatch = nullptr;
  TFxRow FShOpa, FShDist, FShSize, FShBlur, FGlOpa, FGlSize, FGlBlur;
  TVYXAngleDial* FShDial = nullptr;
  TVYXSpinEdit* FShAngle = nullptr;
  QLabel *FMkHdr = nullptr, *FMkInfoLbl = nullptr;
  TVYXButton *FMkEditBtn = nullptr, *FMkClearBtn = nullptr, *FMkModeBtn = nullptr;
  TFxRow FMkBrush, FMkHard;
  TNotifyEvent FFxSliderEvent, FObjFxEvent, FMaskBrushEvent;  // the rows' handlers
  int FSubPanelY = 0;
  TVYXContextMenu* FPopup = nullptr;
  TVYXContextMenu* FStagePopup = nullptr;
  TMenuItem *FMIGuideEdit = nullptr, *FMIGuideRemImg = nullptr, *FMIGuideDelLine = nullptr;
  TKeyPreview* FKeyPreview = nullptr;
  std::function<void(QWidget&)> FSliderCommitEvent;  // the sliders' mouse-up
};
