// The album verification and export commands: the preflight report on demand,
// and the export road from the options dialog through the preflight to the
// JPEG files, the album PDF and the outcome report.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <memory>

#include "app/UMain.h"
#include "panels/UPagesStrip.h"
#include "render/UAlbumExport.h"
#include "app/UExportDialog.h"
#include "app/UPreflightDialog.h"
#include "app/UVYXTelemetry.h"
#include "model/UProjectFile.h"
#include "platform/InstalledFonts.h"
#include "ui/UVYXDialogs.h"

namespace {

const QString InfoTitle = QStringLiteral("Informação");
const QString ErrorTitle = QStringLiteral("Erro");

// The hourglass cursor for a scope; the normal cursor comes back however the
// scope ends.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// The span of the export in which the window takes no input but the progress
// window's: the window's busy state, its client area and menu bar disabled.
class TExportBusy {
 public:
  TExportBusy(TShellBusy& ABusy, QWidget* AClient, QMenuBar* AMenu) : FBusy(ABusy), FClient(AClient), FMenu(AMenu) {
    FBusy.Exporting = true;
    FClient->setEnabled(false);
    FMenu->setEnabled(false);
  }
  ~TExportBusy() {
    FClient->setEnabled(true);
    FMenu->setEnabled(true);
    FBusy.Exporting = false;
  }
  TExportBusy(const TExportBusy&) = delete;
  TExportBusy& operator=(const TExportBusy&) = delete;

 private:
  TShellBusy& FBusy;
  QWidget* FClient;
  QMenuBar* FMenu;
};

// The export's options dialog defaults for the project.
TExportOptions ExportDefaults(const TAlbumProject& AProject) {
  TExportOptions d;
  if (!AProject.FileName().isEmpty()) d.Folder = WithTrailingSlash(QFileInfo(AProject.FileName()).path());
  d.BaseName = DefaultExportBaseName(AProject.Name());
  d.Mode = emSpreads;
  d.Dpi = AProject.Dpi() < 1 ? 300 : AProject.Dpi();
  d.Quality = 95;
  d.IncludeCover = AProject.Cover().Enabled;
  d.MakePdf = false;
  d.Profile = AProject.ColorProfile().isEmpty() ? QStringLiteral("sRGB IEC61966-2.1") : AProject.ColorProfile();
  return d;
}

// The preflight over a scope with the session's image sizes and the installed fonts.
std::unique_ptr<TPreflightResult> RunPreflight(const TEditSession& ASession, int ADpi, const QVector<int>& AScope,
                                               bool AIncludeCover) {
  TWaitCursor wait;
  const TReadDimsFunc dims = [&ASession](const QString& APath, int& W, int& H) {
    return ASession.ReadImageEffectiveDimensions(APath, W, H);
  };
  return RunAlbumPreflight(ASession.Project(), ADpi, dims, AScope, AIncludeCover, &FontInstalled);
}

// Runs the preflight over the chosen scope and shows what it found; false
// when the export must not go on.
bool ExportPreflightAllows(QWidget* AOwner, const TEditSession& ASession, const TExportOptions& AOptions) {
  const std::unique_ptr<TPreflightResult> result =
      RunPreflight(ASession, AOptions.Dpi, AOptions.Spreads, AOptions.IncludeCover);
  if (!result->CanExport()) {
    ShowPreflightDialog(AOwner, *result, pdExportBlocked);
    return false;
  }
  if (result->WarnCount > 0) return ShowPreflightDialog(AOwner, *result, pdExportWarn) == QDialog::Accepted;
  return true;
}

}  // namespace

