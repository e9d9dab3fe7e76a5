// The cover designer's routines that its effects and mask brush fill in.
// Until then they do nothing.
#include "cover/UCoverEditor.h"

void TCoverEditorForm::UpdateFxPanel(TCoverObject&) {}
void TCoverEditorForm::ExitMaskEdit() {}
bool TCoverEditorForm::EnsureMaskBuf() { return false; }
void TCoverEditorForm::FreeMaskBuffers() {}
