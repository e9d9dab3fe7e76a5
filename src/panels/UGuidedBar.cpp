/*
 * Builds the fixed-height mode bar: labels on each side of a toggle switch, and a panel of three
 * action buttons shown only in guided mode. The switch reports through OnToggle and the buttons
 * through OnSuggest and OnFill. Callers push the state back with SetGuided and the enable setters.
 */
#include "panels/UGuidedBar.h"

#include <QLabel>

#include "ui/UVYXBuildKit.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXTheme.h"
#include "ui/UVYXWindowLook.h"

TGuidedBar::TGuidedBar(QWidget* AParent) : QWidget(AParent) {
  setObjectName(QStringLiteral("FGuidedBar"));
  VYXSetBackground(*this, VYXTheme.Background);
  setFixedHeight(34);

  VYXMakeLabel(this, QStringLiteral("Livre"), VYXTheme.TextPrimary, QRect(12, 9, 32, 18));
  FToggle = new TVYXToggleSwitch(this);
  FToggle->setObjectName(QStringLiteral("FGuidedToggle"));
  FToggle->setGeometry(48, 6, 40, 22);
  // Reports the switch's new state, whether the user or SetGuided changed it.
  FToggle->OnChange = [this](QWidget&) {
    if (OnToggle) OnToggle(FToggle->Checked());
  };
  VYXMakeLabel(this, QStringLiteral("Guiada"), VYXTheme.TextPrimary, QRect(94, 9, 44, 18));

  FActions = MakePanel(this, VYXTheme.Background, QStringLiteral("FGuidedActionsPanel"));
  FActions->setGeometry(156, 3, 360, 28);
  FSuggestBtn = AddButton(FActions, QStringLiteral("Nova sugestão"), 0, 0, 116, 27);
  FSuggestBtn->setObjectName(QStringLiteral("FGuidedSuggestBtn"));
  FSuggestBtn->OnClick = [this](QWidget&) {
    if (OnSuggest) OnSuggest();
  };
  FFillLeftBtn = AddButton(FActions, QStringLiteral("Preencher esq."), 124, 0, 116, 27);
  FFillLeftBtn->setObjectName(QStringLiteral("FGuidedFillLeftBtn"));
  FFillLeftBtn->OnClick = [this](QWidget&) {
    // The left page is 0 and the right page is 1.
    if (OnFill) OnFill(0);
  };
  FFillRightBtn = AddButton(FActions, QStringLiteral("Preencher dir."), 248, 0, 116, 27);
  FFillRightBtn->setObjectName(QStringLiteral("FGuidedFillRightBtn"));
  FFillRightBtn->OnClick = [this](QWidget&) {
    if (OnFill) OnFill(1);
  };
  // Guided mode is off: its actions are hidden.
  FActions->setVisible(false);
}

// The switch is touched only when it disagrees, so re-applying the current mode leaves it alone;
// the actions panel follows AOn either way.
void TGuidedBar::SetGuided(bool AOn) {
  if (FToggle->Checked() != AOn) FToggle->SetChecked(AOn);
  FActions->setVisible(AOn);
}

void TGuidedBar::SetSuggestEnabled(bool AOn) { FSuggestBtn->setEnabled(AOn); }

// Both fill buttons share one enabled state.
void TGuidedBar::SetFillEnabled(bool AOn) {
  FFillLeftBtn->setEnabled(AOn);
  FFillRightBtn->setEnabled(AOn);
}
