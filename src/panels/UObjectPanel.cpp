/*
 * Builds the object panel top to bottom at fixed coordinates inside a 250 by 1280 widget. It lays
 * out the geometry edits, the three overlapping kind blocks from y 198, opacity, blend and order,
 * the shadow and glow rows, the mask rows and the remove button, then puts the section islands
 * behind them. Buttons and the text box's exit report straight to public events. Value controls
 * report to private handler members set in WireControls, which read the current values of the
 * relevant controls and pass them on when the public event is set. Several controls are looked up
 * later by object name, so those names must stay as they are.
 */
#include "panels/UObjectPanel.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsFontPicker.h"
#include "ui/UVYXWindowLook.h"

namespace {

// Names a row's spin edit AName and its slider AName + "Slider".
TFxRow NamedFxRow(const TFxRow& ARow, const QString& AName) {
  // Takes the row by const reference but only renames the widgets it points to; the returned copy
  // names the same controls.
  ARow.Spin->setObjectName(AName);
  ARow.Slider->setObjectName(AName + QStringLiteral("Slider"));
  return ARow;
}

}  // namespace

TObjectPanel::TObjectPanel(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FGradientPanel"));
  VYXSetBackground(*this, VYXTheme.Background);
  setGeometry(6, 608, 250, 1280);
  // The handler members are assigned before any control is built. The controls keep references to
  // these members, so a notification fired during construction already finds them set, while the
  // public events they lead to are still empty.
  WireControls();
  BuildGeometry();
  BuildKindBlocks();
  BuildCommonRows();
  BuildEffects();
  BuildMask();
  // At y 1244 it falls inside the last island, which spans 1030 to 1276.
  AddPanelButton(QStringLiteral("FObjRemoveBtn"), QStringLiteral("Remover objeto (Del)"), QRect(6, 1244, 236, 28),
                 OnRemoveGradientClick);
  // Behind the geometry, the kind block with opacity, blend and order, the
  // shadow, the glow, and the mask with the remove button.
  for (const QRect& r : {QRect(0, -2, 250, 196), QRect(0, 198, 250, 296), QRect(0, 496, 250, 334),
                         QRect(0, 832, 250, 196), QRect(0, 1030, 250, 246)})
    AddInspectorIsland(this, r.left(), r.top(), r.height());
  setVisible(false);
}

// A kind outside the three cases yields an empty list.
QList<QWidget*> TObjectPanel::KindControls(TSpreadObjectKind AKind) const {
  switch (AKind) {
    case sokGradient:
      return FGradientBlock;
    case sokImage:
      return FImageBlock;
    case sokText:
      return FTextBlock;
  }
  return {};
}

void TObjectPanel::WireControls() {
  // GradEditDone gets the sender, whose "Tag" property, set on both the edit and its inner edit,
  // tells which number was edited.
  FGradEditDone = [this](QWidget& ASender) { GradEditDone(ASender); };
  // Only Return and Enter act: the key is zeroed and the edit is finished just as leaving it
  // would. Any other key passes through untouched.
  FGradEditKey = [this](QWidget& ASender, int& AKey, Qt::KeyboardModifiers) {
    if (AKey != Qt::Key_Return && AKey != Qt::Key_Enter) return;
    AKey = 0;
    GradEditDone(ASender);
  };
  // Both flip boxes share this handler and read both boxes, so a click on either sends the full
  // pair of states.
  FFlipClick = [this](QWidget&) {
    if (OnObjectFlipChanged) OnObjectFlipChanged(FObjFlipH->Checked(), FObjFlipV->Checked());
  };
  // The memo, font picker, bold and italic boxes and alignment combo all send the whole
  // TObjectTextProps, not just what changed.
  FTextChange = [this](QWidget&) {
    if (OnTextPropsChanged) OnTextPropsChanged(TextProps());
  };
  FSizeChange = [this](QWidget&) {
    if (OnObjectSizeChanged) OnObjectSizeChanged(FObjSizeEdit->Value());
  };
  FOpacityChange = [this](QWidget&) {
    if (OnOpacityChanged) OnOpacityChanged(FObjOpacityEdit->Value());
  };
  FBlendChange = [this](QWidget&) {
    if (OnBlendChanged) OnBlendChanged(FObjBlendCombo->ItemIndex());
  };
  FFxChange = [this](QWidget&) {
    if (OnFxChanged) OnFxChanged(FxValues());
  };
  // Shared by every effect and brush slider. FxRowOf finds the row by the sender's pointer and the
  // position is read from that row's slider; a sender outside the rows gives -1 and nothing is
  // reported. Example: moving the glow size slider reports row 5.
  FFxSliderChange = [this](QWidget& ASender) {
    const int row = FxRowOf(&ASender);
    if (row >= 0 && OnFxSliderMoved) OnFxSliderMoved(row, FxRows()[size_t(row)]->Slider->Position());
  };
  // Sends the dial's angle alone; the light direction's spin edit reports through FFxChange
  // instead.
  FDialChange = [this](QWidget&) {
    if (OnShadowDialChanged) OnShadowDialChanged(FShDial->Angle());
  };
  // Either brush box's change sends both values, radius and hardness.
  FMaskBrushChange = [this](QWidget&) {
    if (OnMaskBrushChanged) OnMaskBrushChanged(FMkBrush.Spin->Value(), FMkHard.Spin->Value());
  };
}

