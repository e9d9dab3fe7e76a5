// The cover designer's routines that its proxies, guides, background and
// object commands, effects and mask brush fill in. Until then they do
// nothing.
#include "cover/UCoverEditor.h"
#include "ui/UVYXContextMenu.h"

// Guide panel.
void TCoverEditorForm::UpdateGuidePanel() {}

// Proxies, effects and mask brush.
void TCoverEditorForm::UpdateFxPanel(TCoverObject&) {}
void TCoverEditorForm::ExitMaskEdit() {}
bool TCoverEditorForm::EnsureMaskBuf() { return false; }
void TCoverEditorForm::FreeMaskBuffers() {}

// Guides on the stage.
int TCoverEditorForm::GuideAt(int, int) const { return -1; }
void TCoverEditorForm::ShowStagePopup(QPoint AScreenPos) { FStagePopup->PopUp(AScreenPos.x(), AScreenPos.y()); }
void TCoverEditorForm::GuideImgChkChange() {}
void TCoverEditorForm::GuidePosExit() {}
void TCoverEditorForm::MIGuideEditClick() {}
void TCoverEditorForm::MIGuideRemImgClick() {}
void TCoverEditorForm::MIGuideDelLineClick() {}

// Template, background and object commands.
void TCoverEditorForm::SwapTemplateClick() {}
void TCoverEditorForm::ColorClick() {}
void TCoverEditorForm::SelImgClick() {}
void TCoverEditorForm::RemImgClick() {}
void TCoverEditorForm::ImgFramingChange() {}
void TCoverEditorForm::ResetImgClick() {}
void TCoverEditorForm::InsLogoClick() {}
void TCoverEditorForm::OpacityChange() {}
void TCoverEditorForm::Rot0Click() {}
void TCoverEditorForm::TextPropChange() {}
void TCoverEditorForm::TextColorClick() {}
void TCoverEditorForm::StrokeColorClick() {}
void TCoverEditorForm::EditPhotoClick() {}
void TCoverEditorForm::EditTextClick() {}
void TCoverEditorForm::PopupPop() {}
