#pragma once
// The slot inspector: the scrolling content of the right panel's first tab.
// Sections top to bottom: the photo information text, the frame's geometry,
// the photo's framing, borders, the spread's background and the background
// image's framing, with the object panel laid over the lower sections when a
// spread object is selected. The photo framing and border controls start
// disabled; the editing half enables and fills them from the selection. The
// user's acts are reported through the events, which carry the values.

#include <QWidget>
#include <vector>

#include "canvas/USlotInspectorState.h"
#include "platform/Colors.h"
#include "ui/UVYXControlsBase.h"
#include "ui/UVYXControlsText.h"

class QLabel;
class QPainter;
struct TBgFramingPositions;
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

  TObjectPanel* ObjectPanel() const { return FGradientPanel; }

  // The photo information text in AColor, shown and raised over its section.
  void ShowPhotoInfo(const QString& AText, TColor AColor);
  void RevealPhotoInfo();
  // Scrolls the object panel, when shown, to the top of the scroll area that
  // holds the inspector, unless it already fills the middle of the view.
  void RevealObjectPanel();
  // True when the border scope is "Toda a lâmina".
  bool WholeSpreadBorders() const;
  // The background scope's item: 0 left page, 1 right page, 2 the spread.
  int BackgroundScopeItem() const;
  void SetBackgroundScopeItem(int AItem);
  // "Proporção" ticked, and holding the focus.
  bool AspectLocked() const;
  bool AspectLockFocused() const;
  // "Editar foto dentro do quadro": ticked, and open to the user.
  bool EditPhoto() const;
  bool EditPhotoEnabled() const;
  void SetEditPhoto(bool AOn);
  // Moving a slider reports its change as the user's move would.
  void SetZoom(int APosition);
  void SetStraighten(int APosition);
  // The straighten slider's caption for that angle.
  void ShowStraightenAngle(double ADeg);

  // Shows the selection: the photo framing, the borders and the geometry,
  // everything but the lower sections disabled on a protected spread. Writes
  // to sliders fire their change events; the caller guards against them.
  void Refresh(const TSlotInspectorView& AView);
  // The geometry, order and align controls alone.
  void RefreshGeometry(const TSlotInspectorView& AView);
  // Offers the background framing controls, or not; set the sliders on
  // APositions when offered (their change events fire; the caller guards).
  void RefreshBgFraming(bool AOffered, const TBgFramingPositions& APositions);
  // Shows or hides every section that edits the spread (all but the photo
  // information), with the object panel, while the cover is shown.
  void ShowSpreadSections(bool AShow);
  bool SpreadSectionsShown() const { return FSpreadSectionsShown; }
  void ShowBorderWidth(double AMm);

  // A geometry edit (ATag a TSlotEditTag) finished with AText, and a key
  // pressed in it (AKey set to 0 swallows it).
  std::function<void(int ATag, const QString& AText)> OnGeometryEditDone;
  std::function<void(int ATag, const QString& AText, int& AKey)> OnGeometryEditKeyPress;
  // Paints the rotation icon beside the rotation edit.
  std::function<void(QWidget& Sender, QPainter& Canvas)> OnRotateIconPaint;
  // A mirror box clicked: both boxes' states.
  std::function<void(bool AH, bool AV)> OnFlipChanged;
  TNotifyEvent OnSlotZBackClick, OnSlotZBwdClick, OnSlotZFwdClick, OnSlotZFrontClick;
  // The four align buttons; the sender's "Tag" property: 0 left, 1 right, 2 top, 3 bottom.
  TNotifyEvent OnSlotAlignClick;
  std::function<void(bool AOn)> OnEditPhotoChanged;
  // The sliders' positions as they move; a press and a release of the mouse
  // on them.
  std::function<void(int APosition)> OnZoomChanged, OnStraightenChanged, OnBorderChanged;
  TNotifyEvent OnZoomTrackMouseDown, OnZoomTrackMouseUp;
  TNotifyEvent OnStraightenTrackMouseDown, OnStraightenTrackMouseUp;
  TNotifyEvent OnResetStraightenClick, OnResetPhotoCropClick;
  TNotifyEvent OnBorderTrackMouseDown, OnBorderTrackMouseUp;
  TNotifyEvent OnBorderColorClick;
  std::function<void(bool AWholeSpread)> OnBorderScopeChanged;
  // One of the three background colour buttons: 0 left page, 1 right page, 2 spread.
  std::function<void(int ATag)> OnSetBackgroundColorClick;
  TNotifyEvent OnLoadBackgroundImageClick, OnRemoveBackgroundClick;
  // The three background framing sliders' positions as one moves; one released.
  std::function<void(const TBgFramingPositions& APositions)> OnBgFramingChanged;
  TNotifyEvent OnBgFramingCommit;
  TNotifyEvent OnBgFramingResetClick;

 protected:
  bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

 private:
  void FitContentHeight();
  TVYXEdit* AddGeometryEdit(const QString& AName, const QRect& ABounds, int ATag);
  TVYXSlider* AddTrack(const QString& AName, const QRect& ABounds, int AMin, int AMax,
                       const std::function<void(int)>& AOnChange);
  void BuildInfoAndGeometry();
  void BuildPhotoFraming();
  void BuildBorders();
  void BuildBackground();

  TNotifyEvent FEditDone;
  TKeyEvent FEditKeyPress;
  TNotifyEvent FBgColorClick;
  QLabel* FPhotoInfo = nullptr;
  TObjectPanel* FGradientPanel = nullptr;
  TVYXSlider *FZoomTrack = nullptr, *FPhotoStraightenTrack = nullptr, *FBorderTrack = nullptr;
  TVYXSlider *FBgZoomTrack = nullptr, *FBgOffXTrack = nullptr, *FBgOffYTrack = nullptr;
  std::vector<QWidget*> FBgFramingControls;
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
