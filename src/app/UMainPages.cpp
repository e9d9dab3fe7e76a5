// The window's side of the pages strip: the cards built from the project, the
// page thumbnails, the spread status, the card drag that reorders spreads,
// the guided frame drop that moves a photo to another spread, and the "+" and
// "-" buttons that insert and remove spreads.
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include "app/UMain.h"
#include "app/UMainBuilder.h"
#include "layout/UGuidedLocalOps.h"
#include "panels/UPagesStrip.h"
#include "ui/UVYXDialogs.h"

void TMainWindowBuilder::WirePagesStrip(TFrmMain& W) {
  W.FPagesStrip->OnSelectSpread = [&W](TPagesStrip&, int spread) {
    W.Guarded([&W, spread] { W.NavigateToSpread(spread); });
  };
  W.FPagesStrip->OnSetStatus = [&W](TPagesStrip&, int spread, int status) {
    W.Guarded([&W, spread, status] { W.SetSpreadStatus(spread, status); });
  };
  W.FPagesStrip->OnReorder = [&W](TPagesStrip&, int S, int T) {
    W.Guarded([&W, S, T] { W.CompletePageReorder(S, T); });
  };
  // In guided mode a frame dragged off the canvas onto another spread's card
  // moves its photo there, while the frame still holds that photo.
  const auto guidedOriginHolds = [&W](const TSlotDragOrigin& AOrigin) {
    return W.FSession.Edit().GuidedMode && AOrigin.PhotoIndex >= 0 &&
           GuidedSlotDragOrigin(W.FSession.Project(), AOrigin.SpreadIndex, AOrigin.SlotIndex).PhotoIndex ==
               AOrigin.PhotoIndex;
  };
  W.FPagesStrip->AcceptsGuidedDrop = guidedOriginHolds;
  W.FPagesStrip->OnGuidedDrop = [&W, guidedOriginHolds](TPagesStrip&, const TSlotDragOrigin& AOrigin, int ATarget) {
    W.Guarded([&] {
      if (guidedOriginHolds(AOrigin))
        W.DoGuidedMovePhoto(AOrigin.SpreadIndex, ATarget, AOrigin.SlotIndex, AOrigin.PhotoIndex);
    });
  };
  W.FPagesStrip->OnAddPage = [&W](TPagesStrip&) { W.Guarded([&W] { W.AddPageClick(); }); };
  W.FPagesStrip->OnRemovePage = [&W](TPagesStrip&) { W.Guarded([&W] { W.RemovePageClick(); }); };
  W.FPagesStrip->OnPreviewPaint = [&W](int spread, QPainter& canvas, const QRect& R) {
    if (const QImage* thumbnail = W.FSession.PageThumbnails().Find(spread)) {
      canvas.drawImage(R.topLeft(), *thumbnail);
      return;
    }
    const TSpreadPainter painter = W.SpreadPainter();
    DrawSpreadPreview(canvas, R, W.FSession.Project(), spread, painter.Proxy, painter.Turned,
                      &W.FSession.Proxies().Backgrounds(), painter.ObjectPainter());
  };
  W.FPagesStrip->OnBuildCoverThumbnail = [&W] {
    W.BuildCoverThumbnail();
    return W.FCover.Thumbnail();
  };
  WireCoverCard(W);
}

// Rebuilds every card of the strip from the project.
void TFrmMain::BuildPages() {
  TPagesStripModel model;
  if (FSession.Project()) {
    model.CoverEnabled = FSession.Project()->Cover().Enabled;
    model.CoverThumbnail = FCover.Thumbnail();
    model.CoverThumbnailDue = FCover.ThumbnailDue();
    for (const auto& spread : FSession.Project()->Spreads())
      model.Status.push_back(TEditSession::SpreadStatus(*spread));
  }
  FPagesStrip->Refresh(model);
  HighlightCurrentPage();
  FPagesStrip->LayoutStatusLine();
}

void TFrmMain::HighlightCurrentPage() {
  FPagesStrip->HighlightCurrentPage(FSession.Edit().CurrentSpread, FSession.Edit().ViewingCover);
}

// Builds the spread's thumbnail in memory when all its photos are decoded.
void TFrmMain::TryBuildPageThumbnail(int ASpreadIndex) {
  if (FSession.TryBuildPageThumbnail(ASpreadIndex)) FPagesStrip->InvalidatePagePreview(ASpreadIndex);
}

// Builds the thumbnails of the spreads that have none and can have one, then
// repaints the previews. Each thumbnail paints a whole spread: the first is
// built now, the others one per event-loop turn, so that many heavy spreads
// never hold the window at once; the previews are repainted after the last.
void TFrmMain::RefreshPagePreviews() {
  if (!FSession.Project()) return;
  BuildNextPageThumbnail();
}

void TFrmMain::BuildNextPageThumbnail() {
  FThumbnailTurn->stop();
  if (!FSession.Project()) return;
  const int built = FSession.BuildNextMissingPageThumbnail();
  if (built >= 0 && FSession.PageThumbnailMissing()) {
    FPagesStrip->InvalidatePagePreview(built);
    FThumbnailTurn->start();
    return;
  }
  FPagesStrip->InvalidatePagePreview(-2);
}

void TFrmMain::FinishPageThumbnails() {
  if (!FThumbnailTurn->isActive()) return;
  FThumbnailTurn->stop();
  FSession.BuildMissingPageThumbnails();
  FPagesStrip->InvalidatePagePreview(-2);
}

// Sets a spread's status: 0 none, 1 ready, 2 in review (no undo step).
void TFrmMain::SetSpreadStatus(int AIndex, int AStatus) { ApplyRefresh(FSession.SetSpreadStatus(AIndex, AStatus)); }

// Moves spread S to T (the card drag); not undoable.
void TFrmMain::CompletePageReorder(int S, int T) { ApplyRefresh(FSession.CompletePageReorder(S, T)); }

void TFrmMain::AddPageClick() {
  if (!FSession.Project() || Busy()) return;
  ApplyRefresh(FSession.AddPage());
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
  ApplyRefresh(FSession.RemovePage(index));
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
