#pragma once
// The slot inspector: the scrolling content of the right panel's first tab.
// Sections top to bottom: the photo information text, the frame's geometry,
// the photo's framing, borders, the spread's background and the background
// image's framing, with the object panel laid over the lower sections when a
// spread object is selected. The photo framing and border controls start
// disabled; the editing half enables and fills them from the selection. The
// user's acts are reported through the events.

#include <QWidget>
#include <vector>

#include "canvas/USlotInspectorState.h"
#include "ui/UVYXControlsBase.h"
#include "ui/UVYXControlsText.h"

class QLabel;
class QPainter;
class TVYXPaintBox;
class TObjectPanel;
class TVYXButton;
class TVYXCheckBox;
class TVYXComboBox;
class TVYXEdit;
class TVYXSlider;

// The inspector's width and scrollable height (taller while the object
// panel shows: down to its end).
inline constexpr int InspectorWidth = 276;
inline constexpr int InspectorHeight = 1500;

// Tags of the geometry edits: which value an edit holds.
enum TSlotEditTag : int { setX = 0, setY = 1, setWidth = 2, setHeight = 3, setRotation = 4 };

// Reads a number typed in a field: blanks trimmed, every full stop and comma
// read as the decimal separator, nothing else accepted ("12 cm" fails);
// non-finite values fail.
bool TryMeasureValue(const QString& AText, double& AValue);

// The texts the inspector shows numbers in, with the user's decimal separator:
// two decimals ("6,00"); at most two decimals ("12,5", "360"); a border width
// ("Borda: 1,5 mm").
QString MeasureText(double AValue);
QString AngleText(double ADeg);
QString BorderWidthText(double AMm);

// Paints the rotation icon (an arc with an arrow head, running clockwise) in
// a box of ASize, in the secondary text colour or, when AEnabled is false,
// the disabled one.
void PaintRotateIcon(QPainter& ACanvas, QSize ASize, bool AEnabled);

class TSlotInspector : public QWidget {
  Q_OBJECT
 public:
  explicit TSlotInspector(QWidget* AParent = nullptr);

  QLabel* PhotoInfo() const { return FPhotoInfo; }
  TObjectPanel* ObjectPanel() const { return FGradientPanel; }
  TVYXSlider* ZoomTrack() const { return FZoomTrack; }
  TVYXSlider* StraightenTrack() const { return FPhotoStraightenTrack; }
  QLabel* StraightenLabel() const { return FPhotoStraightenLabel; }
  TVYXSlider* BorderTrack() const { return FBorderTrack; }
  TVYXSlider* BgZoomTrack() const { return FBgZoomTrack; }
  TVYXSlider* BgOffXTrack() const { return FBgOffXTrack; }
  TVYXSlider* BgOffYTrack() const { return FBgOffYTrack; }
  TVYXComboBox* BorderScope() const { return FBorderScope; }
  TVYXComboBox* BackgroundScope() const { return FBackgroundScope; }
  TVYXCheckBox* GeometryLockCheck() const { return FGeometryLockCheck; }
  TVYXCheckBox* EditPhotoCheck() const { return FEditPhotoCheck; }
  // The geometry edit with that TSlotEditTag.
  TVYXEdit* GeometryEdit(int ATag) const { return ATag >= 0 && ATag < 5 ? FGeometryEdits[ATag] : nullptr; }
  QLabel* GeometryWidthLabel() const { return FGeometryWidthLabel; }
  QLabel* GeometryHeightLabel() const { return FGeometryHeightLabel; }
  TVYXPaintBox* GeometryRotationIcon() const { return FGeometryRotationIcon; }
  TVYXCheckBox* SlotFlipH() const { return FSlotFlipH; }
  TVYXCheckBox* SlotFlipV() const { return FSlotFlipV; }
  // The order buttons back to front, and the align buttons by their tag.
  TVYXButton* SlotZButton(int AIndex) const { return FSlotZ[AIndex]; }
  TVYXButton* SlotAlignButton(int AIndex) const { return FSlotAlign[AIndex]; }
  QLabel* BorderLabel() const { return FBorderLabel; }
  TVYXButton* BorderColorButton() const { return FBorderColorButton; }
  // True when the border scope is "Toda a lâmina".
  bool WholeSpreadBorders() const;

