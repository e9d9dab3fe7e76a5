// Photos dragged from the photo column onto the canvas, the guided frame drag
// coming back to the canvas, and the commands on a frame's photo: swap mode,
// clearing the frame and making its photo the background.
#include <QCursor>
#include <QMimeData>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "canvas/UPhotoDrop.h"
#include "panels/UPhotoColumn.h"
#include "photos/UVYXPhotoThumbs.h"
#include "ui/UVYXDialogs.h"

namespace {

QString TrueFalse(bool AValue) { return AValue ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

void TMainWindowBuilder::WirePhotoDrop(TFrmMain& W) {
  W.FCanvas->OnDragOver = [&W](TSpreadCanvas&, const QMimeData* AData, QPoint APt, TCanvasDragState AState) {
    return W.CanvasDragOver(AData, APt, AState);
  };
  W.FCanvas->OnDragDrop = [&W](TSpreadCanvas&, const QMimeData& AData, QPoint APt) {
    W.Guarded([&] { W.CanvasDragDrop(AData, APt); });
  };
  if (!W.FColumn.Widget) return;
  W.FColumn.Widget->OnPhotoDragStart = [&W](TPhotoColumn& ASender) { W.PhotoDragStart(ASender.DragSource()); };
  W.FColumn.Widget->OnPhotoDragEnd = [&W](TPhotoColumn&) {
    W.Guarded([&W] { W.PhotoDragEnd(W.FCanvas->mapFromGlobal(QCursor::pos())); });
  };
}

// The strip's drag starts: which photo and, in guided mode, which set travels.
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

// A drag over the canvas; true when a drop would be taken at the point.
bool TFrmMain::CanvasDragOver(const QMimeData* AData, QPoint APt, TCanvasDragState AState) {
  const int hover = FSession.Edit().DragHoverSlot;
  const bool guidedSlot = AData && AData->hasFormat(GuidedSlotMimeType);
  const bool accept = FSession.PhotoDragOver(PayloadPhoto(FSession.Project(), AData), guidedSlot, AState == cdsLeave,
                                             CanvasPageRect(), APt);
  if (FSession.Edit().DragHoverSlot != hover && FCanvas) FCanvas->update();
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
  if (file.isEmpty() && FColumn.Widget) file = FColumn.Widget->SelectedFileName();
  FSession.PhotoDrag().NoteDrop(AssignDraggedPhotoToPoint(file, APt.x(), APt.y()));
}

// The strip's drag ended at APt (canvas pixels): a drag not dropped on the
// canvas is applied at the last point the canvas took it.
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

namespace {

// Shows a change to a frame's photo, or recomposes the guided spread with the
// photos it names; true when the spread changed.
bool ApplyFramePhotoChange(TFrmMain& W, const TEditSession::TFramePhotoChange& AChange) {
  for (const QString& line : AChange.Log) W.DiagnosticLog(line);
  if (AChange.Recompose) return W.TryRecomposeGuidedSpread(*AChange.Recompose);
  W.ApplyRefresh(AChange.Refresh);
  return AChange.Applied;
}

}  // namespace

// Puts the photo file into the frame under the point (guided mode: recomposes
// the spread); true when the spread changed.
bool TFrmMain::AssignDraggedPhotoToPoint(const QString& AFileName, int X, int Y) {
  return ApplyFramePhotoChange(*this, FSession.AssignDraggedPhoto(AFileName, QPoint(X, Y), CanvasPageRect()));
}

// --- the frame's photo commands ------------------------------------------------------

void TFrmMain::SwapSlotPhotoClick() { ApplyRefresh(FSession.EnterPhotoSwap()); }

void TFrmMain::ClearSlotPhotoClick() { ApplyFramePhotoChange(*this, FSession.ClearFramedPhoto()); }

// The active frame's photo becomes the background (0 left page, 1 right
// page, 2 spread) and the frame goes, as one undo step.
void TFrmMain::SlotToBackgroundClick(int AScope) {
  QString path;
  const TEditRefresh refusal = FSession.FramedPhotoAsBackground(path);
  if (path.isEmpty()) {
    ApplyRefresh(refusal);
    return;
  }
  if (!BackgroundBitmap(path)) return;
  if (VYXConfirm(QStringLiteral("A foto vai para o fundo e o quadro será removido. Continuar?"),
                 QStringLiteral("Confirmação")) != vyxrYes)
    return;
  // The background and the frame's removal are one step that undo reverses
  // completely.
  TEditSession::TSlotToBackgroundRun run = FSession.BeginSlotToBackground();
  if (run.Recompose && !TryRecomposeGuidedSpread(*run.Recompose)) return;
  ApplyRefresh(FSession.FinishSlotToBackground(std::move(run), path, AScope));
}
