// Project lifecycle: the open project, its title and menus, new, open,
// properties, close and the confirmation of unsaved changes.
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QScrollArea>

#include "app/UInitialAssembly.h"
#include "app/UMain.h"
#include "ui/UVYXDialogs.h"
#include "ui/UVYXBuildKit.h"
#include "app/UIdentitySettings.h"
#include "app/UNewProject.h"
#include "app/UVYXTelemetry.h"
#include "panels/UObjectPanel.h"
#include "panels/UPagesStrip.h"
#include "panels/UPhotoColumn.h"
#include "panels/UStartScreen.h"
#include "panels/UTemplateStrip.h"
#include "ui/UProgressOverlay.h"
#include "layout/UEditorialProfile.h"
#include "model/UProjectFile.h"
#include "platform/RunAside.h"
#include "ui/UShortcutsSheet.h"
#include "ui/UVYXControls.h"

QString ProjectWindowTitle(const TAlbumProject* AProject) {
  if (!AProject) return KelvoraCaption;
  const QString title = AProject->Name() + QStringLiteral(" - ") + KelvoraCaption;
  return AProject->Modified() ? QStringLiteral("* ") + title : title;
}

void TFrmMain::UpdateWindowTitle() { setWindowTitle(ProjectWindowTitle(FProject.get())); }

void TFrmMain::ProjectModifiedChanged() { UpdateWindowTitle(); }

void TFrmMain::UpdateMenuForProject(bool AVisible) {
  for (QAction* item : FMenu.StartHidden) item->setVisible(AVisible);
}

bool TFrmMain::ProjectHasDiagramming() const {
  if (!FProject) return false;
  for (const auto& spread : FProject->Spreads())
    for (const auto& slot : spread->Slots())
      if (slot->PhotoIndex >= 0) return true;
  return false;
}

bool TFrmMain::CanEditSpread(int AIndex) const {
  if (!FProject || AIndex < 0 || AIndex >= int(FProject->Spreads().size())) return true;
  return !FProject->Spreads()[AIndex]->Ready;
}

void TFrmMain::WarnSpreadProtected() {
  VYXInfo(QStringLiteral("Esta lâmina está marcada como Pronta e protegida contra edição.\r\n"
                         "Desmarque-a (tecla U, ou clique direito na miniatura → Desmarcar) para editar."),
          QStringLiteral("Lâmina protegida"));
}

bool TFrmMain::ConfirmProjectChanges() {
  if (!FProject || !FProject->Modified()) return true;
  const QString msg = QStringLiteral("O projeto \"") + FProject->Name() +
                      QStringLiteral("\" possui alterações não salvas.\r\n\r\nDeseja salvar antes de continuar?");
  switch (VYXConfirmCancel(msg, QStringLiteral("Confirmação"))) {
    case vyxrYes: return SaveProjectInternal(false);
    case vyxrNo: return true;
    default: return false;  // Cancel or the box closed
  }
}

void TFrmMain::ClearProjectCaches() {
  FCoverPreview = QImage();
  FCoverThumbnail = QImage();
  FCoverProxies.Clear();
  FProxies.SpreadObjects().Clear();
  FPhotoBitmaps.clear();
  FProxies.Clear();
  FPageThumbnails.Clear();
  FFramePictures.Clear();
  FProxies.Backgrounds().Clear();
}

void TFrmMain::SetProject(std::unique_ptr<TAlbumProject> AProject) {
  if (!AProject) return;
  // The window always works in sRGB, whatever the file held.
  AProject->SetColorSpace(QStringLiteral("sRGB"));
  AProject->SetColorProfile(QStringLiteral("sRGB IEC61966-2.1"));
  if (EditorialProfileEnabled) EditorialProfileResetSession();
  ++FEdit.ProjectGeneration;

  if (FProject) FProject->SetOnModifiedChanged(nullptr);
  FProject = std::move(AProject);
  FEdit.CurrentSpread = 0;
  FProject->SetOnModifiedChanged([this](TAlbumProject&) { ProjectModifiedChanged(); });
  FAwaitInitialImport = FProject->FileName().isEmpty();

  DiscardUndoHistory();
  FEdit.ClearSlotSelection();
  FEdit.SelectedPhotoIndex = -1;
  FEdit.SelectedPhotoFile.clear();
  FPhotoFilter = pfAll;
  if (FPhotoColumn) FPhotoColumn->SetFilter(cpfAll);
  SetGuidedMode(false);
  FCtxPositioned = false;

  FStart->setVisible(false);
  FHosts.Workspace->setVisible(true);
  RefreshProject();
  // The strip kept the place of the project shown before.
  FPagesStrip->CenterOnCard(FEdit.CurrentSpread);
  FMenu.CloseProject->setEnabled(true);
  UpdateMenuForProject(true);
  if (!FProject->FileName().isEmpty())
    AddRecentProject(FProject->FileName());
  else
    FProject->SetModified(true);  // a new project starts with unsaved changes
  InvalidateGuidedAltSession();
}

