/*
 * Builds the slot inspector as one tall, fixed-width widget of absolutely placed controls, in
 * sections whose tops are the constants below. Most controls forward to the inspector's
 * std::function events. The geometry edits and the background colour buttons share handlers that
 * tell senders apart by their "Tag" property. An object panel sits at the photo-framing top, over
 * the sections below it, and its show and hide events resize the widget so the scroll area's range
 * reaches the panel's end. Every direct child at or below the geometry section, except that panel
 * and the end marker, goes into FSpreadSections, so ShowSpreadSections can hide them together and
 * shrink the widget.
 */
#include "panels/USlotInspector.h"

#include <QLabel>
#include <QEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <iterator>

#include "panels/UInspectorKit.h"
#include "canvas/USpreadBackground.h"
#include "panels/UObjectPanel.h"
#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXWindowLook.h"

namespace {

// Tops of the sections (the islands behind them follow from these) and the
// end of the content.
constexpr int InfoTop = 46, GeometryTop = 176, FramingTop = 608, BordersTop = 938, BackgroundTop = 1110,
              BgFramingTop = 1296, EndTop = 1496;
// Room left below the object panel's last control.
constexpr int EndMargin = 12;

}  // namespace

TSlotInspector::TSlotInspector(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FSlotInspector"));
  // The geometry edits report their tag and text, the background colour
  // buttons their tag.
  FEditDone = [this](QWidget& ASender) {
    const auto& edit = static_cast<const TVYXEdit&>(ASender);
    // One handler serves all five geometry edits, which are told apart by the sender's "Tag"
    // property.
    if (OnGeometryEditDone) OnGeometryEditDone(edit.property("Tag").toInt(), edit.Text());
  };
  FEditKeyPress = [this](QWidget& ASender, int& AKey, Qt::KeyboardModifiers) {
    const auto& edit = static_cast<const TVYXEdit&>(ASender);
    // AKey is forwarded by reference, so the owner's handler can change the key value.
    if (OnGeometryEditKeyPress) OnGeometryEditKeyPress(edit.property("Tag").toInt(), edit.Text(), AKey);
  };
  FBgColorClick = [this](QWidget& ASender) {
    // Tags 0, 1 and 2 are the left page, right page and whole spread buttons set up in
    // BuildBackground.
    if (OnSetBackgroundColorClick) OnSetBackgroundColorClick(ASender.property("Tag").toInt());
  };
  VYXSetBackground(*this, VYXTheme.Background);
  resize(InspectorWidth, InspectorHeight);
  // The shared handlers above are set before building because the build steps pass them to the
  // controls they create.
  BuildInfoAndGeometry();
  // Between the geometry and the photo framing: shown over the sections below.
  FGradientPanel = new TObjectPanel(this);
  FGradientPanel->move(6, FramingTop);
  // Its show and hide events reach eventFilter, which refits the scrollable height.
  FGradientPanel->installEventFilter(this);
  BuildPhotoFraming();
  BuildBorders();
  BuildBackground();
  // Makes the scrollable height reach its end.
  AddInspectorLabel(this, QString(), QRect(12, EndTop + 3, 1, 1))->setObjectName(QStringLiteral("FInspectorEnd"));

  const int tops[] = {InfoTop, GeometryTop, FramingTop, BordersTop, BackgroundTop, BgFramingTop};
  // Each section's island starts 4 px above the section and stops 6 px short of the next section's
  // top minus 4. The info island starts at 42 with height 176 - 46 - 6 = 124, ending at 166; the
  // geometry island starts at 172.
  for (size_t i = 0; i + 1 < std::size(tops); ++i) AddInspectorIsland(this, 6, tops[i] - 4, tops[i + 1] - tops[i] - 6);
  // The last island has no following top, so it runs to EndTop: it starts at 1292 with height 1496
  // - 1296 + 4 = 204.
  AddInspectorIsland(this, 6, BgFramingTop - 4, EndTop - BgFramingTop + 4);

  // Everything from the frame's geometry down belongs to the spread shown.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child != FGradientPanel && child->y() >= GeometryTop - 4 &&
        child->objectName() != QLatin1String("FInspectorEnd"))
      FSpreadSections.push_back(child);
}

