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
#include "panels/UPhotoColumn.h"
#include "panels/UStripWheel.h"
#include "photos/UPhotoViewer.h"
#include "photos/UVYXPhotoThumbs.h"
#include "ui/UVYXControls.h"
#include "ui/UVYXDialogs.h"

namespace {

constexpr TColor kInfoColor = 0xE9E7E7;
constexpr TColor kHintColor = 0x808080;
const QString kNoSelectionHint = QStringLiteral("Selecione uma foto ou um quadro para ver suas propriedades.");

}  // namespace

void TFrmMain::ImportPhotosClick() {
  if (!FProject || Busy()) return;
  FPhotoDialog->setDirectory(ProjectDialogFolder(FProject.get()));
  if (VYXExecModal(*FPhotoDialog) != QDialog::Accepted) return;
  QStringList refused;
  const QStringList files = ImportablePictures(FPhotoDialog->selectedFiles(), refused);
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
  if (FPhotos) FPhotos->RefreshUsage();
}

void TFrmMain::PhotoFilterChange() {
  if (!FPhotoColumn) return;
  FPhotoFilter = TPhotoFilter(FPhotoColumn->Filter());
  RefreshPhotoList();
  FPhotos->update();
}

int TFrmMain::PhotoUsageCount(const QString& AFileName) const {
  return FProject ? FPhotoScoreIndex.UsageOf(AFileName) : 0;
}

int TFrmMain::PhotoScoreOf(const QString& AFileName) const { return FPhotoScoreIndex.ScoreOf(AFileName); }

void TFrmMain::ShowPhotoInfo(const QString& AText, TColor AColor) {
  FPhotoInfoText = AText;
  if (!FPhotoInfo) return;
  QPalette pal = FPhotoInfo->palette();
  pal.setColor(QPalette::WindowText, ToQColor(AColor));
  FPhotoInfo->setPalette(pal);
  FPhotoInfo->setText(AText);
  FPhotoInfo->setVisible(true);
  FPhotoInfo->raise();
}

void TFrmMain::PhotoThumbSelect(const QString& AFileName) {
  if (!FProject) return;
  const int index = FindPhotoIndex(*FProject, AFileName);
  FSelectedPhotoIndex = index;
  FSelectedPhotoFile = AFileName;
  ShowPhotoInfo(QStringLiteral("FOTO SELECIONADA\r\n%1\r\n\r\nPosição cronológica: %2 de %3\r\n"
                               "Utilizações no álbum: %4")
                    .arg(QFileInfo(AFileName).fileName())
                    .arg(index + 1)
                    .arg(FProject->PhotoFiles().size())
                    .arg(FProject->PhotoUsageCountInAlbum(index)),
                kInfoColor);
}

void TFrmMain::ClearSelectedPhoto() {
  FSelectedPhotoIndex = -1;
  FSelectedPhotoFile.clear();
  if (FPhotos) FPhotos->SetItemIndex(-1);
  ShowPhotoInfo(kNoSelectionHint, kHintColor);
}

void TFrmMain::PhotoThumbDblClick() {
  if (!FProject || FViewingCover) return;
  if (FSelectedPhotoIndex < 0 && !QFileInfo::exists(FSelectedPhotoFile)) return;
  const auto& spreads = FProject->Spreads();
  const bool onSpread = FCurrentSpread >= 0 && FCurrentSpread < int(spreads.size());
  const int slotCount = onSpread ? int(spreads[FCurrentSpread]->Slots().size()) : 0;
  if (FSelectedSlotIndex < 0 || FSelectedSlotIndex >= slotCount) {
    FStatus->setText(QStringLiteral("Selecione um quadro vazio na lâmina para receber a foto (duplo clique)."));
    return;
  }
  if (spreads[FCurrentSpread]->Slots()[FSelectedSlotIndex]->PhotoIndex >= 0) {
    FStatus->setText(
        QStringLiteral("O quadro selecionado já tem foto — escolha um quadro vazio ou arraste para substituir."));
    return;
  }
  AddSelectedPhotoClick();
}

