// Construction of the cover designer: the frame, the side panel's sections,
// the text and gradient groups, the bottom bar and the two pop-up menus.
// Positions are fixed pixels.
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>

#include "app/UCoverEditor.h"
#include "model/UAlbumProject.h"
#include "panels/UInspectorKit.h"
#include "panels/UStripWheel.h"
#include "platform/FlagScope.h"
#include "platform/MenuItems.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXContextMenu.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsFontPicker.h"
#include "ui/UVYXWindowLook.h"
#include "ui/UVYXScreenFit.h"

namespace {

// The side panel's columns, in pixels: two HALF controls with GAP between them span exactly COL
// (126 + 10 + 126 = 262), and MG + COL = 272 stays inside the 274-pixel-wide groups.
constexpr int MG = 10;     // left margin inside the side panel
constexpr int COL = 262;   // full-width control
constexpr int HALF = 126;  // half-width control
constexpr int GAP = 10;
// X2 = 10 + 126 + 10 = 146, so every right-half control lines up under the right end of a
// full-width one.
constexpr int X2 = MG + HALF + GAP;  // the right half's left edge
// Width given to the side panel's scrolled content by FitPanelContent; only the height there
// depends on what is visible.
constexpr int RightW = 300;

// A colour sample: a plain filled panel, or a lowered one.
QWidget* NewSample(QWidget* AParent, const QString& AName, const QRect& ABounds, bool ALowered) {
  // Each swatch starts white whatever colour it will show. The sunken frame is asked for by the
  // gradient and effect swatches (ALowered true); the background, text and stroke swatches stay
  // flat.
  auto* sample = new QFrame(AParent);
  sample->setObjectName(AName);
  if (ALowered) sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  VYXSetBackground(*sample, clWhite);
  sample->setGeometry(ABounds);
  return sample;
}

// Sets the name and bounds and hands back the same pointer with its own type, so a creation call
// can be wrapped inline; the geometry given here overrides any that the creating helper already
// set.
template <class T>
T* Placed(T* AControl, const QString& AName, const QRect& ABounds) {
  AControl->setObjectName(AName);
  AControl->setGeometry(ABounds);
  return AControl;
}

// The range is set before the starting position, which is applied last.
TVYXSlider* NewSlider(QWidget* AParent, const QString& AName, const QRect& ABounds, int AMin, int AMax, int APos) {
  auto* s = Placed(new TVYXSlider(AParent), AName, ABounds);
  s->SetMax(AMax);
  s->SetMin(AMin);
  s->SetPosition(APos);
  return s;
}

TVYXCheckBox* NewCheck(QWidget* AParent, const QString& AName, const QRect& ABounds, const QString& ACaption) {
  auto* c = Placed(new TVYXCheckBox(AParent), AName, ABounds);
  c->SetCaption(ACaption);
  return c;
}

// Creation, bounds and the step of 1 come from AddInspectorSpin; only the starting value is set
// here.
TVYXSpinEdit* NewSpin(QWidget* AParent, const QString& AName, const QRect& ABounds, int AMin, int AMax, int AValue) {
  TVYXSpinEdit* s = AddInspectorSpin(AParent, AName, ABounds, AMin, AMax, 1);
  s->SetValue(AValue);
  return s;
}

// Always one decimal place; the step is the caller's, for example the stroke width runs 0 to 12 by
// 0.5 starting at 1.
TVYXFloatSpinEdit* NewFloatSpin(QWidget* AParent, const QString& AName, const QRect& ABounds, double AMin,
                                double AMax, double AStep, double AValue) {
  auto* s = Placed(new TVYXFloatSpinEdit(AParent), AName, ABounds);
  s->SetMin(AMin);
  s->SetMax(AMax);
  s->SetDecimals(1);
  s->SetIncrement(AStep);
  s->SetValue(AValue);
  return s;
}

// The label in the theme's secondary text colour.
QLabel* Secondary(QLabel* ALabel) {
  // Works on a copy of the label's palette and replaces only WindowText, so the label's other
  // palette roles are left as they were.
  QPalette pal = ALabel->palette();
  pal.setColor(QPalette::WindowText, ToQColor(VYXTheme.TextSecondary));
  ALabel->setPalette(pal);
  return ALabel;
}

}  // namespace

// Every button made here is 26 pixels tall; callers that need 24 or 28 re-place it with Placed.
// The member-function pointer is called on this form at each click, so any parameterless handler
// of the form can be bound.
TVYXButton* TCoverEditorForm::NewBtn(QWidget* AParent, int ALeft, int ATop, int AWidth, const QString& ACaption,
                                     void (TCoverEditorForm::*AHandler)()) {
  TVYXButton* b = AddButton(AParent, ACaption, ALeft, ATop, AWidth, 26);
  b->OnClick = [this, AHandler](QWidget&) { (this->*AHandler)(); };
  return b;
}

