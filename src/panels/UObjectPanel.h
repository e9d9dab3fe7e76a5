#pragma once
// The object panel of the right panel's inspector: every control for a
// selected spread object (gradient, image or text): geometry, the block of
// its kind, opacity and blend mode, stacking order, shadow, outer glow and
// mask. It is built hidden with all three kind blocks; the editing half
// shows it, fills it from the object and hides what does not belong to the
// object's kind. The user's acts are reported through the events.

#include <QList>
#include <QWidget>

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
  // The text block as the user left it: the text without trailing blanks and
  // line breaks, the chosen font, the style boxes and the alignment index.
  QString ObjText() const;
  TVYXFontPicker* ObjFontPicker() const { return FObjFontPicker; }
  TVYXMemo* ObjTextMemo() const { return FObjTextMemo; }
  TVYXCheckBox* ObjFlipH() const { return FObjFlipH; }
  TVYXCheckBox* ObjFlipV() const { return FObjFlipV; }
  TVYXCheckBox* ObjBold() const { return FObjBold; }
  TVYXCheckBox* ObjItalic() const { return FObjItalic; }
  // The number edit with that tag.
  TVYXEdit* GradEdit(TObjEditTag ATag) const;

  TVYXEdit* GradXEdit() const { return FGradXEdit; }
  TVYXEdit* GradAngleEdit() const { return FGradAngleEdit; }
  TVYXSpinEdit* ObjSizeEdit() const { return FObjSizeEdit; }
  TVYXSpinEdit* ObjOpacityEdit() const { return FObjOpacityEdit; }
  TVYXComboBox* ObjBlendCombo() const { return FObjBlendCombo; }
  TVYXComboBox* ObjAlignCombo() const { return FObjAlignCombo; }
  TVYXSpinEdit* ShAngle() const { return FShAngle; }
  const TFxRow& ShOpacity() const { return FShOpa; }
  const TFxRow& ShDistance() const { return FShDist; }
  const TFxRow& ShSize() const { return FShSize; }
  const TFxRow& ShSoftness() const { return FShBlur; }
  const TFxRow& GlOpacity() const { return FGlOpa; }
  const TFxRow& GlSize() const { return FGlSize; }
  const TFxRow& GlSoftness() const { return FGlBlur; }
  const TFxRow& MaskBrush() const { return FMkBrush; }
  const TFxRow& MaskHardness() const { return FMkHard; }
  TVYXButton* MaskModeButton() const { return FMkModeBtn; }
  TVYXToggleSwitch* ShOn() const { return FShOn; }
  TVYXToggleSwitch* GlOn() const { return FGlOn; }
  TVYXAngleDial* ShDial() const { return FShDial; }
  // The spin edit of the effect or brush row whose slider is ASlider, or null.
  TVYXSpinEdit* FxSpinOf(const QWidget* ASlider) const;
  // Every effect and brush row's slider from its spin edit, the dial from the
  // light direction's; the caller keeps the change handlers quiet.
  void SyncFxSliders();
  // Shows the object's shadow and glow, each value clamped to its row's range
  // for display only, and the brush's radius and hardness; then the sliders.
  void FillEffects(const TObjectEffects& AFx, int ABrushPx, int AHardnessPct);
  void ShowFxState(const TFxSectionState& AState);
  // The mode button's caption for the brush mode.
  void ShowMaskMode(bool AErase);

  // Number edits (the edit is the sender; its inner edit's "Tag" property
  // holds a TObjEditTag): editing finished, and a key pressed in it.
  TNotifyEvent OnGradEditDone;
  TKeyEvent OnGradEditKeyPress;
  TNotifyEvent OnObjFlipClick;
  TNotifyEvent OnGradColor0Click, OnGradColor1Click;
  TNotifyEvent OnObjImgTrocarClick;
  TNotifyEvent OnObjTextPropChange, OnObjTextMemoExit, OnObjSizePtChange, OnObjTextColorClick;
  TNotifyEvent OnObjOpacityChange, OnObjBlendChange;
  TNotifyEvent OnGradZBackClick, OnGradZBwdClick, OnGradZFwdClick, OnGradZFrontClick;
  // Any effect value (switches, spin edits, light direction) and an effect slider.
  TNotifyEvent OnObjFxChange, OnFxSliderChange;
  TNotifyEvent OnShColorClick, OnShDialChange, OnGlColorClick;
  TNotifyEvent OnMaskEditClick, OnMaskClearClick, OnMaskBrushChange, OnMaskModeClick;
  TNotifyEvent OnRemoveGradientClick;

 private:
  TVYXEdit* AddGradEdit(const QString& AName, int ALeft, int ATop, int AWidth, int ATag);
  TVYXButton* AddPanelButton(const QString& AName, const QString& ACaption, const QRect& ABounds,
                             const TNotifyEvent& AOnClick);
  QWidget* AddSwatch(const QString& AName, const QRect& ABounds);
  void BuildGeometry();
  void BuildKindBlocks();
  void BuildCommonRows();
  void BuildEffects();
  void BuildMask();

  TVYXEdit *FGradXEdit = nullptr, *FGradAngleEdit = nullptr;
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
