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
    return FSession.Edit().GuidedMode && AOrigin.PhotoIndex >= 0 &&
           GuidedSlotDragOrigin(FSession.Project(), AOrigin.SpreadIndex, AOrigin.SlotIndex).PhotoIndex == AOrigin.PhotoIndex;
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
    if (const QImage* thumbnail = FSession.PageThumbnails().Find(spread)) {
      canvas.drawImage(R.topLeft(), *thumbnail);
      return;
    }
    const TSpreadPainter painter = SpreadPainter();
    DrawSpreadPreview(canvas, R, FSession.Project(), spread, painter.Proxy, painter.Turned, &FSession.Proxies().Backgrounds(),
                      painter.ObjectPainter());
  };
  WireCoverCard();
}

void TFrmMain::BuildPages() {
  TPagesStripModel model;
  if (FSession.Project()) {
    model.CoverEnabled = FSession.Project()->Cover().Enabled;
    model.CoverThumbnail = FCoverThumbnail;
    for (const auto& spread : FSession.Project()->Spreads()) model.Status.push_back(spread->Ready ? 1 : spread->InReview ? 2 : 0);
  }
  FPagesStrip->Refresh(model);
  HighlightCurrentPage();
  LayoutStatusLine();
}

void TFrmMain::HighlightCurrentPage() { FPagesStrip->HighlightCurrentPage(FSession.Edit().CurrentSpread, FSession.Edit().ViewingCover); }

void TFrmMain::TryBuildPageThumbnail(int ASpreadIndex) {
  if (FSession.PageThumbnails().TryBuild(FSession.Project(), ASpreadIndex, SpreadPainter().Proxy, &FSession.Proxies().Backgrounds()))
    FPagesStrip->InvalidatePagePreview(ASpreadIndex);
}

void TFrmMain::RefreshPagePreviews() {
  if (!FSession.Project()) return;
  const TProxySource proxy = SpreadPainter().Proxy;
  for (int i = 0; i < int(FSession.Project()->Spreads().size()); ++i) FSession.PageThumbnails().TryBuild(FSession.Project(), i, proxy, &FSession.Proxies().Backgrounds());
  FPagesStrip->InvalidatePagePreview(-2);
}

void TFrmMain::SetSpreadStatus(int AIndex, int AStatus) {
  if (!FSession.Project() || AIndex < 0 || AIndex >= int(FSession.Project()->Spreads().size())) return;
  TAlbumSpread& spread = *FSession.Project()->Spreads()[size_t(AIndex)];
  const int current = spread.Ready ? 1 : spread.InReview ? 2 : 0;
  if (current == AStatus) return;
  spread.Ready = AStatus == 1;
  spread.InReview = AStatus == 2;
  FSession.Project()->SetModified(true);
  FPagesStrip->SetStatus(AIndex, AStatus);
  if (AIndex == FSession.Edit().CurrentSpread) UpdateSelectedSlotProperties();
}

void TFrmMain::CompletePageReorder(int S, int T) {
  if (!FSession.Project() || !SpreadStructMove(*FSession.Project(), FSession.PageThumbnails(), S, T)) return;
  FSession.Edit().ViewingCover = false;
  // A reorder cannot be undone and clears the earlier steps.
  DiscardUndoHistory();
  FSession.Edit().CurrentSpread = T;
  FSession.Edit().ClearSlotSelectionAndSwap();
  FSession.Project()->SetModified(true);
  BuildPages();
  PrepareSpreadProxies(T);
  TryBuildPageThumbnail(T);
  UpdateSelectedSlotProperties();
  if (FCanvas) FCanvas->update();
}

int TFrmMain::SpreadStructInsertBlank(int AAt) { return ::SpreadStructInsertBlank(*FSession.Project(), FSession.PageThumbnails(), AAt); }

int TFrmMain::SpreadStructReinsert(int AAt, std::unique_ptr<TAlbumSpread> ASpread) {
  return ::SpreadStructReinsert(*FSession.Project(), FSession.PageThumbnails(), AAt, std::move(ASpread));
}

std::unique_ptr<TAlbumSpread> TFrmMain::SpreadStructRemove(int AIdx) {
  return ::SpreadStructRemove(*FSession.Project(), FSession.PageThumbnails(), AIdx);
}

void TFrmMain::AddPageClick() {
  if (!FSession.Project() || Busy()) return;
  FSession.Edit().ViewingCover = false;
  FSession.CommitPendingSlotEdit(false);
  DiscardUndoHistory();
  FSession.Edit().CurrentSpread = SpreadStructInsertBlank(FSession.Edit().CurrentSpread + 1);
  FSession.PushSpreadInsertStep(FSession.Edit().CurrentSpread);
  FSession.Edit().ClearSlotSelectionAndSwap();
  FSession.Project()->SetModified(true);
  BuildPages();
  BuildTemplates();
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  UpdateSelectedSlotProperties();
  RefreshPhotoUsage();
  if (FCanvas) FCanvas->update();
  FPagesStrip->CenterOnCard(FSession.Edit().CurrentSpread);
  WarnCoverGabaritoOnSpreadChange();
}

void TFrmMain::RemovePageClick() {
  if (!FSession.Project() || Busy()) return;
  FSession.Edit().ViewingCover = false;
  HighlightCurrentPage();
  const int count = int(FSession.Project()->Spreads().size());
  if (count <= 1) {
    VYXInfo(QStringLiteral("O álbum precisa manter pelo menos uma lâmina."), QStringLiteral("Informação"));
    return;
  }
  const int index = std::clamp(FSession.Edit().CurrentSpread, 0, count - 1);
  const QString question =
      QStringLiteral("Remover a lâmina das páginas %1 e %2?").arg(2 * index + 1).arg(2 * index + 2) +
      QStringLiteral("\r\nOs quadros e a diagramação desta lâmina serão removidos.");
  if (VYXConfirm(question, QStringLiteral("Confirmação")) != vyxrYes) return;
  FSession.CommitPendingSlotEdit(false);
  DiscardUndoHistory();
  FSession.PushSpreadRemoveStep(index, SpreadStructRemove(index));
  FSession.Edit().CurrentSpread = std::min(index, int(FSession.Project()->Spreads().size()) - 1);
  FSession.Edit().ClearSlotSelectionAndSwap();
  FSession.Project()->SetModified(true);
  BuildPages();
  BuildTemplates();
  PrepareSpreadProxies(FSession.Edit().CurrentSpread);
  TryBuildPageThumbnail(FSession.Edit().CurrentSpread);
  UpdateSelectedSlotProperties();
  RefreshPhotoUsage();
  if (FCanvas) FCanvas->update();
  WarnCoverGabaritoOnSpreadChange();
}

void TFrmMain::WarnCoverGabaritoOnSpreadChange() {
  if (!FSession.Project()) return;
  const TCoverTemplate& gabarito = FSession.Project()->Cover().Template();
  if (gabarito.SourceName.isEmpty() && gabarito.GuideImagePath.isEmpty()) return;
  VYXInfo(QStringLiteral("A quantidade de lâminas deste projeto foi alterada. Verifique "
                         "se o gabarito de capa "
                         "fornecido pela encadernadora continua adequado.\r\n\r\n"
                         "Caso necessário, substitua o gabarito e ajuste os dados."),
          QStringLiteral("Informação"));
}
