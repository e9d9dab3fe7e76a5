// The window's side of the pages strip: the cards built from the project, the
// page thumbnails, the spread status, the card drag that reorders spreads,
// the guided frame drop that moves a photo to another spread, and the "+" and
// "-" buttons that insert and remove spreads.
#include <QPainter>
#include <QScrollArea>

#include "app/UMain.h"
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
    for (const auto& spread : FSession.Project()->Spreads())
      model.Status.push_back(TEditSession::SpreadStatus(*spread));
  }
  FPagesStrip->Refresh(model);
  HighlightCurrentPage();
  LayoutStatusLine();
}

void TFrmMain::HighlightCurrentPage() { FPagesStrip->HighlightCurrentPage(FSession.Edit().CurrentSpread, FSession.Edit().ViewingCover); }

void TFrmMain::TryBuildPageThumbnail(int ASpreadIndex) {
  if (FSession.TryBuildPageThumbnail(ASpreadIndex)) FPagesStrip->InvalidatePagePreview(ASpreadIndex);
}

void TFrmMain::RefreshPagePreviews() {
  if (!FSession.Project()) return;
  FSession.BuildMissingPageThumbnails();
  FPagesStrip->InvalidatePagePreview(-2);
}

void TFrmMain::SetSpreadStatus(int AIndex, int AStatus) { ApplyRefresh(FSession.SetSpreadStatus(AIndex, AStatus)); }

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
