// The photo column's commands: importing photos and the choice of how a new
// album is assembled, the list and usage refresh, selecting a photo, putting
// it on the spread, viewing it at full size and removing it from the project.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>

#include "app/UInitialAssembly.h"
#include "app/UMain.h"
#include "model/UPictureProbe.h"
#include "panels/UPagesStrip.h"
#include "panels/UPhotoColumn.h"
#include "panels/USlotInspector.h"
#include "panels/UStripWheel.h"
#include "photos/UPhotoViewer.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

constexpr TColor kInfoColor = 0xE9E7E7;
constexpr TColor kHintColor = 0x808080;
const QString kNoSelectionHint = QStringLiteral("Selecione uma foto ou um quadro para ver suas propriedades.");

}  // namespace

void TFrmMain::ImportPhotosClick() {
  if (!FProject || Busy()) return;
  FDialogs.Photo->setDirectory(ProjectDialogFolder(FProject.get()));
  if (VYXExecModal(*FDialogs.Photo) != QDialog::Accepted) return;
  QStringList refused;
  const QStringList files = ImportablePictures(FDialogs.Photo->selectedFiles(), refused);
  if (!files.isEmpty()) {
    AppendNewPhotoFiles(*FProject, files);
    // Also when every file was already there.
    FProject->SetModified(true);
    RefreshProject();
  }
  if (!refused.isEmpty()) VYXWarning(refused.join(QStringLiteral("\r\n")), QStringLiteral("Aviso"));
  if (files.isEmpty()) return;
  const bool awaited = FAwaitInitialImport;
  FAwaitInitialImport = false;
  if (awaited && !FProject->PhotoFiles().isEmpty() && !ProjectHasDiagramming()) RunInitialAssemblyChoice();
}

void TFrmMain::RunInitialAssemblyChoice() {
  switch (AskInitialAssembly(this)) {
    case acAuto: {
      const TOrgRunResult result = RunOrganizerModal();
      if (!result.Confirmed) return;
      FProject->SetModified(true);
      AutoLayoutClick();
      return;
    }
    case acGuided: {
      const TOrgRunResult result = RunOrganizerModal();
      if (!result.Confirmed) return;
      if (result.Changed) FProject->SetModified(true);
      SetGuidedMode(true);
      // The column offers the photos still to be placed.
      FPhotoFilter = pfUnused;
      if (FPhotoColumn) FPhotoColumn->SetFilter(cpfUnused);
      RefreshPhotoList();
      return;
    }
    default:
      SetGuidedMode(false);
      return;
  }
}

void TFrmMain::RefreshPhotoList() {
  if (!FProject || !FPhotoColumn || FPhotoListBusy) return;
  FPhotoListBusy = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FPhotoListBusy};
  FPhotoScoreIndex.Build(*FProject);
  FPhotoColumn->Refresh(*FProject, FPhotoScoreIndex, TColumnPhotoFilter(FPhotoFilter));
}

void TFrmMain::RefreshPhotoUsage() {
  RefreshPhotoList();
  if (FPhotoColumn) FPhotoColumn->RefreshUsage();
}

void TFrmMain::PhotoFilterChange() {
  if (!FPhotoColumn) return;
  FPhotoFilter = TPhotoFilter(FPhotoColumn->Filter());
  RefreshPhotoList();
  FPhotoColumn->RepaintPhotos();
}

int TFrmMain::PhotoUsageCount(const QString& AFileName) const {
  return FProject ? FPhotoScoreIndex.UsageOf(AFileName) : 0;
}

int TFrmMain::PhotoScoreOf(const QString& AFileName) const { return FPhotoScoreIndex.ScoreOf(AFileName); }

void TFrmMain::ShowPhotoInfo(const QString& AText, TColor AColor) {
  FPhotoInfoText = AText;
  if (FSlotInspector) FSlotInspector->ShowPhotoInfo(AText, AColor);
}

void TFrmMain::PhotoThumbSelect(const QString& AFileName) {
  if (!FProject) return;
  const int index = FindPhotoIndex(*FProject, AFileName);
  FEdit.SelectedPhotoIndex = index;
  FEdit.SelectedPhotoFile = AFileName;
  ShowPhotoInfo(QStringLiteral("FOTO SELECIONADA\r\n%1\r\n\r\nPosição cronológica: %2 de %3\r\n"
                               "Utilizações no álbum: %4")
                    .arg(QFileInfo(AFileName).fileName())
                    .arg(index + 1)
                    .arg(FProject->PhotoFiles().size())
                    .arg(FProject->PhotoUsageCountInAlbum(index)),
                kInfoColor);
}

void TFrmMain::ClearSelectedPhoto() {
  FEdit.SelectedPhotoIndex = -1;
  FEdit.SelectedPhotoFile.clear();
  if (FPhotoColumn) FPhotoColumn->ClearPhotoSelection();
  ShowPhotoInfo(kNoSelectionHint, kHintColor);
}

void TFrmMain::PhotoThumbDblClick() {
  if (!FProject || FEdit.ViewingCover) return;
  if (FEdit.SelectedPhotoIndex < 0 && !QFileInfo::exists(FEdit.SelectedPhotoFile)) return;
  const auto& spreads = FProject->Spreads();
  const bool onSpread = FEdit.HasCurrentSpread(FProject.get());
  const int slotCount = onSpread ? int(spreads[FEdit.CurrentSpread]->Slots().size()) : 0;
  if (FEdit.SelectedSlotIndex < 0 || FEdit.SelectedSlotIndex >= slotCount) {
    FPagesStrip->SetStatusText(QStringLiteral("Selecione um quadro vazio na lâmina para receber a foto (duplo clique)."));
    return;
  }
  if (spreads[FEdit.CurrentSpread]->Slots()[FEdit.SelectedSlotIndex]->PhotoIndex >= 0) {
    FPagesStrip->SetStatusText(
        QStringLiteral("O quadro selecionado já tem foto — escolha um quadro vazio ou arraste para substituir."));
    return;
  }
  AddSelectedPhotoClick();
}

