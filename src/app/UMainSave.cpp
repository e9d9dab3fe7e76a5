// Saving with progress: the project file, then the page thumbnails, behind a
// centred overlay; the same overlay serves long work as a busy indicator.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <cmath>

#include "app/UMain.h"
#include "panels/UPagesStrip.h"
#include "ui/UProgressOverlay.h"
#include "ui/UVYXDialogs.h"
#include "layout/UEditorialProfile.h"
#include "model/UProjectFile.h"

int SaveWriterPercent(int ACurrent, int ATotal) {
  if (ATotal <= 0) return 0;
  const double position = std::nearbyint(double(ACurrent) / ATotal * 85.0);
  return int(std::clamp(position, 0.0, 85.0));
}

int SaveThumbnailPercent(int ADone, int ACount) {
  if (ACount <= 0) return 85;
  return 85 + int(std::nearbyint(double(ADone) / ACount * 15.0));
}

void TFrmMain::SaveProjectClick() { SaveProjectInternal(false); }

void TFrmMain::SaveProjectAsClick() { SaveProjectInternal(true); }

bool TFrmMain::SaveProjectInternal(bool AForceSaveAs) {
  // One save at a time, and none under the busy overlay.
  if (!FSession.Project() || Busy()) return false;
  FlushFxUndo();
  ExitMaskEdit();

  QString fileName = FSession.Project()->FileName();
  if (AForceSaveAs || fileName.isEmpty()) {
    const QString proposed =
        fileName.isEmpty() ? FSession.Project()->Name() + QStringLiteral(".vyxa") : QFileInfo(fileName).fileName();
    FDialogs.Save->setDirectory(ProjectDialogFolder(FSession.Project()));
    FDialogs.Save->selectFile(proposed);
    if (VYXExecModal(*FDialogs.Save) != QDialog::Accepted || FDialogs.Save->selectedFiles().isEmpty()) return false;
    fileName = FDialogs.Save->selectedFiles().constFirst();
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".vyxa");
  }

  bool result = false;
  FBusy.Saving = true;
  ShowSaveProgress(QStringLiteral("Preparando salvamento..."));
  try {
    FSession.Project()->SaveToFile(fileName, [this](int current, int total, const QString& status) {
      ProjectSaveProgress(current, total, status);
    });
    // The page thumbnails follow the saved spreads: cached ones are written,
    // files of spreads without one are deleted. A thumbnail that cannot be
    // written is logged and stays in memory; the project file is saved.
    const QStringList problems = FSession.PageThumbnails().WriteFiles(
        fileName, int(FSession.Project()->Spreads().size()), [this](int done, int count) {
          const int position = SaveThumbnailPercent(done, count);
          FSaveProgress->SetProgress(
              position, QStringLiteral("Salvando miniatura %1 de %2...  (%3%)").arg(done).arg(count).arg(position));
          ProcessPendingMessages();
        });
    for (const QString& problem : problems) DiagnosticLog(problem);
    AddRecentProject(fileName);
    result = true;
    // The file is written: an error from here on is reported, but the save stands.
    LearnNovelTemplatesOnSave();
    QString learnError;
    if (EditorialProfileEnabled && !EditorialProfileFlush(FSession.Project(), &learnError))
      throw std::runtime_error(learnError.toStdString());
  } catch (const EProjectFile& e) {
    ShowError(QStringLiteral("Não foi possível salvar o projeto:\r\n") + e.Message());
  } catch (const std::exception& e) {
    ShowError(QStringLiteral("Não foi possível salvar o projeto:\r\n") + QString::fromUtf8(e.what()));
  }
  FBusy.Saving = false;
  HideSaveProgress();
  return result;
}

void TFrmMain::ProjectSaveProgress(int ACurrent, int ATotal, const QString& AStatus) {
  const int position = SaveWriterPercent(ACurrent, ATotal);
  FSaveProgress->SetProgress(position, QStringLiteral("%1  (%2%)").arg(AStatus).arg(position));
  ProcessPendingMessages();
}

void TFrmMain::ShowSaveProgress(const QString& AStatus) {
  FSaveProgress->Start(AStatus);
  // Nothing may change or replace the project meanwhile: the workspace and
  // the menu bar take no input.
  FHosts.Workspace->setEnabled(false);
  menuBar()->setEnabled(false);
  if (!FBusy.WaitCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  FBusy.WaitCursor = true;
  ProcessPendingMessages();
}

void TFrmMain::HideSaveProgress() {
  FSaveProgress->setVisible(false);
  FHosts.Workspace->setEnabled(true);
  menuBar()->setEnabled(true);
  if (FBusy.WaitCursor) QApplication::restoreOverrideCursor();
  FBusy.WaitCursor = false;
  ProcessPendingMessages();
}

void TFrmMain::ShowBusyOverlay(const QString& AText) {
  ShowSaveProgress(AText);
  FSaveProgress->SetIndeterminate(true);
  FBusy.Overlay = true;
}

void TFrmMain::HideBusyOverlay() {
  FSaveProgress->SetIndeterminate(false);
  FBusy.Overlay = false;
  HideSaveProgress();
}

void TFrmMain::FinishAutoLayout(int APlaced, int ATotal) {
  if (FSession.Project())
    FPagesStrip->SetStatusText(
        QStringLiteral("Montagem concluída · %1 de %2 fotos distribuídas").arg(APlaced).arg(ATotal));
}