// Returns early when the state already matches. Hiding also hides the object panel, but showing
// does not bring it back.
void TSlotInspector::ShowSpreadSections(bool AShow) {
  if (FSpreadSectionsShown == AShow) return;
  FSpreadSectionsShown = AShow;
  for (QWidget* section : FSpreadSections) section->setVisible(AShow);
  if (!AShow) FGradientPanel->hide();
  // Without them the panel ends below the information text.
  resize(InspectorWidth, AShow ? InspectorHeight : GeometryTop - 4);
}

// ShowToParent and HideToParent arrive when the panel's own visibility flips. The event always
// goes on to the base filter.
bool TSlotInspector::eventFilter(QObject* AWatched, QEvent* AEvent) {
  if (AWatched == FGradientPanel &&
      (AEvent->type() == QEvent::ShowToParent || AEvent->type() == QEvent::HideToParent))
    FitContentHeight();
  return QWidget::eventFilter(AWatched, AEvent);
}

// The area is the grandparent because QScrollArea::setWidget places the inspector in the area's
// viewport. It scrolls only when the view's vertical middle falls outside the panel, and then puts
// the panel's top 4 px below the view's top. A value of 0 with a 600 px viewport gives a middle of
// 300. A panel spanning 608 to 900 misses it, so the bar moves to 604.
void TSlotInspector::RevealObjectPanel() {
  auto* area = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
  if (FGradientPanel->isHidden() || !area) return;
  // The height is refitted first so the bar's range can reach the panel.
  FitContentHeight();
  QScrollBar* bar = area->verticalScrollBar();
  const int middle = bar->value() + area->viewport()->height() / 2;
  const QRect panel = FGradientPanel->geometry();
  if (panel.top() <= middle && panel.bottom() >= middle) return;
  bar->setValue(std::max(0, panel.top() - 4));
}

void TSlotInspector::FitContentHeight() {
  // The object panel reaches below the inspector's own sections; while it
  // shows, the scrollable height runs to its end.
  int end = InspectorHeight;
  // QRect::bottom is inclusive, hence the + 1. A panel whose bottom is 1700 gives 1713, used if it
  // exceeds InspectorHeight.
  if (!FGradientPanel->isHidden()) end = std::max(end, FGradientPanel->geometry().bottom() + 1 + EndMargin);
  // Resizes only on a change, so a show or hide that leaves the end where it was causes no resize.
  if (height() != end) resize(InspectorWidth, end);
}

TVYXEdit* TSlotInspector::AddGeometryEdit(const QString& AName, const QRect& ABounds, int ATag) {
  // Edits are kept by tag; the rotation icon's painter looks up FGeometryEdits[setRotation].
  return FGeometryEdits[ATag] = AddTaggedEdit(this, AName, ABounds, ATag, FEditDone, FEditKeyPress);
}

TVYXSlider* TSlotInspector::AddTrack(const QString& AName, const QRect& ABounds, int AMin, int AMax,
                                     const std::function<void(int)>& AOnChange) {
  TVYXSlider* track = AddInspectorTrack(this, AName, ABounds, AMin, AMax);
  ReportPosition(track, AOnChange);
  return track;
}