// Labels always start 244 by 16 with eliding on, so text longer than that ends in an ellipsis
// instead of spilling. Callers narrow them with resize for half-width or short captions.
QLabel* TCoverEditorForm::NewLbl(QWidget* AParent, int ALeft, int ATop, const QString& ACaption) {
  TVYXLabelLook look;
  look.Elide = true;
  return VYXMakeLabel(AParent, ACaption, VYXTheme.TextPrimary, QRect(ALeft, ATop, 244, 16), look);
}

// Section headers: bold, and then passed through Secondary, so they use the secondary text colour
// and not the primary one NewLbl gave them.
QLabel* TCoverEditorForm::Bold(QLabel* ALabel) {
  QFont f = ALabel->font();
  f.setBold(true);
  ALabel->setFont(f);
  return Secondary(ALabel);
}

// Adds to FPopup, so BuildMenus must create FPopup before its first call. The tag is stored on the
// item: 100 and 101 mark the two edit entries, 0 the rest.
void TCoverEditorForm::AddMI(const QString& ACaption, void (TCoverEditorForm::*AHandler)(), int ATag) {
  TMenuItem* item = FPopup->Items().Add(ACaption, [this, AHandler](TMenuItem&) { (this->*AHandler)(); });
  item->SetTag(ATag);
}

// The order is required: BuildFrame creates FRight, whose content widget every side section uses;
// BuildObjectSection creates the hidden FTxtGrp and FGradGrp that the next two steps fill and sets
// FSliderCommitEvent before FxRow forwards to it; FitPanelContent must come after every child is
// placed.
void TCoverEditorForm::BuildUI() {
  BuildFrame();
  QWidget* P = FRight->widget();
  BuildTemplateAndGuideSections(P);
  BuildBackgroundSection(P);
  BuildObjectSection(P);
  BuildTextGroup();
  BuildGradientGroup();
  // Same top as the text and gradient groups. The effects group starts 440 below it (1344), past
  // the taller text group's end at 904 + 430 = 1334.
  FSubPanelY = 904;
  BuildFxPanel(FSubPanelY + 440);
  BuildBottomBar();
  BuildMenus();
  // -1 means no guide is being dragged or highlighted.
  FDragGuide = -1;
  FHotGuide = -1;
  // Runs while the three groups are still hidden, so the first content height covers only the
  // fixed sections (worked through in FitPanelContent).
  FitPanelContent();
  LayoutFrame();
}

void TCoverEditorForm::BuildFrame() {
  setWindowTitle(QStringLiteral("Editor de Capa"));
  VYXApplyWindowLook(*this, 9, VYXTheme.Background);
  // The window cannot shrink below 820 by 560; it opens at 1120 by 760, centred on the window that
  // opened it.
  setMinimumSize(820, 560);
  resize(1120, 760);
  VYXOpenCentredOnOpener(*this);

  FCanvas = new TVYXPaintBox(this);
  FCanvas->setObjectName(QStringLiteral("FCanvas"));
  FCanvas->OnPaint = [this](TVYXPaintBox&, QPainter& c) { CanvasPaint(c); };
  FCanvas->OnMouseDown = [this](TVYXPaintBox&, QMouseEvent& e) { CanvasMouseDown(e); };
  FCanvas->OnMouseMove = [this](TVYXPaintBox&, QMouseEvent& e) { CanvasMouseMove(e); };
  FCanvas->OnMouseUp = [this](TVYXPaintBox&, QMouseEvent& e) { CanvasMouseUp(e); };
  // Without tracking, moves with no button held would not reach CanvasMouseMove, and the imNone
  // hover cursors would never change.
  FCanvas->setMouseTracking(true);
  // A press on the stage takes the keyboard from the side panel: the field
  // being typed in finishes (its value applied as its own step) before the
  // gesture starts, and Space then pans instead of typing into it.
  FCanvas->setFocusPolicy(Qt::ClickFocus);
  // The stage's wheel events go to CanvasMouseWheel, which reports through the flag whether it
  // used the event.
  new TWheelHook(FCanvas, [this](QWidget&, const QWheelEvent& e, bool& handled) { CanvasMouseWheel(e, handled); });

  // The side panel: a box with its own bars off, the themed bar over the
  // host's right edge following the box's scrolling both ways.
  FRightHost = MakePanel(this, VYXTheme.Background, QStringLiteral("FRightHost"));
  // The vertical bar is tied to FRight, and both live inside FRightHost.
  FRight = MakeScrollBox(FRightHost, VYXTheme.Background, QStringLiteral("FRight"));
  FVScroll = MakeVScrollBar(FRightHost, FRight, QStringLiteral("FVScroll"));

  // Holds the view toggles, the zoom slider and the Concluir and Cancelar buttons built by
  // BuildBottomBar.
  FBottom = MakePanel(this, VYXTheme.Background, QStringLiteral("FBottom"));
}

