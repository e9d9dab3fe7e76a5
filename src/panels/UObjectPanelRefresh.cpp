// The object panel showing one object: its values, the rows of its kind and
// where the opacity and blend rows sit for it.
#include <QLabel>
#include <QPlainTextEdit>

#include "panels/UObjectPanel.h"
#include "panels/USlotInspector.h"
#include "platform/PascalText.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXControlsFontPicker.h"
#include "ui/UVYXWindowLook.h"

namespace {

// Keeps the control's left where it is and changes only its top; a null control is skipped.
void MoveTo(QWidget* AControl, int ATop) {
  if (AControl) AControl->move(AControl->x(), ATop);
}

// The panel's number edit with that tag.
TVYXEdit* GradEdit(const QWidget& APanel, TObjEditTag ATag) {
  // Searches every descendant on each call and returns the first number edit whose "Tag" property
  // equals ATag, or null when none has it.
  for (TVYXEdit* edit : APanel.findChildren<TVYXEdit*>())
    if (edit->property("Tag").toInt() == ATag) return edit;
  return nullptr;
}

}  // namespace

void TObjectPanel::GradEditDone(QWidget& ASender) {
  const int tag = ASender.property("Tag").toInt();
  const auto* edit = qobject_cast<TVYXEdit*>(&ASender);
  // The sender's own text is read when it is a number edit; otherwise the text comes from the
  // panel's number edit that carries the same tag as the sender.
  const QString text = edit ? edit->Text() : GradEdit(*this, TObjEditTag(tag))->Text();
  if (OnGradEditDone) OnGradEditDone(tag, text);
}

TObjectTextProps TObjectPanel::TextProps() const {
  TObjectTextProps props;
  // Trailing whitespace is cut from the memo text and leading whitespace stays: a memo holding "Hi
  // \n" gives "Hi".
  props.Text = FObjTextMemo->Text();
  while (!props.Text.isEmpty() && props.Text.back().isSpace()) props.Text.chop(1);
  props.FontName = FObjFontPicker->FontName();
  props.Bold = FObjBold->Checked();
  props.Italic = FObjItalic->Checked();
  props.Align = FObjAlignCombo->ItemIndex();
  return props;
}

void TObjectPanel::SetTextSample(const QString& AText) { FObjFontPicker->SetSampleText(AText); }

void TObjectPanel::FocusText() {
  // A hidden or disabled memo leaves focus where it is; otherwise all its text is selected, so
  // typing replaces it.
  if (!FObjTextMemo->isVisible() || !FObjTextMemo->isEnabled()) return;
  FObjTextMemo->InnerMemo()->setFocus();
  FObjTextMemo->InnerMemo()->selectAll();
}

void TObjectPanel::Refresh(const TObjectPanelView& AView) {
  findChild<QLabel*>(QStringLiteral("FObjHdrLabel"))->setText(AView.Header);
  GradEdit(*this, oetX)->SetText(MeasureText(AView.XCm));
  GradEdit(*this, oetY)->SetText(MeasureText(AView.YCm));
  GradEdit(*this, oetWidth)->SetText(MeasureText(AView.WCm));
  GradEdit(*this, oetHeight)->SetText(MeasureText(AView.HCm));
  GradEdit(*this, oetRotation)->SetText(AngleText(AView.RotationDeg));
  GradEdit(*this, oetAngle)->SetText(AngleText(AView.AngleDeg));
  GradEdit(*this, oetStartAlpha)->SetText(QString::number(AView.Alpha0Pct));
  GradEdit(*this, oetEndAlpha)->SetText(QString::number(AView.Alpha1Pct));
  FObjFlipH->SetChecked(AView.FlipH);
  FObjFlipV->SetChecked(AView.FlipV);
  VYXSetBackground(*findChild<QWidget*>(QStringLiteral("FGradColor0Swatch")), AView.Color0);
  VYXSetBackground(*findChild<QWidget*>(QStringLiteral("FGradColor1Swatch")), AView.Color1);
  VYXSetBackground(*findChild<QWidget*>(QStringLiteral("FObjTextColorSwatch")), AView.FontColor);
  findChild<QLabel*>(QStringLiteral("FObjImgName"))->setText(AView.ImageName);
  // The memo is written only when its text differs, so a refresh with the same text leaves it
  // untouched.
  if (FObjTextMemo->Text() != AView.Text) FObjTextMemo->SetText(AView.Text);
  FObjFontPicker->SetSampleText(AView.Text);
  FObjFontPicker->SetFontName(AView.FontName);
  FObjSizeEdit->SetValue(AView.FontSizePt);
  FObjBold->SetChecked(AView.Bold);
  FObjItalic->SetChecked(AView.Italic);
  FObjAlignCombo->SetItemIndex(AView.TextAlign);
  FObjOpacityEdit->SetValue(AView.OpacityPct);
  FObjBlendCombo->SetItemIndex(AView.BlendMode);

  // Among the gradient, image and text kinds, only the controls of AView.Kind stay visible; a kind
  // outside these three hides them all.
  for (TSpreadObjectKind kind : {sokGradient, sokImage, sokText})
    for (QWidget* control : KindControls(kind)) control->setVisible(kind == AView.Kind);
  const bool image = AView.Kind == sokImage;
  FObjFlipH->setEnabled(image);
  FObjFlipV->setEnabled(image);
  // The opacity and blend rows are laid out below: with an image, the opacity label, opacity edit,
  // blend label and blend combo go to tops 252, 270, 304 and 322, and for other kinds to 348, 366,
  // 396 and 414. The opacity row shows for every kind except text, while the blend row and the
  // enabled flip boxes belong only to images.
  QWidget* opacityLbl = findChild<QWidget*>(QStringLiteral("FObjOpacityLbl"));
  QWidget* blendLbl = findChild<QWidget*>(QStringLiteral("FObjBlendLbl"));
  opacityLbl->setVisible(AView.Kind != sokText);
  FObjOpacityEdit->setVisible(AView.Kind != sokText);
  blendLbl->setVisible(image);
  FObjBlendCombo->setVisible(image);
  // Images have no colour rows: their opacity and blend rows move up.
  MoveTo(opacityLbl, image ? 252 : 348);
  MoveTo(FObjOpacityEdit, image ? 270 : 366);
  MoveTo(blendLbl, image ? 304 : 396);
  MoveTo(FObjBlendCombo, image ? 322 : 414);
  // Each refresh applies AView's enabled flag, then shows the panel and raises it above its
  // siblings.
  setEnabled(AView.Enabled);
  show();
  raise();
}
