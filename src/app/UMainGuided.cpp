// Guided mode: the mode switch and its bar, and the window's side of the
// guided commands (recomposing a spread from its photo set, filling one page
// with one photo, moving a photo between spreads, the cycle of alternative
// layouts): the session edits the album; the window shows its messages, its
// status line and the refresh.
#include <QAction>
#include <QLabel>
#include <QScrollArea>

#include "app/UMain.h"
#include "panels/UGuidedBar.h"
#include "panels/UPagesStrip.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

const QString WarningTitle = QStringLiteral("Aviso");
const QString InfoTitle = QStringLiteral("Informação");

}  // namespace

// --- the mode ------------------------------------------------------------------

void TFrmMain::GuidedModeToggle() { SetGuidedMode(FMenu.Guided->isChecked()); }

void TFrmMain::GuidedToggleChange(bool AOn) {
  if (AOn != FSession.Edit().GuidedMode) SetGuidedMode(AOn);
}

void TFrmMain::SetGuidedMode(bool AValue) {
  FSession.Edit().GuidedMode = AValue;
  if (FMenu.Guided && FMenu.Guided->isChecked() != AValue) FMenu.Guided->setChecked(AValue);
  if (FGuidedBar) FGuidedBar->SetGuided(AValue);
  if (FPagesStrip)
    FPagesStrip->SetStatusText(AValue
                                   ? QStringLiteral("Montagem Guiada LIGADA — adicionar/remover foto recompõe a lâmina")
                                   : QStringLiteral("Montagem Guiada desligada"));
  InvalidateGuidedAltSession();
}

// --- the commands ---------------------------------------------------------------

// Shows what a guided command of the session did; true when it changed the album.
bool TFrmMain::ShowGuidedResult(const TEditSession::TGuidedResult& AResult) {
  ApplyRefresh(AResult.Refresh);
  if (!AResult.Warning.isEmpty()) VYXWarning(AResult.Warning, WarningTitle);
  if (!AResult.Info.isEmpty()) VYXInfo(AResult.Info, InfoTitle);
  if (!AResult.Status.isEmpty()) FPagesStrip->SetStatusText(AResult.Status);
  if (AResult.Done) FGuidedStatus = AResult.Status;
  if (AResult.SuggestAvailability) UpdateGuidedSuggestAvailability();
  return AResult.Done;
}

bool TFrmMain::TryRecomposeGuidedSpread(const TIntArray& APhotos) {
  return TryRecomposeGuidedSpread(FSession.Edit().CurrentSpread, APhotos);
}

bool TFrmMain::TryRecomposeGuidedSpread(int ASpreadIndex, const TIntArray& APhotos) {
  return ShowGuidedResult(FSession.RecomposeGuidedSpread(ASpreadIndex, APhotos));
}

// Fills the right page with the selected frame's photo when ATag is 1, else the left page.
void TFrmMain::FillPageClick(int ATag) { ShowGuidedResult(FSession.FillPage(ATag == 1)); }

bool TFrmMain::DoGuidedMovePhoto(int ASourceSpread, int ATargetSpread, int ASourceSlot, int APhotoIndex) {
  const TEditSession::TGuidedResult result =
      FSession.GuidedMovePhoto(ASourceSpread, ATargetSpread, ASourceSlot, APhotoIndex);
  if (result.Done) {
    if (!FSession.Project()->PhotoUsedInAlbum(APhotoIndex))
      DiagnosticLog(QStringLiteral("[G4] foto %1 agora sem uso no álbum").arg(APhotoIndex));
    if (FPagesStrip) FPagesStrip->InvalidatePagePreview(ASourceSpread);
    // The window follows the photo to its new spread (the template strip is rebuilt for it).
    NavigateToSpread(ATargetSpread);
  }
  return ShowGuidedResult(result);
}

void TFrmMain::GuidedNewSuggestionClick() { ShowGuidedResult(FSession.GuidedNewSuggestion()); }

// --- the suggestion cycle ---------------------------------------------------------------

void TFrmMain::InvalidateGuidedAltSession() {
  FSession.GuidedAlt().Clear();
  UpdateGuidedSuggestAvailability();
}

void TFrmMain::UpdateGuidedSuggestAvailability() {
  if (!FMenu.GuidedSuggest) return;
  const bool available = FSession.GuidedSuggestAvailable();
  FMenu.GuidedSuggest->setEnabled(available);
  if (FGuidedBar) FGuidedBar->SetSuggestEnabled(available);
}
