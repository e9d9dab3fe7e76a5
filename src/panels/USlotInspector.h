#pragma once
// The slot inspector: the scrolling content of the right panel's first tab.
// Sections top to bottom: the photo information text, the frame's geometry,
// the photo's framing, borders, the spread's background and the background
// image's framing, with the object panel laid over the lower sections when a
// spread object is selected. The photo framing and border controls start
// disabled; the editing half enables and fills them from the selection. The
// user's acts are reported through the events.

#include <QWidget>

#include "ui/UVYXControlsBase.h"
#include "ui/UVYXControlsText.h"

class QLabel;
class QPainter;
class TObjectPanel;
class TVYXButton;
class TVYXCheckBox;
class TVYXComboBox;
class TVYXEdit;
class TVYXSlider;

// The inspector's width and scrollable height.
inline constexpr int InspectorWidth = 276;
inline constexpr int InspectorHeight = 1500;

// Tags of the geometry edits: which value an edit holds.
enum TSlotEditTag : int { setX = 0, setY = 1, setWidth = 2, setHeight = 3, setRotation = 4 };

class TSlotInspector : public QWidget {
  Q_OBJECT
 public:
  explicit TSlotInspector(QWidget* AParent = nullptr);

  QLabel* PhotoInfo() const { return FPhotoInfo; }
  TObjectPanel* ObjectPanel() const { return FGradientPanel; }
  TVYXSlider* ZoomTrack() const { return FZoomTrack; }
  TVYXSlider* StraightenTrack() const { return FPhotoStraightenTrack; }
  TVYXSlider* BorderTrack() const { return FBorderTrack; }
  TVYXSlider* BgZoomTrack() const { return FBgZoomTrack; }
  TVYXSlider* BgOffXTrack() const { return FBgOffXTrack; }
  TVYXSlider* BgOffYTrack() const { return FBgOffYTrack; }
  TVYXComboBox* BorderScope() const { return FBorderScope; }
  TVYXComboBox* BackgroundScope() const { return FBackgroundScope; }
  TVYXCheckBox* GeometryLockCheck() const { return FGeometryLockCheck; }
  TVYXCheckBox* EditPhotoCheck() const { return FEditPhotoCheck; }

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

 private:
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
};