void TFrmMain::AddSelectedPhotoClick() {
  if (!FEdit.HasCurrentSpread(FProject.get())) return;
  QStringList& photos = FProject->PhotoFiles();
  if (FEdit.SelectedPhotoIndex < 0 && !FEdit.SelectedPhotoFile.isEmpty() && QFileInfo::exists(FEdit.SelectedPhotoFile)) {
    photos.append(QDir::cleanPath(QFileInfo(FEdit.SelectedPhotoFile).absoluteFilePath()));
    FEdit.SelectedPhotoIndex = photos.size() - 1;
    FEdit.SelectedPhotoFile = photos.last();
    FProject->SetModified(true);
    RefreshPhotoList();
  }
  if (FEdit.SelectedPhotoIndex < 0 || FEdit.SelectedPhotoIndex >= photos.size()) return;

  auto& frames = FProject->Spreads()[FEdit.CurrentSpread]->Slots();
  const bool reuse = FEdit.SelectedSlotIndex >= 0 && FEdit.SelectedSlotIndex < int(frames.size()) &&
                     frames[FEdit.SelectedSlotIndex]->PhotoIndex < 0;
  TIntArray selBefore;
  int activeBefore = -1;
  int slotIndex = FEdit.SelectedSlotIndex;
  if (reuse) {
    BeginPendingSlotEditSet({slotIndex});
  } else {
    if (FUndoHistory.PendingSlotEditOpen()) CommitPendingSlotEdit(false);
    CopySelection(selBefore, activeBefore);
    frames.push_back(std::make_unique<TPhotoSlot>(NewPhotoSlot(int(frames.size()))));
    slotIndex = int(frames.size()) - 1;
    FEdit.SelectedSlotIndex = slotIndex;
  }
  TPhotoSlot& slot = *frames[std::size_t(slotIndex)];
  int w = 0, h = 0;
  if (!ReadImageEffectiveDimensions(photos[FEdit.SelectedPhotoIndex], w, h)) w = h = 0;
  PlacePhotoInSlot(slot, FEdit.SelectedPhotoIndex, w, h, FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  if (reuse)
    CommitPendingSlotEdit(true);
  else
    PushAddStep(FEdit.CurrentSpread, slotIndex, slot, selBefore, activeBefore);

  FEdit.SelectedSlots = {slotIndex};
  FEdit.SelectedSlotIndex = slotIndex;
  FEdit.SwapSourceSlot = -1;
  FProject->SetModified(true);
  InvalidatePageThumbnail(FEdit.CurrentSpread);
  PrepareSpreadProxies(FEdit.CurrentSpread);
  BuildTemplates();
  UpdateSelectedSlotProperties();
  RefreshPhotoUsage();
  RefreshPagePreviews();
  if (FCanvas) FCanvas->update();
}

bool TFrmMain::PhotoIsUsed(int APhotoIndex) const { return FProject && ::PhotoIsUsed(*FProject, APhotoIndex); }

void TFrmMain::ViewColumnPhotoRealClick() {
  if (!FProject || !FPhotoColumn) return;
  const int r = FPhotoColumn->SelectedPhoto();
  if (r < 0 || r >= FProject->PhotoFiles().size()) return;
  ShowPhotoViewer(FProject->PhotoFiles()[r], FProject->ImageOrientationMode(),
                  FProject->AdjustmentOf(FProject->PhotoFiles()[r]));
}

void TFrmMain::ViewSlotPhotoRealClick() {
  if (!FEdit.HasCurrentSpread(FProject.get())) return;
  const auto& frames = FProject->Spreads()[FEdit.CurrentSpread]->Slots();
  if (FEdit.SelectedSlotIndex < 0 || FEdit.SelectedSlotIndex >= int(frames.size())) return;
  const int r = frames[FEdit.SelectedSlotIndex]->PhotoIndex;
  if (r < 0 || r >= FProject->PhotoFiles().size()) return;
  ShowPhotoViewer(FProject->PhotoFiles()[r], FProject->ImageOrientationMode(),
                  FProject->AdjustmentOf(FProject->PhotoFiles()[r]));
}

void TFrmMain::RemovePhotoFromProjectClick() {
  if (!FProject || !FPhotoColumn || Busy()) return;
  const int r = FPhotoColumn->SelectedPhoto();
  if (r < 0 || r >= FProject->PhotoFiles().size()) return;
  const QString name = QFileInfo(FProject->PhotoFiles()[r]).fileName();
  if (PhotoIsUsed(r)) {
    VYXWarning(QStringLiteral("\"%1\" está em uso no álbum ou na capa e não pode ser removida.\r\n"
                              "Retire-a dos quadros/capa primeiro.")
                   .arg(name),
               QStringLiteral("Aviso"));
    return;
  }
  if (VYXConfirm(QStringLiteral("Remover \"%1\" da lista de fotos do projeto?\r\n"
                                "A foto não está em uso; o arquivo em disco NÃO é apagado.")
                     .arg(name),
                 QStringLiteral("Confirmação")) != vyxrYes)
    return;
  RemovePhotoFromProject(*FProject, r);
  FProject->SetModified(true);
  DiscardUndoHistory();
  FEdit.SelectedPhotoIndex = -1;
  FEdit.SelectedPhotoFile.clear();
  ShowPhotoInfo(kNoSelectionHint, kHintColor);
  ++FEdit.ProjectGeneration;
  RefreshProject();
}
