// Project lifecycle: the open project, its title and menus, new, open,
// properties, close and the confirmation of unsaved changes.
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>

#include "app/UInitialAssembly.h"
#include "app/UMain.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXBuildKit.h"
#include "app/UIdentitySettings.h"
#include "app/UNewProject.h"
#include "app/UVYXTelemetry.h"
#include "panels/UContextBar.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"
#include "panels/UPhotoColumn.h"
#include "panels/UStartScreen.h"
#include "panels/UTemplateStrip.h"
#include "ui/UProgressOverlay.h"
#include "layout/UEditorialProfile.h"
#include "model/UProjectCaps.h"
#include "model/UProjectFile.h"
#include "platform/RunAside.h"
#include "ui/UShortcutsSheet.h"
#include "ui/UVYXControls.h"

QString ProjectWindowTitle(const TAlbumProject* AProject) {
  if (!AProject) return KelvoraCaption;
  const QString title = AProject->Name() + QStringLiteral(" - ") + KelvoraCaption;
  return AProject->Modified() ? QStringLiteral("* ") + title : title;
}

// A save is done once its page thumbnails are written: until then the title
// keeps what it showed when the save began.
void TFrmMain::UpdateWindowTitle() {
  if (!FBusy.Saving) setWindowTitle(ProjectWindowTitle(FSession.Project()));
}

void TFrmMain::UpdateMenuForProject(bool AVisible) {
  for (QAction* item : FMenu.StartHidden) item->setVisible(AVisible);
}

void TFrmMain::WarnSpreadProtected() {
  VYXInfo(QStringLiteral("Esta lâmina está marcada como Pronta e protegida contra edição.\r\n"
                         "Desmarque-a (tecla U, ou clique direito na miniatura → Desmarcar) para editar."),
          QStringLiteral("Lâmina protegida"));
}

bool TFrmMain::ConfirmProjectChanges() {
  if (!FSession.Project() || !FSession.Project()->Modified()) return true;
  const QString msg = QStringLiteral("O projeto \"") + FSession.Project()->Name() +
                      QStringLiteral("\" possui alterações não salvas.\r\n\r\nDeseja salvar antes de continuar?");
  switch (VYXConfirmCancel(msg, QStringLiteral("Confirmação"))) {
    case vyxrYes: return SaveProjectInternal(false);
    case vyxrNo: return true;
    default: return false;  // Cancel or the box closed
  }
}

void TFrmMain::ClearProjectCaches() {
  if (FThumbnailTurn) FThumbnailTurn->stop();
  FCover.Clear();
  FSession.ClearPhotoCaches();
}

void TFrmMain::SetProject(std::unique_ptr<TAlbumProject> AProject) {
  if (!AProject) return;
  if (EditorialProfileEnabled) EditorialProfileResetSession();
  if (FSession.Project()) FSession.Project()->SetOnModifiedChanged(nullptr);
  // The cards' pictures are built for the new project's cards, once it is set.
  const TPagesStrip::THold held(*FPagesStrip);
  if (FThumbnailTurn) FThumbnailTurn->stop();
  FSession.StartEditing(std::move(AProject));
  FSession.Project()->SetOnModifiedChanged([this](TAlbumProject&) { UpdateWindowTitle(); });
  FAwaitInitialImport = FSession.Project()->FileName().isEmpty();

  DiscardUndoHistory();
  FPhotoFilter = pfAll;
  if (FColumn.Widget) FColumn.Widget->SetFilter(cpfAll);
  SetGuidedMode(false);
  if (FContextBar) FContextBar->ForgetPlace();

  FStart->setVisible(false);
  FHosts.Workspace->setVisible(true);
  RefreshProject();
  // The strip kept the place of the project shown before.
  FPagesStrip->CenterOnCard(FSession.Edit().CurrentSpread);
  FMenu.CloseProject->setEnabled(true);
  UpdateMenuForProject(true);
  if (!FSession.Project()->FileName().isEmpty())
    AddRecentProject(FSession.Project()->FileName());
  else
    FSession.Project()->SetModified(true);  // a new project starts with unsaved changes
  InvalidateGuidedAltSession();
}

void TFrmMain::RefreshProject() {
  UpdateWindowTitle();
  FSession.Edit().ViewingCover = false;
  FSession.Edit().SelectedGradient = -1;
  FSession.Edit().GradDragKind = 0;
  if (FRightParts.ObjectPanel) FRightParts.ObjectPanel->hide();
  ClearProjectCaches();
  PollObjectsTree();  // the tree keeps no project that is gone
  if (!FSession.Project()) {
    UpdateSelectedSlotProperties();
    return;
  }
  FBusy.OpenProgress(60, QStringLiteral("Carregando as imagens dos objetos..."));
  FSession.RebuildObjectImages(OpeningRunner(65, QStringLiteral("Carregando as imagens dos objetos...")));
  const QStringList failures =
      FSession.LoadBackgroundPictures(OpeningRunner(75, QStringLiteral("Carregando os fundos...")));
  for (const QString& failure : failures) ShowBackgroundError(failure);
  FBusy.OpenProgress(85, QStringLiteral("Preparando as miniaturas..."));
  FSession.LoadPageThumbnails();
  // The cover card's picture is painted once the shown spread has been.
  PrepareCoverThumbnail();
  FBusy.OpenProgress(95, QStringLiteral("Preparando as lâminas..."));
  BuildPages();
  BuildTemplates();
  FTemplateStrip->CenterOnMatch();
  PrepareSpreadProxiesFirst();
  RefreshPhotoList();
  UpdateBackgroundFramingUI();
  if (FCanvas) FCanvas->update();
  UpdateSelectedSlotProperties();
}