void TFrmMain::AddSelectedPhotoClick() {
  if (!FProject || FCurrentSpread < 0 || FCurrentSpread >= int(FProject->Spreads().size())) return;
  QStringList& photos = FProject->PhotoFiles();
  if (FSelectedPhotoIndex < 0 && !FSelectedPhotoFile.isEmpty() && QFileInfo::exists(FSelectedPhotoFile)) {
    photos.append(QDir::cleanPath(QFileInfo(FSelectedPhotoFile).absoluteFilePath()));
    FSelectedPhotoIndex = photos.size() - 1;
    FSelectedPhotoFile = photos.last();
    FProject->SetModified(true);
    RefreshPhotoList();
  }
  if (FSelectedPhotoIndex < 0 || FSelectedPhotoIndex >= photos.size()) return;

  auto& frames = FProject->Spreads()[FCurrentSpread]->Slots();
  const bool reuse = FSelectedSlotIndex >= 0 && FSelectedSlotIndex < int(frames.size()) &&
                     frames[FSelectedSlotIndex]->PhotoIndex < 0;
  TIntArray selBefore;
  int activeBefore = -1;
  int slotIndex = FSelectedSlotIndex;
  if (reuse) {
    BeginPendingSlotEditSet({slotIndex});
  } else {
    if (FUndoHistory.PendingSlotEditOpen()) CommitPendingSlotEdit(false);
    CopySelection(selBefore, activeBefore);
    frames.push_back(std::make_unique<TPhotoSlot>(NewPhotoSlot(int(frames.size()))));
    slotIndex = int(frames.size()) - 1;
    FSelectedSlotIndex = slotIndex;
  }
  TPhotoSlot& slot = *frames[std::size_t(slotIndex)];
  int w = 0, h = 0;
  if (!ReadImageEffectiveDimensions(photos[FSelectedPhotoIndex], w, h)) w = h = 0;
  PlacePhotoInSlot(slot, FSelectedPhotoIndex, w, h, FProject->SpreadWidthCm(), FProject->SpreadHeightCm());
  if (reuse)
    CommitPendingSlotEdit(true);
  else
    PushAddStep(FCurrentSpread, slotIndex, slot, selBefore, activeBefore);

  FSelectedSlots = {slotIndex};
  FSelectedSlotIndex = slotIndex;
  FSwapSourceSlot = -1;
  FProject->SetModified(true);
  InvalidatePageThumbnail(FCurrentSpread);
  if (FProxyWorker && !FWorkBitmaps.count(FSelectedPhotoIndex))
    FProxyWorker->Enqueue(FSelectedPhotoIndex, FProjectGeneration, photos[FSelectedPhotoIndex], pjkCanvasProxy);
  BuildTemplates();
  RefreshPhotoUsage();
  if (FPages) FPages->update();
  if (FCanvas) FCanvas->update();
}

bool TFrmMain::PhotoIsUsed(int APhotoIndex) const { return FProject && ::PhotoIsUsed(*FProject, APhotoIndex); }

void TFrmMain::ViewColumnPhotoRealClick() {
  if (!FProject || !FPhotos) return;
  const int r = FPhotos->SelectedRealIndex();
  if (r < 0 || r >= FProject->PhotoFiles().size()) return;
  ShowPhotoViewer(FProject->PhotoFiles()[r], FProject->ImageOrientationMode());
}

void TFrmMain::ViewSlotPhotoRealClick() {
  if (!FProject || FCurrentSpread < 0 || FCurrentSpread >= int(FProject->Spreads().size())) return;
  const auto& frames = FProject->Spreads()[FCurrentSpread]->Slots();
  if (FSelectedSlotIndex < 0 || FSelectedSlotIndex >= int(frames.size())) return;
  const int r = frames[FSelectedSlotIndex]->PhotoIndex;
  if (r < 0 || r >= FProject->PhotoFiles().size()) return;
  ShowPhotoViewer(FProject->PhotoFiles()[r], FProject->ImageOrientationMode());
}

void TFrmMain::RemovePhotoFromProjectClick() {
  if (!FProject || !FPhotos || Busy()) return;
  const int r = FPhotos->SelectedRealIndex();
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
  FSelectedPhotoIndex = -1;
  FSelectedPhotoFile.clear();
  ShowPhotoInfo(kNoSelectionHint, kHintColor);
  ++FProjectGeneration;
  RefreshProject();
}

void TFrmMain::PagesMouseWheel(QWidget&, const QWheelEvent& AEvent, bool& Handled) {
  Handled = StripWheelScroll(FPages, FPagesWheel, AEvent);
}
