// The spread background commands of the main window: the page colours, the
// background picture with its scope, the framing sliders and the removals.
// Every command on the current spread records one undo step of its
// background; the picture maths are canvas/USpreadBackground.
#include <QFileDialog>
#include <QLabel>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/USpreadBackground.h"
#include "panels/USlotInspector.h"
#include "platform/FlagScope.h"
#include "ui/UVYXColorDialog.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

void TMainWindowBuilder::WireBackgroundControls(TFrmMain& W) {
  if (!W.FRightParts.Inspector) return;
  TSlotInspector& i = *W.FRightParts.Inspector;
  i.OnSetBackgroundColorClick = [&W](int ATag) { W.Guarded([&W, ATag] { W.SetBackgroundColorClick(ATag); }); };
  i.OnLoadBackgroundImageClick = [&W](QWidget&) { W.Guarded([&W] { W.LoadBackgroundImageClick(); }); };
  i.OnRemoveBackgroundClick = [&W](QWidget&) { W.Guarded([&W] { W.RemoveBackgroundClick(); }); };
  i.OnBgFramingChanged = [&W](const TBgFramingPositions& APositions) {
    W.Guarded([&W, APositions] { W.BgFramingChange(APositions); });
  };
  i.OnBgFramingCommit = [&W](QWidget&) { W.Guarded([&W] { W.BgFramingCommit(); }); };
  i.OnBgFramingResetClick = [&W](QWidget&) { W.Guarded([&W] { W.BgFramingResetClick(); }); };
  W.UpdateBackgroundFramingUI();
}

namespace {

// The background scope combo's item (2, the whole spread, without it).
int BackgroundScopeItem(const TSlotInspector* AInspector) { return AInspector ? AInspector->BackgroundScopeItem() : 2; }

}  // namespace

// The decoded background picture of a file, decoded and cached on first use;
// null for a missing file, and after the error box for an unreadable one.
const QImage* TFrmMain::BackgroundBitmap(const QString& APath) {
  QString error;
  const QImage* picture = FSession.BackgroundBitmap(APath, error);
  if (!picture && !error.isEmpty()) ShowBackgroundError(error);
  return picture;
}

// The error box of a background picture that cannot be decoded.
void TFrmMain::ShowBackgroundError(const QString& AReason) {
  VYXError(QStringLiteral("Não foi possível carregar a imagem de fundo:\r\n") + AReason, QStringLiteral("Erro"));
}

// Enables and fills the background framing sliders from the current spread.
void TFrmMain::UpdateBackgroundFramingUI() {
  if (!FRightParts.Inspector) return;
  const std::optional<TBgFramingPositions> framing = FSession.CurrentBackgroundFraming();
  const TFlagScope updating(FSession.Edit().UpdatingProperties);
  FRightParts.Inspector->RefreshBgFraming(framing.has_value(), framing.value_or(TBgFramingPositions()));
}

// --- commands ----------------------------------------------------------------------

// The colour buttons' tag: 0 left page, 1 right page, 2 both.
void TFrmMain::SetBackgroundColorClick(int ATag) {
  const TAlbumSpread* spread = EditableCurrentSpread();
  if (!spread) return;
  TColor color = ATag == 0 ? spread->LeftBackgroundColor : spread->RightBackgroundColor;
  if (!VYXPickColor(this, color, QStringLiteral("Cor de fundo"), &FSession.Project()->Colors())) return;
  ApplyRefresh(FSession.SetBackgroundColor(ATag, color));
}

void TFrmMain::LoadBackgroundImageClick() {
  if (!EditableCurrentSpread()) return;
  QFileDialog& dialog = *FDialogs.Background;
  dialog.setWindowTitle(QStringLiteral("Carregar imagem de fundo"));
  if (VYXExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString file = dialog.selectedFiles().constFirst();
  if (!BackgroundBitmap(file)) return;
  ApplyRefresh(FSession.SetBackgroundImage(file, BackgroundScopeItem(FRightParts.Inspector)));
}

void TFrmMain::RemoveBackgroundImageClick() { ApplyRefresh(FSession.RemoveBackgroundImage()); }

void TFrmMain::RemoveBackgroundClick() { ApplyRefresh(FSession.RemoveBackground()); }

void TFrmMain::RemoveBackgroundColorClick() {
  ApplyRefresh(FSession.RemoveBackgroundColor(BackgroundScopeItem(FRightParts.Inspector)));
}

void TFrmMain::BgFramingResetClick() { ApplyRefresh(FSession.ResetBackgroundFraming()); }

void TFrmMain::BgFramingChange(const TBgFramingPositions& APositions) {
  if (FRightParts.Inspector) ApplyRefresh(FSession.ChangeBackgroundFraming(APositions));
}

void TFrmMain::BgFramingCommit() { ApplyRefresh(FSession.CommitBackgroundFraming()); }
