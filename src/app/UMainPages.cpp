// The window's side of the pages strip: the cards built from the project, the
// page thumbnails, the spread status, the card drag that reorders spreads,
// the guided frame drop that moves a photo to another spread, and the "+" and
// "-" buttons that insert and remove spreads.
#include <QPainter>
#include <QScrollArea>

#include "app/UMain.h"
#include "canvas/USpreadStruct.h"
#include "layout/UGuidedLocalOps.h"
#include "panels/UPagesStrip.h"
#include "ui/UVYXDialogs.h"

void TFrmMain::WirePagesStrip() {
  FPagesStrip->OnSelectSpread = [this](TPagesStrip&, int spread) {
    Guarded([this, spread] { NavigateToSpread(spread); });
  };
  FPagesStrip->OnSetStatus = [this](TPagesStrip&, int spread, int status) {
    Guarded([this, spread, status] { SetSpreadStatus(spread, status); });
  };
  FPagesStrip->OnReorder = [this](TPagesStrip&, int S, int T) { Guarded([this, S, T] { CompletePageReorder(S, T); }); };
  // In guided mode a frame dragged off the canvas onto another spread's card
  // moves its photo there, while the frame still holds that photo.
  const auto guidedOriginHolds = [this](const TSlotDragOrigin& AOrigin) {
    return FGuidedMode && AOrigin.PhotoIndex >= 0 &&
           GuidedSlotDragOrigin(FProject.get(), AOrigin.SpreadIndex, AOrigin.SlotIndex).PhotoIndex == AOrigin.PhotoIndex;
  };
  FPagesStrip->AcceptsGuidedDrop = guidedOriginHolds;
  FPagesStrip->OnGuidedDrop = [this, guidedOriginHolds](TPagesStrip&, const TSlotDragOrigin& AOrigin, int ATarget) {
    Guarded([&] {
      if (guidedOriginHolds(AOrigin))
        DoGuidedMovePhoto(AOrigin.SpreadIndex, ATarget, AOrigin.SlotIndex, AOrigin.PhotoIndex);
    });
  };
  FPagesStrip->OnAddPage = [this](TPagesStrip&) { Guarded([this] { AddPageClick(); }); };
  FPagesStrip->OnRemovePage = [this](TPagesStrip&) { Guarded([this] { RemovePageClick(); }); };
  FPagesStrip->OnPreviewPaint = [this](int spread, QPainter& canvas, const QRect& R) {
    if (const QImage* thumbnail = FPageThumbnails.Find(spread)) {
      canvas.drawImage(R.topLeft(), *thumbnail);
      return;
    }
    const TSpreadPainter painter = SpreadPainter();
    DrawSpreadPreview(canvas, R, FProject.get(), spread, painter.Proxy, painter.Turned, &FProxies.Backgrounds(),
                      painter.ObjectPainter());
  };
  WireCoverCard();
}

void TFrmMain::BuildPages() {
  TPagesStripModel model;
  if (FProject) {
    model.CoverEnabled = FProject->Cover().Enabled;
    model.CoverThumbnail = FCoverThumbnail;
    for (const auto& spread : FProject->Spreads()) model.Status.push_back(spread->Ready ? 1 : spread->InReview ? 2 : 0);
  }
  FPagesStrip->Refresh(model);
  HighlightCurrentPage();
  LayoutStatusLine();
}

void TFrmMain::HighlightCurrentPage() { FPagesStrip->HighlightCurrentPage(FEdit.CurrentSpread, FEdit.ViewingCover); }

void TFrmMain::TryBuildPageThumbnail(int ASpreadIndex) {
  if (FPageThumbnails.TryBuild(FProject.get(), ASpreadIndex, SpreadPainter().Proxy, &FProxies.Backgrounds()))
    FPagesStrip->InvalidatePagePreview(ASpreadIndex);
}

void TFrmMain::RefreshPagePreviews() {
  if (!FProject) return;
  const TProxySource proxy = SpreadPainter().Proxy;
  for (int i = 0; i < int(FProject->Spreads().size()); ++i) FPageThumbnails.TryBuild(FProject.get(), i, proxy, &FProxies.Backgrounds());
  FPagesStrip->InvalidatePagePreview(-2);
}