void TCoverEditorForm::BuildTemplateAndGuideSections(QWidget* P) {
  // NewBtn already placed Undo and Redo at these bounds; Placed repeats the same rectangles and
  // gives them their names.
  FBtnUndo = Placed(NewBtn(P, MG, 6, HALF, QStringLiteral("Desfazer"), &TCoverEditorForm::UndoClick),
                    QStringLiteral("FBtnUndo"), QRect(MG, 6, HALF, 26));
  FBtnRedo = Placed(NewBtn(P, X2, 6, HALF, QStringLiteral("Refazer"), &TCoverEditorForm::RedoClick),
                    QStringLiteral("FBtnRedo"), QRect(X2, 6, HALF, 26));
  Bold(NewLbl(P, MG, 40, QStringLiteral("GABARITO")));
  // These four template labels start with empty captions.
  FLblSource = Named(NewLbl(P, MG, 62, QString()), QStringLiteral("FLblSource"));
  FLblSize = Named(NewLbl(P, MG, 82, QString()), QStringLiteral("FLblSize"));
  FLblDpi = Named(NewLbl(P, MG, 102, QString()), QStringLiteral("FLblDpi"));
  FLblGuides = Named(NewLbl(P, MG, 122, QString()), QStringLiteral("FLblGuides"));
  FBtnSwap = Named(NewBtn(P, MG, 144, COL, QStringLiteral("Trocar gabarito..."),
                          &TCoverEditorForm::SwapTemplateClick),
                   QStringLiteral("FBtnSwap"));

  Bold(NewLbl(P, MG, 178, QStringLiteral("LINHA GUIA")));
  NewLbl(P, MG, 198, QStringLiteral("Posição X (cm)"))->resize(HALF, 16);
  NewLbl(P, X2, 198, QStringLiteral("Posição Y (cm)"))->resize(HALF, 16);
  // Iterating over the addresses of the two members lets one body build both edits; the X edit
  // goes on the left at MG and the Y edit on the right at X2. Both start disabled. The key handler
  // gets the key by reference, so GuidePosKey can change or clear it.
  for (TVYXEdit** edit : {&FGuideX, &FGuideY}) {
    const bool x = edit == &FGuideX;
    *edit = Placed(new TVYXEdit(P), x ? QStringLiteral("FGuideX") : QStringLiteral("FGuideY"),
                   QRect(x ? MG : X2, 216, HALF, 24));
    (*edit)->setEnabled(false);
    (*edit)->OnEditExit = [this](QWidget&) { GuidePosExit(); };
    (*edit)->OnKeyDown = [this](QWidget&, int& key, Qt::KeyboardModifiers) { GuidePosKey(key); };
  }
}

void TCoverEditorForm::BuildBackgroundSection(QWidget* P) {
  Bold(NewLbl(P, MG, 260, QStringLiteral("FUNDO")));
  FBtnColor = Named(NewBtn(P, MG, 282, HALF, QStringLiteral("Cor base..."), &TCoverEditorForm::ColorClick),
                    QStringLiteral("FBtnColor"));
  // The base-colour swatch sits beside its button, in the right half.
  FColorSample = NewSample(P, QStringLiteral("FColorSample"), QRect(X2, 282, HALF, 26), false);
  NewLbl(P, MG, 316, QStringLiteral("Imagem geral de fundo:"));
  FBtnSelImg = Named(NewBtn(P, MG, 336, HALF, QStringLiteral("Selecionar..."), &TCoverEditorForm::SelImgClick),
                     QStringLiteral("FBtnSelImg"));
  FBtnRemImg = Named(NewBtn(P, X2, 336, HALF, QStringLiteral("Remover"), &TCoverEditorForm::RemImgClick),
                     QStringLiteral("FBtnRemImg"));
  FLblImgName = Named(NewLbl(P, MG, 366, QStringLiteral("(nenhuma)")), QStringLiteral("FLblImgName"));
  FLblFraming = Named(NewLbl(P, MG, 388, QStringLiteral("Zoom (imagem de fundo)")), QStringLiteral("FLblFraming"));
  // Zoom runs 100 to 400 starting at 100; both offsets run -100 to 100 starting at 0. All three
  // call ImgFramingChange on every change.
  FImgZoom = NewSlider(P, QStringLiteral("FImgZoom"), QRect(MG, 404, COL, 26), 100, 400, 100);
  NewLbl(P, MG, 438, QStringLiteral("Horizontal"));
  FImgH = NewSlider(P, QStringLiteral("FImgH"), QRect(MG, 454, COL, 26), -100, 100, 0);
  NewLbl(P, MG, 488, QStringLiteral("Vertical"));
  FImgV = NewSlider(P, QStringLiteral("FImgV"), QRect(MG, 504, COL, 26), -100, 100, 0);
  for (TVYXSlider* s : {FImgZoom, FImgH, FImgV}) s->OnChange = [this](QWidget&) { ImgFramingChange(); };
  FBtnResetImg = Named(NewBtn(P, MG, 536, COL, QStringLiteral("Redefinir enquadramento"),
                              &TCoverEditorForm::ResetImgClick),
                       QStringLiteral("FBtnResetImg"));
}

