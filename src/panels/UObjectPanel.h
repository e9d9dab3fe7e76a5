#pragma once
// The object panel of the right panel's inspector: every control for a
// selected spread object (gradient, image or text): geometry, the block of
// its kind, opacity and blend mode, stacking order, shadow, outer glow and
// mask. It is built hidden with all three kind blocks; the editing half
// shows it, fills it from the object and hides what does not belong to the
// object's kind. The user's acts are reported through the events.

#include <QList>
#include <QWidget>
#include <array>
#include <functional>

#include "canvas/UObjectFxValues.h"
#include "canvas/USpreadObjectEdits.h"
#include "model/UAlbumProject.h"
#include "panels/UInspectorKit.h"
#include "ui/UVYXControlsBase.h"
#include "ui/UVYXControlsText.h"

class QLabel;
class TVYXAngleDial;
class TVYXButton;
class TVYXCheckBox;
class TVYXComboBox;
class TVYXEdit;
class TVYXFontPicker;
class TVYXMemo;
class TVYXSpinEdit;
class TVYXToggleSwitch;

// How the effect and mask rows show for the selected object.
struct TFxSectionState {
  bool ShadowOn = false, GlowOn = false;  // the rows of an effect that is off are greyed out
  bool Maskable = false;                  // images and texts
  bool HasMask = false;
  bool Editing = false;  // the mask brush is on for this object
  bool Erase = true;     // the brush mode
};

// The text block as the user left it: the text without trailing blanks and
// line breaks, the chosen font (empty: none), the style boxes and the
// alignment index (-1: none).
struct TObjectTextProps {
  QString Text;
  QString FontName;
  bool Bold = false, Italic = false;
  int Align = -1;
};

// First values of the mask brush.
inline constexpr int MaskBrushDefaultPx = 40;
inline constexpr int MaskHardnessDefaultPct = 60;

class TObjectPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TObjectPanel(QWidget* AParent = nullptr);

  // The controls of one object kind's block (rows from 198 down).
  QList<QWidget*> KindControls(TSpreadObjectKind AKind) const;

  // Fills every control from the view and shows the rows of its kind; the
  // caller keeps its change handlers quiet meanwhile. Enabled as the view says.
  void Refresh(const TObjectPanelView& AView);
  TObjectTextProps TextProps() const;
  // The font list's sample text.
  void SetTextSample(const QString& AText);
  // Puts the keyboard in the text box with its text selected, when the box
  // is shown and enabled.
  void FocusText();

  // Every effect and brush row's slider from its spin edit, the dial from the
  // light direction's; the caller keeps the change handlers quiet.
  void SyncFxSliders();
  // Shows the object's shadow and glow, each value clamped to its row's range
  // for display only, and the brush's radius and hardness; then the sliders.
  void FillEffects(const TObjectEffects& AFx, int ABrushPx, int AHardnessPct);
  void ShowFxState(const TFxSectionState& AState);
  // The mode button's caption for the brush mode.
  void ShowMaskMode(bool AErase);
  // The spin edit of effect or brush row ARow (as OnFxSliderMoved reports it)
  // takes AValue; its change is reported as the user's.
  void SetFxRowValue(int ARow, int AValue);
  // The light direction's box takes AAngle; its change is reported too.
  void SetShadowAngle(int AAngle);
  // The brush radius row shows ARadiusPx, box and slider.
  void SetMaskBrushRadius(int ARadiusPx);
  // The brush rows' sliders follow their boxes.
  void SyncMaskBrushSliders();

  // A number edit's editing finished (or Enter pressed in it): its tag
  // (TObjEditTag) and text.
  std::function<void(int ATag, const QString& AText)> OnGradEditDone;
  std::function<void(bool AFlipH, bool AFlipV)> OnObjectFlipChanged;
  TNotifyEvent OnGradColor0Click, OnGradColor1Click;
  TNotifyEvent OnObjImgTrocarClick;
  std::function<void(const TObjectTextProps& AProps)> OnTextPropsChanged;
  TNotifyEvent OnObjTextMemoExit, OnObjTextColorClick;
  std::function<void(int ASizePt)> OnObjectSizeChanged;
  std::function<void(int AOpacityPct)> OnOpacityChanged;
  std::function<void(int ABlendMode)> OnBlendChanged;
  TNotifyEvent OnGradZBackClick, OnGradZBwdClick, OnGradZFwdClick, OnGradZFrontClick;
  // Any effect value (switches, spin edits, light direction).
  std::function<void(const TFxBoxValues& AValues)> OnFxChanged;
  // The slider of effect or brush row ARow moved to APosition.
  std::function<void(int ARow, int APosition)> OnFxSliderMoved;
  std::function<void(int AAngle)> OnShadowDialChanged;
  TNotifyEvent OnShColorClick, OnGlColorClick;
  TNotifyEvent OnMaskEditClick, OnMaskClearClick, OnMaskModeClick;
  std::function<void(int ARadiusPx, int AHardnessPct)> OnMaskBrushChanged;
  TNotifyEvent OnRemoveGradientClick;

 private:
  TVYXEdit* AddGradEdit(const QString& AName, int ALeft, int ATop, int AWidth, int ATag);
  TVYXButton* AddPanelButton(const QString& AName, const QString& ACaption, const QRect& ABounds,
                             const TNotifyEvent& AOnClick);
  QWidget* AddSwatch(const QString& AName, const QRect& ABounds);
  void WireControls();
  void BuildGeometry();
  void BuildKindBlocks();
  void BuildCommonRows();
  void BuildEffects();
  void BuildMask();
  void GradEditDone(QWidget& ASender);
  TFxBoxValues FxValues() const;
  // The effect and brush rows in order, and the one of a slider (-1: none).
  std::array<const TFxRow*, 9> FxRows() const;
  int FxRowOf(const QWidget* ASlider) const;

  // The controls report here; these hand the values on to the events.
  TNotifyEvent FGradEditDone, FFlipClick, FTextChange, FSizeChange, FOpacityChange, FBlendChange;
  TNotifyEvent FFxChange, FFxSliderChange, FDialChange, FMaskBrushChange;
  TKeyEvent FGradEditKey;

  TVYXMemo* FObjTextMemo = nullptr;
  TVYXFontPicker* FObjFontPicker = nullptr;
  TVYXCheckBox *FObjFlipH = nullptr, *FObjFlipV = nullptr, *FObjBold = nullptr, *FObjItalic = nullptr;
  TVYXSpinEdit *FObjSizeEdit = nullptr, *FObjOpacityEdit = nullptr, *FShAngle = nullptr;
  TVYXComboBox *FObjBlendCombo = nullptr, *FObjAlignCombo = nullptr;
  TVYXButton* FMkModeBtn = nullptr;
  TVYXToggleSwitch *FShOn = nullptr, *FGlOn = nullptr;
  TVYXAngleDial* FShDial = nullptr;
  TFxRow FShOpa, FShDist, FShSize, FShBlur, FGlOpa, FGlSize, FGlBlur, FMkBrush, FMkHard;
  QList<QWidget*> FGradientBlock, FImageBlock, FTextBlock;
};
