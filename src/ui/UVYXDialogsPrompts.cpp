/*
 * Three themed modal prompts that share one frame: a list of check boxes, a single line of text,
 * and the photo spacing. The frame draws the logo box in the top-left corner and a title, and adds
 * Cancel and a confirm button at the bottom right. Each form's constructor first widens the frame
 * if it needs to, then builds the title, places its own controls downward from it, and calls
 * AddButtons last, because that call fixes the client size. Each free function builds its form,
 * runs it modally, and reads the controls only when the form reports it was confirmed.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "platform/PascalText.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXDialogsShared.h"

namespace {

// Used both as the logo's left inset and as the space kept to the right of the buttons.
constexpr int kMargin = 20;
constexpr int kLogoSide = 44;

// The gap as the field shows it: at most one decimal, comma as separator.
QString FormatGap(double AGapMm) { return VYXFormatOneDecimal(AGapMm, QLatin1Char(',')); }

}  // namespace

// ---- the shared frame ----

TVYXPromptForm::TVYXPromptForm(QWidget* AOwner, int AClientW96) : QDialog(AOwner) {
  // The caption is left empty here; each form sets its own window title afterwards.
  VYXSetupDialogForm(*this, QString());
  FClientW = S(AClientW96);
  // The logo is rendered once, on the theme background, and is reused for every repaint.
  FLogo = VYXAppLogoBitmap(S(kLogoSide), VYXTheme.Background);
  FLogoBox = new TVYXPaintBox(this);
  FLogoBox->setGeometry(S(kMargin), S(18), S(kLogoSide), S(kLogoSide));
  FLogoBox->OnPaint = [this](TVYXPaintBox& box, QPainter& p) {
    p.fillRect(box.rect(), ToQColor(VYXTheme.Background));
    // A null logo leaves the box as plain background.
    if (!FLogo.isNull())
      p.drawImage((box.width() - FLogo.width()) / 2, (box.height() - FLogo.height()) / 2, FLogo);
  };
}

// Only ever grows the client width, so several labels can each ask for room and the widest one
// wins; it must run before AddButtons, which positions the buttons from FClientW.
void TVYXPromptForm::WidenContent(int AContentW) { FClientW = std::max(FClientW, Tx() + AContentW + S(kMargin)); }

void TVYXPromptForm::BuildFrame(const QString& ATitle, int ATitleH96) {
  FTitle = VYXMakeLabel(this, ATitle, VYXTheme.TextPrimary, QRect(Tx(), S(16), ContentW(), S(ATitleH96)),
                        {true, false, Qt::AlignLeft | Qt::AlignTop, true});
}

void TVYXPromptForm::AddButtons(int AY, const QString& AConfirmCaption) {
  // The button height follows the theme's control height but never drops below the 30-pixel floor.
  const int btnH = std::max(S(30), S(VYXTheme.ControlHeight)), btnW = S(100), gap = S(10);
  FCancelBtn = new TVYXButton(this);
  FCancelBtn->SetCaption(QStringLiteral("Cancelar"));
  FCancelBtn->SetCancel(true);
  // Cancel sits against the right margin, and the confirm button sits one button width plus the
  // gap to its left.
  FCancelBtn->setGeometry(FClientW - S(kMargin) - btnW, AY, btnW, btnH);
  FCancelBtn->OnClick = [this](QWidget&) {
    // FConfirmed is what the free functions test after the modal run, so each button sets it
    // before closing.
    FConfirmed = false;
    reject();
  };
  FDefBtn = new TVYXButton(this);
  FDefBtn->SetCaption(AConfirmCaption);
  FDefBtn->SetDefault(true);
  FDefBtn->setGeometry(FClientW - S(kMargin) - 2 * btnW - gap, AY, btnW, btnH);
  FDefBtn->OnClick = [this](QWidget&) {
    FConfirmed = true;
    accept();
  };
  new TVYXKeyPreview(this, FDefBtn, FCancelBtn);
  // The client height ends the bottom padding below the buttons, which is why this call comes
  // after every other control is placed.
  VYXFixClientSize(*this, FClientW, AY + btnH + S(16));
}

// ---- options ----

TVYXOptionsForm::TVYXOptionsForm(QWidget* AOwner, const QString& ATitle, const QString& AOkCaption,
                                 const QStringList& ALabels, const QVector<bool>& ADefaultChecked)
    : TVYXPromptForm(AOwner, 360) {
  setWindowTitle(ATitle);
  // Wide enough for the longest option beside its box.
  const QFontMetrics fm(font());
  // Each label needs room for the indicator, an 8-pixel gap and its own text width.
  for (const QString& label : ALabels)
    WidenContent(S(VYXTheme.IndicatorSize) + S(8) + fm.horizontalAdvance(label));
  BuildFrame(ATitle, 20);
  int y = S(46);
  for (int i = 0; i < ALabels.size(); ++i) {
    auto* c = new TVYXCheckBox(this);
    c->setGeometry(Tx(), y, ContentW(), S(22));
    c->SetCaption(ALabels[i]);
    // Labels with no matching default start unchecked.
    c->SetChecked(i < ADefaultChecked.size() && ADefaultChecked[i]);
    FChecks.append(c);
    y += S(26);
  }
  AddButtons(y + S(12), AOkCaption);
}

bool VYXPickOptions(QWidget* AOwner, const QString& ATitle, const QString& AOkCaption, const QStringList& ALabels,
                    const QVector<bool>& ADefaultChecked, QVector<bool>& AChecked) {
  AChecked.clear();
  // AChecked is filled with the defaults first, so a cancelled dialog still leaves one entry per
  // label; for example, 3 labels with defaults {true} give {true,false,false}.
  for (int i = 0; i < ALabels.size(); ++i) AChecked.append(i < ADefaultChecked.size() && ADefaultChecked[i]);
  TVYXOptionsForm form(AOwner, ATitle, AOkCaption, ALabels, ADefaultChecked);
  VYXExecModal(form);
  if (!form.Confirmed()) return false;
  // The form makes one check box per label, so every index is in range of AChecked.
  for (int i = 0; i < form.Checks().size(); ++i) AChecked[i] = form.Checks()[i]->Checked();
  return true;
}

// ---- one line of text ----

TVYXInputForm::TVYXInputForm(QWidget* AOwner, const QString& ATitle, const QString& APrompt, const QString& AInitial)
    : TVYXPromptForm(AOwner, 400) {
  setWindowTitle(ATitle);
  BuildFrame(ATitle, 18);
  VYXMakeLabel(this, APrompt, VYXTheme.TextSecondary, QRect(Tx(), S(38), ContentW(), S(16)),
               {false, false, Qt::AlignLeft | Qt::AlignTop});
  FEdit = new TVYXEdit(this);
  const int editH = S(std::max(26, VYXTheme.ControlHeight));
  FEdit->setGeometry(Tx(), S(58), ContentW(), editH);
  FEdit->SetText(AInitial);
  AddButtons(S(58) + editH + S(16), QStringLiteral("OK"));
}

void TVYXInputForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Focusing the inner editor and selecting everything lets typing replace the initial text at
  // once.
  FEdit->InnerEdit()->setFocus(Qt::OtherFocusReason);
  FEdit->InnerEdit()->selectAll();
}

bool VYXInputText(QWidget* AOwner, const QString& ATitle, const QString& APrompt, QString& AValue) {
  TVYXInputForm form(AOwner, ATitle, APrompt, AValue);
  VYXExecModal(form);
  if (!form.Confirmed()) return false;
  // On cancel AValue keeps what the caller passed in; on OK it gets the trimmed text.
  AValue = Trim(form.Edit()->Text());
  return true;
}

// ---- photo spacing ----

TVYXSpacingForm::TVYXSpacingForm(QWidget* AOwner, double AGapMm, bool AHasSlots) : TVYXPromptForm(AOwner, 420) {
  setWindowTitle(QStringLiteral("Espaçar fotos"));
  BuildFrame(QStringLiteral("Espaço entre as fotos (mm)"), 18);
  VYXMakeLabel(this,
               QStringLiteral("Reposiciona os quadros para deixar exatamente esta distância entre eles. "
                              "Não altera o tamanho de nenhum quadro."),
               VYXTheme.TextSecondary, QRect(Tx(), S(38), ContentW(), S(46)),
               {false, true, Qt::AlignLeft | Qt::AlignTop});
  FEdit = new TVYXEdit(this);
  const int editH = S(std::max(26, VYXTheme.ControlHeight));
  FEdit->setGeometry(Tx(), S(90), S(90), editH);
  // The field shows the gap with a comma, matching what Answer reads back.
  FEdit->SetText(FormatGap(AGapMm));
  int y = S(90) + editH + S(12);
  // Captures y by reference, so each radio button lands below the previous one, moved down by its
  // own advance.
  auto radio = [&](const QString& caption, int advance) {
    auto* r = new TVYXRadioButton(this);
    r->setGeometry(Tx(), y, ContentW(), S(20));
    r->SetCaption(caption);
    y += S(advance);
    return r;
  };
  FR0 = radio(QStringLiteral("Só definir o valor (usado ao criar / arrastar quadros)"), 24);
  FR1 = radio(QStringLiteral("Aplicar agora só nesta lâmina"), 24);
  FR2 = radio(QStringLiteral("Aplicar agora no álbum todo"), 28);
  // Both "apply now" choices need slots; without any, only "just set the value" can be chosen, and
  // it is checked instead of "this page".
  FR1->setEnabled(AHasSlots);
  FR2->setEnabled(AHasSlots);
  (AHasSlots ? FR1 : FR0)->SetChecked(true);
  AddButtons(y, QStringLiteral("OK"));
}

void TVYXSpacingForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FEdit->InnerEdit()->setFocus(Qt::OtherFocusReason);
  FEdit->InnerEdit()->selectAll();
}

bool TVYXSpacingForm::Answer(double& AGapMm, int& AScope) const {
  if (!Confirmed()) return false;
  QString s = Trim(FEdit->Text());
  // Both separators are accepted: "2.5" becomes "2,5" and reads as 2.5.
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  double v = 0;
  // Text that does not parse gives false, just as a cancel does, and the outputs are left
  // untouched.
  if (!VYXReadDecimal(s, QLatin1Char(','), v)) return false;
  // Out-of-range values are pulled into range, so 150 becomes 100 and -3 becomes 0.
  AGapMm = std::clamp(v, 0.0, 100.0);
  // 2 means the whole album, 1 this page only, and 0 just set the value.
  AScope = FR2->Checked() ? 2 : FR1->Checked() ? 1 : 0;
  return true;
}

bool VYXSpacingPrompt(QWidget* AOwner, double& AGapMm, int& AScope, bool AHasSlots) {
  AScope = 0;
  TVYXSpacingForm form(AOwner, AGapMm, AHasSlots);
  VYXExecModal(form);
  // The work happens on copies, so the caller's gap changes only when Answer succeeds; AScope is
  // already 0 for the false case.
  double gap = AGapMm;
  int scope = 0;
  if (!form.Answer(gap, scope)) return false;
  AGapMm = gap;
  AScope = scope;
  return true;
}