void TCoverEditorForm::BuildObjectSection(QWidget* P) {
  Bold(NewLbl(P, MG, 576, QStringLiteral("OBJETOS")));
  FBtnInsPhoto = Named(NewBtn(P, MG, 598, HALF, QStringLiteral("Inserir foto..."), &TCoverEditorForm::InsPhotoClick),
                       QStringLiteral("FBtnInsPhoto"));
  FBtnInsImg = Named(NewBtn(P, X2, 598, HALF, QStringLiteral("Inserir PNG..."), &TCoverEditorForm::InsImgClick),
                     QStringLiteral("FBtnInsImg"));
  FBtnInsText = Named(NewBtn(P, MG, 628, HALF, QStringLiteral("Inserir texto"), &TCoverEditorForm::InsTextClick),
                      QStringLiteral("FBtnInsText"));
  FBtnInsGrad = Named(NewBtn(P, X2, 628, HALF, QStringLiteral("Inserir gradiente"), &TCoverEditorForm::InsGradClick),
                      QStringLiteral("FBtnInsGrad"));
  FBtnInsLogo = Named(NewBtn(P, MG, 658, COL, QStringLiteral("Inserir logo do estúdio"),
                             &TCoverEditorForm::InsLogoClick),
                      QStringLiteral("FBtnInsLogo"));
  // Checked once, while the panel is built: the logo button is enabled only when the project names
  // a logo path and that path is an existing regular file.
  const QString logo = FProject->IdentityLogoFile();
  FBtnInsLogo->setEnabled(!logo.isEmpty() && QFileInfo(logo).isFile());
  FLblObj = Named(NewLbl(P, MG, 692, QStringLiteral("(nenhum objeto selecionado)")), QStringLiteral("FLblObj"));
  FBtnDup = Named(NewBtn(P, MG, 714, HALF, QStringLiteral("Duplicar"), &TCoverEditorForm::DupClick),
                  QStringLiteral("FBtnDup"));
  FBtnDel = Named(NewBtn(P, X2, 714, HALF, QStringLiteral("Excluir"), &TCoverEditorForm::DelClick),
                  QStringLiteral("FBtnDel"));
  FBtnFront = Named(NewBtn(P, MG, 746, HALF, QStringLiteral("Trazer p/ frente"), &TCoverEditorForm::FrontClick),
                    QStringLiteral("FBtnFront"));
  FBtnBack = Named(NewBtn(P, X2, 746, HALF, QStringLiteral("Enviar p/ trás"), &TCoverEditorForm::BackClick),
                   QStringLiteral("FBtnBack"));
  FBtnFwd = Named(NewBtn(P, MG, 778, HALF, QStringLiteral("Avançar"), &TCoverEditorForm::FwdClick),
                  QStringLiteral("FBtnFwd"));
  FBtnBwd = Named(NewBtn(P, X2, 778, HALF, QStringLiteral("Recuar"), &TCoverEditorForm::BwdClick),
                  QStringLiteral("FBtnBwd"));
  // The caption starts at 100%, matching the slider's starting position of 100 on a 0 to 100
  // range.
  FLblOpa = Named(NewLbl(P, MG, 814, QStringLiteral("Opacidade: 100%")), QStringLiteral("FLblOpa"));
  FOpaBar = NewSlider(P, QStringLiteral("FOpaBar"), QRect(MG, 832, COL, 26), 0, 100, 100);
  FOpaBar->OnChange = [this](QWidget&) { OpacityChange(); };
  FBtnRot0 = Named(NewBtn(P, MG, 866, COL, QStringLiteral("Rotação: 0°  (redefinir)"), &TCoverEditorForm::Rot0Click),
                   QStringLiteral("FBtnRot0"));
  // A slider's release ends its run of changes as one history step.
  FSliderCommitEvent = [this](QWidget&) { SliderCommit(); };
  // The background framing sliders and the opacity slider all share this single commit event, and
  // each effect row made by FxRow is tied to the same one.
  for (TVYXSlider* s : {FImgZoom, FImgH, FImgV, FOpaBar}) ForwardMouseButton(s, nullptr, &FSliderCommitEvent);

  // Both groups occupy the same rectangle at y 904 under the object section, 274 wide, and both
  // start hidden; the text group is 430 tall, the gradient group 300.
  FTxtGrp = Placed(MakePanel(P, VYXTheme.Background), QStringLiteral("FTxtGrp"), QRect(0, 904, 274, 430));
  FTxtGrp->setVisible(false);
  FGradGrp = Placed(MakePanel(P, VYXTheme.Background), QStringLiteral("FGradGrp"), QRect(0, 904, 274, 300));
  FGradGrp->setVisible(false);
}

