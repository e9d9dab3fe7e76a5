// Photos dragged from the photo column onto the canvas, the guided frame drag
// coming back to the canvas, and the commands on a frame's photo: swap mode,
// clearing the frame and making its photo the background.
#include <QCursor>
#include <QFileInfo>
#include <QMimeData>

#include <algorithm>

#include "app/UMain.h"
#include "canvas/UPhotoDrop.h"
#include "canvas/USlotEdits.h"
#include "panels/UPhotoColumn.h"
#include "photos/UVYXPhotoThumbs.h"
#include "ui/UVYXDialogs.h"

namespace {

QString TrueFalse(bool AValue) { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

void TFrmMain::WirePhotoDrop() {
  FCanvas->OnDragOver = [this](TSpreadCanvas&, const QMimeData* AData, QPoint APt, TCanvasDragState AState) {
    return CanvasDragOver(AData, APt, AState);
  };
  FCanvas->OnDragDrop = [this](TSpreadCanvas&, const QMimeData& AData, QPoint APt) {
    Guarded([&] { CanvasDragDrop(AData, APt); });
  };
  if (!FPhotoColumn) return;
  FPhotoColumn->OnPhotoDragStart = [this](TPhotoColumn& ASender) { PhotoDragStart(ASender.DragSource()); };
  FPhotoColumn->OnPhotoDragEnd = [this](TPhotoColumn&) {
    Guarded([this] { PhotoDragEnd(FCanvas->mapFromGlobal(QCursor::pos())); });
  };
}

void TFrmMain::PhotoDragStart(const TColumnPhotoDrag& ADrag) {
  QString file;
  int photo = -1;
  std::vector<int> selected;
  if (ADrag.HasItem) {
    file = ADrag.FileName;
    if (FSession.Project()) photo = DraggedPhotoIndex(*FSession.Project(), ADrag.PhotoIndex, file);
  }
  if (photo >= 0) selected = ADrag.Selected;
  FSession.PhotoDrag().Start(photo, file, selected);
  DiagnosticLog(QStringLiteral("Drag início: ") + file);
}

namespace {

// The photo the payload of a strip drag names first, or -1.
int PayloadPhoto(const TAlbumProject* AProject, const QMimeData* AData) {
  if (!AProject || !AData) return -1;
  const std::vector<int> photos = DecodePhotoDragPayload(AData->data(QString::fromLatin1(ThumbDragMimeType)));
  if (photos.empty() || photos.front() < 0 || photos.front() >= AProject->PhotoFiles().size()) return -1;
  return photos.front();
}

}  // namespace

bool TFrmMain::CanvasDragOver(const QMimeData* AData, QPoint APt, TCanvasDragState AState) {
  if (FSession.Edit().ViewingCover) return false;
  if (AData && AData->hasFormat(GuidedSlotMimeType)) return FSession.Edit().GuidedMode && AState != cdsLeave;
  bool accept = FSession.Project() && (FSession.PhotoDrag().Active() || PayloadPhoto(FSession.Project(), AData) >= 0);
  int hit = -1;
  if (accept && AState != cdsLeave && FSession.Edit().HasCurrentSpread(FSession.Project()))
    hit = DropSlotAt(*FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)], CanvasPageRect(), APt);
  accept = accept && (FSession.Edit().GuidedMode ? AState != cdsLeave : hit >= 0);
  if (accept) FSession.PhotoDrag().NoteValidPoint(APt);
  if (FSession.Edit().DragHoverSlot != hit) {
    FSession.Edit().DragHoverSlot = hit;
    if (FCanvas) FCanvas->update();
  }
  return accept;
}

void TFrmMain::CanvasDragDrop(const QMimeData& AData, QPoint APt) {
  if (FSession.Edit().ViewingCover) return;
  if (AData.hasFormat(GuidedSlotMimeType)) {
    DiagnosticLog(QStringLiteral("[G4] slot-drag solto no palco (mesma lâmina) — sem efeito"));
    return;
  }
  int photo = FSession.PhotoDrag().Photo();
  if (photo < 0) photo = PayloadPhoto(FSession.Project(), &AData);
  QString file;
  if (FSession.Project() && photo >= 0 && photo < FSession.Project()->PhotoFiles().size())
    file = FSession.Project()->PhotoFiles()[photo];
  else
    file = FSession.PhotoDrag().File();
  if (file.isEmpty() && FPhotoColumn) file = FPhotoColumn->SelectedFileName();
  FSession.PhotoDrag().NoteDrop(AssignDraggedPhotoToPoint(file, APt.x(), APt.y()));
}

