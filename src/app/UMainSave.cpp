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
#include "model/UProjectCaps.h"
#include "model/UProjectFile.h"
#include "platform/CopyName.h"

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
  QString folder = ProjectDialogFolder(FSession.Project());
  bool chooseFile = AForceSaveAs || fileName.isEmpty();
  for (;;) {
    if (chooseFile) {
      const QString proposed =
          fileName.isEmpty() ? FSession.Project()->Name() + QStringLiteral(".vyxa") : QFileInfo(fileName).fileName();
      FDialogs.Save->setDirectory(folder);
      FDialogs.Save->selectFile(proposed);
      if (VYXExecModal(*FDialogs.Save) != QDialog::Accepted || FDialogs.Save->selectedFiles().isEmpty())
        return false;
      fileName = FDialogs.Save->selectedFiles().constFirst();
      if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".vyxa");
    }
    // The file still holds what was not read when it was opened: it is
    // replaced only when the user says so.
    if (!SavingOverPartlyReadFile(*FSession.Project(), fileName)) break;
    const TVYXDlgResult answer =
        VYXChooseCancel(PartlyReadSaveQuestion(FSession.Project()->UnreadContent()), QStringLiteral("Salvar projeto"),
                        QStringLiteral("Salvar como…"), QStringLiteral("Substituir"));
    if (answer == vyxrNo) break;
    if (answer != vyxrYes) return false;
    // "Salvar como…": proposes a new file beside the one read in part, never
    // a file that exists.
    fileName = FreeCopyPath(fileName);
    folder = QFileInfo(fileName).absolutePath();
    chooseFile = true;
  }

  bool result = false;
  FBusy.Saving = true;
  FBusy.ShowProgress(QStringLiteral("Preparando salvamento..."));
  try {
    FSession.Project()->SaveToFile(fileName, [this](int current, int total, const QString& status) {
      const int position = SaveWriterPercent(current, total);
      FBusy.SetProgress(position, QStringLiteral("%1  (%2%)").arg(status).arg(position));
    });
    // The page thumbnails follow the saved spreads: cached ones are written,
    // files of spreads without one are deleted. A thumbnail that cannot be
    // written is logged and stays in memory; the project file is saved.
    FinishPageThumbnails();
    const QStringList problems = FSession.PageThumbnails().WriteFiles(
        fileName, int(FSession.Project()->Spreads().size()), [this](int done, int count) {
          const int position = SaveThumbnailPercent(done, count);
          FBusy.SetProgress(position,
                            QStringLiteral("Salvando miniatura %1 de %2...  (%3%)").arg(done).arg(count).arg(position));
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
  FBusy.HideProgress();
  UpdateWindowTitle();
  return result;
}

void TFrmMain::ShowBusyOverlay(const QString& AText) { FBusy.ShowOverlay(AText); }

void TFrmMain::HideBusyOverlay() { FBusy.HideOverlay(); }

void TFrmMain::FinishAutoLayout(int APlaced, int ATotal) {
  if (FSession.Project())
    FPagesStrip->SetStatusText(
        QStringLiteral("Montagem concluída · %1 de %2 fotos distribuídas").arg(APlaced).arg(ATotal));
}