void TCoverEditorForm::BuildTextGroup() {
  QWidget* G = FTxtGrp;
  // Every text property control below routes to TextPropChange; the content memo additionally
  // calls ContentExit when it loses focus.
  const auto onProp = [this](QWidget&) { TextPropChange(); };
  Bold(NewLbl(G, MG, 2, QStringLiteral("TEXTO")));
  NewLbl(G, MG, 22, QStringLiteral("Conteúdo:"));
  FTxtContent = Placed(new TVYXMemo(G), QStringLiteral("FTxtContent"), QRect(MG, 40, COL, 52));
  FTxtContent->OnChange = onProp;
  FTxtContent->OnEditExit = [this](QWidget&) { ContentExit(); };
  NewLbl(G, MG, 100, QStringLiteral("Fonte:"));
  FTxtFont = Placed(new TVYXFontPicker(G), QStringLiteral("FTxtFont"), QRect(MG, 118, COL, 24));
  FTxtFont->OnChange = onProp;
  NewLbl(G, MG, 150, QStringLiteral("Tamanho (pt):"))->resize(92, 16);
  // Size spin: 4 to 800 pt, starting at 48.
  FTxtSize = NewSpin(G, QStringLiteral("FTxtSize"), QRect(106, 148, 84, 24), 4, 800, 48);
  FTxtSize->OnChange = onProp;
  FTxtColorBtn = Named(NewBtn(G, MG, 180, HALF, QStringLiteral("Cor do texto..."), &TCoverEditorForm::TextColorClick),
                       QStringLiteral("FTxtColorBtn"));
  FTxtColorSample = NewSample(G, QStringLiteral("FTxtColorSample"), QRect(X2, 180, HALF, 26), false);
  FTxtBold = NewCheck(G, QStringLiteral("FTxtBold"), QRect(MG, 214, 96, 20), QStringLiteral("Negrito"));
  FTxtItalic = NewCheck(G, QStringLiteral("FTxtItalic"), QRect(118, 214, 96, 20), QStringLiteral("Itálico"));
  NewLbl(G, MG, 240, QStringLiteral("Alinhamento:"))->resize(92, 16);
  FTxtAlign = Placed(new TVYXComboBox(G), QStringLiteral("FTxtAlign"), QRect(106, 238, 166, 24));
  // The entries' indexes are 0 for left, 1 for centre and 2 for right, in that order.
  FTxtAlign->Items() << QStringLiteral("Esquerda") << QStringLiteral("Centro") << QStringLiteral("Direita");
  FTxtAlign->OnChange = onProp;
  // Starts with an empty caption; its own text colour is set on a copy of its palette.
  FLblFontMissing = Named(NewLbl(G, MG, 268, QString()), QStringLiteral("FLblFontMissing"));
  QPalette red = FLblFontMissing->palette();
  red.setColor(QPalette::WindowText, ToQColor(255));
  FLblFontMissing->setPalette(red);
  Bold(NewLbl(G, MG, 294, QStringLiteral("CONTORNO")));
  FTxtStrokeChk =
      NewCheck(G, QStringLiteral("FTxtStrokeChk"), QRect(MG, 314, COL, 20), QStringLiteral("Ativar contorno"));
  // Bold, italic and stroke switches all call TextPropChange on click.
  for (TVYXCheckBox* c : {FTxtBold, FTxtItalic, FTxtStrokeChk}) c->OnClick = onProp;
  FTxtStrokeColorBtn = Named(NewBtn(G, MG, 336, HALF, QStringLiteral("Cor..."), &TCoverEditorForm::StrokeColorClick),
                             QStringLiteral("FTxtStrokeColorBtn"));
  FTxtStrokeSample = NewSample(G, QStringLiteral("FTxtStrokeSample"), QRect(X2, 336, HALF, 26), false);
  NewLbl(G, MG, 370, QStringLiteral("Espessura (pt):"))->resize(106, 16);
  // Stroke width: 0 to 12 pt by 0.5, one decimal, starting at 1.
  FTxtStrokeW = NewFloatSpin(G, QStringLiteral("FTxtStrokeW"), QRect(120, 368, 90, 24), 0, 12, 0.5, 1);
  FTxtStrokeW->OnChange = onProp;
  QLabel* note = NewLbl(G, MG, 404, QStringLiteral("Sombra e brilho do texto: seção EFEITOS (abaixo)."));
  Secondary(note);
}