void TSlotInspector::BuildInfoAndGeometry() {
  AddInspectorLabel(this, QStringLiteral("PROPRIEDADES"), QRect(12, 14, 130, 22));
  FPhotoInfo =
      Named(AddInspectorLabel(this, QStringLiteral("Selecione uma foto ou um quadro para ver suas propriedades."),
                              QRect(12, InfoTop, 236, 108), false, 0x808080),
            QStringLiteral("FPhotoInfo"));
  FPhotoInfo->setWordWrap(true);
  FPhotoInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  AddInspectorLabel(this, QStringLiteral("GEOMETRIA DO QUADRO"), QRect(12, GeometryTop, 190, 20), true);
  AddInspectorLabel(this, QStringLiteral("X (cm)"), QRect(12, 210, 104, 18));
  AddInspectorLabel(this, QStringLiteral("Y (cm)"), QRect(132, 210, 104, 18));
  AddGeometryEdit(QStringLiteral("FGeometryXEdit"), QRect(12, 230, 104, 28), setX);
  AddGeometryEdit(QStringLiteral("FGeometryYEdit"), QRect(132, 230, 104, 28), setY);
  // Wide enough for the group captions ("Largura grupo (cm)").
  FGeometryWidthLabel = Named(AddInspectorLabel(this, QStringLiteral("Largura (cm)"), QRect(12, 274, 118, 18)),
                              QStringLiteral("FGeometryWidthLabel"));
  FGeometryHeightLabel = Named(AddInspectorLabel(this, QStringLiteral("Altura (cm)"), QRect(132, 274, 116, 18)),
                               QStringLiteral("FGeometryHeightLabel"));
  AddGeometryEdit(QStringLiteral("FGeometryWidthEdit"), QRect(12, 294, 104, 28), setWidth);
  AddGeometryEdit(QStringLiteral("FGeometryHeightEdit"), QRect(132, 294, 104, 28), setHeight);
  Named(AddInspectorLabel(this, QStringLiteral("Inclinação"), QRect(12, 338, 104, 18)),
        QStringLiteral("FGeometryRotationLabel"));
  auto* icon = FGeometryRotationIcon = new TVYXPaintBox(this);
  icon->setObjectName(QStringLiteral("FGeometryRotationIcon"));
  icon->setGeometry(12, 358, 24, 28);
  // Draws its own icon unless the owner supplies OnRotateIconPaint. The icon shows as enabled
  // while the rotation edit is enabled, or before that edit exists.
  icon->OnPaint = [this](TVYXPaintBox& sender, QPainter& canvas) {
    if (OnRotateIconPaint)
      OnRotateIconPaint(sender, canvas);
    else
      PaintRotateIcon(canvas, sender.size(), !FGeometryEdits[setRotation] || FGeometryEdits[setRotation]->isEnabled());
  };
  AddGeometryEdit(QStringLiteral("FGeometryRotationEdit"), QRect(40, 358, 56, 28), setRotation);
  QLabel* degrees = Named(AddInspectorLabel(this, QStringLiteral("°"), QRect(100, 358, 16, 28)),
                          QStringLiteral("FGeometryRotationDegLbl"));
  SetFontSize(degrees, 11);
  FSlotFlipH = AddTwoState<TVYXCheckBox>(this, QStringLiteral("FSlotFlipH"), QStringLiteral("Espelhar H"),
                                         QRect(124, 358, 112, 22));
  // Either box reports both states, so the owner never has to read the other box.
  const TNotifyEvent flipClick = [this](QWidget&) {
    if (OnFlipChanged) OnFlipChanged(FSlotFlipH->Checked(), FSlotFlipV->Checked());
  };
  FSlotFlipH->OnClick = flipClick;
  FSlotFlipV = AddTwoState<TVYXCheckBox>(this, QStringLiteral("FSlotFlipV"), QStringLiteral("Espelhar V"),
                                         QRect(124, 396, 112, 22));
  FSlotFlipV->OnClick = flipClick;
  FGeometryLockCheck = AddTwoState<TVYXCheckBox>(this, QStringLiteral("FGeometryLockCheck"),
                                                 QStringLiteral("Proporção"), QRect(12, 396, 110, 22));
  // The proportion lock starts checked.
  FGeometryLockCheck->SetChecked(true);

  Named(AddInspectorLabel(this, QStringLiteral("Ordem entre os quadros da lâmina"), QRect(12, 442, 236, 16)),
        QStringLiteral("FSlotZLbl"));
  const char* orderNames[] = {"FSlotZBack", "FSlotZBwd", "FSlotZFwd", "FSlotZFront"};
  const char* orderCaptions[] = {"Trás", "Recuar", "Avançar", "Frente"};
  const TNotifyEvent* orderEvents[] = {&OnSlotZBackClick, &OnSlotZBwdClick, &OnSlotZFwdClick, &OnSlotZFrontClick};
  // Button i is at x = 12 + 60i: 12, 72, 132 and 192, each 56 wide with 4 px gaps.
  for (int i = 0; i < 4; ++i)
    FSlotZ[i] = AddInspectorButton(this, QString::fromLatin1(orderNames[i]), QString::fromUtf8(orderCaptions[i]),
                                   QRect(12 + 60 * i, 470, 56, 28), *orderEvents[i]);
  Named(AddInspectorLabel(this, QStringLiteral("Alinhar selecionados (2+)   L / R / T / B"), QRect(12, 524, 236, 16)),
        QStringLiteral("FSlotAlignLbl"));
  const char* alignNames[] = {"FSlotAlignL", "FSlotAlignR", "FSlotAlignT", "FSlotAlignB"};
  const char* alignCaptions[] = {"Esq.", "Dir.", "Topo", "Base"};
  // The index i is passed as the button's tag, so OnSlotAlignClick serves all four: 0 left, 1
  // right, 2 top, 3 bottom.
  for (int i = 0; i < 4; ++i)
    FSlotAlign[i] = AddInspectorButton(this, QString::fromLatin1(alignNames[i]), QString::fromUtf8(alignCaptions[i]),
                                       QRect(12 + 60 * i, 552, 56, 28), OnSlotAlignClick, i);
}

