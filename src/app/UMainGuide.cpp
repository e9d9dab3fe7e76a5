// The guide image: loading, removing and drawing it, and replacing the
// current spread's frames by the boxes found on it.

#include <QFileDialog>
#include <QScrollArea>

#include "app/UMain.h"
#include "canvas/UGuideImage.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXPanels.h"

void TFrmMain::LoadGuideClick() {
  if (!FSession.Project()) return;
  FDialogs.Background->setWindowTitle(QStringLiteral("Carregar imagem-guia para detectar quadros"));
  if (VYXExecModal(*FDialogs.Background) != QDialog::Accepted || FDialogs.Background->selectedFiles().isEmpty()) return;
  LoadGuideFile(FDialogs.Background->selectedFiles().constFirst());
}

// Loads a guide from a file (the dialog's choice); false with "Erro" shown
// and the guide kept when the file cannot be used.
bool TFrmMain::LoadGuideFile(const QString& AFileName) {
  QString error;
  QImage guide = LoadGuideImage(AFileName, error);
  if (guide.isNull()) {
    ShowError(error);
    return false;
  }
  FSession.Guide() = std::move(guide);
  if (FCanvas) FCanvas->update();
  return true;
}

void TFrmMain::RemoveGuideClick() {
  FSession.Guide() = QImage();
  if (FCanvas) FCanvas->update();
}

void TFrmMain::DetectGuideClick() {
  if (!FSession.Project()) return;
  if (FSession.Guide().width() < 1 || FSession.Guide().height() < 1) {
    VYXInfo(QStringLiteral("Carregue uma imagem-guia primeiro."), QStringLiteral("Informação"));
    return;
  }
  const TVYXDlgResult answer =
      VYXConfirmCancel(QStringLiteral("Os espaços destinados às fotos são pretos?\r\n\r\n"
                                      "Sim: detectar regiões escuras\r\nNão: detectar regiões claras"),
                       QStringLiteral("Confirmação"));
  if (answer == vyxrYes)
    DetectGuideRegions(true);
  else if (answer == vyxrNo)
    DetectGuideRegions(false);
}

// Replaces the current spread's frames by the guide's regions, as one undo
// step.
void TFrmMain::DetectGuideRegions(bool ADetectDark) {
  if (FSession.Guide().width() < 1 || FSession.Guide().height() < 1) return;
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  const TAlbumSpread& spread = *FSession.Project()->Spreads()[FSession.Edit().CurrentSpread];
  if (!spread.Slots().empty() && VYXConfirm(QStringLiteral("Substituir os quadros atuais pelos quadros detectados?"),
                                            QStringLiteral("Confirmação")) != vyxrYes)
    return;
  int count = 0;
  const TEditRefresh refresh = FSession.DetectGuideFrames(ADetectDark, count);
  ApplyRefresh(refresh);
  if (refresh.Refusal.isEmpty())
    VYXInfo(QStringLiteral("%1 quadro(s) detectado(s).").arg(count), QStringLiteral("Informação"));
}