void TFrmMain::RefreshProject() {
  UpdateWindowTitle();
  FEdit.ViewingCover = false;
  FEdit.SelectedGradient = -1;
  FEdit.GradDragKind = 0;
  if (FGradientPanel) FGradientPanel->hide();
  ClearProjectCaches();
  PollObjectsTree();  // the tree keeps no project that is gone
  if (!FProject) {
    UpdateSelectedSlotProperties();
    return;
  }
  OpenProgress(60, QStringLiteral("Carregando as imagens dos objetos..."));
  FProxies.SpreadObjects().Rebuild(FProject.get(),
                                   OpeningRunner(65, QStringLiteral("Carregando as imagens dos objetos...")));
  QStringList backgrounds;
  for (const auto& spread : FProject->Spreads())
    if (!spread->BackgroundImageFile.isEmpty()) backgrounds.append(spread->BackgroundImageFile);
  const QStringList failures = FProxies.Backgrounds().LoadAll(
      backgrounds, FProject->ImageOrientationMode(), OpeningRunner(75, QStringLiteral("Carregando os fundos...")));
  for (const QString& failure : failures) ShowBackgroundError(failure);
  OpenProgress(85, QStringLiteral("Preparando as miniaturas..."));
  LoadPageThumbnails();
  BuildCoverThumbnail();
  OpenProgress(95, QStringLiteral("Preparando as lâminas..."));
  BuildPages();
  BuildTemplates();
  CenterTemplateStripOnMatch();
  PrepareSpreadProxiesFirst();
  RefreshPhotoList();
  UpdateBackgroundFramingUI();
  if (FCanvas) FCanvas->update();
  UpdateSelectedSlotProperties();
}

void TFrmMain::OpenProjectFile(const QString& AFileName) {
  if (Busy()) return;
  FBusy.Opening.start();
  QString error;
  try {
    // Reading takes the first 60 %, setting the project up the rest.
    auto project = TAlbumProject::LoadFromFile(AFileName, [this](int ACurrent, int ATotal, const QString& AStatus) {
      OpenProgress(ATotal > 0 ? int(60LL * ACurrent / ATotal) : 0, AStatus);
    });
    SetProject(std::move(project));
  } catch (const EProjectFile& e) {
    error = e.Message();
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  FBusy.Opening.invalidate();
  if (FSaveProgress->isVisible()) HideSaveProgress();
  if (!error.isEmpty()) ShowError(QStringLiteral("Erro ao abrir projeto:\r\n") + error);
}

TWorkRunner TFrmMain::OpeningRunner(int APercent, const QString& AStatus) {
  if (!FBusy.Opening.isValid()) return {};
  return [this, APercent, AStatus](const std::function<void()>& AWork) {
    RunAside(AWork, [&] { OpenProgress(APercent, AStatus); });
  };
}

void TFrmMain::OpenProgress(int APercent, const QString& AStatus) {
  if (!FBusy.Opening.isValid() || FBusy.Opening.elapsed() < 1000) return;
  if (!FSaveProgress->isVisible()) {
    ShowSaveProgress(AStatus);
  } else if (FBusy.OpeningShown.isValid() && FBusy.OpeningShown.elapsed() < 40) {
    return;  // the bar moves at most 25 times a second
  }
  FBusy.OpeningShown.start();
  FSaveProgress->SetProgress(std::clamp(APercent, 0, 100), AStatus);
  ProcessPendingMessages();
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

void TFrmMain::StudioLogoClick() { ShowIdentitySettings(this); }

void TFrmMain::OpenProjectClick() {
  if (Busy()) return;
  // The file is chosen before the question about unsaved changes.
  FDialogs.Open->setDirectory(ProjectDialogFolder(FProject.get()));
  if (VYXExecModal(*FDialogs.Open) != QDialog::Accepted || FDialogs.Open->selectedFiles().isEmpty()) return;
  const QString file = FDialogs.Open->selectedFiles().constFirst();
  if (!ConfirmProjectChanges()) return;
  OpenProjectFile(file);
}

void TFrmMain::ProjectPropertiesClick() {
  if (!FProject || Busy()) return;
  bool changed = false;
  {
    const auto lightbox = ShowLightbox(this);
    TFrmNewProject dialog(this);
    dialog.PrepareEditMode(*FProject);
    if (VYXExecModal(dialog) == QDialog::Accepted) changed = dialog.ApplyEditTo(*FProject);
  }
  if (!changed) return;
  DiscardUndoHistory();
  FEdit.ClearSlotSelectionAndSwap();
  for (int i = 0; i < int(FProject->Spreads().size()); ++i) InvalidatePageThumbnail(i);
  FProxies.Backgrounds().Clear();
  FProject->SetModified(true);
  RefreshProject();
  FPagesStrip->SetStatusText(QStringLiteral("Propriedades do projeto atualizadas."));
}

void TFrmMain::CloseProjectClick() {
  if (!FProject || Busy() || !ConfirmProjectChanges()) return;
  HideFramingPopup();
  ++FEdit.ProjectGeneration;
  FEdit.ViewingCover = false;
  ClearProjectCaches();
  FGuideBitmap = QImage();
  DiscardUndoHistory();
  FEdit.ClearSlotSelectionAndSwap();
  FEdit.SelectedPhotoIndex = -1;
  FEdit.SelectedPhotoFile.clear();
  FAwaitInitialImport = false;

  FProject->SetOnModifiedChanged(nullptr);
  FProject.reset();
  PollObjectsTree();
  FPagesStrip->Clear();
  FTemplateStrip->Clear();
  if (FPhotoColumn) FPhotoColumn->Clear();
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