void TCoverEditorForm::BuildGradientGroup() {
  QWidget* G = FGradGrp;
  const auto onProp = [this](QWidget&) { GradPropChange(); };
  Bold(NewLbl(G, MG, 2, QStringLiteral("GRADIENTE LINEAR")));
  NewLbl(G, MG, 26, QStringLiteral("Cor inicial:"))->resize(HALF, 16);
  FGradC0Btn = Named(NewBtn(G, MG, 44, HALF, QStringLiteral("Escolher..."), &TCoverEditorForm::GradC0Click),
                     QStringLiteral("FGradC0Btn"));
  // The 40-pixel lowered swatch fits between the button, which ends at x 136, and the alpha spin
  // at x 194.
  FGradC0Sample = NewSample(G, QStringLiteral("FGradC0Sample"), QRect(146, 44, 40, 26), true);
  NewLbl(G, 194, 26, QStringLiteral("Alpha %"))->resize(70, 16);
  // Start alpha spin 0 to 100 starting at 0; the end alpha spin below starts at 100.
  FGradA0 = NewSpin(G, QStringLiteral("FGradA0"), QRect(194, 44, 60, 26), 0, 100, 0);
  NewLbl(G, MG, 84, QStringLiteral("Cor final:"))->resize(HALF, 16);
  FGradC1Btn = Named(NewBtn(G, MG, 102, HALF, QStringLiteral("Escolher..."), &TCoverEditorForm::GradC1Click),
                     QStringLiteral("FGradC1Btn"));
  FGradC1Sample = NewSample(G, QStringLiteral("FGradC1Sample"), QRect(146, 102, 40, 26), true);
  NewLbl(G, 194, 84, QStringLiteral("Alpha %"))->resize(70, 16);
  FGradA1 = NewSpin(G, QStringLiteral("FGradA1"), QRect(194, 102, 60, 26), 0, 100, 100);
  NewLbl(G, MG, 144, QStringLiteral("Ângulo do gradiente (°)   0 = horizontal:"));
  // Angle -360 to 360 in steps of 5, starting at 0.
  FGradAngle = NewFloatSpin(G, QStringLiteral("FGradAngle"), QRect(MG, 164, 100, 26), -360, 360, 5, 0);
  // Only the two alpha spins and the angle call GradPropChange; the two colours change through
  // their own button handlers.
  FGradA0->OnChange = onProp;
  FGradA1->OnChange = onProp;
  FGradAngle->OnChange = onProp;
  NewLbl(G, MG, 200, QStringLiteral("Mover / redimensionar / girar pelo palco."));
  NewLbl(G, MG, 218, QStringLiteral("A parte transparente deixa ver o que está atrás."));
}

// Builds a label, slider and spin through MakeFxRow, then re-places them: the label 17 pixels
// above AY, the 150-wide slider at AY, the spin at x 168 two pixels higher. Names derive from
// AName, for example FShOpaLbl, FShOpaSl and FShOpa. Needs FFxGrp and FFxSliderEvent to exist
// already.
TFxRow TCoverEditorForm::FxRow(int AY, const QString& AName, const QString& ACaption, int AMin, int AMax, int AStep,
                               const TNotifyEvent& AOnSpinChange) {
  TFxRow row = MakeFxRow(FFxGrp, AY, ACaption, AMin, AMax, AStep, FFxSliderEvent, AOnSpinChange);
  Placed(Secondary(row.Label), AName + QStringLiteral("Lbl"), QRect(MG, AY - 17, 180, 14));
  Placed(row.Slider, AName + QStringLiteral("Sl"), QRect(MG, AY, 150, 20));
  Placed(row.Spin, AName, QRect(168, AY - 2, 88, 22));
  // The slider's release ends its run of changes as one history step.
  ForwardMouseButton(row.Slider, nullptr, &FSliderCommitEvent);
  return row;
}