void TSlotInspector::BuildPhotoFraming() {
  AddInspectorLabel(this, QStringLiteral("ENQUADRAMENTO DA FOTO"), QRect(12, FramingTop, 236, 16), true);
  FEditPhotoCheck = AddTwoState<TVYXCheckBox>(
      this, QStringLiteral("FEditPhotoCheck"), QStringLiteral("Editar foto dentro do quadro"), QRect(12, 638, 236, 22));
  FEditPhotoCheck->OnClick = [this](QWidget&) {
    if (OnEditPhotoChanged) OnEditPhotoChanged(FEditPhotoCheck->Checked());
  };
  AddInspectorLabel(this, QStringLiteral("Zoom da foto: --"), QRect(12, 682, 180, 20));
  // A zoom range of 0 to 300. Its mouse press and release go to separate events, apart from the
  // value changes.
  FZoomTrack = AddTrack(QStringLiteral("FZoomTrack"), QRect(8, 712, 240, 36), 0, 300, OnZoomChanged);
  ForwardMouseButton(FZoomTrack, &OnZoomTrackMouseDown, &OnZoomTrackMouseUp);
  FPhotoStraightenLabel = Named(AddInspectorLabel(this, QStringLiteral("Horizonte: 0,0°"), QRect(12, 764, 180, 20)),
                                QStringLiteral("FPhotoStraightenLabel"));
  FPhotoStraightenTrack =
      AddTrack(QStringLiteral("FPhotoStraightenTrack"), QRect(8, 792, 240, 36), -150, 150, OnStraightenChanged);
  ForwardMouseButton(FPhotoStraightenTrack, &OnStraightenTrackMouseDown, &OnStraightenTrackMouseUp);
  TVYXButton* resetStraighten = FResetStraightenButton =
      AddInspectorButton(this, QStringLiteral("FResetStraightenButton"), QStringLiteral("Zerar horizonte"),
                         QRect(12, 836, 112, 28), OnResetStraightenClick);
  TVYXButton* resetCrop = FResetCropButton =
      AddInspectorButton(this, QStringLiteral("FResetCropButton"), QStringLiteral("Centralizar e redefinir recorte"),
                         QRect(12, 876, 236, 32), OnResetPhotoCropClick);
  // Off until a frame with a photo is selected.
  for (QWidget* control :
       std::initializer_list<QWidget*>{FEditPhotoCheck, FZoomTrack, FPhotoStraightenTrack, resetStraighten, resetCrop})
    control->setEnabled(false);
}

void TSlotInspector::BuildBorders() {
  AddInspectorLabel(this, QStringLiteral("BORDAS"), QRect(12, BordersTop, 200, 20), true);
  FBorderLabel =
      Named(AddInspectorLabel(this, QStringLiteral("Borda: --"), QRect(12, 972, 180, 20)), QStringLiteral("FBorderLabel"));
  FBorderTrack = AddTrack(QStringLiteral("FBorderTrack"), QRect(8, 1002, 240, 32), 0, 50, OnBorderChanged);
  ForwardMouseButton(FBorderTrack, &OnBorderTrackMouseDown, &OnBorderTrackMouseUp);
  TVYXButton* color = FBorderColorButton = AddInspectorButton(this, QStringLiteral("FBorderColorButton"), QStringLiteral("Cor da borda..."),
                                         QRect(12, 1050, 110, 30), OnBorderColorClick);
  // Index 0 limits borders to the selected frames; index 1 covers the whole spread.
  FBorderScope = AddInspectorCombo(this, QStringLiteral("FBorderScope"), QRect(130, 1050, 118, 28),
                                   {QStringLiteral("Selecionados"), QStringLiteral("Toda a lâmina")}, 0);
  FBorderScope->OnChange = [this](QWidget&) {
    if (OnBorderScopeChanged) OnBorderScopeChanged(WholeSpreadBorders());
  };
  for (QWidget* control : std::initializer_list<QWidget*>{FBorderTrack, color, FBorderScope})
    control->setEnabled(false);
}