void TFrmMain::OpenProjectFile(const QString& AFileName) {
  if (Busy()) return;
  QString error;
  {
    // The open's progress pumps the window's events: the cards' pictures
    // are built only after the open.
    const TPagesStrip::THold held(*FPagesStrip);
    FBusy.Opening.start();
    try {
      // Reading takes the first 60 %, setting the project up the rest.
      auto project = TAlbumProject::LoadFromFile(AFileName, [this](int ACurrent, int ATotal, const QString& AStatus) {
        FBusy.OpenProgress(ATotal > 0 ? int(60LL * ACurrent / ATotal) : 0, AStatus);
      });
      SetProject(std::move(project));
    } catch (const EProjectFile& e) {
      error = e.Message();
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    FBusy.Opening.invalidate();
    if (FBusy.ProgressShown()) FBusy.HideProgress();
  }
  if (!error.isEmpty()) ShowError(QStringLiteral("Erro ao abrir projeto:\r\n") + error);
  // A file holding more than a project keeps: once, what was not read.
  else if (const QString unread = UnreadContentMessage(FSession.Project()->UnreadContent()); !unread.isEmpty())
    VYXWarning(unread, QStringLiteral("Projeto aberto em parte"));
}

// How long work (decoding pictures) runs: while a project opens, on a
// thread of its own with the open's progress at APercent and AStatus and
// the window painting; otherwise straight away.
TWorkRunner TFrmMain::OpeningRunner(int APercent, const QString& AStatus) {
  if (!FBusy.Opening.isValid()) return {};
  return [this, APercent, AStatus](const std::function<void()>& AWork) {
    RunAside(AWork, [&] { FBusy.OpenProgress(APercent, AStatus); });
  };
}

void TFrmMain::NewProjectClick() {
  if (Busy() || !ConfirmProjectChanges()) return;
  std::unique_ptr<TAlbumProject> project;
  {
    const auto lightbox = ShowLightbox(this);
    TFrmNewProject dialog(this);
    if (VYXExecModal(dialog) != QDialog::Accepted) return;
    project = dialog.BuildProject();
  }
  SetProject(std::move(project));
  TelemetryTrackProjectCreated();
}

// The identity settings: profile, studio logo and clients.
void TFrmMain::StudioLogoClick() { ShowIdentitySettings(this); }

void TFrmMain::OpenProjectClick() {
  if (Busy()) return;
  // The file is chosen before the question about unsaved changes.
  FDialogs.Open->setDirectory(ProjectDialogFolder(FSession.Project()));
  if (VYXExecModal(*FDialogs.Open) != QDialog::Accepted || FDialogs.Open->selectedFiles().isEmpty()) return;
  const QString file = FDialogs.Open->selectedFiles().constFirst();
  if (!ConfirmProjectChanges()) return;
  OpenProjectFile(file);
}

void TFrmMain::ProjectPropertiesClick() {
  if (!FSession.Project() || Busy()) return;
  bool changed = false;
  {
    const auto lightbox = ShowLightbox(this);
    TFrmNewProject dialog(this);
    dialog.PrepareEditMode(*FSession.Project());
    if (VYXExecModal(dialog) == QDialog::Accepted) changed = dialog.ApplyEditTo(*FSession.Project());
  }
  if (!changed) return;
  DiscardUndoHistory();
  FSession.Edit().ClearSlotSelectionAndSwap();
  for (int i = 0; i < int(FSession.Project()->Spreads().size()); ++i) InvalidatePageThumbnail(i);
  FSession.Proxies().Backgrounds().Clear();
  FSession.Project()->SetModified(true);
  RefreshProject();
  FPagesStrip->SetStatusText(QStringLiteral("Propriedades do projeto atualizadas."));
}

void TFrmMain::CloseProjectClick() {
  if (!FSession.Project() || Busy() || !ConfirmProjectChanges()) return;
  HideFramingPopup();
  ++FSession.Edit().ProjectGeneration;
  FSession.Edit().ViewingCover = false;
  ClearProjectCaches();
  FSession.Guide() = QImage();
  DiscardUndoHistory();
  FSession.Edit().ClearSlotSelectionAndSwap();
  FSession.Edit().SelectedPhotoIndex = -1;
  FSession.Edit().SelectedPhotoFile.clear();
  FAwaitInitialImport = false;

  FSession.Project()->SetOnModifiedChanged(nullptr);
  FSession.SetProject(nullptr);
  PollObjectsTree();
  FPagesStrip->Clear();
  FTemplateStrip->Clear();
  if (FColumn.Widget) FColumn.Widget->Clear();
  UpdateWindowTitle();
  FHosts.Workspace->setVisible(false);
  FStart->setVisible(true);
  FMenu.CloseProject->setEnabled(false);
  UpdateMenuForProject(false);
  BuildRecentProjects();
  FStart->LayoutParts();
  FStart->SetHint(QStringLiteral("Nenhum projeto carregado"));
  UpdateSelectedSlotProperties();
}

void TFrmMain::ExitClick() { close(); }

void TFrmMain::ShortcutsClick() {
  const auto lightbox = ShowLightbox(this);
  ShowShortcutsSheet(this);
}