void TFrmMain::SetSpreadStatus(int AIndex, int AStatus) {
  if (!FProject || AIndex < 0 || AIndex >= int(FProject->Spreads().size())) return;
  TAlbumSpread& spread = *FProject->Spreads()[size_t(AIndex)];
  const int current = spread.Ready ? 1 : spread.InReview ? 2 : 0;
  if (current == AStatus) return;
  spread.Ready = AStatus == 1;
  spread.InReview = AStatus == 2;
  FProject->SetModified(true);
  FPagesStrip->SetStatus(AIndex, AStatus);
  if (AIndex == FEdit.CurrentSpread) UpdateSelectedSlotProperties();
}

void TFrmMain::CompletePageReorder(int S, int T) {
  if (!FProject || !SpreadStructMove(*FProject, FPageThumbnails, S, T)) return;
  FEdit.ViewingCover = false;
  // A reorder cannot be undone and clears the earlier steps.
  DiscardUndoHistory();
  FEdit.CurrentSpread = T;
  FEdit.ClearSlotSelectionAndSwap();
  FProject->SetModified(true);
  BuildPages();
  PrepareSpreadProxies(T);
  TryBuildPageThumbnail(T);
  UpdateSelectedSlotProperties();
  if (FCanvas) FCanvas->update();
}

int TFrmMain::SpreadStructInsertBlank(int AAt) { return ::SpreadStructInsertBlank(*FProject, FPageThumbnails, AAt); }

int TFrmMain::SpreadStructReinsert(int AAt, std::unique_ptr<TAlbumSpread> ASpread) {
  return ::SpreadStructReinsert(*FProject, FPageThumbnails, AAt, std::move(ASpread));
}

std::unique_ptr<TAlbumSpread> TFrmMain::SpreadStructRemove(int AIdx) {
  return ::SpreadStructRemove(*FProject, FPageThumbnails, AIdx);
}

void TFrmMain::AddPageClick() {
  if (!FProject || Busy()) return;
  FEdit.ViewingCover = false;
  CommitPendingSlotEdit(false);
  DiscardUndoHistory();
  FEdit.CurrentSpread = SpreadStructInsertBlank(FEdit.CurrentSpread + 1);
  FUndoHistory.PushSpreadInsertStep(FEdit.CurrentSpread);
  FEdit.ClearSlotSelectionAndSwap();
  FProject->SetModified(true);
  BuildPages();
  BuildTemplates();
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  UpdateSelectedSlotProperties();
  RefreshPhotoUsage();
  if (FCanvas) FCanvas->update();
  FPagesStrip->CenterOnCard(FEdit.CurrentSpread);
  WarnCoverGabaritoOnSpreadChange();
}

void TFrmMain::RemovePageClick() {
  if (!FProject || Busy()) return;
  FEdit.ViewingCover = false;
  HighlightCurrentPage();
  const int count = int(FProject->Spreads().size());
  if (count <= 1) {
    VYXInfo(QStringLiteral("O álbum precisa manter pelo menos uma lâmina."), QStringLiteral("Informação"));
    return;
  }
  const int index = std::clamp(FEdit.CurrentSpread, 0, count - 1);
  const QString question =
      QStringLiteral("Remover a lâmina das páginas %1 e %2?").arg(2 * index + 1).arg(2 * index + 2) +
      QStringLiteral("\r\nOs quadros e a diagramação desta lâmina serão removidos.");
  if (VYXConfirm(question, QStringLiteral("Confirmação")) != vyxrYes) return;
  CommitPendingSlotEdit(false);
  DiscardUndoHistory();
  FUndoHistory.PushSpreadRemoveStep(index, SpreadStructRemove(index));
  FEdit.CurrentSpread = std::min(index, int(FProject->Spreads().size()) - 1);
  FEdit.ClearSlotSelectionAndSwap();
  FProject->SetModified(true);
  BuildPages();
  BuildTemplates();
  PrepareSpreadProxies(FEdit.CurrentSpread);
  TryBuildPageThumbnail(FEdit.CurrentSpread);
  UpdateSelectedSlotProperties();
  RefreshPhotoUsage();
  if (FCanvas) FCanvas->update();
  WarnCoverGabaritoOnSpreadChange();
}

void TFrmMain::WarnCoverGabaritoOnSpreadChange() {
  if (!FProject) return;
  const TCoverTemplate& gabarito = FProject->Cover().Template();
  if (gabarito.SourceName.isEmpty() && gabarito.GuideImagePath.isEmpty()) return;
  VYXInfo(QStringLiteral("A quantidade de lâminas deste projeto foi alterada. Verifique "
                         "se o gabarito de capa "
                         "fornecido pela encadernadora continua adequado.\r\n\r\n"
                         "Caso necessário, substitua o gabarito e ajuste os dados."),
          QStringLiteral("Informação"));
}