void TFrmMain::PhotoDragEnd(QPoint APt) {
  const std::optional<QPoint> pending = FSession.PhotoDrag().PendingDropAt(APt, FSession.Edit().GuidedMode);
  const QPoint p = pending.value_or(APt);
  if (pending) FSession.PhotoDrag().NoteDrop(AssignDraggedPhotoToPoint(FSession.PhotoDrag().File(), p.x(), p.y()));
  DiagnosticLog(QStringLiteral("Drag fim | aplicado=%1 | ponto=%2,%3 | destino=%4")
                    .arg(TrueFalse(FSession.PhotoDrag().DropCompleted()))
                    .arg(p.x())
                    .arg(p.y())
                    .arg(FSession.Edit().DragHoverSlot));
  FSession.Edit().DragHoverSlot = -1;
  FSession.PhotoDrag().End();
  if (FCanvas) FCanvas->update();
}

bool TFrmMain::AssignDraggedPhotoToPoint(const QString& AFileName, int X, int Y) {
  if (!FSession.Project() || AFileName.isEmpty()) {
    DiagnosticLog(QStringLiteral("Drop recusado: projeto ou arquivo ausente"));
    return false;
  }
  const int photos = int(FSession.Project()->PhotoFiles().size());
  if (FSession.Edit().GuidedMode) {
    TIntArray set = CurrentSpreadPhotoIndices();
    const auto add = [&set, this](int AIndex) {
      if (AIndex >= 0 && AIndex < int(FSession.Project()->PhotoFiles().size()) && !IntArrayHas(set, AIndex))
        set.push_back(AIndex);
    };
    for (int index : FSession.PhotoDrag().GuidedSet()) add(index);
    if (FSession.PhotoDrag().GuidedSet().empty()) {
      int index = FindPhotoIndex(*FSession.Project(), AFileName);
      if (index < 0 && AppendNewPhotoFiles(*FSession.Project(), {AFileName}) > 0) {
        index = photos;
        FSession.Project()->SetModified(true);
      }
      add(index);
    }
    FSession.Edit().DragHoverSlot = -1;
    return TryRecomposeGuidedSpread(set);
  }
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return false;
  }
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return false;
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)];
  const auto refuse = [this](const QString& ALine) {
    DiagnosticLog(ALine);
    FSession.Edit().DragHoverSlot = -1;
    if (FCanvas) FCanvas->update();
    return false;
  };
  const int drop = DropSlotAt(spread, CanvasPageRect(), QPoint(X, Y));
  if (drop < 0) return refuse(QStringLiteral("Drop recusado: nenhum slot em %1,%2").arg(X).arg(Y));
  int photo = FindPhotoIndex(*FSession.Project(), AFileName);
  if (photo < 0) {
    if (!QFileInfo(AFileName).isFile())
      return refuse(QStringLiteral("Drop recusado: arquivo não encontrado | ") + AFileName);
    AppendNewPhotoFiles(*FSession.Project(), {AFileName});
    photo = photos;
    FSession.Project()->SetModified(true);
    DiagnosticLog(QStringLiteral("Foto importada pelo drag: índice %1 | %2").arg(photo).arg(AFileName));
  }

  FSession.BeginPendingSlotEditSet({drop});
  TPhotoSlot& slot = *spread.Slots()[size_t(drop)];
  int w = 0, h = 0;
  if (!FSession.ReadImageEffectiveDimensions(FSession.Project()->PhotoFiles()[photo], w, h)) w = h = 0;
  PlacePhotoInSlot(slot, photo, w, h, FSession.Project()->SpreadWidthCm(), FSession.Project()->SpreadHeightCm());
  slot.PhotoStraightenDeg = 0;
  FSession.CommitPendingSlotEdit(true);
  FSession.Edit().SelectedSlots = {drop};
  FSession.Edit().SelectedSlotIndex = drop;
  FSession.Edit().DragHoverSlot = -1;
  PrepareSpreadProxies(FSession.Edit().CurrentSpread);
  RefreshAfterSlotEdit(FSession.Edit().CurrentSpread, true, true);
  DiagnosticLog(QStringLiteral("Drop aplicado: foto %1 no slot %2").arg(photo).arg(drop));
  return true;
}