  // Shows the selection: the photo framing, the borders and the geometry,
  // everything but the lower sections disabled on a protected spread. Writes
  // to sliders fire their change events; the caller guards against them.
  void Refresh(const TSlotInspectorView& AView);
  // The geometry, order and align controls alone.
  void RefreshGeometry(const TSlotInspectorView& AView);
  // Shows or hides every section that edits the spread (all but the photo
  // information), with the object panel, while the cover is shown.
  void ShowSpreadSections(bool AShow);
  bool SpreadSectionsShown() const { return FSpreadSectionsShown; }
  void ShowBorderWidth(double AMm);

  // Geometry edits (the edit is the sender; its inner edit's "Tag" property
  // holds a TSlotEditTag): editing finished, and a key pressed in it.
  TNotifyEvent OnGeometryEditDone;
  TKeyEvent OnGeometryEditKeyPress;
  // Paints the rotation icon beside the rotation edit.
  std::function<void(QWidget& Sender, QPainter& Canvas)> OnRotateIconPaint;
  TNotifyEvent OnSlotFlipClick;
  TNotifyEvent OnSlotZBackClick, OnSlotZBwdClick, OnSlotZFwdClick, OnSlotZFrontClick;
  // The four align buttons; the sender's "Tag" property: 0 left, 1 right, 2 top, 3 bottom.
  TNotifyEvent OnSlotAlignClick;
  TNotifyEvent OnEditPhotoCheckClick;
  TNotifyEvent OnZoomTrackChange, OnZoomTrackMouseDown, OnZoomTrackMouseUp;
  TNotifyEvent OnStraightenTrackChange, OnStraightenTrackMouseDown, OnStraightenTrackMouseUp;
  TNotifyEvent OnResetStraightenClick, OnResetPhotoCropClick;
  TNotifyEvent OnBorderTrackChange, OnBorderTrackMouseDown, OnBorderTrackMouseUp;
  TNotifyEvent OnBorderColorClick, OnBorderScopeChange;
  // The three background colour buttons; the sender's "Tag" property: 0 left page, 1 right page, 2 spread.
  TNotifyEvent OnSetBackgroundColorClick;
  TNotifyEvent OnLoadBackgroundImageClick, OnRemoveBackgroundClick;
  // Any of the three background framing sliders: moved, and released.
  TNotifyEvent OnBgFramingChange, OnBgFramingCommit;
  TNotifyEvent OnBgFramingResetClick;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void FitContentHeight();
  TVYXEdit* AddGeometryEdit(const QString& AName, const QRect& ABounds, int ATag);
  TVYXSlider* AddTrack(const QString& AName, const QRect& ABounds, int AMin, int AMax);
  void BuildInfoAndGeometry();
  void BuildPhotoFraming();
  void BuildBorders();
  void BuildBackground();

  QLabel* FPhotoInfo = nullptr;
  TObjectPanel* FGradientPanel = nullptr;
  TVYXSlider *FZoomTrack = nullptr, *FPhotoStraightenTrack = nullptr, *FBorderTrack = nullptr;
  TVYXSlider *FBgZoomTrack = nullptr, *FBgOffXTrack = nullptr, *FBgOffYTrack = nullptr;
  TVYXComboBox *FBorderScope = nullptr, *FBackgroundScope = nullptr;
  TVYXCheckBox* FGeometryLockCheck = nullptr;
  TVYXCheckBox* FEditPhotoCheck = nullptr;
  TVYXEdit* FGeometryEdits[5] = {};
  QLabel *FGeometryWidthLabel = nullptr, *FGeometryHeightLabel = nullptr;
  TVYXPaintBox* FGeometryRotationIcon = nullptr;
  TVYXCheckBox *FSlotFlipH = nullptr, *FSlotFlipV = nullptr;
  TVYXButton* FSlotZ[4] = {};
  TVYXButton* FSlotAlign[4] = {};
  QLabel* FPhotoStraightenLabel = nullptr;
  TVYXButton *FResetStraightenButton = nullptr, *FResetCropButton = nullptr;
  QLabel* FBorderLabel = nullptr;
  TVYXButton* FBorderColorButton = nullptr;
  std::vector<QWidget*> FSpreadSections;
  bool FSpreadSectionsShown = true;
};
