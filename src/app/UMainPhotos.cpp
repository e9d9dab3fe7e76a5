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

// Text colour for the selected photo's details in the inspector; the no-selection hint uses
// kHintColor instead.
constexpr TColor kInfoColor = 0xE9E7E7;
constexpr TColor kHintColor = 0x808080;
const QString kNoSelectionHint = QStringLiteral("Selecione uma foto ou um quadro para ver suas propriedades.");

}  // namespace

// Needs an open project and no busy state. Files that ImportablePictures turns down are collected
// in refused and reported together in one warning, even when some other files were accepted.
void TFrmMain::ImportPhotosClick() {
  if (!FSession.Project() || Busy()) return;
  FDialogs.Photo->setDirectory(ProjectDialogFolder(FSession.Project()));
  if (VYXExecModal(*FDialogs.Photo) != QDialog::Accepted) return;
  QStringList refused;
  const QStringList files = ImportablePictures(FDialogs.Photo->selectedFiles(), refused);
  if (!files.isEmpty()) {
    // The project is marked modified and refreshed whenever the filtered list is non-empty, even
    // if AppendNewPhotoFiles found every file already in the project.
    AppendNewPhotoFiles(*FSession.Project(), files);
    // Also when every file was already there.
    FSession.Project()->SetModified(true);
    RefreshProject();
  }
  if (!refused.isEmpty()) VYXWarning(refused.join(QStringLiteral("\r\n")), QStringLiteral("Aviso"));
  // When nothing was importable, FAwaitInitialImport stays set, so a later import can still lead
  // to the assembly question.
  if (files.isEmpty()) return;
  // The flag is read and cleared before the question is shown, so it comes at most once per
  // awaited import. It is skipped when the project still has no photos or already has diagramming.
  const bool awaited = FAwaitInitialImport;
  FAwaitInitialImport = false;
  if (awaited && !FSession.Project()->PhotoFiles().isEmpty() && !FSession.ProjectHasDiagramming())
    RunInitialAssemblyChoice();
}

// Every answer other than automatic or guided turns guided mode off and leaves the project
// untouched. Cancelling the organizer in either mode returns without changing anything.
void TFrmMain::RunInitialAssemblyChoice() {
  switch (AskInitialAssembly(this)) {
    case acAuto: {
      const TOrgRunResult result = RunOrganizerModal();
      if (!result.Confirmed) return;
      // In the automatic case the project is marked modified even when the organizer reports no
      // change, because AutoLayoutClick follows.
      FSession.Project()->SetModified(true);
      AutoLayoutClick();
      return;
    }
    case acGuided: {
      const TOrgRunResult result = RunOrganizerModal();
      if (!result.Confirmed) return;
      if (result.Changed) FSession.Project()->SetModified(true);
      SetGuidedMode(true);
      // The column offers the photos still to be placed.
      FPhotoFilter = pfUnused;
      if (FColumn.Widget) FColumn.Widget->SetFilter(cpfUnused);
      RefreshPhotoList();
      return;
    }
    default:
      SetGuidedMode(false);
      return;
  }
}

void TFrmMain::RefreshPhotoList() {
  // Reentry guard: a call made while Refresh is running returns at once. TReset's destructor
  // clears ListBusy on every exit, including an exception thrown from Refresh.
  if (!FSession.Project() || !FColumn.Widget || FColumn.ListBusy) return;
  FColumn.ListBusy = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FColumn.ListBusy};
  // The score index is rebuilt first because Refresh reads it through PhotoScoreIndex.
  FSession.RebuildPhotoScoreIndex();
  FColumn.Widget->Refresh(*FSession.Project(), FSession.PhotoScoreIndex(), TColumnPhotoFilter(FPhotoFilter));
}

void TFrmMain::RefreshPhotoUsage() {
  RefreshPhotoList();
  if (FColumn.Widget) FColumn.Widget->RefreshUsage();
}

void TFrmMain::PhotoFilterChange() {
  if (!FColumn.Widget) return;
  FPhotoFilter = TPhotoFilter(FColumn.Widget->Filter());
  RefreshPhotoList();
  FColumn.Widget->RepaintPhotos();
}

// Shows the text in the photo information label (when it exists).
void TFrmMain::ShowPhotoInfo(const QString& AText, TColor AColor) {
  // The text is stored even when there is no inspector to show it.
  FColumn.InfoText = AText;
  if (FRightParts.Inspector) FRightParts.Inspector->ShowPhotoInfo(AText, AColor);
}

void TFrmMain::PhotoThumbSelect(const QString& AFileName) {
  if (!FSession.Project()) return;
  const int index = FindPhotoIndex(*FSession.Project(), AFileName);
  FSession.Edit().SelectedPhotoIndex = index;
  FSession.Edit().SelectedPhotoFile = AFileName;
  // For example, index 4 in a project with 20 photos shows "Posição cronológica: 5 de 20".
  ShowPhotoInfo(QStringLiteral("FOTO SELECIONADA\r\n%1\r\n\r\nPosição cronológica: %2 de %3\r\n"
                               "Utilizações no álbum: %4")
                    .arg(QFileInfo(AFileName).fileName())
                    .arg(index + 1)
                    .arg(FSession.Project()->PhotoFiles().size())
                    .arg(FSession.Project()->PhotoUsageCountInAlbum(index)),
                kInfoColor);
}