// --- the frame's photo commands ------------------------------------------------------

void TFrmMain::SwapSlotPhotoClick() {
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  const auto& frames = FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)]->Slots();
  const int active = FSession.Edit().SelectedSlotIndex;
  if (active < 0 || active >= int(frames.size()) || frames[size_t(active)]->PhotoIndex < 0) return;
  FSession.Edit().SwapSourceSlot = active;
  if (FCanvas) FCanvas->update();
}

void TFrmMain::ClearSlotPhotoClick() {
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(FSession.Edit().CurrentSpread)];
  const int active = FSession.Edit().SelectedSlotIndex;
  if (active < 0 || active >= int(spread.Slots().size())) return;
  if (!CanEditSpread(FSession.Edit().CurrentSpread)) {
    WarnSpreadProtected();
    return;
  }
  if (FSession.Edit().GuidedMode) {
    const TIntArray kept = GuidedPhotosAfterRemoval(spread, {active}, int(FSession.Project()->PhotoFiles().size()));
    FSession.Edit().SelectedSlotIndex = -1;
    TryRecomposeGuidedSpread(kept);
    return;
  }
  FSession.BeginPendingSlotEditSet({active});
  TPhotoSlot& slot = *spread.Slots()[size_t(active)];
  PlacePhotoInSlot(slot, -1, 0, 0, 0, 0);
  slot.PhotoStraightenDeg = 0;
  FSession.CommitPendingSlotEdit(true);
  FSession.Edit().SwapSourceSlot = -1;
  RefreshAfterSlotEdit(FSession.Edit().CurrentSpread, true, true);
}

void TFrmMain::SlotToBackgroundClick(int AScope) {
  if (!FSession.Edit().HasCurrentSpread(FSession.Project())) return;
  const int current = FSession.Edit().CurrentSpread;
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(current)];
  const int active = FSession.Edit().SelectedSlotIndex;
  if (active < 0 || active >= int(spread.Slots().size())) return;
  const int photo = spread.Slots()[size_t(active)]->PhotoIndex;
  if (photo < 0 || photo >= FSession.Project()->PhotoFiles().size()) return;
  if (!CanEditSpread(current)) {
    WarnSpreadProtected();
    return;
  }
  const QString path = FSession.Project()->PhotoFiles()[photo];
  if (!BackgroundBitmap(path)) return;
  if (VYXConfirm(QStringLiteral("A foto vai para o fundo e o quadro será removido. Continuar?"),
                 QStringLiteral("Confirmação")) != vyxrYes)
    return;

  // The background and the frame's removal are one step that undo reverses
  // completely (a guided recomposition records none of its own).
  std::unique_ptr<TUndoStep> step = BeginBackgroundStep(true);
  FSession.Edit().SelectedSlots = {active};
  FSession.Edit().SwapSourceSlot = -1;
  if (FSession.Edit().GuidedMode) {
    const TIntArray kept = GuidedPhotosAfterRemoval(spread, {active}, int(FSession.Project()->PhotoFiles().size()));
    FSession.Edit().ClearSlotSelection();
    const size_t steps = FSession.Undo().UndoStack().size();
    if (!TryRecomposeGuidedSpread(kept)) return;
    if (FSession.Undo().UndoStack().size() > steps) FSession.Undo().UndoStack().pop_back();
  } else {
    RemoveSlots(spread, {active});
    FSession.Edit().ClearSlotSelection();
  }
  spread.BackgroundImageFile = path;
  spread.BackgroundImageScope = AScope;
  spread.BackgroundImageZoom = 1;
  spread.BackgroundImageOffsetX = spread.BackgroundImageOffsetY = 0;
  FSession.CommitBackgroundStep(std::move(step));
  BuildTemplates();
  UpdateSelectedSlotProperties();
  BackgroundChanged();
}