TVYXEdit* TObjectPanel::AddGradEdit(const QString& AName, int ALeft, int ATop, int AWidth, int ATag) {
  // Every number edit is 25 px high. Its tag, oetX, oetY and so on, is how OnGradEditDone tells
  // which value the text belongs to.
  return AddTaggedEdit(this, AName, QRect(ALeft, ATop, AWidth, 25), ATag, FGradEditDone, FGradEditKey);
}

TVYXButton* TObjectPanel::AddPanelButton(const QString& AName, const QString& ACaption, const QRect& ABounds,
                                         const TNotifyEvent& AOnClick) {
  return AddInspectorButton(this, AName, ACaption, ABounds, AOnClick);
}

QWidget* TObjectPanel::AddSwatch(const QString& AName, const QRect& ABounds) {
  // A colour sample in a lowered frame; the editing half fills it.
  auto* swatch = new QFrame(this);
  swatch->setObjectName(AName);
  swatch->setFrameShape(QFrame::Panel);
  swatch->setFrameShadow(QFrame::Sunken);
  swatch->setGeometry(ABounds);
  // Auto-fill makes a background colour set later on the frame's palette actually paint inside it.
  swatch->setAutoFillBackground(true);
  return swatch;
}

void TObjectPanel::BuildGeometry() {
  Named(AddInspectorLabel(this, QStringLiteral("OBJETO"), QRect(6, 4, 220, 18), true), QStringLiteral("FObjHdrLabel"));
  AddInspectorLabel(this, QStringLiteral("X (cm)"), QRect(6, 26, 110, 16));
  AddInspectorLabel(this, QStringLiteral("Y (cm)"), QRect(130, 26, 110, 16));
  AddGradEdit(QStringLiteral("FGradXEdit"), 6, 44, 110, oetX);
  AddGradEdit(QStringLiteral("FGradYEdit"), 130, 44, 110, oetY);
  AddInspectorLabel(this, QStringLiteral("L (cm)"), QRect(6, 74, 110, 16));
  AddInspectorLabel(this, QStringLiteral("A (cm)"), QRect(130, 74, 110, 16));
  AddGradEdit(QStringLiteral("FGradWEdit"), 6, 92, 110, oetWidth);
  AddGradEdit(QStringLiteral("FGradHEdit"), 130, 92, 110, oetHeight);
  AddInspectorLabel(this, QStringLiteral("Inclinação (°)"), QRect(6, 122, 120, 16));
  AddGradEdit(QStringLiteral("FGradRotEdit"), 6, 140, 110, oetRotation);
  // The flip boxes at y 172 close the geometry section, inside the first island, which ends at
  // 194.
  FObjFlipH =
      AddTwoState<TVYXCheckBox>(this, QStringLiteral("FObjFlipH"), QStringLiteral("Espelhar H"), QRect(6, 172, 116, 20));
  FObjFlipH->OnClick = ForwardTo(FFlipClick);
  FObjFlipV = AddTwoState<TVYXCheckBox>(this, QStringLiteral("FObjFlipV"), QStringLiteral("Espelhar V"),
                                        QRect(126, 172, 116, 20));
  FObjFlipV->OnClick = ForwardTo(FFlipClick);
}