void TCoverEditorForm::BuildFxPanel(int Y) {
  // Lives in the same scrolled content as the other sections, at the Y passed in (1344 from
  // BuildUI), 736 tall, hidden at start.
  FFxGrp = Placed(MakePanel(FRight->widget(), VYXTheme.Background), QStringLiteral("FFxGrp"), QRect(0, Y, 274, 736));
  FFxGrp->setVisible(false);
  QWidget* G = FFxGrp;
  // These events are stored as members before any row or section is built, because FxRow and head
  // hand them out.
  FFxSliderEvent = [this](QWidget& sender) { FxSliderChange(sender); };
  FObjFxEvent = [this](QWidget&) { ObjFxChange(); };
  FMaskBrushEvent = [this](QWidget&) { MaskBrushChange(); };
  // Bold secondary header, widened to 240.
  const auto hdr = [&](int y, const QString& caption, const QString& name) {
    QLabel* l = Named(Bold(NewLbl(G, MG, y, caption)), name);
    l->resize(240, 16);
    return l;
  };
  // The effects panel's buttons are 24 tall instead of NewBtn's 26.
  const auto btn = [&](int x, int y, int width, const QString& caption, const QString& name,
                       void (TCoverEditorForm::*handler)()) {
    return Placed(NewBtn(G, x, y, width, caption, handler), name, QRect(x, y, width, 24));
  };
  // A section's header, its switch and its colour button and swatch, named
  // after the prefix ("FSh", "FGl").
  const auto head = [&](int y, const QString& prefix, const QString& caption, const QString& switchCaption,
                        void (TCoverEditorForm::*colorHandler)(), QLabel*& header, TVYXCheckBox*& on,
                        TVYXButton*& colorBtn, QWidget*& swatch) {
    // Layout below a section header: the switch 20 pixels down, the colour button and swatch 44
    // down; for the shadow at y 4 that gives 24 and 48.
    header = hdr(y, caption, prefix + QStringLiteral("Hdr"));
    on = NewCheck(G, prefix + QStringLiteral("On"), QRect(MG, y + 20, COL, 20), switchCaption);
    on->OnClick = ForwardTo(FObjFxEvent);
    colorBtn = btn(MG, y + 44, HALF, QStringLiteral("Cor..."), prefix + QStringLiteral("ColorBtn"), colorHandler);
    swatch = NewSample(G, prefix + QStringLiteral("Swatch"), QRect(146, y + 44, 40, 24), true);
  };

  head(4, QStringLiteral("FSh"), QStringLiteral("SOMBRA"), QStringLiteral("Ativar sombra"),
       &TCoverEditorForm::FxShColorClick, FShHdr, FShOn, FShColorBtn, FShSwatch);
  // Effect rows sit 40 pixels apart (212, 252, 292), each with its label 17 pixels above.
  FShOpa = FxRow(100, QStringLiteral("FShOpa"), QStringLiteral("Opacidade %"), 0, 100, 5, FObjFxEvent);
  FShAngLbl = Named(Secondary(NewLbl(G, MG, 118, QStringLiteral("Direção da luz"))), QStringLiteral("FShAngLbl"));
  FShAngLbl->resize(180, 14);
  // The direction dial goes through ShDialChange, while the angle spin beside it (0 to 359, step
  // 5) goes straight to FObjFxEvent.
  FShDial = Placed(new TVYXAngleDial(G), QStringLiteral("FShDial"), QRect(MG, 136, 46, 46));
  FShDial->OnChange = [this](QWidget&) { ShDialChange(); };
  FShAngle = AddInspectorSpin(G, QStringLiteral("FShAngle"), QRect(68, 150, 80, 22), 0, 359, 5);
  FShAngle->OnChange = ForwardTo(FObjFxEvent);
  FShDist = FxRow(212, QStringLiteral("FShDist"), QStringLiteral("Distância px"), 0, 200, 2, FObjFxEvent);
  FShSize = FxRow(252, QStringLiteral("FShSize"), QStringLiteral("Tamanho px"), 0, 100, 2, FObjFxEvent);
  FShBlur = FxRow(292, QStringLiteral("FShBlur"), QStringLiteral("Suavizar px"), 0, 100, 2, FObjFxEvent);

  // The glow section repeats the shadow's header layout from y 328 but has no direction or
  // distance rows.
  head(328, QStringLiteral("FGl"), QStringLiteral("BRILHO EXTERNO"), QStringLiteral("Ativar brilho"),
       &TCoverEditorForm::FxGlColorClick, FGlHdr, FGlOn, FGlColorBtn, FGlSwatch);
  FGlOpa = FxRow(424, QStringLiteral("FGlOpa"), QStringLiteral("Opacidade %"), 0, 100, 5, FObjFxEvent);
  FGlSize = FxRow(464, QStringLiteral("FGlSize"), QStringLiteral("Tamanho px"), 0, 100, 2, FObjFxEvent);
  FGlBlur = FxRow(504, QStringLiteral("FGlBlur"), QStringLiteral("Suavizar px"), 0, 100, 2, FObjFxEvent);

  // The mask section has no switch or colour; its two brush rows call FMaskBrushEvent instead of
  // FObjFxEvent.
  FMkHdr = hdr(540, QStringLiteral("MÁSCARA (apagar / restaurar)"), QStringLiteral("FMkHdr"));
  FMkEditBtn = btn(MG, 560, HALF, QStringLiteral("Editar máscara"), QStringLiteral("FMkEditBtn"),
                   &TCoverEditorForm::MaskEditClick);
  FMkClearBtn =
      btn(X2, 560, HALF, QStringLiteral("Limpar"), QStringLiteral("FMkClearBtn"), &TCoverEditorForm::MaskClearClick);
  FMkModeBtn = btn(MG, 588, COL, QStringLiteral("Modo: Apagar"), QStringLiteral("FMkModeBtn"),
                   &TCoverEditorForm::MaskModeClick);
  // Brush radius 2 to 400 px by 4; hardness 0 to 100% by 10.
  FMkBrush = FxRow(644, QStringLiteral("FMkBrush"), QStringLiteral("Raio do pincel px"), 2, 400, 4, FMaskBrushEvent);
  FMkHard = FxRow(684, QStringLiteral("FMkHard"), QStringLiteral("Dureza %"), 0, 100, 10, FMaskBrushEvent);
  // Two lines of the hint need 28 pixels; the group ends at 736.
  TVYXLabelLook wrap;
  wrap.WordWrap = true;
  // Placed at 706 and 28 tall, it ends at 734, inside the group's 736.
  FMkInfoLbl = Named(VYXMakeLabel(G, QStringLiteral("Pinte sobre o objeto. Roda do mouse = raio. Esc sai."),
                                  VYXTheme.TextSecondary, QRect(MG, 706, COL, 28), wrap),
                     QStringLiteral("FMkInfoLbl"));
  // The brush rows start at the brush's first values.
  TFlagScope syncing(FSyncing);
  // FSyncing stays raised by the scope guard until this function returns, covering both SetValue
  // calls and SyncFxSliders.
  FMkBrush.Spin->SetValue(FMask.Brush.RadiusPx);
  FMkHard.Spin->SetValue(FMask.Brush.HardnessPct);
  SyncFxSliders();
}