void TFrmMain::ExportJpgClick() {
  if (Busy()) return;
  if (!FSession.Project()) {
    VYXInfo(QStringLiteral("Abra ou crie um projeto antes de exportar."), InfoTitle);
    return;
  }
  const bool hasCover = FSession.Project()->Cover().Enabled;
  if (FSession.Project()->Spreads().empty() && !hasCover) {
    VYXInfo(QStringLiteral("O projeto não possui lâminas nem capa."), InfoTitle);
    return;
  }
  TExportOptions opts;
  if (!TExportJpgForm::Execute(this, ExportDefaults(*FSession.Project()), int(FSession.Project()->Spreads().size()),
                               FSession.Edit().CurrentSpread, hasCover, FSession.Edit().ViewingCover, opts))
    return;
  if ((opts.IncludeCover ? 1 : 0) + opts.Spreads.size() == 0) return;

  if (!ExportPreflightAllows(this, FSession, opts)) return;

  const QFileInfo folder(opts.Folder);
  if (!QDir().mkpath(opts.Folder) || !folder.isDir() || !folder.isWritable()) {
    VYXError(QStringLiteral("Não foi possível acessar a pasta de destino:\r\n") + opts.Folder, ErrorTitle);
    return;
  }

  TAlbumExportOutcome outcome;
  outcome.Total = (opts.IncludeCover ? 1 : 0) + int(opts.Spreads.size());
  try {
    TWaitCursor wait;
    TExportBusy busy(FBusy, FHosts.Client, menuBar());
    std::unique_ptr<TExportProgressForm> progress(TExportProgressForm::CreateForExport(this, outcome.Total));
    FExportProgress = progress.get();
    progress->show();
    progress->Tick();
    TAlbumExportEvents events;
    TExportProgressForm* p = progress.get();
    events.CancelRequested = [p] { return p->CancelRequested(); };
    events.BeginCover = [p] { p->BeginCover(); };
    events.BeginSpread = [p](int unit, int first, int last) { p->BeginSpread(unit, first, last); };
    events.Step = [p](const QString& text) { p->SetStep(text); };
    events.Status = [this](const QString& text) { FPagesStrip->SetStatusText(text); };
    events.CompleteUnit = [p](int done) { p->CompleteSpread(done); };
    events.Log = [this](const QString& text) { DiagnosticLog(text); };
    events.Working = [p](int done, int underWay) { p->ShowWorking(done, underWay); };
    outcome = RunAlbumExport(*FSession.Project(), opts, events);
    progress->close();
    FExportProgress = nullptr;
  } catch (const std::exception& e) {
    FExportProgress = nullptr;
    outcome.Fail = QString::fromUtf8(e.what());
  } catch (...) {
    FExportProgress = nullptr;
    outcome.Fail = QStringLiteral("Erro inesperado.");
  }

  if (outcome.Cancelled) {
    FPagesStrip->SetStatusText(ExportCancelledStatus(outcome));
    VYXInfo(ExportCancelledText(outcome), InfoTitle);
  } else if (!outcome.Fail.isEmpty()) {
    FPagesStrip->SetStatusText(QStringLiteral("Exportação FALHOU."));
    VYXError(ExportFailedText(outcome), ErrorTitle);
  } else {
    FPagesStrip->SetStatusText(ExportDoneStatus(outcome, opts));
    TelemetryTrackJpgExport();
    if (opts.MakePdf && !outcome.PdfPages.empty()) TelemetryTrackPdfExport();
    if (FSession.Project()->ShouldCountAlbumExport()) {
      TelemetryTrackAlbumExported();
      FSession.Project()->MarkAlbumExportCounted();
      // Straight into the saved file: counting is no edit to be asked about
      // on closing. A file that cannot take it keeps the mark in memory only.
      QString why;
      if (!SaveAlbumExportCount(*FSession.Project(), why) && !why.isEmpty())
        DiagnosticLog(QStringLiteral("Contagem da exportação não gravada no projeto: ") + why);
    }
    TelemetrySendIfDue();
    VYXInfo(ExportDoneText(outcome, opts), InfoTitle);
  }
}

void TFrmMain::VerifyAlbumClick() {
  if (Busy()) return;
  if (!FSession.Project()) {
    VYXInfo(QStringLiteral("Abra ou crie um projeto antes de verificar."), InfoTitle);
    return;
  }
  QVector<int> scope;
  for (int i = 0; i < FSession.Project()->SpreadCount(); ++i) scope.append(i);
  // The resolution as stored: the report shows what the project asks for.
  const std::unique_ptr<TPreflightResult> result =
      RunPreflight(FSession, FSession.Project()->Dpi(), scope, FSession.Project()->Cover().Enabled);
  ShowPreflightDialog(this, *result, pdView);
}