void TObjectPanel::BuildKindBlocks() {
  // All three kind blocks start at y 198 and overlap. Each list gathers one block's controls so
  // that KindControls can hand out one kind's set to show while the others are hidden.
  FGradientBlock = {
      Named(AddInspectorLabel(this, QStringLiteral("COR INICIAL"), QRect(6, 198, 120, 16)),
            QStringLiteral("FGradC0Lbl")),
      Named(AddInspectorLabel(this, QStringLiteral("Alpha 0-100"), QRect(166, 198, 80, 16)),
            QStringLiteral("FGradAlphaLbl")),
      AddPanelButton(QStringLiteral("FGradColor0Btn"), QStringLiteral("Escolher..."), QRect(6, 216, 120, 26),
                     OnGradColor0Click),
      AddSwatch(QStringLiteral("FGradColor0Swatch"), QRect(132, 216, 26, 26)),
      AddGradEdit(QStringLiteral("FGradAlpha0Edit"), 166, 216, 74, oetStartAlpha),
      Named(AddInspectorLabel(this, QStringLiteral("COR FINAL"), QRect(6, 250, 120, 16)), QStringLiteral("FGradC1Lbl")),
      AddPanelButton(QStringLiteral("FGradColor1Btn"), QStringLiteral("Escolher..."), QRect(6, 268, 120, 26),
                     OnGradColor1Click),
      AddSwatch(QStringLiteral("FGradColor1Swatch"), QRect(132, 268, 26, 26)),
      AddGradEdit(QStringLiteral("FGradAlpha1Edit"), 166, 268, 74, oetEndAlpha),
      Named(AddInspectorLabel(this, QStringLiteral("Ângulo (°)   0 = horizontal"), QRect(6, 300, 236, 16)),
            QStringLiteral("FGradAngLbl")),
  };
  FGradientBlock << AddGradEdit(QStringLiteral("FGradAngleEdit"), 6, 318, 110, oetAngle);

  // The image block has only the file name and the button to change the image.
  FImageBlock = {
      // A file name may be long: shown elided, whole in its tooltip.
      Named(VYXMakeLabel(this, QStringLiteral("(sem arquivo)"), InspectorLabelColor, QRect(6, 198, 236, 16),
                         {.Elide = true}),
            QStringLiteral("FObjImgName")),
      AddPanelButton(QStringLiteral("FObjImgBtn"), QStringLiteral("Trocar imagem..."), QRect(6, 218, 236, 26),
                     OnObjImgTrocarClick),
  };

  // The text controls are created and wired before their list is built. The list holds the same
  // pointers, and the members keep them for reading the values back.
  auto* memo = FObjTextMemo = new TVYXMemo(this);
  memo->setObjectName(QStringLiteral("FObjTextMemo"));
  memo->setGeometry(6, 216, 236, 58);
  memo->OnChange = ForwardTo(FTextChange);
  memo->OnEditExit = ForwardTo(OnObjTextMemoExit);
  auto* font = FObjFontPicker = new TVYXFontPicker(this);
  font->setObjectName(QStringLiteral("FObjFontPicker"));
  font->setGeometry(6, 300, 236, 25);
  font->OnChange = ForwardTo(FTextChange);
  // Point size runs from 4 to 400 in steps of 1. It reports separately through FSizeChange and is
  // not part of the text props.
  FObjSizeEdit = AddInspectorSpin(this, QStringLiteral("FObjSizeEdit"), QRect(120, 331, 70, 24), 4, 400, 1);
  FObjSizeEdit->OnChange = ForwardTo(FSizeChange);
  auto* bold = FObjBold =
      AddTwoState<TVYXCheckBox>(this, QStringLiteral("FObjBold"), QStringLiteral("Negrito"), QRect(6, 391, 80, 20));
  bold->OnClick = ForwardTo(FTextChange);
  auto* italic = FObjItalic =
      AddTwoState<TVYXCheckBox>(this, QStringLiteral("FObjItalic"), QStringLiteral("Itálico"), QRect(92, 391, 80, 20));
  italic->OnClick = ForwardTo(FTextChange);
  // The alignment index follows the item order, 0 to 2; with the default item index of -1, no
  // alignment is selected at first.
  FObjAlignCombo = AddInspectorCombo(this, QStringLiteral("FObjAlignCombo"), QRect(100, 414, 142, 24),
                                     {QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")});
  FObjAlignCombo->OnChange = ForwardTo(FTextChange);
  FTextBlock = {
      Named(AddInspectorLabel(this, QStringLiteral("Conteúdo"), QRect(6, 198, 236, 16)), QStringLiteral("FObjTextLbl")),
      memo,
      Named(AddInspectorLabel(this, QStringLiteral("Fonte"), QRect(6, 282, 236, 16)), QStringLiteral("FObjFontLbl")),
      font,
      Named(AddInspectorLabel(this, QStringLiteral("Tamanho (pt)"), QRect(6, 333, 110, 16)),
            QStringLiteral("FObjSizeLbl")),
      FObjSizeEdit,
      AddPanelButton(QStringLiteral("FObjTextColorBtn"), QStringLiteral("Cor do texto..."), QRect(6, 360, 120, 26),
                     OnObjTextColorClick),
      AddSwatch(QStringLiteral("FObjTextColorSwatch"), QRect(132, 360, 26, 26)),
      bold,
      italic,
      Named(AddInspectorLabel(this, QStringLiteral("Alinhamento"), QRect(6, 416, 90, 16)),
            QStringLiteral("FObjAlignLbl")),
      FObjAlignCombo,
  };
}

void TObjectPanel::BuildCommonRows() {
  // The common rows span y 348 to 490.
  Named(AddInspectorLabel(this, QStringLiteral("Opacidade (%)"), QRect(6, 348, 120, 16)),
        QStringLiteral("FObjOpacityLbl"));
  // Opacity runs from 0 to 100 in steps of 5.
  FObjOpacityEdit = AddInspectorSpin(this, QStringLiteral("FObjOpacityEdit"), QRect(6, 366, 92, 26), 0, 100, 5);
  FObjOpacityEdit->OnChange = ForwardTo(FOpacityChange);
  Named(AddInspectorLabel(this, QStringLiteral("Mesclagem"), QRect(6, 396, 120, 16)), QStringLiteral("FObjBlendLbl"));
  // In the order of the blend modes.
  FObjBlendCombo =
      AddInspectorCombo(this, QStringLiteral("FObjBlendCombo"), QRect(6, 414, 236, 25),
                        {QStringLiteral("Normal"), QStringLiteral("Multiplicar"), QStringLiteral("Clarear (Screen)"),
                         QStringLiteral("Sobrepor (Overlay)"), QStringLiteral("Luz suave")});
  // The combo's index is sent as the blend mode, so reordering the items changes the modes that
  // are sent.
  FObjBlendCombo->OnChange = ForwardTo(FBlendChange);

  Named(AddInspectorLabel(this, QStringLiteral("Ordem entre os objetos da lâmina"), QRect(6, 446, 240, 16)),
        QStringLiteral("FObjZLbl"));
  // The four order buttons report straight to their public events; the panel keeps no pointer to
  // them.
  AddPanelButton(QStringLiteral("FObjZBack"), QStringLiteral("Trás"), QRect(6, 464, 56, 26), OnGradZBackClick);
  AddPanelButton(QStringLiteral("FObjZBwd"), QStringLiteral("Recuar"), QRect(66, 464, 56, 26), OnGradZBwdClick);
  AddPanelButton(QStringLiteral("FObjZFwd"), QStringLiteral("Avançar"), QRect(126, 464, 56, 26), OnGradZFwdClick);
  AddPanelButton(QStringLiteral("FObjZFront"), QStringLiteral("Frente"), QRect(186, 464, 56, 26), OnGradZFrontClick);
}

void TObjectPanel::BuildEffects() {
  // Every effect row starts at 0. The name is given to the spin edit and, with "Slider" appended,
  // to the slider. Example: ("ShDistance", 716, ..., 600, 4) builds a caption at (6, 699), a
  // slider at (6, 716) and a spin edit at (166, 714) over 0 to 600 in steps of 4.
  const auto fxRow = [this](const QString& name, int y, const QString& caption, int max, int increment) {
    return NamedFxRow(MakeFxRow(this, y, caption, 0, max, increment, FFxSliderChange, FFxChange), name);
  };
  // Builds an effect's header line: a bold caption, its on/off switch at the right edge 3 px
  // higher, and a colour button with a swatch 26 px below. The switch reports like any effect
  // value and is returned so the panel can keep it.
  const auto header = [this](const QString& name, const QString& caption, int y, int width, const QString& switchName,
                             const QString& colorName, const QString& swatchName, const TNotifyEvent& onColor) {
    Named(AddInspectorLabel(this, caption, QRect(6, y, width, 16), true), name);
    auto* toggle = AddTwoState<TVYXToggleSwitch>(this, switchName, QString(), QRect(198, y - 3, 44, 22));
    toggle->OnClick = ForwardTo(FFxChange);
    AddPanelButton(colorName, QStringLiteral("Cor..."), QRect(6, y + 26, 88, 24), onColor);
    AddSwatch(swatchName, QRect(100, y + 26, 26, 24));
    return toggle;
  };

  // The shadow section runs from its header at 504 to the softness row at 796, inside the island
  // that spans 496 to 830.
  FShOn = header(QStringLiteral("FShHdr"), QStringLiteral("SOMBRA"), 504, 90, QStringLiteral("FShOn"),
         QStringLiteral("FShColorBtn"), QStringLiteral("FShSwatch"), OnShColorClick);
  FShOpa = fxRow(QStringLiteral("ShOpacity"), 584, QStringLiteral("Opacidade %"), 100, 5);
  Named(AddInspectorLabel(this, QStringLiteral("Direção da luz"), QRect(6, 616, 120, 14), false, 0xC0C0C0),
        QStringLiteral("FShAngLbl"));
  // The dial and the angle spin edit are not linked here; SyncFxSliders sets the dial from the
  // spin edit.
  FShDial = new TVYXAngleDial(this);
  FShDial->setObjectName(QStringLiteral("FShDial"));
  FShDial->setGeometry(6, 632, 44, 44);
  FShDial->OnChange = ForwardTo(FDialChange);
  FShAngle = AddInspectorSpin(this, QStringLiteral("FShAngle"), QRect(60, 644, 64, 22), 0, 360, 5);
  FShAngle->OnChange = ForwardTo(FFxChange);
  // Row numbers come from the order in FxRows, not from the order of creation.
  FShDist = fxRow(QStringLiteral("ShDistance"), 716, QStringLiteral("Distância px"), 600, 4);
  FShSize = fxRow(QStringLiteral("ShSize"), 756, QStringLiteral("Tamanho px"), 200, 2);
  FShBlur = fxRow(QStringLiteral("ShSoftness"), 796, QStringLiteral("Suavizar px"), 400, 4);

  FGlOn = header(QStringLiteral("FGlHdr"), QStringLiteral("BRILHO EXTERNO"), 840, 150, QStringLiteral("FGlOn"),
         QStringLiteral("FGlColorBtn"), QStringLiteral("FGlSwatch"), OnGlColorClick);
  FGlOpa = fxRow(QStringLiteral("GlOpacity"), 920, QStringLiteral("Opacidade %"), 100, 5);
  FGlSize = fxRow(QStringLiteral("GlSize"), 960, QStringLiteral("Tamanho px"), 300, 2);
  FGlBlur = fxRow(QStringLiteral("GlSoftness"), 1000, QStringLiteral("Suavizar px"), 400, 4);
}

void TObjectPanel::BuildMask() {
  // FMkHdr, FMkEditBtn, FMkClearBtn and FMkInfoLbl are found by name when the mask state is shown.
  Named(AddInspectorLabel(this, QStringLiteral("MÁSCARA"), QRect(6, 1036, 110, 16), true), QStringLiteral("FMkHdr"));
  AddPanelButton(QStringLiteral("FMkEditBtn"), QStringLiteral("Editar máscara"), QRect(6, 1056, 150, 26),
                 OnMaskEditClick);
  AddPanelButton(QStringLiteral("FMkClearBtn"), QStringLiteral("Limpar"), QRect(162, 1056, 80, 26), OnMaskClearClick);
  // The brush rows' sliders report like the effect rows', their spin edits to
  // the brush, which start at its first values (the sliders follow when the
  // panel is filled).
  FMkBrush = NamedFxRow(MakeFxRow(this, 1110, QStringLiteral("Raio do pincel px"), 2, 400, 4, FFxSliderChange,
                                  FMaskBrushChange),
                        QStringLiteral("MaskBrush"));
  FMkHard = NamedFxRow(
      MakeFxRow(this, 1150, QStringLiteral("Dureza %"), 0, 100, 10, FFxSliderChange, FMaskBrushChange),
      QStringLiteral("MaskHardness"));
  // The defaults, 40 px and 60 %, lie inside the rows' ranges of 2 to 400 and 0 to 100.
  FMkBrush.Spin->SetValue(MaskBrushDefaultPx);
  FMkHard.Spin->SetValue(MaskHardnessDefaultPct);
  // The caption starts in erase mode, matching the default Erase = true of TFxSectionState.
  FMkModeBtn = AddPanelButton(QStringLiteral("FMkModeBtn"), QStringLiteral("Modo: Apagar"), QRect(6, 1178, 150, 24),
                              OnMaskModeClick);
  // An empty hint over two wrapped lines; its text is set from the mask state.
  QLabel* info = AddInspectorLabel(this, QString(), QRect(6, 1208, 240, 30), false, 0x808080);
  info->setObjectName(QStringLiteral("FMkInfoLbl"));
  info->setWordWrap(true);
}