void TCoverEditorForm::BuildBottomBar() {
  QWidget* B = FBottom;
  FGuideChk = NewCheck(B, QStringLiteral("FGuideChk"), QRect(12, 4, 200, 18), QStringLiteral("Exibir linhas guia"));
  FRulerChk = NewCheck(B, QStringLiteral("FRulerChk"), QRect(12, 24, 200, 18), QStringLiteral("Régua (cm)"));
  FGuideImgChk =
      NewCheck(B, QStringLiteral("FGuideImgChk"), QRect(12, 44, 200, 18), QStringLiteral("Imagem-guia de fundo"));
  // All three view toggles start checked. Guides and ruler share GuideChkChange; the guide image
  // has its own handler.
  for (TVYXCheckBox* c : {FGuideChk, FRulerChk, FGuideImgChk}) c->SetChecked(true);
  FGuideChk->OnChange = [this](QWidget&) { GuideChkChange(); };
  FRulerChk->OnChange = [this](QWidget&) { GuideChkChange(); };
  FGuideImgChk->OnChange = [this](QWidget&) { GuideImgChkChange(); };
  NewLbl(B, 224, 16, QStringLiteral("Zoom"))->resize(34, 16);
  // View zoom runs 10 to 400 starting at 100.
  FZoomBar = NewSlider(B, QStringLiteral("FZoomBar"), QRect(262, 8, 220, 30), 10, 400, 100);
  FZoomBar->OnChange = [this](QWidget&) { ZoomBarChange(); };
  FBtnFit = Placed(NewBtn(B, 492, 11, 76, QStringLiteral("Ajustar"), &TCoverEditorForm::FitClick),
                   QStringLiteral("FBtnFit"), QRect(492, 11, 76, 26));
  // Both buttons are placed at x 0 and 28 tall; their horizontal position is not decided here.
  // Cancelar is marked as the cancel button.
  FBtnOk = Placed(NewBtn(B, 0, 10, 84, QStringLiteral("Concluir"), &TCoverEditorForm::OkClick),
                  QStringLiteral("FBtnOk"), QRect(0, 10, 84, 28));
  FBtnCancel = Placed(NewBtn(B, 0, 10, 84, QStringLiteral("Cancelar"), &TCoverEditorForm::CancelClick),
                      QStringLiteral("FBtnCancel"), QRect(0, 10, 84, 28));
  FBtnCancel->SetCancel(true);
}

void TCoverEditorForm::BuildMenus() {
  // Must exist before the first AddMI call, which adds to it.
  FPopup = new TVYXContextMenu(this);
  FPopup->setObjectName(QStringLiteral("FPopup"));
  FPopup->OnPopup = [this](TVYXContextMenu&) { PopupPop(); };
  AddMI(QStringLiteral("Editar foto..."), &TCoverEditorForm::EditPhotoClick, 100);
  AddMI(QStringLiteral("Editar texto..."), &TCoverEditorForm::EditTextClick, 101);
  // An item captioned "-" acts as a separator.
  FPopup->Items().Add(QStringLiteral("-"));
  AddMI(QStringLiteral("Duplicar"), &TCoverEditorForm::DupClick, 0);
  AddMI(QStringLiteral("Excluir"), &TCoverEditorForm::DelClick, 0);
  FPopup->Items().Add(QStringLiteral("-"));
  AddMI(QStringLiteral("Trazer para frente"), &TCoverEditorForm::FrontClick, 0);
  AddMI(QStringLiteral("Enviar para trás"), &TCoverEditorForm::BackClick, 0);
  AddMI(QStringLiteral("Avançar"), &TCoverEditorForm::FwdClick, 0);
  AddMI(QStringLiteral("Recuar"), &TCoverEditorForm::BwdClick, 0);

  // The stage menu's guide items are kept as members, unlike the object menu's entries.
  FStagePopup = new TVYXContextMenu(this);
  FStagePopup->setObjectName(QStringLiteral("FStagePopup"));
  TMenuItem& items = FStagePopup->Items();
  FMIGuideEdit = items.Add(QStringLiteral("Editar linhas guia"), [this](TMenuItem&) { MIGuideEditClick(); });
  FMIGuideDelLine = items.Add(QStringLiteral("Excluir linha guia"), [this](TMenuItem&) { MIGuideDelLineClick(); });
  items.Add(QStringLiteral("-"));
  FMIGuideRemImg =
      items.Add(QStringLiteral("Remover imagem-guia de fundo"), [this](TMenuItem&) { MIGuideRemImgClick(); });
}

// Height is the lowest bottom edge among the visible direct children plus MG. geometry().bottom()
// is inclusive, hence the +1. With the three groups hidden, the rotation button at 866 + 26 gives
// 892 and a height of 902; with the text group showing, 904 + 430 gives 1344.
void TCoverEditorForm::FitPanelContent() {
  QWidget* content = FRight->widget();
  int bottom = 0;
  for (QWidget* child : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!child->isHidden()) bottom = std::max(bottom, child->geometry().bottom() + 1);
  content->resize(RightW, bottom + MG);
}