void TFrmMain::ClearSelectedPhoto() {
  FSession.Edit().SelectedPhotoIndex = -1;
  FSession.Edit().SelectedPhotoFile.clear();
  if (FColumn.Widget) FColumn.Widget->ClearPhotoSelection();
  ShowPhotoInfo(kNoSelectionHint, kHintColor);
}

void TFrmMain::PhotoThumbDblClick() {
  // Ignored on the cover view. It is also ignored when there is neither a selected index nor an
  // existing selected file.
  if (!FSession.Project() || FSession.Edit().ViewingCover) return;
  if (FSession.Edit().SelectedPhotoIndex < 0 && !QFileInfo::exists(FSession.Edit().SelectedPhotoFile)) return;
  const auto& spreads = FSession.Project()->Spreads();
  const bool onSpread = FSession.Edit().HasCurrentSpread(FSession.Project());
  // Without a current spread, slotCount is 0, so every slot index fails the range check below and
  // the status hint is shown.
  const int slotCount = onSpread ? int(spreads[FSession.Edit().CurrentSpread]->Slots().size()) : 0;
  if (FSession.Edit().SelectedSlotIndex < 0 || FSession.Edit().SelectedSlotIndex >= slotCount) {
    FPagesStrip->SetStatusText(
        QStringLiteral("Selecione um quadro vazio na lâmina para receber a foto (duplo clique)."));
    return;
  }
  // Double-click only fills an empty slot (PhotoIndex < 0); an occupied slot gets a status message
  // instead.
  if (spreads[FSession.Edit().CurrentSpread]->Slots()[FSession.Edit().SelectedSlotIndex]->PhotoIndex >= 0) {
    FPagesStrip->SetStatusText(
        QStringLiteral("O quadro selecionado já tem foto — escolha um quadro vazio ou arraste para substituir."));
    return;
  }
  AddSelectedPhotoClick();
}

void TFrmMain::AddSelectedPhotoClick() {
  bool photoListChanged = false;
  // The out parameter reports whether the project's photo list changed. The column is rebuilt
  // before ApplyRefresh applies the rest.
  const TEditRefresh refresh = FSession.AddSelectedPhotoToSpread(photoListChanged);
  if (photoListChanged) RefreshPhotoList();
  ApplyRefresh(refresh);
}

void TFrmMain::ViewColumnPhotoRealClick() {
  if (!FSession.Project() || !FColumn.Widget) return;
  const int r = FColumn.Widget->SelectedPhoto();
  // SelectedPhoto is range-checked against PhotoFiles, so -1 or a stale index shows nothing.
  if (r < 0 || r >= FSession.Project()->PhotoFiles().size()) return;
  ShowPhotoViewer(FSession.Project()->PhotoFiles()[r], FSession.Project()->ImageOrientationMode(),
                  FSession.Project()->AdjustmentOf(FSession.Project()->PhotoFiles()[r]));
}

void TFrmMain::ViewSlotPhotoRealClick() {
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  const auto& frames = FSession.Project()->Spreads()[FSession.Edit().CurrentSpread]->Slots();
  if (FSession.Edit().SelectedSlotIndex < 0 || FSession.Edit().SelectedSlotIndex >= int(frames.size())) return;
  // An empty slot has PhotoIndex < 0 and opens no viewer.
  const int r = frames[FSession.Edit().SelectedSlotIndex]->PhotoIndex;
  if (r < 0 || r >= FSession.Project()->PhotoFiles().size()) return;
  ShowPhotoViewer(FSession.Project()->PhotoFiles()[r], FSession.Project()->ImageOrientationMode(),
                  FSession.Project()->AdjustmentOf(FSession.Project()->PhotoFiles()[r]));
}

void TFrmMain::RemovePhotoFromProjectClick() {
  if (!FSession.Project() || !FColumn.Widget || Busy()) return;
  const int r = FColumn.Widget->SelectedPhoto();
  if (r < 0 || r >= FSession.Project()->PhotoFiles().size()) return;
  const QString name = QFileInfo(FSession.Project()->PhotoFiles()[r]).fileName();
  // A photo used in the album or on the cover is refused before any confirmation is asked.
  if (FSession.PhotoIsUsed(r)) {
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
  RemovePhotoFromProject(*FSession.Project(), r);
  FSession.Project()->SetModified(true);
  // The undo history is discarded after the removal, so no earlier step can be undone against the
  // shortened photo list.
  DiscardUndoHistory();
  FSession.Edit().SelectedPhotoIndex = -1;
  FSession.Edit().SelectedPhotoFile.clear();
  ShowPhotoInfo(kNoSelectionHint, kHintColor);
  // The generation counter is bumped before RefreshProject. ProxyReady passes this counter to the
  // proxy cache with every delivery.
  ++FSession.Edit().ProjectGeneration;
  RefreshProject();
}