void TSlotInspector::BuildBackground() {
  AddInspectorLabel(this, QStringLiteral("FUNDO"), QRect(12, BackgroundTop, 200, 20), true);
  AddInspectorButton(this, QStringLiteral("FBgLeftColorButton"), QStringLiteral("Fundo esq."), QRect(12, 1146, 74, 30),
                     FBgColorClick, 0);
  AddInspectorButton(this, QStringLiteral("FBgRightColorButton"), QStringLiteral("Fundo dir."), QRect(92, 1146, 74, 30),
                     FBgColorClick, 1);
  AddInspectorButton(this, QStringLiteral("FBgSpreadColorButton"), QStringLiteral("Lâmina"), QRect(172, 1146, 76, 30),
                     FBgColorClick, 2);
  // Starts at index 2, the whole spread.
  FBackgroundScope = AddInspectorCombo(
      this, QStringLiteral("FBackgroundScope"), QRect(12, 1192, 236, 28),
      {QStringLiteral("Página esquerda"), QStringLiteral("Página direita"), QStringLiteral("Lâmina inteira")}, 2);
  AddInspectorButton(this, QStringLiteral("FLoadBackgroundButton"), QStringLiteral("Carregar fundo..."),
                     QRect(12, 1236, 115, 30), OnLoadBackgroundImageClick);
  AddInspectorButton(this, QStringLiteral("FRemoveBackgroundButton"), QStringLiteral("Remover fundo"),
                     QRect(133, 1236, 115, 30), OnRemoveBackgroundClick);

  QLabel* caption =
      Named(AddInspectorLabel(this, QStringLiteral("FUNDO DA LÂMINA"), QRect(12, BgFramingTop, 200, 20), true),
            QStringLiteral("FBgFrameLbl"));
  // Zoom runs 0 to 300; both offsets run -100 to 100 with a neutral mark at 0. A change on any of
  // the three tracks reports all three positions together. Releasing the mouse on any of them
  // fires OnBgFramingCommit, and no press event is forwarded.
  const auto framingTrack = [this](const QString& caption, const QString& name, int top, int min) {
    AddInspectorLabel(this, caption, QRect(12, top + 4, 66, 18));
    TVYXSlider* track = AddInspectorTrack(this, name, QRect(80, top, 168, 26), min, min < 0 ? 100 : 300);
    if (min < 0) track->SetNeutral(0);
    track->OnChange = [this](QWidget&) {
      if (OnBgFramingChanged)
        OnBgFramingChanged({FBgZoomTrack->Position(), FBgOffXTrack->Position(), FBgOffYTrack->Position()});
    };
    ForwardMouseButton(track, nullptr, &OnBgFramingCommit);
    return track;
  };
  FBgZoomTrack = framingTrack(QStringLiteral("Zoom"), QStringLiteral("FBgZoomTrack"), 1332, 0);
  FBgOffXTrack = framingTrack(QStringLiteral("Horizontal"), QStringLiteral("FBgOffXTrack"), 1372, -100);
  FBgOffYTrack = framingTrack(QStringLiteral("Vertical"), QStringLiteral("FBgOffYTrack"), 1412, -100);
  TVYXButton* reset = AddInspectorButton(this, QStringLiteral("FBgResetBtn"), QStringLiteral("Redefinir"),
                                         QRect(12, 1458, 110, 28), OnBgFramingResetClick);
  // The three framing tracks, the reset button and the section caption are kept together as one
  // group.
  FBgFramingControls = {FBgZoomTrack, FBgOffXTrack, FBgOffYTrack, reset, caption};
}
